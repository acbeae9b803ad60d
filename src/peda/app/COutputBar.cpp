#include "peda/app/COutputBar.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>

COutputList::COutputList(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("m_wndList"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setUniformItemSizes(true);
}

void COutputList::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  menu.addAction(QStringLiteral("拷贝"), this, &COutputList::OnEditCopy);
  menu.addAction(QStringLiteral("清除提示信息"), this, &COutputList::OnEditClear);
  menu.addSeparator();
  menu.addAction(QStringLiteral("隐藏"), this, &COutputList::OnViewOutput);
  menu.exec(event->globalPos());
  setFocus();
}

void COutputList::OnEditCopy() {
  QClipboard* cb = QApplication::clipboard();
  cb->clear();
  QListWidgetItem* item = currentItem();
  if (!item || !item->isSelected()) return;
  cb->setText(item->text());
}

void COutputList::OnEditClear() { clear(); }

void COutputList::OnViewOutput() {
  for (QWidget* w = parentWidget(); w; w = w->parentWidget())
    if (auto* dock = qobject_cast<QDockWidget*>(w)) {
      dock->hide();
      return;
    }
}

COutputBar::COutputBar(QWidget* parent) : QDockWidget(QStringLiteral("消息提示窗口"), parent) {
  setObjectName(QStringLiteral("m_wndOutput"));
  m_wndList = new COutputList(this);
  setWidget(m_wndList);
}

void COutputBar::AddLine(const QString& line) {
  if (isHidden()) show();
  m_wndList->addItem(line);
  while (m_wndList->count() > kMaxLines) delete m_wndList->takeItem(0);
  m_wndList->setCurrentRow(m_wndList->count() - 1);
  m_wndList->scrollToBottom();
}

void COutputBar::RemoveLines(const QString& prefix) {
  for (int i = m_wndList->count() - 1; i >= 0; --i)
    if (m_wndList->item(i)->text().startsWith(prefix)) delete m_wndList->takeItem(i);
}

QStringList COutputBar::Lines() const {
  QStringList out;
  for (int i = 0; i < m_wndList->count(); ++i) out << m_wndList->item(i)->text();
  return out;
}

CHelpBar::CHelpBar(QWidget* parent) : QDockWidget(QStringLiteral("即时帮助"), parent) {
  setObjectName(QStringLiteral("m_wndHelp"));
  auto* edit = new QPlainTextEdit(this);
  edit->setObjectName(QStringLiteral("m_wndEdit"));
  setWidget(edit);
}
