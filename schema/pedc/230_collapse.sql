-- Loess collapsibility: the grids of the load steps, the soil layers and the
-- three one-pressure coefficient tables, and the summary grid with the
-- results of both line methods.

INSERT INTO DATATABLE (NAME, PZBZ, CAPTION, INDB, FIELDS_ALL, FIELDS_XS, FIELDS_BX, FIELDS_GDL, FIELDS_ZJ, FIELDS_FZ, FIELDS_CF, FIELDS_BCF, HFSJYXJ) VALUES
  ('ShiXianSXQSYL', 0, '黄土湿陷试验记录(逐级加压)', 0,
   'GCSY,ZKBH,SYBH,SYLX,SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS',
   'SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS',
   'GCSY,ZKBH,SYBH,SYLX', NULL, NULL, 'SX_SFCY,CSGD', 'SXYL', NULL, 230),
  ('ShiXianSXYL', 0, '饱和自重压力计算(土层)', 0,
   'GCSY,ZKBH,SYBH,SX_SFCY,SYMD,SYHSL,SYBZ,SYHD',
   'SX_SFCY,SYMD,SYHSL,SYBZ,SYHD',
   'GCSY,ZKBH,SYBH', NULL, NULL, NULL, NULL, NULL, 231),
  ('ShiXianSXXS', 0, '压力湿陷系数', 0,
   'GCSY,SNBH,ZKBH,SYBH,SXLX,SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE',
   'SNBH,ZKBH,SYBH,SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE',
   'GCSY,SXLX', 'SNBH,ZKBH,SYBH', NULL, 'SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE', 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 232),
  ('ShiXianZZXS', 0, '自重湿陷系数', 0,
   'GCSY,SNBH,ZKBH,SYBH,SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE',
   'SNBH,ZKBH,SYBH,SX_SFCY,CSGD,SXYL,SYDS,SXDS,SXXS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE',
   'GCSY', 'SNBH,ZKBH,SYBH', NULL, 'SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE', 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 233),
  ('ShiXianRLXS', 0, '溶滤变形系数', 0,
   'GCSY,SNBH,ZKBH,SYBH,SX_SFCY,CSGD,RLYL,SXDS,RLDS,RLXS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE',
   'SNBH,ZKBH,SYBH,SX_SFCY,CSGD,RLYL,SXDS,RLDS,RLXS,SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE',
   'GCSY', 'SNBH,ZKBH,SYBH', NULL, 'SX_SYFZR,SX_JSFZR,SX_XHFZR,SX_SYDATE', 'ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD', NULL, 234);

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ShiXianSXQSYL', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianSXQSYL', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShiXianSXQSYL', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShiXianSXQSYL', 'SYLX', '试验方法', 60, 0, 2, 1, 0, 0, '1-单线法,2-双线法', NULL, '1单线法,2双线法'),
  ('ShiXianSXQSYL', 'SX_SFCY', '参与' || char(10) || '计算', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该级压力作为曲线的点'),
  ('ShiXianSXQSYL', 'CSGD', '试样初始' || char(10) || '高度(mm)', 72, 1, 0, 0, 0, 0, NULL, NULL, '试样的初始高度h0,一般为20mm'),
  ('ShiXianSXQSYL', 'SXYL', '压力' || char(10) || '(kPa)', 60, 0, 0, 0, 0, 0, NULL, NULL, '该级施加的压力'),
  ('ShiXianSXQSYL', 'SYDS', '压力下稳定' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '单线法:该压力下变形稳定后的读数;双线法:未浸水试样在该压力下的稳定读数'),
  ('ShiXianSXQSYL', 'SXDS', '浸水湿陷后' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '单线法:浸水湿陷稳定后的读数;双线法:浸水试样在该压力下的稳定读数'),
  ('ShiXianSXQSYL', 'SXXS', '湿陷系数' || char(10) || 'δs', 72, 3, 0, 0, 0, 0, NULL, '255,242,204', '该级压力下的湿陷系数'),
  ('ShiXianSXYL', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianSXYL', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShiXianSXYL', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShiXianSXYL', 'SX_SFCY', '参与' || char(10) || '计算', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:该土层计入饱和自重压力'),
  ('ShiXianSXYL', 'SYMD', '密度' || char(10) || '(g/cm3)', 70, 2, 0, 0, 0, 0, NULL, NULL, '土层的天然密度'),
  ('ShiXianSXYL', 'SYHSL', '含水率' || char(10) || '(%)', 66, 1, 0, 0, 0, 0, NULL, NULL, '土层的天然含水率'),
  ('ShiXianSXYL', 'SYBZ', '土粒比重', 66, 2, 0, 0, 0, 0, NULL, NULL, '土粒比重Gs'),
  ('ShiXianSXYL', 'SYHD', '土层厚度' || char(10) || '(m)', 70, 2, 0, 0, 0, 0, NULL, NULL, '土层的厚度'),
  ('ShiXianSXXS', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianSXXS', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianSXXS', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShiXianSXXS', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShiXianSXXS', 'SXLX', '试验类型', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianSXXS', 'SX_SFCY', '列入' || char(10) || '汇总', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:结果写入湿陷试验汇总表'),
  ('ShiXianSXXS', 'CSGD', '试样初始' || char(10) || '高度(mm)', 72, 1, 0, 0, 0, 0, NULL, NULL, '试样的初始高度h0'),
  ('ShiXianSXXS', 'SXYL', '试验压力' || char(10) || '(kPa)', 70, 0, 0, 0, 0, 0, NULL, NULL, '测定湿陷系数的压力'),
  ('ShiXianSXXS', 'SYDS', '压力下稳定' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '该压力下变形稳定后的读数'),
  ('ShiXianSXXS', 'SXDS', '浸水湿陷后' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '浸水湿陷稳定后的读数'),
  ('ShiXianSXXS', 'SXXS', '湿陷系数' || char(10) || 'δs', 72, 3, 0, 0, 0, 0, NULL, '255,242,204', '(浸水后读数-压力下读数)×0.01/h0'),
  ('ShiXianSXXS', 'SX_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianSXXS', 'SX_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianSXXS', 'SX_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianSXXS', 'SX_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, NULL, '年-月-日,如 2008-3-5'),
  ('ShiXianZZXS', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianZZXS', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianZZXS', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShiXianZZXS', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShiXianZZXS', 'SX_SFCY', '列入' || char(10) || '汇总', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:结果写入湿陷试验汇总表'),
  ('ShiXianZZXS', 'CSGD', '试样初始' || char(10) || '高度(mm)', 72, 1, 0, 0, 0, 0, NULL, NULL, '试样的初始高度h0'),
  ('ShiXianZZXS', 'SXYL', '饱和自重' || char(10) || '压力(kPa)', 76, 0, 0, 0, 0, 0, NULL, NULL, '上覆土的饱和自重压力,可由饱和自重压力计算得到'),
  ('ShiXianZZXS', 'SYDS', '压力下稳定' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '饱和自重压力下变形稳定后的读数'),
  ('ShiXianZZXS', 'SXDS', '浸水湿陷后' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '浸水湿陷稳定后的读数'),
  ('ShiXianZZXS', 'SXXS', '自重湿陷' || char(10) || '系数δzs', 72, 3, 0, 0, 0, 0, NULL, '255,242,204', '(浸水后读数-压力下读数)×0.01/h0'),
  ('ShiXianZZXS', 'SX_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianZZXS', 'SX_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianZZXS', 'SX_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianZZXS', 'SX_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, NULL, '年-月-日,如 2008-3-5'),
  ('ShiXianRLXS', 'GCSY', '工程序号', 60, 0, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianRLXS', 'SNBH', '室内编号', 70, -1, 0, 0, 0, 0, NULL, NULL, NULL),
  ('ShiXianRLXS', 'ZKBH', '钻孔编号', 64, -1, 0, 0, 0, 0, NULL, NULL, '钻孔(探井)编号'),
  ('ShiXianRLXS', 'SYBH', '试样编号', 60, -1, 0, 0, 0, 0, NULL, NULL, '钻孔中的取样编号'),
  ('ShiXianRLXS', 'SX_SFCY', '列入' || char(10) || '汇总', 42, -1, 4, 0, 0, 0, NULL, NULL, '勾选:结果写入湿陷试验汇总表'),
  ('ShiXianRLXS', 'CSGD', '试样初始' || char(10) || '高度(mm)', 72, 1, 0, 0, 0, 0, NULL, NULL, '试样的初始高度h0'),
  ('ShiXianRLXS', 'RLYL', '试验压力' || char(10) || '(kPa)', 70, 0, 0, 0, 0, 0, NULL, NULL, '溶滤变形试验的压力'),
  ('ShiXianRLXS', 'SXDS', '浸水湿陷后' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '浸水湿陷稳定后的读数'),
  ('ShiXianRLXS', 'RLDS', '溶滤变形后' || char(10) || '读数(0.01mm)', 90, 1, 0, 0, 0, 0, NULL, NULL, '长期渗水溶滤变形稳定后的读数'),
  ('ShiXianRLXS', 'RLXS', '溶滤变形' || char(10) || '系数δwt', 72, 3, 0, 0, 0, 0, NULL, '255,242,204', '(溶滤后读数-浸水后读数)×0.01/h0'),
  ('ShiXianRLXS', 'SX_SYFZR', '试验者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianRLXS', 'SX_JSFZR', '计算者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianRLXS', 'SX_XHFZR', '校核者', 70, -1, 2, 1, 1, 1, 'select PER_XM from PERSON where PZBZ = 0 order by PER_XH', NULL, NULL),
  ('ShiXianRLXS', 'SX_SYDATE', '试验日期', 90, -1, 0, 0, 0, 0, NULL, NULL, '年-月-日,如 2008-3-5');

-- The summary grid.
UPDATE DATATABLE SET
  FIELDS_ALL = 'GCSY,SNBH,ZKBH,SYBH,SX_SXXS200,SX_SXXS300,SX_SXYL,SX_SXXS,SX_ZZYL,SX_ZZXS,SX_RLYL,SX_RLXS,SX_QSYL,SX_WJSYQBH,SX_JSYQBH,SX_ZHJSDS,SX_SYDATE,SX_SYFZR,SX_JSFZR,SX_XHFZR',
  FIELDS_XS = 'SNBH,ZKBH,SYBH,SX_SXXS200,SX_SXXS300,SX_SXYL,SX_SXXS,SX_ZZYL,SX_ZZXS,SX_RLYL,SX_RLXS,SX_QSYL,SX_SYDATE,SX_SYFZR,SX_JSFZR,SX_XHFZR'
  WHERE NAME = 'ShiXian';
DELETE FROM ZIDUAN WHERE ZD_INTABLE = 'ShiXian' AND ZD_FIELD IN ('SX_SYYL', 'SX_ZZSXXS', 'SX_BHZZYL', 'SX_SYFF');
INSERT OR IGNORE INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT) VALUES ('ShiXian', 'GCSY', '工程序号', 60, 0);
UPDATE ZIDUAN SET ZD_CAPTION = '湿陷系数δs' || char(10) || '(取值压力下)', ZD_WIDTH = 90,
                  ZD_HELP = '在湿陷系数取值压力下的湿陷系数(200、300kPa以外的压力)'
  WHERE ZD_INTABLE = 'ShiXian' AND ZD_FIELD = 'SX_SXXS';
UPDATE ZIDUAN SET ZD_CAPTION = '溶滤变形' || char(10) || '系数δwt', ZD_WIDTH = 80 WHERE ZD_INTABLE = 'ShiXian' AND ZD_FIELD = 'SX_RLXS';
UPDATE ZIDUAN SET ZD_POINT = 0 WHERE ZD_INTABLE = 'ShiXian' AND ZD_FIELD = 'SX_QSYL';
INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('ShiXian', 'SX_SXXS200', '湿陷系数δs' || char(10) || '(200kPa)', 84, 3, 0, 0, 0, 0, NULL, NULL, '200kPa压力下的湿陷系数'),
  ('ShiXian', 'SX_SXXS300', '湿陷系数δs' || char(10) || '(300kPa)', 84, 3, 0, 0, 0, 0, NULL, NULL, '300kPa压力下的湿陷系数'),
  ('ShiXian', 'SX_SXYL', '湿陷系数取值' || char(10) || '压力(kPa)', 90, 0, 0, 0, 0, 0, NULL, NULL, '200、300kPa以外的湿陷系数取值压力'),
  ('ShiXian', 'SX_ZZYL', '饱和自重' || char(10) || '压力(kPa)', 76, 0, 0, 0, 0, 0, NULL, NULL, '上覆土的饱和自重压力'),
  ('ShiXian', 'SX_ZZXS', '自重湿陷' || char(10) || '系数δzs', 76, 3, 0, 0, 0, 0, NULL, NULL, '饱和自重压力下的自重湿陷系数'),
  ('ShiXian', 'SX_RLYL', '溶滤试验' || char(10) || '压力(kPa)', 76, 0, 0, 0, 0, 0, NULL, NULL, '溶滤变形试验的压力'),
  ('ShiXian', 'SX_WJSYQBH', '未浸水样' || char(10) || '仪器编号', 76, -1, 0, 0, 0, 0, NULL, NULL, '双线法未浸水试样的固结仪编号'),
  ('ShiXian', 'SX_JSYQBH', '浸水样' || char(10) || '仪器编号', 76, -1, 0, 0, 0, 0, NULL, NULL, '双线法浸水试样的固结仪编号'),
  ('ShiXian', 'SX_ZHJSDS', '最后一级压力下' || char(10) || '浸水读数(0.01mm)', 110, 1, 0, 0, 0, 0, NULL, NULL, '双线法未浸水试样在最后一级压力下浸水后的读数');
