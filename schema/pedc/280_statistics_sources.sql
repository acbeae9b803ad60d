-- Configuration database: where the statistics table of physical and
-- mechanical indices ("物理力学指标统计表", TongJi) takes its values.
--
-- The table's rows are the specimens of the soil-test summary (ShiYangHZ
-- joined with the specimen row ShiYang and the consolidation part
-- ShiYangHZ2); each column's BLCX is one value expression over those
-- tables. The layer number is the specimen's stratum (ShiYang.TCBH), the
-- sampling depth a range top-bottom in metres (a text column, so BLXS -1).
UPDATE g_BiaoLie SET BLCX = 'ShiYang.TCBH' WHERE PZBZ = -1 AND BLGN = 'TJ_TCBH';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.ZKBH || ''-'' || ShiYangHZ.SYBH' WHERE PZBZ = -1 AND BLGN = 'TJ_TYBH';
UPDATE g_BiaoLie SET BLXS = -1,
  BLCX = 'CASE WHEN ShiYang.SYSD IS NULL THEN NULL WHEN ShiYang.SY_SYHD IS NULL THEN printf(''%.2f'', ShiYang.SYSD) '
      || 'ELSE printf(''%.2f-%.2f'', ShiYang.SYSD, ShiYang.SYSD + ShiYang.SY_SYHD) END'
  WHERE PZBZ = -1 AND BLGN = 'TJ_QYSD';
-- Captions in characters the table files can hold (GBK has no ³ or ⁻¹).
UPDATE g_BiaoLie SET BLMC = '密度ρ(g/cm3)'         WHERE PZBZ = -1 AND BLGN = 'TJ_MD';
UPDATE g_BiaoLie SET BLMC = '干密度ρd(g/cm3)'      WHERE PZBZ = -1 AND BLGN = 'TJ_GMD';
UPDATE g_BiaoLie SET BLMC = '压缩系数a1-2(MPa-1)'  WHERE PZBZ = -1 AND BLGN = 'TJ_YSXS';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.SYHSL'    WHERE PZBZ = -1 AND BLGN = 'TJ_HSL';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.SYZLMD'   WHERE PZBZ = -1 AND BLGN = 'TJ_MD';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.GMD'      WHERE PZBZ = -1 AND BLGN = 'TJ_GMD';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.SYBZ'     WHERE PZBZ = -1 AND BLGN = 'TJ_BZ';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.KXB'      WHERE PZBZ = -1 AND BLGN = 'TJ_KXB';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.BHD'      WHERE PZBZ = -1 AND BLGN = 'TJ_BHD';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.SYYX'     WHERE PZBZ = -1 AND BLGN = 'TJ_YX';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.SYSX'     WHERE PZBZ = -1 AND BLGN = 'TJ_SX';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.SYSXZS'   WHERE PZBZ = -1 AND BLGN = 'TJ_SXZS';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.YXZS'     WHERE PZBZ = -1 AND BLGN = 'TJ_YXZS';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ2.JAV1_2'  WHERE PZBZ = -1 AND BLGN = 'TJ_YSXS';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ2.JES1_2'  WHERE PZBZ = -1 AND BLGN = 'TJ_YSML';
-- Strength from the direct shear test, quick shear (快剪).
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.ZJKJNJL', BLMC = '快剪黏聚力c(kPa)'  WHERE PZBZ = -1 AND BLGN = 'TJ_NJL';
UPDATE g_BiaoLie SET BLCX = 'ShiYangHZ.ZJKJMCJ', BLMC = '快剪内摩擦角φ(°)' WHERE PZBZ = -1 AND BLGN = 'TJ_NMCJ';

-- The in-situ tests of the investigation, assigned to the strata by depth:
-- BLCX names the investigation table and its value column. Standard
-- penetration N and shear-wave velocity are in the shipped table; the
-- others are there for a laboratory's own statistics template. Blow counts
-- to 0.1, cone values to 0.01 MPa (fs to 0.1 kPa), velocities to 1 m/s.
-- The corrected standard penetration and the light dynamic penetration keep
-- the field names BGXJS and N10, by which their standard values take the
-- penetration factor of the investigation program's rules.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLCY, BLXS, BLJLX) VALUES
  (-1, 'TJ_JTQC',   '锥尖阻力qc(MPa)',           'z_y_JingTan.JTQC',   8, 1, 2, 1),
  (-1, 'TJ_JTFS',   '侧壁摩阻力fs(kPa)',         'z_y_JingTan.JTFS',   8, 1, 1, 1),
  (-1, 'TJ_JTPS',   '比贯入阻力ps(MPa)',         'z_y_JingTan.JTPS',   8, 1, 2, 1),
  (-1, 'TJ_JTRF',   '摩阻比Rf(%)',               'z_y_JingTan.JTRF',   8, 1, 2, 0),
  (-1, 'TJ_BGJS',   '标贯击数N(击)',             'z_y_BiaoGuan.BGJS',  8, 1, 1, 1),
  (-1, 'BGXJS',     '修正标贯击数N(击)',         'z_y_BiaoGuan.BGXJS', 8, 1, 1, 1),
  (-1, 'N10',       '轻型动探N10(击)',           'z_y_DongTan.DTJS',   8, 1, 1, 1),
  (-1, 'TJ_DTZX',   '重型动探N63.5(击)',         'z_y_DongTan.DTJS',   8, 1, 1, 1),
  (-1, 'TJ_DTZXXZ', '修正重型动探N63.5(击)',     'z_y_DongTan.DTXJS',  8, 1, 1, 1),
  (-1, 'TJ_DTCZX',  '超重型动探N120(击)',        'z_y_DongTan.DTJS',   8, 1, 1, 1),
  (-1, 'TJ_DTCZXXZ','修正超重型动探N120(击)',    'z_y_DongTan.DTXJS',  8, 1, 1, 1),
  (-1, 'TJ_BSHBS',  '剪切波速vs(m/s)',           'z_y_BoSu.BSHBS',     8, 1, 0, 1),
  (-1, 'TJ_BSZBS',  '压缩波速vp(m/s)',           'z_y_BoSu.BSZBS',     8, 1, 0, 1);

UPDATE g_BiaoTou SET
  BTLIE = 'TJ_TCBH,TJ_XMMC,TJ_TYBH,TJ_QYSD,TJ_HSL,TJ_MD,TJ_GMD,TJ_BZ,TJ_KXB,TJ_BHD,TJ_YX,TJ_SX,TJ_SXZS,TJ_YXZS,TJ_YSXS,TJ_YSML,TJ_NJL,TJ_NMCJ,TJ_BGJS,TJ_BSHBS',
  BTKUAN = '40,80,70,75,55,60,60,50,50,50,50,50,50,50,60,60,60,60,55,60'
  WHERE PZBZ = -1 AND BTGN = 'TongJi';
