-- Project database: every specimen row carries an identity of its own
-- (SY_ID), a random 64-bit number the database gives the row when it is
-- made, whoever makes it, and that the row keeps for as long as it lives.
-- A program that watches the specimens another program changes tells a
-- renamed specimen (same identity, other key) from a deleted one and
-- another added in its place (SQLite gives the deleted row's rowid again,
-- and neither the rowid nor the row's version tells the two apart once the
-- new row has been updated).
--
-- A row brought in (a restore, a project import, an interface import, a
-- copy made in the sqlite3 shell) is a new row: it gets a new identity even
-- when its writer gives one, so that no row ever takes the identity of a
-- row some window still holds readings for.
--
-- Giving the identity is no change of the row: the row's version comes out
-- as its writer gave it (flipped and flipped back, so that the version
-- rule, which raises the version of an update that leaves it alone, does
-- not count it).

ALTER TABLE ShiYang ADD COLUMN SY_ID INTEGER;

UPDATE ShiYang SET SY_ID = random(), ROWVER = ~ROWVER;
UPDATE ShiYang SET ROWVER = ~ROWVER;

CREATE INDEX ShiYang_identity ON ShiYang (SY_ID);

CREATE TRIGGER ShiYang_identity_given AFTER INSERT ON ShiYang
BEGIN
  UPDATE ShiYang SET SY_ID = random(), ROWVER = ~ROWVER WHERE rowid = NEW.rowid;
  UPDATE ShiYang SET ROWVER = ~ROWVER WHERE rowid = NEW.rowid;
END;

-- The identity is never changed or taken away afterwards; the trigger
-- above changes it only while its own update flips the version.
CREATE TRIGGER ShiYang_identity_kept BEFORE UPDATE OF SY_ID ON ShiYang
WHEN NEW.SY_ID IS NOT OLD.SY_ID AND NOT (NEW.ROWVER IS ~OLD.ROWVER AND NEW.SY_ID IS NOT NULL)
BEGIN SELECT RAISE(ABORT, '试样的标识(SY_ID)由数据库在试样写入时给出,不能修改'); END;
