-- Permeability: the grids of the falling-head and constant-head
-- determinations, and the summary grid with the average k20 and the
-- apparatus, height and area of each specimen and direction.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('ShenTouBST', 0, '变水头渗透试验记录', 0,
   'GCSY,ZKBH,SYBH,SYXM,SYXH,KSSJS,KSSJF,KSSJM,ZLSJS,ZLSJF,ZLSJM,JGSJ,KSST,ZLST,STSX,SW,JZXS,STXS,STXS20',
   'ZKBH,SYBH,SYXM,SYXH,KSSJS,KSSJF,KSSJM,ZLSJS,ZLSJF,ZLSJM,JGSJ,KSST,ZLST,STSX,SW,JZXS,STXS,STXS20',
   'GCSY', NULL, 'SYXH', NULL, 'SYXH', NULL, 243),
  ('ShenTouCST', 0, '常水头渗透试验记录', 0,
   'GCSY,ZKBH,SYBH,SYXM,SYXH,KSSJS,KSSJF,KSSJM,ZLSJS,ZLSJF,ZLSJM,JGSJ,CYGSW1,CYGSW2,CYGSW3,SWCH1,SWCH2,SWCH,SLPJ,STSL,PJSW,JZXS,STXS,STXS20',
   'ZKBH,SYBH,SYXM,SYXH,KSSJS,KSSJF,KSSJM,ZLSJS,ZLSJF,ZLSJM,JGSJ,CYGSW1,CYGSW2,CYGSW3,SWCH1,SWCH2,SWCH,SLPJ,STSL,PJSW,JZXS,STXS,STXS20',
   'GCSY', NULL, 'SYXH', NULL, 'SYXH', NULL, 244);

-- Computed columns carry the tinted header.
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ShenTouBST', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouBST', 'ZKBH', '钻孔' || char(10) || '编号', 44, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShenTouBST', 'SYBH', '试样' || char(10) || '编号', 40, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShenTouBST', 'SYXM', '渗透' || char(10) || '方向', 36, -1, 0, 0, 0, 0, NULL, NULL, '垂直或水平'),
  ('ShenTouBST', 'SYXH', '序号', 34, 0, 0, 0, 0, 0, NULL, NULL, '同一试样同一方向的第几次测定'),
  ('ShenTouBST', 'KSSJS', '开始' || char(10) || '时', 32, 0, 0, 0, 0, 0, NULL, NULL, '开始时间:时'),
  ('ShenTouBST', 'KSSJF', '开始' || char(10) || '分', 32, 0, 0, 0, 0, 0, NULL, NULL, '开始时间:分'),
  ('ShenTouBST', 'KSSJM', '开始' || char(10) || '秒', 32, 0, 0, 0, 0, 0, NULL, NULL, '开始时间:秒'),
  ('ShenTouBST', 'ZLSJS', '终了' || char(10) || '时', 32, 0, 0, 0, 0, 0, NULL, NULL, '终了时间:时;早于开始时间时算作次日'),
  ('ShenTouBST', 'ZLSJF', '终了' || char(10) || '分', 32, 0, 0, 0, 0, 0, NULL, NULL, '终了时间:分'),
  ('ShenTouBST', 'ZLSJM', '终了' || char(10) || '秒', 32, 0, 0, 0, 0, 0, NULL, NULL, '终了时间:秒'),
  ('ShenTouBST', 'JGSJ', '经过时间' || char(10) || 't(s)', 56, 0, 0, 0, 0, 0, NULL, '255,242,204', '终了时间-开始时间'),
  ('ShenTouBST', 'KSST', '开始水头' || char(10) || 'h1(cm)', 58, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouBST', 'ZLST', '终了水头' || char(10) || 'h2(cm)', 58, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouBST', 'STSX', 'lg(h1/h2)', 66, 6, 0, 0, 0, 0, NULL, '255,242,204', '开始水头与终了水头之比的常用对数'),
  ('ShenTouBST', 'SW', '水温' || char(10) || 'T(℃)', 44, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouBST', 'JZXS', '校正系数' || char(10) || 'ηT/η20', 60, 4, 0, 0, 0, 0, NULL, '255,242,204', '水温T时与20℃时水的动力粘滞系数之比'),
  ('ShenTouBST', 'STXS', '渗透系数kT' || char(10) || '(cm/s)', 80, -1, 0, 0, 0, 0, NULL, '255,242,204', '水温T时的渗透系数 kT=2.3aL·lg(h1/h2)/(At)'),
  ('ShenTouBST', 'STXS20', '渗透系数k20' || char(10) || '(cm/s)', 84, -1, 0, 0, 0, 0, NULL, '255,242,204', '20℃时的渗透系数 k20=kT·ηT/η20'),

  ('ShenTouCST', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouCST', 'ZKBH', '钻孔' || char(10) || '编号', 44, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShenTouCST', 'SYBH', '试样' || char(10) || '编号', 40, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShenTouCST', 'SYXM', '渗透' || char(10) || '方向', 36, -1, 0, 0, 0, 0, NULL, NULL, '垂直或水平'),
  ('ShenTouCST', 'SYXH', '序号', 34, 0, 0, 0, 0, 0, NULL, NULL, '同一试样同一方向的第几次测定'),
  ('ShenTouCST', 'KSSJS', '开始' || char(10) || '时', 32, 0, 0, 0, 0, 0, NULL, NULL, '开始时间:时'),
  ('ShenTouCST', 'KSSJF', '开始' || char(10) || '分', 32, 0, 0, 0, 0, 0, NULL, NULL, '开始时间:分'),
  ('ShenTouCST', 'KSSJM', '开始' || char(10) || '秒', 32, 0, 0, 0, 0, 0, NULL, NULL, '开始时间:秒'),
  ('ShenTouCST', 'ZLSJS', '终了' || char(10) || '时', 32, 0, 0, 0, 0, 0, NULL, NULL, '终了时间:时;早于开始时间时算作次日'),
  ('ShenTouCST', 'ZLSJF', '终了' || char(10) || '分', 32, 0, 0, 0, 0, 0, NULL, NULL, '终了时间:分'),
  ('ShenTouCST', 'ZLSJM', '终了' || char(10) || '秒', 32, 0, 0, 0, 0, 0, NULL, NULL, '终了时间:秒'),
  ('ShenTouCST', 'JGSJ', '经过时间' || char(10) || 't(s)', 56, 0, 0, 0, 0, 0, NULL, '255,242,204', '终了时间-开始时间'),
  ('ShenTouCST', 'CYGSW1', '测压管1' || char(10) || '水位(cm)', 58, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouCST', 'CYGSW2', '测压管2' || char(10) || '水位(cm)', 58, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouCST', 'CYGSW3', '测压管3' || char(10) || '水位(cm)', 58, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouCST', 'SWCH1', '水位差' || char(10) || 'H1(cm)', 52, 1, 0, 0, 0, 0, NULL, '255,242,204', '测压管1水位-测压管2水位,可改写'),
  ('ShenTouCST', 'SWCH2', '水位差' || char(10) || 'H2(cm)', 52, 1, 0, 0, 0, 0, NULL, '255,242,204', '测压管2水位-测压管3水位,可改写'),
  ('ShenTouCST', 'SWCH', '平均水位差' || char(10) || 'H(cm)', 62, 1, 0, 0, 0, 0, NULL, '255,242,204', '(H1+H2)/2'),
  ('ShenTouCST', 'SLPJ', '水力坡降' || char(10) || 'i', 56, 4, 0, 0, 0, 0, NULL, '255,242,204', 'i=H/L'),
  ('ShenTouCST', 'STSL', '渗透水量' || char(10) || 'Q(cm³)', 58, 1, 0, 0, 0, 0, NULL, NULL, '经过时间t内的渗出水量'),
  ('ShenTouCST', 'PJSW', '平均水温' || char(10) || 'T(℃)', 56, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTouCST', 'JZXS', '校正系数' || char(10) || 'ηT/η20', 60, 3, 0, 0, 0, 0, NULL, '255,242,204', '水温T时与20℃时水的动力粘滞系数之比'),
  ('ShenTouCST', 'STXS', '渗透系数kT' || char(10) || '(cm/s)', 80, -1, 0, 0, 0, 0, NULL, '255,242,204', '水温T时的渗透系数 kT=QL/(AHt)'),
  ('ShenTouCST', 'STXS20', '渗透系数k20' || char(10) || '(cm/s)', 84, -1, 0, 0, 0, 0, NULL, '255,242,204', '20℃时的渗透系数 k20=kT·ηT/η20');

-- The summary grid: the average k20 of each specimen and direction as a
-- number, with the apparatus, height and area (and, constant head, the tap
-- distance) it was measured with.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,SYXM,STXS,YQBH,SYGD,SYMJ,CYGJQ',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,SYXM,STXS,YQBH,SYGD,SYMJ,CYGJQ'
  WHERE NAME = 'ShenTou';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'ShenTou' AND ZD_FIELD LIKE 'ST\_%' ESCAPE '\';
UPDATE ZIDUAN SET ZD_CAPTION = '平均渗透系数' || char(10) || 'k20(cm/s)', ZD_WIDTH = 96, ZD_POINT = -1,
  ZD_HELP = '各次测定k20的平均值'
  WHERE ZD_INTABLE = 'ShenTou' AND ZD_FIELD = 'STXS';
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('ShenTou', 'GCSY', '工程序号', 60, 0);
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ShenTou', 'YQBH', '仪器编号', 64, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTou', 'SYGD', '试样高度' || char(10) || '(cm)', 62, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTou', 'SYMJ', '试样面积' || char(10) || '(cm²)', 62, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShenTou', 'CYGJQ', '测压管间距' || char(10) || '(cm)', 70, 1, 0, 0, 0, 0, NULL, NULL, '常水头试验两测压管中心间距');
