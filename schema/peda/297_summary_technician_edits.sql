-- Project database: the values of the results summary a technician wrote
-- into it (edited in the summary table and written back, or imported from
-- another program), one row per specimen, summary table and column. A
-- regeneration replaces them with the forms' results: its question lists
-- these apart from results the forms changed since. The rows follow their
-- specimen when it is renamed or deleted, and go with a regeneration.
CREATE TABLE ShiYangHZXG (
  GCSY   INTEGER NOT NULL,
  ZKBH   TEXT NOT NULL COLLATE NOCASE,
  SYBH   TEXT NOT NULL COLLATE NOCASE,
  XG_BM  TEXT NOT NULL COLLATE NOCASE,  -- ShiYangHZ or ShiYangHZ2
  XG_ZD  TEXT NOT NULL COLLATE NOCASE,  -- the column written
  PRIMARY KEY (GCSY, ZKBH, SYBH, XG_BM, XG_ZD)
);
