-- The investigation program's tables that the results program reads: its
-- projects, its boreholes (exploration points) and their water levels.
-- The laboratory enters them there; the results program reads the
-- participating boreholes of the project open in the main program.

CREATE TABLE x_GongCheng (
  GCSY    INTEGER PRIMARY KEY,
  GCBH    TEXT NOT NULL COLLATE NOCASE CHECK (length(GCBH) <= 20),
  GCMC    TEXT CHECK (GCMC IS NULL OR length(GCMC) <= 1023),
  PZBZ    INTEGER NOT NULL DEFAULT 0 CHECK (PZBZ BETWEEN 0 AND 65535),
  GCSJ    INTEGER NOT NULL DEFAULT 0 CHECK (GCSJ BETWEEN 0 AND 255),
  GCKCJD  TEXT CHECK (GCKCJD IS NULL OR length(GCKCJD) <= 50)
);

-- ZKSFCY 1 = the borehole takes part in the tables; ZKH/ZKV order them.
CREATE TABLE z_ZuanKong (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  ZKH     INTEGER DEFAULT 0,
  ZKV     INTEGER DEFAULT 0,
  ZKBG    REAL,
  ZKLX    TEXT,
  ZKX     REAL,
  ZKY     REAL,
  JZDD    TEXT,
  ZKLC    TEXT,
  ZKZJ    REAL,
  ZKTJSD  REAL,
  ZKSD    REAL,
  ZKKSRQ  TEXT,
  ZKZZRQ  TEXT,
  ZKSFCY  INTEGER NOT NULL DEFAULT 1,
  PRIMARY KEY (GCSY, ZKBH)
);

-- SWLX 1 = a stable water level; SWSD its depth in metres.
CREATE TABLE z_g_ShuiWei (
  GCSY    INTEGER NOT NULL,
  ZKBH    TEXT NOT NULL COLLATE NOCASE,
  SWLX    INTEGER NOT NULL DEFAULT 1,
  SWSD    REAL,
  SWCSRQ  TEXT
);
CREATE INDEX z_g_ShuiWei_ZKBH ON z_g_ShuiWei (GCSY, ZKBH);
