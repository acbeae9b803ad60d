-- Configuration database: report definitions of the particle-size,
-- consolidation, direct-shear and unconfined-compression records (the
-- columns of their GB/T 50123-2019 record sheets). Keys are unique over all
-- tables: where two records show the same field of different tables, each
-- has its own key. The consolidation tables word their flags "true"/"false",
-- which the tables show as 试验前/试验后 and 回弹/不回弹.

-- Sieve analysis (GB/T 50123-2019 6.2): masses to 0.01 g, percents to 0.1.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'KFXS_KJ',            '孔径(mm)',                   'KeFenSXRec.KFXS_KJ', 10, 3, 0, 0),
  (-1, 'KFXS_SUMTZL',        '留筛土质量(g)',              'KeFenSXRec.KFXS_SUMTZL', 10, 2, 0, 0),
  (-1, 'KFXS_LTKJTZL',       '小于该孔径的土质量(g)',      'KeFenSXRec.KFXS_LTKJTZL', 10, 2, 0, 0),
  (-1, 'KFXS_LTKJTZLBFS',    '小于该孔径的土质量百分数(%)', 'KeFenSXRec.KFXS_LTKJTZLBFS', 10, 1, 0, 0),
  (-1, 'KFXS_LTKJTZLBFSSUM', '小于该孔径的总土质量百分数(%)', 'KeFenSXRec.KFXS_LTKJTZLBFSSUM', 10, 1, 0, 0);

-- Hydrometer (6.3): readings to 0.5, diameters to 0.0001 mm, percents to 0.1.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'KFMDJ_XCSJ',          '下沉时间(min)',              'KeFenMDJRec.KFMDJ_XCSJ', 11, 1, 0, 0),
  (-1, 'KFMDJ_XYWD',          '悬液温度(℃)',                'KeFenMDJRec.KFMDJ_XYWD', 11, 1, 0, 0),
  (-1, 'KFMDJ_MDJDS',         '密度计读数',                 'KeFenMDJRec.KFMDJ_MDJDS', 11, 1, 1, 0),
  (-1, 'KFMDJ_WDJZZ',         '温度校正值',                 'KeFenMDJRec.KFMDJ_WDJZZ', 11, 1, 1, 0),
  (-1, 'KFMDJ_WYMJZZ',        '弯液面校正值',               'KeFenMDJRec.KFMDJ_WYMJZZ', 11, 1, 1, 0),
  (-1, 'KFMDJ_TLLJ',          '土粒落距(cm)',               'KeFenMDJRec.KFMDJ_TLLJ', 11, 2, 0, 0),
  (-1, 'KFMDJ_TLZJ',          '粒径(mm)',                   'KeFenMDJRec.KFMDJ_TLZJ', 11, 4, 0, 0),
  (-1, 'KFMDJ_LTKJTZLBFS',    '小于某粒径的试样质量百分数(%)', 'KeFenMDJRec.KFMDJ_LTKJTZLBFS', 11, 1, 0, 0),
  (-1, 'KFMDJ_LTKJTZLBFSSUM', '小于某粒径的总土质量百分数(%)', 'KeFenMDJRec.KFMDJ_LTKJTZLBFSSUM', 11, 1, 0, 0);

-- Pipette (6.4): masses to 0.0001 g, percents to 0.1.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'KFYYG_TLZJ',          '粒径(mm)',                      'KeFenYYGRec.KFYYG_TLZJ', 12, 3, 0, 0),
  (-1, 'KFYYG_XQTJ',          '吸液体积(mL)',                  'KeFenYYGRec.KFYYG_XQTJ', 12, 1, 0, 0),
  (-1, 'KFYYG_BBH',           '杯号',                          'KeFenYYGRec.KFYYG_BBH', 12, -1, 0, 0),
  (-1, 'KFYYG_BZL',           '杯质量(g)',                     'KeFenYYGRec.KFYYG_BZL', 12, 4, 0, 0),
  (-1, 'KFYYG_BTZL',          '杯加干土质量(g)',               'KeFenYYGRec.KFYYG_BTZL', 12, 4, 0, 0),
  (-1, 'KFYYG_XGNZL',         '吸管内悬液干土质量(g)',         'KeFenYYGRec.KFYYG_XGNZL', 12, 4, 0, 0),
  (-1, 'KFYYG_LTTZL',         '1000mL悬液内干土质量(g)',       'KeFenYYGRec.KFYYG_LTTZL', 12, 4, 0, 0),
  (-1, 'KFYYG_LTKJTZLBFS',    '小于某粒径的试样质量百分数(%)', 'KeFenYYGRec.KFYYG_LTKJTZLBFS', 12, 1, 0, 0),
  (-1, 'KFYYG_LTKJTZLBFSSUM', '小于某粒径的总土质量百分数(%)', 'KeFenYYGRec.KFYYG_LTKJTZLBFSSUM', 12, 1, 0, 0);

-- Consolidation moisture and density (before and after the test), and the load steps.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'HSL_SYQH',     '试验前后',        'CASE WHEN GuJieHSLRec.HSL_SYQH <> 0 THEN ''true'' ELSE ''false'' END', 14, -1, 0, 3),
  (-1, 'GJHSL_HH',     '盒号',            'GuJieHSLRec.HSL_HG_HH', 14, -1, 0, 0),
  (-1, 'GJHSL_HZ',     '盒质量(g)',       'GuJieHSLRec.HSL_HG_HZ', 14, 2, 0, 0),
  (-1, 'GJHSL_HZST',   '盒加湿土质量(g)', 'GuJieHSLRec.HSL_HG_HZST', 14, 2, 0, 0),
  (-1, 'GJHSL_HZGT',   '盒加干土质量(g)', 'GuJieHSLRec.HSL_HG_HZGT', 14, 2, 0, 0),
  (-1, 'GJHSL_SZL',    '水质量(g)',       'GuJieHSLRec.HSL_HG_HZST - GuJieHSLRec.HSL_HG_HZGT', 14, 2, 0, 0),
  (-1, 'GJHSL_GT',     '干土质量(g)',     'GuJieHSLRec.HSL_HG_GT', 14, 2, 0, 0),
  (-1, 'GJHSL_HSLREC', '单值(%)',         'GuJieHSLRec.HSL_HG_HSLREC', 14, 1, 2, 0),
  (-1, 'GJHSL_PJHSL',  '平均值(%)',       'GuJieHSLRec.HSL_HG_PJHSL', 14, 1, 2, 3),
  (-1, 'GJMD_HDH',     '环刀号',          'GuJieMDRec.MD_HD_HDH', 15, -1, 0, 0),
  (-1, 'GJMD_HDZL',    '环刀质量(g)',     'GuJieMDRec.MD_HD_HDZL', 15, 2, 0, 0),
  (-1, 'GJMD_HSTZ',    '环刀加湿土质量(g)', 'GuJieMDRec.MD_HD_HSTZ', 15, 2, 0, 0),
  (-1, 'GJMD_STZ',     '湿土质量(g)',     'GuJieMDRec.MD_HD_STZ', 15, 2, 0, 0),
  (-1, 'GJMD_SYTJ',    '环刀容积(cm³)',   'GuJieMDRec.MD_HD_SYTJ', 15, 1, 0, 0),
  (-1, 'GJMD_SMD',     '湿密度(g/cm³)',   'GuJieMDRec.MD_HD_SMD', 15, 2, 0, 0),
  (-1, 'GJ_JZXH',      '加荷序号',        'GuJieRec1.GJ_JZXH', 13, 0, 0, 0),
  (-1, 'GJ_JYYL',      '压力(kPa)',       'GuJieRec1.GJ_JYYL', 13, 0, 0, 0),
  (-1, 'GJ_SFHT',      '回弹',            'CASE WHEN GuJieRec1.GJ_SFHT <> 0 THEN ''true'' ELSE ''false'' END', 13, -1, 0, 0),
  (-1, 'GJ_JYLS',      '历时(h)',         'GuJieRec1.GJ_JYLS', 13, 1, 0, 0),
  (-1, 'GJ_SYZBXL',    '试样总变形量(mm)', 'GuJieRec1.GJ_SYZBXL', 13, 3, 0, 0),
  (-1, 'GJ_YSHSYGG',   '压缩后试样高度(mm)', 'GuJieRec1.GJ_YSHSYGG', 13, 3, 0, 0),
  (-1, 'GJ_SYKXB',     '孔隙比',          'GuJieRec1.GJ_SYKXB', 13, 3, 0, 0),
  (-1, 'GJ_GJXS90',    '固结系数(cm²/s)', 'GuJieRec1.GJ_GJXS90', 13, 5, 0, 0);

-- Direct shear (21.3): pressures in kPa, strengths to 0.1 kPa.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'ZJ_SYFF',  '试验方法',               'ZhiJianRec.ZJ_SYFF', 16, -1, 0, 0),
  (-1, 'ZJ_YQBH',  '仪器编号',               'ZhiJianRec.ZJ_YQBH', 16, -1, 0, 0),
  (-1, 'ZJ_CZYL',  '垂直压力(kPa)',          'ZhiJianRec.ZJ_CZYL', 16, 0, 0, 0),
  (-1, 'ZJ_HDH',   '环刀号',                 'ZhiJianRec.ZJ_HDH', 16, -1, 0, 0),
  (-1, 'ZJ_LLHDS', '量力环读数(0.01mm)',     'ZhiJianRec.ZJ_LLHDS', 16, 1, 0, 0),
  (-1, 'ZJ_JYL',   '抗剪强度(kPa)',          'ZhiJianRec.ZJ_JYL', 16, 1, 0, 0),
  (-1, 'ZJJ_HSL',  '含水率(%)',              'ZhiJianHslRec.ZJ_HSL', 16, 1, 0, 0),
  (-1, 'ZJ_MD',    '固结后密度(g/cm³)',      'ZhiJianGujieRec.ZJ_MD', 16, 2, 0, 0);

-- Unconfined compression (19): deformation to 0.01 mm, stress to 0.1 kPa.
INSERT INTO g_BiaoLie (PZBZ, BLGN, BLMC, BLCX, BLBM, BLXS, BLHB, BLHHB) VALUES
  (-1, 'WC_TYLX',  '试样状态',           'WuCeKangYaRec.WC_TYLX', 17, 0, 0, 3),
  (-1, 'WC_ZXBX',  '轴向变形(mm)',       'WuCeKangYaRec.WC_ZXBX', 17, 2, 0, 0),
  (-1, 'WC_LLHDS', '量力环读数(0.01mm)', 'WuCeKangYaRec.WC_LLHDS', 17, 1, 0, 0),
  (-1, 'WC_ZXYB',  '轴向应变(%)',        'WuCeKangYaRec.WC_ZXYB', 17, 2, 0, 0),
  (-1, 'WC_ZXYL',  '轴向应力(kPa)',      'WuCeKangYaRec.WC_ZXYL', 17, 1, 0, 0);

INSERT INTO g_BiaoTou (PZBZ, BTGN, BTLIE, BTKUAN, BTGAO) VALUES
  (-1, 'KeFenSX', 'ZKBH,SYBH,SNBH,SYSD,KFXS_KJ,KFXS_SUMTZL,KFXS_LTKJTZL,KFXS_LTKJTZLBFS,KFXS_LTKJTZLBFSSUM',
   '60,50,50,55,55,70,80,90,90', 64),
  (-1, 'KeFenMDJ',
   'ZKBH,SYBH,SNBH,SYSD,KFMDJ_XCSJ,KFMDJ_XYWD,KFMDJ_MDJDS,KFMDJ_WDJZZ,KFMDJ_WYMJZZ,KFMDJ_TLLJ,KFMDJ_TLZJ,KFMDJ_LTKJTZLBFS,KFMDJ_LTKJTZLBFSSUM',
   '60,50,50,55,50,50,50,50,55,50,55,80,80', 64),
  (-1, 'KeFenYYG',
   'ZKBH,SYBH,SNBH,SYSD,KFYYG_TLZJ,KFYYG_XQTJ,KFYYG_BBH,KFYYG_BZL,KFYYG_BTZL,KFYYG_XGNZL,KFYYG_LTTZL,KFYYG_LTKJTZLBFS,KFYYG_LTKJTZLBFSSUM',
   '60,50,50,55,50,50,40,60,65,75,80,80,80', 64),
  (-1, 'GJHSL',
   'ZKBH,SYBH,SNBH,SYSD,HSL_SYQH,GJHSL_HH,GJHSL_HZ,GJHSL_HZST,GJHSL_HZGT,GJHSL_SZL,GJHSL_GT,GJHSL_HSLREC,GJHSL_PJHSL',
   '60,50,50,55,50,45,55,70,70,55,55,50,55', 48),
  (-1, 'GJMiDu', 'ZKBH,SYBH,SNBH,SYSD,GJMD_HDH,GJMD_HDZL,GJMD_HSTZ,GJMD_STZ,GJMD_SYTJ,GJMD_SMD',
   '60,50,50,55,45,55,70,55,55,60', 48),
  (-1, 'GuJie', 'ZKBH,SYBH,SNBH,SYSD,GJ_JZXH,GJ_JYYL,GJ_SFHT,GJ_JYLS,GJ_SYZBXL,GJ_YSHSYGG,GJ_SYKXB,GJ_GJXS90',
   '60,50,50,55,45,50,45,45,65,70,50,70', 48),
  (-1, 'ZhiJian', 'ZKBH,SYBH,SNBH,SYSD,ZJ_SYFF,ZJ_YQBH,ZJ_CZYL,ZJ_HDH,ZJ_LLHDS,ZJ_JYL,ZJJ_HSL,ZJ_MD',
   '60,50,50,55,60,50,55,45,65,55,50,60', 48),
  (-1, 'WCKY', 'ZKBH,SYBH,SNBH,SYSD,WC_TYLX,WC_ZXBX,WC_LLHDS,WC_ZXYB,WC_ZXYL', '60,50,50,55,55,60,70,60,60', 48);
