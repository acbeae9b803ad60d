-- Configuration database: every project table that holds a project's rows
-- travels with its backups, restores and imports (HFSJYXJ > 0). These had
-- no table dictionary row: the triaxial settings of a specimen (ring
-- coefficient, shear rate), the second summary table (values written back
-- from the summary and imported ones) and the investigation program's
-- tables of the project (its project row, boreholes, strata, water levels
-- and in-situ tests). They are not grids of this program, so their rows
-- name no fields; the order puts the investigation's project row and
-- boreholes right after the project, the rest beside their kin.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, HFSJYXJ) VALUES
  ('x_GongCheng',   0, '勘察工程',           0, 3),
  ('z_ZuanKong',    0, '勘探点(钻孔)',        0, 4),
  ('z_g_TuCeng',    0, '勘探点土层',          0, 5),
  ('z_g_ShuiWei',   0, '勘探点水位',          0, 6),
  ('z_y_JingTan',   0, '静力触探',           0, 7),
  ('z_y_DongTan',   0, '动力触探',           0, 8),
  ('z_y_BiaoGuan',  0, '标准贯入',           0, 9),
  ('z_y_BoSu',      0, '波速测试',           0, 9),
  ('ShiYangHZ2',    0, '试验成果汇总(二)',     0, 40),
  ('SanZouRec',     0, '三轴试验设置',         0, 130);
