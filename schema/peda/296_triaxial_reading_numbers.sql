-- Project database: a triaxial shear reading is known by its number within
-- its confining pressure, as the record grids order and check them (confining
-- pressure, then number) and as interface files number them. Numbers that
-- run through the specimen stay valid under this key.

DROP INDEX IF EXISTS SanZouNgjNpsJq_key;
CREATE UNIQUE INDEX SanZouNgjNpsJq_key ON SanZouNgjNpsJq (GCSY, ZKBH, SYBH, SZ_JQ_WY, SYXH);
DROP INDEX IF EXISTS SanZouGjNpsJq_key;
CREATE UNIQUE INDEX SanZouGjNpsJq_key ON SanZouGjNpsJq (GCSY, ZKBH, SYBH, SZ_JQ_WY, SYXH);
DROP INDEX IF EXISTS SanZouGjPsJq_key;
CREATE UNIQUE INDEX SanZouGjPsJq_key ON SanZouGjPsJq (GCSY, ZKBH, SYBH, SZ_JQ_WY, SYXH);
