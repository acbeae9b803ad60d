-- The triaxial form's settings of a method (SanZouRec: the proving-ring
-- coefficient and the shear rate) are typed in the form's header, not in a
-- grid; their captions name them where a message speaks of them (a value
-- another program changed since the form showed it).
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('SanZouRec', 'SZ_GHXS', '钢环系数(N/0.01mm)', 80, 4, 0, 0, 0, 0, NULL, NULL, NULL),
  ('SanZouRec', 'SZ_JQSL', '剪切速率(mm/min)', 80, 2, 0, 0, 0, 0, NULL, NULL, NULL);
-- Both are typed in the header (the coefficient comes with the apparatus
-- chosen and may be typed over).
INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouRec', 'SZ_GHXS', 'reading', NULL, 0),
  ('SanZouRec', 'SZ_JQSL', 'reading', NULL, 0);
