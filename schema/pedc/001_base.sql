-- Configuration database: version, table dictionary, field dictionary, staff.
-- The configuration set in use is PZBZ 0.

CREATE TABLE pzversion (
  VERSION TEXT
);
INSERT INTO pzversion (VERSION) VALUES ('3.5');

-- One row per grid (table) and configuration set: which fields it may show,
-- shows, keeps fixed, numbers on, copies down and combines; and whether the
-- table belongs to project backups (HFSJYXJ > 0, in that order).
CREATE TABLE DATATABLE (
  NAME       TEXT NOT NULL COLLATE NOCASE,
  PZBZ       INTEGER NOT NULL DEFAULT 0,
  CAPTION    TEXT,
  INDB       INTEGER NOT NULL DEFAULT 0,
  FIELDS_ALL TEXT,
  FIELDS_XS  TEXT,
  FIELDS_BX  TEXT,
  FIELDS_GDL TEXT,
  FIELDS_ZJ  TEXT,
  FIELDS_FZ  TEXT,
  FIELDS_CF  TEXT,
  FIELDS_BCF TEXT,
  HFSJYXJ    INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (NAME, PZBZ)
);

-- One row per field of every table a grid can show.
CREATE TABLE ZIDUAN (
  ZD_INTABLE TEXT NOT NULL COLLATE NOCASE,
  ZD_FIELD   TEXT NOT NULL COLLATE NOCASE,
  PZBZ       INTEGER NOT NULL DEFAULT 0,
  ZD_CAPTION TEXT,
  ZD_DISPXS  INTEGER NOT NULL DEFAULT 0,
  ZD_HAVEDZ  INTEGER NOT NULL DEFAULT 0,
  ZD_DZISSQL INTEGER NOT NULL DEFAULT 0,
  ZD_SQLINDB INTEGER NOT NULL DEFAULT 0,
  ZD_DZRL    TEXT,
  ZD_WIDTH   REAL NOT NULL DEFAULT 80,
  ZD_BTBJS   TEXT,
  ZD_HELP    TEXT,
  ZD_POINT   INTEGER NOT NULL DEFAULT -1,
  PRIMARY KEY (ZD_INTABLE, ZD_FIELD, PZBZ)
);

-- Laboratory staff.
CREATE TABLE PERSON (
  PER_XH INTEGER,
  PER_XM TEXT COLLATE NOCASE,
  PZBZ   INTEGER NOT NULL DEFAULT 0
);

INSERT INTO PERSON (PER_XH, PER_XM, PZBZ) VALUES
  (1, '张建国', 0), (2, '李明', 0), (3, '王秀英', 0), (4, '刘洋', 0), (5, '陈静', 0);

-- Grids of this file.
INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('GongCheng', 0, '工程', 0,
   'GCSY,GCBH,GC_GCMC,GC_KCJD,GC_SYFZR,GC_GCFZR,GC_GCKSSJ,GC_GCJSSJ,GC_GCBZ,GC_SYDW,GC_GCBEIZ',
   'GCBH,GC_GCMC,GC_KCJD,GC_SYFZR,GC_GCFZR,GC_GCKSSJ,GC_GCJSSJ,GC_SYDW,GC_GCBEIZ',
   'GCBH,GC_GCMC', NULL, NULL, NULL, NULL, NULL, 1),
  ('ShiYang', 0, '试样基本数据', 0,
   'ZKBH,SYBH,SNBH,SYSD,SY_SYHD,SY_SYLX,TCBH,SY_ZKLC,SY_YWDM,SY_YTLM,SY_SYYS,SY_SYSHID,SY_SYMSD,SY_SYZT,SY_SYKHMS,SY_SYPH,SY_SYDW,SY_QYSJ,SY_SYSJ,SY_SYFZR,SY_JYFZR,SY_GDMC,SY_USER1,SY_USER2,SY_USER3,SY_USER4,SY_USER5,SY_HSL,SY_HSLCJT,SY_MIDU,SY_BZ,SY_KFSX,SY_MDJ,SY_YYG,SY_JXHSL,SY_XDMSD,SY_GJSY,SY_ZJ,SY_BGBP,SY_GJBP,SY_GJPS,SY_JSSY,SY_WCKY,SY_SXXS,SY_YJZ,SY_PZT,SY_ST,SY_DZKY,ZKH,ZKV',
   'ZKBH,SYBH,SNBH,SYSD,SY_SYHD,SY_SYLX,TCBH,SY_YWDM,SY_SYYS,SY_SYZT,SY_HSL,SY_MIDU,SY_BZ,SY_KFSX,SY_MDJ,SY_YYG,SY_JXHSL,SY_XDMSD,SY_GJSY,SY_ZJ,SY_BGBP,SY_GJBP,SY_GJPS,SY_JSSY,SY_WCKY,SY_SXXS,SY_YJZ,SY_PZT,SY_ST,SY_DZKY,SY_HSLCJT',
   'ZKBH,SYBH,SNBH,SYSD', 'ZKBH,SYBH', 'SYBH', 'ZKBH,SY_SYLX,TCBH', 'ZKH,ZKV,SYSD', 'ZKBH', 2),
  ('PERSON', 0, '试验人员', 1, 'PER_XH,PER_XM', 'PER_XH,PER_XM', 'PER_XM', NULL, 'PER_XH', NULL, NULL, NULL, 0);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_HELP) VALUES
  ('GongCheng', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL),
  ('GongCheng', 'GCBH', '工程编号', 100, -1, 0, 0, 0, 0, NULL, '工程编号,同一数据库中不能重复'),
  ('GongCheng', 'GC_GCMC', '工程名称', 220, -1, 0, 0, 0, 0, NULL, NULL),
  ('GongCheng', 'GC_KCJD', '勘察阶段', 110, -1, 2, 1, 0, 0, '可行性研究勘察,初步勘察,详细勘察,施工勘察,补充勘察,初步设计阶段勘察,扩初阶段勘察,施工图阶段勘察', NULL),
  ('GongCheng', 'GC_SYFZR', '试验负责', 80, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('GongCheng', 'GC_GCFZR', '工程负责', 80, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('GongCheng', 'GC_GCKSSJ', '开始时间', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('GongCheng', 'GC_GCJSSJ', '结束时间', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('GongCheng', 'GC_GCBZ', '工程标准', 70, 0, 3, 1, 0, 0, '0-工勘,1-铁路,2-公路,3-水利,4-电力', NULL),
  ('GongCheng', 'GC_SYDW', '试验单位', 160, -1, 0, 0, 0, 0, NULL, NULL),
  ('GongCheng', 'GC_GCBEIZ', '工程备注', 160, -1, 0, 0, 0, 0, NULL, NULL),

  ('ShiYang', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, '钻孔(探井)编号'),
  ('ShiYang', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, '钻孔中的取样编号'),
  ('ShiYang', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, '试验室收样编号'),
  ('ShiYang', 'SYSD', '取样深度(m)', 80, 2, 0, 0, 0, 0, NULL, '试样顶面深度,单位米'),
  ('ShiYang', 'SY_SYHD', '试样长度(m)', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_SYLX', '试样类型', 70, -1, 2, 1, 0, 0, '原状样,扰动样,岩样,水样', NULL),
  ('ShiYang', 'ZKH', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'ZKV', '排序号', 50, 0, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'TCBH', '土层编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_ZKLC', '里程', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_YWDM', '野外定名', 90, -1, 2, 1, 0, 0, '素填土,杂填土,粉土,粉质黏土,黏土,淤泥质土,淤泥,粉砂,细砂,中砂,粗砂,砾砂,圆砾,卵石', NULL),
  ('ShiYang', 'SY_YTLM', '岩土类名', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_SYYS', '颜色', 60, -1, 2, 1, 0, 0, '黄褐色,灰褐色,灰色,灰黑色,褐黄色,红褐色,黄色,棕红色', NULL),
  ('ShiYang', 'SY_SYSHID', '湿度', 60, -1, 2, 1, 0, 0, '干燥,稍湿,湿,很湿,饱和', NULL),
  ('ShiYang', 'SY_SYMSD', '密实度', 60, -1, 2, 1, 0, 0, '松散,稍密,中密,密实', NULL),
  ('ShiYang', 'SY_SYZT', '状态', 60, -1, 2, 1, 0, 0, '坚硬,硬塑,可塑,软塑,流塑', NULL),
  ('ShiYang', 'SY_SYKHMS', '开土描述', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_SYPH', '送样批号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_SYDW', '送样单位', 120, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_USER1', '自定义1', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_USER2', '自定义2', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_USER3', '自定义3', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_USER4', '自定义4', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_USER5', '自定义5', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_GDMC', '工点名称', 100, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_QYSJ', '取样日期', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_SYSJ', '试验日期', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYang', 'SY_SYFZR', '试验负责人', 80, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ShiYang', 'SY_JYFZR', '校核人', 80, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ShiYang', 'SY_HSL', '含水率', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做含水率试验'),
  ('ShiYang', 'SY_HSLCJT', '细粒土含水率', 60, -1, 4, 0, 0, 0, NULL, '勾选:该样做细粒部分含水率试验'),
  ('ShiYang', 'SY_MIDU', '密度', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做密度试验'),
  ('ShiYang', 'SY_BZ', '比重', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做比重试验'),
  ('ShiYang', 'SY_KFSX', '筛分', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做颗分(筛分法)试验'),
  ('ShiYang', 'SY_MDJ', '密度计', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做颗分(密度计法)试验,与移液管法不能同时选'),
  ('ShiYang', 'SY_YYG', '移液管', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做颗分(移液管法)试验,与密度计法不能同时选'),
  ('ShiYang', 'SY_JXHSL', '界限含水率', 60, -1, 4, 0, 0, 0, NULL, '勾选:该样做界限含水率试验'),
  ('ShiYang', 'SY_XDMSD', '相对密度', 60, -1, 4, 0, 0, 0, NULL, '勾选:该样做砂的相对密度试验'),
  ('ShiYang', 'SY_GJSY', '固结', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做固结试验'),
  ('ShiYang', 'SY_ZJ', '直剪', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做直剪试验'),
  ('ShiYang', 'SY_BGBP', '三轴UU', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做不固结不排水三轴试验'),
  ('ShiYang', 'SY_GJBP', '三轴CU', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做固结不排水三轴试验'),
  ('ShiYang', 'SY_GJPS', '三轴CD', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做固结排水三轴试验'),
  ('ShiYang', 'SY_JSSY', '击实', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做击实试验'),
  ('ShiYang', 'SY_WCKY', '无侧限', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做无侧限抗压强度试验'),
  ('ShiYang', 'SY_SXXS', '湿陷', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做黄土湿陷试验'),
  ('ShiYang', 'SY_YJZ', '有机质', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做有机质含量试验'),
  ('ShiYang', 'SY_PZT', '膨胀土', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做膨胀土试验'),
  ('ShiYang', 'SY_ST', '渗透', 50, -1, 4, 0, 0, 0, NULL, '勾选:该样做渗透试验'),
  ('ShiYang', 'SY_DZKY', '单轴抗压', 60, -1, 4, 0, 0, 0, NULL, '勾选:该样做岩石单轴抗压强度试验'),

  ('PERSON', 'PER_XH', '序号', 50, 0, 0, 0, 0, 0, NULL, NULL),
  ('PERSON', 'PER_XM', '姓名', 100, -1, 0, 0, 0, 0, NULL, '试验人员姓名');
