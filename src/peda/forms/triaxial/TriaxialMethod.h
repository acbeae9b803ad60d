#pragma once
// What differs between the three triaxial forms (UU, CU, CD), as data: the
// method text kept in the record tables, the specimen flag, the record tabs
// and their tables, the shear-readings table, the strength and apparatus
// columns of the summary row, the form's size. The forms, their record pages
// and their calculations are one implementation driven by this description.

#include <QString>
#include <QStringList>
#include <QVector>

#include "peda/forms/triaxial/TriaxialCalc.h"

namespace triaxial {

// What a record tab holds.
enum class TabKind { DensityBefore, DensityAfter, Consolidation, Shear, BackPressure, MoistureBefore, MoistureAfter };

struct RecordTab {
  TabKind kind;
  QString caption;        // "试验前密度表"
  QString table;          // SanZouMiDu
  QString pressureField;  // SZ_MD_WY; empty on the shear tab (no series rows)
  int stage = -1;         // SZ_HSL_SYQH of the moisture tabs, else -1
  // Columns a technician fills (or the calculation fills): a created series
  // row with all of them empty holds nothing but its keys and pressure.
  QStringList dataFields;
  QString openFailed;     // the message when the table cannot be read
};

struct MethodDef {
  triaxcalc::Method method;
  QString formClass;     // CDlgSZGJNPS
  QString pageClass;     // CDlgSZGJNPSJL
  QString title;         // "三轴固结不排水"
  QString methodText;    // "固结不排水" (SZ_SYFF)
  QString flag;          // SY_GJBP
  QString shearTable;    // SanZouGjNpsJq
  QVector<RecordTab> tabs;
  // Summary columns of SanZhou.
  QString cohesionColumn, frictionColumn;        // total pair (UU, CU); empty for CD
  QString effCohesionColumn, effFrictionColumn;  // effective pair (CU, CD); empty for UU
  QString apparatusColumn;                       // SZ_GJNPS_SZY
  unsigned command = 0;                          // cmd::TriaxialCU
  int minWidth = 800, minHeight = 410;

  int shearTab() const;                 // index of the shear tab
  int tabOf(TabKind kind) const;        // -1 when the method has no such tab
  bool hasTotal() const { return !cohesionColumn.isEmpty(); }
  bool hasEffective() const { return !effCohesionColumn.isEmpty(); }
};

const MethodDef& UU();
const MethodDef& CU();
const MethodDef& CD();

}  // namespace triaxial
