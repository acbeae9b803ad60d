-- The marks of a rock determination's area and strength typed over what its
-- readings give (project database): written by the program, never typed,
-- not shown in the grid.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('YSDZKYRec', 'JMMJQZ', '截面积手输', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:截面积是手工输入的,不按直径计算,由程序记录'),
  ('YSDZKYRec', 'KYQDQZ', '强度手输', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:抗压强度是手工输入的,不按破坏荷载和截面积计算,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YSDZKYRec', 'JMMJQZ', 'computed', 'locked', 0),
  ('YSDZKYRec', 'KYQDQZ', 'computed', 'locked', 0);
