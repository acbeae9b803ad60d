-- Storing a template's state once wrote the template's shown columns as the
-- table's column-key list, so a column unticked in one template vanished
-- from the definition every later template of that kind is built from.
-- The command now keeps the key list; here a row that lost keys of the list
-- this program ships (and holds no key of its own) gets that list back, in
-- its order. Widths follow the keys: a kept key keeps the width stored with
-- it, a key brought back gets the shipped width.

CREATE TEMP TABLE kept_heads (BTGN TEXT PRIMARY KEY, BTLIE TEXT NOT NULL, BTKUAN TEXT NOT NULL);
INSERT INTO kept_heads (BTGN, BTLIE, BTKUAN) VALUES
  ('HanShuiLiang',
   'ZKBH,SYBH,SNBH,SYSD,HSL_HG_HH,HSL_HG_HZ,HSL_HG_HZST,HSL_HG_HZGT,HSL_HG_SZL,HSL_HG_GT,HSL_HG_HSLREC,HSL_HG_PJZ',
   '60,55,55,70,45,65,80,80,65,65,55,65'),
  ('MiDu',
   'ZKBH,SYBH,SNBH,SYSD,MD_HD_HDH,MD_HD_HDZL,MD_HD_HSTZ,MD_HD_STZ,MD_HD_SYTJ,MD_HD_SMD,MD_HD_SYHSL,MD_HD_GMD,MD_HD_PJZ',
   '60,55,55,70,50,65,80,65,70,70,60,70,75'),
  ('BiZhong',
   'ZKBH,SYBH,SNBH,SYSD,BZ_BZP_PH,BZ_BZP_WD,BZ_BZP_YTBZ,BZ_BZP_GT,BZ_BZP_PZYT,BZ_BZP_PZYTGT,BZ_BZP_YTZL,BZ_BZP_BZREC,BZ_BZP_PJZ',
   '60,55,55,70,55,55,55,65,70,80,90,50,60'),
  ('LianHe',
   'ZKBH,SYBH,SNBH,SYSD,LHCD_XCSD,LHCD_HBH,LHCD_HZL,LHCD_HZST,LHCD_HZGT,LHCD_SZL,LHCD_GTZL,LHCD_HSL,JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_SXZS_LHCD',
   '60,55,55,70,70,45,65,80,80,65,65,60,55,55,55'),
  ('DieShiYi',
   'ZKBH,SYBH,SNBH,SYSD,DSY_JS,DSY_HBH,DSY_HZL,DSY_HZST,DSY_HZGT,DSY_SZL,DSY_GTZL,DSY_HSL,JXHS_YXZ_DSY',
   '60,55,55,70,45,45,65,80,80,65,65,60,55'),
  ('CuoTiao',
   'ZKBH,SYBH,SNBH,SYSD,CT_HBH,CT_HZL,CT_HZST,CT_HZGT,CT_SZL,CT_GTZL,CT_HSL,CT_PJZ',
   '60,55,55,70,45,65,80,80,65,65,55,60'),
  ('zhijie',
   'ZKBH,SYBH,SNBH,SYSD,ZJ_HBH,ZJ_HZL,ZJ_HZST,ZJ_HZGT,ZJ_SZL,ZJ_GTZL,ZJ_HSL,ZJ_PJZ',
   '60,55,55,70,45,65,80,80,65,65,55,60'),
  ('KeFenSX',
   'ZKBH,SYBH,SNBH,SYSD,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,KFXS_LTKJTZLBFSSUM',
   '60,50,50,55,55,70,80,90,90'),
  ('KeFenMDJ',
   'ZKBH,SYBH,SNBH,SYSD,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WDJZZ,KFMDJ_WYMJZZ,KFMDJ_TLLJ,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM',
   '60,50,50,55,50,50,50,50,55,50,55,80,80'),
  ('KeFenYYG',
   'ZKBH,SYBH,SNBH,SYSD,KFYYG_TLZJ,KFYYG_XQTJ,KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL,KFYYG_XGNZL,KFYYG_LTTZL,KFYYG_LTKJTZLBFS,KFYYG_LTKJTZLBFSSUM',
   '60,50,50,55,50,50,40,60,65,75,80,80,80'),
  ('GJHSL',
   'ZKBH,SYBH,SNBH,SYSD,HSL_SYQH,GJHSL_HH,GJHSL_HZ,GJHSL_HZST,GJHSL_HZGT,GJHSL_SZL,GJHSL_GT,GJHSL_HSLREC,GJHSL_PJHSL',
   '60,50,50,55,50,45,55,70,70,55,55,50,55'),
  ('GJMiDu',
   'ZKBH,SYBH,SNBH,SYSD,GJMD_HDH,GJMD_HDZL,GJMD_HSTZ,GJMD_STZ,GJMD_SYTJ,GJMD_SMD',
   '60,50,50,55,45,55,70,55,55,60'),
  ('GuJie',
   'ZKBH,SYBH,SNBH,SYSD,GJ_JZXH,GJ_JYYL,GJ_SFHT,GJ_JYLS,GJ_SYZBXL,GJ_YSHSYGG,GJ_SYKXB,GJ_GJXS90',
   '60,50,50,55,45,50,60,45,65,70,50,70'),
  ('ZhiJian',
   'ZKBH,SYBH,SNBH,SYSD,ZJ_SYFF,ZJ_YQBH,ZJ_CZYL,ZJ_HDH,ZJ_LLHDS,ZJ_JYL,ZJJ_HSL,ZJ_MD',
   '60,50,50,55,60,50,55,45,65,55,50,60'),
  ('WCKY',
   'ZKBH,SYBH,SNBH,SYSD,WC_TYLX,WC_ZXBX,WC_LLHDS,WC_ZXYB,WC_ZXYL',
   '60,50,50,55,55,60,70,60,60'),
  ('HuiZongBiao',
   'ZKBH,SYBH,SNBH,SYDSD,SYHSL,SYZLMD,GMD,SYBZ,KXB,BHD,SYYX,SYSX,SYSXZS,YXZS,KLZ60,KLZ20,KLZ5,KLZ2,KLZ_5,KLZ_25,KLZ_075,KLZ_005,KLZ0,KLZXL,KLBJXS,KLQLXS,JAV1_2,JES1_2,ZJKJNJL,ZJKJMCJ,ZJGKNJL,ZJGKMCJ,QYSNDM',
   '60,45,50,55,50,55,60,45,50,50,50,50,50,50,42,42,42,42,42,42,46,50,42,42,50,50,55,55,50,50,55,55,90'),
  ('ShouFeiBiao',
   'SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ',
   '45,130,230,60,70,70,90'),
  ('TongJi',
   'TJ_TCBH,TJ_XMMC,TJ_TYBH,TJ_QYSD,TJ_HSL,TJ_MD,TJ_GMD,TJ_BZ,TJ_KXB,TJ_BHD,TJ_YX,TJ_SX,TJ_SXZS,TJ_YXZS,TJ_YSXS,TJ_YSML,TJ_NJL,TJ_NMCJ,TJ_BGJS,TJ_BSHBS',
   '40,80,70,75,55,60,60,50,50,50,50,50,50,50,60,60,60,60,55,60'),
  ('ChengGuo',
   'CG_ZKBH,CG_SYBH,CG_QYSD,CG_TCBH,CG_HSL,CG_MD,CG_GMD,CG_BZ,CG_KXB,CG_BHD,CG_YX,CG_SX,CG_SXZS,CG_YXZS,CG_YSXS,CG_YSML,CG_NJL,CG_NMCJ,CG_TMC',
   '55,50,75,40,55,60,60,50,50,50,50,50,50,50,60,60,55,55,80'),
  ('SheJi',
   'SJ_TCBH,SJ_TCMC,SJ_MD,SJ_HSL,SJ_KXB,SJ_YXZS,SJ_YSML,SJ_NJL,SJ_NMCJ,SJ_FAK,SJ_QSA,SJ_QPA',
   '40,80,60,55,50,50,60,55,55,70,70,70'),
  ('KanTan',
   'KT_XH,KT_ZKBH,KT_ZKLX,KT_ZKX,KT_ZKY,KT_ZKBG,KT_ZKSD,KT_KSRQ,KT_ZZRQ,KT_BZ',
   '40,70,70,90,90,60,60,75,75,80'),
  ('DiCeng',
   'DC_TCBH,DC_TCMC,DC_ZKBH,DC_CDSD,DC_CDBG,DC_TCHD',
   '40,90,70,65,65,55'),
  ('MuLu',
   'ML_XH,ML_ZLMC,ML_TH,ML_YS,ML_BZ',
   '40,240,70,50,120'),
  ('ChengGuoBG',
   'BG_ZKBH,BG_SYSD,BG_TCBH,BG_TCMC,BG_BGJS,BG_GC,BG_BGXJS,BG_BZ',
   '60,80,40,80,60,50,60,80'),
  ('ChengGuoDT',
   'DT_ZKBH,DT_SYSD,DT_TCBH,DT_TCMC,DT_DTLX,DT_DTJS,DT_GC,DT_DTXJS',
   '60,80,40,80,60,60,50,60'),
  ('YeHua',
   'YH_ZKBH,YH_DS,YH_DW,YH_TCBH,YH_N,YH_N0,YH_RHOC,YH_NCR,YH_SFYH,YH_ILE,YH_DJ',
   '60,65,65,40,60,50,60,60,55,60,60');

-- Every list split into its items with their positions (1-based).
CREATE TEMP TABLE kept_items AS
WITH RECURSIVE
  heads(BTGN, BTLIE, BTKUAN) AS (SELECT BTGN, BTLIE, BTKUAN FROM kept_heads),
  keys(BTGN, pos, item, rest) AS (
    SELECT BTGN, 0, NULL, BTLIE || ',' FROM heads
    UNION ALL
    SELECT BTGN, pos + 1, trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
    FROM keys WHERE rest <> ''),
  widths(BTGN, pos, item, rest) AS (
    SELECT BTGN, 0, NULL, BTKUAN || ',' FROM heads
    UNION ALL
    SELECT BTGN, pos + 1, trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
    FROM widths WHERE rest <> '')
SELECT k.BTGN AS BTGN, k.pos AS pos, k.item AS key, w.item AS width
FROM keys k LEFT JOIN widths w ON w.BTGN = k.BTGN AND w.pos = k.pos
WHERE k.pos > 0;

CREATE TEMP TABLE stored_items AS
WITH RECURSIVE
  keys(id, pos, item, rest) AS (
    SELECT rowid, 0, NULL, coalesce(BTLIE, '') || ',' FROM g_BiaoTou WHERE BTGN IN (SELECT BTGN FROM kept_heads)
    UNION ALL
    SELECT id, pos + 1, trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
    FROM keys WHERE rest <> ''),
  widths(id, pos, item, rest) AS (
    SELECT rowid, 0, NULL, coalesce(BTKUAN, '') || ',' FROM g_BiaoTou WHERE BTGN IN (SELECT BTGN FROM kept_heads)
    UNION ALL
    SELECT id, pos + 1, trim(substr(rest, 1, instr(rest, ',') - 1)), substr(rest, instr(rest, ',') + 1)
    FROM widths WHERE rest <> '')
SELECT k.id AS id, k.pos AS pos, k.item AS key, w.item AS width
FROM keys k LEFT JOIN widths w ON w.id = k.id AND w.pos = k.pos
WHERE k.pos > 0 AND k.item <> '';

-- The rows to mend: every key they hold is a shipped one, and some are missing.
CREATE TEMP TABLE mended_rows AS
SELECT t.rowid AS id, t.BTGN AS BTGN FROM g_BiaoTou t
WHERE t.BTGN IN (SELECT BTGN FROM kept_heads)
  AND NOT EXISTS (SELECT 1 FROM stored_items s WHERE s.id = t.rowid
                  AND s.key NOT IN (SELECT key FROM kept_items k WHERE k.BTGN = t.BTGN))
  AND EXISTS (SELECT 1 FROM kept_items k WHERE k.BTGN = t.BTGN
              AND k.key NOT IN (SELECT key FROM stored_items s WHERE s.id = t.rowid));

UPDATE g_BiaoTou SET
  BTLIE = (SELECT BTLIE FROM kept_heads h WHERE h.BTGN = g_BiaoTou.BTGN),
  BTKUAN = (SELECT group_concat(width, ',') FROM (
              SELECT coalesce((SELECT s.width FROM stored_items s WHERE s.id = g_BiaoTou.rowid AND s.key = k.key
                               AND s.width IS NOT NULL AND s.width <> '' ORDER BY s.pos LIMIT 1),
                              k.width) AS width
              FROM kept_items k WHERE k.BTGN = g_BiaoTou.BTGN ORDER BY k.pos))
WHERE rowid IN (SELECT id FROM mended_rows);

DROP TABLE mended_rows;
DROP TABLE stored_items;
DROP TABLE kept_items;
DROP TABLE kept_heads;
