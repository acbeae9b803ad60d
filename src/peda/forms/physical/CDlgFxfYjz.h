#pragma once
// CDlgFxfYjz: organic matter by potassium dichromate titration, all specimens
// in one grid. The oxidation correction coefficient is kept in the settings
// file and checked as it is typed; a concentration typed into one row may be
// filled into the empty rows below it. The question is asked when a click
// takes the cursor out of both that row and the concentration column, or at
// the calculate command; never when a key moves the cursor on, since the next
// reading typed from the sheet would go into the box and answer it. Its
// summary rows (shared with the ignition method) are written by the summary
// button and, for the specimens changed here, when the form closes. A
// coefficient changed alone reaches the stored contents before either: every
// determination is worked out again with it, as the calculate button does.

#include "peda/formview/CStandardTestForm.h"

class CDlgFxfYjz : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgFxfYjz(QWidget* parent = nullptr);
  ~CDlgFxfYjz() override;
  void OnInitialUpdate() override;
  void RecalcRow(int column) override;
  // Recomputes the volumes and the content of every row, then the averages.
  void OnCalculate() override;
  // The coefficient edit changed: accepted and stored, or refused and restored.
  void OnUpdateCorrection(const QString& text);
  QString Coefficient() const { return m_strK; }

 protected:
  void OnRowColChangeGrid(CTestGridCtrl* grid, qint64 lastBookmark, int lastColumn) override;
  void closeEvent(QCloseEvent* event) override;
  // The stored determinations worked out again with the coefficient as it
  // stands, when it changed since they were.
  void BeforeStoringResults() override;

 private:
  void RecalcCurrentRow(int kind);
  void OfferFillDown(qint64 bookmark, const QString& text);
  qint64 m_nFillDownRow = 0;  // the bookmark of the row whose concentration waits for the question
  QString m_strFillDown;
  QString m_strK = QStringLiteral("1");
  QString m_strKStored = QStringLiteral("1");  // the coefficient the stored contents were worked out with
  bool m_bRestoring = false;
};
