-- Two more things a column can be, and the columns that are them.
--   key    the row's place in the project, given by the program: the project
--          (GCSY), the specimen's borehole and number (ZKBH, SYBH) in every
--          table but the specimen table, where they are typed, and the
--          determination's number the program gives a new record (SYXH and
--          its kin). Never typed, never a stop, whatever the shown fields.
--   table  as before, now also for every other column a form fills from a
--          configuration table (the beaker of the pipette test, the area the
--          direct-shear ring gives, the mould and the tins of compaction).
-- SQLite keeps the allowed roles in the table's definition, so the table is
-- made again with the new list and its rows carried over.
CREATE TABLE ZIDUANROLE_330 (
  ZD_INTABLE   TEXT NOT NULL COLLATE NOCASE,
  ZD_FIELD     TEXT NOT NULL COLLATE NOCASE,
  ZD_ROLE      TEXT NOT NULL CHECK (ZD_ROLE IN ('reading', 'table', 'rows', 'computed', 'key')),
  ZD_TYPING    TEXT CHECK ((ZD_ROLE = 'computed' AND ZD_TYPING IN ('locked', 'typed', 'input', 'form')) OR (ZD_ROLE <> 'computed' AND ZD_TYPING IS NULL)),
  ZD_PASSEMPTY INTEGER NOT NULL DEFAULT 0 CHECK (ZD_PASSEMPTY IN (0, -1)),
  PRIMARY KEY (ZD_INTABLE, ZD_FIELD)
);
INSERT INTO ZIDUANROLE_330 (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY)
  SELECT ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY FROM ZIDUANROLE;
DROP TABLE ZIDUANROLE;
ALTER TABLE ZIDUANROLE_330 RENAME TO ZIDUANROLE;

-- The project's id, in every table that carries it.
UPDATE ZIDUANROLE SET ZD_ROLE = 'key', ZD_TYPING = NULL, ZD_PASSEMPTY = 0 WHERE ZD_FIELD = 'GCSY';

-- The specimen's key wherever a row belongs to a specimen.
UPDATE ZIDUANROLE SET ZD_ROLE = 'key', ZD_TYPING = NULL, ZD_PASSEMPTY = 0
  WHERE ZD_FIELD IN ('ZKBH', 'SYBH') AND ZD_INTABLE <> 'ShiYang';

-- The numbers the forms give their determinations.
UPDATE ZIDUANROLE SET ZD_ROLE = 'key', ZD_TYPING = NULL, ZD_PASSEMPTY = 0
  WHERE (ZD_INTABLE, ZD_FIELD) IN (VALUES
    ('BiZhongBZPRec', 'SYXH'), ('GuJieHSLRec', 'SYXH'), ('GuJieMDRec', 'SYXH'), ('HanShuiLvHGRec', 'SYXH'),
    ('JieXianCTRec', 'SYXH'), ('JieXianDSYRec', 'SYXH'), ('JieXianLHCDRec', 'SYXH'), ('JieXianZJRec', 'SYXH'),
    ('JsGmdRec', 'SYXH'), ('JsHslRec', 'SYXH'), ('MiDuHDRec', 'SYXH'), ('PengZhangTuZYPZL', 'SYXH'),
    ('SanZouGjNpsJq', 'SYXH'), ('SanZouGjPsJq', 'SYXH'), ('SanZouNgjNpsJq', 'SYXH'), ('ShenTouBST', 'SYXH'),
    ('ShenTouCST', 'SYXH'), ('ShouSuoRec', 'SYXH'), ('WuCeKangYaRec', 'SYXH'), ('XDMaxMiDu', 'MAXXDMD_SYXH'),
    ('XDMinMiDu', 'MINXDMD_SYXH'), ('YouJiZhiHXRec', 'SYXH'), ('YouJiZhiZSRec', 'SYXH'), ('YSDZKYRec', 'SYXH'),
    ('ZhiJianGujieRec', 'ZJ_SYXH'), ('ZhiJianHslRec', 'ZJ_SYXH'), ('ZhiJianRec', 'ZJ_SYXH'));

-- The beaker's mass comes from the beaker table once its number is typed:
-- passed where the table gave it, typed where the beaker is not there.
UPDATE ZIDUANROLE SET ZD_ROLE = 'table', ZD_TYPING = NULL, ZD_PASSEMPTY = 0
  WHERE ZD_INTABLE = 'KeFenYYGRec' AND ZD_FIELD = 'KFYYG_BZL';

-- The keys some grids list without a dictionary row (the project's id of the
-- summaries, quick entry and the fee table, the specimen of the particle-size
-- summaries): shown with 定制显示字段 they were typed into like a reading.
WITH keyfield(t, f, caption, width, help, point) AS (VALUES
    ('JieXianHanShuiLv', 'GCSY', '工程序号', 60.0, NULL, 0), ('ShouFei', 'GCSY', '工程序号', 60.0, NULL, 0),
    ('QuickInput', 'GCSY', '工程序号', 60.0, NULL, 0), ('KeFenSX', 'GCSY', '工程序号', 60.0, NULL, 0),
    ('KeFenMDJ', 'GCSY', '工程序号', 60.0, NULL, 0), ('KeFenYYG', 'GCSY', '工程序号', 60.0, NULL, 0),
    ('KeFenSX', 'ZKBH', '钻孔编号', 64.0, '钻孔(探井)编号', -1), ('KeFenSX', 'SYBH', '试样编号', 60.0, '钻孔中的取样编号', -1),
    ('KeFenMDJ', 'ZKBH', '钻孔编号', 64.0, '钻孔(探井)编号', -1), ('KeFenMDJ', 'SYBH', '试样编号', 60.0, '钻孔中的取样编号', -1),
    ('KeFenYYG', 'ZKBH', '钻孔编号', 64.0, '钻孔(探井)编号', -1), ('KeFenYYG', 'SYBH', '试样编号', 60.0, '钻孔中的取样编号', -1))
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, PZBZ, ZD_CAPTION, ZD_WIDTH, ZD_HELP, ZD_POINT)
  SELECT k.t, k.f, s.PZBZ, k.caption, k.width, k.help, k.point
  FROM keyfield k, (SELECT DISTINCT PZBZ FROM ZIDUAN) s
  WHERE NOT EXISTS (SELECT 1 FROM ZIDUAN z WHERE z.ZD_INTABLE = k.t AND z.ZD_FIELD = k.f AND z.PZBZ = s.PZBZ);
INSERT OR IGNORE INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE)
  SELECT DISTINCT ZD_INTABLE, ZD_FIELD, 'key' FROM ZIDUAN
  WHERE (ZD_FIELD = 'GCSY' OR (ZD_FIELD IN ('ZKBH', 'SYBH') AND ZD_INTABLE <> 'ShiYang'))
    AND ZD_INTABLE IN ('JieXianHanShuiLv', 'ShouFei', 'QuickInput', 'KeFenSX', 'KeFenMDJ', 'KeFenYYG');

-- What the direct-shear ring gives (the specimen's area) and what compaction
-- takes from the mould table (its mass and volume) and the tin table.
UPDATE ZIDUANROLE SET ZD_ROLE = 'table', ZD_TYPING = NULL, ZD_PASSEMPTY = 0
  WHERE (ZD_INTABLE, ZD_FIELD) IN (VALUES ('ZhiJianRec', 'ZJ_SYMJ'), ('JsGmdRec', 'JSGMD_TZ'), ('JsGmdRec', 'JSGMD_TTJ'),
                                          ('JsHslRec', 'JSHSL_HZL1'), ('JsHslRec', 'JSHSL_HZL2'));
