#pragma once
// Importing the results of another laboratory program: rows of tab-separated
// cells (clipboard text or a text file) read through a summary template,
// whose n-th kept column names the n-th cell of a row. The rows become the
// project's summary rows (ShiYangHZ, ShiYangHZ2) and, where missing, its
// specimens (ShiYang). Every line is read and checked before anything is
// written; the user is asked before the project's summary rows are
// replaced; then everything is written in one transaction. No widgets.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "common/LabTests.h"
#include "mero/gen/RecordReader.h"

class CADODataBase;
class CTableModel;

// A kept column of the template: its key and where its cells go (0
// ShiYangHZ, 1 ShiYangHZ2, any other number nowhere).
struct ImportField {
  QString key;
  int source = 0;
};

struct ImportLayout {
  QList<ImportField> fields;  // one cell per field, in the template's column order
  int zkbh = -1;              // positions of the key cells in `fields`
  int sybh = -1;
  int sydsd = -1;
  int snbh = -1;              // -1: the template has no laboratory-number column
};

// The fields of a summary template. False with the message when a key
// column is missing or not kept, or the template is outdated.
bool ImportLayoutOfTemplate(const CTableModel& model, ImportLayout* layout, QString* message);

// Text of a data file or of the clipboard's bytes: UTF-16 or UTF-8 by their
// byte-order mark; bytes that are not UTF-8 are GBK. Bytes that are valid
// UTF-8 and valid GBK both (short GBK texts often are) are read the way that
// gives Chinese text rather than rare Latin, Greek or Cyrillic letters.
QString DecodeImportData(const QByteArray& bytes);

// One data line, checked.
struct ImportRow {
  int line = 0;  // 1-based line number of the data
  QStringList cells;
  QString zkbh, sybh, snbh;
  double depth = 0.0;
};

// Reads the lines (ended by CR LF or LF) up to the end or the first empty
// line. Every tab separates two cells, so an empty cell of a spreadsheet row
// stays an empty cell. False, with the message naming the line, at the first
// line whose cell count differs from the fields, whose key cells are empty
// or whose depth is not a number; false with kImportNoData when no line
// holds data.
bool ReadImportRows(const ImportLayout& layout, const QString& text, QVector<ImportRow>* rows, QString* message);

// The insert of one summary table: its columns and, per column, the cell it takes.
struct ImportTablePlan {
  QString table;
  QStringList columns;    // as the schema spells them, GCSY first
  QVector<int> cells;     // cell index per column after GCSY; -1 ZKBH, -2 SYBH
  QVector<bool> numeric;  // per column after GCSY
  QString sql;            // empty: the table gets no rows
};
struct ImportPlan {
  ImportTablePlan summary;        // ShiYangHZ
  ImportTablePlan consolidation;  // ShiYangHZ2
};

// Checks the template's fields against the summary tables and builds the
// inserts. False with the message when a field is no column of its table.
bool PlanImport(CADODataBase& db, const ImportLayout& layout, ImportPlan* plan, QString* message);

enum class DuplicateAnswer { Yes, No, Cancel };

// What the import asks and tells while it runs; a question without an
// answer stops the import.
struct ImportHooks {
  // Asked first when the project has summary rows: how many specimens'
  // summary rows the import replaces and how many lines come in. False
  // stops, nothing changed.
  std::function<bool(int stored, int lines)> confirmReplace;
  // Asked once when specimens of the data are already in the project:
  // those specimens (in the order of the data) and the kinds of test data
  // they hold, which Yes deletes (ImportDuplicateQuestion words it).
  std::function<DuplicateAnswer(const SpecimenList& existing, const QStringList& kinds)> askDuplicates;
  std::function<void()> writing;      // the questions are answered; the writes begin
  std::function<void()> lineWritten;  // after each line
  std::function<void()> committing;   // every line is written; the writes are made final
};

struct ImportOutcome {
  SpecimenList specimens;  // the imported specimens, in the order of the data
  QStringList problems;    // lines or cells not stored, each named
  QString message;         // why the import stopped (nothing changed); empty when the user stopped it
};

// Replaces the project's summary rows by the rows and writes their
// specimens, in one transaction, after the questions of `hooks`. What the
// questions count is counted again inside the writing transaction; when it
// moved meanwhile (another program added specimens or summary rows) the
// questions are asked again, so that no specimen gets two rows. For the
// duplicates Yes replaces them (their test rows go too; the new row keeps the
// laboratory number), No keeps them, Cancel stops. False (nothing changed)
// on a stop; true when written, with any lines or cells that could not be
// stored in out->problems.
bool ImportSummaryRows(CADODataBase& db, int projectId, const ImportPlan& plan, const QVector<ImportRow>& rows, const ImportHooks& hooks,
                       ImportOutcome* out);

// The question on specimens already in the project: the first few by
// number with their count, and the kinds of test data 是 deletes.
QString ImportDuplicateQuestion(const SpecimenList& existing, const QStringList& kinds);
// A test's data as that question names it ("含水率"); empty for a test it has no name of.
QString ImportTestName(labtest::LabTest test);

extern const QString kImportDuplicateQuestion;  // 当前工程里已存在相同名称的土样…: how the question begins
extern const QString kImportReplaceQuestion;    // 导入将删除本工程汇总表中已有的%1个土样的数据,…
extern const QString kImportNoData;             // 文件或剪贴板中没有数据…
extern const QString kImportDone;               // 外部数据导入成功!…
