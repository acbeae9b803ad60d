#pragma once
// The laboratory's tests, once: one row per test with everything that names
// it in either program — its columns in the specimen table, the grid kind of
// its summary form, its summary and determination tables, its forms (command
// id and window title), and the tables the results program makes of it
// (table code, type name, template folder, titles). Every table that keys
// something by a test reads from here or is keyed by LabTest; adding a test
// is one row below plus the files of its own behaviour, and the catalogue
// test names any table that was forgotten.
//
// The numbers (command ids, table codes, grid kinds) are those stored in the
// settings, the navigator and the messages between the programs: never
// renumber them.

#include <QString>
#include <QStringList>
#include <vector>

#include "common/TableCodes.h"
#include "common/TestKinds.h"

namespace cmd {
// The command ids of the tests' forms and summary tables. The main program's
// command table (peda/core/Commands.h) adds every other command to this
// namespace.
enum : unsigned {
  MoistureOven = 32790, FineMoisture = 32941, MoistureSummary = 32880,
  DensityRing = 32794, DensitySummary = 32879,
  GravityBottle = 32795, GravitySummary = 117,
  GradingSieve = 32797, GradingHydrometer = 32798, GradingPipette = 32799, GradingSummary = 118,
  LimitsCone = 32801, LimitsCup = 32803, LimitsThread = 32806, LimitsDirect = 32937, LimitsSummary = 119,
  RelativeDensity = 32792, RelativeDensitySummary = 120,
  Consolidation = 32811, ConsolidationRate = 32931, ConsolidationSummary = 121,
  DirectShear = 32769, DirectShearSummary = 123,
  TriaxialUU = 32818, TriaxialCU = 32819, TriaxialCD = 32820, TriaxialSummary = 124,
  Compaction = 32808, CompactionSummary = 125,
  Unconfined = 32821, UnconfinedSummary = 126,
  CollapsePressure = 32938, CollapseSelfWeight = 32946, CollapseLeaching = 32948, SaturatedSelfWeightPressure = 32943,
  CollapseSingleLine = 32944, CollapseDoubleLine = 32945, CollapseSummary = 32942,
  OrganicIgnition = 32949, OrganicDichromate = 32950, OrganicSummary = 32947,
  FreeSwell = 32951, LoadedSwell = 32955, SwellPressure = 32954, Shrinkage = 32957, SwellSummary = 32956,
  PermeabilityConstantHead = 32958, PermeabilityFallingHead = 32959, PermeabilitySummary = 32960,
  RockCompression = 32963, RockCompressionSummary = 32964,
};
}  // namespace cmd

namespace labtest {

// In the order of their flags in the specimen table.
enum class LabTest {
  Moisture, FineMoisture, Density, SpecificGravity, ParticleSize, Limits, RelativeDensity, Consolidation, DirectShear,
  Triaxial, Compaction, Unconfined, Collapse, Organic, Expansive, Permeability, RockStrength,
};

// One entry form of a test.
struct Form {
  unsigned command = 0;
  QString title;  // its window title, by which the open form is found
  // What the results commands ask for while this form is the active window:
  // the record table of 试验记录表 and the curve sheet of 生成成果曲线
  // (the command of the form whose sheet it is); none when the form has none.
  common::TableCode record = common::kTableNone;
  unsigned sheet = 0;
  // Shows one specimen at a time: a specimen it shows is not opened in
  // another form of the test at once.
  bool examined = false;
  // Refilled when the test's rows change in another window.
  bool refreshed = false;
};

struct Test {
  LabTest id;
  int kind = -1;           // gridkind::Kind of its summary form; -1 for a test without one
  QStringList flags;       // its columns in the specimen table; several flags share one summary row
  QString summaryTable;    // the row(s) ticking a flag creates
  QString rowColumn;       // one summary row per value of this column (ShenTou SYXM …)
  QStringList rowValues;
  QStringList recordTables;  // the tables of its determinations, removed with its summary row
  unsigned summaryCommand = 0;
  QString summaryTitle;    // the window title of its summary table
  std::vector<Form> forms;
  // What the results commands and 汇总表对应的试验窗口 ask for from the
  // summary's window.
  common::TableCode summaryRecord = common::kTableNone;
  unsigned summarySheet = 0;
  unsigned summaryForm = 0;
};

// What the results program makes under a table code.
enum class TableShape {
  Table,      // a table of its own, no record (summary, statistics, fee estimate)
  Single,     // a record of one table
  Composite,  // a record made of the member tables listed in `members`
  Member,     // one table of a composite record
};

struct TableKind {
  common::TableCode code;
  TableShape shape;
  QString typeName;        // the type a table file names ("HanShuiLiang"); empty for a composite alone
  QString templateFolder;  // below Template/; empty when the kind has none
  QString title;           // the window title of the table or record
  QString templateTitle;   // the title of its template; empty when none is made
  int slot = -1;           // the index of its template path among the kept ones; -1 none
  bool hasTest = false;
  LabTest test = LabTest::Moisture;  // the test it records, when hasTest
  std::vector<common::TableCode> members;  // a composite's tables, in the record's order
};

// Every test, in LabTest order.
const std::vector<Test>& Tests();
const Test& Get(LabTest test);
// The test of a flag column (any case), of a grid kind, of a summary table
// name (any case), of a form or summary window title; null when none.
const Test* FindByFlag(const QString& column);
const Test* FindByKind(int kind);
const Test* FindBySummaryTable(const QString& table);
const Test* FindByTitle(const QString& title);
// The form of a command among every test's forms; null when none.
const Form* FindForm(unsigned command);
// Every flag column of the specimen table, in its order.
QStringList AllFlags();

// Every table code the results program makes, in the code's order.
const std::vector<TableKind>& TableKinds();
// The kind of a table code, of a type name (exactly as spelt); null when none.
const TableKind* FindTableKind(int code);
const TableKind* FindTableKindByType(const QString& typeName);

}  // namespace labtest
