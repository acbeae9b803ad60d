-- Whether the e~p curve (GJ_PSG) and the e~logp construction (GJ_LPSG) of a
-- consolidation test are the ones the technician stored from the curve
-- pages, drawn or adjusted there (1), or ones the program drew again through
-- the steps after they moved (null). Once the steps move, a curve is drawn
-- again either way; only the loss of the technician's own curve is told. A
-- curve stored before this file counts as the technician's, as it did.
ALTER TABLE GuJie ADD COLUMN GJ_PSG INTEGER;
ALTER TABLE GuJie ADD COLUMN GJ_LPSG INTEGER;
UPDATE GuJie SET GJ_PSG = 1 WHERE coalesce(GJ_PPTS, '') <> '';
UPDATE GuJie SET GJ_LPSG = 1 WHERE coalesce(GJ_LPPTS, '') <> '';
