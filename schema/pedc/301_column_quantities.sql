-- Which columns hold a density, a moisture content or a specific gravity of
-- soil: what a soil can physically be is checked on them wherever a grid
-- shows them (a value outside is kept, and named in the message pane with
-- the specimen, the record and the column until it is put right). Beside the
-- dictionary like the column roles: no dialog writes it.
--   ZD_CHECK   density (g/cm3), moisture (%) or gs;
--   ZD_BYFORM  -1 where the form itself names the value with the row's own
--              words (the grid does not name it twice), else 0.
-- Not here on purpose: the water's specific gravity and density (about 1,
-- not a soil's), hydrometer numbers, readings and corrections, the relative
-- density (an index, not g/cm3), the differences of two determinations, and
-- the specimen list's ticks of the tests asked for (a check box, not a value).
CREATE TABLE ZIDUANCHECK (
  ZD_INTABLE TEXT NOT NULL COLLATE NOCASE,
  ZD_FIELD   TEXT NOT NULL COLLATE NOCASE,
  ZD_CHECK   TEXT NOT NULL CHECK (ZD_CHECK IN ('density', 'moisture', 'gs')),
  ZD_BYFORM  INTEGER NOT NULL DEFAULT 0 CHECK (ZD_BYFORM IN (0, -1)),
  PRIMARY KEY (ZD_INTABLE, ZD_FIELD)
);

INSERT INTO ZIDUANCHECK (ZD_INTABLE, ZD_FIELD, ZD_CHECK, ZD_BYFORM) VALUES
  ('HanShuiLv', 'HSL_HSLV', 'moisture', 0),
  ('HanShuiLvHGRec', 'HSL_HG_HSLREC', 'moisture', -1),
  ('HanShuiLvHGRec', 'HSL_HG_PJZ', 'moisture', 0),
  ('HanShuiLvCJTRec', 'CJTHSL', 'moisture', 0),
  ('HanShuiLvCJTRec', 'TRHSL', 'moisture', 0),
  ('HanShuiLvCJTRec', 'XZSHSL', 'moisture', 0),
  ('MiDu', 'MD_MDV', 'density', 0),
  ('MiDuHDRec', 'MD_HD_SMD', 'density', -1),
  ('MiDuHDRec', 'MD_HD_GMD', 'density', 0),
  ('MiDuHDRec', 'MD_HD_SYHSL', 'moisture', 0),
  ('MiDuHDRec', 'MD_HD_PJZ', 'density', 0),
  ('BiZhong', 'BZ_BZV', 'gs', 0),
  ('BiZhongBZPRec', 'BZ_BZP_BZREC', 'gs', -1),
  ('BiZhongBZPRec', 'BZ_BZP_PJZ', 'gs', 0),
  ('JieXianCTRec', 'CT_HSL', 'moisture', -1),
  ('JieXianDSYRec', 'DSY_HSL', 'moisture', -1),
  ('JieXianLHCDRec', 'LHCD_HSL', 'moisture', -1),
  ('JieXianZJRec', 'ZJ_HSL', 'moisture', -1),
  ('ShouSuoRec', 'HSL', 'moisture', -1),
  ('PengZhangTu', 'SS_JQ', 'moisture', 0),
  ('PengZhangTu', 'SS_JXHSL', 'moisture', 0),
  ('GuJie', 'GJ_HSL', 'moisture', -1),
  ('GuJie', 'GJ_MD', 'density', -1),
  ('GuJie', 'GJ_TLBZ', 'gs', -1),
  ('GuJieHSLRec', 'HSL_HG_HSLREC', 'moisture', 0),
  ('GuJieHSLRec', 'HSL_HG_PJHSL', 'moisture', 0),
  ('GuJieMDRec', 'MD_HD_SMD', 'density', 0),
  ('SanZouHsl', 'SZ_HSL_HSL', 'moisture', 0),
  ('SanZouMiDu', 'SZ_MD_MD', 'density', -1),
  ('SanZouMiDu1', 'SZ_MD_MD', 'density', -1),
  ('JsHslRec', 'JSHSL_HSL1', 'moisture', -1),
  ('JsHslRec', 'JSHSL_HSL2', 'moisture', -1),
  ('JsHslRec', 'JSHSL_PJHSL', 'moisture', 0),
  ('JsGmdRec', 'JSGMD_SMD', 'density', 0),
  ('JsGmdRec', 'JSGMD_GMD', 'density', 0),
  ('JSShiYan', 'JSSY_MAXGMD', 'density', 0),
  ('JSShiYan', 'JSSY_ZYHSL', 'moisture', 0),
  ('ZhiJianHslRec', 'ZJ_HSL', 'moisture', -1),
  ('ZhiJianGujieRec', 'ZJ_MD', 'density', 0),
  ('XDMaxMiDu', 'MAXXDMD_GMD', 'density', 0),
  ('XDMinMiDu', 'MINXDMD_GMD', 'density', 0),
  ('XDMiDu', 'XDMD_MAXGMD', 'density', 0),
  ('XDMiDu', 'XDMD_MINGMD', 'density', 0),
  ('ShiXianSXYL', 'SYHSL', 'moisture', 0),
  ('ShiXianSXYL', 'SYMD', 'density', 0),
  ('ShiXianSXYL', 'SYBZ', 'gs', 0),
  ('ShiYangHZ', 'SYHSL', 'moisture', 0),
  ('ShiYangHZ', 'SYZLMD', 'density', 0),
  ('ShiYangHZ', 'GMD', 'density', 0),
  ('ShiYangHZ', 'SYBZ', 'gs', 0),
  ('QuickInput', 'HSL_HSLV', 'moisture', 0),
  ('QuickInput', 'MD_MDV', 'density', 0),
  ('QuickInput', 'BZ_BZV', 'gs', 0),
  ('TLBZJZ', 'TBZ_TLBZ', 'gs', 0),
  ('JingYanGongShiBZ', 'BiZhong', 'gs', 0);
