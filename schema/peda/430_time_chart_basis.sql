-- What a load step's stored time charts were drawn through: its time
-- readings (point number, time and deformation of each reading the chart
-- plots) as text, one for the square-root chart (t90) and one for the
-- logarithm chart (t50). A chart whose readings have changed since no longer
-- stands: it is laid again from the readings and the step's fit settings in
-- the transaction that stores them. A chart stored before this file has no
-- basis and stands as it was stored.
ALTER TABLE GuJieRec1 ADD COLUMN GJ_T90PTS TEXT;
ALTER TABLE GuJieRec1 ADD COLUMN GJ_T50PTS TEXT;
