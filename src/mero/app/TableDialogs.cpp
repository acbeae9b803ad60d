#include "mero/app/TableDialogs.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

namespace {

QDialogButtonBox* okCancel(QDialog* dlg) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  return buttons;
}

// The whole number a text begins with (0 when it begins with none), as the
// C library's conversion reads it.
long leadingInteger(const QString& text) {
  static const QRegularExpression number(QStringLiteral("^\\s*([+-]?\\d+)"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toLong() : 0;
}

}  // namespace

CCellTextDlg::CCellTextDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("输入单元信息"));
  m_pEdit = new QPlainTextEdit;
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pEdit);
  layout->addWidget(okCancel(this));
}

int CCellTextDlg::exec() {
  m_pEdit->setPlainText(m_strText);
  return QDialog::exec();
}

void CCellTextDlg::accept() {
  m_strText = m_pEdit->toPlainText();
  QDialog::accept();
}

CCalcItemsDlg::CCalcItemsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("选择保留的计算项目"));
  m_pList = new QTreeWidget;
  m_pList->setColumnCount(1);
  m_pList->setHeaderLabels({QStringLiteral("项目名称")});
  m_pList->setRootIsDecorated(false);
  m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
  auto* side = new QVBoxLayout;
  const struct {
    const char* text;
    void (CCalcItemsDlg::*slot)();
  } buttons[] = {
      {"全选(&A)", nullptr}, {"全清(&R)", nullptr}, {"选择(&S)", nullptr}, {"清除(&R)", nullptr},
      {"上移(&U)", &CCalcItemsDlg::moveUp}, {"下移(&D)", &CCalcItemsDlg::moveDown}, {"默认(&M)", &CCalcItemsDlg::fillList},
  };
  for (int i = 0; i < 7; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(buttons[i].text));
    side->addWidget(b);
    switch (i) {
      case 0: connect(b, &QPushButton::clicked, this, [this] { selectAll(true); }); break;
      case 1: connect(b, &QPushButton::clicked, this, [this] { selectAll(false); }); break;
      case 2: connect(b, &QPushButton::clicked, this, [this] { checkSelected(true); }); break;
      case 3: connect(b, &QPushButton::clicked, this, [this] { checkSelected(false); }); break;
      default: connect(b, &QPushButton::clicked, this, buttons[i].slot); break;
    }
  }
  side->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(m_pList);
  row->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(okCancel(this));
}

int CCalcItemsDlg::exec() {
  fillList();
  m_pList->setFocus();
  return QDialog::exec();
}

void CCalcItemsDlg::fillList() {
  m_pList->clear();
  for (int i = 0; i < m_arNames.size(); ++i) {
    auto* item = new QTreeWidgetItem(m_pList, {m_arNames.at(i)});
    item->setData(0, Qt::UserRole, i);  // the row's place in the caller's list
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, i < m_arChecked.size() && m_arChecked.at(i) == 1 ? Qt::Checked : Qt::Unchecked);
  }
}

void CCalcItemsDlg::selectAll(bool checked) {
  for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
    m_pList->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CCalcItemsDlg::checkSelected(bool checked) {
  const auto selected = m_pList->selectedItems();
  if (selected.isEmpty()) {
    AfxMessageBox(QStringLiteral("请至少选中一行"));
    return;
  }
  for (QTreeWidgetItem* item : selected) {
    item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    m_pList->scrollToItem(item);
  }
  m_pList->setFocus();
}

namespace {
std::vector<int> selectedRows(QTreeWidget* list) {
  std::vector<int> rows;
  for (QTreeWidgetItem* item : list->selectedItems()) rows.push_back(list->indexOfTopLevelItem(item));
  std::sort(rows.begin(), rows.end());
  return rows;
}
}  // namespace

void CCalcItemsDlg::moveUp() {
  const std::vector<int> rows = selectedRows(m_pList);
  if (rows.empty() || rows.front() == 0) return;
  for (int r : rows) {
    QTreeWidgetItem* item = m_pList->takeTopLevelItem(r);
    m_pList->insertTopLevelItem(r - 1, item);
    item->setSelected(true);
    m_pList->scrollToItem(item);
  }
  m_pList->setFocus();
}

void CCalcItemsDlg::moveDown() {
  const std::vector<int> rows = selectedRows(m_pList);
  if (rows.empty() || rows.back() == m_pList->topLevelItemCount() - 1) return;
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    QTreeWidgetItem* item = m_pList->takeTopLevelItem(*it);
    m_pList->insertTopLevelItem(*it + 1, item);
    item->setSelected(true);
    m_pList->scrollToItem(item);
  }
  m_pList->setFocus();
}

void CCalcItemsDlg::accept() {
  m_arChecked.clear();
  m_arOrder.clear();
  bool any = false;
  for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
    const bool checked = m_pList->topLevelItem(i)->checkState(0) == Qt::Checked;
    any = any || checked;
    m_arChecked.append(checked ? '\1' : '\0');
    m_arOrder.append(static_cast<quint16>(m_pList->topLevelItem(i)->data(0, Qt::UserRole).toInt()));
  }
  if (!any) {
    AfxMessageBox(QStringLiteral("请至少选择一列!"));
    return;
  }
  QDialog::accept();
}

CSortOptionsDlg::CSortOptionsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("排序选项 "));
  m_pNumber = new QRadioButton(QStringLiteral("钻孔编号"));
  m_pChainage = new QRadioButton(QStringLiteral("钻孔里程"));
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pNumber);
  layout->addWidget(m_pChainage);
  layout->addWidget(okCancel(this));
}

int CSortOptionsDlg::exec() {
  // With no choice no radio is set.
  m_pNumber->setAutoExclusive(false);
  m_pChainage->setAutoExclusive(false);
  m_pNumber->setChecked(m_nSortKey == 0);
  m_pChainage->setChecked(m_nSortKey == 1);
  m_pNumber->setAutoExclusive(true);
  m_pChainage->setAutoExclusive(true);
  return QDialog::exec();
}

void CSortOptionsDlg::accept() {
  m_nSortKey = m_pNumber->isChecked() ? 0 : m_pChainage->isChecked() ? 1 : -1;
  QDialog::accept();
}

CInputValueDlg::CInputValueDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("输入"));
  m_pGroup = new QGroupBox(QStringLiteral("输入数据"));
  m_pEdit = new QLineEdit;
  m_pNote = new QLabel;
  auto* g = new QVBoxLayout(m_pGroup);
  g->addWidget(m_pEdit);
  g->addWidget(m_pNote);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(m_pGroup);
  layout->addWidget(okCancel(this));
}

void CInputValueDlg::load() {
  m_pEdit->setText(m_strValue);
  m_pNote->setText(m_strNote);
  m_pGroup->setTitle(m_strPrompt);
}

int CInputValueDlg::exec() {
  load();
  return QDialog::exec();
}

void CInputValueDlg::accept() {
  m_strValue = m_pEdit->text();
  m_strNote = m_pNote->text();
  const long value = leadingInteger(m_strValue);
  if (m_bDecimalPlaces == 1 && (static_cast<double>(value) < -1.0001 || m_strValue.contains(QLatin1Char('.')))) {
    AfxMessageBox(QStringLiteral("小数位数输入非法!"));
    m_pEdit->setFocus();
    return;
  }
  if (m_check) {
    if (const QString refused = m_check(m_strValue); !refused.isEmpty()) {
      AfxMessageBox(refused);
      m_pEdit->setFocus();
      m_pEdit->selectAll();
      return;
    }
  }
  m_nValue = value;
  QDialog::accept();
}

CFixedColumnsDlg::CFixedColumnsDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("设置固定列数"));
  m_pEdit = new QLineEdit;
  m_pEdit->setObjectName(QStringLiteral("edit1036"));
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("固定列数:")));
  row->addWidget(m_pEdit);
  auto* buttons = okCancel(this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定(&O)"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消(&C)"));
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(buttons);
}

int CFixedColumnsDlg::exec() {
  m_pEdit->setText(m_strFixedCols);
  m_pEdit->setFocus();
  return QDialog::exec();
}

void CFixedColumnsDlg::accept() {
  m_strFixedCols = m_pEdit->text();
  const long value = leadingInteger(m_strFixedCols);
  if (value < 0 || value > m_nMaxCols) {
    AfxMessageBox(QStringLiteral("固定列数为非法数值!"));
    m_pEdit->setFocus();
    return;
  }
  m_nValue = value;
  QDialog::accept();
}

COpenProjectDlg::COpenProjectDlg(CADODataBase* db, QWidget* parent) : QDialog(parent), m_pDb(db) {
  setWindowTitle(QStringLiteral("打开工程"));
  auto* group = new QGroupBox(QStringLiteral("请输入工程编号"));
  m_pCombo = new QComboBox;
  m_pCombo->setEditable(true);
  m_pCombo->setInsertPolicy(QComboBox::NoInsert);
  auto* g = new QVBoxLayout(group);
  g->addWidget(m_pCombo);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(group);
  layout->addWidget(okCancel(this));
}

void COpenProjectDlg::load() {
  m_pCombo->clear();
  CADORecordset rs(m_pDb);
  if (m_pDb && rs.Open(QStringLiteral("SELECT GCSY,GCBH,GCMC,PZBZ,GCSJ,GCKCJD FROM x_GongCheng"))) {
    QStringList numbers;
    for (; !rs.IsEOF(); rs.MoveNext()) numbers << rs.GetString(QStringLiteral("GCBH"));
    std::sort(numbers.begin(), numbers.end());
    m_pCombo->addItems(numbers);
  }
  m_pCombo->setEditText(m_strNumber);
}

int COpenProjectDlg::exec() {
  load();
  return QDialog::exec();
}

void COpenProjectDlg::accept() {
  m_strNumber = m_pCombo->currentText();
  CADORecordset rs(m_pDb);
  // The number is a bound value: any character in it is just text.
  if (!m_pDb || !rs.Open(QStringLiteral("SELECT GCSY,GCBH,GCMC,PZBZ,GCSJ,GCKCJD FROM x_GongCheng WHERE GCBH = ? "
                                        "COLLATE BINARY"),
                         {m_strNumber}))
    return;
  if (rs.IsEOF()) {
    AfxMessageBox(QStringLiteral(" 此工程编号不存在! "), MB_ICONSTOP);
    return;
  }
  m_nConfigSet = static_cast<qint16>(rs.GetInt(QStringLiteral("PZBZ"), 0));
  m_nProjectId = rs.GetInt(QStringLiteral("GCSY"), -1);
  m_strName = rs.GetString(QStringLiteral("GCMC"));
  QDialog::accept();
}
