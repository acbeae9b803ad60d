/*
 * Rebuilds a project's results summary from its tests and tells which values a rebuild changes.
 * FillSummaryRows deletes and refills the project's rows, restarts the marks, then runs the copy
 * steps and the index statements; NormalizeSummaryGrading afterwards evens out the grading
 * fractions and fills the shown groups. Snapshots read before and after feed CompareSummaries, and
 * StaleSummaryResults runs that whole path in a transaction it rolls back. SummaryColumnNames and
 * StaleSummaryLines put the differences into words. The marks have to be read before
 * FillSummaryRows, which starts them afresh.
 */
#include "common/SummaryRebuild.h"

#include <QSet>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "common/GradingGroups.h"
#include "common/SummaryEdits.h"
#include "common/SummarySteps.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace {

void setRebuildError(QString* error, const QString& text) {
  if (error) *error = text;
}

// A stored number, or false for no value, an empty or a non-numeric text.
bool rebuildNumber(const QVariant& v, double* out) {
  return text::numberFromValue(v, out) && text::isFiniteNumber(*out);
}

// The number 0 and a text of blanks are values here; only null, invalid and the empty text are
// not.
bool rebuildEmpty(const QVariant& v) {
  return v.isNull() || !v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty());
}

bool runRebuild(CADODataBase& db, const QString& sql, const QVariantList& params, const QString& step, QString* error) {
  if (db.Execute(sql, params)) return true;
  setRebuildError(error, step + QLatin1Char('\n') + db.GetLastError());
  return false;
}

// TABLE.COLUMN of every column a copy step fills from a test's results.
const QSet<QString>& copiedColumns() {
  // Built once, on first use. The names are upper-cased, so a lookup must upper-case its table and
  // column as well.
  static const QSet<QString> columns = [] {
    QSet<QString> out;
    for (const summary::CopyStep& step : summary::CopySteps())
      for (const auto& c : step.columns) out.insert(step.target.toUpper() + QLatin1Char('.') + c.first.toUpper());
    return out;
  }();
  return columns;
}

}  // namespace

bool ReadSummarySnapshot(CADODataBase& db, int projectId, SummarySnapshot* out, QString* error) {
  out->clear();
  for (const QString& table : {QStringLiteral("ShiYangHZ"), QStringLiteral("ShiYangHZ2")}) {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT * FROM %1 WHERE GCSY = ? ORDER BY rowid").arg(table), {projectId})) {
      setRebuildError(error, QStringLiteral("打不开成果汇总表") + QLatin1Char('\n') + rs.GetLastError());
      return false;
    }
    const QStringList names = rs.GetFieldNames();
    for (; !rs.IsEOF(); rs.MoveNext()) {
      SummaryRowValues row;
      row.table = table;
      row.zkbh = rs.GetString(QStringLiteral("ZKBH"));
      row.sybh = rs.GetString(QStringLiteral("SYBH"));
      for (int i = 0; i < names.size(); ++i) {
        const QString name = names[i].toUpper();
        // These columns say which row it is or which version, not a result, so they must not turn
        // up as differences. The name is upper-cased before the test, so kRowVersionColumn matches
        // only if it is written in upper case.
        if (name == QLatin1String("GCSY") || name == QLatin1String("ZKBH") || name == QLatin1String("SYBH") ||
            name == QLatin1String(kRowVersionColumn))
          continue;
        row.columns << names[i];
        row.values << rs.GetFieldValue(i);
      }
      const QString key = table + QChar(0) + NoCaseSpecimenKey(row.zkbh, row.sybh);
      // Rows come in rowid order, so of two whose specimens differ only in the case of ASCII
      // letters the one with the lower rowid is kept.
      if (!out->contains(key)) out->insert(key, row);
    }
  }
  return true;
}

// Numbers are compared with a relative tolerance: at 1000 a difference up to 0.000001 is none, so
// 1000 and 1000.0000005 are the same. Near zero the tolerance shrinks with the values, so 0 and
// 1e-12 differ. An empty value equals only another empty one, never 0.
bool SameSummaryValue(const QVariant& a, const QVariant& b) {
  if (rebuildEmpty(a) || rebuildEmpty(b)) return rebuildEmpty(a) && rebuildEmpty(b);
  double x = 0, y = 0;
  if (rebuildNumber(a, &x) && rebuildNumber(b, &y))
    return x == y || std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
  return a.toString() == b.toString();
}

QVector<SummaryLoss> CompareSummaries(const SummarySnapshot& before, const SummarySnapshot& after,
                                      const SummaryEditMarks& edits) {
  QVector<SummaryLoss> losses;
  QList<QString> keys = before.keys();
  // Sorting makes the order of the losses the same on each run: by table, then by folded specimen.
  // ShiYangHZ comes before ShiYangHZ2 because the zero character after the table name sorts before
  // the 2.
  std::sort(keys.begin(), keys.end());
  for (const QString& key : keys) {
    const SummaryRowValues& old = before[key];
    const auto now = after.constFind(key);
    for (int i = 0; i < old.columns.size(); ++i) {
      // Only a value that was there can be lost; one the rebuild adds where there was none is not
      // reported.
      if (rebuildEmpty(old.values[i])) continue;
      QVariant rebuilt;
      // When the row or the column is gone, rebuilt stays empty (indexOf gives -1, for which value
      // returns a default QVariant), and the old value counts as lost.
      if (now != after.constEnd()) rebuilt = now->values.value(now->columns.indexOf(old.columns[i]));
      if (!SameSummaryValue(old.values[i], rebuilt))
        losses.append({old.zkbh, old.sybh, old.table, old.columns[i], old.values[i], rebuilt,
                       edits.Edited(old.table, old.columns[i], old.zkbh, old.sybh), edits.known});
    }
  }
  return losses;
}

// Opens no transaction of its own: when a step fails, the rows deleted and filled up to then stay
// that way unless the caller rolls back.
bool FillSummaryRows(CADODataBase& db, int projectId, const std::function<void(const QString&)>& progress,
                     QString* error) {
  const auto say = [&progress](const QString& text) {
    if (progress) progress(text);
  };
  const QString start = QStringLiteral("正在生成成果汇总表......");
  say(start);
  for (const QString& table : {QStringLiteral("ShiYangHZ"), QStringLiteral("ShiYangHZ2")}) {
    if (!runRebuild(db, summary::DeleteStatement(table), {projectId}, start, error) ||
        !runRebuild(db, summary::InsertKeysStatement(table), {projectId}, start, error))
      return false;
  }
  // Every value is the forms' now: no mark of the technician's stays, and
  // what is written back from now on is marked.
  if (!StartSummaryEdits(db, projectId, false, error)) return false;
  for (const summary::CopyStep& step : summary::CopySteps()) {
    say(step.progress);
    if (!runRebuild(db, summary::CopyStatement(step), summary::CopyParameters(step, projectId), step.progress, error))
      return false;
  }
  const QString indexStep = QStringLiteral("正在计算物理性指标...");
  for (const QString& sql : summary::IndexStatements())
    if (!runRebuild(db, sql, {projectId}, indexStep, error)) return false;
  return true;
}

bool NormalizeSummaryGrading(CADODataBase& db, int projectId, QString* error) {
  CADOTransaction tx(db);
  if (!tx.IsOpen()) {
    setRebuildError(error, db.GetLastError());
    return false;
  }
  const QStringList& groups = summary::GradingColumns();
  CADORecordset rs(&db);
  // Besides the fractions: the first size of a fine-fraction test that found
  // all the soil finer than it (0.075 mm, or 2 mm for a test that took the
  // soil finer than 2 mm), and whether a sieve analysis gave coarser fractions.
  const auto fineBound = [](const char* table, const char* prefix) {
    // A row whose _0075XS is not 0 is asked only for _LJ2HL and can give 2.0; any other is asked
    // only for _LJ0075HL and can give 0.075. A share of 99.99 falls short of 99.995 and gives
    // NULL, which min passes over, so rows giving 2.0 and 0.075 come to 0.075, and no fitting row
    // to NULL.
    return QStringLiteral("(SELECT min(CASE WHEN coalesce(%2_0075XS, 0) <> 0 THEN CASE WHEN %2_LJ2HL >= 99.995 THEN 2.0 END "
                          "ELSE CASE WHEN %2_LJ0075HL >= 99.995 THEN 0.075 END END) FROM %1 f WHERE f.GCSY = h.GCSY AND "
                          "f.ZKBH = h.ZKBH AND f.SYBH = h.SYBH)")
        .arg(QLatin1String(table), QLatin1String(prefix));
  };
  const QString sql = QStringLiteral("SELECT h.rowid AS RID, %1, %2, %3, EXISTS (SELECT 1 FROM KeFenSX s WHERE s.GCSY = h.GCSY AND "
                                     "s.ZKBH = h.ZKBH AND s.SYBH = h.SYBH) FROM ShiYangHZ h WHERE h.GCSY = ?")
                          .arg(groups.join(QLatin1Char(',')), fineBound("KeFenMDJ", "KFMDJ"), fineBound("KeFenYYG", "KFYYG"));
  // The result's columns are the rowid at 0, the fractions from 1, the two bounds and the sieve
  // flag. With 10 fractions the bounds stand at 11 and 12 and the flag at 13; a change to the
  // SELECT list has to keep these offsets.
  const int fineColumn = int(groups.size()) + 1;
  if (!rs.Open(sql, {projectId})) {
    setRebuildError(error, QStringLiteral("打开汇总表出错!"));
    return false;
  }
  // A column name cannot be a bound parameter, so each fraction column has its own UPDATE,
  // prepared when a row first needs it and used again for later rows.
  std::vector<std::unique_ptr<CADOCommand>> updates(static_cast<size_t>(groups.size()));
  QStringList groupSets;
  // The SET list follows the order of GradingGroups, so GroupContents must give one value for each
  // group in that same order, with the rowid bound last.
  for (const summary::GradingGroup& g : summary::GradingGroups()) groupSets << QStringLiteral("%1 = ?").arg(QLatin1String(g.column));
  CADOCommand writeGroups(&db, QStringLiteral("UPDATE ShiYangHZ SET %1 WHERE rowid = ?").arg(groupSets.join(QStringLiteral(", "))));
  auto failed = [&](const CADOCommand& c) {
    setRebuildError(error, QStringLiteral("打开汇总表出错!") + QLatin1Char('\n') + c.GetLastError());
    return false;
  };
  for (int row = 0; row < rs.GetRecordCount(); ++row) {
    double sum = 0, largest = 0;
    int chosen = -1;
    summary::GradingFractions fractions;
    for (int g = 0; g < groups.size(); ++g) {
      double d = 0;
      if (!rebuildNumber(rs.GetValueAt(row, g + 1), &d)) continue;
      if (g < int(fractions.size())) fractions[size_t(g)] = d;
      sum += d;
      // Of equal largest fractions the first column is chosen. A row with no fraction above 0
      // leaves chosen at -1 and is not adjusted.
      if (d > largest) {
        largest = d;
        chosen = g;
      }
    }
    const double difference = 100.0 - sum;
    // Only a small rounding remainder is put on the largest fraction: 30.01, 45.00 and 25.00 sum
    // to 100.01, so 45.00 becomes 44.99. A sum of 99.9 is off by more than 0.02 and stays as it
    // is.
    if (chosen >= 0 && std::fabs(sum - 100.0) > 0.00001 && std::fabs(difference) <= 0.02) {
      auto& update = updates[static_cast<size_t>(chosen)];
      if (!update) update = std::make_unique<CADOCommand>(&db, QStringLiteral("UPDATE ShiYangHZ SET %1 = ? WHERE rowid = ?").arg(groups.at(chosen)));
      update->SetParameters({largest + difference, rs.GetValueAt(row, 0)});
      if (!update->Execute()) return failed(*update);
      fractions[size_t(chosen)] = largest + difference;
    }
    // The groups the summary shows, each from the fractions inside its range.
    std::optional<double> allFinerThan;
    // With a sieve analysis neither bound is used. Otherwise the smaller of the two tests' bounds
    // counts, 0.075 where one gives 2.0 and the other 0.075; with neither, allFinerThan stays
    // unset.
    if (!rs.GetValueAt(row, fineColumn + 2).toBool())
      for (int c : {fineColumn, fineColumn + 1}) {
        double bound = 0;
        if (rebuildNumber(rs.GetValueAt(row, c), &bound)) allFinerThan = std::min(allFinerThan.value_or(bound), bound);
      }
    QVariantList values;
    // A group without content is written as NULL, so that no value from an earlier run stays in
    // it.
    for (const std::optional<double>& g : summary::GroupContents(fractions, allFinerThan)) values << (g ? QVariant(*g) : QVariant());
    values << rs.GetValueAt(row, 0);
    writeGroups.SetParameters(values);
    if (!writeGroups.Execute()) return failed(writeGroups);
  }
  if (!tx.Commit()) {
    setRebuildError(error, db.GetLastError());
    return false;
  }
  return true;
}

// Finds the stale values by a trial rebuild: the summary is really regenerated in the tables,
// read, and rolled back. NormalizeSummaryGrading opens a transaction of its own inside this one,
// so the trial relies on that inner Commit leaving the outer transaction open to be rolled back.
bool StaleSummaryResults(CADODataBase& db, int projectId, QVector<SummaryLoss>* stale, QString* error) {
  stale->clear();
  CADOTransaction tx(db);
  if (!tx.IsOpen()) {
    setRebuildError(error, db.GetLastError());
    return false;
  }
  SummarySnapshot before, after;
  SummaryEditMarks edits;
  if (!ReadSummarySnapshot(db, projectId, &before, error) || !ReadSummaryEditMarks(db, projectId, &edits, error))
    return false;
  // No summary generated here (none at all, one imported whole, or one kept
  // from before the marks): its values cannot be told from the technician's.
  if (before.isEmpty() || !edits.known || edits.imported) return true;
  QString grading;
  if (!FillSummaryRows(db, projectId, {}, error) || !NormalizeSummaryGrading(db, projectId, &grading) ||
      !ReadSummarySnapshot(db, projectId, &after, error))
    return false;
  // By now the rebuilt values are held in after; the rollback brings back the stored rows and the
  // marks FillSummaryRows cleared.
  tx.Rollback();
  // Differences in columns no copy step fills, such as those only the index statements compute,
  // are left out, as are values the technician wrote.
  for (const SummaryLoss& l : CompareSummaries(before, after, edits))
    if (!l.edited && copiedColumns().contains(l.table.toUpper() + QLatin1Char('.') + l.column.toUpper()))
      stale->append(l);
  return true;
}

QHash<QString, SummaryColumnName> SummaryColumnNames(CADODataBase& config) {
  QHash<QString, SummaryColumnName> out;
  // The summary table's own columns name what they show as it heads them;
  // other tables' columns on the same values, then the dictionary, the rest.
  QSet<QString> summaryKeys;
  CADORecordset heads(&config);
  // A query that cannot be opened only leaves its names out; the later sources, and at last the
  // column code in StaleSummaryLines, stand in for them.
  if (heads.Open(QStringLiteral("SELECT BTLIE FROM g_BiaoTou WHERE BTGN = 'HuiZongBiao'")))
    for (; !heads.IsEOF(); heads.MoveNext())
      for (const QString& key : heads.GetFieldValue(0).toString().split(QLatin1Char(','), Qt::SkipEmptyParts))
        summaryKeys.insert(key.trimmed().toUpper());
  CADORecordset defs(&config);
  if (defs.Open(QStringLiteral("SELECT BLGN, BLMC, BLCX, BLXS FROM g_BiaoLie WHERE BLCX LIKE 'ShiYangHZ%' ORDER BY PZBZ")))
    for (; !defs.IsEOF(); defs.MoveNext()) {
      const QString caption = defs.GetFieldValue(1).toString(), source = defs.GetFieldValue(2).toString().trimmed().toUpper();
      // A source with a blank in it is more than a plain TABLE.COLUMN and could not match the keys
      // looked up later.
      if (caption.isEmpty() || source.contains(QLatin1Char(' '))) continue;
      const bool own = summaryKeys.contains(defs.GetFieldValue(0).toString().toUpper());
      // An own column replaces a caption taken earlier from another table's, while another table's
      // never replaces one already there; among those the lowest PZBZ wins.
      if (own || !out.contains(source))
        out.insert(source, {caption, defs.GetFieldValue(3).isNull() ? -1 : defs.GetFieldValue(3).toInt()});
    }
  CADORecordset rs(&config);
  if (rs.Open(QStringLiteral("SELECT ZD_INTABLE, ZD_FIELD, ZD_CAPTION, ZD_POINT FROM ZIDUAN "
                             "WHERE ZD_INTABLE IN ('ShiYangHZ', 'ShiYangHZ2')")))
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString key = rs.GetFieldValue(0).toString().toUpper() + QLatin1Char('.') + rs.GetFieldValue(1).toString().toUpper();
      const QString caption = rs.GetFieldValue(2).toString().simplified();
      if (!caption.isEmpty() && !out.contains(key))
        out.insert(key, {caption, rs.GetFieldValue(3).isNull() ? -1 : rs.GetFieldValue(3).toInt()});
    }
  // A summary column neither names is named as the test's result it copies,
  // so that no bare column code reaches the technician.
  QHash<QString, QHash<QString, QStringList>> unnamed;  // source table → source column → summary keys
  for (const summary::CopyStep& step : summary::CopySteps())
    for (const auto& c : step.columns) {
      // Grouped by source table, so that the dictionary is asked once for each table; one source
      // column may name several summary columns.
      const QString key = step.target.toUpper() + QLatin1Char('.') + c.first.toUpper();
      if (!out.contains(key)) unnamed[step.source.toUpper()][c.second.trimmed().toUpper()] << key;
    }
  for (auto table = unnamed.cbegin(); table != unnamed.cend(); ++table) {
    CADORecordset src(&config);
    if (!src.Open(QStringLiteral("SELECT ZD_FIELD, ZD_CAPTION, ZD_POINT FROM ZIDUAN WHERE upper(ZD_INTABLE) = ?"), {table.key()}))
      continue;
    for (; !src.IsEOF(); src.MoveNext()) {
      const QString caption = src.GetFieldValue(1).toString().simplified();
      if (caption.isEmpty()) continue;
      for (const QString& key : table.value().value(src.GetFieldValue(0).toString().toUpper()))
        if (!out.contains(key)) out.insert(key, {caption, src.GetFieldValue(2).isNull() ? -1 : src.GetFieldValue(2).toInt()});
    }
  }
  return out;
}

QString StaleSummaryLines(const QVector<SummaryLoss>& stale, const QHash<QString, SummaryColumnName>& names, int listed) {
  // A negative decimals means no number of decimals is known; the value is then shown with up to
  // 12 significant digits. A text that is no number is shown as it is.
  const auto shown = [](const QVariant& v, int decimals) {
    if (rebuildEmpty(v)) return QStringLiteral("(空)");
    double d = 0;
    if (!rebuildNumber(v, &d)) return v.toString();
    return decimals >= 0 ? text::formatFixed(d, decimals) : QString::number(d, 'g', 12);
  };
  QStringList lines;
  // At most `listed` lines are written: with 25 values and a limit of 20 there are 20 lines and
  // then one of dots.
  for (int i = 0; i < stale.size() && i < listed; ++i) {
    const SummaryLoss& l = stale[i];
    const SummaryColumnName name = names.value(l.table.toUpper() + QLatin1Char('.') + l.column.toUpper(), {l.column, -1});
    // All five texts go into one arg call, so a % followed by a digit in a specimen or caption is
    // not taken for a place marker.
    lines << QStringLiteral("%1-%2 %3：%4 → %5")
                 .arg(l.zkbh, l.sybh, name.caption, shown(l.stored, name.decimals), shown(l.rebuilt, name.decimals));
  }
  if (stale.size() > listed) lines << QStringLiteral("……");
  return lines.join(QLatin1Char('\n'));
}
