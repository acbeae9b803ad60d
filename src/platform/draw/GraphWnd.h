#pragma once
// The drawing windows of the curve pages and the result-curve viewer.
// CDxfWnd shows a drawing it does not own (m_pDxf), fits it into the window,
// zooms with the wheel about the pointer, pans with the middle button and
// prints with a preview. CGraphWnd adds the editable elements: it owns them,
// regenerates each one through its DrawDxf, selects by click, shows and drags
// grips (regenerating the element on every move, so values computed in
// DrawDxf follow the drag), and keeps an undo history of element states
// (snapshots by element id).

#include <QMarginsF>
#include <QWidget>
#include <memory>
#include <vector>

#include "platform/draw/Dxf.h"
#include "platform/draw/GouJian.h"

class QPrinter;

class CDxfWnd : public QWidget {
  Q_OBJECT
 public:
  explicit CDxfWnd(QWidget* parent = nullptr);
  ~CDxfWnd() override;

  // The drawing shown; the caller keeps ownership and repoints it before
  // deleting the drawing.
  CBase_SGT* m_pDxf = nullptr;
  void SetDxf(CBase_SGT* dxf) {
    m_pDxf = dxf;
    update();
  }

  // Fits the drawing (and the elements) into the window and repaints; 1.
  int All();
  // Shows the whole drawing again after a size change.
  void DispAll();
  // Zooms about `globalPos` (screen coordinates, as the pages receive the
  // wheel) by 1.25 per wheel step; up is in, down is out.
  void MouseWheel(unsigned flags, short delta, const QPoint& globalPos);
  // The library's own print with preview of what the window shows.
  void PrintDxf();
  // Prints what the window shows on one page of `printer`, fitted into the
  // page less the margins (mm). Used by the preview and directly by tests.
  bool PrintView(QPrinter* printer, const QMarginsF& marginsMm = QMarginsF(10, 10, 10, 10));
  // What the window shows, fitted into a picture (white background).
  QImage RenderScene(int width, int height, int margin = 10) const;

  const CFCoor& Coor() const { return m_coor; }
  CFCoor& Coor() { return m_coor; }
  // Extent of the drawing plus whatever a derived window adds.
  virtual CFRect ContentRect() const;

 protected:
  // Paints the content through `coor`; the graph window adds its elements.
  virtual void PaintScene(QPainter* painter, const CFCoor& coor, bool forPrint) const;

  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

  CFCoor m_coor;
  bool m_bFitted = false;  // the view shows everything (refit on resize)
  bool m_bPanning = false;
  QPointF m_panLast;
};

class CGraphWnd : public CDxfWnd {
  Q_OBJECT
 public:
  // Element states by id, one snapshot per undo step.
  struct Snapshot {
    std::vector<std::pair<int, std::shared_ptr<CGouJian>>> elements;
  };
  struct UndoContainer {
    std::vector<Snapshot> steps;
    int pos = -1;  // the step the elements show
  };

  explicit CGraphWnd(QWidget* parent = nullptr);
  ~CGraphWnd() override;

  // Takes ownership, regenerates the element and repaints; false for null or
  // an element the window holds already.
  bool AddGouJian(CGouJian* element);
  // Removes and deletes the element; false when the window does not hold it.
  bool DeleteGouJian(CGouJian* element);
  // The element with the id, or null (also for -1).
  CGouJian* FindGouJian(int id) const;
  // A fresh id, unique in this window for its life.
  int GetNextID(int kind = 1);
  // Regenerates the element (its DrawDxf runs) and repaints.
  void InvalObj(CGouJian* element);
  // Deletes every element and the undo history.
  void ClearContian();
  // The undo history, or null when there is none.
  UndoContainer* GetContain() const { return m_pContain.get(); }
  // Starts a new history from the elements now present.
  void UndoInit();
  bool Undo();
  bool Redo();
  int CanUndo() const;
  int CanRedo() const;
  // Keys: Esc drops the selection, Ctrl+Z undoes, Ctrl+Y (or Ctrl+Shift+Z)
  // redoes. Modifier flags: 1 Shift, 4 Ctrl, 2 Alt. True when handled.
  bool Char(unsigned key, unsigned repeat, unsigned flags);

  int GetCount() const { return int(m_elements.size()); }
  CGouJian* GetAt(int index) const;
  CGouJian* Selected() const { return m_pSelected; }
  // Selects the element (null: none); its status becomes 1, the others 0.
  void Select(CGouJian* element);

  // The grip drag as the mouse does it, in world coordinates: begin on a grip
  // of the selected element, move (the element is regenerated at once),
  // end (one undo step when something moved). Also used by tests.
  bool BeginGripDrag(const CFPoint& world);
  bool MoveGripDrag(const CFPoint& world);
  void EndGripDrag();
  // The element under a world point (topmost first), or null.
  CGouJian* HitElement(const CFPoint& world) const;
  // Pixel tolerances of picking and grips.
  double PickTolerance() const;

  CFRect ContentRect() const override;

 signals:
  // After each grip move, with the element's text ("起点: (1.000,2.000)").
  void gripMoved(const QString& text);
  // After a drag, undo or redo changed elements.
  void elementsChanged();

 protected:
  void PaintScene(QPainter* painter, const CFCoor& coor, bool forPrint) const override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  Snapshot takeSnapshot() const;
  void restore(const Snapshot& snap);
  void ensureContainer();

  std::vector<std::unique_ptr<CGouJian>> m_elements;
  std::unique_ptr<UndoContainer> m_pContain;
  CGouJian* m_pSelected = nullptr;
  int m_nNextId = 1;
  // Grip drag in progress.
  CGouJian* m_pDragElement = nullptr;
  int m_nDragGrip = -1;
  CFPoint m_dragLast;
  bool m_bDragMoved = false;
};

// Creates the graph window as a child of `parent` in the place of the
// placeholder control `controlId` (a child whose object name ends in that
// number, e.g. "static1203"), taking its place in the layout. Without such a
// child the window fills the parent. `style` is accepted for the callers.
bool CreateGraphWnd(QWidget* parent, CDxfWnd& wnd, int controlId, int style = 5);
