#include "peda/forms/strength/CPermeabilityForm.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "common/SpecimenOrder.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

namespace {
const QString kPermSummaryTableFailed = QStringLiteral("打开数据库渗透试验表失败!");
const QString kPermSummary = QStringLiteral("ShenTou");
const QString kPermFilter = QStringLiteral("ZKBH = ? AND SYBH = ? and SYXM = ?");
const QString kPermDirections[2] = {QStringLiteral("垂直"), QStringLiteral("水平")};
const QString kCarriedTip = QStringLiteral("沿用上一试样的数值,确认或输入后才保存为本试样的数值");
const char kOwnTip[] = "permOwnTip";
}  // namespace

CPermeabilityForm::CPermeabilityForm(QWidget* parent)
    : CSpecimenTestForm(cmd::PermeabilitySummary, parent), m_strDirection(kPermDirections[0]) {
  m_nMinWidth = 570;
  m_nMinHeight = 480;
}

CPermeabilityForm::~CPermeabilityForm() = default;

void CPermeabilityForm::Bind(const Controls& c) {
  m_c = c;
  m_c.vertical->setChecked(true);
  connect(m_c.vertical, &QRadioButton::clicked, this, [this] { OnDirection(0); });
  connect(m_c.horizontal, &QRadioButton::clicked, this, [this] { OnDirection(1); });
  connect(m_c.apparatus, &QComboBox::activated, this, [this] {
    MarkCarried(m_c.apparatus, false);
    m_apparatusChosen = true;
    OnSelchangeApparatus();
    // What the choice filled in is the apparatus's, not the previous specimen's.
    if (m_c.area->text().trimmed() != m_readBoxes.area) MarkCarried(m_c.area, false);
    if (m_c.tapDistance && m_c.tapDistance->text().trimmed() != m_readBoxes.distance)
      MarkCarried(m_c.tapDistance, false);
  });
  if (QLineEdit* typed = m_c.apparatus->lineEdit())
    connect(typed, &QLineEdit::textEdited, this, [this] {
      MarkCarried(m_c.apparatus, false);
      m_apparatusChosen = true;
    });
  for (QLineEdit* box : {m_c.height, m_c.area, m_c.tapDistance}) {
    if (!box) continue;
    connect(box, &QLineEdit::textEdited, this, [this, box] { MarkCarried(box, false); });
    connect(box, &QLineEdit::returnPressed, this, [this, box] { ConfirmCarried(box); });
  }
  m_c.selector->SetStepTexts(CSpecimenSelector::TightFirst, CSpecimenSelector::FirstKeyOnly);
  BindSpecimenRow(m_c.selector, m_c.calculate, QStringLiteral("计算平均渗透系数"), m_c.summary);
  // A box of the header is stored as it is left; the determinations and
  // their average follow it where they are stored, and the grid shows them so.
  StoreWhenLeft({m_c.apparatus, m_c.height, m_c.area, m_c.tapDistance}, [this] {
    const bool stored = StoreHeader(false);
    if (stored && m_pGrid) RequeryKeepingRow(m_pGrid);
    return stored;
  });
}

QString CPermeabilityForm::SpecimenSql() const {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang WHERE GCSY = ? and SY_ST <> 0 order by ") + kSpecimenOrder;
}

void CPermeabilityForm::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  FillSpecimens();
  FillApparatusList();
  CreateGrid(m_c.placeholder);
  const QVariantList key{Borehole(), Specimen(), m_strDirection};
  if (!InitGrid(Table(), true, true, true, true, kPermFilter, {}, {}, {}, key))
    ui::messageBox(kGridFailed.arg(Table()), MB_OK, this);
  if (m_pGrid) {
    for (const QString& f : LockedFields())
      if (m_pGrid->ColumnIndex(f) >= 0) m_pGrid->Column(f).SetLocked(true);
    // The pair's key shows once, at the top of its rows.
    for (const char* f : {"ZKBH", "SYBH", "SYXM"})
      if (m_pGrid->ColumnIndex(QString::fromLatin1(f)) >= 0) {
        m_pGrid->Column(QString::fromLatin1(f)).SetLocked(true);
        m_pGrid->Column(QString::fromLatin1(f)).SetMerge(true);
      }
    m_pGrid->SetAllowAddNew(Selector()->HasCurrent());
    m_pGrid->setFocus();
  }
  LoadSummary();
}

// ============================================================== specimen and direction

void CPermeabilityForm::StepSpecimen(CSpecimenSelector::Step step) {
  if (CSpecimenSelector::StepTarget(Selector()->CurrentIndex(), Selector()->Count(), step) < 0) SaveSummary();
  else Selector()->StepTo(step);
}

void CPermeabilityForm::showDirection() {
  (m_nDirection == 0 ? m_c.vertical : m_c.horizontal)->setChecked(true);
}

void CPermeabilityForm::OnDirection(int index) {
  if (index != 0 && index != 1) return;
  if (index == m_nDirection) {
    showDirection();
    return;
  }
  // The summary shown belongs to the direction that was chosen.
  if (!SaveSummary()) {
    showDirection();
    return;
  }
  m_nDirection = index;
  m_strDirection = kPermDirections[index];
  showDirection();
  BindSpecimen();
}

void CPermeabilityForm::BindSpecimen() {
  m_strDirection = kPermDirections[m_nDirection == 0 ? 0 : 1];
  if (m_pGrid) {
    const QVariantList key{Borehole(), Specimen(), m_strDirection};
    if (!InitGrid(Table(), true, true, true, false, kPermFilter, {}, {}, {}, key))
      ui::messageBox(kGridFailed.arg(Table()), MB_OK, this);
    // Without a specimen no row could belong anywhere.
    m_pGrid->SetAllowAddNew(Selector()->HasCurrent());
  }
  LoadSummary();
  if (m_pGrid) m_pGrid->setFocus();
}

void CPermeabilityForm::RefreshGrid() {
  const QString before = Selector()->HasCurrent() ? Borehole() + QLatin1Char('\n') + Specimen() : QString();
  Selector()->Refill(SpecimenSql(), {formHost().Project().id});
  const QString after = Selector()->HasCurrent() ? Borehole() + QLatin1Char('\n') + Specimen() : QString();
  if (before != after) {
    // The specimen shown lost its flag: nothing of it stays on the form.
    BindSpecimen();
    return;
  }
  if (m_pGrid) CPEDAFormView::RefreshGrid();
}

// ============================================================== rows

bool CPermeabilityForm::RefusesCell(CTestGridCtrl* grid, int, int column) const {
  return grid && LockedFields().contains(grid->Column(column).DataField(), Qt::CaseInsensitive);
}

void CPermeabilityForm::OnGridAddNew(CTestGridCtrl* grid) {
  if (!grid) return;
  grid->Column(QStringLiteral("ZKBH")).SetValue(Borehole());
  grid->Column(QStringLiteral("SYBH")).SetValue(Specimen());
  grid->Column(QStringLiteral("SYXM")).SetValue(m_strDirection);
  if (grid->RowCount() < 2) grid->Column(QStringLiteral("SYXH")).SetValue(1);
  CPEDAFormView::OnGridAddNew(grid);
}

bool CPermeabilityForm::HasRowToCompute() const {
  if (!m_pGrid || m_pGrid->CurrentRow() < 0) return false;
  // The empty line for a new row is no record until something is typed in it.
  return !m_pGrid->IsAfterLast() || m_pGrid->DataChanged();
}

permrow::Row CPermeabilityForm::ReadRow() const {
  permrow::Row row;
  if (!m_pGrid) return row;
  for (const QString& f : RowFields()) row.insert(f, m_pGrid->Column(f).Value());
  return row;
}

QString CPermeabilityForm::RowLabel() const {
  const int row = m_pGrid ? m_pGrid->CurrentRow() : -1;
  return QStringLiteral("试样%1-%2(%3)第%4行:").arg(Borehole(), Specimen(), m_strDirection).arg(row + 1);
}

void CPermeabilityForm::Apply(const permrow::Outcome& outcome) {
  // What was said about the row before goes: the row says anew what holds now.
  const QString about = RowLabel();
  RetractMessages(about);
  for (const QString& line : outcome.messages) OutputMessage(about + line);
  if (!m_pGrid) return;
  for (const permrow::Change& c : outcome.changes) {
    CDataGridColumn col = m_pGrid->Column(c.field);
    if (!col.IsValid()) continue;
    // Only changed values go into the row, so that an unchanged row stays clean.
    if (permrow::cellText(col.Value()) == permrow::cellText(c.value)) continue;
    col.SetValue(c.value);
  }
}

QVector<permcalc::ViscosityRow> CPermeabilityForm::WaterTable() const {
  return permresults::WaterTable(formHost().ConfigDb(), formHost().Project().configSet);
}

// ============================================================== average and summary

permresults::Method CPermeabilityForm::ResultMethod() const {
  return Places() == permrow::kFallingHeadPlaces ? permresults::Method::FallingHead : permresults::Method::ConstantHead;
}

void CPermeabilityForm::ComputeTest() {
  if (!Selector()->HasCurrent()) return;
  // The row being typed and the header shown are stored first (and what
  // rests on them with them). Then the test takes the apparatus and water
  // tables anew as they now stand, and every determination of the specimen
  // and the averages are worked out by their rules, as any store does. The
  // pane says what was taken anew.
  if (!SaveSummary(PairHasDeterminations())) return;
  const storedresults::SpecimenKey key{formHost().Project().id, Borehole(), Specimen()};
  const permresults::Method method = ResultMethod();
  const QVector<permcalc::ViscosityRow> water = WaterTable();
  QStringList said;
  const physforms::ResultOutcome outcome = physforms::StoreComputedResult(
      formHost().ProjectDb(), Table(),
      [&](physforms::ResultStore& store) {
        said.clear();
        return permresults::RetakeApparatus(store, formHost().ConfigDb(), formHost().Project().configSet, key, method,
                                            &said) &&
               permresults::RetakeWaterRatios(store, water, key, method, &said) &&
               permresults::WorkDeterminations(store, key, method) && permresults::WorkAverages(store, key, method);
      },
      this);
  if (outcome == physforms::ResultOutcome::Stored)
    for (const QString& line : said) OutputMessage(line);
  BindSpecimen();
}

void CPermeabilityForm::OnGridNotify(CTestGridCtrl* grid) {
  CSpecimenTestForm::OnGridNotify(grid);
  // The average was worked out with the row: the box shows it as stored.
  if (grid && grid == m_pGrid) ShowStoredAverage();
}

void CPermeabilityForm::ShowStoredAverage() {
  if (!Selector()->HasCurrent()) return;
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select STXS from ShenTou where GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ?"),
               {formHost().Project().id, Borehole(), Specimen(), m_strDirection}) ||
      rs.IsEOF())
    return;
  const QVariant k = rs.GetFieldValue(0);
  m_c.average->setText(k.isNull() ? QString() : permcalc::formatCoefficient(k.toDouble(), Places()));
}

CPermeabilityForm::BoxTexts CPermeabilityForm::ShownBoxes() const {
  return {m_c.apparatus->currentText().trimmed(), m_c.height->text().trimmed(), m_c.area->text().trimmed(),
          m_c.tapDistance ? m_c.tapDistance->text().trimmed() : QString()};
}

bool CPermeabilityForm::PairHasDeterminations() const {
  if (!Selector()->HasCurrent()) return false;
  CADORecordset rs(&formHost().ProjectDb());
  return rs.Open(QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and SYXM = ?").arg(Table()),
                 {formHost().Project().id, Borehole(), Specimen(), m_strDirection}) &&
         !rs.IsEOF() && rs.GetFieldValue(0).toLongLong() > 0;
}

bool CPermeabilityForm::SaveSummary(bool withShown) {
  if (!Selector()->HasCurrent()) return true;
  // Rows the user is typing are written first; a refused row keeps the user here.
  if (m_pGrid && m_pGrid->DataChanged()) {
    m_pairTyped = true;
    if (!m_pGrid->Update()) return false;
  }
  return StoreHeader(withShown);
}

bool CPermeabilityForm::StoreHeader(bool withShown) {
  if (!Selector()->HasCurrent()) return true;
  // The header: what the user changed in a box (an emptied box empties its
  // value), and what a box only shows when the determinations are typed or
  // computed with it. The average follows the determinations where they are
  // stored, and the determinations follow a header value stored anew.
  const BoxTexts shown = ShownBoxes();
  const bool storeShown = withShown || m_pairTyped;
  QList<QPair<QString, QVariant>> values;
  auto add = [&](const char* column, const QString& text, const QString& read, bool number, const QWidget* box) {
    const bool changed = text != read;
    // A value carried over from the previous specimen is not this one's until taken.
    if (!changed && !(storeShown && !text.isEmpty() && !m_carried.contains(box))) return;
    QVariant v;
    if (!text.isEmpty()) v = number ? QVariant(text::parseLeadingNumber(text)) : QVariant(text);
    values.append({QLatin1String(column), v});
  };
  add("YQBH", shown.apparatus, m_readBoxes.apparatus, false, m_c.apparatus);
  add("SYGD", shown.height, m_readBoxes.height, true, m_c.height);
  add("SYMJ", shown.area, m_readBoxes.area, true, m_c.area);
  if (m_c.tapDistance) add("CYGJQ", shown.distance, m_readBoxes.distance, true, m_c.tapDistance);
  // An apparatus chosen for the pair (another than it stored, or the same one
  // chosen again) gives the test its values as its table stands now; one
  // stored before keeps what it took.
  bool storesApparatus = false;
  for (const auto& v : values) storesApparatus = storesApparatus || v.first == QLatin1String("YQBH");
  const QString storedApparatus =
      m_shownRow.IsOpen() && !m_shownRow.IsEOF() ? m_shownRow.GetString(QStringLiteral("YQBH")).trimmed() : QString();
  if (m_apparatusChosen && !storesApparatus && !shown.apparatus.isEmpty() && !m_carried.contains(m_c.apparatus)) {
    values.append({QStringLiteral("YQBH"), shown.apparatus});
    storesApparatus = true;
  }
  if (storesApparatus &&
      (m_apparatusChosen || storedApparatus.compare(shown.apparatus, Qt::CaseInsensitive) != 0 || m_shownRow.IsEOF()))
    values += TakenWithApparatus(shown.apparatus);
  // The row as shown takes what the user changed; one changed, made or
  // deleted elsewhere since is refused, and the pair is shown again as
  // stored. A specimen without a row for the direction gets one made whole
  // when there is something to store.
  QList<QPair<QString, QVariant>> made;
  if (!values.isEmpty()) made = QList<QPair<QString, QVariant>>{{QStringLiteral("SYXM"), m_strDirection}} + values;
  if (SaveShownRow(m_shownRow, values, {}, made)) {
    // What the boxes show is now stored, or was not to be (a carried value
    // still waits for the technician).
    m_readBoxes = shown;
    m_pairTyped = false;
    m_apparatusChosen = false;
    ShowStoredAverage();
    return true;
  }
  if (m_shownRow.Refused()) {
    LoadSummary();
    return false;
  }
  // A failed write is reported naming the table; leaving the pair is not held up by it.
  return true;
}

void CPermeabilityForm::LoadSummary() {
  QString average, apparatus, height, area, distance;
  if (Selector()->HasCurrent()) {
    // The row as shown is what the next save rests on.
    CHeaderRow& rs = m_shownRow;
    if (!rs.OpenOn(&formHost().ProjectDb(), QStringLiteral("ShenTou"), formHost().Project().id, Borehole(), Specimen(),
                   QStringLiteral("SYXM = ?"), {m_strDirection})) {
      ui::messageBox(kPermSummaryTableFailed, MB_OK, this);
    } else if (!rs.IsEOF()) {
      const QVariant k = rs.GetFieldValue(QStringLiteral("STXS"));
      if (!k.isNull()) average = permcalc::formatCoefficient(k.toDouble(), Places());
      apparatus = rs.GetString(QStringLiteral("YQBH")).trimmed();
      auto number = [&](const char* column, int decimals) {
        const QVariant v = rs.GetFieldValue(QString::fromLatin1(column));
        if (v.isNull() || v.toString().trimmed().isEmpty()) return QString();
        return decimals < 0 ? text::shortestText(v.toDouble()) : text::formatFixed(v.toDouble(), decimals);
      };
      height = number("SYGD", -1);
      // The constant-head apparatus shows area and distance with one place.
      area = number("SYMJ", m_c.tapDistance ? 1 : -1);
      distance = number("CYGJQ", 1);
    }
  }
  // The direction stays the one chosen: it is the key the row was read by.
  m_c.average->setText(average);
  const bool keep = KeepBoxesOnEmptySummary();
  // A box the pair has no value for keeps the previous specimen's, marked as carried over.
  // (A box the form fills by itself, as the first apparatus of its list, is no other specimen's,
  // nor is what the specimen's other direction stored.)
  const QString shownSpecimen = Selector()->HasCurrent() ? Borehole() + QLatin1Char('\n') + Specimen() : QString();
  const bool sameSpecimen = !shownSpecimen.isEmpty() && shownSpecimen.compare(m_storedBoxesOf, Qt::CaseInsensitive) == 0;
  const auto show = [&](QWidget* box, const QString& stored, const std::function<void(const QString&)>& set,
                        const QString& now, const QString& before) {
    if (!keep || !stored.isEmpty()) {
      set(stored);
      MarkCarried(box, false);
    } else {
      MarkCarried(box, !now.isEmpty() && (m_carried.contains(box) || (!sameSpecimen && now == before)));
    }
  };
  show(m_c.apparatus, apparatus, [this](const QString& t) { m_c.apparatus->setEditText(t); },
       m_c.apparatus->currentText().trimmed(), m_storedBoxes.apparatus);
  show(m_c.height, height, [this](const QString& t) { m_c.height->setText(t); }, m_c.height->text().trimmed(),
       m_storedBoxes.height);
  show(m_c.area, area, [this](const QString& t) { m_c.area->setText(t); }, m_c.area->text().trimmed(),
       m_storedBoxes.area);
  if (m_c.tapDistance)
    show(m_c.tapDistance, distance, [this](const QString& t) { m_c.tapDistance->setText(t); },
         m_c.tapDistance->text().trimmed(), m_storedBoxes.distance);
  // What this specimen stores: what a box carries on to the next one.
  m_storedBoxes = {apparatus, height, area, distance};
  m_storedBoxesOf = shownSpecimen;
  // What the boxes show now is the pair as read: only what is changed from here on is the user's.
  m_readBoxes = ShownBoxes();
  m_pairTyped = false;
  m_apparatusChosen = false;
}

void CPermeabilityForm::MarkCarried(QWidget* box, bool carried) {
  if (!box || m_carried.contains(box) == carried) return;
  if (carried) {
    m_carried.insert(box);
    box->setProperty(kOwnTip, box->toolTip());
    box->setToolTip(kCarriedTip);
    box->setStyleSheet(QStringLiteral("color: gray;"));
  } else {
    m_carried.remove(box);
    box->setToolTip(box->property(kOwnTip).toString());
    box->setStyleSheet(QString());
  }
}

void CPermeabilityForm::ConfirmCarried(QWidget* box) {
  if (!m_carried.contains(box)) return;
  MarkCarried(box, false);
  // Taken for this specimen: the next save stores it as a value typed.
  if (box == m_c.height) m_readBoxes.height.clear();
  else if (box == m_c.area) m_readBoxes.area.clear();
  else if (box == m_c.tapDistance) m_readBoxes.distance.clear();
  else if (box == m_c.apparatus) m_readBoxes.apparatus.clear();
}

void CPermeabilityForm::OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64) {
  if (grid) physforms::FormatFixedDecimals(grid->m_strTable, grid->Column(column).DataField(), value);
}

void CPermeabilityForm::ShowStoredValues() {
  ShowStoredAverage();
  CSpecimenTestForm::ShowStoredValues();
}
