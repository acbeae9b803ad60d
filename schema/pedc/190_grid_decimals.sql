-- The results summary shows the moisture content with the two decimals the
-- moisture form stores it with.
UPDATE ZIDUAN SET ZD_POINT = 2 WHERE ZD_INTABLE = 'ShiYangHZ' AND ZD_FIELD = 'HZ_HSL';
