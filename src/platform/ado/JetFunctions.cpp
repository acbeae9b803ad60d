/*
 * Implements Jet's text, number and conversion functions as SQLite callbacks and registers them
 * from one table. A callback checks its argument's type, converts through the shared helpers and
 * leaves its answer in the context, which is how SQLite receives it. Apart from IIF and NZ, which
 * exist to decide on null, a null first argument gives a null result. Text is handled as QString,
 * so positions and lengths count UTF-16 units, not UTF-8 bytes.
 */
#include "platform/ado/JetFunctions.h"

#include <sqlite3.h>

#include <QByteArray>
#include <QString>
#include <cmath>
#include <cstring>

#include "platform/text/Numbers.h"

namespace {

// A null pointer from SQLite becomes a null QString, so callers that must tell null from empty
// text test isNull first.
QString argText(sqlite3_value* v) {
  const unsigned char* t = sqlite3_value_text(v);
  return t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QString();
}

void resultText(sqlite3_context* ctx, const QString& s) {
  const QByteArray u = s.toUtf8();
  // SQLITE_TRANSIENT makes SQLite copy the bytes before it returns; the local array they lie in is
  // gone right afterwards.
  sqlite3_result_text(ctx, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT);
}

bool isNull(sqlite3_value* v) { return sqlite3_value_type(v) == SQLITE_NULL; }

// IIF(cond, a, b)
void fnIif(sqlite3_context* ctx, int, sqlite3_value** a) {
  // Null counts as false. A text condition is judged by its leading number instead, so '-1' is
  // true and '0' is false. SQLite has evaluated both branches by the time this runs.
  bool cond = !isNull(a[0]) && sqlite3_value_double(a[0]) != 0.0;
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) cond = text::parseLeadingNumber(argText(a[0])) != 0.0;
  sqlite3_result_value(ctx, cond ? a[1] : a[2]);
}

// VAL(text): the leading number of a text, 0 when there is none.
void fnVal(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  // Integers and floats keep their own type; only the remaining types go through text and come
  // back as a double.
  if (sqlite3_value_type(a[0]) == SQLITE_INTEGER) return sqlite3_result_int64(ctx, sqlite3_value_int64(a[0]));
  if (sqlite3_value_type(a[0]) == SQLITE_FLOAT) return sqlite3_result_double(ctx, sqlite3_value_double(a[0]));
  sqlite3_result_double(ctx, text::parseLeadingNumber(argText(a[0])));
}

// NZ(v [, default])
void fnNz(sqlite3_context* ctx, int n, sqlite3_value** a) {
  // The value is passed on with its type unchanged. Without a default, null becomes the integer 0,
  // not an empty text.
  if (!isNull(a[0])) return sqlite3_result_value(ctx, a[0]);
  if (n > 1) return sqlite3_result_value(ctx, a[1]);
  sqlite3_result_int(ctx, 0);
}

void fnLeft(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  // A negative count is raised to 0 and gives empty text, because QString::left would return the
  // whole text for it.
  resultText(ctx, argText(a[0]).left(std::max(0, sqlite3_value_int(a[1]))));
}

void fnRight(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  resultText(ctx, argText(a[0]).right(std::max(0, sqlite3_value_int(a[1]))));
}

// MID(text, start [, length]) with a 1-based start.
void fnMid(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  // A start below 1 is treated as 1, then made 0-based: MID('ABCDE', 2, 3) takes 3 units from
  // index 1, 'BCD'. Without a length, -1 tells QString::mid to run to the end.
  const int start = std::max(1, sqlite3_value_int(a[1])) - 1;
  const int len = n > 2 ? std::max(0, sqlite3_value_int(a[2])) : -1;
  resultText(ctx, argText(a[0]).mid(start, len));
}

void fnLen(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  sqlite3_result_int(ctx, static_cast<int>(argText(a[0]).size()));
}

void fnUcase(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  resultText(ctx, argText(a[0]).toUpper());
}

void fnLcase(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  resultText(ctx, argText(a[0]).toLower());
}

void fnCstr(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  // Floats get their text from shortestText, not from SQLite's own conversion; integers and texts
  // take the ordinary path below.
  if (sqlite3_value_type(a[0]) == SQLITE_FLOAT) return resultText(ctx, text::shortestText(sqlite3_value_double(a[0])));
  resultText(ctx, argText(a[0]));
}

void fnCdbl(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  if (sqlite3_value_type(a[0]) == SQLITE_TEXT) return sqlite3_result_double(ctx, text::parseLeadingNumber(argText(a[0])));
  sqlite3_result_double(ctx, sqlite3_value_double(a[0]));
}

// CINT/CLNG round half to even as Jet does; INT rounds down.
void fnCint(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  double d = sqlite3_value_type(a[0]) == SQLITE_TEXT ? text::parseLeadingNumber(argText(a[0])) : sqlite3_value_double(a[0]);
  // nearbyint follows the current rounding mode, by default half to even: 2.5 gives 2 and 3.5
  // gives 4.
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::nearbyint(d)));
}

void fnInt(sqlite3_context* ctx, int, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  // floor goes towards minus infinity, so -2.5 gives -3 where a plain cast would give -2.
  sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(std::floor(sqlite3_value_double(a[0]))));
}

// FORMAT(number, "0.00") — the fixed-decimals patterns the stored queries use.
void fnFormat(sqlite3_context* ctx, int n, sqlite3_value** a) {
  if (isNull(a[0])) return sqlite3_result_null(ctx);
  const QString pattern = n > 1 ? argText(a[1]) : QString();
  const int dot = pattern.indexOf(QLatin1Char('.'));
  // Without a pattern the value comes back as its plain text. So does a text with no leading
  // number, such as 'abc', which would otherwise be formatted as zero; a text starting with '0' is
  // a real zero and goes on.
  if (pattern.isEmpty() || (sqlite3_value_type(a[0]) == SQLITE_TEXT && text::parseLeadingNumber(argText(a[0])) == 0.0 &&
                            !argText(a[0]).trimmed().startsWith(QLatin1Char('0'))))
    return resultText(ctx, argText(a[0]));
  // The pattern is read only for the characters after its first point: '0.00' has 4 characters
  // with the point at index 1, so 4 - 1 - 1 = 2 decimals. No point means none.
  const int decimals = dot < 0 ? 0 : static_cast<int>(pattern.size() - dot - 1);
  resultText(ctx, text::formatFixed(sqlite3_value_double(a[0]), decimals));
}

struct Fn {
  const char* name;
  int args;
  void (*fn)(sqlite3_context*, int, sqlite3_value**);
};

// SQLite chooses a function by name and argument count, so an optional argument needs a row for
// each count, and the callback reads n to see which one was called.
const Fn kFunctions[] = {
    {"IIF", 3, fnIif},     {"VAL", 1, fnVal},     {"NZ", 1, fnNz},         {"NZ", 2, fnNz},       {"LEFT", 2, fnLeft},
    {"RIGHT", 2, fnRight}, {"MID", 2, fnMid},     {"MID", 3, fnMid},       {"LEN", 1, fnLen},     {"UCASE", 1, fnUcase},
    {"LCASE", 1, fnLcase}, {"CSTR", 1, fnCstr},   {"CDBL", 1, fnCdbl},     {"CSNG", 1, fnCdbl},   {"CINT", 1, fnCint},
    {"CLNG", 1, fnCint},   {"INT", 1, fnInt},     {"FORMAT", 2, fnFormat}, {"FORMAT", 1, fnFormat},
};

}  // namespace

// Stops at the first failure, leaving the functions before it registered. The deterministic flag
// promises equal results for equal arguments, so a callback added here must not depend on outside
// state.
bool registerJetFunctions(sqlite3* db) {
  for (const Fn& f : kFunctions)
    if (sqlite3_create_function_v2(db, f.name, f.args, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, f.fn, nullptr, nullptr,
                                   nullptr) != SQLITE_OK)
      return false;
  return true;
}
