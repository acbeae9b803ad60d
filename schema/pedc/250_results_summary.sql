-- Configuration database: the price base under the keys of the workload and
-- fee estimate (item and method as the estimate writes them; the cone
-- method's key keeps its full-width parentheses), and the grids of the
-- results summary, the fee estimate and the permeability, rock-strength and
-- swelling summaries on the columns they now have.
-- Prices in 元 per specimen (项) or per group of specimens (组).

DELETE FROM JIJIA WHERE PZBZ = 0;
INSERT INTO JIJIA (JJ_SYXH, JJ_SYXM, JJ_SYFF, JJ_JFDW, JJ_SFJJ, JJ_TZXS, PZBZ) VALUES
  (1, '含水率', '含水率', '项', 8.0, 1.0, 0),
  (2, '密度', '环刀法', '项', 10.0, 1.0, 0),
  (3, '比重', '比重瓶法', '项', 40.0, 1.0, 0),
  (4, '颗粒分析', '筛析法(含粘性土)', '项', 50.0, 1.0, 0),
  (5, '颗粒分析', '筛析法(砂、砾)', '项', 40.0, 1.0, 0),
  (6, '颗粒分析', '密度计法', '项', 100.0, 1.0, 0),
  (7, '颗粒分析', '密度计法（分析粒径<0.002mm）', '项', 130.0, 1.0, 0),
  (8, '颗粒分析', '移液管法', '项', 120.0, 1.0, 0),
  (9, '液限', '碟式仪法', '项', 60.0, 1.0, 0),
  (10, '液限', '圆锥仪法（联合测定）', '项', 70.0, 1.0, 0),
  (11, '塑限', '塑限', '项', 30.0, 1.0, 0),
  (12, '液限', '直接测定', '项', 40.0, 1.0, 0),
  (13, '砂的相对密度', '砂的相对密度', '项', 120.0, 1.0, 0),
  (14, '标准固结', '快速法', '项', 200.0, 1.0, 0),
  (15, '标准固结', '慢速法', '项', 400.0, 1.0, 0),
  (16, '标准固结', '快速法（测回弹指数）', '项', 300.0, 1.0, 0),
  (17, '标准固结', '慢速法（测回弹指数）', '项', 500.0, 1.0, 0),
  (18, '直接剪切', '快剪', '组', 120.0, 1.0, 0),
  (19, '直接剪切', '慢剪', '组', 300.0, 1.0, 0),
  (20, '直接剪切', '固结快剪', '组', 150.0, 1.0, 0),
  (21, '三轴压缩', '不固结不排水', '组', 800.0, 1.0, 0),
  (22, '三轴压缩', '固结不排水测孔压', '组', 2000.0, 1.0, 0),
  (23, '三轴压缩', '固结不排水', '组', 1500.0, 1.0, 0),
  (24, '三轴压缩', '固结排水', '组', 2000.0, 1.0, 0),
  (25, '击实', '轻型击实法', '项', 500.0, 1.0, 0),
  (26, '击实', '重型击实法', '项', 800.0, 1.0, 0),
  (27, '无侧限抗压强度', '应变法', '项', 150.0, 1.0, 0),
  (28, '无侧限抗压强度', '测灵敏度', '项', 100.0, 1.0, 0),
  (29, '无侧限抗压强度', '重塑土制备', '项', 50.0, 1.0, 0),
  (30, '黄土湿陷系数', '黄土湿陷系数', '项', 150.0, 1.0, 0),
  (31, '黄土自重湿陷系数', '黄土自重湿陷系数', '项', 150.0, 1.0, 0),
  (32, '黄土自重起始压力', '单线法', '项', 400.0, 1.0, 0),
  (33, '黄土自重起始压力', '双线法', '项', 300.0, 1.0, 0),
  (34, '黄土溶滤变形系数', '黄土溶滤变形系数', '项', 300.0, 1.0, 0),
  (35, '有机质', '灼烧法', '项', 40.0, 1.0, 0),
  (36, '有机质', '重铬酸钾容量法', '项', 60.0, 1.0, 0),
  (37, '自由膨胀率', '自由膨胀率', '项', 60.0, 1.0, 0),
  (38, '膨胀率', '膨胀率', '项', 200.0, 1.0, 0),
  (39, '膨胀力', '膨胀力', '项', 200.0, 1.0, 0),
  (40, '收缩', '收缩', '项', 150.0, 1.0, 0),
  (41, '渗透', '砂土类', '项', 150.0, 1.0, 0),
  (42, '渗透', '粘土类、粉土类', '项', 200.0, 1.0, 0),
  (43, '岩石单轴抗压', '天然(垂直或无层理)', '组', 120.0, 1.0, 0),
  (44, '岩石单轴抗压', '天然(水平)', '组', 120.0, 1.0, 0),
  (45, '岩石单轴抗压', '饱和(垂直或无层理)', '组', 150.0, 1.0, 0),
  (46, '岩石单轴抗压', '饱和(水平)', '组', 150.0, 1.0, 0),
  (47, '岩石单轴抗压', '烘干(垂直或无层理)', '组', 120.0, 1.0, 0),
  (48, '岩石单轴抗压', '烘干(水平)', '组', 120.0, 1.0, 0),
  (49, '岩石单轴抗压', '冻融(垂直或无层理)', '组', 300.0, 1.0, 0),
  (50, '岩石单轴抗压', '冻融(水平)', '组', 300.0, 1.0, 0);

-- The results summary as the main program lists it.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,KXD,BHD,ZLMD,SYYX,SYSX,SYSXZS,YXZS,KL60,KL20,KL2,KL_5,KL_25,KL_075,KL_005,KL0,KLBJXS,KLQLXS,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,ZJMJNJL,ZJMJMCJ,SZNGJNPSL,SZNGJNPSJ,SZGJBPSL,SZGJBPSJ,YZWCKYQD,YJZHL,QYSNDM',
  FIELDS_XS = 'ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,KXD,BHD,ZLMD,SYYX,SYSX,SYSXZS,YXZS,KL60,KL20,KL2,KL_5,KL_25,KL_075,KL_005,KL0,KLBJXS,KLQLXS,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,ZJMJNJL,ZJMJMCJ,SZNGJNPSL,SZNGJNPSJ,SZGJBPSL,SZGJBPSJ,YZWCKYQD,YJZHL,QYSNDM'
  WHERE NAME = 'ShiYangHZ';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'ShiYangHZ';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES
  ('ShiYangHZ', 'GCSY', '工程序号', 60, 0),
  ('ShiYangHZ', 'ZKBH', '钻孔编号', 70, -1),
  ('ShiYangHZ', 'SYBH', '试样编号', 70, -1),
  ('ShiYangHZ', 'SNBH', '室内编号', 70, -1),
  ('ShiYangHZ', 'SYDSD', '取样深度(m)', 80, 2),
  ('ShiYangHZ', 'SYHSL', '含水率w(%)', 80, 2),
  ('ShiYangHZ', 'SYZLMD', '密度ρ(g/cm³)', 90, 2),
  ('ShiYangHZ', 'GMD', '干密度ρd(g/cm³)', 105, 2),
  ('ShiYangHZ', 'SYBZ', '比重Gs', 60, 2),
  ('ShiYangHZ', 'KXB', '孔隙比e', 65, 3),
  ('ShiYangHZ', 'KXD', '孔隙率n(%)', 80, 2),
  ('ShiYangHZ', 'BHD', '饱和度Sr(%)', 85, 2),
  ('ShiYangHZ', 'ZLMD', '重度γ(kN/m³)', 90, 2),
  ('ShiYangHZ', 'SYYX', '液限wL(%)', 75, 1),
  ('ShiYangHZ', 'SYSX', '塑限wP(%)', 75, 1),
  ('ShiYangHZ', 'SYSXZS', '塑性指数Ip', 75, 1),
  ('ShiYangHZ', 'YXZS', '液性指数IL', 75, 2),
  ('ShiYangHZ', 'KL60', '颗粒组成>60mm(%)', 110, 1),
  ('ShiYangHZ', 'KL20', '20~60mm(%)', 85, 1),
  ('ShiYangHZ', 'KL2', '2~5mm(%)', 80, 1),
  ('ShiYangHZ', 'KL_5', '0.5~1mm(%)', 85, 1),
  ('ShiYangHZ', 'KL_25', '0.25~0.5mm(%)', 95, 1),
  ('ShiYangHZ', 'KL_075', '0.075~0.1mm(%)', 100, 1),
  ('ShiYangHZ', 'KL_005', '0.005~0.01mm(%)', 105, 1),
  ('ShiYangHZ', 'KL0', '<0.002mm(%)', 90, 1),
  ('ShiYangHZ', 'KLBJXS', '不均匀系数Cu', 90, 2),
  ('ShiYangHZ', 'KLQLXS', '曲率系数Cc', 80, 2),
  ('ShiYangHZ', 'ZJKJNJL', '快剪c(kPa)', 80, 1),
  ('ShiYangHZ', 'ZJKJMCJ', '快剪φ(°)', 75, 1),
  ('ShiYangHZ', 'ZJGKNJL', '固结快剪c(kPa)', 100, 1),
  ('ShiYangHZ', 'ZJGKMCJ', '固结快剪φ(°)', 95, 1),
  ('ShiYangHZ', 'ZJMJNJL', '慢剪c(kPa)', 80, 1),
  ('ShiYangHZ', 'ZJMJMCJ', '慢剪φ(°)', 75, 1),
  ('ShiYangHZ', 'SZNGJNPSL', 'UU cu(kPa)', 85, 1),
  ('ShiYangHZ', 'SZNGJNPSJ', 'UU φu(°)', 75, 1),
  ('ShiYangHZ', 'SZGJBPSL', 'CU ccu(kPa)', 90, 1),
  ('ShiYangHZ', 'SZGJBPSJ', 'CU φcu(°)', 80, 1),
  ('ShiYangHZ', 'YZWCKYQD', '无侧限qu(kPa)', 95, 1),
  ('ShiYangHZ', 'YJZHL', '有机质含量(%)', 100, 2),
  ('ShiYangHZ', 'QYSNDM', '室内定名', 120, -1);

-- The fee estimate: sequence, item, method, count, price, factor, amount.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ',
  FIELDS_XS = 'SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ',
  FIELDS_ZJ = 'SF_SYXH', FIELDS_CF = 'SF_SYXH'
  WHERE NAME = 'ShouFei';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'ShouFei' AND ZD_FIELD IN ('SF_XH', 'SF_JFDW', 'SF_BZ');
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES
  ('ShouFei', 'SF_SYXH', '序号', 50, 0);
UPDATE ZIDUAN SET ZD_CAPTION = '数量(个)' WHERE ZD_INTABLE = 'ShouFei' AND ZD_FIELD = 'SF_SHL';
UPDATE ZIDUAN SET ZD_CAPTION = '基价(元)' WHERE ZD_INTABLE = 'ShouFei' AND ZD_FIELD = 'SF_XMJJ';
UPDATE ZIDUAN SET ZD_CAPTION = '收费额(元)' WHERE ZD_INTABLE = 'ShouFei' AND ZD_FIELD = 'SF_XMZJ';

-- Permeability, rock strength and swelling summaries under their new column names.
UPDATE DATATABLE SET
  FIELDS_ALL = replace(FIELDS_ALL, 'ST_STXS', 'STXS'), FIELDS_XS = replace(FIELDS_XS, 'ST_STXS', 'STXS')
  WHERE NAME = 'ShenTou';
UPDATE ZIDUAN SET ZD_FIELD = 'STXS' WHERE ZD_INTABLE = 'ShenTou' AND ZD_FIELD = 'ST_STXS';

UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,CLZT,GZKYQD,ZRKYQD,BHKYQD,DRKYQD,RHXS,DZKY_SYDATE,DZKY_SYFZR,DZKY_JSFZR,DZKY_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,CLZT,GZKYQD,ZRKYQD,BHKYQD,DRKYQD,RHXS,DZKY_SYDATE,DZKY_SYFZR,DZKY_JSFZR,DZKY_XHFZR'
  WHERE NAME = 'YSDZKY';
UPDATE ZIDUAN SET ZD_FIELD = 'GZKYQD' WHERE ZD_INTABLE = 'YSDZKY' AND ZD_FIELD = 'DZKY_GZQD';
UPDATE ZIDUAN SET ZD_FIELD = 'ZRKYQD' WHERE ZD_INTABLE = 'YSDZKY' AND ZD_FIELD = 'DZKY_TRQD';
UPDATE ZIDUAN SET ZD_FIELD = 'BHKYQD' WHERE ZD_INTABLE = 'YSDZKY' AND ZD_FIELD = 'DZKY_BHQD';
UPDATE ZIDUAN SET ZD_FIELD = 'RHXS' WHERE ZD_INTABLE = 'YSDZKY' AND ZD_FIELD = 'DZKY_RHXS';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES
  ('YSDZKY', 'DRKYQD', '冻融强度(MPa)', 100, 1);

UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,ZYPZL,PZ_YL1,PZ_YLPZL1,PZ_YL2,PZ_YLPZL2,PZ_YL3,PZ_YLPZL3,PZ_PZL,SS_SSXS,PZT_SXHSL,PZT_SYDATE,PZT_SYFZR,PZT_JSFZR,PZT_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,ZYPZL,PZ_YL1,PZ_YLPZL1,PZ_YL2,PZ_YLPZL2,PZ_YL3,PZ_YLPZL3,PZ_PZL,SS_SSXS,PZT_SXHSL,PZT_SYDATE,PZT_SYFZR,PZT_JSFZR,PZT_XHFZR'
  WHERE NAME = 'PengZhangTu';
UPDATE ZIDUAN SET ZD_FIELD = 'ZYPZL' WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD = 'PZT_ZYPZL';
UPDATE ZIDUAN SET ZD_FIELD = 'PZ_PZL' WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD = 'PZT_PZL';
UPDATE ZIDUAN SET ZD_FIELD = 'PZ_YLPZL1' WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD = 'PZT_YHZPZL1';
UPDATE ZIDUAN SET ZD_FIELD = 'PZ_YLPZL2' WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD = 'PZT_YHZPZL2';
UPDATE ZIDUAN SET ZD_FIELD = 'PZ_YLPZL3' WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD = 'PZT_YHZPZL3';
UPDATE ZIDUAN SET ZD_FIELD = 'SS_SSXS' WHERE ZD_INTABLE = 'PengZhangTu' AND ZD_FIELD = 'PZT_SSXS';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES
  ('PengZhangTu', 'PZ_YL1', '荷载1(kPa)', 80, 0),
  ('PengZhangTu', 'PZ_YL2', '荷载2(kPa)', 80, 0),
  ('PengZhangTu', 'PZ_YL3', '荷载3(kPa)', 80, 0);
