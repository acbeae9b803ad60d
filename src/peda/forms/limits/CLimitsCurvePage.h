#pragma once
// CLimitsCurvePage: what the cone and cup curve pages share. A graph window
// takes the page's free space; the background drawing (axes, grid, labels,
// point circles) is rebuilt by the page for the shown specimen, the lines are
// elements of the window that the user drags, undoes and redoes. A 300 ms
// timer keeps the undo and redo buttons in step with the window's history.
// The page remembers which specimen it drew and redraws when it is shown for
// another one.

#include <QString>
#include <QWidget>
#include <memory>

#include "peda/formview/CResizePropertySheet.h"
#include "platform/draw/GraphWnd.h"

namespace Ui {
class CLimitsCurvePage;
}
class DXF;

class CLimitsCurvePage : public QWidget, public CSheetPage {
  Q_OBJECT
 public:
  explicit CLimitsCurvePage(QWidget* parent = nullptr);
  ~CLimitsCurvePage() override;

  // Creates the graph window in its place and starts the timer.
  void OnInitDialog();
  // Shown: redraws when the form's specimen is not the one drawn.
  void OnSetActive() override;
  // After the form changed its specimen: with the record page shown the drawn
  // specimen is forgotten (the next showing redraws), else it is recorded.
  void SyncDrawnSpecimen(bool recordPageShown);
  // Redraws the chart of the form's specimen from scratch.
  virtual void RefreshCurve() = 0;

  CGraphWnd& Graph() { return m_wndGraph; }
  const DXF* Background() const { return m_pBackground.get(); }
  Ui::CLimitsCurvePage* ui;

  // Asked before a redraw drops the lines the user placed.
  static const QString kRedrawQuestion;
  // The height of the chart's labels, in chart units.
  static constexpr float kTextHeight = 0.05f;

  // Length of a text in bytes of the Chinese code page (two per ideograph),
  // which the chart labels are sized by.
  static int gbkLength(const QString& text);
  // The lines of `id` in the window, or null.
  template <typename T>
  T* FindLine(int id) const {
    return dynamic_cast<T*>(const_cast<CGraphWnd&>(m_wndGraph).FindGouJian(id));
  }

 protected:
  virtual bool CurrentSpecimen(QString* borehole, QString* specimen) const = 0;
  virtual void OnRefreshCurve() = 0;
  virtual void OnUndo() = 0;
  virtual void OnRedo() = 0;
  virtual void OnSaveResults() = 0;
  // A fresh background with the Songti style current, colour 0.
  DXF* BeginBackground();
  // Hands the background to the window and shows it all.
  void FinishBackground();
  // Gives a new element the page's common settings and adds it; its id is
  // stored in *id.
  void AddLine(class CLineElement* line, int* id);
  void UpdateButtons();

  void timerEvent(QTimerEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

  CGraphWnd m_wndGraph;
  std::unique_ptr<DXF> m_pBackground;
  QString m_strDrawnBorehole, m_strDrawnSpecimen;
  int m_nTimer = -1;
};
