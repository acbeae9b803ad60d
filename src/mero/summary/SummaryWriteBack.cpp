#include "mero/summary/SummaryWriteBack.h"

#include <QMap>
#include <QVariant>
#include <QVariantList>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

const QString kStoreSummaryQuestion = QStringLiteral(
    "如果对汇总表数据没有作任何编辑,则无需入库。\n\n入库后，程序将删除汇总表中以前存在的所有数据。\n\n"
    "而且生成勘察接口文件的成果数据中仅包含当前表格中的数据。\n\n确定入库吗? '是'入库，'否'不入库");
const QString kStoreSummaryDone = QStringLiteral("汇总表数据已成功入库，\n现在可以用这些数据生成Orvane勘察标准接口数据！");

namespace {

struct Required {
  const char* key;
  const char* message;
};
const Required kRequired[] = {
    {"ZKBH", "缺少钻孔编号数据，无法入库。请修改模板！"},
    {"SYBH", "缺少土样编号数据，无法入库。请修改模板！"},
    {"QYSD", "缺少土样深度数据，无法入库。请修改模板！"},
};

// Where a shown column's text goes: 0 ShiYangHZ, 1 ShiYangHZ2, 2 both (the keys), -1 nowhere.
int targetOf(const SummaryColumn& c) {
  const QString name = c.key.toUpper();
  if (name == QLatin1String("ZKBH") || name == QLatin1String("SYBH")) return 2;
  if (c.key == QLatin1String("KHYH") || c.key == QLatin1String("SYSD") || name == QLatin1String("KHYH") || name == QLatin1String("SYSD"))
    return -1;
  if (name == QLatin1String("SYDSD") || name == QLatin1String("SYLX") || name == QLatin1String("QYSNDM")) return 0;
  return c.source == 0 || c.source == 1 ? c.source : -1;
}

QVariant valueOf(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

}  // namespace

bool StoreSummaryTable(CADODataBase& db, int projectId, const QList<SummaryColumn>& columns, const QVector<QStringList>& rows,
                       QString* message) {
  auto fail = [message](const QString& text) {
    if (message) *message = text;
    return false;
  };
  // Every check before anything is deleted.
  for (const Required& r : kRequired) {
    bool present = false, shown = false;
    for (const SummaryColumn& c : columns)
      if (c.key == QLatin1String(r.key)) present = true, shown = shown || c.shown;
    const bool needed = QLatin1String(r.key) != QLatin1String("QYSD");
    if ((present && !shown) || (needed && !shown)) return fail(QString::fromUtf8(r.message));
  }
  QList<SummaryColumn> shown;
  for (const SummaryColumn& c : columns)
    if (c.shown) shown << c;
  // The fields of each table, by their canonical names; a later column of the same key wins.
  QStringList fields[2];
  QVector<int> slot[2];  // shown column -> field index, -1 none
  bool second = false;
  for (const SummaryColumn& c : shown) second = second || targetOf(c) == 1;
  for (int t = 0; t < 2; ++t) {
    const QString table = t == 0 ? QStringLiteral("ShiYangHZ") : QStringLiteral("ShiYangHZ2");
    const QStringList existing = db.GetFieldNames(table);
    slot[t].fill(-1, shown.size());
    if (t == 1 && !second) continue;
    for (int j = 0; j < shown.size(); ++j) {
      const int target = targetOf(shown[j]);
      if (target != t && target != 2) continue;
      QString field;
      for (const QString& f : existing)
        if (f.compare(shown[j].key, Qt::CaseInsensitive) == 0) field = f;
      if (field.isEmpty() || field.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("汇总表%1中没有字段【%2】，无法入库。请修改模板！").arg(table, shown[j].key));
      qsizetype at = fields[t].indexOf(field);
      if (at < 0) {
        fields[t] << field;
        at = fields[t].size() - 1;
      }
      slot[t][j] = static_cast<int>(at);
    }
  }
  int depth = -1;
  for (int j = 0; j < shown.size(); ++j)
    if (shown[j].key.toUpper() == QLatin1String("SYDSD")) depth = j;

  if (!db.BeginTransaction()) return fail(db.GetLastError());
  auto rollback = [&db, &fail](const QString& text) {
    db.RollbackTransaction();
    return fail(text);
  };
  const QVariantList project{projectId};
  if (!db.Execute(QStringLiteral("DELETE FROM ShiYangHZ WHERE GCSY = ?"), project) ||
      !db.Execute(QStringLiteral("DELETE FROM ShiYangHZ2 WHERE GCSY = ?"), project))
    return rollback(QStringLiteral("打开汇总表出错!\n") + db.GetLastError());
  QString inserts[2];
  for (int t = 0; t < 2; ++t) {
    QStringList names{QStringLiteral("GCSY")}, marks{QStringLiteral("?")};
    for (const QString& f : fields[t]) names << sqlIdentifier(f), marks << QStringLiteral("?");
    inserts[t] = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(t == 0 ? QStringLiteral("ShiYangHZ") : QStringLiteral("ShiYangHZ2"), names.join(QLatin1Char(',')),
                          marks.join(QLatin1Char(',')));
  }
  CADOCommand insert1(&db, inserts[0]);
  CADOCommand insert2(&db, inserts[1]);
  for (int r = 0; r < rows.size(); ++r) {
    const QStringList& texts = rows[r];
    QVariantList values[2];
    for (int t = 0; t < 2; ++t) {
      values[t] = QVariantList{projectId};
      for (qsizetype i = 0; i < fields[t].size(); ++i) values[t] << QVariant();
    }
    for (int j = 0; j < shown.size(); ++j) {
      const QString text = texts.value(j);
      QVariant v = valueOf(text);
      if (j == depth && !text.trimmed().isEmpty()) {
        double d = 0;
        if (!text::parseNumber(text, &d) || !text::isFiniteNumber(d))
          return rollback(QStringLiteral("第%1行的取样深度【%2】不是数字，汇总表没有入库。").arg(r + 1).arg(text));
        v = d;
      }
      for (int t = 0; t < 2; ++t)
        if (slot[t][j] >= 0) values[t][slot[t][j] + 1] = v;
    }
    insert1.SetParameters(values[0]);
    if (!insert1.Execute())
      return rollback(QStringLiteral("第%1行入库发生错误!汇总表没有入库。\n%2").arg(r + 1).arg(insert1.GetLastError()));
    if (second) {
      insert2.SetParameters(values[1]);
      if (!insert2.Execute())
        return rollback(QStringLiteral("第%1行汇总表(固结)入库发生错误!汇总表没有入库。\n%2").arg(r + 1).arg(insert2.GetLastError()));
    }
  }
  // The consolidation method comes with the specimen's consolidation row.
  if (!db.Execute(QStringLiteral("UPDATE ShiYangHZ2 SET JSYFF = GuJie.GJ_SYFF FROM GuJie WHERE GuJie.GCSY = ShiYangHZ2.GCSY "
                                 "AND GuJie.ZKBH = ShiYangHZ2.ZKBH AND GuJie.SYBH = ShiYangHZ2.SYBH AND ShiYangHZ2.GCSY = ?"),
                  project))
    return rollback(QStringLiteral("入库发生错误!\n") + db.GetLastError());
  if (!db.CommitTransaction()) return rollback(db.GetLastError());
  if (message) *message = kStoreSummaryDone;
  return true;
}
