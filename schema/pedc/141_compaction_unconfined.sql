-- Compaction and unconfined compression: the mould mass in kg as the
-- record page reads it, and the grids of the record and summary tables.

UPDATE JST SET JST_TZ = round(JST_TZ / 1000.0, 4) WHERE JST_TZ > 100;
UPDATE ZIDUAN SET ZD_CAPTION = '筒质量(kg)', ZD_POINT = 4, ZD_HELP = '击实筒的质量,单位千克'
  WHERE ZD_INTABLE = 'JST' AND ZD_FIELD = 'JST_TZ';
UPDATE ZIDUAN SET ZD_POINT = 2 WHERE ZD_INTABLE = 'JST' AND ZD_FIELD = 'JST_TTJ';

UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,JSSY_MAXGMD,JSSY_ZYHSL,JSSY_SYFF,JSSY_SYDATE,JSSY_SYFZR,JSSY_JSFZR,JSSY_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,JSSY_MAXGMD,JSSY_ZYHSL,JSSY_SYFF,JSSY_SYDATE,JSSY_SYFZR,JSSY_JSFZR,JSSY_XHFZR'
  WHERE NAME = 'JSShiYan';
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('JSShiYan', 'GCSY', '工程序号', 60, 0);
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'JSShiYan' AND ZD_FIELD LIKE 'JS\_%' ESCAPE '\';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('JSShiYan', 'JSSY_MAXGMD', '最大干密度' || char(10) || '(g/cm3)', 90, 2, 0, 0, 0, 0, NULL, '221,235,247', '击实曲线峰值的干密度(轻型时经粗粒校正)'),
  ('JSShiYan', 'JSSY_ZYHSL', '最优含水率' || char(10) || '(%)', 90, 2, 0, 0, 0, 0, NULL, '221,235,247', '击实曲线峰值的含水率(轻型时经粗粒校正)'),
  ('JSShiYan', 'JSSY_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '轻型击实法,重型击实法', NULL, NULL),
  ('JSShiYan', 'JSSY_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, NULL, '年-月-日,如 2008-3-5'),
  ('JSShiYan', 'JSSY_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('JSShiYan', 'JSSY_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('JSShiYan', 'JSSY_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL);

UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD,WC_YQBH,WC_SYDATE,WC_SYFZR,WC_JSFZR,WC_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,WC_YZWCKYQD,WC_CSWCKYQD,WC_LMD,WC_YQBH,WC_SYDATE,WC_SYFZR,WC_JSFZR,WC_XHFZR'
  WHERE NAME = 'WuCeKangYa';
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('WuCeKangYa', 'GCSY', '工程序号', 60, 0);
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'WuCeKangYa' AND ZD_FIELD LIKE 'WCKY\_%' ESCAPE '\';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('WuCeKangYa', 'WC_YZWCKYQD', '原状土强度' || char(10) || 'qu(kPa)', 90, 2, 0, 0, 0, 0, NULL, '221,235,247', '原状试样应力-应变曲线的峰值(或应变15%处)的轴向应力'),
  ('WuCeKangYa', 'WC_CSWCKYQD', '重塑土强度' || char(10) || 'qu''(kPa)', 90, 2, 0, 0, 0, 0, NULL, '221,235,247', '重塑试样的无侧限抗压强度'),
  ('WuCeKangYa', 'WC_LMD', '灵敏度St', 70, 2, 0, 0, 0, 0, NULL, '221,235,247', '原状土强度/重塑土强度'),
  ('WuCeKangYa', 'WC_YQBH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL, '无侧限压缩仪编号'),
  ('WuCeKangYa', 'WC_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, NULL, '年-月-日,如 2008-3-5'),
  ('WuCeKangYa', 'WC_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('WuCeKangYa', 'WC_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('WuCeKangYa', 'WC_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL);

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('JsGmdRec', 0, '击实试验记录(干密度)', 0,
   'GCSY,ZKBH,SYBH,SYXH,JSGMD_SYCY,JSGMD_TH,JSGMD_TZ,JSGMD_TTJ,JSGMD_TTZ,JSGMD_SYZ,JSGMD_SMD,JSGMD_GMD',
   'SYXH,JSGMD_SYCY,JSGMD_TH,JSGMD_TZ,JSGMD_TTJ,JSGMD_TTZ,JSGMD_SYZ,JSGMD_SMD,JSGMD_GMD',
   'SYXH', NULL, 'SYXH', 'JSGMD_SYCY,JSGMD_TH', 'SYXH', NULL, 143),
  ('JsHslRec', 0, '击实试验记录(含水率)', 0,
   'GCSY,ZKBH,SYBH,SYXH,JSHSL_SYCY,JSHSL_HH1,JSHSL_HZL1,JSHSL_HZST1,JSHSL_HZGT1,JSHSL_ST1,JSHSL_GT1,JSHSL_HSL1,JSHSL_HH2,JSHSL_HZL2,JSHSL_HZST2,JSHSL_HZGT2,JSHSL_ST2,JSHSL_GT2,JSHSL_HSL2,JSHSL_PJHSL',
   'SYXH,JSHSL_SYCY,JSHSL_HH1,JSHSL_HZL1,JSHSL_HZST1,JSHSL_HZGT1,JSHSL_ST1,JSHSL_GT1,JSHSL_HSL1,JSHSL_HH2,JSHSL_HZL2,JSHSL_HZST2,JSHSL_HZGT2,JSHSL_ST2,JSHSL_GT2,JSHSL_HSL2,JSHSL_PJHSL',
   'SYXH', NULL, 'SYXH', 'JSHSL_SYCY', 'SYXH', NULL, 144),
  ('WuCeKangYaRec', 0, '无侧限抗压强度试验记录', 0,
   'GCSY,ZKBH,SYBH,SYXH,WC_SYCY,WC_TYLX,WC_ZXBX,WC_LLHDS,WC_ZXYB,WC_ZXYL',
   'SYXH,WC_SYCY,WC_ZXBX,WC_LLHDS,WC_ZXYB,WC_ZXYL',
   'SYXH', NULL, 'SYXH', 'WC_SYCY,WC_TYLX', 'SYXH', NULL, 145);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('JsGmdRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('JsGmdRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('JsGmdRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('JsGmdRec', 'SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '击实点的序号,与含水率记录的序号对应'),
  ('JsGmdRec', 'JSGMD_SYCY', '参与' || char(10) || '绘图', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该点参与击实曲线'),
  ('JsGmdRec', 'JSGMD_TH', '筒号', 55, -1, 0, 0, 0, 0, NULL, NULL, '击实筒编号,筒号在击实筒表中时自动取筒质量和容积'),
  ('JsGmdRec', 'JSGMD_TZ', '筒质量' || char(10) || '(kg)', 66, 2, 0, 0, 0, 0, NULL, '221,235,247', '取自击实筒表'),
  ('JsGmdRec', 'JSGMD_TTJ', '筒容积' || char(10) || '(cm3)', 70, 2, 0, 0, 0, 0, NULL, '221,235,247', '取自击实筒表'),
  ('JsGmdRec', 'JSGMD_TTZ', '筒加土质量' || char(10) || '(g)', 80, 1, 0, 0, 0, 0, NULL, NULL, '击实筒加击实后土样的质量'),
  ('JsGmdRec', 'JSGMD_SYZ', '土质量' || char(10) || '(g)', 70, 2, 0, 0, 0, 0, NULL, '221,235,247', '筒加土质量-筒质量×1000'),
  ('JsGmdRec', 'JSGMD_SMD', '湿密度' || char(10) || '(g/cm3)', 70, 2, 0, 0, 0, 0, NULL, '255,242,204', '土质量/筒容积'),
  ('JsGmdRec', 'JSGMD_GMD', '干密度' || char(10) || '(g/cm3)', 70, 2, 0, 0, 0, 0, NULL, '255,242,204', '湿密度/(1+0.01×平均含水率)'),
  ('JsHslRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('JsHslRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('JsHslRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('JsHslRec', 'SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '击实点的序号,与干密度记录的序号对应'),
  ('JsHslRec', 'JSHSL_SYCY', '参与' || char(10) || '绘图', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该点参与击实曲线'),
  ('JsHslRec', 'JSHSL_HH1', '盒号1', 50, -1, 0, 0, 0, 0, NULL, NULL, '第一个铝盒的编号'),
  ('JsHslRec', 'JSHSL_HZL1', '盒质量1' || char(10) || '(g)', 66, 2, 0, 0, 0, 0, NULL, '221,235,247', '取自铝盒表'),
  ('JsHslRec', 'JSHSL_HZST1', '盒加湿土1' || char(10) || '(g)', 74, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加湿土的质量'),
  ('JsHslRec', 'JSHSL_HZGT1', '盒加干土1' || char(10) || '(g)', 74, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加干土的质量'),
  ('JsHslRec', 'JSHSL_ST1', '湿土1' || char(10) || '(g)', 62, 2, 0, 0, 0, 0, NULL, NULL, '湿土质量'),
  ('JsHslRec', 'JSHSL_GT1', '干土1' || char(10) || '(g)', 62, 2, 0, 0, 0, 0, NULL, NULL, '干土质量'),
  ('JsHslRec', 'JSHSL_HSL1', '含水率1' || char(10) || '(%)', 62, 2, 0, 0, 0, 0, NULL, '255,242,204', '(湿土-干土)/干土×100'),
  ('JsHslRec', 'JSHSL_HH2', '盒号2', 50, -1, 0, 0, 0, 0, NULL, NULL, '第二个铝盒的编号'),
  ('JsHslRec', 'JSHSL_HZL2', '盒质量2' || char(10) || '(g)', 66, 2, 0, 0, 0, 0, NULL, '221,235,247', '取自铝盒表'),
  ('JsHslRec', 'JSHSL_HZST2', '盒加湿土2' || char(10) || '(g)', 74, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加湿土的质量'),
  ('JsHslRec', 'JSHSL_HZGT2', '盒加干土2' || char(10) || '(g)', 74, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加干土的质量'),
  ('JsHslRec', 'JSHSL_ST2', '湿土2' || char(10) || '(g)', 62, 2, 0, 0, 0, 0, NULL, NULL, '湿土质量'),
  ('JsHslRec', 'JSHSL_GT2', '干土2' || char(10) || '(g)', 62, 2, 0, 0, 0, 0, NULL, NULL, '干土质量'),
  ('JsHslRec', 'JSHSL_HSL2', '含水率2' || char(10) || '(%)', 62, 2, 0, 0, 0, 0, NULL, '255,242,204', '(湿土-干土)/干土×100'),
  ('JsHslRec', 'JSHSL_PJHSL', '平均含水率' || char(10) || '(%)', 76, 1, 0, 0, 0, 0, NULL, '255,242,204', '两个铝盒含水率的平均值'),
  ('WuCeKangYaRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('WuCeKangYaRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('WuCeKangYaRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('WuCeKangYaRec', 'SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '读数的序号'),
  ('WuCeKangYaRec', 'WC_SYCY', '参与' || char(10) || '绘图', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该读数参与应力-应变曲线'),
  ('WuCeKangYaRec', 'WC_TYLX', '土样类型', 60, -1, 2, 1, 0, 0, '0-原状样,1-重塑样', NULL, NULL),
  ('WuCeKangYaRec', 'WC_ZXBX', '轴向变形' || char(10) || '(mm)', 72, 2, 0, 0, 0, 0, NULL, NULL, '试样的轴向变形量'),
  ('WuCeKangYaRec', 'WC_LLHDS', '量力环读数' || char(10) || '(0.01mm)', 84, 1, 0, 0, 0, 0, NULL, NULL, '量力环百分表读数'),
  ('WuCeKangYaRec', 'WC_ZXYB', '轴向应变' || char(10) || '(%)', 72, 2, 0, 0, 0, 0, NULL, '255,242,204', '轴向变形/试样初始高度×10'),
  ('WuCeKangYaRec', 'WC_ZXYL', '轴向应力' || char(10) || '(kPa)', 72, 2, 0, 0, 0, 0, NULL, '255,242,204', '读数×系数×10/校正面积');
