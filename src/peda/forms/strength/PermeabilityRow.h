#pragma once
// What one determination row of the permeability grids becomes when a cell of
// it is edited, free of widgets: the row's cells go in, the cells to write
// (or to empty) and the message-pane lines come out. The forms read the grid's
// current row into a Row, call these, and write the changes back.
//
// Both methods follow one rule for the coefficients, whatever the order in
// which the readings were typed: k_T is computed from the row's readings and
// never from its own rounded text, and k20 is that unrounded k_T times the
// viscosity ratio as the row shows it. A row without a ratio has no k20.
// A falling-head row with one head gone has no head ratio and no
// coefficients, and a temperature gone takes its ratio along. A
// constant-head level gone takes the head differences read with it along,
// and what rests on them.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <optional>

#include "peda/forms/strength/PermeabilityCalc.h"

namespace permrow {

// The cells of a row by upper-case field name, as the grid holds them (a null
// or empty value is an empty cell).
using Row = QHash<QString, QVariant>;

struct Change {
  QString field;
  QVariant value;  // null: the cell is emptied
};
struct Outcome {
  QList<Change> changes;
  QStringList messages;
  // The value the row holds for `field` after the changes (for tests).
  QVariant valueAfter(const Row& row, const QString& field) const;
};

// The text of a cell ("" when empty); numbers as their shortest text.
QString cellText(const QVariant& v);

// Where a recomputed row's viscosity ratio comes from: the water table given
// (the temperature typed, or 计算 applying the table anew), or the ratio the
// row took when its temperature was typed (a rule working the row out again
// from what it stored; the table is not read).
enum class RatioSource { Table, Taken };

// ---- Falling head (coefficient texts with 8 places).
struct FallingHeadSetup {
  std::optional<double> standpipeArea;  // a (cm²) of the chosen apparatus; none when it is not listed
  QString height;                       // L (cm), as typed
  QString area;                         // A (cm²), as typed
  // No apparatus is chosen at all (an unlisted number is one still being typed).
  bool noApparatus = false;
};
// The fields a falling-head row is read with.
const QStringList& fallingHeadFields();
// The edit of `field` in `row`.
Outcome fallingHeadEdit(const QString& field, const Row& row, const FallingHeadSetup& setup,
                        const QVector<permcalc::ViscosityRow>& water);
// The row computed again after the apparatus, height or area changed: the
// elapsed time, head ratio and viscosity ratio from its readings, then the
// coefficients (a row typed before its apparatus was chosen gets them all).
// A row whose readings give a coefficient loses it when the height, the
// area or the apparatus is gone: no k stands on a header value taken away.
Outcome fallingHeadRecalc(const Row& row, const FallingHeadSetup& setup, const QVector<permcalc::ViscosityRow>& water,
                          RatioSource ratio = RatioSource::Table);

// ---- Constant head (coefficient texts with 6 places).
struct ConstantHeadSetup {
  QString area;         // A (cm²) of the apparatus
  QString tapDistance;  // L (cm) between the piezometer taps
};
const QStringList& constantHeadFields();
Outcome constantHeadEdit(const QString& field, const Row& row, const ConstantHeadSetup& setup,
                         const QVector<permcalc::ViscosityRow>& water);
// A level of the row emptied (`level` one of CYGSW1 … CYGSW3): the head
// differences resting on it are emptied, and with either difference gone the
// mean head difference, the gradient and the coefficients. A difference typed
// by hand over levels that stay is left alone. An edit that empties a level
// (constantHeadEdit) does the same.
Outcome constantHeadLevelCleared(const QString& level, const Row& row);
// After the apparatus changed: the elapsed time, the gradient of the mean
// head difference shown, the viscosity ratio, then the coefficients. Head
// differences typed by hand stay.
Outcome constantHeadRecalc(const Row& row, const ConstantHeadSetup& setup, const QVector<permcalc::ViscosityRow>& water,
                           RatioSource ratio = RatioSource::Table);

// The row worked out whole from what it stores, as the stored-result rule
// does whoever stored it: the elapsed time; the head differences from the
// levels, a level gone taking its difference along, a level pair that gives
// none keeping the difference stored, and the mean head difference of both
// (unless `differencesTyped`: differences typed by hand and the mean stand);
// the gradient over the tap distance; the viscosity ratio the row took; the coefficients. A row
// with levels (or differences) that give no mean head difference, or whose
// readings give a coefficient the setup cannot, has none; a row without any
// head reading keeps coefficients typed from another instrument.
Outcome constantHeadWhole(const Row& row, const ConstantHeadSetup& setup, bool differencesTyped);

// Places of the coefficient texts of each method.
constexpr int kFallingHeadPlaces = 8;
constexpr int kConstantHeadPlaces = 6;

}  // namespace permrow
