-- Masses typed into the test grids keep what the balance showed: a tin of
-- 15.805 g reads 15.805, not 15.81, and the record adds up (15.805 + 56.000
-- = 71.805). Every input mass in grams gets at least three decimals.
-- Computed masses and masses in kilograms keep theirs, and so does a column
-- a user set to show no fixed decimals (-1, -2).
UPDATE ZIDUAN SET ZD_POINT = 3
WHERE ZD_POINT BETWEEN 0 AND 2
  AND (ZD_INTABLE, ZD_FIELD) IN (
    VALUES
      -- consolidation: moisture and density of the specimen
      ('GuJieHSLRec', 'HSL_HG_HZ'), ('GuJieHSLRec', 'HSL_HG_HZST'), ('GuJieHSLRec', 'HSL_HG_HZGT'),
      ('GuJieHSLRec', 'HSL_HG_ST'), ('GuJieHSLRec', 'HSL_HG_GT'),
      ('GuJieMDRec', 'MD_HD_HDZL'), ('GuJieMDRec', 'MD_HD_HSTZ'), ('GuJieMDRec', 'MD_HD_STZ'),
      -- Atterberg limits: cone penetration and Casagrande cup
      ('JieXianLHCDRec', 'LHCD_HZL'), ('JieXianLHCDRec', 'LHCD_HZST'), ('JieXianLHCDRec', 'LHCD_HZGT'),
      ('JieXianLHCDRec', 'LHCD_STZL'), ('JieXianLHCDRec', 'LHCD_GTZL'),
      ('JieXianDSYRec', 'DSY_HZL'), ('JieXianDSYRec', 'DSY_HZST'), ('JieXianDSYRec', 'DSY_HZGT'),
      ('JieXianDSYRec', 'DSY_STZL'), ('JieXianDSYRec', 'DSY_GTZL'),
      -- compaction: mould with soil, soil, and the moisture tins
      ('JsGmdRec', 'JSGMD_TTZ'), ('JsGmdRec', 'JSGMD_SYZ'),
      ('JsHslRec', 'JSHSL_HZL1'), ('JsHslRec', 'JSHSL_HZST1'), ('JsHslRec', 'JSHSL_HZGT1'),
      ('JsHslRec', 'JSHSL_ST1'), ('JsHslRec', 'JSHSL_GT1'),
      ('JsHslRec', 'JSHSL_HZL2'), ('JsHslRec', 'JSHSL_HZST2'), ('JsHslRec', 'JSHSL_HZGT2'),
      ('JsHslRec', 'JSHSL_ST2'), ('JsHslRec', 'JSHSL_GT2'),
      -- triaxial: moisture and mass of the specimen
      ('SanZouHsl', 'SZ_HSL_HZL'), ('SanZouHsl', 'SZ_HSL_HZST'), ('SanZouHsl', 'SZ_HSL_HZGT'),
      ('SanZouHsl', 'SZ_HSL_ST'), ('SanZouHsl', 'SZ_HSL_GT'),
      ('SanZouMiDu', 'SZ_MD_STZL'), ('SanZouMiDu1', 'SZ_MD_SYZL'),
      -- direct shear: moisture and ring specimen
      ('ZhiJianHslRec', 'ZJ_HZL'), ('ZhiJianHslRec', 'ZJ_HZST'), ('ZhiJianHslRec', 'ZJ_HZGT'),
      ('ZhiJianHslRec', 'ZJ_ST'), ('ZhiJianHslRec', 'ZJ_GT'),
      ('ZhiJianGujieRec', 'ZJ_STZL'),
      -- shrinkage and relative density of sand
      ('ShouSuoRec', 'SYZL'),
      ('XDMinMiDu', 'MINXDMD_SYZL'), ('XDMaxMiDu', 'MAXXDMD_SYZL'),
      -- organic matter by ignition: crucible and soil
      ('YouJiZhiZSRec', 'YJZ_ZS_GGZ'), ('YouJiZhiZSRec', 'YJZ_ZS_GGST'), ('YouJiZhiZSRec', 'YJZ_ZS_GGGT'),
      ('YouJiZhiZSRec', 'YJZ_ZS_ST'), ('YouJiZhiZSRec', 'YJZ_ZS_GT')
  );
