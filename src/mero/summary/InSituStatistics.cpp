/*
 * Computes statistics of field test readings per stratum and writes them into the rows of a table
 * model. InSituStatement joins the readings of one kind to the strata they lie in, and walkKind
 * runs it and reports the rows and the end of a stratum to two callbacks. InSituStatistics keeps
 * only running sums between those calls, while InSituLayerStatistics stores the samples in the
 * column's layers and has them evaluated before writing. Both rely on the statement's sort order,
 * and both either overwrite a stratum's existing block of rows or insert a new one across the
 * columns.
 */
#include "mero/summary/InSituStatistics.h"

#include <QVariant>
#include <QVariantList>
#include <cmath>
#include <functional>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/TableModelStatistics.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kOpenFailed = QStringLiteral("打开[静探、动探、标贯、原位波速]数据出错!");

// Pieces of SQL for one kind of test. The depth column is the lower end of a segment, so depth
// minus length gives its upper end.
struct KindSql {
  const char* table;
  const char* depth;
  const char* length;  // segment length column, or nullptr for a point
  const char* conditions;
};

// The last return takes whatever is above 11 and the first whatever is below 4, negative numbers
// included, so callers check the range beforehand. The %1 in the third entry must be filled with
// dynamicType before the text is used.
KindSql kindSql(int kind) {
  if (kind <= 3) return {"z_y_JingTan", "JTDSD", "JTCD", "X.CY <> 0"};
  if (kind <= 5) return {"z_y_BiaoGuan", "BGDSD", "BGYZCD", "X.CY <> 0 AND X.BGYZCD > 0.0"};
  if (kind <= 10) return {"z_y_DongTan", "DTDSD", "DTCD", "X.DTLX = %1 AND X.CY <> 0 AND X.DTJS > 0 AND X.DTCD > 0.0"};
  if (kind == 11) return {"z_y_BoSu", "BSSD", nullptr, "X.BSSHB <> 0 AND X.BSHBS > 0.0"};
  return {"z_y_BoSu", "BSSD", nullptr, "X.BSSZB <> 0 AND X.BSZBS > 0.0"};
}

// Kind 6 gives 1, kinds 7 and 8 give 2, kinds 9 and 10 give 3.
int dynamicType(int kind) { return kind == 6 ? 1 : kind <= 8 ? 2 : 3; }

// Column names cannot be bound as parameters, so this lookup decides whether one may be spliced
// into a statement. SQLite ignores case in column names, and so does the comparison. A query that
// fails counts as a missing column.
bool tableHasColumn(CADODataBase* db, const QString& table, const QString& column) {
  if (!db || column.isEmpty()) return false;
  CADORecordset rs;
  if (!rs.Open(db, QStringLiteral("SELECT name FROM pragma_table_info(?)"), {table})) return false;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
    if (rs.GetString(QStringLiteral("name")).compare(column, Qt::CaseInsensitive) == 0) return true;
  return false;
}

QString valueText(const QVariant& v) {
  if (!v.isValid() || v.isNull()) return QString();
  bool ok = false;
  const double d = v.toDouble(&ok);
  // A text such as 12.50 also converts to a number, so the type check is needed to keep it as
  // stored; just real numeric values are reformatted.
  if (ok && v.typeId() != QMetaType::QString) return text::shortestText(d);
  return v.toString().trimmed();
}

// One kind's rows, stratum by stratum: `row(key, name, value, depth)` for
// every row, `finish(key, name)` after the last row of each stratum.
bool walkKind(const InSituSource& src, int kind, const std::function<void(const QString&, const QString&, const QString&, double, bool)>& row,
              const std::function<void(const QString&, const QString&)>& finish) {
  const QString sql = InSituStatement(src.db, kind, src.valueColumns[kind], src.boreholes.size());
  CADORecordset rs;
  // Millimetres become metres, and the trip through three decimals drops the noise of the
  // multiplication: 50 gives 0.05.
  const double t = QString::asprintf("%0.3f", src.toleranceMm * 0.001).toDouble();
  // The order follows the placeholders in InSituStatement: project, tolerance at the stratum's
  // bottom, tolerance at its top, then the boreholes of the IN list.
  QVariantList params{src.projectId, t, t};
  for (const QString& b : src.boreholes) params << b;
  // An empty statement means a kind out of range or a value column the table does not have; it is
  // reported like a failed query.
  if (sql.isEmpty() || !rs.Open(src.db, sql, params)) {
    AfxMessageBox(kOpenFailed);
    return false;
  }
  QString previous, name;
  bool any = false;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
    const QString key = rs.GetFieldValue(0).toString();
    const bool first = !any || key != previous;
    // A change of key closes the stratum before it. This has to happen before name is overwritten,
    // since finish needs the name of the stratum that ended.
    if (any && key != previous) finish(previous, name);
    name = rs.GetFieldValue(1).toString();
    // The detour through float rounds the depth to single precision, so 12.3 arrives as about
    // 12.3000002.
    const double depth = static_cast<double>(static_cast<float>(rs.GetFieldValue(3).toDouble()));
    row(key, name, valueText(rs.GetFieldValue(2)), depth, first);
    previous = key;
    any = true;
  }
  // The loop closes a stratum only when another follows, so the last one is closed here. Without
  // rows, finish is not called and the walk still succeeds.
  if (any) finish(previous, name);
  return true;
}

// m_rowKinds runs parallel to the rows but may be shorter. It is first padded with -1 up to
// m_nRows, so that the new tag lands beside its own row: with 3 tags for 5 rows, two are added.
void insertTag(CTableModel& model, int row, int tag) {
  while (model.m_rowKinds.size() < model.m_nRows) model.m_rowKinds.append(-1);
  model.m_rowKinds.insert(qMin(row, static_cast<int>(model.m_rowKinds.size())), tag);
}

// A negative flag accepts a layer whatever its m_nFlag; otherwise the flag must match. Returns -1
// when no layer fits.
int firstLayer(const CTableColumn& c, const QString& name, int flag) {
  const QVector<CTuCeng>& layers = StatisticsOf(c).m_layers;
  for (int i = 0; i < layers.size(); ++i)
    if (layers[i].m_strName == name && (flag < 0 || layers[i].m_nFlag == flag)) return i;
  return -1;
}

}  // namespace

QString InSituTable(int kind) { return kind < 0 || kind >= kInSituKinds ? QString() : QString::fromLatin1(kindSql(kind).table); }

QString InSituStatement(CADODataBase* db, int kind, const QString& valueColumn, int boreholes) {
  if (kind < 0 || kind >= kInSituKinds) return QString();
  const KindSql k = kindSql(kind);
  // The value column is spliced into the statement: it must be a column of the table.
  if (!tableHasColumn(db, QString::fromLatin1(k.table), valueColumn)) return QString();
  const QString depth = QStringLiteral("X.") + QLatin1String(k.depth);
  QString conditions = QString::fromLatin1(k.conditions);
  // Filled in before the conditions go into the larger statement, because the arg call there
  // replaces its markers in one pass and would leave a %1 inside an argument untouched.
  if (kind >= 6 && kind <= 10) conditions = conditions.arg(dynamicType(kind));
  const QString top = k.length ? depth + QStringLiteral(" - X.") + QLatin1String(k.length) : depth;
  // A segment must lie within the stratum, with some slack at both ends. For a stratum from 6 to
  // 10 m and a tolerance of 0.05, a segment from 9.75 to 10.04 is taken and one from 9.8 to 10.1
  // is not. The 0.0001 absorbs rounding. A point exactly on the boundary of two strata yields a
  // row for both.
  QString sql = QStringLiteral(
                    "SELECT CAST(TC.TCZCBH AS TEXT) || '-' || CAST(TC.TCYCBH AS TEXT), TC.TCMC, X.\"%1\", %2 "
                    "FROM %3 X, z_g_TuCeng TC WHERE TC.GCSY = ? AND %4 AND TC.GCSY = X.GCSY AND TC.ZKBH = X.ZKBH "
                    "AND %2 <= TC.TCCDSD + ? + 0.0001 AND %5 >= TC.TCCDSD - TC.TCHD - ? - 0.0001")
                    .arg(valueColumn, depth, QLatin1String(k.table), conditions, top);
  // A count of 0 leaves the filter out, so the project's boreholes all take part.
  if (boreholes > 0) {
    QStringList marks;
    for (int i = 0; i < boreholes; ++i) marks << QStringLiteral("?");
    sql += QStringLiteral(" AND TC.ZKBH IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  // The first two sort terms keep the rows of a stratum together across boreholes. walkKind
  // depends on this: scattered rows would end the same stratum several times.
  return sql + QStringLiteral(" ORDER BY TC.TCZCBH, TC.TCYCBH, TC.ZKBH");
}

// Of the label columns, L receives the layer number, M the item name and N the stratum name. A
// kind whose column is -1 is skipped. Returns 0 once a kind cannot be read; what earlier kinds
// have written stays in the model.
int InSituStatistics(CTableModel& model, int L, int M, int N, const std::array<int, kInSituKinds>& kindColumns,
                     const InSituSource& source) {
  RunningSums sums;
  for (int i = 0; i < kInSituKinds; ++i) {
    const int target = kindColumns[i];
    if (target == -1) continue;
    sums.Reset();
    const bool ok = walkKind(
        source, i,
        [&](const QString&, const QString&, const QString& value, double, bool) {
          if (!value.isEmpty()) sums.Add(text::parseLeadingNumber(value));
        },
        [&](const QString& key, const QString& name) {
          int found = 0;
          const int r = model.FindLayerRow(key, &found);
          // A stratum whose values were all empty has a count of 0 and gets no rows.
          if (std::trunc(sums.n) > 0 && sums.sumSq > 0) {
            const QString layer = SubLayerNumber(key);
            // j is the row offset and moves on for checked items only, while e stays the index in
            // the full list. With items 0 and 3 checked, they go to rows r and r + 1. An existing
            // block is overwritten by position, so it must have been laid out with the same
            // checked items.
            int j = 0;
            for (int e = 0; e < g_StatItems.size(); ++e) {
              const CStatItem& item = g_StatItems[e];
              if (item.bChecked != 1) continue;
              if (!found) insertTag(model, r + j, item.nType);
              // When the block is new, a cell goes into every existing column, blank if need be;
              // otherwise the columns would differ in length and their rows no longer line up.
              for (int c = 1; c <= model.m_nColumns; ++c) {
                CTableColumn* column = model.Column(c);
                if (!column) continue;
                if (!found && c == M)
                  column->InsertValue(r + j, item.strName);
                else if (!found && c == L)
                  column->InsertValue(r + j, layer);
                else if (!found && c == N)
                  column->InsertValue(r + j, name);
                else if (c == target)
                  WriteStatisticsItem(model, c, e, r + j, sums, found);
                else if (!found)
                  column->InsertValue(r + j, QString());
              }
              ++j;
            }
            // Raised only after the whole block is in, because insertTag pads up to m_nRows and
            // would add surplus tags if it grew earlier.
            if (!found) model.m_nRows += j;
          }
          // The sums are shared by both callbacks, and the next stratum's first row follows
          // straight after this.
          sums.Reset();
        });
    if (!ok) return 0;
  }
  return 1;
}

// Works like InSituStatistics but keeps the samples, so that a layer can be evaluated as a whole.
// The same return values apply, and samples gathered before a failure remain in their layers.
int InSituLayerStatistics(CTableModel& model, int L, int M, int N, const std::array<int, kInSituKinds>& kindColumns,
                          const CStatOptions& o, int B, int A, const InSituSource& source) {
  for (int i = 0; i < kInSituKinds; ++i) {
    const int target = kindColumns[i];
    CTableColumn* targetColumn = model.Column(target);
    if (target == -1 || !targetColumn) continue;
    const bool ok = walkKind(
        source, i,
        [&](const QString& key, const QString&, const QString& value, double depth, bool first) {
          const QString layer = SubLayerNumber(key);
          // The layer is made ready once per stratum, even if its values turn out to be empty. An
          // existing one keeps its samples and only has flag 1 turned to 0, the flag the
          // evaluation and the output below look for.
          if (first) {
            const int found = firstLayer(*targetColumn, layer, -1);
            if (found < 0) {
              CTuCeng t(layer, 0);
              t.SetDepth(StratumMidDepth(layer, source));
              StatisticsOf(*targetColumn).m_layers.append(t);
            } else if (StatisticsOf(*targetColumn).m_layers[found].m_nFlag == 1) {
              StatisticsOf(*targetColumn).m_layers[found].m_nFlag = 0;
            }
          }
          if (value.isEmpty()) return;
          const int at = firstLayer(*targetColumn, layer, -1);
          if (at < 0) return;
          CQuYang s;
          s.SetName(targetColumn->m_strSql);
          s.SetDepth(depth);
          s.SetValue(text::parseLeadingNumber(value));
          StatisticsOf(*targetColumn).m_layers[at].m_arrSamples.append(s);
        },
        [&](const QString& key, const QString& name) {
          int found = 0;
          const int r = model.FindLayerRow(key, &found);
          const QString layer = SubLayerNumber(key);
          // Must come before the rows are written, since they show the results. It covers each
          // kept column holding this layer, not just the target.
          EvaluateInSituLayers(model, layer, o);
          int j = 0;
          for (int e = 0; e < g_StatItemsNew.size(); ++e) {
            const CStatItem& item = g_StatItemsNew[e];
            if (item.bChecked != 1) continue;
            if (!found) insertTag(model, r + j, item.nType);
            for (int c = 1; c <= model.m_nColumns; ++c) {
              CTableColumn* column = model.Column(c);
              if (!column) continue;
              // Columns not kept take no labels or results, but still need the blank cell to stay
              // as long as the others.
              if (!column->m_nKept) {
                if (!found) column->InsertValue(r + j, QString());
              } else if (!found && c == M) {
                column->InsertValue(r + j, item.strName);
              } else if (!found && c == A) {
                column->InsertValue(r + j, AgeSymbolMarkup(StatisticsOf(*column).m_strLabel));
              } else if (!found && c == L) {
                column->InsertValue(r + j, layer);
              } else if (!found && c == N) {
                column->InsertValue(r + j, name);
              } else if (!found && c == B) {
                column->InsertValue(r + j, QString());
              } else if (c == target) {
                // A layer without samples leaves a blank in a new block and the old text in an
                // existing one.
                const int at = firstLayer(*column, layer, 0);
                if (at >= 0 && !StatisticsOf(*column).m_layers[at].m_arrSamples.isEmpty())
                  WriteLayerItem(model, c, e, r + j, StatisticsOf(*column).m_layers[at], found);
                else if (!found)
                  column->InsertValue(r + j, QString());
              } else if (!found) {
                column->InsertValue(r + j, QString());
              }
            }
            ++j;
          }
          if (!found) model.m_nRows += j;
        });
    if (!ok) return 0;
  }
  return 1;
}

void EvaluateInSituLayers(CTableModel& model, const QString& layer, const CStatOptions& o) {
  for (int c = 1; c <= model.m_nColumns; ++c) {
    CTableColumn* column = model.Column(c);
    if (!column || !column->m_nKept || StatisticsOf(*column).m_layers.isEmpty()) continue;
    for (CTuCeng& t : StatisticsOf(*column).m_layers) {
      if (t.m_strName != layer || t.m_nFlag != 0 || t.m_arrSamples.isEmpty()) continue;
      // The layer's depth is settled before the evaluation, which can relate the values to depth.
      SettleLayerDepth(t);
      EvaluateLayer(t, o, column->m_nKind, column->m_strKey, LayerSource::InSitu, false);
      // One layer per column is evaluated: the first with this name, flag 0 and at least one
      // sample.
      break;
    }
  }
}
