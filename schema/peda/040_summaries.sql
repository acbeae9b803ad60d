-- Project database: the summary tables of the tests of the other laboratory
-- areas (one row per specimen and test, created with its key when the test's
-- flag of the specimen is ticked), the results summary and the fee estimate.
-- Each summary row keeps the parallel-difference mark (_PXCD, -1 when the
-- result rests on more than one determination), the method (_SYFF), the test
-- date "Y-M-D" (_SYDATE) and the tester, calculator and checker
-- (_SYFZR, _JSFZR, _XHFZR).
-- Key columns compare without case; a specimen has at most one row per
-- summary (two for permeability and rock strength, one per direction).

-- Particle size: one row shared by sieving, hydrometer and pipette analysis.
-- KL800 … KL_5 are the percentages (%) of the eleven size groups coarser
-- than 0.5 mm, coarsest first; the finer groups follow.
CREATE TABLE KeFen (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  KL800     REAL,   -- each group is named by its lower bound (mm): >= 800
  KL400     REAL,   -- 400–800
  KL200     REAL,   -- 200–400
  KL60      REAL,   -- 60–200
  KL40      REAL,   -- 40–60
  KL20      REAL,   -- 20–40
  KL10      REAL,   -- 10–20
  KL5       REAL,   -- 5–10
  KL2       REAL,   -- 2–5
  KL1       REAL,   -- 1–2
  KL_5      REAL,   -- 0.5–1
  KL_25     REAL,   -- 0.25–0.5
  KL_075    REAL,   -- 0.075–0.25
  KL_05     REAL,   -- 0.05–0.075
  KL_005    REAL,   -- 0.005–0.05
  KL_0      REAL,   -- < 0.005
  KF_D60    REAL,
  KF_D30    REAL,
  KF_D10    REAL,
  KF_CU     REAL,   -- coefficient of uniformity
  KF_CC     REAL,   -- coefficient of curvature
  KF_TMC    TEXT,   -- soil name from the grading
  KF_PXCD   INTEGER,
  KF_SYFF   TEXT,
  KF_SYDATE TEXT,
  KF_SYFZR  TEXT COLLATE NOCASE,
  KF_JSFZR  TEXT COLLATE NOCASE,
  KF_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX KeFen_key ON KeFen (GCSY, ZKBH, SYBH);

-- Atterberg limits.
CREATE TABLE JieXianHanShuiLv (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  JXHS_YXZ    REAL,   -- liquid limit (%), 17 mm cone
  JXHS_YXZ10  REAL,   -- liquid limit (%), 10 mm cone
  JXHS_SXZ    REAL,   -- plastic limit (%)
  JXHS_SXZS   REAL,   -- plasticity index
  JXHS_YXZS   REAL,   -- liquidity index
  JXHS_CTPXC  REAL,   -- parallel difference of the thread-rolling plastic limit
  JXHS_ZJPXC  REAL,   -- parallel difference of the directly measured liquid limit
  JXHS_PXCD   INTEGER,
  JXHS_SYFF   TEXT,
  JXHS_SYDATE TEXT,
  JXHS_SYFZR  TEXT COLLATE NOCASE,
  JXHS_JSFZR  TEXT COLLATE NOCASE,
  JXHS_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX JieXianHanShuiLv_key ON JieXianHanShuiLv (GCSY, ZKBH, SYBH);

-- Consolidation.
CREATE TABLE GuJie (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  GJ_E0     REAL,   -- initial void ratio
  GJ_A12    REAL,   -- coefficient of compressibility 100–200 kPa (MPa-1)
  GJ_ES12   REAL,   -- constrained modulus 100–200 kPa (MPa)
  GJ_CC     REAL,   -- compression index
  GJ_CS     REAL,   -- swelling index
  GJ_PC     REAL,   -- preconsolidation pressure (kPa)
  GJ_CV     REAL,   -- coefficient of consolidation (cm2/s)
  GJ_SYFF   TEXT,
  GJ_SYDATE TEXT,
  GJ_SYFZR  TEXT COLLATE NOCASE,
  GJ_JSFZR  TEXT COLLATE NOCASE,
  GJ_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX GuJie_key ON GuJie (GCSY, ZKBH, SYBH);

-- Direct shear.
CREATE TABLE ZhiJian (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  ZJ_NJL    REAL,   -- cohesion c (kPa)
  ZJ_NMCJ   REAL,   -- angle of internal friction (°)
  ZJ_SYFF   TEXT,   -- 快剪, 固结快剪, 慢剪
  ZJ_SYDATE TEXT,
  ZJ_SYFZR  TEXT COLLATE NOCASE,
  ZJ_JSFZR  TEXT COLLATE NOCASE,
  ZJ_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ZhiJian_key ON ZhiJian (GCSY, ZKBH, SYBH);

-- Triaxial compression: one row shared by the UU, CU and CD tests.
CREATE TABLE SanZhou (
  GCSY       INTEGER NOT NULL,
  ZKBH       TEXT NOT NULL COLLATE NOCASE,
  SYBH       TEXT NOT NULL COLLATE NOCASE,
  SZ_UUC     REAL,   -- UU: cu (kPa)
  SZ_UUPHI   REAL,   -- UU: φu (°)
  SZ_CUC     REAL,   -- CU: ccu (kPa)
  SZ_CUPHI   REAL,   -- CU: φcu (°)
  SZ_CUCY    REAL,   -- CU: c' (kPa)
  SZ_CUPHIY  REAL,   -- CU: φ' (°)
  SZ_CDC     REAL,   -- CD: cd (kPa)
  SZ_CDPHI   REAL,   -- CD: φd (°)
  SZ_SYDATE  TEXT,
  SZ_SYFZR   TEXT COLLATE NOCASE,
  SZ_JSFZR   TEXT COLLATE NOCASE,
  SZ_XHFZR   TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX SanZhou_key ON SanZhou (GCSY, ZKBH, SYBH);

-- Compaction.
CREATE TABLE JSShiYan (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  JS_ZDGMD  REAL,   -- maximum dry density (g/cm3)
  JS_ZYHSL  REAL,   -- optimum moisture content (%)
  JS_SYFF   TEXT,   -- 轻型, 重型
  JS_SYDATE TEXT,
  JS_SYFZR  TEXT COLLATE NOCASE,
  JS_JSFZR  TEXT COLLATE NOCASE,
  JS_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX JSShiYan_key ON JSShiYan (GCSY, ZKBH, SYBH);

-- Unconfined compression.
CREATE TABLE WuCeKangYa (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  WCKY_YZQD   REAL,   -- strength of the undisturbed specimen qu (kPa)
  WCKY_CSQD   REAL,   -- strength of the remoulded specimen qu' (kPa)
  WCKY_LMD    REAL,   -- sensitivity St
  WCKY_SYDATE TEXT,
  WCKY_SYFZR  TEXT COLLATE NOCASE,
  WCKY_JSFZR  TEXT COLLATE NOCASE,
  WCKY_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX WuCeKangYa_key ON WuCeKangYa (GCSY, ZKBH, SYBH);

-- Loess collapsibility.
CREATE TABLE ShiXian (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  SX_SYYL   REAL,   -- test pressure of the collapse coefficient (kPa)
  SX_SXXS   REAL,   -- coefficient of collapsibility δs
  SX_ZZSXXS REAL,   -- coefficient of self-weight collapsibility δzs
  SX_RLXS   REAL,   -- coefficient of leaching deformation δwt
  SX_QSYL   REAL,   -- initial collapse pressure (kPa)
  SX_BHZZYL REAL,   -- saturated overburden pressure (kPa)
  SX_SYFF   TEXT,
  SX_SYDATE TEXT,
  SX_SYFZR  TEXT COLLATE NOCASE,
  SX_JSFZR  TEXT COLLATE NOCASE,
  SX_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ShiXian_key ON ShiXian (GCSY, ZKBH, SYBH);

-- Expansive soil: free swell, swell under load, swelling pressure, shrinkage.
CREATE TABLE PengZhangTu (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  PZT_ZYPZL   REAL,   -- free swell ratio δef (%)
  PZT_YHZPZL1 REAL,   -- swell ratio under the first marked load (%)
  PZT_YHZPZL2 REAL,
  PZT_YHZPZL3 REAL,
  PZT_PZL     REAL,   -- swelling pressure (kPa)
  PZT_SSXS    REAL,   -- coefficient of linear shrinkage λs
  PZT_SXHSL   REAL,   -- shrinkage limit (%)
  PZT_SYDATE  TEXT,
  PZT_SYFZR   TEXT COLLATE NOCASE,
  PZT_JSFZR   TEXT COLLATE NOCASE,
  PZT_XHFZR   TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX PengZhangTu_key ON PengZhangTu (GCSY, ZKBH, SYBH);

-- Permeability: two rows per specimen, the direction of flow in SYXM.
CREATE TABLE ShenTou (
  GCSY      INTEGER NOT NULL,
  ZKBH      TEXT NOT NULL COLLATE NOCASE,
  SYBH      TEXT NOT NULL COLLATE NOCASE,
  SYXM      TEXT NOT NULL,   -- 垂直, 水平
  ST_STXS   REAL,   -- coefficient of permeability k20 (cm/s)
  ST_SYFF   TEXT,   -- 常水头, 变水头
  ST_SYDATE TEXT,
  ST_SYFZR  TEXT COLLATE NOCASE,
  ST_JSFZR  TEXT COLLATE NOCASE,
  ST_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX ShenTou_key ON ShenTou (GCSY, ZKBH, SYBH, SYXM);

-- Rock uniaxial compressive strength: two rows per specimen, the loading
-- direction against the bedding in CLZT.
CREATE TABLE YSDZKY (
  GCSY        INTEGER NOT NULL,
  ZKBH        TEXT NOT NULL COLLATE NOCASE,
  SYBH        TEXT NOT NULL COLLATE NOCASE,
  CLZT        TEXT NOT NULL,   -- 垂直或无层理, 水平
  DZKY_GZQD   REAL,   -- dry strength (MPa)
  DZKY_TRQD   REAL,   -- natural strength (MPa)
  DZKY_BHQD   REAL,   -- saturated strength (MPa)
  DZKY_RHXS   REAL,   -- softening coefficient
  DZKY_SYDATE TEXT,
  DZKY_SYFZR  TEXT COLLATE NOCASE,
  DZKY_JSFZR  TEXT COLLATE NOCASE,
  DZKY_XHFZR  TEXT COLLATE NOCASE
);
CREATE UNIQUE INDEX YSDZKY_key ON YSDZKY (GCSY, ZKBH, SYBH, CLZT);

-- Results summary, generated by the results program: one row per specimen.
CREATE TABLE ShiYangHZ (
  GCSY     INTEGER NOT NULL,
  ZKBH     TEXT COLLATE NOCASE,
  SYBH     TEXT COLLATE NOCASE,
  SNBH     TEXT COLLATE NOCASE,
  SYSD     REAL,
  TCBH     TEXT,
  SY_YTLM  TEXT,
  HZ_HSL   REAL,   -- moisture content w (%)
  HZ_MD    REAL,   -- density ρ (g/cm3)
  HZ_GMD   REAL,   -- dry density ρd (g/cm3)
  HZ_BZ    REAL,   -- specific gravity Gs
  HZ_KXB   REAL,   -- void ratio e
  HZ_BHD   REAL,   -- degree of saturation Sr (%)
  HZ_YX    REAL,   -- liquid limit wL (%)
  HZ_SX    REAL,   -- plastic limit wP (%)
  HZ_SXZS  REAL,   -- plasticity index Ip
  HZ_YXZS  REAL,   -- liquidity index IL
  HZ_YSXS  REAL,   -- a1-2 (MPa-1)
  HZ_YSML  REAL,   -- Es1-2 (MPa)
  HZ_NJL   REAL,   -- cohesion c (kPa)
  HZ_NMCJ  REAL,   -- friction angle φ (°)
  HZ_BZHU  TEXT
);
CREATE INDEX ShiYangHZ_key ON ShiYangHZ (GCSY, ZKBH, SYBH);

-- Fee estimate of a project: one row per test item, then the three total
-- rows "土工试验费合计", "技术合作费" and "合计".
CREATE TABLE ShouFei (
  GCSY    INTEGER NOT NULL,
  SF_XH   INTEGER,
  SF_SYXM TEXT,
  SF_SYFF TEXT,
  SF_JFDW TEXT,
  SF_SHL  REAL,   -- quantity
  SF_XMJJ REAL,   -- unit price (元)
  SF_TZXS REAL,   -- adjustment coefficient
  SF_XMZJ REAL,   -- item total (元)
  SF_BZ   TEXT
);
CREATE INDEX ShouFei_project ON ShouFei (GCSY, SF_XH);
