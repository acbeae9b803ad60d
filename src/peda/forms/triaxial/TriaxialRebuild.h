#pragma once
// The curves of a triaxial curve type as the readings give them, without
// widgets: the readings a type plots (the failure rows of the envelope and of
// the CU path line, the points of each confining pressure), the chart and the
// elements "刷新曲线" builds from them (curves from their start point through
// the readings, the fitted envelopes, the path's failure line, in the
// elements' single precision), and the SanZhou columns "成果入库" writes for
// them. The curve page draws and stores through these, and the stored
// results' rules (TriaxialResults.h) refit a stored type whose readings
// changed with the same ones, so that what they store is what the page would.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <vector>

#include "peda/forms/triaxial/TriaxialCalc.h"
#include "peda/forms/triaxial/TriaxialChart.h"
#include "peda/forms/triaxial/TriaxialCurveTypes.h"
#include "peda/forms/triaxial/TriaxialEnvelope.h"
#include "peda/forms/triaxial/TriaxialStoredCurves.h"

class CADODataBase;

namespace triaxrebuild {

// The readings of one confining pressure, in strain (path: reading) order.
struct Group {
  double pressure = 0;
  triaxcurves::Curve points;
};

struct Readings {
  std::vector<triaxenv::FailureRow> failure;  // the envelope's circles; the CU path's failure line
  std::vector<Group> groups;                  // the strain and path types
  int rowCount = 0;                           // rows with both plotted values, taking part or not
};

// The readings curve type `type` plots for a specimen; false with the
// database's words in *error when the shear table cannot be read.
bool loadReadings(CADODataBase& db, triaxcalc::Method method, const triaxcurves::CurveType& type, int project,
                  const QString& borehole, const QString& specimen, Readings* out, QString* error);

// A column list (SanZhou column, value) as the store writes it.
using Columns = QList<QPair<QString, QVariant>>;

// The chart and elements of a type from its readings.
struct Built {
  triaxchart::Chart chart;
  double yScale = 1.0;                         // the strain chart's, when drawn
  QStringList pressures;                       // as the stored pressure list writes them
  std::vector<triaxcurves::Curve> marks;       // the readings in drawing units, one per pressure
  std::vector<triaxcurves::Curve> curves;      // the curve elements' control points, start point first
  std::optional<triaxcurves::Line> total;      // envelope (CD: its one envelope)
  std::optional<triaxcurves::Line> effective;  // CU effective envelope
  std::optional<triaxcurves::Line> pathLine;   // CU stress-path failure line
  QStringList messages;                        // what the envelope fit says
};
Built build(triaxcalc::Method method, int typeIndex, const Readings& readings);

// What the store writes for a type from the elements shown: the curves (an
// absent one keeps its place), the envelope lines or the path line, the
// pressures of the curves and the strain chart's scale.
Columns storedColumns(triaxcalc::Method method, const triaxcurves::CurveType& type,
                      const std::vector<std::optional<triaxcurves::Curve>>& curves,
                      const std::vector<std::optional<triaxcurves::Line>>& lines, const QStringList& pressures,
                      double yScale);
// The same for the elements built from the readings.
Columns storedColumns(triaxcalc::Method method, const triaxcurves::CurveType& type, const Built& built);

// The text of stored columns, to tell two stores apart.
QString basisOf(const Columns& columns);

// The friction angle and cohesion of the method's pairs from the envelope
// lines (-1 where a line is absent): what the form shows and stores.
struct Strength {
  double friction = -1, cohesion = -1, effFriction = -1, effCohesion = -1;
};
Strength strengthOf(triaxcalc::Method method, const std::optional<triaxcurves::Line>& total,
                    const std::optional<triaxcurves::Line>& effective);

// A point as an element holds it (single precision).
triaxcurves::Point asElement(const triaxcurves::Point& p);

}  // namespace triaxrebuild
