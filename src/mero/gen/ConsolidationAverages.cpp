#include "mero/gen/ConsolidationAverages.h"

#include <QVariant>
#include <cmath>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

bool WriteConsolidationMoistureAverages(CADODataBase* db, int projectId, const SpecimenList& specimens) {
  if (!db || !db->IsOpen()) return false;
  CADOTransaction transaction(*db);
  if (!transaction.IsOpen()) return false;
  for (const SpecimenKey& k : specimens) {
    for (const bool before : {true, false}) {
      const QString half = before ? QStringLiteral("HSL_SYQH <> 0") : QStringLiteral("HSL_SYQH = 0");
      CADORecordset rs(db);
      if (!rs.Open(QStringLiteral("SELECT HSL_HG_HSLREC FROM GuJieHSLRec WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND ") +
                       half + QStringLiteral(" AND HSL_SFCY <> 0 AND HSL_HG_HSLREC IS NOT NULL"),
                   {projectId, k.zkbh, k.sybh})) {
        return false;
      }
      double sum = 0.0;
      int n = 0;
      for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
        bool ok = false;
        const double v = rs.GetFieldValue(0).toDouble(&ok);
        if (ok && std::isfinite(v)) {
          sum += v;
          ++n;
        }
      }
      rs.Close();
      if (n == 0) continue;
      // Stored as the record shows it: one decimal before the test, two after.
      const double mean = QString::number(sum / n, 'f', before ? 1 : 2).toDouble();
      if (!db->Execute(QStringLiteral("UPDATE GuJieHSLRec SET HSL_HG_PJHSL = ? WHERE GCSY = ? AND ZKBH = ? AND SYBH = ? AND ") + half,
                       {mean, projectId, k.zkbh, k.sybh})) {
        return false;
      }
    }
  }
  return transaction.Commit();
}
