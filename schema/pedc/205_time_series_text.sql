-- Configuration database: the reading times of a consolidation load step
-- become texts, as the readings copy them: minutes ("0.25", "100"), or hours
-- of the last readings with their minutes in brackets ("24h(1440)"). Times a
-- laboratory entered keep their value, written without trailing zeros. The
-- shipped series of configuration set 0 becomes the schedule of GB/T
-- 50123-2019 (6 s, 15 s, 1 min, 2 min 15 s, ... 400 min, 23 h, 24 h) when it
-- is still the one shipped before.

CREATE TABLE GJSJXL_text (
  GJ_SJXH INTEGER NOT NULL,
  GJ_JGSJ TEXT,
  GJ_SFCY INTEGER NOT NULL DEFAULT 0,
  PZBZ    INTEGER NOT NULL DEFAULT 0,
  UNIQUE (PZBZ, GJ_SJXH)
);
INSERT INTO GJSJXL_text (GJ_SJXH, GJ_JGSJ, GJ_SFCY, PZBZ)
  SELECT GJ_SJXH,
         CASE WHEN GJ_JGSJ IS NULL THEN NULL
              WHEN typeof(GJ_JGSJ) = 'text' THEN GJ_JGSJ
              ELSE printf('%g', GJ_JGSJ) END,
         GJ_SFCY, PZBZ
  FROM GJSJXL;
DROP TABLE GJSJXL;
ALTER TABLE GJSJXL_text RENAME TO GJSJXL;

DELETE FROM GJSJXL
 WHERE PZBZ = 0
   AND (SELECT group_concat(GJ_JGSJ, ',')
          FROM (SELECT GJ_JGSJ FROM GJSJXL WHERE PZBZ = 0 ORDER BY GJ_SJXH))
       = '0.1,0.25,1,2.25,4,6.25,9,12.25,16,20.25,25,30.25,36,42.25,49,64,100,200,400,1440';

INSERT INTO GJSJXL (GJ_SJXH, GJ_JGSJ, GJ_SFCY, PZBZ)
  SELECT n, t, -1, 0
    FROM (SELECT 1 AS n, '0.1' AS t UNION ALL SELECT 2, '0.25' UNION ALL SELECT 3, '1' UNION ALL
          SELECT 4, '2.25' UNION ALL SELECT 5, '4' UNION ALL SELECT 6, '6.25' UNION ALL SELECT 7, '9' UNION ALL
          SELECT 8, '12.25' UNION ALL SELECT 9, '16' UNION ALL SELECT 10, '20.25' UNION ALL SELECT 11, '25' UNION ALL
          SELECT 12, '30.25' UNION ALL SELECT 13, '36' UNION ALL SELECT 14, '42.25' UNION ALL SELECT 15, '49' UNION ALL
          SELECT 16, '64' UNION ALL SELECT 17, '100' UNION ALL SELECT 18, '200' UNION ALL SELECT 19, '400' UNION ALL
          SELECT 20, '23h(1380)' UNION ALL SELECT 21, '24h(1440)')
   WHERE NOT EXISTS (SELECT 1 FROM GJSJXL WHERE PZBZ = 0);

-- The grid of the series shows the texts as typed.
UPDATE ZIDUAN SET ZD_POINT = -1, ZD_CAPTION = '经过时间(min)',
       ZD_HELP = '加荷后经过的时间,分钟;1天以上的小时写h并在括号里注明分钟,如 24h(1440)'
 WHERE ZD_INTABLE = 'GJSJXL' AND ZD_FIELD = 'GJ_JGSJ';
