-- Configuration database: the decimals of every summary column the
-- investigation-interface export writes ("接口数据小数点设置" sets them
-- through the summary template; a column without a row is written with two
-- decimals). Each quantity to the precision GB/T 50123-2019 reports it:
-- collapse coefficients, void ratios and compression indices to 0.001 (the
-- swelling index to 0.0001), diameters as stored to 0.001 mm, strengths and
-- angles to 0.1, moduli to 0.01. Coefficients of consolidation and
-- permeability span orders of magnitude: the export writes them with at
-- least three significant digits whatever their decimals say.
-- Rows already present (a laboratory's own settings) stay as they are.

INSERT OR IGNORE INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS) VALUES
  -- Sampling and routine indices.
  (-1, 'SYHD',     '取样长度(m)',            'ShiYangHZ.SYHD', 0, 2),
  (-1, 'SYZXGMD',  '最小干密度(g/cm3)',      'ShiYangHZ.SYZXGMD', 0, 2),
  (-1, 'SYZDGMD',  '最大干密度(g/cm3)',      'ShiYangHZ.SYZDGMD', 0, 2),
  (-1, 'XZJS',     '休止角(水上)(°)',        'ShiYangHZ.XZJS', 0, 1),
  (-1, 'XZJX',     '休止角(水下)(°)',        'ShiYangHZ.XZJX', 0, 1),
  (-1, 'STXS',     '渗透系数k(×10-6cm/s)',   'ShiYangHZ.STXS', 0, 2),
  (-1, 'SPSTXS',   '水平渗透系数kh(×10-6cm/s)', 'ShiYangHZ.SPSTXS', 0, 2),
  (-1, 'SXSTXS',   '垂直渗透系数kv(×10-6cm/s)', 'ShiYangHZ.SXSTXS', 0, 2),
  (-1, 'DZKYQD',   '干燥抗压强度(MPa)',      'ShiYangHZ.DZKYQD', 0, 1),
  (-1, 'ZRKYQD',   '天然抗压强度(MPa)',      'ShiYangHZ.ZRKYQD', 0, 1),
  (-1, 'BHKYQD',   '饱和抗压强度(MPa)',      'ShiYangHZ.BHKYQD', 0, 1),
  (-1, 'KLQD',     '抗拉强度(MPa)',          'ShiYangHZ.KLQD', 0, 2),
  (-1, 'KJQD',     '抗剪强度(MPa)',          'ShiYangHZ.KJQD', 0, 1),
  (-1, 'RHXS',     '软化系数',               'ShiYangHZ.RHXS', 0, 2),
  (-1, 'YZWCKYQD', '无侧限抗压强度qu(kPa)',  'ShiYangHZ.YZWCKYQD', 0, 1),
  (-1, 'CSWCKYQD', '重塑无侧限抗压强度(kPa)', 'ShiYangHZ.CSWCKYQD', 0, 1),
  (-1, 'LMD',      '灵敏度St',               'ShiYangHZ.LMD', 0, 2),
  (-1, 'CGJQBS',   'CGJQBS',                 'ShiYangHZ.CGJQBS', 0, 2),
  (-1, 'CGZBBS',   'CGZBBS',                 'ShiYangHZ.CGZBBS', 0, 2),
  (-1, 'DTXML',    'DTXML',                  'ShiYangHZ.DTXML', 0, 2),
  (-1, 'DJQML',    'DJQML',                  'ShiYangHZ.DJQML', 0, 2),
  (-1, 'DPSB',     'DPSB',                   'ShiYangHZ.DPSB', 0, 3),
  (-1, 'HTML',     'HTML',                   'ShiYangHZ.HTML', 0, 2),
  (-1, 'YJZHL',    '有机质含量(%)',          'ShiYangHZ.YJZHL', 0, 2),
  (-1, 'CZLB25',   '承载比CBR2.5(%)',        'ShiYangHZ.CZLB25', 0, 1),
  (-1, 'CZLB5',    '承载比CBR5.0(%)',        'ShiYangHZ.CZLB5', 0, 1),
  (-1, 'TXKLXS',   'TXKLXS',                 'ShiYangHZ.TXKLXS', 0, 2),
  (-1, 'XSL1',     'XSL1',                   'ShiYangHZ.XSL1', 0, 2),
  (-1, 'XSL2',     'XSL2',                   'ShiYangHZ.XSL2', 0, 2),
  -- Collapse and swelling.
  (-1, 'QSYL',     '湿陷压力(kPa)',          'ShiYangHZ.QSYL', 0, 1),
  (-1, 'SXXS',     '湿陷系数δs',             'ShiYangHZ.SXXS', 0, 3),
  (-1, 'YLSXXS2',  '湿陷系数δs2',            'ShiYangHZ.YLSXXS2', 0, 3),
  (-1, 'YLSXXS3',  '湿陷系数δs3',            'ShiYangHZ.YLSXXS3', 0, 3),
  (-1, 'ZZSXXS',   '自重湿陷系数δzs',        'ShiYangHZ.ZZSXXS', 0, 3),
  (-1, 'CSQSYL',   '湿陷起始压力psh(kPa)',   'ShiYangHZ.CSQSYL', 0, 1),
  (-1, 'ZYPZL',    '自由膨胀率δef(%)',       'ShiYangHZ.ZYPZL', 0, 1),
  (-1, 'HZPZL',    '有荷膨胀率δep(%)',       'ShiYangHZ.HZPZL', 0, 2),
  (-1, 'HZPZL2',   '有荷膨胀率δep2(%)',      'ShiYangHZ.HZPZL2', 0, 2),
  (-1, 'HZPZL3',   '有荷膨胀率δep3(%)',      'ShiYangHZ.HZPZL3', 0, 2),
  (-1, 'SSXS',     '收缩系数λs',             'ShiYangHZ.SSXS', 0, 3),
  (-1, 'PZL',      '膨胀力Pe(kPa)',          'ShiYangHZ.PZL', 0, 1),
  (-1, 'XPZL',     'XPZL',                   'ShiYangHZ.XPZL', 0, 2),
  -- Grain size: fractions as stored ("%.2f"), diameters as stored ("%.3f").
  (-1, 'KL800',    '>800mm(%)',              'ShiYangHZ.KL800', 0, 2),
  (-1, 'KL400',    '400~800mm(%)',           'ShiYangHZ.KL400', 0, 2),
  (-1, 'KL200',    '200~400mm(%)',           'ShiYangHZ.KL200', 0, 2),
  (-1, 'KL60',     '60~200mm(%)',            'ShiYangHZ.KL60', 0, 2),
  (-1, 'KL40',     '40~60mm(%)',             'ShiYangHZ.KL40', 0, 2),
  (-1, 'KL20',     '20~40mm(%)',             'ShiYangHZ.KL20', 0, 2),
  (-1, 'KL10',     '10~20mm(%)',             'ShiYangHZ.KL10', 0, 2),
  (-1, 'KL5',      '5~10mm(%)',              'ShiYangHZ.KL5', 0, 2),
  (-1, 'KL2',      '2~5mm(%)',               'ShiYangHZ.KL2', 0, 2),
  (-1, 'KL1',      '1~2mm(%)',               'ShiYangHZ.KL1', 0, 2),
  (-1, 'KL_5',     '0.5~1mm(%)',             'ShiYangHZ.KL_5', 0, 2),
  (-1, 'KL_25',    '0.25~0.5mm(%)',          'ShiYangHZ.KL_25', 0, 2),
  (-1, 'KL_1',     '0.1~0.25mm(%)',          'ShiYangHZ.KL_1', 0, 2),
  (-1, 'KL_075',   '0.075~0.1mm(%)',         'ShiYangHZ.KL_075', 0, 2),
  (-1, 'KL_05',    '0.05~0.075mm(%)',        'ShiYangHZ.KL_05', 0, 2),
  (-1, 'KL_01',    '0.01~0.05mm(%)',         'ShiYangHZ.KL_01', 0, 2),
  (-1, 'KL_005',   '0.005~0.01mm(%)',        'ShiYangHZ.KL_005', 0, 2),
  (-1, 'KL_002',   '0.002~0.005mm(%)',       'ShiYangHZ.KL_002', 0, 2),
  (-1, 'KL0',      '<0.002mm(%)',            'ShiYangHZ.KL0', 0, 2),
  (-1, 'KLD10',    'd10(mm)',                'ShiYangHZ.KLD10', 0, 3),
  (-1, 'KLD15',    'd15(mm)',                'ShiYangHZ.KLD15', 0, 3),
  (-1, 'KLD30',    'd30(mm)',                'ShiYangHZ.KLD30', 0, 3),
  (-1, 'KLD50',    'd50(mm)',                'ShiYangHZ.KLD50', 0, 3),
  (-1, 'KLD60',    'd60(mm)',                'ShiYangHZ.KLD60', 0, 3),
  (-1, 'KLD70',    'd70(mm)',                'ShiYangHZ.KLD70', 0, 3),
  (-1, 'KLD85',    'd85(mm)',                'ShiYangHZ.KLD85', 0, 3),
  (-1, 'KLD90',    'd90(mm)',                'ShiYangHZ.KLD90', 0, 3),
  (-1, 'KLD95',    'd95(mm)',                'ShiYangHZ.KLD95', 0, 3),
  (-1, 'KLHL',     '>0.5mm含量(%)',          'ShiYangHZ.KLHL', 0, 2),
  -- Direct shear: both results of every method to 0.1; the specimen area.
  (-1, 'ZJMJNJL',  '慢剪c(kPa)',             'ShiYangHZ.ZJMJNJL', 0, 1),
  (-1, 'ZJMJMCJ',  '慢剪φ(°)',               'ShiYangHZ.ZJMJMCJ', 0, 1),
  (-1, 'ZJ_SYMJ',  '试样面积(cm2)',          'ZhiJianRec.ZJ_SYMJ', 16, 1),
  -- Triaxial: strengths and angles to 0.1; the proving ring's coefficient.
  (-1, 'SZNGJNPSL', '不固结不排水cu(kPa)',   'ShiYangHZ.SZNGJNPSL', 0, 1),
  (-1, 'SZNGJNPSJ', '不固结不排水φu(°)',     'ShiYangHZ.SZNGJNPSJ', 0, 1),
  (-1, 'SZGJBPSL',  '固结不排水ccu(kPa)',    'ShiYangHZ.SZGJBPSL', 0, 1),
  (-1, 'SZGJBPSJ',  '固结不排水φcu(°)',      'ShiYangHZ.SZGJBPSJ', 0, 1),
  (-1, 'SZGJBPSYXL', '有效黏聚力c''(kPa)',   'ShiYangHZ.SZGJBPSYXL', 0, 1),
  (-1, 'SZGJBPSYXJ', '有效内摩擦角φ''(°)',   'ShiYangHZ.SZGJBPSYXJ', 0, 1),
  (-1, 'SZGJPSL',   '固结排水cd(kPa)',       'ShiYangHZ.SZGJPSL', 0, 1),
  (-1, 'SZGJPSJ',   '固结排水φd(°)',         'ShiYangHZ.SZGJPSJ', 0, 1),
  (-1, 'SZ_GHXS',   '钢环系数(N/0.01mm)',    'SanZouRec.SZ_GHXS', 0, 4),
  -- Consolidation (the results summary's second table).
  (-1, 'JSYGD',    '试样高度(mm)',           'ShiYangHZ2.JSYGD', 1, 2),
  (-1, 'JZZP0',    '自重压力p0(kPa)',        'ShiYangHZ2.JZZP0', 1, 1),
  (-1, 'JYSZS',    '压缩指数Cc',             'ShiYangHZ2.JYSZS', 1, 3),
  (-1, 'JHTZS',    '回弹指数Cs',             'ShiYangHZ2.JHTZS', 1, 4),
  (-1, 'JQQGJYL',  '先期固结压力pc(kPa)',    'ShiYangHZ2.JQQGJYL', 1, 1),
  (-1, 'JBXML',    'JBXML',                  'ShiYangHZ2.JBXML', 1, 2),
  (-1, 'JTXML',    'JTXML',                  'ShiYangHZ2.JTXML', 1, 2),
  (-1, 'JBSB',     'JBSB',                   'ShiYangHZ2.JBSB', 1, 3),
  (-1, 'JKXSYLXSA', 'JKXSYLXSA',             'ShiYangHZ2.JKXSYLXSA', 1, 3),
  (-1, 'JKXSYLXSB', 'JKXSYLXSB',             'ShiYangHZ2.JKXSYLXSB', 1, 3),
  (-1, 'JSXXISHU', '竖向固结系数(cm2/s)',    'ShiYangHZ2.JSXXISHU', 1, 3),
  (-1, 'JSPXXISHU', '水平固结系数(cm2/s)',   'ShiYangHZ2.JSPXXISHU', 1, 3);

-- The void ratio after each pressure and before loading, to 0.001.
INSERT OR IGNORE INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS)
  SELECT -1, c, CASE c WHEN 'E0' THEN '孔隙比e0' WHEN 'E05' THEN '孔隙比e(50kPa)'
                 ELSE '孔隙比e(' || (CAST(substr(c, 2) AS INTEGER) * 100) || 'kPa)' END,
         'ShiYangHZ2.' || c, 1, 3 FROM (
    SELECT 'E0' AS c UNION ALL SELECT 'E05' UNION ALL SELECT 'E1' UNION ALL SELECT 'E2' UNION ALL SELECT 'E3'
    UNION ALL SELECT 'E4' UNION ALL SELECT 'E5' UNION ALL SELECT 'E6' UNION ALL SELECT 'E8' UNION ALL SELECT 'E10'
    UNION ALL SELECT 'E12' UNION ALL SELECT 'E16' UNION ALL SELECT 'E32' UNION ALL SELECT 'E64');

-- The coefficient of consolidation at each pressure (t90 and t50 methods), cm2/s.
INSERT OR IGNORE INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS)
  SELECT -1, m || p, 'Cv' || t || '(' || CASE p WHEN '0125' THEN '12.5' WHEN '025' THEN '25' WHEN '050' THEN '50'
                                             ELSE CAST(CAST(p AS INTEGER) * 100 AS TEXT) END || 'kPa)(cm2/s)',
         'ShiYangHZ2.' || m || p, 1, 3 FROM
    (SELECT 'JT90CV' AS m, 't90' AS t UNION ALL SELECT 'JT50CV', 't50'),
    (SELECT '0125' AS p UNION ALL SELECT '025' UNION ALL SELECT '050' UNION ALL SELECT '1' UNION ALL SELECT '2'
     UNION ALL SELECT '3' UNION ALL SELECT '4' UNION ALL SELECT '5' UNION ALL SELECT '6' UNION ALL SELECT '8'
     UNION ALL SELECT '10' UNION ALL SELECT '12' UNION ALL SELECT '16' UNION ALL SELECT '32');

-- Compression coefficient a (MPa-1, to 0.001) and modulus Es (MPa, to 0.01)
-- of every pressure interval a specimen's loads can give, and of the
-- intervals from the overburden pressure p0 (JAVP0_…P0).
INSERT OR IGNORE INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS)
  SELECT -1, k.prefix || lo.c || '_' || hi.c, k.caption || lo.c || '-' || hi.c || k.unit,
         'ShiYangHZ2.' || k.prefix || lo.c || '_' || hi.c, 1, k.decimals
  FROM (SELECT 'JAV' AS prefix, 'a' AS caption, '(MPa-1)' AS unit, 3 AS decimals
        UNION ALL SELECT 'JES', 'Es', '(MPa)', 2) AS k,
       (SELECT '0' AS c, 0 AS v UNION ALL SELECT '05', 0.5 UNION ALL SELECT '1', 1 UNION ALL SELECT '2', 2
        UNION ALL SELECT '3', 3 UNION ALL SELECT '4', 4 UNION ALL SELECT '5', 5 UNION ALL SELECT '6', 6
        UNION ALL SELECT '8', 8 UNION ALL SELECT '10', 10 UNION ALL SELECT '12', 12 UNION ALL SELECT '16', 16
        UNION ALL SELECT '32', 32) AS lo,
       (SELECT '05' AS c, 0.5 AS v UNION ALL SELECT '1', 1 UNION ALL SELECT '2', 2 UNION ALL SELECT '3', 3
        UNION ALL SELECT '4', 4 UNION ALL SELECT '5', 5 UNION ALL SELECT '6', 6 UNION ALL SELECT '8', 8
        UNION ALL SELECT '10', 10 UNION ALL SELECT '12', 12 UNION ALL SELECT '16', 16 UNION ALL SELECT '32', 32
        UNION ALL SELECT '64', 64) AS hi
  WHERE lo.v < hi.v;
INSERT OR IGNORE INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS)
  SELECT -1, k.prefix || 'P0_' || p.c || 'P0', k.caption || '(p0~p0+' || p.c || ')' || k.unit,
         'ShiYangHZ2.' || k.prefix || 'P0_' || p.c || 'P0', 1, k.decimals
  FROM (SELECT 'JAV' AS prefix, 'a' AS caption, '(MPa-1)' AS unit, 3 AS decimals
        UNION ALL SELECT 'JES', 'Es', '(MPa)', 2) AS k,
       (SELECT '05' AS c UNION ALL SELECT '1' UNION ALL SELECT '2' UNION ALL SELECT '3' UNION ALL SELECT '4'
        UNION ALL SELECT '5' UNION ALL SELECT '6' UNION ALL SELECT '8' UNION ALL SELECT '10' UNION ALL SELECT '12'
        UNION ALL SELECT '16' UNION ALL SELECT '32' UNION ALL SELECT '64') AS p;
