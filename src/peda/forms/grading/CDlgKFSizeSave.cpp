#include "peda/forms/grading/CDlgKFSizeSave.h"

#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "peda/forms/grading/GradingData.h"

namespace {
// A list of sizes with check boxes under one column "粒径组(mm)" as wide as the list.
QTableWidget* sizeList(const char* name, QWidget* parent) {
  auto* list = new QTableWidget(0, 1, parent);
  list->setObjectName(QString::fromLatin1(name));
  list->setHorizontalHeaderLabels({QStringLiteral("粒径组(mm)")});
  list->horizontalHeader()->setStretchLastSection(true);
  list->verticalHeader()->hide();
  list->setShowGrid(true);
  list->setSelectionBehavior(QAbstractItemView::SelectRows);
  list->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return list;
}
void addSize(QTableWidget* list, double size, int flag) {
  auto* item = new QTableWidgetItem(QString::asprintf("> %0.3g", size));
  item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  item->setCheckState(flag != 0 ? Qt::Checked : Qt::Unchecked);
  const int row = list->rowCount();
  list->setRowCount(row + 1);
  list->setItem(row, 0, item);
}
}  // namespace

CDlgKFSizeSave::CDlgKFSizeSave(int kind, QWidget* parent)
    : QDialog(parent),
      m_nKind(kind),
      m_settings(gradingdata::ReadSaveSizeSettings(kind)),
      m_pCoarse(sizeList("list1273", this)),
      m_pFine(sizeList("list1277", this)),
      m_pSame(new QRadioButton(QStringLiteral("同筛分试验粒径序列"), this)),
      m_pCustom(new QRadioButton(QStringLiteral("自定义粒径序列"), this)),
      m_pFineCustom(new QRadioButton(QStringLiteral("自定义粒径设置"), this)) {
  setWindowTitle(QStringLiteral("颗分粒径入库设置"));
  m_pSame->setObjectName(QStringLiteral("radio1280"));
  m_pCustom->setObjectName(QStringLiteral("radio1278"));
  m_pFineCustom->setObjectName(QStringLiteral("radio1279"));
  auto* layout = new QVBoxLayout(this);
  auto* coarse = new QGroupBox(QStringLiteral("大于0.075mm的粒径设置"), this);
  auto* coarseLayout = new QVBoxLayout(coarse);
  coarseLayout->addWidget(m_pSame);
  coarseLayout->addWidget(m_pCustom);
  coarseLayout->addWidget(m_pCoarse);
  auto* fine = new QGroupBox(QStringLiteral("小于0.075mm的粒径设置"), this);
  auto* fineLayout = new QVBoxLayout(fine);
  fineLayout->addWidget(m_pFineCustom);
  fineLayout->addWidget(m_pFine);
  layout->addWidget(coarse, 3);
  layout->addWidget(fine, 1);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定(&0)"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消(&C)"));
  layout->addWidget(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &CDlgKFSizeSave::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &CDlgKFSizeSave::reject);
  connect(m_pSame, &QRadioButton::clicked, this, [this] { OnSameAsSieve(); });
  connect(m_pCustom, &QRadioButton::clicked, this, [this] { OnCustomList(); });

  for (int i = 0; i < 12; ++i) addSize(m_pCoarse, gradingcalc::kStandardSizes[size_t(i)], m_settings.flags[size_t(i)]);
  for (int i = 12; i < 16; ++i) addSize(m_pFine, gradingcalc::kStandardSizes[size_t(i)], m_settings.flags[size_t(i)]);
  m_pFineCustom->setChecked(true);
  m_pCoarse->setEnabled(m_settings.mode != 0);
  if (kind == 0) {
    // A sieve test has no fine sizes to choose; the flags stay as they are.
    m_pFineCustom->setEnabled(false);
    m_pFine->setEnabled(false);
  }
  (m_settings.mode == 0 ? m_pSame : m_pCustom)->setChecked(true);
  resize(300, 460);
}

void CDlgKFSizeSave::OnSameAsSieve() { m_pCoarse->setEnabled(false); }
void CDlgKFSizeSave::OnCustomList() { m_pCoarse->setEnabled(true); }

void CDlgKFSizeSave::accept() {
  m_settings.mode = m_pCustom->isChecked() ? 1 : 0;
  for (int i = 0; i < 12; ++i) m_settings.flags[size_t(i)] = m_pCoarse->item(i, 0)->checkState() == Qt::Checked ? 1 : 0;
  for (int r = 0; r < 4; ++r) m_settings.flags[size_t(12 + r)] = m_pFine->item(r, 0)->checkState() == Qt::Checked ? 1 : 0;
  gradingdata::WriteSaveSizeSettings(m_nKind, m_settings);
  QDialog::accept();
}
