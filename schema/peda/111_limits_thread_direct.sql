-- Project database: the plastic limit by thread rolling and the liquid limit
-- by direct measurement. One row per determination (a tin of rolled threads,
-- or of soil at the liquid limit), numbered by SYXH within the specimen, with
-- the participation flag (-1 counts in the specimen's average); the
-- specimen's average (_PJZ) and parallel difference (_PXC) are repeated in
-- each of its rows. The results go to JieXianHanShuiLv (JXHS_SXZ_CT with
-- JXHS_CTPXC, JXHS_YXZ_ZJ with JXHS_ZJPXC).
CREATE TABLE JieXianCTRec (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT COLLATE NOCASE,
  SYBH    TEXT COLLATE NOCASE,
  SNBH    TEXT COLLATE NOCASE,
  SYXH    INTEGER,
  CT_SYCY INTEGER NOT NULL DEFAULT -1,
  CT_HBH  TEXT COLLATE NOCASE,  -- tin number (LVHE)
  CT_HZL  REAL,
  CT_HZST REAL,
  CT_HZGT REAL,
  CT_STZL REAL,
  CT_GTZL REAL,
  CT_HSL  REAL,
  CT_PJZ  REAL,
  CT_PXC  REAL
);
CREATE UNIQUE INDEX JieXianCTRec_key ON JieXianCTRec (GCSY, ZKBH, SYBH, SYXH);

CREATE TABLE JieXianZJRec (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT COLLATE NOCASE,
  SYBH    TEXT COLLATE NOCASE,
  SNBH    TEXT COLLATE NOCASE,
  SYXH    INTEGER,
  ZJ_SYCY INTEGER NOT NULL DEFAULT -1,
  ZJ_HBH  TEXT COLLATE NOCASE,
  ZJ_HZL  REAL,
  ZJ_HZST REAL,
  ZJ_HZGT REAL,
  ZJ_STZL REAL,
  ZJ_GTZL REAL,
  ZJ_HSL  REAL,
  ZJ_PJZ  REAL,
  ZJ_PXC  REAL
);
CREATE UNIQUE INDEX JieXianZJRec_key ON JieXianZJRec (GCSY, ZKBH, SYBH, SYXH);
