#include "mero/gen/TemplateState.h"

#include <QHash>
#include <QVariant>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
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
  // The key list stays the definition's: a column this template does not
  // show is left out of this template only, never out of the definition
  // that every later template of the kind (of every configuration set using
  // the common row) is built from. The width list follows the key list as
  // the template builder reads it (the n-th width for the n-th key that has
  // a definition): the width on screen for a column the template shows,
  // the stored one for any other.
  QHash<QString, int> shownWidths;
  for (const TemplateColumnState& c : columns) shownWidths.insert(c.key, c.width);
  const QStringList stored = header.strWidths.split(QLatin1Char(','));
  QStringList widths, listed;
  int n = 0;
  QString key;
  for (int pos = 0; (pos = GetNextListItem(pos, header.strKeys, &key)) > 0;) {
    ColumnDef def;
    if (!defs.ReadColumn(key, &def)) continue;
    const QString old = header.strWidths.isEmpty() ? QStringLiteral("50")
                        : n < stored.size()        ? stored.at(n)
                                                   : QStringLiteral("40");
    ++n;
    widths << (shownWidths.contains(key) ? QString::number(shownWidths.value(key)) : old);
    listed << key;
  }
  CADOTransaction transaction(config);
  if (!transaction.IsOpen()) return fail(config.GetLastError());
  auto rollback = [&transaction, &fail](const QString& text) {
    transaction.Rollback();
    return fail(text);
  };
  if (!config.Execute(QStringLiteral("UPDATE g_BiaoTou SET BTKUAN = ? WHERE BTGN = ? AND PZBZ = ?"),
                      {widths.join(QLatin1Char(',')), header.strType, header.nSet}))
    return rollback(QStringLiteral("模板状态入库出错!\n") + config.GetLastError());
  QStringList undefined, unlisted;
  for (const TemplateColumnState& c : columns) {
    if (!listed.contains(c.key)) unlisted << c.key;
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
  if (!unlisted.isEmpty())
    text += QStringLiteral("\n以下列不在表头定义的列中，宽度没有入库：%1").arg(unlisted.join(QStringLiteral("、")));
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
