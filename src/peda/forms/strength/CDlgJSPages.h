#pragma once
// CDlgJSJL: the record page of the compaction form. Two grids of the
// current specimen's points: the dry-density records (JsGmdRec: mould,
// mould and soil, soil mass, wet and dry density) and the moisture records
// (JsHslRec: two tins per point and their mean). An edit recomputes its row:
// the mould's mass and volume from the mould table, the soil mass and wet
// density; each tin's mass from the tin table, its soil masses either way
// and its moisture. Mean moisture and dry density come from "计 算".

#include <QString>

#include "peda/formview/CRecordPage.h"

namespace Ui {
class CDlgJSJL;
}
class CDlgJS;

class CDlgJSJL : public CRecordPage {
  Q_OBJECT
 public:
  static const QString kDensityTable;
  static const QString kMoistureTable;

  CDlgJSJL();
  ~CDlgJSJL() override;

  void SetOwner(CDlgJS* owner);
  // Makes both grids and binds them to the form's specimen.
  void InitPage();
  CTestGridCtrl* DensityGrid() const { return m_pGridDensity; }
  CTestGridCtrl* MoistureGrid() const { return m_pGridMoisture; }

  void OnSetActive() override;

 protected:
  void OnGridCellChanged(CTestGridCtrl* grid, const QString& field) override;
  void OnGridAddNewDefaults(CTestGridCtrl* grid) override;

 private:
  void densityChanged(const QString& field);
  void moistureChanged(const QString& field);

  Ui::CDlgJSJL* ui;
  CDlgJS* m_pOwner = nullptr;
  CTestGridCtrl* m_pGridDensity = nullptr;
  CTestGridCtrl* m_pGridMoisture = nullptr;
};
