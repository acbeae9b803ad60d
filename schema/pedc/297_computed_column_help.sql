-- Every computed column of a test form's grid tells, in its tip and when a
-- key is refused there, what it is computed from. The columns that had no
-- help text get one; the head differences and the section area, which take a
-- typed value, lose the words on typing that the tip now adds itself. A help
-- text the laboratory has changed is left as it is.
UPDATE ZIDUAN SET ZD_HELP = '大主应力σ1/小主应力σ3'
  WHERE ZD_INTABLE = 'SanZouGjPsJq' AND ZD_FIELD = 'SZ_JQ_YLB' AND (ZD_HELP IS NULL OR ZD_HELP = '');
UPDATE ZIDUAN SET ZD_HELP = '有效大主应力σ1''/有效小主应力σ3'''
  WHERE ZD_INTABLE = 'SanZouGjNpsJq' AND ZD_FIELD = 'SZ_JQ_YLB' AND (ZD_HELP IS NULL OR ZD_HELP = '');
UPDATE ZIDUAN SET ZD_HELP = '(有效大主应力σ1''-有效小主应力σ3'')/2'
  WHERE ZD_INTABLE = 'SanZouGjNpsJq' AND ZD_FIELD = 'SZ_JQ_YXYLC' AND (ZD_HELP IS NULL OR ZD_HELP = '');
UPDATE ZIDUAN SET ZD_HELP = '(有效大主应力σ1''+有效小主应力σ3'')/2'
  WHERE ZD_INTABLE = 'SanZouGjNpsJq' AND ZD_FIELD = 'SZ_JQ_YXYLH' AND (ZD_HELP IS NULL OR ZD_HELP = '');
UPDATE ZIDUAN SET ZD_HELP = '测压管1水位-测压管2水位'
  WHERE ZD_INTABLE = 'ShenTouCST' AND ZD_FIELD = 'SWCH1' AND ZD_HELP = '测压管1水位-测压管2水位,可改写';
UPDATE ZIDUAN SET ZD_HELP = '测压管2水位-测压管3水位'
  WHERE ZD_INTABLE = 'ShenTouCST' AND ZD_FIELD = 'SWCH2' AND ZD_HELP = '测压管2水位-测压管3水位,可改写';
UPDATE ZIDUAN SET ZD_HELP = '0.7853975×D×D'
  WHERE ZD_INTABLE = 'YSDZKYRec' AND ZD_FIELD = 'JMMJ' AND ZD_HELP = '0.7853975×D×D;也可直接填写';
