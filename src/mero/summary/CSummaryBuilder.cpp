#include "mero/summary/CSummaryBuilder.h"

#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "mero/summary/FeeItems.h"
#include "common/GradingGroups.h"
#include "common/SummaryEdits.h"
#include "common/SummarySteps.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
QString S(const char* text) { return QString::fromUtf8(text); }

// A stored number, or false for no value, an empty or a non-numeric text.
bool storedNumber(const QVariant& v, double* out) {
  return text::numberFromValue(v, out) && text::isFiniteNumber(*out);
}

// A stored value as the naming reads it: no value, empty or not a number → 0;
// `present` says whether the column held anything at all.
float namingValue(const QVariant& v, bool* present = nullptr) {
  if (present) *present = !v.isNull() && !(v.typeId() == QMetaType::QString && v.toString().isEmpty());
  double d = 0;
  return storedNumber(v, &d) ? static_cast<float>(d) : 0.f;
}

// The value as "%.2f" writes it.
double asWritten2(double v) { return text::formatFixed(v, 2).toDouble(); }

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}
}  // namespace

CSummaryBuilder::CSummaryBuilder(CADODataBase& project, int projectId) : m_db(project), m_nProjectId(projectId) {}

void CSummaryBuilder::SetConfiguration(CADODataBase* config, int configSet) {
  m_pConfig = config;
  m_nConfigSet = configSet;
}

void CSummaryBuilder::progress(const QString& text) {
  if (m_progress) m_progress(text);
}

bool CSummaryBuilder::run(const QString& sql, const QVariantList& params, const QString& step, QString* error) {
  if (m_db.Execute(sql, params)) return true;
  setError(error, step + QLatin1Char('\n') + m_db.GetLastError());
  return false;
}


bool CSummaryBuilder::BuildSummary(int standard, QString* error) {
  m_nNamingStandard = standard;
  CADOTransaction tx(m_db);
  if (!tx.IsOpen()) {
    setError(error, m_db.GetLastError());
    return false;
  }
  if (!FillSummaryRows(m_db, m_nProjectId, m_progress, error)) return false;
  progress(S("确定室内定名..."));
  if (!NameSoils(error)) return false;
  if (!tx.Commit()) {
    setError(error, m_db.GetLastError());
    return false;
  }
  return true;
}

bool CSummaryBuilder::RebuildSummary(int standard, const std::function<bool(const QVector<SummaryLoss>&)>& approve,
                                     bool* declined, QString* error, QString* gradingError) {
  *declined = false;
  QVector<SummaryLoss> asked;
  bool wasAsked = false;
  // Each round rebuilds once; the user is asked at most once per change of what would be lost.
  constexpr int kRounds = 5;
  for (int round = 0; round < kRounds; ++round) {
    CADOTransaction tx(m_db);
    if (!tx.IsOpen()) {
      setError(error, m_db.GetLastError());
      return false;
    }
    SummarySnapshot before, after;
    SummaryEditMarks edits;
    if (!ReadSummarySnapshot(m_db, m_nProjectId, &before, error) || !ReadSummaryEditMarks(m_db, m_nProjectId, &edits, error) ||
        !BuildSummary(standard, error))
      return false;
    QString grading;
    if (!NormalizeGrading(&grading) && gradingError) *gradingError = grading;
    if (!ReadSummarySnapshot(m_db, m_nProjectId, &after, error)) return false;
    const QVector<SummaryLoss> losses = CompareSummaries(before, after, edits);
    auto sameLosses = [](const QVector<SummaryLoss>& a, const QVector<SummaryLoss>& b) {
      if (a.size() != b.size()) return false;
      for (int i = 0; i < a.size(); ++i)
        if (a[i].zkbh != b[i].zkbh || a[i].sybh != b[i].sybh || a[i].table != b[i].table ||
            a[i].column != b[i].column || !SameSummaryValue(a[i].stored, b[i].stored) || !SameSummaryValue(a[i].rebuilt, b[i].rebuilt))
          return false;
      return true;
    };
    if (losses.isEmpty() || (wasAsked && sameLosses(losses, asked))) {
      if (!tx.Commit()) {
        setError(error, m_db.GetLastError());
        return false;
      }
      return true;
    }
    tx.Rollback();
    if (!approve || !approve(losses)) {
      *declined = true;
      return false;
    }
    asked = losses;
    wasAsked = true;
  }
  setError(error, S("汇总表在询问期间一直被其它程序修改，原有数据未改变。请稍后再试。"));
  return false;
}

bool CSummaryBuilder::ReadNamingInputs(QString* error) {
  m_mapNamingInputs.clear();
  QStringList columns{QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SYHSL"), QStringLiteral("KXB"),
                      QStringLiteral("SYYX"), QStringLiteral("SYSXZS")};
  columns << summary::GradingColumns() << QStringLiteral("KLBJXS") << QStringLiteral("KLQLXS") << QStringLiteral("YJZHL");
  CADORecordset rs(&m_db);
  if (!rs.Open(QStringLiteral("SELECT %1 FROM ShiYangHZ WHERE GCSY = ?").arg(columns.join(QLatin1Char(','))), {m_nProjectId})) {
    setError(error, S("打不开成果汇总表") + QLatin1Char('\n') + rs.GetLastError());
    return false;
  }
  m_mapNamingInputs.reserve(rs.GetRecordCount());
  for (int row = 0; row < rs.GetRecordCount(); ++row) {
    auto value = [&rs, row](int column) { return rs.GetValueAt(row, column); };
    naming::NamingInputs v;
    v.w = namingValue(value(2));
    v.e = namingValue(value(3));
    v.wL = namingValue(value(4));
    v.Ip = namingValue(value(5), &v.ipPresent);
    for (int g = 0; g < naming::kGroupCount; ++g) {
      bool present = false;
      v.g[static_cast<size_t>(g)] = namingValue(value(6 + g), &present);
      v.gradingPresent = v.gradingPresent || present;
    }
    v.Cu = namingValue(value(25));
    v.Cc = namingValue(value(26));
    v.organic = namingValue(value(27));
    m_mapNamingInputs.insert(SpecimenKey(value(0).toString(), value(1).toString()), v);
  }
  return true;
}

bool CSummaryBuilder::NameSoils(QString* error) {
  CADOTransaction tx(m_db);
  if (!tx.IsOpen()) {
    setError(error, m_db.GetLastError());
    return false;
  }
  // Without its inputs the naming writes nothing rather than names from zeros.
  if (!ReadNamingInputs(error)) return false;
  CADORecordset rs(&m_db);
  if (!rs.Open(QStringLiteral("SELECT rowid AS RID, ZKBH, SYBH FROM ShiYangHZ WHERE GCSY = ?"), {m_nProjectId})) {
    setError(error, S("打不开成果汇总表") + QLatin1Char('\n') + rs.GetLastError());
    return false;
  }
  CADOCommand update(&m_db, QStringLiteral("UPDATE ShiYangHZ SET QYSNDM = ? WHERE rowid = ?"));
  for (int row = 0; row < rs.GetRecordCount(); ++row) {
    const SpecimenKey key(rs.GetValueAt(row, 1).toString(), rs.GetValueAt(row, 2).toString());
    // Without grading and plasticity no standard can name the soil: no name rather than one from zeros.
    const naming::NamingInputs inputs = m_mapNamingInputs.value(key);
    const QString name =
        inputs.gradingPresent || inputs.ipPresent ? naming::NameSoil(m_nNamingStandard, inputs) : QString();
    update.SetParameters({name.isEmpty() ? QVariant() : QVariant(name), rs.GetValueAt(row, 0)});
    if (!update.Execute()) {
      setError(error, S("确定室内定名...") + QLatin1Char('\n') + update.GetLastError());
      return false;
    }
  }
  if (!tx.Commit()) {
    setError(error, m_db.GetLastError());
    return false;
  }
  return true;
}

bool CSummaryBuilder::NormalizeGrading(QString* error) { return NormalizeSummaryGrading(m_db, m_nProjectId, error); }

bool CSummaryBuilder::LoadPriceBase(QString* error) {
  m_mapPriceItems.clear();
  CADORecordset rs(m_pConfig);
  // The common rows (set -1) first, so that a set's own row for a key wins;
  // within a set the row read last wins.
  if (!m_pConfig || !rs.Open(QStringLiteral("SELECT JJ_SYXM, JJ_SYFF, JJ_JFDW, JJ_SFJJ, JJ_TZXS FROM JIJIA WHERE PZBZ = ? OR PZBZ = -1 "
                                            "ORDER BY CASE WHEN PZBZ = -1 THEN 0 ELSE 1 END, rowid"),
                             {m_nConfigSet})) {
    setError(error, S("无法打开基价信息表!"));
    return false;
  }
  for (int row = 0; row < rs.GetRecordCount(); ++row) {
    CPriceItem item;
    item.m_strUnit = rs.GetValueAt(row, 2).toString();
    item.m_dUnitPrice = rs.GetValueAt(row, 3).toDouble();
    item.m_dFactor = rs.GetValueAt(row, 4).toDouble();
    m_mapPriceItems.insert(rs.GetValueAt(row, 0).toString() + QLatin1Char('-') + rs.GetValueAt(row, 1).toString(), item);
  }
  return true;
}

bool CSummaryBuilder::BuildFeeTable(QString* error) {
  progress(S("正在准备生成收费概算表..."));
  if (!LoadPriceBase(error)) return false;
  CADOTransaction tx(m_db);
  if (!tx.IsOpen()) {
    setError(error, m_db.GetLastError());
    return false;
  }
  const QString writeStep = S("写入工作量及概算表出错!");
  if (!run(QStringLiteral("DELETE FROM ShouFei WHERE GCSY = ?"), {m_nProjectId}, writeStep, error)) return false;
  const QString insert = QStringLiteral("INSERT INTO ShouFei (GCSY,SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ) VALUES (?,?,?,?,?,?,?,?)");
  int sequence = 1;
  double total = 0.0;
  QStringList unpriced;  // items with tests that the price base has no price for
  for (const fee::FeeItem& item : fee::FeeItems()) {
    if (!item.progress.isEmpty()) progress(item.progress);
    QList<long long> counts;
    for (const fee::Count& c : item.counts) {
      CADORecordset rs(&m_db);
      if (!rs.Open(fee::CountStatement(c), fee::CountParameters(c, m_nProjectId)) || rs.IsEOF()) {
        setError(error, c.message + QLatin1Char('\n') + rs.GetLastError());
        return false;
      }
      counts << rs.GetFieldValue(0).toLongLong();
    }
    long long count = counts.value(0);
    if (item.combine == fee::Combine::Sum) count = counts.value(0) + counts.value(1);
    else if (item.combine == fee::Combine::Difference) count = counts.value(0) - counts.value(1);
    if (count <= 0) continue;
    const auto price = m_mapPriceItems.constFind(item.priceKey);
    if (price == m_mapPriceItems.constEnd()) {
      unpriced << S("%1(%2个)").arg(item.priceKey).arg(count);
      continue;
    }
    const double factor = price->m_dFactor;
    // The amount is worked from the price base's own price and factor and
    // rounded half up to the cent; the price is stored as the price base
    // holds it, so that the row reads true as printed.
    const double amount =
        text::roundDecimal(static_cast<double>(count) * price->m_dUnitPrice * (factor > 0 ? factor : 1.0), 2);
    total += amount;
    if (!run(insert,
             {m_nProjectId, sequence, item.item, item.method, count, price->m_dUnitPrice, asWritten2(factor), amount},
             writeStep, error))
      return false;
    ++sequence;
  }
  const bool anyItem = sequence > 1;
  // Each total adds up the amounts printed above it: the tests' amounts, the
  // cooperation fee (a tenth of their sum, rounded half up to the cent) and
  // their sum.
  const QString totals = QStringLiteral("INSERT INTO ShouFei (GCSY,SF_SYXH,SF_SYXM,SF_SYFF,SF_SHL,SF_XMJJ,SF_TZXS,SF_XMZJ) VALUES (?,?,?,NULL,NULL,NULL,NULL,?)");
  const double subtotal = text::roundDecimal(total, 2);
  const double cooperation = text::roundDecimal(0.1 * subtotal, 2);
  const struct {
    const QString* text;
    double amount;
  } rows[] = {{&fee::kSubtotal, subtotal},
              {&fee::kCooperation, cooperation},
              {&fee::kTotal, text::roundDecimal(subtotal + cooperation, 2)}};
  for (const auto& r : rows) {
    if (!run(totals, {m_nProjectId, sequence++, *r.text, r.amount}, writeStep, error)) return false;
  }
  if (!tx.Commit()) {
    setError(error, m_db.GetLastError());
    return false;
  }
  // Tests left out of the estimate are said, so that its total is not taken for the whole.
  if (!unpriced.isEmpty())
    AfxMessageBox(S("以下试验项目在收费标准(JIJIA)中没有单价,没有计入工作量及概算表:\n") +
                      unpriced.join(QLatin1Char('\n')) + S("\n\n请在收费标准中补上单价后重新生成。"),
                  MB_ICONEXCLAMATION);
  else if (!anyItem)
    AfxMessageBox(S("本工程没有可计费的试验数据,工作量及概算表只有合计行(0元)!"), MB_ICONEXCLAMATION);
  return true;
}
