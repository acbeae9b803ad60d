-- The calibration each test took from its consolidometer when the
-- instrument was chosen (project database), kept beside the instrument's
-- number: written by the program, never typed, not shown in the grids.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('GuJie', 'GJ_YQJZYL', '固结仪校正压力', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择固结仪时取用的校正表各级压力(kPa),由程序记录'),
  ('GuJie', 'GJ_YQJZBX', '固结仪校正变形', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择固结仪时取用的校正表各级仪器变形(mm),由程序记录'),
  ('ShiXian', 'SX_WJSYQJZYL', '未浸水样仪器校正压力', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择未浸水样仪器时取用的校正表各级压力(kPa),由程序记录'),
  ('ShiXian', 'SX_WJSYQJZBX', '未浸水样仪器校正变形', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择未浸水样仪器时取用的校正表各级仪器变形(mm),由程序记录'),
  ('ShiXian', 'SX_JSYQJZYL', '浸水样仪器校正压力', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择浸水样仪器时取用的校正表各级压力(kPa),由程序记录'),
  ('ShiXian', 'SX_JSYQJZBX', '浸水样仪器校正变形', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择浸水样仪器时取用的校正表各级仪器变形(mm),由程序记录'),
  ('PengZhangTu', 'PZ_YQJZYL', '膨胀率仪器校正压力', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择有荷载膨胀率仪器时取用的校正表各级压力(kPa),由程序记录'),
  ('PengZhangTu', 'PZ_YQJZBX', '膨胀率仪器校正变形', 120, -1, 0, 0, 0, 0, NULL, NULL, '选择有荷载膨胀率仪器时取用的校正表各级仪器变形(mm),由程序记录'),
  ('ShiXian', 'SX_QZ200', '取200kPa湿陷系数', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:在单线法或双线法中选取了200kPa压力湿陷系数,由程序记录'),
  ('ShiXian', 'SX_QZ300', '取300kPa湿陷系数', 60, 0, 0, 0, 0, 0, NULL, NULL, '-1:在单线法或双线法中选取了300kPa压力湿陷系数,由程序记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('GuJie', 'GJ_YQJZYL', 'computed', 'locked', 0),
  ('GuJie', 'GJ_YQJZBX', 'computed', 'locked', 0),
  ('ShiXian', 'SX_WJSYQJZYL', 'computed', 'locked', 0),
  ('ShiXian', 'SX_WJSYQJZBX', 'computed', 'locked', 0),
  ('ShiXian', 'SX_JSYQJZYL', 'computed', 'locked', 0),
  ('ShiXian', 'SX_JSYQJZBX', 'computed', 'locked', 0),
  ('PengZhangTu', 'PZ_YQJZYL', 'computed', 'locked', 0),
  ('PengZhangTu', 'PZ_YQJZBX', 'computed', 'locked', 0),
  ('ShiXian', 'SX_QZ200', 'computed', 'locked', 0),
  ('ShiXian', 'SX_QZ300', 'computed', 'locked', 0);
