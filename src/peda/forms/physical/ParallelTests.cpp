/*
 * Builds the definitions that describe each test of parallel determinations: its tables, columns,
 * summary command, tolerance check and apparatus refresh. Moisture, density and specific gravity
 * start from the catalogue entry and add their own column names. Organic matter is put together by
 * hand, because its two methods share one catalogue test and one summary table but keep separate
 * record tables. Each call returns a fresh definition by value.
 */
#include "peda/forms/physical/ParallelTests.h"

#include "common/LabTests.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "peda/forms/physical/GridRows.h"

namespace physforms {
namespace {
using labtest::LabTest;

// A test's identity as the catalogue has it: the form's title and command,
// the test's flag, its one record table, its summary table and command.
ParallelTestDef catalogued(LabTest id, unsigned formCommand) {
  const labtest::Test& test = labtest::Get(id);
  ParallelTestDef s;
  // Without a form for the command the title stays as ParallelTestDef sets it.
  if (const labtest::Form* form = labtest::FindForm(formCommand)) s.title = form->title;
  // The catalogue entry must have at least one flag, since first() may not be called on an empty
  // list; value(0) on the next line gives a default value instead.
  s.flag = test.flags.first();
  s.recordTable = test.recordTables.value(0);
  s.summaryTable = test.summaryTable;
  s.summaryCommand = test.summaryCommand;
  s.testCommand = formCommand;
  return s;
}
}  // namespace

ParallelTestDef MoistureTest() {
  ParallelTestDef s = catalogued(LabTest::Moisture, cmd::MoistureOven);
  s.partField = QStringLiteral("HSL_SFCY");
  s.resultField = QStringLiteral("HSL_HG_HSLREC");
  s.averageField = QStringLiteral("HSL_HG_PJZ");
  s.differenceField = QStringLiteral("HSL_HG_PXC");
  s.prefix = QStringLiteral("HSL");
  s.resultColumn = QStringLiteral("HSL_HSLV");
  s.differenceColumn = QStringLiteral("HSL_PXC");
  s.method = QStringLiteral("烘干法");
  s.outOfTolerance = &physcalc::moistureOutOfTolerance;
  // The address of the global is stored, not its value, so a later change of the mode is seen
  // through the definition.
  s.modeOption = &g_nShowNewMode_HSL;
  s.refreshApparatus = &RefreshMoistureTins;
  return s;
}

ParallelTestDef DensityTest() {
  ParallelTestDef s = catalogued(LabTest::Density, cmd::DensityRing);
  s.partField = QStringLiteral("MD_HD_SYCY");
  s.resultField = QStringLiteral("MD_HD_SMD");
  s.averageField = QStringLiteral("MD_HD_PJZ");
  s.differenceField = QStringLiteral("MD_HD_PXC");
  s.prefix = QStringLiteral("MD");
  s.resultColumn = QStringLiteral("MD_MDV");
  s.differenceColumn = QStringLiteral("MD_PXC");
  s.method = QStringLiteral("环刀法");
  // The density tolerance depends on the difference alone, so the lambda drops the first argument
  // to fit the signature that moisture uses in full.
  s.outOfTolerance = [](double, double difference) { return physcalc::densityOutOfTolerance(difference); };
  s.modeOption = &g_nShowNewMode_MD;
  s.refreshApparatus = &RefreshRings;
  return s;
}

ParallelTestDef SpecificGravityTest() {
  ParallelTestDef s = catalogued(LabTest::SpecificGravity, cmd::GravityBottle);
  s.partField = QStringLiteral("BZ_BZP_SFCY");
  s.resultField = QStringLiteral("BZ_BZP_BZREC");
  s.averageField = QStringLiteral("BZ_BZP_PJZ");
  s.differenceField = QStringLiteral("BZ_BZP_PXC");
  s.prefix = QStringLiteral("BZ");
  s.resultColumn = QStringLiteral("BZ_BZV");
  s.differenceColumn = QStringLiteral("BZ_PXC");
  s.method = QStringLiteral("比重瓶法");
  s.outOfTolerance = [](double, double difference) { return physcalc::specificGravityOutOfTolerance(difference); };
  s.modeOption = &g_nShowNewMode_BZ;
  s.refreshApparatus = &RefreshBottles;
  return s;
}

ParallelTestDef OrganicMatterTest(const QString& code, const QString& method) {
  // Code ZS gives the prefix YJZ_ZS_, hence the result field YJZ_ZS_YJZHL and the record table
  // YouJiZhiZSRec.
  const QString column = QStringLiteral("YJZ_%1_").arg(code);
  const labtest::Test& organic = labtest::Get(LabTest::Organic);
  ParallelTestDef s;
  s.title = QStringLiteral("有机质含量【%1】").arg(method);
  s.flag = organic.flags.first();
  s.recordTable = QStringLiteral("YouJiZhi%1Rec").arg(code);
  s.partField = QStringLiteral("YJZ_SFCY");
  s.resultField = column + QStringLiteral("YJZHL");
  s.averageField = column + QStringLiteral("PJZ");
  s.differenceField = column + QStringLiteral("PXC");
  s.summaryTable = organic.summaryTable;
  s.prefix = QStringLiteral("YJZ");
  // The summary column carries no method code: both methods write the same one, and the method
  // text tells them apart.
  s.resultColumn = QStringLiteral("YJZ_YJZHL");
  s.differenceColumn = QStringLiteral("YJZ_PXC");
  s.method = method;
  s.summaryCommand = organic.summaryCommand;
  // Only ignition uses crucibles. For the other code the refresh keeps its default, as do the
  // tolerance check, mode option and test command for both.
  if (code == QLatin1String("ZS")) s.refreshApparatus = &RefreshCrucibles;
  return s;
}

}  // namespace physforms
