#pragma once
// The specimen queries of the curve sheets: for a test (and its method or
// curve kind) the specimens of the open project that have records, as three
// columns (borehole number, specimen number, soil sample number) in the
// specimens' order, with every value bound.

#include <QString>
#include <QVariantList>

namespace sheets {

struct SpecimenQuery {
  QString sql;
  QVariantList params;
  bool IsEmpty() const { return sql.isEmpty(); }
};

// `method`: the direct-shear method (0 快剪, 1 慢剪, 2 固结快剪), the
// consolidation curve kind (0 e~p, 1 e~lgp, 2 t90, 3 t50) or, for the
// collapsibility commands, unused (the command names the method).
SpecimenQuery SpecimenListQuery(unsigned testCmd, int projectId, int method = 0);

// The direct-shear method text of an index (out of range: 快剪).
QString ShearMethodName(int method);

}  // namespace sheets
