-- Direct shear test: the ring area that gives the specimen area, the unit of
-- each apparatus's proving-ring coefficient as a flag, and the grids of the
-- record and summary tables.

-- Ring area (cm²): the rings of 61.8 mm inner diameter hold 30.00 cm².
ALTER TABLE HUANDAO ADD COLUMN HD_HMJ REAL;
UPDATE HUANDAO SET HD_HMJ = 30.00 WHERE abs(HD_HTIJI - 60.0) < 0.01;

-- The coefficient's unit becomes a flag: 0 a force per dial division
-- (N/0.01mm, the stress is the force over the area), -1 a stress per dial
-- division (kPa/0.01mm).
CREATE TABLE ZJYQ_XS_new (
  ZJY_BH     TEXT NOT NULL COLLATE NOCASE,
  ZJY_YL     REAL NOT NULL,
  ZJY_LDXS   REAL,
  ZJY_LDXSDW INTEGER NOT NULL DEFAULT 0,
  ZJY_H      TEXT COLLATE NOCASE,
  ZJY_V      INTEGER,
  PZBZ       INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, ZJY_BH, ZJY_YL)
);
INSERT INTO ZJYQ_XS_new (ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_LDXSDW, ZJY_H, ZJY_V, PZBZ)
  SELECT ZJY_BH, ZJY_YL, ZJY_LDXS,
         CASE WHEN upper(trim(ZJY_LDXSDW)) LIKE 'N%' OR trim(ZJY_LDXSDW) = '0' OR ZJY_LDXSDW IS NULL THEN 0 ELSE -1 END,
         ZJY_H, ZJY_V, PZBZ
  FROM ZJYQ_XS;
DROP TABLE ZJYQ_XS;
ALTER TABLE ZJYQ_XS_new RENAME TO ZJYQ_XS;

-- The boxes of the four-box apparatus that the entry form numbers 1 to 4:
-- proving rings calibrated in N/0.01mm (boxes 1, 2) and in kPa/0.01mm (3, 4).
INSERT INTO ZJYQ_XS (ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_LDXSDW, ZJY_H, ZJY_V, PZBZ) VALUES
  ('1', 100.0, 1.874, 0, 'ZJ', 11, 0), ('1', 200.0, 1.874, 0, 'ZJ', 11, 0),
  ('1', 300.0, 1.874, 0, 'ZJ', 11, 0), ('1', 400.0, 1.874, 0, 'ZJ', 11, 0),
  ('2', 100.0, 1.902, 0, 'ZJ', 12, 0), ('2', 200.0, 1.902, 0, 'ZJ', 12, 0),
  ('2', 300.0, 1.902, 0, 'ZJ', 12, 0), ('2', 400.0, 1.902, 0, 'ZJ', 12, 0),
  ('3', 100.0, 0.625, -1, 'ZJ', 13, 0), ('3', 200.0, 0.625, -1, 'ZJ', 13, 0),
  ('3', 300.0, 0.625, -1, 'ZJ', 13, 0), ('3', 400.0, 0.625, -1, 'ZJ', 13, 0),
  ('4', 100.0, 0.641, -1, 'ZJ', 14, 0), ('4', 200.0, 0.641, -1, 'ZJ', 14, 0),
  ('4', 300.0, 0.641, -1, 'ZJ', 14, 0), ('4', 400.0, 0.641, -1, 'ZJ', 14, 0);

UPDATE ZIDUAN SET ZD_DISPXS = 2, ZD_HAVEDZ = 1, ZD_DZISSQL = 0, ZD_POINT = 0,
                  ZD_DZRL = '0-N/0.01mm,-1-kPa/0.01mm',
                  ZD_HELP = 'N/0.01mm:系数为测力计每0.01mm的力,剪应力=系数×读数×10/面积;kPa/0.01mm:系数直接给出剪应力'
  WHERE ZD_INTABLE = 'ZJYQ_XS' AND ZD_FIELD = 'ZJY_LDXSDW';
UPDATE ZIDUAN SET ZD_CAPTION = '测力计系数', ZD_HELP = '测力计(量力环)率定系数,单位见系数单位'
  WHERE ZD_INTABLE = 'ZJYQ_XS' AND ZD_FIELD = 'ZJY_LDXS';

UPDATE DATATABLE SET FIELDS_ALL = 'HD_HHAO,HD_HZHONG,HD_HTIJI,HD_HMJ,PZBZ', FIELDS_XS = 'HD_HHAO,HD_HZHONG,HD_HTIJI,HD_HMJ'
  WHERE NAME = 'HUANDAO';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('HUANDAO', 'HD_HMJ', '环刀面积(cm2)', 90, 2, 0, 0, 0, 0, NULL, NULL, '环刀的横截面积,直剪试样面积取此值');

-- The summary: a result pair per method.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,ZJ_MJMCJ,ZJ_MJNJL,ZJ_KJMCJ,ZJ_KJNJL,ZJ_GKMCJ,ZJ_GKNJL,ZJ_SYDATE,ZJ_SYFZR,ZJ_JSFZR,ZJ_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,ZJ_MJMCJ,ZJ_MJNJL,ZJ_KJMCJ,ZJ_KJNJL,ZJ_GKMCJ,ZJ_GKNJL,ZJ_SYDATE,ZJ_SYFZR,ZJ_JSFZR,ZJ_XHFZR'
  WHERE NAME = 'ZhiJian';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'ZhiJian' AND ZD_FIELD IN ('ZJ_NJL', 'ZJ_NMCJ', 'ZJ_SYFF');
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('ZhiJian', 'GCSY', '工程序号', 60, 0);
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ZhiJian', 'ZJ_MJMCJ', '慢剪' || char(10) || '内摩擦角φ(°)', 90, 1, 0, 0, 0, 0, NULL, '221,235,247', '慢剪强度线的倾角'),
  ('ZhiJian', 'ZJ_MJNJL', '慢剪' || char(10) || '黏聚力c(kPa)', 90, 1, 0, 0, 0, 0, NULL, '221,235,247', '慢剪强度线在纵轴上的截距'),
  ('ZhiJian', 'ZJ_KJMCJ', '快剪' || char(10) || '内摩擦角φ(°)', 90, 1, 0, 0, 0, 0, NULL, '226,239,218', '快剪强度线的倾角'),
  ('ZhiJian', 'ZJ_KJNJL', '快剪' || char(10) || '黏聚力c(kPa)', 90, 1, 0, 0, 0, 0, NULL, '226,239,218', '快剪强度线在纵轴上的截距'),
  ('ZhiJian', 'ZJ_GKMCJ', '固结快剪' || char(10) || '内摩擦角φ(°)', 90, 1, 0, 0, 0, 0, NULL, '255,242,204', '固结快剪强度线的倾角'),
  ('ZhiJian', 'ZJ_GKNJL', '固结快剪' || char(10) || '黏聚力c(kPa)', 90, 1, 0, 0, 0, 0, NULL, '255,242,204', '固结快剪强度线在纵轴上的截距');

-- The record grids: one row per vertical pressure of a specimen and method.
INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('ZhiJianRec', 0, '直剪试验记录(剪切)', 0,
   'GCSY,ZKBH,SYBH,ZJ_SYFF,ZJ_SYXH,ZJ_YQBH,ZJ_CZYL,ZJ_HDH,ZJ_SYMJ,ZJ_LLHDS,ZJ_JYL,ZJ_SYCY',
   'ZJ_SYXH,ZJ_SYCY,ZJ_YQBH,ZJ_CZYL,ZJ_HDH,ZJ_SYMJ,ZJ_LLHDS,ZJ_JYL',
   'ZJ_SYXH,ZJ_CZYL', NULL, 'ZJ_SYXH', 'ZJ_YQBH,ZJ_SYCY', 'ZJ_SYXH', NULL, 140),
  ('ZhiJianHslRec', 0, '直剪试验记录(含水率)', 0,
   'GCSY,ZKBH,SYBH,ZJ_SYFF,ZJ_SYXH,ZJ_YQBH,ZJ_CZYL,ZJ_HH,ZJ_HZL,ZJ_HZST,ZJ_HZGT,ZJ_ST,ZJ_GT,ZJ_HSL',
   'ZJ_SYXH,ZJ_CZYL,ZJ_HH,ZJ_HZL,ZJ_HZST,ZJ_HZGT,ZJ_ST,ZJ_GT,ZJ_HSL',
   'ZJ_SYXH,ZJ_CZYL', NULL, 'ZJ_SYXH', 'ZJ_YQBH', 'ZJ_SYXH', NULL, 141),
  ('ZhiJianGujieRec', 0, '直剪试验记录(密度、固结)', 0,
   'GCSY,ZKBH,SYBH,ZJ_SYFF,ZJ_SYXH,ZJ_YQBH,ZJ_CZYL,ZJ_HDH,ZJ_HDTJ,ZJ_STZL,ZJ_GJCJL,ZJ_MD',
   'ZJ_SYXH,ZJ_CZYL,ZJ_HDH,ZJ_HDTJ,ZJ_STZL,ZJ_GJCJL,ZJ_MD',
   'ZJ_SYXH,ZJ_CZYL', NULL, 'ZJ_SYXH', 'ZJ_YQBH', 'ZJ_SYXH', NULL, 142);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ZhiJianRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ZhiJianRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ZhiJianRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ZhiJianRec', 'ZJ_SYFF', '试验方法', 70, -1, 0, 0, 0, 0, NULL, NULL, '慢剪、快剪或固结快剪'),
  ('ZhiJianRec', 'ZJ_SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '同一试样同一方法中的第几个试样'),
  ('ZhiJianRec', 'ZJ_SYCY', '参与' || char(10) || '计算', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该点参与强度线拟合并列入记录表'),
  ('ZhiJianRec', 'ZJ_YQBH', '直剪仪' || char(10) || '编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '直剪仪(剪切盒)编号,用于取测力计系数'),
  ('ZhiJianRec', 'ZJ_CZYL', '垂直压力' || char(10) || '(kPa)', 72, 1, 0, 0, 0, 0, NULL, NULL, '施加于试样的垂直压力'),
  ('ZhiJianRec', 'ZJ_HDH', '环刀号', 55, -1, 0, 0, 0, 0, NULL, NULL, '环刀编号,环号在环刀表中时自动取试样面积'),
  ('ZhiJianRec', 'ZJ_SYMJ', '试样面积' || char(10) || '(cm2)', 72, 2, 0, 0, 0, 0, NULL, '221,235,247', '取自环刀表中的环刀面积'),
  ('ZhiJianRec', 'ZJ_LLHDS', '测力计读数' || char(10) || '(0.01mm)', 84, 1, 0, 0, 0, 0, NULL, NULL, '剪损时测力计(量力环)的百分表读数'),
  ('ZhiJianRec', 'ZJ_JYL', '抗剪强度' || char(10) || '(kPa)', 72, 2, 0, 0, 0, 0, NULL, '255,242,204', '剪应力=系数×读数×10/面积(N/0.01mm)或系数×读数(kPa/0.01mm)'),
  ('ZhiJianHslRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ZhiJianHslRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ZhiJianHslRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ZhiJianHslRec', 'ZJ_SYFF', '试验方法', 70, -1, 0, 0, 0, 0, NULL, NULL, '慢剪、快剪或固结快剪'),
  ('ZhiJianHslRec', 'ZJ_SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '同一试样同一方法中的第几个试样'),
  ('ZhiJianHslRec', 'ZJ_YQBH', '直剪仪' || char(10) || '编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '直剪仪(剪切盒)编号'),
  ('ZhiJianHslRec', 'ZJ_CZYL', '垂直压力' || char(10) || '(kPa)', 72, 1, 0, 0, 0, 0, NULL, NULL, '施加于试样的垂直压力'),
  ('ZhiJianHslRec', 'ZJ_HH', '盒号', 55, -1, 0, 0, 0, 0, NULL, NULL, '铝盒编号,盒号在铝盒表中时自动取盒质量'),
  ('ZhiJianHslRec', 'ZJ_HZL', '盒质量' || char(10) || '(g)', 70, 2, 0, 0, 0, 0, NULL, NULL, '空铝盒的质量,单位克'),
  ('ZhiJianHslRec', 'ZJ_HZST', '盒加湿土' || char(10) || '质量(g)', 78, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加湿土的质量,单位克'),
  ('ZhiJianHslRec', 'ZJ_HZGT', '盒加干土' || char(10) || '质量(g)', 78, 2, 0, 0, 0, 0, NULL, NULL, '铝盒加烘干土的质量,单位克'),
  ('ZhiJianHslRec', 'ZJ_ST', '湿土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '湿土的质量,单位克'),
  ('ZhiJianHslRec', 'ZJ_GT', '干土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '烘干土的质量,单位克'),
  ('ZhiJianHslRec', 'ZJ_HSL', '含水率' || char(10) || '(%)', 66, 1, 0, 0, 0, 0, NULL, '255,242,204', '(湿土质量-干土质量)/干土质量×100'),
  ('ZhiJianGujieRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ZhiJianGujieRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ZhiJianGujieRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ZhiJianGujieRec', 'ZJ_SYFF', '试验方法', 70, -1, 0, 0, 0, 0, NULL, NULL, '慢剪、快剪或固结快剪'),
  ('ZhiJianGujieRec', 'ZJ_SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '同一试样同一方法中的第几个试样'),
  ('ZhiJianGujieRec', 'ZJ_YQBH', '直剪仪' || char(10) || '编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '直剪仪(剪切盒)编号'),
  ('ZhiJianGujieRec', 'ZJ_CZYL', '垂直压力' || char(10) || '(kPa)', 72, 1, 0, 0, 0, 0, NULL, NULL, '施加于试样的垂直压力'),
  ('ZhiJianGujieRec', 'ZJ_HDH', '环刀号', 55, -1, 0, 0, 0, 0, NULL, NULL, '环刀编号,环号在环刀表中时自动取环刀容积'),
  ('ZhiJianGujieRec', 'ZJ_HDTJ', '环刀容积' || char(10) || '(cm3)', 72, 2, 0, 0, 0, 0, NULL, NULL, '环刀的容积'),
  ('ZhiJianGujieRec', 'ZJ_STZL', '湿土质量' || char(10) || '(g)', 72, 2, 0, 0, 0, 0, NULL, NULL, '环刀中湿土的质量,单位克'),
  ('ZhiJianGujieRec', 'ZJ_GJCJL', '固结沉降量' || char(10) || '(mm)', 78, 3, 0, 0, 0, 0, NULL, NULL, '试样固结过程中的沉降量'),
  ('ZhiJianGujieRec', 'ZJ_MD', '固结后密度' || char(10) || '(g/cm3)', 78, 2, 0, 0, 0, 0, NULL, '255,242,204', '湿土质量/(环刀容积-沉降量/10×环刀面积)');
