-- Grids of the cone and cup limit tests and the limits summary with every
-- method's columns. Depths to 0.1 mm, the cone's tin mass to 0.001 g, the
-- other masses and all moistures and limits to 0.01; computed columns have
-- coloured headers.
INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('JieXianLHCDRec', 0, '界限含水率试验记录(联合测定法)', 0,
   'GCSY,ZKBH,SYBH,SYXH,LHCD_SYCY,LHCD_XCSD,LHCD_HBH,LHCD_HZL,LHCD_HZST,LHCD_HZGT,LHCD_STZL,LHCD_GTZL,LHCD_HSL',
   'SYXH,LHCD_SYCY,LHCD_XCSD,LHCD_HBH,LHCD_HZL,LHCD_HZST,LHCD_HZGT,LHCD_STZL,LHCD_GTZL,LHCD_HSL',
   'SYXH,LHCD_SYCY', NULL, NULL, NULL, 'SYXH', NULL, 22),
  ('JieXianDSYRec', 0, '界限含水率试验记录(碟式仪法)', 0,
   'GCSY,ZKBH,SYBH,SYXH,DSY_SYCY,DSY_JS,DSY_HBH,DSY_HZL,DSY_HZST,DSY_HZGT,DSY_STZL,DSY_GTZL,DSY_HSL',
   'SYXH,DSY_SYCY,DSY_JS,DSY_HBH,DSY_HZL,DSY_HZST,DSY_HZGT,DSY_STZL,DSY_GTZL,DSY_HSL',
   'SYXH,DSY_SYCY', NULL, NULL, NULL, 'SYXH', NULL, 23);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('JieXianLHCDRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('JieXianLHCDRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('JieXianLHCDRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('JieXianLHCDRec', 'SYXH', '序号', 46, 0, 0, 0, 0, 0, NULL, NULL, '同一试样的第几次测定'),
  ('JieXianLHCDRec', 'LHCD_SYCY', '参与', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该点参与绘制圆锥入土深度与含水率关系曲线'),
  ('JieXianLHCDRec', 'LHCD_XCSD', '入土深度' || char(10) || '(mm)', 70, 1, 0, 0, 0, 0, NULL, NULL, '76g圆锥(或100g圆锥)5s时的入土深度,单位毫米'),
  ('JieXianLHCDRec', 'LHCD_HBH', '盒号', 55, -1, 0, 0, 0, 0, NULL, NULL, '铝盒编号,盒号在铝盒表中时自动取盒质量'),
  ('JieXianLHCDRec', 'LHCD_HZL', '盒质量' || char(10) || '(g)', 70, 3, 0, 0, 0, 0, NULL, NULL, '空铝盒的质量,单位克'),
  ('JieXianLHCDRec', 'LHCD_HZST', '盒加湿土' || char(10) || '质量(g)', 78, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加湿土的质量,单位克'),
  ('JieXianLHCDRec', 'LHCD_HZGT', '盒加干土' || char(10) || '质量(g)', 78, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加烘干土的质量,单位克'),
  ('JieXianLHCDRec', 'LHCD_STZL', '湿土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '湿土的质量,单位克'),
  ('JieXianLHCDRec', 'LHCD_GTZL', '干土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '烘干土的质量,单位克'),
  ('JieXianLHCDRec', 'LHCD_HSL', '含水率' || char(10) || '(%)', 66, 2, 0, 0, 0, 0, NULL, '255,242,204', '(湿土质量-干土质量)/干土质量×100'),
  ('JieXianDSYRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('JieXianDSYRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('JieXianDSYRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('JieXianDSYRec', 'SYXH', '序号', 46, 0, 0, 0, 0, 0, NULL, NULL, '同一试样的第几次测定'),
  ('JieXianDSYRec', 'DSY_SYCY', '参与', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该点参与拟合流动曲线'),
  ('JieXianDSYRec', 'DSY_JS', '击数', 50, 0, 0, 0, 0, 0, NULL, NULL, '土槽两边土样合拢长度达13mm时的击数'),
  ('JieXianDSYRec', 'DSY_HBH', '盒号', 55, -1, 0, 0, 0, 0, NULL, NULL, '铝盒编号,盒号在铝盒表中时自动取盒质量'),
  ('JieXianDSYRec', 'DSY_HZL', '盒质量' || char(10) || '(g)', 70, 2, 0, 0, 0, 0, NULL, NULL, '空铝盒的质量,单位克'),
  ('JieXianDSYRec', 'DSY_HZST', '盒加湿土' || char(10) || '质量(g)', 78, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加湿土的质量,单位克'),
  ('JieXianDSYRec', 'DSY_HZGT', '盒加干土' || char(10) || '质量(g)', 78, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加烘干土的质量,单位克'),
  ('JieXianDSYRec', 'DSY_STZL', '湿土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '湿土的质量,单位克'),
  ('JieXianDSYRec', 'DSY_GTZL', '干土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '烘干土的质量,单位克'),
  ('JieXianDSYRec', 'DSY_HSL', '含水率' || char(10) || '(%)', 66, 2, 0, 0, 0, 0, NULL, '255,242,204', '(湿土质量-干土质量)/干土质量×100');

-- The limits summary shows every method's limits beside the overall ones;
-- the two retired placeholders leave it.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,JXHS_YXZ,JXHS_SXZ,JXHS_SXZS,JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_SXZS_LHCD,JXHS_YXZ_DSY,JXHS_YXZ_ZJ,JXHS_ZJPXC,JXHS_SXZ_CT,JXHS_CTPXC,JXHS_PXCD,JXHS_SYFF,JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,JXHS_YXZ,JXHS_SXZ,JXHS_SXZS,JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_SXZS_LHCD,JXHS_YXZ_DSY,JXHS_YXZ_ZJ,JXHS_ZJPXC,JXHS_SXZ_CT,JXHS_CTPXC,JXHS_SYFF,JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR'
WHERE NAME = 'JieXianHanShuiLv';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'JieXianHanShuiLv' AND ZD_FIELD IN ('JXHS_YXZ10', 'JXHS_YXZS');
UPDATE ZIDUAN SET ZD_POINT = 2 WHERE ZD_INTABLE = 'JieXianHanShuiLv' AND ZD_FIELD IN ('JXHS_YXZ', 'JXHS_SXZ', 'JXHS_SXZS');
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('JieXianHanShuiLv', 'JXHS_YXZ_LHCD', '联合测定' || char(10) || '液限(%)', 80, 2, 0, 0, 0, 0, NULL, '221,235,247', '液塑限联合测定法求得的液限'),
  ('JieXianHanShuiLv', 'JXHS_SXZ_LHCD', '联合测定' || char(10) || '塑限(%)', 80, 2, 0, 0, 0, 0, NULL, '221,235,247', '液塑限联合测定法求得的塑限'),
  ('JieXianHanShuiLv', 'JXHS_SXZS_LHCD', '联合测定' || char(10) || '塑性指数', 80, 2, 0, 0, 0, 0, NULL, '221,235,247', '联合测定法液限减塑限'),
  ('JieXianHanShuiLv', 'JXHS_YXZ_DSY', '碟式仪' || char(10) || '液限(%)', 75, 2, 0, 0, 0, 0, NULL, '221,235,247', '碟式仪法流动曲线上25击对应的含水率'),
  ('JieXianHanShuiLv', 'JXHS_YXZ_ZJ', '直接测定' || char(10) || '液限(%)', 80, 2, 0, 0, 0, 0, NULL, '221,235,247', '液限直接测定的平均值'),
  ('JieXianHanShuiLv', 'JXHS_SXZ_CT', '搓条法' || char(10) || '塑限(%)', 75, 2, 0, 0, 0, 0, NULL, '221,235,247', '搓条法测定的塑限平均值'),
  ('JieXianHanShuiLv', 'JXHS_PXCD', '平行测定', 60, 0, 4, 0, 0, 0, NULL, NULL, '勾选:多于一次测定参与平均'),
  ('JieXianHanShuiLv', 'JXHSL_YXSEL', '液塑限取值方法', 80, 0, 0, 0, 0, 0, NULL, NULL, '土分类×16+取值方法'),
  ('JieXianHanShuiLv', 'JXHSL_DRAWSEL', '绘图方式', 60, 0, 0, 0, 0, 0, NULL, NULL, '0:图解法;1:最小二乘法');
