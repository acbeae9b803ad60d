#include "mero/summary/SummaryWriteBack.h"

#include <sqlite3.h>

#include <QDir>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QVariant>
#include <QVariantList>

#include "mero/core/MeroGlobals.h"
#include "common/SummaryEdits.h"
#include "common/SummarySteps.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

const QString kStoreSummaryDone = QStringLiteral("汇总表数据已成功入库，\n现在可以用这些数据生成Orvane勘察标准接口数据！");
const QString kStoreSummaryUnchanged = QStringLiteral("表格中没有修改过的数据，无需入库。数据库没有改变。");
const QString kStoreSummaryKept = QStringLiteral("已保留数据库中的值，表格中的修改没有入库。数据库没有改变。");

QString SummaryStoreQuestion(const SummaryStorePlan& plan) {
  QString text = QStringLiteral("入库将写入表格中修改过的数据：\n修改的单元格%1个，新增%2行，删除%3行。")
                     .arg(plan.cells)
                     .arg(plan.added)
                     .arg(plan.deleted);
  if (plan.recomputed > 0) text += QStringLiteral("\n修改了基本指标的%1行重新计算其物理性指标。").arg(plan.recomputed);
  return text +
         QStringLiteral(
             "\n没有修改的数据保持数据库中的值。\n\n而且生成勘察接口文件的成果数据中仅包含汇总表中的数据。\n\n确定入库吗? '是'入库，'否'不入库");
}

QString SummaryConflictQuestion(const QStringList& conflicts) {
  constexpr int kListed = 10;
  QStringList listed = conflicts.mid(0, kListed);
  if (conflicts.size() > kListed) listed << QStringLiteral("……");
  return QStringLiteral("生成表格之后，下列%1个修改过的单元格在数据库中的值已被其它程序改变：\n%2\n\n"
                        "'是'用表格中的值覆盖数据库中的值，'否'保留数据库中的值。")
      .arg(conflicts.size())
      .arg(listed.join(QLatin1Char('\n')));
}

QString SummaryLockedText(const CADODataBase& db, const QString& undone) {
  return QStringLiteral(
             "数据库被其它程序锁定,%1!\n数据库文件: %2\n等待%3秒后仍未解锁,请等其它程序(如PEDA)写完数据或将其关闭后再试.")
      .arg(undone, QDir::toNativeSeparators(db.GetPath()))
      .arg(db.GetBusyTimeout() / 1000.0);
}

namespace {

// Whether `table` keeps a row version (the dictionary's field lists leave it out).
bool wbKeepsVersion(CADODataBase& db, const QString& table) {
  CADORecordset rs(&db);
  return rs.Open(QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                 {table, QLatin1String(kRowVersionColumn)}) &&
         !rs.IsEOF();
}

// The condition a write adds to rest on the row as read.
const QString kAsRead = QStringLiteral(" AND ROWVER = ?");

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

// The specimen as the key columns compare it.
QString wbSpecimenKey(const QString& zkbh, const QString& sybh) { return NoCaseSpecimenKey(zkbh, sybh); }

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
  qint64 version = 0;  // ROWVER now (0 where the table keeps none)
  QString key;
  QString zkbh, sybh;
  QVariantList values;  // per field of the table's plan
  bool used = false;
};

// One of the two summary tables as the write-back sees it.
struct WbTable {
  QString name;
  bool versioned = false;             // the table keeps a row version
  QStringList fields;                 // the fields the shown columns fill
  QStringList captions;               // per field: the caption of the (last) column filling it
  QVector<bool> numeric;              // per field: the column holds numbers only
  QVector<int> slot;                  // shown column -> field index, -1 none
  QVector<WbStoredRow> stored;        // the project's rows, in rowid order
  QHash<QString, QVector<int>> byKey; // specimen -> indices into `stored`

  // The first stored row of the specimen not taken yet, taken now; -1 none.
  int take(const QString& key) {
    for (int i : byKey.value(key))
      if (!stored[i].used) {
        stored[i].used = true;
        return i;
      }
    return -1;
  }
};

// What one body row writes into one table.
struct WbWrite {
  int table = 0;
  int row = -1;             // body row
  int stored = -1;          // index into the table's stored rows; -1 inserts a row
  QVector<int> fields;      // the fields written (an insert: every field)
  QVariantList values;      // per entry of `fields`
  QSet<QString> edited;     // every field (upper case) the user edited in the row
  bool recompute = false;   // a base value of the derived indices is written
};

struct WbPlan {
  QVector<WbWrite> writes;
  QStringList changedRows;             // edited cells whose row changed since it was read
  QVector<QPair<int, int>> deletions;  // (table, stored index)
  SummaryStorePlan summary;
  QString signature;  // what the user was asked about, to compare inside the transaction
  QString error;
};

// Everything a plan needs that does not change while the user is asked.
struct WbContext {
  CADODataBase& db;
  int projectId;
  const QVector<QStringList>& rows;
  const SummaryStoreOptions& options;
  QList<SummaryColumn> shown;
  QStringList captions;  // per shown column
  int zkbh = -1, sybh = -1, depth = -1;
  bool second = false, methodShown = false;
  WbTable tables[2];
  QSet<QString> specimens;  // the project's specimens (ShiYang), as keys
};

// The columns the index formulas read and those they write.
const QSet<QString>& wbFormulaInputs() {
  static const QSet<QString> inputs = [] {
    QSet<QString> out;
    for (const summary::IndexFormula& f : summary::IndexFormulas())
      for (const QString& i : f.inputs) out.insert(i.toUpper());
    return out;
  }();
  return inputs;
}

// A failed database step as the user reads it: a lock is named as a lock.
QString wbFailure(const CADODataBase& db, int code, const QString& text) {
  return CADODataBase::IsLockCode(code) ? SummaryLockedText(db, QStringLiteral("汇总表没有入库")) : text;
}

// The fields of a table with those declared as numbers, or false (with the
// failure) when the schema cannot be read.
bool wbFieldNames(CADODataBase& db, const QString& table, QStringList* out, QSet<QString>* numeric, QString* error) {
  out->clear();
  numeric->clear();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT name, upper(type) FROM pragma_table_info(?) WHERE name <> ? COLLATE NOCASE"),
               {table, QLatin1String(kRowVersionColumn)})) {
    *error = wbFailure(db, db.GetLastErrorCode(), QStringLiteral("打开汇总表%1出错!\n").arg(table) + rs.GetLastError());
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString name = rs.GetFieldValue(0).toString();
    const QString type = rs.GetFieldValue(1).toString();
    *out << name;
    if (type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("INT")) ||
        type.contains(QLatin1String("DOUB")) || type.contains(QLatin1String("FLOA")) ||
        type.contains(QLatin1String("NUM")))
      numeric->insert(name);
  }
  return true;
}

bool wbReadStored(WbContext& c, QString* error) {
  c.specimens.clear();
  CADORecordset specimens(&c.db);
  if (!specimens.Open(QStringLiteral("SELECT ZKBH, SYBH FROM ShiYang WHERE GCSY = ?"), {c.projectId})) {
    *error = wbFailure(c.db, c.db.GetLastErrorCode(), QStringLiteral("打开土样表出错!\n") + specimens.GetLastError());
    return false;
  }
  for (; !specimens.IsEOF(); specimens.MoveNext())
    c.specimens.insert(wbSpecimenKey(specimens.GetFieldValue(0).toString(), specimens.GetFieldValue(1).toString()));
  for (int t = 0; t < 2; ++t) {
    WbTable& table = c.tables[t];
    table.stored.clear();
    table.byKey.clear();
    QStringList select{QStringLiteral("rowid"), QStringLiteral("ZKBH"), QStringLiteral("SYBH"),
                       table.versioned ? QLatin1String(kRowVersionColumn) : QStringLiteral("0")};
    for (const QString& f : table.fields) select << sqlIdentifier(f);
    CADORecordset rs(&c.db);
    if (!rs.Open(QStringLiteral("SELECT %1 FROM %2 WHERE GCSY = ? ORDER BY rowid")
                     .arg(select.join(QLatin1Char(',')), table.name),
                 {c.projectId})) {
      *error = wbFailure(c.db, c.db.GetLastErrorCode(),
                         (t == 0 ? QStringLiteral("打开汇总表出错!\n") : QStringLiteral("打开汇总表(固结)出错!\n")) +
                             rs.GetLastError());
      return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
      WbStoredRow row;
      row.rowid = rs.GetFieldValue(0).toLongLong();
      row.zkbh = rs.GetFieldValue(1).toString();
      row.sybh = rs.GetFieldValue(2).toString();
      row.key = wbSpecimenKey(row.zkbh, row.sybh);
      row.version = rs.GetFieldValue(3).toLongLong();
      for (int i = 0; i < table.fields.size(); ++i) row.values << rs.GetFieldValue(4 + i);
      table.byKey[row.key].append(static_cast<int>(table.stored.size()));
      table.stored.append(row);
    }
  }
  return true;
}

// The texts a table made now from the stored rows of a specimen would show.
QStringList wbDisplayRow(const WbContext& c, const QString& key, const QString& zkbh, const QString& sybh) {
  QStringList texts;
  for (int j = 0; j < c.shown.size(); ++j) {
    if (j == c.zkbh) {
      texts << zkbh;
      continue;
    }
    if (j == c.sybh) {
      texts << sybh;
      continue;
    }
    QString text;
    for (int t = 0; t < 2; ++t) {
      const WbTable& table = c.tables[t];
      const int i = table.slot.value(j, -1);
      const QVector<int> at = table.byKey.value(key);
      if (i >= 0 && !at.isEmpty())
        text = SummaryDisplayText(table.stored[at.first()].values.value(i), c.shown[j].decimals);
    }
    texts << text;
  }
  return texts;
}

QString wbValueText(const QVariant& v) { return v.isNull() ? QStringLiteral("<null>") : v.toString(); }

// Who changed a row since the table read it, as far as the database tells:
// the mark a recordset puts into the version; else whether other
// connections committed, and this one wrote, since the read. Empty: unknown.
QString wbChangedBy(const WbContext& c, qint64 version) {
  const qint64 mark = version & (CADODataBase::kRowVersionMarks - 1);
  if (mark != 0) return mark == c.db.RowVersionMark() ? QStringLiteral("本程序") : QStringLiteral("其它程序");
  if (c.options.readDataVersion < 0) return {};
  if (c.db.DataVersion() == c.options.readDataVersion) return QStringLiteral("本程序");
  if (sqlite3_total_changes64(c.db.handle()) == c.options.readOwnChanges) return QStringLiteral("其它程序");
  return {};
}

// Whether the stored row `stored` (-1 none) of table `t` is still the one
// shown row `o` read; true when the table did not read its rows.
bool wbAsRead(const WbContext& c, int t, int o, int stored, QString* who) {
  if (o < 0 || o >= c.options.shownVersions.size() || !c.tables[t].versioned) return true;
  const SummaryRowRead& read = c.options.shownVersions[o];
  if (!read.read) return true;
  const WbStoredRow* now = stored >= 0 ? &c.tables[t].stored[stored] : nullptr;
  if (!now) return read.rowid[t] == 0;
  if (now->rowid == read.rowid[t] && now->version == read.version[t]) return true;
  *who = wbChangedBy(c, now->version);
  return false;
}

// A refusal line: the cell (or row) and who changed its row.
QString wbChangedLine(const QString& cell, const QString& who) {
  return who.isEmpty() ? QStringLiteral("%1(该行已被改变)").arg(cell)
                       : QStringLiteral("%1(该行已被%2改变)").arg(cell, who);
}

// What storing the table would write now, against the stored rows read now.
WbPlan wbMakePlan(WbContext& c, bool overwrite) {
  WbPlan plan;
  if (!wbReadStored(c, &plan.error)) return plan;
  const int label = c.options.firstRowLabel;
  const QVector<QStringList>& rows = c.rows;
  const SummaryStoreOptions& options = c.options;

  // What the table showed, and which shown row each body row was.
  QVector<QStringList> shownRows;
  QVector<int> origins(rows.size(), -1);
  if (options.hasShownRows) {
    shownRows = options.shownRows;
    for (int r = 0; r < rows.size(); ++r) {
      const int o = options.origins.value(r, -1);
      origins[r] = o >= 0 && o < shownRows.size() ? o : -1;
    }
  } else {
    QSet<QString> scope;
    for (const SpecimenKey& s : options.scope) scope.insert(wbSpecimenKey(s.zkbh, s.sybh));
    QSet<QString> taken;
    for (int r = 0; r < rows.size(); ++r) {
      const QString key = wbSpecimenKey(rows[r].value(c.zkbh), rows[r].value(c.sybh));
      if (taken.contains(key)) continue;
      const QVector<int> at = c.tables[0].byKey.value(key);
      if (at.isEmpty()) continue;
      taken.insert(key);
      origins[r] = static_cast<int>(shownRows.size());
      const WbStoredRow& s = c.tables[0].stored[at.first()];
      shownRows << wbDisplayRow(c, key, s.zkbh, s.sybh);
    }
    // Stored rows the table does not hold were deleted from it.
    for (const WbTable& table : c.tables)
      for (const WbStoredRow& s : table.stored) {
        if (taken.contains(s.key) || (!scope.isEmpty() && !scope.contains(s.key))) continue;
        taken.insert(s.key);
        shownRows << wbDisplayRow(c, s.key, s.zkbh, s.sybh);
      }
  }
  QVector<QString> shownKeys;
  for (const QStringList& texts : shownRows) shownKeys << wbSpecimenKey(texts.value(c.zkbh), texts.value(c.sybh));

  // Two rows of one specimen are refused before anything is written.
  QHash<QString, int> firstRow;
  for (int r = 0; r < rows.size(); ++r) {
    const QString key = wbSpecimenKey(rows[r].value(c.zkbh), rows[r].value(c.sybh));
    if (firstRow.contains(key)) {
      plan.error = QStringLiteral("表格第%1行和第%2行是同一个土样【%3-%4】，汇总表没有入库。\n请改正土样编号后再入库。")
                       .arg(firstRow.value(key) + label)
                       .arg(r + label)
                       .arg(rows[r].value(c.zkbh), rows[r].value(c.sybh));
      return plan;
    }
    firstRow.insert(key, r);
  }
  // The stored rows of each shown row.
  QVector<int> shownStored[2];
  for (int t = 0; t < 2; ++t) {
    shownStored[t].fill(-1, shownRows.size());
    for (int b = 0; b < shownRows.size(); ++b) shownStored[t][b] = c.tables[t].take(shownKeys[b]);
  }
  // A row may not become a specimen whose stored row is not the table's.
  for (int r = 0; r < rows.size(); ++r) {
    const QString key = wbSpecimenKey(rows[r].value(c.zkbh), rows[r].value(c.sybh));
    for (const WbTable& table : c.tables)
      for (int i : table.byKey.value(key))
        if (!table.stored[i].used) {
          plan.error =
              QStringLiteral(
                  "表格第%1行的土样【%2-%3】在汇总表中已有数据，但不在当前表格中，汇总表没有入库。\n请改正土样编号后再入库。")
                  .arg(r + label)
                  .arg(rows[r].value(c.zkbh), rows[r].value(c.sybh));
          return plan;
        }
  }
  // A row of a specimen renamed in the table to a number the project has no
  // specimen of would leave the specimen's results under no specimen.
  for (int r = 0; r < rows.size(); ++r) {
    const int o = origins[r];
    if (o < 0) continue;
    const QString key = wbSpecimenKey(rows[r].value(c.zkbh), rows[r].value(c.sybh));
    if (key == shownKeys[o] || c.specimens.contains(key)) continue;
    plan.error =
        QStringLiteral(
            "表格第%1行的土样编号由【%2-%3】改为【%4-%5】，本工程没有编号为【%4-%5】的土样，汇总表没有入库。\n"
            "土样改名请在主程序的土样表中进行；请改回土样编号后再入库。")
            .arg(r + label)
            .arg(shownRows[o].value(c.zkbh), shownRows[o].value(c.sybh), rows[r].value(c.zkbh), rows[r].value(c.sybh));
    return plan;
  }
  // Every other row must be a specimen the project has: a row the table
  // showed whose specimen the main program renamed or deleted since would
  // bring the old number back beside the new one, and a row added for a
  // number no specimen has would be a summary row of no specimen.
  QStringList gone, unknown;
  for (int r = 0; r < rows.size(); ++r) {
    const QString key = wbSpecimenKey(rows[r].value(c.zkbh), rows[r].value(c.sybh));
    if (c.specimens.contains(key)) continue;
    const QString line =
        QStringLiteral("第%1行 %2-%3").arg(r + label).arg(rows[r].value(c.zkbh), rows[r].value(c.sybh));
    (origins[r] >= 0 ? gone : unknown) << line;
  }
  if (!gone.isEmpty() || !unknown.isEmpty()) {
    QStringList parts;
    if (!gone.isEmpty())
      parts << QStringLiteral("表格中下列土样已在主程序中改名或删除，本工程已没有这些土样：\n%1\n"
                              "请重新生成汇总表(改名的土样以新编号列出)，或删除这些行后再入库。")
                   .arg(gone.join(QLatin1Char('\n')));
    if (!unknown.isEmpty())
      parts
          << QStringLiteral(
                 "表格中新增的下列行不是本工程的土样：\n%1\n土样请在主程序的土样表中添加；请改正土样编号或删除这些行后再入库。")
                 .arg(unknown.join(QLatin1Char('\n')));
    plan.error = parts.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n汇总表没有入库。");
    return plan;
  }
  // Shown rows no body row comes from were deleted by the user.
  QSet<int> kept;
  for (int o : origins)
    if (o >= 0) kept.insert(o);
  for (int b = 0; b < shownRows.size(); ++b) {
    if (kept.contains(b)) continue;
    bool any = false;
    for (int t = 0; t < 2; ++t) {
      QString who;
      if (!wbAsRead(c, t, b, shownStored[t][b], &who) && shownStored[t][b] >= 0) {
        const QString line = wbChangedLine(
            QStringLiteral("%1-%2 整行(表格中已删除)").arg(shownRows[b].value(c.zkbh), shownRows[b].value(c.sybh)),
            who);
        if (!plan.changedRows.contains(line)) plan.changedRows << line;
        continue;
      }
      if (shownStored[t][b] >= 0) {
        plan.deletions.append({t, shownStored[t][b]});
        any = true;
      }
    }
    if (any) ++plan.summary.deleted;
  }

  for (int r = 0; r < rows.size(); ++r) {
    const QStringList& texts = rows[r];
    const int o = origins[r];
    const QStringList base = o >= 0 ? shownRows[o] : QStringList();
    QSet<QString> edited;
    QVector<WbWrite> rowWrites;
    bool restored = false;  // the row's summary row, deleted since the table was made, is written again
    bool kept = false;      // the user keeps it deleted: nothing of the row is written
    for (int t = 0; t < 2 && !kept; ++t) {
      WbTable& table = c.tables[t];
      const int n = static_cast<int>(table.fields.size());
      QStringList fieldText, fieldBase, captions;
      QVector<int> fieldDecimals(n, -1);
      QVector<bool> isDepth(n, false);
      for (int i = 0; i < n; ++i) fieldText << QString(), fieldBase << QString();
      for (int j = 0; j < c.shown.size(); ++j) {
        const int i = table.slot.value(j, -1);
        if (i < 0) continue;
        fieldText[i] = texts.value(j);
        fieldBase[i] = base.value(j);
        fieldDecimals[i] = c.shown[j].decimals;
        isDepth[i] = j == c.depth;
      }
      QVector<int> changed;
      for (int i = 0; i < n; ++i)
        if (o < 0 || fieldText[i] != fieldBase[i]) {
          changed << i;
          edited.insert(table.fields[i].toUpper());
        }
      if (changed.isEmpty()) continue;
      WbWrite w;
      w.table = t;
      w.row = r;
      w.stored = o >= 0 ? shownStored[t][o] : -1;
      // A row changed since the table read it takes none of the table's
      // edits: they were made against values it no longer holds.
      if (QString who; w.stored >= 0 && !wbAsRead(c, t, o, w.stored, &who)) {
        for (int i : changed) {
          const QString name = table.fields[i].toUpper();
          if (t == 1 && (name == QLatin1String("ZKBH") || name == QLatin1String("SYBH"))) continue;
          plan.changedRows << wbChangedLine(
              QStringLiteral("%1-%2 %3").arg(texts.value(c.zkbh), texts.value(c.sybh), table.captions[i]), who);
        }
        continue;
      }
      if (w.stored >= 0) {
        const WbStoredRow& s = table.stored[w.stored];
        for (int i : changed) {
          const QVariant now = s.values.value(i);
          if (wbUnchanged(now, fieldText[i], fieldDecimals[i])) continue;
          // Stored anew since the table was made: the user decides.
          if (!wbUnchanged(now, fieldBase[i], fieldDecimals[i])) {
            const QString name = table.fields[i].toUpper();
            if (t == 0 || (name != QLatin1String("ZKBH") && name != QLatin1String("SYBH")))
              plan.summary.conflicts << QStringLiteral("%1-%2 %3：表格中%4，数据库中%5")
                                            .arg(texts.value(c.zkbh), texts.value(c.sybh), table.captions[i],
                                                 fieldText[i].isEmpty() ? QStringLiteral("(空)") : fieldText[i],
                                                 now.isNull() ? QStringLiteral("(空)")
                                                              : SummaryDisplayText(now, fieldDecimals[i]));
            if (!overwrite) continue;
          }
          w.fields << i;
        }
        if (w.fields.isEmpty()) continue;
      } else {
        // A summary row the table showed and another program deleted since:
        // whether the user's edits bring it back is the user's to decide.
        if (t == 0 && o >= 0) {
          plan.summary.conflicts
              << QStringLiteral("%1-%2 整行(已从汇总表中删除)").arg(texts.value(c.zkbh), texts.value(c.sybh));
          if (!overwrite) {
            kept = true;
            continue;
          }
          restored = true;
        }
        // A specimen without its consolidation row gets one only for a value
        // typed in, or with the summary row of a row added.
        const bool added = !rowWrites.isEmpty() && rowWrites.first().table == 0 && rowWrites.first().stored < 0;
        if (t == 1 && !(added && c.second)) {
          bool typed = false;
          for (int i = 0; i < n; ++i) {
            const QString name = table.fields[i].toUpper();
            if (name != QLatin1String("ZKBH") && name != QLatin1String("SYBH") && !fieldText[i].trimmed().isEmpty())
              typed = true;
          }
          if (!typed) continue;
        }
        for (int i = 0; i < n; ++i) w.fields << i;
      }
      for (int i : w.fields) {
        const QString& text = fieldText[i];
        QVariant v = text.isEmpty() ? QVariant() : QVariant(text);
        // A number column takes numbers only: a text there would read as 0
        // in every index computed from it.
        if ((isDepth[i] || table.numeric.value(i)) && !text.trimmed().isEmpty()) {
          double d = 0;
          if (!text::parseNumber(text, &d) || !text::isFiniteNumber(d)) {
            plan.error =
                isDepth[i] ? QStringLiteral("第%1行的取样深度【%2】不是数字，汇总表没有入库。").arg(r + label).arg(text)
                           : QStringLiteral("第%1行%2-%3的【%4】【%5】不是数字，汇总表没有入库。\n请改正后再入库。")
                                 .arg(r + label)
                                 .arg(texts.value(c.zkbh), texts.value(c.sybh), table.captions[i], text);
            return plan;
          }
          v = d;
        }
        w.values << v;
        const QString name = table.fields[i].toUpper();
        if (t == 0 && wbFormulaInputs().contains(name) && (w.stored >= 0 || !v.isNull())) w.recompute = true;
        if (w.stored >= 0 && (t == 0 || (name != QLatin1String("ZKBH") && name != QLatin1String("SYBH"))))
          ++plan.summary.cells;
      }
      rowWrites << w;
    }
    if (o < 0 || restored) ++plan.summary.added;
    for (WbWrite& w : rowWrites) {
      w.edited = edited;
      if (w.recompute) ++plan.summary.recomputed;
      plan.writes << w;
    }
  }
  if (!plan.changedRows.isEmpty()) {
    constexpr int kListed = 10;
    QStringList listed = plan.changedRows.mid(0, kListed);
    if (plan.changedRows.size() > kListed) listed << QStringLiteral("……");
    plan.error =
        QStringLiteral(
            "生成表格之后，下列修改过的单元格所在的行在数据库中已被改变，表格中的修改是对改变之前的数据所做的：\n%1\n\n"
            "汇总表没有入库。表格中的修改仍保留在表格中，没有重新读取；"
            "请记下这些修改，用【重新生成】显示数据库中的数据后再修改入库。")
            .arg(listed.join(QLatin1Char('\n')));
    return plan;
  }
  // The signature: every write with the stored row it goes to.
  QStringList sig;
  for (const auto& d : plan.deletions) {
    const WbStoredRow& gone = c.tables[d.first].stored[d.second];
    sig << QStringLiteral("D%1:%2:%3").arg(d.first).arg(gone.rowid).arg(gone.version);
  }
  for (const WbWrite& w : plan.writes) {
    const WbStoredRow* onto = w.stored >= 0 ? &c.tables[w.table].stored[w.stored] : nullptr;
    QStringList parts{QStringLiteral("W%1:%2:%3:%4")
                          .arg(w.table)
                          .arg(w.row)
                          .arg(onto ? onto->rowid : -1)
                          .arg(onto ? onto->version : 0)};
    for (int k = 0; k < w.fields.size(); ++k)
      parts << QString::number(w.fields[k]) + QLatin1Char('=') + wbValueText(w.values[k]);
    sig << parts.join(QLatin1Char(','));
  }
  sig << plan.summary.conflicts;
  plan.signature = sig.join(QLatin1Char('\n'));
  return plan;
}

// The derived indices of one row computed anew by the builder's formulas:
// those reading a value written (or computed here) run, in their order; a
// column the user edited keeps the user's value; one whose condition fails
// is emptied rather than left stale (the liquid-plastic difference keeps the
// value of the limits test then). A versioned row takes this program's mark
// with each of these writes too (ExecuteMarked), so that a later refusal
// still tells who changed it.
bool wbRecompute(CADODataBase& db, qint64 rowid, QSet<QString> changed, const QSet<QString>& edited, QString* error) {
  QSet<QString> emptied;
  const QVariantList params{rowid};
  for (const summary::IndexFormula& f : summary::IndexFormulas()) {
    const QString target = f.target.toUpper();
    if (edited.contains(target)) continue;
    bool reads = false;
    for (const QString& i : f.inputs) reads = reads || changed.contains(i.toUpper());
    if (!reads) continue;
    if (target != QLatin1String("SYSXZS") && !emptied.contains(target)) {
      emptied.insert(target);
      if (!db.ExecuteMarked(QStringLiteral("UPDATE ShiYangHZ SET %1 = NULL WHERE rowid = ?").arg(sqlIdentifier(f.target)),
                            params)) {
        *error = db.GetLastError();
        return false;
      }
    }
    if (!db.ExecuteMarked(summary::IndexRowStatement(f), params)) {
      *error = db.GetLastError();
      return false;
    }
    changed.insert(target);
  }
  return true;
}

}  // namespace

SummaryRowRead SummaryRowsRead::Of(const QString& zkbh, const QString& sybh) const {
  SummaryRowRead out = bySpecimen.value(wbSpecimenKey(zkbh, sybh));
  out.read = read;
  return out;
}

SummaryRowsRead ReadSummaryRowVersions(CADODataBase& db, int projectId) {
  SummaryRowsRead out;
  const QString tables[2] = {QStringLiteral("ShiYangHZ"), QStringLiteral("ShiYangHZ2")};
  // Taken before the rows are read: a commit of another program between the
  // two shows as a newer data version, never as one the rows already hold.
  out.dataVersion = db.DataVersion();
  out.ownChanges = db.handle() ? sqlite3_total_changes64(db.handle()) : -1;
  for (int t = 0; t < 2; ++t) {
    if (!wbKeepsVersion(db, tables[t])) return {};
    CADORecordset rs(&db);
    // The first row of a specimen is the one the write-back takes for it.
    if (!rs.Open(
            QStringLiteral("SELECT rowid, ZKBH, SYBH, ROWVER FROM %1 WHERE GCSY = ? ORDER BY rowid").arg(tables[t]),
            {projectId}))
      return {};
    for (; !rs.IsEOF(); rs.MoveNext()) {
      SummaryRowRead& row =
          out.bySpecimen[wbSpecimenKey(rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString())];
      if (row.rowid[t] != 0) continue;
      row.rowid[t] = rs.GetFieldValue(0).toLongLong();
      row.version[t] = rs.GetFieldValue(3).toLongLong();
    }
  }
  out.read = true;
  return out;
}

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
  WbContext c{db, projectId, rows, options, {}, {}, -1, -1, -1, false, false, {}, {}};
  for (int k = 0; k < columns.size(); ++k)
    if (columns[k].shown) {
      c.shown << columns[k];
      const QString caption = options.captions.value(k);
      c.captions << (caption.isEmpty() ? columns[k].key : caption);
    }
  for (int j = 0; j < c.shown.size(); ++j) {
    const QString name = c.shown[j].key.toUpper();
    if (name == QLatin1String("ZKBH") && c.zkbh < 0) c.zkbh = j;
    if (name == QLatin1String("SYBH") && c.sybh < 0) c.sybh = j;
    if (name == QLatin1String("SYDSD")) c.depth = j;
    c.second = c.second || targetOf(c.shown[j]) == 1;
    c.methodShown = c.methodShown || (targetOf(c.shown[j]) == 1 && name == QLatin1String("JSYFF"));
  }
  // The fields of each table, by their canonical names; a later column of the
  // same key wins. Without consolidation columns the consolidation rows still
  // follow their specimen's key (renamed or deleted with it).
  c.tables[0].name = QStringLiteral("ShiYangHZ");
  c.tables[1].name = QStringLiteral("ShiYangHZ2");
  for (int t = 0; t < 2; ++t) {
    WbTable& table = c.tables[t];
    QStringList existing;
    QSet<QString> numeric;
    QString error;
    if (!wbFieldNames(db, table.name, &existing, &numeric, &error)) return fail(error);
    table.versioned = wbKeepsVersion(db, table.name);
    table.slot.fill(-1, c.shown.size());
    for (int j = 0; j < c.shown.size(); ++j) {
      const int target = targetOf(c.shown[j]);
      if (target != t && target != 2) continue;
      if (t == 1 && !c.second && target != 2) continue;
      QString field;
      for (const QString& f : existing)
        if (f.compare(c.shown[j].key, Qt::CaseInsensitive) == 0) field = f;
      if (field.isEmpty() || field.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0)
        return fail(QStringLiteral("汇总表%1中没有字段【%2】，无法入库。请修改模板！").arg(table.name, c.shown[j].key));
      qsizetype at = table.fields.indexOf(field);
      if (at < 0) {
        table.fields << field;
        table.captions << QString();
        table.numeric << numeric.contains(field);
        at = table.fields.size() - 1;
      }
      table.captions[at] = c.captions[j];
      table.slot[j] = static_cast<int>(at);
    }
  }

  // The user is asked against a plan made outside the transaction; inside it
  // the plan is made again, and when the stored rows moved meanwhile the
  // user is asked again rather than shown a question that no longer holds.
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    WbPlan asked = wbMakePlan(c, false);
    if (!asked.error.isEmpty()) return fail(asked.error);
    bool overwrite = false;
    if (!asked.summary.conflicts.isEmpty() && options.overwriteConflicts) {
      overwrite = options.overwriteConflicts(asked.summary.conflicts);
      if (overwrite) {
        asked = wbMakePlan(c, true);
        if (!asked.error.isEmpty()) return fail(asked.error);
      }
    }
    if (asked.writes.isEmpty() && asked.deletions.isEmpty()) {
      if (message)
        *message = asked.summary.conflicts.isEmpty() || overwrite ? kStoreSummaryUnchanged : kStoreSummaryKept;
      return true;
    }
    if (options.confirm && !options.confirm(asked.summary)) {
      if (message) message->clear();
      return false;
    }
    if (!db.BeginTransaction())
      return fail(wbFailure(db, db.GetLastErrorCode(), QStringLiteral("入库发生错误!\n") + db.GetLastError()));
    auto rollback = [&db, &fail](const QString& text) {
      db.RollbackTransaction();
      return fail(text);
    };
    const WbPlan plan = wbMakePlan(c, overwrite);
    if (!plan.error.isEmpty()) return rollback(plan.error);
    if (plan.signature != asked.signature) {
      db.RollbackTransaction();
      continue;
    }
    QString insertSql[2];
    for (int t = 0; t < 2; ++t) {
      QStringList names{QStringLiteral("GCSY")}, marks{QStringLiteral("?")};
      for (const QString& f : c.tables[t].fields) names << sqlIdentifier(f), marks << QStringLiteral("?");
      if (c.tables[t].versioned) names << QLatin1String(kRowVersionColumn), marks << QStringLiteral("?");
      insertSql[t] = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(c.tables[t].name, names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    }
    auto failedWrite = [&](int row, int table, const QString& error) {
      const QString text = table == 0 ? QStringLiteral("第%1行入库发生错误!汇总表没有入库。\n%2")
                                      : QStringLiteral("第%1行汇总表(固结)入库发生错误!汇总表没有入库。\n%2");
      return rollback(wbFailure(db, db.GetLastErrorCode(), text.arg(row + options.firstRowLabel).arg(error)));
    };
    for (const auto& d : plan.deletions) {
      const WbTable& table = c.tables[d.first];
      const WbStoredRow& gone = table.stored[d.second];
      QString error;
      if (!db.Execute(
              QStringLiteral("DELETE FROM %1 WHERE rowid = ?%2").arg(table.name, table.versioned ? kAsRead : QString()),
              table.versioned ? QVariantList{gone.rowid, gone.version} : QVariantList{gone.rowid}) ||
          !UnmarkSummaryRow(db, projectId, table.name, gone.zkbh, gone.sybh, &error))
        return rollback(wbFailure(db, db.GetLastErrorCode(), QStringLiteral("入库发生错误!\n") + db.GetLastError()));
    }
    QVector<qint64> newConsolidation;  // rows of ShiYangHZ2 this store adds
    SummaryEditMarker marker(db, projectId);
    int next = 0;
    for (int r = 0; r < rows.size(); ++r) {
      for (; next < plan.writes.size() && plan.writes[next].row == r; ++next) {
        const WbWrite& w = plan.writes[next];
        const WbTable& table = c.tables[w.table];
        qint64 rowid = 0;
        QSet<QString> written;
        for (int i : w.fields) written.insert(table.fields[i].toUpper());
        if (w.stored >= 0) {
          const WbStoredRow& onto = table.stored[w.stored];
          rowid = onto.rowid;
          QStringList sets;
          for (int i : w.fields) sets << sqlIdentifier(table.fields[i]) + QStringLiteral(" = ?");
          QVariantList values = w.values;
          // The row as read, and this program's mark in its new version.
          values << rowid;
          if (table.versioned) values << onto.version;
          if (!db.ExecuteMarked(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?%3")
                                    .arg(table.name, sets.join(QStringLiteral(", ")), table.versioned ? kAsRead : QString()),
                                values))
            return failedWrite(r, w.table, db.GetLastError());
          if (db.GetRecordsAffected() != 1) return failedWrite(r, w.table, QStringLiteral("该行已被改变或删除"));
        } else {
          QVariantList values = QVariantList{projectId} + w.values;
          // A new row's version starts anywhere, never at that of a deleted row whose rowid it may take;
          // raised once more, it takes this program's mark as every row the program writes.
          if (table.versioned)
            values << ((static_cast<qint64>(QRandomGenerator::global()->bounded(quint32(1) << 30)) + 1) << 20);
          if (!db.Execute(insertSql[w.table], values)) return failedWrite(r, w.table, db.GetLastError());
          rowid = db.GetLastInsertId();
          if (table.versioned &&
              !db.ExecuteMarked(QStringLiteral("UPDATE %1 SET %2 = %2 WHERE rowid = ?")
                                    .arg(table.name, QLatin1String(kRowVersionColumn)),
                                {rowid}))
            return failedWrite(r, w.table, db.GetLastError());
          if (w.table == 1 && !c.methodShown) newConsolidation << rowid;
        }
        QString error;
        // What the user wrote is marked as the technician's, so that a regeneration tells it from the forms' results.
        QStringList columns;
        for (int k = 0; k < w.fields.size(); ++k)
          if (!w.values[k].isNull()) columns << table.fields[w.fields[k]];
        if (!marker.Mark(table.name, rows[r].value(c.zkbh), rows[r].value(c.sybh), columns, &error))
          return failedWrite(r, w.table, error);
        if (w.recompute && !wbRecompute(db, rowid, written, w.edited, &error))
          return failedWrite(r, w.table, error);
      }
      if (options.rowStored) options.rowStored();
    }
    // A new consolidation row takes the specimen's consolidation method.
    for (qint64 rowid : newConsolidation)
      if (!db.Execute(QStringLiteral(
                          "UPDATE ShiYangHZ2 SET JSYFF = (SELECT GJ_SYFF FROM GuJie WHERE GuJie.GCSY = ShiYangHZ2.GCSY "
                          "AND GuJie.ZKBH = ShiYangHZ2.ZKBH AND GuJie.SYBH = ShiYangHZ2.SYBH) WHERE rowid = ?"),
                      {rowid}))
        return rollback(wbFailure(db, db.GetLastErrorCode(), QStringLiteral("入库发生错误!\n") + db.GetLastError()));
    if (!db.CommitTransaction())
      return rollback(wbFailure(db, db.GetLastErrorCode(), QStringLiteral("入库发生错误!\n") + db.GetLastError()));
    if (message) *message = kStoreSummaryDone;
    return true;
  }
  return fail(QStringLiteral("汇总表在询问期间一直被其它程序修改，汇总表没有入库。请稍后再试。"));
}
