/*
 * Edits the grid row colours and the odd/even switch, stores them in the settings file and spreads
 * them to the running program. kColorKeys ties a file key to its button, member and fallback
 * colour, and both loading and collecting go through that table. The constructor loads the
 * controls, OnOK() writes the file, and ApplyToProgram() then copies the members to the global
 * options and refreshes the open forms. ShowGridColorOptions() runs these steps in order.
 */
#include "peda/formview/CDlgOptions.h"

#include <QStyle>

#include "peda/core/FormHost.h"
#include "peda/core/FormInterface.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/ColorButton.h"
#include "ui_CDlgOptions.h"

namespace {
namespace optionsmsg {
const QString kCurrent = QStringLiteral("当前");
const QString kMore = QStringLiteral("更多");
}  // namespace optionsmsg

const QString kOptionsSection = QStringLiteral("XUANXIANG");

// The colours the dialog shows for a key that is missing or empty. They
// differ from the start-up defaults for three keys; after OK the file holds
// what was shown, so the two agree again.
struct ColorKey {
  const char* key;
  // The number ColorButton() translates into the widget; a new row in the table needs a matching
  // case there.
  int button;
  // A pointer to member lets the same code read or set whichever colour the row names.
  QColor CDlgOptions::*member;
  QColor fallback;
};
// OnInitDialog() addresses these rows by index 0 to 5, so an inserted or moved row changes which
// keys it reads and when.
const ColorKey kColorKeys[] = {
    {"ODDROWCOLOR", 1254, &CDlgOptions::m_clrOddRow, QColor(255, 255, 255)},
    {"EVENROWCOLOR", 1255, &CDlgOptions::m_clrEvenRow, QColor(236, 235, 234)},
    {"CURROWCOLOR", 1253, &CDlgOptions::m_clrCurRow, QColor(166, 202, 240)},
    {"PXCBACKCOLOR", 1257, &CDlgOptions::m_clrPxcBack, QColor(255, 0, 0)},
    {"PXCFORECOLOR", 1256, &CDlgOptions::m_clrPxcFore, QColor(200, 200, 200)},
    {"CYXMCOLOR", 1258, &CDlgOptions::m_clrTestItem, QColor(192, 220, 192)},
};
}  // namespace

CDlgOptions::CDlgOptions(QWidget* parent) : QDialog(parent), ui(new Ui::CDlgOptions) {
  ui->setupUi(this);
  ui->IDOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  ui->IDCANCEL->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  connect(ui->check1168, &QCheckBox::clicked, this, &CDlgOptions::OnCheckOddEven);
  connect(ui->IDOK, &QPushButton::clicked, this, &CDlgOptions::OnOK);
  OnInitDialog();
}

CDlgOptions::~CDlgOptions() { delete ui; }

CColorButton* CDlgOptions::ColorButton(int id) const {
  switch (id) {
    case 1253: return ui->button1253;
    case 1254: return ui->button1254;
    case 1255: return ui->button1255;
    case 1256: return ui->button1256;
    case 1257: return ui->button1257;
    case 1258: return ui->button1258;
    default: return nullptr;
  }
}

QString CDlgOptions::iniFile() const { return hasFormHost() ? formHost().GetIniFile() : QString(); }

void CDlgOptions::OnInitDialog() {
  const QString ini = iniFile();
  auto readColor = [&](const ColorKey& k) {
    const QString text = profile::getString(kOptionsSection, QString::fromLatin1(k.key), QString(), ini);
    // The fallback covers a missing or empty key only; other text goes to ParseColorText() as it
    // stands.
    const QColor color = text.isEmpty() ? k.fallback : ParseColorText(text);
    this->*k.member = color;
    CColorButton* button = ColorButton(k.button);
    button->EnableAutomaticButton(optionsmsg::kCurrent, color);
    button->EnableOtherButton(optionsmsg::kMore);
    button->SetColor(color);
    button->SetColumnsNumber(10);
  };
  // The order of the reads is the file's order of keys as the program has always read them.
  readColor(kColorKeys[0]);
  readColor(kColorKeys[1]);
  readColor(kColorKeys[2]);
  // A missing key counts as "1", so alternating colours start switched on. The number is kept as
  // read: "2" shows a ticked box and is written back as 1 after OK.
  m_bOddEvenColors = static_cast<int>(text::parseLeadingNumber(profile::getString(kOptionsSection, QStringLiteral("JOBT"), QStringLiteral("1"), ini)));
  readColor(kColorKeys[3]);
  readColor(kColorKeys[4]);
  readColor(kColorKeys[5]);
  // The two row colours can be changed only while alternating rows are on. Setting the tick from
  // code emits no clicked signal, so OnCheckOddEven() does not do this at start.
  ui->button1254->setEnabled(m_bOddEvenColors != 0);
  ui->button1255->setEnabled(m_bOddEvenColors != 0);
  DoDataExchange(true);
}

void CDlgOptions::DoDataExchange(bool toControls) {
  if (toControls)
    ui->check1168->setChecked(m_bOddEvenColors != 0);
  else
    m_bOddEvenColors = ui->check1168->isChecked() ? 1 : 0;
}

void CDlgOptions::OnCheckOddEven() {
  // The member has to follow the box before the buttons are switched by it. Disabled buttons keep
  // their colours, and OnOK() saves those too.
  DoDataExchange(false);
  ui->button1254->setEnabled(m_bOddEvenColors != 0);
  ui->button1255->setEnabled(m_bOddEvenColors != 0);
}

void CDlgOptions::OnOK() {
  DoDataExchange(false);
  // Colours picked meanwhile live in the buttons and reach the members here, so cancelling leaves
  // both members and file with the loaded colours.
  for (const ColorKey& k : kColorKeys) this->*k.member = ColorButton(k.button)->GetColor();
  const QString ini = iniFile();
  auto write = [&](const char* key, const QString& value) { profile::writeString(kOptionsSection, QString::fromLatin1(key), value, ini); };
  write("CURROWCOLOR", ColorText(m_clrCurRow));
  write("EVENROWCOLOR", ColorText(m_clrEvenRow));
  write("ODDROWCOLOR", ColorText(m_clrOddRow));
  write("JOBT", QString::number(m_bOddEvenColors));
  write("PXCBACKCOLOR", ColorText(m_clrPxcBack));
  write("PXCFORECOLOR", ColorText(m_clrPxcFore));
  write("CYXMCOLOR", ColorText(m_clrTestItem));
  // Comes after the writes, so the file is already up to date when exec() returns Accepted.
  accept();
}

// Takes the odd/even look from the globals and not from a dialog, so they must be set before this
// is called, as ApplyToProgram() does.
void CDlgOptions::ApplyToForm(CPEDAFormView* form) {
  if (!form) return;
  // Every grid of the form (a form with record pages has one per page); the
  // current-row, parallel-difference and test-flag colours are read from the
  // options each time a row is drawn, so only the odd/even look is set here.
  for (CTestGridCtrl* grid : form->findChildren<CTestGridCtrl*>()) grid->SetOddEvenRows(g_bOddEvenColors, g_clrOddRow, g_clrEvenRow);
  form->RefreshGrid();
}

void CDlgOptions::ApplyToProgram() const {
  // The globals come first because the refresh below draws from them; they are set even when there
  // is no form host and so no form to refresh.
  g_clrCurRow = m_clrCurRow;
  g_clrEvenRow = m_clrEvenRow;
  g_clrOddRow = m_clrOddRow;
  g_bOddEvenColors = m_bOddEvenColors != 0;
  g_clrPxcBack = m_clrPxcBack;
  g_clrPxcFore = m_clrPxcFore;
  g_clrTestItem = m_clrTestItem;
  if (!hasFormHost()) return;
  for (QWidget* w : formHost().OpenForms()) {
    // A CPEDAFormView gets the new odd/even look and a refresh. Another form is asked for
    // IFormView by dynamic_cast and is only refreshed; a widget that is neither is passed over.
    if (auto* form = qobject_cast<CPEDAFormView*>(w))
      ApplyToForm(form);
    else if (auto* other = dynamic_cast<IFormView*>(w))
      other->RefreshGrid();
  }
}

bool ShowGridColorOptions(QWidget* parent) {
  CDlgOptions dlg(parent);
  // On cancel the globals and the open forms stay as they were, and the caller gets false.
  if (dlg.exec() != QDialog::Accepted) return false;
  dlg.ApplyToProgram();
  return true;
}
