/*
 * Keeps an editable copy of a project's routine indices in a temporary table and carries each
 * typed value back to its summary table. Prepare builds one trigger per entry of kColumns, then
 * fills the table along with the ROWVER of each summary row. From then on an UPDATE of a working
 * row does the write itself, and its trigger aborts when the summary row no longer has the version
 * read. Calculate bypasses the working table and updates the summaries directly, so its results
 * appear there after the next filling.
 */
#include "peda/project/QuickEntry.h"

#include "common/LabTests.h"
#include "common/SpecimenOrder.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace quickentry {

// The SQL in this file spells the name out, so a change here has to be made in those strings too.
const QString kTable = QStringLiteral("QuickInput");
const QString kReread = QStringLiteral("本次输入没有写入数据库,表格将重新读取数据!");
const QString kRowRefused = QStringLiteral("该试样");
// Needs kRowRefused and kReread defined above it, since namespace-scope strings are initialised in
// the order they are written. The %1 stays open until triggerSql puts in the test's name.
const QString kRowGone = kRowRefused + QStringLiteral("已不做%1试验(试验已被取消或试样已被删除),") + kReread;
const QString kRowChanged = kRowRefused + QStringLiteral("的%1数据已被其它程序或本程序的其它窗口修改,") + kReread;

namespace {
struct Column {
  const char* column;
  labtest::LabTest test;  // whose summary table the value belongs to, and whose flag the specimen needs
  const char* name;       // the test's name in the refusal
  const char* version;    // the working table's column of the summary row's version as read (NULL: no row)
  QString table() const { return labtest::Get(test).summaryTable; }
  QString flag() const { return labtest::Get(test).flags.first(); }
};
// The values the user may type.
const Column kColumns[] = {
    {"HSL_HSLV", labtest::LabTest::Moisture, "含水率", "HSL_V"},
    {"MD_MDV", labtest::LabTest::Density, "密度", "MD_V"},
    {"BZ_BZV", labtest::LabTest::SpecificGravity, "比重", "BZ_V"},
    {"JXHS_YXZ", labtest::LabTest::Limits, "界限含水率", "JXHS_V"},
    {"JXHS_SXZ", labtest::LabTest::Limits, "界限含水率", "JXHS_V"},
};

const QString kRefusal = QStringLiteral("常规物理指标快速录入:当前试样(钻孔号:%1,试样号:%2)没有选做%3试验,在此不能输入%3值!");

// Ignores case and returns a pointer into the static table. Null means a column the user may not
// type into, such as the derived JXHS_SXZS.
const Column* findColumn(const QString& column) {
  for (const Column& c : kColumns)
    if (column.compare(QLatin1String(c.column), Qt::CaseInsensitive) == 0) return &c;
  return nullptr;
}

bool run(CADODataBase& db, const QString& sql, const QVariantList& params, QString* error) {
  if (db.Execute(sql, params)) return true;
  if (error) *error = db.GetLastError();
  return false;
}

// A trigger's body accepts no bound parameters in SQLite, so the refusal texts become literals
// with each quote doubled: a'b gives 'a''b'.
QString sqlText(const QString& s) {
  return QLatin1Char('\'') + QString(s).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The plasticity index that follows a limit written: the liquid limit less
// the plastic limit as the calculate button writes it (six decimals), none
// while either is missing. `wl` and `wp` are SQL expressions.
QString indexSql(const QString& wl, const QString& wp) {
  return QStringLiteral("CASE WHEN %1 IS NULL OR %2 IS NULL THEN NULL ELSE round(%1 - %2, 6) END").arg(wl, wp);
}

// A typed value rests on the summary row as read (its version, kept in the
// working row): a row gone since (the test unticked, the specimen deleted),
// changed since or made since by anybody refuses the write with the reason.
// A summary row is created only where none was read and the specimen has
// the test. After the write the working row keeps the row's new version. A
// limit written brings the plasticity index along in the same statement,
// in the summary row and the working row.
QString triggerSql(const Column& c, qint64 mark) {
  const QString key = QStringLiteral("GCSY = NEW.GCSY AND ZKBH = NEW.ZKBH AND SYBH = NEW.SYBH");
  const QString column = QLatin1String(c.column);
  QString index, shownIndex;
  // A specific gravity typed is given, not estimated: the estimate's mark goes.
  if (column == QLatin1String("BZ_BZV")) index = QStringLiteral(", BZ_BZGJ = NULL, BZ_BZGJB = NULL");
  if (column == QLatin1String("JXHS_YXZ") || column == QLatin1String("JXHS_SXZ")) {
    const bool liquid = column == QLatin1String("JXHS_YXZ");
    // The right-hand sides of an UPDATE see the row as it was before, so the limit being typed has
    // to come from NEW and the other from the summary row. With 20 stored as JXHS_SXZ, typing 35
    // as JXHS_YXZ writes the index 15.
    index = QStringLiteral(", JXHS_SXZS = ") + indexSql(liquid ? QStringLiteral("NEW.JXHS_YXZ") : QStringLiteral("JXHS_YXZ"),
                                                        liquid ? QStringLiteral("JXHS_SXZ") : QStringLiteral("NEW.JXHS_SXZ"));
    shownIndex = QStringLiteral(", JXHS_SXZS = (SELECT JXHS_SXZS FROM %1 WHERE %2)").arg(c.table(), key);
  }
  // Looked up in the table, not taken from NEW, because both limits share JXHS_V: when one UPDATE
  // changes both, the first trigger has already stored a new version, and the old one in NEW would
  // make the second refuse.
  const QString read =
      QStringLiteral("(SELECT %1 FROM QuickInput WHERE rowid = NEW.rowid)").arg(QLatin1String(c.version));
  const QString name = QString::fromUtf8(c.name);
  // The steps run in this order: refuse if a row was read and is gone, refuse if its version
  // differs, refuse if none was read but one exists now, insert if the flag is -1, refuse if there
  // is still no row, then write. RAISE(ABORT) undoes the whole UPDATE, so the working cell keeps
  // its old value. The last UPDATE sets no column a trigger watches, so none fires again. ROWVER
  // counts from bit 20 upwards with the mark below: 3145733 (3 and 5) with mark 7 becomes 4194311
  // (4 and 7).
  return QStringLiteral(
             "CREATE TEMP TRIGGER IF NOT EXISTS QuickInput_%1 AFTER UPDATE OF %1 ON QuickInput "
             "WHEN NEW.%1 IS NOT OLD.%1 BEGIN "
             "SELECT RAISE(ABORT, %6) WHERE %4 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 WHERE %5); "
             "SELECT RAISE(ABORT, %7) WHERE %4 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM %2 WHERE %5 AND ROWVER = %4); "
             "SELECT RAISE(ABORT, %7) WHERE %4 IS NULL AND EXISTS (SELECT 1 FROM %2 WHERE %5); "
             "INSERT INTO %2 (GCSY, ZKBH, SYBH) SELECT NEW.GCSY, NEW.ZKBH, NEW.SYBH "
             "WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %5) AND EXISTS (SELECT 1 FROM ShiYang WHERE %5 AND %3 = -1); "
             "SELECT RAISE(ABORT, %6) WHERE NOT EXISTS (SELECT 1 FROM %2 WHERE %5); "
             "UPDATE %2 SET %1 = NEW.%1%10, ROWVER = (((ROWVER >> 20) + 1) << 20) | %8 WHERE %5; "
             "UPDATE QuickInput SET %9 = (SELECT ROWVER FROM %2 WHERE %5)%11 WHERE rowid = NEW.rowid; END")
      .arg(QLatin1String(c.column), c.table(), c.flag(), read, key, sqlText(kRowGone.arg(name)),
           sqlText(kRowChanged.arg(name)))
      .arg(mark)
      .arg(QLatin1String(c.version), index, shownIndex);
}

double readNumber(const QVariant& v, bool* ok) {
  double d = 0;
  *ok = text::numberFromValue(v, &d) && text::isFiniteNumber(d);
  return d;
}
}  // namespace

bool Prepare(CADODataBase& db, int project, QString* error) {
  if (!run(
          db,
          QStringLiteral(
              "CREATE TEMP TABLE IF NOT EXISTS QuickInput ("
              "GCSY INTEGER, ZKBH TEXT COLLATE NOCASE, SYBH TEXT COLLATE NOCASE, SNBH TEXT, SYSD REAL, "
              "ZKH TEXT COLLATE NOCASE, ZKV INTEGER, HSL_HSLV REAL, MD_MDV REAL, BZ_BZV REAL, "
              "JXHS_YXZ REAL, JXHS_SXZ REAL, JXHS_SXZS REAL, HSL_V INTEGER, MD_V INTEGER, BZ_V INTEGER, JXHS_V INTEGER)"),
          {}, error))
    return false;
  // The triggers need the table to exist first. Each keeps the mark it was created with, because a
  // later call finds it in place and only refills the rows.
  for (const Column& c : kColumns)
    if (!run(db, triggerSql(c, db.RowVersionMark()), {}, error)) return false;
  specimen::Savepoint sp(db);
  if (!sp.ok()) {
    if (error) *error = db.GetLastError();
    return false;
  }
  // The triggers watch UPDATE alone, so neither this DELETE nor the INSERT writes to the
  // summaries. The LEFT JOINs keep specimens without a summary row; their version stays NULL,
  // which the trigger takes as "no row was read".
  if (!run(db, QStringLiteral("DELETE FROM temp.QuickInput"), {}, error) ||
      !run(
          db,
          QStringLiteral(
              "INSERT INTO temp.QuickInput (GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, HSL_HSLV, MD_MDV, BZ_BZV, JXHS_YXZ, "
              "JXHS_SXZ, JXHS_SXZS, HSL_V, MD_V, BZ_V, JXHS_V) "
              "SELECT ShiYang.GCSY, ShiYang.ZKBH, ShiYang.SYBH, ShiYang.SNBH, ShiYang.SYSD, ShiYang.ZKH, ShiYang.ZKV, "
              "HSL_HSLV, MD_MDV, BZ_BZV, JXHS_YXZ, JXHS_SXZ, JXHS_SXZS, HanShuiLv.ROWVER, MiDu.ROWVER, BiZhong.ROWVER, "
              "JieXianHanShuiLv.ROWVER "
              "FROM (((ShiYang LEFT JOIN BiZhong ON ShiYang.SYBH = BiZhong.SYBH AND ShiYang.ZKBH = BiZhong.ZKBH AND "
              "ShiYang.GCSY = BiZhong.GCSY) "
              "LEFT JOIN HanShuiLv ON ShiYang.SYBH = HanShuiLv.SYBH AND ShiYang.ZKBH = HanShuiLv.ZKBH AND "
              "ShiYang.GCSY = HanShuiLv.GCSY) "
              "LEFT JOIN MiDu ON ShiYang.SYBH = MiDu.SYBH AND ShiYang.ZKBH = MiDu.ZKBH AND ShiYang.GCSY = MiDu.GCSY) "
              "LEFT JOIN JieXianHanShuiLv ON ShiYang.SYBH = JieXianHanShuiLv.SYBH AND ShiYang.ZKBH = JieXianHanShuiLv.ZKBH AND "
              "ShiYang.GCSY = JieXianHanShuiLv.GCSY "
              "WHERE ShiYang.GCSY = ? ORDER BY ") +
              SpecimenOrderOf(QStringLiteral("ShiYang")),
          {project}, error))
    return false;
  if (sp.Release()) return true;
  if (error) *error = db.GetLastError();
  return false;
}

void Drop(CADODataBase& db) {
  // The names must match those triggerSql gives. IF EXISTS lets this run when Prepare never did.
  for (const Column& c : kColumns) db.Execute(QStringLiteral("DROP TRIGGER IF EXISTS temp.QuickInput_%1").arg(QLatin1String(c.column)));
  db.Execute(QStringLiteral("DROP TABLE IF EXISTS temp.QuickInput"));
}

QString GridSql() {
  return QStringLiteral(
             "SELECT GCSY, ZKBH, SYBH, SNBH, SYSD, ZKH, ZKV, HSL_HSLV, MD_MDV, BZ_BZV, JXHS_YXZ, JXHS_SXZ, JXHS_SXZS "
             "FROM QuickInput ORDER BY ") +
         kSpecimenOrder;
}

bool EstimatedGravities(CADODataBase& db, int project, QSet<QString>* keys) {
  keys->clear();
  CADORecordset rs(&db);
  // BZ_BZGJ holds the estimate Calculate wrote beside the value. While the two agree within the
  // tolerance the value counts as estimated; with 2.72 estimated and 2.7 stored they differ by
  // 0.02 and the specimen is left out.
  if (!rs.Open(QStringLiteral("SELECT ZKBH, SYBH FROM BiZhong WHERE GCSY = ? AND BZ_BZGJ IS NOT NULL AND BZ_BZV IS NOT NULL "
                              "AND abs(BZ_BZV - BZ_BZGJ) < 0.000000001"),
               {project}))
    return false;
  for (; !rs.IsEOF(); rs.MoveNext())
    keys->insert(EstimateKey(rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH"))));
  return true;
}

QString EstimateKey(const QString& borehole, const QString& specimen) {
  // The 0x1F keeps "A1" with "2" apart from "A" with "12". Upper case joins numbers that differ
  // only in case, as the NOCASE columns of the working table do.
  return borehole.toUpper() + QChar(0x1f) + specimen.toUpper();
}

QString EstimateTip(const QVariant& gravity) {
  double gs = 0.0;
  if (!text::numberFromValue(gravity, &gs)) return QString();
  return QStringLiteral("比重%1是按塑性指数由比重经验公式表估计的值,随液限、塑限改变;输入比重后保留输入值")
      .arg(text::formatFixed(gs, 2));
}

QString FlagOfColumn(const QString& column) {
  const Column* c = findColumn(column);
  return c ? c->flag() : QString();
}

bool HasTest(CADODataBase& db, int project, const specimen::Key& key, const QString& flag) {
  // A column name cannot be bound as a parameter, so the flag must be a known one before it enters
  // the SQL text. An unknown flag, a failed query and a missing specimen all answer false, like an
  // unticked test.
  if (!specimen::FindFlag(flag)) return false;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("select %1 from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?").arg(sqlIdentifier(flag)),
               {project, key.borehole, key.specimen}) ||
      rs.IsEOF())
    return false;
  return rs.GetFieldValue(0).toInt() == -1;
}

QString RefusalMessage(const QString& column, const specimen::Key& key) {
  const Column* c = findColumn(column);
  // One arg call for all three texts leaves a "%2" inside a borehole number as it is, where
  // chained calls would replace it.
  return c ? kRefusal.arg(key.borehole, key.specimen, QString::fromUtf8(c->name)) : QString();
}

bool PlasticityIndex(const QString& liquidLimit, const QString& plasticLimit, double* index) {
  double ll = 0, pl = 0;
  if (liquidLimit.trimmed().isEmpty() || plasticLimit.trimmed().isEmpty() || !text::parseNumber(liquidLimit, &ll) ||
      !text::parseNumber(plasticLimit, &pl))
    return false;
  // The same six decimals as in Calculate and indexSql. Limits of 38.5 and 21.3 give 17.2; a
  // plastic limit above the liquid one is not refused, so 20 and 25 give -5.
  const double ip = text::roundDecimal(ll - pl, 6);
  if (!text::isFiniteNumber(ip)) return false;
  *index = ip;
  return true;
}

bool Calculate(CADODataBase& db, int project, const QList<CBZFormulaRow>& formulas, Result* result, QString* error) {
  Result r;
  struct Row {
    specimen::Key key;
    QVariant ll, pl, ip;
    bool hasGravityTest = false;
  };
  QList<Row> rows;
  // The limits are read inside the savepoint that writes what follows from
  // them: no other program changes one in between.
  specimen::Savepoint sp(db);
  if (!sp.ok()) {
    if (error) *error = db.GetLastError();
    return false;
  }
  {
    // The braces end the recordset before the first update, so this reader is not left open on
    // tables being written.
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT ShiYang.ZKBH, ShiYang.SYBH, ShiYang.SY_BZ, JXHS_YXZ, JXHS_SXZ, JXHS_SXZS "
                                "FROM ShiYang LEFT JOIN JieXianHanShuiLv ON ShiYang.SYBH = JieXianHanShuiLv.SYBH AND "
                                "ShiYang.ZKBH = JieXianHanShuiLv.ZKBH AND ShiYang.GCSY = JieXianHanShuiLv.GCSY "
                                "WHERE ShiYang.GCSY = ? ORDER BY ") +
                     SpecimenOrderOf(QStringLiteral("ShiYang")),
                 {project})) {
      if (error) *error = rs.GetLastError();
      return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
      Row row;
      row.key = {rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH"))};
      row.ll = rs.GetFieldValue(QStringLiteral("JXHS_YXZ"));
      row.pl = rs.GetFieldValue(QStringLiteral("JXHS_SXZ"));
      row.ip = rs.GetFieldValue(QStringLiteral("JXHS_SXZS"));
      row.hasGravityTest = rs.GetInt(QStringLiteral("SY_BZ")) == -1;
      rows.append(row);
    }
  }
  const QString where = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");
  const QString ranges = gravityformula::EncodeRanges(formulas);
  for (const Row& row : rows) {
    const QVariantList key{project, row.key.borehole, row.key.specimen};
    bool okL = false, okP = false;
    const double ll = readNumber(row.ll, &okL), pl = readNumber(row.pl, &okP);
    // Without both limits no index can be derived. Only a row that holds one is cleared and
    // counted, and an existing specific gravity stays as it is.
    if (!okL || !okP) {
      if (!row.ip.isNull() && !row.ip.toString().isEmpty()) {
        if (!run(db, QStringLiteral("update JieXianHanShuiLv set JXHS_SXZS = NULL") + where, key, error)) return false;
        ++r.cleared;
      }
      continue;
    }
    const double ip = text::roundDecimal(ll - pl, 6);
    if (!run(db, QStringLiteral("update JieXianHanShuiLv set JXHS_SXZS = ?") + where, QVariantList{ip} + key, error)) return false;
    ++r.indices;
    const int k = gravityformula::Find(formulas, ip);
    // A negative k means no range was found for the index. The index written above stays in either
    // case.
    if (k < 0 || !row.hasGravityTest) continue;
    // An UPDATE changes nothing where the specimen has no BiZhong row, so this call has to come
    // before it.
    if (!specimen::InsertTestRows(db, project, QStringLiteral("SY_BZ"), row.key, error)) return false;
    // The estimate keeps the ranges it was made on, to follow its index on them.
    const double gs = text::roundDecimal(static_cast<double>(formulas[k].BiZhong), 6);
    // The same figure goes into BZ_BZV and BZ_BZGJ, which is how EstimatedGravities recognises it.
    // A different gravity typed in the grid clears the two estimate columns through its trigger.
    if (!run(db, QStringLiteral("update BiZhong set BZ_BZV = ?, BZ_BZGJ = ?, BZ_BZGJB = ?") + where,
             QVariantList{gs, gs, ranges} + key, error))
      return false;
    ++r.gravities;
  }
  if (!sp.Release()) {
    if (error) *error = db.GetLastError();
    return false;
  }
  // Handed over after the release, so a failed run leaves the caller's counts untouched.
  if (result) *result = r;
  return true;
}

}  // namespace quickentry
