#pragma once
// The strength envelope tau = c + sigma * tan(phi) of a series of Mohr
// circles (the triaxial curve pages): common upper tangents of the circles
// taken two at a time, agreeing tangents merged, the envelope chosen among
// those with a non-negative intercept by the number of supporting pairs and,
// among equals, by how central the supporting circles are in the series.

#include <vector>

struct MohrTangent {
  std::vector<int> firstCircles;   // per supporting pair, its first circle
  std::vector<int> secondCircles;  // and its second
  double c = 0.0;
  double phi = 0.0;  // radians
};

class CMohrFit {
 public:
  struct Circle {
    double centre = 0.0;
    double radius = 0.0;
    int index = 0;
  };

  // Appends a circle (centre (s1 + s3)/2, radius (s1 - s3)/2); true.
  bool AddCircle(double centre, double radius);
  // Writes the cohesion and the friction angle (radians) of the envelope.
  // False, outputs untouched, when no envelope can be formed: fewer than two
  // circles, no pair with a real common tangent, or no tangent with an
  // intercept that is not negative (and not all clearly negative).
  bool Fit(double* c, double* phi) const;

  // The tangents of all usable pairs after merging (for checks and display).
  std::vector<MohrTangent> Tangents() const;
  const std::vector<Circle>& Circles() const { return m_circles; }
  void Clear() { m_circles.clear(); }

 private:
  std::vector<Circle> m_circles;
};
