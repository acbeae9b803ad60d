-- The proving-ring coefficient each direct-shear record took from its shear
-- box when the box was chosen (project database), kept beside the box's
-- number: written by the program, never typed, not shown in the grid.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ZhiJianRec', 'ZJ_LDXS', '测力计系数', 90, 3, 0, 0, 0, 0, NULL, NULL, '选择直剪仪时取用的测力计(量力环)系数,由程序记录'),
  ('ZhiJianRec', 'ZJ_LDXSDW', '系数单位', 100, 0, 2, 1, 0, 0, '0-N/0.01mm,-1-kPa/0.01mm', NULL, '选择直剪仪时取用的测力计系数单位,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZhiJianRec', 'ZJ_LDXS', 'computed', 'locked', 0),
  ('ZhiJianRec', 'ZJ_LDXSDW', 'computed', 'locked', 0);
