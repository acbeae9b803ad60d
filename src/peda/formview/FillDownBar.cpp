#include "peda/formview/FillDownBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/RecordsetModel.h"

namespace {
// The bar stands out from the grid as a note does, not as a warning.
const QColor kFillDownBack(255, 248, 214);
const QColor kFillDownLine(222, 200, 120);
}  // namespace

CFillDownBar::CFillDownBar(QWidget* parent) : QFrame(parent) {
  setObjectName(QStringLiteral("fillDownBar"));
  setFocusPolicy(Qt::NoFocus);
  setFrameShape(QFrame::StyledPanel);
  setStyleSheet(QStringLiteral("#fillDownBar { background: %1; border: 1px solid %2; }")
                    .arg(kFillDownBack.name(), kFillDownLine.name()));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(6, 3, 6, 3);
  row->setSpacing(6);
  auto* icon = new QLabel(this);
  const int side = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
  icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion, nullptr, this).pixmap(side, side));
  row->addWidget(icon);
  m_pText = new QLabel(this);
  m_pText->setObjectName(QStringLiteral("fillDownQuestion"));
  m_pText->setWordWrap(true);
  row->addWidget(m_pText, 1);
  // Buttons without focus, default or shortcut: no key the technician types reaches them.
  for (QPushButton** b : {&m_pYes, &m_pNo}) {
    *b = new QPushButton(b == &m_pYes ? QStringLiteral("是") : QStringLiteral("否"), this);
    (*b)->setObjectName(b == &m_pYes ? QStringLiteral("fillDownYes") : QStringLiteral("fillDownNo"));
    (*b)->setFocusPolicy(Qt::NoFocus);
    (*b)->setAutoDefault(false);
    (*b)->setDefault(false);
    row->addWidget(*b);
  }
  connect(m_pYes, &QPushButton::clicked, this, [this] { answer(true); });
  connect(m_pNo, &QPushButton::clicked, this, [this] { answer(false); });
  hide();
}

CFillDownBar* CFillDownBar::Under(QWidget* grid) {
  QWidget* holder = grid->parentWidget();
  auto* column = new QWidget(holder);
  column->setObjectName(QStringLiteral("fillDownColumn"));
  QLayout* outer = holder ? holder->layout() : nullptr;
  // The column takes the grid's place (and its stretch); without a layout, its geometry.
  if (!outer || !outer->replaceWidget(grid, column)) column->setGeometry(grid->geometry());
  auto* inner = new QVBoxLayout(column);
  inner->setContentsMargins(0, 0, 0, 0);
  inner->setSpacing(2);
  grid->setParent(column);
  inner->addWidget(grid, 1);
  auto* bar = new CFillDownBar(column);
  inner->addWidget(bar);
  grid->show();
  column->show();
  return bar;
}

void CFillDownBar::Offer(const QString& question, CDataGrid* grid, int from, const QList<int>& rows, Fill fill,
                         const QVariant& about) {
  Withdraw();
  if (!grid || !fill) return;
  m_pGrid = grid;
  m_from = identify(grid, from);
  for (int r : rows) m_rows << identify(grid, r);
  m_fill = std::move(fill);
  m_about = about;
  // The grid reads its rows again (a sort, a refresh, another program's
  // change followed) or drops some: the question stays with its rows, or goes with them.
  if (CRecordsetModel* model = grid->Model()) {
    m_watch << connect(model, &QAbstractItemModel::modelReset, this, &CFillDownBar::followGrid);
    m_watch << connect(model, &QAbstractItemModel::rowsRemoved, this, &CFillDownBar::followGrid);
  }
  m_pText->setText(question);
  show();
}

void CFillDownBar::Withdraw() {
  for (const QMetaObject::Connection& c : m_watch) disconnect(c);
  m_watch.clear();
  m_pGrid = nullptr;
  m_from = Row();
  m_rows.clear();
  m_fill = nullptr;
  m_about.clear();
  hide();
}

QString CFillDownBar::Question() const { return IsOffered() ? m_pText->text() : QString(); }

namespace {
// The identity of the specimen row the windows follow under `key`; 0 when unknown.
qint64 specimenIdentity(const specimen::Key& key) {
  return hasFormHost() && formHost().Project().IsOpen() ? formHost().SpecimenIdentity(key.borehole, key.specimen) : 0;
}
}  // namespace

CFillDownBar::Row CFillDownBar::identify(const CDataGrid* grid, int row) {
  Row r;
  const CRecordsetModel* model = grid ? grid->Model() : nullptr;
  const CADORecordset* rs = model ? model->Recordset() : nullptr;
  if (!rs || row < 0 || row >= model->RecordCount()) return r;
  r.rowid = rs->GetRowIdAt(row);
  const int zk = model->FieldIndex(QStringLiteral("ZKBH")), sy = model->FieldIndex(QStringLiteral("SYBH"));
  if (zk >= 0 && sy >= 0)
    r.key = {model->Value(row, zk).toString().trimmed(), model->Value(row, sy).toString().trimmed()};
  if (r.key.IsComplete()) r.specimen = specimenIdentity(r.key);
  return r;
}

int CFillDownBar::find(const CDataGrid* grid, const Row& row) {
  const CRecordsetModel* model = grid ? grid->Model() : nullptr;
  if (!model || !model->Recordset() || !row.rowid) return -1;
  for (int r = 0; r < model->RecordCount(); ++r) {
    if (model->Recordset()->GetRowIdAt(r) != row.rowid) continue;
    // The same identity under another specimen is another row, made since
    // the one asked about went.
    if (!row.key.IsComplete()) return r;
    const Row now = identify(grid, r);
    if (!now.key.SameAs(row.key)) return -1;
    // Its specimen row is another one when the specimen was made again under its numbers.
    if (row.specimen != 0 && now.specimen != 0 && now.specimen != row.specimen) return -1;
    return r;
  }
  return -1;
}

bool CFillDownBar::IsFrom(int row) const {
  return IsOffered() && m_pGrid && row >= 0 && find(m_pGrid, m_from) == row;
}

QList<int> CFillDownBar::Rows() const {
  QList<int> rows;
  if (!IsOffered() || !m_pGrid) return rows;
  for (const Row& r : m_rows)
    if (const int at = find(m_pGrid, r); at >= 0) rows << at;
  std::sort(rows.begin(), rows.end());
  return rows;
}

void CFillDownBar::FollowChange(const ProjectChange& change) {
  if (!IsOffered() || change.kind != ProjectChange::SpecimensRenamed) return;
  auto follow = [&change](Row& row) {
    for (const auto& [from, to] : change.renamed)
      if (row.key.IsComplete() && row.key.SameAs(from)) {
        row.key = to;
        return;
      }
  };
  follow(m_from);
  for (Row& r : m_rows) follow(r);
}

void CFillDownBar::followGrid() {
  if (!IsOffered()) return;
  // A grid between two readings of its rows (let go of, not bound again yet) says nothing yet.
  if (!m_pGrid || !m_pGrid->Model() || !m_pGrid->Model()->Recordset()) return;
  if (find(m_pGrid, m_from) < 0 || Rows().isEmpty()) Withdraw();
}

std::function<void()> CFillDownBar::Take() {
  if (!IsOffered()) {
    Withdraw();
    return {};
  }
  const QPointer<CDataGrid> grid = m_pGrid;
  const Row from = m_from;
  const QList<Row> rows = m_rows;
  const Fill fill = m_fill;
  Withdraw();
  return [grid, from, rows, fill] {
    if (!grid) return;
    // What is being typed elsewhere is written first, where it was typed.
    if ((grid->IsEditActive() || grid->DataChanged()) && !grid->Update()) return;
    // The value of a row that is gone meanwhile goes nowhere.
    if (find(grid, from) < 0) return;
    QList<int> at;
    for (const Row& r : rows)
      if (const int i = find(grid, r); i >= 0) at << i;
    std::sort(at.begin(), at.end());
    if (!at.isEmpty()) fill(at);
  };
}

void CFillDownBar::answer(bool yes) {
  if (!yes) {
    Withdraw();
    return;
  }
  // Another program's change of the specimens reaches the window before the
  // answer does: a question whose rows went with it is gone unanswered.
  if (hasFormHost()) formHost().FollowOtherPrograms();
  const std::function<void()> run = Take();
  if (run) run();
}
