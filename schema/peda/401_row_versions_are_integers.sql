-- Project database: a row's version (ROWVER) holds what the database and
-- the programs write into it, an integer: a change count above the low 20
-- bits, the writer's mark below. A version another program wrote as a real
-- or a text could never be matched by a program's write again (the row
-- could not be edited), and its mark would name the wrong writer; such a
-- write is refused, naming the table.
--
-- Versions an older database already holds as reals or texts become
-- integers first, one change count up, so that a program that read the
-- row before still sees it changed.

UPDATE GongCheng SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiYang SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE HanShuiLv SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE HanShuiLvHGRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE HanShuiLvCJTRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE MiDu SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE MiDuHDRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE BiZhong SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE BiZhongBZPRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFen SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFenSX SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFenSXRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFenMDJ SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFenMDJRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFenYYG SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE KeFenYYGRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JieXianHanShuiLv SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JieXianCTRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JieXianDSYRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JieXianLHCDRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JieXianZJRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE XDMiDu SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE XDMinMiDu SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE XDMaxMiDu SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE GuJie SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE GuJieHSLRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE GuJieMDRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE GuJieRec1 SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE GuJieXSRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ZhiJian SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ZhiJianRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ZhiJianHslRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ZhiJianGujieRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZhou SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouNgjNpsJq SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouGjNpsJq SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouGjPsJq SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouMiDu SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouMiDu1 SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouHsl SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouFyl SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE SanZouGjps SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JSShiYan SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JsGmdRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE JsHslRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE WuCeKangYa SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE WuCeKangYaRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE WuCeKangYaShiYangRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiXian SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiXianRLXS SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiXianSXQSYL SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiXianSXXS SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiXianSXYL SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiXianZZXS SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE YouJiZhi SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE YouJiZhiHXRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE YouJiZhiZSRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE PengZhangTu SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE PengZhangTuPZL SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE PengZhangTuYHZPZL SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE PengZhangTuZYPZL SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShouSuoRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShenTou SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShenTouBST SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShenTouCST SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE YSDZKY SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE YSDZKYRec SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiYangHZ SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';
UPDATE ShiYangHZ2 SET ROWVER = ((CAST(ROWVER AS INTEGER) >> 20) + 1) << 20 WHERE typeof(ROWVER) <> 'integer';

CREATE TRIGGER GongCheng_rowver_integer BEFORE INSERT ON GongCheng WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【工程】'); END;
CREATE TRIGGER GongCheng_rowver_integer_update BEFORE UPDATE OF ROWVER ON GongCheng WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【工程】'); END;
CREATE TRIGGER ShiYang_rowver_integer BEFORE INSERT ON ShiYang WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【试样基本数据】'); END;
CREATE TRIGGER ShiYang_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiYang WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【试样基本数据】'); END;
CREATE TRIGGER HanShuiLv_rowver_integer BEFORE INSERT ON HanShuiLv WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【含水率 - 汇总表】'); END;
CREATE TRIGGER HanShuiLv_rowver_integer_update BEFORE UPDATE OF ROWVER ON HanShuiLv WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【含水率 - 汇总表】'); END;
CREATE TRIGGER HanShuiLvHGRec_rowver_integer BEFORE INSERT ON HanShuiLvHGRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【含水率试验记录(烘干法)】'); END;
CREATE TRIGGER HanShuiLvHGRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON HanShuiLvHGRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【含水率试验记录(烘干法)】'); END;
CREATE TRIGGER HanShuiLvCJTRec_rowver_integer BEFORE INSERT ON HanShuiLvCJTRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【细粒土含水率】'); END;
CREATE TRIGGER HanShuiLvCJTRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON HanShuiLvCJTRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【细粒土含水率】'); END;
CREATE TRIGGER MiDu_rowver_integer BEFORE INSERT ON MiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【密度 - 汇总表】'); END;
CREATE TRIGGER MiDu_rowver_integer_update BEFORE UPDATE OF ROWVER ON MiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【密度 - 汇总表】'); END;
CREATE TRIGGER MiDuHDRec_rowver_integer BEFORE INSERT ON MiDuHDRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【密度试验记录(环刀法)】'); END;
CREATE TRIGGER MiDuHDRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON MiDuHDRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【密度试验记录(环刀法)】'); END;
CREATE TRIGGER BiZhong_rowver_integer BEFORE INSERT ON BiZhong WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【比重 - 汇总表】'); END;
CREATE TRIGGER BiZhong_rowver_integer_update BEFORE UPDATE OF ROWVER ON BiZhong WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【比重 - 汇总表】'); END;
CREATE TRIGGER BiZhongBZPRec_rowver_integer BEFORE INSERT ON BiZhongBZPRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【比重试验记录(比重瓶法)】'); END;
CREATE TRIGGER BiZhongBZPRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON BiZhongBZPRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【比重试验记录(比重瓶法)】'); END;
CREATE TRIGGER KeFen_rowver_integer BEFORE INSERT ON KeFen WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分汇总表】'); END;
CREATE TRIGGER KeFen_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFen WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分汇总表】'); END;
CREATE TRIGGER KeFenSX_rowver_integer BEFORE INSERT ON KeFenSX WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验(筛分法)】'); END;
CREATE TRIGGER KeFenSX_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFenSX WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验(筛分法)】'); END;
CREATE TRIGGER KeFenSXRec_rowver_integer BEFORE INSERT ON KeFenSXRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验记录(筛分法)】'); END;
CREATE TRIGGER KeFenSXRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFenSXRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验记录(筛分法)】'); END;
CREATE TRIGGER KeFenMDJ_rowver_integer BEFORE INSERT ON KeFenMDJ WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验(密度计法)】'); END;
CREATE TRIGGER KeFenMDJ_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFenMDJ WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验(密度计法)】'); END;
CREATE TRIGGER KeFenMDJRec_rowver_integer BEFORE INSERT ON KeFenMDJRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验记录(密度计法)】'); END;
CREATE TRIGGER KeFenMDJRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFenMDJRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验记录(密度计法)】'); END;
CREATE TRIGGER KeFenYYG_rowver_integer BEFORE INSERT ON KeFenYYG WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验(移液管法)】'); END;
CREATE TRIGGER KeFenYYG_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFenYYG WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验(移液管法)】'); END;
CREATE TRIGGER KeFenYYGRec_rowver_integer BEFORE INSERT ON KeFenYYGRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验记录(移液管法)】'); END;
CREATE TRIGGER KeFenYYGRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON KeFenYYGRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【颗分试验记录(移液管法)】'); END;
CREATE TRIGGER JieXianHanShuiLv_rowver_integer BEFORE INSERT ON JieXianHanShuiLv WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率 - 汇总表】'); END;
CREATE TRIGGER JieXianHanShuiLv_rowver_integer_update BEFORE UPDATE OF ROWVER ON JieXianHanShuiLv WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率 - 汇总表】'); END;
CREATE TRIGGER JieXianCTRec_rowver_integer BEFORE INSERT ON JieXianCTRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(搓条法)】'); END;
CREATE TRIGGER JieXianCTRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON JieXianCTRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(搓条法)】'); END;
CREATE TRIGGER JieXianDSYRec_rowver_integer BEFORE INSERT ON JieXianDSYRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(碟式仪法)】'); END;
CREATE TRIGGER JieXianDSYRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON JieXianDSYRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(碟式仪法)】'); END;
CREATE TRIGGER JieXianLHCDRec_rowver_integer BEFORE INSERT ON JieXianLHCDRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(联合测定法)】'); END;
CREATE TRIGGER JieXianLHCDRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON JieXianLHCDRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(联合测定法)】'); END;
CREATE TRIGGER JieXianZJRec_rowver_integer BEFORE INSERT ON JieXianZJRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(液限直接测定)】'); END;
CREATE TRIGGER JieXianZJRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON JieXianZJRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【界限含水率试验记录(液限直接测定)】'); END;
CREATE TRIGGER XDMiDu_rowver_integer BEFORE INSERT ON XDMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【相对密度 - 汇总表】'); END;
CREATE TRIGGER XDMiDu_rowver_integer_update BEFORE UPDATE OF ROWVER ON XDMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【相对密度 - 汇总表】'); END;
CREATE TRIGGER XDMinMiDu_rowver_integer BEFORE INSERT ON XDMinMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【相对密度试验记录(最小干密度)】'); END;
CREATE TRIGGER XDMinMiDu_rowver_integer_update BEFORE UPDATE OF ROWVER ON XDMinMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【相对密度试验记录(最小干密度)】'); END;
CREATE TRIGGER XDMaxMiDu_rowver_integer BEFORE INSERT ON XDMaxMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【相对密度试验记录(最大干密度)】'); END;
CREATE TRIGGER XDMaxMiDu_rowver_integer_update BEFORE UPDATE OF ROWVER ON XDMaxMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【相对密度试验记录(最大干密度)】'); END;
CREATE TRIGGER GuJie_rowver_integer BEFORE INSERT ON GuJie WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验 - 汇总表】'); END;
CREATE TRIGGER GuJie_rowver_integer_update BEFORE UPDATE OF ROWVER ON GuJie WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验 - 汇总表】'); END;
CREATE TRIGGER GuJieHSLRec_rowver_integer BEFORE INSERT ON GuJieHSLRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验含水率记录】'); END;
CREATE TRIGGER GuJieHSLRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON GuJieHSLRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验含水率记录】'); END;
CREATE TRIGGER GuJieMDRec_rowver_integer BEFORE INSERT ON GuJieMDRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验密度记录】'); END;
CREATE TRIGGER GuJieMDRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON GuJieMDRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验密度记录】'); END;
CREATE TRIGGER GuJieRec1_rowver_integer BEFORE INSERT ON GuJieRec1 WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验加荷记录】'); END;
CREATE TRIGGER GuJieRec1_rowver_integer_update BEFORE UPDATE OF ROWVER ON GuJieRec1 WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验加荷记录】'); END;
CREATE TRIGGER GuJieXSRec_rowver_integer BEFORE INSERT ON GuJieXSRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验时间读数记录】'); END;
CREATE TRIGGER GuJieXSRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON GuJieXSRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【固结试验时间读数记录】'); END;
CREATE TRIGGER ZhiJian_rowver_integer BEFORE INSERT ON ZhiJian WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验汇总表】'); END;
CREATE TRIGGER ZhiJian_rowver_integer_update BEFORE UPDATE OF ROWVER ON ZhiJian WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验汇总表】'); END;
CREATE TRIGGER ZhiJianRec_rowver_integer BEFORE INSERT ON ZhiJianRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验记录(剪切)】'); END;
CREATE TRIGGER ZhiJianRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON ZhiJianRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验记录(剪切)】'); END;
CREATE TRIGGER ZhiJianHslRec_rowver_integer BEFORE INSERT ON ZhiJianHslRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验记录(含水率)】'); END;
CREATE TRIGGER ZhiJianHslRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON ZhiJianHslRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验记录(含水率)】'); END;
CREATE TRIGGER ZhiJianGujieRec_rowver_integer BEFORE INSERT ON ZhiJianGujieRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验记录(密度、固结)】'); END;
CREATE TRIGGER ZhiJianGujieRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON ZhiJianGujieRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【直剪试验记录(密度、固结)】'); END;
CREATE TRIGGER SanZhou_rowver_integer BEFORE INSERT ON SanZhou WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验汇总表】'); END;
CREATE TRIGGER SanZhou_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZhou WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验汇总表】'); END;
CREATE TRIGGER SanZouNgjNpsJq_rowver_integer BEFORE INSERT ON SanZouNgjNpsJq WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验数据(不固结不排水)】'); END;
CREATE TRIGGER SanZouNgjNpsJq_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouNgjNpsJq WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验数据(不固结不排水)】'); END;
CREATE TRIGGER SanZouGjNpsJq_rowver_integer BEFORE INSERT ON SanZouGjNpsJq WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验数据(固结不排水)】'); END;
CREATE TRIGGER SanZouGjNpsJq_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouGjNpsJq WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验数据(固结不排水)】'); END;
CREATE TRIGGER SanZouGjPsJq_rowver_integer BEFORE INSERT ON SanZouGjPsJq WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验数据(固结排水)】'); END;
CREATE TRIGGER SanZouGjPsJq_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouGjPsJq WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验数据(固结排水)】'); END;
CREATE TRIGGER SanZouRec_rowver_integer BEFORE INSERT ON SanZouRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验设置】'); END;
CREATE TRIGGER SanZouRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验设置】'); END;
CREATE TRIGGER SanZouMiDu_rowver_integer BEFORE INSERT ON SanZouMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验密度记录(试验前)】'); END;
CREATE TRIGGER SanZouMiDu_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouMiDu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验密度记录(试验前)】'); END;
CREATE TRIGGER SanZouMiDu1_rowver_integer BEFORE INSERT ON SanZouMiDu1 WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验密度记录(试验后)】'); END;
CREATE TRIGGER SanZouMiDu1_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouMiDu1 WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验密度记录(试验后)】'); END;
CREATE TRIGGER SanZouHsl_rowver_integer BEFORE INSERT ON SanZouHsl WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验含水率记录】'); END;
CREATE TRIGGER SanZouHsl_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouHsl WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验含水率记录】'); END;
CREATE TRIGGER SanZouFyl_rowver_integer BEFORE INSERT ON SanZouFyl WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验反压力饱和记录】'); END;
CREATE TRIGGER SanZouFyl_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouFyl WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验反压力饱和记录】'); END;
CREATE TRIGGER SanZouGjps_rowver_integer BEFORE INSERT ON SanZouGjps WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验固结排水记录】'); END;
CREATE TRIGGER SanZouGjps_rowver_integer_update BEFORE UPDATE OF ROWVER ON SanZouGjps WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【三轴试验固结排水记录】'); END;
CREATE TRIGGER JSShiYan_rowver_integer BEFORE INSERT ON JSShiYan WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【击实试验 - 汇总表】'); END;
CREATE TRIGGER JSShiYan_rowver_integer_update BEFORE UPDATE OF ROWVER ON JSShiYan WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【击实试验 - 汇总表】'); END;
CREATE TRIGGER JsGmdRec_rowver_integer BEFORE INSERT ON JsGmdRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【击实试验记录(干密度)】'); END;
CREATE TRIGGER JsGmdRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON JsGmdRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【击实试验记录(干密度)】'); END;
CREATE TRIGGER JsHslRec_rowver_integer BEFORE INSERT ON JsHslRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【击实试验记录(含水率)】'); END;
CREATE TRIGGER JsHslRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON JsHslRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【击实试验记录(含水率)】'); END;
CREATE TRIGGER WuCeKangYa_rowver_integer BEFORE INSERT ON WuCeKangYa WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【无侧限抗压强度试验汇总表】'); END;
CREATE TRIGGER WuCeKangYa_rowver_integer_update BEFORE UPDATE OF ROWVER ON WuCeKangYa WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【无侧限抗压强度试验汇总表】'); END;
CREATE TRIGGER WuCeKangYaRec_rowver_integer BEFORE INSERT ON WuCeKangYaRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【无侧限抗压强度试验记录】'); END;
CREATE TRIGGER WuCeKangYaRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON WuCeKangYaRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【无侧限抗压强度试验记录】'); END;
CREATE TRIGGER WuCeKangYaShiYangRec_rowver_integer BEFORE INSERT ON WuCeKangYaShiYangRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【无侧限抗压强度试样尺寸】'); END;
CREATE TRIGGER WuCeKangYaShiYangRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON WuCeKangYaShiYangRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【无侧限抗压强度试样尺寸】'); END;
CREATE TRIGGER ShiXian_rowver_integer BEFORE INSERT ON ShiXian WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【湿陷试验汇总表】'); END;
CREATE TRIGGER ShiXian_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiXian WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【湿陷试验汇总表】'); END;
CREATE TRIGGER ShiXianRLXS_rowver_integer BEFORE INSERT ON ShiXianRLXS WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【溶滤变形系数】'); END;
CREATE TRIGGER ShiXianRLXS_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiXianRLXS WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【溶滤变形系数】'); END;
CREATE TRIGGER ShiXianSXQSYL_rowver_integer BEFORE INSERT ON ShiXianSXQSYL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【黄土湿陷试验记录(逐级加压)】'); END;
CREATE TRIGGER ShiXianSXQSYL_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiXianSXQSYL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【黄土湿陷试验记录(逐级加压)】'); END;
CREATE TRIGGER ShiXianSXXS_rowver_integer BEFORE INSERT ON ShiXianSXXS WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【压力湿陷系数】'); END;
CREATE TRIGGER ShiXianSXXS_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiXianSXXS WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【压力湿陷系数】'); END;
CREATE TRIGGER ShiXianSXYL_rowver_integer BEFORE INSERT ON ShiXianSXYL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【饱和自重压力计算(土层)】'); END;
CREATE TRIGGER ShiXianSXYL_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiXianSXYL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【饱和自重压力计算(土层)】'); END;
CREATE TRIGGER ShiXianZZXS_rowver_integer BEFORE INSERT ON ShiXianZZXS WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【自重湿陷系数】'); END;
CREATE TRIGGER ShiXianZZXS_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiXianZZXS WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【自重湿陷系数】'); END;
CREATE TRIGGER YouJiZhi_rowver_integer BEFORE INSERT ON YouJiZhi WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有机质含量 - 汇总表】'); END;
CREATE TRIGGER YouJiZhi_rowver_integer_update BEFORE UPDATE OF ROWVER ON YouJiZhi WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有机质含量 - 汇总表】'); END;
CREATE TRIGGER YouJiZhiHXRec_rowver_integer BEFORE INSERT ON YouJiZhiHXRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有机质试验记录(重铬酸钾容量法)】'); END;
CREATE TRIGGER YouJiZhiHXRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON YouJiZhiHXRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有机质试验记录(重铬酸钾容量法)】'); END;
CREATE TRIGGER YouJiZhiZSRec_rowver_integer BEFORE INSERT ON YouJiZhiZSRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有机质试验记录(灼烧法)】'); END;
CREATE TRIGGER YouJiZhiZSRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON YouJiZhiZSRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有机质试验记录(灼烧法)】'); END;
CREATE TRIGGER PengZhangTu_rowver_integer BEFORE INSERT ON PengZhangTu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【膨胀土试验汇总表】'); END;
CREATE TRIGGER PengZhangTu_rowver_integer_update BEFORE UPDATE OF ROWVER ON PengZhangTu WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【膨胀土试验汇总表】'); END;
CREATE TRIGGER PengZhangTuPZL_rowver_integer BEFORE INSERT ON PengZhangTuPZL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【膨胀力试验记录】'); END;
CREATE TRIGGER PengZhangTuPZL_rowver_integer_update BEFORE UPDATE OF ROWVER ON PengZhangTuPZL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【膨胀力试验记录】'); END;
CREATE TRIGGER PengZhangTuYHZPZL_rowver_integer BEFORE INSERT ON PengZhangTuYHZPZL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有荷载膨胀率试验记录】'); END;
CREATE TRIGGER PengZhangTuYHZPZL_rowver_integer_update BEFORE UPDATE OF ROWVER ON PengZhangTuYHZPZL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【有荷载膨胀率试验记录】'); END;
CREATE TRIGGER PengZhangTuZYPZL_rowver_integer BEFORE INSERT ON PengZhangTuZYPZL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【自由膨胀率试验记录】'); END;
CREATE TRIGGER PengZhangTuZYPZL_rowver_integer_update BEFORE UPDATE OF ROWVER ON PengZhangTuZYPZL WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【自由膨胀率试验记录】'); END;
CREATE TRIGGER ShouSuoRec_rowver_integer BEFORE INSERT ON ShouSuoRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【收缩试验记录】'); END;
CREATE TRIGGER ShouSuoRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShouSuoRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【收缩试验记录】'); END;
CREATE TRIGGER ShenTou_rowver_integer BEFORE INSERT ON ShenTou WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【渗透试验汇总】'); END;
CREATE TRIGGER ShenTou_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShenTou WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【渗透试验汇总】'); END;
CREATE TRIGGER ShenTouBST_rowver_integer BEFORE INSERT ON ShenTouBST WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【变水头渗透试验记录】'); END;
CREATE TRIGGER ShenTouBST_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShenTouBST WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【变水头渗透试验记录】'); END;
CREATE TRIGGER ShenTouCST_rowver_integer BEFORE INSERT ON ShenTouCST WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【常水头渗透试验记录】'); END;
CREATE TRIGGER ShenTouCST_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShenTouCST WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【常水头渗透试验记录】'); END;
CREATE TRIGGER YSDZKY_rowver_integer BEFORE INSERT ON YSDZKY WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【单轴抗压强度试验汇总】'); END;
CREATE TRIGGER YSDZKY_rowver_integer_update BEFORE UPDATE OF ROWVER ON YSDZKY WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【单轴抗压强度试验汇总】'); END;
CREATE TRIGGER YSDZKYRec_rowver_integer BEFORE INSERT ON YSDZKYRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【岩石单轴抗压强度试验记录】'); END;
CREATE TRIGGER YSDZKYRec_rowver_integer_update BEFORE UPDATE OF ROWVER ON YSDZKYRec WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【岩石单轴抗压强度试验记录】'); END;
CREATE TRIGGER ShiYangHZ_rowver_integer BEFORE INSERT ON ShiYangHZ WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【土工试验成果汇总表】'); END;
CREATE TRIGGER ShiYangHZ_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiYangHZ WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【土工试验成果汇总表】'); END;
CREATE TRIGGER ShiYangHZ2_rowver_integer BEFORE INSERT ON ShiYangHZ2 WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【试验成果汇总(二)】'); END;
CREATE TRIGGER ShiYangHZ2_rowver_integer_update BEFORE UPDATE OF ROWVER ON ShiYangHZ2 WHEN typeof(NEW.ROWVER) <> 'integer'
BEGIN SELECT RAISE(ABORT, '行版本（ROWVER）只能是整数，由数据库填写，不能写入【试验成果汇总(二)】'); END;
