/*
 * Builds the SQL and bound values that list the specimens having records for a test.
 * SpecimenListQuery picks the record table and any extra condition by command; joined supplies the
 * common join, project filter and ordering, while grading writes its own join. Both forms return
 * the same three columns in the same order, so callers can read them alike.
 */
#include "peda/results/SheetQueries.h"

#include "common/SpecimenOrder.h"
#include "peda/results/SheetKinds.h"

namespace sheets {
namespace {

// Borehole and specimen numbers break ties left by the specimen order, which keeps the list, and
// so the page each chart falls on, repeatable.
const QString kOrder = QStringLiteral(" ORDER BY ") + SpecimenOrderOf(QStringLiteral("ShiYang")) +
                       QStringLiteral(", ShiYang.ZKBH, ShiYang.SYBH");

// Records of `table` joined with their specimens; `extra` is a fixed condition.
SpecimenQuery joined(const QString& table, int projectId, const QString& extra = {}, const QVariantList& extraParams = {}) {
  // The table name is put into the text because SQL cannot bind identifiers; pass literals only.
  // Placeholders are positional, so the project id must come first and extraParams must follow the
  // order of the marks in `extra`.
  SpecimenQuery q;
  q.sql = QStringLiteral("SELECT %1.ZKBH, %1.SYBH, ShiYang.SNBH FROM %1, ShiYang WHERE %1.GCSY = ? AND %1.GCSY = ShiYang.GCSY "
                         "AND %1.ZKBH = ShiYang.ZKBH AND %1.SYBH = ShiYang.SYBH")
              .arg(table) +
          extra + kOrder;
  q.params = QVariantList{projectId} + extraParams;
  return q;
}

}  // namespace

QString ShearMethodName(int method) {
  switch (method) {
    case 1: return QStringLiteral("慢剪");
    case 2: return QStringLiteral("固结快剪");
    default: return QStringLiteral("快剪");
  }
}

SpecimenQuery SpecimenListQuery(unsigned testCmd, int projectId, int method) {
  switch (testCmd) {
    // Shear records are matched by the method's text, not its index, so these strings must equal
    // the stored ones.
    case DirectShear: return joined(QStringLiteral("ZhiJianRec"), projectId, QStringLiteral(" AND ZhiJianRec.ZJ_SYFF = ?"), {ShearMethodName(method)});
    case Unconfined: return joined(QStringLiteral("WuCeKangYaRec"), projectId);
    case Compaction: return joined(QStringLiteral("JsGmdRec"), projectId);
    case TriaxialUU: return joined(QStringLiteral("SanZouNgjNpsJq"), projectId);
    case TriaxialCD: return joined(QStringLiteral("SanZouGjPsJq"), projectId);
    case TriaxialCU: return joined(QStringLiteral("SanZouGjNpsJq"), projectId);
    case Consolidation:
      // Kinds 2 and 3 read GuJieXSRec; other values fall back to GuJieRec1.
      return joined(method == 2 || method == 3 ? QStringLiteral("GuJieXSRec") : QStringLiteral("GuJieRec1"), projectId);
    // A KeFen record alone is not enough: at least one of the three flag columns must also be
    // non-zero.
    case Grading: {
      SpecimenQuery q;
      q.sql = QStringLiteral("SELECT ShiYang.ZKBH, ShiYang.SYBH, ShiYang.SNBH FROM ShiYang INNER JOIN KeFen ON "
                             "ShiYang.SYBH = KeFen.SYBH AND ShiYang.ZKBH = KeFen.ZKBH AND ShiYang.GCSY = KeFen.GCSY "
                             "WHERE ShiYang.GCSY = ? AND (SY_KFSX <> 0 OR SY_MDJ <> 0 OR SY_YYG <> 0)") +
              kOrder;
      q.params = {projectId};
      return q;
    }
    case CollapseSingle:
    case CollapseDouble:
      return joined(QStringLiteral("ShiXianSXQSYL"), projectId,
                    QStringLiteral(" AND ShiXianSXQSYL.SYLX = ? AND ShiXianSXQSYL.SXXS > 0 AND ShiYang.SY_SXXS = -1"),
                    {testCmd == CollapseDouble ? 2 : 1});
    case Shrinkage: return joined(QStringLiteral("ShouSuoRec"), projectId, QStringLiteral(" AND ShouSuoRec.XSL > 0 AND ShiYang.SY_PZT = -1"));
    // An unknown command yields an empty query, which callers can detect with IsEmpty.
    default: return {};
  }
}

}  // namespace sheets
