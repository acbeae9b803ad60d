-- Configuration database: the report definitions of the results summary
-- table ("HuiZongBiao") and of the workload and fee estimate
-- ("ShouFeiBiao"). A summary column reads the summary (BLBM 0, ShiYangHZ
-- with the specimen's ShiYang row), its consolidation part (BLBM 1,
-- ShiYangHZ2) or, as a lookup column (BLBM 2), a SELECT of its own whose
-- first three columns are borehole, specimen and value. Decimals follow the
-- summary's rounding (GB/T 50123-2019: w and limits 0.1 %, densities 0.01
-- g/cm³, e 0.001).

INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'SYDSD',   '取样深度(m)',        'ShiYangHZ.SYDSD', 0, 2, 0, 2),
  (-1, 'SYHSL',   '含水率w(%)',         'ShiYangHZ.SYHSL', 0, 1, 0, 0),
  (-1, 'SYZLMD',  '密度ρ(g/cm3)',       'ShiYangHZ.SYZLMD', 0, 2, 0, 0),
  (-1, 'GMD',     '干密度ρd(g/cm3)',    'ShiYangHZ.GMD', 0, 2, 0, 0),
  (-1, 'SYBZ',    '比重Gs',             'ShiYangHZ.SYBZ', 0, 2, 0, 0),
  (-1, 'KXB',     '孔隙比e',            'ShiYangHZ.KXB', 0, 3, 0, 0),
  (-1, 'BHD',     '饱和度Sr(%)',        'ShiYangHZ.BHD', 0, 1, 0, 0),
  (-1, 'SYYX',    '液限wL(%)',          'ShiYangHZ.SYYX', 0, 1, 0, 0),
  (-1, 'SYSX',    '塑限wP(%)',          'ShiYangHZ.SYSX', 0, 1, 0, 0),
  (-1, 'SYSXZS',  '塑性指数Ip',         'ShiYangHZ.SYSXZS', 0, 1, 0, 0),
  (-1, 'YXZS',    '液性指数IL',         'ShiYangHZ.YXZS', 0, 2, 0, 0),
  (-1, 'KL20',    '20~60mm(%)',         'ShiYangHZ.KL20', 0, 1, 5, 0),
  (-1, 'KL10',    '10~20mm(%)',         'ShiYangHZ.KL10', 0, 1, 5, 0),
  (-1, 'KL5',     '5~10mm(%)',          'ShiYangHZ.KL5', 0, 1, 5, 0),
  (-1, 'KL2',     '2~5mm(%)',           'ShiYangHZ.KL2', 0, 1, 5, 0),
  (-1, 'KL1',     '1~2mm(%)',           'ShiYangHZ.KL1', 0, 1, 5, 0),
  (-1, 'KL_5',    '0.5~1mm(%)',         'ShiYangHZ.KL_5', 0, 1, 5, 0),
  (-1, 'KL_25',   '0.25~0.5mm(%)',      'ShiYangHZ.KL_25', 0, 1, 5, 0),
  (-1, 'KL_1',    '0.1~0.25mm(%)',      'ShiYangHZ.KL_1', 0, 1, 5, 0),
  (-1, 'KL_075',  '0.075~0.1mm(%)',     'ShiYangHZ.KL_075', 0, 1, 5, 0),
  (-1, 'KL_05',   '0.05~0.075mm(%)',    'ShiYangHZ.KL_05', 0, 1, 5, 0),
  (-1, 'KL_01',   '0.01~0.05mm(%)',     'ShiYangHZ.KL_01', 0, 1, 5, 0),
  (-1, 'KL_005',  '0.005~0.01mm(%)',    'ShiYangHZ.KL_005', 0, 1, 5, 0),
  (-1, 'KL_002',  '0.002~0.005mm(%)',   'ShiYangHZ.KL_002', 0, 1, 5, 0),
  (-1, 'KL0',     '<0.002mm(%)',        'ShiYangHZ.KL0', 0, 1, 5, 0),
  (-1, 'KLBJXS',  '不均匀系数Cu',       'ShiYangHZ.KLBJXS', 0, 2, 0, 0),
  (-1, 'KLQLXS',  '曲率系数Cc',         'ShiYangHZ.KLQLXS', 0, 2, 0, 0),
  (-1, 'JAV1_2',  'a1-2(MPa-1)',        'ShiYangHZ2.JAV1_2', 1, 3, 10, 0),
  (-1, 'JES1_2',  'Es1-2(MPa)',         'ShiYangHZ2.JES1_2', 1, 2, 9, 0),
  (-1, 'ZJKJNJL', '快剪c(kPa)',         'ShiYangHZ.ZJKJNJL', 0, 1, 6, 0),
  (-1, 'ZJKJMCJ', '快剪φ(°)',           'ShiYangHZ.ZJKJMCJ', 0, 1, 6, 0),
  (-1, 'ZJGKNJL', '固结快剪c(kPa)',     'ShiYangHZ.ZJGKNJL', 0, 1, 6, 0),
  (-1, 'ZJGKMCJ', '固结快剪φ(°)',       'ShiYangHZ.ZJGKMCJ', 0, 1, 6, 0),
  (-1, 'QYSNDM',  '室内定名',           'ShiYangHZ.QYSNDM', 0, -1, 0, 0);

-- The fee estimate: item rows, then the three totals rows.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'SF_SYXH', '序号',         'ShouFei.SF_SYXH', 18, 0, 0, 0),
  (-1, 'SF_SYXM', '试验项目',     'ShouFei.SF_SYXM', 18, -1, 0, 0),
  (-1, 'SF_SYFF', '试验方法',     'ShouFei.SF_SYFF', 18, -1, 0, 0),
  (-1, 'SF_SHL',  '数量(个)',     'ShouFei.SF_SHL', 18, 0, 0, 0),
  (-1, 'SF_XMJJ', '基价(元)',     'ShouFei.SF_XMJJ', 18, 2, 0, 0),
  (-1, 'SF_TZXS', '调整系数',     'ShouFei.SF_TZXS', 18, 2, 0, 0),
  (-1, 'SF_XMZJ', '收费额(元)',   'ShouFei.SF_XMZJ', 18, 2, 0, 0);

INSERT INTO g_BiaoTou (PZBZ, BTGN, BTLIE, BTKUAN, BTGAO) VALUES
  (-1, 'HuiZongBiao',
   'ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,BHD,SYYX,SYSX,SYSXZS,YXZS,KL20,KL10,KL5,KL2,KL1,KL_5,KL_25,KL_1,KL_075,KL_05,KL_01,KL_005,KL_002,KL0,KLBJXS,KLQLXS,JAV1_2,JES1_2,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,QYSNDM',
   '60,45,50,55,50,55,60,45,50,50,50,50,50,50,42,42,42,42,42,42,42,42,42,42,42,42,42,42,50,50,55,55,50,50,55,55,90', 90),
  (-1, 'ShouFeiBiao', 'SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ', '45,130,170,60,70,70,90', 40);
