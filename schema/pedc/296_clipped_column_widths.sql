-- Columns whose shipped widths clipped what they show, widened where the
-- widths are still the shipped ones (a laboratory's own widths stay):
-- the consolidation record's rebound column shows 回弹 or 不回弹, whose
-- three characters did not fit 45 pixels in the body font; the fee table's
-- method column shows 密度计法（分析粒径<0.002mm）, wider than 170 pixels.
UPDATE g_BiaoTou SET BTKUAN = '60,50,50,55,45,50,60,45,65,70,50,70'
WHERE BTGN = 'GuJie' AND BTKUAN = '60,50,50,55,45,50,45,45,65,70,50,70';
UPDATE g_BiaoTou SET BTKUAN = '45,130,230,60,70,70,90'
WHERE BTGN = 'ShouFeiBiao' AND BTKUAN = '45,130,170,60,70,70,90';
