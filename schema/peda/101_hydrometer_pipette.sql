-- Project database: the hydrometer and pipette analyses of the fine fraction.
--
-- KeFenMDJ: the header of a specimen's hydrometer analysis. KFMDJ_0075XS
-- set: the soil taken includes grains above 0.075 mm, so the < 2 mm pair
-- (KFMDJ_LJ2HL, KFMDJ_LJ2ZL) applies, else the < 0.075 mm pair. KF_CtrlX and
-- KF_CtrlY hold the adjusted grading curve as KeFenSX does.
CREATE TABLE KeFenMDJ (
  GCSY           INTEGER NOT NULL,
  ZKBH           TEXT NOT NULL COLLATE NOCASE,
  SYBH           TEXT NOT NULL COLLATE NOCASE,
  KFMDJ_0075XS   INTEGER,
  KFMDJ_LJ0075HL REAL,                 -- percent finer than 0.075 mm of the total soil
  KFMDJ_LJ2HL    REAL,                 -- percent finer than 2 mm of the total soil
  KFMDJ_LJ0075ZL REAL,                 -- dry mass < 0.075 mm taken (g)
  KFMDJ_LJ2ZL    REAL,                 -- dry mass < 2 mm taken (g)
  KFMDJ_FSJJZZ   REAL,                 -- dispersant correction
  KFMDJ_BZJZZ    REAL,                 -- specific-gravity correction of the hydrometer
  KFMDJ_TLBZ     REAL,                 -- grain specific gravity
  KFMDJ_FGHSL    REAL,                 -- moisture of the air-dried soil (%)
  KFMDJ_MDJBH    TEXT COLLATE NOCASE,  -- hydrometer number
  KFMDJ_LTBH     TEXT COLLATE NOCASE,  -- cylinder number
  KFMDJ_SPBH     TEXT COLLATE NOCASE,  -- flask number
  KFMDJ_SYFZR    TEXT COLLATE NOCASE,
  KFMDJ_JSFZR    TEXT COLLATE NOCASE,
  KFMDJ_XHFZR    TEXT COLLATE NOCASE,
  KFMDJ_SYDATE   TEXT,
  KF_CtrlX       TEXT,
  KF_CtrlY       TEXT,
  KFMDJ_HYL      REAL,                 -- salt content, read by the results program
  KFMDJ_WYMJZZ   REAL                  -- meniscus correction of the header, read by the results program
);
CREATE UNIQUE INDEX KeFenMDJ_key ON KeFenMDJ (GCSY, ZKBH, SYBH);

-- KeFenMDJRec: one reading of a specimen's hydrometer analysis.
CREATE TABLE KeFenMDJRec (
  GCSY                INTEGER NOT NULL,
  ZKBH                TEXT COLLATE NOCASE,
  SYBH                TEXT COLLATE NOCASE,
  KFMDJ_XCSJ          REAL,   -- settling time (min)
  KFMDJ_XYWD          REAL,   -- suspension temperature (°C)
  KFMDJ_MDJDS         REAL,   -- hydrometer reading
  KFMDJ_WYMJZZ        REAL,   -- meniscus correction
  KFMDJ_WDJZZ         REAL,   -- temperature correction
  KFMDJ_TLLJ          REAL,   -- effective settling depth (cm)
  KFMDJ_TLZJ          REAL,   -- grain diameter (mm)
  KFMDJ_LTKJTZLBFS    REAL,   -- percent finer of the soil taken
  KFMDJ_LTKJTZLBFSSUM REAL,   -- percent finer of the total soil
  KFMDJ_SYCY          INTEGER NOT NULL DEFAULT -1
);
CREATE INDEX KeFenMDJRec_specimen ON KeFenMDJRec (GCSY, ZKBH, SYBH);

-- KeFenYYG: the header of a specimen's pipette analysis.
CREATE TABLE KeFenYYG (
  GCSY           INTEGER NOT NULL,
  ZKBH           TEXT NOT NULL COLLATE NOCASE,
  SYBH           TEXT NOT NULL COLLATE NOCASE,
  KFYYG_0075XS   INTEGER,
  KFYYG_LJ0075HL REAL,
  KFYYG_LJ2HL    REAL,
  KFYYG_LJ0075ZL REAL,
  KFYYG_LJ2ZL    REAL,
  KFYYG_XGTJ     REAL,                 -- pipette volume (mL)
  KFYYG_SJPBH    TEXT COLLATE NOCASE,  -- flask number
  KFYYG_SBBH     TEXT COLLATE NOCASE,  -- beaker number
  KFYYG_LTBH     TEXT COLLATE NOCASE,  -- cylinder number
  KFYYG_SYFZR    TEXT COLLATE NOCASE,
  KFYYG_JSFZR    TEXT COLLATE NOCASE,
  KFYYG_XHFZR    TEXT COLLATE NOCASE,
  KFYYG_SYDATE   TEXT,
  KF_CtrlX       TEXT,
  KF_CtrlY       TEXT
);
CREATE UNIQUE INDEX KeFenYYG_key ON KeFenYYG (GCSY, ZKBH, SYBH);

-- KeFenYYGRec: one grain size of a specimen's pipette analysis.
CREATE TABLE KeFenYYGRec (
  GCSY                INTEGER NOT NULL,
  ZKBH                TEXT COLLATE NOCASE,
  SYBH                TEXT COLLATE NOCASE,
  KFYYG_TLZJ          REAL,                 -- grain size (mm)
  KFYYG_XQTJ          REAL,                 -- pipetted volume (mL)
  KFYYG_BBH           TEXT COLLATE NOCASE,  -- beaker number
  KFYYG_BZL           REAL,                 -- beaker mass (g)
  KFYYG_BTZL          REAL,                 -- beaker and dry residue (g)
  KFYYG_XGNZL         REAL,                 -- dry residue in the pipetted volume (g)
  KFYYG_LTTZL         REAL,                 -- mass finer in the 1000 mL suspension (g)
  KFYYG_LTKJTZLBFS    REAL,
  KFYYG_LTKJTZLBFSSUM REAL,
  KFYYG_SYCY          INTEGER NOT NULL DEFAULT -1
);
CREATE INDEX KeFenYYGRec_specimen ON KeFenYYGRec (GCSY, ZKBH, SYBH);
