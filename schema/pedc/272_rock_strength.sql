-- Rock uniaxial compressive strength: the grid of the determinations, and the
-- summary grid without the columns the summary no longer has.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('YSDZKYRec', 0, '岩石单轴抗压强度试验记录', 0,
   'GCSY,SNBH,ZKBH,SYBH,SYXH,CLZT,HSZT,JMZJ,JMMJ,PHHZ,KYQD,SFCY,PJZ,PXC',
   'SNBH,ZKBH,SYBH,SYXH,CLZT,HSZT,JMZJ,JMMJ,PHHZ,KYQD,SFCY,PJZ,PXC',
   'GCSY', 'SNBH,ZKBH,SYBH', 'SYXH', NULL,
   'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD,YSDZKYRec.SYBH,YSDZKYRec.CLZT,YSDZKYRec.HSZT,YSDZKYRec.SYXH', NULL, 240);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('YSDZKYRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('YSDZKYRec', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('YSDZKYRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('YSDZKYRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('YSDZKYRec', 'SYXH', '序号', 42, 0, 0, 0, 0, 0, NULL, NULL, '同一试样的第几次测定'),
  ('YSDZKYRec', 'CLZT', '层理状态', 96, -1, 2, 1, 0, 0, '垂直或无层理,水平', NULL, '加荷方向与层理垂直(或无层理),或与层理平行'),
  ('YSDZKYRec', 'HSZT', '含水状态', 64, -1, 2, 1, 0, 0, '天然,饱和,烘干,冻融', NULL, '试样的含水状态:天然、饱和、烘干或冻融后'),
  ('YSDZKYRec', 'JMZJ', '试样直径' || char(10) || 'D(mm)', 72, 2, 0, 0, 0, 0, NULL, NULL, '圆柱体试样的直径'),
  ('YSDZKYRec', 'JMMJ', '截面积' || char(10) || 'A(mm²)', 80, 3, 0, 0, 0, 0, NULL, '255,242,204', '0.7853975×D×D;也可直接填写'),
  ('YSDZKYRec', 'PHHZ', '破坏荷载' || char(10) || 'P(kN)', 72, 2, 0, 0, 0, 0, NULL, NULL, '试样破坏时的荷载'),
  ('YSDZKYRec', 'KYQD', '抗压强度' || char(10) || 'R(MPa)', 76, 3, 0, 0, 0, 0, NULL, '255,242,204', 'P×1000/A'),
  ('YSDZKYRec', 'SFCY', '参与' || char(10) || '平均', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该次测定参与平均值和平行差'),
  ('YSDZKYRec', 'PJZ', '平均值' || char(10) || '(MPa)', 70, 3, 0, 0, 0, 0, NULL, '255,242,204', '同一试样、层理状态和含水状态的参与测定的平均值'),
  ('YSDZKYRec', 'PXC', '平行差' || char(10) || '(MPa)', 70, 3, 0, 0, 0, 0, NULL, '255,242,204', '参与测定的最大值减最小值');

-- The summary grid.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,CLZT,ZRKYQD,BHKYQD,GZKYQD,DRKYQD,RHXS',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,CLZT,ZRKYQD,BHKYQD,GZKYQD,DRKYQD,RHXS'
  WHERE NAME = 'YSDZKY';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'YSDZKY' AND ZD_FIELD LIKE 'DZKY\_%' ESCAPE '\';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'YSDZKY' AND ZD_FIELD IN ('CLZT', 'ZRKYQD', 'BHKYQD', 'GZKYQD', 'DRKYQD', 'RHXS');
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('YSDZKY', 'GCSY', '工程序号', 60, 0);
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('YSDZKY', 'CLZT', '层理状态', 96, -1, 0, 0, 0, 0, NULL, NULL, '加荷方向与层理垂直(或无层理),或与层理平行'),
  ('YSDZKY', 'ZRKYQD', '天然状态' || char(10) || '抗压强度(MPa)', 96, 3, 0, 0, 0, 0, NULL, NULL, '含水状态为天然的各次测定的平均值'),
  ('YSDZKY', 'BHKYQD', '饱和状态' || char(10) || '抗压强度(MPa)', 96, 3, 0, 0, 0, 0, NULL, NULL, '含水状态为饱和的各次测定的平均值'),
  ('YSDZKY', 'GZKYQD', '烘干状态' || char(10) || '抗压强度(MPa)', 96, 3, 0, 0, 0, 0, NULL, NULL, '含水状态为烘干的各次测定的平均值'),
  ('YSDZKY', 'DRKYQD', '冻融后' || char(10) || '抗压强度(MPa)', 96, 3, 0, 0, 0, 0, NULL, NULL, '冻融后各次测定的平均值'),
  ('YSDZKY', 'RHXS', '软化系数' || char(10) || 'KR', 70, 2, 0, 0, 0, 0, NULL, NULL, '饱和抗压强度/烘干抗压强度');
