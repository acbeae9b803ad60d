#pragma once
// The table codes: the number that names a kind of table the results program
// generates. The main program sends one to ask for a table (a test's record
// made from the open project's data, or the summary template); the results
// program numbers its record commands the same way and keys by it the
// template folder, the output options kept in the settings file (ROWHEIGHT1
// …), the record table the specimen chooser reads and the reader of the
// table's type. The values are those of the messages and the settings files:
// never renumber them.

namespace common {

enum TableCode : int {
  kTableNone = 0,  // a request for nothing: the results program only comes to the front
  kRecordMoisture = 1,
  kRecordDensity = 2,
  kRecordGravity = 3,
  kRecordCone = 4,    // liquid and plastic limit, combined cone method
  kRecordCup = 5,     // liquid limit, Casagrande cup
  kRecordThread = 6,  // plastic limit, thread rolling
  kSummaryTable = 7,  // the soil-test summary table (no record)
  kStatisticsTable = 8,
  kRecordGrading = 9,  // the three particle-size tables and their one record
  kRecordSieve = 10,
  kRecordHydrometer = 11,
  kRecordPipette = 12,
  kRecordConsolidation = 13,  // the three consolidation tables and their one record
  kRecordConsolidationMoisture = 14,
  kRecordConsolidationDensity = 15,
  kRecordDirectShear = 16,
  kRecordUnconfined = 17,
  kFeeEstimate = 18,  // the laboratory workload and fee estimate (no record)
  kRecordDirectLiquid = 19,
  kSummaryTemplate = 20,  // a new template of the summary table (request only)
};

// The last code above. The checks of the test catalogue loop to it: a new
// code moves it, and every table keyed by code is then checked for it.
constexpr TableCode kLastTableCode = kSummaryTemplate;

}  // namespace common
