#pragma once
// The particle-size test record: per chosen specimen one block per method
// it has rows of (sieve, hydrometer, pipette): the method's title, the
// header table, a rule, the method's data table and the picture of the
// specimen's rows of the method's grid. Specimens are separated by page
// breaks; every picture of the record is printed at one scale. No widgets.

#include <QPair>
#include <QVector>
#include <optional>

#include "mero/gen/ConsolidationRecord.h"

using OptF = std::optional<float>;

// Sieve: the KeFen row (air-dried mass M, fine-sieve mass and whether a part
// or all of the soil finer than 2 mm was fine-sieved, percentages finer
// than 2 mm and 0.075 mm) and the sieve rows at 2 mm (mass finer, percent
// finer) and at 0.075 mm (percent finer); a single row at a size overrides
// the summary's values.
struct SieveInputs {
  bool found = false;
  OptF mass, fineMass, p2, p0075;
  // KFXS_XSFTZLISPART: 0 when all the soil finer than 2 mm was fine-sieved
  // (the form then keeps no fine-sieve mass of its own: the record prints
  // the mass below 2 mm), 1 for a weighed part of it.
  std::optional<int> finePart;
  QVector<QPair<OptF, OptF>> at2;
  QVector<OptF> at0075;
};
// What the hydrometer and pipette rows share: whether the fine fraction
// was taken below 2 mm (flag set) or below 0.075 mm, and the percentages
// finer and dry masses of both.
struct FineFractionInputs {
  bool found = false;
  std::optional<int> flag0075;
  OptF lj0075hl, lj2hl, lj0075zl, lj2zl;
};
struct HydrometerInputs : FineFractionInputs {
  OptF moisture, salt, gravity, dispersant, gravityCorrection;
  QString hydrometer, cylinder, flask;
};
struct PipetteInputs : FineFractionInputs {
  QString flask, beaker, cylinder;
};

bool ReadSieveInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, SieveInputs* out);
bool ReadHydrometerInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, HydrometerInputs* out);
bool ReadPipetteInputs(ReadOnlyDatabase& db, int projectId, const SpecimenKey& key, PipetteInputs* out);

// The data tables (empty tables, no rows, when the input was not found).
CEasyTableWnd MakeSieveTable(const SieveInputs& in);
CEasyTableWnd MakeHydrometerTable(const HydrometerInputs& in);
CEasyTableWnd MakePipetteTable(const PipetteInputs& in);

// The three grids in the order sieve, hydrometer, pipette.
using ParticleGrids = ConsolidationGrids;

bool WriteParticleSizeRtf(const QString& path, ReadOnlyDatabase& db, int projectId, const QString& projectName,
                          const SpecimenList& specimens, const ParticleGrids& grids, QString* error = nullptr);
