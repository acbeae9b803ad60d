#pragma once
// The readers of the results summary table ("HuiZongBiao") and the fee
// table ("ShouFeiBiao"): they fill a table model loaded from its template
// with the project's stored summary rows (ShiYangHZ with its consolidation
// part ShiYangHZ2, paired by specimen key) or fee rows (ShouFei). Summary
// columns may also be lookup columns, filled per specimen from a SELECT of
// their own. Everything runs on the read-only connection. No widgets.

#include <QHash>
#include <QString>

#include "mero/gen/RecordReader.h"

class CTableModel;

// Where a summary column's values come from (the column's m_nSourceTable).
enum SummarySource { SourceSummary = 0, SourceConsolidation = 1, SourceLookup = 2 };

// Values of one lookup column by specimen key "ZKBH-SYBH"; several values
// of one specimen are kept in fetch order, one per line.
class CSpecimenValueMap {
 public:
  // Runs `select` (its first three columns: borehole, specimen, value) with
  // " and GCSY = " the project appended; true also when it cannot be made
  // (the map then stays empty); false, the map empty and *error set, when a
  // step of it fails.
  bool Load(ReadOnlyDatabase& db, const QString& select, int projectId, int decimals, QString* error = nullptr);
  void Append(const QString& key, const QString& value);
  QString Lookup(const QString& key) const { return m_values.value(key); }
  int Count() const { return static_cast<int>(m_values.size()); }

 private:
  QHash<QString, QString> m_values;
};

// Fills the summary model for the chosen specimens, in the specimens' order.
// False with *error (the message to show) for a template made for the older
// layout, a query that cannot be opened or one whose step fails (its own or
// a lookup column's); the model is then unchanged.
bool ReadSummaryRecords(CTableModel* model, const SpecimenList& specimens, int projectId, ReadOnlyDatabase& db,
                        QString* error = nullptr);
// Fills the lookup columns of the rows read, by the KHYH column's text or by
// ZKBH "-" SYBH (column numbers, -1 for none). False, nothing changed, when
// a lookup statement fails half-way.
bool FillLookupColumns(CTableModel* model, int khyhColumn, int zkbhColumn, int sybhColumn, int projectId,
                       ReadOnlyDatabase& db, QString* error = nullptr);
// Fills the fee model with every ShouFei row of the project in SF_SYXH order.
bool ReadFeeRecords(CTableModel* model, int projectId, ReadOnlyDatabase& db, QString* error = nullptr);

// The messages of the readers.
QString SummaryOutdatedMessage();      // 当前使用的模板已经过时,请重新生成土工试验汇总表模板
QString SummaryReadMessage();          // 土工试验汇总表数据出错!
QString SummaryConsolidationMessage(); // 土工试验汇总表(固结)数据出错!
QString FeeReadMessage();              // 土工试验收费表数据出错!
