-- Configuration database: the grids of the sieve analysis and the grading
-- summary brought to the grading results. Masses to 0.001 g, percentages
-- to 0.01 %, diameters to 0.001 mm, as the forms round them.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('KeFenSXRec', 0, '颗分试验记录(筛分法)', 0,
   'GCSY,ZKBH,SYBH,KFXS_SH,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,KFXS_LTKJTZLBFSSUM,KFXS_SYCY',
   'KFXS_SH,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,KFXS_LTKJTZLBFSSUM,KFXS_SYCY',
   'GCSY,ZKBH,SYBH', 'KFXS_SH,KFXS_KJ', NULL, NULL, 'KFXS_KJ DESC', NULL, 24),
  ('KeFenSX', 0, '颗分试验(筛分法)', 0,
   'GCSY,ZKBH,SYBH,KFXS_SYFZR,KFXS_JSFZR,KFXS_XHFZR,KFXS_SYDATE,KF_CtrlX,KF_CtrlY,KFXS_XSTZL',
   'ZKBH,SYBH,KFXS_SYFZR,KFXS_JSFZR,KFXS_XHFZR,KFXS_SYDATE',
   NULL, 'ZKBH,SYBH', NULL, NULL, 'ZKBH,SYBH', NULL, 23);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('KeFenSXRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFenSXRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('KeFenSXRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('KeFenSXRec', 'KFXS_SH', '筛号', 44, 0, 0, 0, 0, 0, NULL, NULL, '筛的编号,由孔径从颗分筛序表中查得'),
  ('KeFenSXRec', 'KFXS_KJ', '孔径(mm)', 84, 3, 0, 0, 0, 0, NULL, NULL, '筛的孔径,单位毫米;底盘的孔径为0'),
  ('KeFenSXRec', 'KFXS_SUMTZL', '留筛土质量(g)', 96, 3, 0, 0, 0, 0, NULL, NULL, '留在该筛上的土质量,单位克'),
  ('KeFenSXRec', 'KFXS_LTKJTZL', '小于该孔径土质量(g)', 124, 3, 0, 0, 0, 0, NULL, '255,242,204', '通过该筛的土质量,单位克'),
  ('KeFenSXRec', 'KFXS_LTKJTZLBFS', '小于该孔径土质量百分数(%)', 164, 2, 0, 0, 0, 0, NULL, '255,242,204', '通过该筛的土质量占本组筛分土质量的百分数'),
  ('KeFenSXRec', 'KFXS_LTKJTZLBFSSUM', '小于该孔径总土质量百分数(%)', 176, 2, 0, 0, 0, 0, NULL, '221,235,247', '通过该筛的土质量占试样总质量的百分数,即颗分曲线的纵坐标'),
  ('KeFenSXRec', 'KFXS_SYCY', '参与' || char(10) || '曲线', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该筛参与颗分曲线');

-- The grading summary: the columns of the results, the retired columns gone.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,KLSYFF,KLTYZL,KFXS_XSFTZL,KFXS_XSFTZLISPART,KF_MLT2,KL800,KL400,KL200,KL60,KL40,KL20,KL10,KL5,KL2,KL1,KL_5,KL_25,KL_1,KL_075,KL_05,KL_01,KL_005,KL_002,KL0,KLD10,KLD15,KLD30,KLD50,KLD60,KLD70,KLD85,KLD90,KLD95,KLBJXS,KLQLXS,KLFL,KLHL',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,KLSYFF,KLTYZL,KF_MLT2,KL800,KL400,KL200,KL60,KL40,KL20,KL10,KL5,KL2,KL1,KL_5,KL_25,KL_1,KL_075,KL_05,KL_01,KL_005,KL_002,KL0,KLD10,KLD15,KLD30,KLD50,KLD60,KLD70,KLD85,KLD90,KLD95,KLBJXS,KLQLXS,KLFL,KLHL'
WHERE NAME = 'KeFen';

DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'KeFen' AND ZD_FIELD NOT IN ('SNBH', 'ZKBH', 'SYBH', 'KL800', 'KL400');
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'KeFen' AND ZD_FIELD = 'GCSY';
UPDATE ZIDUAN SET ZD_POINT = 2 WHERE ZD_INTABLE = 'KeFen' AND ZD_FIELD IN ('KL800', 'KL400');

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('KeFen', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLSYFF', '试验方法', 90, -1, 0, 0, 0, 0, NULL, NULL, '筛分法、密度计、移液管或其组合,成果入库时写入'),
  ('KeFen', 'KLTYZL', '试样总质量(g)', 90, 3, 0, 0, 0, 0, NULL, NULL, '筛分法试样的总质量,单位克'),
  ('KeFen', 'KFXS_XSFTZL', '细筛分析土重(g)', 100, 3, 0, 0, 0, 0, NULL, NULL, '取部分2mm筛下土做细筛分析时所取的土质量,单位克'),
  ('KeFen', 'KFXS_XSFTZLISPART', '取部分细筛土', 80, 0, 0, 0, 0, 0, NULL, NULL, '0:取全部2mm筛下土做细筛分析;1:取部分'),
  ('KeFen', 'KF_MLT2', '小于2mm百分数(%)', 110, 2, 0, 0, 0, 0, NULL, NULL, '小于2mm的土质量占试样总质量的百分数'),
  ('KeFen', 'KL200', '>200mm(%)', 75, 2, 0, 0, 0, 0, NULL, NULL, '大于200mm颗粒的质量百分数'),
  ('KeFen', 'KL60', '200~60mm(%)', 85, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL40', '60~40mm(%)', 80, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL20', '40~20mm(%)', 80, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL10', '20~10mm(%)', 80, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL5', '10~5mm(%)', 75, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL2', '5~2mm(%)', 70, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL1', '2~1mm(%)', 70, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_5', '1~0.5mm(%)', 75, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_25', '0.5~0.25mm(%)', 95, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_1', '0.25~0.1mm(%)', 95, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_075', '0.1~0.075mm(%)', 100, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_05', '0.075~0.05mm(%)', 105, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_01', '0.05~0.01mm(%)', 100, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_005', '0.01~0.005mm(%)', 105, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL_002', '0.005~0.002mm(%)', 110, 2, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KL0', '<0.002mm(%)', 85, 2, 0, 0, 0, 0, NULL, NULL, '小于最后一个保存粒径(通常为0.002mm)的质量百分数'),
  ('KeFen', 'KLD10', 'd10(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, '有效粒径:小于该粒径的土质量占10%'),
  ('KeFen', 'KLD15', 'd15(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLD30', 'd30(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLD50', 'd50(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, '平均粒径'),
  ('KeFen', 'KLD60', 'd60(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, '限制粒径'),
  ('KeFen', 'KLD70', 'd70(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLD85', 'd85(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLD90', 'd90(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLD95', 'd95(mm)', 70, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFen', 'KLBJXS', '不均匀系数Cu', 90, 2, 0, 0, 0, 0, NULL, NULL, 'Cu=d60/d10'),
  ('KeFen', 'KLQLXS', '曲率系数Cc', 80, 2, 0, 0, 0, 0, NULL, NULL, 'Cc=d30²/(d10×d60)'),
  ('KeFen', 'KLFL', '土的分类', 90, -1, 0, 0, 0, 0, NULL, NULL, '按粗粒土的颗粒组成定名'),
  ('KeFen', 'KLHL', '粘粒含量(%)', 85, 2, 0, 0, 0, 0, NULL, NULL, '小于0.005mm的土质量百分数');
