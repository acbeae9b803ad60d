#pragma once
// The three record pages of the direct shear form: shearing (ZhiJianRec),
// moisture (ZhiJianHslRec) and density after consolidation
// (ZhiJianGujieRec). Each shows the rows of the form's specimen and method,
// one per vertical pressure, and recomputes the row of an edited cell. When a
// page is shown the form creates its rows if it has none and rebinds the
// grids; when it is left, rows the form created and nobody touched go again.

#include <QString>

#include "peda/formview/CRecordPage.h"

class CDlgZJ;

class CZJRecordPage : public CRecordPage {
  Q_OBJECT
 public:
  CZJRecordPage(const QString& caption, const QString& table, int gridId, const QString& initFailedText);

  void SetOwner(CDlgZJ* owner);
  CDlgZJ* Owner() const { return m_pOwner; }
  QString Table() const { return m_strTable; }
  // Makes the grid and binds it to the form's first specimen and method.
  void InitPage();

  void OnSetActive() override;
  bool OnKillActive() override;

 protected:
  // An edit beyond pressure and sequence number marks the form's new rows as used.
  void markEdited(const QString& field);

  CDlgZJ* m_pOwner = nullptr;
  QString m_strTable;
  int m_nGridId;
  QString m_strInitFailed;
};

class CDlgZJJL : public CZJRecordPage {
  Q_OBJECT
 public:
  CDlgZJJL();
  void OnSetActive() override;
  bool OnKillActive() override;
  // The "计 算" button: the shear stress of every row from its stored area.
  void CalcRecords();
  // The proving-ring coefficient and its unit flag of an apparatus (the row
  // of the lowest pressure); false when there is none or it is not positive.
  static bool GetCalibrationCoefficient(const QString& apparatus, double* coefficient, int* unitFlag);

 protected:
  void OnCellChanged(const QString& field) override;
  void OnPageAddNew() override;
};

class CDlgZJJLHSL : public CZJRecordPage {
  Q_OBJECT
 public:
  CDlgZJJLHSL();

 protected:
  void OnCellChanged(const QString& field) override;
};

class CDlgZJJLMD : public CZJRecordPage {
  Q_OBJECT
 public:
  CDlgZJJLMD();

 protected:
  void OnCellChanged(const QString& field) override;
};
