/*
 * Runs the cone form: it keeps the limit rule, soil class and cone mass in step with the controls
 * and holds the limits read for them. A changed choice marks the form as changed and has the curve
 * page update its results; limits come in through SetResults together with a key of the points
 * they rest on. LoadSummary fills choices, results and staff from the specimen's stored row, while
 * ReadStoredResults takes the results alone. The highway rule's cone mass is kept in statics, so
 * it outlives a single form.
 */
#include "peda/forms/limits/CDlgJXHSL.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/limits/CLhqxPage.h"
#include "peda/forms/limits/CLimitsRecordPage.h"
#include "peda/forms/limits/LimitsResults.h"
#include "peda/formview/CResizePropertySheet.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CLimitsTestForm.h"

using namespace limitscalc;

int CDlgJXHSL::s_nHighwayConeIndex = 1;
bool CDlgJXHSL::s_bHighwayLast = false;

namespace {
const QString kSection = QStringLiteral("YXSYLHCD");
const QString kRuleKey = QStringLiteral("YXSXXDFF");

// Zero stands for no result and shows as an empty field, and so does a negative value, such as an
// index where the plastic limit exceeds the liquid one.
QString resultText(double v) { return v < 0.000001 ? QString() : text::formatFixed(v, 2); }
}  // namespace

CDlgJXHSL::CDlgJXHSL(QWidget* parent) : CLimitsTestForm(RecordKind::Cone, parent) {
  setObjectName(QStringLiteral("CDlgJXHSL"));
  ui->static1120->setText(QStringLiteral("液限(%)"));
  QRadioButton* radios[] = {ui->radio1125, ui->radio1126, ui->radio1127, ui->radio1128};
  // The button's place in the array serves as the rule number, so this order must agree with the
  // one in SetRule and with the constants Rule() returns.
  for (int i = 0; i < 4; ++i)
    connect(radios[i], &QRadioButton::clicked, this, [this, i] { OnLimitRule(i); });
  // The combo boxes are connected by activated, which Qt emits on a user's choice and not on
  // setCurrentIndex, so filling them from code does not run these handlers.
  connect(ui->combo1104, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeSoilClass(); });
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeConeMass(); });
}

// The object is still a CDlgJXHSL here, so virtual calls made from FinishOnce reach this class's
// overrides; from a base destructor they would not.
CDlgJXHSL::~CDlgJXHSL() { FinishOnce(); }

void CDlgJXHSL::CreatePages() {
  m_pRecord = new CLhjlPage(this);
  m_pCurve = new CLhqxPage(this);
  BuildSheet(m_pRecord, QStringLiteral("联合测定法"), m_pCurve, QStringLiteral("联合测定曲线"));
}

void CDlgJXHSL::OnInitialUpdate() {
  CLimitsTestForm::OnInitialUpdate();
  m_bLoading = true;
  // The rule last used; a stored specimen shows its own choice.
  SetRule(profile::getInt(kSection, kRuleKey, 0, formHost().GetIniFile()));
  // setChecked does not emit clicked, so OnLimitRule has not run and the cone list must be brought
  // in line here.
  ApplyLimitRule(Rule());
  m_bLoading = false;
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

int CDlgJXHSL::Rule() const {
  if (ui->radio1126->isChecked()) return kRule17mm;
  if (ui->radio1127->isChecked()) return kRule22mm;
  if (ui->radio1128->isChecked()) return kRuleHighway;
  return kRule10mm;
}

// A number outside 0 to 3, as an edited profile could hold, falls back to the first button.
void CDlgJXHSL::SetRule(int rule) {
  QRadioButton* radios[] = {ui->radio1125, ui->radio1126, ui->radio1127, ui->radio1128};
  radios[rule >= 0 && rule <= 3 ? rule : 0]->setChecked(true);
}

int CDlgJXHSL::SoilClass() const { return ui->combo1104->currentIndex() < 0 ? 0 : ui->combo1104->currentIndex(); }
bool CDlgJXHSL::Cone100g() const { return ui->combo1102->currentIndex() == 1; }

// Refills the cone list, which drops the earlier selection, and for the highway rule leaves 100 g
// selected. A caller that wants 76 g there must choose it after this call, as OnLimitRule and
// LoadSummary do.
void CDlgJXHSL::ApplyLimitRule(int rule) {
  const bool highway = rule == kRuleHighway;
  ui->combo1104->setEnabled(highway);
  ui->static1135->setEnabled(highway);
  ui->combo1102->clear();
  ui->combo1102->addItem(QStringLiteral("76"));
  if (highway) {
    ui->combo1102->addItem(QStringLiteral("100"));
    ui->combo1102->setCurrentIndex(1);
  } else {
    ui->combo1102->setCurrentIndex(0);
  }
}

void CDlgJXHSL::OnLimitRule(int rule) {
  if (rule == kRuleHighway) {
    ApplyLimitRule(kRuleHighway);
    ui->combo1102->setCurrentIndex(s_nHighwayConeIndex == 0 ? 0 : 1);
    s_bHighwayLast = true;
  } else {
    // The cone must be read before ApplyLimitRule clears the list. For example, leaving the
    // highway rule with 76 g selected stores 0, and a later return to that rule selects 76 g
    // again.
    if (s_bHighwayLast) s_nHighwayConeIndex = ui->combo1102->currentIndex() == 0 ? 0 : 1;
    ApplyLimitRule(rule);
    s_bHighwayLast = false;
  }
  MarkChanged();
  if (ActivePage() == 1 && m_pCurve) m_pCurve->UpdateResults();
}

void CDlgJXHSL::OnSelchangeSoilClass() {
  MarkChanged();
  if (m_pCurve) m_pCurve->UpdateResults();
}

void CDlgJXHSL::OnSelchangeConeMass() {
  MarkChanged();
  if (m_pCurve) m_pCurve->UpdateResults();
}

void CDlgJXHSL::SetResults(double liquid, double plastic, const QString& key) {
  // Results as stored are compared, so that showing a specimen writes nothing.
  auto same = [](double a, double b) { return physcalc::asWritten(a, 2) == physcalc::asWritten(b, 2); };
  // The comparison has to come before the members are overwritten. A new key counts as a change
  // even if both limits stay the same, because the stored key would no longer match the points.
  if (!same(m_dLiquid, liquid) || !same(m_dPlastic, plastic) || m_strResultsKey != key) MarkChanged();
  m_dLiquid = liquid;
  m_dPlastic = plastic;
  // Here the index is derived from the two limits, whereas LoadSummary and ReadStoredResults take
  // it from its own column.
  m_dIndex = ConeLimits{liquid, plastic}.index();
  m_strResultsKey = key;
  ShowResults();
}

void CDlgJXHSL::ShowResults() {
  ui->edit1120->setText(resultText(m_dLiquid));
  ui->edit1122->setText(resultText(m_dPlastic));
  ui->edit1123->setText(resultText(m_dIndex));
}

bool CDlgJXHSL::ReadConePoints(std::vector<float>* depths, std::vector<float>* moistures) {
  if (!limitsdb::ReadConePoints(formHost().ProjectDb(), CurrentKey(), depths, moistures)) {
    AfxMessageBox(limitsdb::msgConePointsUnreadable());
    return false;
  }
  // A point whose depth cannot be is left out of the lists; the pane names it.
  for (const QString& line :
       limitsdb::NegativeReadingLines(formHost().ProjectDb(), limitscalc::RecordKind::Cone, CurrentKey()))
    OutputMessage(line);
  return true;
}

// Rule, soil class and cone mass are packed into one integer, which LoadSummary takes apart with
// decodeRule, decodeSoilClass and decodeCone100g; packing and unpacking must change together.
QList<QPair<QString, QVariant>> CDlgJXHSL::ChoiceColumns() const {
  return {{QStringLiteral("JXHSL_YXSEL"), EncodeLimitChoice(Rule(), SoilClass(), Cone100g())},
          {QStringLiteral("JXHSL_DRAWSEL"), m_pCurve ? m_pCurve->DrawMode() : 0}};
}

QString CDlgJXHSL::RuleName() const { return limitsdb::ConeRuleName(); }

// The rule stored last is the one the next specimen without its own starts with.
void CDlgJXHSL::AfterSave() { profile::writeString(kSection, kRuleKey, QString::number(Rule()), formHost().GetIniFile()); }

void CDlgJXHSL::LoadSummary() {
  m_bLoading = true;
  m_dLiquid = m_dPlastic = m_dIndex = 0.0;
  m_strResultsKey.clear();
  const CADORecordset* row = nullptr;
  // Declared outside the block because row may point to it and ShowStaff still uses that pointer
  // afterwards. Without a stored row the pointer stays null.
  CADORecordset rs(&formHost().ProjectDb());
  if (HasSpecimen()) {
    if (!rs.Open(QStringLiteral("select JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_SXZS_LHCD,JXHSL_YXSEL,JXHSL_DRAWSEL,JXHSL_LHCD_PTS,"
                                "JXHS_SYFZR,JXHS_SYDATE,JXHS_JSFZR,JXHS_XHFZR from JieXianHanShuiLv "
                                "where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 CurrentKey().params())) {
      AfxMessageBox(limitsdb::msgSummaryUnreadable());
    } else if (!rs.IsEOF()) {
      m_dLiquid = rs.GetDouble(QStringLiteral("JXHS_YXZ_LHCD"), 0.0);
      m_dPlastic = rs.GetDouble(QStringLiteral("JXHS_SXZ_LHCD"), 0.0);
      m_dIndex = rs.GetDouble(QStringLiteral("JXHS_SXZS_LHCD"), 0.0);
      m_strResultsKey = rs.GetString(QStringLiteral("JXHSL_LHCD_PTS"));
      // A row without a stored choice leaves the controls as they stand, so the rule set before
      // remains.
      if (!rs.IsFieldNull(QStringLiteral("JXHSL_YXSEL"))) {
        const int choice = rs.GetInt(QStringLiteral("JXHSL_YXSEL"), 0);
        SetRule(decodeRule(choice));
        // Must run before the cone is set, since it refills the list and selects 100 g for the
        // highway rule.
        ApplyLimitRule(decodeRule(choice));
        ui->combo1104->setCurrentIndex(decodeSoilClass(choice));
        // The cone the stored limits were read with.
        if (decodeRule(choice) == kRuleHighway && !decodeCone100g(choice)) ui->combo1102->setCurrentIndex(0);
      }
      if (m_pCurve) m_pCurve->SetDrawMode(rs.GetInt(QStringLiteral("JXHSL_DRAWSEL"), 0));
      row = &rs;
    }
  }
  ShowStaff(row);
  ShowResults();
  m_bLoading = false;
  // Reset last, so that filling the controls does not leave a freshly loaded specimen marked as
  // changed.
  m_bChanged = false;
}

// A failed query keeps the results held so far, while a specimen without a row gets zeros and an
// empty key. The choices, the staff and the changed flag stay untouched, and the fields are not
// redrawn here.
void CDlgJXHSL::ReadStoredResults() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!HasSpecimen() ||
      !rs.Open(QStringLiteral("select JXHS_YXZ_LHCD,JXHS_SXZ_LHCD,JXHS_SXZS_LHCD,JXHSL_LHCD_PTS from JieXianHanShuiLv "
                              "where GCSY = ? and ZKBH = ? and SYBH = ?"),
               CurrentKey().params()))
    return;
  m_dLiquid = rs.IsEOF() ? 0.0 : rs.GetDouble(QStringLiteral("JXHS_YXZ_LHCD"), 0.0);
  m_dPlastic = rs.IsEOF() ? 0.0 : rs.GetDouble(QStringLiteral("JXHS_SXZ_LHCD"), 0.0);
  m_dIndex = rs.IsEOF() ? 0.0 : rs.GetDouble(QStringLiteral("JXHS_SXZS_LHCD"), 0.0);
  m_strResultsKey = rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("JXHSL_LHCD_PTS"));
}
