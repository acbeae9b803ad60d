#pragma once
// The draggable lines of the limit charts. Each is a straight-line element
// that knows its curve page: whenever the graph window regenerates it (on
// every grip move, undo and redo) it tells the page, so the limits follow the
// line while it moves. Trial lines re-lay the final line of the graphical cone
// construction; the final line, the least-squares line and the cup flow line
// hand their limits to the form. The cup flow line also draws the dashed guide
// at 25 blows.

#include "peda/formview/CLineElement.h"

#include <typeinfo>

class CLhqxPage;
class CDsqxPage;

// Line kinds as the cone page tells them apart.
enum class ConeLineRole { Trial1, Trial2, Final, Fit };

class CConeLine : public CLineElement {
 public:
  CConeLine() = default;
  CConeLine(const CFPoint& start, const CFPoint& end, int colour, int dashed, float factor)
      : CLineElement(start, end, colour, dashed, factor) {}
  CConeLine(float x1, float y1, float x2, float y2) : CLineElement(x1, y1, x2, y2) {}
  virtual ConeLineRole Role() const = 0;
  bool DrawDxf(CDXF_3D* target) override;
  CLhqxPage* m_pPage = nullptr;  // not owned
};

class CConeTrialLine1 : public CConeLine {
 public:
  using CConeLine::CConeLine;
  GOUJIAN_COPYABLE(CConeTrialLine1)
  ConeLineRole Role() const override { return ConeLineRole::Trial1; }
};

class CConeTrialLine2 : public CConeLine {
 public:
  using CConeLine::CConeLine;
  GOUJIAN_COPYABLE(CConeTrialLine2)
  ConeLineRole Role() const override { return ConeLineRole::Trial2; }
};

class CConeFinalLine : public CConeLine {
 public:
  using CConeLine::CConeLine;
  GOUJIAN_COPYABLE(CConeFinalLine)
  ConeLineRole Role() const override { return ConeLineRole::Final; }
};

class CConeFitLine : public CConeLine {
 public:
  using CConeLine::CConeLine;
  GOUJIAN_COPYABLE(CConeFitLine)
  ConeLineRole Role() const override { return ConeLineRole::Fit; }
};

class CCupFlowLine : public CLineElement {
 public:
  CCupFlowLine() = default;
  CCupFlowLine(float x1, float y1, float x2, float y2) : CLineElement(x1, y1, x2, y2) {}
  GOUJIAN_COPYABLE(CCupFlowLine)
  bool DrawDxf(CDXF_3D* target) override;
  CDsqxPage* m_pPage = nullptr;  // not owned
};
