/*
 * Runs the two-page settings sheet for result curves: which test and specimens to draw and how
 * many per page, then the title-block texts and output options. DoModal loads both pages before
 * the sheet opens; accept stores page 1, which may refuse, and then page 2. Page 1 hosts a method
 * panel for three of the tests, and the panels write straight into the page's test command, method
 * and specimen lists. They save their own choice when destroyed, so they have to close while the
 * page still exists. Settings live in one section of the settings file, and without that file
 * reads give defaults and writes do nothing.
 */
#include "peda/results/CPEDACgSheet.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetKinds.h"
#include "peda/results/SheetQueries.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/ui/DialogHostWnd.h"
#include "platform/ui/MessageBox.h"

namespace {

const QString kPrint = QStringLiteral("PRINT");
constexpr int kConsolidationPanel = 223, kShearPanel = 228, kCollapsePanel = 276;

QString ini() { return CCurveSheetDxf::SettingsFile(); }

// Goes through atof, so a stored "2.0" reads as 2, "1.7" as 1 and text that is no number as 0. The
// default replaces a missing key or a missing settings file.
int readIntKey(const QString& key, const QString& def) {
  const QString file = ini();
  if (file.isEmpty()) return def.toInt();
  return int(std::atof(profile::getString(kPrint, key, def, file).toLatin1().constData()));
}

void writeKey(const QString& key, const QString& value) {
  const QString file = ini();
  if (!file.isEmpty()) profile::writeString(kPrint, key, value, file);
}

// The button ids are the positions in texts, so the id a click reports is the value the panels
// store. A checked value outside the list, such as 3 for three texts, leaves no button selected.
QButtonGroup* radios(QWidget* owner, QBoxLayout* layout, const QStringList& texts, int checked) {
  auto* g = new QButtonGroup(owner);
  for (int i = 0; i < texts.size(); ++i) {
    auto* b = new QRadioButton(texts[i], owner);
    g->addButton(b, i);
    layout->addWidget(b);
  }
  if (QAbstractButton* b = g->button(checked)) b->setChecked(true);
  return g;
}

}  // namespace

// ---------------------------------------------------------------- panels

CDlgZJCurveOutput::CDlgZJCurveOutput(CDlgCGPZ* page, QWidget* parent) : QWidget(parent), m_pPage(page) {
  // The stored value is kept beside the current one so that the destructor can tell whether the
  // user left with a different method.
  m_nMethod = m_nStoredMethod = readIntKey(QStringLiteral("ZJ_SYFF"), QStringLiteral("0"));
  auto* box = new QGroupBox(QStringLiteral("试验方法"), this);
  auto* l = new QVBoxLayout(box);
  m_group = radios(box, l, {QStringLiteral("快剪"), QStringLiteral("慢剪"), QStringLiteral("固结快剪")}, m_nMethod);
  (new QVBoxLayout(this))->addWidget(box);
  // idClicked comes from user clicks, not from setChecked, so building the panel does not refill
  // the page's lists. Here the page's method is set and the specimens are queried again for it.
  connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
    m_nMethod = id;
    m_pPage->m_nShearMethod = id;
    m_pPage->FillLists(sheets::DirectShear, id);
  });
}

CDlgZJCurveOutput::~CDlgZJCurveOutput() {
  // Runs when the host closes the panel or the page goes away, and needs m_pPage alive for the
  // change flag. Going to another method and back to the first one does not count as a change.
  writeKey(QStringLiteral("ZJ_SYFF"), QString::number(m_nMethod));
  if (m_nMethod != m_nStoredMethod) m_pPage->m_bChanged = true;
}

CDlgGJCurveOutput::CDlgGJCurveOutput(CDlgCGPZ* page, QWidget* parent) : QWidget(parent), m_pPage(page) {
  const bool hasFile = !ini().isEmpty();
  m_nCurveKind = readIntKey(QStringLiteral("GJ_QXLX"), QStringLiteral("0"));
  // Without a settings file there is no stored kind to compare with; -1 matches no button, so
  // closing the panel then reports a change.
  m_nStoredCurveKind = hasFile ? m_nCurveKind : -1;
  m_nPressureOutput = readIntKey(QStringLiteral("GJ_QXYLLX"), QStringLiteral("0"));
  auto* top = new QVBoxLayout(this);
  auto* kinds = new QGroupBox(QStringLiteral("曲线类型"), this);
  // Two by two: four captions in one row do not fit the panel's width.
  auto* kl = new QGridLayout(kinds);
  m_kinds = new QButtonGroup(kinds);
  const QStringList kindNames{QStringLiteral("e～p"), QStringLiteral("e～lgp"), QStringLiteral("t90"), QStringLiteral("t50")};
  for (int i = 0; i < kindNames.size(); ++i) {
    auto* b = new QRadioButton(kindNames[i], kinds);
    m_kinds->addButton(b, i);
    kl->addWidget(b, i / 2, i % 2);
  }
  if (QAbstractButton* b = m_kinds->button(m_nCurveKind)) b->setChecked(true);
  m_pressureBox = new QGroupBox(QStringLiteral("压力输出"), this);
  auto* pl = new QHBoxLayout(m_pressureBox);
  m_pressures = radios(m_pressureBox, pl, {QStringLiteral("实际"), QStringLiteral("常用")}, m_nPressureOutput);
  top->addWidget(kinds);
  top->addWidget(m_pressureBox);
  connect(m_kinds, &QButtonGroup::idClicked, this, [this](int id) {
    m_nCurveKind = id;
    fill();
  });
  connect(m_pressures, &QButtonGroup::idClicked, this, [this](int id) { m_nPressureOutput = id; });
  // Refills the page's specimen lists while the panel is still being built. The page's
  // OnInitDialog saves and restores its lists around the opening of a panel because of this.
  fill();
}

// Shared by the constructor and the curve buttons, so the page's curve kind, the pressure box and
// the specimen lists follow the same value.
void CDlgGJCurveOutput::fill() {
  m_pPage->m_nConsolidationCurve = m_nCurveKind;
  // Only the two pressure curves, kinds 0 and 1, offer a choice of pressures; for t90 and t50 the
  // box is greyed but keeps its selection.
  EnablePressureOutput(m_nCurveKind < 2);
  m_pPage->FillLists(sheets::Consolidation, m_nCurveKind);
}

void CDlgGJCurveOutput::EnablePressureOutput(bool enable) { m_pressureBox->setEnabled(enable); }

CDlgGJCurveOutput::~CDlgGJCurveOutput() {
  // Both choices are written on closing, but only the curve kind takes part in the change flag.
  writeKey(QStringLiteral("GJ_QXLX"), QString::number(m_nCurveKind));
  writeKey(QStringLiteral("GJ_QXYLLX"), QString::number(m_nPressureOutput));
  if (m_nCurveKind != m_nStoredCurveKind) m_pPage->m_bChanged = true;
}

CDlgSXSYLX::CDlgSXSYLX(CDlgCGPZ* page, QWidget* parent) : QWidget(parent), m_pPage(page) {
  // A stored value other than 1 counts as the single-line method, so one of the two buttons is
  // selected in every case.
  m_nType = readIntKey(QStringLiteral("SX_SYLX"), QStringLiteral("0")) == 1 ? 1 : 0;
  // The viewer's own method wins when the sheet opens on a collapsibility test.
  if (page->m_nTestCmd == sheets::CollapseDouble) m_nType = 1;
  if (page->m_nTestCmd == sheets::CollapseSingle) m_nType = 0;
  auto* box = new QGroupBox(QStringLiteral("试验方法"), this);
  auto* l = new QVBoxLayout(box);
  m_group = radios(box, l, {QStringLiteral("单线法"), QStringLiteral("双线法")}, m_nType);
  (new QVBoxLayout(this))->addWidget(box);
  connect(m_group, &QButtonGroup::idClicked, this, [this](int id) {
    m_nType = id;
    // The panel and its key count the methods from 0, the page from 1: button 1, the double-line
    // method, becomes method 2.
    FillSpecimenList(id + 1);
  });
  // Stored at once, because the type may come from the viewer's test rather than from the file.
  // The page relies on the type being settled as soon as the panel is open.
  SaveType();
  FillSpecimenList(m_nType + 1);
}

// Takes 1 for the single-line and 2 for the double-line method. The two methods are separate test
// commands, so this changes the page's m_nTestCmd too, and the query needs no method number of its
// own and gets 0.
void CDlgSXSYLX::FillSpecimenList(int method) {
  m_pPage->m_nTestCmd = method == 2 ? sheets::CollapseDouble : sheets::CollapseSingle;
  m_pPage->m_nCollapseType = method;
  m_pPage->FillLists(m_pPage->m_nTestCmd, 0);
}

void CDlgSXSYLX::SaveType() { writeKey(QStringLiteral("SX_SYLX"), QString::number(m_nType)); }

CDlgSXSYLX::~CDlgSXSYLX() { SaveType(); }

// ---------------------------------------------------------------- page 1

CDlgCGPZ::CDlgCGPZ(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("出图设置"));
  auto* grid = new QGridLayout(this);
  m_cbTest = new QComboBox(this);
  m_cbTest->addItems(sheets::SettingsTestNames());
  grid->addWidget(new QLabel(QStringLiteral("试验项目"), this), 0, 0);
  grid->addWidget(m_cbTest, 0, 1, 1, 3);

  m_lbAll = new QListWidget(this);
  m_lbChosen = new QListWidget(this);
  m_lbAll->setSelectionMode(QAbstractItemView::ExtendedSelection);
  m_lbChosen->setSelectionMode(QAbstractItemView::ExtendedSelection);
  grid->addWidget(new QLabel(QStringLiteral("全部试样"), this), 1, 0);
  grid->addWidget(new QLabel(QStringLiteral("出图试样"), this), 1, 2);
  grid->addWidget(m_lbAll, 2, 0);
  grid->addWidget(m_lbChosen, 2, 2);
  auto* buttons = new QVBoxLayout;
  // The caption doubles as the object name, so changing a caption also changes the name by which
  // the button can be found.
  const auto button = [&](const char* text, void (CDlgCGPZ::*slot)()) {
    auto* b = new QPushButton(QString::fromUtf8(text), this);
    b->setObjectName(QString::fromUtf8(text));
    connect(b, &QPushButton::clicked, this, slot);
    buttons->addWidget(b);
  };
  buttons->addStretch();
  button("全添->>", &CDlgCGPZ::OnAddAll);
  button("添加->", &CDlgCGPZ::OnAdd);
  button("<-删除", &CDlgCGPZ::OnRemove);
  button("<<-全删", &CDlgCGPZ::OnRemoveAll);
  buttons->addStretch();
  grid->addLayout(buttons, 2, 1);
  connect(m_lbAll, &QListWidget::itemDoubleClicked, this, [this] { OnAdd(); });
  connect(m_lbChosen, &QListWidget::itemDoubleClicked, this, [this] { OnRemove(); });

  auto* layoutBox = new QHBoxLayout;
  m_spinRows = new QSpinBox(this);
  m_spinCols = new QSpinBox(this);
  // The upper limit of 20 is the same one LoadLayout applies to stored counts; the two should
  // change together.
  for (QSpinBox* s : {m_spinRows, m_spinCols}) s->setRange(1, 20);
  layoutBox->addWidget(new QLabel(QStringLiteral("每列试样个数"), this));
  layoutBox->addWidget(m_spinRows);
  layoutBox->addWidget(new QLabel(QStringLiteral("每行试样个数"), this));
  layoutBox->addWidget(m_spinCols);
  m_lblA4 = new QLabel(this);
  m_lblA3 = new QLabel(this);
  layoutBox->addWidget(m_lblA4);
  layoutBox->addWidget(m_lblA3);
  layoutBox->addStretch();
  grid->addLayout(layoutBox, 3, 0, 1, 3);

  m_pHost = new CDialogHostWnd(this);
  m_pHost->setMinimumWidth(220);
  grid->addWidget(m_pHost, 1, 3, 3, 1);
  // The host receives functions that build the panels, and showPanelFor uses the returned
  // positions to open them. Each panel gets this page as its back pointer.
  m_posConsolidation = m_pHost->AddDialog([this](QWidget* host) { return new CDlgGJCurveOutput(this, host); }, kConsolidationPanel);
  m_posShear = m_pHost->AddDialog([this](QWidget* host) { return new CDlgZJCurveOutput(this, host); }, kShearPanel);
  m_posCollapse = m_pHost->AddDialog([this](QWidget* host) { return new CDlgSXSYLX(this, host); }, kCollapsePanel);
  // Connected after the combo is filled, so adding the names does not trigger a query. m_bInit
  // holds back the handler while OnInitDialog selects the viewer's test.
  connect(m_cbTest, &QComboBox::currentTextChanged, this, [this] {
    if (!m_bInit) OnSelchangeTest();
  });
}

CDlgCGPZ::~CDlgCGPZ() {
  // The panels write their settings into this page: close them while it exists.
  m_pHost->CloseDialog();
}

// Has to run before OnInitDialog, which derives the test name, the layout keys, the hints and the
// panel from this command and shows these lists.
void CDlgCGPZ::SetCurrent(unsigned testCmd, const std::vector<sheets::SpecimenEntry>& all,
                          const std::vector<sheets::SpecimenEntry>& chosen) {
  m_nTestCmd = testCmd;
  m_choice.Load(all, chosen);
}

void CDlgCGPZ::OnInitDialog() {
  m_bInit = true;
  m_bChanged = false;
  LoadLayout();
  // Looked up before a panel opens, since a panel may change m_nTestCmd. For a command without a
  // sheet kind the name stays empty, and OnOK then accepts without storing anything but the two
  // counts in the members.
  const sheets::SheetKind* kind = sheets::FindSheetKind(m_nTestCmd);
  m_strTestName = kind ? QString::fromUtf8(kind->testName) : QString();
  m_strA4Hint = kind ? QString::fromUtf8(kind->a4Hint) : QString();
  m_strA3Hint = kind ? QString::fromUtf8(kind->a3Hint) : QString();
  // A name that is not in the combo gives -1, which leaves no test selected.
  m_cbTest->setCurrentIndex(m_cbTest->findText(m_strTestName));
  m_nShearMethod = readIntKey(QStringLiteral("ZJ_SYFF"), QStringLiteral("0"));
  m_nConsolidationCurve = readIntKey(QStringLiteral("GJ_QXLX"), QStringLiteral("0"));
  m_nCollapseType = m_nTestCmd == sheets::CollapseDouble ? 2 : 1;
  // The viewer's lists stay as they are while the panel of its test opens.
  const sheets::SpecimenChoice viewerLists = m_choice;
  showPanelFor(m_strTestName);
  m_choice = viewerLists;
  // The collapsibility panel has written m_nTestCmd while opening; the kind found earlier puts the
  // viewer's command back.
  if (kind && (m_nTestCmd == sheets::CollapseSingle || m_nTestCmd == sheets::CollapseDouble)) m_nTestCmd = kind->command;
  ShowLists();
  m_spinRows->setValue(m_nSpecimensPerColumn);
  m_spinCols->setValue(m_nSpecimensPerRow);
  m_lblA4->setText(m_strA4Hint);
  m_lblA3->setText(m_strA3Hint);
  // Cleared last, so from here on a change in the combo is taken as the user's.
  m_bInit = false;
}

// Matches the displayed test names exactly, so they have to agree with the names in the combo and
// in the sheet kinds. Tests without methods close whatever panel is open.
void CDlgCGPZ::showPanelFor(const QString& testName) {
  if (testName == QStringLiteral("固结试验"))
    m_pHost->ShowDialog(m_posConsolidation);
  else if (testName == QStringLiteral("直剪试验"))
    m_pHost->ShowDialog(m_posShear);
  else if (testName == QStringLiteral("湿陷试验"))
    m_pHost->ShowDialog(m_posCollapse);
  else
    m_pHost->CloseDialog();
}

void CDlgCGPZ::OnSelchangeTest() {
  m_strTestName = m_cbTest->currentText();
  // The panel opens before the command is chosen, because the collapsibility branch below reads
  // the type that its constructor sets.
  showPanelFor(m_strTestName);
  int method = 0;
  if (m_strTestName == QStringLiteral("直剪试验")) {
    m_nShearMethod = method = readIntKey(QStringLiteral("ZJ_SYFF"), QStringLiteral("0"));
    m_nTestCmd = sheets::DirectShear;
  } else if (m_strTestName == QStringLiteral("固结试验")) {
    m_nConsolidationCurve = method = readIntKey(QStringLiteral("GJ_QXLX"), QStringLiteral("0"));
    m_nTestCmd = sheets::Consolidation;
  } else if (m_strTestName == QStringLiteral("湿陷试验")) {
    // The panel has just stored its method and set the page's type.
    m_nTestCmd = m_nCollapseType == 2 ? sheets::CollapseDouble : sheets::CollapseSingle;
  } else {
    // The remaining tests have no method, so the name alone decides the command and method stays
    // 0.
    m_nTestCmd = sheets::CommandForTestName(m_strTestName);
  }
  // LoadLayout builds its keys from m_nTestCmd, so the new command has to be in place first. If it
  // finds no kind or no file, the counts of the previous test stay.
  LoadLayout();
  FillLists(m_nTestCmd, method);
  m_strA4Hint = sheets::A4HintOnChange(m_nTestCmd);
  m_strA3Hint = sheets::A3HintOnChange(m_nTestCmd);
  m_spinRows->setValue(m_nSpecimensPerColumn);
  m_spinCols->setValue(m_nSpecimensPerRow);
  m_lblA4->setText(m_strA4Hint);
  m_lblA3->setText(m_strA3Hint);
}

// Replaces both lists with the project's specimens for the test, with all of them chosen at first.
// What method means depends on the test: shear method, curve kind, or 0 where the command says
// enough.
void CDlgCGPZ::FillLists(unsigned testCmd, int method) {
  std::vector<sheets::SpecimenEntry> entries;
  const sheets::SpecimenQuery q = sheets::SpecimenListQuery(testCmd, formHost().Project().id, method);
  if (!q.IsEmpty() && hasFormHost()) {
    CADORecordset rs(&formHost().ProjectDb());
    // The three columns fill SpecimenEntry in its field order, so the query's column order
    // matters. When the query cannot be opened, entries stays empty and so do the lists.
    if (rs.Open(q.sql, q.params))
      for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext())
        entries.push_back({rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString(), rs.GetFieldValue(2).toString()});
  }
  m_choice.LoadAllChosen(entries);
  ShowLists();
}

// Rebuilds both lists from m_choice, which is the only place the choice is kept; the widgets
// merely mirror it. Row numbers go back to m_choice as indices, so the lists must not be sorted on
// their own. Selections are lost, and updates are held back to avoid painting half-filled lists.
void CDlgCGPZ::ShowLists() {
  m_lbAll->setUpdatesEnabled(false);
  m_lbChosen->setUpdatesEnabled(false);
  m_lbAll->clear();
  m_lbChosen->clear();
  m_lbAll->addItems(m_choice.AllTexts());
  m_lbChosen->addItems(m_choice.ChosenTexts());
  m_lbAll->setUpdatesEnabled(true);
  m_lbChosen->setUpdatesEnabled(true);
}

// Returns the rows in ascending order, whatever order the user clicked them in.
static QList<int> selectedRows(const QListWidget* list) {
  QList<int> rows;
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->isSelected()) rows.append(i);
  return rows;
}

void CDlgCGPZ::OnAdd() {
  const QList<int> rows = selectedRows(m_lbAll);
  // Returning early keeps the lists as they are instead of rebuilding them for nothing.
  if (rows.isEmpty()) return;
  m_choice.Add(rows);
  ShowLists();
}

void CDlgCGPZ::OnAddAll() {
  // Equal counts mean that everything is already chosen.
  if (m_choice.ChosenCount() == m_choice.AllCount()) return;
  m_choice.AddAll();
  ShowLists();
}

void CDlgCGPZ::OnRemove() {
  const QList<int> rows = selectedRows(m_lbChosen);
  if (rows.isEmpty()) return;
  m_choice.Remove(rows);
  ShowLists();
}

void CDlgCGPZ::OnRemoveAll() {
  if (m_choice.ChosenCount() == 0) return;
  m_choice.RemoveAll();
  ShowLists();
}

// False keeps the sheet open. The method panel closes only on success, so after a refusal the user
// still has it.
bool CDlgCGPZ::OnOK() {
  m_nSpecimensPerColumn = sheets::ClampLayout(m_spinRows->value());
  m_nSpecimensPerRow = sheets::ClampLayout(m_spinCols->value());
  if (m_strTestName.isEmpty()) return true;
  // The lists are members and are appended to below, so they are emptied first; a second OK would
  // otherwise add the specimens twice.
  for (QStringList* l : {&m_saZKBHAll, &m_saSYBHAll, &m_saSNBHAll, &m_saZKBHChosen, &m_saSYBHChosen, &m_saSNBHChosen}) l->clear();
  if (m_choice.ChosenCount() == 0) {
    AfxMessageBox(QStringLiteral("请至少选择一个试样!"), MB_OK);
    return false;
  }
  // The three lists run in parallel: index i in each belongs to the same specimen. The same holds
  // for the chosen ones.
  for (const sheets::SpecimenEntry& e : m_choice.All()) {
    m_saZKBHAll.append(e.zkbh);
    m_saSYBHAll.append(e.sybh);
    m_saSNBHAll.append(e.snbh);
  }
  for (const sheets::SpecimenEntry& e : m_choice.Chosen()) {
    m_saZKBHChosen.append(e.zkbh);
    m_saSYBHChosen.append(e.sybh);
    m_saSNBHChosen.append(e.snbh);
  }
  SaveLayout();
  // The method panel stores its choice as it closes.
  m_pHost->CloseDialog();
  return true;
}

void CDlgCGPZ::LoadLayout() {
  const sheets::SheetKind* kind = sheets::FindSheetKind(m_nTestCmd);
  const QString file = ini();
  if (!kind || file.isEmpty()) return;
  // Counts are capped to what the spin boxes can show, so 25 becomes 20. Defaults come from the
  // sheet kind and apply when the key is missing.
  m_nSpecimensPerColumn = std::min(
      sheets::LayoutCount(profile::getString(kPrint, sheets::RowsKey(m_nTestCmd), QString::fromLatin1(kind->pageRowsDefault), file)), 20);
  m_nSpecimensPerRow = std::min(
      sheets::LayoutCount(profile::getString(kPrint, sheets::ColsKey(m_nTestCmd), QString::fromLatin1(kind->colsDefault), file)), 20);
}

// The keys depend on m_nTestCmd, so only the layout of the test now selected is stored. OnOK has
// clamped both counts before.
void CDlgCGPZ::SaveLayout() {
  if (!sheets::FindSheetKind(m_nTestCmd)) return;
  writeKey(sheets::RowsKey(m_nTestCmd), QString::number(m_nSpecimensPerColumn));
  writeKey(sheets::ColsKey(m_nTestCmd), QString::number(m_nSpecimensPerRow));
}

// ---------------------------------------------------------------- page 2

CDlgCGTKPZ::CDlgCGTKPZ(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("工程信息设置与成果设置"));
  auto* grid = new QGridLayout(this);
  m_cbTester = new QComboBox(this);
  m_cbChecker = new QComboBox(this);
  for (QComboBox* c : {m_cbTester, m_cbChecker}) {
    // Editable, so a name that is not among the staff can be typed as well.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::InsertAlphabetically);
  }
  m_edDate = new QLineEdit(this);
  m_edUnit = new QLineEdit(this);
  m_edDrawingNo = new QLineEdit(this);
  m_cbPageNumbering = new QComboBox(this);
  m_cbPageNumbering->addItems({QStringLiteral("输出页码及编号"), QStringLiteral("只输出空的第页"), QStringLiteral("不输出")});
  m_cbGridColor = new QComboBox(this);
  m_cbGridColor->addItems({QStringLiteral("淡灰色"), QStringLiteral("黑色")});
  const struct {
    const char* label;
    QWidget* w;
  } rows[] = {{"试验单位：", m_edUnit}, {"试 验 者：", m_cbTester},  {"检 查 者：", m_cbChecker},
              {"日    期：", m_edDate}, {"图    号：", m_edDrawingNo}, {"页    码：", m_cbPageNumbering},
              {"网格线颜色：", m_cbGridColor}};
  int r = 0;
  for (const auto& row : rows) {
    grid->addWidget(new QLabel(QString::fromUtf8(row.label), this), r, 0);
    // r advances only here, after the label has used it, so label and field share a row.
    // Afterwards r is 7, the first free row, which takes the spare height and keeps the fields at
    // the top.
    grid->addWidget(row.w, r++, 1);
  }
  grid->setRowStretch(r, 1);
}

// Fills and sorts the staff lists before the stored names are set, so that neither step can
// replace the name shown. Without a settings file the members keep their values and are shown as
// they are.
void CDlgCGTKPZ::OnInitDialog() {
  FillStaffCombo(m_cbTester);
  FillStaffCombo(m_cbChecker);
  m_cbTester->model()->sort(0);
  m_cbChecker->model()->sort(0);
  const QString file = ini();
  if (!file.isEmpty()) {
    m_strDate = profile::getString(kPrint, QStringLiteral("RQ"), QString(), file);
    m_strDrawingNo = profile::getString(kPrint, QStringLiteral("TH"), QString(), file);
    m_strTestingUnit = profile::getString(kPrint, QStringLiteral("SYDW"), QString(), file);
    // The project's own testing unit is only a fallback; a unit stored in the settings file wins,
    // and one typed here is stored by OnOK.
    if (m_strTestingUnit.isEmpty() && hasFormHost()) {
      CADORecordset rs(&formHost().ProjectDb());
      if (rs.Open(QStringLiteral("SELECT GC_SYDW FROM GongCheng WHERE GCSY = ?"), {formHost().Project().id}) &&
          !rs.IsEOF())
        m_strTestingUnit = rs.GetFieldValue(0).toString();
    }
    m_strChecker = profile::getString(kPrint, QStringLiteral("JCZ"), QString(), file);
    m_strTester = profile::getString(kPrint, QStringLiteral("SYZ"), QString(), file);
    m_nPageNumbering = profile::getInt(kPrint, QStringLiteral("YeMa"), 0, file);
    m_nGridColorSel = profile::getInt(kPrint, QStringLiteral("GridLineColorSel"), 1, file);
  }
  m_edDate->setText(m_strDate);
  m_edDrawingNo->setText(m_strDrawingNo);
  m_edUnit->setText(m_strTestingUnit);
  m_cbChecker->setCurrentText(m_strChecker);
  m_cbTester->setCurrentText(m_strTester);
  // A stored number outside 0 to 2 leaves the combo without a selection. The grid colour below is
  // treated differently: whatever is not 0 shows as black.
  m_cbPageNumbering->setCurrentIndex(m_nPageNumbering >= 0 && m_nPageNumbering <= 2 ? m_nPageNumbering : -1);
  m_cbGridColor->setCurrentIndex(m_nGridColorSel == 0 ? 0 : 1);
}

void CDlgCGTKPZ::OnOK() {
  m_strDate = m_edDate->text();
  m_strTestingUnit = m_edUnit->text();
  m_strDrawingNo = m_edDrawingNo->text();
  m_strChecker = m_cbChecker->currentText();
  m_strTester = m_cbTester->currentText();
  m_nPageNumbering = m_cbPageNumbering->currentIndex();
  m_nGridColorSel = m_cbGridColor->currentIndex();
  // The members are already updated at this point, so the caller can use the new values even when
  // they cannot be stored.
  if (ini().isEmpty()) return;
  writeKey(QStringLiteral("RQ"), m_strDate);
  writeKey(QStringLiteral("SYDW"), m_strTestingUnit);
  writeKey(QStringLiteral("JCZ"), m_strChecker);
  writeKey(QStringLiteral("SYZ"), m_strTester);
  writeKey(QStringLiteral("TH"), m_strDrawingNo);
  writeKey(QStringLiteral("YeMa"), QString::number(m_nPageNumbering));
  writeKey(QStringLiteral("GridLineColorSel"), QString::number(m_nGridColorSel));
}

// ---------------------------------------------------------------- sheet

CPEDACgSheet::CPEDACgSheet(const QString& caption, QWidget* parent, int firstPage) : QDialog(parent) {
  setWindowTitle(caption);
  auto* l = new QVBoxLayout(this);
  m_tabs = new QTabWidget(this);
  m_page1 = new CDlgCGPZ(m_tabs);
  m_page2 = new CDlgCGTKPZ(m_tabs);
  m_tabs->addTab(m_page1, QStringLiteral("出图设置"));
  m_tabs->addTab(m_page2, QStringLiteral("工程信息设置与成果设置"));
  // Set after both tabs are added, since an index without a tab has no effect.
  m_tabs->setCurrentIndex(firstPage);
  l->addWidget(m_tabs);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定"));
  box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消"));
  connect(box, &QDialogButtonBox::accepted, this, &CPEDACgSheet::accept);
  connect(box, &QDialogButtonBox::rejected, this, &CPEDACgSheet::reject);
  l->addWidget(box);
  resize(860, 520);
}

// Page 1 goes first because it can refuse; page 2 then stores nothing and the sheet stays open.
// Page 2 has no check of its own.
void CPEDACgSheet::accept() {
  if (!m_page1->OnOK()) return;
  m_page2->OnOK();
  QDialog::accept();
}

// The pages are loaded here and not in the constructor, which leaves the caller time to call
// SetCurrent on page 1. The result is Accepted only when accept got past page 1.
int CPEDACgSheet::DoModal() {
  m_page1->OnInitDialog();
  m_page2->OnInitDialog();
  return exec();
}
