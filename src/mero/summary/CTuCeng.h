#pragma once
// One soil layer of the stratum statistics: its samples and every figure the
// statistics compute for one result quantity (extremes, mean, deviation,
// GB 50021 correction factor, standard and recommended values, and the fit
// of the values against depth). A value type: copies hold copies of the
// samples. The statistics evaluate a working copy of a stored layer and write
// the results back with CopyFields.
//
// Outliers stop taking part through one of four tests (Grubbs, Dixon,
// Chauvenet, k standard deviations) or, for values correlated with depth,
// through their residual from the regression line. The critical values come
// from the tables of Config/粗差剔除/ (CCriticalValueTable).

#include <QString>
#include <QVector>
#include <functional>

#include "mero/summary/CQuYang.h"

class CTuCeng {
 public:
  static constexpr double kNoValue = CQuYang::kNoValue;

  CTuCeng() = default;
  explicit CTuCeng(const QString& name) : m_strName(name) {}
  CTuCeng(const QString& name, int flag) : m_strName(name), m_nFlag(flag) {}

  void SetDepth(double depth) { m_dDepth = depth; }
  // Every field but the samples.
  void CopyFields(const CTuCeng& other);

  // ---- statistics (the order the callers follow is described in
  // CTuCeng.cpp) ----
  // Sorts the samples by ascending value.
  void SortByValue();
  // Count of all samples, extremes of those taking part, mean of all.
  void CalcMinMaxMean();
  // Plain mean, deviation and variation of all samples (gross errors taken
  // out by hand: the participation flags are not looked at). Always 1.
  int CalcDeviation();
  // 1 when the values of all samples correlate with depth at level alpha.
  int StatCorrelated(double alpha);
  // Takes out, step by step, every sample whose residual from the regression
  // on depth exceeds k standard errors; the fit of the last step describes
  // the layer.
  void RejectCorrelated(double alpha, int k);
  // The outlier tests: 1 when the test ran, 0 when it refused the layer or
  // the level.
  int RejectGrubbs(double alpha);
  int RejectDixon(double alpha);
  int RejectChauvenet();
  int RejectNSigma(int k);
  // The fewest and the most samples each outlier test judges (most 0: no
  // upper bound), by the option value naming the test (1 Grubbs, 2 Dixon,
  // 3 Chauvenet, 4 k standard deviations); both 0 for any other value. The
  // tests refuse a layer outside them and the statistics table explains a
  // refused layer by them, so they live here once.
  struct SampleLimits {
    int fewest = 0;
    int most = 0;
  };
  static constexpr SampleLimits GrossErrorLimitsOf(int method) {
    switch (method) {
      case 1: return {3, 147};
      case 2: return {3, 30};
      case 3: return {5, 50};
      case 4: return {2, 0};
      default: return {};
    }
  }
  // Standard and recommended values of a valid layer; sign 0 corrects
  // upwards, any other value downwards.
  void CalcStandardValue(int sign);
  // The same, with the standard-penetration correction of run version 4 for
  // the quantities "BGXJS" and "N10".
  void CalcStandardValueByName(int sign, const QString& name);

  QString m_strName;
  double m_dDepth = kNoValue;  // representative depth Z of the layer
  // Where m_dDepth comes from: the investigation's strata, the mean depth of
  // the layer's samples (a stratum depth that could not be read), or nowhere.
  enum DepthFrom { DepthOfStratum, DepthOfSamples, NoDepth };
  DepthFrom m_nDepthFrom = DepthOfStratum;
  int m_nRegCorrelated = 0;
  int m_nCount = -1;
  double m_dMin = kNoValue;
  double m_dMax = kNoValue;
  double m_dMean = kNoValue;
  double m_dStdDev = kNoValue;
  double m_dVariation = kNoValue;
  double m_dUpperMean = kNoValue;
  double m_dLowerMean = kNoValue;
  double m_dCorrFactor = kNoValue;
  double m_dStdValue = kNoValue;
  double m_dRecValue = kNoValue;
  double m_dCorrCoef = kNoValue;
  double m_dRegMean = kNoValue;
  double m_dRegStdErr = kNoValue;
  double m_dResStdDev = kNoValue;
  double m_dResVariation = kNoValue;
  double m_dReserved1 = kNoValue;
  double m_dIntercept = kNoValue;
  double m_dSlope = kNoValue;
  QString m_strFormula;
  double m_dPlainMean = kNoValue;
  double m_dPlainStdDev = kNoValue;
  double m_dPlainVariation = kNoValue;
  double m_dReserved2 = kNoValue;
  int m_nCorrelated = 0;
  int m_nValid = 0;
  int m_nFlag = 1;
  QVector<CQuYang> m_arrSamples;

 private:
  void CalcStandardValueImpl(int sign, bool penetrationFactor);
  void PlainStatistics();
  int Participating() const;
  bool Extreme(double* value, int* a, int* b) const;
  void RejectExtreme(double value, int a, int b);
  // Takes the sample farthest from the mean out, one at a time, while
  // `tooFar` finds it too far from the others (x the sample, n the samples
  // taking part); fewer than `fewest` samples leave the layer invalid.
  int RejectOutliers(int fewest, const std::function<bool(double x, int n)>& tooFar);
};

// The full path of a critical-value table of the installation (xgxs.txt,
// glbs.txt, dks.txt, xwl.txt).
QString CriticalTablePath(const QString& fileName);
