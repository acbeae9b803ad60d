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

QString resultText(double v) { return v < 0.000001 ? QString() : text::formatFixed(v, 2); }
}  // namespace

CDlgJXHSL::CDlgJXHSL(QWidget* parent) : CLimitsTestForm(RecordKind::Cone, parent) {
  setObjectName(QStringLiteral("CDlgJXHSL"));
  ui->static1120->setText(QStringLiteral("液限(%)"));
  QRadioButton* radios[] = {ui->radio1125, ui->radio1126, ui->radio1127, ui->radio1128};
  for (int i = 0; i < 4; ++i)
    connect(radios[i], &QRadioButton::clicked, this, [this, i] { OnLimitRule(i); });
  connect(ui->combo1104, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeSoilClass(); });
  connect(ui->combo1102, QOverload<int>::of(&QComboBox::activated), this, [this] { OnSelchangeConeMass(); });
}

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

void CDlgJXHSL::SetRule(int rule) {
  QRadioButton* radios[] = {ui->radio1125, ui->radio1126, ui->radio1127, ui->radio1128};
  radios[rule >= 0 && rule <= 3 ? rule : 0]->setChecked(true);
}

int CDlgJXHSL::SoilClass() const { return ui->combo1104->currentIndex() < 0 ? 0 : ui->combo1104->currentIndex(); }
bool CDlgJXHSL::Cone100g() const { return ui->combo1102->currentIndex() == 1; }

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

QString CDlgJXHSL::ResultsRule() const {
  return QStringLiteral("%1/%2/%3").arg(Rule()).arg(SoilClass()).arg(Cone100g() ? 100 : 76);
}

void CDlgJXHSL::SetResults(double liquid, double plastic, const QString& key) {
  // Results as stored are compared, so that showing a specimen writes nothing.
  auto same = [](double a, double b) { return physcalc::asWritten(a, 2) == physcalc::asWritten(b, 2); };
  if (!same(m_dLiquid, liquid) || !same(m_dPlastic, plastic) || m_strResultsKey != key) MarkChanged();
  m_dLiquid = liquid;
  m_dPlastic = plastic;
  m_dIndex = ConeLimits{liquid, plastic}.index();
  m_strResultsKey = key;
  m_strResultsRule = ResultsRule();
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

bool CDlgJXHSL::ResultColumns(int records, QList<QPair<QString, QVariant>>* out) {
  QList<QPair<QString, QVariant>>& columns = *out;
  if (records == 0) {
    m_dLiquid = m_dPlastic = m_dIndex = 0.0;
    columns = {{QStringLiteral("JXHS_YXZ_LHCD"), QVariant()},
               {QStringLiteral("JXHS_SXZ_LHCD"), QVariant()},
               {QStringLiteral("JXHS_SXZS_LHCD"), QVariant()}};
  } else {
    std::vector<float> depths, moistures;
    if (!ReadConePoints(&depths, &moistures)) return false;
    const QString now = pointsKey(depths, moistures);
    if (now != m_strResultsKey) {
      // The points changed since the limits were read: the stored lines are
      // stale. The line the drawing mode lays through the present points
      // takes their place, as the curve page refreshes and stores it, and the
      // limits are read off it; the other mode's line goes.
      const int mode = m_pCurve ? m_pCurve->DrawMode() : 0;
      const std::vector<ChartPoint> points = conePoints(depths, moistures);
      std::vector<ChartPoint> laid;
      std::optional<Segment> line;
      if (points.size() == 3) {
        if (mode == 0) {
          if (const auto c = buildGraphical(points)) {
            laid = {c->trial1.a, c->trial1.b, c->trial2.a, c->trial2.b, c->final.a, c->final.b};
            line = c->final;
          }
        } else if (const auto fit = buildLeastSquares(points)) {
          laid = {fit->a, fit->b};
          line = fit;
        }
      }
      ConeLimits l;
      if (line) l = coneLimits(*line, Rule(), Cone100g(), SoilClass());
      m_dLiquid = l.liquid;
      m_dPlastic = l.plastic;
      m_dIndex = l.index();
      m_strResultsKey = now;
      m_strResultsRule = ResultsRule();
      const pointlist::Texts t = storedLineTexts(laid);
      const QVariant x = laid.empty() ? QVariant() : QVariant(t.x), y = laid.empty() ? QVariant() : QVariant(t.y);
      columns.append({QStringLiteral("JXHSL_LHCD_TJX"), mode == 0 ? x : QVariant()});
      columns.append({QStringLiteral("JXHSL_LHCD_TJY"), mode == 0 ? y : QVariant()});
      columns.append({QStringLiteral("JXHSL_LHCD_ECX"), mode == 1 ? x : QVariant()});
      columns.append({QStringLiteral("JXHSL_LHCD_ECY"), mode == 1 ? y : QVariant()});
    } else if (ResultsRule() != m_strResultsRule) {
      // The rule changed alone (on the record page, where the curve is not
      // read): limits stored under the old rule beside the new rule's mark
      // would contradict it, so they are read again off the stored line at
      // the depths the new rule names.
      ConeLimits l;
      if (const auto line = StoredResultLine(depths, moistures, now))
        l = coneLimits(*line, Rule(), Cone100g(), SoilClass());
      m_dLiquid = l.liquid;
      m_dPlastic = l.plastic;
      m_dIndex = l.index();
      m_strResultsRule = ResultsRule();
    }
    const bool absent = m_dLiquid < 0.000001 && m_dPlastic < 0.000001 && m_dIndex < 0.000001;
    auto value = [absent](double v) { return absent ? QVariant() : QVariant(physcalc::asWritten(v, 2)); };
    columns.append({QStringLiteral("JXHS_YXZ_LHCD"), value(m_dLiquid)});
    columns.append({QStringLiteral("JXHS_SXZ_LHCD"), value(m_dPlastic)});
    columns.append({QStringLiteral("JXHS_SXZS_LHCD"), value(m_dIndex)});
    columns.append({QStringLiteral("JXHSL_LHCD_PTS"), m_strResultsKey});
  }
  columns.append({QStringLiteral("JXHSL_YXSEL"), EncodeLimitChoice(Rule(), SoilClass())});
  columns.append({QStringLiteral("JXHSL_DRAWSEL"), m_pCurve ? m_pCurve->DrawMode() : 0});
  return true;
}

std::optional<Segment> CDlgJXHSL::StoredResultLine(const std::vector<float>& depths,
                                                   const std::vector<float>& moistures, const QString& points) {
  const int mode = m_pCurve ? m_pCurve->DrawMode() : 0;
  CADODataBase& db = formHost().ProjectDb();
  const limitsdb::SpecimenKey key = CurrentKey();
  bool ok = false;
  if (limitsdb::ReadText(db, key, QStringLiteral("JXHSL_LHCD_PTS"), &ok) == points && ok) {
    const bool graphical = mode == 0;
    const auto stored = storedLine(
        limitsdb::ReadText(db, key, graphical ? QStringLiteral("JXHSL_LHCD_TJX") : QStringLiteral("JXHSL_LHCD_ECX")),
        limitsdb::ReadText(db, key, graphical ? QStringLiteral("JXHSL_LHCD_TJY") : QStringLiteral("JXHSL_LHCD_ECY")),
        graphical ? 6 : 2);
    // The graphical construction's final line is its last pair of points.
    if (stored) return graphical ? Segment{(*stored)[4], (*stored)[5]} : Segment{(*stored)[0], (*stored)[1]};
  }
  return coneDefaultLine(conePoints(depths, moistures), mode);
}

// The rule stored last is the one the next specimen without its own starts with.
void CDlgJXHSL::AfterSave() { profile::writeString(kSection, kRuleKey, QString::number(Rule()), formHost().GetIniFile()); }

void CDlgJXHSL::LoadSummary() {
  m_bLoading = true;
  m_dLiquid = m_dPlastic = m_dIndex = 0.0;
  m_strResultsKey.clear();
  const CADORecordset* row = nullptr;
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
      if (!rs.IsFieldNull(QStringLiteral("JXHSL_YXSEL"))) {
        const int choice = rs.GetInt(QStringLiteral("JXHSL_YXSEL"), 0);
        SetRule(decodeRule(choice));
        ApplyLimitRule(decodeRule(choice));
        ui->combo1104->setCurrentIndex(decodeSoilClass(choice));
      }
      if (m_pCurve) m_pCurve->SetDrawMode(rs.GetInt(QStringLiteral("JXHSL_DRAWSEL"), 0));
      row = &rs;
    }
  }
  // The stored limits belong to the rule stored with them.
  m_strResultsRule = ResultsRule();
  ShowStaff(row);
  ShowResults();
  m_bLoading = false;
  m_bChanged = false;
}
