#pragma once
// The empirical specific-gravity table (JingYanGongShiBZ): plasticity-index
// ranges, each with a specific gravity. Its data check, the completion of a
// row's start from the row above, and the lookup of the range that holds a
// plasticity index. No widgets.

#include <QList>
#include <QString>
#include <QVariant>

class CADODataBase;

// One range of the table, as the quick entry uses it (single precision, as
// the table is read). An empty sign means no bound on that side.
class CBZFormulaRow {
 public:
  int XuHao = 0;
  QString QS_FuHao;  // ">" or ">=", empty: no lower bound
  float QS_SXZS = 0;
  QString ZZ_FuHao;  // "<" or "<=", empty: no upper bound
  float ZZ_SXZS = 0;
  float BiZhong = 0;
  // A bound named by its sign whose value is missing: the range holds nothing.
  bool m_bIncomplete = false;

  bool Holds(float ip) const;
};

namespace gravityformula {

// A row as stored: a null QVariant is a missing value (an empty text is not).
struct StoredRow {
  int xuhao = 0;
  QVariant start, startSign, end, endSign, gravity;
};

// The rows of a configuration set in XuHao order; false when they cannot be read.
bool ReadRows(CADODataBase& db, int configSet, QList<StoredRow>* rows);

// The data check: an empty text when every row passes, else the message of
// the first error (without the table's prefix).
QString Check(const QList<StoredRow>& rows);

// The start a row gets from the end of the row above: the end value, and
// ">=" after an end sign "<", ">" after any other.
struct Start {
  QVariant value;
  QString sign;
};
Start StartAfter(const QVariant& previousEnd, const QString& previousEndSign);

// The ranges for the quick entry: in the first row a start without value or
// sign means no lower bound, in the last row an end without value or sign no
// upper bound.
QList<CBZFormulaRow> ToFormulaRows(const QList<StoredRow>& rows);
// The ranges as an estimate keeps them beside the specific gravity it gave,
// so that the estimate follows its plasticity index on the table it was
// made with, not on one changed later: a range a line "start sign,start,
// end sign,end,Gs,incomplete", the lines joined by ";", the numbers written
// so that they read back as the same single-precision values. A text that
// does not read as ranges gives none.
QString EncodeRanges(const QList<CBZFormulaRow>& rows);
QList<CBZFormulaRow> DecodeRanges(const QString& text);
// The index of the range that holds a plasticity index; -1 when none does: a
// value in a gap between ranges, outside the table, or below zero.
int Find(const QList<CBZFormulaRow>& rows, double plasticityIndex);

// Messages of the check, as the form shows them.
namespace msg {
extern const QString kPrefix;      // "比重经验公式表:"
extern const QString kOk;          // "数检成功!"
extern const QString kNoRows;      // "没有数据,无法进行数检!"
extern const QString kReadFailed;  // "数检失败!数据库无法正常打开,不能对当前表进行数检!"
}  // namespace msg

}  // namespace gravityformula
