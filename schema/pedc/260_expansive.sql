-- Expansive soil: the grids of the free swell determinations, the swelling
-- pressure, the load steps of the swelling ratio under load and the shrinkage
-- readings, and the summary grid with the results of every test.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('PengZhangTuZYPZL', 0, '自由膨胀率试验记录', 0,
   'GCSY,SNBH,ZKBH,SYBH,SYXH,SFCY,CSTJ,PZTJ,ZYPZL,PJZ,PXC',
   'SNBH,ZKBH,SYBH,SYXH,SFCY,CSTJ,PZTJ,ZYPZL,PJZ,PXC',
   'GCSY', 'SNBH,ZKBH,SYBH', 'SYXH', NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,PengZhangTuZYPZL.SYXH', NULL, 235),
  ('PengZhangTuPZL', 0, '膨胀力试验记录', 0,
   'GCSY,SNBH,ZKBH,SYBH,SFCY,PHHZ,SYMJ,PZL',
   'SNBH,ZKBH,SYBH,SFCY,PHHZ,SYMJ,PZL',
   'GCSY', 'SNBH,ZKBH,SYBH', NULL, NULL, 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 236),
  ('PengZhangTuYHZPZL', 0, '有荷载膨胀率试验记录', 0,
   'GCSY,ZKBH,SYBH,SJYL,SFCY,SFBC,CSGD,SYDS,PZDS,YQDS,YLPZL',
   'SJYL,SFCY,SFBC,CSGD,SYDS,PZDS,YQDS,YLPZL',
   'GCSY,ZKBH,SYBH', NULL, NULL, 'CSGD', 'SJYL', NULL, 237),
  ('ShouSuoRec', 0, '收缩试验记录', 0,
   'GCSY,ZKBH,SYBH,SYXH,LBDS,SYZL,XSL,HSL,SFCY,SFNH',
   'SYXH,LBDS,SYZL,XSL,HSL,SFCY,SFNH',
   'GCSY,ZKBH,SYBH', NULL, 'SYXH', NULL, 'SYXH', NULL, 238);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('PengZhangTuZYPZL', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTuZYPZL', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTuZYPZL', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('PengZhangTuZYPZL', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('PengZhangTuZYPZL', 'SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '同一试样的第几次平行测定'),
  ('PengZhangTuZYPZL', 'SFCY', '参与' || char(10) || '平均', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该次测定参与平均值和平行差'),
  ('PengZhangTuZYPZL', 'CSTJ', '干土初始' || char(10) || '体积(mL)', 76, 1, 0, 0, 0, 0, NULL, NULL, '量土杯中干土的体积'),
  ('PengZhangTuZYPZL', 'PZTJ', '膨胀稳定后' || char(10) || '体积(mL)', 82, 1, 0, 0, 0, 0, NULL, NULL, '土在水中膨胀稳定后的体积'),
  ('PengZhangTuZYPZL', 'ZYPZL', '自由膨胀率' || char(10) || 'δef(%)', 82, 1, 0, 0, 0, 0, NULL, '255,242,204', '(膨胀后体积-初始体积)/初始体积×100'),
  ('PengZhangTuZYPZL', 'PJZ', '平均值' || char(10) || '(%)', 64, 1, 0, 0, 0, 0, NULL, '255,242,204', '参与平均的各次测定的平均值'),
  ('PengZhangTuZYPZL', 'PXC', '平行差' || char(10) || '(%)', 64, 1, 0, 0, 0, 0, NULL, '255,242,204', '平均值小于60%时允许5%,否则允许8%'),
  ('PengZhangTuPZL', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTuPZL', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTuPZL', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('PengZhangTuPZL', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('PengZhangTuPZL', 'SFCY', '列入' || char(10) || '汇总', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:膨胀力写入膨胀土试验汇总表'),
  ('PengZhangTuPZL', 'PHHZ', '平衡荷载' || char(10) || '(N)', 72, 1, 0, 0, 0, 0, NULL, NULL, '试样体积不变时施加的平衡荷载'),
  ('PengZhangTuPZL', 'SYMJ', '试样面积' || char(10) || '(cm2)', 72, 2, 0, 0, 0, 0, NULL, NULL, '试样的横截面积'),
  ('PengZhangTuPZL', 'PZL', '膨胀力' || char(10) || '(kPa)', 66, 0, 0, 0, 0, 0, NULL, '255,242,204', '平衡荷载×10/试样面积'),
  ('PengZhangTuYHZPZL', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTuYHZPZL', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('PengZhangTuYHZPZL', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('PengZhangTuYHZPZL', 'SJYL', '压力' || char(10) || '(kPa)', 60, 1, 0, 0, 0, 0, NULL, NULL, '施加的压力'),
  ('PengZhangTuYHZPZL', 'SFCY', '参与' || char(10) || '计算', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该级压力作为曲线的点'),
  ('PengZhangTuYHZPZL', 'SFBC', '保存到' || char(10) || '汇总表', 52, -1, 4, 0, 0, 0, NULL, NULL, '最多勾选3个压力,其膨胀率写入汇总表'),
  ('PengZhangTuYHZPZL', 'CSGD', '试样初始' || char(10) || '高度(mm)', 72, 1, 0, 0, 0, 0, NULL, NULL, '试样的初始高度,一般为20mm'),
  ('PengZhangTuYHZPZL', 'SYDS', '初始读数' || char(10) || '(0.01mm)', 76, 1, 0, 0, 0, 0, NULL, NULL, '加压稳定后的百分表读数'),
  ('PengZhangTuYHZPZL', 'PZDS', '膨胀稳定后' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '浸水膨胀稳定后的百分表读数'),
  ('PengZhangTuYHZPZL', 'YQDS', '仪器变形量' || char(10) || '(0.01mm)', 82, 2, 0, 0, 0, 0, NULL, '221,235,247', '取自固结仪校正变形表'),
  ('PengZhangTuYHZPZL', 'YLPZL', '膨胀率' || char(10) || 'δep(%)', 72, 1, 0, 0, 0, 0, NULL, '255,242,204', '(膨胀后读数+仪器变形-初始读数)/初始高度'),
  ('ShouSuoRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShouSuoRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShouSuoRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShouSuoRec', 'SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '第几次读数'),
  ('ShouSuoRec', 'LBDS', '量表读数' || char(10) || '(0.01mm)', 76, 1, 0, 0, 0, 0, NULL, NULL, '收缩过程中的百分表读数'),
  ('ShouSuoRec', 'SYZL', '试样质量' || char(10) || '(g)', 70, 2, 0, 0, 0, 0, NULL, NULL, '读数时试样的质量'),
  ('ShouSuoRec', 'XSL', '线缩率' || char(10) || 'δs(%)', 66, 2, 0, 0, 0, 0, NULL, '255,242,204', '(量表读数-100×初始读数)/20'),
  ('ShouSuoRec', 'HSL', '含水率' || char(10) || '(%)', 62, 1, 0, 0, 0, 0, NULL, '255,242,204', '(试样质量/干土质量-1)×100'),
  ('ShouSuoRec', 'SFCY', '参与' || char(10) || '绘图', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该读数为曲线上的点'),
  ('ShouSuoRec', 'SFNH', '参与直线' || char(10) || '拟合', 56, -1, 4, 0, 0, 0, NULL, NULL, '勾选:含水率达到界限时参与收缩段直线拟合');

-- The summary grid.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,ZYPZL,PZ_PZL,PZ_YL1,PZ_YLPZL1,PZ_YL2,PZ_YLPZL2,PZ_YL3,PZ_YLPZL3,PZ_YQBH,SS_SSXS,SS_SX,SS_TSL,SS_JQ,SS_LBDS,SS_GTZL,SS_HGGD,SS_HGZJ,SS_JXHSL',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,ZYPZL,PZ_PZL,PZ_YL1,PZ_YLPZL1,PZ_YL2,PZ_YLPZL2,PZ_YL3,PZ_YLPZL3,PZ_YQBH,SS_SSXS,SS_SX,SS_TSL'
  WHERE NAME = 'PengZhangTu';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD LIKE 'PZT\_%' ESCAPE '\';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD IN ('ZYPZL', 'PZ_PZL', 'PZ_YL1', 'PZ_YLPZL1', 'PZ_YL2', 'PZ_YLPZL2', 'PZ_YL3', 'PZ_YLPZL3', 'SS_SSXS');
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('PengZhangTu', 'GCSY', '工程序号', 60, 0);
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('PengZhangTu', 'ZYPZL', '自由膨胀率' || char(10) || 'δef(%)', 82, 2, 0, 0, 0, 0, NULL, NULL, '参与平均的各次测定的平均值'),
  ('PengZhangTu', 'PZ_PZL', '膨胀力' || char(10) || '(kPa)', 66, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'PZ_YL1', '压力1' || char(10) || '(kPa)', 60, 0, 0, 0, 0, 0, NULL, NULL, '有荷载膨胀率的第一个压力'),
  ('PengZhangTu', 'PZ_YLPZL1', '膨胀率1' || char(10) || 'δep(%)', 66, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'PZ_YL2', '压力2' || char(10) || '(kPa)', 60, 0, 0, 0, 0, 0, NULL, NULL, '有荷载膨胀率的第二个压力'),
  ('PengZhangTu', 'PZ_YLPZL2', '膨胀率2' || char(10) || 'δep(%)', 66, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'PZ_YL3', '压力3' || char(10) || '(kPa)', 60, 0, 0, 0, 0, 0, NULL, NULL, '有荷载膨胀率的第三个压力'),
  ('PengZhangTu', 'PZ_YLPZL3', '膨胀率3' || char(10) || 'δep(%)', 66, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'PZ_YQBH', '膨胀率试验' || char(10) || '仪器编号', 80, -1, 0, 0, 0, 0, NULL, NULL, '有荷载膨胀率试验所用固结仪'),
  ('PengZhangTu', 'SS_SSXS', '收缩系数' || char(10) || 'λs', 66, 2, 0, 0, 0, 0, NULL, NULL, '收缩曲线直线段的斜率'),
  ('PengZhangTu', 'SS_SX', '缩限' || char(10) || 'ws(%)', 60, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_TSL', '体缩率' || char(10) || 'δv(%)', 62, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_JQ', '直线段与横轴' || char(10) || '交点含水率(%)', 96, 1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_LBDS', '量表初始' || char(10) || '读数(mm)', 72, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_GTZL', '干土质量' || char(10) || '(g)', 66, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_HGGD', '烘干后试样' || char(10) || '高度(cm)', 80, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_HGZJ', '烘干后试样' || char(10) || '直径(cm)', 80, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('PengZhangTu', 'SS_JXHSL', '拟合含水率' || char(10) || '界限(%)', 80, -1, 0, 0, 0, 0, NULL, NULL, NULL);
