-- Configuration database: the marks of the technician's values in the
-- results summary (ShiYangHZXG in the project database) travel with a
-- project's backups and restores beside the summary they mark. They are no
-- grid of this program, so the row names no fields.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, HFSJYXJ) VALUES
  ('ShiYangHZXG', 0, '试验成果汇总(修改标记)', 0, 40);
