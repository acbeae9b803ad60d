#pragma once
// The check the calculation tests of this folder share: a computed cell
// against the expected one (both empty, or both there and equal), each
// failure naming the value and the case.

#include <gtest/gtest.h>

#include "peda/formview/FormCalc.h"

namespace cellchecks {

inline const physcalc::Cell none = std::nullopt;

inline void expectCell(const physcalc::Cell& got, const physcalc::Cell& expected, const char* what, const char* name) {
  ASSERT_EQ(got.has_value(), expected.has_value()) << name << ": " << what;
  if (got) EXPECT_NEAR(*got, *expected, 1e-9) << name << ": " << what;
}

}  // namespace cellchecks
