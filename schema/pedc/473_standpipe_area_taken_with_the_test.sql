-- The standpipe area each falling-head permeability test took from its
-- apparatus when the apparatus was chosen (project database), kept beside
-- the apparatus's number: written by the program, never typed.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ShenTou', 'CYGDMJ', '测压管断面积' || char(10) || '(cm²)', 80, 3, 0, 0, 0, 0, NULL, NULL, '选择变水头渗透试验仪器时取用的测压管断面积,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShenTou', 'CYGDMJ', 'computed', 'locked', 0);
