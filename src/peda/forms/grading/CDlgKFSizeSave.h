#pragma once
// CDlgKFSizeSave ("颗分粒径入库设置"): which grain sizes the results of a
// particle-size test store in the grading summary: the sieve series itself or
// a chosen list of the standard sizes coarser than 0.075 mm, and for the
// hydrometer and pipette tests the chosen fine sizes. Kept per test kind in
// section "PEDA_KF%d" of PEDA.CFG; OK writes all sixteen flags and the mode.

#include <QDialog>

#include "peda/forms/grading/GradingCalc.h"

class QTableWidget;
class QRadioButton;

class CDlgKFSizeSave : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgKFSizeSave(int kind, QWidget* parent = nullptr);

  void OnSameAsSieve();
  void OnCustomList();
  void accept() override;

  QTableWidget* CoarseList() const { return m_pCoarse; }
  QTableWidget* FineList() const { return m_pFine; }
  QRadioButton* SameAsSieve() const { return m_pSame; }
  QRadioButton* Custom() const { return m_pCustom; }

 private:
  int m_nKind;
  gradingcalc::SaveSizeSettings m_settings;
  QTableWidget* m_pCoarse;
  QTableWidget* m_pFine;
  QRadioButton* m_pSame;
  QRadioButton* m_pCustom;
  QRadioButton* m_pFineCustom;
};
