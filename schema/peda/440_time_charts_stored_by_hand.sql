-- Whether a load step's time chart (square-root chart t90, logarithm chart
-- t50) is one the technician stored from the settlement-rate form, drawn or
-- adjusted there (1), or one the program laid from the readings (null). When
-- the readings change, a chart is laid again from them either way; only the
-- loss of the technician's own chart is told. A chart stored before this
-- file may be either: it counts as the technician's, as it did.
ALTER TABLE GuJieRec1 ADD COLUMN GJ_T90SG INTEGER;
ALTER TABLE GuJieRec1 ADD COLUMN GJ_T50SG INTEGER;
UPDATE GuJieRec1 SET GJ_T90SG = 1 WHERE coalesce(GJ_T90QX, '') <> '' AND coalesce(GJ_T90QY, '') <> '';
UPDATE GuJieRec1 SET GJ_T50SG = 1 WHERE coalesce(GJ_T50QX, '') <> '' AND coalesce(GJ_T50QY, '') <> '';
