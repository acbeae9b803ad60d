#pragma once
// The longest length a table's rows, columns and margins may have, shared by
// the table file (which clamps what it reads) and the table view's editing
// commands (which refuse what is typed beyond it).

namespace tableedit {

// Millimetres are refused above this (no table has a row or column a metre
// long, and the pixel arithmetic stays far inside an int).
constexpr double kMaxLengthMm = 1000.0;

}  // namespace tableedit
