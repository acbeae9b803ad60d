-- Project database: REPLACE through a specimen's key keeps the chain as
-- REPLACE through its rowid does. A row written over the key another
-- specimen of the project holds (INSERT OR REPLACE or REPLACE INTO without
-- a rowid, UPDATE OR REPLACE of a borehole or specimen number, an UPSERT
-- onto the key) would make SQLite remove that specimen without its delete
-- rules (no delete trigger fires for it unless recursive triggers are on),
-- and the rename rule, carrying the statement's OR REPLACE into its own
-- updates, would lay the renamed specimen's test rows over the removed
-- one's or beside them. The rules below run before the insert or the update,
-- before SQLite looks for the conflict, and refuse it whatever the
-- statement's conflict clause and the connection's settings.
-- A plain INSERT or UPDATE onto a key in use failed before as well; it now
-- names why. Rows kept apart (GCSY <= 0) hold no key of a project.

CREATE TRIGGER ShiYang_chain_replace_key BEFORE INSERT ON ShiYang
WHEN NEW.GCSY > 0 AND EXISTS (SELECT 1 FROM ShiYang s WHERE s.GCSY = NEW.GCSY AND s.ZKBH = NEW.ZKBH AND s.SYBH = NEW.SYBH)
BEGIN SELECT RAISE(ABORT, '试样基本数据中已有该钻孔编号和试样编号的试样，不能再写入或用另一行覆盖它(同一工程中钻孔编号和试样编号不能重复)'); END;

CREATE TRIGGER ShiYang_chain_rekey_onto_key BEFORE UPDATE OF GCSY, ZKBH, SYBH ON ShiYang
WHEN NEW.GCSY > 0 AND EXISTS (SELECT 1 FROM ShiYang s WHERE s.GCSY = NEW.GCSY AND s.ZKBH = NEW.ZKBH AND s.SYBH = NEW.SYBH
                              AND s.rowid <> OLD.rowid)
BEGIN SELECT RAISE(ABORT, '试样基本数据中已有该钻孔编号和试样编号的试样，不能把另一个试样改为该编号，否则它将被覆盖、试验数据被合并'); END;
