-- Project database: a value typed over what its row's readings give stands
-- by a mark the row keeps, so that the rule working the row out reads the
-- mark and not who stored the row.
--
-- WuCeKangYaRec.WC_ZXYBQZ: -1 where the axial strain of an unconfined
-- compression reading was typed (from a frame's print-out); it stands, and
-- the stress follows it. Empty: worked out from the deformation and the
-- specimen's height. A strain an older database holds without a deformation
-- was typed. WuCeKangYaRec.WC_ZXYLQZ: -1 where the stress was typed; it
-- stands until another value of its row is typed.
--
-- SanZouHsl.SZ_HSL_ZLQZ: -1 where the soil masses of a triaxial moisture row
-- were typed without the tin (the masses with the tin follow them and the
-- tin's mass). Empty: the masses with the tin are the readings, the soil
-- masses follow them. A row an older database holds with soil masses and no
-- mass with the tin was typed so.

ALTER TABLE WuCeKangYaRec ADD COLUMN WC_ZXYBQZ INTEGER;
ALTER TABLE WuCeKangYaRec ADD COLUMN WC_ZXYLQZ INTEGER;
UPDATE WuCeKangYaRec SET WC_ZXYBQZ = -1 WHERE WC_ZXYB IS NOT NULL AND NOT ifnull(WC_ZXBX, 0) > 0;

ALTER TABLE SanZouHsl ADD COLUMN SZ_HSL_ZLQZ INTEGER;
UPDATE SanZouHsl SET SZ_HSL_ZLQZ = -1
WHERE (SZ_HSL_ST IS NOT NULL AND SZ_HSL_HZST IS NULL) OR (SZ_HSL_GT IS NOT NULL AND SZ_HSL_HZGT IS NULL);
