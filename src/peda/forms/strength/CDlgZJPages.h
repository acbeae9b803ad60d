#pragma once
// The three record pages of the direct shear form: shearing (ZhiJianRec),
// moisture (ZhiJianHslRec) and density after consolidation
// (ZhiJianGujieRec). Each shows the rows of the form's specimen and method,
// one per vertical pressure, and recomputes the row of an edited cell. When a
// page is shown the form creates its rows if it has none and rebinds the
// grids; when it is left, rows the form created and nobody touched go again.

#include <QSet>
#include <QString>
#include <QStringList>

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

 protected:
  // The page recomputes the edited row.
  void OnCellChanged(const QString& field) final;
  virtual void RecalcRow(const QString& field) = 0;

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
  // The proving-ring coefficient and its unit flag of an apparatus (the row
  // of the lowest pressure); false when there is none or it is not positive.
  static bool GetCalibrationCoefficient(const QString& apparatus, double* coefficient, int* unitFlag);
  // The apparatus cells offer `list` (the configured apparatus) to choose
  // from; each number of the shown rows that is not in it is said in the pane.
  void OfferApparatus(const QStringList& list);
  // An apparatus written in a shearing row goes to the row's moisture and
  // density records; called once, after the grid is made.
  void WatchApparatus();

 protected:
  void RecalcRow(const QString& field) override;
  void OnPageAddNew() override;

 private:
  bool knownApparatus(const QString& number) const;
  void apparatusWritten();
  QStringList m_apparatus;
  QStringList m_editedNumbers;  // ZJ_SYXH of rows whose apparatus was edited, until written
  QSet<QString> m_toldUnknown;  // specimen, method and number of each unknown apparatus said
};

class CDlgZJJLHSL : public CZJRecordPage {
  Q_OBJECT
 public:
  CDlgZJJLHSL();

 protected:
  void RecalcRow(const QString& field) override;
};

class CDlgZJJLMD : public CZJRecordPage {
  Q_OBJECT
 public:
  CDlgZJJLMD();

 protected:
  void RecalcRow(const QString& field) override;
};
