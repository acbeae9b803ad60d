/*
 * Runs the cup form, which has a single result, the liquid limit, so the controls for the plastic
 * limit, the index and the choice of rule are hidden. The curve page fetches its points through
 * ReadCupPoints and returns the limit through SetLiquidLimit, with a key of the points it was read
 * from. LoadSummary fills the form from the stored row, and ReadStoredResults renews the limit and
 * key alone.
 */
#include "peda/forms/limits/CDlgJXHSLDS.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/limits/CDsqxPage.h"
#include "peda/forms/limits/CLimitsRecordPage.h"
#include "peda/forms/limits/LimitsResults.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CLimitsTestForm.h"

using namespace limitscalc;

CDlgJXHSLDS::CDlgJXHSLDS(QWidget* parent) : CLimitsTestForm(RecordKind::Cup, parent) {
  setObjectName(QStringLiteral("CDlgJXHSLDS"));
  // The cup gives a liquid limit only, by one rule.
  ui->group1124->hide();
  ui->static1122->hide();
  ui->edit1122->hide();
  ui->static1123->hide();
  ui->edit1123->hide();
  ui->static1120->setText(QStringLiteral("液  限 (%)"));
}

// FinishOnce is called while the object is still a CDlgJXHSLDS, so its virtual calls reach the
// overrides of this class.
CDlgJXHSLDS::~CDlgJXHSLDS() { FinishOnce(); }

void CDlgJXHSLDS::CreatePages() {
  m_pRecord = new CDsjlPage(this);
  m_pCurve = new CDsqxPage(this);
  BuildSheet(m_pRecord, QStringLiteral("碟式仪法"), m_pCurve, QStringLiteral("碟式仪曲线"));
}

void CDlgJXHSLDS::OnInitialUpdate() {
  CLimitsTestForm::OnInitialUpdate();
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

void CDlgJXHSLDS::SetLiquidLimit(double liquid, const QString& key) {
  // Compared in written form and before the members are overwritten, so reading the stored limit
  // again from the same points leaves the form unchanged, while a new key marks it even at an
  // equal limit.
  if (physcalc::asWritten(liquid, 2) != physcalc::asWritten(m_dLiquid, 2) || key != m_strResultsKey) MarkChanged();
  m_dLiquid = liquid;
  m_strResultsKey = key;
  ShowResults();
}

void CDlgJXHSLDS::ShowResults() {
  // Zero means that no limit was found and shows as an empty field.
  ui->edit1120->setText(m_dLiquid <= 0.000001 ? QString() : text::formatFixed(m_dLiquid, 2));
}

bool CDlgJXHSLDS::ReadCupPoints(std::vector<float>* moistures, std::vector<float>* blows) {
  if (!limitsdb::ReadCupPoints(formHost().ProjectDb(), CurrentKey(), moistures, blows)) {
    AfxMessageBox(limitsdb::msgCupPointsUnreadable());
    return false;
  }
  // A point whose blow count cannot be is left out of the lists; the pane names it.
  for (const QString& line : limitsdb::NegativeReadingLines(formHost().ProjectDb(), RecordKind::Cup, CurrentKey()))
    OutputMessage(line);
  return true;
}

QString CDlgJXHSLDS::RuleName() const { return limitsdb::CupRuleName(); }

void CDlgJXHSLDS::LoadSummary() {
  m_bLoading = true;
  // Cleared before the query, so a specimen without a row, or a failed read, does not show the
  // previous specimen's limit.
  m_dLiquid = 0.0;
  m_strResultsKey.clear();
  const CADORecordset* row = nullptr;
  // Outlives the block because row may point to it when ShowStaff runs.
  CADORecordset rs(&formHost().ProjectDb());
  if (HasSpecimen()) {
    if (!rs.Open(QStringLiteral("select JXHS_YXZ_DSY,JXHSL_DSY_PTS,JXHS_SYFZR,JXHS_SYDATE,JXHS_JSFZR,JXHS_XHFZR "
                                "from JieXianHanShuiLv where GCSY = ? and ZKBH = ? and SYBH = ?"),
                 CurrentKey().params())) {
      AfxMessageBox(limitsdb::msgSummaryUnreadable());
    } else if (!rs.IsEOF()) {
      m_dLiquid = rs.GetDouble(QStringLiteral("JXHS_YXZ_DSY"), 0.0);
      m_strResultsKey = rs.GetString(QStringLiteral("JXHSL_DSY_PTS"));
      row = &rs;
    }
  }
  ShowStaff(row);
  ShowResults();
  m_bLoading = false;
  m_bChanged = false;
}

// A failed query leaves the held limit and key as they are; a missing row sets them to zero and
// empty.
void CDlgJXHSLDS::ReadStoredResults() {
  CADORecordset rs(&formHost().ProjectDb());
  if (!HasSpecimen() ||
      !rs.Open(QStringLiteral("select JXHS_YXZ_DSY,JXHSL_DSY_PTS from JieXianHanShuiLv "
                              "where GCSY = ? and ZKBH = ? and SYBH = ?"),
               CurrentKey().params()))
    return;
  m_dLiquid = rs.IsEOF() ? 0.0 : rs.GetDouble(QStringLiteral("JXHS_YXZ_DSY"), 0.0);
  m_strResultsKey = rs.IsEOF() ? QString() : rs.GetString(QStringLiteral("JXHSL_DSY_PTS"));
}
