-- The specific gravity the quick entry estimated from the plasticity index
-- follows the index it was estimated from: beside it the project database
-- keeps the value as estimated (BZ_BZGJ) and the empirical table's ranges
-- it was estimated on (BZ_BZGJB), which the program writes and no grid
-- shows; their captions name them where a save is refused over them.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('BiZhong', 'BZ_BZGJ', '经验估计的Gs', 84, 2, 0, 0, 0, 0, NULL, NULL, '比重由塑性指数按比重经验公式表估计时的估计值,由程序记录;比重仍为此值时随塑性指数改变'),
  ('BiZhong', 'BZ_BZGJB', '估计Gs所用的经验公式区间', 160, -1, 0, 0, 0, 0, NULL, NULL, '估计比重时比重经验公式表的各区间,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('BiZhong', 'BZ_BZGJ', 'computed', 'locked', 0),
  ('BiZhong', 'BZ_BZGJB', 'computed', 'locked', 0);

UPDATE ZIDUAN SET ZD_HELP = '快速录入中按塑性指数估计的比重随液限、塑限改变;输入的比重保留'
  WHERE ZD_INTABLE = 'QuickInput' AND ZD_FIELD = 'BZ_BZV' AND ZD_HELP IS NULL;
