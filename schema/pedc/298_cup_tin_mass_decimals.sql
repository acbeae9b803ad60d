-- The cup method shows a tin's mass as the tin table gives it, to the
-- milligram, like the cone method.
UPDATE ZIDUAN SET ZD_POINT = 3 WHERE ZD_INTABLE = 'JieXianDSYRec' AND ZD_FIELD = 'DSY_HZL';
