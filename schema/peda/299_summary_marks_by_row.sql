-- Project database: the marks of the technician's values in the results
-- summary (ShiYangHZXG) are kept one row per specimen, summary table and
-- write, XG_ZD listing the columns written, separated by ','; a bulk import
-- writes one row a line instead of one a value. A row with no specimen and
-- no table (XG_BM '') says the project's marks are kept since its summary
-- was made: a project without it (summarised or written back before marks
-- were kept) knows none, and its marks start with the next regeneration or
-- import. Marks kept so far are folded into the new rows.
CREATE TABLE ShiYangHZXG_byrow (
  GCSY   INTEGER NOT NULL,
  ZKBH   TEXT NOT NULL COLLATE NOCASE,
  SYBH   TEXT NOT NULL COLLATE NOCASE,
  XG_BM  TEXT NOT NULL COLLATE NOCASE,  -- ShiYangHZ, ShiYangHZ2; '' the project's marks are kept
  XG_ZD  TEXT NOT NULL COLLATE NOCASE   -- the columns written, separated by ','
);
INSERT INTO ShiYangHZXG_byrow (GCSY, ZKBH, SYBH, XG_BM, XG_ZD)
  SELECT GCSY, ZKBH, SYBH, XG_BM, group_concat(XG_ZD, ',') FROM ShiYangHZXG GROUP BY GCSY, ZKBH, SYBH, XG_BM;
DROP TABLE ShiYangHZXG;
ALTER TABLE ShiYangHZXG_byrow RENAME TO ShiYangHZXG;
CREATE INDEX ShiYangHZXG_key ON ShiYangHZXG (GCSY, ZKBH, SYBH);
