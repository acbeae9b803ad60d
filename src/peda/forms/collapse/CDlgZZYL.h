#pragma once
// CDlgZZYL: the saturated self-weight pressure of the soil column above a
// loess specimen ("饱和自重压力", cmd::SaturatedSelfWeightPressure). The user lists the layers
// (density, moisture, specific gravity, thickness, counted or not); the form
// sums their weight at 85 % saturation and stores it in the specimen's
// ShiXianZZXS row, from which the line forms import it. It is worked out
// where the layers are stored (CollapseResults.h) and when the user asks.

#include <QString>

#include "peda/formview/CPEDAFormView.h"
#include "platform/ado/ADORecordset.h"

namespace Ui {
class CDlgZZYL;
}
class CSpecimenSelector;
class QComboBox;
class QLineEdit;
class QPushButton;

class CDlgZZYL : public CPEDAFormView {
  Q_OBJECT
 public:
  // After a store: the result boxes as stored now, then the pages.
  void ShowStoredValues() override;
  explicit CDlgZZYL(QWidget* parent = nullptr);
  ~CDlgZZYL() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  // A layer edited is stored at once; the pressure shown as stored.
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void OnGridAddNew(CTestGridCtrl* grid) override;

  // 计算: the layers summed and the pressure stored; false when nothing was computed or the write failed.
  bool CalcPressure();
  void ShowStoredPressure();
  // The specimen's own density, specific gravity and moisture into the current layer.
  void OnImportIndexes();
  bool SaveStaff();
  void LoadSpecimen();
  void LoadSummary();

  QString Borehole() const;
  QString Specimen() const;
  CSpecimenSelector* Selector() const;
  QLineEdit* PressureEdit() const;
  QPushButton* Button(int id) const;
  QComboBox* Combo(int id) const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool beforeSpecimenMove();
  void finishOnce();

  Ui::CDlgZZYL* ui;
  bool m_bFinished = false;
  // The specimen's ShiXianZZXS row as read when shown.
  CHeaderRow m_summaryRow{this};
};
