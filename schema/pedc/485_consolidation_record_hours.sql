-- The consolidation record's time column is captioned in hours, but the
-- load steps keep their duration in minutes (as the interface files give
-- it): a day's step read 1440.0 under "历时(h)". The column now reads the
-- minutes as hours. A row whose caption or expression the laboratory has
-- changed is left as it stands.
UPDATE g_BiaoLie SET BLCX = 'GuJieRec1.GJ_JYLS / 60.0'
 WHERE BLGN = 'GJ_JYLS' AND BLMC = '历时(h)' AND BLCX = 'GuJieRec1.GJ_JYLS';
