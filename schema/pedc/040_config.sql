-- Configuration database: the price base, the instruments of the laboratory
-- with their parameter and calibration tables, the calculation parameters and
-- the loading and time series of the tests, the empirical specific-gravity
-- formulas, and the table and field dictionary rows of every grid that shows
-- them, of the test summaries of the other laboratory areas, the results
-- summary, the fee estimate and the quick entry of routine physical indices.
-- Every configuration row belongs to a configuration set (PZBZ; set 0 is the
-- one shipped). Yes/no columns hold -1 (yes) and 0 (no). Instrument numbers
-- compare without case and are unique within a set.
-- Physical constants and calibration values follow GB/T 50123-2019.

-- Price base of the fee estimate (元 per unit).
CREATE TABLE JIJIA (
  JJ_SYXH INTEGER NOT NULL,
  JJ_SYXM TEXT NOT NULL,
  JJ_SYFF TEXT,
  JJ_JFDW TEXT,
  JJ_SFJJ REAL,
  JJ_TZXS REAL DEFAULT 1.0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, JJ_SYXH)
);

INSERT INTO JIJIA (JJ_SYXH, JJ_SYXM, JJ_SYFF, JJ_JFDW, JJ_SFJJ, JJ_TZXS, PZBZ) VALUES
  (1, '含水率', '烘干法', '项', 8.0, 1.0, 0),
  (2, '密度', '环刀法', '项', 10.0, 1.0, 0),
  (3, '密度', '蜡封法', '项', 30.0, 1.0, 0),
  (4, '比重', '比重瓶法', '项', 40.0, 1.0, 0),
  (5, '颗粒分析', '筛分法', '项', 40.0, 1.0, 0),
  (6, '颗粒分析', '密度计法', '项', 100.0, 1.0, 0),
  (7, '颗粒分析', '移液管法', '项', 120.0, 1.0, 0),
  (8, '界限含水率', '液塑限联合测定法', '项', 70.0, 1.0, 0),
  (9, '界限含水率', '碟式仪法', '项', 60.0, 1.0, 0),
  (10, '界限含水率', '搓条法', '项', 30.0, 1.0, 0),
  (11, '砂的相对密度', '', '项', 120.0, 1.0, 0),
  (12, '固结', '标准固结', '项', 200.0, 1.0, 0),
  (13, '固结', '高压固结', '项', 400.0, 1.0, 0),
  (14, '直剪', '快剪', '组', 120.0, 1.0, 0),
  (15, '直剪', '固结快剪', '组', 150.0, 1.0, 0),
  (16, '直剪', '慢剪', '组', 300.0, 1.0, 0),
  (17, '三轴压缩', '不固结不排水(UU)', '组', 800.0, 1.0, 0),
  (18, '三轴压缩', '固结不排水(CU)', '组', 1500.0, 1.0, 0),
  (19, '三轴压缩', '固结排水(CD)', '组', 2000.0, 1.0, 0),
  (20, '击实', '轻型', '项', 500.0, 1.0, 0),
  (21, '击实', '重型', '项', 800.0, 1.0, 0),
  (22, '无侧限抗压强度', '', '项', 150.0, 1.0, 0),
  (23, '黄土湿陷性', '湿陷系数', '项', 150.0, 1.0, 0),
  (24, '黄土湿陷性', '自重湿陷系数', '项', 150.0, 1.0, 0),
  (25, '黄土湿陷性', '湿陷起始压力', '项', 400.0, 1.0, 0),
  (26, '有机质含量', '重铬酸钾容量法', '项', 60.0, 1.0, 0),
  (27, '有机质含量', '灼烧法', '项', 40.0, 1.0, 0),
  (28, '膨胀土', '自由膨胀率', '项', 60.0, 1.0, 0),
  (29, '膨胀土', '有荷载膨胀率', '项', 200.0, 1.0, 0),
  (30, '膨胀土', '膨胀力', '项', 200.0, 1.0, 0),
  (31, '膨胀土', '收缩', '项', 150.0, 1.0, 0),
  (32, '渗透', '常水头', '项', 150.0, 1.0, 0),
  (33, '渗透', '变水头', '项', 200.0, 1.0, 0),
  (34, '岩石单轴抗压强度', '饱和', '组', 150.0, 1.0, 0),
  (35, '岩石单轴抗压强度', '天然', '组', 120.0, 1.0, 0),
  (36, '细粒土含水率', '', '项', 16.0, 1.0, 0);

-- Hydrometers (甲: soil-suspension density g/L, 乙: specific gravity of the
-- suspension), with the sort keys of the hydrometer list (text part and
-- trailing number of the hydrometer number).
CREATE TABLE MDJ (
  MDJ_BH TEXT NOT NULL COLLATE NOCASE,
  MDJ_ZL TEXT CHECK (MDJ_ZL IS NULL OR MDJ_ZL IN ('甲', '乙')),
  MDJ_H  TEXT COLLATE NOCASE,
  MDJ_V  INTEGER,
  PZBZ   INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, MDJ_BH)
);

-- The two coefficients of a hydrometer's calibration: effective settling
-- depth L (cm) = MDJ_LA - MDJ_LB * reading.
CREATE TABLE MDJ_JZXS (
  MDJ_BH TEXT NOT NULL COLLATE NOCASE,
  MDJ_LA REAL,
  MDJ_LB REAL,
  PZBZ   INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, MDJ_BH)
);

INSERT INTO MDJ (MDJ_BH, MDJ_ZL, MDJ_H, MDJ_V, PZBZ) VALUES
  ('M01', '甲', 'M', 1, 0),
  ('M02', '甲', 'M', 2, 0),
  ('M03', '甲', 'M', 3, 0),
  ('M04', '甲', 'M', 4, 0),
  ('Y01', '乙', 'Y', 1, 0),
  ('Y02', '乙', 'Y', 2, 0);

INSERT INTO MDJ_JZXS (MDJ_BH, MDJ_LA, MDJ_LB, PZBZ) VALUES
  ('M01', 17.82, 0.1612, 0),
  ('M02', 17.65, 0.1598, 0),
  ('M03', 17.91, 0.162, 0),
  ('M04', 17.73, 0.1605, 0),
  ('Y01', 18.4, 0.289, 0),
  ('Y02', 18.26, 0.2875, 0);

-- Beakers of the pipette analysis (mass in g).
CREATE TABLE SHAOBEI (
  SB_HAO   TEXT NOT NULL COLLATE NOCASE,
  SB_ZHONG REAL,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SB_HAO)
);

INSERT INTO SHAOBEI (SB_HAO, SB_ZHONG, PZBZ) VALUES
  ('B01', 28.412, 0),
  ('B02', 29.037, 0),
  ('B03', 27.886, 0),
  ('B04', 28.905, 0),
  ('B05', 30.114, 0),
  ('B06', 29.562, 0),
  ('B07', 28.273, 0),
  ('B08', 29.781, 0);

-- Consolidometers. GJYQ_H is the text part of the instrument number, by
-- which the instrument lists sort.
CREATE TABLE GJYQ (
  GJYQ_YQBH TEXT NOT NULL COLLATE NOCASE,
  GJYQ_GMRQ TEXT,
  GJYQ_SCCJ TEXT,
  GJYQ_CCRQ TEXT,
  GJYQ_BZ   TEXT,
  GJYQ_H    TEXT COLLATE NOCASE,
  PZBZ      INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, GJYQ_YQBH)
);

-- Deformation of a consolidometer under each applied pressure (kPa → mm),
-- subtracted from the readings of the consolidation tests.
CREATE TABLE GJYQ_JZBX (
  GJYQ_YQBH  TEXT NOT NULL COLLATE NOCASE,
  GJYQ_SJYL  REAL NOT NULL,
  GJYQ_YQBXL REAL,
  GJYQ_H     TEXT COLLATE NOCASE,
  GJYQ_V     INTEGER,
  PZBZ       INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, GJYQ_YQBH, GJYQ_SJYL)
);

-- Calibration record of the consolidometers.
CREATE TABLE GJYQ_LDJL (
  GJYQ_YQBH  TEXT NOT NULL COLLATE NOCASE,
  LDJL_RQ    TEXT,
  LDJL_DW    TEXT,
  LDJL_JG    TEXT,
  LDJL_YXQ   TEXT,
  LDJL_BZ    TEXT,
  PZBZ       INTEGER NOT NULL DEFAULT 0
);

INSERT INTO GJYQ (GJYQ_YQBH, GJYQ_GMRQ, GJYQ_SCCJ, GJYQ_CCRQ, GJYQ_BZ, GJYQ_H, PZBZ) VALUES
  ('GJ01', '2018-3-12', '土工仪器厂', '2017-11-20', '中压固结仪,环刀面积30cm²', 'GJ', 0),
  ('GJ02', '2018-3-12', '土工仪器厂', '2017-11-20', '中压固结仪,环刀面积30cm²', 'GJ', 0),
  ('GJ03', '2018-3-12', '土工仪器厂', '2017-11-20', '中压固结仪,环刀面积30cm²', 'GJ', 0),
  ('GJ04', '2018-3-12', '土工仪器厂', '2017-11-20', '中压固结仪,环刀面积30cm²', 'GJ', 0),
  ('GJ05', '2018-3-12', '土工仪器厂', '2017-11-20', '中压固结仪,环刀面积30cm²', 'GJ', 0),
  ('GJ06', '2018-3-12', '土工仪器厂', '2017-11-20', '中压固结仪,环刀面积30cm²', 'GJ', 0);

INSERT INTO GJYQ_JZBX (GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, GJYQ_H, GJYQ_V, PZBZ) VALUES
  ('GJ01', 12.5, 0.004, 'GJ', 1, 0),
  ('GJ01', 25.0, 0.007, 'GJ', 1, 0),
  ('GJ01', 50.0, 0.011, 'GJ', 1, 0),
  ('GJ01', 100.0, 0.018, 'GJ', 1, 0),
  ('GJ01', 200.0, 0.029, 'GJ', 1, 0),
  ('GJ01', 300.0, 0.038, 'GJ', 1, 0),
  ('GJ01', 400.0, 0.046, 'GJ', 1, 0),
  ('GJ01', 800.0, 0.071, 'GJ', 1, 0),
  ('GJ01', 1600.0, 0.104, 'GJ', 1, 0),
  ('GJ02', 12.5, 0.004, 'GJ', 2, 0),
  ('GJ02', 25.0, 0.007, 'GJ', 2, 0),
  ('GJ02', 50.0, 0.012, 'GJ', 2, 0),
  ('GJ02', 100.0, 0.019, 'GJ', 2, 0),
  ('GJ02', 200.0, 0.031, 'GJ', 2, 0),
  ('GJ02', 300.0, 0.04, 'GJ', 2, 0),
  ('GJ02', 400.0, 0.049, 'GJ', 2, 0),
  ('GJ02', 800.0, 0.075, 'GJ', 2, 0),
  ('GJ02', 1600.0, 0.11, 'GJ', 2, 0),
  ('GJ03', 12.5, 0.004, 'GJ', 3, 0),
  ('GJ03', 25.0, 0.007, 'GJ', 3, 0),
  ('GJ03', 50.0, 0.01, 'GJ', 3, 0),
  ('GJ03', 100.0, 0.017, 'GJ', 3, 0),
  ('GJ03', 200.0, 0.028, 'GJ', 3, 0),
  ('GJ03', 300.0, 0.036, 'GJ', 3, 0),
  ('GJ03', 400.0, 0.044, 'GJ', 3, 0),
  ('GJ03', 800.0, 0.067, 'GJ', 3, 0),
  ('GJ03', 1600.0, 0.099, 'GJ', 3, 0),
  ('GJ04', 12.5, 0.004, 'GJ', 4, 0),
  ('GJ04', 25.0, 0.008, 'GJ', 4, 0),
  ('GJ04', 50.0, 0.012, 'GJ', 4, 0),
  ('GJ04', 100.0, 0.02, 'GJ', 4, 0),
  ('GJ04', 200.0, 0.032, 'GJ', 4, 0),
  ('GJ04', 300.0, 0.042, 'GJ', 4, 0),
  ('GJ04', 400.0, 0.051, 'GJ', 4, 0),
  ('GJ04', 800.0, 0.078, 'GJ', 4, 0),
  ('GJ04', 1600.0, 0.114, 'GJ', 4, 0),
  ('GJ05', 12.5, 0.004, 'GJ', 5, 0),
  ('GJ05', 25.0, 0.007, 'GJ', 5, 0),
  ('GJ05', 50.0, 0.011, 'GJ', 5, 0),
  ('GJ05', 100.0, 0.018, 'GJ', 5, 0),
  ('GJ05', 200.0, 0.028, 'GJ', 5, 0),
  ('GJ05', 300.0, 0.037, 'GJ', 5, 0),
  ('GJ05', 400.0, 0.045, 'GJ', 5, 0),
  ('GJ05', 800.0, 0.07, 'GJ', 5, 0),
  ('GJ05', 1600.0, 0.102, 'GJ', 5, 0),
  ('GJ06', 12.5, 0.004, 'GJ', 6, 0),
  ('GJ06', 25.0, 0.007, 'GJ', 6, 0),
  ('GJ06', 50.0, 0.011, 'GJ', 6, 0),
  ('GJ06', 100.0, 0.019, 'GJ', 6, 0),
  ('GJ06', 200.0, 0.03, 'GJ', 6, 0),
  ('GJ06', 300.0, 0.039, 'GJ', 6, 0),
  ('GJ06', 400.0, 0.047, 'GJ', 6, 0),
  ('GJ06', 800.0, 0.073, 'GJ', 6, 0),
  ('GJ06', 1600.0, 0.107, 'GJ', 6, 0);

INSERT INTO GJYQ_LDJL (GJYQ_YQBH, LDJL_RQ, LDJL_DW, LDJL_JG, LDJL_YXQ, PZBZ) VALUES
  ('GJ01', '2023-5-16', '市计量检定所', '合格', '2024-5-15', 0),
  ('GJ02', '2023-5-16', '市计量检定所', '合格', '2024-5-15', 0),
  ('GJ03', '2023-5-16', '市计量检定所', '合格', '2024-5-15', 0),
  ('GJ04', '2023-5-16', '市计量检定所', '合格', '2024-5-15', 0),
  ('GJ05', '2023-5-16', '市计量检定所', '合格', '2024-5-15', 0),
  ('GJ06', '2023-5-16', '市计量检定所', '合格', '2024-5-15', 0);

-- Direct-shear apparatus and the calibration coefficient of each one's
-- proving ring (ZJY_H, ZJY_V: sort keys of the apparatus list).
CREATE TABLE ZJYQ (
  ZJY_BH   TEXT NOT NULL COLLATE NOCASE,
  ZJY_XH   TEXT,
  ZJY_GMRQ TEXT,
  ZJY_SCCJ TEXT,
  ZJY_CCRQ TEXT,
  ZJY_BZ   TEXT,
  ZJY_H    TEXT COLLATE NOCASE,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, ZJY_BH)
);

CREATE TABLE ZJYQ_XS (
  ZJY_BH     TEXT NOT NULL COLLATE NOCASE,
  ZJY_YL     REAL NOT NULL,
  ZJY_LDXS   REAL,
  ZJY_LDXSDW TEXT,
  ZJY_H      TEXT COLLATE NOCASE,
  ZJY_V      INTEGER,
  PZBZ       INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, ZJY_BH, ZJY_YL)
);

INSERT INTO ZJYQ (ZJY_BH, ZJY_XH, ZJY_GMRQ, ZJY_SCCJ, ZJY_CCRQ, ZJY_BZ, ZJY_H, PZBZ) VALUES
  ('ZJ01', '应变控制式四联剪', '2019-4-8', '土工仪器厂', '2019-1-15', '剪切盒面积30cm²', 'ZJ', 0),
  ('ZJ02', '应变控制式四联剪', '2019-4-8', '土工仪器厂', '2019-1-15', '剪切盒面积30cm²', 'ZJ', 0),
  ('ZJ03', '应变控制式四联剪', '2019-4-8', '土工仪器厂', '2019-1-15', '剪切盒面积30cm²', 'ZJ', 0),
  ('ZJ04', '应变控制式四联剪', '2019-4-8', '土工仪器厂', '2019-1-15', '剪切盒面积30cm²', 'ZJ', 0);

INSERT INTO ZJYQ_XS (ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_LDXSDW, ZJY_H, ZJY_V, PZBZ) VALUES
  ('ZJ01', 100.0, 1.892, 'kPa/0.01mm', 'ZJ', 1, 0),
  ('ZJ01', 200.0, 1.892, 'kPa/0.01mm', 'ZJ', 1, 0),
  ('ZJ01', 300.0, 1.892, 'kPa/0.01mm', 'ZJ', 1, 0),
  ('ZJ01', 400.0, 1.892, 'kPa/0.01mm', 'ZJ', 1, 0),
  ('ZJ02', 100.0, 1.905, 'kPa/0.01mm', 'ZJ', 2, 0),
  ('ZJ02', 200.0, 1.905, 'kPa/0.01mm', 'ZJ', 2, 0),
  ('ZJ02', 300.0, 1.905, 'kPa/0.01mm', 'ZJ', 2, 0),
  ('ZJ02', 400.0, 1.905, 'kPa/0.01mm', 'ZJ', 2, 0),
  ('ZJ03', 100.0, 1.876, 'kPa/0.01mm', 'ZJ', 3, 0),
  ('ZJ03', 200.0, 1.876, 'kPa/0.01mm', 'ZJ', 3, 0),
  ('ZJ03', 300.0, 1.876, 'kPa/0.01mm', 'ZJ', 3, 0),
  ('ZJ03', 400.0, 1.876, 'kPa/0.01mm', 'ZJ', 3, 0),
  ('ZJ04', 100.0, 1.918, 'kPa/0.01mm', 'ZJ', 4, 0),
  ('ZJ04', 200.0, 1.918, 'kPa/0.01mm', 'ZJ', 4, 0),
  ('ZJ04', 300.0, 1.918, 'kPa/0.01mm', 'ZJ', 4, 0),
  ('ZJ04', 400.0, 1.918, 'kPa/0.01mm', 'ZJ', 4, 0);

-- Triaxial apparatus and the coefficient of each one's proving ring (N/0.01mm).
CREATE TABLE SZYQ (
  SZY_BH   TEXT NOT NULL COLLATE NOCASE,
  SZY_XH   TEXT,
  SZY_GMRQ TEXT,
  SZY_SCCJ TEXT,
  SZY_CCRQ TEXT,
  SZY_BZ   TEXT,
  SZY_H    TEXT COLLATE NOCASE,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SZY_BH)
);

CREATE TABLE SZYQ_CS (
  SZY_BH   TEXT NOT NULL COLLATE NOCASE,
  SZY_GHXS REAL,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SZY_BH)
);

INSERT INTO SZYQ (SZY_BH, SZY_XH, SZY_GMRQ, SZY_SCCJ, SZY_CCRQ, SZY_BZ, SZY_H, PZBZ) VALUES
  ('SZ01', '应变控制式三轴仪', '2020-6-2', '土工仪器厂', '2020-3-10', '试样直径39.1mm', 'SZ', 0),
  ('SZ02', '应变控制式三轴仪', '2020-6-2', '土工仪器厂', '2020-3-10', '试样直径39.1mm', 'SZ', 0),
  ('SZ03', '应变控制式三轴仪', '2020-6-2', '土工仪器厂', '2020-3-10', '试样直径39.1mm', 'SZ', 0);

INSERT INTO SZYQ_CS (SZY_BH, SZY_GHXS, PZBZ) VALUES
  ('SZ01', 3.952, 0),
  ('SZ02', 4.018, 0),
  ('SZ03', 3.987, 0);

-- Compaction apparatus and its moulds (mass g, volume cm3).
CREATE TABLE JSYQ (
  JSYQ_BH   TEXT NOT NULL COLLATE NOCASE,
  JSYQ_LX   TEXT CHECK (JSYQ_LX IS NULL OR JSYQ_LX IN ('轻型', '重型')),
  JSYQ_CJZL REAL,
  JSYQ_LJ   REAL,
  JSYQ_SCCJ TEXT,
  JSYQ_BZ   TEXT,
  PZBZ      INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, JSYQ_BH)
);

CREATE TABLE JST (
  JST_TBH TEXT NOT NULL COLLATE NOCASE,
  JST_TZ  REAL,
  JST_TTJ REAL,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, JST_TBH)
);

INSERT INTO JSYQ (JSYQ_BH, JSYQ_LX, JSYQ_CJZL, JSYQ_LJ, JSYQ_SCCJ, JSYQ_BZ, PZBZ) VALUES
  ('JS01', '轻型', 2.5, 30.0, '土工仪器厂', '击实筒内径102mm', 0),
  ('JS02', '重型', 4.5, 45.0, '土工仪器厂', '击实筒内径152mm', 0);

INSERT INTO JST (JST_TBH, JST_TZ, JST_TTJ, PZBZ) VALUES
  ('T1', 2086.4, 947.4, 0),
  ('T2', 2091.7, 947.4, 0),
  ('T3', 5370.2, 2103.9, 0),
  ('T4', 5362.8, 2103.9, 0);

-- Unconfined-compression apparatus and the coefficient of its proving ring
-- (N/0.01mm; YSY_H, YSY_V: sort keys of the apparatus list).
CREATE TABLE WCXYSY (
  WCXYSY_BH   TEXT NOT NULL COLLATE NOCASE,
  WCXYSY_XH   TEXT,
  WCXYSY_SCCJ TEXT,
  WCXYSY_GMRQ TEXT,
  WCXYSY_BZ   TEXT,
  PZBZ        INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, WCXYSY_BH)
);

CREATE TABLE WCXYSY_CS (
  YSY_BH   TEXT NOT NULL COLLATE NOCASE,
  YSY_LDXS REAL,
  YSY_H    TEXT COLLATE NOCASE,
  YSY_V    INTEGER,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, YSY_BH)
);

INSERT INTO WCXYSY (WCXYSY_BH, WCXYSY_XH, WCXYSY_SCCJ, WCXYSY_GMRQ, WCXYSY_BZ, PZBZ) VALUES
  ('WC01', '应变控制式无侧限压缩仪', '土工仪器厂', '2019-9-23', NULL, 0),
  ('WC02', '应变控制式无侧限压缩仪', '土工仪器厂', '2021-4-7', NULL, 0);

INSERT INTO WCXYSY_CS (YSY_BH, YSY_LDXS, YSY_H, YSY_V, PZBZ) VALUES
  ('WC01', 1.425, 'WC', 1, 0),
  ('WC02', 1.438, 'WC', 2, 0);

-- Permeameters: falling head (cross-section of the standpipe, cm2) and
-- constant head (specimen area cm2, distance between the piezometer taps cm).
CREATE TABLE BSTSTSYYQ (
  BST_YQH    TEXT NOT NULL COLLATE NOCASE,
  BST_CYGDMJ REAL,
  PZBZ       INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, BST_YQH)
);

CREATE TABLE CSTSYYQ (
  CST_YQBH  TEXT NOT NULL COLLATE NOCASE,
  CST_SYMJ  REAL,
  CST_CYKJQ REAL,
  PZBZ      INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, CST_YQBH)
);

INSERT INTO BSTSTSYYQ (BST_YQH, BST_CYGDMJ, PZBZ) VALUES
  ('BS01', 0.785, 0),
  ('BS02', 0.785, 0),
  ('BS03', 0.503, 0);

INSERT INTO CSTSYYQ (CST_YQBH, CST_SYMJ, CST_CYKJQ, PZBZ) VALUES
  ('CS01', 78.5, 10.0, 0),
  ('CS02', 78.5, 10.0, 0);

-- Dynamic viscosity of water (1e-6 kPa·s) and its ratio to the value at 20 °C.
CREATE TABLE SNZXS (
  SHUI_WD      REAL NOT NULL,
  SHUI_DLNZXS  REAL,
  SHUI_DLNZXSB REAL,
  PZBZ         INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SHUI_WD)
);

INSERT INTO SNZXS (SHUI_WD, SHUI_DLNZXS, SHUI_DLNZXSB, PZBZ) VALUES
  (5.0, 1.516, 1.501, 0),
  (5.5, 1.498, 1.483, 0),
  (6.0, 1.47, 1.455, 0),
  (6.5, 1.449, 1.435, 0),
  (7.0, 1.428, 1.414, 0),
  (7.5, 1.407, 1.393, 0),
  (8.0, 1.387, 1.373, 0),
  (8.5, 1.367, 1.353, 0),
  (9.0, 1.347, 1.334, 0),
  (9.5, 1.328, 1.315, 0),
  (10.0, 1.31, 1.297, 0),
  (10.5, 1.292, 1.279, 0),
  (11.0, 1.274, 1.261, 0),
  (11.5, 1.256, 1.244, 0),
  (12.0, 1.239, 1.227, 0),
  (12.5, 1.223, 1.211, 0),
  (13.0, 1.206, 1.194, 0),
  (13.5, 1.188, 1.176, 0),
  (14.0, 1.175, 1.163, 0),
  (14.5, 1.16, 1.149, 0),
  (15.0, 1.144, 1.133, 0),
  (15.5, 1.13, 1.119, 0),
  (16.0, 1.115, 1.104, 0),
  (16.5, 1.101, 1.09, 0),
  (17.0, 1.088, 1.077, 0),
  (17.5, 1.074, 1.063, 0),
  (18.0, 1.061, 1.05, 0),
  (18.5, 1.048, 1.038, 0),
  (19.0, 1.035, 1.025, 0),
  (19.5, 1.022, 1.012, 0),
  (20.0, 1.01, 1.0, 0),
  (20.5, 0.998, 0.988, 0),
  (21.0, 0.986, 0.976, 0),
  (21.5, 0.974, 0.964, 0),
  (22.0, 0.963, 0.953, 0),
  (22.5, 0.952, 0.943, 0),
  (23.0, 0.941, 0.932, 0),
  (24.0, 0.919, 0.91, 0),
  (25.0, 0.899, 0.89, 0),
  (26.0, 0.879, 0.87, 0),
  (27.0, 0.859, 0.85, 0),
  (28.0, 0.841, 0.833, 0),
  (29.0, 0.823, 0.815, 0),
  (30.0, 0.806, 0.798, 0),
  (31.0, 0.787, 0.779, 0),
  (32.0, 0.77, 0.762, 0),
  (33.0, 0.755, 0.748, 0),
  (34.0, 0.739, 0.732, 0),
  (35.0, 0.724, 0.717, 0);

-- Correction of hydrometer readings for the specific gravity of the soil
-- particles, for hydrometers 甲 and 乙.
CREATE TABLE TLBZJZ (
  TBZ_TLBZ    REAL NOT NULL,
  TBZ_JZMDJJZ REAL,
  TBZ_YZMDJJZ REAL,
  PZBZ        INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, TBZ_TLBZ)
);

INSERT INTO TLBZJZ (TBZ_TLBZ, TBZ_JZMDJJZ, TBZ_YZMDJJZ, PZBZ) VALUES
  (2.5, 1.038, 1.667, 0),
  (2.52, 1.032, 1.658, 0),
  (2.54, 1.027, 1.649, 0),
  (2.56, 1.022, 1.641, 0),
  (2.58, 1.017, 1.633, 0),
  (2.6, 1.012, 1.625, 0),
  (2.62, 1.007, 1.617, 0),
  (2.64, 1.002, 1.61, 0),
  (2.66, 0.998, 1.602, 0),
  (2.68, 0.993, 1.595, 0),
  (2.7, 0.989, 1.588, 0),
  (2.72, 0.985, 1.581, 0),
  (2.74, 0.98, 1.575, 0),
  (2.76, 0.976, 1.568, 0),
  (2.78, 0.972, 1.562, 0),
  (2.8, 0.969, 1.556, 0),
  (2.82, 0.965, 1.549, 0),
  (2.84, 0.961, 1.543, 0),
  (2.86, 0.957, 1.538, 0),
  (2.88, 0.954, 1.532, 0);

-- Temperature correction of hydrometer readings (甲 in g/L, 乙 in specific
-- gravity) at the temperature of the suspension (°C).
CREATE TABLE WDJZZ (
  WD_XYWD      REAL NOT NULL,
  WD_JZMDJWDJZ REAL,
  WD_YZMDJWDJZ REAL,
  PZBZ         INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, WD_XYWD)
);

INSERT INTO WDJZZ (WD_XYWD, WD_JZMDJWDJZ, WD_YZMDJWDJZ, PZBZ) VALUES
  (10.0, -2.0, -0.0012, 0),
  (10.5, -1.9, -0.0012, 0),
  (11.0, -1.9, -0.0012, 0),
  (11.5, -1.8, -0.0011, 0),
  (12.0, -1.8, -0.0011, 0),
  (12.5, -1.7, -0.001, 0),
  (13.0, -1.6, -0.001, 0),
  (13.5, -1.5, -0.0009, 0),
  (14.0, -1.4, -0.0009, 0),
  (14.5, -1.3, -0.0008, 0),
  (15.0, -1.2, -0.0008, 0),
  (15.5, -1.1, -0.0007, 0),
  (16.0, -1.0, -0.0006, 0),
  (16.5, -0.9, -0.0006, 0),
  (17.0, -0.8, -0.0005, 0),
  (17.5, -0.7, -0.0004, 0),
  (18.0, -0.5, -0.0003, 0),
  (18.5, -0.4, -0.0003, 0),
  (19.0, -0.3, -0.0002, 0),
  (19.5, -0.1, -0.0001, 0),
  (20.0, 0.0, 0.0, 0),
  (20.5, 0.1, 0.0001, 0),
  (21.0, 0.3, 0.0002, 0),
  (21.5, 0.5, 0.0003, 0),
  (22.0, 0.6, 0.0004, 0),
  (22.5, 0.8, 0.0005, 0),
  (23.0, 0.9, 0.0006, 0),
  (23.5, 1.1, 0.0007, 0),
  (24.0, 1.3, 0.0008, 0),
  (24.5, 1.5, 0.0009, 0),
  (25.0, 1.7, 0.001, 0),
  (25.5, 1.9, 0.0011, 0),
  (26.0, 2.1, 0.0013, 0),
  (26.5, 2.2, 0.0014, 0),
  (27.0, 2.5, 0.0015, 0),
  (27.5, 2.6, 0.0016, 0),
  (28.0, 2.9, 0.0018, 0),
  (28.5, 3.1, 0.0019, 0),
  (29.0, 3.3, 0.0021, 0),
  (29.5, 3.5, 0.0022, 0),
  (30.0, 3.7, 0.0023, 0);

-- Series of the tests; the rows "in use" (-1) are the ones the test forms offer.
-- Sieve apertures (mm).
CREATE TABLE KFSX (
  KF_SHXH INTEGER,
  KF_SHKJ REAL NOT NULL,
  KF_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, KF_SHKJ)
);

-- Reading times of the hydrometer analysis (min).
CREATE TABLE KFTIMEX (
  KF_XCSJ REAL NOT NULL,
  KF_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, KF_XCSJ)
);

-- Grain sizes of the pipette analysis (mm).
CREATE TABLE YYGLJXL (
  YYG_LJ   REAL NOT NULL,
  YYG_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, YYG_LJ)
);

-- Consolidation pressures (kPa).
CREATE TABLE GJYLXL (
  GJ_SJYL REAL NOT NULL,
  GJ_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, GJ_SJYL)
);

-- Reading times of a consolidation load step (min after loading).
CREATE TABLE GJSJXL (
  GJ_SJXH INTEGER NOT NULL,
  GJ_JGSJ REAL,
  GJ_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, GJ_SJXH)
);

-- Vertical pressures of the direct-shear test (kPa).
CREATE TABLE ZJYLXL (
  ZJY_SJYL REAL NOT NULL,
  ZJY_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, ZJY_SJYL)
);

-- Confining pressures of the triaxial tests (kPa).
CREATE TABLE SZYLXL (
  SZ_SJYL REAL NOT NULL,
  SZ_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SZ_SJYL)
);

-- Loading series of the initial collapse pressure test (kPa).
CREATE TABLE SXYLXL (
  SX_SJYL REAL NOT NULL,
  SX_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SX_SJYL)
);

-- Loading series of the swell-under-load test (kPa); SFBC marks the (at most
-- three) pressures whose swell ratios go to the summary table.
CREATE TABLE PZTYLXL (
  SJYL REAL NOT NULL,
  SFCY INTEGER NOT NULL DEFAULT 0,
  SFBC INTEGER NOT NULL DEFAULT 0,
  PZBZ INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, SJYL)
);

INSERT INTO KFSX (KF_SHXH, KF_SHKJ, KF_SFCY, PZBZ) VALUES
  (1, 60.0, -1, 0),
  (2, 40.0, -1, 0),
  (3, 20.0, -1, 0),
  (4, 10.0, -1, 0),
  (5, 5.0, -1, 0),
  (6, 2.0, -1, 0),
  (7, 1.0, -1, 0),
  (8, 0.5, -1, 0),
  (9, 0.25, -1, 0),
  (10, 0.075, -1, 0);

INSERT INTO KFTIMEX (KF_XCSJ, KF_SFCY, PZBZ) VALUES
  (0.5, -1, 0),
  (1.0, -1, 0),
  (2.0, -1, 0),
  (5.0, -1, 0),
  (15.0, -1, 0),
  (30.0, -1, 0),
  (60.0, -1, 0),
  (120.0, -1, 0),
  (1440.0, -1, 0);

INSERT INTO YYGLJXL (YYG_LJ, YYG_SFCY, PZBZ) VALUES
  (0.05, -1, 0),
  (0.01, -1, 0),
  (0.005, -1, 0),
  (0.002, -1, 0),
  (0.001, 0, 0);

INSERT INTO GJYLXL (GJ_SJYL, GJ_SFCY, PZBZ) VALUES
  (12.5, 0, 0),
  (25.0, 0, 0),
  (50.0, -1, 0),
  (100.0, -1, 0),
  (200.0, -1, 0),
  (300.0, -1, 0),
  (400.0, -1, 0),
  (800.0, 0, 0),
  (1600.0, 0, 0),
  (3200.0, 0, 0);

INSERT INTO GJSJXL (GJ_SJXH, GJ_JGSJ, GJ_SFCY, PZBZ) VALUES
  (1, 0.1, -1, 0),
  (2, 0.25, -1, 0),
  (3, 1.0, -1, 0),
  (4, 2.25, -1, 0),
  (5, 4.0, -1, 0),
  (6, 6.25, -1, 0),
  (7, 9.0, -1, 0),
  (8, 12.25, -1, 0),
  (9, 16.0, -1, 0),
  (10, 20.25, -1, 0),
  (11, 25.0, -1, 0),
  (12, 30.25, -1, 0),
  (13, 36.0, -1, 0),
  (14, 42.25, -1, 0),
  (15, 49.0, -1, 0),
  (16, 64.0, -1, 0),
  (17, 100.0, -1, 0),
  (18, 200.0, -1, 0),
  (19, 400.0, -1, 0),
  (20, 1440.0, -1, 0);

INSERT INTO ZJYLXL (ZJY_SJYL, ZJY_SFCY, PZBZ) VALUES
  (50.0, 0, 0),
  (100.0, -1, 0),
  (200.0, -1, 0),
  (300.0, -1, 0),
  (400.0, -1, 0),
  (600.0, 0, 0);

INSERT INTO SZYLXL (SZ_SJYL, SZ_SFCY, PZBZ) VALUES
  (50.0, 0, 0),
  (100.0, -1, 0),
  (200.0, -1, 0),
  (300.0, -1, 0),
  (400.0, -1, 0),
  (600.0, 0, 0);

INSERT INTO SXYLXL (SX_SJYL, SX_SFCY, PZBZ) VALUES
  (25.0, -1, 0),
  (50.0, -1, 0),
  (75.0, -1, 0),
  (100.0, -1, 0),
  (150.0, -1, 0),
  (200.0, -1, 0),
  (250.0, 0, 0),
  (300.0, 0, 0);

INSERT INTO PZTYLXL (SJYL, SFCY, SFBC, PZBZ) VALUES
  (25.0, -1, 0, 0),
  (50.0, -1, -1, 0),
  (100.0, -1, -1, 0),
  (200.0, -1, -1, 0);

-- Empirical specific gravity by plasticity index: each row a range from
-- the start (sign ">" or ">=", none in the first row) to the end (sign "<"
-- or "<=", none in the last row).
CREATE TABLE JingYanGongShiBZ (
  PZBZ     INTEGER NOT NULL DEFAULT 0,
  XuHao    INTEGER NOT NULL,
  QS_SXZS  REAL,
  QS_FuHao TEXT,
  ZZ_SXZS  REAL,
  ZZ_FuHao TEXT,
  BiZhong  REAL,
  UNIQUE (PZBZ, XuHao)
);

INSERT INTO JingYanGongShiBZ (PZBZ, XuHao, QS_SXZS, QS_FuHao, ZZ_SXZS, ZZ_FuHao, BiZhong) VALUES
  (0, 1, NULL, NULL, 10, '<', 2.70),
  (0, 2, 10, '>=', 17, '<=', 2.72),
  (0, 3, 17, '>', NULL, NULL, 2.74);

-- The specimen table sorts by the sort keys of its sort column (borehole or
-- lab number: text part, trailing number), then by depth; typing the sort
-- column fills the two keys.

-- Table and field dictionary rows of the grids above.
INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('JIJIA', 0, '概算基价', 1, 'JJ_SYXH,JJ_SYXM,JJ_SYFF,JJ_JFDW,JJ_SFJJ,JJ_TZXS', 'JJ_SYXH,JJ_SYXM,JJ_SYFF,JJ_JFDW,JJ_SFJJ,JJ_TZXS', 'JJ_SYXH,JJ_SYXM', NULL, NULL, NULL, 'JJ_SYXH', NULL, 0),
  ('MDJ', 0, '密度计', 1, 'MDJ_BH,MDJ_ZL,MDJ_H,MDJ_V', 'MDJ_BH,MDJ_ZL', 'MDJ_BH', NULL, NULL, NULL, 'MDJ_H,MDJ_V', 'MDJ_BH', 0),
  ('MDJ_JZXS', 0, '密度计校正系数', 1, 'MDJ_BH,MDJ_LA,MDJ_LB', 'MDJ_BH,MDJ_LA,MDJ_LB', 'MDJ_BH', NULL, NULL, NULL, 'MDJ_BH', NULL, 0),
  ('SHAOBEI', 0, '烧杯', 1, 'SB_HAO,SB_ZHONG', 'SB_HAO,SB_ZHONG', 'SB_HAO', NULL, NULL, NULL, 'SB_HAO', NULL, 0),
  ('GJYQ', 0, '固结仪', 1, 'GJYQ_YQBH,GJYQ_GMRQ,GJYQ_SCCJ,GJYQ_CCRQ,GJYQ_BZ,GJYQ_H', 'GJYQ_YQBH,GJYQ_GMRQ,GJYQ_SCCJ,GJYQ_CCRQ,GJYQ_BZ', 'GJYQ_YQBH', NULL, NULL, NULL, 'GJYQ_H,GJYQ_YQBH', NULL, 0),
  ('GJYQ_JZBX', 0, '固结仪校正变形', 1, 'GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL,GJYQ_H,GJYQ_V', 'GJYQ_YQBH,GJYQ_SJYL,GJYQ_YQBXL', 'GJYQ_YQBH,GJYQ_SJYL', NULL, NULL, 'GJYQ_YQBH', 'GJYQ_H,GJYQ_V', 'GJYQ_YQBH', 0),
  ('GJYQ_LDJL', 0, '固结仪检定记录', 1, 'GJYQ_YQBH,LDJL_RQ,LDJL_DW,LDJL_JG,LDJL_YXQ,LDJL_BZ', 'GJYQ_YQBH,LDJL_RQ,LDJL_DW,LDJL_JG,LDJL_YXQ,LDJL_BZ', 'GJYQ_YQBH', NULL, NULL, NULL, 'GJYQ_YQBH', NULL, 0),
  ('ZJYQ', 0, '直剪仪', 1, 'ZJY_BH,ZJY_XH,ZJY_GMRQ,ZJY_SCCJ,ZJY_CCRQ,ZJY_BZ,ZJY_H', 'ZJY_BH,ZJY_XH,ZJY_GMRQ,ZJY_SCCJ,ZJY_CCRQ,ZJY_BZ', 'ZJY_BH', NULL, NULL, NULL, 'ZJY_H,ZJY_BH', NULL, 0),
  ('ZJYQ_XS', 0, '直剪仪参数', 1, 'ZJY_BH,ZJY_YL,ZJY_LDXS,ZJY_LDXSDW,ZJY_H,ZJY_V', 'ZJY_BH,ZJY_YL,ZJY_LDXS,ZJY_LDXSDW', 'ZJY_BH,ZJY_YL', NULL, NULL, 'ZJY_BH,ZJY_LDXS,ZJY_LDXSDW', 'ZJY_H,ZJY_V', 'ZJY_BH', 0),
  ('SZYQ', 0, '三轴仪', 1, 'SZY_BH,SZY_XH,SZY_GMRQ,SZY_SCCJ,SZY_CCRQ,SZY_BZ,SZY_H', 'SZY_BH,SZY_XH,SZY_GMRQ,SZY_SCCJ,SZY_CCRQ,SZY_BZ', 'SZY_BH', NULL, NULL, NULL, 'SZY_H,SZY_BH', NULL, 0),
  ('SZYQ_CS', 0, '三轴仪参数', 1, 'SZY_BH,SZY_GHXS', 'SZY_BH,SZY_GHXS', 'SZY_BH', NULL, NULL, NULL, 'SZY_BH', NULL, 0),
  ('JSYQ', 0, '击实仪', 1, 'JSYQ_BH,JSYQ_LX,JSYQ_CJZL,JSYQ_LJ,JSYQ_SCCJ,JSYQ_BZ', 'JSYQ_BH,JSYQ_LX,JSYQ_CJZL,JSYQ_LJ,JSYQ_SCCJ,JSYQ_BZ', 'JSYQ_BH', NULL, NULL, NULL, 'JSYQ_BH', NULL, 0),
  ('JST', 0, '击实仪参数', 1, 'JST_TBH,JST_TZ,JST_TTJ', 'JST_TBH,JST_TZ,JST_TTJ', 'JST_TBH', NULL, NULL, NULL, 'JST_TBH', NULL, 0),
  ('WCXYSY', 0, '无侧限压缩仪', 1, 'WCXYSY_BH,WCXYSY_XH,WCXYSY_SCCJ,WCXYSY_GMRQ,WCXYSY_BZ', 'WCXYSY_BH,WCXYSY_XH,WCXYSY_SCCJ,WCXYSY_GMRQ,WCXYSY_BZ', 'WCXYSY_BH', NULL, NULL, NULL, 'WCXYSY_BH', NULL, 0),
  ('WCXYSY_CS', 0, '无侧限压缩仪参数', 1, 'YSY_BH,YSY_LDXS,YSY_H,YSY_V', 'YSY_BH,YSY_LDXS', 'YSY_BH', NULL, NULL, NULL, 'YSY_H,YSY_V', 'YSY_BH', 0),
  ('BSTSTSYYQ', 0, '变水头渗透试验仪', 1, 'BST_YQH,BST_CYGDMJ', 'BST_YQH,BST_CYGDMJ', 'BST_YQH', NULL, NULL, NULL, 'BST_YQH', NULL, 0),
  ('CSTSYYQ', 0, '常水头渗透试验仪', 1, 'CST_YQBH,CST_SYMJ,CST_CYKJQ', 'CST_YQBH,CST_SYMJ,CST_CYKJQ', 'CST_YQBH', NULL, NULL, NULL, 'CST_YQBH', NULL, 0),
  ('SNZXS', 0, '水动力粘滞系数表', 1, 'SHUI_WD,SHUI_DLNZXS,SHUI_DLNZXSB', 'SHUI_WD,SHUI_DLNZXS,SHUI_DLNZXSB', 'SHUI_WD', NULL, NULL, NULL, 'SHUI_WD', NULL, 0),
  ('TLBZJZ', 0, '土粒比重校正表', 1, 'TBZ_TLBZ,TBZ_JZMDJJZ,TBZ_YZMDJJZ', 'TBZ_TLBZ,TBZ_JZMDJJZ,TBZ_YZMDJJZ', 'TBZ_TLBZ', NULL, NULL, NULL, 'TBZ_TLBZ', NULL, 0),
  ('WDJZZ', 0, '温度校正值表', 1, 'WD_XYWD,WD_JZMDJWDJZ,WD_YZMDJWDJZ', 'WD_XYWD,WD_JZMDJWDJZ,WD_YZMDJWDJZ', 'WD_XYWD', NULL, NULL, NULL, 'WD_XYWD', NULL, 0),
  ('KFSX', 0, '颗分筛序', 1, 'KF_SHXH,KF_SHKJ,KF_SFCY', 'KF_SHXH,KF_SHKJ,KF_SFCY', 'KF_SHKJ', NULL, 'KF_SHXH', NULL, 'KF_SHXH', NULL, 0),
  ('KFTIMEX', 0, '颗分时序', 1, 'KF_XCSJ,KF_SFCY', 'KF_XCSJ,KF_SFCY', 'KF_XCSJ', NULL, NULL, NULL, 'KF_XCSJ', NULL, 0),
  ('YYGLJXL', 0, '移液管法粒径序列', 1, 'YYG_LJ,YYG_SFCY', 'YYG_LJ,YYG_SFCY', 'YYG_LJ', NULL, NULL, NULL, 'YYG_LJ', NULL, 0),
  ('GJYLXL', 0, '固结压力序列表', 1, 'GJ_SJYL,GJ_SFCY', 'GJ_SJYL,GJ_SFCY', 'GJ_SJYL', NULL, NULL, NULL, 'GJ_SJYL', NULL, 0),
  ('GJSJXL', 0, '固结时间序列表', 1, 'GJ_SJXH,GJ_JGSJ,GJ_SFCY', 'GJ_SJXH,GJ_JGSJ,GJ_SFCY', 'GJ_SJXH', NULL, 'GJ_SJXH', NULL, 'GJ_SJXH', NULL, 0),
  ('ZJYLXL', 0, '直剪压力序列表', 1, 'ZJY_SJYL,ZJY_SFCY', 'ZJY_SJYL,ZJY_SFCY', 'ZJY_SJYL', NULL, NULL, NULL, 'ZJY_SJYL', NULL, 0),
  ('SZYLXL', 0, '三轴围压序列表', 1, 'SZ_SJYL,SZ_SFCY', 'SZ_SJYL,SZ_SFCY', 'SZ_SJYL', NULL, NULL, NULL, 'SZ_SJYL', NULL, 0),
  ('SXYLXL', 0, '湿陷起始压力试验加压序列表', 1, 'SX_SJYL,SX_SFCY', 'SX_SJYL,SX_SFCY', 'SX_SJYL', NULL, NULL, NULL, 'SX_SJYL', NULL, 0),
  ('PZTYLXL', 0, '有荷载膨胀率试验加压序列表', 1, 'SJYL,SFCY,SFBC', 'SJYL,SFCY,SFBC', 'SJYL', NULL, NULL, NULL, 'SJYL', NULL, 0),
  ('JingYanGongShiBZ', 0, '比重经验公式', 1, 'XuHao,QS_SXZS,QS_FuHao,ZZ_FuHao,ZZ_SXZS,BiZhong', 'XuHao,QS_SXZS,QS_FuHao,ZZ_FuHao,ZZ_SXZS,BiZhong', 'XuHao,BiZhong', NULL, 'XuHao', NULL, 'XuHao', NULL, 0),
  ('KeFen', 0, '颗分汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,KL800,KL400,KL200,KL60,KL40,KL20,KL10,KL5,KL2,KL1,KL_5,KL_25,KL_075,KL_05,KL_005,KL_0,KF_D60,KF_D30,KF_D10,KF_CU,KF_CC,KF_TMC,KF_SYFF,KF_SYDATE,KF_SYFZR,KF_JSFZR,KF_XHFZR', 'SNBH,ZKBH,SYBH,KL800,KL400,KL200,KL60,KL40,KL20,KL10,KL5,KL2,KL1,KL_5,KL_25,KL_075,KL_05,KL_005,KL_0,KF_D60,KF_D30,KF_D10,KF_CU,KF_CC,KF_TMC,KF_SYFF,KF_SYDATE,KF_SYFZR,KF_JSFZR,KF_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 20),
  ('JieXianHanShuiLv', 0, '界限含水率 - 汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,JXHS_YXZ,JXHS_YXZ10,JXHS_SXZ,JXHS_SXZS,JXHS_YXZS,JXHS_CTPXC,JXHS_ZJPXC,JXHS_SYFF,JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR', 'SNBH,ZKBH,SYBH,JXHS_YXZ,JXHS_YXZ10,JXHS_SXZ,JXHS_SXZS,JXHS_YXZS,JXHS_CTPXC,JXHS_ZJPXC,JXHS_SYFF,JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 21),
  ('GuJie', 0, '固结试验 - 汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,GJ_E0,GJ_A12,GJ_ES12,GJ_CC,GJ_CS,GJ_PC,GJ_CV,GJ_SYFF,GJ_SYDATE,GJ_SYFZR,GJ_JSFZR,GJ_XHFZR', 'SNBH,ZKBH,SYBH,GJ_E0,GJ_A12,GJ_ES12,GJ_CC,GJ_CS,GJ_PC,GJ_CV,GJ_SYFF,GJ_SYDATE,GJ_SYFZR,GJ_JSFZR,GJ_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 22),
  ('ZhiJian', 0, '直剪试验汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,ZJ_NJL,ZJ_NMCJ,ZJ_SYFF,ZJ_SYDATE,ZJ_SYFZR,ZJ_JSFZR,ZJ_XHFZR', 'SNBH,ZKBH,SYBH,ZJ_NJL,ZJ_NMCJ,ZJ_SYFF,ZJ_SYDATE,ZJ_SYFZR,ZJ_JSFZR,ZJ_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 23),
  ('SanZhou', 0, '三轴试验汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,SZ_UUC,SZ_UUPHI,SZ_CUC,SZ_CUPHI,SZ_CUCY,SZ_CUPHIY,SZ_CDC,SZ_CDPHI,SZ_SYDATE,SZ_SYFZR,SZ_JSFZR,SZ_XHFZR', 'SNBH,ZKBH,SYBH,SZ_UUC,SZ_UUPHI,SZ_CUC,SZ_CUPHI,SZ_CUCY,SZ_CUPHIY,SZ_CDC,SZ_CDPHI,SZ_SYDATE,SZ_SYFZR,SZ_JSFZR,SZ_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 24),
  ('JSShiYan', 0, '击实试验 - 汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,JS_ZDGMD,JS_ZYHSL,JS_SYFF,JS_SYDATE,JS_SYFZR,JS_JSFZR,JS_XHFZR', 'SNBH,ZKBH,SYBH,JS_ZDGMD,JS_ZYHSL,JS_SYFF,JS_SYDATE,JS_SYFZR,JS_JSFZR,JS_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 25),
  ('WuCeKangYa', 0, '无侧限抗压强度试验汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,WCKY_YZQD,WCKY_CSQD,WCKY_LMD,WCKY_SYDATE,WCKY_SYFZR,WCKY_JSFZR,WCKY_XHFZR', 'SNBH,ZKBH,SYBH,WCKY_YZQD,WCKY_CSQD,WCKY_LMD,WCKY_SYDATE,WCKY_SYFZR,WCKY_JSFZR,WCKY_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 26),
  ('ShiXian', 0, '湿陷试验汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,SX_SYYL,SX_SXXS,SX_ZZSXXS,SX_RLXS,SX_QSYL,SX_BHZZYL,SX_SYFF,SX_SYDATE,SX_SYFZR,SX_JSFZR,SX_XHFZR', 'SNBH,ZKBH,SYBH,SX_SYYL,SX_SXXS,SX_ZZSXXS,SX_RLXS,SX_QSYL,SX_BHZZYL,SX_SYFF,SX_SYDATE,SX_SYFZR,SX_JSFZR,SX_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 27),
  ('PengZhangTu', 0, '膨胀土试验汇总表', 0, 'GCSY,SNBH,ZKBH,SYBH,PZT_ZYPZL,PZT_YHZPZL1,PZT_YHZPZL2,PZT_YHZPZL3,PZT_PZL,PZT_SSXS,PZT_SXHSL,PZT_SYDATE,PZT_SYFZR,PZT_JSFZR,PZT_XHFZR', 'SNBH,ZKBH,SYBH,PZT_ZYPZL,PZT_YHZPZL1,PZT_YHZPZL2,PZT_YHZPZL3,PZT_PZL,PZT_SSXS,PZT_SXHSL,PZT_SYDATE,PZT_SYFZR,PZT_JSFZR,PZT_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 28),
  ('ShenTou', 0, '渗透试验汇总', 0, 'GCSY,SNBH,ZKBH,SYBH,SYXM,ST_STXS,ST_SYFF,ST_SYDATE,ST_SYFZR,ST_JSFZR,ST_XHFZR', 'SNBH,ZKBH,SYBH,SYXM,ST_STXS,ST_SYFF,ST_SYDATE,ST_SYFZR,ST_JSFZR,ST_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 29),
  ('YSDZKY', 0, '单轴抗压强度试验汇总', 0, 'GCSY,SNBH,ZKBH,SYBH,CLZT,DZKY_GZQD,DZKY_TRQD,DZKY_BHQD,DZKY_RHXS,DZKY_SYDATE,DZKY_SYFZR,DZKY_JSFZR,DZKY_XHFZR', 'SNBH,ZKBH,SYBH,CLZT,DZKY_GZQD,DZKY_TRQD,DZKY_BHQD,DZKY_RHXS,DZKY_SYDATE,DZKY_SYFZR,DZKY_JSFZR,DZKY_XHFZR', NULL, 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 30),
  ('ShiYangHZ', 0, '土工试验成果汇总表', 0, 'GCSY,ZKBH,SYBH,SNBH,SYSD,TCBH,SY_YTLM,HZ_HSL,HZ_MD,HZ_GMD,HZ_BZ,HZ_KXB,HZ_BHD,HZ_YX,HZ_SX,HZ_SXZS,HZ_YXZS,HZ_YSXS,HZ_YSML,HZ_NJL,HZ_NMCJ,HZ_BZHU', 'ZKBH,SYBH,SNBH,SYSD,TCBH,SY_YTLM,HZ_HSL,HZ_MD,HZ_GMD,HZ_BZ,HZ_KXB,HZ_BHD,HZ_YX,HZ_SX,HZ_SXZS,HZ_YXZS,HZ_YSXS,HZ_YSML,HZ_NJL,HZ_NMCJ,HZ_BZHU', NULL, 'ZKBH,SYBH', NULL, NULL, 'ZKBH,SYBH', NULL, 40),
  ('ShouFei', 0, '收费汇总表', 0, 'GCSY,SF_XH,SF_SYXM,SF_SYFF,SF_JFDW,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ,SF_BZ', 'SF_XH,SF_SYXM,SF_SYFF,SF_JFDW,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ,SF_BZ', NULL, NULL, 'SF_XH', NULL, 'SF_XH', NULL, 41),
  ('QuickInput', 0, '常规物理指标快速录入', 0, 'GCSY,ZKH,ZKV,ZKBH,SYBH,SNBH,SYSD,HSL_HSLV,MD_MDV,BZ_BZV,JXHS_YXZ,JXHS_SXZ,JXHS_SXZS', 'ZKBH,SYBH,SNBH,SYSD,HSL_HSLV,MD_MDV,BZ_BZV,JXHS_YXZ,JXHS_SXZ,JXHS_SXZS', NULL, 'ZKBH,SYBH,SNBH,SYSD', NULL, NULL, NULL, NULL, 0);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_HELP) VALUES
  ('JIJIA', 'JJ_SYXH', '序号', 50, 0, 0, 0, 0, 0, NULL, NULL),
  ('JIJIA', 'JJ_SYXM', '试验项目', 130, -1, 0, 0, 0, 0, NULL, NULL),
  ('JIJIA', 'JJ_SYFF', '试验方法', 130, -1, 0, 0, 0, 0, NULL, NULL),
  ('JIJIA', 'JJ_JFDW', '计费单位', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JIJIA', 'JJ_SFJJ', '收费基价(元)', 90, 2, 0, 0, 0, 0, NULL, NULL),
  ('JIJIA', 'JJ_TZXS', '调整系数', 70, 2, 0, 0, 0, 0, NULL, NULL),

  ('MDJ', 'MDJ_BH', '密度计编号', 90, -1, 0, 0, 0, 0, NULL, '密度计编号,不能重复'),
  ('MDJ', 'MDJ_ZL', '密度计类型', 80, -1, 2, 1, 0, 0, '甲,乙', '甲种:土粒悬液密度计;乙种:悬液比重计'),
  ('MDJ', 'MDJ_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),
  ('MDJ', 'MDJ_V', '排序号', 60, 0, 0, 0, 0, 0, NULL, NULL),

  ('MDJ_JZXS', 'MDJ_BH', '密度计编号', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('MDJ_JZXS', 'MDJ_LA', '系数A(cm)', 90, 3, 0, 0, 0, 0, NULL, '有效沉降距离 L = A - B×读数'),
  ('MDJ_JZXS', 'MDJ_LB', '系数B(cm)', 90, 4, 0, 0, 0, 0, NULL, NULL),

  ('SHAOBEI', 'SB_HAO', '烧杯号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('SHAOBEI', 'SB_ZHONG', '烧杯质量(g)', 100, 3, 0, 0, 0, 0, NULL, NULL),

  ('GJYQ', 'GJYQ_YQBH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ', 'GJYQ_GMRQ', '购买日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2018-3-12'),
  ('GJYQ', 'GJYQ_SCCJ', '生产厂家', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ', 'GJYQ_CCRQ', '出厂日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日'),
  ('GJYQ', 'GJYQ_BZ', '备注', 180, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ', 'GJYQ_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),

  ('GJYQ_JZBX', 'GJYQ_YQBH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_JZBX', 'GJYQ_SJYL', '施加压力(kPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_JZBX', 'GJYQ_YQBXL', '仪器变形量(mm)', 110, 3, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_JZBX', 'GJYQ_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_JZBX', 'GJYQ_V', '排序号', 60, 0, 0, 0, 0, 0, NULL, NULL),

  ('GJYQ_LDJL', 'GJYQ_YQBH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_LDJL', 'LDJL_RQ', '检定日期', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_LDJL', 'LDJL_DW', '检定单位', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_LDJL', 'LDJL_JG', '检定结论', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_LDJL', 'LDJL_YXQ', '有效期至', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('GJYQ_LDJL', 'LDJL_BZ', '备注', 160, -1, 0, 0, 0, 0, NULL, NULL),

  ('ZJYQ', 'ZJY_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ', 'ZJY_XH', '型号', 130, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ', 'ZJY_GMRQ', '购买日期', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ', 'ZJY_SCCJ', '生产厂家', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ', 'ZJY_CCRQ', '出厂日期', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ', 'ZJY_BZ', '备注', 160, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ', 'ZJY_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),

  ('ZJYQ_XS', 'ZJY_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ_XS', 'ZJY_YL', '垂直压力(kPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ_XS', 'ZJY_LDXS', '量力环系数', 90, 3, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ_XS', 'ZJY_LDXSDW', '系数单位', 100, -1, 2, 1, 0, 0, 'kPa/0.01mm,N/0.01mm', NULL),
  ('ZJYQ_XS', 'ZJY_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYQ_XS', 'ZJY_V', '排序号', 60, 0, 0, 0, 0, 0, NULL, NULL),

  ('SZYQ', 'SZY_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ', 'SZY_XH', '型号', 130, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ', 'SZY_GMRQ', '购买日期', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ', 'SZY_SCCJ', '生产厂家', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ', 'SZY_CCRQ', '出厂日期', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ', 'SZY_BZ', '备注', 160, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ', 'SZY_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),

  ('SZYQ_CS', 'SZY_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('SZYQ_CS', 'SZY_GHXS', '测力环系数(N/0.01mm)', 150, 3, 0, 0, 0, 0, NULL, NULL),

  ('JSYQ', 'JSYQ_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('JSYQ', 'JSYQ_LX', '类型', 60, -1, 2, 1, 0, 0, '轻型,重型', NULL),
  ('JSYQ', 'JSYQ_CJZL', '击锤质量(kg)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('JSYQ', 'JSYQ_LJ', '落距(cm)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('JSYQ', 'JSYQ_SCCJ', '生产厂家', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('JSYQ', 'JSYQ_BZ', '备注', 160, -1, 0, 0, 0, 0, NULL, NULL),

  ('JST', 'JST_TBH', '击实筒编号', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('JST', 'JST_TZ', '筒质量(g)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('JST', 'JST_TTJ', '筒容积(cm³)', 90, 1, 0, 0, 0, 0, NULL, NULL),

  ('WCXYSY', 'WCXYSY_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY', 'WCXYSY_XH', '型号', 160, -1, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY', 'WCXYSY_SCCJ', '生产厂家', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY', 'WCXYSY_GMRQ', '购买日期', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY', 'WCXYSY_BZ', '备注', 160, -1, 0, 0, 0, 0, NULL, NULL),

  ('WCXYSY_CS', 'YSY_BH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY_CS', 'YSY_LDXS', '量力环系数(N/0.01mm)', 150, 3, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY_CS', 'YSY_H', '排序字', 60, -1, 0, 0, 0, 0, NULL, NULL),
  ('WCXYSY_CS', 'YSY_V', '排序号', 60, 0, 0, 0, 0, 0, NULL, NULL),

  ('BSTSTSYYQ', 'BST_YQH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('BSTSTSYYQ', 'BST_CYGDMJ', '测压管断面积(cm²)', 130, 3, 0, 0, 0, 0, NULL, NULL),

  ('CSTSYYQ', 'CST_YQBH', '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL),
  ('CSTSYYQ', 'CST_SYMJ', '试样断面积(cm²)', 120, 2, 0, 0, 0, 0, NULL, NULL),
  ('CSTSYYQ', 'CST_CYKJQ', '测压孔间距(cm)', 110, 2, 0, 0, 0, 0, NULL, NULL),

  ('SNZXS', 'SHUI_WD', '水温(℃)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('SNZXS', 'SHUI_DLNZXS', '动力粘滞系数(10⁻⁶kPa·s)', 170, 3, 0, 0, 0, 0, NULL, NULL),
  ('SNZXS', 'SHUI_DLNZXSB', '粘滞系数比ηT/η20', 130, 3, 0, 0, 0, 0, NULL, NULL),

  ('TLBZJZ', 'TBZ_TLBZ', '土粒比重', 70, 2, 0, 0, 0, 0, NULL, NULL),
  ('TLBZJZ', 'TBZ_JZMDJJZ', '甲种密度计校正值', 130, 3, 0, 0, 0, 0, NULL, NULL),
  ('TLBZJZ', 'TBZ_YZMDJJZ', '乙种密度计校正值', 130, 3, 0, 0, 0, 0, NULL, NULL),

  ('WDJZZ', 'WD_XYWD', '悬液温度(℃)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('WDJZZ', 'WD_JZMDJWDJZ', '甲种密度计温度校正值', 150, 1, 0, 0, 0, 0, NULL, NULL),
  ('WDJZZ', 'WD_YZMDJWDJZ', '乙种密度计温度校正值', 150, 4, 0, 0, 0, 0, NULL, NULL),

  ('KFSX', 'KF_SHXH', '筛序号', 60, 0, 0, 0, 0, 0, NULL, NULL),
  ('KFSX', 'KF_SHKJ', '筛孔径(mm)', 90, 3, 0, 0, 0, 0, NULL, NULL),
  ('KFSX', 'KF_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('KFTIMEX', 'KF_XCSJ', '读数时间(min)', 100, 2, 0, 0, 0, 0, NULL, NULL),
  ('KFTIMEX', 'KF_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('YYGLJXL', 'YYG_LJ', '粒径(mm)', 90, 3, 0, 0, 0, 0, NULL, NULL),
  ('YYGLJXL', 'YYG_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('GJYLXL', 'GJ_SJYL', '施加压力(kPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('GJYLXL', 'GJ_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('GJSJXL', 'GJ_SJXH', '序号', 50, 0, 0, 0, 0, 0, NULL, NULL),
  ('GJSJXL', 'GJ_JGSJ', '经过时间(min)', 100, 2, 0, 0, 0, 0, NULL, NULL),
  ('GJSJXL', 'GJ_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('ZJYLXL', 'ZJY_SJYL', '垂直压力(kPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('ZJYLXL', 'ZJY_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('SZYLXL', 'SZ_SJYL', '围压(kPa)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('SZYLXL', 'SZ_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('SXYLXL', 'SX_SJYL', '施加压力(kPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('SXYLXL', 'SX_SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),

  ('PZTYLXL', 'SJYL', '施加压力(kPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('PZTYLXL', 'SFCY', '是否采用', 70, -1, 4, 0, 0, 0, NULL, NULL),
  ('PZTYLXL', 'SFBC', '保存到汇总表', 90, -1, 4, 0, 0, 0, NULL, '最多选择3个压力的膨胀率保存到汇总表'),

  ('JingYanGongShiBZ', 'XuHao', '序号', 50, 0, 0, 0, 0, 0, NULL, NULL),
  ('JingYanGongShiBZ', 'QS_SXZS', '塑性指数起始值', 110, 1, 0, 0, 0, 0, NULL, NULL),
  ('JingYanGongShiBZ', 'QS_FuHao', '起始符号', 70, -1, 2, 1, 0, 0, '>,>=', NULL),
  ('JingYanGongShiBZ', 'ZZ_FuHao', '终止符号', 70, -1, 2, 1, 0, 0, '<,<=', NULL),
  ('JingYanGongShiBZ', 'ZZ_SXZS', '塑性指数终止值', 110, 1, 0, 0, 0, 0, NULL, NULL),
  ('JingYanGongShiBZ', 'BiZhong', '比重', 70, 2, 0, 0, 0, 0, NULL, NULL),

  ('KeFen', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL800', '≥800mm(%)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL400', '800~400mm(%)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL200', '400~200mm(%)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL60', '200~60mm(%)', 85, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL40', '60~40mm(%)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL20', '40~20mm(%)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL10', '20~10mm(%)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL5', '10~5mm(%)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL2', '5~2mm(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL1', '2~1mm(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL_5', '1~0.5mm(%)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL_25', '0.5~0.25mm(%)', 95, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL_075', '0.25~0.075mm(%)', 105, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL_05', '0.075~0.05mm(%)', 105, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL_005', '0.05~0.005mm(%)', 105, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KL_0', '<0.005mm(%)', 85, 1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_D60', 'd60(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_D30', 'd30(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_D10', 'd10(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_CU', '不均匀系数Cu', 90, 2, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_CC', '曲率系数Cc', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_TMC', '土名', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('KeFen', 'KF_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '筛分法,密度计法,移液管法,筛分法+密度计法,筛分法+移液管法', NULL),
  ('KeFen', 'KF_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('KeFen', 'KF_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('KeFen', 'KF_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('KeFen', 'KF_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('JieXianHanShuiLv', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_YXZ', '液限(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_YXZ10', '10mm液限(%)', 85, 1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_SXZ', '塑限(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_SXZS', '塑性指数', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_YXZS', '液性指数', 70, 2, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_CTPXC', '塑限平行差(%)', 95, 2, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_ZJPXC', '液限平行差(%)', 95, 2, 0, 0, 0, 0, NULL, NULL),
  ('JieXianHanShuiLv', 'JXHS_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '联合测定法,碟式仪法,搓条法,液限直接测定', NULL),
  ('JieXianHanShuiLv', 'JXHS_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('JieXianHanShuiLv', 'JXHS_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('JieXianHanShuiLv', 'JXHS_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('JieXianHanShuiLv', 'JXHS_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('GuJie', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_E0', '初始孔隙比e0', 90, 3, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_A12', '压缩系数a1-2(MPa⁻¹)', 130, 3, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_ES12', '压缩模量Es1-2(MPa)', 130, 2, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_CC', '压缩指数Cc', 80, 3, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_CS', '回弹指数Cs', 80, 3, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_PC', '先期固结压力(kPa)', 120, 1, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_CV', '固结系数Cv(cm²/s)', 120, 5, 0, 0, 0, 0, NULL, NULL),
  ('GuJie', 'GJ_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '标准固结,快速固结,高压固结', NULL),
  ('GuJie', 'GJ_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('GuJie', 'GJ_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('GuJie', 'GJ_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('GuJie', 'GJ_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('ZhiJian', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZhiJian', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZhiJian', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ZhiJian', 'ZJ_NJL', '黏聚力c(kPa)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('ZhiJian', 'ZJ_NMCJ', '内摩擦角φ(°)', 90, 1, 0, 0, 0, 0, NULL, NULL),
  ('ZhiJian', 'ZJ_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '快剪,固结快剪,慢剪', NULL),
  ('ZhiJian', 'ZJ_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('ZhiJian', 'ZJ_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ZhiJian', 'ZJ_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ZhiJian', 'ZJ_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('SanZhou', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_UUC', 'UU cu(kPa)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_UUPHI', 'UU φu(°)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_CUC', 'CU ccu(kPa)', 85, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_CUPHI', 'CU φcu(°)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_CUCY', 'CU c''(kPa)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_CUPHIY', 'CU φ''(°)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_CDC', 'CD cd(kPa)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_CDPHI', 'CD φd(°)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('SanZhou', 'SZ_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('SanZhou', 'SZ_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('SanZhou', 'SZ_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('SanZhou', 'SZ_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('JSShiYan', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JSShiYan', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JSShiYan', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('JSShiYan', 'JS_ZDGMD', '最大干密度(g/cm³)', 120, 2, 0, 0, 0, 0, NULL, NULL),
  ('JSShiYan', 'JS_ZYHSL', '最优含水率(%)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('JSShiYan', 'JS_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '轻型,重型', NULL),
  ('JSShiYan', 'JS_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('JSShiYan', 'JS_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('JSShiYan', 'JS_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('JSShiYan', 'JS_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('WuCeKangYa', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('WuCeKangYa', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('WuCeKangYa', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('WuCeKangYa', 'WCKY_YZQD', '原状土强度qu(kPa)', 120, 1, 0, 0, 0, 0, NULL, NULL),
  ('WuCeKangYa', 'WCKY_CSQD', '重塑土强度qu''(kPa)', 125, 1, 0, 0, 0, 0, NULL, NULL),
  ('WuCeKangYa', 'WCKY_LMD', '灵敏度St', 70, 2, 0, 0, 0, 0, NULL, NULL),
  ('WuCeKangYa', 'WCKY_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('WuCeKangYa', 'WCKY_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('WuCeKangYa', 'WCKY_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('WuCeKangYa', 'WCKY_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('ShiXian', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_SYYL', '试验压力(kPa)', 95, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_SXXS', '湿陷系数δs', 85, 3, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_ZZSXXS', '自重湿陷系数δzs', 110, 3, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_RLXS', '溶滤变形系数δwt', 115, 3, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_QSYL', '湿陷起始压力(kPa)', 120, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_BHZZYL', '饱和自重压力(kPa)', 120, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiXian', 'SX_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '单线法,双线法', NULL),
  ('ShiXian', 'SX_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('ShiXian', 'SX_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ShiXian', 'SX_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ShiXian', 'SX_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('PengZhangTu', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_ZYPZL', '自由膨胀率(%)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_YHZPZL1', '有荷载膨胀率1(%)', 115, 2, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_YHZPZL2', '有荷载膨胀率2(%)', 115, 2, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_YHZPZL3', '有荷载膨胀率3(%)', 115, 2, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_PZL', '膨胀力(kPa)', 85, 1, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_SSXS', '收缩系数λs', 85, 3, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_SXHSL', '缩限(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('PengZhangTu', 'PZT_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('PengZhangTu', 'PZT_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('PengZhangTu', 'PZT_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('PengZhangTu', 'PZT_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('ShenTou', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShenTou', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShenTou', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShenTou', 'SYXM', '渗透方向', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShenTou', 'ST_STXS', '渗透系数k20(cm/s)', 130, 8, 0, 0, 0, 0, NULL, NULL),
  ('ShenTou', 'ST_SYFF', '试验方法', 90, -1, 2, 1, 0, 0, '常水头,变水头', NULL),
  ('ShenTou', 'ST_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('ShenTou', 'ST_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ShenTou', 'ST_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('ShenTou', 'ST_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('YSDZKY', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'CLZT', '层理状态', 100, -1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'DZKY_GZQD', '干燥强度(MPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'DZKY_TRQD', '天然强度(MPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'DZKY_BHQD', '饱和强度(MPa)', 100, 1, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'DZKY_RHXS', '软化系数', 70, 2, 0, 0, 0, 0, NULL, NULL),
  ('YSDZKY', 'DZKY_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, '年-月-日,如 2008-3-5'),
  ('YSDZKY', 'DZKY_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('YSDZKY', 'DZKY_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),
  ('YSDZKY', 'DZKY_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL),

  ('ShiYangHZ', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'SYSD', '取样深度(m)', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'TCBH', '土层编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'SY_YTLM', '岩土名称', 90, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_HSL', '含水率w(%)', 80, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_MD', '密度ρ(g/cm³)', 90, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_GMD', '干密度ρd(g/cm³)', 105, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_BZ', '比重Gs', 60, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_KXB', '孔隙比e', 65, 3, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_BHD', '饱和度Sr(%)', 85, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_YX', '液限wL(%)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_SX', '塑限wP(%)', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_SXZS', '塑性指数Ip', 75, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_YXZS', '液性指数IL', 75, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_YSXS', 'a1-2(MPa⁻¹)', 85, 3, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_YSML', 'Es1-2(MPa)', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_NJL', 'c(kPa)', 60, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_NMCJ', 'φ(°)', 55, 1, 0, 0, 0, 0, NULL, NULL),
  ('ShiYangHZ', 'HZ_BZHU', '备注', 120, -1, 0, 0, 0, 0, NULL, NULL),

  ('ShouFei', 'SF_XH', '序号', 50, 0, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_SYXM', '试验项目', 140, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_SYFF', '试验方法', 120, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_JFDW', '计费单位', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_SHL', '数量', 60, 0, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_XMJJ', '单价(元)', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_TZXS', '调整系数', 70, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_XMZJ', '合价(元)', 90, 2, 0, 0, 0, 0, NULL, NULL),
  ('ShouFei', 'SF_BZ', '备注', 120, -1, 0, 0, 0, 0, NULL, NULL),

  ('QuickInput', 'ZKBH', '钻孔编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'SYBH', '试样编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'SYSD', '取样深度(m)', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'HSL_HSLV', '含水率(%)', 80, 2, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'MD_MDV', '密度(g/cm³)', 85, 2, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'BZ_BZV', '比重', 60, 2, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'JXHS_YXZ', '液限(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'JXHS_SXZ', '塑限(%)', 70, 1, 0, 0, 0, 0, NULL, NULL),
  ('QuickInput', 'JXHS_SXZS', '塑性指数', 70, 1, 0, 0, 0, 0, NULL, NULL);

-- A project backup carries the configuration set it was made under (staff,
-- instruments, calibration tables, series, formulas, price base), so that a
-- backup taken before a configuration restore can bring that configuration
-- back. The configuration tables follow the project's tables in the backup.
UPDATE DATATABLE SET HFSJYXJ = 100 WHERE INDB <> 0 AND PZBZ = 0 AND HFSJYXJ <= 0;
