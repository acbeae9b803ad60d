#include "peda/project/CDlgYQSB.h"

#include <QTimer>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/project/CTabRow.h"
#include "peda/project/GravityFormula.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgYQSB.h"

namespace {
namespace yqsbmsg {
const QString kCommitRefused = QStringLiteral(
    "由于将在索引、主关键字中创建重复的值或空值，请求对表的改变没有成功。\n\t改变该字段中的或包含重复数据的字段中的数据再试一次!");
const QString kTooManyMarked = QStringLiteral("选中保存到汇总表的记录数不能超过3个!");
const QString kSwellTableFailed = QStringLiteral("打开数据库有荷载膨胀率试验表失败!");
}  // namespace yqsbmsg

const QString kFormulaTable = QStringLiteral("JingYanGongShiBZ");

using Pairs = QList<QPair<QString, QString>>;
QPair<QString, QString> P(const char* caption, const char* table) { return {QString::fromUtf8(caption), QString::fromLatin1(table)}; }

QList<QPair<QString, Pairs>> instrumentTabs() {
  return {
      {QStringLiteral("铝盒"), {P("铝盒", "LVHE")}},
      {QStringLiteral("环刀"), {P("环刀", "HUANDAO")}},
      {QStringLiteral("比重瓶"), {P("比重瓶", "BZP"), P("瓶、水质量表", "BZPYT")}},
      {QStringLiteral("密度计"), {P("密度计", "MDJ"), P("密度计校正系数", "MDJ_JZXS")}},
      {QStringLiteral("烧杯"), {P("烧杯", "SHAOBEI")}},
      {QStringLiteral("固结仪"), {P("固结仪", "GJYQ"), P("固结仪校正变形", "GJYQ_JZBX")}},
      {QStringLiteral("直剪仪"), {P("直剪仪", "ZJYQ"), P("直剪仪参数", "ZJYQ_XS")}},
      {QStringLiteral("三轴仪"), {P("三轴仪", "SZYQ"), P("三轴仪参数", "SZYQ_CS")}},
      {QStringLiteral("击实仪"), {P("击实仪", "JSYQ"), P("击实仪参数", "JST")}},
      {QStringLiteral("无侧限压缩仪"), {P("无侧限压缩仪", "WCXYSY"), P("无侧限压缩仪参数", "WCXYSY_CS")}},
      {QStringLiteral("坩锅"), {P("坩锅", "GANGUO")}},
      {QStringLiteral("变水头渗透试验仪"), {P("变水头渗透试验仪", "BSTSTSYYQ")}},
      {QStringLiteral("常水头渗透试验仪"), {P("常水头渗透试验仪", "CSTSYYQ")}},
  };
}

Pairs parameterTabs() {
  return {P("水比重表", "SHUIBZ"),       P("水动力粘滞系数表", "SNZXS"), P("土粒比重校正表", "TLBZJZ"),
          P("温度校正值表", "WDJZZ"),    P("颗分筛序", "KFSX"),          P("颗分时序", "KFTIMEX"),
          P("移液管法粒径序列", "YYGLJXL"), P("固结压力序列表", "GJYLXL"),  P("固结时间序列表", "GJSJXL"),
          P("直剪压力序列表", "ZJYLXL"), P("三轴围压序列表", "SZYLXL"),  P("湿陷起始压力试验加压序列表", "SXYLXL"),
          P("有荷载膨胀率试验加压序列表", "PZTYLXL")};
}

// The numbered instruments list by their number (in number order when every number is one).
QString instrumentOrder(const QString& table) {
  static const QList<QPair<QString, QString>> orders = {
      {QStringLiteral("LVHE"), QStringLiteral("LV_HEHAO")},  {QStringLiteral("HUANDAO"), QStringLiteral("HD_HHAO")},
      {QStringLiteral("BZP"), QStringLiteral("BZP_BH")},     {QStringLiteral("BZPYT"), QStringLiteral("BZPYT_PH,BZPYT_WD")},
      {QStringLiteral("GANGUO"), QStringLiteral("GANGUO_HAO")}};
  for (const auto& o : orders)
    if (o.first.compare(table, Qt::CaseInsensitive) == 0) return o.second;
  return QString();
}

// Any accepted edit of a configuration table may change what the formula check judged.
void clearFormulaCheck() {
  if (!g_bFormulaTableChecked) return;
  g_bFormulaTableChecked = false;
  const QString ini = formHost().GetIniFile();
  if (!ini.isEmpty()) profile::writeString(QStringLiteral("JINGYANGONGSHI"), QStringLiteral("CHECK_BZ"), QStringLiteral("0"), ini);
}
}  // namespace

CDlgYQSB::CDlgYQSB(QWidget* parent) : CPEDAFormView(parent), m_ui(std::make_unique<Ui::CDlgYQSB>()) {
  m_ui->setupUi(this);
  connect(m_ui->tab1078, &CTabRow::currentChanging, this, &CDlgYQSB::onTabChanging);
  connect(m_ui->tab1078, &CTabRow::currentChanged, this, &CDlgYQSB::onTabChange);
  connect(m_ui->tab1048, &CTabRow::currentChanging, this, &CDlgYQSB::onSubTabChanging);
  connect(m_ui->tab1048, &CTabRow::currentChanged, this, &CDlgYQSB::onSubTabChange);
  connect(m_ui->btn1300, &QPushButton::clicked, this, &CDlgYQSB::OnCheckFormulas);
}

CDlgYQSB::~CDlgYQSB() = default;

CTabRow* CDlgYQSB::OuterTabs() const { return m_ui->tab1078; }
CTabRow* CDlgYQSB::InnerTabs() const { return m_ui->tab1048; }
QPushButton* CDlgYQSB::CheckButton() const { return m_ui->btn1300; }

void CDlgYQSB::OnInitialUpdate() {
  CPEDAFormView::OnInitialUpdate();
  m_tabs.clear();
  QString first;
  switch (Kind()) {
    case 0:
      for (const auto& t : instrumentTabs()) m_tabs.append({t.first, t.second});
      break;
    case 1:
      for (const auto& p : parameterTabs()) m_tabs.append({p.first, {p}});
      break;
    case 2: m_tabs.append({QStringLiteral("比重"), {{QStringLiteral("比重"), kFormulaTable}}}); break;
    default: return;
  }
  for (const Tab& t : m_tabs) m_ui->tab1078->addTab(t.caption);
  m_ui->tab1078->setCurrentIndex(0);
  if (Kind() == 0) {
    for (const auto& inner : m_tabs.front().inner) m_ui->tab1048->addTab(inner.first);
    m_ui->tab1048->setCurrentIndex(0);
    m_remembered = QVector<int>(m_tabs.size(), 0);
  } else {
    m_ui->tab1048->hide();
  }
  m_ui->btn1300->setVisible(Kind() == 2);
  first = m_tabs.front().inner.front().second;
  CreateGrid(m_ui->static1075);
  if (!InitGrid(first, true, true, true, true, {}, {}, {}, instrumentOrder(first))) AfxMessageBox(kGridFailed.arg(first));
}

bool CDlgYQSB::settleBeforeTabChange() {
  CTestGridCtrl& g = m_wndGrid;
  if (g.DataChanged()) {
    m_bCommittingForTab = true;
    const bool written = g.Update();
    m_bCommittingForTab = false;
    if (!written) {
      AfxMessageBox(yqsbmsg::kCommitRefused);
      return false;
    }
  }
  // The first change after a data-type error is refused, so that the user sees the cell.
  if (m_nGridError == kErrTypeMismatch) {
    m_nGridError = -1;
    return false;
  }
  return true;
}

void CDlgYQSB::onTabChanging(int, bool* cancel) {
  if (!settleBeforeTabChange()) {
    *cancel = true;
    return;
  }
  const int left = m_ui->tab1078->currentIndex();
  if (Kind() == 0 && left >= 0 && left < m_remembered.size()) m_remembered[left] = m_ui->tab1048->currentIndex();
}

void CDlgYQSB::onTabChange(int index) {
  if (index < 0 || index >= m_tabs.size()) return;
  const Tab& tab = m_tabs[index];
  m_ui->tab1048->clear();
  int inner = 0;
  if (Kind() == 0) {
    for (const auto& p : tab.inner) m_ui->tab1048->addTab(p.first);
    inner = std::clamp(m_remembered.value(index), 0, static_cast<int>(tab.inner.size()) - 1);
    m_ui->tab1048->setCurrentIndex(inner);
  }
  bindTable(tab.inner.value(inner).second);
}

void CDlgYQSB::onSubTabChanging(int, bool* cancel) {
  if (!settleBeforeTabChange()) *cancel = true;
}

void CDlgYQSB::onSubTabChange(int index) {
  const int outer = m_ui->tab1078->currentIndex();
  if (outer < 0 || outer >= m_tabs.size() || index < 0 || index >= m_tabs[outer].inner.size()) return;
  bindTable(m_tabs[outer].inner[index].second);
}

void CDlgYQSB::bindTable(const QString& table) {
  if (table.isEmpty()) return;
  if (m_wndGrid.DataChanged() && !m_wndGrid.Update()) return;
  if (!InitGrid(table, true, true, true, true, {}, {}, {}, instrumentOrder(table))) AfxMessageBox(kGridFailed.arg(table));
}

// ---------------------------------------------------------------- grid events

void CDlgYQSB::OnErrorGrid(CTestGridCtrl* grid, int code, const QString& text, int& response) {
  if (code == kErrTypeMismatch || code == kErrNotIntegral) {
    m_nGridError = kErrTypeMismatch;
    AfxMessageBox(CPEDAFormView::TypeMismatchText(text));
    response = 0;
  } else if (m_bCommittingForTab && code == kErrUpdate) {
    response = 0;  // the refusal of the tab change says it
  } else {
    CPEDAFormView::OnErrorGrid(grid, code, text, response);
  }
}

void CDlgYQSB::OnGridAddNew(CTestGridCtrl* grid) {
  CPEDAFormView::OnGridAddNew(grid);
  CTestGridCtrl& g = *grid;
  if (g.RecordCount() > 0) return;
  // The first row of an empty series starts as in use.
  for (int c = 0; c < g.ColumnCount(); ++c)
    if (g.Column(c).GetPresentation() == CDataGridColumn::CheckBox) g.Column(c).SetValue(-1);
}

int CDlgYQSB::CountMarkedSwellPressures(const QVariant& except) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select distinct SJYL from PZTYLXL where SFBC = -1 and PZBZ = ? and (? is null or SJYL <> ?)"),
               {formHost().Project().configSet, except, except}))
    return -1;
  return rs.GetRecordCount();
}

void CDlgYQSB::OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) {
  CPEDAFormView::OnGridBeforeColEdit(grid, row, column, key, cancel);
  if (!grid) return;
  CTestGridCtrl& g = *grid;
  if (g.Column(column).DataField().compare(QLatin1String("SFBC"), Qt::CaseInsensitive) != 0) return;
  if (g.Column(column).CellValue(row).toInt() == -1) return;  // unmarking is always allowed
  // A pressure already marked in another row adds no new one.
  const QVariant pressure = g.Column(QStringLiteral("SJYL")).CellValue(row);
  int marked = CountMarkedSwellPressures(pressure.isNull() ? QVariant() : QVariant(pressure.toDouble()));
  if (marked < 0) {
    AfxMessageBox(yqsbmsg::kSwellTableFailed);
    marked = 0;
  }
  if (marked > 2) {
    OutputMessage(yqsbmsg::kTooManyMarked);
    cancel = true;
  }
}

void CDlgYQSB::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  clearFormulaCheck();
  if (Kind() == 2 && CurrentTable().compare(kFormulaTable, Qt::CaseInsensitive) == 0) {
    // It may move the grid to the next row: not while the cell's editor is still closing.
    if (grid->IsEditActive()) QTimer::singleShot(0, this, [this] { completeFormulaStart(); });
    else completeFormulaStart();
  }
  CPEDAFormView::OnGridColUpdated(grid, column);
}

void CDlgYQSB::completeFormulaStart() {
  CTestGridCtrl& g = m_wndGrid;
  const int row = g.CurrentRow();
  if (row < 0) return;
  const int above = std::max(row - 1, 0);
  // The bound as stored: the grid shows it rounded to its decimals.
  const QVariant end = g.Column(QStringLiteral("ZZ_SXZS")).CellValue(above);
  const QString endSign = g.Column(QStringLiteral("ZZ_FuHao")).CellText(above).trimmed();
  const int target = above + 1;
  if (end.isNull() || end.toString().trimmed().isEmpty() || target >= g.RowCount()) return;
  if (target != row && !g.SetCurrentRow(target)) return;
  if (!g.Column(QStringLiteral("QS_SXZS")).Text().trimmed().isEmpty()) return;
  double value = 0;
  if (!text::numberFromValue(end, &value)) return;
  const gravityformula::Start start = gravityformula::StartAfter(value, endSign);
  g.Column(QStringLiteral("QS_SXZS")).SetValue(start.value);
  g.Column(QStringLiteral("QS_FuHao")).SetValue(start.sign);
}

// ---------------------------------------------------------------- data check

void CDlgYQSB::OnCheckFormulas() {
  CTestGridCtrl& g = m_wndGrid;
  if (!m_pGrid || CurrentTable().compare(kFormulaTable, Qt::CaseInsensitive) != 0) return;
  if (g.DataChanged() && !g.Update()) return;
  QList<gravityformula::StoredRow> rows;
  if (!gravityformula::ReadRows(formHost().ConfigDb(), formHost().Project().configSet, &rows)) {
    OutputMessage(gravityformula::msg::kPrefix + gravityformula::msg::kReadFailed);
    AfxMessageBox(gravityformula::msg::kReadFailed, MB_OK | MB_ICONSTOP);
    return;
  }
  const QString error = gravityformula::Check(rows);
  if (!error.isEmpty()) {
    OutputMessage(gravityformula::msg::kPrefix + error);
    AfxMessageBox(error);
    return;
  }
  g_bFormulaTableChecked = true;
  const QString ini = formHost().GetIniFile();
  if (!ini.isEmpty()) profile::writeString(QStringLiteral("JINGYANGONGSHI"), QStringLiteral("CHECK_BZ"), QStringLiteral("1"), ini);
  OutputMessage(gravityformula::msg::kPrefix + gravityformula::msg::kOk);
  AfxMessageBox(gravityformula::msg::kOk);
}
