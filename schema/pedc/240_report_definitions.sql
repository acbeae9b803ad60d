-- Configuration database: the report definitions of the results program.
-- g_BiaoTou holds one row per table type (BTGN) and configuration set (PZBZ,
-- -1 = every set): the column keys of its template in display order, their
-- widths in pixels and the height of the title row. The program reads the
-- row by position, so the nine columns keep this order.
-- g_BiaoLie holds one row per column key (BLGN): its title with unit (BLMC),
-- the SQL expression that gives its values in the record query (BLCX, one
-- expression over the tables the table type's query joins), the table code
-- (BLBM), the statistics flag (BLCY), decimals (BLXS, -1 = text), the header
-- group (BLHB, 1..17), the merge kind of equal body cells (BLHHB: 1 by
-- borehole, 2 by specimen, 3 by specimen and a third key, 4 by own value),
-- the calculation item (BLBA), left alignment in lists (BLJLX) and BLJS/BLJFF.
-- A set's own row wins over the common one (PZBZ -1).

CREATE TABLE g_BiaoTou (
  PZBZ   INTEGER NOT NULL DEFAULT -1,
  BTGN   TEXT NOT NULL COLLATE NOCASE,
  BTLIE  TEXT,              -- column keys, comma separated
  BTKUAN TEXT,              -- column widths in pixels, comma separated
  BTGAO  INTEGER,           -- height of the title row in pixels (below 1: 100)
  BTBY1  TEXT,
  BTBY2  INTEGER,
  BTBY3  TEXT,
  BTBY4  INTEGER,
  PRIMARY KEY (BTGN, PZBZ)
);

CREATE TABLE g_BiaoLie (
  PZBZ  INTEGER NOT NULL DEFAULT -1,
  BLGN  TEXT NOT NULL COLLATE NOCASE,
  BLMC  TEXT,
  BLCX  TEXT,
  BLBM  INTEGER NOT NULL DEFAULT 0,
  BLCY  INTEGER NOT NULL DEFAULT 0,
  BLJS  INTEGER NOT NULL DEFAULT 0,
  BLXS  INTEGER NOT NULL DEFAULT 3,
  BLHB  INTEGER NOT NULL DEFAULT 0,
  BLHHB INTEGER NOT NULL DEFAULT 0,
  BLBA  INTEGER NOT NULL DEFAULT 0,
  BLJLX INTEGER NOT NULL DEFAULT 0,
  BLJFF INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (BLGN, PZBZ)
);

-- Columns every record shows: the specimen and where it was taken.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHHB) VALUES
  (-1, 'ZKBH', '钻孔编号', 'ShiYang.ZKBH', 0, -1, 1),
  (-1, 'SYBH', '试样编号', 'ShiYang.SYBH', 0, -1, 2),
  (-1, 'SNBH', '室内编号', 'ShiYang.SNBH', 0, -1, 2),
  (-1, 'SYSD', '取样深度(m)', 'ShiYang.SYSD', 0, 2, 2);

-- Moisture content, oven drying (GB/T 50123-2019 5.2): masses to 0.01 g,
-- moisture content to 0.1 %.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'HSL_HG_HH',     '盒号',            'HanShuiLvHGRec.HSL_HG_HH', 1, -1, 0, 0),
  (-1, 'HSL_HG_HZ',     '盒质量(g)',       'HanShuiLvHGRec.HSL_HG_HZ', 1, 2, 0, 0),
  (-1, 'HSL_HG_HZST',   '盒加湿土质量(g)', 'HanShuiLvHGRec.HSL_HG_HZST', 1, 2, 0, 0),
  (-1, 'HSL_HG_HZGT',   '盒加干土质量(g)', 'HanShuiLvHGRec.HSL_HG_HZGT', 1, 2, 0, 0),
  (-1, 'HSL_HG_SZL',    '水质量(g)',       'HanShuiLvHGRec.HSL_HG_HZST - HanShuiLvHGRec.HSL_HG_HZGT', 1, 2, 0, 0),
  (-1, 'HSL_HG_GT',     '干土质量(g)',     'HanShuiLvHGRec.HSL_HG_GT', 1, 2, 0, 0),
  (-1, 'HSL_HG_HSLREC', '单值(%)',         'HanShuiLvHGRec.HSL_HG_HSLREC', 1, 1, 2, 0),
  (-1, 'HSL_HG_PJZ',    '平均值(%)',       'HanShuiLv.HSL_HSLV', 1, 1, 2, 2);

-- Density, ring knife (5.3): masses to 0.01 g, densities to 0.01 g/cm3.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'MD_HD_HDH',   '环刀号',               'MiDuHDRec.MD_HD_HDH', 2, -1, 0, 0),
  (-1, 'MD_HD_HDZL',  '环刀质量(g)',          'MiDuHDRec.MD_HD_HDZL', 2, 2, 0, 0),
  (-1, 'MD_HD_HSTZ',  '环刀加湿土质量(g)',    'MiDuHDRec.MD_HD_HSTZ', 2, 2, 0, 0),
  (-1, 'MD_HD_STZ',   '湿土质量(g)',          'MiDuHDRec.MD_HD_STZ', 2, 2, 0, 0),
  (-1, 'MD_HD_SYTJ',  '环刀容积(cm³)',        'MiDuHDRec.MD_HD_SYTJ', 2, 1, 0, 0),
  (-1, 'MD_HD_SMD',   '湿密度(g/cm³)',        'MiDuHDRec.MD_HD_SMD', 2, 2, 0, 0),
  (-1, 'MD_HD_SYHSL', '含水率(%)',            'MiDuHDRec.MD_HD_SYHSL', 2, 1, 0, 0),
  (-1, 'MD_HD_GMD',   '干密度(g/cm³)',        'MiDuHDRec.MD_HD_GMD', 2, 2, 0, 0),
  (-1, 'MD_HD_PJZ',   '平均湿密度(g/cm³)',    'MiDu.MD_MDV', 2, 2, 0, 2);

-- Specific gravity, pycnometer (5.4): masses to 0.001 g, Gs to 0.01.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'BZ_BZP_PH',     '比重瓶号',               'BiZhongBZPRec.BZ_BZP_PH', 3, -1, 0, 0),
  (-1, 'BZ_BZP_WD',     '温度(℃)',                'BiZhongBZPRec.BZ_BZP_WD', 3, 1, 0, 0),
  (-1, 'BZ_BZP_YTBZ',   '液体比重',               'BiZhongBZPRec.BZ_BZP_YTBZ', 3, 3, 0, 0),
  (-1, 'BZ_BZP_GT',     '干土质量(g)',            'BiZhongBZPRec.BZ_BZP_GT', 3, 3, 0, 0),
  (-1, 'BZ_BZP_PZYT',   '瓶加液质量(g)',          'BiZhongBZPRec.BZ_BZP_PZYT', 3, 3, 0, 0),
  (-1, 'BZ_BZP_PZYTGT', '瓶加液加土质量(g)',      'BiZhongBZPRec.BZ_BZP_PZYTGT', 3, 3, 0, 0),
  (-1, 'BZ_BZP_YTZL',   '与干土同体积的液质量(g)', 'BiZhongBZPRec.BZ_BZP_YTZL', 3, 3, 0, 0),
  (-1, 'BZ_BZP_BZREC',  '比重',                   'BiZhongBZPRec.BZ_BZP_BZREC', 3, 2, 0, 0),
  (-1, 'BZ_BZP_PJZ',    '平均比重',               'BiZhong.BZ_BZV', 3, 2, 0, 2);

-- Liquid and plastic limits (8.2 combined cone, 8.3 cup, 8.4 thread
-- rolling, direct liquid limit): masses to 0.01 g, moisture and limits to 0.1 %.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'LHCD_XCSD',      '圆锥下沉深度(mm)', 'JieXianLHCDRec.LHCD_XCSD', 4, 1, 0, 0),
  (-1, 'LHCD_HBH',       '盒号',             'JieXianLHCDRec.LHCD_HBH', 4, -1, 0, 0),
  (-1, 'LHCD_HZL',       '盒质量(g)',        'JieXianLHCDRec.LHCD_HZL', 4, 2, 0, 0),
  (-1, 'LHCD_HZST',      '盒加湿土质量(g)',  'JieXianLHCDRec.LHCD_HZST', 4, 2, 0, 0),
  (-1, 'LHCD_HZGT',      '盒加干土质量(g)',  'JieXianLHCDRec.LHCD_HZGT', 4, 2, 0, 0),
  (-1, 'LHCD_SZL',       '水质量(g)',        'JieXianLHCDRec.LHCD_HZST - JieXianLHCDRec.LHCD_HZGT', 4, 2, 0, 0),
  (-1, 'LHCD_GTZL',      '干土质量(g)',      'JieXianLHCDRec.LHCD_GTZL', 4, 2, 0, 0),
  (-1, 'LHCD_HSL',       '含水率(%)',        'JieXianLHCDRec.LHCD_HSL', 4, 1, 0, 0),
  (-1, 'JXHS_YXZ_LHCD',  '液限(%)',          'JieXianHanShuiLv.JXHS_YXZ_LHCD', 4, 1, 0, 2),
  (-1, 'JXHS_SXZ_LHCD',  '塑限(%)',          'JieXianHanShuiLv.JXHS_SXZ_LHCD', 4, 1, 0, 2),
  (-1, 'JXHS_SXZS_LHCD', '塑性指数',         'JieXianHanShuiLv.JXHS_SXZS_LHCD', 4, 1, 0, 2),
  (-1, 'DSY_JS',         '击数',             'JieXianDSYRec.DSY_JS', 5, 0, 0, 0),
  (-1, 'DSY_HBH',        '盒号',             'JieXianDSYRec.DSY_HBH', 5, -1, 0, 0),
  (-1, 'DSY_HZL',        '盒质量(g)',        'JieXianDSYRec.DSY_HZL', 5, 2, 0, 0),
  (-1, 'DSY_HZST',       '盒加湿土质量(g)',  'JieXianDSYRec.DSY_HZST', 5, 2, 0, 0),
  (-1, 'DSY_HZGT',       '盒加干土质量(g)',  'JieXianDSYRec.DSY_HZGT', 5, 2, 0, 0),
  (-1, 'DSY_SZL',        '水质量(g)',        'JieXianDSYRec.DSY_HZST - JieXianDSYRec.DSY_HZGT', 5, 2, 0, 0),
  (-1, 'DSY_GTZL',       '干土质量(g)',      'JieXianDSYRec.DSY_GTZL', 5, 2, 0, 0),
  (-1, 'DSY_HSL',        '含水率(%)',        'JieXianDSYRec.DSY_HSL', 5, 1, 0, 0),
  (-1, 'JXHS_YXZ_DSY',   '液限(%)',          'JieXianHanShuiLv.JXHS_YXZ_DSY', 5, 1, 0, 2),
  (-1, 'CT_HBH',         '盒号',             'JieXianCTRec.CT_HBH', 6, -1, 0, 0),
  (-1, 'CT_HZL',         '盒质量(g)',        'JieXianCTRec.CT_HZL', 6, 2, 0, 0),
  (-1, 'CT_HZST',        '盒加湿土质量(g)',  'JieXianCTRec.CT_HZST', 6, 2, 0, 0),
  (-1, 'CT_HZGT',        '盒加干土质量(g)',  'JieXianCTRec.CT_HZGT', 6, 2, 0, 0),
  (-1, 'CT_SZL',         '水质量(g)',        'JieXianCTRec.CT_HZST - JieXianCTRec.CT_HZGT', 6, 2, 0, 0),
  (-1, 'CT_GTZL',        '干土质量(g)',      'JieXianCTRec.CT_GTZL', 6, 2, 0, 0),
  (-1, 'CT_HSL',         '单值(%)',          'JieXianCTRec.CT_HSL', 6, 1, 2, 0),
  (-1, 'CT_PJZ',         '塑限(%)',          'JieXianCTRec.CT_PJZ', 6, 1, 2, 2),
  (-1, 'ZJ_HBH',         '盒号',             'JieXianZJRec.ZJ_HBH', 19, -1, 0, 0),
  (-1, 'ZJ_HZL',         '盒质量(g)',        'JieXianZJRec.ZJ_HZL', 19, 2, 0, 0),
  (-1, 'ZJ_HZST',        '盒加湿土质量(g)',  'JieXianZJRec.ZJ_HZST', 19, 2, 0, 0),
  (-1, 'ZJ_HZGT',        '盒加干土质量(g)',  'JieXianZJRec.ZJ_HZGT', 19, 2, 0, 0),
  (-1, 'ZJ_SZL',         '水质量(g)',        'JieXianZJRec.ZJ_HZST - JieXianZJRec.ZJ_HZGT', 19, 2, 0, 0),
  (-1, 'ZJ_GTZL',        '干土质量(g)',      'JieXianZJRec.ZJ_GTZL', 19, 2, 0, 0),
  (-1, 'ZJ_HSL',         '单值(%)',          'JieXianZJRec.ZJ_HSL', 19, 1, 2, 0),
  (-1, 'ZJ_PJZ',         '液限(%)',          'JieXianZJRec.ZJ_PJZ', 19, 1, 2, 2);

INSERT INTO g_BiaoTou (PZBZ, BTGN, BTLIE, BTKUAN, BTGAO) VALUES
  (-1, 'HanShuiLiang',
   'ZKBH,SYBH,SNBH,SYSD,HSL_HG_HH,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT,HSL_HG_SZL,HSL_HG_GT,HSL_HG_HSLREC,HSL_HG_PJZ',
   '60,50,50,55,45,55,70,70,55,55,50,55', 48),
  (-1, 'MiDu',
   'ZKBH,SYBH,SNBH,SYSD,MD_HD_HDH,MD_HD_HDZL,MD_HD_HSTZ,MD_HD_STZ,MD_HD_SYTJ,MD_HD_SMD,MD_HD_SYHSL,MD_HD_GMD,MD_HD_PJZ',
   '60,50,50,55,45,55,70,55,55,55,50,55,60', 48),
  (-1, 'BiZhong',
   'ZKBH,SYBH,SNBH,SYSD,BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_YTBZ,BZ_BZP_GT,BZ_BZP_PZYT,BZ_BZP_PZYTGT,BZ_BZP_YTZL,BZ_BZP_BZREC,BZ_BZP_PJZ',
   '60,50,50,55,45,45,50,55,60,70,75,45,50', 64),
  (-1, 'LianHe',
   'ZKBH,SYBH,SNBH,SYSD,LHCD_XCSD,LHCD_HBH,LHCD_HZL,LHCD_HZST,LHCD_HZGT,LHCD_SZL,LHCD_GTZL,LHCD_HSL,JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_SXZS_LHCD',
   '60,50,50,55,55,45,50,65,65,50,50,50,45,45,45', 48),
  (-1, 'DieShiYi',
   'ZKBH,SYBH,SNBH,SYSD,DSY_JS,DSY_HBH,DSY_HZL,DSY_HZST,DSY_HZGT,DSY_SZL,DSY_GTZL,DSY_HSL,JXHS_YXZ_DSY',
   '60,50,50,55,40,45,50,65,65,50,50,50,45', 48),
  (-1, 'CuoTiao',
   'ZKBH,SYBH,SNBH,SYSD,CT_HBH,CT_HZL,CT_HZST,CT_HZGT,CT_SZL,CT_GTZL,CT_HSL,CT_PJZ',
   '60,50,50,55,45,55,70,70,55,55,50,50', 48),
  (-1, 'zhijie',
   'ZKBH,SYBH,SNBH,SYSD,ZJ_HBH,ZJ_HZL,ZJ_HZST,ZJ_HZGT,ZJ_SZL,ZJ_GTZL,ZJ_HSL,ZJ_PJZ',
   '60,50,50,55,45,55,70,70,55,55,50,50', 48);
