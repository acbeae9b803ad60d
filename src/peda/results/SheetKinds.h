#pragma once
// The tests that have a result-curve sheet, named by the command id of their
// entry form: the settings keys of their page layout (section PRINT of the
// settings file), the test's name in the settings and the viewer, the layout
// hints of the settings page and the title of the sheet.

#include <QString>
#include <QStringList>
#include <vector>

#include "peda/core/Commands.h"

namespace sheets {

enum TestCommand : unsigned {
  DirectShear = cmd::DirectShear,
  TriaxialUU = cmd::TriaxialUU,
  TriaxialCU = cmd::TriaxialCU,
  TriaxialCD = cmd::TriaxialCD,
  Consolidation = cmd::Consolidation,
  Compaction = cmd::Compaction,
  Unconfined = cmd::Unconfined,
  Grading = cmd::GradingSieve,
  CollapseSingle = cmd::CollapseSingleLine,
  CollapseDouble = cmd::CollapseDoubleLine,
  Shrinkage = cmd::Shrinkage,
};

struct SheetKind {
  unsigned command = 0;
  const char* prefix = "";          // "ZJ": keys ZJ_Row, ZJ_Col
  const char* rowsDefault = "";     // the generator's default
  const char* colsDefault = "";
  const char* pageRowsDefault = ""; // the settings page's default (differs for WCKY)
  const char* testName = "";        // "直剪试验"
  const char* title = "";           // "!直接剪切试验成果图表"
  const char* a4Hint = "";          // shown when the settings page opens
  const char* a3Hint = "";
};

// The kind of a command; null for a command without a sheet.
const SheetKind* FindSheetKind(unsigned command);
// Every kind, in the order of the test combo of the settings page
// (the two collapsibility commands share one entry, CollapseSingle).
const std::vector<SheetKind>& SheetKinds();
// The settings page's test combo items, in order.
QStringList SettingsTestNames();
// The command of a test name of the combo; the collapsibility name gives
// the single-line or double-line command by `collapseType` (1 or 2). 0 when unknown.
unsigned CommandForTestName(const QString& name, int collapseType = 1);
// The rows and columns keys of a command ("ZJ_Row", "ZJ_Col"); empty when unknown.
QString RowsKey(unsigned command);
QString ColsKey(unsigned command);
// The test name the viewer shows; empty for a command without a sheet.
QString TestNameFor(unsigned command);
// The hints the settings page shows after the test combo changed (the
// compaction hints differ from those shown when the page opens).
QString A4HintOnChange(unsigned command);
QString A3HintOnChange(unsigned command);

// A stored or typed number of rows or columns: read like the C runtime's
// atof, truncated toward zero, and never below 1 (a page grid of 0 cells
// would divide by zero).
int LayoutCount(const QString& text);
int ClampLayout(int value);

}  // namespace sheets
