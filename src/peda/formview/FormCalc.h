#pragma once
// What the test forms compute the same way: cells that may be empty, the
// rounding of row values (half to even on the decimal value, as the
// laboratory rounds) and of written results ("%.2f"), the average and the
// parallel difference of a specimen's participating determinations, the
// tolerance marks of those differences, and the rows weighed in a container
// (moisture tins, crucibles). No widgets here: the forms read grid cells into
// these types, call the test's calc file and write the cells back.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

namespace physcalc {

// A grid cell holding a number, or nothing (an empty cell).
using Cell = std::optional<double>;

// A reading counts as given when it is above this (masses, volumes, tares).
constexpr double kPresent = 1e-5;
// A result below this is shown empty (blank-if-zero of the grids).
constexpr double kBlank = 1e-6;

// Rounds on the decimal value a technician reads (15 significant digits),
// halves to the even neighbour: 2.345 → 2.34, 2.355 → 2.36, 2.675 → 2.68.
double roundHalfEven(double v, int decimals);
Cell roundCell(const Cell& c, int decimals);
// The value that "%.<decimals>f" writes and a later read gets back.
double asWritten(double v, int decimals);

bool isPositive(const Cell& c);  // present and above kPresent
// A result that is empty when it is not above kBlank (zero or negative).
Cell blankUnlessPositive(const Cell& c);

// Cell value of a grid or a recordset: null, empty text and anything that is
// not a number give an empty cell; a text is read as a number.
Cell cellFromVariant(const QVariant& v);
QVariant variantFromCell(const Cell& c);

// Outcome of looking a key up in a configuration table.
enum class Lookup {
  Found,
  Missing,  // the table has no row for the key
  Failed,   // the table could not be read
};

// One determination of a specimen: its result and whether it takes part.
struct Determination {
  Cell value;
  bool participates = true;
};

// Average and parallel difference of a specimen's participating determinations.
struct ParallelResult {
  Cell average;     // empty when no participating determination has a result
  Cell difference;  // largest minus smallest; empty with fewer than two results
  int count = 0;    // participating determinations with a result

  // The parallel-determination mark of the summary row: -1 when the result
  // rests on more than one determination, 0 on one, empty without a result.
  std::optional<int> mark() const;
};
// The average and the difference are rounded like the rows, on the decimal
// value and halves to even (2.05 and 2.06 average 2.06, not the 2.05 that
// printing the binary 2.0549999… would give), so "%.2f" writes them as they are.
ParallelResult parallel(const std::vector<Determination>& rows, int decimals = 2);

// Red marks of the parallel differences (compared on the two-decimal values).
// Moisture content: 1 % below an average of 40 %, 2 % from 40 % on.
bool moistureOutOfTolerance(double average, double difference);
bool densityOutOfTolerance(double difference);          // 0.03 g/cm3
bool specificGravityOutOfTolerance(double difference);  // 0.02
bool dryDensityOutOfTolerance(double difference);       // 0.03 g/cm3 (relative density)

// What a soil can physically be, after the laboratory standard: a specific
// gravity of 2.0 to 3.5, a density above 0 and at most 3 g/cm3, a moisture
// content of 0 to 500 %; and what any weighing of it can be: a percentage of
// a mass of 0 to 100 %, a mass not below 0 g. A value outside is data all the
// same (kept and stored as typed or computed); the forms name it in the
// message pane, with the specimen, the record and the column, where they
// name negative values.
enum class Quantity { SpecificGravity, Density, Moisture, Percent, Mass };
// "比重36.51超出合理范围(2.0~3.5),请检查" for a value outside its range,
// the value with `decimals`; empty inside it.
QString outOfRange(Quantity quantity, double value, int decimals);

// Result of recomputing one grid row: the row to write back, lines for the
// message pane and texts for message boxes. `stopped` tells that the row was
// left unchanged because a lookup could not be done.
template <typename Row>
struct RowOutcome {
  Row row;
  QStringList messages;
  QStringList boxes;
  bool stopped = false;
};

// A soil portion weighed in a container of known mass (a moisture tin, a
// crucible) before and after drying or ignition. The masses of soil and of
// container plus soil derive from each other through the container's mass.
struct ContainerRow {
  Cell tare;             // mass of the empty container
  Cell containerBefore;  // container and soil before drying / ignition
  Cell containerAfter;   // container and soil after
  Cell before;           // soil before
  Cell after;            // soil after
  Cell result;           // the determination's result, percent
};
enum class ContainerColumn { Number, Tare, ContainerBefore, ContainerAfter, Before, After, Other };
// The lookup of the container's number in its configuration table.
struct ContainerLookup {
  Lookup status = Lookup::Missing;
  double mass = 0.0;  // when found
};
// What differs between the tests that weigh in containers.
struct ContainerRules {
  int massDecimals = 3;
  int tareDecimals = -1;  // the container's mass from its table; -1: as the masses
  // The result from the soil masses, or empty with a message when it cannot be computed.
  Cell (*result)(double before, double after, QString* message) = nullptr;
  QString tableFailed;    // the container table cannot be read
  QString numberMissing;  // "%1" the number typed
  // A determination keeps the container's mass it was weighed with: the
  // table's mass is taken when the number or the mass is typed, or the row
  // has no mass yet, so a container weighed again later (its table row
  // changed) leaves the masses and the result of earlier determinations as
  // they were worked out. Otherwise the table's mass replaces the row's at
  // every edit.
  bool tareAsWeighed = false;
  // A weighing cleared takes with it what was worked out from it: the soil
  // mass derived from a cleared gross mass (and the gross mass derived from
  // a cleared soil mass), and the result, which no longer stands on both
  // soil masses. Otherwise they keep their values.
  bool clearWithReading = false;
};
// Recomputes a row after an edit of `edited`; `number` is the row's container number.
RowOutcome<ContainerRow> recalcContainerRow(const ContainerRow& in, ContainerColumn edited, const QString& number,
                                            const ContainerLookup& lookup, const ContainerRules& rules);

// What no weighing in a moisture tin can give (`before` the wet soil,
// `after` the dry soil, `result` the moisture): a negative tin, gross or soil
// mass, a gross mass below the tin's, a wet mass below the dry one, a
// negative moisture. One text per fault, naming the value (masses to
// `massDecimals`) and what is not computed because of it.
struct TinFaults {
  QStringList texts;
  bool noMoisture = false;  // the masses can give no moisture
};
TinFaults tinFaults(const ContainerRow& row, int massDecimals);
// The recomputed row `computed` (from `typed`) without the results that
// cannot be: a gross or soil mass it derived below zero, a moisture from
// impossible masses, a negative moisture. Typed masses stay as typed.
ContainerRow withoutImpossibleResults(const ContainerRow& typed, const ContainerRow& computed, const TinFaults& faults);

}  // namespace physcalc
