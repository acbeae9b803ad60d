/*
 * Computes the statistics of table columns, either per stratum with outlier tests and regression
 * on depth, or as plain running sums, and writes them as result rows. Both table functions share
 * one walk over the rows: each row is taken in under its stratum key, and when the key changes the
 * finished stratum gets one row per checked item. In the layer variant every column collects
 * samples in a layer, SettleLayerDepth fixes the depth, EvaluateLayer computes the results, and
 * LayerItemText turns them into cell text. The state between the steps lives in the statistics
 * attached to each column, so rows of a stratum must stand together.
 */
#include "mero/summary/StratumStatistics.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <cmath>

#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/TableModelStatistics.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace {

constexpr double kNoStatValue = CTuCeng::kNoValue;
// The depth of a stratum or sample that could not be read.
constexpr double kUnreadDepth = -1.0;

// Leading-digits integer of a text ("12a" 12, "a" 0), as layer numbers are read.
int leadingInt(const QString& text) {
  int i = 0;
  const int size = text.size();
  while (i < size && text[i].isSpace()) ++i;
  bool negative = false;
  // Either sign is consumed here, but only the minus is remembered.
  if (i < size && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+'))) negative = text[i++] == QLatin1Char('-');
  // Stops taking digits once v reaches 100000000, so v is at most 999999999 and fits an int
  // however long the number is.
  long long v = 0;
  while (i < size && text[i].isDigit() && v < 100000000) v = v * 10 + text[i++].digitValue();
  return static_cast<int>(negative ? -v : v);
}

// A negative count of decimals is shown as a whole number.
QString columnFormat(double v, int decimals) { return text::formatFixed(v, decimals < 0 ? 0 : decimals); }

// A result within 1e-5 of the no-value mark counts as missing, as do infinities and NaN from a
// failed division.
bool isStatValue(double v) { return std::fabs(v - kNoStatValue) >= 1e-5 && std::isfinite(v); }

// With existing equal to 1 the cell is overwritten; otherwise a new cell is inserted and the cells
// below move down, so the other columns must get one at the same row.
void putText(CTableColumn* column, int row, const QString& text, int existing) {
  if (existing == 1)
    column->SetValueText(row, text);
  else
    column->InsertValue(row, text);
}

// The model's row tags cover every row, so that result rows can be tagged.
void padRowTags(CTableModel& model) {
  while (model.m_rowKinds.size() < model.m_nRows) model.m_rowKinds.append(-1);
}

void insertRowTag(CTableModel& model, int row, int tag) {
  // Inserting beyond the end of a QVector is not allowed, so a row past the tags is appended.
  if (row > model.m_rowKinds.size()) row = model.m_rowKinds.size();
  model.m_rowKinds.insert(row, tag);
}

QString cellText(const CTableModel& model, int column, int row) {
  QString t;
  if (const CTableColumn* c = model.Column(column)) c->GetValueText(row, t);
  return t;
}

// The first layer of a column with that name and flag (and, when asked,
// samples), or -1.
int findLayer(const CTableColumn& c, const QString& name, int flag, bool needSamples) {
  const QVector<CTuCeng>& layers = StatisticsOf(c).m_layers;
  for (int i = 0; i < layers.size(); ++i) {
    const CTuCeng& t = layers[i];
    if (t.m_strName == name && t.m_nFlag == flag && (!needSamples || !t.m_arrSamples.isEmpty())) return i;
  }
  return -1;
}

// The identity of a sample as operator== sees it (0 and -0 alike).
QByteArray sampleKey(const CQuYang& s) {
  QByteArray key = s.m_strName.toUtf8();
  // The key is compared byte by byte, and 0 and -0 differ in their bits although they are equal as
  // numbers; hence both become plain 0.
  const double d[2] = {s.m_dDepth == 0.0 ? 0.0 : s.m_dDepth, s.m_dValue == 0.0 ? 0.0 : s.m_dValue};
  key.append('\0');
  key.append(reinterpret_cast<const char*>(d), sizeof d);
  return key;
}

// The coefficients are single-precision constants widened to double, which differs slightly from
// writing 1.704 directly. For n = 6 the result is about 0.6957 + 0.1299 = 0.8256.
double correctionT(double n) { return double(1.704f) / std::sqrt(n) + double(4.678f) / (n * n); }

}  // namespace

// ------------------------------------------------------------- texts ---

QString StatisticsItemText(int type, const RunningSums& a, int decimals, int sign) {
  // Everything is derived from count, sum, sum of squares and extremes. The values 10, 12 and 14
  // give a mean of 12, a squared remainder of 440 - 432 = 8, a deviation of 2 and a variation of
  // 0.167. With a sign other than 0 the factor is about 0.749 and the corrected value about 8.99.
  const double n = std::trunc(a.n);
  if (n < 1) return QString();
  const double m = a.sum / n;
  double s = 0.0;
  if (n > 1) {
    double q = a.sumSq - n * m * m;
    // For nearly equal values rounding can push the difference just below zero, and the square
    // root would then be NaN.
    if (q < 0) q = 0;
    s = std::sqrt(q / (n - 1));
  }
  const double d = m == 0.0 ? 0.0 : s / m;
  // Sign 0 moves the corrected value above the mean, any other sign below it.
  const double sigma = sign == 0 ? 1.0 : -1.0;
  const double factor = n > 1 ? 1.0 + sigma * correctionT(n) * d : 1.0;
  const double fk = factor * m;
  // The recommended value is the plain mean when nTjTjz is 0 and the corrected one otherwise. With
  // a single value the factor is 1, so both are the same.
  const double rec = g_Options.nTjTjz == 0 ? m : fk;
  switch (type) {
    case 0: return QString::number(static_cast<long long>(n));
    case 1: return columnFormat(a.max, decimals);
    case 2: return columnFormat(a.min, decimals);
    case 3: return columnFormat(m, decimals);
    case 4: return n > 1 ? text::formatFixed(s, 3) : QString();
    case 5: return n > 1 ? text::formatFixed(d, 3) : QString();
    case 6: return columnFormat(rec, decimals);
    case 7: return n > 1 ? text::formatFixed(factor, 3) : QString();
    case 8: return n > 1 ? columnFormat(fk, decimals) : QString();
    // Halfway between the mean and an extreme: for 10, 12 and 14 this gives 13, and the next case
    // gives 11.
    case 9: return columnFormat((m + a.max) / 2, decimals);
    case 10: return columnFormat((m + a.min) / 2, decimals);
    default: return QString();
  }
}

QString LayerItemText(int type, const CTuCeng& t, int decimals) {
  // Three flags decide what may be shown. m_nValid gates the ordinary figures, while the figures
  // of the regression also need m_nCorrelated and m_nRegCorrelated, so a layer can have a mean and
  // still no formula.
  const bool correlated = t.m_nCorrelated == 1;
  const bool valid = t.m_nValid == 1;
  const bool fit = t.m_nRegCorrelated == 1;
  auto fmt = [&](double v) { return valid && isStatValue(v) ? columnFormat(v, decimals) : QString(); };
  auto fmt3 = [&](double v) { return valid && isStatValue(v) ? text::formatFixed(v, 3) : QString(); };
  const bool spread = t.m_nCount >= 2;
  switch (type) {
    case 0: return valid && t.m_nCount != -1 ? QString::number(t.m_nCount) : QString();
    case 1:
      // A set m_nCorrelated settles the answer even for a layer without valid statistics. "Not
      // correlated" is stated only if a coefficient exists; otherwise the cell stays empty, as
      // nothing was examined.
      if (correlated) return QStringLiteral("相关");
      if (!valid) return QString();
      if (fit) return QStringLiteral("相关");
      return isStatValue(t.m_dCorrCoef) ? QStringLiteral("不相关") : QString();
    case 2: return (correlated || (valid && fit)) && isStatValue(t.m_dCorrCoef) ? text::formatFixed(t.m_dCorrCoef, 4) : QString();
    case 3: return correlated && valid && fit && isStatValue(t.m_dResStdDev) ? text::formatFixed(t.m_dResStdDev, 4) : QString();
    case 4: return correlated && valid && fit ? t.m_strFormula : QString();
    case 5: return fmt(t.m_dMax);
    case 6: return fmt(t.m_dMin);
    case 7: return fmt(t.m_dMean);
    // Fewer than two values have no deviation, and so no correction.
    case 8: return spread ? fmt3(t.m_dStdDev) : QString();
    case 9: return spread ? fmt3(t.m_dVariation) : QString();
    case 10: return fmt(t.m_dRecValue);
    case 11: return spread ? fmt3(t.m_dCorrFactor) : QString();
    case 12:
      if (!(correlated && valid && fit && isStatValue(t.m_dDepth))) return QString();
      // A depth that SettleLayerDepth took from the samples is marked in the text, so the reader
      // can tell it from the stratum's own depth.
      return t.m_nDepthFrom == CTuCeng::DepthOfSamples ? text::formatFixed(t.m_dDepth, 2) + QStringLiteral("(试样平均)")
                                                       : text::formatFixed(t.m_dDepth, 2);
    case 13: return spread ? fmt(t.m_dStdValue) : QString();
    case 14: return fmt(t.m_dUpperMean);
    case 15: return fmt(t.m_dLowerMean);
    default: return QString();
  }
}

void WriteStatisticsItem(CTableModel& model, int c, int entry, int row, const RunningSums& sums, int existing) {
  CTableColumn* column = model.Column(c);
  // An entry outside the global item list writes no cell at all. During insertion that would leave
  // the column one cell short, so entry must come from a loop over this same list.
  if (!column || entry < 0 || entry >= g_StatItems.size()) return;
  putText(column, row, StatisticsItemText(g_StatItems[entry].nType, sums, column->m_nDecimals, column->m_nKind), existing);
}

void WriteLayerItem(CTableModel& model, int c, int entry, int row, const CTuCeng& layer, int existing) {
  CTableColumn* column = model.Column(c);
  if (!column || entry < 0 || entry >= g_StatItemsNew.size()) return;
  putText(column, row, LayerItemText(g_StatItemsNew[entry].nType, layer, column->m_nDecimals), existing);
}

// -------------------------------------------------------- evaluation ---

void EvaluateLayer(CTuCeng& stored, const CStatOptions& o, int sign, const QString& fieldName, LayerSource source,
                   bool statisticsTable) {
  // The tests run on a copy. The results return through CopyFields, and the rejection marks are
  // carried over separately at the end.
  CTuCeng copy;
  copy = stored;
  if (source == LayerSource::TableRows && statisticsTable) {
    // A statistics table's column of zeros (nothing measured) has no statistics.
    double sum = 0.0;
    for (const CQuYang& s : copy.m_arrSamples) sum += s.m_dValue;
    if (sum >= 0.0 && sum <= 1e-5) {
      // With m_nValid at 0 LayerItemText leaves the ordinary figures of this column blank.
      copy.m_nValid = 0;
      stored.CopyFields(copy);
      return;
    }
  }
  // Five samples get only largest, smallest and mean value; six go through the full evaluation.
  // The early return also skips the outlier tests, so no sample is marked.
  if (o.bFewSamples == 1 && copy.m_arrSamples.size() < 6) {
    copy.CalcMinMaxMean();
    stored.CopyFields(copy);
    return;
  }
  // Set when outliers were already removed relative to the regression line; the general tests
  // below must then not judge the same samples again.
  bool alongRegression = false;
  // Without any depth a fit on depth means nothing.
  if (o.nCorrelation == 0 && copy.m_nDepthFrom != CTuCeng::NoDepth) {
    const double a = o.CorrelationLevel();
    // With 0, outliers are judged against the regression, provided it holds. With any other value
    // the correlation is only computed, and the test chosen in nRejectMethod does the rejecting.
    if (o.nRejectCorrelated == 0) {
      if (copy.StatCorrelated(a) == 1) {
        copy.RejectCorrelated(a, LimitMultiple(o.strCorrelatedLimit));
        alongRegression = true;
      }
    } else {
      copy.StatCorrelated(a);
    }
  }
  if (!alongRegression) {
    const double b = o.TestLevel();
    switch (o.nRejectMethod) {
      case 1: copy.RejectGrubbs(b); break;
      case 2: copy.RejectDixon(b); break;
      case 3: copy.RejectChauvenet(); break;
      case 4: copy.RejectNSigma(LimitMultiple(o.strSigmaLimit)); break;
      // Any other method number computes the deviation without rejecting a sample.
      default: copy.CalcDeviation(); break;
    }
    // Turns the fit off for a layer judged by the general tests: LayerItemText then shows no
    // residual deviation, formula or depth. The coefficient still appears if m_nCorrelated is 1.
    copy.m_nRegCorrelated = 0;
  }
  // In-situ layers take their standard value by field name and end here, so no marks are written
  // back to their samples.
  if (source == LayerSource::InSitu) {
    copy.CalcStandardValueByName(sign, fieldName);
    stored.CopyFields(copy);
    return;
  }
  copy.CalcStandardValue(sign);
  stored.CopyFields(copy);
  // The marks of the tests go back to the stored samples: each takes the
  // mark of the first working sample equal to it (name, depth and value).
  QHash<QByteArray, int> first;
  first.reserve(copy.m_arrSamples.size());
  // Runs backwards because insert replaces an existing entry. If samples 2 and 5 are equal, 5 goes
  // in first and 2 overwrites it, leaving the first of the two.
  for (int i = copy.m_arrSamples.size() - 1; i >= 0; --i) first.insert(sampleKey(copy.m_arrSamples[i]), i);
  for (CQuYang& s : stored.m_arrSamples) {
    const auto it = first.constFind(sampleKey(s));
    // The hash only finds the candidate; the mark is taken over after operator== has confirmed it.
    if (it != first.cend() && copy.m_arrSamples[it.value()] == s) s.m_nJoin = copy.m_arrSamples[it.value()].m_nJoin;
  }
}

void SettleLayerDepth(CTuCeng& layer) {
  // The exact comparison works because -1 is stored without rounding. A depth that was read is
  // left alone.
  if (layer.m_dDepth != kUnreadDepth) return;
  double sum = 0.0;
  int n = 0;
  for (const CQuYang& s : layer.m_arrSamples) {
    // Samples without a depth do not count in the mean: depths of 2, -1 and 4 give 3.
    if (s.m_dDepth == kUnreadDepth || !std::isfinite(s.m_dDepth)) continue;
    sum += s.m_dDepth;
    ++n;
  }
  if (n > 0) {
    layer.m_dDepth = sum / n;
    layer.m_nDepthFrom = CTuCeng::DepthOfSamples;
  } else {
    // EvaluateLayer skips the correlation for NoDepth, so this function has to run before it.
    layer.m_nDepthFrom = CTuCeng::NoDepth;
  }
}

void EvaluateTableLayers(CTableModel& model, const QString& key, const CStatOptions& o, int statisticsTable,
                         QStringList* depthNotes) {
  QStringList columns;
  for (int c = 1; c <= model.m_nColumns; ++c) {
    CTableColumn* column = model.Column(c);
    if (!column || !column->m_nKept || StatisticsOf(*column).m_layers.isEmpty()) continue;
    // Columns without samples in this stratum are passed over, and their layer stays unevaluated.
    const int i = findLayer(*column, key, 1, true);
    if (i < 0) continue;
    CTuCeng& layer = StatisticsOf(*column).m_layers[i];
    SettleLayerDepth(layer);
    EvaluateLayer(layer, o, column->m_nKind, column->m_strKey, LayerSource::TableRows, statisticsTable == 1);
    // The stratum is noted only where the estimated depth can have entered a result, that is,
    // where a valid regression was kept.
    if (layer.m_nDepthFrom == CTuCeng::DepthOfSamples && layer.m_nValid == 1 && layer.m_nCorrelated == 1 &&
        layer.m_nRegCorrelated == 1)
      columns << (column->m_strCaption.isEmpty() ? column->m_strKey : column->m_strCaption.simplified());
  }
  if (depthNotes && !columns.isEmpty())
    depthNotes->append(QStringLiteral("%1层(%2)").arg(key, columns.join(QStringLiteral("、"))));
}

// ------------------------------------------------------- table rows ---

namespace {

// The walk of the rows shared by both variants: `finish(key, p)` inserts a
// stratum's result rows at p and returns how many; `read(r, firstOfStratum)`
// takes in row r.
template <typename Finish, typename Read>
void walkRows(CTableModel& model, int K, Finish finish, Read read) {
  // Rows of one key must be adjacent, since each change of key closes a block. For keys A, A, B
  // with two items per block, the walk meets B at row 2, inserts two rows at 0 and moves on to row
  // 4, where B now stands. At row 5 the end closes B with p = 4.
  padRowTags(model);
  int p = 0;
  QString previous;
  for (int r = 0;; ++r) {
    const bool end = r >= model.m_nRows;
    // Past the last row the key is empty, which differs from the last stratum and so closes it.
    // Rows with an empty key at the end get no block, and neither does an empty table.
    const QString key = end ? QString() : cellText(model, K, r);
    bool first = false;
    if (r == 0) {
      previous = key;
      first = true;
    }
    if (key != previous) {
      const int inserted = finish(previous, p);
      // The inserted rows push the current row down, so r and the row count move by the same
      // amount. The finish callback must therefore not change m_nRows itself.
      r += inserted;
      model.m_nRows += inserted;
      p = r;
      first = true;
    }
    // Leaves only after the last stratum has been finished.
    if (end) break;
    read(r, first, key);
    previous = key;
  }
}

// Inserts at p one row per checked item, tagged with the item's type, and
// has `cell(c, column, e, item, row)` fill each column of it; returns the
// rows inserted.
template <typename Cell>
int insertItemRows(CTableModel& model, const QVector<CStatItem>& items, int p, Cell cell) {
  int inserted = 0;
  for (int e = 0; e < items.size(); ++e) {
    const CStatItem& item = items[e];
    if (item.bChecked != 1) continue;
    const int row = p + inserted;
    insertRowTag(model, row, item.nType);
    // The callback has to insert exactly one cell in every column it is given, whatever the
    // column's role; a column left out would be shifted against its neighbours from here on.
    for (int c = 1; c <= model.m_nColumns; ++c)
      if (CTableColumn* column = model.Column(c)) cell(c, column, e, item, row);
    ++inserted;
  }
  return inserted;
}

}  // namespace

int TableRowStatistics(CTableModel& model, int K, int M, int N, int B) {
  // Without a key or item column there is nowhere to write, so the table is left unchanged. The
  // return value is 1 in either case.
  if (K == -1 || M == -1) return 1;
  const bool statTable = model.m_strTableKind == QLatin1String("TongJi");
  walkRows(
      model, K,
      [&](const QString&, int p) {
        const int inserted =
            insertItemRows(model, g_StatItems, p, [&](int c, CTableColumn* column, int e, const CStatItem& item, int row) {
              if (c == M) {
                column->InsertValue(row, item.strName);
              } else if (c == B || c == K || c == N) {
                // The label still belongs to the finished stratum, because finish runs before the
                // first row of the next one is read.
                column->InsertValue(row, StatisticsOf(*column).m_strLabel);
              } else if (StatisticsOf(*column).m_running.n != 0 && column->m_nStatistics &&
                         !(statTable && StatisticsOf(*column).m_running.sumSq <= 1e-5)) {
                WriteStatisticsItem(model, c, e, row, StatisticsOf(*column).m_running, 0);
              } else {
                column->InsertValue(row, QString());
              }
            });
        // Each stratum has to start with empty sums, or it would include the values of the strata
        // above it.
        ResetColumnStatistics(model);
        return inserted;
      },
      [&](int r, bool, const QString&) {
        for (int c = 1; c <= model.m_nColumns; ++c) {
          CTableColumn* column = model.Column(c);
          if (!column) continue;
          QString t;
          quint8 f = 0;
          column->GetValue(r, t, f);
          if (c == K || c == N || c == M || c == B) {
            // Label columns only remember their latest text; their numbers are not summed.
            StatisticsOf(*column).m_strLabel = t;
          } else if (!t.isEmpty() && f != 1 && f != 3) {
            StatisticsOf(*column).m_running.Add(text::parseLeadingNumber(t));
          }
        }
      });
  return 1;
}

int TableRowLayerStatistics(CTableModel& model, int K, int M, int N, const CStatOptions& o, int D, int A,
                            const StratumSource& strata, QStringList* depthNotes) {
  if (K == -1 || M == -1) return 1;
  const int statTable = model.m_strTableKind == QLatin1String("TongJi") ? 1 : 0;
  // The model's specimen-key column (when it has one) names the samples, so
  // that a rejected value can be found again by its stratum and specimen,
  // and is a label column: no statistics of it, empty in the result rows.
  const int S = model.m_nKeyColumn > 0 && model.m_nKeyColumn != K ? model.m_nKeyColumn : -1;
  // Without a key column the samples take their names from the item column.
  const int nameColumn = S != -1 ? S : M;
  walkRows(
      model, K,
      [&](const QString& key, int p) {
        // Evaluation comes before the insertion, as WriteLayerItem only formats results that are
        // already in the layers.
        EvaluateTableLayers(model, key, o, statTable, depthNotes);
        return insertItemRows(
            model, g_StatItemsNew, p, [&](int c, CTableColumn* column, int e, const CStatItem& item, int row) {
              // A hidden column still gets an empty cell, so that its rows stay level with the
              // others.
              if (!column->m_nKept) {
                column->InsertValue(row, QString());
              } else if (c == M) {
                column->InsertValue(row, item.strName);
              } else if (c == A) {
                column->InsertValue(row, AgeSymbolMarkup(StatisticsOf(*column).m_strLabel));
              } else if (c == K || c == N) {
                column->InsertValue(row, StatisticsOf(*column).m_strLabel);
              } else if (c == D || c == S) {
                column->InsertValue(row, QString());
              } else {
                // The search also accepts layers without samples; the test below turns these into
                // an empty cell, just like a missing layer.
                const int i = findLayer(*column, key, 1, false);
                if (i >= 0 && !StatisticsOf(*column).m_layers[i].m_arrSamples.isEmpty())
                  WriteLayerItem(model, c, e, row, StatisticsOf(*column).m_layers[i], 0);
                else
                  column->InsertValue(row, QString());
              }
            });
      },
      [&](int r, bool first, const QString& key) {
        // The stratum's depth is read once for all its columns.
        const double mid = first ? StratumMidDepth(key, strata) : -1.0;
        for (int c = 1; c <= model.m_nColumns; ++c) {
          CTableColumn* column = model.Column(c);
          if (!column || !column->m_nKept) continue;
          QString t;
          quint8 f = 0;
          column->GetValue(r, t, f);
          if (c == K || c == N || c == M || c == A || c == D || c == S) {
            StatisticsOf(*column).m_strLabel = t;
            continue;
          }
          // Each shown value column gets a layer at the start of a stratum, even if all its cells
          // are empty. Otherwise last() would still be the previous stratum and take in foreign
          // values.
          if (first) {
            CTuCeng layer(key, 1);
            layer.SetDepth(mid);
            StatisticsOf(*column).m_layers.append(layer);
          }
          // Empty cells and cells flagged 1 or 3 do not become samples.
          if (!t.isEmpty() && f != 1 && f != 3 && !StatisticsOf(*column).m_layers.isEmpty()) {
            CQuYang s;
            s.SetName(cellText(model, nameColumn, r));
            // Without a depth column each sample gets -1, the mark for an unread depth that
            // SettleLayerDepth skips.
            s.SetDepth(D == -1 ? -1.0 : SampleDepthFromText(cellText(model, D, r)));
            s.SetValue(text::parseLeadingNumber(t));
            StatisticsOf(*column).m_layers.last().m_arrSamples.append(s);
          }
        }
      });
  return 1;
}

void ClearAllColumns(CTableModel& model) {
  for (int c = 1; c <= model.m_nColumns; ++c)
    if (CTableColumn* column = model.Column(c)) column->ClearValues();
}

// ---------------------------------------------------------- helpers ---

double SampleDepthFromText(const QString& text) {
  // Takes the number after the first dash: "2.00-2.30" gives 2.3. A text without a dash gives -1,
  // not its own number.
  const int dash = text.indexOf(QLatin1Char('-'));
  if (dash < 0) return -1.0;
  return text::parseLeadingNumber(text.mid(dash + 1));
}

double StratumMidDepth(const QString& layer, const StratumSource& strata) {
  // Every failure returns -1, which sends SettleLayerDepth to the depths of the samples instead of
  // stopping the fill.
  if (!strata.db || !strata.db->IsOpen()) return -1.0;
  const int dash = layer.indexOf(QLatin1Char('-'));
  // "3-1" becomes main 3 and sub 1, while "4" becomes 4 and 0.
  const int main = leadingInt(dash < 0 ? layer : layer.left(dash));
  const int sub = dash < 0 ? 0 : leadingInt(layer.mid(dash + 1));
  // A row with TCCDSD 8 and TCHD 4 yields 6, and the result is the mean over all matching rows.
  QString sql = QStringLiteral(
      "SELECT AVG(TCCDSD - 0.5 * TCHD) AS D FROM z_g_TuCeng WHERE GCSY = ? AND TCZCBH = ? AND TCYCBH = ?");
  QVariantList params{strata.projectId, main, sub};
  if (!strata.boreholes.isEmpty()) {
    QStringList marks;
    // One placeholder is added per borehole, with its value appended in step, so the marks and
    // parameters stay in the same order.
    for (const QString& b : strata.boreholes) {
      marks << QStringLiteral("?");
      params << b;
    }
    sql += QStringLiteral(" AND ZKBH IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
  }
  CADORecordset rs;
  // An average over no rows still returns one row holding NULL. The null test is therefore what
  // detects an unknown stratum, not the end-of-records test.
  if (!rs.Open(strata.db, sql, params) || rs.IsEOF() || rs.IsFieldNull(QStringLiteral("D"))) return -1.0;
  // Read in single precision, as the stratum table keeps its depths.
  return static_cast<double>(static_cast<float>(rs.GetDouble(QStringLiteral("D"), -1.0)));
}

// Clears just the running sums and labels; the cell values and the collected layers remain.
void ResetColumnStatistics(CTableModel& model) {
  for (int c = 1; c <= model.m_nColumns; ++c) {
    if (CTableColumn* column = model.Column(c)) {
      StatisticsOf(*column).m_running.Reset();
      StatisticsOf(*column).m_strLabel.clear();
    }
  }
}

QString SubLayerNumber(const QString& key) {
  const int dash = key.indexOf(QLatin1Char('-'));
  if (dash < 0) return leadingInt(key) != 0 ? key : QString();
  // A zero sub-number is dropped: "3-0" becomes "3", while "3-1" stays. A key without a dash is
  // kept only if it starts with a nonzero number, so "a" gives an empty text.
  return leadingInt(key.mid(dash + 1)) != 0 ? key : key.left(dash);
}

void SortRowRecords(CTableModel& model, QVector<CRowSortRecord*>& records) {
  auto swapTags = [&](int i, int j) {
    // Rows without a tag are left out of the exchange.
    if (i < model.m_rowKinds.size() && j < model.m_rowKinds.size()) model.SwapRowTags(i, j);
  };
  int start = 0;
  while (start < records.size()) {
    // Only neighbouring records with the same group text form a group, and records never leave
    // their group.
    int end = start + 1;
    while (end < records.size() && records[end]->m_strGroupText == records[start]->m_strGroupText) ++end;
    for (int i = start; i < end - 1; ++i) {
      for (int j = i + 1; j < end; ++j) {
        CRowSortRecord* a = records[i];
        CRowSortRecord* b = records[j];
        // The texts are compared character by character, so "10" sorts before "9". Equal texts
        // fall back to the row number, which keeps their original order.
        if (a->m_strSortText > b->m_strSortText || (a->m_strSortText == b->m_strSortText && a->m_nRow > b->m_nRow)) {
          std::swap(a->m_nRow, b->m_nRow);
          std::swap(a->m_strSortText, b->m_strSortText);
          std::swap(a->m_strGroupText, b->m_strGroupText);
          // The positions i and j are used as row indexes of the tags, so the tags follow their
          // rows only if the records are listed in table order from row 0.
          swapTags(i, j);
        }
      }
    }
    start = end;
  }
}
