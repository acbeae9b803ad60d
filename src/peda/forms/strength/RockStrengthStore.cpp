#include "peda/forms/strength/RockStrengthStore.h"

#include <QHash>
#include <QVariant>
#include <QVector>
#include <array>
#include <optional>

#include "peda/forms/strength/RockStrengthCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace rockstore {
namespace {

const QString kRecords = QStringLiteral("YSDZKYRec");
const QString kSummary = QStringLiteral("YSDZKY");

// One specimen's determinations of one bedding and one moisture state. The
// states are kept as read (a NULL state is a state of its own).
struct Group {
  QString borehole, specimen;
  QVariant bedding, moisture;
  QVector<rockcalc::Determination> rows;
};

bool sameState(const QVariant& a, const QVariant& b) { return a.isNull() == b.isNull() && a.toString() == b.toString(); }

// The groups in key order. Specimen numbers compare without regard to case,
// as the database compares them; state texts compare exactly.
bool readGroups(CADODataBase& db, int project, bool flaggedOnly, QList<Group>* out, Failure* failure,
                const QStringList& specimen = {}) {
  const QString only = specimen.isEmpty() ? QString() : QStringLiteral(" and r.ZKBH = ? and r.SYBH = ?");
  const QString sql =
      flaggedOnly
          ? QStringLiteral("select r.ZKBH, r.SYBH, r.CLZT, r.HSZT, r.SFCY, r.KYQD from YSDZKYRec r join ShiYang s on s.GCSY = r.GCSY "
                           "and s.ZKBH = r.ZKBH and s.SYBH = r.SYBH where r.GCSY = ? and s.SY_DZKY = -1%1 "
                           "order by r.ZKBH, r.SYBH, r.CLZT, r.HSZT")
                .arg(only)
          : QStringLiteral("select ZKBH, SYBH, CLZT, HSZT, SFCY, KYQD from YSDZKYRec r where GCSY = ?%1 order by ZKBH, SYBH, CLZT, HSZT")
                .arg(only);
  QVariantList params{project};
  for (const QString& k : specimen) params << k;
  CADORecordset rs(&db);
  if (!rs.Open(sql, params)) {
    *failure = {kRecords, rs.GetLastError()};
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString b = rs.GetFieldValue(0).toString(), s = rs.GetFieldValue(1).toString();
    const QVariant bedding = rs.GetFieldValue(2), moisture = rs.GetFieldValue(3), flag = rs.GetFieldValue(4);
    if (out->isEmpty() || out->last().borehole.compare(b, Qt::CaseInsensitive) != 0 ||
        out->last().specimen.compare(s, Qt::CaseInsensitive) != 0 || !sameState(out->last().bedding, bedding) ||
        !sameState(out->last().moisture, moisture))
      out->append({b, s, bedding, moisture, {}});
    const bool takesPart = !flag.isNull() && flag.toInt() != 0;
    out->last().rows.append({takesPart, physcalc::cellFromVariant(rs.GetFieldValue(5))});
  }
  return true;
}

QVariant orNull(const std::optional<double>& v) { return v ? QVariant(*v) : QVariant(); }

// Runs `work` through the door for results computed from stored rows: the
// write transaction begins before work reads, and any failure rolls all of
// it back and is told in the pane. The failure names `table` unless work
// names another (with its reason).
template <typename Work>
bool inTransaction(CADODataBase& db, const QString& table, Failure* failure, Work work) {
  Failure f{table, {}};
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(db, table, [&](physforms::ResultStore& store) {
    if (work(store, &f)) return true;
    if (f.reason.isEmpty()) f.reason = store.Db().GetLastError();
    return store.Fail(f.reason, f.table);
  });
  if (outcome == physforms::ResultOutcome::Stored) return true;
  if (f.reason.isEmpty()) f.reason = db.GetLastError();  // the transaction itself failed
  *failure = f;
  return false;
}

QString specimenKey(const QString& borehole, const QString& specimen, const QString& bedding) {
  return borehole.toLower() + QChar(0) + specimen.toLower() + QChar(0) + bedding;
}

// The summary rows from the groups read (of the specimen alone, when given).
bool writeSummaryRows(physforms::ResultStore& store, int project, const QList<Group>& groups, QList<Unplaced>* unplaced,
                      QString* why, const QStringList& specimen = {}) {
  CADODataBase& db = store.Db();
  // The summary columns in the order of the update below.
  const QStringList columns = {QStringLiteral("BHKYQD"), QStringLiteral("ZRKYQD"), QStringLiteral("GZKYQD"), QStringLiteral("DRKYQD")};
  using Strengths = std::array<std::optional<double>, 4>;
  QHash<QString, Strengths> strengths;
  for (const Group& g : groups) {
    const QString bedding = g.bedding.toString(), moisture = g.moisture.toString();
    const int column = static_cast<int>(columns.indexOf(rockcalc::summaryColumn(moisture)));
    const bool knownBedding = !g.bedding.isNull() && (bedding == QStringLiteral("垂直或无层理") || bedding == QStringLiteral("水平"));
    if (column < 0 || g.moisture.isNull() || !knownBedding) {
      if (unplaced) unplaced->append({g.borehole, g.specimen, bedding, moisture});
      continue;
    }
    strengths[specimenKey(g.borehole, g.specimen, bedding)][static_cast<size_t>(column)] = rockcalc::groupResult(g.rows).average;
  }
  CADORecordset rs(&db);
  QVariantList params{project};
  for (const QString& k : specimen) params << k;
  if (!rs.Open(QStringLiteral("select rowid, ZKBH, SYBH, CLZT from YSDZKY where GCSY = ?%1")
                   .arg(specimen.isEmpty() ? QString() : QStringLiteral(" and ZKBH = ? and SYBH = ?")),
               params)) {
    *why = rs.GetLastError();
    return false;
  }
  // Marked as this program's writes, so that its other windows take them so;
  // a row already in line is not written.
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const Strengths s = strengths.value(
        specimenKey(rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString(), rs.GetFieldValue(3).toString()));
    if (!storedresults::SetWhereDiffers(store, kSummary,
                                        {{QStringLiteral("BHKYQD"), orNull(s[0])},
                                         {QStringLiteral("ZRKYQD"), orNull(s[1])},
                                         {QStringLiteral("GZKYQD"), orNull(s[2])},
                                         {QStringLiteral("DRKYQD"), orNull(s[3])},
                                         {QStringLiteral("RHXS"), orNull(rockcalc::softeningCoefficient(s[0], s[2]))}},
                                        QStringLiteral("rowid = ?"), {rs.GetFieldValue(0)})) {
      *why = db.GetLastError();
      return false;
    }
  }
  return true;
}
}  // namespace

// Both writers read the determinations inside their own transaction: no
// other program can change one between the read and the write, so what is
// stored always matches the rows it is stored with.
QString GroupKey(const QString& borehole, const QString& specimen, const QVariant& bedding, const QVariant& moisture) {
  auto state = [](const QVariant& v) { return v.isNull() ? QStringLiteral("\x01") : v.toString(); };
  return borehole.toLower() + QChar(0) + specimen.toLower() + QChar(0) + state(bedding) + QChar(0) + state(moisture);
}

namespace {
// Each group's average and range into its rows (of the specimen alone, when given).
bool writeGroupAverages(physforms::ResultStore& store, int project, Failure* f, const QSet<QString>* only,
                        const QStringList& specimen = {}) {
  QList<Group> groups;
  if (!readGroups(store.Db(), project, false, &groups, f, specimen)) return false;
  for (const Group& g : groups) {
    if (only && !only->contains(GroupKey(g.borehole, g.specimen, g.bedding, g.moisture))) continue;
    const rockcalc::GroupResult r = rockcalc::groupResult(g.rows);
    if (!storedresults::SetWhereDiffers(store, kRecords, {{QStringLiteral("PJZ"), orNull(r.average)}, {QStringLiteral("PXC"), orNull(r.range)}},
                                        QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and CLZT IS ? and HSZT IS ?"),
                                        {project, g.borehole, g.specimen, g.bedding, g.moisture})) {
      f->reason = store.Db().GetLastError();
      return false;
    }
  }
  return true;
}
}  // namespace

bool WriteGroupAverages(CADODataBase& db, int project, Failure* failure, const QSet<QString>* only) {
  return inTransaction(db, kRecords, failure, [&](physforms::ResultStore& store, Failure* f) {
    return writeGroupAverages(store, project, f, only);
  });
}

bool WriteSummary(CADODataBase& db, int project, QList<Unplaced>* unplaced, Failure* failure) {
  return inTransaction(db, kSummary, failure, [&](physforms::ResultStore& store, Failure* f) {
    QList<Group> groups;
    return readGroups(db, project, true, &groups, f) && writeSummaryRows(store, project, groups, unplaced, &f->reason);
  });
}

QString AreaTypedColumn() { return QStringLiteral("JMMJQZ"); }
QString StrengthTypedColumn() { return QStringLiteral("KYQDQZ"); }

bool WorkSpecimen(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QList<Unplaced>* unplaced) {
  const int project = static_cast<int>(key.project);
  const QStringList specimen{key.borehole, key.specimen};
  // Each determination's area and strength from what it stores: the area is
  // its diameter's and the strength its load's over the area, each going with
  // what it rests on, unless the row marks it typed. A strength over an area
  // of 0 keeps what it holds (no division by it).
  {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select rowid, JMZJ, JMMJ, PHHZ, KYQD, %1, %2 from YSDZKYRec where GCSY = ? and "
                                "ZKBH = ? and SYBH = ?")
                     .arg(AreaTypedColumn(), StrengthTypedColumn()),
                 key.params()))
      return store.Fail(rs.GetLastError(), kRecords);
    const auto text = [](const QVariant& v) { return v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15); };
    for (; !rs.IsEOF(); rs.MoveNext()) {
      QVariant area = rs.GetFieldValue(2), strength = rs.GetFieldValue(4);
      // A row with neither diameter nor load gave its area and strength as
      // they stand (typed, or written by another program), marked or not.
      if (text(rs.GetFieldValue(1)).isEmpty() && text(rs.GetFieldValue(3)).isEmpty()) continue;
      if (rs.GetInt(AreaTypedColumn(), 0) != -1) {
        const std::optional<double> a = rockcalc::sectionArea(text(rs.GetFieldValue(1)));
        area = a && *a != 0.0 ? QVariant(*a) : QVariant();
      }
      if (rs.GetInt(StrengthTypedColumn(), 0) != -1) {
        const QString load = text(rs.GetFieldValue(3)), areaText = text(area);
        if (load.isEmpty() || areaText.isEmpty()) {
          strength = QVariant();
        } else if (const std::optional<double> r = rockcalc::strength(load, areaText)) {
          strength = *r != 0.0 ? QVariant(*r) : QVariant();
        }
      }
      if (!storedresults::SetWhereDiffers(store, kRecords,
                                          {{QStringLiteral("JMMJ"), area}, {QStringLiteral("KYQD"), strength}},
                                          QStringLiteral("rowid = ?"), {rs.GetFieldValue(0)}))
        return false;
    }
  }
  Failure f{kRecords, {}};
  QList<Group> groups;
  if (!writeGroupAverages(store, project, &f, nullptr, specimen) ||
      !readGroups(store.Db(), project, true, &groups, &f, specimen) ||
      !writeSummaryRows(store, project, groups, unplaced, &f.reason, specimen))
    return store.Fail(f.reason, f.table);
  return true;
}

}  // namespace rockstore

namespace rockstore {

void RegisterRockStrengthResults() {
  storedresults::Rule rule;
  rule.name = QStringLiteral("岩石单轴抗压强度平均值");
  rule.table = kRecords;
  rule.inputs = {{kRecords,
                  {QStringLiteral("KYQD"), QStringLiteral("SFCY"), QStringLiteral("CLZT"), QStringLiteral("HSZT"),
                   QStringLiteral("PHHZ"), QStringLiteral("JMMJ"), QStringLiteral("JMZJ"), AreaTypedColumn(),
                   StrengthTypedColumn()}},
                 // Which summary row a group's strength goes to, and whether the specimen takes the test.
                 {kSummary, {QStringLiteral("CLZT")}},
                 {QStringLiteral("ShiYang"), {QStringLiteral("SY_DZKY")}}};
  rule.writes = {{kRecords, {QStringLiteral("PJZ"), QStringLiteral("PXC"), QStringLiteral("KYQD"), QStringLiteral("JMMJ")}},
                 {kSummary,
                  {QStringLiteral("BHKYQD"), QStringLiteral("ZRKYQD"), QStringLiteral("GZKYQD"), QStringLiteral("DRKYQD"),
                   QStringLiteral("RHXS")}}};
  rule.work = [](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return WorkSpecimen(store, key, nullptr);
  };
  storedresults::Register(rule);
}

}  // namespace rockstore
