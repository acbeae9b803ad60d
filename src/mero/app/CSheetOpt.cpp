#include "mero/app/CSheetOpt.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleValidator>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "mero/app/TableDialogs.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

namespace {

const char* const kTables[12] = {"土工试验综合成果表", "物理力学指标统计表", "设计参数一览表", "勘探点一览表",
                                 "地层统计表",         "工程资料目录表",     "标准贯入试验成果表", "动力触探试验成果表",
                                 "轻型动力触探成果表", "重型动力触探成果表", "超重型动力触探表", "液化计算成果表"};
const QString kNoRow = QStringLiteral("请首先选中移动的项目!");

QRadioButton* radio(const char* text, bool checked) {
  auto* r = new QRadioButton(QString::fromUtf8(text));
  r->setChecked(checked);
  return r;
}

}  // namespace

QString CSheetOpt::StatItemCode(int type) {
  static const char* const codes[] = {"CSNUM", "CSMAX", "CSMIN", "CSAVG", "CSBZC", "CSBYXS", "CSV", "CSMAXG", "CSMING"};
  return type >= 0 && type < 9 ? QString::fromLatin1(codes[type]) : QString();
}

CSheetOpt::CSheetOpt(const OptionsSheetValues& v, int standard, QWidget* parent) : QDialog(parent), m_nHighway(v.nSdnmStandard) {
  setWindowTitle(QStringLiteral("选项"));
  m_pTabs = new QTabWidget;

  // 生成表格
  auto* create = new QWidget;
  auto* cl = new QVBoxLayout(create);
  auto* group = new QGroupBox(QStringLiteral("生成表格所选用的默认模板"));
  auto* grid = new QGridLayout(group);
  for (int k = 0; k < 12; ++k) {
    m_templates[k] = new QLineEdit(v.templates.value(k));
    m_templates[k]->setReadOnly(true);
    auto* browse = new QPushButton(QStringLiteral("..."));
    browse->setFixedWidth(28);
    connect(browse, &QPushButton::clicked, this, [this, k] { browseTemplate(k); });
    grid->addWidget(new QLabel(QString::fromUtf8(kTables[k]) + QLatin1Char(':')), k, 0);
    grid->addWidget(m_templates[k], k, 1);
    grid->addWidget(browse, k, 2);
  }
  cl->addWidget(group);
  m_pAuto = new QCheckBox(QStringLiteral("自动更正错误的数据"));
  m_pWarn = new QCheckBox(QStringLiteral("错误的数据用警告颜色显示"));
  m_pAuto->setChecked(v.nCheckAuto);
  m_pWarn->setChecked(v.nReportError);
  cl->addWidget(m_pAuto);
  cl->addWidget(m_pWarn);
  auto* layers = new QHBoxLayout;
  m_layer[0] = radio("③1", v.nTcDispSel == 0);
  m_layer[1] = radio("3-1", v.nTcDispSel == 1);
  layers->addWidget(m_layer[0]);
  layers->addWidget(m_layer[1]);
  layers->addStretch();
  cl->addLayout(layers);
  m_pTabs->addTab(create, QStringLiteral("生成表格"));

  // 地层统计表统计项目
  auto* check = new QWidget;
  auto* kl = new QHBoxLayout(check);
  m_pItems = new QTreeWidget;
  m_pItems->setRootIsDecorated(false);
  m_pItems->setColumnCount(3);
  m_pItems->setHeaderLabels({QStringLiteral("选用名称"), QStringLiteral("默认名称"), QStringLiteral("T")});
  m_pItems->setColumnWidth(0, 160);
  m_pItems->setColumnWidth(1, 160);
  m_pItems->setColumnHidden(2, true);
  const QStringList defaults = DefaultStatItemNames();
  for (const CStatItem& item : v.items) {
    auto* row = new QTreeWidgetItem(m_pItems, {item.strName, defaults.value(item.nType), QString::number(item.nType)});
    row->setCheckState(0, item.bChecked ? Qt::Checked : Qt::Unchecked);
  }
  if (m_pItems->topLevelItemCount() > 0) m_pItems->setCurrentItem(m_pItems->topLevelItem(0));
  auto* kb = new QVBoxLayout;
  const char* labels[] = {"向上移动(&U)", "向下移动(&D)", "修改名称(&E)", "默认名称(&F)"};
  for (int i = 0; i < 4; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(labels[i]));
    kb->addWidget(b);
    connect(b, &QPushButton::clicked, this, [this, i] {
      if (i == 0) moveItem(-1);
      else if (i == 1) moveItem(1);
      else if (i == 2) renameItem();
      else defaultNames();
    });
  }
  kb->addStretch();
  kl->addWidget(m_pItems);
  kl->addLayout(kb);
  m_pTabs->addTab(check, QStringLiteral("地层统计表统计项目"));

  // 其它
  auto* other = new QWidget;
  auto* ol = new QVBoxLayout(other);
  auto* hw = new QGroupBox(QStringLiteral("公路土工试验定名标准"));
  auto* hwl = new QVBoxLayout(hw);
  m_highway[0] = radio("公路路基设计规范", v.nSdnmStandard == 0);
  m_highway[1] = radio("公路桥涵地基与基础设计规范", v.nSdnmStandard == 1);
  for (QRadioButton* r : m_highway) {
    hwl->addWidget(r);
    r->setEnabled(standard == 2);
  }
  ol->addWidget(hw);
  auto* rec = new QGroupBox(QStringLiteral("推荐值选择"));
  auto* rl = new QVBoxLayout(rec);
  m_recommended[0] = radio("选用平均值", v.nTjTjz == 0);
  m_recommended[1] = radio("选用标准值", v.nTjTjz == 1);
  rl->addWidget(m_recommended[0]);
  rl->addWidget(m_recommended[1]);
  ol->addWidget(rec);
  m_pCopyHeader = new QCheckBox(QStringLiteral("复制数据时复制对应的表头"));
  m_pCopyHeader->setChecked(v.nCopyHeader);
  m_pCopyHeader->setVisible(false);
  ol->addWidget(m_pCopyHeader);
  auto* form = new QFormLayout;
  m_pL1 = new QLineEdit(QString::number(v.dL1));
  m_pL2 = new QLineEdit(QString::number(v.dL2));
  for (QLineEdit* e : {m_pL1, m_pL2}) {
    auto* validator = new QDoubleValidator(e);
    validator->setLocale(QLocale::c());
    e->setValidator(validator);
  }
  form->addRow(QStringLiteral("L1 (mm):"), m_pL1);
  form->addRow(QStringLiteral("L2 (mm):"), m_pL2);
  ol->addLayout(form);
  ol->addWidget(new QLabel(QStringLiteral("1:L1的值必须小于最小取样长度的0.5倍,一般取0~50mm.")));
  ol->addWidget(new QLabel(QStringLiteral("2:L2的值必须小于最小试验段长度的0.5倍,一般取0~20mm.")));
  ol->addStretch();
  m_pTabs->addTab(other, QStringLiteral("其它"));

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(buttons, &QDialogButtonBox::accepted, this, &CSheetOpt::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CSheetOpt::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pTabs);
  layout->addWidget(buttons);
}

void CSheetOpt::browseTemplate(int kind) {
  const QString path = ui::getOpenFileName(this, QStringLiteral("打开"), GetTemplateFolder(kind) + QStringLiteral("*.gtm"),
                                           QStringLiteral("表格模板文件 (*.gtm);;所有文件 (*)"));
  if (!path.isEmpty()) m_templates[kind]->setText(QFileInfo(path).absoluteFilePath());
}

void CSheetOpt::moveItem(int delta) {
  QTreeWidgetItem* item = m_pItems->currentItem();
  if (!item || !item->isSelected()) {
    AfxMessageBox(kNoRow);
    return;
  }
  const int row = m_pItems->indexOfTopLevelItem(item);
  const int to = row + delta;
  if (to < 0 || to >= m_pItems->topLevelItemCount()) return;
  m_pItems->takeTopLevelItem(row);
  m_pItems->insertTopLevelItem(to, item);
  m_pItems->setCurrentItem(item);
  item->setSelected(true);
  m_pItems->scrollToItem(item);
}

void CSheetOpt::renameItem() {
  QTreeWidgetItem* item = m_pItems->currentItem();
  if (!item || !item->isSelected()) {
    AfxMessageBox(kNoRow);
    return;
  }
  CInputValueDlg dlg(this);
  dlg.m_strPrompt = QStringLiteral("请输入新名称");
  dlg.m_strValue = item->text(0);
  if (dlg.exec() == QDialog::Accepted) item->setText(0, dlg.m_strValue);
}

void CSheetOpt::defaultNames() {
  for (int i = 0; i < m_pItems->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = m_pItems->topLevelItem(i);
    item->setText(0, item->text(1));
  }
}

void CSheetOpt::accept() {
  // L1 and L2 must be numbers.
  for (QLineEdit* e : {m_pL1, m_pL2}) {
    bool ok = false;
    e->text().toDouble(&ok);
    if (!ok) {
      m_pTabs->setCurrentIndex(2);
      e->setFocus();
      AfxMessageBox(QStringLiteral("请输入一个数。"));
      return;
    }
  }
  QDialog::accept();
}

OptionsSheetValues CSheetOpt::values() const {
  OptionsSheetValues v;
  for (QLineEdit* e : m_templates) v.templates << e->text();
  v.nCheckAuto = m_pAuto->isChecked();
  v.nReportError = m_pWarn->isChecked();
  v.nTcDispSel = m_layer[1]->isChecked() ? 1 : 0;
  v.nSdnmStandard = m_highway[1]->isChecked() ? 1 : m_highway[0]->isChecked() ? 0 : m_nHighway;
  v.nTjTjz = m_recommended[1]->isChecked() ? 1 : 0;
  v.nCopyHeader = m_pCopyHeader->isChecked();
  v.dL1 = m_pL1->text().toDouble();
  v.dL2 = m_pL2->text().toDouble();
  for (int i = 0; i < m_pItems->topLevelItemCount(); ++i) {
    const QTreeWidgetItem* row = m_pItems->topLevelItem(i);
    CStatItem item;
    item.strName = row->text(0);
    item.nType = row->text(2).toInt();
    item.strCode = StatItemCode(item.nType);
    item.bChecked = row->checkState(0) == Qt::Checked ? 1 : 0;
    v.items << item;
  }
  return v;
}
