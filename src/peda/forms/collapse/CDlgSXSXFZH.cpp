#include "peda/forms/collapse/CDlgSXSXFZH.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/CollapseResults.h"
#include "peda/forms/consolidation/ConsolidometerCalibration.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "peda/formview/StoredResults.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
namespace sxsxmsg {
const QString kInstrumentTable = QStringLiteral("打开数据库固结仪器表失败!");
const QString kStepsTable = QStringLiteral("打开数据库湿陷起始压力表失败!");
const QString kConsolidationTable = QStringLiteral("打开数据库固结试验记录表失败!");
const QString kNothingToExport = QStringLiteral("导出数据提示:没有数据可导出到固结试验表!");
const QString kAlreadyExported = QStringLiteral("导出数据提示:固结试验表中已经有数据!");
const QString kSpecimenTable = QStringLiteral("导出数据提示:数据库试样表打不开!");
const QString kNoSpecimen = QStringLiteral("导出数据提示:数据库试样表无相关记录!");
const QString kNoConsolidationFlag = QStringLiteral("导出数据提示:试样表中未选择作该试样的固结试验,请选中后再导出数据!");
const QString kExported = QStringLiteral("数据导出到固结试验完毕!");
const QString kOtherInstrument =
    QStringLiteral("试样%1-%2:固结试验中已存有固结仪编号%3,没有导出;再次导出将以%4替换它并导出压力和读数!");
}  // namespace sxsxmsg
// The consolidometers and their calibration come from this configuration set.
constexpr int kSingleLineInstrumentSet = 0;
}  // namespace

CDlgSXSXFZH::CDlgSXSXFZH(QWidget* parent) : CCollapseLineForm(2, parent) {
  setObjectName(QStringLiteral("CDlgSXSXFZH"));
  Button(1094)->setText(QStringLiteral("计算  "));
  Button(1094)->setToolTip(QStringLiteral("根据曲线计算湿陷系数、自重湿陷系数和湿陷起始压力"));
  Button(1279)->setToolTip(QStringLiteral("从饱和自重压力试验导入数据"));
  Button(1307)->setToolTip(QStringLiteral("导出压力和压力稳定读数到固结试验"));
  Button(1174)->setToolTip(QStringLiteral("撤销曲线操作"));
  Button(1175)->setToolTip(QStringLiteral("恢复曲线操作"));
  connect(Button(1307), &QPushButton::clicked, this, [this] { OnExportToConsolidation(); });
  connect(Edit(1303), &QLineEdit::editingFinished, this, [this] { OnLastReadingKillFocus(); });
  for (QComboBox* c : {Combo(1309), Combo(1117)})
    connect(c, &QComboBox::currentTextChanged, this, [this] { OnSelectInstrument(); });
}

void CDlgSXSXFZH::OnInitialUpdate() {
  FillInstrumentLists();
  CCollapseLineForm::OnInitialUpdate();
}

bool CDlgSXSXFZH::IsMeasuredPoint(double p, double c) const { return p > collapsecalc::kTol && c > collapsecalc::kTol; }

// ============================================================== instruments

void CDlgSXSXFZH::FillInstrumentLists() {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select PZBZ,GJYQ_YQBH from GJYQ where PZBZ = ? order by rowid"), {kSingleLineInstrumentSet})) {
    ui::messageBox(sxsxmsg::kInstrumentTable, MB_OK, this);
    return;
  }
  QComboBox* unsoaked = Combo(1309);
  QComboBox* soaked = Combo(1117);
  const QSignalBlocker blockUnsoaked(unsoaked), blockSoaked(soaked);
  unsoaked->clear();
  soaked->clear();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString no = rs.GetString(QStringLiteral("GJYQ_YQBH"));
    unsoaked->addItem(no);
    soaked->addItem(no);
  }
  unsoaked->setCurrentIndex(unsoaked->count() > 0 ? 0 : -1);
  soaked->setCurrentIndex(soaked->count() > 1 ? 1 : -1);
}

// ============================================================== coefficients

QVector<collapsecalc::Assignment> CDlgSXSXFZH::ScalingInputs(bool retake, QStringList* retaken) const {
  QVector<collapsecalc::Assignment> out;
  const bool row = m_summaryRow.IsOpen() && !m_summaryRow.IsEOF();
  const struct {
    int combo;
    const char *number, *pressures, *deformations;
  } instruments[] = {{1309, "SX_WJSYQBH", "SX_WJSYQJZYL", "SX_WJSYQJZBX"},
                     {1117, "SX_JSYQBH", "SX_JSYQJZYL", "SX_JSYQJZBX"}};
  for (const auto& i : instruments) {
    const QString shown = Combo(i.combo)->currentText();
    if (shown.isEmpty()) continue;
    out.append({QLatin1String(i.number), shown});
    const QString stored = row ? m_summaryRow.GetString(QLatin1String(i.number)).trimmed() : QString();
    // The calibration goes with the choice of an instrument and with 计算
    // only: a reading stored later is worked out with what the specimen took.
    if (!retake && shown.trimmed().compare(stored, Qt::CaseInsensitive) == 0) continue;
    taken::CalibrationTexts t;
    CalibrationToTake(formHost().ConfigDb(), kSingleLineInstrumentSet, shown, &t);
    const auto text = [](const QString& v) { return v.isEmpty() ? QVariant() : QVariant(v); };
    out.append({QLatin1String(i.pressures), text(t.pressures)});
    out.append({QLatin1String(i.deformations), text(t.deformations)});
    const taken::CalibrationTexts had{row ? m_summaryRow.GetString(QLatin1String(i.pressures)) : QString(),
                                      row ? m_summaryRow.GetString(QLatin1String(i.deformations)) : QString()};
    if (retaken && retake && !stored.isEmpty() && !(had == t)) *retaken << shown;
  }
  const QString last = Edit(1303)->text().trimmed();
  // Emptied, the reading goes from the row, and the coefficients resting on it with it.
  out.append({QStringLiteral("SX_ZHJSDS"), last.isEmpty() ? QVariant() : QVariant(text::parseLeadingNumber(last))});
  return out;
}

void CDlgSXSXFZH::OnGridColUpdated(CTestGridCtrl*, int) {
  CTestGridCtrl* g = m_pGrid;
  if (!g) return;
  const bool quiet = ShownCurveIsStored();
  // Stored at once with the instruments and the reading after soaking shown:
  // the coefficients (every step's when the first or the last pressure's
  // moved), the curve and the results follow where they are stored.
  if (!StoreInputs(ScalingInputs())) return;
  if (g->DataChanged()) {
    if (!g->Update()) return;
    m_bEdited = true;
  }
  if (ClearGridError()) return;
  ShowStepsAsStored(quiet);
}

void CDlgSXSXFZH::OnSelectInstrument() {
  // An instrument chosen is stored for the specimen: the steps follow it.
  if (!m_pGrid || !Selector()->HasCurrent()) return;
  const bool quiet = ShownCurveIsStored();
  if (!StoreInputs(ScalingInputs())) return;
  ShowStepsAsStored(quiet);
}

void CDlgSXSXFZH::StepsChanged(bool quiet) {
  // The first or the last step may be the one gone: every row rests on them.
  ShowStepsAsStored(quiet);
}

void CDlgSXSXFZH::OnCompute() {
  if (!Selector()->HasCurrent()) return;
  // The instruments shown are stored with the readings they scale; a specimen
  // whose steps hold no reading yet (the ones this form just made ready, or
  // none) keeps its summary row as it is.
  // 计算 takes each instrument's calibration as the table stands now, for every step.
  QStringList retaken;
  const bool read = HasReadSteps();
  if (read && !StoreInputs(ScalingInputs(true, &retaken))) return;
  for (const QString& instrument : retaken)
    OutputMessage(CalibrationRetakenText(FormName(), Borehole(), Specimen(), instrument));
  // Every coefficient with the instruments' calibration as it stands now,
  // and the curve drawn through them again.
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  physforms::StoreComputedResult(
      formHost().ProjectDb(), QStringLiteral("ShiXianSXQSYL"),
      [&](physforms::ResultStore& store) {
        return storedresults::Run(store, collapseresults::StepsRule(2), key) &&
               storedresults::Run(store, collapseresults::ResultsRule(2), key);
      },
      this);
  ShowStepsAsStored(false);
  CalcResults();
}

bool CDlgSXSXFZH::HasReadSteps() {
  CADORecordset rs(&formHost().ProjectDb());
  return rs.Open(QStringLiteral("select 1 from ShiXianSXQSYL where GCSY = ? and SYLX = 2 and ZKBH = ? and SYBH = ? "
                                "and (SYDS is not null or SXDS is not null) limit 1"),
                 {formHost().Project().id, Borehole(), Specimen()}) &&
         !rs.IsEOF();
}

void CDlgSXSXFZH::OnLastReadingKillFocus() {
  if (!m_pGrid || m_pGrid->RecordCount() <= 0) return;
  // An empty edit over an empty row is no change.
  if (Edit(1303)->text().trimmed().isEmpty() && (!m_summaryRow.IsOpen() || m_summaryRow.IsEOF() ||
                                                 m_summaryRow.GetFieldValue(QStringLiteral("SX_ZHJSDS")).isNull()))
    return;
  const bool quiet = ShownCurveIsStored();
  if (!StoreInputs(ScalingInputs())) return;
  ShowStepsAsStored(quiet);
  SaveSummary();
}

// ============================================================== summary and export

QVector<collapsecalc::Assignment> CDlgSXSXFZH::SummaryAssignments() {
  return CCollapseLineForm::SummaryAssignments() + ScalingInputs();
}

void CDlgSXSXFZH::LoadSummaryExtra(const CADORecordset& row) {
  // A specimen without stored instruments keeps the lists' choice (the first two instruments).
  for (auto [id, column] : {std::pair{1309, "SX_WJSYQBH"}, std::pair{1117, "SX_JSYQBH"}}) {
    const QString stored = row.GetString(QString::fromLatin1(column));
    if (stored.isEmpty()) continue;
    QComboBox* c = Combo(id);
    const QSignalBlocker shown(c);
    if (c->findText(stored) < 0) c->addItem(stored);
    c->setCurrentIndex(c->findText(stored));
  }
  const double last = row.GetDouble(QStringLiteral("SX_ZHJSDS"), 0.0);
  Edit(1303)->setText(last > collapsecalc::kTol ? text::formatFixed(last, 0) : QString());
}

void CDlgSXSXFZH::SummaryShown() {
  m_consolidationRow.Close();
  if (!Selector()->HasCurrent()) return;
  m_consolidationRow.OpenOn(&formHost().ProjectDb(), QStringLiteral("GuJie"), formHost().Project().id, Borehole(),
                            Specimen());
}

void CDlgSXSXFZH::OnExportToConsolidation() {
  if (!Selector()->HasCurrent()) return;
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  const QString borehole = Borehole(), specimenNumber = Specimen();
  const QVariantList key{formHost().Project().id, borehole, specimenNumber};
  CADODataBase& db = formHost().ProjectDb();
  // Whether the consolidation test has steps yet is decided inside the
  // write: steps another program made meanwhile are never doubled.
  bool exported = false, showAgain = false;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      db, QStringLiteral("GuJieRec1"),
      [&](physforms::ResultStore& store) {
        CADORecordset steps(&store.Db());
        if (!steps.Open(
                QStringLiteral(
                    "select GCSY,ZKBH,SYBH,SXYL,SYDS,SX_SFCY from ShiXianSXQSYL where GCSY = ? and SYLX = ? and ZKBH = ? "
                    "and SYBH = ? order by SXYL, rowid"),
                {formHost().Project().id, 2, borehole, specimenNumber}))
          return store.FailSaying(sxsxmsg::kStepsTable, steps.GetLastError(), QStringLiteral("ShiXianSXQSYL"));
        CADORecordset existing(&store.Db());
        if (!existing.Open(QStringLiteral("select count(*) from GuJieRec1 where GCSY = ? and ZKBH = ? and SYBH = ?"),
                           key))
          return store.FailSaying(sxsxmsg::kConsolidationTable, existing.GetLastError());
        if (steps.IsEOF()) {
          OutputMessage(sxsxmsg::kNothingToExport);
          return store.Told();
        }
        if (existing.GetFieldValue(0).toInt() > 0) {
          OutputMessage(sxsxmsg::kAlreadyExported);
          return store.Told();
        }
        CADORecordset specimen(&store.Db());
        if (!specimen.Open(QStringLiteral("select SY_GJSY from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?"), key)) {
          OutputMessage(sxsxmsg::kSpecimenTable);
          return store.Told();
        }
        if (specimen.IsEOF()) {
          OutputMessage(sxsxmsg::kNoSpecimen);
          return store.Told();
        }
        if (specimen.GetInt(QStringLiteral("SY_GJSY"), 0) != -1) {
          OutputMessage(sxsxmsg::kNoConsolidationFlag);
          return store.Told();
        }
        QList<QPair<QString, QVariantList>> statements;
        int number = 0;
        for (; !steps.IsEOF(); steps.MoveNext()) {
          const QVariant reading = steps.GetFieldValue(QStringLiteral("SYDS"));
          statements.append(
              {QStringLiteral(
                   "insert into GuJieRec1 (GCSY,ZKBH,SYBH,GJ_JZXH,GJ_JYYL,GJ_SYZBXL,GJ_SFCY) values (?,?,?,?,?,?,-1)"),
               QVariantList{formHost().Project().id, steps.GetString(QStringLiteral("ZKBH")),
                            steps.GetString(QStringLiteral("SYBH")), ++number, steps.GetFieldValue(QStringLiteral("SXYL")),
                            reading.isNull() ? QVariant() : QVariant(reading.toDouble() * 0.01)}});
        }
        // The instrument chosen here goes onto the consolidation row as shown
        // (none is made); with every step in the same transaction.
        const QString chosen = Combo(1309)->currentText();
        if (!(m_consolidationRow.IsOpen() && !m_consolidationRow.IsEOF())) {
          // None was shown: ticking the consolidation test has made one since,
          // read now. An instrument stored there is never replaced unseen.
          SummaryShown();
          const QString stored = m_consolidationRow.GetString(QStringLiteral("GJ_YQBH"));
          if (!m_consolidationRow.IsEOF() && !stored.isEmpty() && stored.compare(chosen, Qt::CaseInsensitive) != 0)
            return store.Refuse(sxsxmsg::kOtherInstrument.arg(borehole, specimenNumber, stored, chosen));
        }
        QList<QPair<QString, QVariant>> instrument;
        if (m_consolidationRow.IsOpen() && !m_consolidationRow.IsEOF()) {
          // With the calibration the consolidation steps are worked out with.
          taken::CalibrationTexts t;
          CalibrationToTake(formHost().ConfigDb(), kSingleLineInstrumentSet, chosen, &t);
          instrument.append({QStringLiteral("GJ_YQBH"), chosen});
          instrument.append({QStringLiteral("GJ_YQJZYL"), t.pressures.isEmpty() ? QVariant() : QVariant(t.pressures)});
          instrument.append(
              {QStringLiteral("GJ_YQJZBX"), t.deformations.isEmpty() ? QVariant() : QVariant(t.deformations)});
        }
        if (!SaveShownRow(m_consolidationRow, instrument, statements)) {
          showAgain = true;
          return store.Told();
        }
        return exported = true;
      },
      this);
  if (outcome == physforms::ResultOutcome::Stored) {
    OutputMessage(sxsxmsg::kExported);
    return;
  }
  // The consolidation row as it is stored now, after a refusal or a commit that failed.
  if (showAgain || exported) SummaryShown();
}
