#include "peda/project/ProjectMaintenance.h"

#include <algorithm>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <filesystem>
#include <system_error>

#include "common/SpecimenTestTables.h"
#include "peda/core/FormHost.h"
#include "peda/core/FormInterface.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/OpenProject.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/StoredResults.h"
#include "peda/project/CDlgImportPrompt.h"
#include "peda/project/ProjectBackupRules.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/FileFailure.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

namespace {

namespace maintenancemsg {
// Project backup and restore.
const QString kNoOpenFolder = QStringLiteral("不能新建目录.");
const QString kChooseFolder = QStringLiteral("选择保存备份工程的文件夹:");
const QString kBackupExists = QStringLiteral("已存在当前工程的备份文件，是否进行新的备份?\n注意：新的备份将覆盖掉旧的备份!");
const QString kTemplateMissing = QStringLiteral(
    "原始备份文件PEDABak.md_不存在!请查找执行文件目录下有无PEDABak.md_，若没有建议重新安装土工试验!");
const QString kCopyFailed = QStringLiteral("目标磁盘空间可能不够,无法进行工程备份!");
const QString kBackingUp = QStringLiteral("正在备份：%1数据");
const QString kBackupDone = QStringLiteral("工程备份文件：\n%1\n生成完毕!");
// A failed backup says first that no file was made, then which and why.
const QString kBackupFailed = QStringLiteral("没有生成工程备份文件：\n%1\n备份失败!%2");
const QString kRestoreTitle = QStringLiteral("选择要恢复的备份数据库,可选择多个备份库");
const QString kNoConnection = QStringLiteral("无法建立连接!");
const QString kSourceUnreadable = QStringLiteral("读取数据源出错!");
const QString kProjectTableUnreadable = QStringLiteral("无法打开工程数据表!");
const QString kRestoreExists = QStringLiteral(
    "待恢复的工程【%1】已存在于当前数据库中,确认要进行恢复吗?\n注意:如果选择<是>进行恢复操作，将覆盖该工程的已有数据.");
const QString kRestoreWait = QStringLiteral("准备开始恢复工程数据，请稍候...");
const QString kRestoring = QStringLiteral("正在恢复:   %1数据");
const QString kRestoreFailed = QStringLiteral("恢复工程【%1】时出错(%2),该工程的数据没有改变!");
// The pane lines of a restore, one per chosen file.
const QString kRestoredNew = QStringLiteral("工程【%1】(编号%2)已从备份文件：\n%3\n恢复为新工程!");
const QString kRestoredReplaced = QStringLiteral("工程【%1】(编号%2)已从备份文件：\n%3\n恢复,替换了该工程原有的数据!");
const QString kRestoredOpen = QStringLiteral("恢复的工程【%1】就是当前打开的工程,它保持打开.");
const QString kFormsReread = QStringLiteral("已打开的窗口重新读取了恢复后的数据.");
const QString kEditDropped = QStringLiteral("窗口【%1】中尚未保存的行修改已放弃:该行已被恢复的数据替换.");
const QString kRestoreSkipped = QStringLiteral("备份文件：\n%1\n没有恢复:%2");
const QString kSkipDeclined = QStringLiteral("工程【%1】已存在,选择了不覆盖");
const QString kSkipNoProject = QStringLiteral("备份库的工程表中没有工程");
const QString kSkipNoTableList = QStringLiteral("备份库中没有可读的数据表清单(DATATABLE)");
const QString kSkipRest = QStringLiteral("恢复中止,其后选择的%1个备份文件没有恢复.");
// Configuration backup and restore.
const QString kConfigBackupTitle = QStringLiteral("备份配置数据");
const QString kConfigBackupExists =
    QStringLiteral("已存在当前工程的配置备份文件，是否进行新的备份?\n注意：新的备份将覆盖掉旧的备份!");
const QString kConfigTemplateMissing = QStringLiteral(
    "原始备份文件PEDABak.md_不存在!请查找执行文件目录下有无PEDABak.md_，若没有建议重新安装系统!");
const QString kConfigBackupDone = QStringLiteral("工程配置备份文件：%1生成完毕!");
const QString kConfigBackupFailed = QStringLiteral("没有生成工程配置备份文件：%1\n备份失败!%2");
const QString kConfigRestoreTitle = QStringLiteral("选择要恢复的备份数据库(包含配置信息)");
const QString kConfigRestoreQuestion = QStringLiteral(
    "配置数据是指所有工程统一的配置,包括字段、对照等数据,一般只有\n在当前总配置发生错误或损坏时选择恢复,确认要进行恢复吗?"
    "\n注意:如果选择<是>进行恢复操作，将覆盖掉已存在的配置数据.");
const QString kBackupBeforeConfigRestore = QStringLiteral(
    "恢复配置数据之前请备份当前工程数据，否则当前配置将丢失!\n注意:如果选择<是>将自动备份，否则不进行备份.");
const QString kConfigRestoreWait = QStringLiteral("准备开始恢复配置数据，请稍候...");
const QString kOtherStandard = QStringLiteral("备份数据工程标准与当前行业执行标准不一致，无法进行恢复!");
const QString kConfigRestored = QStringLiteral("配置数据恢复完毕!");
const QString kConfigRestoreFailed = QStringLiteral("恢复配置数据时出错(%1),配置数据没有改变!");
// Import.
const QString kImportTitle = QStringLiteral("选择要导入的备份数据库");
const QString kImportWait = QStringLiteral("准备开始导入工程数据，请稍候...");
const QString kImporting = QStringLiteral("正在导入:   %1数据");
const QString kImportFailed = QStringLiteral("导入备份数据库数据时出错(%1),当前工程的数据没有改变!");
const QString kUnkeyedSkipped = QStringLiteral("备份库中有%1个试样缺少钻孔编号或试样编号,没有导入!");
// Test rows of a specimen the specimen table lacks are written nowhere.
const QString kApartInBackup = QStringLiteral("下列试验数据的土样不在试样基本数据中,已一并备份:\n%1");
const QString kApartInRestore = QStringLiteral("下列试验数据的土样不在恢复后的试样基本数据中,已单独保存:\n%1");
// Specimen rows a restore keeps apart: a second row of a key in the backup,
// or a row the backup held apart already.
const QString kSpecimensApartInRestore = QStringLiteral(
    "恢复工程【%1】时，下列数据已另存(工程号记为负数)，没有删除，以后新建的同编号试样不会继承它们：\n%2");
// Rows the database kept apart before the restore, which it leaves as they are.
const QString kApartLeftInRestore =
    QStringLiteral("恢复工程【%1】时，下列原已另存(工程号记为负数)的数据原样保留，没有删除：\n%2");
const QString kSpecimenApartLine = QStringLiteral("试样【%1-%2】：%3，表【%4】中%5行");
const QString kTwinInBackup = QStringLiteral("与先录入的试样编号重复的试样(试验数据仍属先录入的试样)");
const QString kApartInBackupFile = QStringLiteral("备份中已另存的试样");
const QString kNotRestored = QStringLiteral("下列试验数据在数据库中已有单独保存的同号数据,没有恢复(条数):\n%1");
const QString kLeftOutOfImport = QStringLiteral("备份库中下列试验数据的土样不在试样基本数据中,没有导入:\n%1");
const QString kImported = QStringLiteral(
    "已从备份文件：\n%1\n导入当前工程【%2】(编号%3):新增试样%4个,合并试样%5个,导入试验数据%6条(%7个数据表).");
const QString kWorkedOut = QStringLiteral("导入备份数据库数据:试样%1的%2已按导入的数据重新计算");
// Deleting and the sort order.
const QString kDeleteFailed = QStringLiteral("删除工程【%1】时出错,该工程没有删除!");
const QString kNoDataTable = QStringLiteral("打不开配置数据库中的datatable表!");
const QString kNoSpecimenTable = QStringLiteral("打不开主数据库中的试样表!");
const QString kOrderUnchanged = QStringLiteral("试样排列方式没有改变。%1");
// File choosers.
const QString kFilter = QStringLiteral("数据库备份文件(*.db);;所有文件 (*)");
const QString kCaption = QStringLiteral("提示");
const QString kCaptionAttention = QStringLiteral("注意");
}  // namespace maintenancemsg

// A row of a backup's test table that belongs to the backed-up project
// itself, not one kept apart under the negative of its id for breaking the
// chain (a merge never brings those to a specimen of the same number).
const QString kBackupProjectRow = QStringLiteral("b.GCSY > 0");

// Aliases under which other databases are attached.
const QString kBak = QStringLiteral("bak");
const QString kProjectAlias = QStringLiteral("gc");
const QString kConfigAlias = QStringLiteral("pz");

ProjectMaintenance::OpenProjectHandler& openProjectHandler() {
  static ProjectMaintenance::OpenProjectHandler h;
  return h;
}

QString q(const QString& identifier) { return sqlIdentifier(identifier); }

// Whether a row `b` of a test table has its specimen among the rows `s` of
// `specimens` that `specimenWhere` selects (the keys compared without case).
QString specimenOfRowExists(const QString& specimens, const QString& specimenWhere) {
  return QStringLiteral(
             "EXISTS (SELECT 1 FROM %1 s WHERE %2 AND s.ZKBH = b.ZKBH COLLATE NOCASE AND s.SYBH = b.SYBH COLLATE NOCASE)")
      .arg(specimens, specimenWhere);
}

// The specimens of the rows `b` of `rows` (selected by `rowWhere`) that
// have none (see specimenOfRowExists), as one line naming the table; empty
// when every row has its specimen. False when they cannot be read.
bool rowsWithoutSpecimen(CADODataBase& db, const QString& table, const QString& rows, const QString& rowWhere,
                         const QString& specimens, const QString& specimenWhere, const QVariantList& params,
                         QString* line, QString* error) {
  line->clear();
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT DISTINCT b.ZKBH, b.SYBH FROM %1 b WHERE %2 AND NOT %3 ORDER BY 1, 2")
                   .arg(rows, rowWhere, specimenOfRowExists(specimens, specimenWhere)),
               params)) {
    *error = rs.GetLastError();
    return false;
  }
  QStringList names;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QVariant zkbh = rs.GetFieldValue(0), sybh = rs.GetFieldValue(1);
    names << (zkbh.isNull() ? QStringLiteral("(空)") : zkbh.toString()) + QLatin1Char('-') +
                 (sybh.isNull() ? QStringLiteral("(空)") : sybh.toString());
  }
  if (!names.isEmpty()) *line = QStringLiteral("表【%1】:%2").arg(TableCaption(table), names.join(QStringLiteral("、")));
  return true;
}

// " AND m.c IS b.c" for every one of `columns`: row `m` repeats row `b` in them.
QString sameIn(const QStringList& columns) {
  QString same;
  for (const QString& c : columns) same += QStringLiteral(" AND m.%1 IS b.%1").arg(q(c));
  return same;
}

// Whether a row `b` is repeated, in every one of `columns`, by a row `m` of
// `table` of the project database under the id given as the clause's one
// parameter.
QString repeatedIn(const QString& table, const QStringList& columns) {
  return QStringLiteral("EXISTS (SELECT 1 FROM main.%1 m WHERE m.GCSY = ?%2)").arg(q(table), sameIn(columns));
}

// Rows read from a table in slices of this many rowids at a time: an
// INSERT … SELECT into a table with triggers holds what it selects until it
// writes, so a slice, not the table, bounds the memory a copy takes.
constexpr qint64 kRowsPerSlice = 20000;

// Runs `insertSelect`, an INSERT … SELECT reading `source` as `b` whose
// text ends in a WHERE condition, slice by slice of the source's rowids in
// their order. *affected (when given) counts the rows written. False with
// the database's words in *error.
bool insertInSlices(CADODataBase& db, const QString& source, const QString& insertSelect, const QVariantList& params,
                    int* affected, QString* error) {
  if (affected) *affected = 0;
  qint64 first = 0, last = -1;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT min(rowid), max(rowid) FROM %1").arg(source)))
      return *error = rs.GetLastError(), false;
    if (rs.IsEOF() || rs.GetFieldValue(0).isNull()) return true;
    first = rs.GetFieldValue(0).toLongLong();
    last = rs.GetFieldValue(1).toLongLong();
  }
  CADOCommand slice(&db, insertSelect + QStringLiteral(" AND b.rowid BETWEEN ? AND ? ORDER BY b.rowid"));
  if (!slice.IsValid()) return *error = slice.GetLastError(), false;
  for (qint64 from = first; from <= last; from += kRowsPerSlice) {
    slice.SetParameters(QVariantList(params) << from << std::min(last, from + kRowsPerSlice - 1));
    if (!slice.Execute()) return *error = slice.GetLastError(), false;
    if (affected) *affected += slice.GetRecordsAffected();
  }
  return true;
}

// Deletes the project's specimens whose test rows the caller has deleted
// already (every test table's rows of the project). The database's rule
// that takes a specimen's test rows with it would look for them in every
// test table, per specimen, for nothing: it is set aside for this one
// statement and put back as it was stored, inside the caller's
// transaction, so that no other connection ever sees the database without
// it. False with the database's words in *error.
bool deleteSpecimensAlone(CADODataBase& db, int project, QString* error) {
  const QString rule = QStringLiteral("ShiYang_chain_delete");
  QString ruleSql;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'trigger' AND name = ?"), {rule}))
      return *error = rs.GetLastError(), false;
    if (!rs.IsEOF()) ruleSql = rs.GetFieldValue(0).toString();
  }
  const bool ok = (ruleSql.isEmpty() || db.Execute(QStringLiteral("DROP TRIGGER main.") + rule)) &&
                  db.Execute(QStringLiteral("DELETE FROM main.ShiYang WHERE GCSY = ?"), {project}) &&
                  (ruleSql.isEmpty() || db.Execute(ruleSql));
  if (!ok) *error = db.GetLastError();
  return ok;
}

// A test table of the project that a restore does not bring, its rows set aside while the specimens are replaced.
struct KeptRows {
  QString table, aside;
};

// The schema spelling of a real table of the database, or empty.
QString realTable(CADODataBase& db, const QString& name) {
  if (name.trimmed().isEmpty()) return {};
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {name}) ||
      rs.IsEOF())
    return {};
  return rs.GetString(QStringLiteral("name"));
}

struct ColumnDef {
  QString name;
  QString type;
};

QList<ColumnDef> columnDefs(CADODataBase& db, const QString& table) {
  QList<ColumnDef> out;
  CADORecordset rs(&db);
  // A row's version and a specimen row's identity belong to the database it
  // is in: a backup or a copy starts its rows anew, and the database gives
  // each specimen it brings in an identity of its own.
  if (!rs.Open(QStringLiteral("SELECT name, type FROM pragma_table_info(?) "
                              "WHERE name <> ? COLLATE NOCASE AND NOT (? = 'ShiYang' COLLATE NOCASE AND name = 'SY_ID' COLLATE NOCASE)"),
               {table, QLatin1String(kRowVersionColumn), table}))
    return out;
  for (; !rs.IsEOF(); rs.MoveNext()) out << ColumnDef{rs.GetString(QStringLiteral("name")), rs.GetString(QStringLiteral("type"))};
  return out;
}

QStringList columnNames(CADODataBase& db, const QString& table) {
  QStringList out;
  for (const ColumnDef& c : columnDefs(db, table)) out << c.name;
  return out;
}

// The destination's columns that the source also has (same name, any
// case), in the destination's order, less `except`.
QStringList sharedColumns(const QStringList& destination, const QStringList& source, const QStringList& except = {}) {
  QStringList out;
  for (const QString& c : destination)
    if (source.contains(c, Qt::CaseInsensitive) && !except.contains(c, Qt::CaseInsensitive)) out << c;
  return out;
}

QString columnList(const QStringList& columns, const QString& prefix = {}) {
  QStringList quoted;
  for (const QString& c : columns) quoted << prefix + q(c);
  return quoted.join(QStringLiteral(", "));
}

// The backup's columns to copy, as a select list over `prefix`: the backup's
// value of each, but the open project's number and name (temp.import_project)
// in the columns that name the project.
QString importedValues(const QStringList& columns, const QString& prefix) {
  QStringList out;
  for (const QString& c : columns) {
    switch (projectrules::ProjectKeyOf(c)) {
      case projectrules::ProjectKey::Number: out << QStringLiteral("(SELECT GCBH FROM temp.import_project)"); break;
      case projectrules::ProjectKey::Name: out << QStringLiteral("(SELECT GCMC FROM temp.import_project)"); break;
      case projectrules::ProjectKey::None: out << prefix + q(c); break;
    }
  }
  return out.join(QStringLiteral(", "));
}

// A declared column type is kept when it is a plain type name.
QString safeType(const QString& type) {
  for (QChar c : type)
    if (!(c.isLetterOrNumber() || c == QLatin1Char(' ') || c == QLatin1Char('(') || c == QLatin1Char(')') ||
          c == QLatin1Char(',') || c == QLatin1Char('_')))
      return {};
  return type;
}

// Attaches a database file for the life of the object. A failed attach
// leaves the connection's last error as the attach gave it.
class Attachment {
 public:
  Attachment(CADODataBase& db, const QString& path, const QString& alias) : m_db(db), m_alias(alias) {
    if (isAttached()) m_db.Detach(alias);  // left over from an interrupted run
    m_ok = m_db.Attach(path, alias);
  }
  ~Attachment() {
    if (m_ok) m_db.Detach(m_alias);
  }
  bool ok() const { return m_ok; }

 private:
  bool isAttached() const {
    CADORecordset rs(&m_db);
    return rs.Open(QStringLiteral("SELECT name FROM pragma_database_list WHERE name = ?"), {m_alias}) && !rs.IsEOF();
  }

  CADODataBase& m_db;
  QString m_alias;
  bool m_ok = false;
};

// Runs statements and keeps the first failure, naming the table it concerned.
class Writer {
 public:
  explicit Writer(CADODataBase& db) : m_db(db) {}
  bool run(const QString& sql, const QVariantList& params = {}) {
    if (m_db.Execute(sql, params)) return true;
    m_error = m_db.GetLastError();
    return false;
  }
  QString error() const { return m_error; }

 private:
  CADODataBase& m_db;
  QString m_error;
};

class WaitWindow {
 public:
  explicit WaitWindow(const QString& text = {}) {
    ShowWaitDialog();
    if (!text.isEmpty()) SetWaitText(text);
  }
  ~WaitWindow() { CloseWaitDialog(); }
};

bool dbTypeAllowsBackups() { return g_nDbType == 0; }

// Opens a backup file on a connection of its own; false when it is no database.
bool openBackup(CADODataBase& backup, const QString& path) {
  if (!dbTypeAllowsBackups()) return false;
  return backup.Open(CADODataBase::ConnectionString(path));
}

// Why a backup file gives no connection: the settings' database type or
// what the database said of the file.
QString backupUnusable(const CADODataBase& backup, const QString& path) {
  if (!dbTypeAllowsBackups()) return QStringLiteral("设置文件中的数据库类型(dbinfo/dbtype)不是0,不能读备份文件.");
  return CADODataBase::DescribeError(backup.GetLastErrorCode(), backup.GetLastError(), path);
}

// The message the user is shown and, on a line of its own, why.
QString withReason(const QString& text, const QString& why) {
  return why.isEmpty() ? text : text + QLatin1Char('\n') + why;
}

// Why a table of a backup cannot be read: missing, or the database's words.
QString backupTableUnreadable(const QString& table, const QString& found, const QString& error) {
  if (found.isEmpty()) return QStringLiteral("备份库中没有数据表%1.").arg(table);
  return error;
}

int countRows(CADODataBase& db, const QString& sql, const QVariantList& params) {
  CADORecordset rs(&db);
  if (!rs.Open(sql, params) || rs.IsEOF()) return -1;
  return rs.GetFieldValue(0).toInt();
}

// The current configuration knows the table (a row of the set in DATATABLE).
bool configurationKnows(const QString& table, int indb) {
  CADORecordset rs(&formHost().ConfigDb());
  const QString sql = indb == 0
                          ? QStringLiteral("SELECT NAME FROM DATATABLE WHERE NAME = ? AND PZBZ = ? AND INDB = 0")
                          : QStringLiteral("SELECT NAME FROM DATATABLE WHERE NAME = ? AND PZBZ = ? AND INDB <> 0");
  return rs.Open(sql, {table, formHost().Project().configSet}) && !rs.IsEOF();
}

}  // namespace

// The rows a restore finds kept apart under the negative of the project's
// id, in the specimen table and the test tables, before it writes: it
// leaves every one of them where it is, recognises those that a row it
// brings repeats (the same backup restored again), and names the others
// as kept. Lives in a temporary table of the restore's transaction.
class ProjectMaintenance::KeptApartBefore {
 public:
  explicit KeptApartBefore(CADODataBase& db) : m_db(db) {}

  // Notes the rows kept apart under `apartId` in `tables` of the database.
  bool record(const QStringList& tables, qint64 apartId, QString* error) {
    if (!run(QStringLiteral("DROP TABLE IF EXISTS temp.restore_apart_before"), {}, error) ||
        !run(QStringLiteral("CREATE TEMP TABLE restore_apart_before (TBL TEXT, RID INTEGER, PRIMARY KEY (TBL, RID))"),
             {}, error))
      return false;
    for (const QString& t : tables)
      if (!run(QStringLiteral("INSERT INTO temp.restore_apart_before SELECT ?, rowid FROM main.%1 WHERE GCSY = ?")
                   .arg(q(t)),
               {t, apartId}, error))
        return false;
    m_tables = tables;
    m_apartId = apartId;
    return true;
  }

  // Forgets those of `table`'s noted rows that a row `b` of `source`
  // selected by `where` repeats in every one of `columns`: the restore
  // names that row as one of its own.
  bool forgetRepeated(const QString& name, const QString& source, const QString& where, const QVariantList& params,
                      const QStringList& columns, QString* error) {
    const auto found = std::find_if(m_tables.cbegin(), m_tables.cend(),
                                    [&](const QString& t) { return t.compare(name, Qt::CaseInsensitive) == 0; });
    if (found == m_tables.cend()) return true;
    const QString& table = *found;
    const QString repeated =
        QStringLiteral("EXISTS (SELECT 1 FROM %1 b WHERE (%2)%3)").arg(source, where, sameIn(columns));
    return run(QStringLiteral("DELETE FROM temp.restore_apart_before WHERE TBL = ? AND RID IN "
                              "(SELECT m.rowid FROM main.%1 m WHERE m.GCSY = ? AND %2)")
                   .arg(q(table), repeated),
               QVariantList{table, m_apartId} + params, error);
  }

  // The noted rows left, one line a table: "表【caption】:ZK5-5、ZK5-6".
  bool names(QStringList* lines, QString* error) {
    for (const QString& t : m_tables) {
      CADORecordset rs(&m_db);
      if (!rs.Open(QStringLiteral("SELECT DISTINCT ZKBH, SYBH FROM main.%1 WHERE rowid IN "
                                  "(SELECT RID FROM temp.restore_apart_before WHERE TBL = ?) ORDER BY 1, 2")
                       .arg(q(t)),
                   {t}))
        return *error = rs.GetLastError(), false;
      QStringList keys;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const QVariant zkbh = rs.GetFieldValue(0), sybh = rs.GetFieldValue(1);
        keys << (zkbh.isNull() ? QStringLiteral("(空)") : zkbh.toString()) + QLatin1Char('-') +
                    (sybh.isNull() ? QStringLiteral("(空)") : sybh.toString());
      }
      if (!keys.isEmpty())
        *lines << QStringLiteral("表【%1】:%2").arg(TableCaption(t), keys.join(QStringLiteral("、")));
    }
    return run(QStringLiteral("DROP TABLE temp.restore_apart_before"), {}, error);
  }

 private:
  bool run(const QString& sql, const QVariantList& params, QString* error) {
    if (m_db.Execute(sql, params)) return true;
    *error = m_db.GetLastError();
    return false;
  }

  CADODataBase& m_db;
  QStringList m_tables;
  qint64 m_apartId = 0;
};

// ======================================================================== set-up

void ProjectMaintenance::SetOpenProjectHandler(OpenProjectHandler handler) { openProjectHandler() = std::move(handler); }

ProjectMaintenance::ProjectMaintenance(QWidget* parent) : m_pParent(parent) {
  m_askOverwrite = [parent] {
    CDlgImportPrompt prompt(parent);
    return prompt.exec() == QDialog::Accepted;
  };
}

QString ProjectMaintenance::BackupTemplate() {
  const QString path = formHost().GetAppDir() + QLatin1Char('/') + projectrules::BackupTemplateName();
  QFileInfo info(path);
  if (info.isFile()) return path;
  if (info.exists()) return {};
  // A missing template is made afresh: an empty database with nothing in it.
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) return {};
  f.close();
  CADODataBase db;
  if (!db.Open(path) || !db.Execute(QStringLiteral("PRAGMA application_id = 1347634498; PRAGMA user_version = 0; VACUUM"))) {
    db.Close();
    QFile::remove(path);
    return {};
  }
  return path;
}

QString ProjectMaintenance::OpenProjectBackupFolder() {
  return formHost().GetAppDir() + QStringLiteral("/Output/") +
         projectrules::SafeFileNamePart(formHost().Project().number) + QStringLiteral("/备份库");
}

// ======================================================================== project backup

bool ProjectMaintenance::BackupOpenProject() {
  if (!formHost().Project().IsOpen()) return false;
  const QString folder = OpenProjectBackupFolder();
  if (!QDir().mkpath(folder)) {
    ui::messageBox(maintenancemsg::kNoOpenFolder, MB_OK, m_pParent);
    return false;
  }
  return BackupProjectsTo({ProjectRef{formHost().Project().id, formHost().Project().number, formHost().Project().name}},
                          folder);
}

bool ProjectMaintenance::BackupProjects(const QList<ProjectRef>& projects) {
  if (projects.isEmpty()) return false;
  const QString folder = ui::getExistingDirectory(m_pParent, maintenancemsg::kChooseFolder, formHost().GetAppDir() + QStringLiteral("/Output"));
  if (folder.isEmpty()) return false;
  return BackupProjectsTo(projects, folder);
}

bool ProjectMaintenance::BackupProjectsTo(const QList<ProjectRef>& projects, const QString& folder) {
  m_written.clear();
  if (projects.isEmpty()) return false;
  for (const ProjectRef& p : projects) {
    const QString target = QDir(folder).filePath(projectrules::ProjectBackupFileName(p.name, m_now()));
    if (QFileInfo::exists(target) &&
        ui::messageBox(maintenancemsg::kBackupExists, maintenancemsg::kCaption, MB_YESNO | MB_ICONEXCLAMATION, m_pParent) != IDYES)
      return false;
    if (BackupTemplate().isEmpty()) {
      ui::messageBox(maintenancemsg::kTemplateMissing, MB_OK, m_pParent);
      return false;
    }
    QString failure;
    bool copyFailed = false;
    if (!writeBackupFile(target, BackupKind::Project, p.id, &failure, &copyFailed)) {
      if (copyFailed) {
        // The guess of a full disk, then the file and what the system said of it.
        OutputMessage(maintenancemsg::kCopyFailed + QLatin1Char('\n') + failure);
      } else {
        OutputMessage(maintenancemsg::kBackupFailed.arg(QDir::toNativeSeparators(target), failure));
      }
      return false;
    }
    m_written << target;
    OutputMessage(maintenancemsg::kBackupDone.arg(QDir::toNativeSeparators(target)));
    if (!m_leftOut.isEmpty()) OutputMessage(maintenancemsg::kApartInBackup.arg(m_leftOut.join(QLatin1Char('\n'))));
  }
  return true;
}

// Fills a copy of the template beside the target and puts it in the
// target's place only when every table was copied; an existing backup of
// the same name stays untouched until then.
bool ProjectMaintenance::writeBackupFile(const QString& target, BackupKind kind, int projectId, QString* failure,
                                         bool* copyFailed) {
  failure->clear();
  *copyFailed = false;
  m_leftOut.clear();
  const QString partial = target + QStringLiteral(".part");
  QFile::remove(partial);
  {
    // The folder's own refusal (missing, no rights), then the template's,
    // then the copy's (a full disk): each named with its file, in words.
    auto refused = [&](const QString& file, int systemError, filefailure::Access access) {
      *failure = filefailure::Describe(file, systemError, access);
      *copyFailed = true;
      QFile::remove(partial);
      return false;
    };
    const int probe = ::open(QFile::encodeName(partial).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (probe < 0) return refused(target, errno, filefailure::Access::Write);
    ::close(probe);
    const QString templatePath = BackupTemplate();
    const int source = ::open(QFile::encodeName(templatePath).constData(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return refused(templatePath, errno, filefailure::Access::Read);
    ::close(source);
    std::error_code copyError;
    std::filesystem::copy_file(std::filesystem::path(QFile::encodeName(templatePath).toStdString()),
                               std::filesystem::path(QFile::encodeName(partial).toStdString()),
                               std::filesystem::copy_options::overwrite_existing, copyError);
    if (copyError) return refused(target, copyError.value(), filefailure::Access::Write);
  }
  QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);

  auto fail = [&](const QString& why) {
    *failure = why.isEmpty() ? QStringLiteral("?") : why;
    return false;
  };
  bool ok = [&] {
    CADODataBase backup;
    // It waits for another program's lock as long as the program's own connections do.
    backup.SetBusyTimeout(formHost().ProjectDb().GetBusyTimeout());
    if (!backup.Open(partial)) return fail(backup.GetLastError());
    // The template must be empty: whatever it held would pass for backed-up data.
    if (!backup.GetTableNames().isEmpty()) return fail(projectrules::BackupTemplateName());
    CADODataBase& project = formHost().ProjectDb();
    CADODataBase& config = formHost().ConfigDb();
    Attachment gc(backup, project.GetPath(), kProjectAlias);
    Attachment pz(backup, config.GetPath(), kConfigAlias);
    if (!gc.ok() || !pz.ok()) return fail(backup.GetLastError());

    // The tables: what the dictionary marks, then what every backup needs.
    struct Entry {
      QString name;
      int indb;
    };
    QList<Entry> entries;
    {
      CADORecordset rs(&config);
      const QString sql = kind == BackupKind::Project
                              ? QStringLiteral("SELECT NAME, INDB FROM DATATABLE WHERE PZBZ = ? AND HFSJYXJ > 0 ORDER BY HFSJYXJ, NAME")
                              : QStringLiteral("SELECT NAME, INDB FROM DATATABLE WHERE PZBZ = ? AND INDB = 1 ORDER BY HFSJYXJ, NAME");
      if (!rs.Open(sql, {formHost().Project().configSet})) return fail(QStringLiteral("DATATABLE"));
      for (; !rs.IsEOF(); rs.MoveNext()) entries << Entry{rs.GetString(QStringLiteral("NAME")), rs.GetInt(QStringLiteral("INDB"))};
    }
    if (kind == BackupKind::Project) entries << Entry{QStringLiteral("VERSION"), 0};
    entries << Entry{QStringLiteral("PZVERSION"), 1} << Entry{QStringLiteral("DATATABLE"), 1};

    WaitWindow wait;
    CADOTransaction tx(backup);
    if (!tx.IsOpen()) return fail(backup.GetLastError());
    QSet<QString> done;
    for (const Entry& e : entries) {
      const bool inProject = e.indb == 0;
      CADODataBase& source = inProject ? project : config;
      const QString table = realTable(source, e.name);
      if (table.isEmpty() || done.contains(table.toUpper())) continue;  // nothing there to keep
      done.insert(table.toUpper());
      SetWaitText(maintenancemsg::kBackingUp.arg(table));
      const bool whole = table.toUpper() == (inProject ? QStringLiteral("VERSION") : QStringLiteral("PZVERSION"));
      const QString key = inProject ? QStringLiteral("GCSY") : QStringLiteral("PZBZ");
      const QList<ColumnDef> defs = columnDefs(source, table);
      QStringList names, ddl;
      for (const ColumnDef& c : defs) {
        names << c.name;
        ddl << (q(c.name) + QLatin1Char(' ') + safeType(c.type)).trimmed();
      }
      if (defs.isEmpty() || (!whole && !names.contains(key, Qt::CaseInsensitive))) return fail(table);
      Writer w(backup);
      QString copy = QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1 b")
                         .arg(q(table), columnList(names), inProject ? kProjectAlias : kConfigAlias);
      QVariantList params;
      if (!whole && inProject && projectId > 0) {
        // The project's rows, and the rows kept apart under the negative of
        // its id because they break the chain: a backup is the user's one
        // safety copy and leaves nothing of the project out.
        copy += QStringLiteral(" WHERE b.") + q(key) + QStringLiteral(" IN (?, ?)");
        params << projectId << -projectId;
      } else if (!whole) {
        copy += QStringLiteral(" WHERE b.") + q(key) + QStringLiteral(" = ?");
        params << (inProject ? projectId : formHost().Project().configSet);
      }
      // Test rows without their specimen go into the backup as they are, and are named.
      if (inProject && labtest::IsSpecimenTestTable(table) &&
          names.contains(QStringLiteral("ZKBH"), Qt::CaseInsensitive) &&
          names.contains(QStringLiteral("SYBH"), Qt::CaseInsensitive)) {
        QString line, error;
        if (!rowsWithoutSpecimen(backup, table, kProjectAlias + QLatin1Char('.') + q(table),
                                 QStringLiteral("b.GCSY IN (?, ?)"), kProjectAlias + QStringLiteral(".ShiYang"),
                                 QStringLiteral("s.GCSY = b.GCSY"), {projectId, -projectId}, &line, &error))
          return fail(table + QStringLiteral(": ") + error);
        if (!line.isEmpty()) m_leftOut << line;
      }
      if (!w.run(QStringLiteral("CREATE TABLE main.%1 (%2)").arg(q(table), ddl.join(QStringLiteral(", ")))) ||
          !w.run(copy, params))
        return fail(table + QStringLiteral(": ") + w.error());
    }
    if (!tx.Commit()) return fail(backup.GetLastError());
    return true;
  }();
  if (ok) {
    if (m_beforeReplace) m_beforeReplace(partial, target);
    // One rename puts the new file in the old one's place: until it has,
    // the old backup stays whole, whatever ends the run; the folder is
    // synced after it, so that the new backup outlasts a power cut.
    ok = filefailure::PutInPlace(partial, target);
    if (!ok) *failure = filefailure::Describe(target, errno);
  }
  if (!ok) QFile::remove(partial);
  return ok;
}

// ======================================================================== project restore

bool ProjectMaintenance::RestoreProjects() {
  const QStringList files = ui::getOpenFileNames(m_pParent, maintenancemsg::kRestoreTitle,
                                                 formHost().GetAppDir() + QStringLiteral("/Output/PEDABak*.db"), maintenancemsg::kFilter);
  if (files.isEmpty()) return false;
  return RestoreProjectFiles(files);
}

bool ProjectMaintenance::RestoreProjectFiles(const QStringList& files) {
  ProjectRef last;
  bool any = false;
  bool result = true;
  QSet<QString> openProjectTables;  // restored into the open project (lower case)
  {
    WaitWindow wait;
    for (int i = 0; i < files.size(); ++i) {
      const QString& path = files[i];
      ProjectRef restored;
      bool stop = false;
      QString skipped;
      if (restoreOneFile(path, &restored, &stop, &skipped)) {
        last = restored;
        any = true;
        if (restored.id == formHost().Project().id)
          for (const QString& t : m_restoredTables) openProjectTables.insert(t.toLower());
      } else {
        OutputMessage(maintenancemsg::kRestoreSkipped.arg(QDir::toNativeSeparators(path), skipped.isEmpty() ? QStringLiteral("?") : skipped));
      }
      if (stop) {
        if (i + 1 < files.size()) OutputMessage(maintenancemsg::kSkipRest.arg(files.size() - i - 1));
        result = false;
        break;
      }
    }
  }
  if (!any) return result;
  if (last.id == formHost().Project().id) {
    // The open project stays open (opening it again would only say it is
    // open). Its restored rows are other rows than those the open forms
    // read: every form that shows them reads them again, so that nothing
    // typed afterwards goes to a row that is gone or is another specimen's.
    OutputMessage(maintenancemsg::kRestoredOpen.arg(last.name));
    if (hasFormHost() && !formHost().OpenForms().isEmpty()) {
      // A row being typed into a restored table is another row now: its edit is dropped, and said so.
      QStringList dropped;
      for (QWidget* w : formHost().OpenForms())
        if (auto* form = dynamic_cast<CPEDAFormView*>(w);
            form && form->HasPendingEdit() && form->ShowsAnyTable(openProjectTables))
          dropped << form->GetTitle();
      ProjectChange change;
      change.kind = ProjectChange::Restored;
      change.project = last.id;
      change.tables = openProjectTables.values();
      formHost().NotifyProjectChanged(change);
      OutputMessage(maintenancemsg::kFormsReread);
      for (const QString& title : dropped) OutputMessage(maintenancemsg::kEditDropped.arg(title));
    }
  } else if (openProjectHandler()) {
    openProjectHandler()(last.number, last.name, last.id);
  }
  return result;
}

// Restores one backup file in one transaction. False when nothing was
// restored; *stop asks the caller to end the run.
bool ProjectMaintenance::restoreOneFile(const QString& path, ProjectRef* restored, bool* stop, QString* skipped) {
  m_restoredTables.clear();
  m_leftOut.clear();
  m_notRestored.clear();
  m_specimensApart.clear();
  m_apartLeft.clear();
  CADODataBase backup;
  if (!openBackup(backup, path)) {
    const QString text = withReason(maintenancemsg::kNoConnection, backupUnusable(backup, path));
    ui::messageBox(text, MB_OK, m_pParent);
    *skipped = text;
    *stop = true;
    return false;
  }
  // The backup's project.
  const QString bakProjects = realTable(backup, QStringLiteral("GongCheng"));
  CADORecordset head(&backup);
  if (bakProjects.isEmpty() ||
      !head.Open(QStringLiteral("SELECT GCSY, GCBH, GC_GCMC FROM %1 ORDER BY rowid").arg(q(bakProjects)))) {
    const QString text =
        withReason(maintenancemsg::kSourceUnreadable,
                   backupTableUnreadable(QStringLiteral("GongCheng"), bakProjects, head.GetLastError()));
    ui::messageBox(text, MB_OK, m_pParent);
    *skipped = text;
    *stop = true;
    return false;
  }
  if (head.IsEOF()) {
    // Nothing to restore from this file; the others still are.
    *skipped = maintenancemsg::kSkipNoProject;
    return false;
  }
  const QVariant bakId = head.GetFieldValue(QStringLiteral("GCSY"));
  const QString number = head.GetString(QStringLiteral("GCBH"));
  const QString name = head.GetString(QStringLiteral("GC_GCMC"));

  // The backup's tables, read before anything is changed.
  struct Table {
    QString main, bak;
  };
  QList<Table> tables;
  {
    const QString dict = realTable(backup, QStringLiteral("DATATABLE"));
    CADORecordset rs(&backup);
    if (dict.isEmpty() ||
        !rs.Open(QStringLiteral("SELECT NAME FROM %1 WHERE PZBZ = ? AND INDB = 0 ORDER BY HFSJYXJ").arg(q(dict)),
                 {formHost().Project().configSet}) ||
        rs.IsEOF()) {
      *skipped = maintenancemsg::kSourceUnreadable + maintenancemsg::kSkipNoTableList;
      return false;
    }
    QSet<QString> seen;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString name = rs.GetString(QStringLiteral("NAME"));
      if (name.compare(QStringLiteral("VERSION"), Qt::CaseInsensitive) == 0 ||
          name.compare(QStringLiteral("GongCheng"), Qt::CaseInsensitive) == 0 || !configurationKnows(name, 0))
        continue;
      const QString mainTable = realTable(formHost().ProjectDb(), name);
      const QString bakTable = realTable(backup, name);
      if (mainTable.isEmpty() || bakTable.isEmpty() || seen.contains(mainTable.toUpper())) continue;
      seen.insert(mainTable.toUpper());
      tables << Table{mainTable, bakTable};
    }
    // The specimens come before their test rows, which the database refuses without them.
    std::stable_partition(tables.begin(), tables.end(), [](const Table& t) {
      return t.main.compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) == 0;
    });
  }

  CADODataBase& db = formHost().ProjectDb();
  int targetId = -1;
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT GCSY, GCBH, GC_GCMC FROM GongCheng WHERE GCBH = ?"), {number})) {
      ui::messageBox(maintenancemsg::kProjectTableUnreadable, MB_OK, m_pParent);
      *skipped = maintenancemsg::kProjectTableUnreadable;
      *stop = true;
      return false;
    }
    if (!rs.IsEOF()) targetId = rs.GetInt(QStringLiteral("GCSY"));
  }
  const bool replacing = targetId != -1;
  if (replacing && ui::messageBox(maintenancemsg::kRestoreExists.arg(name), maintenancemsg::kCaption,
                                  MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2, m_pParent) != IDYES) {
    *skipped = maintenancemsg::kSkipDeclined.arg(name);
    return false;
  }
  SetWaitText(maintenancemsg::kRestoreWait);

  Attachment attached(db, path, kBak);
  QString failedTable = QStringLiteral("GongCheng");
  QString error;
  KeptApartBefore apartBefore(db);
  bool ok = [&] {
    if (!attached.ok()) return false;
    // The backup's rows come in as they were stored: their results are
    // not worked out again here.
    CADOSettleSuspended asStored(db);
    CADOTransaction tx(db);
    if (!tx.IsOpen()) return false;
    Writer w(db);
    // The project row: the backup's values under the kept or a new id. A
    // kept project row is changed in place: a project that still holds
    // specimens is never deleted.
    const QStringList projectCols =
        sharedColumns(columnNames(db, QStringLiteral("GongCheng")), columnNames(backup, bakProjects), {QStringLiteral("GCSY")});
    const QString select = QStringLiteral("SELECT %1 FROM %2.%3 WHERE GCSY IS ? ORDER BY rowid LIMIT 1")
                               .arg(columnList(projectCols), kBak, q(bakProjects));
    QList<KeptRows> kept;
    if (targetId != -1) {
      // Test tables the backup does not bring keep their rows, although the
      // specimens they belong to are replaced (and take their test rows along).
      for (const QString& test : labtest::SpecimenTestTables()) {
        const QString table = realTable(db, test);
        if (table.isEmpty() ||
            std::any_of(tables.begin(), tables.end(), [&](const Table& t) { return t.main == table; }))
          continue;
        failedTable = table;
        const QString aside = QStringLiteral("restore_kept_%1").arg(kept.size());
        if (!w.run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(aside)) ||
            !w.run(QStringLiteral("CREATE TEMP TABLE %1 AS SELECT * FROM main.%2 WHERE GCSY = ?").arg(aside, q(table)),
                   {targetId}) ||
            !w.run(QStringLiteral("DELETE FROM main.%1 WHERE GCSY = ?").arg(q(table)), {targetId}))
          return error = w.error(), false;
        kept << KeptRows{table, aside};
      }
      failedTable = QStringLiteral("GongCheng");
      if (!projectCols.isEmpty() && !w.run(QStringLiteral("UPDATE main.GongCheng SET (%1) = (%2) WHERE GCSY = ?")
                                               .arg(columnList(projectCols), select),
                                           {bakId, targetId}))
        return error = w.error(), false;
    } else {
      if (!w.run(QStringLiteral("INSERT INTO main.GongCheng (%1) %2").arg(columnList(projectCols), select), {bakId}))
        return error = w.error(), false;
      targetId = static_cast<int>(db.GetLastInsertId());
    }
    // The rows kept apart under the negative of the id (by the upgrade or an
    // earlier restore) stay until the project is deleted, whatever the
    // backup holds; they are noted here to be told from the backup's.
    failedTable.clear();
    QStringList apartTables;
    for (const QString& name : QStringList{QStringLiteral("ShiYang")} + labtest::SpecimenTestTables()) {
      const QString table = realTable(db, name);
      const QStringList names = columnNames(db, table);
      if (!table.isEmpty() && !apartTables.contains(table) &&
          names.contains(QStringLiteral("GCSY"), Qt::CaseInsensitive) &&
          names.contains(QStringLiteral("ZKBH"), Qt::CaseInsensitive) &&
          names.contains(QStringLiteral("SYBH"), Qt::CaseInsensitive))
        apartTables << table;
    }
    if (!apartBefore.record(apartTables, -targetId, &error)) return false;
    // A replaced project loses its old rows of each table the backup
    // brings, the specimens last: their test rows are gone by then, so the
    // specimens' deletion finds none of them to take along.
    const auto restorable = [&](const Table& t) {
      return columnNames(db, t.main).contains(QStringLiteral("GCSY"), Qt::CaseInsensitive) &&
             columnNames(backup, t.bak).contains(QStringLiteral("GCSY"), Qt::CaseInsensitive);
    };
    for (auto t = tables.crbegin(); t != tables.crend(); ++t) {
      failedTable = t->main;
      if (!restorable(*t)) continue;
      const bool specimens = t->main.compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) == 0;
      if (specimens ? !deleteSpecimensAlone(db, targetId, &error)
                    : !w.run(QStringLiteral("DELETE FROM main.%1 WHERE GCSY = ?").arg(q(t->main)), {targetId}))
        return error.isEmpty() ? (error = w.error(), false) : false;
    }
    // The tables of the backup, in its order.
    for (const Table& t : tables) {
      failedTable = t.main;
      if (!restorable(t)) continue;
      SetWaitText(maintenancemsg::kRestoring.arg(t.main));
      const QStringList cols =
          sharedColumns(columnNames(db, t.main), columnNames(backup, t.bak), {QStringLiteral("GCSY")});
      const QString source = kBak + QLatin1Char('.') + q(t.bak);
      const QString into =
          cols.isEmpty() ? QStringLiteral("INSERT INTO main.%1 (GCSY) SELECT ? FROM %2 b WHERE ").arg(q(t.main), source)
                         : QStringLiteral("INSERT INTO main.%1 (GCSY, %2) SELECT ?, %3 FROM %4 b WHERE ")
                               .arg(q(t.main), columnList(cols), columnList(cols, QStringLiteral("b.")), source);
      if (t.main.compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) == 0) {
        if (!restoreSpecimens(db, source, into, cols, bakId, targetId, apartBefore, &error)) return false;
        continue;
      }
      const bool chained = labtest::IsSpecimenTestTable(t.main) &&
                           cols.contains(QStringLiteral("ZKBH"), Qt::CaseInsensitive) &&
                           cols.contains(QStringLiteral("SYBH"), Qt::CaseInsensitive);
      if (!chained) {
        if (!insertInSlices(db, source, into + QStringLiteral("b.GCSY IS ?"), {targetId, bakId}, nullptr, &error))
          return false;
        continue;
      }
      // A test row whose specimen the restored project has comes back into
      // it; the others (and those the backup kept apart) are kept apart
      // again and named. Rows the database keeps apart already stay beside
      // them: a row of the backup that one of them repeats in every column
      // (the same backup restored again) is that row, not made twice.
      const QString hasSpecimen = specimenOfRowExists(QStringLiteral("main.ShiYang"), QStringLiteral("s.GCSY = ?"));
      if (!insertInSlices(db, source, into + QStringLiteral("b.GCSY IS ? AND ") + hasSpecimen,
                          {targetId, bakId, targetId}, nullptr, &error))
        return false;
      const QString apart = QStringLiteral("(b.GCSY = ? OR (b.GCSY IS ? AND NOT %1))").arg(hasSpecimen);
      const QVariantList apartParams{-bakId.toLongLong(), bakId, targetId};
      QString line;
      if (!rowsWithoutSpecimen(db, t.main, source, apart, QStringLiteral("main.ShiYang"), QStringLiteral("0"),
                               apartParams, &line, &error))
        return false;
      if (line.isEmpty()) continue;
      if (!apartBefore.forgetRepeated(t.main, source, apart, apartParams, cols, &error)) return false;
      const QString fresh = apart + QStringLiteral(" AND NOT ") + repeatedIn(t.main, cols);
      const QVariantList freshParams = apartParams + QVariantList{-targetId};
      const int rows =
          countRows(db, QStringLiteral("SELECT count(*) FROM %1 b WHERE %2").arg(source, fresh), freshParams);
      int placed = 0;
      const QString apartInto =
          QString(into).replace(QStringLiteral("INSERT INTO"), QStringLiteral("INSERT OR IGNORE INTO"));
      if (!insertInSlices(db, source, apartInto + fresh, QVariantList{-targetId} + freshParams, &placed, &error))
        return false;
      m_leftOut << line;
      if (rows > placed) m_notRestored << QStringLiteral("表【%1】:%2").arg(TableCaption(t.main)).arg(rows - placed);
    }
    // The rows set aside come back to their specimens, or are kept apart.
    for (const KeptRows& k : kept) {
      failedTable = k.table;
      QStringList others = columnNames(db, k.table);
      others.removeAll(QStringLiteral("GCSY"));
      const QString hasSpecimen =
          specimenOfRowExists(QStringLiteral("main.ShiYang"), QStringLiteral("s.GCSY = b.GCSY"));
      const QString aside = QStringLiteral("temp.") + k.aside;
      if (!w.run(QStringLiteral("INSERT INTO main.%1 (GCSY, %2) SELECT GCSY, %2 FROM %3 b WHERE %4")
                     .arg(q(k.table), columnList(others), aside, hasSpecimen)))
        return error = w.error(), false;
      QString line;
      if (!rowsWithoutSpecimen(db, k.table, aside, QStringLiteral("1"), QStringLiteral("main.ShiYang"),
                               QStringLiteral("s.GCSY = b.GCSY"), {}, &line, &error))
        return false;
      if (!line.isEmpty()) {
        m_leftOut << line;
        const int rows =
            countRows(db, QStringLiteral("SELECT count(*) FROM %1 b WHERE NOT %2").arg(aside, hasSpecimen), {});
        if (!w.run(QStringLiteral("INSERT OR IGNORE INTO main.%1 (GCSY, %2) SELECT -GCSY, %2 FROM %3 b WHERE NOT %4")
                       .arg(q(k.table), columnList(others), aside, hasSpecimen)))
          return error = w.error(), false;
        if (rows > db.GetRecordsAffected())
          m_notRestored << QStringLiteral("表【%1】:%2").arg(TableCaption(k.table)).arg(rows - db.GetRecordsAffected());
      }
      if (!w.run(QStringLiteral("DROP TABLE IF EXISTS %1").arg(aside))) return error = w.error(), false;
    }
    // The marks of the technician's summary values belong to the summary
    // they mark: a backup that replaces the summary without them (made
    // before they were kept) leaves its summary's marks unknown, not those
    // of the summary it replaced.
    const auto restoredTable = [&tables](const char* name) {
      return std::any_of(tables.begin(), tables.end(), [name](const Table& t) {
        return t.main.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
      });
    };
    if (restoredTable("ShiYangHZ") && !restoredTable("ShiYangHZXG") &&
        !realTable(db, QStringLiteral("ShiYangHZXG")).isEmpty()) {
      failedTable = QStringLiteral("ShiYangHZXG");
      if (!w.run(QStringLiteral("DELETE FROM main.ShiYangHZXG WHERE GCSY = ?"), {targetId}))
        return error = w.error(), false;
    }
    failedTable.clear();
    if (!apartBefore.names(&m_apartLeft, &error)) return false;
    if (!tx.Commit()) return error = db.GetLastError(), false;
    return true;
  }();
  if (!ok) {
    if (error.isEmpty()) error = db.GetLastError();
    const QString text =
        maintenancemsg::kRestoreFailed.arg(name, failedTable.isEmpty() ? error : QStringLiteral("表【%1】: %2").arg(TableCaption(failedTable), error));
    ui::messageBox(text, MB_OK, m_pParent);
    *skipped = text;
    *stop = true;
    return false;
  }
  *restored = ProjectRef{targetId, number, name};
  for (const Table& t : tables) m_restoredTables << t.main;
  m_restoredTables << QStringLiteral("GongCheng");
  OutputMessage((replacing ? maintenancemsg::kRestoredReplaced : maintenancemsg::kRestoredNew)
                    .arg(name, number, QDir::toNativeSeparators(path)));
  if (!m_leftOut.isEmpty()) OutputMessage(maintenancemsg::kApartInRestore.arg(m_leftOut.join(QLatin1Char('\n'))));
  if (!m_notRestored.isEmpty()) OutputMessage(maintenancemsg::kNotRestored.arg(m_notRestored.join(QLatin1Char('\n'))));
  if (!m_specimensApart.isEmpty())
    OutputMessage(maintenancemsg::kSpecimensApartInRestore.arg(name, m_specimensApart.join(QLatin1Char('\n'))));
  if (!m_apartLeft.isEmpty())
    OutputMessage(maintenancemsg::kApartLeftInRestore.arg(name, m_apartLeft.join(QLatin1Char('\n'))));
  followRestoredProject(bakId.toInt(), targetId);
  return true;
}

// The backup's specimens: a row whose key an earlier row of the backup
// holds (a backup made before a project held one specimen per key) is kept
// apart under the negative of the project's id, as the upgrade keeps such a
// row, and so are the rows the backup held apart; the test rows of the key
// belong to the row that stays. A row kept apart that the database already
// keeps apart as it is (the same backup restored again) is not made twice.
// `into` is the copy statement up to its WHERE, its first value the project
// id. Each specimen kept apart is named in m_specimensApart.
bool ProjectMaintenance::restoreSpecimens(CADODataBase& db, const QString& source, const QString& into,
                                          const QStringList& cols, const QVariant& bakId, int targetId,
                                          KeptApartBefore& apartBefore, QString* error) {
  // The later rows of each key, found once (not row by row: a backup has no
  // index). A backup's specimen table without the key's columns has none.
  Writer w(db);
  const bool keyed = cols.contains(QStringLiteral("ZKBH"), Qt::CaseInsensitive) &&
                     cols.contains(QStringLiteral("SYBH"), Qt::CaseInsensitive);
  if (!w.run(QStringLiteral("DROP TABLE IF EXISTS temp.restore_twins")) ||
      !w.run(QStringLiteral("CREATE TEMP TABLE restore_twins (RID INTEGER PRIMARY KEY)")) ||
      (keyed &&
       !w.run(QStringLiteral("INSERT INTO temp.restore_twins SELECT b.rowid FROM %1 b WHERE b.GCSY IS ? AND "
                             "b.ZKBH IS NOT NULL AND b.SYBH IS NOT NULL AND b.rowid NOT IN (SELECT min(f.rowid) FROM "
                             "%1 f WHERE f.GCSY IS ? GROUP BY f.ZKBH COLLATE NOCASE, f.SYBH COLLATE NOCASE)")
                  .arg(source),
              {bakId, bakId})))
    return *error = w.error(), false;
  const QString laterTwin = QStringLiteral("b.rowid IN (SELECT RID FROM temp.restore_twins)");
  if (!insertInSlices(db, source, into + QStringLiteral("b.GCSY IS ? AND NOT ") + laterTwin, {targetId, bakId}, nullptr,
                      error))
    return false;
  const qint64 apartId = -bakId.toLongLong();
  const struct {
    QString where;
    QVariantList params;
    const QString& what;
  } kinds[] = {{QStringLiteral("b.GCSY IS ? AND ") + laterTwin, {bakId}, maintenancemsg::kTwinInBackup},
               {QStringLiteral("b.GCSY = ?"), {apartId}, maintenancemsg::kApartInBackupFile}};
  const QString notKeptYet = QStringLiteral("NOT ") + repeatedIn(QStringLiteral("ShiYang"), cols);
  const QString caption = TableCaption(QStringLiteral("ShiYang"));
  for (const auto& k : kinds) {
    CADORecordset rs(&db);
    const QString key = keyed ? QStringLiteral("b.ZKBH, b.SYBH") : QStringLiteral("'', ''");
    if (!rs.Open(QStringLiteral("SELECT %3, count(*) FROM %1 b WHERE %2 GROUP BY 1, 2 ORDER BY min(b.rowid)")
                     .arg(source, k.where, key),
                 k.params))
      return *error = rs.GetLastError(), false;
    for (; !rs.IsEOF(); rs.MoveNext())
      m_specimensApart << maintenancemsg::kSpecimenApartLine.arg(rs.GetFieldValue(0).toString(),
                                                                 rs.GetFieldValue(1).toString(), k.what, caption)
                              .arg(rs.GetFieldValue(2).toInt());
    rs.Close();
    if (!apartBefore.forgetRepeated(QStringLiteral("ShiYang"), source, k.where, k.params, cols, error)) return false;
    if (!insertInSlices(db, source, into + k.where + QStringLiteral(" AND ") + notKeptYet,
                        QVariantList{-targetId} + k.params + QVariantList{-targetId}, nullptr, error))
      return false;
  }
  if (!w.run(QStringLiteral("DROP TABLE temp.restore_twins"))) return *error = w.error(), false;
  return true;
}

// A project deleted and restored comes back under a new id; the recent list
// still holding its old id (which no project has now) follows it.
void ProjectMaintenance::followRestoredProject(int oldId, int newId) {
  const QString ini = formHost().GetIniFile();
  if (oldId <= 0 || oldId == newId || ini.isEmpty()) return;
  {
    CADORecordset rs(&formHost().ProjectDb());
    if (!rs.Open(QStringLiteral("SELECT 1 FROM GongCheng WHERE GCSY = ?"), {oldId}) || !rs.IsEOF()) return;
  }
  for (int i = 0; i < 4; ++i) {
    const QString key = QStringLiteral("PROJECT%1").arg(i);
    const QString v = profile::getString(QStringLiteral("OPEN"), key, QString(), ini);
    if (v.isEmpty()) break;
    if (v.trimmed() == QString::number(oldId)) profile::writeString(QStringLiteral("OPEN"), key, QString::number(newId), ini);
  }
}

// ======================================================================== configuration

void ProjectMaintenance::BackupConfig() {
  const QString path =
      ui::getSaveFileName(m_pParent, maintenancemsg::kConfigBackupTitle,
                          formHost().GetAppDir() + QLatin1Char('/') + projectrules::ConfigBackupFileName(m_now()), maintenancemsg::kFilter);
  if (path.isEmpty()) return;
  BackupConfigTo(path);
}

bool ProjectMaintenance::BackupConfigTo(const QString& path) {
  if (QFileInfo::exists(path) &&
      ui::messageBox(maintenancemsg::kConfigBackupExists, maintenancemsg::kCaption, MB_YESNO | MB_ICONEXCLAMATION, m_pParent) != IDYES)
    return false;
  if (BackupTemplate().isEmpty()) {
    ui::messageBox(maintenancemsg::kConfigTemplateMissing, MB_OK, m_pParent);
    return false;
  }
  QString failure;
  bool copyFailed = false;
  if (!writeBackupFile(path, BackupKind::Config, -1, &failure, &copyFailed)) {
    OutputMessage(maintenancemsg::kConfigBackupFailed.arg(QDir::toNativeSeparators(path), failure));
    return false;
  }
  OutputMessage(maintenancemsg::kConfigBackupDone.arg(QDir::toNativeSeparators(path)));
  return true;
}

void ProjectMaintenance::RestoreConfigCommand() {
  if (formHost().Project().IsOpen() &&
      ui::messageBox(maintenancemsg::kBackupBeforeConfigRestore, maintenancemsg::kCaption, MB_YESNO | MB_ICONEXCLAMATION, m_pParent) == IDYES)
    BackupOpenProject();
  RestoreConfig();
}

void ProjectMaintenance::RestoreConfig() {
  const QString path = ui::getOpenFileName(m_pParent, maintenancemsg::kConfigRestoreTitle,
                                           formHost().GetAppDir() + QStringLiteral("/Output/PEDABak*.db"), maintenancemsg::kFilter);
  if (path.isEmpty()) return;
  if (ui::messageBox(maintenancemsg::kConfigRestoreQuestion, maintenancemsg::kCaptionAttention, MB_YESNO | MB_ICONEXCLAMATION, m_pParent) != IDYES) return;
  RestoreConfigFrom(path);
}

bool ProjectMaintenance::RestoreConfigFrom(const QString& path) {
  CADODataBase backup;
  if (!openBackup(backup, path)) {
    ui::messageBox(withReason(maintenancemsg::kNoConnection, backupUnusable(backup, path)), MB_OK, m_pParent);
    return false;
  }
  WaitWindow wait(maintenancemsg::kConfigRestoreWait);

  // The backup's configuration tables of this set, before anything changes.
  struct Table {
    QString main, bak;
    QStringList columns;
  };
  QList<Table> tables;
  CADODataBase& db = formHost().ConfigDb();
  {
    const QString dict = realTable(backup, QStringLiteral("DATATABLE"));
    CADORecordset rs(&backup);
    if (dict.isEmpty() ||
        !rs.Open(QStringLiteral("SELECT NAME FROM %1 WHERE PZBZ = ? AND INDB = 1 ORDER BY HFSJYXJ").arg(q(dict)),
                 {formHost().Project().configSet})) {
      CloseWaitDialog();
      ui::messageBox(withReason(maintenancemsg::kSourceUnreadable,
                                backupTableUnreadable(QStringLiteral("DATATABLE"), dict, rs.GetLastError())),
                     MB_OK, m_pParent);
      return false;
    }
    QStringList names;
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString name = rs.GetString(QStringLiteral("NAME"));
      if (!projectrules::IsNeverRestoredConfig(name)) names << name;
    }
    if (names.isEmpty()) {
      CloseWaitDialog();
      ui::messageBox(maintenancemsg::kOtherStandard, MB_OK, m_pParent);
      return false;
    }
    QSet<QString> seen;
    for (const QString& name : names) {
      if (!configurationKnows(name, 1)) continue;
      const QString mainTable = realTable(db, name);
      const QString bakTable = realTable(backup, name);
      if (mainTable.isEmpty() || bakTable.isEmpty() || seen.contains(mainTable.toUpper())) continue;
      const QStringList mainCols = columnNames(db, mainTable);
      const QStringList bakCols = columnNames(backup, bakTable);
      if (!mainCols.contains(QStringLiteral("PZBZ"), Qt::CaseInsensitive) || !bakCols.contains(QStringLiteral("PZBZ"), Qt::CaseInsensitive))
        continue;
      // An empty table of the backup leaves the current rows alone.
      if (countRows(backup, QStringLiteral("SELECT count(*) FROM %1 WHERE PZBZ = ?").arg(q(bakTable)),
                    {formHost().Project().configSet}) <= 0)
        continue;
      seen.insert(mainTable.toUpper());
      tables << Table{mainTable, bakTable, sharedColumns(mainCols, bakCols)};
    }
  }

  Attachment attached(db, path, kBak);
  QString failedTable, error;
  const bool ok = [&] {
    if (!attached.ok()) return error = db.GetLastError(), false;
    CADOTransaction tx(db);
    if (!tx.IsOpen()) return error = db.GetLastError(), false;
    Writer w(db);
    for (const Table& t : tables) {
      failedTable = t.main;
      SetWaitText(maintenancemsg::kRestoring.arg(t.main));
      if (!w.run(QStringLiteral("DELETE FROM main.%1 WHERE PZBZ = ?").arg(q(t.main)),
                 {formHost().Project().configSet}) ||
          !w.run(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%4 WHERE PZBZ = ? ORDER BY rowid")
                     .arg(q(t.main), columnList(t.columns), kBak, q(t.bak)),
                 {formHost().Project().configSet}))
        return error = w.error(), false;
    }
    failedTable.clear();
    if (!tx.Commit()) return error = db.GetLastError(), false;
    return true;
  }();
  CloseWaitDialog();
  if (!ok) {
    ui::messageBox(maintenancemsg::kConfigRestoreFailed.arg(failedTable.isEmpty() ? error : failedTable + QStringLiteral(": ") + error), MB_OK,
                   m_pParent);
    return false;
  }
  OutputMessage(maintenancemsg::kConfigRestored);
  // Open grids of the restored tables show their old rows, which are gone:
  // they read the restored ones (a grid with a row being typed does so when
  // the row is done).
  QSet<QString> restored;
  for (const Table& t : tables) restored.insert(t.main.toLower());
  if (!restored.isEmpty() && hasFormHost())
    for (QWidget* w : formHost().OpenForms())
      if (auto* form = dynamic_cast<IFormView*>(w)) form->OnTablesStored(restored);
  return true;
}

// ======================================================================== import

void ProjectMaintenance::ImportProjects() {
  if (!formHost().Project().IsOpen()) return;
  const QString path = ui::getOpenFileName(m_pParent, maintenancemsg::kImportTitle,
                                           formHost().GetAppDir() + QStringLiteral("/Output/PEDABak*.db"), maintenancemsg::kFilter);
  if (path.isEmpty()) return;
  ImportFrom(path);
}

bool ProjectMaintenance::ImportFrom(const QString& path) {
  if (!formHost().Project().IsOpen()) return false;
  CADODataBase backup;
  if (!openBackup(backup, path)) {
    ui::messageBox(withReason(maintenancemsg::kNoConnection, backupUnusable(backup, path)), MB_OK, m_pParent);
    return false;
  }
  if (realTable(backup, QStringLiteral("ShiYang")).isEmpty()) {
    ui::messageBox(withReason(maintenancemsg::kSourceUnreadable,
                              backupTableUnreadable(QStringLiteral("ShiYang"), QString(), QString())),
                   MB_OK, m_pParent);
    return false;
  }
  const bool overwrite = m_askOverwrite && m_askOverwrite();
  QString failure;
  ImportCounts counts;
  bool ok;
  {
    WaitWindow wait(maintenancemsg::kImportWait);
    ok = importInto(backup, path, overwrite, &failure, &counts);
  }
  if (!ok) {
    ui::messageBox(maintenancemsg::kImportFailed.arg(failure), MB_OK, m_pParent);
    return false;
  }
  OutputMessage(maintenancemsg::kImported.arg(QDir::toNativeSeparators(path), counts.name, counts.number)
                    .arg(counts.newSpecimens)
                    .arg(counts.mergedSpecimens)
                    .arg(counts.rows)
                    .arg(counts.tables));
  if (!m_leftOut.isEmpty()) OutputMessage(maintenancemsg::kLeftOutOfImport.arg(m_leftOut.join(QLatin1Char('\n'))));
  for (const auto& [specimen, result] : counts.worked) OutputMessage(maintenancemsg::kWorkedOut.arg(specimen, result));
  if (hasFormHost()) {
    ProjectChange change;
    change.kind = ProjectChange::Imported;
    change.project = formHost().Project().id;
    formHost().NotifyProjectChanged(change);
  }
  return true;
}

// The merge, in one transaction on the project database with the backup
// attached. Specimens are matched by borehole and specimen number (case
// blind, as the key text "ZKBH-SYBH" always was).
bool ProjectMaintenance::importInto(CADODataBase& backup, const QString& path, bool overwrite, QString* failure,
                                    ImportCounts* counts) {
  *counts = {};
  m_leftOut.clear();
  CADODataBase& db = formHost().ProjectDb();
  const int id = formHost().Project().id;
  const QString bakSpecimens = realTable(backup, QStringLiteral("ShiYang"));
  const QStringList mainSpecimenCols = columnNames(db, QStringLiteral("ShiYang"));
  const QStringList bakSpecimenCols = columnNames(backup, bakSpecimens);
  const QStringList key = {QStringLiteral("ZKBH"), QStringLiteral("SYBH")};
  for (const QString& k : key)
    if (!bakSpecimenCols.contains(k, Qt::CaseInsensitive)) return *failure = QStringLiteral("ShiYang"), false;

  // The backup's test tables, checked against the current configuration
  // and both schemas before anything is written.
  struct Table {
    QString main, bak;
    QStringList flags, columns;
  };
  QList<Table> tables;
  struct Fill {
    QString main, bak;
    QStringList keys, columns;
  };
  QList<Fill> fills;
  {
    const QString dict = realTable(backup, QStringLiteral("DATATABLE"));
    CADORecordset rs(&backup);
    if (!dict.isEmpty() &&
        rs.Open(QStringLiteral("SELECT NAME FROM %1 WHERE PZBZ = ? AND INDB = 0 AND HFSJYXJ > 0 ORDER BY HFSJYXJ").arg(q(dict)),
                {formHost().Project().configSet})) {
      QSet<QString> seen;
      for (; !rs.IsEOF(); rs.MoveNext()) {
        const QString name = rs.GetString(QStringLiteral("NAME"));
        if (projectrules::IsNeverImported(name) || !configurationKnows(name, 0)) continue;
        const QString mainTable = realTable(db, name);
        const QString bakTable = realTable(backup, name);
        if (mainTable.isEmpty() || bakTable.isEmpty() || seen.contains(mainTable.toUpper())) continue;
        const QStringList flags = projectrules::ImportFlagGroup(mainTable);
        const QStringList mainCols = columnNames(db, mainTable);
        const QStringList bakCols = columnNames(backup, bakTable);
        if (flags.isEmpty()) {
          // A table that follows no test flag only fills in: the rows of
          // specimens (or boreholes, or the project) that the open project
          // has none of come; what it has stays, whatever the answer.
          if (!mainCols.contains(QStringLiteral("GCSY"), Qt::CaseInsensitive)) continue;
          QStringList keys;
          for (const QString& c : {QStringLiteral("ZKBH"), QStringLiteral("SYBH")})
            if (mainCols.contains(c, Qt::CaseInsensitive) && bakCols.contains(c, Qt::CaseInsensitive)) keys << c;
          if (keys == QStringList{QStringLiteral("SYBH")}) continue;  // a specimen number means nothing without its borehole
          seen.insert(mainTable.toUpper());
          fills << Fill{mainTable, bakTable, keys, sharedColumns(mainCols, bakCols, {QStringLiteral("GCSY")})};
          continue;
        }
        bool keyed = true;
        for (const QString& c : {QStringLiteral("GCSY"), QStringLiteral("ZKBH"), QStringLiteral("SYBH")})
          keyed = keyed && mainCols.contains(c, Qt::CaseInsensitive) && (c == QLatin1String("GCSY") || bakCols.contains(c, Qt::CaseInsensitive));
        if (!keyed) continue;
        seen.insert(mainTable.toUpper());
        tables << Table{mainTable, bakTable, flags, sharedColumns(mainCols, bakCols, {QStringLiteral("GCSY")})};
      }
    }
  }

  Attachment attached(db, path, kBak);
  if (!attached.ok()) return *failure = db.GetLastError(), false;
  // A merge is not a restore: what comes from the other file meets what
  // the open project holds (a moisture result under a ring that took
  // another), so every result resting on a row it writes or deletes is
  // worked out in its transaction, and the pane names each.
  storedresults::Recorder worked;
  CADOTransaction tx(db);
  if (!tx.IsOpen()) return *failure = db.GetLastError(), false;
  Writer w(db);
  QString current = QStringLiteral("ShiYang");
  auto failed = [&] {
    *failure = current + QStringLiteral(": ") + w.error();
    return false;
  };
  const QString bs = kBak + QLatin1Char('.') + q(bakSpecimens);
  // A specimen is known by both its numbers; a row lacking either cannot be
  // matched (it would come anew on every import) and stays behind.
  const QString keyed = QStringLiteral("trim(ifnull(ZKBH, '')) <> '' AND trim(ifnull(SYBH, '')) <> ''");
  const int unkeyed = countRows(db, QStringLiteral("SELECT count(*) FROM %1 WHERE NOT (%2)").arg(bs, keyed), {});

  // Work tables, keyed without case and indexed, so that every match below
  // is a look-up rather than a pass over the other side:
  //   import_flags: the flag key lists of both sides (the open project's
  //                 taken before the merge);
  //   import_first: the first backup row of each key;
  //   import_keys, import_bkeys: keys of a test table's rows (open project,
  //                 backup rows the backup's flags bring).
  const QString nocase = QStringLiteral("TEXT COLLATE NOCASE");
  const QStringList workTables = {QStringLiteral("import_flags"), QStringLiteral("import_first"),
                                  QStringLiteral("import_keys"), QStringLiteral("import_bkeys"),
                                  QStringLiteral("import_project")};
  for (const QString& table : workTables)
    if (!w.run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table))) return failed();
  if (!w.run(
          QStringLiteral("CREATE TEMP TABLE import_flags (SIDE INTEGER, FLAG TEXT, ZKBH %1, SYBH %1)").arg(nocase)) ||
      !w.run(QStringLiteral(
                 "CREATE TEMP TABLE import_first (RID INTEGER PRIMARY KEY, ZKBH %1, SYBH %1, NEW INTEGER DEFAULT 0, "
                 "UNIQUE (ZKBH, SYBH))")
                 .arg(nocase)) ||
      !w.run(
          QStringLiteral("CREATE TEMP TABLE import_keys (ZKBH %1, SYBH %1, PRIMARY KEY (ZKBH, SYBH))").arg(nocase)) ||
      !w.run(
          QStringLiteral("CREATE TEMP TABLE import_bkeys (ZKBH %1, SYBH %1, PRIMARY KEY (ZKBH, SYBH))").arg(nocase)) ||
      // The open project's number and name, for the rows that repeat them.
      !w.run(QStringLiteral("CREATE TEMP TABLE import_project (GCBH TEXT, GCMC TEXT)")) ||
      !w.run(QStringLiteral("INSERT INTO temp.import_project SELECT GCBH, GC_GCMC FROM main.GongCheng WHERE GCSY = ?"),
             {id}))
    return failed();
  {
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT GCBH, GCMC FROM temp.import_project")) || rs.IsEOF()) {
      *failure = QStringLiteral("GongCheng: ") +
                 (rs.IsOpen() ? QStringLiteral("当前工程(GCSY=%1)不在工程表中").arg(id) : rs.GetLastError());
      return false;
    }
    counts->number = rs.GetString(QStringLiteral("GCBH"));
    counts->name = rs.GetString(QStringLiteral("GCMC"));
  }
  const QStringList& allFlags = projectrules::TestFlagColumns();
  // Which flags each side sets at all (one pass), then the keys of those.
  auto setFlags = [&](const QStringList& columns, const QString& from, const QVariantList& params, QStringList* out) {
    QStringList present, probes;
    for (const QString& f : allFlags)
      if (columns.contains(f, Qt::CaseInsensitive)) {
        present << f;
        probes << QStringLiteral("max(%1 = -1)").arg(q(f));
      }
    if (present.isEmpty()) return true;
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT %1 FROM %2").arg(probes.join(QStringLiteral(", ")), from), params)) {
      *failure = current + QStringLiteral(": ") + rs.GetLastError();
      return false;
    }
    for (int i = 0; i < present.size(); ++i)
      if (!rs.IsEOF() && rs.GetFieldValue(i).toInt() == 1) *out << present[i];
    return true;
  };
  QStringList openFlags, bakFlags;
  if (!setFlags(mainSpecimenCols, QStringLiteral("main.ShiYang WHERE GCSY = ?"), {id}, &openFlags) ||
      !setFlags(bakSpecimenCols, bs + QStringLiteral(" WHERE ") + keyed, {}, &bakFlags))
    return false;
  for (const QString& f : openFlags)
    if (!w.run(QStringLiteral("INSERT INTO temp.import_flags SELECT 0, ?, ZKBH, SYBH FROM main.ShiYang WHERE GCSY = ? AND %1 = -1").arg(q(f)),
               {f, id}))
      return failed();
  for (const QString& f : bakFlags)
    if (!w.run(QStringLiteral("INSERT INTO temp.import_flags SELECT 1, ?, ZKBH, SYBH FROM %1 WHERE %2 = -1 AND %3").arg(bs, q(f), keyed), {f}))
      return failed();
  if (!w.run(QStringLiteral("CREATE INDEX temp.import_flags_key ON import_flags (SIDE, FLAG, ZKBH, SYBH)")) ||
      // In row order, so that the first row of a key stays and the others are ignored.
      !w.run(QStringLiteral("INSERT OR IGNORE INTO temp.import_first (RID, ZKBH, SYBH) SELECT rowid, ZKBH, SYBH FROM %1 WHERE %2 "
                            "ORDER BY rowid")
                 .arg(bs, keyed)))
    return failed();
  SetWaitText(maintenancemsg::kImporting.arg(QStringLiteral("ShiYang")));

  // Specimens in both: the open project's row gains the backup's set flags
  // and its sort columns; when the backup holds a key more than once, its
  // first row gives the sort columns and any of its rows a flag.
  const QString first = QStringLiteral("(SELECT f.RID FROM temp.import_first f WHERE f.ZKBH = p.ZKBH AND f.SYBH = p.SYBH)");
  for (const QString& c : {QStringLiteral("ZKH"), QStringLiteral("ZKV")}) {
    if (!mainSpecimenCols.contains(c, Qt::CaseInsensitive) || !bakSpecimenCols.contains(c, Qt::CaseInsensitive)) continue;
    if (!w.run(QStringLiteral("UPDATE main.ShiYang AS p SET %1 = (SELECT b.%1 FROM %2 b WHERE b.rowid = %3) "
                              "WHERE p.GCSY = ? AND %3 IS NOT NULL")
                   .arg(q(c), bs, first),
               {id}))
      return failed();
  }
  for (const QString& f : bakFlags) {
    if (!mainSpecimenCols.contains(f, Qt::CaseInsensitive)) continue;
    if (!w.run(QStringLiteral("UPDATE main.ShiYang AS p SET %1 = -1 WHERE p.GCSY = ? AND EXISTS (SELECT 1 FROM temp.import_flags k "
                              "WHERE k.SIDE = 1 AND k.FLAG = ? AND k.ZKBH = p.ZKBH AND k.SYBH = p.SYBH)")
                   .arg(q(f)),
               {id, f}))
      return failed();
  }
  // Specimens only in the backup come whole, once per key. They are marked
  // first, so that the copy reads no table it writes (and needs no sort).
  {
    const QStringList cols = sharedColumns(mainSpecimenCols, bakSpecimenCols, {QStringLiteral("GCSY")});
    QString why;  // the copy's failure
    if (!w.run(QStringLiteral("UPDATE temp.import_first SET NEW = 1 WHERE NOT EXISTS (SELECT 1 FROM main.ShiYang p "
                              "WHERE p.GCSY = ? AND p.ZKBH = import_first.ZKBH AND p.SYBH = import_first.SYBH)"),
               {id}) ||
        !insertInSlices(
            db, bs,
            QStringLiteral(
                "INSERT INTO main.ShiYang (GCSY, %1) SELECT ?, %2 FROM %3 b JOIN temp.import_first f ON f.RID = b.rowid "
                "WHERE f.NEW = 1")
                .arg(columnList(cols), importedValues(cols, QStringLiteral("b.")), bs),
            {id}, &counts->newSpecimens, &why))
      return *failure = current + QStringLiteral(": ") + (why.isEmpty() ? w.error() : why), false;
    counts->mergedSpecimens =
        std::max(0, countRows(db, QStringLiteral("SELECT count(*) FROM temp.import_first WHERE NEW = 0"), {}));
  }

  // Test tables.
  for (const Table& t : tables) {
    current = t.main;
    SetWaitText(maintenancemsg::kImporting.arg(t.main));
    QStringList marks;
    QVariantList flagParams;
    for (const QString& f : t.flags) {
      marks << QStringLiteral("?");
      flagParams << f;
    }
    const QString inGroup = QStringLiteral("k.FLAG IN (%1)").arg(marks.join(QLatin1Char(',')));
    const QString mt = QStringLiteral("main.") + q(t.main);
    const QString bt = kBak + QLatin1Char('.') + q(t.bak);
    const QString outer = q(t.main);
    // The backup's rows of a specimen its specimen table lacks have no flag
    // to bring them: they are named. The backup's specimens are looked up
    // among their keys in import_first (indexed): the backup file has no
    // index, and a look-up there would read all its specimens per row.
    if (labtest::IsSpecimenTestTable(t.main)) {
      QString line, error;
      if (!rowsWithoutSpecimen(db, t.main, bt, QStringLiteral("1"), QStringLiteral("temp.import_first"),
                               kBackupProjectRow, {}, &line, &error))
        return *failure = current + QStringLiteral(": ") + error, false;
      if (!line.isEmpty()) m_leftOut << line;
    }
    // Rows of open-project specimens that lack the table's flag go.
    if (!w.run(QStringLiteral("DELETE FROM %1 WHERE GCSY = ? AND ZKBH IS NOT NULL AND SYBH IS NOT NULL AND NOT EXISTS "
                              "(SELECT 1 FROM temp.import_flags k WHERE k.SIDE = 0 AND %2 AND k.ZKBH = %3.ZKBH AND k.SYBH = %3.SYBH)")
                   .arg(mt, inGroup, outer),
               QVariantList{id} + flagParams))
      return failed();
    // The keys of the backup's rows that its flags bring.
    if (!w.run(QStringLiteral("DELETE FROM temp.import_bkeys")) ||
        !w.run(
            QStringLiteral(
                "INSERT OR IGNORE INTO temp.import_bkeys SELECT b.ZKBH, b.SYBH FROM %1 b WHERE b.GCSY > 0 AND EXISTS "
                "(SELECT 1 FROM temp.import_flags k WHERE k.SIDE = 1 AND %2 AND k.ZKBH = b.ZKBH AND k.SYBH = b.SYBH)")
                .arg(bt, inGroup),
            flagParams))
      return failed();
    // With overwriting, the open project's rows of specimens whose flagged
    // rows the backup brings give way to them.
    if (overwrite &&
        !w.run(QStringLiteral("DELETE FROM %1 WHERE GCSY = ? AND EXISTS (SELECT 1 FROM temp.import_bkeys n "
                              "WHERE n.ZKBH = %2.ZKBH AND n.SYBH = %2.SYBH)")
                   .arg(mt, outer),
               {id}))
      return failed();
    // Specimens that still have rows keep them; the others get the backup's.
    if (!w.run(QStringLiteral("DELETE FROM temp.import_keys")) ||
        !w.run(QStringLiteral("INSERT OR IGNORE INTO temp.import_keys SELECT ZKBH, SYBH FROM %1 WHERE GCSY = ?").arg(mt), {id}))
      return failed();
    const QString cols = columnList(t.columns);
    const QString bcols = importedValues(t.columns, QStringLiteral("b."));
    const QString insert =
        QStringLiteral(
            "INSERT INTO %1 (GCSY%2) SELECT ?%3 FROM %4 b WHERE b.GCSY > 0 AND EXISTS (SELECT 1 FROM temp.import_bkeys n WHERE "
            "n.ZKBH = b.ZKBH AND n.SYBH = b.SYBH) AND NOT EXISTS (SELECT 1 FROM temp.import_keys e "
            "WHERE e.ZKBH = b.ZKBH AND e.SYBH = b.SYBH)")
            .arg(mt, cols.isEmpty() ? QString() : QStringLiteral(", ") + cols,
                 bcols.isEmpty() ? QString() : QStringLiteral(", ") + bcols, bt);
    int written = 0;
    QString error;
    if (!insertInSlices(db, bt, insert, {id}, &written, &error))
      return *failure = current + QStringLiteral(": ") + error, false;
    if (written > 0) {
      counts->rows += written;
      ++counts->tables;
    }
  }

  // Tables that follow no flag fill in what the open project lacks.
  for (const Fill& f : fills) {
    current = f.main;
    SetWaitText(maintenancemsg::kImporting.arg(f.main));
    const QString mt = QStringLiteral("main.") + q(f.main);
    const QString bt = kBak + QLatin1Char('.') + q(f.bak);
    QStringList present, match;
    for (const QString& k : f.keys) {
      present << QStringLiteral("trim(ifnull(b.%1, '')) <> ''").arg(q(k));
      match << QStringLiteral("e.%1 = b.%1").arg(q(k));
    }
    QString where = QStringLiteral("NOT EXISTS (SELECT 1 FROM %1 e WHERE e.GCSY = ?%2)")
                        .arg(mt, match.isEmpty() ? QString() : QStringLiteral(" AND ") + match.join(QStringLiteral(" AND ")));
    if (!present.isEmpty()) where = present.join(QStringLiteral(" AND ")) + QStringLiteral(" AND ") + where;
    const QString cols = columnList(f.columns);
    const QString bcols = importedValues(f.columns, QStringLiteral("b."));
    // A table of the project as a whole takes one row, the backup's first.
    const QString insert = QStringLiteral("INSERT INTO %1 (GCSY%2) SELECT ?%3 FROM %4 b WHERE %5 ORDER BY b.rowid%6")
                               .arg(mt, cols.isEmpty() ? QString() : QStringLiteral(", ") + cols,
                                    bcols.isEmpty() ? QString() : QStringLiteral(", ") + bcols, bt, where,
                                    f.keys.isEmpty() ? QStringLiteral(" LIMIT 1") : QString());
    if (!w.run(insert, {id, id})) return failed();
    if (db.GetRecordsAffected() > 0) {
      counts->rows += db.GetRecordsAffected();
      ++counts->tables;
    }
  }

  // Hydrometer and pipette exclude each other: the method the backup brought gives way.
  current = QStringLiteral("ShiYang");
  if (mainSpecimenCols.contains(QStringLiteral("SY_MDJ"), Qt::CaseInsensitive) &&
      mainSpecimenCols.contains(QStringLiteral("SY_YYG"), Qt::CaseInsensitive)) {
    const QString fromBackup = QStringLiteral(
        "EXISTS (SELECT 1 FROM temp.import_flags k WHERE k.SIDE = 1 AND k.FLAG = '%1' AND k.ZKBH = ShiYang.ZKBH AND k.SYBH = ShiYang.SYBH)");
    if (!w.run(QStringLiteral("UPDATE main.ShiYang SET SY_MDJ = 0 WHERE GCSY = ? AND SY_MDJ = -1 AND SY_YYG = -1 AND ") +
                   fromBackup.arg(QStringLiteral("SY_MDJ")),
               {id}) ||
        !w.run(QStringLiteral("UPDATE main.ShiYang SET SY_YYG = 0 WHERE GCSY = ? AND SY_MDJ = -1 AND SY_YYG = -1 AND ") +
                   fromBackup.arg(QStringLiteral("SY_YYG")),
               {id}))
      return failed();
  }
  for (const QString& table : workTables) w.run(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table));
  if (!tx.Commit()) return *failure = db.GetLastError(), false;
  for (const storedresults::Recorder::Entry& e : worked.Settled()) {
    const QPair<QString, QString> line{e.key.borehole + QLatin1Char('-') + e.key.specimen, e.rule};
    if (!counts->worked.contains(line)) counts->worked << line;
  }
  if (unkeyed > 0) OutputMessage(maintenancemsg::kUnkeyedSkipped.arg(unkeyed));
  return true;
}

// ======================================================================== delete and sort order

bool ProjectMaintenance::DeleteProject(int projectId, const QString& number) {
  CADODataBase& db = formHost().ProjectDb();
  const bool ok = [&] {
    // Nothing of a project deleted is worked out again.
    CADOSettleSuspended deleting(db);
    CADOTransaction tx(db);
    if (!tx.IsOpen()) return false;
    Writer w(db);
    // The test rows first, then the specimens, the project last: the
    // database refuses to delete a project that still holds specimens.
    // The rows kept apart under the negative of its id go with it.
    QStringList ordered;
    for (const QString& table : db.GetTableNames())
      if (columnNames(db, table).contains(QStringLiteral("GCSY"), Qt::CaseInsensitive)) ordered << table;
    const auto rank = [](const QString& t) {
      if (t.compare(QLatin1String("GongCheng"), Qt::CaseInsensitive) == 0) return 2;
      return t.compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) == 0 ? 1 : 0;
    };
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&](const QString& a, const QString& b) { return rank(a) < rank(b); });
    for (const QString& table : ordered)
      if (!w.run(QStringLiteral("DELETE FROM main.%1 WHERE GCSY IN (?, ?)").arg(q(table)), {projectId, -projectId}))
        return false;
    return tx.Commit();
  }();
  if (!ok) ui::messageBox(maintenancemsg::kDeleteFailed.arg(number.isEmpty() ? QString::number(projectId) : number));
  return ok;
}

bool ProjectMaintenance::ApplySpecimenOrder(int choice) {
  const QString keyColumn = choice == 0 ? QStringLiteral("SNBH") : QStringLiteral("ZKBH");
  CADODataBase& config = formHost().ConfigDb();
  CADODataBase& project = formHost().ProjectDb();
  // The sort field and the sort columns change in one transaction of the
  // project connection with the configuration database attached: when
  // either side is busy or fails, neither changes.
  // A database that refuses (another program's lock, a read-only file) is
  // named for what it is, not taken for a missing table.
  auto failed = [&project](const QString& message, CADOTransaction* tx = nullptr) {
    if (tx) tx->Rollback();  // first: a lock is then named by the file another program holds
    OutputMessage(CADODataBase::IsRefusalCode(project.GetLastErrorCode())
                      ? maintenancemsg::kOrderUnchanged.arg(project.GetLastError())
                      : message);
    return false;
  };
  Attachment pz(project, config.GetPath(), kConfigAlias);
  if (!pz.ok()) return failed(maintenancemsg::kNoDataTable);
  CADOTransaction tx(project);
  if (!tx.IsOpen() || !project.Execute(QStringLiteral("UPDATE %1.DATATABLE SET FIELDS_BCF = ? WHERE NAME = 'shiyang' AND PZBZ = ?").arg(kConfigAlias),
                                   {keyColumn, formHost().Project().configSet}))
    return failed(maintenancemsg::kNoDataTable, &tx);
  CADORecordset rs(&project);
  if (!rs.Open(QStringLiteral("SELECT rowid AS RID, %1 AS SORTKEY FROM main.ShiYang").arg(keyColumn)))
    return failed(maintenancemsg::kNoSpecimenTable, &tx);
  CADOCommand update(&project, QStringLiteral("UPDATE main.ShiYang SET ZKH = ?, ZKV = ? WHERE rowid = ?"));
  if (!update.IsValid()) return failed(maintenancemsg::kNoSpecimenTable, &tx);
  for (; !rs.IsEOF(); rs.MoveNext()) {
    QString prefix;
    const int number = SplitTrailingNumber(rs.GetString(QStringLiteral("SORTKEY")), &prefix);
    update.SetParameters({prefix, number, rs.GetFieldValue(QStringLiteral("RID"))});
    if (!update.Execute()) return failed(maintenancemsg::kNoSpecimenTable, &tx);
  }
  rs.Close();
  if (!tx.Commit()) return failed(maintenancemsg::kNoDataTable);
  return true;
}
