-- Project database: the results summary (ShiYangHZ, ShiYangHZ2), rebuilt by
-- the results program from every test's results, and the workload and fee
-- estimate (ShouFei). Both summary tables hold one row per specimen, keyed
-- by GCSY, ZKBH and SYBH; every number is REAL, so that SQL arithmetic on
-- copied values never divides as integers. ShiYangHZ2 holds the
-- consolidation results, which ShiYangHZ never carries.
-- Also brings the permeability, rock-strength and swelling tables to the
-- columns the summary and the fee estimate read, with their record tables.

CREATE TABLE ShiYangHZ_new (
  GCSY INTEGER NOT NULL,
  ZKBH TEXT COLLATE NOCASE,
  SYBH TEXT COLLATE NOCASE,
  SNBH TEXT COLLATE NOCASE,                 -- laboratory number
  SYDSD REAL,                               -- sampling top depth (m)
  SYHD REAL,                                -- sampling length (m)
  ZKLC TEXT,                                -- borehole chainage
  SYLX TEXT,                                -- specimen type
  SYHZ_USER1 TEXT,
  SYHZ_USER2 TEXT,
  SYHZ_USER3 TEXT,
  SYHZ_USER4 TEXT,
  SYHZ_USER5 TEXT,
  SYHZ_GDMC TEXT,
  SYHZ_QYSJ TEXT,
  SYHZ_SYSJ TEXT,
  SYHZ_SYFZR TEXT COLLATE NOCASE,           -- person in charge of the test
  SYHZ_JYFZR TEXT COLLATE NOCASE,
  SYHSL REAL,                               -- moisture content w (%)
  SYCJTHSL REAL,                            -- moisture content of the fine fraction (%)
  SYZLMD REAL,                              -- density ρ (g/cm3)
  SYBZ REAL,                                -- specific gravity Gs
  ZLMD REAL,                                -- unit weight γ = 10ρ (kN/m3)
  GMD REAL,                                 -- dry density ρd (g/cm3)
  KXB REAL,                                 -- void ratio e
  BHMD REAL,                                -- saturated density ρsat (g/cm3)
  KXD REAL,                                 -- porosity n (%)
  BHD REAL,                                 -- degree of saturation Sr (%)
  GZD REAL,                                 -- dry unit weight (kN/m3)
  BHZD REAL,                                -- saturated unit weight (kN/m3)
  HSB REAL,                                 -- w / wL
  YSB REAL,                                 -- wL / wP
  YXZS REAL,                                -- liquidity index IL
  SYYX REAL,                                -- liquid limit wL (%)
  SYSX REAL,                                -- plastic limit wP (%)
  SYSXZS REAL,                              -- plasticity index Ip
  KLSYFF TEXT,                              -- method of the particle-size analysis
  KL800 REAL,
  KL400 REAL,
  KL200 REAL,
  KL60 REAL,
  KL40 REAL,
  KL20 REAL,
  KL10 REAL,
  KL5 REAL,
  KL2 REAL,
  KL1 REAL,
  KL_5 REAL,
  KL_25 REAL,
  KL_1 REAL,
  KL_075 REAL,
  KL_05 REAL,
  KL_01 REAL,
  KL_005 REAL,
  KL_002 REAL,
  KL0 REAL,
  KLD10 REAL,
  KLD15 REAL,
  KLD30 REAL,
  KLD50 REAL,
  KLD60 REAL,
  KLD70 REAL,
  KLD85 REAL,
  KLD90 REAL,
  KLD95 REAL,
  KLHL REAL,                                -- content coarser than 0.5 mm (%)
  KLBJXS REAL,                              -- coefficient of uniformity Cu
  KLQLXS REAL,                              -- coefficient of curvature Cc
  MAXKXB REAL,
  MINKXB REAL,
  SYZDGMD REAL,
  SYZXGMD REAL,
  SYXDMD REAL,
  ZJKJNJL REAL,
  ZJKJMCJ REAL,
  ZJMJNJL REAL,
  ZJMJMCJ REAL,
  ZJGKNJL REAL,
  ZJGKMCJ REAL,
  SZNGJNPSL REAL,
  SZNGJNPSJ REAL,
  SZGJBPSL REAL,
  SZGJBPSJ REAL,
  SZGJBPSYXL REAL,
  SZGJBPSYXJ REAL,
  SZGJPSL REAL,
  SZGJPSJ REAL,
  JSZYHSL REAL,
  JSMAXGMD REAL,
  YZWCKYQD REAL,
  CSWCKYQD REAL,
  LMD REAL,
  YLSXXS2 REAL,
  YLSXXS3 REAL,
  SXXS REAL,
  QSYL REAL,
  ZZSXXS REAL,
  ZZSXYL REAL,
  CSQSYL REAL,
  YJZHL REAL,
  ZYPZL REAL,
  PZL REAL,
  PZYL REAL,
  PZYL2 REAL,
  PZYL3 REAL,
  HZPZL REAL,
  HZPZL2 REAL,
  HZPZL3 REAL,
  SSXS REAL,
  SPSTXS REAL,
  SXSTXS REAL,
  STXS REAL,
  DZKYQD REAL,
  ZRKYQD REAL,
  BHKYQD REAL,
  DRKYQD REAL,
  RHXS REAL,
  QYSNDM TEXT,                              -- laboratory soil name
  XZJS REAL,
  XZJX REAL,
  KLQD REAL,
  KJQD REAL,
  CGJQBS REAL,
  CGZBBS REAL,
  DTXML REAL,
  DJQML REAL,
  DPSB REAL,
  HTML REAL,
  CZLB25 REAL,
  CZLB5 REAL,
  TXKLXS REAL,
  XSL1 REAL,
  XSL2 REAL,
  XPZL REAL
);

CREATE TABLE ShiYangHZ2 (
  GCSY INTEGER NOT NULL,
  ZKBH TEXT COLLATE NOCASE,
  SYBH TEXT COLLATE NOCASE,
  JSYFF TEXT,                               -- consolidation method
  JSYGD REAL,                               -- specimen height
  JZZP0 REAL,                               -- pressure p0
  JAV0_05 REAL,
  JES0_05 REAL,
  JAV05_1 REAL,
  JES05_1 REAL,
  JAV1_2 REAL,
  JES1_2 REAL,
  JAV2_3 REAL,
  JES2_3 REAL,
  JAV2_4 REAL,
  JES2_4 REAL,
  JAV3_4 REAL,
  JES3_4 REAL,
  JAV4_5 REAL,
  JES4_5 REAL,
  JAV4_6 REAL,
  JES4_6 REAL,
  JAV4_8 REAL,
  JES4_8 REAL,
  JAV5_6 REAL,
  JES5_6 REAL,
  JAV5_8 REAL,
  JES5_8 REAL,
  JAV6_8 REAL,
  JES6_8 REAL,
  JAV8_10 REAL,
  JES8_10 REAL,
  JAV8_12 REAL,
  JES8_12 REAL,
  JAV8_16 REAL,
  JES8_16 REAL,
  JAV10_12 REAL,
  JES10_12 REAL,
  JAV12_16 REAL,
  JES12_16 REAL,
  JAV16_32 REAL,
  JES16_32 REAL,
  JAV32_64 REAL,
  JES32_64 REAL,
  JAV0_05P0 REAL,
  JES0_05P0 REAL,
  JAV05_1P0 REAL,
  JES05_1P0 REAL,
  JAV1_2P0 REAL,
  JES1_2P0 REAL,
  JAV2_3P0 REAL,
  JES2_3P0 REAL,
  JAV3_4P0 REAL,
  JES3_4P0 REAL,
  JAV4_5P0 REAL,
  JES4_5P0 REAL,
  JAV5_6P0 REAL,
  JES5_6P0 REAL,
  JAV6_8P0 REAL,
  JES6_8P0 REAL,
  JAV8_10P0 REAL,
  JES8_10P0 REAL,
  JAV10_12P0 REAL,
  JES10_12P0 REAL,
  JAV12_16P0 REAL,
  JES12_16P0 REAL,
  JAV16_32P0 REAL,
  JES16_32P0 REAL,
  JAV32_64P0 REAL,
  JES32_64P0 REAL,
  JAVP0_05P0 REAL,
  JAVP0_1P0 REAL,
  JAVP0_2P0 REAL,
  JAVP0_3P0 REAL,
  JAVP0_4P0 REAL,
  JAVP0_5P0 REAL,
  JAVP0_6P0 REAL,
  JAVP0_8P0 REAL,
  JAVP0_10P0 REAL,
  JAVP0_12P0 REAL,
  JAVP0_16P0 REAL,
  JAVP0_32P0 REAL,
  JAVP0_64P0 REAL,
  JESP0_05P0 REAL,
  JESP0_1P0 REAL,
  JESP0_2P0 REAL,
  JESP0_3P0 REAL,
  JESP0_4P0 REAL,
  JESP0_5P0 REAL,
  JESP0_6P0 REAL,
  JESP0_8P0 REAL,
  JESP0_10P0 REAL,
  JESP0_12P0 REAL,
  JESP0_16P0 REAL,
  JESP0_32P0 REAL,
  JESP0_64P0 REAL,
  JT90CV0125 REAL,
  JT90CV025 REAL,
  JT90CV050 REAL,
  JT90CV1 REAL,
  JT90CV2 REAL,
  JT90CV3 REAL,
  JT90CV4 REAL,
  JT90CV5 REAL,
  JT90CV6 REAL,
  JT90CV8 REAL,
  JT90CV10 REAL,
  JT90CV12 REAL,
  JT90CV16 REAL,
  JT90CV32 REAL,
  JT50CV0125 REAL,
  JT50CV025 REAL,
  JT50CV050 REAL,
  JT50CV1 REAL,
  JT50CV2 REAL,
  JT50CV3 REAL,
  JT50CV4 REAL,
  JT50CV5 REAL,
  JT50CV6 REAL,
  JT50CV8 REAL,
  JT50CV10 REAL,
  JT50CV12 REAL,
  JT50CV16 REAL,
  JT50CV32 REAL,
  E0 REAL,
  E05 REAL,
  E1 REAL,
  E2 REAL,
  E3 REAL,
  E4 REAL,
  E5 REAL,
  E6 REAL,
  E8 REAL,
  E10 REAL,
  E12 REAL,
  E16 REAL,
  E32 REAL,
  E64 REAL,
  JYSZS REAL,
  JHTZS REAL,
  JQQGJYL REAL,
  JBXML REAL,
  JTXML REAL,
  JBSB REAL,
  JKXSYLXSA REAL,
  JKXSYLXSB REAL,
  JSXXISHU REAL,
  JSPXXISHU REAL
);

-- Rows of the earlier summary keep the values whose meaning carries over.
INSERT INTO ShiYangHZ_new (GCSY, ZKBH, SYBH, SNBH, SYDSD, SYHSL, SYZLMD, GMD, SYBZ, KXB, BHD, SYYX, SYSX, SYSXZS, YXZS)
  SELECT GCSY, ZKBH, SYBH, SNBH, SYSD, HZ_HSL, HZ_MD, HZ_GMD, HZ_BZ, HZ_KXB, HZ_BHD, HZ_YX, HZ_SX, HZ_SXZS, HZ_YXZS FROM ShiYangHZ;
INSERT INTO ShiYangHZ2 (GCSY, ZKBH, SYBH, JAV1_2, JES1_2)
  SELECT GCSY, ZKBH, SYBH, HZ_YSXS, HZ_YSML FROM ShiYangHZ;
DROP TABLE ShiYangHZ;
ALTER TABLE ShiYangHZ_new RENAME TO ShiYangHZ;
CREATE INDEX ShiYangHZ_key ON ShiYangHZ (GCSY, ZKBH, SYBH);
CREATE INDEX ShiYangHZ2_key ON ShiYangHZ2 (GCSY, ZKBH, SYBH);

-- Fee estimate of a project: one row per fee item written, numbered from 1
-- in SF_SYXH, then the three totals rows "土工试验费合计", "技术合作费" and
-- "合计" (no method, count, price or factor).
CREATE TABLE ShouFei_new (
  GCSY    INTEGER NOT NULL,
  SF_SYXH INTEGER,
  SF_SYXM TEXT,
  SF_SYFF TEXT,
  SF_SHL  INTEGER,  -- specimens counted
  SF_XMJJ REAL,     -- unit price (元)
  SF_TZXS REAL,     -- adjustment factor as the price base holds it
  SF_XMZJ REAL      -- amount (元)
);
INSERT INTO ShouFei_new (GCSY, SF_SYXH, SF_SYXM, SF_SYFF, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ)
  SELECT GCSY, SF_XH, SF_SYXM, SF_SYFF, SF_SHL, SF_XMJJ, SF_TZXS, SF_XMZJ FROM ShouFei;
DROP TABLE ShouFei;
ALTER TABLE ShouFei_new RENAME TO ShouFei;
CREATE INDEX ShouFei_project ON ShouFei (GCSY, SF_SYXH);

-- Permeability: the coefficient of each kind (SYXM 水平 or 垂直), cm/s.
ALTER TABLE ShenTou RENAME COLUMN ST_STXS TO STXS;

-- Rock uniaxial compressive strength (MPa) by moisture state, per bedding
-- direction (CLZT), and the softening coefficient.
ALTER TABLE YSDZKY RENAME COLUMN DZKY_GZQD TO GZKYQD;
ALTER TABLE YSDZKY RENAME COLUMN DZKY_TRQD TO ZRKYQD;
ALTER TABLE YSDZKY RENAME COLUMN DZKY_BHQD TO BHKYQD;
ALTER TABLE YSDZKY ADD COLUMN DRKYQD REAL;  -- freeze-thawed
ALTER TABLE YSDZKY RENAME COLUMN DZKY_RHXS TO RHXS;

-- Expansive soil: free swell (%), swelling pressure (kPa), the three loads
-- (kPa) of the swell test under load with their swell ratios (%), and the
-- coefficient of linear shrinkage.
ALTER TABLE PengZhangTu RENAME COLUMN PZT_ZYPZL TO ZYPZL;
ALTER TABLE PengZhangTu RENAME COLUMN PZT_PZL TO PZ_PZL;
ALTER TABLE PengZhangTu ADD COLUMN PZ_YL1 REAL;
ALTER TABLE PengZhangTu ADD COLUMN PZ_YL2 REAL;
ALTER TABLE PengZhangTu ADD COLUMN PZ_YL3 REAL;
ALTER TABLE PengZhangTu RENAME COLUMN PZT_YHZPZL1 TO PZ_YLPZL1;
ALTER TABLE PengZhangTu RENAME COLUMN PZT_YHZPZL2 TO PZ_YLPZL2;
ALTER TABLE PengZhangTu RENAME COLUMN PZT_YHZPZL3 TO PZ_YLPZL3;
ALTER TABLE PengZhangTu RENAME COLUMN PZT_SSXS TO SS_SSXS;

-- Determinations of those tests, one row per reading (SYXH in the specimen).
CREATE TABLE ShenTouCST (   -- constant head
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  STXS REAL                 -- coefficient of permeability (cm/s)
);
CREATE INDEX ShenTouCST_key ON ShenTouCST (GCSY, ZKBH, SYBH);
CREATE TABLE ShenTouBST (   -- falling head
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  STXS REAL
);
CREATE INDEX ShenTouBST_key ON ShenTouBST (GCSY, ZKBH, SYBH);
CREATE TABLE YSDZKYRec (
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  HSZT TEXT,                -- 天然, 饱和, 烘干, 冻融
  CLZT TEXT,                -- 垂直或无层理, 水平
  KYQD REAL                 -- compressive strength (MPa)
);
CREATE INDEX YSDZKYRec_key ON YSDZKYRec (GCSY, ZKBH, SYBH);
CREATE TABLE PengZhangTuZYPZL (
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  ZYPZL REAL                -- free swell ratio (%)
);
CREATE INDEX PengZhangTuZYPZL_key ON PengZhangTuZYPZL (GCSY, ZKBH, SYBH);
CREATE TABLE PengZhangTuYHZPZL (
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  YLPZL REAL                -- swell ratio under load (%)
);
CREATE INDEX PengZhangTuYHZPZL_key ON PengZhangTuYHZPZL (GCSY, ZKBH, SYBH);
CREATE TABLE PengZhangTuPZL (
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  PZL REAL                  -- swelling pressure (kPa)
);
CREATE INDEX PengZhangTuPZL_key ON PengZhangTuPZL (GCSY, ZKBH, SYBH);
CREATE TABLE ShouSuoRec (
  GCSY INTEGER NOT NULL, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SYXH INTEGER,
  XSL REAL                  -- linear shrinkage (%)
);
CREATE INDEX ShouSuoRec_key ON ShouSuoRec (GCSY, ZKBH, SYBH);
