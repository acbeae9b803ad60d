#pragma once
// The curve types of a triaxial curve page, per method, as data: the radio
// button and its caption, what the chart is (strength envelope, a family of
// curves against axial strain, the CU stress path), the reading columns it
// plots and the SanZhou columns that keep its stored control points. Index 0
// is always the envelope; the others follow the radio buttons.

#include <QString>
#include <QVector>

#include "peda/forms/triaxial/TriaxialCalc.h"

namespace triaxcurves {

enum class ChartKind { Envelope, Strain, StressPath };

struct CurveType {
  int radio = 1125;
  QString caption;        // "固结不排水剪强度包线"
  ChartKind kind = ChartKind::Envelope;
  QString xColumn;        // SZ_JQ_ZXYB (strain), SZ_JQ_YXYLH (path)
  QString yColumn;        // SZ_JQ_YLC ...
  QString storedX, storedY;  // the stored curves, or the envelope lines
  QString lineX, lineY;      // the stress path's failure line
};

const QVector<CurveType>& curveTypes(triaxcalc::Method method);
// The stored confining pressures of the strain curves (SZ_GJNPS_WY ...).
QString pressureColumn(triaxcalc::Method method);
// The shear-reading table and the message when it cannot be read.
QString shearTable(triaxcalc::Method method);
QString shearTableFailed(triaxcalc::Method method);

}  // namespace triaxcurves
