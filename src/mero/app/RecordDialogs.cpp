/*
 * Lets the user set up how a table or test record is output and which specimens take part. The
 * caller sets the table code and runs the options dialog, which loads that table's settings from
 * the configuration, checks the input on OK, stores it and leaves full template paths in its
 * members. From there the specimen chooser can be opened on a copy of the current list, and from
 * that the borehole chooser, which ticks specimens by borehole. Accepting the specimen chooser
 * also records the choice in three globals, which GetSortedBoreholes later works from. A small
 * separate dialog asks for the rows per page alone.
 */
#include "mero/app/RecordDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QVBoxLayout>
#include <cmath>
#include <vector>

#include "common/LabTests.h"
#include "common/TableCodes.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/gen/BodyRows.h"
#include "mero/gen/SpecimenChoice.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

// Has two contents in turn: the key texts of the ticked specimens after the specimen chooser's OK,
// then borehole numbers once GetSortedBoreholes has run.
QStringList g_saChosenKeys;
// One byte for each row of the specimen chooser in list order, 1 for ticked and 0 for not ticked.
QByteArray g_baCheckStates;
// The keys of the ticked specimens, in list order; the input of GetSortedBoreholes.
SpecimenList g_arChosenSpecimens;

namespace {

const QString kGrid = QStringLiteral("GRID");

// QDialog::accept is virtual, so OK reaches the accept() of the actual dialog and its checks run
// before anything closes. The button box gets its parent when the caller's layout takes it in.
QDialogButtonBox* okCancel(QDialog* dlg, const QString& ok, const QString& cancel) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  buttons->button(QDialogButtonBox::Ok)->setText(ok);
  buttons->button(QDialogButtonBox::Cancel)->setText(cancel);
  QObject::connect(buttons, &QDialogButtonBox::accepted, dlg, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, dlg, &QDialog::reject);
  return buttons;
}

// The member tables of a composite record in the catalogue, one template
// combo each; empty for a record of one table.
std::vector<common::TableCode> memberTables(int code) {
  // An unknown code gives a null kind and, like a record of one table, an empty list.
  const labtest::TableKind* kind = labtest::FindTableKind(code);
  return kind && kind->shape == labtest::TableShape::Composite ? kind->members : std::vector<common::TableCode>{};
}

// The codes whose record is made of three tables, one template each.
bool threeTables(int code) { return memberTables(code).size() == 3; }

}  // namespace

// The word is put into captions and messages. Codes that are not test records, such as the summary
// table, give an empty string, so callers treat those cases before they ask.
QString RecordCaptionWord(int code) {
  switch (code) {
    case common::kRecordMoisture: return QStringLiteral("含水率");
    case common::kRecordDensity: return QStringLiteral("密度");
    case common::kRecordGravity: return QStringLiteral("比重");
    case common::kRecordCone: return QStringLiteral("联合测定");
    case common::kRecordCup: return QStringLiteral("碟式仪");
    case common::kRecordThread: return QStringLiteral("搓条");
    case common::kRecordDirectLiquid: return QStringLiteral("直接液限");
    case common::kRecordGrading: return QStringLiteral("颗分");
    case common::kRecordConsolidation: return QStringLiteral("固结");
    case common::kRecordDirectShear: return QStringLiteral("直剪");
    case common::kRecordUnconfined: return QStringLiteral("无侧限抗压");
    default: return QString();
  }
}

namespace {

// Reads the number a text begins with by cutting characters off the end until the rest converts:
// "6.5mm" becomes "6.5m", then "6.5", and gives 6.5. It is meant for stored settings, where a
// stray suffix should not lose the value; typed input is checked strictly in accept().
double dlgLeadingDouble(const QString& text) {
  bool ok = false;
  QString t = text.trimmed();
  while (!t.isEmpty()) {
    const double v = t.toDouble(&ok);
    if (ok) return v;
    t.chop(1);
  }
  // Nothing was left that converts: an empty text or one like "abc" counts as 0.
  return 0.0;
}

// Ticks or unticks all rows, or just the highlighted ones. Highlighting and ticking are separate
// states; what the choosers return is the ticks.
void setChecks(QListWidget* list, bool on, bool selectedOnly) {
  // Without this test the button would do nothing visible when no row is highlighted.
  if (selectedOnly && list->selectedItems().isEmpty()) {
    AfxMessageBox(QStringLiteral("请至少选中一行"));
    return;
  }
  for (int i = 0; i < list->count(); ++i) {
    QListWidgetItem* it = list->item(i);
    if (selectedOnly && !it->isSelected()) continue;
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    if (selectedOnly) list->scrollToItem(it);
  }
  // The clicked button may have taken the focus; giving it back lets the keyboard go on in the
  // list.
  list->setFocus();
}

// The four list buttons of both choosers.
QVBoxLayout* listButtons(QDialog* dlg, QListWidget* list) {
  // The buttons belong to the dialog from the start, while the layout has no owner until the
  // caller adds it to its own.
  auto* side = new QVBoxLayout;
  const struct {
    const char* text;
    bool on;
    bool selected;
  } buttons[] = {{"全选(&A)", true, false}, {"全清除(&R)", false, false}, {"选择(&S)", true, true}, {"清除(&R)", false, true}};
  for (const auto& b : buttons) {
    auto* button = new QPushButton(QString::fromUtf8(b.text), dlg);
    // The row b is captured by value because the array is gone when the button is clicked. The
    // pointer to the list stays good, as the list is a child of the same dialog.
    QObject::connect(button, &QPushButton::clicked, dlg, [list, b] { setChecks(list, b.on, b.selected); });
    side->addWidget(button);
  }
  return side;
}

// A QListWidget has no column header, so the column name is given as a tooltip. Extended selection
// allows several rows to be highlighted for the two buttons that work on the selection.
QListWidget* checkList(QDialog* dlg, const QString& column) {
  auto* list = new QListWidget(dlg);
  list->setSelectionMode(QAbstractItemView::ExtendedSelection);
  list->setMinimumWidth(180);
  list->setToolTip(column);
  return list;
}

}  // namespace

// Turns a point size into its traditional Chinese name, or into a number with one decimal if it
// has none: 10.5 gives 五号, 11 gives "11.0".
QString FontSizeName(float points) {
  static const struct {
    float points;
    const char16_t* name;
  } names[] = {{5, u"八号"},  {5.5f, u"七号"}, {6.5f, u"小六"}, {7.5f, u"六号"}, {9, u"小五"},  {10.5f, u"五号"},
               {12, u"小四"}, {14, u"四号"},   {15, u"小三"},   {16, u"三号"},   {18, u"小二"}, {22, u"二号"},
               {24, u"小一"}, {26, u"一号"},   {36, u"小初"},   {42, u"初号"}};
  // Compared with a tolerance, since the sizes are floats that come from text or from rounding and
  // need not be equal to the last bit.
  for (const auto& n : names)
    if (std::fabs(points - n.points) < 0.01f) return QString::fromUtf16(n.name);
  return QString::asprintf("%.1f", points);
}

// ------------------------------------------------------------ output options ---

COutputOptionsDlg::COutputOptionsDlg(QWidget* parent) : QDialog(parent) {
  // Only the controls are made here. Their values depend on the table code and are filled in by
  // initDialog when the dialog is run.
  auto* grid = new QGridLayout;
  const char* labels[] = {"模板1", "模板2", "模板3"};
  for (int i = 0; i < 3; ++i) {
    m_pTemplateLabel[i] = new QLabel(QString::fromUtf8(labels[i]));
    m_cbTemplate[i] = new QComboBox;
    m_cbTemplate[i]->setMinimumWidth(260);
    grid->addWidget(m_pTemplateLabel[i], i, 0);
    grid->addWidget(m_cbTemplate[i], i, 1, 1, 3);
  }
  m_pRowHeight = new QLineEdit;
  m_pRowsPerPage = new QLineEdit;
  m_pRowsLabel[0] = new QLabel(QStringLiteral("每页输出"));
  m_pRowsLabel[1] = new QLabel(QStringLiteral("行表格"));
  grid->addWidget(new QLabel(QStringLiteral("表格行高(毫米)")), 3, 0);
  grid->addWidget(m_pRowHeight, 3, 1);
  auto* rows = new QHBoxLayout;
  rows->addWidget(m_pRowsLabel[0]);
  rows->addWidget(m_pRowsPerPage);
  rows->addWidget(m_pRowsLabel[1]);
  grid->addLayout(rows, 3, 2, 1, 2);
  m_pHeadFont = new QLabel;
  m_pBodyFont = new QLabel;
  auto* headButton = new QPushButton(QStringLiteral("设置..."));
  auto* bodyButton = new QPushButton(QStringLiteral("设置..."));
  grid->addWidget(new QLabel(QStringLiteral("表头字体")), 4, 0);
  grid->addWidget(m_pHeadFont, 4, 1, 1, 2);
  grid->addWidget(headButton, 4, 3);
  grid->addWidget(new QLabel(QStringLiteral("表体字体")), 5, 0);
  grid->addWidget(m_pBodyFont, 5, 1, 1, 2);
  grid->addWidget(bodyButton, 5, 3);
  m_pShowGrid = new QCheckBox(QStringLiteral("显示中间过程数据表格"));
  grid->addWidget(m_pShowGrid, 6, 0, 1, 4);
  auto* box = new QGroupBox(QStringLiteral("参与试样"));
  m_pAll = new QRadioButton(QStringLiteral("所有的试样均参与"));
  m_pChosen = new QRadioButton(QStringLiteral("指定的试样参与"));
  m_pChoose = new QPushButton(QStringLiteral("选择参与试样(&U)..."));
  auto* boxLayout = new QHBoxLayout(box);
  boxLayout->addWidget(m_pAll);
  boxLayout->addWidget(m_pChosen);
  boxLayout->addWidget(m_pChoose);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(grid);
  layout->addWidget(box);
  layout->addWidget(okCancel(this, QStringLiteral("确定"), QStringLiteral("取消")));
  connect(headButton, &QPushButton::clicked, this, &COutputOptionsDlg::OnHeadFont);
  connect(bodyButton, &QPushButton::clicked, this, &COutputOptionsDlg::OnBodyFont);
  connect(m_pChoose, &QPushButton::clicked, this, &COutputOptionsDlg::OnChooseSpecimens);
  // clicked is sent for the user's action and not for setChecked, so setting the radio buttons in
  // initDialog does not rebuild the specimen list.
  connect(m_pAll, &QRadioButton::clicked, this, &COutputOptionsDlg::OnAllSpecimens);
  connect(m_pChosen, &QRadioButton::clicked, this, &COutputOptionsDlg::OnChosenSpecimens);
}

// Settings are kept per table by putting the code after the stem: ROWHEIGHT with code 7 would be
// read from ROWHEIGHT7.
QString COutputOptionsDlg::key(const char* stem) const {
  return QString::fromLatin1(stem) + QString::number(m_nTableCode);
}

int COutputOptionsDlg::comboFolderCode(int combo) const {
  // A composite's combos choose the templates of its member tables, in their order.
  const std::vector<common::TableCode> members = memberTables(m_nTableCode);
  // A record without members, or an index outside them, falls through to the table's own folder.
  if (combo >= 0 && combo < static_cast<int>(members.size())) return members[combo];
  return m_nTableCode;
}

// The settings are loaded here because their keys contain m_nTableCode, which must therefore be
// set before the call.
int COutputOptionsDlg::exec() {
  initDialog();
  return QDialog::exec();
}

// Runs in a fixed order: stored settings first, then the template names, which need filled combos
// for their default, then what this kind of table allows, and at the end the members into the
// controls. Values changed after that last step would not be shown.
void COutputOptionsDlg::initDialog() {
  m_fRowHeight = static_cast<float>(dlgLeadingDouble(ReadCfgString(kGrid, key("ROWHEIGHT"), QStringLiteral("6"))));
  m_nRowsPerPage = static_cast<int>(dlgLeadingDouble(ReadCfgString(kGrid, key("ROWSPERPAGE"), QStringLiteral("30"))));
  m_bShowGrid = static_cast<int>(dlgLeadingDouble(ReadCfgString(kGrid, key("SHOWGRID"), QStringLiteral("0"))));
  m_strHeadFontName = ReadCfgString(kGrid, key("HEADFONTNAME"), QStringLiteral("宋体"));
  m_fHeadFontSize = static_cast<float>(dlgLeadingDouble(ReadCfgString(kGrid, key("HEADFONTSIZE"), QStringLiteral("9.0"))));
  m_strBodyFontName = ReadCfgString(kGrid, key("BODYFONTNAME"), QStringLiteral("宋体"));
  m_fBodyFontSize = static_cast<float>(dlgLeadingDouble(ReadCfgString(kGrid, key("BODYFONTSIZE"), QStringLiteral("9"))));
  m_lfHead = PointLogFont(m_strHeadFontName, m_fHeadFontSize);
  m_lfBody = PointLogFont(m_strBodyFontName, m_fBodyFontSize);
  m_strHeadFontText = QStringLiteral("%1 %2").arg(m_strHeadFontName, FontSizeName(m_fHeadFontSize));
  m_strBodyFontText = QStringLiteral("%1 %2").arg(m_strBodyFontName, FontSizeName(m_fBodyFontSize));
  // Stored without the table code, so one setting serves all tables. Against its name, 0 means
  // that all specimens take part and 1 that chosen ones do.
  m_nSelectAll = ReadCfgInt(kGrid, QStringLiteral("SELECTALL"), 0);

  const int code = m_nTableCode;
  if (code == common::kSummaryTable) m_strCaption = QStringLiteral("成果汇总表输出设置");
  else if (code == common::kFeeEstimate) m_strCaption = QStringLiteral("土工试验概算成果输出设置");
  else m_strCaption = QStringLiteral("试验记录输出设置(%1)").arg(RecordCaptionWord(code));
  setWindowTitle(m_strCaption);
  // Must come before the template names are read, because the first file in a combo stands in for
  // a name that was never stored.
  fillTemplateCombos();
  // Pointers to the three members, so that names, keys and combos can be handled by one index.
  QString* templates[3] = {&m_strTemplate1, &m_strTemplate2, &m_strTemplate3};
  QStringList keys;
  if (code == common::kRecordGrading)
    keys = {QStringLiteral("TEMPLATEKFSX"), QStringLiteral("TEMPLATEKFMDJ"), QStringLiteral("TEMPLATEKFYYG")};
  else if (code == common::kRecordConsolidation)
    keys = {QStringLiteral("TEMPLATEGJHSL"), QStringLiteral("TEMPLATEGJMD"), QStringLiteral("TEMPLATEGJ")};
  else keys = {key("TEMPLATE1")};
  // Grading and consolidation have three keys of fixed name, other tables a single one with the
  // code. Names without a key keep the value they had.
  for (int i = 0; i < keys.size(); ++i) {
    *templates[i] = ReadCfgString(kGrid, keys.at(i), QStringLiteral("-1"));
    // "-1" is the default passed in above and means that nothing is stored. If the folder has no
    // template either, it stays and no combo entry is selected below.
    if (*templates[i] == QLatin1String("-1") && m_cbTemplate[i]->count() > 0) *templates[i] = m_cbTemplate[i]->itemText(0);
  }
  m_pChoose->setEnabled(m_nSelectAll != 0);
  const bool three = threeTables(code);
  // Starts at 1 because the first combo is in use for each kind of table.
  for (int i = 1; i < 3; ++i) {
    m_pTemplateLabel[i]->setEnabled(three);
    m_cbTemplate[i]->setEnabled(three);
  }
  // Labels, configuration keys and the folders of comboFolderCode belong together by combo index,
  // so a change of order in one needs the same change in the others.
  if (code == common::kRecordGrading) {
    m_pTemplateLabel[0]->setText(QStringLiteral("筛分表模板"));
    m_pTemplateLabel[1]->setText(QStringLiteral("密度计模板"));
    m_pTemplateLabel[2]->setText(QStringLiteral("移液管模板"));
  } else if (code == common::kRecordConsolidation) {
    m_pTemplateLabel[0]->setText(QStringLiteral("含水量模板"));
    m_pTemplateLabel[1]->setText(QStringLiteral("密度表模板"));
    m_pTemplateLabel[2]->setText(QStringLiteral("固结表模板"));
  }
  // Only the record of a single table asks for its rows per page and whether its table stays shown.
  const labtest::TableKind* kind = labtest::FindTableKind(code);
  // An unknown code has no kind and is treated like the tables that do not ask for these values.
  const bool oneRecord = kind && kind->shape == labtest::TableShape::Single;
  if (!oneRecord) {
    // The hidden state is more than looks: accept() tests it to know whether the rows per page
    // have to be checked.
    m_pRowsPerPage->hide();
    m_pRowsLabel[0]->hide();
    m_pRowsLabel[1]->hide();
    m_pShowGrid->hide();
    // With the check box hidden the user cannot choose, so the value is fixed by the kind of table
    // and overrides what was stored.
    if (code == common::kSummaryTable || code == common::kFeeEstimate) m_bShowGrid = 1;
    else if (threeTables(code) || code == common::kRecordDirectShear) m_bShowGrid = 0;
  }
  // The fee table takes no choice of specimens; accept() accordingly lets an empty list pass for
  // it.
  if (code == common::kFeeEstimate) {
    m_pAll->setEnabled(false);
    m_pChosen->setEnabled(false);
    m_pChoose->setEnabled(false);
  }
  // The dialog starts with all specimens even if chosen ones were stored as the mode; the chooser
  // narrows this list down.
  buildAllSpecimenList();
  // Members into the controls.
  for (int i = 0; i < 3; ++i) {
    // Selects the first file whose name begins with the stored one, ignoring case. The test for an
    // empty name matters because any text starts with an empty one, and the first file would be
    // picked.
    int found = -1;
    for (int k = 0; k < m_cbTemplate[i]->count() && !templates[i]->isEmpty(); ++k)
      if (m_cbTemplate[i]->itemText(k).startsWith(*templates[i], Qt::CaseInsensitive)) {
        found = k;
        break;
      }
    m_cbTemplate[i]->setCurrentIndex(found);
  }
  // QString::number writes six significant digits, so a float of 6.1 appears as 6.1 without the
  // tail of its binary value.
  m_pRowHeight->setText(QString::number(static_cast<double>(m_fRowHeight)));
  m_pRowsPerPage->setText(QString::number(m_nRowsPerPage));
  m_pHeadFont->setText(m_strHeadFontText);
  m_pBodyFont->setText(m_strBodyFontText);
  m_pShowGrid->setChecked(m_bShowGrid != 0);
  m_pAll->setChecked(m_nSelectAll == 0);
  m_pChosen->setChecked(m_nSelectAll == 1);
}

// Fills one combo per member table, or just the first for a single table. A missing folder leaves
// its combo empty and does not stop the others.
void COutputOptionsDlg::fillTemplateCombos() {
  const int combos = threeTables(m_nTableCode) ? 3 : 1;
  for (int i = 0; i < combos; ++i) {
    m_cbTemplate[i]->clear();
    const QDir dir(GetTemplateFolder(comboFolderCode(i)));
    if (!dir.exists()) continue;
    // Only names ending in exactly "gtm"; in the order the folder lists them.
    for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted))
      if (fi.fileName().endsWith(QLatin1String("gtm"), Qt::CaseSensitive)) m_cbTemplate[i]->addItem(fi.fileName());
  }
}

// Appends to the list, so OnAllSpecimens empties it before the call. If the read fails the list
// stays as it is, and an empty one is explained by accept() through noSpecimenReason.
void COutputOptionsDlg::buildAllSpecimenList() {
  QVector<SpecimenRow> rows;
  if (!ReadSpecimenRows(DbSession(0), m_nTableCode, openProject().id, &rows)) return;
  for (const SpecimenRow& r : rows) m_arSpecimens.append(r.key);
  m_strSpecimenList = SpecimenListText(m_arSpecimens);
}

// Serves both fonts. The font dialog starts from the stored name and size, and since a choice is
// stored at once, a second click starts from the last one.
void COutputOptionsDlg::fontButton(bool head) {
  const QString nameKey = key(head ? "HEADFONTNAME" : "BODYFONTNAME");
  const QString sizeKey = key(head ? "HEADFONTSIZE" : "BODYFONTSIZE");
  const QString face = ReadCfgString(kGrid, nameKey, QStringLiteral("宋体"));
  const float size = static_cast<float>(dlgLeadingDouble(ReadCfgString(kGrid, sizeKey, QStringLiteral("9.0"))));
  QFont initial(face);
  initial.setPointSizeF(size);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, initial, this, QStringLiteral("字体"));
  GridLogFont& lf = head ? m_lfHead : m_lfBody;
  // Cancel leaves the stored setting alone and sets the font again from that name and size.
  if (!ok) {
    lf = PointLogFont(face, size);
    return;
  }
  // Rounded to a tenth so that the size agrees with what is stored and can match a named size:
  // 10.46 becomes 10.5, which is shown as 五号.
  const float points = static_cast<float>(std::round(chosen.pointSizeF() * 10.0) / 10.0);
  lf = PointLogFont(chosen.family(), points);
  // 700 is the bold weight of a Windows LOGFONT.
  if (chosen.bold()) lf.lfWeight = 700;
  lf.lfItalic = chosen.italic() ? 1 : 0;
  const QString text = QStringLiteral("%1 %2").arg(chosen.family(), FontSizeName(points));
  if (head) {
    m_fHeadFontSize = points;
    m_strHeadFontName = chosen.family();
    m_strHeadFontText = text;
    m_pHeadFont->setText(text);
  } else {
    m_fBodyFontSize = points;
    m_strBodyFontName = chosen.family();
    m_strBodyFontText = text;
    m_pBodyFont->setText(text);
  }
  // Kept at once, also when the dialog is cancelled later.
  WriteCfgString(kGrid, nameKey, chosen.family());
  // One decimal, the precision the size was rounded to above. Bold and italic are not stored; they
  // stay in the font structure.
  WriteCfgString(kGrid, sizeKey, QString::asprintf("%.1f", static_cast<double>(points)));
}

void COutputOptionsDlg::OnHeadFont() { fontButton(true); }
void COutputOptionsDlg::OnBodyFont() { fontButton(false); }

// The chooser works on copies, so cancelling it leaves this dialog's list untouched. List and text
// are taken over together because one describes the other.
void COutputOptionsDlg::OnChooseSpecimens() {
  CSelectSpecimenDlg dlg(this);
  dlg.m_nTableCode = m_nTableCode;
  dlg.m_arSpecimens = m_arSpecimens;
  dlg.m_strSpecimenList = m_strSpecimenList;
  if (dlg.exec() != QDialog::Accepted) return;
  m_arSpecimens = dlg.m_arSpecimens;
  m_strSpecimenList = dlg.m_strSpecimenList;
}

void COutputOptionsDlg::OnAllSpecimens() {
  m_nSelectAll = 0;
  m_pChoose->setEnabled(false);
  // Emptied first because buildAllSpecimenList appends; otherwise each specimen would be in the
  // list twice.
  m_arSpecimens.clear();
  m_strSpecimenList.clear();
  buildAllSpecimenList();
}

// The list is kept, so all specimens still take part until the chooser has been used.
void COutputOptionsDlg::OnChosenSpecimens() {
  m_nSelectAll = 1;
  m_pChoose->setEnabled(true);
}

// Finds out why there is nothing to choose, from the general cause to the special one: the read
// failed, the project has no specimens, the summary is empty, or the test was never done.
QString COutputOptionsDlg::noSpecimenReason() const {
  QVector<SpecimenRow> rows;
  if (!ReadSpecimenRows(DbSession(0), m_nTableCode, openProject().id, &rows))
    return QStringLiteral(
        "读取本工程的试样时出错,没有生成表格!\n请确认【土工试验主模块】已打开工程,且工程数据库可以读写!");
  // An empty reason means that specimens exist and the user simply has none chosen; accept() then
  // keeps the dialog open.
  if (!rows.isEmpty()) return QString();
  CADODataBase* db = DbSession(0);
  CADORecordset rs(db);
  // If this count cannot be read, the more general messages below are used instead.
  if (db && rs.Open(QStringLiteral("SELECT COUNT(*) FROM ShiYang WHERE GCSY = ?"), {openProject().id}) && !rs.IsEOF() &&
      rs.GetFieldValue(0).toInt() == 0)
    return QStringLiteral("本工程还没有试样,没有可以输出的数据!");
  if (m_nTableCode == common::kSummaryTable)
    return QStringLiteral("本工程的土工试验汇总表中没有数据!\n请先生成土工试验汇总表!");
  return QStringLiteral("本工程没有做过%1试验的试样,没有可以输出的记录!").arg(RecordCaptionWord(m_nTableCode));
}

// All checks come before the first member or setting is changed, so refused input leaves both as
// they were. After that the settings are stored, and the template names become full paths last.
void COutputOptionsDlg::accept() {
  if (m_arSpecimens.isEmpty() && m_nTableCode != common::kFeeEstimate) {
    // Nothing to choose from is said with its cause, and there is nothing to set up.
    const QString reason = noSpecimenReason();
    if (reason.isEmpty()) {
      AfxMessageBox(QStringLiteral("请选择试样!"));
      return;
    }
    AfxMessageBox(reason, MB_ICONSTOP);
    // Closes the dialog as cancelled, so the caller does not go on to make a table.
    reject();
    return;
  }
  bool ok = false;
  const double height = m_pRowHeight->text().trimmed().toDouble(&ok);
  if (!ok || height < 0.0 || height > 10000.0) {
    AfxMessageBox(QStringLiteral("请输入一个介于 0 和 10000 之间的数。"));
    m_pRowHeight->setFocus();
    return;
  }
  // isHidden() tells whether initDialog hid the field, not whether it is on the screen at the
  // moment. For a hidden field the stored row count is kept unchecked.
  const bool oneRecord = !m_pRowsPerPage->isHidden();
  int rows = m_nRowsPerPage;
  if (oneRecord) {
    // A page of fewer than 2 rows cannot hold the header row and a body row.
    rows = m_pRowsPerPage->text().trimmed().toInt(&ok);
    if (!ok || rows < 2 || rows > 10000) {
      AfxMessageBox(QStringLiteral("请输入一个介于 2 和 10000 之间的整数。"));
      m_pRowsPerPage->setFocus();
      return;
    }
  }
  m_fRowHeight = static_cast<float>(height);
  m_nRowsPerPage = rows;
  // A hidden check box keeps the value initDialog fixed for this kind of table; a visible one
  // decides by its tick.
  m_bShowGrid = m_pShowGrid->isChecked() ? 1 : (m_pShowGrid->isHidden() ? m_bShowGrid : 0);
  m_nSelectAll = m_pChosen->isChecked() ? 1 : 0;
  QString* templates[3] = {&m_strTemplate1, &m_strTemplate2, &m_strTemplate3};
  // Still the bare file names: that is the form the configuration stores and initDialog compares
  // with the combo entries.
  for (int i = 0; i < 3; ++i) *templates[i] = m_cbTemplate[i]->currentText();
  WriteCfgString(kGrid, key("ROWHEIGHT"), QString::asprintf("%.2f", height));
  WriteCfgString(kGrid, key("ROWSPERPAGE"), QString::number(m_nRowsPerPage));
  WriteCfgString(kGrid, key("SHOWGRID"), QString::number(m_bShowGrid));
  if (m_nTableCode == common::kRecordGrading) {
    WriteCfgString(kGrid, QStringLiteral("TEMPLATEKFSX"), m_strTemplate1);
    WriteCfgString(kGrid, QStringLiteral("TEMPLATEKFMDJ"), m_strTemplate2);
    WriteCfgString(kGrid, QStringLiteral("TEMPLATEKFYYG"), m_strTemplate3);
  } else if (m_nTableCode == common::kRecordConsolidation) {
    WriteCfgString(kGrid, QStringLiteral("TEMPLATEGJHSL"), m_strTemplate1);
    WriteCfgString(kGrid, QStringLiteral("TEMPLATEGJMD"), m_strTemplate2);
    WriteCfgString(kGrid, QStringLiteral("TEMPLATEGJ"), m_strTemplate3);
  } else {
    WriteCfgString(kGrid, key("TEMPLATE1"), m_strTemplate1);
  }
  WriteCfgString(kGrid, QStringLiteral("SELECTALL"), QString::number(m_nSelectAll));
  // Only after the names are stored are the folders put in front, so callers get full paths and
  // the configuration does not. The two are joined as they are, so the folder text has to end with
  // its own separator.
  const int used = threeTables(m_nTableCode) ? 3 : 1;
  for (int i = 0; i < used; ++i) *templates[i] = GetTemplateFolder(comboFolderCode(i)) + *templates[i];
  QDialog::accept();
}

// ------------------------------------------------------------ specimen chooser ---

CSelectSpecimenDlg::CSelectSpecimenDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("定制土样"));
  m_pList = checkList(this, QStringLiteral("土样编号"));
  QVBoxLayout* side = listButtons(this, m_pList);
  auto* byBorehole = new QPushButton(QStringLiteral("按钻孔选择"));
  connect(byBorehole, &QPushButton::clicked, this, &CSelectSpecimenDlg::OnChooseBoreholes);
  side->addWidget(byBorehole);
  side->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(m_pList);
  row->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("土样编号")));
  layout->addLayout(row);
  layout->addWidget(okCancel(this, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")));
}

// Rereads the specimens at each run. List item i and m_rows[i] describe the same specimen, and the
// methods below rely on it, so the list must not be sorted or filtered on its own.
int CSelectSpecimenDlg::exec() {
  m_pList->clear();
  ReadSpecimenRows(DbSession(0), m_nTableCode, openProject().id, &m_rows);
  for (const SpecimenRow& r : m_rows) {
    // Passing the list to the constructor adds the item at the end and makes the list its owner.
    auto* it = new QListWidgetItem(r.snbh + QStringLiteral("  ") + SpecimenKeyText(r.key), m_pList);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // Specimens already in the caller's list start ticked, so the chooser opens on the current
    // choice.
    it->setCheckState(m_arSpecimens.contains(r.key) ? Qt::Checked : Qt::Unchecked);
  }
  return QDialog::exec();
}

void CSelectSpecimenDlg::checkAll(bool on) { setChecks(m_pList, on, false); }
void CSelectSpecimenDlg::checkSelected(bool on) { setChecks(m_pList, on, true); }

void CSelectSpecimenDlg::OnChooseBoreholes() {
  CSelectBoreholeDlg dlg(this);
  dlg.m_nTableCode = m_nTableCode;
  if (dlg.exec() != QDialog::Accepted) return;
  const QSet<QString> chosen(dlg.m_saChosen.cbegin(), dlg.m_saChosen.cend());
  // Sets each tick anew from the chosen boreholes: ticks made by hand before are lost, both for
  // specimens of other boreholes and for single ones left out of a chosen borehole.
  for (int i = 0; i < m_pList->count() && i < m_rows.size(); ++i)
    m_pList->item(i)->setCheckState(chosen.contains(m_rows.at(i).key.zkbh) ? Qt::Checked : Qt::Unchecked);
}

// Collects the ticks into the globals and the members. The globals are rewritten before the check
// for an empty choice, so after a refused OK they are empty, while m_arSpecimens still has the
// earlier list.
void CSelectSpecimenDlg::accept() {
  g_baCheckStates.clear();
  g_saChosenKeys.clear();
  g_arChosenSpecimens.clear();
  SpecimenList checked;
  for (int i = 0; i < m_pList->count() && i < m_rows.size(); ++i) {
    const bool on = m_pList->item(i)->checkState() == Qt::Checked;
    // Written for unticked rows too, so that the position of a byte is the row number.
    g_baCheckStates.append(on ? '\1' : '\0');
    if (!on) continue;
    checked.append(m_rows.at(i).key);
    g_saChosenKeys.append(SpecimenKeyText(m_rows.at(i).key));
  }
  g_arChosenSpecimens = checked;
  if (checked.isEmpty()) {
    AfxMessageBox(QStringLiteral("请至少选择一个或一个以上土样！"));
    return;
  }
  m_arSpecimens = checked;
  m_strSpecimenList = SpecimenListText(checked);
  QDialog::accept();
}

// Works on the globals that accept() filled and so has to be called after it. It replaces the
// specimen texts by boreholes: ZK1 and ZK2 give the list text 'ZK1','ZK2'. If the query fails,
// nothing is changed.
bool CSelectSpecimenDlg::GetSortedBoreholes() {
  QStringList boreholes;
  if (!SortedBoreholesOf(DbSession(0), openProject().id, g_arChosenSpecimens, &boreholes)) return false;
  g_saChosenKeys = boreholes;
  QStringList quoted;
  for (const QString& b : boreholes) quoted << QLatin1Char('\'') + b + QLatin1Char('\'');
  m_strSpecimenList = quoted.join(QLatin1Char(','));
  return true;
}

// ------------------------------------------------------------ borehole chooser ---

CSelectBoreholeDlg::CSelectBoreholeDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("钻孔"));
  m_pList = checkList(this, QStringLiteral("钻孔编号"));
  QVBoxLayout* side = listButtons(this, m_pList);
  side->addStretch();
  auto* row = new QHBoxLayout;
  row->addWidget(m_pList);
  row->addLayout(side);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(QStringLiteral("钻孔编号")));
  layout->addLayout(row);
  layout->addWidget(okCancel(this, QStringLiteral("确定(&O)"), QStringLiteral("取消(&C)")));
}

// Lists each borehole of the specimens once, in order of first appearance: specimens from ZK2, ZK1
// and ZK2 again give ZK2, ZK1. Specimens without a borehole number add no entry.
int CSelectBoreholeDlg::exec() {
  m_pList->clear();
  QVector<SpecimenRow> rows;
  ReadSpecimenRows(DbSession(0), m_nTableCode, openProject().id, &rows);
  QStringList seen;
  for (const SpecimenRow& r : rows)
    if (!r.key.zkbh.isEmpty() && !seen.contains(r.key.zkbh)) seen << r.key.zkbh;
  for (const QString& b : seen) {
    auto* it = new QListWidgetItem(b, m_pList);
    it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    // All start ticked, whatever is ticked in the specimen chooser, so the user takes boreholes
    // out rather than putting them in.
    it->setCheckState(Qt::Checked);
  }
  return QDialog::exec();
}

// An empty choice is accepted here. It unticks all specimens in the chooser behind, whose own OK
// then asks for at least one.
void CSelectBoreholeDlg::accept() {
  m_saChosen.clear();
  for (int i = 0; i < m_pList->count(); ++i)
    if (m_pList->item(i)->checkState() == Qt::Checked) m_saChosen << m_pList->item(i)->text();
  QDialog::accept();
}

// ------------------------------------------------------------ rows per page ---

CRowsPerPageDlg::CRowsPerPageDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("行数设置"));
  m_pEdit = new QLineEdit;
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("每页输出的行数")));
  row->addWidget(m_pEdit);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(row);
  layout->addWidget(okCancel(this, QStringLiteral("确定"), QStringLiteral("取消")));
}

// m_nRowsPerPage carries the value in and out. The text is selected so that typing replaces it.
int CRowsPerPageDlg::exec() {
  m_pEdit->setText(QString::number(m_nRowsPerPage));
  m_pEdit->selectAll();
  m_pEdit->setFocus();
  return QDialog::exec();
}

void CRowsPerPageDlg::accept() {
  bool ok = false;
  const int v = m_pEdit->text().trimmed().toInt(&ok);
  // Pages of fewer than 2 rows cannot be made.
  if (!ok || v < 2 || v > 100000) {
    // The dialog stays open and m_nRowsPerPage keeps its old value until a valid number is
    // entered.
    AfxMessageBox(QStringLiteral("请输入一个介于 2 和 100000 之间的整数。"));
    m_pEdit->setFocus();
    return;
  }
  m_nRowsPerPage = v;
  QDialog::accept();
}
