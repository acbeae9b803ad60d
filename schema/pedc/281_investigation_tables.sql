-- Configuration database: the report definitions of the investigation
-- tables other than the statistics table. These tables have no reader:
-- their templates are laid out from these definitions and the technician
-- fills in the values (or keeps a filled table as the laboratory's own
-- template). BLCX says where a value comes from in the investigation's
-- tables. Numeric columns of the exploration-point list and the stratum
-- statistics take part in their statistics (BLCY 1). Decimals: depths,
-- elevations and thicknesses to 0.01 m, coordinates to 0.001 m, blow counts
-- as counted (corrected counts to 0.1).

-- The layer number of the statistics table is one cell per stratum.
UPDATE g_BiaoLie SET BLHHB = 4 WHERE PZBZ = -1 AND BLGN = 'TJ_TCBH';

INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLCY, BLXS, BLHHB, BLJLX) VALUES
  -- 土工试验综合成果表 (ChengGuo)
  (-1, 'CG_ZKBH',  '钻孔编号',             'ShiYangHZ.ZKBH',   0, 0, -1, 4, 0),
  (-1, 'CG_SYBH',  '土样编号',             'ShiYangHZ.SYBH',   0, 0, -1, 0, 0),
  (-1, 'CG_QYSD',  '取样深度(m)',          'ShiYang.SYSD',     0, 0, -1, 0, 0),
  (-1, 'CG_TCBH',  '层号',                 'ShiYang.TCBH',     0, 0, -1, 0, 0),
  (-1, 'CG_HSL',   '含水率w(%)',           'ShiYangHZ.SYHSL',  0, 0, 1, 0, 0),
  (-1, 'CG_MD',    '密度ρ(g/cm3)',         'ShiYangHZ.SYZLMD', 0, 0, 2, 0, 0),
  (-1, 'CG_GMD',   '干密度ρd(g/cm3)',      'ShiYangHZ.GMD',    0, 0, 2, 0, 0),
  (-1, 'CG_BZ',    '比重Gs',               'ShiYangHZ.SYBZ',   0, 0, 2, 0, 0),
  (-1, 'CG_KXB',   '孔隙比e',              'ShiYangHZ.KXB',    0, 0, 3, 0, 0),
  (-1, 'CG_BHD',   '饱和度Sr(%)',          'ShiYangHZ.BHD',    0, 0, 0, 0, 0),
  (-1, 'CG_YX',    '液限wL(%)',            'ShiYangHZ.SYYX',   0, 0, 1, 0, 0),
  (-1, 'CG_SX',    '塑限wP(%)',            'ShiYangHZ.SYSX',   0, 0, 1, 0, 0),
  (-1, 'CG_SXZS',  '塑性指数Ip',           'ShiYangHZ.SYSXZS', 0, 0, 1, 0, 0),
  (-1, 'CG_YXZS',  '液性指数IL',           'ShiYangHZ.YXZS',   0, 0, 2, 0, 0),
  (-1, 'CG_YSXS',  '压缩系数a1-2(MPa-1)',  'ShiYangHZ2.JAV1_2', 0, 0, 3, 0, 0),
  (-1, 'CG_YSML',  '压缩模量Es1-2(MPa)',   'ShiYangHZ2.JES1_2', 0, 0, 2, 0, 0),
  (-1, 'CG_NJL',   '黏聚力c(kPa)',         'ShiYangHZ.ZJKJNJL', 0, 0, 1, 0, 0),
  (-1, 'CG_NMCJ',  '内摩擦角φ(°)',         'ShiYangHZ.ZJKJMCJ', 0, 0, 1, 0, 0),
  (-1, 'CG_TMC',   '土的名称',             'ShiYangHZ.QYSNDM', 0, 0, -1, 0, 0),
  -- 物理力学指标设计参数一览表 (SheJi)
  (-1, 'SJ_TCBH',  '层号',                 'z_g_TuCeng.TCZCBH', 0, 0, -1, 0, 0),
  (-1, 'SJ_TCMC',  '岩土名称',             'z_g_TuCeng.TCMC',  0, 0, -1, 0, 0),
  (-1, 'SJ_MD',    '天然密度ρ(g/cm3)',     'ShiYangHZ.SYZLMD', 0, 0, 2, 0, 0),
  (-1, 'SJ_HSL',   '含水率w(%)',           'ShiYangHZ.SYHSL',  0, 0, 1, 0, 0),
  (-1, 'SJ_KXB',   '孔隙比e',              'ShiYangHZ.KXB',    0, 0, 3, 0, 0),
  (-1, 'SJ_YXZS',  '液性指数IL',           'ShiYangHZ.YXZS',   0, 0, 2, 0, 0),
  (-1, 'SJ_YSML',  '压缩模量Es1-2(MPa)',   'ShiYangHZ2.JES1_2', 0, 0, 2, 0, 0),
  (-1, 'SJ_NJL',   '黏聚力c(kPa)',         'ShiYangHZ.ZJKJNJL', 0, 0, 1, 0, 0),
  (-1, 'SJ_NMCJ',  '内摩擦角φ(°)',         'ShiYangHZ.ZJKJMCJ', 0, 0, 1, 0, 0),
  (-1, 'SJ_FAK',   '承载力特征值fak(kPa)', '''''',             0, 0, 0, 0, 0),
  (-1, 'SJ_QSA',   '桩侧阻力特征值qsa(kPa)', '''''',           0, 0, 0, 0, 0),
  (-1, 'SJ_QPA',   '桩端阻力特征值qpa(kPa)', '''''',           0, 0, 0, 0, 0),
  -- 勘探点一览表 (KanTan)
  (-1, 'KT_XH',    '序号',                 '''''',             0, 0, -1, 0, 0),
  (-1, 'KT_ZKBH',  '勘探点编号',           'z_ZuanKong.ZKBH',  0, 0, -1, 0, 0),
  (-1, 'KT_ZKLX',  '勘探点类型',           'z_ZuanKong.ZKLX',  0, 0, -1, 0, 0),
  (-1, 'KT_ZKX',   'X坐标(m)',             'z_ZuanKong.ZKX',   0, 0, 3, 0, 0),
  (-1, 'KT_ZKY',   'Y坐标(m)',             'z_ZuanKong.ZKY',   0, 0, 3, 0, 0),
  (-1, 'KT_ZKBG',  '孔口高程(m)',          'z_ZuanKong.ZKBG',  0, 1, 2, 0, 0),
  (-1, 'KT_ZKSD',  '勘探深度(m)',          'z_ZuanKong.ZKSD',  0, 1, 2, 0, 0),
  (-1, 'KT_KSRQ',  '开孔日期',             'z_ZuanKong.ZKKSRQ', 0, 0, -1, 0, 0),
  (-1, 'KT_ZZRQ',  '终孔日期',             'z_ZuanKong.ZKZZRQ', 0, 0, -1, 0, 0),
  (-1, 'KT_BZ',    '备注',                 '''''',             0, 0, -1, 0, 0),
  -- 地层统计表 (DiCeng)
  (-1, 'DC_TCBH',  '层号',                 'z_g_TuCeng.TCZCBH', 0, 0, -1, 4, 0),
  (-1, 'DC_TCMC',  '岩土名称',             'z_g_TuCeng.TCMC',  0, 0, -1, 4, 0),
  (-1, 'DC_ZKBH',  '钻孔编号',             'z_g_TuCeng.ZKBH',  0, 0, -1, 0, 0),
  (-1, 'DC_CDSD',  '层底深度(m)',          'z_g_TuCeng.TCCDSD', 0, 1, 2, 0, 0),
  (-1, 'DC_CDBG',  '层底标高(m)',          '''''',             0, 1, 2, 0, 0),
  (-1, 'DC_TCHD',  '层厚(m)',              'z_g_TuCeng.TCHD',  0, 1, 2, 0, 0),
  -- 工程资料目录表 (MuLu): names and remarks left-aligned (BLJLX 1)
  (-1, 'ML_XH',    '序号',                 '''''',             0, 0, -1, 0, 0),
  (-1, 'ML_ZLMC',  '资料名称',             '''''',             0, 0, -1, 0, 1),
  (-1, 'ML_TH',    '图号',                 '''''',             0, 0, -1, 0, 0),
  (-1, 'ML_YS',    '页数',                 '''''',             0, 0, -1, 0, 0),
  (-1, 'ML_BZ',    '备注',                 '''''',             0, 0, -1, 0, 1),
  -- 标准贯入试验成果表 (ChengGuoBG), one sheet per borehole or all on one
  (-1, 'BG_ZKBH',  '钻孔编号',             'z_y_BiaoGuan.ZKBH', 0, 0, -1, 4, 0),
  (-1, 'BG_SYSD',  '试验深度(m)',          'z_y_BiaoGuan.BGDSD', 0, 0, -1, 0, 0),
  (-1, 'BG_TCBH',  '层号',                 'z_g_TuCeng.TCZCBH', 0, 0, -1, 0, 0),
  (-1, 'BG_TCMC',  '岩土名称',             'z_g_TuCeng.TCMC',  0, 0, -1, 0, 0),
  (-1, 'BG_BGJS',  '实测击数N(击)',        'z_y_BiaoGuan.BGJS', 0, 0, 0, 0, 0),
  (-1, 'BG_GC',    '杆长(m)',              '''''',             0, 0, 1, 0, 0),
  (-1, 'BG_BGXJS', '修正击数N(击)',        'z_y_BiaoGuan.BGXJS', 0, 0, 1, 0, 0),
  (-1, 'BG_BZ',    '备注',                 '''''',             0, 0, -1, 0, 0),
  -- 动力触探试验成果表 (ChengGuoDT), light, heavy and super-heavy
  (-1, 'DT_ZKBH',  '钻孔编号',             'z_y_DongTan.ZKBH', 0, 0, -1, 4, 0),
  (-1, 'DT_SYSD',  '试验深度(m)',          'z_y_DongTan.DTDSD', 0, 0, -1, 0, 0),
  (-1, 'DT_TCBH',  '层号',                 'z_g_TuCeng.TCZCBH', 0, 0, -1, 0, 0),
  (-1, 'DT_TCMC',  '岩土名称',             'z_g_TuCeng.TCMC',  0, 0, -1, 0, 0),
  (-1, 'DT_DTLX',  '触探类型',             'z_y_DongTan.DTLX', 0, 0, -1, 0, 0),
  (-1, 'DT_DTJS',  '实测击数(击)',         'z_y_DongTan.DTJS', 0, 0, 0, 0, 0),
  (-1, 'DT_GC',    '杆长(m)',              '''''',             0, 0, 1, 0, 0),
  (-1, 'DT_DTXJS', '修正击数(击)',         'z_y_DongTan.DTXJS', 0, 0, 1, 0, 0),
  -- 液化判别计算表 (YeHua)
  (-1, 'YH_ZKBH',  '钻孔编号',             'z_y_BiaoGuan.ZKBH', 0, 0, -1, 4, 0),
  (-1, 'YH_DS',    '标贯点深度ds(m)',      'z_y_BiaoGuan.BGDSD', 0, 0, 2, 0, 0),
  (-1, 'YH_DW',    '地下水位dw(m)',        'z_g_ShuiWei.SWSD', 0, 0, 2, 0, 0),
  (-1, 'YH_TCBH',  '层号',                 'z_g_TuCeng.TCZCBH', 0, 0, -1, 0, 0),
  (-1, 'YH_N',     '实测击数N(击)',        'z_y_BiaoGuan.BGJS', 0, 0, 0, 0, 0),
  (-1, 'YH_N0',    '基准值N0',             '''''',             0, 0, 0, 0, 0),
  (-1, 'YH_RHOC',  '黏粒含量ρc(%)',        '''''',             0, 0, 1, 0, 0),
  (-1, 'YH_NCR',   '临界击数Ncr',          '''''',             0, 0, 1, 0, 0),
  (-1, 'YH_SFYH',  '是否液化',             '''''',             0, 0, -1, 0, 0),
  (-1, 'YH_ILE',   '液化指数IlE',          '''''',             0, 0, 2, 0, 0),
  (-1, 'YH_DJ',    '液化等级',             '''''',             0, 0, -1, 0, 0);

INSERT INTO g_BiaoTou (PZBZ, BTGN, BTLIE, BTKUAN, BTGAO) VALUES
  (-1, 'ChengGuo',
   'CG_ZKBH,CG_SYBH,CG_QYSD,CG_TCBH,CG_HSL,CG_MD,CG_GMD,CG_BZ,CG_KXB,CG_BHD,CG_YX,CG_SX,CG_SXZS,CG_YXZS,CG_YSXS,CG_YSML,CG_NJL,CG_NMCJ,CG_TMC',
   '55,50,75,40,55,60,60,50,50,50,50,50,50,50,60,60,55,55,80', 48),
  (-1, 'SheJi',
   'SJ_TCBH,SJ_TCMC,SJ_MD,SJ_HSL,SJ_KXB,SJ_YXZS,SJ_YSML,SJ_NJL,SJ_NMCJ,SJ_FAK,SJ_QSA,SJ_QPA',
   '40,80,60,55,50,50,60,55,55,70,70,70', 48),
  (-1, 'KanTan',
   'KT_XH,KT_ZKBH,KT_ZKLX,KT_ZKX,KT_ZKY,KT_ZKBG,KT_ZKSD,KT_KSRQ,KT_ZZRQ,KT_BZ',
   '40,70,70,90,90,60,60,75,75,80', 48),
  (-1, 'DiCeng',
   'DC_TCBH,DC_TCMC,DC_ZKBH,DC_CDSD,DC_CDBG,DC_TCHD',
   '40,90,70,65,65,55', 48),
  (-1, 'MuLu',
   'ML_XH,ML_ZLMC,ML_TH,ML_YS,ML_BZ',
   '40,240,70,50,120', 48),
  (-1, 'ChengGuoBG',
   'BG_ZKBH,BG_SYSD,BG_TCBH,BG_TCMC,BG_BGJS,BG_GC,BG_BGXJS,BG_BZ',
   '60,80,40,80,60,50,60,80', 48),
  (-1, 'ChengGuoDT',
   'DT_ZKBH,DT_SYSD,DT_TCBH,DT_TCMC,DT_DTLX,DT_DTJS,DT_GC,DT_DTXJS',
   '60,80,40,80,60,60,50,60', 48),
  (-1, 'YeHua',
   'YH_ZKBH,YH_DS,YH_DW,YH_TCBH,YH_N,YH_N0,YH_RHOC,YH_NCR,YH_SFYH,YH_ILE,YH_DJ',
   '60,65,65,40,60,50,60,60,55,60,60', 48);
