#pragma once
// CCurvePage: the base of the curve pages of the test forms: a graph window
// (in place of static 1203) with a column of buttons on the right, from top
// to bottom 1207 "刷新曲线", 1174 "撤消操作", 1175 "恢复曲线" and 1206
// "成果入库"; a page may put its own controls above them (SideColumn). The
// buttons sit at the foot of the column unless the page puts them right
// under its controls (SetButtonsAtTop), or heads a fixed-width panel that
// the page's controls follow (SetSidePanel).
//
// The rhythm every curve page shares:
//  - shown (OnSetActive): when the form's current specimen is not the one
//    last drawn (the drawn-specimen mark), the page redraws it (Redraw) and
//    marks it; coming back for the same specimen keeps the chart, unsaved
//    adjustments included. The form's calculate button hides while the page
//    is in front and shows again when it is left;
//  - after the form changed specimen or method (ResetDrawnSpecimen): the
//    front page keeps the mark of what it has just redrawn, a page behind
//    forgets it and redraws when next shown; a page that drops its chart
//    then (DropChart) shows no other specimen's chart meanwhile, and draws
//    when shown without one (ChartDrawn);
//  - 1207 asks "重画曲线将丢失当前结果,继续吗?" (yes/no) when a curve exists,
//    then RefreshCurve rebuilds from the readings;
//  - 1174/1175 undo and redo in the graph window, then ShowResults; a timer
//    enables them exactly when the graph window can undo or redo;
//  - 1206 runs SaveResults.

#include <QString>
#include <QWidget>

#include "peda/formview/CResizePropertySheet.h"
#include "platform/draw/GraphWnd.h"

class CPEDAFormView;
class QPushButton;
class QTimer;
class QVBoxLayout;

class CCurvePage : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  static const QString kRefreshQuestion;

  explicit CCurvePage(const QString& caption, QWidget* parent = nullptr);
  ~CCurvePage() override;

  void SetOwnerView(CPEDAFormView* owner) { m_pOwnerView = owner; }
  CPEDAFormView* OwnerView() const { return m_pOwnerView; }
  // The form's calculate button (1094), hidden while this page is in front.
  void SetCalculateButton(QWidget* button) { m_pCalcButton = button; }

  // The sheet's activation hooks.
  void OnSetActive() override;
  bool OnKillActive() override;

  // Builds the chart of the form's current specimen anew.
  virtual void Redraw() = 0;
  // After a change of specimen or method: keep the mark when this page is in
  // front (the form has just redrawn it), clear it otherwise.
  void ResetDrawnSpecimen(bool pageIsActive);
  void ClearDrawnMark();
  // After a store (CPEDAFormView::ShowStoredValues): the page in front draws
  // the specimen again as stored, unless the user has adjusted its curves
  // since they were drawn (the adjustments stay for 成果入库); a page behind
  // draws it when it is next shown.
  void FollowStored();
  QString DrawnBorehole() const { return m_strDrawnBorehole; }
  QString DrawnSpecimen() const { return m_strDrawnSpecimen; }

  CGraphWnd& GraphWnd() { return m_wndGraph; }
  QPushButton* RefreshButton() const { return m_pRefresh; }
  QPushButton* UndoButton() const { return m_pUndo; }
  QPushButton* RedoButton() const { return m_pRedo; }
  QPushButton* SaveButton() const { return m_pSave; }
  // Controls of the page go here, above the four buttons.
  QVBoxLayout* SideColumn() const { return m_pSide; }
  // The buttons right under the page's controls, the free space below them.
  void SetButtonsAtTop();
  // The column in a panel of a fixed width, the buttons at its head and the
  // page's own controls (added to SideColumn) right under them.
  void SetSidePanel(int width);
  // The short tooltips "撤  消", "恢  复", "保  存" (two blanks between the
  // characters) most pages give their undo, redo and store buttons.
  void SetShortTips();
  // Enables undo and redo as the graph window allows (the timer's work).
  void UpdateUndoButtons();
  void SetTimerInterval(int ms);

  // The button handlers (public so that forms and tests can press them).
  void OnRefreshClicked();
  void OnUndoClicked();
  void OnRedoClicked();
  void OnSaveClicked() { SaveResults(); }

 protected:
  // Whether a curve exists whose adjustments a refresh would lose.
  virtual bool HasCurve() const = 0;
  // Rebuilds the chart and its curves from the readings (stored curves ignored).
  virtual void RefreshCurve() = 0;
  // Stores the curves and results.
  virtual void SaveResults() = 0;
  // Shows the results of the curves as they now are (after undo and redo).
  virtual void ShowResults() {}
  // The specimen the form shows; empty texts when none.
  virtual void CurrentSpecimen(QString* borehole, QString* specimen) const;
  // Whether the page holds a chart; one without draws when shown.
  virtual bool ChartDrawn() const { return true; }
  // Called when the page behind forgets its specimen; the chart stays by default.
  virtual void DropChart() {}

  void wheelEvent(QWheelEvent* event) override;

  CPEDAFormView* m_pOwnerView = nullptr;
  QWidget* m_pCalcButton = nullptr;
  CGraphWnd m_wndGraph;
  QString m_strDrawnBorehole, m_strDrawnSpecimen;
  QString m_strRefreshQuestion;

 private:
  void removeSideStretch();

  QPushButton* m_pRefresh = nullptr;
  QPushButton* m_pUndo = nullptr;
  QPushButton* m_pRedo = nullptr;
  QPushButton* m_pSave = nullptr;
  QVBoxLayout* m_pSide = nullptr;
  QTimer* m_pTimer = nullptr;
};
