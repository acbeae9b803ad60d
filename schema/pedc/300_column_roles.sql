-- What each column of a grid is, beside how it looks. The header editor and
-- the width and caption writes change ZIDUAN (appearance); nothing but a
-- schema script writes this table, so no appearance edit turns a result
-- into a reading. The forms read it for the cells they lock, where Enter and
-- Tab stop, and which filled cells they pass over:
--   reading   typed by the technician from the paper sheet;
--   table     filled from a configuration table once a number is typed (a
--             tin's or ring's mass, a bottle's water): passed where it holds
--             a value, a stop where it is empty (a container not in the table);
--   rows      filled when the form makes its rows (sieve sizes, pressures,
--             apparatus, load steps, times): passed where it holds a value,
--             and also where still empty when ZD_PASSEMPTY is -1;
--   computed  filled by the program from the row's readings. ZD_TYPING says
--             whether a value may be typed over it: locked (no typing),
--             typed (a typed value is kept and used; Enter passes it, a
--             click reaches it), input (a soil mass the program takes as the
--             difference of two weighings: one typed instead is used for the
--             rest of the row; Enter passes it, a click reaches it), form (the
--             form locks it row by row and says why; Enter stops on it where
--             the form lets it be typed).
-- Every column of the dictionary has exactly one row here; a grid column
-- without one is named by the tests.
CREATE TABLE ZIDUANROLE (
  ZD_INTABLE   TEXT NOT NULL COLLATE NOCASE,
  ZD_FIELD     TEXT NOT NULL COLLATE NOCASE,
  ZD_ROLE      TEXT NOT NULL CHECK (ZD_ROLE IN ('reading', 'table', 'rows', 'computed')),
  ZD_TYPING    TEXT CHECK ((ZD_ROLE = 'computed' AND ZD_TYPING IN ('locked', 'typed', 'input', 'form')) OR (ZD_ROLE <> 'computed' AND ZD_TYPING IS NULL)),
  ZD_PASSEMPTY INTEGER NOT NULL DEFAULT 0 CHECK (ZD_PASSEMPTY IN (0, -1)),
  PRIMARY KEY (ZD_INTABLE, ZD_FIELD)
);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GongCheng', 'GCSY', 'reading', NULL, 0),
  ('GongCheng', 'GCBH', 'reading', NULL, 0),
  ('GongCheng', 'GC_GCMC', 'reading', NULL, 0),
  ('GongCheng', 'GC_KCJD', 'reading', NULL, 0),
  ('GongCheng', 'GC_SYFZR', 'reading', NULL, 0),
  ('GongCheng', 'GC_GCFZR', 'reading', NULL, 0),
  ('GongCheng', 'GC_GCKSSJ', 'reading', NULL, 0),
  ('GongCheng', 'GC_GCJSSJ', 'reading', NULL, 0),
  ('GongCheng', 'GC_GCBZ', 'reading', NULL, 0),
  ('GongCheng', 'GC_SYDW', 'reading', NULL, 0),
  ('GongCheng', 'GC_GCBEIZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiYang', 'ZKBH', 'reading', NULL, 0),
  ('ShiYang', 'SYBH', 'reading', NULL, 0),
  ('ShiYang', 'SNBH', 'reading', NULL, 0),
  ('ShiYang', 'SYSD', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYHD', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYLX', 'reading', NULL, 0),
  ('ShiYang', 'ZKH', 'reading', NULL, 0),
  ('ShiYang', 'ZKV', 'reading', NULL, 0),
  ('ShiYang', 'TCBH', 'reading', NULL, 0),
  ('ShiYang', 'SY_ZKLC', 'reading', NULL, 0),
  ('ShiYang', 'SY_YWDM', 'reading', NULL, 0),
  ('ShiYang', 'SY_YTLM', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYYS', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYSHID', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYMSD', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYZT', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYKHMS', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYPH', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYDW', 'reading', NULL, 0),
  ('ShiYang', 'SY_USER1', 'reading', NULL, 0),
  ('ShiYang', 'SY_USER2', 'reading', NULL, 0),
  ('ShiYang', 'SY_USER3', 'reading', NULL, 0),
  ('ShiYang', 'SY_USER4', 'reading', NULL, 0),
  ('ShiYang', 'SY_USER5', 'reading', NULL, 0),
  ('ShiYang', 'SY_GDMC', 'reading', NULL, 0),
  ('ShiYang', 'SY_QYSJ', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYSJ', 'reading', NULL, 0),
  ('ShiYang', 'SY_SYFZR', 'reading', NULL, 0),
  ('ShiYang', 'SY_JYFZR', 'reading', NULL, 0),
  ('ShiYang', 'SY_HSL', 'reading', NULL, 0),
  ('ShiYang', 'SY_HSLCJT', 'reading', NULL, 0),
  ('ShiYang', 'SY_MIDU', 'reading', NULL, 0),
  ('ShiYang', 'SY_BZ', 'reading', NULL, 0),
  ('ShiYang', 'SY_KFSX', 'reading', NULL, 0),
  ('ShiYang', 'SY_MDJ', 'reading', NULL, 0),
  ('ShiYang', 'SY_YYG', 'reading', NULL, 0),
  ('ShiYang', 'SY_JXHSL', 'reading', NULL, 0),
  ('ShiYang', 'SY_XDMSD', 'reading', NULL, 0),
  ('ShiYang', 'SY_GJSY', 'reading', NULL, 0),
  ('ShiYang', 'SY_ZJ', 'reading', NULL, 0),
  ('ShiYang', 'SY_BGBP', 'reading', NULL, 0),
  ('ShiYang', 'SY_GJBP', 'reading', NULL, 0),
  ('ShiYang', 'SY_GJPS', 'reading', NULL, 0),
  ('ShiYang', 'SY_JSSY', 'reading', NULL, 0),
  ('ShiYang', 'SY_WCKY', 'reading', NULL, 0),
  ('ShiYang', 'SY_SXXS', 'reading', NULL, 0),
  ('ShiYang', 'SY_YJZ', 'reading', NULL, 0),
  ('ShiYang', 'SY_PZT', 'reading', NULL, 0),
  ('ShiYang', 'SY_ST', 'reading', NULL, 0),
  ('ShiYang', 'SY_DZKY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('PERSON', 'PER_XH', 'reading', NULL, 0),
  ('PERSON', 'PER_XM', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('HanShuiLvHGRec', 'GCSY', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'ZKBH', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'SYBH', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'SNBH', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'SYXH', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'HSL_SFCY', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'HSL_HG_HH', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'HSL_HG_HZ', 'table', NULL, 0),
  ('HanShuiLvHGRec', 'HSL_HG_HZST', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'HSL_HG_HZGT', 'reading', NULL, 0),
  ('HanShuiLvHGRec', 'HSL_HG_ST', 'computed', 'input', 0),
  ('HanShuiLvHGRec', 'HSL_HG_GT', 'computed', 'input', 0),
  ('HanShuiLvHGRec', 'HSL_HG_HSLREC', 'computed', 'locked', 0),
  ('HanShuiLvHGRec', 'HSL_HG_PJZ', 'computed', 'locked', 0),
  ('HanShuiLvHGRec', 'HSL_HG_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('MiDuHDRec', 'GCSY', 'reading', NULL, 0),
  ('MiDuHDRec', 'ZKBH', 'reading', NULL, 0),
  ('MiDuHDRec', 'SYBH', 'reading', NULL, 0),
  ('MiDuHDRec', 'SNBH', 'reading', NULL, 0),
  ('MiDuHDRec', 'SYXH', 'reading', NULL, 0),
  ('MiDuHDRec', 'MD_HD_SYCY', 'reading', NULL, 0),
  ('MiDuHDRec', 'MD_HD_HDH', 'reading', NULL, 0),
  ('MiDuHDRec', 'MD_HD_HDZL', 'table', NULL, 0),
  ('MiDuHDRec', 'MD_HD_SYTJ', 'table', NULL, 0),
  ('MiDuHDRec', 'MD_HD_HSTZ', 'reading', NULL, 0),
  ('MiDuHDRec', 'MD_HD_STZ', 'computed', 'input', 0),
  ('MiDuHDRec', 'MD_HD_SYHSL', 'computed', 'typed', 0),
  ('MiDuHDRec', 'MD_HD_SMD', 'computed', 'typed', 0),
  ('MiDuHDRec', 'MD_HD_GMD', 'computed', 'typed', 0),
  ('MiDuHDRec', 'MD_HD_PJZ', 'computed', 'locked', 0),
  ('MiDuHDRec', 'MD_HD_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('BiZhongBZPRec', 'GCSY', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'ZKBH', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'SYBH', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'SNBH', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'SYXH', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_SFCY', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_PH', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_WD', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_YTBZ', 'table', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_ZL', 'table', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_GT', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_PZYT', 'table', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_PZYTGT', 'reading', NULL, 0),
  ('BiZhongBZPRec', 'BZ_BZP_YTZL', 'computed', 'typed', 0),
  ('BiZhongBZPRec', 'BZ_BZP_BZREC', 'computed', 'typed', 0),
  ('BiZhongBZPRec', 'BZ_BZP_PJZ', 'computed', 'locked', 0),
  ('BiZhongBZPRec', 'BZ_BZP_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YouJiZhiHXRec', 'GCSY', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'ZKBH', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'SYBH', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'SNBH', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'SYXH', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_SFCY', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_TYZL', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_LSYTND', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_KBDDQ', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_KBDDH', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_KBDDL', 'computed', 'typed', 0),
  ('YouJiZhiHXRec', 'YJZ_HX_SYDDQ', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_SYDDH', 'reading', NULL, 0),
  ('YouJiZhiHXRec', 'YJZ_HX_SYDDL', 'computed', 'typed', 0),
  ('YouJiZhiHXRec', 'YJZ_HX_YJZHL', 'computed', 'locked', 0),
  ('YouJiZhiHXRec', 'YJZ_HX_PJZ', 'computed', 'locked', 0),
  ('YouJiZhiHXRec', 'YJZ_HX_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YouJiZhiZSRec', 'GCSY', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'ZKBH', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'SYBH', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'SNBH', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'SYXH', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'YJZ_SFCY', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_GGH', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_GGZ', 'table', NULL, 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_GGST', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_GGGT', 'reading', NULL, 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_ST', 'computed', 'input', 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_GT', 'computed', 'input', 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_YJZHL', 'computed', 'locked', 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_PJZ', 'computed', 'locked', 0),
  ('YouJiZhiZSRec', 'YJZ_ZS_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('HanShuiLvCJTRec', 'GCSY', 'reading', NULL, 0),
  ('HanShuiLvCJTRec', 'ZKBH', 'reading', NULL, 0),
  ('HanShuiLvCJTRec', 'SYBH', 'reading', NULL, 0),
  ('HanShuiLvCJTRec', 'SNBH', 'reading', NULL, 0),
  ('HanShuiLvCJTRec', 'TRHSL', 'reading', NULL, 0),
  ('HanShuiLvCJTRec', 'KLHL', 'reading', NULL, 0),
  ('HanShuiLvCJTRec', 'XZSHSL', 'rows', NULL, 0),
  ('HanShuiLvCJTRec', 'CJTHSL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('XDMinMiDu', 'GCSY', 'reading', NULL, 0),
  ('XDMinMiDu', 'ZKBH', 'reading', NULL, 0),
  ('XDMinMiDu', 'SYBH', 'reading', NULL, 0),
  ('XDMinMiDu', 'MINXDMD_SYXH', 'reading', NULL, 0),
  ('XDMinMiDu', 'MINXDMD_SYCY', 'reading', NULL, 0),
  ('XDMinMiDu', 'MINXDMD_SYZL', 'reading', NULL, 0),
  ('XDMinMiDu', 'MINXDMD_SYTJ', 'reading', NULL, 0),
  ('XDMinMiDu', 'MINXDMD_GMD', 'computed', 'locked', 0),
  ('XDMinMiDu', 'MINXDMD_MAXKXB', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('XDMaxMiDu', 'GCSY', 'reading', NULL, 0),
  ('XDMaxMiDu', 'ZKBH', 'reading', NULL, 0),
  ('XDMaxMiDu', 'SYBH', 'reading', NULL, 0),
  ('XDMaxMiDu', 'MAXXDMD_SYXH', 'reading', NULL, 0),
  ('XDMaxMiDu', 'MAXXDMD_SYCY', 'reading', NULL, 0),
  ('XDMaxMiDu', 'MAXXDMD_SYZL', 'reading', NULL, 0),
  ('XDMaxMiDu', 'MAXXDMD_SYTJ', 'reading', NULL, 0),
  ('XDMaxMiDu', 'MAXXDMD_GMD', 'computed', 'locked', 0),
  ('XDMaxMiDu', 'MAXXDMD_MINKXB', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('HanShuiLv', 'GCSY', 'reading', NULL, 0),
  ('HanShuiLv', 'ZKBH', 'reading', NULL, 0),
  ('HanShuiLv', 'SYBH', 'reading', NULL, 0),
  ('HanShuiLv', 'SNBH', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_HSLV', 'computed', 'locked', 0),
  ('HanShuiLv', 'HSL_PXC', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_PXCD', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_SYFF', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_SYDATE', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_SYFZR', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_JSFZR', 'reading', NULL, 0),
  ('HanShuiLv', 'HSL_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('MiDu', 'GCSY', 'reading', NULL, 0),
  ('MiDu', 'ZKBH', 'reading', NULL, 0),
  ('MiDu', 'SYBH', 'reading', NULL, 0),
  ('MiDu', 'SNBH', 'reading', NULL, 0),
  ('MiDu', 'MD_MDV', 'computed', 'locked', 0),
  ('MiDu', 'MD_PXC', 'reading', NULL, 0),
  ('MiDu', 'MD_PXCD', 'reading', NULL, 0),
  ('MiDu', 'MD_SYFF', 'reading', NULL, 0),
  ('MiDu', 'MD_SYDATE', 'reading', NULL, 0),
  ('MiDu', 'MD_SYFZR', 'reading', NULL, 0),
  ('MiDu', 'MD_JSFZR', 'reading', NULL, 0),
  ('MiDu', 'MD_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('BiZhong', 'GCSY', 'reading', NULL, 0),
  ('BiZhong', 'ZKBH', 'reading', NULL, 0),
  ('BiZhong', 'SYBH', 'reading', NULL, 0),
  ('BiZhong', 'SNBH', 'reading', NULL, 0),
  ('BiZhong', 'BZ_BZV', 'computed', 'locked', 0),
  ('BiZhong', 'BZ_PXC', 'reading', NULL, 0),
  ('BiZhong', 'BZ_PXCD', 'reading', NULL, 0),
  ('BiZhong', 'BZ_SYFF', 'reading', NULL, 0),
  ('BiZhong', 'BZ_SYDATE', 'reading', NULL, 0),
  ('BiZhong', 'BZ_SYFZR', 'reading', NULL, 0),
  ('BiZhong', 'BZ_JSFZR', 'reading', NULL, 0),
  ('BiZhong', 'BZ_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YouJiZhi', 'GCSY', 'reading', NULL, 0),
  ('YouJiZhi', 'ZKBH', 'reading', NULL, 0),
  ('YouJiZhi', 'SYBH', 'reading', NULL, 0),
  ('YouJiZhi', 'SNBH', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_YJZHL', 'computed', 'locked', 0),
  ('YouJiZhi', 'YJZ_PXC', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_PXCD', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_SYFF', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_SYDATE', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_SYFZR', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_JSFZR', 'reading', NULL, 0),
  ('YouJiZhi', 'YJZ_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('XDMiDu', 'GCSY', 'reading', NULL, 0),
  ('XDMiDu', 'ZKBH', 'reading', NULL, 0),
  ('XDMiDu', 'SYBH', 'reading', NULL, 0),
  ('XDMiDu', 'SNBH', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_MINGMD', 'computed', 'locked', 0),
  ('XDMiDu', 'XDMD_MINGMDPXC', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_MAXGMD', 'computed', 'locked', 0),
  ('XDMiDu', 'XDMD_MAXGMDPXC', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_MINKXB', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_MAXKXB', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_XDMDZ', 'computed', 'locked', 0),
  ('XDMiDu', 'XDMD_SYDATE', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_SYFZR', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_JSFZR', 'reading', NULL, 0),
  ('XDMiDu', 'XDMD_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('LVHE', 'LV_HEHAO', 'reading', NULL, 0),
  ('LVHE', 'LV_HEZHONG', 'reading', NULL, 0),
  ('LVHE', 'PZBZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('HUANDAO', 'HD_HHAO', 'reading', NULL, 0),
  ('HUANDAO', 'HD_HZHONG', 'reading', NULL, 0),
  ('HUANDAO', 'HD_HTIJI', 'reading', NULL, 0),
  ('HUANDAO', 'PZBZ', 'reading', NULL, 0),
  ('HUANDAO', 'HD_HMJ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('BZP', 'BZP_BH', 'reading', NULL, 0),
  ('BZP', 'BZP_ZL', 'reading', NULL, 0),
  ('BZP', 'PZBZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('BZPYT', 'BZPYT_PH', 'reading', NULL, 0),
  ('BZPYT', 'BZPYT_WD', 'reading', NULL, 0),
  ('BZPYT', 'BZPYT_ZL', 'reading', NULL, 0),
  ('BZPYT', 'PZBZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SHUIBZ', 'SBZ_SHUIWD', 'reading', NULL, 0),
  ('SHUIBZ', 'SBZ_SHUIBZ', 'reading', NULL, 0),
  ('SHUIBZ', 'PZBZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GANGUO', 'GANGUO_HAO', 'reading', NULL, 0),
  ('GANGUO', 'GANGUO_ZHONG', 'reading', NULL, 0),
  ('GANGUO', 'PZBZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JIJIA', 'JJ_SYXH', 'reading', NULL, 0),
  ('JIJIA', 'JJ_SYXM', 'reading', NULL, 0),
  ('JIJIA', 'JJ_SYFF', 'reading', NULL, 0),
  ('JIJIA', 'JJ_JFDW', 'reading', NULL, 0),
  ('JIJIA', 'JJ_SFJJ', 'reading', NULL, 0),
  ('JIJIA', 'JJ_TZXS', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('MDJ', 'MDJ_BH', 'reading', NULL, 0),
  ('MDJ', 'MDJ_ZL', 'reading', NULL, 0),
  ('MDJ', 'MDJ_H', 'reading', NULL, 0),
  ('MDJ', 'MDJ_V', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('MDJ_JZXS', 'MDJ_BH', 'reading', NULL, 0),
  ('MDJ_JZXS', 'MDJ_LA', 'reading', NULL, 0),
  ('MDJ_JZXS', 'MDJ_LB', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SHAOBEI', 'SB_HAO', 'reading', NULL, 0),
  ('SHAOBEI', 'SB_ZHONG', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GJYQ', 'GJYQ_YQBH', 'reading', NULL, 0),
  ('GJYQ', 'GJYQ_GMRQ', 'reading', NULL, 0),
  ('GJYQ', 'GJYQ_SCCJ', 'reading', NULL, 0),
  ('GJYQ', 'GJYQ_CCRQ', 'reading', NULL, 0),
  ('GJYQ', 'GJYQ_BZ', 'reading', NULL, 0),
  ('GJYQ', 'GJYQ_H', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GJYQ_JZBX', 'GJYQ_YQBH', 'reading', NULL, 0),
  ('GJYQ_JZBX', 'GJYQ_SJYL', 'reading', NULL, 0),
  ('GJYQ_JZBX', 'GJYQ_YQBXL', 'reading', NULL, 0),
  ('GJYQ_JZBX', 'GJYQ_H', 'reading', NULL, 0),
  ('GJYQ_JZBX', 'GJYQ_V', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GJYQ_LDJL', 'GJYQ_YQBH', 'reading', NULL, 0),
  ('GJYQ_LDJL', 'LDJL_RQ', 'reading', NULL, 0),
  ('GJYQ_LDJL', 'LDJL_DW', 'reading', NULL, 0),
  ('GJYQ_LDJL', 'LDJL_JG', 'reading', NULL, 0),
  ('GJYQ_LDJL', 'LDJL_YXQ', 'reading', NULL, 0),
  ('GJYQ_LDJL', 'LDJL_BZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZJYQ', 'ZJY_BH', 'reading', NULL, 0),
  ('ZJYQ', 'ZJY_XH', 'reading', NULL, 0),
  ('ZJYQ', 'ZJY_GMRQ', 'reading', NULL, 0),
  ('ZJYQ', 'ZJY_SCCJ', 'reading', NULL, 0),
  ('ZJYQ', 'ZJY_CCRQ', 'reading', NULL, 0),
  ('ZJYQ', 'ZJY_BZ', 'reading', NULL, 0),
  ('ZJYQ', 'ZJY_H', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZJYQ_XS', 'ZJY_BH', 'reading', NULL, 0),
  ('ZJYQ_XS', 'ZJY_YL', 'reading', NULL, 0),
  ('ZJYQ_XS', 'ZJY_LDXS', 'reading', NULL, 0),
  ('ZJYQ_XS', 'ZJY_LDXSDW', 'reading', NULL, 0),
  ('ZJYQ_XS', 'ZJY_H', 'reading', NULL, 0),
  ('ZJYQ_XS', 'ZJY_V', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SZYQ', 'SZY_BH', 'reading', NULL, 0),
  ('SZYQ', 'SZY_XH', 'reading', NULL, 0),
  ('SZYQ', 'SZY_GMRQ', 'reading', NULL, 0),
  ('SZYQ', 'SZY_SCCJ', 'reading', NULL, 0),
  ('SZYQ', 'SZY_CCRQ', 'reading', NULL, 0),
  ('SZYQ', 'SZY_BZ', 'reading', NULL, 0),
  ('SZYQ', 'SZY_H', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SZYQ_CS', 'SZY_BH', 'reading', NULL, 0),
  ('SZYQ_CS', 'SZY_GHXS', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JSYQ', 'JSYQ_BH', 'reading', NULL, 0),
  ('JSYQ', 'JSYQ_LX', 'reading', NULL, 0),
  ('JSYQ', 'JSYQ_CJZL', 'reading', NULL, 0),
  ('JSYQ', 'JSYQ_LJ', 'reading', NULL, 0),
  ('JSYQ', 'JSYQ_SCCJ', 'reading', NULL, 0),
  ('JSYQ', 'JSYQ_BZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JST', 'JST_TBH', 'reading', NULL, 0),
  ('JST', 'JST_TZ', 'reading', NULL, 0),
  ('JST', 'JST_TTJ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WCXYSY', 'WCXYSY_BH', 'reading', NULL, 0),
  ('WCXYSY', 'WCXYSY_XH', 'reading', NULL, 0),
  ('WCXYSY', 'WCXYSY_SCCJ', 'reading', NULL, 0),
  ('WCXYSY', 'WCXYSY_GMRQ', 'reading', NULL, 0),
  ('WCXYSY', 'WCXYSY_BZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WCXYSY_CS', 'YSY_BH', 'reading', NULL, 0),
  ('WCXYSY_CS', 'YSY_LDXS', 'reading', NULL, 0),
  ('WCXYSY_CS', 'YSY_H', 'reading', NULL, 0),
  ('WCXYSY_CS', 'YSY_V', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('BSTSTSYYQ', 'BST_YQH', 'reading', NULL, 0),
  ('BSTSTSYYQ', 'BST_CYGDMJ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('CSTSYYQ', 'CST_YQBH', 'reading', NULL, 0),
  ('CSTSYYQ', 'CST_SYMJ', 'reading', NULL, 0),
  ('CSTSYYQ', 'CST_CYKJQ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SNZXS', 'SHUI_WD', 'reading', NULL, 0),
  ('SNZXS', 'SHUI_DLNZXS', 'reading', NULL, 0),
  ('SNZXS', 'SHUI_DLNZXSB', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('TLBZJZ', 'TBZ_TLBZ', 'reading', NULL, 0),
  ('TLBZJZ', 'TBZ_JZMDJJZ', 'reading', NULL, 0),
  ('TLBZJZ', 'TBZ_YZMDJJZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WDJZZ', 'WD_XYWD', 'reading', NULL, 0),
  ('WDJZZ', 'WD_JZMDJWDJZ', 'reading', NULL, 0),
  ('WDJZZ', 'WD_YZMDJWDJZ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('KFSX', 'KF_SHXH', 'reading', NULL, 0),
  ('KFSX', 'KF_SHKJ', 'reading', NULL, 0),
  ('KFSX', 'KF_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('KFTIMEX', 'KF_XCSJ', 'reading', NULL, 0),
  ('KFTIMEX', 'KF_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YYGLJXL', 'YYG_LJ', 'reading', NULL, 0),
  ('YYGLJXL', 'YYG_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GJYLXL', 'GJ_SJYL', 'reading', NULL, 0),
  ('GJYLXL', 'GJ_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GJSJXL', 'GJ_SJXH', 'reading', NULL, 0),
  ('GJSJXL', 'GJ_JGSJ', 'reading', NULL, 0),
  ('GJSJXL', 'GJ_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZJYLXL', 'ZJY_SJYL', 'reading', NULL, 0),
  ('ZJYLXL', 'ZJY_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SZYLXL', 'SZ_SJYL', 'reading', NULL, 0),
  ('SZYLXL', 'SZ_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SXYLXL', 'SX_SJYL', 'reading', NULL, 0),
  ('SXYLXL', 'SX_SFCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('PZTYLXL', 'SJYL', 'reading', NULL, 0),
  ('PZTYLXL', 'SFCY', 'reading', NULL, 0),
  ('PZTYLXL', 'SFBC', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JingYanGongShiBZ', 'XuHao', 'reading', NULL, 0),
  ('JingYanGongShiBZ', 'QS_SXZS', 'reading', NULL, 0),
  ('JingYanGongShiBZ', 'QS_FuHao', 'reading', NULL, 0),
  ('JingYanGongShiBZ', 'ZZ_FuHao', 'reading', NULL, 0),
  ('JingYanGongShiBZ', 'ZZ_SXZS', 'reading', NULL, 0),
  ('JingYanGongShiBZ', 'BiZhong', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('KeFen', 'SNBH', 'reading', NULL, 0),
  ('KeFen', 'ZKBH', 'reading', NULL, 0),
  ('KeFen', 'SYBH', 'reading', NULL, 0),
  ('KeFen', 'KL800', 'reading', NULL, 0),
  ('KeFen', 'KL400', 'reading', NULL, 0),
  ('KeFen', 'GCSY', 'reading', NULL, 0),
  ('KeFen', 'KLSYFF', 'reading', NULL, 0),
  ('KeFen', 'KLTYZL', 'reading', NULL, 0),
  ('KeFen', 'KFXS_XSFTZL', 'reading', NULL, 0),
  ('KeFen', 'KFXS_XSFTZLISPART', 'reading', NULL, 0),
  ('KeFen', 'KF_MLT2', 'reading', NULL, 0),
  ('KeFen', 'KL200', 'reading', NULL, 0),
  ('KeFen', 'KL60', 'reading', NULL, 0),
  ('KeFen', 'KL40', 'reading', NULL, 0),
  ('KeFen', 'KL20', 'reading', NULL, 0),
  ('KeFen', 'KL10', 'reading', NULL, 0),
  ('KeFen', 'KL5', 'reading', NULL, 0),
  ('KeFen', 'KL2', 'reading', NULL, 0),
  ('KeFen', 'KL1', 'reading', NULL, 0),
  ('KeFen', 'KL_5', 'reading', NULL, 0),
  ('KeFen', 'KL_25', 'reading', NULL, 0),
  ('KeFen', 'KL_1', 'reading', NULL, 0),
  ('KeFen', 'KL_075', 'reading', NULL, 0),
  ('KeFen', 'KL_05', 'reading', NULL, 0),
  ('KeFen', 'KL_01', 'reading', NULL, 0),
  ('KeFen', 'KL_005', 'reading', NULL, 0),
  ('KeFen', 'KL_002', 'reading', NULL, 0),
  ('KeFen', 'KL0', 'reading', NULL, 0),
  ('KeFen', 'KLD10', 'reading', NULL, 0),
  ('KeFen', 'KLD15', 'reading', NULL, 0),
  ('KeFen', 'KLD30', 'reading', NULL, 0),
  ('KeFen', 'KLD50', 'reading', NULL, 0),
  ('KeFen', 'KLD60', 'reading', NULL, 0),
  ('KeFen', 'KLD70', 'reading', NULL, 0),
  ('KeFen', 'KLD85', 'reading', NULL, 0),
  ('KeFen', 'KLD90', 'reading', NULL, 0),
  ('KeFen', 'KLD95', 'reading', NULL, 0),
  ('KeFen', 'KLBJXS', 'reading', NULL, 0),
  ('KeFen', 'KLQLXS', 'reading', NULL, 0),
  ('KeFen', 'KLFL', 'reading', NULL, 0),
  ('KeFen', 'KLHL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JieXianHanShuiLv', 'SNBH', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'ZKBH', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'SYBH', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_YXZ', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_SXZ', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_SXZS', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_CTPXC', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_ZJPXC', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_SYFF', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_SYDATE', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_SYFZR', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_JSFZR', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_XHFZR', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHS_YXZ_LHCD', 'computed', 'locked', 0),
  ('JieXianHanShuiLv', 'JXHS_SXZ_LHCD', 'computed', 'locked', 0),
  ('JieXianHanShuiLv', 'JXHS_SXZS_LHCD', 'computed', 'locked', 0),
  ('JieXianHanShuiLv', 'JXHS_YXZ_DSY', 'computed', 'locked', 0),
  ('JieXianHanShuiLv', 'JXHS_YXZ_ZJ', 'computed', 'locked', 0),
  ('JieXianHanShuiLv', 'JXHS_SXZ_CT', 'computed', 'locked', 0),
  ('JieXianHanShuiLv', 'JXHS_PXCD', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHSL_YXSEL', 'reading', NULL, 0),
  ('JieXianHanShuiLv', 'JXHSL_DRAWSEL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJie', 'SNBH', 'reading', NULL, 0),
  ('GuJie', 'ZKBH', 'reading', NULL, 0),
  ('GuJie', 'SYBH', 'reading', NULL, 0),
  ('GuJie', 'GJ_SYFF', 'reading', NULL, 0),
  ('GuJie', 'GJ_SYDATE', 'reading', NULL, 0),
  ('GuJie', 'GJ_SYFZR', 'reading', NULL, 0),
  ('GuJie', 'GJ_JSFZR', 'reading', NULL, 0),
  ('GuJie', 'GJ_XHFZR', 'reading', NULL, 0),
  ('GuJie', 'GCSY', 'reading', NULL, 0),
  ('GuJie', 'GJ_YQBH', 'reading', NULL, 0),
  ('GuJie', 'GJ_HDH', 'reading', NULL, 0),
  ('GuJie', 'GJ_SYGD', 'reading', NULL, 0),
  ('GuJie', 'GJ_HSL', 'reading', NULL, 0),
  ('GuJie', 'GJ_MD', 'reading', NULL, 0),
  ('GuJie', 'GJ_TLBZ', 'reading', NULL, 0),
  ('GuJie', 'GJ_SYQKXB', 'computed', 'locked', 0),
  ('GuJie', 'GJ_CSYL', 'reading', NULL, 0),
  ('GuJie', 'GJ_QQGJYL', 'computed', 'locked', 0),
  ('GuJie', 'GJ_YSZS', 'computed', 'locked', 0),
  ('GuJie', 'GJ_HTZS', 'computed', 'locked', 0),
  ('GuJie', 'GJ_EP0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV0_05', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES0_05', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV0_05P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES0_05P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E05P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV05_1', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES05_1', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV05_1P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES05_1P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E1P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV1_2', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES1_2', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV1_2P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES1_2P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E2P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV2_3', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES2_3', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV2_3P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES2_3P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E3P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV3_4', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES3_4', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV3_4P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES3_4P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E4P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV4_5', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES4_5', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV4_5P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES4_5P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E5P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV5_6', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES5_6', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV5_6P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES5_6P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E6P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV6_8', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES6_8', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV6_8P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES6_8P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E8P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV8_10', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES8_10', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV8_10P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES8_10P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E10P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV10_12', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES10_12', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV10_12P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES10_12P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E12P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV12_16', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES12_16', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV12_16P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES12_16P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E16P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV16_32', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES16_32', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV16_32P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES16_32P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E32P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV32_64', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES32_64', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV32_64P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES32_64P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_E64P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV2_4', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES2_4', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV4_6', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES4_6', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV4_8', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES4_8', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV5_8', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES5_8', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV8_12', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES8_12', 'reading', NULL, 0),
  ('GuJie', 'GJ_AV8_16', 'reading', NULL, 0),
  ('GuJie', 'GJ_ES8_16', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_05P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_05P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_1P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_1P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_2P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_2P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_3P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_3P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_4P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_4P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_5P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_5P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_6P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_6P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_8P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_8P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_10P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_10P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_12P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_12P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_16P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_16P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_32P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_32P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_AVP0_64P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_ESP0_64P0', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV0125', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV025', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV050', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV1', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV2', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV3', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV4', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV5', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV6', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV8', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV10', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV12', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV16', 'reading', NULL, 0),
  ('GuJie', 'GJ_T90CV32', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV0125', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV025', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV050', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV1', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV2', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV3', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV4', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV5', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV6', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV8', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV10', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV12', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV16', 'reading', NULL, 0),
  ('GuJie', 'GJ_T50CV32', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZhiJian', 'SNBH', 'reading', NULL, 0),
  ('ZhiJian', 'ZKBH', 'reading', NULL, 0),
  ('ZhiJian', 'SYBH', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_SYDATE', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_SYFZR', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_JSFZR', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_XHFZR', 'reading', NULL, 0),
  ('ZhiJian', 'GCSY', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_MJMCJ', 'computed', 'locked', 0),
  ('ZhiJian', 'ZJ_MJNJL', 'computed', 'locked', 0),
  ('ZhiJian', 'ZJ_KJMCJ', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_KJNJL', 'reading', NULL, 0),
  ('ZhiJian', 'ZJ_GKMCJ', 'computed', 'locked', 0),
  ('ZhiJian', 'ZJ_GKNJL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZhou', 'SNBH', 'reading', NULL, 0),
  ('SanZhou', 'ZKBH', 'reading', NULL, 0),
  ('SanZhou', 'SYBH', 'reading', NULL, 0),
  ('SanZhou', 'SZ_SYDATE', 'reading', NULL, 0),
  ('SanZhou', 'SZ_SYFZR', 'reading', NULL, 0),
  ('SanZhou', 'SZ_JSFZR', 'reading', NULL, 0),
  ('SanZhou', 'SZ_XHFZR', 'reading', NULL, 0),
  ('SanZhou', 'SZ_NGJNPSL', 'reading', NULL, 0),
  ('SanZhou', 'SZ_NGJNPSJ', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJBPSL', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJBPSJ', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJBPSYXL', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJBPSYXJ', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJPSL', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJPSJ', 'reading', NULL, 0),
  ('SanZhou', 'SZ_NGJNPS_SZY', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJNPS_SZY', 'reading', NULL, 0),
  ('SanZhou', 'SZ_GJPS_SZY', 'reading', NULL, 0),
  ('SanZhou', 'GCSY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JSShiYan', 'SNBH', 'reading', NULL, 0),
  ('JSShiYan', 'ZKBH', 'reading', NULL, 0),
  ('JSShiYan', 'SYBH', 'reading', NULL, 0),
  ('JSShiYan', 'GCSY', 'reading', NULL, 0),
  ('JSShiYan', 'JSSY_MAXGMD', 'computed', 'locked', 0),
  ('JSShiYan', 'JSSY_ZYHSL', 'computed', 'locked', 0),
  ('JSShiYan', 'JSSY_SYFF', 'reading', NULL, 0),
  ('JSShiYan', 'JSSY_SYDATE', 'reading', NULL, 0),
  ('JSShiYan', 'JSSY_SYFZR', 'reading', NULL, 0),
  ('JSShiYan', 'JSSY_JSFZR', 'reading', NULL, 0),
  ('JSShiYan', 'JSSY_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WuCeKangYa', 'SNBH', 'reading', NULL, 0),
  ('WuCeKangYa', 'ZKBH', 'reading', NULL, 0),
  ('WuCeKangYa', 'SYBH', 'reading', NULL, 0),
  ('WuCeKangYa', 'GCSY', 'reading', NULL, 0),
  ('WuCeKangYa', 'WC_YZWCKYQD', 'computed', 'locked', 0),
  ('WuCeKangYa', 'WC_CSWCKYQD', 'computed', 'locked', 0),
  ('WuCeKangYa', 'WC_LMD', 'computed', 'locked', 0),
  ('WuCeKangYa', 'WC_YQBH', 'reading', NULL, 0),
  ('WuCeKangYa', 'WC_SYDATE', 'reading', NULL, 0),
  ('WuCeKangYa', 'WC_SYFZR', 'reading', NULL, 0),
  ('WuCeKangYa', 'WC_JSFZR', 'reading', NULL, 0),
  ('WuCeKangYa', 'WC_XHFZR', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiXian', 'SNBH', 'reading', NULL, 0),
  ('ShiXian', 'ZKBH', 'reading', NULL, 0),
  ('ShiXian', 'SYBH', 'reading', NULL, 0),
  ('ShiXian', 'SX_SXXS', 'reading', NULL, 0),
  ('ShiXian', 'SX_RLXS', 'reading', NULL, 0),
  ('ShiXian', 'SX_QSYL', 'reading', NULL, 0),
  ('ShiXian', 'SX_SYDATE', 'reading', NULL, 0),
  ('ShiXian', 'SX_SYFZR', 'reading', NULL, 0),
  ('ShiXian', 'SX_JSFZR', 'reading', NULL, 0),
  ('ShiXian', 'SX_XHFZR', 'reading', NULL, 0),
  ('ShiXian', 'GCSY', 'reading', NULL, 0),
  ('ShiXian', 'SX_SXXS200', 'reading', NULL, 0),
  ('ShiXian', 'SX_SXXS300', 'reading', NULL, 0),
  ('ShiXian', 'SX_SXYL', 'reading', NULL, 0),
  ('ShiXian', 'SX_ZZYL', 'reading', NULL, 0),
  ('ShiXian', 'SX_ZZXS', 'reading', NULL, 0),
  ('ShiXian', 'SX_RLYL', 'reading', NULL, 0),
  ('ShiXian', 'SX_WJSYQBH', 'reading', NULL, 0),
  ('ShiXian', 'SX_JSYQBH', 'reading', NULL, 0),
  ('ShiXian', 'SX_ZHJSDS', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('PengZhangTu', 'SNBH', 'reading', NULL, 0),
  ('PengZhangTu', 'ZKBH', 'reading', NULL, 0),
  ('PengZhangTu', 'SYBH', 'reading', NULL, 0),
  ('PengZhangTu', 'GCSY', 'reading', NULL, 0),
  ('PengZhangTu', 'ZYPZL', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_PZL', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YL1', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YLPZL1', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YL2', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YLPZL2', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YL3', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YLPZL3', 'reading', NULL, 0),
  ('PengZhangTu', 'PZ_YQBH', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_SSXS', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_SX', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_TSL', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_JQ', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_LBDS', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_GTZL', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_HGGD', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_HGZJ', 'reading', NULL, 0),
  ('PengZhangTu', 'SS_JXHSL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShenTou', 'SNBH', 'reading', NULL, 0),
  ('ShenTou', 'ZKBH', 'reading', NULL, 0),
  ('ShenTou', 'SYBH', 'reading', NULL, 0),
  ('ShenTou', 'SYXM', 'reading', NULL, 0),
  ('ShenTou', 'STXS', 'reading', NULL, 0),
  ('ShenTou', 'GCSY', 'reading', NULL, 0),
  ('ShenTou', 'YQBH', 'reading', NULL, 0),
  ('ShenTou', 'SYGD', 'reading', NULL, 0),
  ('ShenTou', 'SYMJ', 'reading', NULL, 0),
  ('ShenTou', 'CYGJQ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YSDZKY', 'SNBH', 'reading', NULL, 0),
  ('YSDZKY', 'ZKBH', 'reading', NULL, 0),
  ('YSDZKY', 'SYBH', 'reading', NULL, 0),
  ('YSDZKY', 'GCSY', 'reading', NULL, 0),
  ('YSDZKY', 'CLZT', 'reading', NULL, 0),
  ('YSDZKY', 'ZRKYQD', 'reading', NULL, 0),
  ('YSDZKY', 'BHKYQD', 'reading', NULL, 0),
  ('YSDZKY', 'GZKYQD', 'reading', NULL, 0),
  ('YSDZKY', 'DRKYQD', 'reading', NULL, 0),
  ('YSDZKY', 'RHXS', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShouFei', 'SF_SYXM', 'reading', NULL, 0),
  ('ShouFei', 'SF_SYFF', 'reading', NULL, 0),
  ('ShouFei', 'SF_SHL', 'reading', NULL, 0),
  ('ShouFei', 'SF_XMJJ', 'reading', NULL, 0),
  ('ShouFei', 'SF_TZXS', 'reading', NULL, 0),
  ('ShouFei', 'SF_XMZJ', 'reading', NULL, 0),
  ('ShouFei', 'SF_SYXH', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('QuickInput', 'ZKBH', 'reading', NULL, 0),
  ('QuickInput', 'SYBH', 'reading', NULL, 0),
  ('QuickInput', 'SNBH', 'reading', NULL, 0),
  ('QuickInput', 'SYSD', 'reading', NULL, 0),
  ('QuickInput', 'HSL_HSLV', 'reading', NULL, 0),
  ('QuickInput', 'MD_MDV', 'reading', NULL, 0),
  ('QuickInput', 'BZ_BZV', 'reading', NULL, 0),
  ('QuickInput', 'JXHS_YXZ', 'reading', NULL, 0),
  ('QuickInput', 'JXHS_SXZ', 'reading', NULL, 0),
  ('QuickInput', 'JXHS_SXZS', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('KeFenSXRec', 'GCSY', 'reading', NULL, 0),
  ('KeFenSXRec', 'ZKBH', 'reading', NULL, 0),
  ('KeFenSXRec', 'SYBH', 'reading', NULL, 0),
  ('KeFenSXRec', 'KFXS_SH', 'rows', NULL, -1),
  ('KeFenSXRec', 'KFXS_KJ', 'rows', NULL, 0),
  ('KeFenSXRec', 'KFXS_SUMTZL', 'reading', NULL, 0),
  ('KeFenSXRec', 'KFXS_LTKJTZL', 'computed', 'locked', 0),
  ('KeFenSXRec', 'KFXS_LTKJTZLBFS', 'computed', 'locked', 0),
  ('KeFenSXRec', 'KFXS_LTKJTZLBFSSUM', 'computed', 'locked', 0),
  ('KeFenSXRec', 'KFXS_SYCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('KeFenMDJRec', 'GCSY', 'reading', NULL, 0),
  ('KeFenMDJRec', 'ZKBH', 'reading', NULL, 0),
  ('KeFenMDJRec', 'SYBH', 'reading', NULL, 0),
  ('KeFenMDJRec', 'KFMDJ_XCSJ', 'rows', NULL, 0),
  ('KeFenMDJRec', 'KFMDJ_XYWD', 'reading', NULL, 0),
  ('KeFenMDJRec', 'KFMDJ_MDJDS', 'reading', NULL, 0),
  ('KeFenMDJRec', 'KFMDJ_WYMJZZ', 'reading', NULL, 0),
  ('KeFenMDJRec', 'KFMDJ_WDJZZ', 'computed', 'locked', 0),
  ('KeFenMDJRec', 'KFMDJ_TLLJ', 'computed', 'locked', 0),
  ('KeFenMDJRec', 'KFMDJ_TLZJ', 'computed', 'locked', 0),
  ('KeFenMDJRec', 'KFMDJ_LTKJTZLBFS', 'computed', 'locked', 0),
  ('KeFenMDJRec', 'KFMDJ_LTKJTZLBFSSUM', 'computed', 'locked', 0),
  ('KeFenMDJRec', 'KFMDJ_SYCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('KeFenYYGRec', 'GCSY', 'reading', NULL, 0),
  ('KeFenYYGRec', 'ZKBH', 'reading', NULL, 0),
  ('KeFenYYGRec', 'SYBH', 'reading', NULL, 0),
  ('KeFenYYGRec', 'KFYYG_TLZJ', 'rows', NULL, 0),
  ('KeFenYYGRec', 'KFYYG_XQTJ', 'rows', NULL, 0),
  ('KeFenYYGRec', 'KFYYG_BBH', 'reading', NULL, 0),
  ('KeFenYYGRec', 'KFYYG_BZL', 'reading', NULL, 0),
  ('KeFenYYGRec', 'KFYYG_BTZL', 'reading', NULL, 0),
  ('KeFenYYGRec', 'KFYYG_XGNZL', 'computed', 'typed', 0),
  ('KeFenYYGRec', 'KFYYG_LTTZL', 'computed', 'locked', 0),
  ('KeFenYYGRec', 'KFYYG_LTKJTZLBFS', 'computed', 'locked', 0),
  ('KeFenYYGRec', 'KFYYG_LTKJTZLBFSSUM', 'computed', 'locked', 0),
  ('KeFenYYGRec', 'KFYYG_SYCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JieXianLHCDRec', 'GCSY', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'ZKBH', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'SYBH', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'SYXH', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_SYCY', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_XCSD', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_HBH', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_HZL', 'table', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_HZST', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_HZGT', 'reading', NULL, 0),
  ('JieXianLHCDRec', 'LHCD_STZL', 'computed', 'input', 0),
  ('JieXianLHCDRec', 'LHCD_GTZL', 'computed', 'input', 0),
  ('JieXianLHCDRec', 'LHCD_HSL', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JieXianDSYRec', 'GCSY', 'reading', NULL, 0),
  ('JieXianDSYRec', 'ZKBH', 'reading', NULL, 0),
  ('JieXianDSYRec', 'SYBH', 'reading', NULL, 0),
  ('JieXianDSYRec', 'SYXH', 'reading', NULL, 0),
  ('JieXianDSYRec', 'DSY_SYCY', 'reading', NULL, 0),
  ('JieXianDSYRec', 'DSY_JS', 'reading', NULL, 0),
  ('JieXianDSYRec', 'DSY_HBH', 'reading', NULL, 0),
  ('JieXianDSYRec', 'DSY_HZL', 'table', NULL, 0),
  ('JieXianDSYRec', 'DSY_HZST', 'reading', NULL, 0),
  ('JieXianDSYRec', 'DSY_HZGT', 'reading', NULL, 0),
  ('JieXianDSYRec', 'DSY_STZL', 'computed', 'input', 0),
  ('JieXianDSYRec', 'DSY_GTZL', 'computed', 'input', 0),
  ('JieXianDSYRec', 'DSY_HSL', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JieXianCTRec', 'GCSY', 'reading', NULL, 0),
  ('JieXianCTRec', 'ZKBH', 'reading', NULL, 0),
  ('JieXianCTRec', 'SYBH', 'reading', NULL, 0),
  ('JieXianCTRec', 'SNBH', 'reading', NULL, 0),
  ('JieXianCTRec', 'SYXH', 'reading', NULL, 0),
  ('JieXianCTRec', 'CT_SYCY', 'reading', NULL, 0),
  ('JieXianCTRec', 'CT_HBH', 'reading', NULL, 0),
  ('JieXianCTRec', 'CT_HZL', 'table', NULL, 0),
  ('JieXianCTRec', 'CT_HZST', 'reading', NULL, 0),
  ('JieXianCTRec', 'CT_HZGT', 'reading', NULL, 0),
  ('JieXianCTRec', 'CT_STZL', 'computed', 'input', 0),
  ('JieXianCTRec', 'CT_GTZL', 'computed', 'input', 0),
  ('JieXianCTRec', 'CT_HSL', 'computed', 'typed', 0),
  ('JieXianCTRec', 'CT_PJZ', 'computed', 'locked', 0),
  ('JieXianCTRec', 'CT_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JieXianZJRec', 'GCSY', 'reading', NULL, 0),
  ('JieXianZJRec', 'ZKBH', 'reading', NULL, 0),
  ('JieXianZJRec', 'SYBH', 'reading', NULL, 0),
  ('JieXianZJRec', 'SNBH', 'reading', NULL, 0),
  ('JieXianZJRec', 'SYXH', 'reading', NULL, 0),
  ('JieXianZJRec', 'ZJ_SYCY', 'reading', NULL, 0),
  ('JieXianZJRec', 'ZJ_HBH', 'reading', NULL, 0),
  ('JieXianZJRec', 'ZJ_HZL', 'table', NULL, 0),
  ('JieXianZJRec', 'ZJ_HZST', 'reading', NULL, 0),
  ('JieXianZJRec', 'ZJ_HZGT', 'reading', NULL, 0),
  ('JieXianZJRec', 'ZJ_STZL', 'computed', 'input', 0),
  ('JieXianZJRec', 'ZJ_GTZL', 'computed', 'input', 0),
  ('JieXianZJRec', 'ZJ_HSL', 'computed', 'typed', 0),
  ('JieXianZJRec', 'ZJ_PJZ', 'computed', 'locked', 0),
  ('JieXianZJRec', 'ZJ_PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJieRec1', 'GCSY', 'reading', NULL, 0),
  ('GuJieRec1', 'ZKBH', 'reading', NULL, 0),
  ('GuJieRec1', 'SYBH', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_JZXH', 'rows', NULL, -1),
  ('GuJieRec1', 'GJ_JYYL', 'rows', NULL, 0),
  ('GuJieRec1', 'GJ_SFCY', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_SFHT', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_SYZBXL', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_YSHSYGG', 'computed', 'locked', 0),
  ('GuJieRec1', 'GJ_SYKXB', 'computed', 'typed', 0),
  ('GuJieRec1', 'GJ_GJXS', 'rows', NULL, -1),
  ('GuJieRec1', 'GJ_JYLS', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_GJXS90', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_T90', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_T90DS', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_GJXS50', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_T50', 'reading', NULL, 0),
  ('GuJieRec1', 'GJ_T50DS', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJieHSLRec', 'GCSY', 'reading', NULL, 0),
  ('GuJieHSLRec', 'ZKBH', 'reading', NULL, 0),
  ('GuJieHSLRec', 'SYBH', 'reading', NULL, 0),
  ('GuJieHSLRec', 'SYXH', 'reading', NULL, 0),
  ('GuJieHSLRec', 'HSL_SYQH', 'reading', NULL, 0),
  ('GuJieHSLRec', 'HSL_SFCY', 'reading', NULL, 0),
  ('GuJieHSLRec', 'HSL_HG_HH', 'reading', NULL, 0),
  ('GuJieHSLRec', 'HSL_HG_HZ', 'table', NULL, 0),
  ('GuJieHSLRec', 'HSL_HG_HZST', 'reading', NULL, 0),
  ('GuJieHSLRec', 'HSL_HG_HZGT', 'reading', NULL, 0),
  ('GuJieHSLRec', 'HSL_HG_ST', 'computed', 'input', 0),
  ('GuJieHSLRec', 'HSL_HG_GT', 'computed', 'input', 0),
  ('GuJieHSLRec', 'HSL_HG_HSLREC', 'computed', 'locked', 0),
  ('GuJieHSLRec', 'HSL_HG_PJHSL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJieMDRec', 'GCSY', 'reading', NULL, 0),
  ('GuJieMDRec', 'ZKBH', 'reading', NULL, 0),
  ('GuJieMDRec', 'SYBH', 'reading', NULL, 0),
  ('GuJieMDRec', 'SYXH', 'reading', NULL, 0),
  ('GuJieMDRec', 'MD_HD_SYCY', 'reading', NULL, 0),
  ('GuJieMDRec', 'MD_HD_HDH', 'reading', NULL, 0),
  ('GuJieMDRec', 'MD_HD_HDZL', 'table', NULL, 0),
  ('GuJieMDRec', 'MD_HD_SYTJ', 'table', NULL, 0),
  ('GuJieMDRec', 'MD_HD_HSTZ', 'reading', NULL, 0),
  ('GuJieMDRec', 'MD_HD_STZ', 'computed', 'input', 0),
  ('GuJieMDRec', 'MD_HD_SMD', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJieXSRec', 'GCSY', 'reading', NULL, 0),
  ('GuJieXSRec', 'ZKBH', 'reading', NULL, 0),
  ('GuJieXSRec', 'SYBH', 'reading', NULL, 0),
  ('GuJieXSRec', 'GJ_GJYL', 'reading', NULL, 0),
  ('GuJieXSRec', 'GJ_GJSJXH', 'rows', NULL, -1),
  ('GuJieXSRec', 'GJ_JGSJ', 'rows', NULL, 0),
  ('GuJieXSRec', 'GJ_BXDS', 'reading', NULL, 0),
  ('GuJieXSRec', 'GJ_TYBX', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouMiDu', 'GCSY', 'reading', NULL, 0),
  ('SanZouMiDu', 'ZKBH', 'reading', NULL, 0),
  ('SanZouMiDu', 'SYBH', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_SYFF', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_WY', 'rows', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_SYZJS', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_SYZJZ', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_SYZJX', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_SYGD', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_STZL', 'reading', NULL, 0),
  ('SanZouMiDu', 'SZ_MD_MD', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouMiDu1', 'GCSY', 'reading', NULL, 0),
  ('SanZouMiDu1', 'ZKBH', 'reading', NULL, 0),
  ('SanZouMiDu1', 'SYBH', 'reading', NULL, 0),
  ('SanZouMiDu1', 'SZ_SYFF', 'reading', NULL, 0),
  ('SanZouMiDu1', 'SZ_MD_WY', 'rows', NULL, 0),
  ('SanZouMiDu1', 'SZ_MD_SYZL', 'reading', NULL, 0),
  ('SanZouMiDu1', 'SZ_MD_SYTJ', 'computed', 'typed', 0),
  ('SanZouMiDu1', 'SZ_MD_MD', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouGjps', 'GCSY', 'reading', NULL, 0),
  ('SanZouGjps', 'ZKBH', 'reading', NULL, 0),
  ('SanZouGjps', 'SYBH', 'reading', NULL, 0),
  ('SanZouGjps', 'SZ_SYFF', 'reading', NULL, 0),
  ('SanZouGjps', 'SZ_GJPS_WY', 'rows', NULL, 0),
  ('SanZouGjps', 'SZ_GJPS_PSL', 'reading', NULL, 0),
  ('SanZouGjps', 'SZ_GJPS_GJXCL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouFyl', 'GCSY', 'reading', NULL, 0),
  ('SanZouFyl', 'ZKBH', 'reading', NULL, 0),
  ('SanZouFyl', 'SYBH', 'reading', NULL, 0),
  ('SanZouFyl', 'SZ_SYFF', 'reading', NULL, 0),
  ('SanZouFyl', 'SZ_FYL_WY', 'rows', NULL, 0),
  ('SanZouFyl', 'SZ_FYL_FYL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouHsl', 'GCSY', 'reading', NULL, 0),
  ('SanZouHsl', 'ZKBH', 'reading', NULL, 0),
  ('SanZouHsl', 'SYBH', 'reading', NULL, 0),
  ('SanZouHsl', 'SZ_SYFF', 'reading', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_SYQH', 'reading', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_WY', 'rows', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_HH', 'reading', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_HZL', 'table', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_HZST', 'reading', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_HZGT', 'reading', NULL, 0),
  ('SanZouHsl', 'SZ_HSL_ST', 'computed', 'input', 0),
  ('SanZouHsl', 'SZ_HSL_GT', 'computed', 'input', 0),
  ('SanZouHsl', 'SZ_HSL_HSL', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouNgjNpsJq', 'GCSY', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'ZKBH', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SYBH', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SYXH', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_WY', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_ZXBX', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_GHDS', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_ZXYB', 'computed', 'typed', 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_YLC', 'computed', 'typed', 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_DYL', 'computed', 'typed', 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_SFFZ', 'reading', NULL, 0),
  ('SanZouNgjNpsJq', 'SZ_JQ_SYCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouGjNpsJq', 'GCSY', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'ZKBH', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SYBH', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SYXH', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SZ_JQ_WY', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SZ_JQ_ZXBX', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SZ_JQ_GHDS', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SZ_JQ_ZXYB', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_YLC', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_DYL', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_KXSYL', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SZ_JQ_YXXYL', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_YXDYL', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_YLB', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_YXYLC', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_YXYLH', 'computed', 'typed', 0),
  ('SanZouGjNpsJq', 'SZ_JQ_SFFZ', 'reading', NULL, 0),
  ('SanZouGjNpsJq', 'SZ_JQ_SYCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('SanZouGjPsJq', 'GCSY', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'ZKBH', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SYBH', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SYXH', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SZ_JQ_WY', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SZ_JQ_ZXBX', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SZ_JQ_GHDS', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SZ_JQ_ZXYB', 'computed', 'typed', 0),
  ('SanZouGjPsJq', 'SZ_JQ_YLC', 'computed', 'typed', 0),
  ('SanZouGjPsJq', 'SZ_JQ_DYL', 'computed', 'typed', 0),
  ('SanZouGjPsJq', 'SZ_JQ_YLB', 'computed', 'typed', 0),
  ('SanZouGjPsJq', 'SZ_JQ_JQPSL', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SZ_JQ_TYB', 'computed', 'typed', 0),
  ('SanZouGjPsJq', 'SZ_JQ_SFFZ', 'reading', NULL, 0),
  ('SanZouGjPsJq', 'SZ_JQ_SYCY', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZhiJianRec', 'GCSY', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZKBH', 'reading', NULL, 0),
  ('ZhiJianRec', 'SYBH', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZJ_SYFF', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZJ_SYXH', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZJ_SYCY', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZJ_YQBH', 'rows', NULL, 0),
  ('ZhiJianRec', 'ZJ_CZYL', 'rows', NULL, 0),
  ('ZhiJianRec', 'ZJ_HDH', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZJ_SYMJ', 'computed', 'locked', 0),
  ('ZhiJianRec', 'ZJ_LLHDS', 'reading', NULL, 0),
  ('ZhiJianRec', 'ZJ_JYL', 'computed', 'typed', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZhiJianHslRec', 'GCSY', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZKBH', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'SYBH', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_SYFF', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_SYXH', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_YQBH', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_CZYL', 'rows', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_HH', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_HZL', 'table', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_HZST', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_HZGT', 'reading', NULL, 0),
  ('ZhiJianHslRec', 'ZJ_ST', 'computed', 'input', 0),
  ('ZhiJianHslRec', 'ZJ_GT', 'computed', 'input', 0),
  ('ZhiJianHslRec', 'ZJ_HSL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ZhiJianGujieRec', 'GCSY', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZKBH', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'SYBH', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_SYFF', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_SYXH', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_YQBH', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_CZYL', 'rows', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_HDH', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_HDTJ', 'table', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_STZL', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_GJCJL', 'reading', NULL, 0),
  ('ZhiJianGujieRec', 'ZJ_MD', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JsGmdRec', 'GCSY', 'reading', NULL, 0),
  ('JsGmdRec', 'ZKBH', 'reading', NULL, 0),
  ('JsGmdRec', 'SYBH', 'reading', NULL, 0),
  ('JsGmdRec', 'SYXH', 'reading', NULL, 0),
  ('JsGmdRec', 'JSGMD_SYCY', 'reading', NULL, 0),
  ('JsGmdRec', 'JSGMD_TH', 'reading', NULL, 0),
  ('JsGmdRec', 'JSGMD_TZ', 'computed', 'form', 0),
  ('JsGmdRec', 'JSGMD_TTJ', 'computed', 'form', 0),
  ('JsGmdRec', 'JSGMD_TTZ', 'reading', NULL, 0),
  ('JsGmdRec', 'JSGMD_SYZ', 'computed', 'locked', 0),
  ('JsGmdRec', 'JSGMD_SMD', 'computed', 'locked', 0),
  ('JsGmdRec', 'JSGMD_GMD', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JsHslRec', 'GCSY', 'reading', NULL, 0),
  ('JsHslRec', 'ZKBH', 'reading', NULL, 0),
  ('JsHslRec', 'SYBH', 'reading', NULL, 0),
  ('JsHslRec', 'SYXH', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_SYCY', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_HH1', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_HZL1', 'computed', 'form', 0),
  ('JsHslRec', 'JSHSL_HZST1', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_HZGT1', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_ST1', 'computed', 'input', 0),
  ('JsHslRec', 'JSHSL_GT1', 'computed', 'input', 0),
  ('JsHslRec', 'JSHSL_HSL1', 'computed', 'locked', 0),
  ('JsHslRec', 'JSHSL_HH2', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_HZL2', 'computed', 'form', 0),
  ('JsHslRec', 'JSHSL_HZST2', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_HZGT2', 'reading', NULL, 0),
  ('JsHslRec', 'JSHSL_ST2', 'computed', 'input', 0),
  ('JsHslRec', 'JSHSL_GT2', 'computed', 'input', 0),
  ('JsHslRec', 'JSHSL_HSL2', 'computed', 'locked', 0),
  ('JsHslRec', 'JSHSL_PJHSL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WuCeKangYaRec', 'GCSY', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'ZKBH', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'SYBH', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'SYXH', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'WC_SYCY', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'WC_TYLX', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'WC_ZXBX', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'WC_LLHDS', 'reading', NULL, 0),
  ('WuCeKangYaRec', 'WC_ZXYB', 'computed', 'typed', 0),
  ('WuCeKangYaRec', 'WC_ZXYL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('WuCeKangYaShiYangRec', 'GCSY', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'ZKBH', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'SYBH', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'WC_TYLX', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'WC_CSGD', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'WC_LLHXS', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'WC_SBZJ', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'WC_ZBZJ', 'reading', NULL, 0),
  ('WuCeKangYaShiYangRec', 'WC_XBZJ', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiXianSXQSYL', 'GCSY', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'ZKBH', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'SYBH', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'SYLX', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'SX_SFCY', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'CSGD', 'rows', NULL, 0),
  ('ShiXianSXQSYL', 'SXYL', 'rows', NULL, 0),
  ('ShiXianSXQSYL', 'SYDS', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'SXDS', 'reading', NULL, 0),
  ('ShiXianSXQSYL', 'SXXS', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiXianSXYL', 'GCSY', 'reading', NULL, 0),
  ('ShiXianSXYL', 'ZKBH', 'reading', NULL, 0),
  ('ShiXianSXYL', 'SYBH', 'reading', NULL, 0),
  ('ShiXianSXYL', 'SX_SFCY', 'reading', NULL, 0),
  ('ShiXianSXYL', 'SYMD', 'reading', NULL, 0),
  ('ShiXianSXYL', 'SYHSL', 'reading', NULL, 0),
  ('ShiXianSXYL', 'SYBZ', 'reading', NULL, 0),
  ('ShiXianSXYL', 'SYHD', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiXianSXXS', 'GCSY', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SNBH', 'reading', NULL, 0),
  ('ShiXianSXXS', 'ZKBH', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SYBH', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SXLX', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SX_SFCY', 'reading', NULL, 0),
  ('ShiXianSXXS', 'CSGD', 'rows', NULL, 0),
  ('ShiXianSXXS', 'SXYL', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SYDS', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SXDS', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SXXS', 'computed', 'locked', 0),
  ('ShiXianSXXS', 'SX_SYFZR', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SX_JSFZR', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SX_XHFZR', 'reading', NULL, 0),
  ('ShiXianSXXS', 'SX_SYDATE', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiXianZZXS', 'GCSY', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SNBH', 'reading', NULL, 0),
  ('ShiXianZZXS', 'ZKBH', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SYBH', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SX_SFCY', 'reading', NULL, 0),
  ('ShiXianZZXS', 'CSGD', 'rows', NULL, 0),
  ('ShiXianZZXS', 'SXYL', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SYDS', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SXDS', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SXXS', 'computed', 'locked', 0),
  ('ShiXianZZXS', 'SX_SYFZR', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SX_JSFZR', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SX_XHFZR', 'reading', NULL, 0),
  ('ShiXianZZXS', 'SX_SYDATE', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiXianRLXS', 'GCSY', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SNBH', 'reading', NULL, 0),
  ('ShiXianRLXS', 'ZKBH', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SYBH', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SX_SFCY', 'reading', NULL, 0),
  ('ShiXianRLXS', 'CSGD', 'rows', NULL, 0),
  ('ShiXianRLXS', 'RLYL', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SXDS', 'reading', NULL, 0),
  ('ShiXianRLXS', 'RLDS', 'reading', NULL, 0),
  ('ShiXianRLXS', 'RLXS', 'computed', 'locked', 0),
  ('ShiXianRLXS', 'SX_SYFZR', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SX_JSFZR', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SX_XHFZR', 'reading', NULL, 0),
  ('ShiXianRLXS', 'SX_SYDATE', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShiYangHZ', 'GCSY', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZKBH', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYBH', 'reading', NULL, 0),
  ('ShiYangHZ', 'SNBH', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYDSD', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYHSL', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYZLMD', 'reading', NULL, 0),
  ('ShiYangHZ', 'GMD', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYBZ', 'reading', NULL, 0),
  ('ShiYangHZ', 'KXB', 'reading', NULL, 0),
  ('ShiYangHZ', 'KXD', 'reading', NULL, 0),
  ('ShiYangHZ', 'BHD', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZLMD', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYYX', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYSX', 'reading', NULL, 0),
  ('ShiYangHZ', 'SYSXZS', 'reading', NULL, 0),
  ('ShiYangHZ', 'YXZS', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLBJXS', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLQLXS', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZJKJNJL', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZJKJMCJ', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZJGKNJL', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZJGKMCJ', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZJMJNJL', 'reading', NULL, 0),
  ('ShiYangHZ', 'ZJMJMCJ', 'reading', NULL, 0),
  ('ShiYangHZ', 'SZNGJNPSL', 'reading', NULL, 0),
  ('ShiYangHZ', 'SZNGJNPSJ', 'reading', NULL, 0),
  ('ShiYangHZ', 'SZGJBPSL', 'reading', NULL, 0),
  ('ShiYangHZ', 'SZGJBPSJ', 'reading', NULL, 0),
  ('ShiYangHZ', 'YZWCKYQD', 'reading', NULL, 0),
  ('ShiYangHZ', 'YJZHL', 'reading', NULL, 0),
  ('ShiYangHZ', 'QYSNDM', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ60', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ20', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ5', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ2', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ_5', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ_25', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ_075', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ_005', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZ0', 'reading', NULL, 0),
  ('ShiYangHZ', 'KLZXL', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('PengZhangTuZYPZL', 'GCSY', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'SNBH', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'ZKBH', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'SYBH', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'SYXH', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'SFCY', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'CSTJ', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'PZTJ', 'reading', NULL, 0),
  ('PengZhangTuZYPZL', 'ZYPZL', 'computed', 'locked', 0),
  ('PengZhangTuZYPZL', 'PJZ', 'computed', 'locked', 0),
  ('PengZhangTuZYPZL', 'PXC', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('PengZhangTuPZL', 'GCSY', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'SNBH', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'ZKBH', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'SYBH', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'SFCY', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'PHHZ', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'SYMJ', 'reading', NULL, 0),
  ('PengZhangTuPZL', 'PZL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('PengZhangTuYHZPZL', 'GCSY', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'ZKBH', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'SYBH', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'SJYL', 'rows', NULL, 0),
  ('PengZhangTuYHZPZL', 'SFCY', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'SFBC', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'CSGD', 'rows', NULL, 0),
  ('PengZhangTuYHZPZL', 'SYDS', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'PZDS', 'reading', NULL, 0),
  ('PengZhangTuYHZPZL', 'YQDS', 'computed', 'locked', 0),
  ('PengZhangTuYHZPZL', 'YLPZL', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShouSuoRec', 'GCSY', 'reading', NULL, 0),
  ('ShouSuoRec', 'ZKBH', 'reading', NULL, 0),
  ('ShouSuoRec', 'SYBH', 'reading', NULL, 0),
  ('ShouSuoRec', 'SYXH', 'reading', NULL, 0),
  ('ShouSuoRec', 'LBDS', 'reading', NULL, 0),
  ('ShouSuoRec', 'SYZL', 'reading', NULL, 0),
  ('ShouSuoRec', 'XSL', 'computed', 'locked', 0),
  ('ShouSuoRec', 'HSL', 'computed', 'locked', 0),
  ('ShouSuoRec', 'SFCY', 'reading', NULL, 0),
  ('ShouSuoRec', 'SFNH', 'reading', NULL, 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShenTouBST', 'GCSY', 'reading', NULL, 0),
  ('ShenTouBST', 'ZKBH', 'reading', NULL, 0),
  ('ShenTouBST', 'SYBH', 'reading', NULL, 0),
  ('ShenTouBST', 'SYXM', 'reading', NULL, 0),
  ('ShenTouBST', 'SYXH', 'reading', NULL, 0),
  ('ShenTouBST', 'KSSJS', 'reading', NULL, 0),
  ('ShenTouBST', 'KSSJF', 'reading', NULL, 0),
  ('ShenTouBST', 'KSSJM', 'reading', NULL, 0),
  ('ShenTouBST', 'ZLSJS', 'reading', NULL, 0),
  ('ShenTouBST', 'ZLSJF', 'reading', NULL, 0),
  ('ShenTouBST', 'ZLSJM', 'reading', NULL, 0),
  ('ShenTouBST', 'JGSJ', 'computed', 'locked', 0),
  ('ShenTouBST', 'KSST', 'reading', NULL, 0),
  ('ShenTouBST', 'ZLST', 'reading', NULL, 0),
  ('ShenTouBST', 'STSX', 'computed', 'locked', 0),
  ('ShenTouBST', 'SW', 'reading', NULL, 0),
  ('ShenTouBST', 'JZXS', 'computed', 'locked', 0),
  ('ShenTouBST', 'STXS', 'computed', 'locked', 0),
  ('ShenTouBST', 'STXS20', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('ShenTouCST', 'GCSY', 'reading', NULL, 0),
  ('ShenTouCST', 'ZKBH', 'reading', NULL, 0),
  ('ShenTouCST', 'SYBH', 'reading', NULL, 0),
  ('ShenTouCST', 'SYXM', 'reading', NULL, 0),
  ('ShenTouCST', 'SYXH', 'reading', NULL, 0),
  ('ShenTouCST', 'KSSJS', 'reading', NULL, 0),
  ('ShenTouCST', 'KSSJF', 'reading', NULL, 0),
  ('ShenTouCST', 'KSSJM', 'reading', NULL, 0),
  ('ShenTouCST', 'ZLSJS', 'reading', NULL, 0),
  ('ShenTouCST', 'ZLSJF', 'reading', NULL, 0),
  ('ShenTouCST', 'ZLSJM', 'reading', NULL, 0),
  ('ShenTouCST', 'JGSJ', 'computed', 'locked', 0),
  ('ShenTouCST', 'CYGSW1', 'reading', NULL, 0),
  ('ShenTouCST', 'CYGSW2', 'reading', NULL, 0),
  ('ShenTouCST', 'CYGSW3', 'reading', NULL, 0),
  ('ShenTouCST', 'SWCH1', 'computed', 'typed', 0),
  ('ShenTouCST', 'SWCH2', 'computed', 'typed', 0),
  ('ShenTouCST', 'SWCH', 'computed', 'locked', 0),
  ('ShenTouCST', 'SLPJ', 'computed', 'locked', 0),
  ('ShenTouCST', 'STSL', 'reading', NULL, 0),
  ('ShenTouCST', 'PJSW', 'reading', NULL, 0),
  ('ShenTouCST', 'JZXS', 'computed', 'locked', 0),
  ('ShenTouCST', 'STXS', 'computed', 'locked', 0),
  ('ShenTouCST', 'STXS20', 'computed', 'locked', 0);

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('YSDZKYRec', 'GCSY', 'reading', NULL, 0),
  ('YSDZKYRec', 'SNBH', 'reading', NULL, 0),
  ('YSDZKYRec', 'ZKBH', 'reading', NULL, 0),
  ('YSDZKYRec', 'SYBH', 'reading', NULL, 0),
  ('YSDZKYRec', 'SYXH', 'reading', NULL, 0),
  ('YSDZKYRec', 'CLZT', 'rows', NULL, 0),
  ('YSDZKYRec', 'HSZT', 'rows', NULL, 0),
  ('YSDZKYRec', 'JMZJ', 'reading', NULL, 0),
  ('YSDZKYRec', 'JMMJ', 'computed', 'typed', 0),
  ('YSDZKYRec', 'PHHZ', 'reading', NULL, 0),
  ('YSDZKYRec', 'KYQD', 'computed', 'locked', 0),
  ('YSDZKYRec', 'SFCY', 'reading', NULL, 0),
  ('YSDZKYRec', 'PJZ', 'computed', 'locked', 0),
  ('YSDZKYRec', 'PXC', 'computed', 'locked', 0);
