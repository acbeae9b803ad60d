-- How a specimen's overall plastic limit is stated once thread rolling has a
-- result, written by the thread-rolling forms in their entry mode and kept
-- with the test; no grid types it.

INSERT INTO ZIDUAN (ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_WIDTH, ZD_POINT, ZD_DISPXS, ZD_HAVEDZ, ZD_DZISSQL, ZD_SQLINDB, ZD_DZRL, ZD_BTBJS, ZD_HELP) VALUES
  ('JieXianHanShuiLv', 'JXHS_CTDD', '塑限按搓条法单独确定', 60, 0, 0, 0, 0, 0, NULL, NULL,
   '-1:塑限取搓条法结果(标准模式);0或空:塑限取联合测定法与搓条法结果的平均值;由搓条法试验首次存储或计算时按当时的录入模式记录');

INSERT INTO ZIDUANROLE (ZD_INTABLE, ZD_FIELD, ZD_ROLE, ZD_TYPING, ZD_PASSEMPTY) VALUES
  ('JieXianHanShuiLv', 'JXHS_CTDD', 'computed', 'locked', 0);
