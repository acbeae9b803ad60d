#include "mero/app/CSheetPrint.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/MessageBox.h"

namespace {

const QString kDefCG = QStringLiteral("土工试验成果汇总表");
const QString kDefTJ = QStringLiteral("物理力学指标统计表");
const QString kDefSFB = QStringLiteral("土工试验工作量统计及概算表");

QSpinBox* mmBox(int value) {
  auto* box = new QSpinBox;
  box->setRange(0, 999);
  box->setSuffix(QStringLiteral(" mm"));
  box->setValue(value);
  return box;
}

}  // namespace

CRenameHFDlg::CRenameHFDlg(const QStringList& names, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("更改页眉页脚名称"));
  auto* header = new QGroupBox(QStringLiteral("页眉"));
  auto* footer = new QGroupBox(QStringLiteral("页脚"));
  auto* hl = new QFormLayout(header);
  auto* fl = new QFormLayout(footer);
  for (int i = 0; i < 7; ++i) {
    m_edits[i] = new QLineEdit(names.value(i));
    (i < 3 ? hl : fl)->addRow(QStringLiteral("%1:").arg(i + 1), m_edits[i]);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CRenameHFDlg::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CRenameHFDlg::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(header);
  layout->addWidget(footer);
  layout->addWidget(buttons);
}

QStringList CRenameHFDlg::names() const {
  QStringList out;
  for (QLineEdit* e : m_edits) out << e->text();
  return out;
}

void CRenameHFDlg::setName(int i, const QString& text) { m_edits[i]->setText(text); }

void CRenameHFDlg::accept() {
  for (QLineEdit* e : m_edits)
    if (e->text().isEmpty()) {
      AfxMessageBox(QStringLiteral("页眉页脚的名称不能为空!"));
      return;
    }
  QDialog::accept();
}

CSheetPrint::CSheetPrint(const PrintSheetValues& values, QWidget* parent) : QDialog(parent), m_values(values) {
  setWindowTitle(QStringLiteral("打印页面选项"));
  m_pTabs = new QTabWidget;
  const GridPrintOptions& p = values.print;
  const MeroOptions& o = values.options;

  // 页眉/页脚
  auto* hf = new QWidget;
  auto* hfLayout = new QVBoxLayout(hf);
  m_pTitle = new QCheckBox(QStringLiteral("总标题"));
  m_pTitle->setChecked(p.bPrintTitle);
  hfLayout->addWidget(m_pTitle);
  auto* header = new QGroupBox(QStringLiteral("页眉"));
  auto* footer = new QGroupBox(QStringLiteral("页脚"));
  auto* hl = new QVBoxLayout(header);
  auto* fl = new QVBoxLayout(footer);
  const bool flags[7] = {p.bPrintGCMC, p.bPrintGCBH, p.bPrintTH, p.bPrintGCFZR, p.bPrintSH, p.bPrintCheck, p.bPrintDate};
  for (int i = 0; i < 7; ++i) {
    m_items[i] = new QCheckBox(p.items.value(i));
    m_items[i]->setChecked(flags[i]);
    (i < 3 ? hl : fl)->addWidget(m_items[i]);
  }
  auto* hfRow = new QHBoxLayout;
  hfRow->addWidget(header);
  hfRow->addWidget(footer);
  hfLayout->addLayout(hfRow);
  auto* hfButtons = new QHBoxLayout;
  auto* restoreItems = new QPushButton(QStringLiteral("恢复默认(&D)"));
  auto* rename = new QPushButton(QStringLiteral("更改名称(&E)..."));
  connect(restoreItems, &QPushButton::clicked, this, &CSheetPrint::restoreItemDefaults);
  connect(rename, &QPushButton::clicked, this, &CSheetPrint::renameItems);
  hfButtons->addStretch();
  hfButtons->addWidget(restoreItems);
  hfButtons->addWidget(rename);
  hfLayout->addLayout(hfButtons);
  hfLayout->addStretch();
  m_pTabs->addTab(hf, QStringLiteral("页眉/页脚"));

  // 页边距
  auto* out = new QWidget;
  auto* outLayout = new QVBoxLayout(out);
  m_pAuto = new QRadioButton(QStringLiteral("自动计算的边距值"));
  m_pCustom = new QRadioButton(QStringLiteral("自定义的边距值"));
  (p.nPrintOutType == 1 ? m_pCustom : m_pAuto)->setChecked(true);
  outLayout->addWidget(m_pAuto);
  outLayout->addWidget(m_pCustom);
  auto* form = new QFormLayout;
  m_pLeft = mmBox(p.nPrintLeftUint);
  m_pTop = mmBox(p.nPrintUpUint);
  m_pBottom = mmBox(p.nPrintDownUint);
  m_pGutter = mmBox(p.nPrintMLInt);
  form->addRow(QStringLiteral("左边距:"), m_pLeft);
  form->addRow(QStringLiteral("上边距:"), m_pTop);
  form->addRow(QStringLiteral("下边距:"), m_pBottom);
  form->addRow(QStringLiteral("装订线距离:"), m_pGutter);
  outLayout->addLayout(form);
  m_pTopGutter = new QCheckBox(QStringLiteral("显示上装订线"));
  m_pBottomGutter = new QCheckBox(QStringLiteral("显示下装订线"));
  m_pLeftGutter = new QCheckBox(QStringLiteral("显示左装订线"));
  m_pFrame = new QCheckBox(QStringLiteral("显示粗外框线"));
  m_pTopGutter->setChecked(o.nPrintUML);
  m_pBottomGutter->setChecked(o.nPrintDML);
  m_pLeftGutter->setChecked(p.bPrintLML);
  m_pFrame->setChecked(p.bPrintFrame);
  // The top and bottom binding lines are kept but not offered.
  m_pTopGutter->setVisible(false);
  m_pBottomGutter->setVisible(false);
  for (QCheckBox* c : {m_pTopGutter, m_pBottomGutter, m_pLeftGutter, m_pFrame}) outLayout->addWidget(c);
  outLayout->addStretch();
  connect(m_pAuto, &QRadioButton::toggled, this, &CSheetPrint::updateMarginControls);
  m_pTabs->addTab(out, QStringLiteral("页边距"));
  updateMarginControls();

  // 页标题
  auto* title = new QWidget;
  auto* tl = new QFormLayout(title);
  m_pCGTitle = new QLineEdit(o.strCGTitle);
  m_pTJTitle = new QLineEdit(o.strTJTitle);
  m_pSFBTitle = new QLineEdit(o.strSFBTitle);
  m_pDCTitle = new QLineEdit(o.strDCTitle);
  m_pSJTitle = new QLineEdit(o.strSJTitle);
  m_pFontName = new QLineEdit;
  m_pFontSize = new QLineEdit;
  m_pFontName->setReadOnly(true);
  m_pFontSize->setReadOnly(true);
  tl->addRow(QStringLiteral("成果汇总表标题名称:"), m_pCGTitle);
  tl->addRow(QStringLiteral("概算表标题名称:"), m_pSFBTitle);
  tl->addRow(QStringLiteral("字体名称:"), m_pFontName);
  tl->addRow(QStringLiteral("字体大小:"), m_pFontSize);
  // The statistics, stratum and design titles are kept but not offered.
  for (QLineEdit* e : {m_pTJTitle, m_pDCTitle, m_pSJTitle}) {
    e->setParent(title);
    e->setVisible(false);
  }
  auto* titleButtons = new QHBoxLayout;
  auto* font = new QPushButton(QStringLiteral("更改标题字体(&F)..."));
  auto* restoreTitles = new QPushButton(QStringLiteral("恢复默认(&D)"));
  connect(font, &QPushButton::clicked, this, &CSheetPrint::chooseTitleFont);
  connect(restoreTitles, &QPushButton::clicked, this, &CSheetPrint::restoreTitleDefaults);
  titleButtons->addWidget(font);
  titleButtons->addWidget(restoreTitles);
  tl->addRow(titleButtons);
  m_nTitlePage = m_pTabs->addTab(title, QStringLiteral("页标题"));
  setTitleFont(p.strTitleFaceName, p.fTitlePointSize);
  // Leaving the title page checks its titles first.
  // Only leaving it does: moving between the other pages checks nothing.
  m_nShownPage = m_pTabs->currentIndex();
  connect(m_pTabs, &QTabWidget::currentChanged, this, [this](int index) {
    const int left = m_nShownPage;
    m_nShownPage = index;
    if (left != m_nTitlePage || index == m_nTitlePage) return;
    if (!checkTitlePage()) m_pTabs->setCurrentIndex(m_nTitlePage);
  });

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CSheetPrint::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSheetPrint::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pTabs);
  layout->addWidget(buttons);
}

void CSheetPrint::updateMarginControls() {
  const bool custom = m_pCustom->isChecked();
  for (QWidget* w : std::initializer_list<QWidget*>{m_pLeft, m_pTop, m_pBottom, m_pGutter, m_pTopGutter,
                                                    m_pBottomGutter, m_pLeftGutter})
    w->setEnabled(custom);
}

void CSheetPrint::restoreItemDefaults() {
  const QStringList names = GridPrintOptions::DefaultItems();
  for (int i = 0; i < 7; ++i) {
    m_items[i]->setChecked(true);
    m_items[i]->setText(names.value(i));
  }
}

void CSheetPrint::renameItems() {
  QStringList names;
  for (QCheckBox* c : m_items) names << c->text();
  CRenameHFDlg dlg(names, this);
  if (dlg.exec() != QDialog::Accepted) return;
  const QStringList renamed = dlg.names();
  for (int i = 0; i < 7; ++i) m_items[i]->setText(renamed.value(i));
}

void CSheetPrint::restoreTitleDefaults() {
  m_pCGTitle->setText(kDefCG);
  m_pTJTitle->setText(kDefTJ);
  m_pSFBTitle->setText(kDefSFB);
  setTitleFont(QStringLiteral("黑体"), 18.0);
}

void CSheetPrint::setTitleFont(const QString& face, double points) {
  m_strFontName = face;
  m_fFontSize = points;
  m_pFontName->setText(face);
  m_pFontSize->setText(QString::number(points, 'g', 4));
}

void CSheetPrint::chooseTitleFont() {
  QFont start(m_strFontName);
  start.setPointSizeF(m_fFontSize);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, start, this, QStringLiteral("字体"));
  if (!ok) return;
  // Title sizes run from 10 to 100 points.
  setTitleFont(f.family(), qBound(10.0, f.pointSizeF(), 100.0));
}

bool CSheetPrint::checkTitlePage() {
  if (m_pCGTitle->text().isEmpty()) {
    AfxMessageBox(QStringLiteral("请输入成果表格标题名称!"));
    return false;
  }
  // The statistics title has no edit on the page; an empty one (from the
  // settings file) is set again by "恢复默认(&D)".
  if (m_pTJTitle->text().isEmpty()) {
    AfxMessageBox(QStringLiteral("请输入统计表格标题名称!"));
    return false;
  }
  if (m_pSFBTitle->text().isEmpty()) {
    AfxMessageBox(QStringLiteral("请输入概算表标题名称!"));
    return false;
  }
  return true;
}

void CSheetPrint::accept() {
  if (!checkTitlePage()) {
    m_pTabs->setCurrentIndex(m_nTitlePage);
    return;
  }
  QDialog::accept();
}

PrintSheetValues CSheetPrint::values() const {
  PrintSheetValues v = m_values;
  GridPrintOptions& p = v.print;
  MeroOptions& o = v.options;
  p.bPrintTitle = m_pTitle->isChecked();
  bool* flags[7] = {&p.bPrintGCMC, &p.bPrintGCBH, &p.bPrintTH, &p.bPrintGCFZR, &p.bPrintSH, &p.bPrintCheck, &p.bPrintDate};
  p.items.clear();
  for (int i = 0; i < 7; ++i) {
    *flags[i] = m_items[i]->isChecked();
    p.items << m_items[i]->text();
  }
  p.nPrintOutType = m_pCustom->isChecked() ? 1 : 0;
  p.nPrintLeftUint = m_pLeft->value();
  p.nPrintUpUint = m_pTop->value();
  p.nPrintDownUint = m_pBottom->value();
  p.nPrintMLInt = m_pGutter->value();
  o.nPrintUML = m_pTopGutter->isChecked();
  o.nPrintDML = m_pBottomGutter->isChecked();
  p.bPrintLML = m_pLeftGutter->isChecked();
  p.bPrintFrame = m_pFrame->isChecked();
  o.strCGTitle = m_pCGTitle->text();
  o.strTJTitle = m_pTJTitle->text();
  o.strSFBTitle = m_pSFBTitle->text();
  o.strDCTitle = m_pDCTitle->text();
  o.strSJTitle = m_pSJTitle->text();
  p.strTitleFaceName = m_strFontName;
  p.fTitlePointSize = static_cast<float>(m_fFontSize);
  return v;
}
