#pragma once
// The rows weighed in containers (moisture tins, crucibles) worked out by a
// test's stored-result rule from what they store: the container's mass the
// row took when its number was chosen, the masses weighed, the result. The
// grid that shows such rows previews the same work while a cell is typed;
// what is stored is the rule's.

#include <QString>
#include <QStringList>
#include <functional>

#include "peda/formview/FormCalc.h"
#include "peda/formview/StoredResults.h"

namespace physforms {

class ResultStore;

// A table of container rows: its columns in the order number, container
// mass, container with soil before and after, soil before and after, result.
struct ContainerTable {
  QString table;
  QStringList fields;
};

// The row calculation of the test after an edit of a column (the container
// mass as the row stores it: no table is looked up), and the results that
// cannot be taken away from what it gives (the row as the grid stores it).
using ContainerRecalc =
    std::function<physcalc::ContainerRow(const physcalc::ContainerRow& row, physcalc::ContainerColumn edited)>;

// The edit a row made or changed in the round being settled stands for: a
// mass of container and soil before the soil's own (what the balance reads),
// a container mass (chosen anew, or applied by 计算) as the number; a row made
// in the round, and every row when a compute command runs the rule, is
// worked out whole: from what it holds, as when its container is chosen.
physcalc::ContainerColumn ContainerRowMoved(const ContainerTable& t, const storedresults::ChangedRow& row);
physcalc::ContainerColumn WholeContainerRow(const physcalc::ContainerRow& row);

// Works out the specimen's rows of the table whose `filled` condition holds
// (a row somebody typed into): the rows the round changed, or all of them
// under a compute command; only what differs is written. False after a failure.
bool SettleContainerRows(ResultStore& store, const storedresults::SpecimenKey& key, const ContainerTable& t,
                         const QString& filled, const ContainerRecalc& recalc);

// 计算 of a test of container rows: each of the specimen's rows with a
// container number takes the container's mass from `massTable` (its
// `keyField`, `massField`) as it stands now, rounded to `decimals`, in the
// caller's transaction; the rule then works the row out again. `test` names
// the test in the pane's lines, one for each row that took another mass
// (`said`); a container the table no longer has keeps the row's mass.
struct ContainerMassTable {
  QString massTable, keyField, massField;
  int decimals = 3;
  QString test;  // "含水率试验"
};
bool RefreshContainerMasses(ResultStore& store, const storedresults::SpecimenKey& key, const ContainerTable& t,
                            const ContainerMassTable& masses, QStringList* said);

}  // namespace physforms
