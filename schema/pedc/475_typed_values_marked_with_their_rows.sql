-- The marks of values typed over what their rows' readings give (project
-- database): written by the program, never typed, not shown in the grids.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('WuCeKangYaRec', 'WC_ZXYBQZ', '应变手输', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:轴向应变是手工输入的,不按轴向变形计算,由程序记录'),
  ('WuCeKangYaRec', 'WC_ZXYLQZ', '应力手输', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:轴向应力是手工输入的,不按量力环读数计算,由程序记录'),
  ('SanZouHsl', 'SZ_HSL_ZLQZ', '土质量手输', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:湿土、干土质量是手工输入的,盒加土质量按盒质量推算,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WuCeKangYaRec', 'WC_ZXYBQZ', 'computed', 'locked', 0),
  ('WuCeKangYaRec', 'WC_ZXYLQZ', 'computed', 'locked', 0),
  ('SanZouHsl', 'SZ_HSL_ZLQZ', 'computed', 'locked', 0);
