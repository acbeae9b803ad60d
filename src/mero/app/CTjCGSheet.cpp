#include "mero/app/CTjCGSheet.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mero/app/BoreholeChooser.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ui/MessageBox.h"
#include "ui_CTjCGPage1.h"
#include "ui_CTjCGPage2.h"
#include "ui_CTjCGPage3.h"

namespace {

const QString kTemplateMissing = QStringLiteral("%1\n统计模板不存在或不是一个有效的模板！");
const QString kNoSelection = QStringLiteral("请首先选中移动的项目!");
const QString kLimitNotWhole = QStringLiteral("粗差剔除界限必须是不小于1的整数!");

void setChecked(QAbstractButton* b, bool on) { b->setChecked(on); }

}  // namespace

// ------------------------------------------------------------- page 1 ---

CTjCGPage1::CTjCGPage1(QWidget* parent) : QWidget(parent), m_ui(new Ui::CTjCGPage1), m_chooser(ChooseBoreholes) {
  m_ui->setupUi(this);
  setWindowTitle(QStringLiteral("统计选项"));
  connect(m_ui->button1016, &QPushButton::clicked, this, &CTjCGPage1::OnChoosePoints);
  connect(m_ui->radio1014, &QRadioButton::clicked, this, &CTjCGPage1::OnAllPoints);
  connect(m_ui->radio1015, &QRadioButton::clicked, this, &CTjCGPage1::OnChosenPoints);
  connect(m_ui->combo1026, qOverload<int>(&QComboBox::activated), this, &CTjCGPage1::OnSelchangeTemplate);
  connect(m_ui->radio1033, &QRadioButton::clicked, this, &CTjCGPage1::OnShowRawData);
  connect(m_ui->radio1034, &QRadioButton::clicked, this, &CTjCGPage1::OnHideRawData);
}

CTjCGPage1::~CTjCGPage1() { delete m_ui; }

void CTjCGPage1::UpdateData(bool take) {
  if (take) {
    m_nPointSelection = m_ui->radio1014->isChecked() ? 0 : m_ui->radio1015->isChecked() ? 1 : -1;
    m_strTemplateName = m_ui->combo1026->currentText();
    m_nCorrelation = m_ui->radio1031->isChecked() ? 0 : m_ui->radio1032->isChecked() ? 1 : -1;
    m_nRawData = m_ui->radio1033->isChecked() ? 0 : m_ui->radio1034->isChecked() ? 1 : -1;
    m_bMarkRejected = m_ui->check1035->isChecked();
    m_bMarkInvalid = m_ui->check1037->isChecked();
    m_bFewSamples = m_ui->check1064->isChecked();
    return;
  }
  setChecked(m_ui->radio1014, m_nPointSelection == 0);
  setChecked(m_ui->radio1015, m_nPointSelection == 1);
  const int at = m_ui->combo1026->findText(m_strTemplateName);
  if (at >= 0)
    m_ui->combo1026->setCurrentIndex(at);
  else
    m_ui->combo1026->setEditText(m_strTemplateName);
  setChecked(m_ui->radio1031, m_nCorrelation == 0);
  setChecked(m_ui->radio1032, m_nCorrelation == 1);
  setChecked(m_ui->radio1033, m_nRawData == 0);
  setChecked(m_ui->radio1034, m_nRawData == 1);
  m_ui->check1035->setChecked(m_bMarkRejected);
  m_ui->check1037->setChecked(m_bMarkInvalid);
  m_ui->check1064->setChecked(m_bFewSamples);
}

void CTjCGPage1::OnInitDialog() {
  m_nPointSelection = g_Options.nSelKTD;
  m_nRawData = g_Options.nShowTJ;
  if (!m_strTemplateName.isEmpty()) {
    const QString path = QDir::toNativeSeparators(m_strTemplateName);
    const int slash = path.lastIndexOf(QDir::separator());
    m_strTemplatePath = slash < 0 ? QString() : path.left(slash + 1);
    m_strTemplateName = slash < 0 ? path : path.mid(slash + 1);
  }
  FillTemplateList();
  UpdateData(false);
  // The filter stays as it is until OK: Cancel keeps the one in force.
  m_strFilter = g_strPointFilter;
  m_ui->radio1033->setEnabled(m_bRawDataEnabled);
  m_ui->radio1034->setEnabled(m_bRawDataEnabled);
  m_ui->radio1014->setEnabled(m_bPointsEnabled);
  m_ui->radio1015->setEnabled(m_bPointsEnabled);
  m_ui->button1016->setEnabled(m_bPointsEnabled && m_nPointSelection == 1);
  m_ui->check1035->setEnabled(m_nRawData == 0);
  m_ui->check1037->setEnabled(m_nRawData == 0);
}

void CTjCGPage1::OnSetActive() {
  m_ui->check1035->setEnabled(m_ui->radio1033->isChecked());
  m_ui->check1037->setEnabled(m_ui->radio1033->isChecked());
}

void CTjCGPage1::FillTemplateList() {
  const QString text = m_ui->combo1026->currentText();
  m_ui->combo1026->clear();
  QStringList names = QDir(GetTemplateRootFolder()).entryList(QDir::Files, QDir::Name);
  names.sort(Qt::CaseInsensitive);
  m_ui->combo1026->addItems(names);
  m_ui->combo1026->setEditText(text);
}

void CTjCGPage1::OnSelchangeTemplate() { m_strTemplatePath = GetTemplateRootFolder(); }

void CTjCGPage1::OnAllPoints() {
  UpdateData(true);
  m_ui->button1016->setEnabled(m_nPointSelection == 1);
}

void CTjCGPage1::OnChosenPoints() {
  UpdateData(true);
  m_ui->button1016->setEnabled(m_nPointSelection == 1);
}

void CTjCGPage1::OnChoosePoints() {
  QStringList chosen;
  if (!m_chooser || !m_chooser(this, &chosen)) return;
  g_arChosenBoreholes = chosen;
  m_strFilter = PointFilterOf(chosen);
  m_bPointsChosen = 1;
}

void CTjCGPage1::OnShowRawData() {
  UpdateData(true);
  m_nRawData = 0;
  UpdateData(false);
  m_ui->check1035->setEnabled(true);
  m_ui->check1037->setEnabled(true);
}

void CTjCGPage1::OnHideRawData() {
  UpdateData(true);
  m_nRawData = 1;
  m_bMarkRejected = 0;
  m_bMarkInvalid = 0;
  UpdateData(false);
  m_ui->check1035->setEnabled(false);
  m_ui->check1037->setEnabled(false);
}

bool CTjCGPage1::OnApply() {
  UpdateData(true);
  const QString path = m_strTemplatePath + m_strTemplateName;
  if (m_strTemplateName.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
    AfxMessageBox(kTemplateMissing.arg(path));
    m_ui->combo1026->setFocus();
    return false;
  }
  OnOK();
  return true;
}

void CTjCGPage1::OnOK() {
  if (m_nPointSelection != 0 && !m_bPointsChosen && !g_arChosenBoreholes.isEmpty())
    m_strFilter = PointFilterOf(g_arChosenBoreholes);
  // With all points taking part nothing is filtered.
  if (m_nPointSelection == 0) m_strFilter.clear();
  g_strPointFilter = m_strFilter;
  g_Options.nSelKTD = m_nPointSelection;
  g_Options.nShowTJ = m_nRawData;
  m_strTemplatePath += m_strTemplateName;
  WriteProfileInt(QStringLiteral("Create"), QStringLiteral("SelKTD"), g_Options.nSelKTD);
  WriteProfileInt(QStringLiteral("Create"), QStringLiteral("ShowTJ"), g_Options.nShowTJ);
}

// ------------------------------------------------------------- page 2 ---

CTjCGPage2::CTjCGPage2(CTjCGPage1* page1, QWidget* parent)
    : QWidget(parent), m_page1(page1), m_ui(new Ui::CTjCGPage2), m_methods(new QButtonGroup(this)), m_sides(new QButtonGroup(this)) {
  m_ui->setupUi(this);
  setWindowTitle(QStringLiteral("粗差剔除"));
  // The method radios count in tab order: 1018, 1019, 1020, 1024, 1021.
  m_methods->addButton(m_ui->radio1018, 0);
  m_methods->addButton(m_ui->radio1019, 1);
  m_methods->addButton(m_ui->radio1020, 2);
  m_methods->addButton(m_ui->radio1024, 3);
  m_methods->addButton(m_ui->radio1021, 4);
  m_sides->addButton(m_ui->radio1022, 0);
  m_sides->addButton(m_ui->radio1023, 1);
  connect(m_ui->radio1033, &QRadioButton::clicked, this, &CTjCGPage2::OnRejectOn);
  connect(m_ui->radio1034, &QRadioButton::clicked, this, &CTjCGPage2::OnRejectOff);
  connect(m_methods, &QButtonGroup::idClicked, this, &CTjCGPage2::OnMethod);
  connect(m_ui->radio1022, &QRadioButton::clicked, this, &CTjCGPage2::OnOneSided);
  connect(m_ui->radio1023, &QRadioButton::clicked, this, &CTjCGPage2::OnTwoSided);
  connect(m_ui->combo1027, qOverload<int>(&QComboBox::activated), this, &CTjCGPage2::OnSelchangeTestConfidence);
}

CTjCGPage2::~CTjCGPage2() { delete m_ui; }

void CTjCGPage2::UpdateData(bool take) {
  if (take) {
    m_nRejectCorrelated = m_ui->radio1033->isChecked() ? 0 : m_ui->radio1034->isChecked() ? 1 : -1;
    m_nTestSides = m_sides->checkedId();
    m_nRejectMethod = m_methods->checkedId();
    m_strSigmaLimit = m_ui->edit1036->text();
    m_strCorrelatedLimit = m_ui->edit1035->text();
    m_nCorrConfidence = m_ui->combo1028->currentIndex();
    m_nTestConfidence = m_ui->combo1027->currentIndex();
    return;
  }
  m_ui->radio1033->setChecked(m_nRejectCorrelated == 0);
  m_ui->radio1034->setChecked(m_nRejectCorrelated == 1);
  for (QAbstractButton* b : m_sides->buttons()) b->setChecked(m_sides->id(b) == m_nTestSides);
  for (QAbstractButton* b : m_methods->buttons()) b->setChecked(m_methods->id(b) == m_nRejectMethod);
  m_ui->edit1036->setText(m_strSigmaLimit);
  m_ui->edit1035->setText(m_strCorrelatedLimit);
  m_ui->combo1028->setCurrentIndex(m_nCorrConfidence);
  m_ui->combo1027->setCurrentIndex(m_nTestConfidence);
}

void CTjCGPage2::ApplyMethodRow(int method) {
  if (method < 0 || method > 4) return;
  const bool test = method == 1 || method == 2;
  m_ui->edit1036->setEnabled(method == 4);
  m_ui->combo1027->setEnabled(test);
  m_ui->radio1022->setEnabled(test);
  m_ui->radio1023->setEnabled(test);
}

void CTjCGPage2::ApplyRejectRule() { m_ui->edit1035->setEnabled(m_nRejectCorrelated == 0); }

void CTjCGPage2::OnInitDialog() {
  UpdateData(false);
  ApplyRejectRule();
  ApplyMethodRow(m_nRejectMethod);
}

void CTjCGPage2::OnSetActive() {
  const bool correlated = m_page1->m_nCorrelation != 1;
  m_ui->combo1028->setEnabled(correlated);
  m_ui->radio1033->setEnabled(correlated);
  m_ui->radio1034->setEnabled(correlated);
  m_ui->edit1035->setEnabled(correlated);
  if (correlated) {
    UpdateData(true);
    ApplyRejectRule();
  }
  ApplyMethodRow(m_methods->checkedId());
}

void CTjCGPage2::OnRejectOn() {
  UpdateData(true);
  m_ui->edit1035->setEnabled(true);
  m_nRejectCorrelated = 0;
  UpdateData(false);
}

void CTjCGPage2::OnRejectOff() {
  UpdateData(true);
  m_ui->edit1035->setEnabled(false);
  m_nRejectCorrelated = 1;
  UpdateData(false);
}

void CTjCGPage2::OnMethod(int method) {
  UpdateData(true);
  ApplyMethodRow(method);
  m_nRejectMethod = method;
  UpdateData(false);
}

void CTjCGPage2::OnOneSided() {
  UpdateData(true);
  m_nTestSides = 0;
  UpdateData(false);
}

void CTjCGPage2::OnTwoSided() {
  UpdateData(true);
  m_nTestSides = 1;
  UpdateData(false);
}

void CTjCGPage2::OnSelchangeTestConfidence() {
  // At 0.01 a two-sided test would need 0.005, below every table: one-sided only.
  if (m_ui->combo1027->currentText() == QLatin1String("0.01")) {
    m_nTestSides = 0;
    m_ui->radio1023->setEnabled(false);
    m_ui->radio1022->setChecked(true);
    m_ui->radio1023->setChecked(false);
  } else {
    m_ui->radio1023->setEnabled(true);
  }
}

bool CTjCGPage2::OnApply() {
  UpdateData(true);
  // A multiple below 1 or with decimals would not do what the user expects.
  QLineEdit* wrong = !IsWholeMultiple(m_strCorrelatedLimit) ? m_ui->edit1035
                     : !IsWholeMultiple(m_strSigmaLimit)    ? m_ui->edit1036
                                                             : nullptr;
  if (wrong) {
    AfxMessageBox(kLimitNotWhole);
    wrong->setFocus();
    return false;
  }
  return true;
}

// ------------------------------------------------------------- page 3 ---

CTjCGPage3::CTjCGPage3(QWidget* parent) : QWidget(parent), m_ui(new Ui::CTjCGPage3) {
  m_ui->setupUi(this);
  setWindowTitle(QStringLiteral("统计项目"));
  m_ui->list1010->setColumnWidth(0, 160);
  m_ui->list1010->setColumnWidth(1, 160);
  m_ui->list1010->setColumnHidden(2, true);
  m_ui->list1010->setSelectionMode(QAbstractItemView::SingleSelection);
  m_ui->list1010->setSelectionBehavior(QAbstractItemView::SelectRows);
  connect(m_ui->button1011, &QPushButton::clicked, this, &CTjCGPage3::OnMoveUp);
  connect(m_ui->button1012, &QPushButton::clicked, this, &CTjCGPage3::OnMoveDown);
  connect(m_ui->button1013, &QPushButton::clicked, this, &CTjCGPage3::OnRename);
  connect(m_ui->button1007, &QPushButton::clicked, this, &CTjCGPage3::OnDefaultNames);
}

CTjCGPage3::~CTjCGPage3() { delete m_ui; }

void CTjCGPage3::OnInitDialog() {
  QTreeWidget* list = m_ui->list1010;
  list->clear();
  const QStringList defaults = DefaultStatItemNewNames();
  for (int i = 0; i < 16 && i < g_StatItemsNew.size(); ++i) {
    const CStatItem& item = g_StatItemsNew[i];
    auto* row = new QTreeWidgetItem(list);
    row->setText(0, item.strName);
    row->setText(1, defaults.value(item.nType));
    row->setText(2, QString::number(item.nType));
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, item.bChecked ? Qt::Checked : Qt::Unchecked);
  }
  if (list->topLevelItemCount() > 0) {
    list->setCurrentItem(list->topLevelItem(0));
    list->topLevelItem(0)->setSelected(true);
  }
}

int CTjCGPage3::GetSelectedRow() {
  const QList<QTreeWidgetItem*> selected = m_ui->list1010->selectedItems();
  if (selected.isEmpty()) {
    AfxMessageBox(kNoSelection);
    return -1;
  }
  return m_ui->list1010->indexOfTopLevelItem(selected.first());
}

void CTjCGPage3::SwapRows(int a, int b) {
  QTreeWidget* list = m_ui->list1010;
  QTreeWidgetItem* ra = list->topLevelItem(a);
  QTreeWidgetItem* rb = list->topLevelItem(b);
  for (int c = 0; c < 3; ++c) {
    const QString t = ra->text(c);
    ra->setText(c, rb->text(c));
    rb->setText(c, t);
  }
  const Qt::CheckState s = ra->checkState(0);
  ra->setCheckState(0, rb->checkState(0));
  rb->setCheckState(0, s);
  list->clearSelection();
  list->setCurrentItem(rb);
  rb->setSelected(true);
  list->scrollToItem(rb);
}

void CTjCGPage3::OnMoveUp() {
  const int r = GetSelectedRow();
  if (r <= 0) return;
  SwapRows(r, r - 1);
}

void CTjCGPage3::OnMoveDown() {
  const int r = GetSelectedRow();
  if (r < 0 || r >= m_ui->list1010->topLevelItemCount() - 1) return;
  SwapRows(r, r + 1);
}

void CTjCGPage3::OnRename() {
  CInputValueDlg dlg;
  const int r = GetSelectedRow();
  if (r < 0) return;
  dlg.m_strPrompt = QStringLiteral("请输入新名称");
  dlg.m_strValue = m_ui->list1010->topLevelItem(r)->text(0);
  if (dlg.exec() == QDialog::Accepted) m_ui->list1010->topLevelItem(r)->setText(0, dlg.m_strValue);
}

void CTjCGPage3::OnDefaultNames() {
  for (int i = 0; i < m_ui->list1010->topLevelItemCount(); ++i) {
    QTreeWidgetItem* row = m_ui->list1010->topLevelItem(i);
    row->setText(0, row->text(1));
  }
}

void CTjCGPage3::OnOK() {
  QVector<CStatItem> items = g_StatItemsNew;
  items.resize(16);
  for (int i = 0; i < m_ui->list1010->topLevelItemCount() && i < 16; ++i) {
    const QTreeWidgetItem* row = m_ui->list1010->topLevelItem(i);
    items[i].strName = row->text(0);
    items[i].nType = row->text(2).toInt();
    items[i].bChecked = row->checkState(0) == Qt::Checked ? 1 : 0;
  }
  g_StatItemsNew = items;
}

// -------------------------------------------------------------- sheet ---

CTjCGSheet::CTjCGSheet(QWidget* parent) : QDialog(parent), m_page2(&m_page1) {
  setWindowTitle(QStringLiteral("生成物理力学指标统计表"));
  auto* layout = new QVBoxLayout(this);
  m_pTabs = new QTabWidget(this);
  m_pTabs->addTab(&m_page1, m_page1.windowTitle());
  m_pTabs->addTab(&m_page2, m_page2.windowTitle());
  m_pTabs->addTab(&m_page3, m_page3.windowTitle());
  layout->addWidget(m_pTabs);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CTjCGSheet::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CTjCGSheet::reject);
  connect(m_pTabs, &QTabWidget::currentChanged, this, &CTjCGSheet::onTabChanged);
}

CTjCGSheet::~CTjCGSheet() {
  // The pages go before the tabs: removing them must not reach them.
  disconnect(m_pTabs, nullptr, this, nullptr);
}

int CTjCGSheet::exec() {
  if (!m_bInitialised) {
    m_bInitialised = true;
    m_page1.OnInitDialog();
    m_page2.OnInitDialog();
    m_page3.OnInitDialog();
  }
  m_pTabs->setCurrentIndex(0);
  return QDialog::exec();
}

void CTjCGSheet::onTabChanged(int index) {
  // Leaving a page takes its values; the page shown sets its controls.
  if (m_nPreviousTab == 0) m_page1.UpdateData(true);
  m_nPreviousTab = index;
  if (index == 0) m_page1.OnSetActive();
  if (index == 1) m_page2.OnSetActive();
}

void CTjCGSheet::accept() {
  // Page 2 only checks; page 1 stores the point choice, so it goes last.
  if (!m_page2.OnApply()) {
    m_pTabs->setCurrentIndex(1);
    return;
  }
  if (!m_page1.OnApply()) {
    m_pTabs->setCurrentIndex(0);
    return;
  }
  m_page3.OnOK();
  QDialog::accept();
}
