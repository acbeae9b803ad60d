#pragma once
// Storing an edited summary table back as the project's summary rows
// (ShiYangHZ, ShiYangHZ2). A cell counts as edited against what the table
// showed when it was made or opened, never against what is stored now: only
// edited cells, rows added and rows deleted reach the database. An edited
// cell whose stored value changed since the table was made (another program
// stored a new result), or whose row another program deleted since, is a
// conflict the user decides. An edited base value
// (density, moisture, specific gravity, limits) recomputes the row's derived
// indices with the summary builder's formulas, except those the user edited.
// Every check (two rows of one specimen, a text in a number column, a row
// of a specimen the project does not have: renamed or deleted in the main
// program since the table was made, or added in the table under a number no
// specimen has) comes before anything is written; the writes run in one transaction, and what
// the user was asked is checked again inside it. No widgets.

#include <QHash>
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

// What a write-back will write, for the question before it.
struct SummaryStorePlan {
  int cells = 0;       // edited cells of rows already stored
  int added = 0;       // rows added in the table
  int deleted = 0;     // rows deleted in the table
  int recomputed = 0;  // rows whose derived indices are computed anew
  QStringList conflicts;  // "ZK1-1 含水率w(%)": edited cells stored anew since the table was made
};

// A specimen's summary rows as a table read them: the rowid and the version
// (the database's ROWVER, raised on every change whoever writes) of its row
// in ShiYangHZ [0] and ShiYangHZ2 [1]; rowid 0 where it had none. `read`
// false: the table did not come from the database (a table file), its
// rows are compared by their values only.
struct SummaryRowRead {
  bool read = false;
  qint64 rowid[2] = {0, 0};
  qint64 version[2] = {0, 0};
};

// The project's summary rows as read at one moment, by specimen, and how the
// connection stood then (to tell later who changed a row).
struct SummaryRowsRead {
  bool read = false;
  QHash<QString, SummaryRowRead> bySpecimen;
  qint64 dataVersion = -1;  // CADODataBase::DataVersion()
  qint64 ownChanges = -1;   // the connection's own changes so far
  // The rows of a specimen; rowids 0 where it had none then.
  SummaryRowRead Of(const QString& zkbh, const QString& sybh) const;
};

// Reads the versions of the project's summary rows now; an unread result
// (`read` false) when the database cannot tell them.
SummaryRowsRead ReadSummaryRowVersions(CADODataBase& db, int projectId);

struct SummaryStoreOptions {
  // What the table showed when it was made or opened: the texts of its body
  // rows (shown columns), and per body row now the index of the row it was
  // then (-1: added since). Without them the table counts as made from what
  // is stored now, each body row being the stored row of its specimen.
  bool hasShownRows = false;
  QVector<QStringList> shownRows;
  QVector<int> origins;
  // Per shown row, its summary rows as read when the table was filled, and
  // how the connection stood then. An edited cell, or a row deleted in the
  // table, whose stored row changed since (its version is no longer the one
  // read) is refused, naming the specimen, the column and, where the
  // database tells it, who changed it; nothing is stored then.
  QVector<SummaryRowRead> shownVersions;
  qint64 readDataVersion = -1;
  qint64 readOwnChanges = -1;
  // Without shown rows: the specimens the table was made for; stored rows of
  // other specimens are not the table's. Empty: every row of the project.
  SpecimenList scope;
  // Per column (model order): how a conflict names it; the key when missing.
  QStringList captions;
  // The label the grid shows on the first body row: messages name rows as the grid does.
  int firstRowLabel = 1;
  // Asked once when edited cells are conflicts: true stores the table's
  // values, false (or no function) keeps what is stored.
  std::function<bool(const QStringList& conflicts)> overwriteConflicts;
  // Asked with what will be written; false stores nothing (no message).
  std::function<bool(const SummaryStorePlan& plan)> confirm;
  // Called once per body row stored.
  std::function<void()> rowStored;
};

// `columns` in model order; `rows` holds per body row the texts of the shown
// columns, in the same order. True when stored (*message the success text)
// or when there was nothing to store (*message kStoreSummaryUnchanged, or
// kStoreSummaryKept when the user kept the stored values of every edit);
// false with *message saying why (naming the rows), nothing changed; false
// with an empty message when the user declined.
bool StoreSummaryTable(CADODataBase& db, int projectId, const QList<SummaryColumn>& columns, const QVector<QStringList>& rows,
                       QString* message, const SummaryStoreOptions& options = {});

// The question before a write-back, saying what it writes.
QString SummaryStoreQuestion(const SummaryStorePlan& plan);
// The question on conflicting cells: "是" stores the table's values, "否" keeps the stored ones.
QString SummaryConflictQuestion(const QStringList& conflicts);

// The refusal when another program holds the project database locked past
// the busy timeout; `undone` says what did not happen ("汇总表没有入库").
QString SummaryLockedText(const CADODataBase& db, const QString& undone);

// The text the summary table shows for a stored value with the column's decimals.
QString SummaryDisplayText(const QVariant& stored, int decimals);

extern const QString kStoreSummaryDone;       // 汇总表数据已成功入库，…
extern const QString kStoreSummaryUnchanged;  // 表格中没有修改过的数据，…
extern const QString kStoreSummaryKept;       // 已保留数据库中的值，…: every edit was a conflict the user kept
