-- What the stored compression curves were drawn through (load steps, e0 and
-- H0 as text), one for the e~p and one for the e~logp curve. Saving the
-- consolidation form compares them with the present data and rebuilds curves
-- that no longer fit it.
ALTER TABLE GuJie ADD COLUMN GJ_PPTS TEXT;
ALTER TABLE GuJie ADD COLUMN GJ_LPPTS TEXT;
