#pragma once
// Storing an edited summary table back as the project's summary rows
// (ShiYangHZ, ShiYangHZ2). Each body row is matched to the stored row of its
// specimen; only what the user changed in the table reaches the database:
// a changed cell, a row added or a row deleted. Columns the table does not
// show, and shown cells whose text is still the display of the stored value,
// keep the stored value at its full precision. One transaction, after every
// check has passed. No widgets.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>

#include "mero/gen/RecordReader.h"

class CADODataBase;

// A column of the summary table: its key, where its values go (0 ShiYangHZ,
// 1 ShiYangHZ2, anything else nowhere), whether the table shows it and the
// decimals it shows its values with (-1: as stored).
struct SummaryColumn {
  QString key;
  int source = 0;
  bool shown = true;
  int decimals = -1;
};

struct SummaryStoreOptions {
  // The specimens the table was made for: stored rows of other specimens are
  // not the table's and stay whatever the table holds. Empty: every row of
  // the project belongs to the table.
  SpecimenList scope;
  // Called once per body row stored.
  std::function<void()> rowStored;
};

// `columns` in model order; `rows` holds per body row the texts of the shown
// columns, in the same order. True when stored (*message the success text);
// false with *message saying why (naming the row), nothing changed.
bool StoreSummaryTable(CADODataBase& db, int projectId, const QList<SummaryColumn>& columns, const QVector<QStringList>& rows,
                       QString* message, const SummaryStoreOptions& options = {});

// The text the summary table shows for a stored value with the column's decimals.
QString SummaryDisplayText(const QVariant& stored, int decimals);

extern const QString kStoreSummaryQuestion;  // 如果对汇总表数据没有作任何编辑,则无需入库。…
extern const QString kStoreSummaryDone;      // 汇总表数据已成功入库，…
