/*
 * Recomputes a specimen's chart, curves and strength lines from its shear readings, without
 * widgets, and turns them into the column values to be stored. loadReadings fetches what a curve
 * type needs, build makes the geometry from it, and storedColumns encodes that geometry as column
 * and value pairs. basisOf flattens such pairs to text, and strengthOf derives friction angle and
 * cohesion from the lines. Points are rounded to single precision on the way.
 */
#include "peda/forms/triaxial/TriaxialRebuild.h"

#include <algorithm>
#include <cmath>

#include "peda/formview/SplineCalc.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"

namespace triaxrebuild {

using triaxcalc::Method;
using triaxcurves::ChartKind;

namespace {

// Rows come in ascending confining pressure because fitEnvelopes ends its lines at the major
// stress of the last row. Only CU selects the pore pressure. On failure the list is left empty and
// the error text is set.
bool loadFailureRows(CADODataBase& db, Method method, const QVariantList& keys, std::vector<triaxenv::FailureRow>* rows,
                     QString* error) {
  rows->clear();
  const bool cu = method == Method::CU;
  const QString sql =
      cu ? QStringLiteral(
               "Select SZ_JQ_WY,SZ_JQ_DYL,SZ_JQ_KXSYL from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and "
               "SZ_JQ_DYL > 0 and SZ_JQ_SFFZ = -1 and SZ_JQ_SYCY = -1 ORDER BY SZ_JQ_WY")
         : QStringLiteral(
               "Select SZ_JQ_WY,SZ_JQ_DYL from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_JQ_WY > 0 and "
               "SZ_JQ_DYL > 0 and SZ_JQ_SFFZ = -1 and SZ_JQ_SYCY = -1 order by SZ_JQ_WY,SZ_JQ_ZXYB");
  CADORecordset rs(&db);
  // The table name is put into the text, since SQL parameters cannot stand for a table; the three
  // keys are bound in the order project, borehole, specimen.
  if (!rs.Open(sql.arg(triaxcurves::shearTable(method)), keys)) {
    *error = rs.GetLastError();
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    triaxenv::FailureRow r;
    r.sigma3 = rs.GetDouble(QStringLiteral("SZ_JQ_WY"));
    r.sigma1 = rs.GetDouble(QStringLiteral("SZ_JQ_DYL"));
    if (cu && !rs.IsFieldNull(QStringLiteral("SZ_JQ_KXSYL"))) {
      // A pore pressure counts when one was read: an empty cell is no reading, a negative one is dilation.
      const QString u = rs.GetString(QStringLiteral("SZ_JQ_KXSYL")).trimmed();
      // An unset pore makes fitEnvelopes leave the circle out with a message, while a reading of 0
      // keeps the circle in.
      if (!u.isEmpty()) r.pore = text::parseLeadingNumber(u);
    }
    rows->push_back(r);
  }
  return true;
}

// Returns the plotted points grouped by confining pressure, and a row count that build uses to
// decide whether there is anything to draw.
bool loadGroups(CADODataBase& db, Method method, const triaxcurves::CurveType& type, const QVariantList& keys,
                std::vector<Group>* groups, int* rowCount, QString* error) {
  groups->clear();
  *rowCount = 0;
  const QString table = triaxcurves::shearTable(method);
  CADORecordset rs(&db);
  if (type.kind == ChartKind::Strain) {
    // Every row with a strain and a value counts, whether or not it takes part.
    if (!rs.Open(
            QStringLiteral(
                "Select count(*) as N from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_JQ_ZXYB > 0 and %2 > 0")
                .arg(table, type.yColumn),
            keys)) {
      *error = rs.GetLastError();
      return false;
    }
    *rowCount = rs.IsEOF() ? 0 : rs.GetInt(QStringLiteral("N"));
    // The same recordset is opened again below for the points.
    rs.Close();
  }
  // Both columns must be above zero, so a reading at the origin is not loaded; build puts the
  // start point in front itself.
  if (!rs.Open(
          QStringLiteral("Select SZ_JQ_WY,%2,%3 from %1 where GCSY = ? and ZKBH = ? and SYBH = ? and %2 > 0 and %3 > 0 "
                         "and SZ_JQ_SYCY = -1 ORDER BY SZ_JQ_WY,SZ_JQ_ZXYB")
              .arg(table, type.xColumn, type.yColumn),
          keys)) {
    *error = rs.GetLastError();
    return false;
  }
  if (type.kind != ChartKind::Strain) *rowCount = rs.GetRecordCount();
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const double pressure = rs.GetDouble(QStringLiteral("SZ_JQ_WY"));
    // Comparing with the last group only is enough because the rows are sorted by pressure: 100,
    // 100, 200 give two groups. The tolerance keeps tiny differences in a stored number from
    // splitting a group.
    if (groups->empty() || std::fabs(groups->back().pressure - pressure) >= 1e-6) groups->push_back({pressure, {}});
    groups->back().points.push_back({rs.GetDouble(type.xColumn), rs.GetDouble(type.yColumn)});
  }
  return true;
}

std::optional<triaxcurves::Line> lineAsElement(const std::optional<triaxcurves::Line>& l) {
  if (!l) return std::nullopt;
  return triaxcurves::Line{triaxrebuild::asElement(l->first), triaxrebuild::asElement(l->second)};
}

}  // namespace

// Rounds through float, as the drawn elements keep their coordinates, so computed and drawn lines
// agree in value: 0.1 becomes about 0.1000000015.
triaxcurves::Point asElement(const triaxcurves::Point& p) {
  return {double(static_cast<float>(p.x)), double(static_cast<float>(p.y))};
}

// Clears the result first, so a part the type does not need stays empty. When false is returned,
// error holds the text and the result may be partly filled.
bool loadReadings(CADODataBase& db, Method method, const triaxcurves::CurveType& type, int project,
                  const QString& borehole, const QString& specimen, Readings* out, QString* error) {
  *out = Readings{};
  const QVariantList keys{project, borehole, specimen};
  if (type.kind == ChartKind::Envelope) return loadFailureRows(db, method, keys, &out->failure, error);
  if (!loadGroups(db, method, type, keys, &out->groups, &out->rowCount, error)) return false;
  // The path's failure line rests on the failure rows.
  return type.kind != ChartKind::StressPath || loadFailureRows(db, method, keys, &out->failure, error);
}

// Works on the readings alone, with no database access. A result without curves or lines is a
// normal outcome for too few readings.
Built build(Method method, int typeIndex, const Readings& readings) {
  Built out;
  const QVector<triaxcurves::CurveType>& types = triaxcurves::curveTypes(method);
  // An index outside the list is moved to its nearest end: -1 gives the envelope, 9 the last type.
  const triaxcurves::CurveType& type = types[std::clamp(typeIndex, 0, int(types.size()) - 1)];
  if (type.kind == ChartKind::Envelope) {
    if (!readings.failure.empty()) {
      // The chart is sized by the largest major stress and the largest circle radius. Rows of
      // 100/300 and 200/500 (minor/major) give 500 and 150.
      double a = -1000.0, b = -1000.0;
      for (const triaxenv::FailureRow& r : readings.failure) {
        a = std::max(a, r.sigma1);
        b = std::max(b, (r.sigma1 - r.sigma3) / 2.0);
      }
      out.chart = triaxchart::envelopeChart(method, a, b);
    }
    // A single failure reading still gets its chart, but a tangent line needs two circles.
    if (readings.failure.size() < 2) return out;
    const triaxenv::EnvelopeResult r = triaxenv::fitEnvelopes(method, readings.failure);
    out.messages = r.messages;
    if (r.total.ok) out.total = lineAsElement(std::optional<triaxcurves::Line>(r.total.line));
    if (method == Method::CU && r.effective.ok)
      out.effective = lineAsElement(std::optional<triaxcurves::Line>(r.effective.line));
    return out;
  }
  if (readings.rowCount == 0 || readings.groups.empty()) return out;
  // Filled before the chart is tried, so storedColumns still has one entry per pressure when the
  // chart cannot be drawn.
  for (const Group& g : readings.groups) out.pressures << triaxcurves::pressureText(g.pressure);
  double xmax = -1000.0, ymax = -1000.0, sum = -1000.0;
  for (const Group& g : readings.groups)
    for (const triaxcurves::Point& p : g.points) {
      xmax = std::max(xmax, p.x);
      ymax = std::max(ymax, p.y);
      // The largest x + y of one point, not the sum of the two maxima: (100, 50) and (120, 20)
      // give 150, not 170.
      sum = std::max(sum, p.x + p.y);
    }
  const bool path = type.kind == ChartKind::StressPath;
  out.chart = path ? triaxchart::stressPathChart(sum, ymax) : triaxchart::strainChart(method, typeIndex, xmax, ymax);
  if (!out.chart.drawn) return out;
  if (!path) out.yScale = out.chart.yScale;
  for (const Group& g : readings.groups) {
    triaxcurves::Curve c;
    for (const triaxcurves::Point& p : g.points)
      c.push_back(path ? p : triaxcurves::Point{p.x, triaxchart::strainChartY(method, typeIndex, p.y, out.yScale)});
    // Marks are the readings in chart coordinates, unrounded and without the added start point.
    out.marks.push_back(c);
  }
  for (size_t k = 0; k < out.marks.size(); ++k) {
    // A strain curve starts at the origin (ratio 1 on a ratio chart); a path at its confining pressure.
    triaxcurves::Curve q{{path ? text::parseLeadingNumber(out.pressures.value(qsizetype(k))) : 0.0, 0.0}};
    // Each curve therefore has one point more than its marks, and that point counts towards the
    // control point limit in storedColumns.
    q.insert(q.end(), out.marks[k].begin(), out.marks[k].end());
    for (triaxcurves::Point& p : q) p = asElement(p);
    out.curves.push_back(q);
  }
  // Can be none even when the curves are drawn, for example when no failure row has a pore
  // pressure other than zero.
  if (path) out.pathLine = lineAsElement(triaxenv::stressPathLine(readings.failure, out.chart.width, out.chart.height));
  return out;
}

// An envelope yields two columns, a strain type three with the pressure list, and a stress path
// four with its failure line. Lines are ignored for a strain type, and pressures and yScale matter
// only there.
Columns storedColumns(Method method, const triaxcurves::CurveType& type,
                      const std::vector<std::optional<triaxcurves::Curve>>& curves,
                      const std::vector<std::optional<triaxcurves::Line>>& lines, const QStringList& pressures,
                      double yScale) {
  if (type.kind == ChartKind::Envelope) {
    const triaxcurves::StoredLists l = triaxcurves::encodeLines(lines);
    return {{type.storedX, l.x}, {type.storedY, l.y}};
  }
  if (type.kind == ChartKind::Strain) {
    const triaxcurves::StoredLists l = triaxcurves::encodeCurves(curves, yScale);
    return {{type.storedX, l.x},
            {type.storedY, l.y},
            {triaxcurves::pressureColumn(method), pressures.join(QLatin1Char(','))}};
  }
  const triaxcurves::StoredLists l = triaxcurves::encodeCurves(curves);
  const triaxcurves::StoredLists line = triaxcurves::encodeLines(lines);
  return {{type.storedX, l.x}, {type.storedY, l.y}, {type.lineX, line.x}, {type.lineY, line.y}};
}

// Brings a built result into the form the other overload takes, keeping the place of each curve
// and line that is missing.
Columns storedColumns(Method method, const triaxcurves::CurveType& type, const Built& built) {
  std::vector<std::optional<triaxcurves::Curve>> curves;
  // One per pressure: a chart that could not be drawn has no curve elements.
  for (int i = 0; i < built.pressures.size(); ++i) {
    // With three pressures and no drawn chart this gives three empty places, so the list keeps its
    // length.
    if (size_t(i) >= built.curves.size()) {
      curves.emplace_back(std::nullopt);
      continue;
    }
    // A curve of more points than an element takes is refused by it and stays empty.
    const triaxcurves::Curve& c = built.curves[size_t(i)];
    // An oversized curve becomes an empty curve, which is not the same as a missing one.
    curves.emplace_back(c.size() > size_t(SplineCalc::kMaxControlPoints) ? triaxcurves::Curve{} : c);
  }
  std::vector<std::optional<triaxcurves::Line>> lines;
  if (type.kind == ChartKind::Envelope) {
    lines.push_back(built.total);
    // CU passes two places even if the effective fit failed, so the total line stays first and the
    // effective one second.
    if (method == Method::CU) lines.push_back(built.effective);
  } else {
    lines.push_back(built.pathLine);
  }
  return storedColumns(method, type, curves, lines, built.pressures, built.yScale);
}

// One "column=value" row per column in the given order, so two results must list their columns in
// the same order to give equal text.
QString basisOf(const Columns& columns) {
  QStringList parts;
  for (const auto& [column, value] : columns) parts << column + QLatin1Char('=') + value.toString();
  return parts.join(QLatin1Char('\n'));
}

Strength strengthOf(Method method, const std::optional<triaxcurves::Line>& total,
                    const std::optional<triaxcurves::Line>& effective) {
  Strength s;
  // A missing line and a line with no measurable strength, such as a vertical one, both give -1
  // for the two values.
  const auto of = [](const std::optional<triaxcurves::Line>& l, double* friction, double* cohesion) {
    const std::optional<triaxenv::LineStrength> v = l ? triaxenv::lineStrength(*l) : std::nullopt;
    *friction = v ? v->phiDegrees : -1.0;
    *cohesion = v ? v->c : -1.0;
  };
  switch (method) {
    case Method::UU: of(total, &s.friction, &s.cohesion); break;
    case Method::CU:
      of(total, &s.friction, &s.cohesion);
      of(effective, &s.effFriction, &s.effCohesion);
      break;
    // CD has one envelope, passed as total, but its strength belongs to the effective pair,
    // matching the columns CD fills in its method description. The other pair keeps its defaults.
    case Method::CD: of(total, &s.effFriction, &s.effCohesion); break;
  }
  return s;
}

}  // namespace triaxrebuild
