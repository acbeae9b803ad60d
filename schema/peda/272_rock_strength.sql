-- Rock uniaxial compressive strength. Each determination of a specimen is one
-- row of YSDZKYRec, numbered within the specimen (SYXH): bedding and moisture
-- state, diameter and failure load as typed, area and strength as computed,
-- whether it takes part in its group's average, and that average and the
-- parallel difference as last written. A group is one specimen's rows of equal
-- bedding and moisture state. YSDZKY keeps, per specimen and bedding state,
-- the group average of each moisture state and the softening coefficient;
-- its date and staff columns are not kept.

CREATE TABLE YSDZKYRec_new (
  GCSY INTEGER NOT NULL,
  ZKBH TEXT NOT NULL COLLATE NOCASE,
  SYBH TEXT NOT NULL COLLATE NOCASE,
  SYXH INTEGER,                          -- 1, 2, … within the specimen
  SNBH TEXT COLLATE NOCASE,              -- the specimen's lab number
  CLZT TEXT DEFAULT '垂直或无层理',      -- bedding: 垂直或无层理, 水平
  HSZT TEXT DEFAULT '天然',              -- moisture: 天然, 饱和, 烘干, 冻融
  JMZJ REAL,                             -- diameter (mm)
  JMMJ REAL,                             -- section area (mm²)
  PHHZ REAL,                             -- failure load (kN)
  KYQD REAL,                             -- uniaxial compressive strength (MPa)
  SFCY INTEGER DEFAULT -1,               -- takes part in the group's average
  PJZ REAL,                              -- group average (MPa)
  PXC REAL                               -- group parallel difference (MPa)
);
-- Rows kept; a specimen's numbers are made unique in their stored order
-- (rows already numbered 1, 2, … keep their numbers).
INSERT INTO YSDZKYRec_new (GCSY, ZKBH, SYBH, SYXH, CLZT, HSZT, KYQD)
  SELECT GCSY, coalesce(ZKBH, ''), coalesce(SYBH, ''),
         row_number() OVER (PARTITION BY GCSY, ZKBH, SYBH ORDER BY SYXH IS NULL, SYXH, rowid),
         CLZT, HSZT, KYQD
  FROM YSDZKYRec;
DROP TABLE YSDZKYRec;
ALTER TABLE YSDZKYRec_new RENAME TO YSDZKYRec;
CREATE UNIQUE INDEX YSDZKYRec_key ON YSDZKYRec (GCSY, ZKBH, SYBH, SYXH);
UPDATE YSDZKYRec SET SNBH = (SELECT s.SNBH FROM ShiYang s
                             WHERE s.GCSY = YSDZKYRec.GCSY AND s.ZKBH = YSDZKYRec.ZKBH AND s.SYBH = YSDZKYRec.SYBH);

CREATE TABLE YSDZKY_new (
  GCSY   INTEGER NOT NULL,
  ZKBH   TEXT NOT NULL COLLATE NOCASE,
  SYBH   TEXT NOT NULL COLLATE NOCASE,
  CLZT   TEXT NOT NULL,   -- 垂直或无层理, 水平
  BHKYQD REAL,            -- saturated strength (MPa)
  ZRKYQD REAL,            -- natural strength (MPa)
  GZKYQD REAL,            -- oven-dried strength (MPa)
  DRKYQD REAL,            -- strength after freezing and thawing (MPa)
  RHXS   REAL             -- softening coefficient, saturated / oven-dried
);
INSERT INTO YSDZKY_new (GCSY, ZKBH, SYBH, CLZT, BHKYQD, ZRKYQD, GZKYQD, DRKYQD, RHXS)
  SELECT GCSY, ZKBH, SYBH, CLZT, BHKYQD, ZRKYQD, GZKYQD, DRKYQD, RHXS FROM YSDZKY;
DROP TABLE YSDZKY;
ALTER TABLE YSDZKY_new RENAME TO YSDZKY;
CREATE UNIQUE INDEX YSDZKY_key ON YSDZKY (GCSY, ZKBH, SYBH, CLZT);
