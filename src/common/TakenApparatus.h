#pragma once
// What a test takes from an apparatus of the configuration (a
// consolidometer's own deformation at each pressure, …) is stored with the
// test when the apparatus is chosen, so that its results rest on what the
// test stored and not on the apparatus table as it stands later. A
// calibration is kept as two texts beside the test's header: the pressures
// and the deformations, each the values written "%.5f" and joined by ",", as
// the curve pages keep their point lists. No text (NULL) is a test that took
// no calibration: its readings are used as read.

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct sqlite3;

namespace taken {

// One calibration point: the pressure (kPa) and the instrument's deformation (mm).
using CalibrationPoint = std::pair<double, double>;

struct CalibrationTexts {
  QString pressures, deformations;
  bool IsEmpty() const { return pressures.isEmpty() && deformations.isEmpty(); }
  bool operator==(const CalibrationTexts& o) const {
    return pressures == o.pressures && deformations == o.deformations;
  }
};

// The texts of the points in the order given (ascending pressure); empty
// texts for no points. A point that is not finite is left out.
CalibrationTexts FormatCalibration(const std::vector<CalibrationPoint>& points);
// The points of stored texts, paired by position up to the shorter list;
// none when either text is empty or holds an entry that is not a number.
std::vector<CalibrationPoint> ParseCalibration(const QString& pressures, const QString& deformations);

// Where a header keeps the calibration of the instrument it names.
struct CalibrationColumns {
  const char* table;         // the test's header table (project database)
  const char* instrument;    // the instrument's number there
  const char* pressures;     // the stored calibration
  const char* deformations;
};
// Every header that keeps a consolidometer's calibration.
const std::vector<CalibrationColumns>& CalibrationHeaders();

// The upgrade steps below read the configuration database beside the
// project database (database/PEDC.db), its configuration set 0: the one set
// the programs use (a project names none of its own).
//
// The upgrade step of the project database that takes, once, the
// calibration of every instrument its headers name from the configuration
// database as that table stands, so that nothing stored moves on upgrade and nothing later moves
// with the table. A header whose instrument has no rows there keeps none;
// without a configuration database nothing is taken. False with the
// database's words in *error.
bool TakeCalibrationsOnUpgrade(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error);

// The proving-ring coefficient a direct-shear record takes from its shear
// box (ZJYQ_XS: the box's row of the lowest pressure) and the coefficient's
// unit flag (0 a force per dial division, -1 a stress per division), kept
// with the record in ZJ_LDXS and ZJ_LDXSDW; none where the box gives none.
struct ShearCoefficient {
  double value = 0.0;
  int unitFlag = 0;
};
// The upgrade step that gives every direct-shear record the coefficient of
// the box it names as the configuration holds it now; a box without rows
// there leaves the record none. False with the database's words in *error.
bool TakeShearCoefficientsOnUpgrade(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error);

// The standpipe area a falling-head permeability test takes from its
// apparatus (BSTSTSYYQ.BST_CYGDMJ), kept in ShenTou.CYGDMJ beside the
// apparatus's number. The upgrade step gives every summary row the area of
// the apparatus it names as the configuration holds it now; an apparatus
// without a positive area there leaves the row none. False with the
// database's words in *error.
bool TakeStandpipeAreasOnUpgrade(sqlite3* db, const QString& shownPath, QStringList* notes, QString* error);

}  // namespace taken
