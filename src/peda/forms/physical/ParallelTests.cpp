#include "peda/forms/physical/ParallelTests.h"

#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"

namespace physforms {

ParallelTestDef MoistureTest() {
  ParallelTestDef s;
  s.title = QStringLiteral("含水率【烘干法】");
  s.flag = QStringLiteral("SY_HSL");
  s.recordTable = QStringLiteral("HanShuiLvHGRec");
  s.partField = QStringLiteral("HSL_SFCY");
  s.resultField = QStringLiteral("HSL_HG_HSLREC");
  s.averageField = QStringLiteral("HSL_HG_PJZ");
  s.differenceField = QStringLiteral("HSL_HG_PXC");
  s.summaryTable = QStringLiteral("HanShuiLv");
  s.prefix = QStringLiteral("HSL");
  s.resultColumn = QStringLiteral("HSL_HSLV");
  s.differenceColumn = QStringLiteral("HSL_PXC");
  s.method = QStringLiteral("烘干法");
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  s.summaryCommand = cmd::MoistureSummary;
  s.testCommand = cmd::MoistureOven;
  s.modeOption = &g_nShowNewMode_HSL;
  return s;
}

ParallelTestDef DensityTest() {
  ParallelTestDef s;
  s.title = QStringLiteral("密度【环刀法】");
  s.flag = QStringLiteral("SY_MIDU");
  s.recordTable = QStringLiteral("MiDuHDRec");
  s.partField = QStringLiteral("MD_HD_SYCY");
  s.resultField = QStringLiteral("MD_HD_SMD");
  s.averageField = QStringLiteral("MD_HD_PJZ");
  s.differenceField = QStringLiteral("MD_HD_PXC");
  s.summaryTable = QStringLiteral("MiDu");
  s.prefix = QStringLiteral("MD");
  s.resultColumn = QStringLiteral("MD_MDV");
  s.differenceColumn = QStringLiteral("MD_PXC");
  s.method = QStringLiteral("环刀法");
  s.outOfTolerance = [](double, double difference) { return physcalc::densityOutOfTolerance(difference); };
  s.summaryCommand = cmd::DensitySummary;
  s.testCommand = cmd::DensityRing;
  s.modeOption = &g_nShowNewMode_MD;
  return s;
}

ParallelTestDef SpecificGravityTest() {
  ParallelTestDef s;
  s.title = QStringLiteral("比重【比重瓶法】");
  s.flag = QStringLiteral("SY_BZ");
  s.recordTable = QStringLiteral("BiZhongBZPRec");
  s.partField = QStringLiteral("BZ_BZP_SFCY");
  s.resultField = QStringLiteral("BZ_BZP_BZREC");
  s.averageField = QStringLiteral("BZ_BZP_PJZ");
  s.differenceField = QStringLiteral("BZ_BZP_PXC");
  s.summaryTable = QStringLiteral("BiZhong");
  s.prefix = QStringLiteral("BZ");
  s.resultColumn = QStringLiteral("BZ_BZV");
  s.differenceColumn = QStringLiteral("BZ_PXC");
  s.method = QStringLiteral("比重瓶法");
  s.outOfTolerance = [](double, double difference) { return physcalc::specificGravityOutOfTolerance(difference); };
  s.summaryCommand = cmd::GravitySummary;
  s.testCommand = cmd::GravityBottle;
  s.modeOption = &g_nShowNewMode_BZ;
  return s;
}

ParallelTestDef OrganicMatterTest(const QString& code, const QString& method) {
  const QString column = QStringLiteral("YJZ_%1_").arg(code);
  ParallelTestDef s;
  s.title = QStringLiteral("有机质含量【%1】").arg(method);
  s.flag = QStringLiteral("SY_YJZ");
  s.recordTable = QStringLiteral("YouJiZhi%1Rec").arg(code);
  s.partField = QStringLiteral("YJZ_SFCY");
  s.resultField = column + QStringLiteral("YJZHL");
  s.averageField = column + QStringLiteral("PJZ");
  s.differenceField = column + QStringLiteral("PXC");
  s.summaryTable = QStringLiteral("YouJiZhi");
  s.prefix = QStringLiteral("YJZ");
  s.resultColumn = QStringLiteral("YJZ_YJZHL");
  s.differenceColumn = QStringLiteral("YJZ_PXC");
  s.method = method;
  s.summaryCommand = cmd::OrganicSummary;
  return s;
}

}  // namespace physforms
