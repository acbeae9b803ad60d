#include "mero/summary/SummaryWriteBack.h"

#include <QHash>
#include <QSet>
#include <QVariant>
#include <QVariantList>

#include "mero/app/MeroGlobals.h"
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

// The specimen as the key columns compare it: NOCASE folds the ASCII letters only.
QString wbFolded(const QString& s) {
  QString out = s;
  for (QChar& c : out)
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
  return out;
}
QString wbSpecimenKey(const QString& zkbh, const QString& sybh) { return wbFolded(zkbh) + QChar(0) + wbFolded(sybh); }

bool wbIsNumber(const QVariant& v) {
  const int type = v.typeId();
  return type == QMetaType::Double || type == QMetaType::LongLong || type == QMetaType::Int;
}

// Whether a cell's text still stands for the stored value: the table's
// display of it, its own text, or the same number.
bool wbUnchanged(const QVariant& stored, const QString& text, int decimals) {
  if (text == SummaryDisplayText(stored, decimals)) return true;
  if (stored.isNull()) return false;
  if (text == stored.toString()) return true;
  double d = 0.0;
  return wbIsNumber(stored) && text::parseNumber(text, &d) && text::isFiniteNumber(d) && d == stored.toDouble();
}

// A stored summary row of the project.
struct WbStoredRow {
  qint64 rowid = 0;
  QString key;
  QVariantList values;  // per field of the table's plan
  bool used = false;
};

// One of the two summary tables as the write-back sees it.
struct WbTable {
  QString name;
  QStringList fields;                 // the fields the shown columns fill
  QVector<int> slot;                  // shown column -> field index, -1 none
  QVector<WbStoredRow> stored;        // the project's rows, in rowid order
  QHash<QString, QVector<int>> byKey; // specimen -> indices into `stored`

  // The first stored row of the specimen that no body row has taken yet.
  WbStoredRow* take(const QString& key) {
    for (int i : byKey.value(key))
      if (!stored[i].used) {
        stored[i].used = true;
        return &stored[i];
      }
    return nullptr;
  }
};

}  // namespace

QString SummaryDisplayText(const QVariant& stored, int decimals) {
  if (!stored.isValid() || stored.isNull()) return QString();
  if (wbIsNumber(stored) && decimals >= 0) return QString::number(stored.toDouble(), 'f', decimals);
  return FormatDecimals(stored.toString(), decimals);
}

bool StoreSummaryTable(CADODataBase& db, int projectId, const QList<SummaryColumn>& columns, const QVector<QStringList>& rows,
                       QString* message, const SummaryStoreOptions& options) {
  auto fail = [message](const QString& text) {
    if (message) *message = text;
    return false;
  };
  // Every check before anything is written.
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
  int zkbh = -1, sybh = -1, depth = -1;
  bool second = false, methodShown = false;
  for (int j = 0; j < shown.size(); ++j) {
    const QString name = shown[j].key.toUpper();
    if (name == QLatin1String("ZKBH") && zkbh < 0) zkbh = j;
    if (name == QLatin1String("SYBH") && sybh < 0) sybh = j;
    if (name == QLatin1String("SYDSD")) depth = j;
    second = second || targetOf(shown[j]) == 1;
    methodShown = methodShown || (targetOf(shown[j]) == 1 && name == QLatin1String("JSYFF"));
  }
  // The fields of each table, by their canonical names; a later column of the same key wins.
  WbTable tables[2];
  tables[0].name = QStringLiteral("ShiYangHZ");
  tables[1].name = QStringLiteral("ShiYangHZ2");
  for (int t = 0; t < 2; ++t) {
    WbTable& table = tables[t];
    const QStringList existing = db.GetFieldNames(table.name);
    table.slot.fill(-1, shown.size());
    if (t == 1 && !second) continue;
    for (int j = 0; j < shown.size(); ++j) {
      const int target = targetOf(shown[j]);
      if (target != t && target != 2) continue;
      QString field;
      for (const QString& f : existing)
        if (f.compare(shown[j].key, Qt::CaseInsensitive) == 0) field = f;
      if (field.isEmpty() || field.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("汇总表%1中没有字段【%2】，无法入库。请修改模板！").arg(table.name, shown[j].key));
      qsizetype at = table.fields.indexOf(field);
      if (at < 0) {
        table.fields << field;
        at = table.fields.size() - 1;
      }
      table.slot[j] = static_cast<int>(at);
    }
  }
  // The project's stored rows, each to be matched with the body row of its specimen.
  for (int t = 0; t < 2; ++t) {
    WbTable& table = tables[t];
    QStringList select{QStringLiteral("rowid"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
    for (const QString& f : table.fields) select << sqlIdentifier(f);
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ? ORDER BY rowid").arg(select.join(QLatin1Char(',')), table.name), {projectId}))
      return fail((t == 0 ? QStringLiteral("打开汇总表出错!\n") : QStringLiteral("打开汇总表(固结)出错!\n")) + rs.GetLastError());
    for (; !rs.IsEOF(); rs.MoveNext()) {
      WbStoredRow row;
      row.rowid = rs.GetFieldValue(0).toLongLong();
      row.key = wbSpecimenKey(rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString());
      for (int i = 0; i < table.fields.size(); ++i) row.values << rs.GetFieldValue(3 + i);
      table.byKey[row.key].append(static_cast<int>(table.stored.size()));
      table.stored.append(row);
    }
  }
  QSet<QString> scope;
  for (const SpecimenKey& s : options.scope) scope.insert(wbSpecimenKey(s.zkbh, s.sybh));

  CADOTransaction transaction(db);
  if (!transaction.IsOpen()) return fail(db.GetLastError());
  auto rollback = [&transaction, &fail](const QString& text) {
    transaction.Rollback();
    return fail(text);
  };
  QString insertSql[2];
  for (int t = 0; t < 2; ++t) {
    QStringList names{QStringLiteral("GCSY")}, marks{QStringLiteral("?")};
    for (const QString& f : tables[t].fields) names << sqlIdentifier(f), marks << QStringLiteral("?");
    insertSql[t] = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tables[t].name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  }
  CADOCommand insert1(&db, insertSql[0]);
  CADOCommand insert2(&db, insertSql[1]);
  CADOCommand* insert[2] = {&insert1, &insert2};
  QVector<qint64> newConsolidation;  // rows of ShiYangHZ2 this store adds

  for (int r = 0; r < rows.size(); ++r) {
    const QStringList& texts = rows[r];
    const QString key = wbSpecimenKey(texts.value(zkbh), texts.value(sybh));
    bool summaryAdded = false;
    for (int t = 0; t < (second ? 2 : 1); ++t) {
      WbTable& table = tables[t];
      const QString failed = t == 0 ? QStringLiteral("第%1行入库发生错误!汇总表没有入库。\n%2")
                                    : QStringLiteral("第%1行汇总表(固结)入库发生错误!汇总表没有入库。\n%2");
      // Per field: the text of the (last) shown column that fills it.
      QStringList fieldText;
      QVector<int> fieldDecimals(table.fields.size(), -1);
      QVector<bool> isDepth(table.fields.size(), false);
      for (int i = 0; i < table.fields.size(); ++i) fieldText << QString();
      for (int j = 0; j < shown.size(); ++j) {
        const int i = table.slot[j];
        if (i < 0) continue;
        fieldText[i] = texts.value(j);
        fieldDecimals[i] = shown[j].decimals;
        isDepth[i] = j == depth;
      }
      WbStoredRow* stored = table.take(key);
      QVector<int> changed;
      for (int i = 0; i < table.fields.size(); ++i)
        if (stored ? !wbUnchanged(stored->values.value(i), fieldText[i], fieldDecimals[i]) : true) changed << i;
      if (stored && changed.isEmpty()) continue;
      // A specimen without its consolidation row gets one only for a value typed in.
      if (!stored && t == 1 && !summaryAdded) {
        bool typed = false;
        for (int i = 0; i < table.fields.size(); ++i) {
          const QString name = table.fields[i].toUpper();
          if (name != QLatin1String("ZKBH") && name != QLatin1String("SYBH") && !fieldText[i].trimmed().isEmpty()) typed = true;
        }
        if (!typed) continue;
      }
      QVariantList values;
      for (int i : changed) {
        const QString& text = fieldText[i];
        QVariant v = text.isEmpty() ? QVariant() : QVariant(text);
        if (isDepth[i] && !text.trimmed().isEmpty()) {
          double d = 0;
          if (!text::parseNumber(text, &d) || !text::isFiniteNumber(d))
            return rollback(QStringLiteral("第%1行的取样深度【%2】不是数字，汇总表没有入库。").arg(r + 1).arg(text));
          v = d;
        }
        values << v;
      }
      if (stored) {
        QStringList sets;
        for (int i : changed) sets << sqlIdentifier(table.fields[i]) + QStringLiteral(" = ?");
        values << stored->rowid;
        if (!db.Execute(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table.name, sets.join(QStringLiteral(", "))), values))
          return rollback(failed.arg(r + 1).arg(db.GetLastError()));
        continue;
      }
      insert[t]->SetParameters(QVariantList{projectId} + values);
      if (!insert[t]->Execute()) return rollback(failed.arg(r + 1).arg(insert[t]->GetLastError()));
      if (t == 0) summaryAdded = true;
      if (t == 1 && !methodShown) newConsolidation << db.GetLastInsertId();
    }
    // Without consolidation columns the specimen's consolidation row stays as it is.
    if (!second) tables[1].take(key);
    if (options.rowStored) options.rowStored();
  }
  // Rows of the table's specimens that the table no longer holds were deleted by the user.
  for (WbTable& table : tables) {
    for (const WbStoredRow& row : table.stored) {
      if (row.used || (!scope.isEmpty() && !scope.contains(row.key))) continue;
      if (!db.Execute(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table.name), {row.rowid}))
        return rollback(QStringLiteral("入库发生错误!\n") + db.GetLastError());
    }
  }
  // A new consolidation row takes the specimen's consolidation method.
  for (qint64 rowid : newConsolidation)
    if (!db.Execute(QStringLiteral("UPDATE ShiYangHZ2 SET JSYFF = (SELECT GJ_SYFF FROM GuJie WHERE GuJie.GCSY = ShiYangHZ2.GCSY "
                                   "AND GuJie.ZKBH = ShiYangHZ2.ZKBH AND GuJie.SYBH = ShiYangHZ2.SYBH) WHERE rowid = ?"),
                    {rowid}))
      return rollback(QStringLiteral("入库发生错误!\n") + db.GetLastError());
  if (!transaction.Commit()) return fail(db.GetLastError());
  if (message) *message = kStoreSummaryDone;
  return true;
}
