#pragma once
// CDlgJXHSLDS: the liquid limit by the Casagrande cup ("界限含水率【碟式仪法】").
// The technician enters blow counts and moistures on the record page; the
// curve page fits the flow line and reads the moisture at 25 blows, which the
// form stores as the cup liquid limit; the overall limits follow.

#include <vector>

#include "peda/forms/limits/CLimitsTestForm.h"

class CDsjlPage;
class CDsqxPage;

class CDlgJXHSLDS : public CLimitsTestForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLDS(QWidget* parent = nullptr);
  ~CDlgJXHSLDS() override;

  void OnInitialUpdate() override;
  void LoadSummary() override;

  // The liquid limit read off the flow line, for the points with `key`.
  void SetLiquidLimit(double liquid, const QString& key);
  double LiquidLimit() const { return m_dLiquid; }
  // Participating points of the shown specimen (moisture %, blows).
  bool ReadCupPoints(std::vector<float>* moistures, std::vector<float>* blows);
  CDsqxPage* CupCurvePage() const { return m_pCurve; }

 protected:
  void CreatePages() override;
  QString RuleName() const override;
  void ShowResults() override;
  void ReadStoredResults() override;

 private:

  CDsjlPage* m_pRecord = nullptr;
  CDsqxPage* m_pCurve = nullptr;
  double m_dLiquid = 0.0;
  QString m_strResultsKey;
};
