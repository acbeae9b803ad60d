/*
 * Reads the rows of a laboratory record for a list of specimens out of an SQLite file and puts
 * them into a table model as text. A record type selects a fixed query from a table; the model's
 * columns supply the SQL expressions, which are checked one by one, marked with their column
 * number and joined into one SELECT. The connection is opened read-only and refuses writing
 * actions while a statement is prepared. Stepping is held to limits of time, steps and bytes and
 * can be cancelled, and the marks let the message name the column that was running. Values are
 * gathered aside first, so a failed read leaves the model untouched.
 */
#include "mero/gen/RecordReader.h"

#include <sqlite3.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "common/SpecimenOrder.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/JetFunctions.h"

namespace {

// Joins u to t on the three key columns. Both arguments must be string literals, since the text is
// built by literal concatenation, and the leading space lets it follow a table name directly.
#define JOIN3(t, u) " INNER JOIN " u " ON " u ".GCSY = " t ".GCSY AND " u ".ZKBH = " t ".ZKBH AND " u ".SYBH = " t ".SYBH"

// Each entry gives the type name, the table whose keys select the specimens, the FROM text, a
// filter, the order within a specimen and the message for a failed read. BuildRecordSql sorts by
// columns of ShiYang, so every FROM text has to join it. The filter is appended after AND without
// parentheses, so one containing OR would have to bring its own. ZhiJian uses LEFT JOIN for its
// two side tables, which keeps shear rows that have no matching row there.
const RecordTableQuery kQueries[] = {
    {"HanShuiLiang", "HanShuiLvHGRec", "HanShuiLvHGRec" JOIN3("HanShuiLvHGRec", "HanShuiLv") JOIN3("HanShuiLvHGRec", "ShiYang"),
     "ShiYang.SY_HSL <> 0", "HanShuiLvHGRec.HSL_HG_HH, HanShuiLvHGRec.SYXH", u"打开[含水量记录表]数据出错!", "HanShuiLv",
     "HSL_SYDATE,HSL_SYFZR,HSL_JSFZR,HSL_XHFZR"},
    {"MiDu", "MiDuHDRec", "MiDuHDRec" JOIN3("MiDuHDRec", "MiDu") JOIN3("MiDuHDRec", "ShiYang"), "ShiYang.SY_MIDU <> 0",
     "MiDuHDRec.MD_HD_HDH, MiDuHDRec.SYXH", u"打开[密度记录表]数据出错!", "MiDu", "MD_SYDATE,MD_SYFZR,MD_JSFZR,MD_XHFZR"},
    {"BiZhong", "BiZhongBZPRec", "BiZhongBZPRec" JOIN3("BiZhongBZPRec", "BiZhong") JOIN3("BiZhongBZPRec", "ShiYang"),
     "BiZhongBZPRec.BZ_BZP_SFCY = -1 AND ShiYang.SY_BZ <> 0", "BiZhongBZPRec.BZ_BZP_PH, BiZhongBZPRec.SYXH",
     u"打开[比重记录表]数据出错!", "BiZhong", "BZ_SYDATE,BZ_SYFZR,BZ_JSFZR,BZ_XHFZR"},
    {"LianHe", "JieXianLHCDRec",
     "JieXianLHCDRec" JOIN3("JieXianLHCDRec", "JieXianHanShuiLv") JOIN3("JieXianLHCDRec", "ShiYang"),
     "JieXianLHCDRec.LHCD_SYCY = -1 AND ShiYang.SY_JXHSL <> 0", "JieXianLHCDRec.LHCD_XCSD, JieXianLHCDRec.SYXH",
     u"打开[联合测定记录表]数据出错!", "JieXianHanShuiLv", "JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR"},
    {"DieShiYi", "JieXianDSYRec",
     "JieXianDSYRec" JOIN3("JieXianDSYRec", "JieXianHanShuiLv") JOIN3("JieXianDSYRec", "ShiYang"),
     "JieXianDSYRec.DSY_SYCY = -1 AND ShiYang.SY_JXHSL <> 0", "JieXianDSYRec.DSY_JS, JieXianDSYRec.SYXH",
     u"打开[碟式仪记录表]数据出错!", "JieXianHanShuiLv", "JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR"},
    {"CuoTiao", "JieXianCTRec", "JieXianCTRec" JOIN3("JieXianCTRec", "JieXianHanShuiLv") JOIN3("JieXianCTRec", "ShiYang"),
     "JieXianCTRec.CT_SYCY = -1 AND ShiYang.SY_JXHSL <> 0", "JieXianCTRec.CT_HBH, JieXianCTRec.SYXH",
     u"打开[搓条法记录表]数据出错!", "JieXianHanShuiLv", "JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR"},
    {"zhijie", "JieXianZJRec", "JieXianZJRec" JOIN3("JieXianZJRec", "JieXianHanShuiLv") JOIN3("JieXianZJRec", "ShiYang"),
     "JieXianZJRec.ZJ_SYCY = -1 AND ShiYang.SY_JXHSL <> 0", "JieXianZJRec.ZJ_HBH, JieXianZJRec.SYXH",
     u"打开[直接法测液限记录表]数据出错!", "JieXianHanShuiLv", "JXHS_SYDATE,JXHS_SYFZR,JXHS_JSFZR,JXHS_XHFZR"},
    {"KeFenSX", "KeFenSXRec", "KeFenSXRec" JOIN3("KeFenSXRec", "KeFen") JOIN3("KeFenSXRec", "ShiYang"),
     "KeFenSXRec.KFXS_SYCY <> 0 AND ShiYang.SY_KFSX <> 0", "KeFenSXRec.KFXS_KJ DESC", u"打开[颗分筛析记录表]数据出错!",
     nullptr, nullptr},
    {"KeFenMDJ", "KeFenMDJRec", "KeFenMDJRec" JOIN3("KeFenMDJRec", "KeFen") JOIN3("KeFenMDJRec", "ShiYang"),
     "KeFenMDJRec.KFMDJ_SYCY <> 0 AND ShiYang.SY_MDJ <> 0", "KeFenMDJRec.KFMDJ_XCSJ", u"打开[颗分密度计法记录表]数据出错!",
     nullptr, nullptr},
    {"KeFenYYG", "KeFenYYGRec", "KeFenYYGRec" JOIN3("KeFenYYGRec", "KeFen") JOIN3("KeFenYYGRec", "ShiYang"),
     "KeFenYYGRec.KFYYG_SYCY <> 0 AND ShiYang.SY_YYG <> 0", "KeFenYYGRec.KFYYG_TLZJ DESC",
     u"打开[颗分移液管法记录表]数据出错!", nullptr, nullptr},
    {"GJHSL", "GuJieHSLRec", "GuJieHSLRec" JOIN3("GuJieHSLRec", "ShiYang"),
     "GuJieHSLRec.HSL_SFCY <> 0 AND ShiYang.SY_GJSY <> 0", "GuJieHSLRec.HSL_SYQH ASC, GuJieHSLRec.HSL_HG_HH",
     u"打开[固结含水量记录表]数据出错!", nullptr, nullptr},
    {"GJMiDu", "GuJieMDRec", "GuJieMDRec" JOIN3("GuJieMDRec", "ShiYang"),
     "GuJieMDRec.MD_HD_SYCY <> 0 AND ShiYang.SY_GJSY <> 0", "GuJieMDRec.MD_HD_HDH", u"打开[固结密度记录表]数据出错!",
     nullptr, nullptr},
    {"GuJie", "GuJieRec1", "GuJieRec1" JOIN3("GuJieRec1", "ShiYang"), "GuJieRec1.GJ_SFCY <> 0 AND ShiYang.SY_GJSY <> 0",
     "GuJieRec1.GJ_JZXH", u"打开[固结记录表]数据出错!", nullptr, nullptr},
    {"ZhiJian", "ZhiJianRec",
     "ZhiJianRec LEFT JOIN ZhiJianGujieRec ON ZhiJianRec.GCSY = ZhiJianGujieRec.GCSY AND ZhiJianRec.ZKBH = "
     "ZhiJianGujieRec.ZKBH AND ZhiJianRec.SYBH = ZhiJianGujieRec.SYBH AND ZhiJianRec.ZJ_CZYL = "
     "ZhiJianGujieRec.ZJ_CZYL AND ZhiJianRec.ZJ_SYFF = ZhiJianGujieRec.ZJ_SYFF AND ZhiJianRec.ZJ_YQBH = "
     "ZhiJianGujieRec.ZJ_YQBH AND ZhiJianRec.ZJ_SYXH = ZhiJianGujieRec.ZJ_SYXH LEFT JOIN ZhiJianHslRec ON "
     "ZhiJianRec.GCSY = ZhiJianHslRec.GCSY AND ZhiJianRec.ZKBH = ZhiJianHslRec.ZKBH AND ZhiJianRec.SYBH = "
     "ZhiJianHslRec.SYBH AND ZhiJianRec.ZJ_CZYL = ZhiJianHslRec.ZJ_CZYL AND ZhiJianRec.ZJ_SYFF = "
     "ZhiJianHslRec.ZJ_SYFF AND ZhiJianRec.ZJ_YQBH = ZhiJianHslRec.ZJ_YQBH AND ZhiJianRec.ZJ_SYXH = "
     "ZhiJianHslRec.ZJ_SYXH" JOIN3("ZhiJianRec", "ShiYang"),
     "ZhiJianRec.ZJ_SYCY <> 0 AND ShiYang.SY_ZJ <> 0", "ZhiJianGujieRec.ZJ_SYFF, ZhiJianRec.ZJ_CZYL",
     u"打开[直剪记录表]数据出错!", nullptr, nullptr},
    {"WCKY", "WuCeKangYaRec", "WuCeKangYaRec" JOIN3("WuCeKangYaRec", "ShiYang"),
     "WuCeKangYaRec.WC_SYCY <> 0 AND ShiYang.SY_WCKY <> 0", "WuCeKangYaRec.WC_TYLX, WuCeKangYaRec.WC_ZXBX",
     u"打开[无侧限抗压记录表]数据出错!", nullptr, nullptr},
};

#undef JOIN3

// Reading only: no writes, attachments, pragmas or transactions. (Table
// functions such as json_each declare themselves through an update of the
// schema table, which the read-only connection could not carry out anyway.)
int readOnlyAuthorizer(void*, int action, const char* a, const char*, const char*, const char*) {
  // SQLite asks this while it compiles a statement, not for each row. A denial makes the prepare
  // fail, so a column expression that tries something else is already refused in
  // CheckRecordExpression. Actions not listed fall to the default and are denied.
  switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
      return SQLITE_OK;
    case SQLITE_UPDATE:
      return a && qstrcmp(a, "sqlite_master") == 0 ? SQLITE_OK : SQLITE_DENY;
    default:
      return SQLITE_DENY;
  }
}

// One expression: balanced parentheses that never close one they did not
// open, no statement end and no comment outside quoted texts and names.
bool scanExpression(const QString& e) {
  // The depth is tested at each closing parenthesis and not just at the end: "a) + (b" is balanced
  // in count, but its first parenthesis takes the depth to -1 and would close the one the callers
  // put around the expression.
  int depth = 0;
  QChar quote;
  for (qsizetype i = 0; i < e.size(); ++i) {
    const QChar ch = e.at(i);
    // Inside a quoted part only the closing character matters. A doubled quote, as in 'it''s',
    // closes the text and opens it again at once, so it needs no case of its own.
    if (!quote.isNull()) {
      if (ch == quote) quote = QChar();
      continue;
    }
    if (ch == QLatin1Char('\'') || ch == QLatin1Char('"') || ch == QLatin1Char('`')) {
      quote = ch;
    } else if (ch == QLatin1Char('[')) {
      // A bracketed name ends with a different character than it starts with, so quote holds the
      // character to wait for, not the one seen.
      quote = QLatin1Char(']');
    } else if (ch == QLatin1Char('(')) {
      ++depth;
    } else if (ch == QLatin1Char(')')) {
      if (--depth < 0) return false;
    } else if (ch == QLatin1Char(';')) {
      return false;
    } else if ((ch == QLatin1Char('-') || ch == QLatin1Char('/')) && i + 1 < e.size() &&
               e.at(i + 1) == (ch == QLatin1Char('-') ? QLatin1Char('-') : QLatin1Char('*'))) {
      return false;
    }
  }
  // An unclosed quote would swallow the SQL that follows the expression, and a blank one would
  // leave empty parentheses.
  return depth == 0 && quote.isNull() && !e.trimmed().isEmpty();
}

QString fromClause(const RecordTableQuery& q) { return QString::fromLatin1(q.from); }

}  // namespace

QString SpecimenKeyText(const SpecimenKey& key) { return key.zkbh + QStringLiteral(" - ") + key.sybh; }

// NULL and values that are not finite as a float come back as no value. Text that is not a number
// is converted by SQLite to 0, so it does not count as missing. The type is asked before the
// value, because a conversion can make the type meaningless.
std::optional<float> ColumnFloat(sqlite3_stmt* stmt, int column) {
  if (sqlite3_column_type(stmt, column) == SQLITE_NULL) return std::nullopt;
  const float v = static_cast<float>(sqlite3_column_double(stmt, column));
  if (!std::isfinite(v)) return std::nullopt;
  return v;
}

// A NULL column gives a null QString, so callers need no check of their own.
QString ColumnText(sqlite3_stmt* stmt, int column) {
  const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
  return t ? QString::fromUtf8(t) : QString();
}

// Produces for example [["ZK1","1-1"],["ZK1","1-2"]]. The whole list is bound as one parameter
// that json_each unpacks, so the SQL text stays the same for any number of specimens and quotes in
// a key need no escaping. An empty list becomes [] and selects no rows.
QByteArray SpecimenListJson(const SpecimenList& list) {
  QJsonArray pairs;
  for (const SpecimenKey& k : list) pairs.append(QJsonArray{k.zkbh, k.sybh});
  return QJsonDocument(pairs).toJson(QJsonDocument::Compact);
}

// The comparison is exact, including case ("zhijie" is lower case in the table). The pointer leads
// into the static table and must not be freed; an unknown name gives nullptr.
const RecordTableQuery* FindRecordTableQuery(const QString& typeName) {
  for (const RecordTableQuery& q : kQueries)
    if (typeName == QLatin1String(q.typeName)) return &q;
  return nullptr;
}

QString RecordReadMessage(const QString& typeName) {
  const RecordTableQuery* q = FindRecordTableQuery(typeName);
  return q ? QString::fromUtf16(q->message) : QString();
}

ReadOnlyDatabase::~ReadOnlyDatabase() { Close(); }

namespace {
// The engine reports its progress every so many virtual-machine steps.
constexpr int kReaderProgressSteps = 100;
// The cancel check is called at most this often, although the progress handler runs far more
// frequently.
constexpr qint64 kReaderCancelEveryMs = 100;

// One check shared by all connections, not one per object. An empty function means that reading
// cannot be cancelled.
std::function<bool()>& readerCancelCheck() {
  static std::function<bool()> check;
  return check;
}

std::function<qint64()>& readerClock() {
  static std::function<qint64()> clock;
  return clock;
}

// The model column a result column computes, from the mark MarkColumn put
// in its text; -1 for an unmarked one.
int markedColumnOf(sqlite3_stmt* stmt, int result) {
  // Relies on SQLite naming a result column without an alias by its expression text, which
  // therefore contains the mark. The searched text is 12 characters long, so for "CASE WHEN
  // mero_column(7) THEN ..." atoi starts at the 7 and stops at the parenthesis.
  const char* name = sqlite3_column_name(stmt, result);
  const char* mark = name ? std::strstr(name, "mero_column(") : nullptr;
  return mark ? std::atoi(mark + 12) : -1;
}
}  // namespace

void ReadOnlyDatabase::SetCancelCheck(std::function<bool()> check) { readerCancelCheck() = std::move(check); }
void ReadOnlyDatabase::SetClock(std::function<qint64()> clock) { readerClock() = std::move(clock); }

// A clock set through SetClock replaces the timer for all time limits; without one, the time since
// Open is used.
qint64 ReadOnlyDatabase::now() const { return readerClock() ? readerClock()() : m_clock.elapsed(); }

// May be called before Open: the budget is kept, and Open calls this again to give the new
// connection its length limit. A valueBytes of 0 leaves the connection's limit as it is.
void ReadOnlyDatabase::SetBudget(const Budget& budget) {
  m_budget = budget;
  if (m_db && budget.valueBytes > 0) sqlite3_limit(m_db, SQLITE_LIMIT_LENGTH, budget.valueBytes);
}

// An open connection is closed first, so after a failure the object has none. The object's address
// is handed to SQLite for the callbacks, so it must stay in place while open. NOMUTEX leaves out
// SQLite's own locking: two threads must not use the connection at the same time.
bool ReadOnlyDatabase::Open(const QString& path) {
  Close();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it has to be closed too.
    sqlite3_close(db);
    return false;
  }
  // Waits up to 5 seconds for another connection's lock before a read fails as busy.
  sqlite3_busy_timeout(db, 5000);
  registerJetFunctions(db);
  // The function is not declared deterministic on purpose of its side effect: SQLite must not
  // compute the constant call once and reuse it, or the column being run would no longer be
  // recorded.
  sqlite3_create_function(db, "mero_column", 1, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, markColumn, nullptr, nullptr);
  sqlite3_set_authorizer(db, readOnlyAuthorizer, nullptr);
  // Started before the handlers are installed, because they read the time through now().
  m_clock.start();
  sqlite3_trace_v2(db, SQLITE_TRACE_STMT, onTrace, this);
  sqlite3_progress_handler(db, kReaderProgressSteps, onProgress, this);
  m_db = db;
  // The byte count runs on over all statements of the connection: neither onTrace nor StepRows
  // resets it, whereas steps and time start afresh with each statement.
  m_nBytes = 0;
  SetBudget(m_budget);
  return true;
}

// SQLite calls this at the first step of a statement, so it runs inside the loop of StepRows. The
// column mark and the step count are reset only here; without the trace they would carry over from
// the statement before.
int ReadOnlyDatabase::onTrace(unsigned type, void* p, void*, void*) {
  if (type != SQLITE_TRACE_STMT) return 0;
  // A statement begins to run: its budget starts now.
  auto* self = static_cast<ReadOnlyDatabase*>(p);
  self->m_stop = NotStopped;
  self->m_nColumn = -1;
  self->m_nCalls = 0;
  self->m_nStartMs = self->m_nLastCheckMs = self->now();
  return 0;
}

// A return value other than 0 makes sqlite3_step give up with an interrupt error; m_stop, set
// beforehand, tells StepRows why.
int ReadOnlyDatabase::onProgress(void* p) {
  auto* self = static_cast<ReadOnlyDatabase*>(p);
  // Only statements being stepped are held to the budgets (not the reading
  // of the schema while one is prepared).
  if (!self->m_bStepping) return 0;
  ++self->m_nCalls;
  // Steps are counted in whole calls of 100. With a budget of 1000, the tenth call makes 1000 and
  // passes, and the eleventh makes 1100 and stops the statement.
  if (self->m_budget.steps > 0 && self->m_nCalls * kReaderProgressSteps > self->m_budget.steps) {
    self->m_stop = OverBudget;
    return 1;
  }
  return self->mustStop() ? 1 : 0;
}

// Called from the progress handler during a step and from StepRows between rows, so both a slow
// expression and slow row handling are noticed. The time limit is tested first and wins over a
// cancellation at the same moment. A limit of 0 means none.
bool ReadOnlyDatabase::mustStop() {
  const qint64 at = now();
  if (m_budget.milliseconds > 0 && at - m_nStartMs > m_budget.milliseconds) {
    m_stop = OverBudget;
    return true;
  }
  if (at - m_nLastCheckMs >= kReaderCancelEveryMs) {
    m_nLastCheckMs = at;
    const std::function<bool()>& cancelled = readerCancelCheck();
    if (cancelled && cancelled()) {
      m_stop = Cancelled;
      return true;
    }
  }
  return false;
}

bool ReadOnlyDatabase::countRow(sqlite3_stmt* stmt) {
  const int n = sqlite3_column_count(stmt);
  for (int i = 0; i < n; ++i) {
    // Only texts and blobs are measured: asking a number's length would turn it into text.
    const int type = sqlite3_column_type(stmt, i);
    // Numbers and NULL count as 8 bytes, so a row of one number and a five-byte text adds 13.
    m_nBytes += type == SQLITE_TEXT || type == SQLITE_BLOB ? sqlite3_column_bytes(stmt, i) : 8;
    if (m_budget.bytes > 0 && m_nBytes > m_budget.bytes) {
      m_stop = TooMuchData;
      // By now the whole row has been computed and m_nColumn holds the last column marked. It is
      // replaced by the column whose value crossed the limit, which need not be the largest one.
      m_nColumn = markedColumnOf(stmt, i);
      return false;
    }
  }
  return true;
}

void ReadOnlyDatabase::markColumn(sqlite3_context* ctx, int, sqlite3_value** argv) {
  // Runs just before the column's expression and leaves its number behind, so an interruption
  // finds the column at fault. The result 1 makes the CASE of MarkColumn take its THEN branch.
  static_cast<ReadOnlyDatabase*>(sqlite3_user_data(ctx))->m_nColumn = sqlite3_value_int(argv[0]);
  sqlite3_result_int(ctx, 1);
}

// Returns true only when the statement ran to its end, also with no rows at all. Rows handed to
// the callback before a stop are not taken back, so the callback should collect them where they
// can be dropped. The statement stays the caller's to finalize.
bool ReadOnlyDatabase::StepRows(sqlite3_stmt* stmt, const std::function<void(sqlite3_stmt*)>& row, QString* error) {
  int rc;
  m_bStepping = true;
  m_stop = NotStopped;
  m_nStartMs = m_nLastCheckMs = now();
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    // Leaving the loop here or after mustStop keeps rc at SQLITE_ROW, so the code below treats it
    // as a failure and m_stop chooses the message.
    if (!countRow(stmt)) break;
    if (row) row(stmt);
    // The time spent on the row counts too, and Esc is heard between rows.
    if (mustStop()) break;
  }
  m_bStepping = false;
  if (rc == SQLITE_DONE) return true;
  // A value past the length limit: the column being computed made too much.
  if (rc == SQLITE_TOOBIG && m_stop == NotStopped) m_stop = TooMuchData;
  if (error) {
    if (m_stop == OverBudget) *error = QStringLiteral("读取数据运行时间过长,已停止");
    else if (m_stop == Cancelled) *error = QStringLiteral("读取数据已被取消");
    else if (m_stop == TooMuchData) *error = QStringLiteral("读取的数据过多,已停止");
    else *error = LastError();
  }
  return false;
}

// For column 3 and "a+b" the result is CASE WHEN mero_column(3) THEN (a+b) END, with a line break
// before the closing parenthesis. CASE evaluates its condition first, so the number is recorded
// before the expression begins to run.
QString MarkColumn(int column, const QString& expression) {
  return QStringLiteral("CASE WHEN mero_column(") + QString::number(column) + QStringLiteral(") THEN (") + expression +
         QStringLiteral("\n) END");
}

// The column recorded by the mark takes precedence over the one passed in. If neither leads to a
// column of the model, the message gives the reason alone.
QString StoppedStatementText(const ReadOnlyDatabase& db, const CTableModel& model, int column) {
  const ReadOnlyDatabase::StopReason stop = db.LastStop();
  const CTableColumn* col = model.Column(db.StoppedColumn() > 0 ? db.StoppedColumn() : column);
  if (!col)
    return stop == ReadOnlyDatabase::Cancelled      ? QStringLiteral("读取数据已被取消")
           : stop == ReadOnlyDatabase::TooMuchData ? QStringLiteral("读取的数据过多,已停止")
                                                   : QStringLiteral("读取数据运行时间过长,已停止");
  const QString caption = StripLineBreaks(col->m_strCaption).trimmed();
  // The key is added in parentheses only if the caption says something else, so a blank caption or
  // one equal to the key shows the key once.
  const QString name = caption.isEmpty() || caption == col->m_strKey ? col->m_strKey : caption + QLatin1Char('(') + col->m_strKey + QLatin1Char(')');
  const QString why = stop == ReadOnlyDatabase::Cancelled      ? QStringLiteral("列[%1]的表达式运行中被取消:")
                      : stop == ReadOnlyDatabase::TooMuchData ? QStringLiteral("列[%1]的表达式读出的数据过多,已停止:")
                                                              : QStringLiteral("列[%1]的表达式运行时间过长,已停止:");
  // The SQL is appended after arg() has run, so a percent sign with a digit in the expression is
  // not taken for a placeholder.
  return why.arg(name) + col->m_strSql;
}

// The SQL must use parameter 1 for the project, 2 for ZKBH and 3 for SYBH. False means that the
// statement could not be prepared or did not finish; finding no rows is a success.
bool StepSpecimenRows(ReadOnlyDatabase& db, const QByteArray& sql, int projectId, const SpecimenKey& key,
                      const std::function<void(sqlite3_stmt*)>& row) {
  sqlite3_stmt* stmt = nullptr;
  if (!db.handle() || sqlite3_prepare_v2(db.handle(), sql.constData(), -1, &stmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt);
    return false;
  }
  // SQLITE_STATIC makes no copy, so these byte arrays have to live until the statement is
  // finalized.
  const QByteArray zkbh = key.zkbh.toUtf8(), sybh = key.sybh.toUtf8();
  sqlite3_bind_int64(stmt, 1, projectId);
  sqlite3_bind_text(stmt, 2, zkbh.constData(), static_cast<int>(zkbh.size()), SQLITE_STATIC);
  sqlite3_bind_text(stmt, 3, sybh.constData(), static_cast<int>(sybh.size()), SQLITE_STATIC);
  const bool done = db.StepRows(stmt, row);
  sqlite3_finalize(stmt);
  return done;
}

// Can be called repeatedly. Statements must be finalized before it, since sqlite3_close refuses a
// connection that still has some while the pointer is dropped regardless.
void ReadOnlyDatabase::Close() {
  if (m_db) sqlite3_close(m_db);
  m_db = nullptr;
}

// Reports the most recent error of the connection, so it has to be called right after the failing
// call, before another one replaces the error.
QString ReadOnlyDatabase::LastError() const {
  if (!m_db) return QStringLiteral("database not open");
  // A refusal of the file (a lock, a damaged file ...) in the database layer's words.
  const char* file = sqlite3_db_filename(m_db, "main");
  return CADODataBase::DescribeError(sqlite3_errcode(m_db), QString::fromUtf8(sqlite3_errmsg(m_db)),
                                     QString::fromUtf8(file ? file : ""));
}

// First the text is scanned, then a SELECT of it over the record's own tables is prepared but
// never stepped. Preparing is enough to resolve the column names and to ask the authorizer, and no
// row is read.
bool CheckRecordExpression(ReadOnlyDatabase& db, const RecordTableQuery& q, const QString& expression,
                           QString* error) {
  if (!db.handle()) {
    if (error) *error = QStringLiteral("database not open");
    return false;
  }
  if (!scanExpression(expression)) {
    if (error) *error = QStringLiteral("not one expression: %1").arg(expression);
    return false;
  }
  // The parentheses make "a, b" a row value, which SQLite refuses here, instead of two result
  // columns.
  const QByteArray sql = (QStringLiteral("SELECT (") + expression + QStringLiteral("\n) FROM ") + fromClause(q) +
                          QStringLiteral(" LIMIT 0"))
                             .toUtf8();
  sqlite3_stmt* stmt = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v2(db.handle(), sql.constData(), static_cast<int>(sql.size()), &stmt, &tail);
  // Parameters are refused because BuildRecordSql uses ?1 and ?2 itself: an expression containing
  // ?1 would silently receive the project number.
  bool ok = rc == SQLITE_OK && stmt && sqlite3_column_count(stmt) == 1 && sqlite3_bind_parameter_count(stmt) == 0 &&
            sqlite3_stmt_readonly(stmt);
  // Prepare compiles only the first statement and points tail at the rest, where nothing but white
  // space may follow.
  if (ok && tail)
    for (const char* p = tail; *p; ++p)
      if (*p != ' ' && *p != '\n' && *p != '\t' && *p != '\r') ok = false;
  if (!ok && error) *error = rc == SQLITE_OK ? QStringLiteral("not one expression: %1").arg(expression) : db.LastError();
  sqlite3_finalize(stmt);
  return ok;
}

// The position in expressions is the index of the result column. If model columns 2 and 5 are
// added in turn, bound[2] becomes 0 and bound[5] becomes 1. The check comes first, so a refused
// column changes none of the lists.
bool ColumnReads::Add(ReadOnlyDatabase& db, const RecordTableQuery& q, int column, const CTableColumn& col,
                      QString* error) {
  if (!CheckRecordExpression(db, q, col.m_strSql, error)) return false;
  bound[static_cast<size_t>(column)] = static_cast<int>(expressions.size());
  expressions << MarkColumn(column, col.m_strSql);
  decimals.push_back(col.m_nDecimals);
  return true;
}

// Expects expressions that have passed CheckRecordExpression and keeps their order, on which the
// indices in ColumnReads depend. Parameter 1 is the project and parameter 2 the text from
// SpecimenListJson. The keys are qualified with keyTable because the joined tables have columns of
// the same names.
QString BuildRecordSql(const RecordTableQuery& q, const QStringList& expressions) {
  QStringList cols;
  for (const QString& e : expressions) cols << QStringLiteral("(") + e + QStringLiteral("\n)");
  const QString k = QString::fromLatin1(q.keyTable);
  QString sql = QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + fromClause(q) +
                QStringLiteral(" WHERE ") + k + QStringLiteral(".GCSY = ?1 AND (") + k + QStringLiteral(".ZKBH, ") + k +
                QStringLiteral(".SYBH) IN (SELECT value->>0, value->>1 FROM json_each(?2))");
  if (q.filter && *q.filter) sql += QStringLiteral(" AND ") + QString::fromLatin1(q.filter);
  // The specimen order comes first, and the record's own order then sorts the rows within it.
  sql += QStringLiteral(" ORDER BY ") + SpecimenOrderOf(QStringLiteral("ShiYang")) + QStringLiteral(", ") +
         QString::fromLatin1(q.order);
  return sql;
}

bool ReadRecordTable(CTableModel* model, const QString& typeName, const SpecimenList& specimens, int projectId,
                     ReadOnlyDatabase& db, QString* error) {
  const RecordTableQuery* q = FindRecordTableQuery(typeName);
  if (!q) {
    if (error) *error = QStringLiteral("no record table for %1").arg(typeName);
    return false;
  }
  const int n = model->m_nColumns;
  ColumnReads reads(n);
  for (int c = 1; c <= n; ++c) {
    const CTableColumn* col = model->Column(c);
    if (!col) continue;
    // The two key columns are read even when not kept, since ModelSpecimens finds the specimens of
    // the model through them.
    if (col->m_nKept != 1 && col->m_strKey != QLatin1String("ZKBH") && col->m_strKey != QLatin1String("SYBH")) continue;
    if (!reads.Add(db, *q, c, *col, error)) return false;
  }
  if (reads.expressions.isEmpty()) {
    if (error) *error = QStringLiteral("no column to read");
    return false;
  }
  const QByteArray sql = BuildRecordSql(*q, reads.expressions).toUtf8();
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db.handle(), sql.constData(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    if (error) *error = db.LastError();
    sqlite3_finalize(stmt);
    return false;
  }
  // Bound without a copy, so it must outlive the stepping.
  const QByteArray json = SpecimenListJson(specimens);
  sqlite3_bind_int64(stmt, 1, projectId);
  sqlite3_bind_text(stmt, 2, json.constData(), static_cast<int>(json.size()), SQLITE_STATIC);

  // Every value of every row first; the model changes only after the rows are read.
  std::vector<QStringList> scratch(static_cast<size_t>(n) + 1);
  int rows = 0;
  const bool read = db.StepRows(stmt, [&](sqlite3_stmt* row) {
    // Every column gets an entry for each row, also one that was not read, so the lists in scratch
    // stay equally long.
    for (int c = 1; c <= n; ++c) {
      QString text;
      const int r = reads.ResultOf(c);
      const int decimals = model->Column(c)->m_nDecimals;
      if (r >= 0) {
        const int type = sqlite3_column_type(row, r);
        // With 2 decimals a stored 2.5 becomes "2.50" here. Texts, NULL and columns with negative
        // decimals take the way through FormatDecimals below.
        if (decimals >= 0 && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
          // A number straight to its decimals (what formatting its text would give).
          scratch[static_cast<size_t>(c)].append(QString::number(sqlite3_column_double(row, r), 'f', decimals));
          continue;
        }
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(row, r));
        if (t) text = QString::fromUtf8(t, sqlite3_column_bytes(row, r));
      }
      scratch[static_cast<size_t>(c)].append(FormatDecimals(text, decimals));
    }
    ++rows;
  }, error);
  sqlite3_finalize(stmt);
  // A step that failed half-way leaves the model as it was.
  if (!read) {
    // Replaces the general message from StepRows with one that names the column and its
    // expression.
    if (error && db.LastStop() != ReadOnlyDatabase::NotStopped) *error = StoppedStatementText(db, *model);
    return false;
  }

  // Only this record stores the sample type as a code to be shown in words. The comparison is with
  // the formatted text, so a column with 2 decimals would hold "0.00" and stay untranslated; other
  // values pass unchanged.
  const bool unconfined = typeName == QLatin1String("WCKY");
  for (int c = 1; c <= n; ++c) {
    CTableColumn* col = model->Column(c);
    if (reads.ResultOf(c) >= 0) col->ClearValues();
    const bool translate = unconfined && col->m_strKey == QLatin1String("WC_TYLX");
    for (const QString& v : scratch[static_cast<size_t>(c)]) {
      if (translate && v == QLatin1String("0")) col->AddValue(QStringLiteral("原状样"), 0);
      else if (translate && v == QLatin1String("1")) col->AddValue(QStringLiteral("重塑样"), 0);
      else col->AddValue(v, 0);
    }
  }
  model->m_nRows = rows;
  return true;
}

// Lists each specimen once, in the order of its first row: rows of A, A, B give A, B. Without both
// key columns the list is empty, and the loop ends at the shorter of the two value lists.
SpecimenList ModelSpecimens(const CTableModel& model) {
  int zkbh = -1, sybh = -1;
  for (int c = 1; c <= model.m_nColumns; ++c) {
    const QString& key = model.Column(c)->m_strKey;
    if (zkbh < 0 && key == QLatin1String("ZKBH")) zkbh = c;
    if (sybh < 0 && key == QLatin1String("SYBH")) sybh = c;
  }
  SpecimenList out;
  if (zkbh < 0 || sybh < 0) return out;
  const QStringList& a = model.Column(zkbh)->m_values;
  const QStringList& b = model.Column(sybh)->m_values;
  for (int i = 0; i < model.m_nRows && i < a.size() && i < b.size(); ++i) {
    const SpecimenKey k{a.at(i), b.at(i)};
    if (!out.contains(k)) out.append(k);
  }
  return out;
}
