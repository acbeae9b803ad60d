#pragma once
// The check the calculation tests make of a computed cell: empty exactly when
// expected, and the value to 1e-9 otherwise; failures name the case.

#include <gtest/gtest.h>

#include "peda/formview/FormCalc.h"

inline void expectCell(const physcalc::Cell& got, const physcalc::Cell& expected, const char* what, const char* name) {
  ASSERT_EQ(got.has_value(), expected.has_value()) << name << ": " << what;
  if (got) EXPECT_NEAR(*got, *expected, 1e-9) << name << ": " << what;
}
