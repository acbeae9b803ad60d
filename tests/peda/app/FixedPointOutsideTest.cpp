// A stored result also stands the moment an input is stored outside its
// form's grids, and nothing else moves it. Each outside row of the proof
// (FixedPointCases.h) enters a worked case through its form and closes it,
// then stores one input by a path outside the form: readings brought in by
// the instrument-data import, a mass read from the balance, a value corrected
// in a summary table, another test's result corrected in its own form. The
// database is pictured before any form of the case is opened again and the
// values due then are checked; then every form of every specimen of the
// project is opened and its compute commands run: nothing stored may move.
// The rows of a laboratory setting or a shared apparatus or container table
// changed for later work check that opening and closing the form moves
// nothing stored, and that the form's compute commands then apply the new
// value to the whole test (a container keeps the mass it was weighed with).
#include <gtest/gtest.h>

#include "peda/app/FixedPointCases.h"

class FixedPointOutside : public ::testing::TestWithParam<int> {};

TEST_P(FixedPointOutside, StoredResultsStandAfterAnOutsideChange) { FpCheckRow(FpProofRows().at(size_t(GetParam()))); }

INSTANTIATE_TEST_SUITE_P(EveryOutsidePath, FixedPointOutside,
                         ::testing::ValuesIn(FpRowsOf({FpKind::Outside, FpKind::Setting})),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return FpTestName(FpProofRows().at(size_t(info.param)));
                         });
