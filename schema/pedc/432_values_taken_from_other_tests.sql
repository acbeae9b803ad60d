-- The consolidation header's w, rho and Gs follow the specimen's moisture,
-- density and specific gravity results they were taken from: beside each
-- the project database keeps the value as taken (GJ_HSLQZ, GJ_MDQZ,
-- GJ_TLBZQZ), which the program writes and no grid shows; their captions
-- name them where a save of the header is refused over them. The help of
-- the three header values in the summary table says where an empty one
-- comes from.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('GuJie', 'GJ_HSLQZ', '取自其他试验的w0', 84, 1, 0, 0, 0, 0, NULL, NULL, '试验前含水率取自本试样含水率试验成果时的取值,由程序记录'),
  ('GuJie', 'GJ_MDQZ', '取自其他试验的ρ0', 84, 2, 0, 0, 0, 0, NULL, NULL, '试验前密度取自本试样密度试验成果时的取值,由程序记录'),
  ('GuJie', 'GJ_TLBZQZ', '取自其他试验的Gs', 64, 2, 0, 0, 0, 0, NULL, NULL, '土粒比重取自本试样比重试验成果时的取值,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJie', 'GJ_HSLQZ', 'computed', 'locked', 0),
  ('GuJie', 'GJ_MDQZ', 'computed', 'locked', 0),
  ('GuJie', 'GJ_TLBZQZ', 'computed', 'locked', 0);

UPDATE ZIDUAN SET ZD_HELP = '没有本试验的试验前含水率测定时,取本试样含水率试验成果,并随其改变;输入的值保留'
  WHERE ZD_INTABLE = 'GuJie' AND ZD_FIELD = 'GJ_HSL' AND ZD_HELP IS NULL;
UPDATE ZIDUAN SET ZD_HELP = '没有本试验的试验前密度测定时,取本试样密度试验成果,并随其改变;输入的值保留'
  WHERE ZD_INTABLE = 'GuJie' AND ZD_FIELD = 'GJ_MD' AND ZD_HELP IS NULL;
UPDATE ZIDUAN SET ZD_HELP = '为空时取本试样比重试验成果,并随其改变;输入的值保留'
  WHERE ZD_INTABLE = 'GuJie' AND ZD_FIELD = 'GJ_TLBZ' AND ZD_HELP IS NULL;
