-- Two results of the physical tests a laboratory may have without the
-- readings they come from (worked out on the paper sheet, or by another
-- laboratory): the organic matter content of a dichromate determination and
-- the moisture content of the fine-grained fraction. Each takes a typed
-- value, which stands while an input of its row is missing and is worked out
-- again when its row's inputs are all there; Enter passes over them, a click
-- reaches them.
UPDATE ZIDUANROLE SET ZD_TYPING = 'typed'
  WHERE ZD_ROLE = 'computed' AND (ZD_INTABLE, ZD_FIELD) IN (VALUES
    ('YouJiZhiHXRec', 'YJZ_HX_YJZHL'),
    ('HanShuiLvCJTRec', 'CJTHSL'));
