#include "peda/forms/strength/DirectShearResults.h"

#include <QHash>
#include <QSet>
#include <optional>

#include "common/TakenApparatus.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/strength/DirectShearCalc.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormCalc.h"
#include "peda/formview/LeastSquaresLine.h"
#include "peda/formview/PointListCodec.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace shearresults {

const QString kStressRule = QStringLiteral("直剪抗剪强度");
const QString kLineRule = QStringLiteral("直剪强度线");

namespace {
const QString kShearRecords = QStringLiteral("ZhiJianRec");
const QString kShearSummary = QStringLiteral("ZhiJian");
const QString kLineRefitted = QStringLiteral("直剪试验:试样%1-%2%3的剪切记录已改变,保存的强度线按试验记录重新拟合");
const QString kNoCoefficient =
    QStringLiteral("直剪试验:试样%1-%2的剪切记录没有取得剪切仪%3的测力计系数,剪应力无法计算,已清除");
const QString kNoArea = QStringLiteral("直剪试验:试样%1-%2的剪切记录缺少试样面积,剪应力无法计算,已清除");
const QString kRetaken =
    QStringLiteral("直剪试验:试样%1-%2已按剪切仪%3当前的测力计系数重新计算,所有记录使用同一系数");
const QString kLineCleared =
    QStringLiteral("直剪试验:试样%1-%2%3的剪应力不足以确定强度线,保存的内摩擦角和粘聚力已清除");

// Once the transaction has ended; a line each stored reading brings again stands once.
void sayAfter(physforms::ResultStore& store, const QString& line) {
  store.Db().AfterTransaction([line] { OutputMessageOnce(line); });
}

// The coefficient a record took from its box; none when it took none.
std::optional<taken::ShearCoefficient> takenCoefficient(const QVariant& value, const QVariant& unit) {
  if (value.isNull() || !(value.toDouble() >= 1e-6)) return std::nullopt;
  return taken::ShearCoefficient{value.toDouble(), unit.toInt()};
}

bool aboveZero(const QVariant& v) { return !v.isNull() && static_cast<float>(v.toDouble()) > 1e-6f; }
}  // namespace

bool WorkStresses(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QStringList* unknown) {
  // While a transaction is settled only the records it changed are worked
  // out: what happened to each (a reading emptied) is known only there.
  const bool settling = storedresults::Settling() != nullptr;
  QHash<qint64, storedresults::ChangedRow> changed;
  if (settling)
    for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), kShearRecords, key))
      if (!row.deleted) changed.insert(row.rowid, row);
  if (settling && changed.isEmpty()) return true;

  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, ZJ_CZYL, ZJ_YQBH, ZJ_SYMJ, ZJ_LLHDS, ZJ_JYL, ZJ_LDXS, ZJ_LDXSDW from "
                              "ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? order by ZJ_SYFF, ZJ_SYXH"),
               key.params()))
    return store.Fail(rs.GetLastError(), kShearRecords);
  QSet<QString> noCoefficientSaid;
  bool noAreaSaid = false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const qint64 rowid = rs.GetFieldValue(0).toLongLong();
    const QVariant stress = rs.GetFieldValue(QStringLiteral("ZJ_JYL"));
    const auto row = changed.constFind(rowid);
    if (settling) {
      if (row == changed.constEnd()) continue;
      const bool inputMoved = row->Moved(QStringLiteral("ZJ_LLHDS")) || row->Moved(QStringLiteral("ZJ_SYMJ")) ||
                              row->Moved(QStringLiteral("ZJ_LDXS")) || row->Moved(QStringLiteral("ZJ_LDXSDW"));
      // A record brought in with its stress keeps it: only one without gets one.
      if (row->made ? !stress.isNull() : !inputMoved) continue;
    }
    const physcalc::Cell reading = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("ZJ_LLHDS")));
    const physcalc::Cell area = physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("ZJ_SYMJ")));
    // A stress never stands on a reading or an area that is gone.
    const bool emptied = settling && (row->Emptied(QStringLiteral("ZJ_LLHDS")) || row->Emptied(QStringLiteral("ZJ_SYMJ")));
    std::optional<physcalc::Cell> next;
    if (!aboveZero(rs.GetFieldValue(QStringLiteral("ZJ_CZYL")))) {
      // A record without pressure is no point of the test.
    } else if (!reading) {
      if (emptied) next = std::nullopt;
    } else {
      const QString apparatus = rs.GetString(QStringLiteral("ZJ_YQBH")).trimmed();
      const std::optional<taken::ShearCoefficient> c =
          takenCoefficient(rs.GetFieldValue(QStringLiteral("ZJ_LDXS")), rs.GetFieldValue(QStringLiteral("ZJ_LDXSDW")));
      if (!c) {
        if (unknown && !unknown->contains(apparatus, Qt::CaseInsensitive)) unknown->append(apparatus);
        // A stress never stands on a coefficient the record does not hold; it goes, and the pane says why.
        if (!stress.isNull()) {
          next = physcalc::Cell();
          if (!noCoefficientSaid.contains(apparatus.toLower())) {
            noCoefficientSaid.insert(apparatus.toLower());
            sayAfter(store, kNoCoefficient.arg(key.borehole, key.specimen, apparatus));
          }
        }
      } else if (shearcalc::isForceCoefficient(c->unitFlag) && !area) {
        if (!stress.isNull()) {
          next = physcalc::Cell();
          if (!noAreaSaid) sayAfter(store, kNoArea.arg(key.borehole, key.specimen));
          noAreaSaid = true;
        }
      } else {
        next = physcalc::blankUnlessPositive(shearcalc::shearStress(c->value, c->unitFlag, area, reading));
      }
    }
    if (!next) continue;
    if (!storedresults::SetWhereDiffers(store, kShearRecords, {{QStringLiteral("ZJ_JYL"), physcalc::variantFromCell(*next)}},
                                        QStringLiteral("rowid = ?"), {rowid}))
      return false;
  }
  return true;
}

bool RetakeCoefficients(physforms::ResultStore& store, CADODataBase& config, int configSet,
                        const storedresults::SpecimenKey& key, QStringList* retaken) {
  retaken->clear();
  CADORecordset rs(&store.Db());
  if (!rs.Open(QStringLiteral("select rowid, ZJ_YQBH, ZJ_LDXS, ZJ_LDXSDW from ZhiJianRec where GCSY = ? and ZKBH = ? "
                              "and SYBH = ? order by ZJ_SYFF, ZJ_SYXH"),
               key.params()))
    return store.Fail(rs.GetLastError(), kShearRecords);
  QHash<QString, std::optional<taken::ShearCoefficient>> boxes;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString box = rs.GetString(QStringLiteral("ZJ_YQBH")).trimmed();
    if (!boxes.contains(box.toLower())) {
      std::optional<taken::ShearCoefficient> now;
      if (!box.isEmpty()) {
        CADORecordset table(&config);
        if (!table.Open(QStringLiteral("select ZJY_LDXS, ZJY_LDXSDW from ZJYQ_XS where PZBZ = ? and ZJY_BH = ? "
                                       "order by ZJY_YL, rowid"),
                        {configSet, box}))
          return store.Fail(config.GetLastError(), QStringLiteral("ZJYQ_XS"));
        if (!table.IsEOF())
          now = takenCoefficient(table.GetFieldValue(QStringLiteral("ZJY_LDXS")),
                                 table.GetFieldValue(QStringLiteral("ZJY_LDXSDW")));
      }
      boxes.insert(box.toLower(), now);
    }
    const std::optional<taken::ShearCoefficient> now = boxes.value(box.toLower());
    const QVariant value = now ? QVariant(now->value) : QVariant();
    const QVariant unit = now ? QVariant(now->unitFlag) : QVariant();
    const std::optional<taken::ShearCoefficient> had =
        takenCoefficient(rs.GetFieldValue(QStringLiteral("ZJ_LDXS")), rs.GetFieldValue(QStringLiteral("ZJ_LDXSDW")));
    const bool same = now.has_value() == had.has_value() &&
                      (!now || (now->value == had->value && now->unitFlag == had->unitFlag));
    if (same) continue;
    if (!storedresults::SetWhereDiffers(store, kShearRecords,
                                        {{QStringLiteral("ZJ_LDXS"), value}, {QStringLiteral("ZJ_LDXSDW"), unit}},
                                        QStringLiteral("rowid = ?"), {rs.GetFieldValue(0)}))
      return false;
    if (!box.isEmpty() && !retaken->contains(box, Qt::CaseInsensitive)) retaken->append(box);
  }
  return true;
}

QString CoefficientsRetakenText(const storedresults::SpecimenKey& key, const QStringList& boxes) {
  return kRetaken.arg(key.borehole, key.specimen, boxes.join(QStringLiteral("、")));
}

bool WorkLines(physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
  QList<const shearcalc::Method*> methods;
  auto add = [&](const QVariant& text) {
    const shearcalc::Method* m = shearcalc::methodByText(text.toString());
    if (m && !methods.contains(m)) methods.append(m);
  };
  // A summary row just made takes the lines of every method.
  bool made = false;
  for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), kShearSummary, key)) made = made || row.made;
  if (storedresults::Settling() && !made) {
    for (const storedresults::ChangedRow& row : storedresults::ChangedRows(store.Db(), kShearRecords, key)) {
      add(row.before.value(QStringLiteral("ZJ_SYFF")));
      add(row.after.value(QStringLiteral("ZJ_SYFF")));
    }
  } else {
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select distinct ZJ_SYFF from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 key.params()))
      return store.Fail(rs.GetLastError(), kShearRecords);
    for (; !rs.IsEOF(); rs.MoveNext()) add(rs.GetFieldValue(0));
  }
  for (const shearcalc::Method* m : methods) {
    const QString method = QString::fromUtf8(m->text);
    QVector<float> pressures, strengths;
    CADORecordset rs(&store.Db());
    if (!rs.Open(QStringLiteral("select ZJ_CZYL, ZJ_JYL from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                                "ZJ_CZYL > 0 and ZJ_JYL > 0 and ZJ_SYFF = ? and ZJ_SYCY = -1 order by ZJ_CZYL ASC"),
                 key.params() << method))
      return store.Fail(rs.GetLastError(), kShearRecords);
    for (; !rs.IsEOF(); rs.MoveNext()) {
      pressures.append(static_cast<float>(rs.GetDouble(QStringLiteral("ZJ_CZYL"), 0.0)));
      strengths.append(static_cast<float>(rs.GetDouble(QStringLiteral("ZJ_JYL"), 0.0)));
    }
    rs.Close();
    // The line as the curve page fits it: least squares through the points,
    // its ends inside the chart the points give.
    QString xs, ys;
    QVariant angle, cohesion;
    shearcalc::ChartAxes axes;
    QPointF start, end;
    if (const std::optional<lsq::Line> fit = lsq::FitLine(pressures, strengths);
        fit && shearcalc::chartAxes(pressures, strengths, &axes) &&
        shearcalc::envelopeEnds(fit->slope, fit->intercept, axes, &start, &end)) {
      const pointlist::Texts t = pointlist::FormatPoints({start, end});
      xs = t.x;
      ys = t.y;
      double a = 0.0, c = 0.0;
      if (shearcalc::lineResults(start, end, &a, &c)) {
        angle = physcalc::asWritten(a, 1);
        cohesion = physcalc::asWritten(c, 1);
      }
    }
    CADORecordset now(&store.Db());
    if (!now.Open(QStringLiteral("select %1, %2, %3 from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?")
                      .arg(QLatin1String(m->xColumn), QLatin1String(m->yColumn), QLatin1String(m->angleColumn)),
                  key.params()))
      return store.Fail(now.GetLastError(), kShearSummary);
    const QString storedX = now.IsEOF() ? QString() : now.GetString(QString::fromLatin1(m->xColumn));
    const QString storedY = now.IsEOF() ? QString() : now.GetString(QString::fromLatin1(m->yColumn));
    const bool hadResults = !now.IsEOF() && !now.GetFieldValue(QString::fromLatin1(m->angleColumn)).isNull();
    now.Close();
    // φ and c worked out before and gone now are said, naming the specimen.
    if (hadResults && angle.isNull()) sayAfter(store, kLineCleared.arg(key.borehole, key.specimen, method));
    if (!storedresults::SetOnSpecimen(store, kShearSummary,
                                      {{QLatin1String(m->angleColumn), angle},
                                       {QLatin1String(m->cohesionColumn), cohesion},
                                       {QLatin1String(m->xColumn), xs.isEmpty() ? QVariant() : QVariant(xs)},
                                       {QLatin1String(m->yColumn), ys.isEmpty() ? QVariant() : QVariant(ys)}},
                                      key))
      return false;
    // A line stored before (shaped by the technician, perhaps) that gives way is said.
    if (!storedX.isEmpty() && !xs.isEmpty() && (storedX != xs || storedY != ys)) {
      const QString line = kLineRefitted.arg(key.borehole, key.specimen, method);
      storedresults::Say(store, line);
    }
  }
  return true;
}

void RegisterDirectShearResults() {
  storedresults::Rule stresses;
  stresses.name = kStressRule;
  stresses.table = kShearRecords;
  stresses.inputs = {{kShearRecords,
                      {QStringLiteral("ZJ_LLHDS"), QStringLiteral("ZJ_SYMJ"), QStringLiteral("ZJ_YQBH"),
                       QStringLiteral("ZJ_LDXS"), QStringLiteral("ZJ_LDXSDW"), QStringLiteral("ZJ_CZYL"),
                       QStringLiteral("ZJ_SYFF"), QStringLiteral("ZJ_SYXH")}}};
  stresses.writes = {{kShearRecords, {QStringLiteral("ZJ_JYL")}}};
  stresses.work = [](physforms::ResultStore& store, const storedresults::SpecimenKey& key) {
    return WorkStresses(store, key, nullptr);
  };
  storedresults::Register(stresses);

  storedresults::Rule lines;
  lines.name = kLineRule;
  lines.table = kShearSummary;
  // A summary row is made once (its key moves only then): the lines go onto it.
  lines.inputs = {{kShearRecords,
                   {QStringLiteral("ZJ_CZYL"), QStringLiteral("ZJ_JYL"), QStringLiteral("ZJ_SYCY"), QStringLiteral("ZJ_SYFF")}},
                  {kShearSummary, {QStringLiteral("GCSY")}}};
  lines.writes = {{kShearSummary, {}}};
  for (int i = 0; const shearcalc::Method* m = shearcalc::methodByIndex(i); ++i)
    lines.writes.front().columns << QLatin1String(m->angleColumn) << QLatin1String(m->cohesionColumn)
                                 << QLatin1String(m->xColumn) << QLatin1String(m->yColumn);
  lines.work = WorkLines;
  storedresults::Register(lines);
}

}  // namespace shearresults
