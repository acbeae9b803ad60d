#include "mero/gen/TemplateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <iterator>

#include "common/LabTests.h"
#include "common/TableCodes.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroCommandIds.h"
#include "mero/core/TableFile.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridModel.h"
#include "platform/text/FileFailure.h"

namespace {

// The template commands and the table code whose template each makes.
struct TemplateCommand {
  unsigned command;
  common::TableCode code;
};
const TemplateCommand kTemplateCommands[] = {
    {merocmd::TplMoisture, common::kRecordMoisture},
    {merocmd::TplDensity, common::kRecordDensity},
    {merocmd::TplGravity, common::kRecordGravity},
    {merocmd::TplCone, common::kRecordCone},
    {merocmd::TplCup, common::kRecordCup},
    {merocmd::TplThread, common::kRecordThread},
    {merocmd::TplDirectLiquid, common::kRecordDirectLiquid},
    {merocmd::TplSieve, common::kRecordSieve},
    {merocmd::TplHydrometer, common::kRecordHydrometer},
    {merocmd::TplPipette, common::kRecordPipette},
    {merocmd::TplShear, common::kRecordDirectShear},
    {merocmd::TplConsolidation, common::kRecordConsolidation},
    {merocmd::TplConsolDensity, common::kRecordConsolidationDensity},
    {merocmd::TplConsolMoisture, common::kRecordConsolidationMoisture},
    {merocmd::TplUnconfined, common::kRecordUnconfined},
    {merocmd::TplSummary, common::kSummaryTable},
    {merocmd::TplFee, common::kFeeEstimate},
};

}  // namespace

const std::vector<TemplateKind>& TemplateKinds() {
  // The type names in Latin-1, made once; the titles are the catalogue's own
  // strings, which live as long as the program.
  static const std::vector<QByteArray> typeNames = [] {
    std::vector<QByteArray> out;
    for (const TemplateCommand& c : kTemplateCommands) {
      const labtest::TableKind* kind = labtest::FindTableKind(c.code);
      out.push_back(kind ? kind->typeName.toLatin1() : QByteArray());
    }
    return out;
  }();
  static const std::vector<TemplateKind> kinds = [] {
    std::vector<TemplateKind> out;
    for (size_t i = 0; i < std::size(kTemplateCommands); ++i) {
      const TemplateCommand& c = kTemplateCommands[i];
      const labtest::TableKind* kind = labtest::FindTableKind(c.code);
      // A code without a template in the catalogue makes none.
      if (!kind || kind->typeName.isEmpty() || kind->templateTitle.isEmpty()) continue;
      out.push_back({c.command, typeNames[i].constData(), c.code,
                     reinterpret_cast<const char16_t*>(kind->templateTitle.utf16())});
    }
    return out;
  }();
  return kinds;
}

const TemplateKind* FindTemplateKind(const QString& typeName) {
  for (const TemplateKind& k : TemplateKinds())
    if (typeName == QLatin1String(k.typeName)) return &k;
  return nullptr;
}

const TemplateKind* FindTemplateKindOfCode(int tableCode) {
  for (const TemplateKind& k : TemplateKinds())
    if (k.tableCode == tableCode) return &k;
  return nullptr;
}

bool WriteTemplateFile(const QString& path, const QString& typeName, const ReportDefinitions& defs, int dpiX) {
  CGridModel grid(1, 1, 1, 1);
  CTableModel model;
  int titleHeight = 100;
  if (!BuildTemplateColumns(typeName, defs, dpiX, &grid, &model, &titleHeight)) return false;
  TableViewRecord view;
  view.docType = kDocTemplate;
  view.typeName = typeName;
  view.titleRowHeight = titleHeight;
  QDir().mkpath(QFileInfo(path).path());
  QSaveFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return false;
  const QByteArray bytes = WriteTableFile(view, model, grid);
  return f.write(bytes) == bytes.size() && filefailure::CommitWhole(f);
}
