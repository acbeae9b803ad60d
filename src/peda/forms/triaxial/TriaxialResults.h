#pragma once
// The stored results of the triaxial tests as functions of their stored rows
// (registered once at the program's start; see StoredResults.h), per method:
// - the strain and stresses of every shear reading (CU also the effective
//   stresses and the stress path, CD the ratio and the volumetric strain),
//   from the reading, the dimensions of its stage and the method's stored
//   ring coefficient; a reading whose stresses were typed over its readings
//   or read from an instrument keeps them (SZ_JQ_YLQZ);
// - CD: the volume and density after the test, unless the volume was typed;
// - the strength values, from the failure readings, as the curve page's
//   envelope gives them (the form stores them when its specimen is left);
// - the stored envelope lines and each stored curve of the curve page, from
//   the readings they plot, only where they are stored ("成果入库" stores
//   them): a curve never stored is not made from the readings.
// "计 算" runs the same rules for its specimen, after giving the stresses
// typed over ring readings back to their readings.

#include <QString>
#include <QStringList>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"
#include "peda/formview/StoredResults.h"

class CADODataBase;

namespace physforms {
class ResultStore;
}
namespace triaxial {
struct MethodDef;
}

namespace triaxresults {

// Where a shear reading's strain and stresses come from (SZ_JQ_YLQZ; empty: its readings).
enum class StressSource { Readings = 0, Typed = 1, Instrument = 2 };
QString sourceColumn();

const triaxial::MethodDef& methodDef(triaxcalc::Method method);

// The specimen's density and consolidation rows of the method, in table order.
struct StageRows {
  std::vector<triaxcalc::DensityRow> density;
  std::vector<triaxcalc::ConsolidationRow> consolidation;
};
// False with the table and the database's words when a table cannot be read.
bool readStageRows(CADODataBase& db, triaxcalc::Method method, const storedresults::SpecimenKey& key, StageRows* rows,
                   QString* failedTable, QString* error);

// The rules' names, as the message pane names them.
QString shearRule(triaxcalc::Method method);
QString afterTestRule();
QString strengthRule(triaxcalc::Method method);
QString curveRule(triaxcalc::Method method, int type);

// A shear reading by its stage and number.
struct Reading {
  double pressure = 0;
  int number = 0;
};

// One working out of a specimen's shear readings.
struct ShearRun {
  QStringList said;                 // what could not be worked out, and why
  std::vector<Reading> instrument;  // readings left as the instrument gave them
  int written = 0;                  // readings whose stored values changed
};
bool storeShearRows(physforms::ResultStore& store, triaxcalc::Method method, const storedresults::SpecimenKey& key,
                    ShearRun* run);
// "计 算"'s step before the rule: a stress typed over a ring reading that
// gives one is the reading's again (its mark goes), so that the rule works
// it out from the reading. False after a failure.
bool releaseTypedStresses(physforms::ResultStore& store, triaxcalc::Method method,
                          const storedresults::SpecimenKey& key);
// CD: the volume and density after the test of every row with a mass and no
// volume typed (the consolidated volume of its stage less the largest
// drainage in shear); a volume worked out so is marked (SZ_MD_SYTJQZ -1) and
// follows, a typed one stands.
QString volumeSourceColumn();
bool storeAfterTest(physforms::ResultStore& store, const storedresults::SpecimenKey& key, QStringList* said);

// The moisture rows of the specimen (every method and stage, SanZouHsl),
// from the masses they store and the tin's mass each took when its number
// was typed: the soil masses from the masses with the tin, or, where the
// soil masses were typed (massesTypedColumn -1), the masses with the tin from
// them; the moisture from the soil masses. A row without any mass keeps the
// moisture it holds. False after a failure.
QString massesTypedColumn();
QString moistureRule();
bool storeMoistureRows(physforms::ResultStore& store, const storedresults::SpecimenKey& key);

// "围压100kPa序号1、2,200kPa序号1": readings as the pane names them.
QString readingList(const std::vector<Reading>& readings);

void RegisterTriaxialResults();

}  // namespace triaxresults
