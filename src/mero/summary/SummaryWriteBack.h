#pragma once
// Storing an edited summary table as the project's summary rows: the rows
// of the table on screen replace the project's rows of ShiYangHZ and
// ShiYangHZ2, in one transaction, after every check has passed. No widgets.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

class CADODataBase;

// A column of the summary table: its key, where its values go (0 ShiYangHZ,
// 1 ShiYangHZ2, anything else nowhere) and whether the table shows it.
struct SummaryColumn {
  QString key;
  int source = 0;
  bool shown = true;
};

// `columns` in model order; `rows` holds per body row the texts of the shown
// columns, in the same order. True when the rows are stored (*message the
// success text); false with *message saying why, nothing changed.
bool StoreSummaryTable(CADODataBase& db, int projectId, const QList<SummaryColumn>& columns, const QVector<QStringList>& rows,
                       QString* message);

extern const QString kStoreSummaryQuestion;  // 如果对汇总表数据没有作任何编辑,则无需入库。…
extern const QString kStoreSummaryDone;      // 汇总表数据已成功入库，…
