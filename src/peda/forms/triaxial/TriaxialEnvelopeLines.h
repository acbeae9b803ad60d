#pragma once
// The strength envelope lines of the triaxial curve pages. Each line draws
// itself, measures its friction angle and cohesion (TriaxialEnvelope's
// lineStrength) and hands them to its page through a small host interface
// whenever it is drawn, so the form shows the strength of the lines as
// drawn after every drag, scroll-bar step, undo and redo. Beside the chart it
// writes a two-line label: the cohesion symbol with the method's subscript
// and the value in kPa, below it the friction angle in degrees.
//   CUuEnvelopeLine         UU, total stresses   subscript "u"
//   CCuEnvelopeLine         CU, total stresses   subscript "cu"
//   CEffectiveEnvelopeLine  CU, effective        subscript "'"  (label below the total one,
//                                                                only on the envelope chart)
//   CCdEnvelopeLine         CD, effective        subscript "d"

#include <QString>

#include "peda/formview/CLineElement.h"

// What a curve page offers its envelope lines.
class TriaxialEnvelopeHost {
 public:
  virtual ~TriaxialEnvelopeHost() = default;
  // Width and height of the chart in drawing units (kPa).
  virtual double envelopeChartWidth() const = 0;
  virtual double envelopeChartHeight() const = 0;
  // Whether the page shows the envelope chart (curve type 0).
  virtual bool showsEnvelopeChart() const = 0;
  // The strength of a line as drawn; -1 for none (a vertical line).
  virtual void setEnvelopeStrength(bool effective, double frictionDegrees, double cohesion) = 0;
};

class CTriaxialEnvelopeLine : public CLineElement {
 public:
  CTriaxialEnvelopeLine() = default;
  CTriaxialEnvelopeLine(float x1, float y1, float x2, float y2) : CLineElement(x1, y1, x2, y2) {}
  CTriaxialEnvelopeLine(const CFPoint& start, const CFPoint& end, int colour, int dashed, float factor)
      : CLineElement(start, end, colour, dashed, factor) {}

  bool DrawDxf(CDXF_3D* target) override;

  // Whether the line is the effective-stress envelope (edits 1213, 1214).
  virtual bool Effective() const = 0;
  virtual QString Subscript() const = 0;
  // The CU effective label sits below the total one and shows on the envelope chart only.
  virtual bool BelowTotal() const { return false; }

  TriaxialEnvelopeHost* m_pOwnerPage = nullptr;
};

#define TRIAXIAL_ENVELOPE_LINE(Class, effective, subscript, below)                                            \
  class Class : public CTriaxialEnvelopeLine {                                                                \
   public:                                                                                                   \
    Class() = default;                                                                                       \
    Class(float x1, float y1, float x2, float y2) : CTriaxialEnvelopeLine(x1, y1, x2, y2) {}                  \
    Class(const CFPoint& start, const CFPoint& end, int colour, int dashed, float factor)                     \
        : CTriaxialEnvelopeLine(start, end, colour, dashed, factor) {}                                        \
    GOUJIAN_COPYABLE(Class)                                                                                  \
    bool Effective() const override { return effective; }                                                    \
    QString Subscript() const override { return QStringLiteral(subscript); }                                 \
    bool BelowTotal() const override { return below; }                                                       \
  };

TRIAXIAL_ENVELOPE_LINE(CUuEnvelopeLine, false, "u", false)
TRIAXIAL_ENVELOPE_LINE(CCuEnvelopeLine, false, "cu", false)
TRIAXIAL_ENVELOPE_LINE(CEffectiveEnvelopeLine, true, "'", true)
TRIAXIAL_ENVELOPE_LINE(CCdEnvelopeLine, true, "d", false)

#undef TRIAXIAL_ENVELOPE_LINE
