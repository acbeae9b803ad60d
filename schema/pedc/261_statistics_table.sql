-- Configuration database: the statistics table of physical and mechanical
-- indices ("物理力学指标统计表", table type TongJi). One row per specimen of
-- the soil-test summary, grouped by layer number; the index columns take
-- part in the statistics (BLCY 1). For strength and modulus the standard
-- value is corrected downwards (BLJLX 1), for the other indices upwards.
-- Decimals follow the rounding of GB/T 50123-2019 for each result.

INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLCY, BLXS, BLJLX) VALUES
  (-1, 'TJ_TCBH', '层号',                  'ShiYangHZ.TCBH', 8, 0, -1, 0),
  (-1, 'TJ_XMMC', '统计项目',              '''''', 8, 0, -1, 0),
  (-1, 'TJ_TYBH', '土样编号',              'ShiYangHZ.ZKBH || ''-'' || ShiYangHZ.SYBH', 8, 0, -1, 0),
  (-1, 'TJ_QYSD', '取样深度(m)',           'ShiYangHZ.SYSD', 8, 0, 2, 0),
  (-1, 'TJ_HSL',  '含水率w(%)',            'ShiYangHZ.HZ_HSL', 8, 1, 1, 0),
  (-1, 'TJ_MD',   '密度ρ(g/cm³)',          'ShiYangHZ.HZ_MD', 8, 1, 2, 0),
  (-1, 'TJ_GMD',  '干密度ρd(g/cm³)',       'ShiYangHZ.HZ_GMD', 8, 1, 2, 0),
  (-1, 'TJ_BZ',   '比重Gs',                'ShiYangHZ.HZ_BZ', 8, 1, 2, 0),
  (-1, 'TJ_KXB',  '孔隙比e',               'ShiYangHZ.HZ_KXB', 8, 1, 3, 0),
  (-1, 'TJ_BHD',  '饱和度Sr(%)',           'ShiYangHZ.HZ_BHD', 8, 1, 0, 0),
  (-1, 'TJ_YX',   '液限wL(%)',             'ShiYangHZ.HZ_YX', 8, 1, 1, 0),
  (-1, 'TJ_SX',   '塑限wP(%)',             'ShiYangHZ.HZ_SX', 8, 1, 1, 0),
  (-1, 'TJ_SXZS', '塑性指数Ip',            'ShiYangHZ.HZ_SXZS', 8, 1, 1, 0),
  (-1, 'TJ_YXZS', '液性指数IL',            'ShiYangHZ.HZ_YXZS', 8, 1, 2, 0),
  (-1, 'TJ_YSXS', '压缩系数a1-2(MPa⁻¹)',   'ShiYangHZ.HZ_YSXS', 8, 1, 3, 0),
  (-1, 'TJ_YSML', '压缩模量Es1-2(MPa)',    'ShiYangHZ.HZ_YSML', 8, 1, 2, 1),
  (-1, 'TJ_NJL',  '黏聚力c(kPa)',          'ShiYangHZ.HZ_NJL', 8, 1, 1, 1),
  (-1, 'TJ_NMCJ', '内摩擦角φ(°)',          'ShiYangHZ.HZ_NMCJ', 8, 1, 1, 1);

INSERT INTO g_BiaoTou (PZBZ, BTGN, BTLIE, BTKUAN, BTGAO) VALUES
  (-1, 'TongJi',
   'TJ_TCBH,TJ_XMMC,TJ_TYBH,TJ_QYSD,TJ_HSL,TJ_MD,TJ_GMD,TJ_BZ,TJ_KXB,TJ_BHD,TJ_YX,TJ_SX,TJ_SXZS,TJ_YXZS,TJ_YSXS,TJ_YSML,TJ_NJL,TJ_NMCJ',
   '40,80,70,55,55,60,60,50,50,50,50,50,50,50,60,60,55,55', 48);
