#pragma once
// What a row of the pipette analysis computes, without widgets: the dry
// residue in the pipetted volume, the mass finer than the row's grain size in
// the 1000 ml suspension, and the percentages finer of the tested soil and of
// the total soil. The record page looks the beaker mass up, gathers the
// row's cells and the form's header, calls SettleRow and writes back; the
// stored rows are worked out the same way from the stored header
// (ParticleSizeResults.h).

#include <QString>
#include <QStringList>
#include <optional>

#include "peda/formview/FormCalc.h"

namespace pipettecalc {

using physcalc::Cell;

// The header values the row uses (single precision).
struct Header {
  bool coarse = false;  // KFYYG_0075XS: the soil taken includes grains above 0.075 mm
  float mass0075 = 0.0f, percent0075 = 0.0f;  // KFYYG_LJ0075ZL, KFYYG_LJ0075HL
  float mass2 = 0.0f, percent2 = 0.0f;        // KFYYG_LJ2ZL, KFYYG_LJ2HL
};

// The row's cells as the grid holds them.
struct Row {
  QString beakerMass;    // KFYYG_BZL, B
  QString withResidue;   // KFYYG_BTZL, T
  Cell residue;          // KFYYG_XGNZL, mx as the cell holds it (typed or computed)
  QString volume;        // KFYYG_XQTJ, Vx (ml)
};

// Cells to write; an unset optional leaves the cell as it was.
struct Outcome {
  std::optional<Cell> residue;         // mx = T − B, 3 decimals
  std::optional<Cell> suspensionMass;  // KFYYG_LTTZL, ms = 1000 / Vx × mx, 2 decimals
  std::optional<Cell> percentTest;     // KFYYG_LTKJTZLBFS, ms / md × 100, 2 decimals
  std::optional<Cell> percentTotal;    // KFYYG_LTKJTZLBFSSUM, ms / M × 100, 2 decimals
  QStringList messages;
};

Outcome RecalcRow(const Row& row, const Header& header);

// The row's cells once its stored weighings are taken as they stand: what
// RecalcRow gives, and emptied what rests on a residue or a pipetted volume
// the row lacks (a cleared weighing takes its row off the curve). The
// residue itself is the row's own where the two weighings do not give it.
Outcome SettleRow(const Row& row, const Header& header);

}  // namespace pipettecalc
