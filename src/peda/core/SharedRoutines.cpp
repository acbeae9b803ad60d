/*
 * Converts setting and grid texts, feeds the message pane, fills combo boxes, looks up specimen
 * rows and runs the wait dialog. The message functions share one state: OutputMessage remembers
 * the last text to drop quick repeats, splits the others into lines and hands these to the
 * installed sink. Database routines reach their data through formHost(): specimens and test values
 * in the project database, staff and captions in the configuration database. The wait dialog is a
 * single global, so a text set before ShowWaitDialog or after CloseWaitDialog goes nowhere.
 */
#include "peda/core/SharedRoutines.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QStyle>

#include "peda/core/PaneLines.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"

// Trimming the whole text first means that a delimiter which is itself a blank, such as a newline,
// gives no empty part at either end. With a comma, "a, b," becomes "a", "b" and an empty last
// part, because the loop ends only when no delimiter is left.
int SplitString(const QString& text, QChar delim, QStringList* parts) {
  parts->clear();
  QString rest = text.trimmed();
  if (rest.isEmpty()) return 0;
  for (;;) {
    const qsizetype at = rest.indexOf(delim);
    if (at < 0) {
      parts->append(rest);
      break;
    }
    parts->append(rest.left(at).trimmed());
    rest = rest.mid(at + 1);
    // Blanks before the next part go, but not a delimiter ("x\n\ny" keeps its empty line).
    while (!rest.isEmpty() && rest.front().isSpace() && rest.front() != delim) rest.remove(0, 1);
  }
  return 1;
}

// Parts after the third are ignored. The mask wraps instead of clamping: "300,0,0" gives red 44,
// since 300 - 256 = 44.
QColor ParseColorText(const QString& text) {
  QStringList parts;
  SplitString(text, QLatin1Char(','), &parts);
  if (parts.size() <= 2) return QColor(0, 0, 0);
  auto part = [&](int i) { return static_cast<int>(text::parseLeadingNumber(parts[i])) & 0xFF; };
  return QColor(part(0), part(1), part(2));
}

QString ColorText(const QColor& c) { return QStringLiteral("%1,%2,%3").arg(c.red()).arg(c.green()).arg(c.blue()); }

// For "2008-5-12" the dashes stand at 4 and 6, so the month is the 6 - 4 - 1 = 1 character between
// them. The result goes through a candidate so that the caller's date changes only on success.
bool ParseDateText(const QString& text, QDate* date) {
  const qsizetype first = text.indexOf(QLatin1Char('-'));
  if (first < 0) return false;
  const qsizetype second = text.indexOf(QLatin1Char('-'), first + 1);
  if (second < 0) return false;
  const int y = static_cast<int>(text::parseLeadingNumber(text.left(first)));
  const int m = static_cast<int>(text::parseLeadingNumber(text.mid(first + 1, second - first - 1)));
  const int d = static_cast<int>(text::parseLeadingNumber(text.mid(second + 1)));
  const QDate candidate(y, m, d);
  if (!candidate.isValid()) return false;
  *date = candidate;
  return true;
}

QString FormatDateText(const QDate& date) { return QStringLiteral("%1-%2-%3").arg(date.year()).arg(date.month()).arg(date.day()); }

double TruncateToDecimals(double value, int decimals) { return text::truncateDecimal(value, std::max(0, decimals)); }

// Texts and numbers take separate paths: "0.00" becomes blank, while a text that is no number
// comes back as it was, untrimmed. A value of another type that has no double form also passes
// through unchanged.
QVariant SetColumnValueBlankIfZero(const QVariant& value) {
  if (value.isNull() || !value.isValid()) return QVariant();
  if (value.typeId() == QMetaType::QString) {
    const QString s = value.toString().trimmed();
    if (s.isEmpty()) return QVariant();
    double d = 0;
    if (text::parseNumber(s, &d) && std::fabs(d) < 1e-6) return QVariant();
    return value;
  }
  bool ok = false;
  const double d = value.toDouble(&ok);
  if (ok && std::fabs(d) < 1e-6) return QVariant();
  return value;
}

// ---------------------------------------------------------------- message pane

namespace {
// What the message functions remember between calls: the receivers, the clock, and the last text
// with its time for the repeat test.
struct MessageState {
  std::function<void(const QString&)> sink;
  std::function<void(const QString&)> retract;
  std::function<qint64()> clock = [] { return QDateTime::currentSecsSinceEpoch(); };
  qint64 lastTime = QDateTime::currentSecsSinceEpoch();
  QString lastText;
  qint64 serial = 0;
};
// A function-local static is built on first use, so a message may be written even while other
// globals are still being set up.
MessageState& messages() {
  static MessageState s;
  return s;
}
}  // namespace

void SetMessageSink(std::function<void(const QString&)> sink) { messages().sink = std::move(sink); }
// An empty function brings back the system clock, so OutputMessage can call the clock without
// testing it.
void SetMessageClock(std::function<qint64()> secondsNow) {
  messages().clock = secondsNow ? std::move(secondsNow) : [] { return QDateTime::currentSecsSinceEpoch(); };
}

void SetMessageRetractSink(std::function<void(const QString& prefix)> sink) { messages().retract = std::move(sink); }

void RetractMessages(const QString& prefix) {
  MessageState& m = messages();
  // Every text starts with the empty string, so an empty prefix would take back all lines.
  if (prefix.isEmpty()) return;
  // A line taken back may be said again at once.
  if (m.lastText.startsWith(prefix)) m.lastText.clear();
  if (m.retract) m.retract(prefix);
}

// The order matters: retracting first clears the remembered text, so the repeat test in
// OutputMessage lets the same text through again.
void OutputMessageOnce(const QString& text) {
  RetractMessages(text);
  OutputMessage(text);
}

qint64 MessageSerial() { return messages().serial; }

void OutputMessage(const QString& text) {
  MessageState& m = messages();
  ++m.serial;
  const qint64 now = m.clock();
  // Times are whole seconds, and a dropped repeat renews lastTime too. A text said at 10 and
  // repeated at 11 and 12 stays dropped, as 12 - 11 is not above 1; after that it passes again
  // from 14 on.
  const bool pass = text != m.lastText || now - m.lastTime > 1;
  m.lastTime = now;
  m.lastText = text;
  if (!pass) return;
  QStringList lines;
  QString t = text;
  t.remove(QLatin1Char('\r'));
  if (!SplitString(t, QLatin1Char('\n'), &lines)) return;
  for (const QString& line : lines)
    if (m.sink) m.sink(line);
}

// ---------------------------------------------------------------- combo boxes

void FillSpecimenCombo(QComboBox* combo, const QString& sql, const QVariantList& params, QStringList* boreholes,
                       QStringList* specimens, QStringList* labNumbers) {
  CADORecordset rs(&formHost().ProjectDb());
  // When the query fails, the combo and the lists keep what they held.
  if (!rs.Open(sql, params)) return;
  boreholes->clear();
  specimens->clear();
  if (labNumbers) labNumbers->clear();
  if (rs.IsEOF()) {
    combo->addItem(QString());
    boreholes->append(QStringLiteral(" "));
    specimens->append(QStringLiteral(" "));
    if (labNumbers) labNumbers->append(QStringLiteral(" "));
    return;
  }
  combo->clear();
  // The lab number column is optional; without it each lab number is an empty text.
  const bool hasLab = rs.GetFieldCount() > 2;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString zk = rs.GetFieldValue(0).toString();
    const QString sy = rs.GetFieldValue(1).toString();
    const QString lab = hasLab ? rs.GetFieldValue(2).toString() : QString();
    // The lists and the combo grow in step, so a combo index also finds its borehole, specimen and
    // lab number.
    boreholes->append(zk);
    specimens->append(sy);
    if (labNumbers) labNumbers->append(lab);
    // One arg() call with all three texts replaces them in a single pass, so a "%2" inside a value
    // is not taken for a place marker. Lab number 12, borehole ZK1 and specimen 3 show as "12
    // ZK1-3".
    combo->addItem(QStringLiteral("%1  %2-%3").arg(lab, zk, sy));
  }
}

void RunOnMainWindow(unsigned command) {
  if (hasFormHost() && formHost().MainWindow()) formHost().RunCommand(command);
}

// The host is tested before it is used, and the id is compared only while a project is open.
bool IsOwnProjectOpen(int projectId) {
  if (!hasFormHost() || !formHost().ProjectDb().IsOpen()) return false;
  return formHost().Project().IsOpen() && formHost().Project().id == projectId;
}

void FillStaffCombo(QComboBox* combo) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select PER_XM,PZBZ from PERSON where PZBZ = ? order by PER_XM"),
               {formHost().Project().configSet})) {
    AfxMessageBox(QStringLiteral("打不开数据库人员表"));
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) combo->addItem(rs.GetFieldValue(0).toString());
}

void FillStaffCombos(const QList<QComboBox*>& combos) {
  for (QComboBox* c : combos) {
    FillStaffCombo(c);
    // Qt makes the first item added to an empty combo box the current one, so without this the
    // first name would look chosen.
    c->setCurrentIndex(-1);
    c->setEditText(QString());
  }
}

void FillComboFromConfig(QComboBox* combo, const QString& sql, const QVariantList& params) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(sql, params)) {
    AfxMessageBox(QStringLiteral("打不开数据库"));
    return;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QVariant v = rs.GetFieldValue(0);
    combo->addItem(v.typeId() == QMetaType::Double ? text::shortestText(v.toDouble()) : v.toString());
  }
}

// ---------------------------------------------------------------- lookups

QString TableCaption(const QString& table) {
  if (!hasFormHost()) return table;
  CADORecordset rs(&formHost().ConfigDb());
  // The comparison PZBZ = 0 sorts as 0 for the project's own caption and 1 for the shipped one, so
  // the first row is the project's own when there is one.
  if (rs.Open(QStringLiteral("SELECT CAPTION FROM DATATABLE WHERE NAME = ? AND PZBZ IN (?, 0) AND CAPTION <> '' "
                             "ORDER BY PZBZ = 0"),
              {table, formHost().Project().configSet}) &&
      !rs.IsEOF())
    return rs.GetFieldValue(0).toString().simplified();
  return table;
}

long CountSpecimenRows(const QString& borehole, const QString& specimen, const QString& table, const QString& condition) {
  CADODataBase& db = formHost().ProjectDb();
  const QString canonical = db.CanonicalTableName(table);
  CADORecordset rs(&db);
  QString sql = QStringLiteral("select count(*) from %1 where GCSY = ? and ZKBH = ? and SYBH = ?").arg(sqlIdentifier(canonical));
  // The condition joins the SQL as it stands and only three values are bound, so it must not bring
  // a placeholder of its own.
  if (!condition.trimmed().isEmpty()) sql += QStringLiteral(" and ") + condition;
  // A table name cannot be bound as a parameter, so it is resolved first; an empty result stops
  // here before the SQL is run.
  if (canonical.isEmpty() || !rs.Open(sql, {formHost().Project().id, borehole, specimen})) {
    AfxMessageBox(QStringLiteral("打不开%1数据表").arg(table));
    return -1;
  }
  return rs.GetFieldValue(0).toLongLong();
}

namespace {
// Table and column go straight into the SQL text, so callers pass fixed literals. Only the first
// row is read, and *value is written only when 0 is returned.
int lookupValue(const char* table, const char* column, const QString& borehole, const QString& specimen, double* value) {
  CADORecordset rs(&formHost().ProjectDb());
  if (!rs.Open(QStringLiteral("select %1 from %2 where GCSY = ? and ZKBH = ? and SYBH = ?")
                   .arg(QString::fromLatin1(column), QString::fromLatin1(table)),
               {formHost().Project().id, borehole, specimen}))
    return -1;
  if (rs.IsEOF()) return 2;
  const QVariant v = rs.GetFieldValue(0);
  if (v.isNull() || v.toString().trimmed().isEmpty()) return 1;
  double d = 0;
  // A text must parse as a number, else the result is -1. For other types the comma expression
  // assigns d and yields false, so the failure branch is not taken.
  if (v.typeId() == QMetaType::QString ? !text::parseNumber(v.toString(), &d) : (d = v.toDouble(), false)) return -1;
  *value = d;
  return 0;
}
}  // namespace

int GetSpecimenMoisture(const QString& b, const QString& s, double* v) { return lookupValue("HanShuiLv", "HSL_HSLV", b, s, v); }
int GetSpecimenDensity(const QString& b, const QString& s, double* v) { return lookupValue("MiDu", "MD_MDV", b, s, v); }
int GetSpecimenSpecificGravity(const QString& b, const QString& s, double* v) { return lookupValue("BiZhong", "BZ_BZV", b, s, v); }

// ---------------------------------------------------------------- wait dialog

namespace {
// Has no frame and ignores the usual ways of closing a dialog, so it stays until CloseWaitDialog
// deletes it.
class CDlgWait : public QDialog {
 public:
  CDlgWait() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("CDlgWait"));
    auto* lay = new QHBoxLayout(this);
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(20, 20));
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("m_strText"));
    m_text->setMinimumWidth(240);
    lay->addWidget(icon);
    lay->addWidget(m_text, 1);
  }
  void SetText(const QString& t) {
    m_text->setText(t);
    adjustSize();
  }
  QString Text() const { return m_text->text(); }
  // Neither Enter nor Esc closes it.
  void accept() override {}
  // QDialog also turns a close request from the window system into reject(), so that does not
  // close it either.
  void reject() override {}

 private:
  QLabel* m_text;
};
// A QPointer becomes null by itself when the dialog is destroyed, so the functions below never
// touch a deleted one.
QPointer<CDlgWait> g_pWaitDlg;
std::function<void(const QString&)> g_waitTextObserver;
}  // namespace

void ShowWaitDialog() {
  if (g_pWaitDlg) return;
  g_pWaitDlg = new CDlgWait;
  g_pWaitDlg->show();
  if (QWidget* main = QApplication::activeWindow()) g_pWaitDlg->move(main->geometry().center() - g_pWaitDlg->rect().center());
  // Painted at once, because a long operation may not return to the event loop for a while.
  g_pWaitDlg->repaint();
}

void SetWaitText(const QString& text) {
  if (g_pWaitDlg) {
    g_pWaitDlg->SetText(text);
    g_pWaitDlg->repaint();
    // The observer hears a text only while the dialog exists.
    if (g_waitTextObserver) g_waitTextObserver(text);
  }
}

void SetWaitTextObserver(std::function<void(const QString& text)> observer) { g_waitTextObserver = std::move(observer); }

void CloseWaitDialog() {
  if (!g_pWaitDlg) return;
  // Deleted rather than closed, since close() would end in the empty reject().
  delete g_pWaitDlg.data();
  g_pWaitDlg = nullptr;
}

bool IsWaitDialogShown() { return !g_pWaitDlg.isNull(); }

QString WaitDialogText() { return g_pWaitDlg ? g_pWaitDlg->Text() : QString(); }

bool PumpMessages() {
  // Works for at most about 50 ms. User input is handled too, so other handlers can run inside the
  // caller's operation and change what it relies on.
  QApplication::processEvents(QEventLoop::AllEvents, 50);
  return true;
}
