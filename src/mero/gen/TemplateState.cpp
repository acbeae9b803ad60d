#include "mero/gen/TemplateState.h"

#include <QVariant>

#include "mero/core/CTableModel.h"
#include "mero/gen/ReportDefinitions.h"
#include "platform/ado/ADODataBase.h"

bool StoreTemplateState(CADODataBase& config, int set, const QString& typeName, const QList<TemplateColumnState>& columns,
                        QString* message) {
  auto fail = [message](const QString& text) {
    if (message) *message = text;
    return false;
  };
  const ReportDefinitions defs(&config, set);
  HeaderDef header;
  if (!defs.ReadHeader(typeName, &header)) return fail(QStringLiteral("表头定义中没有【%1】，模板状态没有入库。").arg(typeName));
  QStringList keys, widths;
  for (const TemplateColumnState& c : columns) {
    keys << c.key;
    widths << QString::number(c.width);
  }
  CADOTransaction transaction(config);
  if (!transaction.IsOpen()) return fail(config.GetLastError());
  auto rollback = [&transaction, &fail](const QString& text) {
    transaction.Rollback();
    return fail(text);
  };
  if (!config.Execute(QStringLiteral("UPDATE g_BiaoTou SET BTLIE = ?, BTKUAN = ? WHERE BTGN = ? AND PZBZ = ?"),
                      {keys.join(QLatin1Char(',')), widths.join(QLatin1Char(',')), header.strType, header.nSet}))
    return rollback(QStringLiteral("模板状态入库出错!\n") + config.GetLastError());
  QStringList undefined;
  for (const TemplateColumnState& c : columns) {
    ColumnDef def;
    if (!defs.ReadColumn(c.key, &def)) {
      undefined << c.key;
      continue;
    }
    if (!config.Execute(QStringLiteral("UPDATE g_BiaoLie SET BLMC = ? WHERE BLGN = ? AND PZBZ = ?"), {c.title, def.strKey, def.nSet}))
      return rollback(QStringLiteral("模板状态入库出错!\n") + config.GetLastError());
  }
  if (!transaction.Commit()) return fail(config.GetLastError());
  QString text = QStringLiteral("模板状态已入库：%1列的标题和宽度。").arg(columns.size() - undefined.size());
  if (!undefined.isEmpty()) text += QStringLiteral("\n以下列没有列定义，标题没有入库：%1").arg(undefined.join(QStringLiteral("、")));
  if (message) *message = text;
  return true;
}

void UpdateTemplateData(CADODataBase& config, int set, const QString& typeName, CTableModel* model, QStringList* missing,
                        const std::function<void()>& refreshed) {
  const ReportDefinitions defs(&config, set);
  for (int c = 1; c <= model->m_nColumns; ++c) {
    CTableColumn* col = model->Column(c);
    ColumnDef def;
    if (!defs.ReadColumn(col->m_strKey, &def)) {
      if (missing) *missing << col->m_strKey;
      continue;
    }
    // Shown state, statistics flag and width stay the template's own.
    const qint32 kept = col->m_nKept, statistics = col->m_nStatistics, width = col->m_nWidthMm;
    ApplyColumnDef(def, typeName, col);
    col->m_nKept = kept;
    col->m_nStatistics = statistics;
    col->m_nWidthMm = width;
    if (refreshed) refreshed();
  }
}

bool StoreColumnDecimals(CADODataBase& config, int set, const QString& key, int decimals, QString* error) {
  const ReportDefinitions defs(&config, set);
  ColumnDef def;
  if (!defs.ReadColumn(key, &def)) return true;
  if (config.Execute(QStringLiteral("UPDATE g_BiaoLie SET BLXS = ? WHERE BLGN = ? AND PZBZ = ?"), {decimals, def.strKey, def.nSet}))
    return true;
  if (error) *error = config.GetLastError();
  return false;
}
