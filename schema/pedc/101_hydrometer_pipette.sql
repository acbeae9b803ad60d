-- Configuration database: the grids of the hydrometer and pipette analyses,
-- and the hydrometer calibration in the form the calculation uses.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('KeFenMDJRec', 0, '颗分试验记录(密度计法)', 0,
   'GCSY,ZKBH,SYBH,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ,KFMDJ_WDJZZ,KFMDJ_TLLJ,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM,KFMDJ_SYCY',
   'KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WYMJZZ,KFMDJ_WDJZZ,KFMDJ_TLLJ,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM,KFMDJ_SYCY',
   'GCSY,ZKBH,SYBH', 'KFMDJ_XCSJ', NULL, NULL, 'KFMDJ_XCSJ', NULL, 26),
  ('KeFenMDJ', 0, '颗分试验(密度计法)', 0,
   'GCSY,ZKBH,SYBH,KFMDJ_0075XS,KFMDJ_LJ0075HL,KFMDJ_LJ2HL,KFMDJ_LJ0075ZL,KFMDJ_LJ2ZL,KFMDJ_FSJJZZ,KFMDJ_BZJZZ,KFMDJ_TLBZ,KFMDJ_FGHSL,KFMDJ_MDJBH,KFMDJ_LTBH,KFMDJ_SPBH,KFMDJ_SYFZR,KFMDJ_JSFZR,KFMDJ_XHFZR,KFMDJ_SYDATE,KF_CtrlX,KF_CtrlY,KFMDJ_HYL,KFMDJ_WYMJZZ',
   'ZKBH,SYBH,KFMDJ_MDJBH,KFMDJ_SYFZR,KFMDJ_SYDATE', NULL, 'ZKBH,SYBH', NULL, NULL, 'ZKBH,SYBH', NULL, 25),
  ('KeFenYYGRec', 0, '颗分试验记录(移液管法)', 0,
   'GCSY,ZKBH,SYBH,KFYYG_TLZJ,KFYYG_XQTJ,KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL,KFYYG_XGNZL,KFYYG_LTTZL,KFYYG_LTKJTZLBFS,KFYYG_LTKJTZLBFSSUM,KFYYG_SYCY',
   'KFYYG_TLZJ,KFYYG_XQTJ,KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL,KFYYG_XGNZL,KFYYG_LTTZL,KFYYG_LTKJTZLBFS,KFYYG_LTKJTZLBFSSUM,KFYYG_SYCY',
   'GCSY,ZKBH,SYBH', 'KFYYG_TLZJ', NULL, NULL, 'KFYYG_TLZJ DESC', NULL, 28),
  ('KeFenYYG', 0, '颗分试验(移液管法)', 0,
   'GCSY,ZKBH,SYBH,KFYYG_0075XS,KFYYG_LJ0075HL,KFYYG_LJ2HL,KFYYG_LJ0075ZL,KFYYG_LJ2ZL,KFYYG_XGTJ,KFYYG_SJPBH,KFYYG_SBBH,KFYYG_LTBH,KFYYG_SYFZR,KFYYG_JSFZR,KFYYG_XHFZR,KFYYG_SYDATE,KF_CtrlX,KF_CtrlY',
   'ZKBH,SYBH,KFYYG_SYFZR,KFYYG_SYDATE', NULL, 'ZKBH,SYBH', NULL, NULL, 'ZKBH,SYBH', NULL, 27);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('KeFenMDJRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFenMDJRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('KeFenMDJRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('KeFenMDJRec', 'KFMDJ_XCSJ', '下沉时间(min)', 92, 1, 0, 0, 0, 0, NULL, NULL, '自悬液开始沉降起的时间,单位分钟'),
  ('KeFenMDJRec', 'KFMDJ_XYWD', '悬液温度(℃)', 88, 1, 0, 0, 0, 0, NULL, NULL, '读数时悬液的温度'),
  ('KeFenMDJRec', 'KFMDJ_MDJDS', '密度计读数', 80, 4, 0, 0, 0, 0, NULL, NULL, '甲种密度计读g/L,乙种密度计读悬液比重'),
  ('KeFenMDJRec', 'KFMDJ_WYMJZZ', '弯液面校正值', 90, 4, 0, 0, 0, 0, NULL, NULL, '密度计弯液面校正值'),
  ('KeFenMDJRec', 'KFMDJ_WDJZZ', '温度校正值', 80, 5, 0, 0, 0, 0, NULL, '255,242,204', '由悬液温度从温度校正值表查得'),
  ('KeFenMDJRec', 'KFMDJ_TLLJ', '有效沉降距离(cm)', 112, 2, 0, 0, 0, 0, NULL, '255,242,204', '由密度计读数和密度计校正系数算得'),
  ('KeFenMDJRec', 'KFMDJ_TLZJ', '土粒直径(mm)', 90, 4, 0, 0, 0, 0, NULL, '255,242,204', '按斯托克斯公式算得'),
  ('KeFenMDJRec', 'KFMDJ_LTKJTZLBFS', '小于某粒径土质量百分数(%)', 164, 2, 0, 0, 0, 0, NULL, '255,242,204', '占密度计试验所取干土质量的百分数'),
  ('KeFenMDJRec', 'KFMDJ_LTKJTZLBFSSUM', '小于某粒径总土质量百分数(%)', 176, 2, 0, 0, 0, 0, NULL, '221,235,247', '占试样总质量的百分数,即颗分曲线的纵坐标'),
  ('KeFenMDJRec', 'KFMDJ_SYCY', '参与' || char(10) || '曲线', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该读数参与颗分曲线'),
  ('KeFenYYGRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFenYYGRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('KeFenYYGRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('KeFenYYGRec', 'KFYYG_TLZJ', '粒径(mm)', 72, 4, 0, 0, 0, 0, NULL, NULL, '吸液时对应的土粒粒径'),
  ('KeFenYYGRec', 'KFYYG_XQTJ', '吸液体积(mL)', 90, 2, 0, 0, 0, 0, NULL, NULL, '移液管吸取的悬液体积'),
  ('KeFenYYGRec', 'KFYYG_BBH', '烧杯号', 60, -1, 0, 0, 0, 0, NULL, NULL, '烧杯号在烧杯表中时自动取烧杯质量'),
  ('KeFenYYGRec', 'KFYYG_BZL', '烧杯质量(g)', 84, 3, 0, 0, 0, 0, NULL, NULL, NULL),
  ('KeFenYYGRec', 'KFYYG_BTZL', '烧杯加干土质量(g)', 112, 3, 0, 0, 0, 0, NULL, NULL, '烧杯加烘干后残渣的质量'),
  ('KeFenYYGRec', 'KFYYG_XGNZL', '吸液中干土质量(g)', 112, 3, 0, 0, 0, 0, NULL, '255,242,204', '烧杯加干土质量-烧杯质量'),
  ('KeFenYYGRec', 'KFYYG_LTTZL', '1000mL悬液中干土质量(g)', 150, 2, 0, 0, 0, 0, NULL, '255,242,204', '1000/吸液体积×吸液中干土质量'),
  ('KeFenYYGRec', 'KFYYG_LTKJTZLBFS', '小于某粒径土质量百分数(%)', 164, 2, 0, 0, 0, 0, NULL, '255,242,204', '占移液管试验所取干土质量的百分数'),
  ('KeFenYYGRec', 'KFYYG_LTKJTZLBFSSUM', '小于某粒径总土质量百分数(%)', 176, 2, 0, 0, 0, 0, NULL, '221,235,247', '占试样总质量的百分数,即颗分曲线的纵坐标'),
  ('KeFenYYGRec', 'KFYYG_SYCY', '参与' || char(10) || '曲线', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该粒径参与颗分曲线');

-- The calculation takes L = MDJ_LB × reading + MDJ_LA with the reading as
-- read: 甲 in g/L, 乙 as the specific gravity of the suspension (about 1.0).
-- The shipped calibrations were written as L = A − B × reading, the 乙 ones
-- on the scale (reading − 1) × 1000: give them that sign and scale.
UPDATE MDJ_JZXS SET MDJ_LB = -MDJ_LB
 WHERE PZBZ = 0 AND MDJ_LB > 0 AND MDJ_BH IN (SELECT MDJ_BH FROM MDJ WHERE MDJ.PZBZ = 0 AND MDJ_ZL = '甲');
UPDATE MDJ_JZXS SET MDJ_LA = MDJ_LA + 1000 * MDJ_LB, MDJ_LB = -1000 * MDJ_LB
 WHERE PZBZ = 0 AND MDJ_LB > 0 AND MDJ_BH IN (SELECT MDJ_BH FROM MDJ WHERE MDJ.PZBZ = 0 AND MDJ_ZL = '乙');
UPDATE ZIDUAN SET ZD_HELP = '有效沉降距离 L = A + B×读数(乙种密度计的读数为悬液比重,约1.0)', ZD_POINT = 3
 WHERE ZD_INTABLE = 'MDJ_JZXS' AND ZD_FIELD = 'MDJ_LA';
UPDATE ZIDUAN SET ZD_CAPTION = '系数B(cm/读数)', ZD_POINT = 4 WHERE ZD_INTABLE = 'MDJ_JZXS' AND ZD_FIELD = 'MDJ_LB';
