/*
 * Lets the user choose and order the fields a table's grid shows, and saves the choice as a
 * comma-separated list under the table's name. The caller sets m_strTable and runs DoModal, which
 * has OnInitDialog fill both lists from the table's DATATABLE row and the saved choice before the
 * dialog appears. The buttons then change the lists, and OnOK turns the right one into m_arrFields
 * and writes it. The lists are tied together by the field name each entry carries and by the
 * leading mark on left entries, which has to stay in step with the right list.
 */
#include "peda/formview/CDlgSelectFields.h"

#include <QListWidget>
#include <QStyle>

#include "peda/core/CFieldInfo.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/formview/GridQuery.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgSelectFields.h"

namespace {
namespace fieldsmsg {
const QString kShownMissing = QStringLiteral("字段表中没有 %1 这个字段\n 请在字段表中添加该字段");
const QString kAvailableMissing = QStringLiteral("字段表中没有这个字段 %1 \n 请在字段表中添加该字段的说明");
const QString kChooseOne = QStringLiteral("至少选择一个字段!");
const QString kAttention = QStringLiteral("注意");
}  // namespace fieldsmsg

const QString kFieldsSection = QStringLiteral("ZIDUANPEIZHI");
// The mark is state, not decoration: addEntries skips entries that have it, and the remove
// handlers take it off to offer a field again.
const QChar kMark = QLatin1Char('*');
// Each entry of both lists carries its field name, so that two fields with
// the same caption stay apart.
constexpr int kFieldRole = Qt::UserRole;

QString iniFile() { return hasFormHost() ? formHost().GetIniFile() : QString(); }

// The caption a field is listed under (line breaks removed); false when the field dictionary lacks the field.
bool captionOf(const QString& table, const QString& field, QString* caption) {
  // An unknown field gets its own name as caption, so the caption is usable even when false is
  // returned. Without a form host every field counts as unknown.
  CFieldInfo info;
  const bool known = hasFormHost() && formHost().LookupField(table, field, info);
  *caption = known ? info.m_strCaption : field;
  caption->remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
  return known;
}

QListWidgetItem* newEntry(const QString& text, const QString& field) {
  auto* item = new QListWidgetItem(text);
  item->setData(kFieldRole, field);
  return item;
}
}  // namespace

// Only sets up the controls; the lists stay empty until DoModal, because the caller sets
// m_strTable after construction.
CDlgSelectFields::CDlgSelectFields(QWidget* parent) : QDialog(parent), ui(new Ui::CDlgSelectFields) {
  ui->setupUi(this);
  ui->button1065->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
  ui->button1066->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
  ui->button1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  ui->button2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  connect(ui->button1061, &QPushButton::clicked, this, &CDlgSelectFields::OnAddField);
  connect(ui->button1062, &QPushButton::clicked, this, &CDlgSelectFields::OnAddAllFields);
  connect(ui->button1063, &QPushButton::clicked, this, &CDlgSelectFields::OnRemoveField);
  connect(ui->button1064, &QPushButton::clicked, this, &CDlgSelectFields::OnRemoveAllFields);
  connect(ui->button1065, &QPushButton::clicked, this, &CDlgSelectFields::OnMoveUp);
  connect(ui->button1066, &QPushButton::clicked, this, &CDlgSelectFields::OnMoveDown);
  // Both double-click handlers ignore the item they are given and act on the selection, as the
  // buttons do.
  connect(ui->list1058, &QListWidget::itemDoubleClicked, this, [this] { OnAddField(); });
  connect(ui->list1060, &QListWidget::itemDoubleClicked, this, [this] { OnRemoveField(); });
  connect(ui->button1, &QPushButton::clicked, this, [this] { OnOK(); });
  connect(ui->button2, &QPushButton::clicked, this, &QDialog::reject);
}

CDlgSelectFields::~CDlgSelectFields() { delete ui; }

QListWidget* CDlgSelectFields::AllFieldsList() const { return ui->list1058; }
QListWidget* CDlgSelectFields::ShownFieldsList() const { return ui->list1060; }

// The stored name decides. The caption is a fallback for an entry without one: its mark is cut off
// first, because the keys of m_mapCaptions are entered without it, and an unknown caption gives an
// empty string.
QString CDlgSelectFields::fieldOf(const QListWidgetItem* item) const {
  const QString field = item->data(kFieldRole).toString();
  if (!field.isEmpty()) return field;
  QString caption = item->text();
  if (caption.startsWith(kMark)) caption.remove(0, 1);
  return m_mapCaptions.value(caption);
}

bool CDlgSelectFields::OnInitDialog() {
  ui->list1058->clear();
  ui->list1060->clear();
  m_mapCaptions.clear();
  m_arrFields.clear();

  QString all, defaults, excluded;
  if (hasFormHost()) {
    // When the query fails or finds no row, the three lists stay empty and only the saved choice
    // can fill the right list.
    CADORecordset def(&formHost().ConfigDb());
    if (def.Open(QStringLiteral("select * from DATATABLE where NAME = ? and PZBZ = ?"),
                 {m_strTable, formHost().Project().configSet}) &&
        !def.IsEOF()) {
      all = def.GetString(QStringLiteral("FIELDS_ALL"));
      defaults = def.GetString(QStringLiteral("FIELDS_XS"));
      excluded = def.GetString(QStringLiteral("FIELDS_BX"));
    }
  }
  const QString saved = profile::getString(kFieldsSection, m_strTable, QString(), iniFile());
  const QStringList allFields = gridquery::SplitFieldList(all);
  // A blank saved value counts as no choice and gives way to FIELDS_XS; any other replaces the
  // defaults whole and is not merged with them.
  const QStringList shownFields = gridquery::SplitFieldList(saved.trimmed().isEmpty() ? defaults : saved);
  const QStringList excludedFields = gridquery::SplitFieldList(excluded);

  for (const QString& field : allFields) {
    QString caption;
    captionOf(m_strTable, field, &caption);
    m_mapCaptions.insert(caption, field);  // of two fields with one caption, the later one wins
  }
  QStringList available;
  for (const QString& field : allFields)
    if (!excludedFields.contains(field, Qt::CaseInsensitive)) available << field;

  // The right list has to be filled before the left one, whose loop searches it to decide which
  // entries get the mark.
  for (const QString& field : shownFields) {
    QString caption;
    if (!captionOf(m_strTable, field, &caption)) {
      ui::messageBox(fieldsmsg::kShownMissing.arg(field), MB_OK | MB_ICONERROR, this);
      return false;
    }
    // A shown field outside FIELDS_ALL keeps its name when the choice is saved.
    if (!m_mapCaptions.contains(caption)) m_mapCaptions.insert(caption, field);
    ui->list1060->addItem(newEntry(caption, field));
  }

  for (const QString& field : available) {
    QString caption;
    if (!captionOf(m_strTable, field, &caption)) {
      // The dialog stays open with the entries listed so far.
      ui::messageBox(fieldsmsg::kAvailableMissing.arg(field), MB_OK | MB_ICONERROR, this);
      return true;
    }
    // With A, B, C on offer and c, A shown, the entries for A and C get the mark and B does not,
    // since field names are compared without regard to case.
    bool shown = false;
    for (int i = 0; i < ui->list1060->count() && !shown; ++i)
      shown = fieldOf(ui->list1060->item(i)).compare(field, Qt::CaseInsensitive) == 0;
    ui->list1058->addItem(newEntry(shown ? kMark + caption : caption, field));
  }
  return true;
}

int CDlgSelectFields::DoModal() {
  if (!OnInitDialog()) {
    // exec is not run here, so the result is set by hand to make result() agree with the value
    // returned.
    setResult(QDialog::Rejected);
    return QDialog::Rejected;
  }
  return exec();
}

// ---- moving entries between the lists

namespace {
// Copies entries rather than moving them: the source keeps its entry and gains the mark, so a
// second run adds nothing. New entries go to the end of the target in source order, whatever order
// they were selected in.
void addEntries(QListWidget* from, QListWidget* to, bool selectedOnly) {
  for (int i = 0; i < from->count(); ++i) {
    QListWidgetItem* item = from->item(i);
    if ((selectedOnly && !item->isSelected()) || item->text().startsWith(kMark)) continue;
    to->addItem(newEntry(item->text(), item->data(kFieldRole).toString()));
    item->setText(kMark + item->text());
  }
  from->clearSelection();
}
}  // namespace

void CDlgSelectFields::OnAddField() { addEntries(ui->list1058, ui->list1060, true); }

void CDlgSelectFields::OnAddAllFields() { addEntries(ui->list1058, ui->list1060, false); }

void CDlgSelectFields::OnRemoveField() {
  QListWidget* all = ui->list1058;
  QListWidget* shown = ui->list1060;
  for (int i = 0; i < shown->count(); ++i) {
    const QListWidgetItem* entry = shown->item(i);
    if (!entry->isSelected()) continue;
    const QString field = fieldOf(entry);
    QListWidgetItem* offered = nullptr;
    for (int j = 0; j < all->count() && !offered; ++j)
      if (fieldOf(all->item(j)).compare(field, Qt::CaseInsensitive) == 0) offered = all->item(j);
    if (!offered) {
      // A field that is never offered (FIELDS_BX) becomes available once removed.
      all->addItem(newEntry(entry->text(), field));
    } else if (offered->text().startsWith(kMark)) {
      offered->setText(offered->text().mid(1));
    }
  }
  // Deleting an item also takes it out of its list and shifts the rows below, so this waits until
  // the loop by row number is done.
  qDeleteAll(shown->selectedItems());
  shown->clearSelection();
}

void CDlgSelectFields::OnRemoveAllFields() {
  if (ui->list1060->count() == 0) return;
  ui->list1060->clear();
  for (int i = 0; i < ui->list1058->count(); ++i) {
    QListWidgetItem* item = ui->list1058->item(i);
    if (item->text().startsWith(kMark)) item->setText(item->text().mid(1));
  }
  ui->list1060->clearSelection();
}

void CDlgSelectFields::OnMoveUp() {
  QListWidget* list = ui->list1060;
  // The entry passed moves down one row and keeps its own selection.
  for (int i = 1; i < list->count(); ++i) {
    if (!list->item(i)->isSelected()) continue;
    // Taking the item out loses its selection, hence the setSelected after it is back. It lands on
    // a row the loop has already passed, so it moves one row only: A B C D with C selected becomes
    // A C B D.
    QListWidgetItem* item = list->takeItem(i);
    list->insertItem(i - 1, item);
    item->setSelected(true);
  }
}

void CDlgSelectFields::OnMoveDown() {
  // Works from the bottom by lifting the lower neighbour over each selected entry, which ends on a
  // row already passed and so moves once: A B C D with B selected becomes A C B D. Starting at
  // count - 2 keeps row i + 1 valid, and fewer than two entries mean no step at all.
  QListWidget* list = ui->list1060;
  // The entry passed moves up one row and is no longer selected.
  for (int i = list->count() - 2; i >= 0; --i) {
    if (!list->item(i)->isSelected()) continue;
    QListWidgetItem* below = list->takeItem(i + 1);
    list->insertItem(i, below);
    below->setSelected(false);
    list->item(i + 1)->setSelected(true);
  }
}

bool CDlgSelectFields::OnOK() {
  if (ui->list1060->count() == 0) {
    ui::messageBox(fieldsmsg::kChooseOne, fieldsmsg::kAttention, MB_OK | MB_ICONERROR, this);
    return false;
  }
  // Rebuilt from the rows top to bottom, so row order becomes display order; an entry whose field
  // cannot be found is left out.
  m_arrFields.clear();
  for (int i = 0; i < ui->list1060->count(); ++i) {
    const QString field = fieldOf(ui->list1060->item(i));
    if (!field.isEmpty()) m_arrFields << field;
  }
  // A failed write leaves the previous choice; the grid is rebuilt from whatever the file holds.
  profile::writeString(kFieldsSection, m_strTable, m_arrFields.join(QLatin1Char(',')), iniFile());
  QDialog::accept();
  return true;
}
