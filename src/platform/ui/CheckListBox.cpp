#include "platform/ui/CheckListBox.h"

CCheckListBox::CCheckListBox(QWidget* parent) : QListWidget(parent) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
    const int index = row(item);
    if (index >= 0) emit checkChanged(index, item->checkState() == Qt::Checked);
  });
}

int CCheckListBox::AddString(const QString& text, bool checked) {
  auto* item = new QListWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
  {
    const QSignalBlocker block(this);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    addItem(item);
  }
  return count() - 1;
}

QString CCheckListBox::GetText(int index) const {
  const QListWidgetItem* i = item(index);
  return i ? i->text() : QString();
}

bool CCheckListBox::GetCheck(int index) const {
  const QListWidgetItem* i = item(index);
  return i && i->checkState() == Qt::Checked;
}

bool CCheckListBox::SetCheck(int index, bool checked) {
  QListWidgetItem* i = item(index);
  if (!i) return false;
  i->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  return true;
}

QList<int> CCheckListBox::CheckedItems() const {
  QList<int> out;
  for (int i = 0; i < count(); ++i)
    if (GetCheck(i)) out.append(i);
  return out;
}
