-- Project database: REPLACE keeps the chain project -> specimen -> test
-- rows too. A row that REPLACE removes to make room for another (INSERT OR
-- REPLACE, REPLACE INTO, UPDATE OR REPLACE over a rowid or a unique key)
-- goes without its delete rules, since SQLite fires no delete trigger for it
-- unless recursive triggers are on; a rule before the insert or the update
-- sees it coming and refuses it:
--   a specimen row is never replaced (its test rows would stay under a key
--   no specimen has, and a specimen typed later under that number would
--   inherit them);
--   a project that still holds specimens is never replaced by another row,
--   as it is never deleted; the same project again (its number and its
--   number in the table alike, as INSERT OR IGNORE writes to make sure it
--   is there) passes.
-- A plain INSERT over an existing specimen row fails either way; it now names why.

CREATE TRIGGER ShiYang_chain_replace BEFORE INSERT ON ShiYang
WHEN EXISTS (SELECT 1 FROM ShiYang s WHERE s.rowid = NEW.rowid)
BEGIN SELECT RAISE(ABORT, '试样基本数据中已有该行号的试样，不能用另一行覆盖它，否则它的试验数据将失去所属试样'); END;

CREATE TRIGGER ShiYang_chain_replace_rowid BEFORE UPDATE ON ShiYang
WHEN NEW.rowid IS NOT OLD.rowid AND EXISTS (SELECT 1 FROM ShiYang s WHERE s.rowid = NEW.rowid)
BEGIN SELECT RAISE(ABORT, '试样基本数据中已有该行号的试样，不能把另一行改为该行号，否则它的试验数据将失去所属试样'); END;

CREATE TRIGGER GongCheng_chain_replace BEFORE INSERT ON GongCheng
WHEN EXISTS (SELECT 1 FROM GongCheng p WHERE (p.GCSY = NEW.GCSY OR p.GCBH = NEW.GCBH)
             AND NOT (p.GCSY = NEW.GCSY AND p.GCBH = NEW.GCBH)
             AND EXISTS (SELECT 1 FROM ShiYang s WHERE s.GCSY = p.GCSY))
BEGIN SELECT RAISE(ABORT, '工程表中已有该序号或该工程编号的工程，它还有试样，不能用另一行覆盖它'); END;

CREATE TRIGGER GongCheng_chain_replace_key BEFORE UPDATE OF GCSY, GCBH ON GongCheng
WHEN EXISTS (SELECT 1 FROM GongCheng p WHERE p.GCSY IS NOT OLD.GCSY AND (p.GCSY = NEW.GCSY OR p.GCBH = NEW.GCBH)
             AND EXISTS (SELECT 1 FROM ShiYang s WHERE s.GCSY = p.GCSY))
BEGIN SELECT RAISE(ABORT, '工程表中已有该序号或该工程编号的工程，它还有试样，不能把另一个工程改为它'); END;
