-- Project database: a rock determination's section area and strength typed
-- over what its readings give stand by a mark the row keeps, so that the
-- rule working the row out reads the mark and not who stored the row.
--
-- YSDZKYRec.JMMJQZ: -1 where the section area was typed (it stands); empty:
-- the area is the diameter's (0.7853975 D², none without a diameter).
-- YSDZKYRec.KYQDQZ: -1 where the strength was typed, or brought by an older
-- program without the load or the area (it stands); empty: the strength is
-- the load's over the area (none without both).
--
-- An older database's row whose area or strength is not what its readings
-- give was typed so.

ALTER TABLE YSDZKYRec ADD COLUMN JMMJQZ INTEGER;
ALTER TABLE YSDZKYRec ADD COLUMN KYQDQZ INTEGER;

UPDATE YSDZKYRec SET JMMJQZ = -1
WHERE JMMJ IS NOT NULL AND NOT (JMZJ IS NOT NULL AND abs(JMMJ - round(JMZJ * 0.7853975 * JMZJ, 3)) < 0.0005);

UPDATE YSDZKYRec SET KYQDQZ = -1
WHERE KYQD IS NOT NULL AND NOT (PHHZ IS NOT NULL AND JMMJ > 0.00001
                                AND abs(KYQD - round(PHHZ * 1000.0 / JMMJ, 3)) < 0.002);
