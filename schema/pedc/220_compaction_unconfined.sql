-- The dimensions of the unconfined compression specimens belong to the
-- project's backups like their readings.
INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('WuCeKangYaShiYangRec', 0, '无侧限抗压强度试样尺寸', 0,
   'GCSY,ZKBH,SYBH,WC_TYLX,WC_CSGD,WC_LLHXS,WC_SBZJ,WC_ZBZJ,WC_XBZJ',
   'ZKBH,SYBH,WC_TYLX,WC_CSGD,WC_LLHXS,WC_SBZJ,WC_ZBZJ,WC_XBZJ',
   NULL, NULL, NULL, NULL, 'ZKBH,SYBH,WC_TYLX', NULL, 146);
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('WuCeKangYaShiYangRec', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('WuCeKangYaShiYangRec', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('WuCeKangYaShiYangRec', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('WuCeKangYaShiYangRec', 'WC_TYLX', '土样类型', 60, -1, 2, 1, 0, 0, '0-原状样,1-重塑样', NULL, NULL),
  ('WuCeKangYaShiYangRec', 'WC_CSGD', '初始高度' || char(10) || 'h0(cm)', 72, 2, 0, 0, 0, 0, NULL, NULL, '试样初始高度'),
  ('WuCeKangYaShiYangRec', 'WC_LLHXS', '量力环系数' || char(10) || '(N/0.01mm)', 84, 2, 0, 0, 0, 0, NULL, NULL, '量力环率定系数'),
  ('WuCeKangYaShiYangRec', 'WC_SBZJ', '直径(上)' || char(10) || '(cm)', 66, 2, 0, 0, 0, 0, NULL, NULL, '试样上部直径'),
  ('WuCeKangYaShiYangRec', 'WC_ZBZJ', '直径(中)' || char(10) || '(cm)', 66, 2, 0, 0, 0, 0, NULL, NULL, '试样中部直径'),
  ('WuCeKangYaShiYangRec', 'WC_XBZJ', '直径(下)' || char(10) || '(cm)', 66, 2, 0, 0, 0, 0, NULL, NULL, '试样下部直径');

-- The mould mass of a compaction record is kept to the gram (kg, four places).
UPDATE ZIDUAN SET ZD_POINT = 4, ZD_WIDTH = 72 WHERE ZD_INTABLE = 'JsGmdRec' AND ZD_FIELD = 'JSGMD_TZ';
