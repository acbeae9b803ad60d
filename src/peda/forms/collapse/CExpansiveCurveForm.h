#pragma once
// CExpansiveCurveForm: what the expansive-soil forms that show one specimen
// at a time with its chart share (shrinkage, swelling ratio under load): the
// specimen selector over the specimens flagged for the expansive tests, the
// chart (in place of static 1294) with undo and redo, and the specimen's
// summary row, written when the specimen is left (after its pending row),
// on "成果汇总表" and when the form goes. A test supplies its rows, its
// chart and its summary write.

#include <QString>
#include <memory>

#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/PageReadings.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/GraphWnd.h"

class CSpecimenSelector;
class DXF;
class QPushButton;

class CExpansiveCurveForm : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CExpansiveCurveForm(QWidget* parent = nullptr);
  ~CExpansiveCurveForm() override;

  void RefreshGrid() override;
  // Rows deleted take their points off the chart (RowsDeleted).
  void DeleteRows() override;

  // ---- The test's part.
  // Binds the rows of the current specimen and shows its summary values.
  virtual void LoadSpecimen() = 0;
  // The current specimen's chart: the stored curve, else one through the rows.
  virtual void RedrawCurve() = 0;
  // The specimen's results and curve into its summary row; false when it could not be written.
  virtual bool SaveSummary() = 0;
  // Rows of the specimen were deleted: the chart and what rests on it follow.
  virtual void RowsDeleted() {}
  // The specimen is left (its summary saved): the form moves on or goes.
  virtual void LeavingSpecimen() {}
  // The readings the results stand on, as the page names them now (its
  // grid's rows, under the current specimen's key); none: nothing is checked.
  virtual QList<physforms::CPageReadings::Source> ReadingSources() const { return {}; }

  // Saves the summary, then opens it.
  void OnOpenSummary();

  QString Borehole() const;
  QString Specimen() const;
  CSpecimenSelector* Selector() const { return m_pSelector; }
  QPushButton* Button(int id) const;
  CGraphWnd& GraphWnd() { return m_wndGraph; }
  const DXF* Drawing() const { return m_pDrawing.get(); }

 protected:
  // After setupUi: the selector, the summary button (1093) and the chart's
  // undo and redo (1174, 1175).
  void SetupControls(CSpecimenSelector* selector, QPushButton* summary, QPushButton* undo, QPushButton* redo);
  // On the first showing: the chart and the specimens.
  void OpenChartAndSpecimens();
  // A fresh background drawing (colour 0, the Song typeface), not yet shown.
  DXF* NewBackground();
  // Saves the summary before the form goes, and leaves the specimen; once.
  // Every test form calls it from its own destructor, while its summary
  // write still exists.
  void FinishOnce();
  void closeEvent(QCloseEvent* event) override;

  // The current specimen's summary row (PengZhangTu) as the form shows it:
  // read when shown, it is what a save rests on.
  void ReadSummaryRow();
  const CADORecordset& ShownSummaryRow() const { return m_summaryRow; }
  CHeaderRow& ShownSummaryHeader() { return m_summaryRow; }
  // Writes the values (column, value) the user or the chart changed since
  // into that row (see WriteShownRow). A specimen without a summary row,
  // shown or stored, has nothing written. A row changed, made or deleted
  // elsewhere meanwhile, or readings changed under the results, is refused
  // and told, and the specimen is shown again as stored; false then, and
  // when the write failed.
  bool WriteSummaryRow(const QList<QPair<QString, QVariant>>& values);
  // Takes the readings the page now shows (after its grid read them).
  void TakeReadings();

  CSpecimenSelector* m_pSelector = nullptr;
  CGraphWnd m_wndGraph;
  std::unique_ptr<DXF> m_pDrawing;
  int m_nCurveId = -1;
  bool m_bFinished = false;

 private:
  bool beforeSpecimenMove();
  CHeaderRow m_summaryRow{this};
  physforms::CPageReadings m_readings;
};
