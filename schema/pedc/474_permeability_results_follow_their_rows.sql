-- The marks the permeability rules read (project database): written by the
-- program, never typed, not shown in the grids.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ShenTouCST', 'SWCHQZ', '水头差手输', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:水头差是手工输入的,不按测压管水位计算,由程序记录'),
  ('ShenTou', 'STXSFF', '平均值方法', 70, -1, 0, 0, 0, 0, NULL, NULL, '平均渗透系数所依据的试验方法(变水头或常水头),由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShenTouCST', 'SWCHQZ', 'computed', 'locked', 0),
  ('ShenTou', 'STXSFF', 'computed', 'locked', 0);
