#include "mero/gen/TemplateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "common/TableCodes.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroCommandIds.h"
#include "mero/core/TableFile.h"
#include "mero/gen/TemplateBuilder.h"
#include "mero/grid/CGridModel.h"

const std::vector<TemplateKind>& TemplateKinds() {
  static const std::vector<TemplateKind> kinds = {
      {merocmd::TplMoisture, "HanShuiLiang", common::kRecordMoisture, u"含水率试验记录表模板"},
      {merocmd::TplDensity, "MiDu", common::kRecordDensity, u"密度试验记录表模板"},
      {merocmd::TplGravity, "BiZhong", common::kRecordGravity, u"比重试验记录表模板"},
      {merocmd::TplCone, "LianHe", common::kRecordCone, u"界限含水率(联合测定)试验记录表模板"},
      {merocmd::TplCup, "DieShiYi", common::kRecordCup, u"界限含水率(碟式仪)试验记录表模板"},
      {merocmd::TplThread, "CuoTiao", common::kRecordThread, u"界限含水率(搓条法)试验记录表模板"},
      {merocmd::TplDirectLiquid, "zhijie", common::kRecordDirectLiquid, u"界限含水率(直接法测液限)试验记录表模板"},
      {merocmd::TplSieve, "KeFenSX", common::kRecordSieve, u"颗分筛分法试验记录表模板"},
      {merocmd::TplHydrometer, "KeFenMDJ", common::kRecordHydrometer, u"颗分密度计法试验记录表模板"},
      {merocmd::TplPipette, "KeFenYYG", common::kRecordPipette, u"颗分移液管法试验记录表模板"},
      {merocmd::TplShear, "ZhiJian", common::kRecordDirectShear, u"直剪试验记录表模板"},
      {merocmd::TplConsolidation, "GuJie", common::kRecordConsolidation, u"固结试验记录表模板"},
      {merocmd::TplConsolDensity, "GJMiDu", common::kRecordConsolidationDensity, u"固结密度试验记录表模板"},
      {merocmd::TplConsolMoisture, "GJHSL", common::kRecordConsolidationMoisture, u"固结含水量试验表模板"},
      {merocmd::TplUnconfined, "WCKY", common::kRecordUnconfined, u"无侧限抗压试验记录表模板"},
      {merocmd::TplSummary, "HuiZongBiao", common::kSummaryTable, u"土工试验成果汇总表模板"},
      {merocmd::TplFee, "ShouFeiBiao", common::kFeeEstimate, u"工程计费表模板"},
  };
  return kinds;
}

const TemplateKind* FindTemplateKind(const QString& typeName) {
  for (const TemplateKind& k : TemplateKinds())
    if (typeName == QLatin1String(k.typeName)) return &k;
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
  f.write(WriteTableFile(view, model, grid));
  return f.commit();
}
