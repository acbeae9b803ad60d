#include "platform/ui/CDlgToolbarCustomize.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QToolBar>
#include <algorithm>

#include "platform/registry/Registry.h"
#include "ui_CDlgToolbarCustomize.h"

namespace toolbarlayout {
namespace {
const QString kTbcSection = QStringLiteral("Toolbars");
}  // namespace

QList<unsigned> Buttons(const Toolbar& toolbar) {
  const QList<unsigned>& shipped = toolbar.buttons;
  const QString stored = registry::value(kTbcSection, toolbar.title).toString();
  if (stored.isEmpty()) return shipped;
  const QSet<unsigned> own(shipped.begin(), shipped.end());
  QList<unsigned> out;
  QSet<unsigned> seen;
  for (const QString& part : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
    bool ok = false;
    const unsigned id = part.trimmed().toUInt(&ok);
    if (!ok) return shipped;  // not a layout of ours
    if (id == 0) {
      if (!out.isEmpty() && out.last() != 0) out << 0;
    } else if (own.contains(id) && !seen.contains(id)) {
      out << id;
      seen.insert(id);
    }
  }
  while (!out.isEmpty() && out.last() == 0) out.removeLast();
  return out;
}

void Store(const Toolbar& toolbar, const QList<unsigned>& buttons) {
  QStringList parts;
  for (unsigned id : buttons) parts << QString::number(id);
  // An empty toolbar is stored as a lone separator, which reads back empty.
  registry::setValue(kTbcSection, toolbar.title, parts.isEmpty() ? QStringLiteral("0") : parts.join(QLatin1Char(',')));
}

void Reset(const Toolbar& toolbar) { registry::setValue(kTbcSection, toolbar.title, QString()); }

void Apply(QToolBar* bar, const Toolbar& toolbar, const std::function<QAction*(unsigned)>& action) {
  if (!bar) return;
  bar->clear();
  for (unsigned id : Buttons(toolbar)) {
    if (id == 0)
      bar->addSeparator();
    else if (QAction* a = action ? action(id) : nullptr)
      bar->addAction(a);
  }
}

}  // namespace toolbarlayout

namespace {
const QString kTbcSeparator = QStringLiteral("———— 分隔线 ————");
constexpr int kTbcIdRole = Qt::UserRole + 1;

// "新建工程(&N)...\tCtrl+N" reads "新建工程...".
QString tbcPlainText(const QString& menuText) {
  QString t = menuText.section(QLatin1Char('\t'), 0, 0);
  t.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
  return t.remove(QLatin1Char('&'));
}
}  // namespace

CDlgToolbarCustomize::CDlgToolbarCustomize(QWidget* parent, Host host)
    : QDialog(parent), ui(std::make_unique<Ui::CDlgToolbarCustomize>()), m_host(std::move(host)) {
  ui->setupUi(this);
  setAttribute(Qt::WA_DeleteOnClose);
  for (const toolbarlayout::Toolbar& t : m_host.toolbars) ui->comboToolbars->addItem(t.title);
  connect(ui->comboToolbars, &QComboBox::currentIndexChanged, this, [this] { fillButtons(); });
  connect(ui->listButtons, &QListWidget::itemChanged, this, [this] { applyList(); });
  connect(ui->buttonUp, &QPushButton::clicked, this, [this] { MoveCurrent(-1); });
  connect(ui->buttonDown, &QPushButton::clicked, this, [this] { MoveCurrent(1); });
  connect(ui->buttonReset, &QPushButton::clicked, this, [this] { ResetCurrentToolbar(); });
  connect(ui->buttonClose, &QPushButton::clicked, this, &QDialog::close);
  fillButtons();
}

CDlgToolbarCustomize::~CDlgToolbarCustomize() = default;

QComboBox* CDlgToolbarCustomize::toolbarCombo() const { return ui->comboToolbars; }
QListWidget* CDlgToolbarCustomize::buttonList() const { return ui->listButtons; }

const toolbarlayout::Toolbar& CDlgToolbarCustomize::current() const {
  return m_host.toolbars[static_cast<size_t>(std::max(0, ui->comboToolbars->currentIndex()))];
}

void CDlgToolbarCustomize::fillButtons() {
  m_bFilling = true;
  QListWidget* list = ui->listButtons;
  list->clear();
  if (m_host.toolbars.empty()) {
    m_bFilling = false;
    return;
  }
  const toolbarlayout::Toolbar& t = current();
  const QList<unsigned> shown = toolbarlayout::Buttons(t);
  auto add = [this, list](unsigned id, bool checked) {
    auto* item = new QListWidgetItem(list);
    if (id == 0) {
      item->setText(kTbcSeparator);
    } else if (QAction* a = m_host.action ? m_host.action(id) : nullptr) {
      item->setText(tbcPlainText(a->text()));
      item->setIcon(a->icon());
    } else {
      item->setText(QString::number(id));
    }
    item->setData(kTbcIdRole, id);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
  };
  for (unsigned id : shown) add(id, true);
  // The toolbar's other buttons, hidden now, below in their shipped order;
  // one spare separator to put where a group should break.
  for (unsigned id : t.buttons)
    if (id != 0 && !shown.contains(id)) add(id, false);
  add(0, false);
  m_bFilling = false;
}

void CDlgToolbarCustomize::applyList() {
  if (m_bFilling || m_host.toolbars.empty()) return;
  QList<unsigned> buttons;
  for (int i = 0; i < ui->listButtons->count(); ++i) {
    const QListWidgetItem* item = ui->listButtons->item(i);
    if (item->checkState() == Qt::Checked) buttons << item->data(kTbcIdRole).toUInt();
  }
  toolbarlayout::Store(current(), buttons);
  if (m_host.apply) m_host.apply(current().id);
}

void CDlgToolbarCustomize::MoveCurrent(int step) {
  QListWidget* list = ui->listButtons;
  const int row = list->currentRow();
  const int to = row + step;
  if (row < 0 || to < 0 || to >= list->count()) return;
  m_bFilling = true;
  QListWidgetItem* item = list->takeItem(row);
  list->insertItem(to, item);
  list->setCurrentRow(to);
  m_bFilling = false;
  applyList();
}

void CDlgToolbarCustomize::ResetCurrentToolbar() {
  if (m_host.toolbars.empty()) return;
  toolbarlayout::Reset(current());
  if (m_host.apply) m_host.apply(current().id);
  fillButtons();
}
