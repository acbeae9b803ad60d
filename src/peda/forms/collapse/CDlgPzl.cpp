/*
 * Sets up the swelling pressure form: the grid definition goes to the CSwellGridForm base, which
 * gets the two controls once the ui exists and is finished before the ui goes.
 */
#include "peda/forms/collapse/CDlgPzl.h"

#include <QPushButton>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/collapse/SwellResults.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "ui_CDlgPzl.h"

namespace {
// A function of its own: the rule names it holds are ready once a form is made.
const SwellGridDefinition& pressureGrid() {
  static const SwellGridDefinition definition{
      QStringLiteral("PengZhangTuPZL"),
      QStringLiteral("打不开数据库膨胀力试验记录表"),
      {},
      {QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH"), QStringLiteral("PZL")},
      swellresults::kSwellingPressure,
  };
  // Static, so the reference handed to the base outlives every form.
  return definition;
}
}  // namespace

CDlgPzl::CDlgPzl(QWidget* parent) : CSwellGridForm(pressureGrid(), parent), ui(new Ui::CDlgPzl) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgPzl"));
  SetupControls(ui->static1075, ui->button1093);
}

CDlgPzl::~CDlgPzl() {
  // Comes before the delete, while the controls handed to SetupControls still exist.
  FinishOnce();
  delete ui;
}

