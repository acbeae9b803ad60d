-- Configuration database: the results summary shows the grain-size groups
-- of fixed ranges (ShiYangHZ.KLZ…) instead of the stored fractions, whose
-- ranges depend on the sieves and readings of each specimen.

UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,KXD,BHD,ZLMD,SYYX,SYSX,SYSXZS,YXZS,KLZ60,KLZ20,KLZ5,KLZ2,KLZ_5,KLZ_25,KLZ_075,KLZ_005,KLZ0,KLZXL,KLBJXS,KLQLXS,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,ZJMJNJL,ZJMJMCJ,SZNGJNPSL,SZNGJNPSJ,SZGJBPSL,SZGJBPSJ,YZWCKYQD,YJZHL,QYSNDM',
  FIELDS_XS = 'ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,KXD,BHD,ZLMD,SYYX,SYSX,SYSXZS,YXZS,KLZ60,KLZ20,KLZ5,KLZ2,KLZ_5,KLZ_25,KLZ_075,KLZ_005,KLZ0,KLZXL,KLBJXS,KLQLXS,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,ZJMJNJL,ZJMJMCJ,SZNGJNPSL,SZNGJNPSJ,SZGJBPSL,SZGJBPSJ,YZWCKYQD,YJZHL,QYSNDM'
  WHERE NAME = 'ShiYangHZ';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'ShiYangHZ' AND ZD_FIELD IN ('KL60', 'KL20', 'KL2', 'KL_5', 'KL_25', 'KL_075', 'KL_005', 'KL0');
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_HELP) VALUES
  ('ShiYangHZ', 'KLZ60', '颗粒组成>60mm(%)', 110, 1, '大于60mm颗粒的质量百分数'),
  ('ShiYangHZ', 'KLZ20', '20~60mm(%)', 85, 1, NULL),
  ('ShiYangHZ', 'KLZ5', '5~20mm(%)', 80, 1, NULL),
  ('ShiYangHZ', 'KLZ2', '2~5mm(%)', 80, 1, NULL),
  ('ShiYangHZ', 'KLZ_5', '0.5~2mm(%)', 85, 1, NULL),
  ('ShiYangHZ', 'KLZ_25', '0.25~0.5mm(%)', 95, 1, NULL),
  ('ShiYangHZ', 'KLZ_075', '0.075~0.25mm(%)', 105, 1, NULL),
  ('ShiYangHZ', 'KLZ_005', '0.005~0.075mm(%)', 110, 1, '试样的颗分粒径不能分出该粒组时空白(如只做筛分)'),
  ('ShiYangHZ', 'KLZ0', '<0.005mm(%)', 90, 1, '试样的颗分粒径不能分出该粒组时空白(如只做筛分)'),
  ('ShiYangHZ', 'KLZXL', '<0.075mm(%)', 90, 1, '小于0.075mm颗粒的质量百分数');

-- The summary table: the groups take the place of the fractions.
DELETE FROM g_BiaoLie WHERE PZBZ = -1 AND BLGN IN ('KL20', 'KL10', 'KL5', 'KL2', 'KL1', 'KL_5', 'KL_25', 'KL_1', 'KL_075',
                                                     'KL_05', 'KL_01', 'KL_005', 'KL_002', 'KL0');
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'KLZ60',   '>60mm(%)',         'ShiYangHZ.KLZ60', 0, 1, 5, 0),
  (-1, 'KLZ20',   '20~60mm(%)',       'ShiYangHZ.KLZ20', 0, 1, 5, 0),
  (-1, 'KLZ5',    '5~20mm(%)',        'ShiYangHZ.KLZ5', 0, 1, 5, 0),
  (-1, 'KLZ2',    '2~5mm(%)',         'ShiYangHZ.KLZ2', 0, 1, 5, 0),
  (-1, 'KLZ_5',   '0.5~2mm(%)',       'ShiYangHZ.KLZ_5', 0, 1, 5, 0),
  (-1, 'KLZ_25',  '0.25~0.5mm(%)',    'ShiYangHZ.KLZ_25', 0, 1, 5, 0),
  (-1, 'KLZ_075', '0.075~0.25mm(%)',  'ShiYangHZ.KLZ_075', 0, 1, 5, 0),
  (-1, 'KLZ_005', '0.005~0.075mm(%)', 'ShiYangHZ.KLZ_005', 0, 1, 5, 0),
  (-1, 'KLZ0',    '<0.005mm(%)',      'ShiYangHZ.KLZ0', 0, 1, 5, 0),
  (-1, 'KLZXL',   '<0.075mm(%)',      'ShiYangHZ.KLZXL', 0, 1, 5, 0);
UPDATE g_BiaoTou SET
  BTLIE = 'ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,BHD,SYYX,SYSX,SYSXZS,YXZS,KLZ60,KLZ20,KLZ5,KLZ2,KLZ_5,KLZ_25,KLZ_075,KLZ_005,KLZ0,KLZXL,KLBJXS,KLQLXS,JAV1_2,JES1_2,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,QYSNDM',
  BTKUAN = '60,45,50,55,50,55,60,45,50,50,50,50,50,50,42,42,42,42,42,42,46,50,42,42,50,50,55,55,50,50,55,55,90'
  WHERE PZBZ = -1 AND BTGN = 'HuiZongBiao';
