#pragma once
// The elements of the e~logp chart of the consolidation curve page: the
// curve CELogPCurve, the fitted compression line CCompressionLine and the
// Casagrande construction line CCasagrandeLine. Each computes its results
// while it is drawn (added, dragged, regenerated), so Cs, Cc and pc follow
// every change at once: the curve gives Cs and puts the construction line at
// its point of maximum curvature; the lines give Cc and pc. They reach their
// partners and hand their results over through the page (CompressionHost).

#include <optional>
#include <vector>

#include "peda/formview/CLineElement.h"
#include "peda/formview/CSplineElement.h"

class CCasagrandeLine;
class CCompressionLine;
class CELogPCurve;

// What the curve page offers its e~logp elements.
class CompressionHost {
 public:
  virtual ~CompressionHost() = default;
  virtual CELogPCurve* LogCurve() const = 0;
  virtual CCasagrandeLine* CasagrandeLine() const = 0;
  virtual CCompressionLine* CompressionLine() const = 0;
  virtual double Extent() const = 0;
  virtual double YScale() const = 0;
  virtual double EBottom() const = 0;
  virtual const std::vector<double>& ReboundX() const = 0;
  // Moves the construction line to (start, end) and regenerates it, or makes it.
  virtual void PlaceCasagrande(const CFPoint& start, const CFPoint& end) = 0;
  virtual void SetCs(double cs) = 0;
  virtual void SetCc(double cc) = 0;
  // pc of the construction; empty when the bisector and the line do not meet.
  virtual void SetPc(std::optional<double> pc) = 0;
  // No compression line or no construction line: edit 1213 shows "0".
  virtual void ShowNoPc() = 0;
};

class CELogPCurve : public CSplineElement {
 public:
  GOUJIAN_COPYABLE(CELogPCurve)
  bool DrawDxf(CDXF_3D* target) override;
  CompressionHost* m_pOwner = nullptr;
};

// What both lines of the chart have: the line's own ways of being made, and the page.
class CCompressionChartLine : public CLineElement {
 public:
  using CLineElement::CLineElement;
  CompressionHost* m_pOwner = nullptr;
};

class CCompressionLine : public CCompressionChartLine {
 public:
  using CCompressionChartLine::CCompressionChartLine;
  GOUJIAN_COPYABLE(CCompressionLine)
  bool DrawDxf(CDXF_3D* target) override;
};

class CCasagrandeLine : public CCompressionChartLine {
 public:
  using CCompressionChartLine::CCompressionChartLine;
  GOUJIAN_COPYABLE(CCasagrandeLine)
  bool DrawDxf(CDXF_3D* target) override;
};
