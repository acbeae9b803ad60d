#include "mero/summary/SummaryImport.h"

#include <QHash>
#include <QSet>
#include <QStringDecoder>
#include <QVariant>
#include <QVariantList>

#include "common/BoreholeNumber.h"
#include "common/LabTests.h"
#include "common/SpecimenFlags.h"
#include "mero/core/CTableModel.h"
#include "mero/core/MeroGlobals.h"
#include "common/SummaryEdits.h"
#include "mero/summary/SummaryWriteBack.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"

const QString kImportDuplicateQuestion = QStringLiteral("当前工程里已存在相同名称的土样");

QString ImportDuplicateQuestion(const SpecimenList& existing, const QStringList& kinds) {
  constexpr int kListed = 5;
  QStringList names;
  for (int i = 0; i < existing.size() && i < kListed; ++i)
    names << existing[i].zkbh + QLatin1Char('-') + existing[i].sybh;
  if (existing.size() > kListed) names << QStringLiteral("……");
  const QString data = kinds.isEmpty() ? QStringLiteral("这些土样还没有试验数据")
                                       : QStringLiteral("将删除它们的%1试验数据").arg(kinds.join(QStringLiteral("、")));
  return kImportDuplicateQuestion +
         QStringLiteral(
             "%1个:%2\n删除这些土样及其所有的试验数据吗？(%3)\n\n"
             "'是'删除后导入，'否'保留这些土样及其试验数据、只导入汇总表数据，'取消'不导入。")
             .arg(existing.size())
             .arg(names.join(QStringLiteral("、")), data);
}
const QString kImportReplaceQuestion = QStringLiteral(
    "导入将删除本工程汇总表中已有的%1个土样的数据(包括以前入库的修改),\n换成文件或剪贴板中的%2行数据!\n\n"
    "确定导入吗? '是'导入，'否'不导入");
const QString kImportNoData = QStringLiteral("文件或剪贴板中没有数据(第一行是空行)!\n没有导入任何数据,工程的汇总表没有改变!");
const QString kImportDone = QStringLiteral("外部数据导入成功!\n现在您可以用这些数据生成Orvane勘察标准接口数据!");

namespace {

// What could not be stored of a line: the specimen, a value, the line's rows.
// The specimen's earlier rows could not be reached for replacing.
QString specimenUnreadable(const ImportRow& row) {
  return QStringLiteral("打开土样表%1-%2时发生错误,\n\n当读到文件或剪贴板的第%3行时.")
      .arg(row.zkbh, row.sybh)
      .arg(row.line);
}
QString specimenRefused(const ImportRow& row) {
  return QStringLiteral("土样%1-%2入试样表时发生错误,可能有重复的试样.").arg(row.zkbh, row.sybh);
}
// The consolidation part of the summary (ShiYangHZ2) cannot be written.
const QString kConsolidationUnreadable = QStringLiteral("打开汇总表(固结)记录集发生错误!\n");
QString cellRefused(const ImportRow& row, int cell) {
  return QStringLiteral("土样%1-%2入库时发生错误,可能数据类型不正确,\n\n错误发生在文件或剪贴板的第%3行第%4列.")
      .arg(row.zkbh, row.sybh)
      .arg(row.line)
      .arg(cell + 1);
}
QString lineRefused(const ImportRow& row) {
  return QStringLiteral("土样%1-%2入库时发生错误,可能数据类型不正确,\n\n错误发生在文件或剪贴板的第%3行.").arg(row.zkbh, row.sybh).arg(row.line);
}

// Characters a Chinese laboratory's data hold beyond ASCII: ideographs, CJK
// punctuation and full-width forms, and the symbols of units and captions.
bool chineseChar(char16_t u) {
  return (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0x3400 && u <= 0x4DBF) || (u >= 0xF900 && u <= 0xFAFF) ||
         (u >= 0x3000 && u <= 0x303F) || (u >= 0xFF00 && u <= 0xFFEF) || (u >= 0x2000 && u <= 0x22FF) ||
         (u >= 0x2460 && u <= 0x24FF) || (u >= 0x00A0 && u <= 0x00BF) || u == 0x00D7 || u == 0x00F7 ||
         (u >= 0x0391 && u <= 0x03A9) || (u >= 0x03B1 && u <= 0x03C9);
}
// The share of a text's characters beyond ASCII that are such characters; 1 without any.
double chineseShare(const QString& text) {
  int beyond = 0, chinese = 0;
  for (QChar c : text) {
    if (c.unicode() < 0x80) continue;
    ++beyond;
    if (chineseChar(c.unicode())) ++chinese;
  }
  return beyond == 0 ? 1.0 : static_cast<double>(chinese) / beyond;
}

// Columns that every line must fill but that are not stored.
bool notStored(const QString& key) {
  return key.compare(QLatin1String("KHYH"), Qt::CaseInsensitive) == 0 || key.compare(QLatin1String("SYSD"), Qt::CaseInsensitive) == 0;
}

// The specimen as the database compares it.
QString keyOf(const QString& zkbh, const QString& sybh) { return NoCaseSpecimenKey(zkbh, sybh); }

}  // namespace

QString ImportTestName(labtest::LabTest test) {
  using labtest::LabTest;
  static const struct {
    LabTest test;
    const char* kind;
  } kKinds[] = {{LabTest::Moisture, "含水率"},
                {LabTest::FineMoisture, "细粒土含水率"},
                {LabTest::Density, "密度"},
                {LabTest::SpecificGravity, "比重"},
                {LabTest::ParticleSize, "颗粒分析"},
                {LabTest::Limits, "界限含水率"},
                {LabTest::RelativeDensity, "相对密度"},
                {LabTest::Consolidation, "固结"},
                {LabTest::DirectShear, "直剪"},
                {LabTest::Triaxial, "三轴"},
                {LabTest::Compaction, "击实"},
                {LabTest::Unconfined, "无侧限抗压"},
                {LabTest::Collapse, "湿陷"},
                {LabTest::Organic, "有机质"},
                {LabTest::Expansive, "膨胀"},
                {LabTest::Permeability, "渗透"},
                {LabTest::RockStrength, "岩石单轴抗压"}};
  for (const auto& k : kKinds)
    if (k.test == test) return QString::fromUtf8(k.kind);
  return {};
}

namespace {

// The kinds of test data the specimens hold, as the technician names them:
// a test counts when its summary or determination tables have rows of them.
QStringList importTestKindsOf(CADODataBase& db, int projectId, const SpecimenList& specimens) {
  QSet<QString> keys;
  for (const SpecimenKey& s : specimens) keys.insert(keyOf(s.zkbh, s.sybh));
  QStringList kinds;
  for (const labtest::Test& test : labtest::Tests()) {
    QStringList tables{test.summaryTable};
    for (const QString& t : test.recordTables)
      if (!tables.contains(t)) tables << t;
    // One read of each table, however many specimens are asked about.
    bool any = false;
    for (const QString& t : tables) {
      if (any || db.CanonicalTableName(t).isEmpty()) continue;  // a test this installation has no table of
      CADORecordset rs(&db);
      if (!rs.Open(QStringLiteral("SELECT DISTINCT ZKBH, SYBH FROM %1 WHERE GCSY = ?").arg(sqlIdentifier(t)),
                   {projectId}))
        continue;
      for (; !rs.IsEOF() && !any; rs.MoveNext())
        any = keys.contains(keyOf(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString()));
    }
    if (any) kinds << ImportTestName(test.id);
  }
  return kinds;
}

// A failed read or write of the import as the user reads it: a lock is named as a lock.
QString importFailure(const CADODataBase& db, const QString& text) {
  return CADODataBase::IsLockCode(db.GetLastErrorCode()) ? SummaryLockedText(db, QStringLiteral("没有导入任何数据"))
                                                         : text;
}

// A table's name as the schema spells it (empty: no such table), its
// columns and their declared types (true for a numeric column). False with
// the message when the schema cannot be read.
bool tableColumns(CADODataBase& db, const QString& table, QString* canonical, QStringList* fields,
                  QHash<QString, bool>* numeric, QString* message) {
  canonical->clear();
  fields->clear();
  numeric->clear();
  CADORecordset rs(&db);
  const auto failed = [&] {
    *message = importFailure(db, QStringLiteral("打开汇总表%1出错!\n").arg(table) + rs.GetLastError());
    return false;
  };
  if (!rs.Open(
          QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table','view') AND name = ? COLLATE NOCASE"),
          {table}))
    return failed();
  if (rs.IsEOF()) return true;
  *canonical = rs.GetFieldValue(0).toString();
  if (!rs.Open(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {*canonical})) return failed();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString type = rs.GetFieldValue(1).toString().toUpper();
    const bool number = type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ||
                        type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")) ||
                        type.contains(QLatin1String("NUM"));
    *fields << rs.GetFieldValue(0).toString();
    numeric->insert(rs.GetFieldValue(0).toString().toUpper(), number);
  }
  return true;
}

// Adds a column to a plan once; a later cell of the same column wins.
void addColumn(ImportTablePlan* plan, const QString& column, int cell, bool numeric) {
  const qsizetype at = plan->columns.indexOf(column);
  if (at > 0) {
    plan->cells[at - 1] = cell;
    return;
  }
  plan->columns << column;
  plan->cells << cell;
  plan->numeric << numeric;
}

}  // namespace

bool PlanImport(CADODataBase& db, const ImportLayout& layout, ImportPlan* plan, QString* message) {
  *plan = ImportPlan();
  ImportTablePlan* hz = &plan->summary;
  ImportTablePlan* hz2 = &plan->consolidation;
  const QString tables[2] = {QStringLiteral("ShiYangHZ"), QStringLiteral("ShiYangHZ2")};
  ImportTablePlan* plans[2] = {hz, hz2};
  QStringList fields[2];
  QHash<QString, bool> types[2];
  for (int t = 0; t < 2; ++t) {
    // A schema that cannot be read (another program's lock) is no missing table.
    if (!tableColumns(db, tables[t], &plans[t]->table, &fields[t], &types[t], message)) return false;
    if (plans[t]->table.isEmpty()) {
      *message = QStringLiteral("数据库中没有汇总表%1!").arg(tables[t]);
      return false;
    }
    plans[t]->columns = QStringList{QStringLiteral("GCSY")};
  }
  auto field = [&](int t, const QString& key) {
    for (const QString& f : fields[t])
      if (f.compare(key, Qt::CaseInsensitive) == 0) return f;
    return QString();
  };
  for (int i = 0; i < layout.fields.size(); ++i) {
    const ImportField& f = layout.fields[i];
    if (notStored(f.key) || (f.source != 0 && f.source != 1)) continue;
    const QString column = field(f.source, f.key);
    if (column.isEmpty() || column.compare(QLatin1String("GCSY"), Qt::CaseInsensitive) == 0) {
      *message = QStringLiteral("模板中的【%1】列不是汇总表%2的字段!\n请修改或更换模板文件!").arg(f.key, tables[f.source]);
      return false;
    }
    int cell = i;
    if (i == layout.zkbh) cell = -1;
    if (i == layout.sybh) cell = -2;
    addColumn(plans[f.source], column, cell, types[f.source].value(column.toUpper()));
  }
  // Both rows carry the specimen's key, whatever the template says of its columns.
  const bool second = hz2->columns.size() > 1;
  for (int t = 0; t < (second ? 2 : 1); ++t) {
    addColumn(plans[t], field(t, QStringLiteral("ZKBH")), -1, false);
    addColumn(plans[t], field(t, QStringLiteral("SYBH")), -2, false);
  }
  if (!second) hz2->columns.clear();
  for (ImportTablePlan* p : plans) {
    if (p->columns.isEmpty()) continue;
    QStringList names, marks;
    for (const QString& c : p->columns) names << sqlIdentifier(c), marks << QStringLiteral("?");
    p->sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(sqlIdentifier(p->table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
  }
  return true;
}

namespace {

// The values of a plan's insert for one row; cells a numeric column cannot
// take stay empty and are reported.
QVariantList valuesOf(const ImportTablePlan& plan, int projectId, const ImportRow& row, QStringList* problems) {
  QVariantList values{projectId};
  for (int c = 0; c < plan.cells.size(); ++c) {
    const int cell = plan.cells[c];
    const QString text = cell == -1 ? row.zkbh : cell == -2 ? row.sybh : row.cells.value(cell);
    // An empty cell is a value the other program did not give.
    if (text.isEmpty()) {
      values << QVariant();
      continue;
    }
    if (!plan.numeric[c] || cell < 0) {
      values << text;
      continue;
    }
    double d = 0.0;
    if (text::parseNumber(text, &d) && text::isFiniteNumber(d)) {
      values << d;
    } else {
      values << QVariant();
      *problems << cellRefused(row, cell);
    }
  }
  return values;
}

}  // namespace

bool ImportLayoutOfTemplate(const CTableModel& model, ImportLayout* layout, QString* message) {
  *layout = ImportLayout();
  struct Required {
    const char* key;
    const char* message;
  };
  const Required required[] = {
      {"ZKBH", "模板中缺少【钻孔编号】列!\n请修改或更换模板文件!"},
      {"SYBH", "模板中缺少【土样编号】列!\n请修改或更换模板文件!"},
      {"SYDSD", "模板中缺少【试样顶深度】列!\n请修改或更换模板文件!"},
  };
  int columns[3] = {-1, -1, -1};
  for (int r = 0; r < 3; ++r) {
    bool ok = false;
    const int c = model.m_columnNumbers.value(QLatin1String(required[r].key)).toInt(&ok);
    const CTableColumn* col = ok ? model.Column(c) : nullptr;
    if (!col || col->m_nKept == 0) {
      *message = QString::fromUtf8(required[r].message);
      return false;
    }
    columns[r] = c;
  }
  for (int c = 1; c <= model.m_nColumns; ++c) {
    const CTableColumn* col = model.Column(c);
    if (!col || col->m_nKept == 0) continue;
    const QString head = col->m_strKey.left(3).toUpper();
    if (col->m_nSourceTable == 0 && (head == QLatin1String("JAV") || head == QLatin1String("JES"))) {
      *message = QStringLiteral("当前使用的模板已经过时,请重新生成土工试验汇总表模板");
      return false;
    }
    layout->fields.append({col->m_strKey, col->m_nSourceTable});
    const int at = static_cast<int>(layout->fields.size()) - 1;
    if (c == columns[0]) layout->zkbh = at;
    if (c == columns[1]) layout->sybh = at;
    if (c == columns[2]) layout->sydsd = at;
    if (col->m_strKey == QLatin1String("SNBH")) layout->snbh = at;
  }
  return true;
}

QString DecodeImportData(const QByteArray& bytes) {
  if (bytes.startsWith("\xFF\xFE")) return QStringDecoder(QStringDecoder::Utf16LE).decode(bytes.mid(2));
  if (bytes.startsWith("\xFE\xFF")) return QStringDecoder(QStringDecoder::Utf16BE).decode(bytes.mid(2));
  if (bytes.startsWith("\xEF\xBB\xBF")) return QString::fromUtf8(bytes.mid(3));
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  if (utf8.hasError()) return text::fromGbk(bytes);
  // Short GBK texts are often valid UTF-8 too ("细砂" reads as "ϸɰ"): the
  // reading whose characters are Chinese wins.
  const double share = chineseShare(text);
  if (share >= 0.5) return text;
  bool lossy = false;
  const QString gbk = text::fromGbk(bytes, &lossy);
  return !lossy && chineseShare(gbk) > share ? gbk : text;
}

bool ReadImportRows(const ImportLayout& layout, const QString& text, QVector<ImportRow>* rows, QString* message) {
  rows->clear();
  const QStringList lines = text.split(QLatin1Char('\n'));
  for (int n = 0; n < lines.size(); ++n) {
    QString line = lines[n];
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    ImportRow row;
    row.line = n + 1;
    // Every tab separates two cells: the empty cells of a spreadsheet row stay in their places.
    bool empty = true;
    for (const QString& cell : line.split(QLatin1Char('\t'))) {
      row.cells << cell.trimmed();
      empty = empty && row.cells.last().isEmpty();
    }
    // The data end at the first empty line.
    if (empty) break;
    if (row.cells.size() != layout.fields.size()) {
      *message = QStringLiteral("错误发生在 %1 行；数据列数【%2】与模板列数【%3】不相等,请调整模板或数据!\n使模板格式与数据相对应!")
                     .arg(row.line)
                     .arg(row.cells.size())
                     .arg(layout.fields.size());
      return false;
    }
    row.zkbh = row.cells.value(layout.zkbh);
    row.sybh = row.cells.value(layout.sybh);
    const QString depth = row.cells.value(layout.sydsd);
    if (layout.snbh >= 0) row.snbh = row.cells.value(layout.snbh);
    if (row.zkbh.isEmpty() || row.sybh.isEmpty() || depth.isEmpty()) {
      *message = QStringLiteral("第 【%1】行数据中的钻孔编号或试样编号或取样顶深度为空!请检查!").arg(row.line);
      return false;
    }
    if (!text::parseNumber(depth, &row.depth) || !text::isFiniteNumber(row.depth)) {
      *message = QStringLiteral("第 【%1】行数据中的取样顶深度【%2】不是数字!请检查!").arg(row.line).arg(depth);
      return false;
    }
    rows->append(row);
  }
  // No data is no reason to empty the project's summary.
  if (rows->isEmpty()) {
    *message = kImportNoData;
    return false;
  }
  return true;
}

bool ImportSummaryRows(CADODataBase& db, int projectId, const ImportPlan& plan, const QVector<ImportRow>& rows, const ImportHooks& hooks,
                       ImportOutcome* out) {
  *out = ImportOutcome();
  const ImportTablePlan& hz = plan.summary;
  const ImportTablePlan& hz2 = plan.consolidation;
  if (hz.sql.isEmpty()) {
    out->message = QStringLiteral("打开汇总表记录集发生错误!");
    return false;
  }

  // A specimen given twice: the later line replaces the earlier one in its place.
  QVector<ImportRow> unique;
  QHash<QString, int> seen;
  for (const ImportRow& r : rows) {
    const QString k = keyOf(r.zkbh, r.sybh);
    if (seen.contains(k)) {
      unique[seen.value(k)] = r;
    } else {
      seen.insert(k, static_cast<int>(unique.size()));
      unique.append(r);
    }
  }

  // What the questions say, counted inside the writing transaction: another
  // program may add specimens or summary rows while a question is open, so
  // after the answers the count is made again inside the transaction that
  // writes; when it moved the user is asked again.
  struct Counts {
    QHash<QString, QString> present;  // key -> SNBH of its first specimen row
    QVector<bool> exists;             // per unique line: the specimen is in the project
    int stored = 0;                   // specimens with summary rows
    bool operator==(const Counts& o) const { return exists == o.exists && stored == o.stored; }
  };
  const auto count = [&](Counts* c, QString* error) {
    *c = Counts();
    CADORecordset rs(&db);
    if (!rs.Open(QStringLiteral("SELECT ZKBH, SYBH, SNBH FROM ShiYang WHERE GCSY = ? ORDER BY rowid"), {projectId})) {
      *error = importFailure(db, QStringLiteral("打开试样表时发生错误!\n") + rs.GetLastError());
      return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const QString k = keyOf(rs.GetFieldValue(0).toString(), rs.GetFieldValue(1).toString());
      if (!c->present.contains(k)) c->present.insert(k, rs.GetFieldValue(2).toString());
    }
    for (const ImportRow& r : unique) c->exists << c->present.contains(keyOf(r.zkbh, r.sybh));
    if (!rs.Open(QStringLiteral("SELECT COUNT(*) FROM (SELECT ZKBH, SYBH FROM ShiYangHZ WHERE GCSY = ?1 "
                                "UNION SELECT ZKBH, SYBH FROM ShiYangHZ2 WHERE GCSY = ?1)"),
                 {projectId})) {
      *error = importFailure(db, QStringLiteral("打开汇总表记录集发生错误!\n") + rs.GetLastError());
      return false;
    }
    c->stored = rs.IsEOF() ? 0 : rs.GetFieldValue(0).toInt();
    return true;
  };
  const auto askFor = [&](const Counts& c, DuplicateAnswer* answer) {
    // The project's summary goes as a whole: the user says so first, knowing how much goes.
    if (c.stored > 0 && !(hooks.confirmReplace && hooks.confirmReplace(c.stored, static_cast<int>(rows.size()))))
      return false;
    *answer = DuplicateAnswer::No;
    if (c.exists.contains(true)) {
      SpecimenList existing;
      for (int i = 0; i < unique.size(); ++i)
        if (c.exists.value(i)) existing.append({unique[i].zkbh, unique[i].sybh});
      *answer = hooks.askDuplicates ? hooks.askDuplicates(existing, importTestKindsOf(db, projectId, existing))
                                    : DuplicateAnswer::Cancel;
      if (*answer == DuplicateAnswer::Cancel) return false;
    }
    return true;
  };
  Counts asked, now;
  bool wasAsked = false;
  DuplicateAnswer answer = DuplicateAnswer::No;
  constexpr int kRounds = 5;
  for (int round = 0;; ++round) {
    if (round == kRounds) {
      out->message = QStringLiteral("汇总表和试样表在询问期间一直被其它程序修改，没有导入任何数据。请稍后再试。");
      return false;
    }
    if (!db.BeginTransaction()) {
      out->message = importFailure(db, db.GetLastError());
      return false;
    }
    QString error;
    if (!count(&now, &error)) {
      db.RollbackTransaction();
      out->message = error;
      return false;
    }
    const bool question = now.stored > 0 || now.exists.contains(true);
    if (!question || (wasAsked && now == asked)) break;
    db.RollbackTransaction();
    if (!askFor(now, &answer)) return false;
    asked = now;
    wasAsked = true;
  }
  const QHash<QString, QString>& present = now.present;
  const QVector<bool>& exists = now.exists;
  if (hooks.writing) hooks.writing();

  auto stop = [&db, out](const QString& text) {
    out->message = importFailure(db, text);
    db.RollbackTransaction();
    out->problems.clear();
    out->specimens.clear();
    return false;
  };
  const QVariantList project{projectId};
  if (!db.Execute(QStringLiteral("DELETE FROM ShiYangHZ WHERE GCSY = ?"), project))
    return stop(QStringLiteral("打开汇总表记录集发生错误!\n") + db.GetLastError());
  if (!db.Execute(QStringLiteral("DELETE FROM ShiYangHZ2 WHERE GCSY = ?"), project))
    return stop(kConsolidationUnreadable + db.GetLastError());
  // The values imported are the technician's, as a written-back edit is:
  // the summary is marked whole, once.
  if (QString error; !StartSummaryEdits(db, projectId, true, &error))
    return stop(QStringLiteral("打开汇总表记录集发生错误!\n") + error);
  CADOCommand insertHz(&db, hz.sql);
  CADOCommand insertHz2(&db, hz2.sql.isEmpty() ? QStringLiteral("SELECT 1") : hz2.sql);
  CADOCommand insertSpecimen(&db, QStringLiteral("INSERT INTO ShiYang (GCSY, SNBH, ZKBH, SYBH, SYSD, ZKH, ZKV) VALUES (?, ?, ?, ?, ?, ?, ?)"));
  CADOCommand deleteSpecimen(&db, QStringLiteral("DELETE FROM ShiYang WHERE GCSY = ? AND ZKBH = ? AND SYBH = ?"));
  CADOCommand savepoint(&db, QStringLiteral("SAVEPOINT import_line"));
  CADOCommand rollbackLine(&db, QStringLiteral("ROLLBACK TO import_line"));
  CADOCommand releaseLine(&db, QStringLiteral("RELEASE import_line"));
  if (!insertHz2.IsValid()) return stop(kConsolidationUnreadable + insertHz2.GetLastError());
  if (!insertHz.IsValid() || !insertSpecimen.IsValid() || !deleteSpecimen.IsValid() || !savepoint.IsValid())
    return stop(QStringLiteral("打开汇总表记录集发生错误!\n") + db.GetLastError());

  for (int i = 0; i < unique.size(); ++i) {
    const ImportRow& row = unique[i];
    // Each line is written whole or not at all.
    if (!savepoint.Execute()) return stop(savepoint.GetLastError());
    QString error;
    QString zkh;
    const int zkv = SplitTrailingNumber(row.zkbh, &zkh);
    bool ok = true;
    if (exists[i] && answer == DuplicateAnswer::Yes) {
      // The specimen goes with all its test rows; the new row keeps its laboratory number.
      ok = specimen::DeleteSpecimenTestRows(db, projectId, {{row.zkbh, row.sybh}}, &error);
      if (ok) {
        deleteSpecimen.SetParameters({projectId, row.zkbh, row.sybh});
        ok = deleteSpecimen.Execute();
        if (!ok) error = deleteSpecimen.GetLastError();
      }
      if (!ok) error = specimenUnreadable(row) + QLatin1Char('\n') + error;
    }
    if (ok && (!exists[i] || answer == DuplicateAnswer::Yes)) {
      const QString snbh = !row.snbh.isEmpty() ? row.snbh : exists[i] ? present.value(keyOf(row.zkbh, row.sybh)) : QString(QLatin1String(""));
      insertSpecimen.SetParameters({projectId, snbh, row.zkbh, row.sybh, row.depth, zkh, zkv});
      ok = insertSpecimen.Execute();
      if (!ok) error = specimenRefused(row);
    }
    QStringList cellProblems;
    const auto insert = [&](const ImportTablePlan& plan, CADOCommand& command) {
      command.SetParameters(valuesOf(plan, projectId, row, &cellProblems));
      if (!command.Execute()) {
        error = lineRefused(row);
        return false;
      }
      return true;
    };
    if (ok) ok = insert(hz, insertHz);
    if (ok && !hz2.sql.isEmpty()) ok = insert(hz2, insertHz2);
    if (!ok) {
      out->problems << error;
      if (!rollbackLine.Execute() || !releaseLine.Execute()) return stop(db.GetLastError());
      continue;
    }
    if (!releaseLine.Execute()) return stop(releaseLine.GetLastError());
    out->problems << cellProblems;
    out->specimens.append({row.zkbh, row.sybh});
    if (hooks.lineWritten) hooks.lineWritten();
  }
  if (hooks.committing) hooks.committing();
  if (!db.CommitTransaction()) return stop(QStringLiteral("导入数据没有入库!\n") + db.GetLastError());
  return true;
}
