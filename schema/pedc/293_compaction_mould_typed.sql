-- The mould's mass and volume come from the mould table when the point names
-- a mould that is there; without one they are typed.
UPDATE ZIDUAN SET ZD_HELP = '筒号在击实筒表中时取自该表(不能改);无筒号时直接输入,单位千克'
  WHERE ZD_INTABLE = 'JsGmdRec' AND ZD_FIELD = 'JSGMD_TZ';
UPDATE ZIDUAN SET ZD_HELP = '筒号在击实筒表中时取自该表(不能改);无筒号时直接输入,单位立方厘米'
  WHERE ZD_INTABLE = 'JsGmdRec' AND ZD_FIELD = 'JSGMD_TTJ';
