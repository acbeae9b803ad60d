#include "platform/ui/CDlgToolbarCustomize.h"

#include <QAction>
#include <QComboBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QToolBar>
#include <algorithm>

#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgToolbarCustomize.h"

namespace toolbarlayout {
namespace {
const QString kTbcSection = QStringLiteral("Toolbars");
const QString kTbcUserSection = QStringLiteral("UserToolbars");
}  // namespace

QList<unsigned> Buttons(const Toolbar& toolbar) {
  const QList<unsigned> shipped = toolbar.userMade ? QList<unsigned>() : toolbar.buttons;
  const QString stored = registry::value(kTbcSection, toolbar.title).toString();
  if (stored.isEmpty()) return shipped;
  const QList<unsigned>& offered = toolbar.buttons;
  const QSet<unsigned> own(offered.begin(), offered.end());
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

std::vector<Toolbar> UserToolbars(unsigned firstId, int count, const QList<unsigned>& pool) {
  std::vector<Toolbar> out;
  for (int i = 0; i < count; ++i) {
    const unsigned id = firstId + static_cast<unsigned>(i);
    const QString title = registry::value(kTbcUserSection, QString::number(id)).toString().trimmed();
    if (!title.isEmpty()) out.push_back({id, title, pool, true});
  }
  return out;
}

std::optional<Toolbar> AddUserToolbar(const QString& title, const QStringList& takenTitles, unsigned firstId, int count,
                                      const QList<unsigned>& pool, QString* why) {
  const QString name = title.trimmed();
  auto refuse = [why](const QString& text) {
    if (why) *why = text;
    return std::optional<Toolbar>();
  };
  if (name.isEmpty()) return refuse(QStringLiteral("工具栏名称不能为空!"));
  if (takenTitles.contains(name, Qt::CaseInsensitive))
    return refuse(QStringLiteral("已有名为“%1”的工具栏,请换一个名称!").arg(name));
  for (int i = 0; i < count; ++i) {
    const unsigned id = firstId + static_cast<unsigned>(i);
    if (!registry::value(kTbcUserSection, QString::number(id)).toString().trimmed().isEmpty()) continue;
    registry::setValue(kTbcUserSection, QString::number(id), name);
    registry::setValue(kTbcSection, name, QStringLiteral("0"));  // starts empty, whatever a former namesake kept
    return Toolbar{id, name, pool, true};
  }
  return refuse(QStringLiteral("最多只能建立%1个自定义工具栏!").arg(count));
}

void RemoveUserToolbar(const Toolbar& toolbar) {
  registry::setValue(kTbcUserSection, QString::number(toolbar.id), QString());
  registry::setValue(kTbcSection, toolbar.title, QString());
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
  connect(ui->buttonNew, &QPushButton::clicked, this, [this] { NewToolbar(); });
  connect(ui->buttonDelete, &QPushButton::clicked, this, [this] { DeleteCurrentToolbar(); });
  ui->buttonNew->setVisible(static_cast<bool>(m_host.newToolbar));
  ui->buttonDelete->setVisible(static_cast<bool>(m_host.deleteToolbar));
  fillButtons();
}

bool CDlgToolbarCustomize::NewToolbar(const QString& given) {
  if (!m_host.newToolbar) return false;
  QString title = given;
  if (title.isEmpty()) {
    QStringList taken;
    for (const toolbarlayout::Toolbar& t : m_host.toolbars) taken << t.title;
    int n = 1;
    while (taken.contains(QStringLiteral("自定义%1").arg(n))) ++n;
    bool ok = false;
    title = QInputDialog::getText(this, QStringLiteral("新建工具栏"), QStringLiteral("工具栏名称:"), QLineEdit::Normal,
                                  QStringLiteral("自定义%1").arg(n), &ok);
    if (!ok) return false;
  }
  QString why;
  const std::optional<toolbarlayout::Toolbar> made = m_host.newToolbar(title, &why);
  if (!made) {
    AfxMessageBox(why, MB_ICONEXCLAMATION);
    return false;
  }
  m_host.toolbars.push_back(*made);
  ui->comboToolbars->addItem(made->title);
  ui->comboToolbars->setCurrentIndex(ui->comboToolbars->count() - 1);
  return true;
}

bool CDlgToolbarCustomize::DeleteCurrentToolbar() {
  if (!m_host.deleteToolbar || m_host.toolbars.empty() || !current().userMade) return false;
  const toolbarlayout::Toolbar gone = current();
  if (AfxMessageBox(QStringLiteral("确实要删除工具栏“%1”吗?").arg(gone.title), MB_YESNO | MB_ICONQUESTION) != IDYES)
    return false;
  const int index = ui->comboToolbars->currentIndex();
  m_host.toolbars.erase(m_host.toolbars.begin() + index);
  m_host.deleteToolbar(gone.id);
  ui->comboToolbars->removeItem(index);
  return true;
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
  ui->buttonReset->setEnabled(!t.userMade);
  ui->buttonDelete->setEnabled(t.userMade);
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
