-- Expansive soil: the record tables of the free swell, swelling pressure,
-- swelling ratio under load and shrinkage tests get the columns their forms
-- enter and compute, and the summary row every result and stored curve. The
-- last earlier columns of the summary move into their new names and go.

-- Free swell: one row per determination of a specimen.
ALTER TABLE PengZhangTuZYPZL ADD COLUMN SNBH TEXT COLLATE NOCASE;
ALTER TABLE PengZhangTuZYPZL ADD COLUMN SFCY INTEGER DEFAULT -1;  -- takes part in the average
ALTER TABLE PengZhangTuZYPZL ADD COLUMN CSTJ REAL;                -- initial volume of the dry soil (mL)
ALTER TABLE PengZhangTuZYPZL ADD COLUMN PZTJ REAL;                -- volume after swelling (mL)
ALTER TABLE PengZhangTuZYPZL ADD COLUMN PJZ REAL;                 -- average of the included determinations (%)
ALTER TABLE PengZhangTuZYPZL ADD COLUMN PXC REAL;                 -- their parallel difference (%)

-- Swelling pressure: one row per specimen.
ALTER TABLE PengZhangTuPZL ADD COLUMN SNBH TEXT COLLATE NOCASE;
ALTER TABLE PengZhangTuPZL ADD COLUMN SFCY INTEGER DEFAULT -1;
ALTER TABLE PengZhangTuPZL ADD COLUMN PHHZ REAL;                  -- balance load (N)
ALTER TABLE PengZhangTuPZL ADD COLUMN SYMJ REAL;                  -- specimen area (cm²)

-- Swelling ratio under load: one row per specimen and pressure.
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN SJYL REAL;               -- pressure (kPa)
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN SFCY INTEGER DEFAULT -1; -- a point of the curve
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN SFBC INTEGER DEFAULT 0;  -- goes to the summary (at most three rows)
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN CSGD REAL;               -- initial height (mm)
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN SYDS REAL;               -- initial dial reading (0.01 mm)
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN PZDS REAL;               -- dial reading after swelling (0.01 mm)
ALTER TABLE PengZhangTuYHZPZL ADD COLUMN YQDS REAL;               -- apparatus deformation (0.01 mm)

-- Shrinkage: one row per reading of a specimen.
ALTER TABLE ShouSuoRec ADD COLUMN LBDS REAL;                      -- dial reading (0.01 mm)
ALTER TABLE ShouSuoRec ADD COLUMN SYZL REAL;                      -- specimen mass (g)
ALTER TABLE ShouSuoRec ADD COLUMN HSL REAL;                       -- moisture content (%)
ALTER TABLE ShouSuoRec ADD COLUMN SFCY INTEGER DEFAULT -1;        -- a point of the chart
ALTER TABLE ShouSuoRec ADD COLUMN SFNH INTEGER DEFAULT -1;        -- may take part in the line fit

-- The summary row.
ALTER TABLE PengZhangTu ADD COLUMN PZ_YQBH TEXT COLLATE NOCASE;  -- consolidometer of the swelling test
ALTER TABLE PengZhangTu ADD COLUMN PZ_YHZCtrlX TEXT;  -- swelling curve: control points x "%.0f"
ALTER TABLE PengZhangTu ADD COLUMN PZ_YHZCtrlY TEXT;  -- and y "%.1f"
ALTER TABLE PengZhangTu ADD COLUMN SS_TSL REAL;       -- volumetric shrinkage (%)
ALTER TABLE PengZhangTu ADD COLUMN SS_SX REAL;        -- shrinkage limit (%)
ALTER TABLE PengZhangTu ADD COLUMN SS_JQ REAL;        -- moisture at zero linear shrinkage of the fitted line (%)
ALTER TABLE PengZhangTu ADD COLUMN SS_LBDS TEXT;      -- initial dial reading (mm), as typed
ALTER TABLE PengZhangTu ADD COLUMN SS_GTZL TEXT;      -- dry soil mass (g), as typed
ALTER TABLE PengZhangTu ADD COLUMN SS_HGGD TEXT;      -- height of the oven-dried specimen (cm), as typed
ALTER TABLE PengZhangTu ADD COLUMN SS_HGZJ TEXT;      -- diameter of the oven-dried specimen (cm), as typed
ALTER TABLE PengZhangTu ADD COLUMN SS_JXHSL TEXT;     -- moisture threshold of the fit points (%), as typed
ALTER TABLE PengZhangTu ADD COLUMN SS_CtrlX TEXT;     -- shrinkage curve: control points x "%.1f"
ALTER TABLE PengZhangTu ADD COLUMN SS_CtrlY TEXT;     -- and the linear shrinkage "%.2f"
UPDATE PengZhangTu SET SS_SX = PZT_SXHSL;
ALTER TABLE PengZhangTu DROP COLUMN PZT_SXHSL;
ALTER TABLE PengZhangTu DROP COLUMN PZT_SYDATE;
ALTER TABLE PengZhangTu DROP COLUMN PZT_SYFZR;
ALTER TABLE PengZhangTu DROP COLUMN PZT_JSFZR;
ALTER TABLE PengZhangTu DROP COLUMN PZT_XHFZR;
