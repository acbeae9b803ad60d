/*
 * Builds the statistics table by reading the specimen rows of the project, sorting them by
 * stratum, loading them into the table model and having the layer statistics insert result rows
 * among them. FillStatisticsTable drives it all: it finds the columns by key, reads every row into
 * memory, and only then clears and refills the model. The statistics leave their layers and
 * samples in the columns, and the note functions and IsRejectedValue read them from there, so
 * these make sense only after a fill. In-situ columns are left out of the row query and handed to
 * a separate step once the specimen statistics are done. The remaining functions word the messages
 * for strata, columns or specimens that came out without results.
 */
#include "mero/summary/StatisticsTable.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <vector>

#include "common/SpecimenOrder.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/RecordReader.h"
#include "mero/summary/StratumStatistics.h"
#include "mero/summary/TableModelStatistics.h"
#include "platform/ui/MessageBox.h"

namespace {

// The specimens of the summary with their specimen row and consolidation
// part; a specimen without consolidation results reads empty there, one
// without specimen row (added in the summary table) has no layer number.
const RecordTableQuery kStatisticsQuery = {
    "TongJi", "ShiYangHZ",
    "ShiYangHZ LEFT JOIN ShiYang ON ShiYang.GCSY = ShiYangHZ.GCSY AND ShiYang.ZKBH = ShiYangHZ.ZKBH AND "
    "ShiYang.SYBH = ShiYangHZ.SYBH LEFT JOIN ShiYangHZ2 ON ShiYangHZ2.GCSY = ShiYangHZ.GCSY AND "
    "ShiYangHZ2.ZKBH = ShiYangHZ.ZKBH AND ShiYangHZ2.SYBH = ShiYangHZ.SYBH",
    "", "ShiYangHZ.ZKBH, ShiYangHZ.SYBH", u"物理力学指标统计表数据出错!", nullptr, nullptr};

// The kind serves as index into the inSitu and valueColumns arrays of StatisticsTableRoles, so it
// must stay below kInSituKinds.
struct KindKey {
  const char* key;
  int kind;
};
// Corrected standard penetration and light dynamic penetration keep the
// names by which their standard values take the penetration factor.
constexpr KindKey kKindKeys[] = {{"TJ_JTQC", 0},   {"TJ_JTFS", 1},    {"TJ_JTPS", 2},     {"TJ_JTRF", 3},
                                 {"TJ_BGJS", 4},   {"BGXJS", 5},      {"N10", 6},         {"TJ_DTZX", 7},
                                 {"TJ_DTZXXZ", 8}, {"TJ_DTCZX", 9},   {"TJ_DTCZXXZ", 10}, {"TJ_BSHBS", 11},
                                 {"TJ_BSZBS", 12}};

// Model columns count from 1, which leaves -1 free for "not found". With a repeated key the first
// column wins.
int findKey(const CTableModel& model, const char* key) {
  for (int c = 1; c <= model.m_nColumns; ++c)
    if (const CTableColumn* col = model.Column(c); col && col->m_strKey.compare(QLatin1String(key), Qt::CaseInsensitive) == 0)
      return c;
  return -1;
}

// The value column a definition names: "table.column" of the kind's own
// table, or a bare column name. InSituStatement checks it against the schema.
QString valueColumnOf(const QString& definition, int kind) {
  const QString text = definition.trimmed();
  // "T.N10" gives "N10" when T is the table of the kind, and an empty text when it is another
  // table; a bare "N10" passes as it stands.
  const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
  if (dot < 0) return text;
  if (text.left(dot).compare(InSituTable(kind), Qt::CaseInsensitive) != 0) return QString();
  return text.mid(dot + 1);
}

// The names travel as one JSON text bound to a single parameter, which json_each unpacks in the
// query. The SQL so stays the same for one point or a hundred, and no name needs quoting.
QByteArray boreholesJson(const QStringList& boreholes) {
  QJsonArray list;
  for (const QString& b : boreholes) list.append(b);
  return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

QString columnText(sqlite3_stmt* stmt, int i, int decimals) {
  switch (sqlite3_column_type(stmt, i)) {
    case SQLITE_NULL: return QString();
    case SQLITE_FLOAT:
    case SQLITE_INTEGER:
      // With 2 decimals a stored 3.14159 becomes "3.14". A negative count means no fixed number of
      // places, so the number then takes the text path below.
      if (decimals >= 0) return QString::number(sqlite3_column_double(stmt, i), 'f', decimals);
      [[fallthrough]];
    default: {
      // The text is fetched before its byte count, since the fetch may convert the value and
      // change its length. SQLite owns the buffer, hence the copy into a QString.
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
      return FormatDecimals(t ? QString::fromUtf8(t, sqlite3_column_bytes(stmt, i)) : QString(), decimals);
    }
  }
}

void deleteSourceRows(CTableModel* model) {
  // Goes from the bottom up, so that a deletion does not shift the rows still to be looked at.
  for (int r = model->m_nRows - 1; r >= 0; --r) {
    // Source rows carry the tag -1 and result rows their item type. A row past the end of the tags
    // counts as a source row.
    if (model->m_rowKinds.value(r, -1) != -1) continue;
    model->DeleteRows(r, 1);
    // The tag leaves with its row; otherwise the tags below would belong to the wrong rows.
    if (r < model->m_rowKinds.size()) model->m_rowKinds.remove(r);
  }
}


// The names of the gross-error tests by their option value; the specimens
// each can judge are those the test itself takes (CTuCeng::GrossErrorLimitsOf).
struct GrossErrorTest {
  int method;
  const char16_t* name;
};
constexpr GrossErrorTest kGrossErrorTests[] = {
    {1, u"戈罗伯斯(Grubbs)法"}, {2, u"狄克逊(Dixon)法"}, {3, u"肖维勒(Chauvenet)法"}, {4, u"n倍标准差法"}};

// Picks the shown columns whose samples come from the specimen rows. A role that the template
// lacks is -1 and cannot equal c, which starts at 1.
bool isStatisticsValueColumn(const CTableColumn* col, int c, const StatisticsTableRoles& roles) {
  return col && col->m_nKept && c != roles.layer && c != roles.item && c != roles.specimen && c != roles.depth &&
         InSituKindOfKey(col->m_strKey) < 0;
}

QString columnName(const CTableColumn& col) {
  return col.m_strCaption.isEmpty() ? col.m_strKey : col.m_strCaption.simplified();
}

// Whether a column reads the quick shear's c or φ of the summary.
bool readsQuickShear(const CTableColumn& col) {
  // The definition is upper-cased first because SQL names may be written in either case.
  const QString sql = col.m_strSql.toUpper();
  return sql.contains(QLatin1String("ZJKJNJL")) || sql.contains(QLatin1String("ZJKJMCJ"));
}

// The strata (as the layer column reads them) of the specimens with
// consolidated quick shear results; none when they cannot be read.
QStringList consolidatedShearStrata(ReadOnlyDatabase& rows, const QString& layerExpression, int decimals,
                                    const StatisticsFill& fill) {
  // The line break before the closing bracket matters: if the template's expression ends in a "--"
  // comment, the bracket would otherwise become part of that comment.
  QString sql =
      QStringLiteral("SELECT DISTINCT (") + layerExpression + QStringLiteral("\n) FROM ") +
      QString::fromLatin1(kStatisticsQuery.from) +
      QStringLiteral(" WHERE ShiYangHZ.GCSY = ?1 AND (ShiYangHZ.ZJGKNJL IS NOT NULL OR ShiYangHZ.ZJGKMCJ IS NOT NULL)");
  if (!fill.boreholes.isEmpty()) sql += QStringLiteral(" AND ShiYangHZ.ZKBH IN (SELECT value FROM json_each(?2))");
  const QByteArray text = sql.toUtf8();
  sqlite3_stmt* stmt = nullptr;
  QStringList out;
  if (sqlite3_prepare_v2(rows.handle(), text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return out;
  }
  sqlite3_bind_int64(stmt, 1, fill.projectId);
  // Bound as SQLITE_STATIC, so SQLite reads this buffer while stepping; it has to live until the
  // statement is finalized.
  const QByteArray json = boreholesJson(fill.boreholes);
  if (!fill.boreholes.isEmpty())
    sqlite3_bind_text(stmt, 2, json.constData(), static_cast<int>(json.size()), SQLITE_STATIC);
  QString why;
  rows.StepRows(stmt, [&](sqlite3_stmt* step) {
    // Formatted with the decimals of the layer column, because ConsolidatedShearNote compares
    // these texts exactly with the layer names of the table.
    const QString layer = columnText(step, 0, decimals).trimmed();
    // DISTINCT works on the raw values, so 3.001 and 3.002 can still both arrive as "3.00"; the
    // list takes such a text once.
    if (!layer.isEmpty() && !out.contains(layer)) out << layer;
  }, &why);
  sqlite3_finalize(stmt);
  return out;
}

}  // namespace

int InSituKindOfKey(const QString& key) {
  for (const KindKey& k : kKindKeys)
    if (key.compare(QLatin1String(k.key), Qt::CaseInsensitive) == 0) return k.kind;
  return -1;
}

StatisticsTableRoles FindStatisticsRoles(const CTableModel& model) {
  StatisticsTableRoles r;
  r.layer = findKey(model, "TJ_TCBH");
  r.item = findKey(model, "TJ_XMMC");
  r.specimen = findKey(model, "TJ_TYBH");
  r.depth = findKey(model, "TJ_QYSD");
  // The array starts out as zeros, and 0 would pass for a column in the test for -1 in
  // FillStatisticsTable.
  r.inSitu.fill(-1);
  for (int c = 1; c <= model.m_nColumns; ++c) {
    const CTableColumn* col = model.Column(c);
    const int kind = col ? InSituKindOfKey(col->m_strKey) : -1;
    if (kind < 0) continue;
    // If two columns share a kind, the later one replaces the earlier, unlike findKey, which keeps
    // the first.
    r.inSitu[kind] = c;
    r.valueColumns[kind] = valueColumnOf(col->m_strSql, kind);
  }
  return r;
}

QString StatisticsReadMessage() { return QStringLiteral("物理力学指标统计表数据出错!"); }

// An empty list gives an empty text, which FillStatisticsTable drops when it joins the notes.
QString DepthNote(const QStringList& strata) {
  if (strata.isEmpty()) return QString();
  return QStringLiteral("没有读到地层的深度(无勘察分层资料),与深度相关的标准值按该层试样的平均深度计算: ") +
         strata.join(QStringLiteral("; "));
}

bool FillStatisticsTable(CTableModel* model, ReadOnlyDatabase& rows, CADODataBase* db, const StatisticsFill& fill,
                         QString* error, QString* note) {
  // Nothing in the model changes until the rows are completely read, which is why each return of
  // false below can leave it as it was. The error and note pointers may be null, and *note is
  // written only on the way to success.
  const StatisticsTableRoles roles = FindStatisticsRoles(*model);
  if (roles.layer < 0 || roles.item < 0) {
    if (error) *error = StatisticsReadMessage() + QStringLiteral("\n统计模板缺少[层号]或[统计项目]列");
    return false;
  }
  const int n = model->m_nColumns;
  // What each column reads: the columns of the table's own rows that are
  // shown, and the layer and specimen columns that the statistics need.
  ColumnReads reads(n);
  for (int c = 1; c <= n; ++c) {
    const CTableColumn* col = model->Column(c);
    if (!col || InSituKindOfKey(col->m_strKey) >= 0) continue;
    // A hidden column costs no read, except the two that group the rows and name the samples.
    if (col->m_nKept == 0 && c != roles.layer && c != roles.specimen) continue;
    // The item column has no source of its own: the result rows write their item names there.
    if (c == roles.item || col->m_strSql.trimmed().isEmpty()) continue;
    QString why;
    if (!reads.Add(rows, kStatisticsQuery, c, *col, &why)) {
      if (error) *error = StatisticsReadMessage() + QLatin1Char('\n') + why;
      return false;
    }
  }
  // A negative position means that the layer column reads nothing. The query is then skipped, the
  // table comes out empty, and EmptyStatisticsText names the template as the cause.
  const int layerAt = reads.ResultOf(roles.layer);
  const int specimenAt = reads.ResultOf(roles.specimen);
  std::vector<QStringList> read;
  int total = 0;            // summary rows of the project (and the chosen points)
  QStringList unlayered;    // those without layer number, by specimen
  if (layerAt >= 0) {
    QStringList cols;
    // Result column i is expression i, so the same index finds its decimals and, through ResultOf,
    // its table column.
    for (const QString& e : reads.expressions) cols << QStringLiteral("(") + e + QStringLiteral("\n)");
    QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                  QString::fromLatin1(kStatisticsQuery.from) + QStringLiteral(" WHERE ShiYangHZ.GCSY = ?1");
    if (!fill.boreholes.isEmpty()) sql += QStringLiteral(" AND ShiYangHZ.ZKBH IN (SELECT value FROM json_each(?2))");
    // This settles the order inside a stratum; the stable sort further down regroups the rows by
    // layer without disturbing it.
    sql += QStringLiteral(" ORDER BY ") + SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(", ") +
           QString::fromLatin1(kStatisticsQuery.order);
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(rows.handle(), text.constData(), static_cast<int>(text.size()), &stmt, nullptr) != SQLITE_OK) {
      if (error) *error = StatisticsReadMessage() + QLatin1Char('\n') + rows.LastError();
      sqlite3_finalize(stmt);
      return false;
    }
    sqlite3_bind_int64(stmt, 1, fill.projectId);
    const QByteArray json = boreholesJson(fill.boreholes);
    if (!fill.boreholes.isEmpty()) sqlite3_bind_text(stmt, 2, json.constData(), static_cast<int>(json.size()), SQLITE_STATIC);
    QString why;
    const bool done = rows.StepRows(stmt, [&](sqlite3_stmt* step) {
      QStringList row;
      for (int i = 0; i < static_cast<int>(reads.expressions.size()); ++i)
        row << columnText(step, i, reads.decimals[static_cast<size_t>(i)]);
      // A specimen without layer number belongs to no stratum.
      ++total;
      if (!row.at(layerAt).trimmed().isEmpty()) read.push_back(std::move(row));
      else unlayered << (specimenAt >= 0 ? row.at(specimenAt) : QString());
    }, &why);
    sqlite3_finalize(stmt);
    // Half the specimens make no statistics: the table stays as it was.
    if (!done) {
      // A read that was stopped gets the text for stopped statements in place of the one StepRows
      // gave.
      if (rows.LastStop() != ReadOnlyDatabase::NotStopped) why = StoppedStatementText(rows, *model);
      if (error) *error = StatisticsReadMessage() + QLatin1Char('\n') + why;
      return false;
    }
  }
  // Strata in layer order (3, 3-1, 4 ...), the specimens of a stratum in
  // borehole and depth order; equal orders of different texts stay apart.
  std::stable_sort(read.begin(), read.end(), [layerAt](const QStringList& a, const QStringList& b) {
    // Without the comparison of the texts, two different layer texts of equal order could
    // alternate row by row. The row walk opens a new block at each change of the key, so one
    // stratum would then get several blocks.
    const int order = CTableModel::CompareLayers(a.at(layerAt), b.at(layerAt));
    return order != 0 ? order < 0 : a.at(layerAt) < b.at(layerAt);
  });

  ClearAllColumns(*model);
  for (int c = 1; c <= n; ++c) {
    CTableColumn* col = model->Column(c);
    const int at = reads.ResultOf(c);
    // Columns that read nothing get an empty text per row. Every column thereby holds as many
    // cells as the model has rows, which the later insertions rely on.
    for (const QStringList& row : read) col->AddValue(at >= 0 ? row.at(at) : QString(), 0);
  }
  model->m_nRows = static_cast<int>(read.size());
  // All rows start as source rows; the result rows inserted later bring their own tags.
  model->m_rowKinds = QVector<qint32>(model->m_nRows, -1);
  model->m_nLayerColumn = roles.layer;
  // With the key column set, the samples are named by specimen, and IsRejectedValue can find a
  // single value again.
  model->m_nKeyColumn = roles.specimen;

  StratumSource strata;
  strata.db = db;
  strata.projectId = fill.projectId;
  strata.boreholes = fill.boreholes;
  QStringList depthNotes;
  // Has to precede the notes, which look at the evaluated layers. It also inserts the result rows,
  // so m_nRows is larger afterwards.
  TableRowLayerStatistics(*model, roles.layer, roles.item, -1, fill.options, roles.depth, -1, strata, &depthNotes);
  // What the statistics could not give, and why, goes with the note, and
  // line by line below the table (stratum by stratum, naming the columns).
  QStringList notes{DepthNote(depthNotes), LeftOutNote(*model, roles, fill.options)};
  QStringList lines{DepthNote(depthNotes)};
  lines << LeftOutNoteLines(*model, roles, fill.options);
  bool quickShear = false;
  // Looks for a shown quick shear column first, so that the extra query runs only for tables that
  // have one.
  for (int c = 1; c <= n; ++c)
    if (const CTableColumn* col = model->Column(c); col && col->m_nKept && readsQuickShear(*col)) quickShear = true;
  if (quickShear && layerAt >= 0) {
    notes << ConsolidatedShearNote(*model, consolidatedShearStrata(rows, reads.expressions.at(layerAt),
                                                                   reads.decimals[static_cast<size_t>(layerAt)], fill));
    lines << notes.last();
  }
  // The note functions return an empty text when they have nothing to say, which would leave stray
  // separators in the joined note.
  notes.removeAll(QString());
  if (note) *note = notes.join(QStringLiteral("；"));

  if (std::any_of(roles.inSitu.begin(), roles.inSitu.end(), [](int c) { return c != -1; })) {
    InSituSource source;
    // Copies only the shared base part, so both steps use the same database, project and
    // boreholes.
    static_cast<StratumSource&>(source) = strata;
    source.toleranceMm = fill.toleranceMm;
    source.valueColumns = roles.valueColumns;
    // A kind that cannot be read has said so; the rows before it stay.
    InSituLayerStatistics(*model, roles.layer, roles.item, -1, roles.inSitu, fill.options, roles.specimen, -1, source);
  }
  // The samples were taken from the source rows, so these can go only after the statistics are in
  // place.
  if (fill.hideRawData) deleteSourceRows(model);
  // An empty table opens empty and says why; specimens left out are named.
  if (model->m_nRows == 0) AfxMessageBox(EmptyStatisticsText(layerAt >= 0, total, fill.boreholes), MB_ICONEXCLAMATION);
  // When every specimen lacks a layer number, read is empty and the message for the empty table
  // already says so; this note is for the mixed case.
  if (!read.empty() && !unlayered.isEmpty()) {
    const QString left = UnlayeredNote(unlayered);
    lines << left;
    if (note) *note = note->isEmpty() ? left : *note + QStringLiteral("；") + left;
  }
  lines.removeAll(QString());
  model->m_notes = lines;
  return true;
}

// The order of the tests matters. Without a layer column no row is counted, so testing the count
// first would blame the summary instead of the template. The last text is reached when rows were
// counted but none had a layer number.
QString EmptyStatisticsText(bool layerRead, int summaryRows, const QStringList& boreholes) {
  if (!layerRead)
    return QStringLiteral(
        "统计模板的[层号]列没有数据来源,不能按地层统计,物理力学指标统计表是空的!\n请检查统计表模板!");
  if (summaryRows == 0 && !boreholes.isEmpty())
    return QStringLiteral("所选勘探点【%1】的试样在土工试验汇总表中没有数据,物理力学指标统计表是空的!")
        .arg(boreholes.join(QLatin1Char(',')));
  if (summaryRows == 0)
    return QStringLiteral("本工程的土工试验汇总表中没有数据,物理力学指标统计表是空的!\n请先生成土工试验汇总表!");
  return QStringLiteral("土工试验汇总表中的%1个试样都没有层号,不能按地层统计,物理力学指标统计表是空的!\n"
                        "请在【土工试验主模块】中填写试样的层号后再生成统计表。")
      .arg(summaryRows);
}

// The count covers all specimens, the list at most eight keys. Ten keyed specimens give eight
// names and an ellipsis. Blank keys are counted but cannot be named, so three specimens with one
// blank key give two names and an ellipsis too.
QString UnlayeredNote(const QStringList& specimens) {
  constexpr int kListed = 8;
  QStringList named;
  for (const QString& s : specimens)
    if (!s.trimmed().isEmpty() && named.size() < kListed) named << s.trimmed();
  QString text = QStringLiteral("%1个试样没有层号,没有参加统计").arg(specimens.size());
  if (!named.isEmpty())
    text += QStringLiteral(": ") + named.join(QStringLiteral("、")) +
            (specimens.size() > named.size() ? QStringLiteral("……") : QString());
  return text;
}


namespace {
// What the gross-error test left without values: one part per stratum and
// cause naming its columns, and the hint on the option for few specimens.
struct LeftOutParts {
  QStringList parts;
  QString hint;
};

// Works from the layers of the last fill: a layer that has samples but not m_nValid 1 went without
// statistics. The cause is worked out afterwards from the sample count and the limits of the
// chosen test, so the options passed in must be those of that fill.
LeftOutParts leftOutParts(const CTableModel& model, const StatisticsTableRoles& roles, const CStatOptions& o) {
  // Stays null when the chosen method is not in the list; such a layer gets the general wording
  // without a test name.
  const GrossErrorTest* test = nullptr;
  for (const GrossErrorTest& t : kGrossErrorTests)
    if (t.method == o.nRejectMethod) test = &t;
  const CTuCeng::SampleLimits limits = CTuCeng::GrossErrorLimitsOf(o.nRejectMethod);
  // Stratum → cause → columns, strata in table order.
  QStringList strata;
  QHash<QString, QStringList> causes;
  QHash<QString, QStringList> columnsOf;
  bool tooFew = false;
  for (int c = 1; c <= model.m_nColumns; ++c) {
    const CTableColumn* col = model.Column(c);
    if (!isStatisticsValueColumn(col, c, roles)) continue;
    for (const CTuCeng& layer : StatisticsOf(*col).m_layers) {
      if (layer.m_nValid == 1 || layer.m_arrSamples.isEmpty()) continue;
      double sum = 0.0;
      for (const CQuYang& s : layer.m_arrSamples) sum += s.m_dValue;
      // The same bounds as in EvaluateLayer, which withholds statistics from such a column. If one
      // changes, the other must follow, or empty columns would be reported as left out.
      if (sum >= 0.0 && sum <= 1e-5) continue;  // nothing measured
      const int n = static_cast<int>(layer.m_arrSamples.size());
      QString cause;
      // The three cases with a test are told apart by count. With limits of 3 and 10, for
      // instance, 2 samples are too few and 12 too many; 5 were enough at the start, so the
      // rejections must have left too few. An upper limit of 0 means there is none.
      if (test && n < limits.fewest) {
        cause =
            QStringLiteral("只有%1个试样,%2至少要%3个").arg(n).arg(QString::fromUtf16(test->name)).arg(limits.fewest);
        tooFew = true;
      } else if (test && limits.most > 0 && n > limits.most) {
        cause = QStringLiteral("有%1个试样,%2最多判别%3个").arg(n).arg(QString::fromUtf16(test->name)).arg(limits.most);
      } else if (test) {
        cause =
            QStringLiteral("%1剔除粗差后参加统计的试样不足%2个").arg(QString::fromUtf16(test->name)).arg(limits.fewest);
        tooFew = true;
      } else {
        cause = QStringLiteral("%1个试样没有得出统计值").arg(n);
      }
      if (!strata.contains(layer.m_strName)) strata << layer.m_strName;
      // The null character keeps stratum and cause from running together, so different pairs
      // cannot share a key.
      const QString key = layer.m_strName + QChar(0) + cause;
      if (!causes[layer.m_strName].contains(cause)) causes[layer.m_strName] << cause;
      columnsOf[key] << columnName(*col);
    }
  }
  LeftOutParts out;
  for (const QString& stratum : strata)
    for (const QString& cause : causes.value(stratum))
      out.parts << QStringLiteral("%1层 %2(%3)")
                       .arg(stratum, columnsOf.value(stratum + QChar(0) + cause).join(QStringLiteral("、")), cause);
  // The hint is about small samples only. It is not given for too many samples, nor when the
  // option is already on.
  if (!out.parts.isEmpty() && tooFew && o.bFewSamples != 1)
    out.hint = QStringLiteral("勾选\"取样个数小于6,只统计个数,最大值,最小值,平均值...\"时,试样少的层也统计这几项");
  return out;
}

const QString kLeftOutHeading = QStringLiteral("以下各层的指标没有统计值:");
}  // namespace

QString LeftOutNote(const CTableModel& model, const StatisticsTableRoles& roles, const CStatOptions& o) {
  // Both note forms draw on the same collected parts, so the joined text and the lines under the
  // table agree.
  const LeftOutParts left = leftOutParts(model, roles, o);
  if (left.parts.isEmpty()) return QString();
  QString text = kLeftOutHeading + QLatin1Char(' ') + left.parts.join(QStringLiteral("; "));
  if (!left.hint.isEmpty()) text += QStringLiteral("。") + left.hint;
  return text;
}

QStringList LeftOutNoteLines(const CTableModel& model, const StatisticsTableRoles& roles, const CStatOptions& o) {
  const LeftOutParts left = leftOutParts(model, roles, o);
  if (left.parts.isEmpty()) return {};
  QStringList lines{kLeftOutHeading};
  for (const QString& part : left.parts) lines << QStringLiteral("    ") + part;
  if (!left.hint.isEmpty()) lines << left.hint;
  return lines;
}

// Checks every shown quick shear column against each listed stratum. A stratum is named when the
// column has no layer of exactly that name with samples in it.
QString ConsolidatedShearNote(const CTableModel& model, const QStringList& consolidated) {
  if (consolidated.isEmpty()) return QString();
  QStringList columns, strata;
  for (int c = 1; c <= model.m_nColumns; ++c) {
    const CTableColumn* col = model.Column(c);
    if (!col || !col->m_nKept || !readsQuickShear(*col)) continue;
    bool named = false;
    for (const QString& stratum : consolidated) {
      bool hasValues = false;
      for (const CTuCeng& layer : StatisticsOf(*col).m_layers)
        if (layer.m_strName == stratum && !layer.m_arrSamples.isEmpty()) hasValues = true;
      if (hasValues) continue;
      if (!strata.contains(stratum)) strata << stratum;
      named = true;
    }
    if (named) columns << columnName(*col);
  }
  if (strata.isEmpty()) return QString();
  // The two-argument arg fills both places in one pass, so a percent sign inside a column caption
  // is not taken for a placeholder.
  return QStringLiteral("%1列只统计快剪成果; %2层只有固结快剪成果,这些列没有统计值")
      .arg(columns.join(QStringLiteral("、")), strata.join(QStringLiteral("、")));
}

bool IsRejectedValue(const CTableModel& model, int column, const QString& stratum, const QString& specimen) {
  const CTableColumn* col = model.Column(column);
  if (!col) return false;
  for (const CTuCeng& layer : StatisticsOf(*col).m_layers) {
    // The marks count only for a layer with valid statistics; a layer without them reports nothing
    // as rejected.
    if (layer.m_strName != stratum || layer.m_nValid != 1 || layer.m_arrSamples.isEmpty()) continue;
    for (const CQuYang& s : layer.m_arrSamples)
      if (s.m_strName == specimen && s.m_nJoin == 0) return true;
  }
  return false;
}
