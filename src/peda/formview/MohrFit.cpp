/*
 * Derives a straight envelope from a series of circles. Tangents() works out the common upper
 * tangent of the circles two at a time and merges those that nearly coincide; Fit() calls it
 * afresh and picks one result. The order in which circles were added matters, since it decides the
 * fallback circle and how central a pair counts.
 */
#include "peda/formview/MohrFit.h"

#include <cmath>

bool CMohrFit::AddCircle(double centre, double radius) {
  m_circles.push_back({centre, radius, int(m_circles.size())});
  return true;
}

std::vector<MohrTangent> CMohrFit::Tangents() const {
  std::vector<MohrTangent> tangents;
  const int n = int(m_circles.size());
  for (int i = 0; i + 1 < n; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const double pi = m_circles[size_t(i)].centre, ri = m_circles[size_t(i)].radius;
      const double pj = m_circles[size_t(j)].centre, rj = m_circles[size_t(j)].radius;
      // Equal centres, or one circle inside the other: no common upper
      // tangent; the pair cannot support an envelope and is skipped.
      if (std::fabs(pj - pi) < 1e-12) continue;
      // A line at angle phi touches a circle from above when radius = c*cos(phi) +
      // centre*sin(phi); subtracting this for two circles leaves sin(phi). Centres 200 and 400
      // with radii 120 and 220 give s = 0.5, phi = 30 degrees and c = (120 - 0.5*200)/0.866, about
      // 23.1.
      const double s = (rj - ri) / (pj - pi);
      if (!(std::fabs(s) <= 1.0)) continue;
      const double phi = std::asin(s);
      const double cosPhi = std::cos(phi);
      // With s at 1 or -1 the tangent is vertical and has no intercept, and the division below
      // would blow up.
      if (cosPhi < 1e-12) continue;
      const double c = (ri - std::sin(phi) * pi) / cosPhi;
      if (!std::isfinite(c) || !std::isfinite(phi)) continue;
      bool merged = false;
      for (MohrTangent& t : tangents) {
        // The comparison is with the first pair's values, which a merged tangent keeps; later
        // pairs add support but do not shift c or phi.
        if (std::fabs(t.c - c) < 0.001 && std::fabs(t.phi - phi) < 0.001) {
          t.firstCircles.push_back(i);
          t.secondCircles.push_back(j);
          merged = true;
          break;
        }
      }
      if (!merged) {
        MohrTangent t;
        t.firstCircles.push_back(i);
        t.secondCircles.push_back(j);
        t.c = c;
        t.phi = phi;
        tangents.push_back(std::move(t));
      }
    }
  }
  return tangents;
}

bool CMohrFit::Fit(double* c, double* phi) const {
  const int n = int(m_circles.size());
  if (n < 2) return false;
  const std::vector<MohrTangent> tangents = Tangents();
  if (tangents.empty()) return false;

  bool allNegative = true;
  // An intercept between -1e-6 and 0 clears the flag yet is passed over as a candidate below, so a
  // series with only such tangents beside clearly negative ones ends without an envelope.
  for (const MohrTangent& t : tangents)
    if (t.c > -1e-6) allNegative = false;
  if (allNegative) {
    // Through the origin, touching the second-to-last circle.
    const Circle& k = m_circles[size_t(n - 2)];
    // With c = 0 the tangent condition reduces to sin(phi) = radius / centre, so the radius must
    // lie between 0 and the centre for asin to be defined.
    if (!(k.centre > 0.0) || k.radius < 0.0 || k.radius > k.centre) return false;
    if (c) *c = 0.0;
    if (phi) *phi = std::asin(k.radius / k.centre);
    return true;
  }

  std::vector<const MohrTangent*> candidates;
  size_t most = 0;
  for (const MohrTangent& t : tangents) {
    if (t.c < 0.0) continue;
    const size_t pairs = t.firstCircles.size();
    // A tangent with more supporting pairs discards the candidates so far; an equal one joins them
    // for the tie-break.
    if (candidates.empty() || pairs > most) {
      candidates.assign(1, &t);
      most = pairs;
    } else if (pairs == most) {
      candidates.push_back(&t);
    }
  }
  if (candidates.empty()) return false;  // every intercept just below zero

  const MohrTangent* best = candidates.front();
  if (candidates.size() > 1) {
    // Middle of the 1-based positions. With four circles mid is 2.5, so the pair (2,3) scores 0.25
    // + 0.25 = 0.5 and the pair (1,4) scores 2.25 + 2.25 = 4.5; the lower score wins.
    const float mid = float(n + 1) / 2.0f;
    auto score = [mid](const MohrTangent& t) {
      float sum = 0.0f;
      for (size_t m = 0; m < t.firstCircles.size(); ++m) {
        const float a = float(t.firstCircles[m] + 1) - mid, b = float(t.secondCircles[m] + 1) - mid;
        sum += a * a + b * b;
      }
      return sum / float(t.firstCircles.size());
    };
    float bestScore = score(*best);
    for (size_t k = 1; k < candidates.size(); ++k) {
      const float s = score(*candidates[k]);
      // Scores within 0.001 count as equal, and the later candidate then takes over.
      if (s < bestScore || std::fabs(s - bestScore) < 0.001f) {
        best = candidates[k];
        bestScore = s;
      }
    }
  }
  if (c) *c = best->c;
  if (phi) *phi = best->phi;
  return true;
}
