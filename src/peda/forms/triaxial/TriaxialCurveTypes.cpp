/*
 * Holds, per triaxial method, the fixed data that tells the curve code which columns to read and
 * store and which captions to show. curveTypes returns the chart descriptions: two helpers fill
 * the envelope and strain entries, and the CU stress path is filled field by field. The remaining
 * functions map a method to a column, a table or a message. In each list an entry's position
 * equals its radio number minus 1125, so the order must be kept.
 */
#include "peda/forms/triaxial/TriaxialCurveTypes.h"

namespace triaxcurves {

using triaxcalc::Method;

namespace {

// xColumn and yColumn stay empty, because the envelope's readings are loaded by a query with fixed
// column names.
CurveType envelope(const QString& caption, const QString& prefix) {
  CurveType t;
  t.radio = 1125;
  t.caption = caption;
  t.kind = ChartKind::Envelope;
  t.storedX = prefix + QStringLiteral("QDBXX");
  t.storedY = prefix + QStringLiteral("QDBXY");
  return t;
}

// The stored names are joined from parts: SZ_NGJNPS_ and YLC give SZ_NGJNPS_YLCX and
// SZ_NGJNPS_YLCY. yColumn is spliced into SQL text, so it must be a column of the method's shear
// table.
CurveType strain(int radio, const QString& caption, const QString& yColumn, const QString& prefix, const QString& list) {
  CurveType t;
  t.radio = radio;
  t.caption = caption;
  t.kind = ChartKind::Strain;
  t.xColumn = QStringLiteral("SZ_JQ_ZXYB");
  t.yColumn = yColumn;
  t.storedX = prefix + list + QStringLiteral("X");
  t.storedY = prefix + list + QStringLiteral("Y");
  return t;
}

}  // namespace

// The lists are built on the first call and live until the program ends, so a caller may keep the
// reference.
const QVector<CurveType>& curveTypes(Method method) {
  static const QVector<CurveType> uu{
      envelope(QStringLiteral("不固结不排水剪强度包线"), QStringLiteral("SZ_NGJNPS_")),
      strain(1126, QStringLiteral("主应力差与轴向应变关系曲线"), QStringLiteral("SZ_JQ_YLC"), QStringLiteral("SZ_NGJNPS_"),
             QStringLiteral("YLC")),
  };
  static const QVector<CurveType> cu = [] {
    const QString p = QStringLiteral("SZ_GJNPS_");
    // The one type that sets lineX and lineY: its failure line is stored apart from its curves.
    CurveType path;
    path.radio = 1128;
    path.caption = QStringLiteral("应力路径曲线");
    path.kind = ChartKind::StressPath;
    path.xColumn = QStringLiteral("SZ_JQ_YXYLH");
    path.yColumn = QStringLiteral("SZ_JQ_YXYLC");
    path.storedX = p + QStringLiteral("YLLJQX");
    path.storedY = p + QStringLiteral("YLLJQY");
    path.lineX = p + QStringLiteral("YLLJX");
    path.lineY = p + QStringLiteral("YLLJY");
    return QVector<CurveType>{
        envelope(QStringLiteral("固结不排水剪强度包线"), p),
        strain(1126, QStringLiteral("有效应力比与轴向应变关系曲线"), QStringLiteral("SZ_JQ_YLB"), p, QStringLiteral("YLB")),
        strain(1127, QStringLiteral("孔隙水压力与轴向应变关系曲线"), QStringLiteral("SZ_JQ_KXSYL"), p, QStringLiteral("SYL")),
        path,
        strain(1129, QStringLiteral("主应力差与轴向应变关系曲线"), QStringLiteral("SZ_JQ_YLC"), p, QStringLiteral("YLC")),
    };
  }();
  static const QVector<CurveType> cd{
      envelope(QStringLiteral("固结排水剪强度包线"), QStringLiteral("SZ_GJPS_")),
      strain(1126, QStringLiteral("主应力比与轴向应变关系曲线"), QStringLiteral("SZ_JQ_YLB"), QStringLiteral("SZ_GJPS_"),
             QStringLiteral("YLB")),
      strain(1127, QStringLiteral("体应变与轴向应变关系曲线"), QStringLiteral("SZ_JQ_TYB"), QStringLiteral("SZ_GJPS_"),
             QStringLiteral("TYB")),
      strain(1128, QStringLiteral("主应力差与轴向应变关系曲线"), QStringLiteral("SZ_JQ_YLC"), QStringLiteral("SZ_GJPS_"),
             QStringLiteral("YLC")),
  };
  // CD leaves the switch for the final return, which also covers a value outside the enum.
  switch (method) {
    case Method::UU: return uu;
    case Method::CU: return cu;
    case Method::CD: break;
  }
  return cd;
}

QString pressureColumn(Method method) {
  switch (method) {
    case Method::UU: return QStringLiteral("SZ_NGJNPS_WY");
    case Method::CU: return QStringLiteral("SZ_GJNPS_WY");
    case Method::CD: break;
  }
  return QStringLiteral("SZ_GJPS_WY");
}

// TriaxialMethod.cpp spells the same three table names, so a renamed table must change in both
// places.
QString shearTable(Method method) {
  switch (method) {
    case Method::UU: return QStringLiteral("SanZouNgjNpsJq");
    case Method::CU: return QStringLiteral("SanZouGjNpsJq");
    case Method::CD: break;
  }
  return QStringLiteral("SanZouGjPsJq");
}

QString shearTableFailed(Method method) {
  switch (method) {
    case Method::UU: return QStringLiteral("无法打开三轴试验不固结不排水试验数据表!");
    case Method::CU: return QStringLiteral("无法打开三轴试验固结不排水试验数据表!");
    case Method::CD: break;
  }
  return QStringLiteral("无法打开三轴试验固结排水试验数据表!");
}

}  // namespace triaxcurves
