-- The measured points a stored curve was shaped on, so that a curve whose
-- readings changed afterwards is recognised and built again from them.
ALTER TABLE JSShiYan ADD COLUMN JSSY_PTS TEXT;
ALTER TABLE WuCeKangYa ADD COLUMN WC_PTS TEXT;
