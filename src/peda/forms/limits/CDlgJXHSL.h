#pragma once
// CDlgJXHSL: liquid and plastic limits by the combined cone test
// ("界限含水率【联合测定法】"). The technician enters cone depths and
// moistures on the record page, sees the lines on the curve page, chooses the
// rule by which the limits are read (10, 17 or 22 mm, or the highway rule
// with the cone mass and the soil class), and stores the limits; the overall
// limits of the specimen follow.

#include <optional>
#include <vector>

#include "peda/forms/limits/CLimitsTestForm.h"
#include "peda/forms/limits/LimitsCalc.h"

class CLhjlPage;
class CLhqxPage;

class CDlgJXHSL : public CLimitsTestForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSL(QWidget* parent = nullptr);
  ~CDlgJXHSL() override;

  void OnInitialUpdate() override;
  void LoadSummary() override;

  // The choices the limits are read by, as the controls show them.
  int Rule() const;
  int SoilClass() const;
  bool Cone100g() const;
  // The rule's controls: the highway rule offers both cone masses (the
  // remembered one selected) and the soil class; the others 76 g alone.
  void ApplyLimitRule(int rule);
  void OnLimitRule(int rule);
  void OnSelchangeSoilClass();
  void OnSelchangeConeMass();

  // Results read off the curve page's line, for the points with `key`.
  void SetResults(double liquid, double plastic, const QString& key);
  double LiquidLimit() const { return m_dLiquid; }
  double PlasticLimit() const { return m_dPlastic; }
  double PlasticityIndex() const { return m_dIndex; }
  // Participating points of the shown specimen (depth mm, moisture %).
  bool ReadConePoints(std::vector<float>* depths, std::vector<float>* moistures);

  CLhqxPage* ConeCurvePage() const { return m_pCurve; }

  // Shared by every cone form of a run: the cone mass the highway rule had
  // (1: 100 g) and whether the highway rule was the last chosen.
  static int s_nHighwayConeIndex;
  static bool s_bHighwayLast;

 protected:
  void CreatePages() override;
  // The rule with the soil class and the cone mass, and the drawing mode.
  QList<QPair<QString, QVariant>> ChoiceColumns() const override;
  QString RuleName() const override;
  void ShowResults() override;
  void ReadStoredResults() override;
  void AfterSave() override;

 private:
  void SetRule(int rule);

  CLhjlPage* m_pRecord = nullptr;
  CLhqxPage* m_pCurve = nullptr;
  double m_dLiquid = 0.0, m_dPlastic = 0.0, m_dIndex = 0.0;
  QString m_strResultsKey;  // the points the results were read from
};
