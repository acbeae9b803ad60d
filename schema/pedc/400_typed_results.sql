-- Results a technician may type over the computed value: a strength or a
-- coefficient read off another instrument's print-out, a density or moisture
-- worked out on the paper sheet. Each takes the typed value and keeps it until
-- its form computes it again (another cell of the row edited, or the form's
-- compute command); Enter passes over them, a click reaches them. Only what
-- the forms' own rules lock stays locked: the specimen and the numbering, the
-- mould's and the tins' masses from their tables, the soil mass of a point,
-- and the permeability's elapsed time, head ratio, head difference, gradient
-- and viscosity ratio.
UPDATE ZIDUANROLE SET ZD_TYPING = 'typed'
  WHERE ZD_ROLE = 'computed' AND (ZD_INTABLE, ZD_FIELD) IN (VALUES
    ('YSDZKYRec', 'KYQD'), ('YSDZKYRec', 'PJZ'), ('YSDZKYRec', 'PXC'),
    ('WuCeKangYaRec', 'WC_ZXYL'),
    ('ZhiJianHslRec', 'ZJ_HSL'), ('ZhiJianGujieRec', 'ZJ_MD'),
    ('JsGmdRec', 'JSGMD_SMD'), ('JsGmdRec', 'JSGMD_GMD'),
    ('JsHslRec', 'JSHSL_HSL1'), ('JsHslRec', 'JSHSL_HSL2'), ('JsHslRec', 'JSHSL_PJHSL'),
    ('ShenTouBST', 'STXS'), ('ShenTouBST', 'STXS20'),
    ('ShenTouCST', 'STXS'), ('ShenTouCST', 'STXS20'));
