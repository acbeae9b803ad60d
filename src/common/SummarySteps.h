#pragma once
// The results-summary rebuild as data: the copy steps (which result table
// fills which summary columns, for which specimens) and the index formulas,
// turned into SQLite statements whose only outside values are bound: the
// project id first, then the step's filter values.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "common/LabTests.h"

namespace summary {

// A step copies one test's results: its source is the test's summary table
// and its filter the test's flags (and its row column) in the catalogue.
struct CopyStep {
  int number = 0;          // 1 to 18; steps 9 and 17 have two statements each
  QString progress;        // the status text while the step runs
  std::optional<labtest::LabTest> test;  // none for step 1, the specimen's own data
  QString source;          // result table (ShiYang for step 1)
  QString target;          // ShiYangHZ or ShiYangHZ2
  QString filter;          // condition on ShiYang and the source; empty for step 1
  QVariantList filterValues;  // the row column's value, for a test of several rows
  QList<QPair<QString, QString>> columns;  // target column ← source column
  double scale = 1.0;      // the permeability steps store k × 1000000
};

// The copy statements in their order (20 entries for the 18 steps).
const QList<CopyStep>& CopySteps();
QString CopyStatement(const CopyStep& step);
QVariantList CopyParameters(const CopyStep& step, int project);

// The key rows of both summary tables, one per specimen of the project.
QString DeleteStatement(const QString& table);
QString InsertKeysStatement(const QString& table);

// An index formula of the summary: the column it sets, the columns it reads
// (the row's own values) and its assignment and condition as SQL.
struct IndexFormula {
  QString target;
  QStringList inputs;
  QString set;        // "GMD = ROUND(…)"
  QString condition;  // " AND KXB > 0", or empty
};
// The index formulas in their order; a later formula reads what an earlier one wrote.
const QList<IndexFormula>& IndexFormulas();
// A formula over every summary row of one bound project id, or over one bound rowid.
QString IndexStatement(const IndexFormula& formula);
// Run through CADODataBase::ExecuteMarked, the row's version takes the
// writer's mark, as every write of this program does.
QString IndexRowStatement(const IndexFormula& formula);
// The index statements of the rebuild in their order, each restricted by one bound project id.
const QStringList& IndexStatements();

// The grading columns of the summary, coarsest first.
const QStringList& GradingColumns();

}  // namespace summary
