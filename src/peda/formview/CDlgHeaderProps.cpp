/*
 * Edits a column header's text, colour and decimals through public members that serve as both
 * input and result. The caller sets them after construction, DoModal() copies them into the
 * controls and runs the dialog, and OnOK() copies the controls back before accepting. The decimals
 * travel as a number with two special negative values, which OnInitDialog() and OnOK() translate
 * to and from the list.
 */
#include "peda/formview/CDlgHeaderProps.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>

#include "platform/text/Numbers.h"
#include "platform/ui/ColorButton.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgHeaderProps.h"

namespace {
namespace msg {
const QString kNotSet = QStringLiteral("未设置");
const QString kCurrent = QStringLiteral("当前");
const QString kMore = QStringLiteral("更多");
const QString kPrecisionLoss = QStringLiteral("您设置的小数点位数比原来的小数点位数小,可能会发生精度损失!确定继续吗?");
}  // namespace msg

// The choices of the decimals list, in list order; "未设置" is item 7.
const QStringList& decimalChoices() {
  static const QStringList items = {QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"), msg::kNotSet};
  return items;
}
// Must stay the position of "未设置" in decimalChoices(); OnInitDialog() selects it by this number.
constexpr int kNotSetItem = 7;
}  // namespace

CDlgHeaderProps::CDlgHeaderProps(QWidget* parent) : QDialog(parent), m_strHeaderText(msg::kNotSet), ui(new Ui::CDlgHeaderProps) {
  ui->setupUi(this);
  ui->combo1102->addItems(decimalChoices());
  ui->button1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  ui->button2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  connect(ui->button1283, &QPushButton::clicked, this, &CDlgHeaderProps::OnDefaultColor);
  connect(ui->button1, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(ui->button2, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgHeaderProps::~CDlgHeaderProps() { delete ui; }

CColorButton* CDlgHeaderProps::ColorButton() const { return ui->button1282; }
QPlainTextEdit* CDlgHeaderProps::HeaderEdit() const { return ui->edit1281; }
QComboBox* CDlgHeaderProps::DecimalsList() const { return ui->combo1102; }

QColor CDlgHeaderProps::DefaultHeaderColor() { return QApplication::palette().color(QPalette::Button); }

void CDlgHeaderProps::OnInitDialog() {
  ui->edit1281->setPlainText(m_strHeaderText);
  ui->edit1286->setText(m_strFieldName);
  CColorButton* button = ui->button1282;
  // Hands over the colour as it was on opening, under the label "当前".
  button->EnableAutomaticButton(msg::kCurrent, m_color);
  button->EnableOtherButton(msg::kMore);
  button->SetColumnsNumber(10);
  button->SetColor(m_color);
  // Several columns share no single text, so the edit is locked and OnOK() leaves m_strHeaderText
  // alone.
  ui->edit1281->setEnabled(!m_bMultiColumns);
  // 0 to 7 pick that item (7 is "未设置"); larger values leave the list without a choice.
  ui->combo1102->setEnabled(true);
  if (m_nDecimals >= 0) {
    ui->combo1102->setCurrentIndex(m_nDecimals < ui->combo1102->count() ? m_nDecimals : -1);
  } else if (m_nDecimals == -2) {
    // -2 is shown as item 7 and comes back from OnOK() as -2; the other negative values reach the
    // last branch, which disables the list.
    ui->combo1102->setCurrentIndex(kNotSetItem);
  } else {
    ui->combo1102->setCurrentIndex(-1);
    ui->combo1102->setEnabled(false);
  }
}

int CDlgHeaderProps::DoModal() {
  // Filled here and not in the constructor, so members set in between reach the controls.
  OnInitDialog();
  return exec();
}

void CDlgHeaderProps::OnDefaultColor() {
  m_color = DefaultHeaderColor();
  ui->button1282->SetColor(m_color);
}

bool CDlgHeaderProps::OnOK() {
  m_color = ui->button1282->GetColor();
  if (!m_bMultiColumns) m_strHeaderText = ui->edit1281->toPlainText();
  // A column without a decimals setting keeps it: the list offered no choice.
  if (ui->combo1102->isEnabled()) {
    m_strDecimals = ui->combo1102->currentText();
    if (m_strDecimals == msg::kNotSet) {
      m_nDecimals = -2;
    } else {
      const int decimals = static_cast<int>(text::parseLeadingNumber(m_strDecimals));
      // Asks only when digits would be dropped: going from 4 to 2 asks, going from 2 to 4 does
      // not, and neither does a start from -2. No is the default button, so a hasty Enter keeps
      // the dialog open.
      if (m_nDecimals >= 0 && m_nDecimals > decimals &&
          ui::messageBox(msg::kPrecisionLoss, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) != IDYES)
        return false;
      // Assigned after the question, so a declined change keeps the old count and the next press
      // compares with it again.
      m_nDecimals = decimals;
    }
  }
  QDialog::accept();
  return true;
}
