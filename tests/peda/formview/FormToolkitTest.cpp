/*
 * Checks StepSpecimen with a table of positions: zero-based current index, list length, step, and
 * the index to go to, where -1 means there is no move.
 */
#include <gtest/gtest.h>

#include "peda/formview/FormToolkit.h"

// The specimen selector's four steps: a step that would not move goes nowhere.
TEST(SpecimenSteps, StepsStopAtTheEndsAndOnAnEmptyList) {
  using physforms::SpecimenStep;
  struct Case { int current, count; SpecimenStep step; int expected; };
  // A current of -1 means nothing is selected yet, so Next in a list of two goes to 0.
  const Case cases[] = {
      {1, 3, SpecimenStep::First, 0}, {0, 3, SpecimenStep::First, -1}, {2, 3, SpecimenStep::Prev, 1},
      {0, 3, SpecimenStep::Prev, -1}, {1, 3, SpecimenStep::Next, 2},  {2, 3, SpecimenStep::Next, -1},
      {0, 3, SpecimenStep::Last, 2},  {2, 3, SpecimenStep::Last, -1}, {-1, 0, SpecimenStep::First, -1},
      {-1, 0, SpecimenStep::Next, -1}, {-1, 2, SpecimenStep::Next, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(physforms::StepSpecimen(c.current, c.count, c.step), c.expected)
        << "current " << c.current << " of " << c.count << ", step " << static_cast<int>(c.step);
}

