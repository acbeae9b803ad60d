#pragma once
// Importing the results of another laboratory program: rows of tab-separated
// cells (clipboard text or a text file) read through a summary template,
// whose n-th kept column names the n-th cell of a row. The rows become the
// project's summary rows (ShiYangHZ, ShiYangHZ2) and, where missing, its
// specimens (ShiYang). Every line is read and checked before anything is
// written; then everything is written in one transaction. No widgets.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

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

// Text of a data file or of the clipboard's bytes: UTF-8 (with or without
// byte-order mark) when the bytes are valid UTF-8, UTF-16 with its mark,
// else GBK.
QString DecodeImportData(const QByteArray& bytes);

// One data line, checked.
struct ImportRow {
  int line = 0;  // 1-based line number of the data
  QStringList cells;
  QString zkbh, sybh, snbh;
  double depth = 0.0;
};

// Reads the lines (ended by CR LF or LF) up to the end or the first empty
// line. False, with the message naming the line, at the first line whose
// cell count differs from the fields, whose key cells are empty or whose
// depth is not a number.
bool ReadImportRows(const ImportLayout& layout, const QString& text, QVector<ImportRow>* rows, QString* message);

enum class DuplicateAnswer { Yes, No, Cancel };

struct ImportOutcome {
  SpecimenList specimens;  // the imported specimens, in the order of the data
  QStringList problems;    // lines or cells not stored, each named
  QString message;         // why the import stopped (nothing changed)
};

// Replaces the project's summary rows by the rows and writes their specimens,
// in one transaction. `askDuplicates` is asked once, before anything is
// written, when specimens of the data are already in the project: Yes
// replaces them (their test rows go too; the new row keeps the laboratory
// number), No keeps them, Cancel stops. False (nothing changed) on a stop;
// true when written, with any lines or cells that could not be stored in
// out->problems.
bool ImportSummaryRows(CADODataBase& db, int projectId, const ImportLayout& layout, const QVector<ImportRow>& rows,
                       const std::function<DuplicateAnswer()>& askDuplicates, ImportOutcome* out);

extern const QString kImportDuplicateQuestion;  // 当前工程里已存在相同名称的土样,…
extern const QString kImportDone;               // 外部数据导入成功!…
