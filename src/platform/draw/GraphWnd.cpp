/*
 * Shows a drawing with editable elements on top and turns mouse and key input into view changes,
 * selection, grip drags and undo steps. One coordinate object, m_coor, maps world to widget pixels
 * for painting and picking, while printing and image output fit their own. PaintScene and
 * ContentRect are the virtual hooks through which the graph window adds its elements to painting,
 * fitting and printing. Undo stores whole cloned states, and pos marks the one on display;
 * UndoInit must run before the first edit if that edit is to be undoable.
 */
#include "platform/draw/GraphWnd.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "platform/ui/PdfTextLayer.h"

// ---------------------------------------------------------------- CDxfWnd

CDxfWnd::CDxfWnd(QWidget* parent) : QWidget(parent) {
  // paintEvent fills the whole widget, so Qt need not erase the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  // Without tracking, moves arrive only while a button is held, and the cursor could not change
  // when hovering over a grip.
  setMouseTracking(true);
  setMinimumSize(50, 50);
}

CDxfWnd::~CDxfWnd() = default;

CFRect CDxfWnd::ContentRect() const { return m_pDxf ? m_pDxf->GetFRect() : CFRect(); }

int CDxfWnd::All() {
  CFRect r = ContentRect();
  // With nothing to show, the view and m_bFitted stay as they are.
  if (!r.IsEmpty()) {
    const double pad = std::max(r.Width(), r.Height()) * 0.02;
    r.Inflate(pad);
    m_bFitted = m_coor.FitRect(r, QRectF(rect()));
  }
  update();
  return 1;
}

void CDxfWnd::DispAll() { All(); }

void CDxfWnd::MouseWheel(unsigned /*flags*/, short delta, const QPoint& globalPos) {
  if (delta == 0) return;
  QPointF at = mapFromGlobal(globalPos);
  if (!rect().contains(at.toPoint())) at = QRectF(rect()).center();
  // One wheel step is 120, giving a factor of 1.25; -120 gives 0.8, and a half step of 60 about
  // 1.118, so two half steps equal a whole one.
  m_coor.ZoomAt(at, std::pow(1.25, delta / 120.0));
  // A view the user has chosen must not be refitted at the next resize.
  m_bFitted = false;
  update();
}

void CDxfWnd::PaintScene(QPainter* painter, const CFCoor& coor, bool forPrint) const {
  if (m_pDxf) m_pDxf->Draw(painter, coor, forPrint && GetDXFPrintColor() == 0);
}

void CDxfWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  PaintScene(&p, m_coor, false);
}

void CDxfWnd::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (m_bFitted || m_coor.m_fScale == 1.0) All();
}

void CDxfWnd::wheelEvent(QWheelEvent* event) {
  MouseWheel(0, short(event->angleDelta().y()), event->globalPosition().toPoint());
  event->accept();
}

void CDxfWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    m_bPanning = true;
    m_panLast = event->position();
    event->accept();
    return;
  }
  QWidget::mousePressEvent(event);
}

void CDxfWnd::mouseMoveEvent(QMouseEvent* event) {
  if (m_bPanning) {
    const QPointF d = event->position() - m_panLast;
    m_panLast = event->position();
    // The origin is in pixels, so the pointer's movement is added without scaling.
    m_coor.m_fOrgX += d.x();
    m_coor.m_fOrgY += d.y();
    m_bFitted = false;
    update();
    return;
  }
  QWidget::mouseMoveEvent(event);
}

void CDxfWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::MiddleButton) {
    m_bPanning = false;
    return;
  }
  QWidget::mouseReleaseEvent(event);
}

bool CDxfWnd::PrintView(QPrinter* printer, const QMarginsF& marginsMm) {
  if (!printer) return false;
  ui::PdfFileBeside file(printer);  // a cut PDF never takes the earlier one's place
  QPainter p;
  if (!file.ready() || !p.begin(printer)) return false;
  // A separate mapping leaves the window's own zoom and position alone. If there is nothing to
  // fit, the page stays blank but the job is still completed.
  CFCoor coor;
  if (coor.FitRect(ContentRect(), draw::printArea(printer, marginsMm))) PaintScene(&p, coor, true);
  // The painter has to end before the file is finished, and a failed end skips finish.
  return p.end() && file.finish();
}

void CDxfWnd::PrintDxf() {
  QPrinter printer(QPrinter::HighResolution);
  const CFRect r = ContentRect();
  printer.setPageOrientation(r.Width() > r.Height() ? QPageLayout::Landscape : QPageLayout::Portrait);
  QPrintPreviewDialog dlg(&printer, this);
  connect(&dlg, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* pr) { PrintView(pr); });
  dlg.exec();
}

QImage CDxfWnd::RenderScene(int width, int height, int margin) const {
  // A zero or negative size is raised to one pixel, as a QImage without pixels could not be
  // painted on.
  QImage img(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
  img.fill(Qt::white);
  CFCoor coor;
  if (coor.FitRect(ContentRect(), QRectF(margin, margin, width - 2.0 * margin, height - 2.0 * margin))) {
    QPainter p(&img);
    PaintScene(&p, coor, false);
  }
  return img;
}

// ---------------------------------------------------------------- CGraphWnd

CGraphWnd::CGraphWnd(QWidget* parent) : CDxfWnd(parent) {}

CGraphWnd::~CGraphWnd() = default;

void CGraphWnd::ensureContainer() {
  if (!m_pContain) m_pContain = std::make_unique<UndoContainer>();
}

bool CGraphWnd::AddGouJian(CGouJian* element) {
  if (!element) return false;
  // Holding the same pointer twice would delete the element twice.
  for (const auto& e : m_elements)
    if (e.get() == element) return false;
  m_elements.emplace_back(element);
  ensureContainer();
  // The element is already in the list when its DrawDxf runs, so a lookup by id from there can
  // find it.
  element->ReGen();
  update();
  return true;
}

bool CGraphWnd::DeleteGouJian(CGouJian* element) {
  auto it = std::find_if(m_elements.begin(), m_elements.end(), [&](const auto& e) { return e.get() == element; });
  if (it == m_elements.end()) return false;
  // The selection and drag pointers do not own the element, so they are cleared before the erase
  // deletes it.
  if (m_pSelected == element) m_pSelected = nullptr;
  if (m_pDragElement == element) {
    m_pDragElement = nullptr;
    m_nDragGrip = -1;
  }
  m_elements.erase(it);
  update();
  return true;
}

CGouJian* CGraphWnd::FindGouJian(int id) const {
  // -1 is the id of an element that was never given one, so it must not match.
  if (id < 0) return nullptr;
  for (const auto& e : m_elements)
    if (e->get_m_dwGouJianID() == id) return e.get();
  return nullptr;
}

// The counter never goes back, not even in ClearContian, so an id kept in a snapshot cannot come
// to mean a newer element. AddGouJian assigns no id; the caller sets it.
int CGraphWnd::GetNextID(int /*kind*/) { return m_nNextId++; }

void CGraphWnd::InvalObj(CGouJian* element) {
  if (!element) return;
  element->ReGen();
  update();
}

void CGraphWnd::ClearContian() {
  m_pSelected = nullptr;
  m_pDragElement = nullptr;
  m_nDragGrip = -1;
  m_elements.clear();
  m_pContain.reset();
  update();
}

CGouJian* CGraphWnd::GetAt(int index) const {
  return index >= 0 && index < int(m_elements.size()) ? m_elements[size_t(index)].get() : nullptr;
}

// Clones keep the list's order, which is also the painting order. They share pictures with the
// live elements, which is harmless because ReGen replaces a picture instead of changing it.
CGraphWnd::Snapshot CGraphWnd::takeSnapshot() const {
  Snapshot s;
  s.elements.reserve(m_elements.size());
  for (const auto& e : m_elements)
    s.elements.emplace_back(e->get_m_dwGouJianID(), std::shared_ptr<CGouJian>(e->Clone()));
  return s;
}

void CGraphWnd::UndoInit() {
  ensureContainer();
  // Step 0 is the starting state, so Undo can return to it but not go past it.
  m_pContain->steps.clear();
  m_pContain->steps.push_back(takeSnapshot());
  m_pContain->pos = 0;
}

int CGraphWnd::CanUndo() const { return m_pContain && m_pContain->pos > 0 ? 1 : 0; }

int CGraphWnd::CanRedo() const {
  // With 3 steps, pos 1 allows a redo and pos 2 does not.
  return m_pContain && m_pContain->pos >= 0 && m_pContain->pos + 1 < int(m_pContain->steps.size()) ? 1 : 0;
}

bool CGraphWnd::Undo() {
  if (!CanUndo()) return false;
  --m_pContain->pos;
  restore(m_pContain->steps[size_t(m_pContain->pos)]);
  return true;
}

bool CGraphWnd::Redo() {
  if (!CanRedo()) return false;
  ++m_pContain->pos;
  restore(m_pContain->steps[size_t(m_pContain->pos)]);
  return true;
}

void CGraphWnd::restore(const Snapshot& snap) {
  // Elements made after the step (by the program, or by another element's
  // regeneration) are not part of the state the step restores.
  for (size_t i = m_elements.size(); i-- > 0;) {
    // Going from the back keeps the remaining indexes valid while DeleteGouJian erases entries.
    const int id = m_elements[i]->get_m_dwGouJianID();
    const bool kept = std::any_of(snap.elements.begin(), snap.elements.end(), [&](const auto& e) { return e.first == id; });
    if (!kept) DeleteGouJian(m_elements[i].get());
  }
  // In place where possible, so that a page's pointer to an element stays
  // good. Each element is regenerated as its state comes back, in the order
  // of the step, so an element that moves or makes a partner while it is
  // drawn finds the partner's own state restored right after it.
  for (const auto& [id, saved] : snap.elements) {
    CGouJian* live = FindGouJian(id);
    // AssignFrom refuses an element of another class; a clone then takes its place below.
    if (live && live->AssignFrom(*saved)) {
      // The saved status dates from the time of the snapshot, so it is set again from the present
      // selection.
      live->set_m_byteStatus(live == m_pSelected ? 1 : 0);
      live->ReGen();
      continue;
    }
    CGouJian* copy = saved->Clone();
    if (live) {
      // The clone takes over the same slot, which keeps the painting order. The list is searched
      // for it because FindGouJian gives only the pointer.
      auto it = std::find_if(m_elements.begin(), m_elements.end(), [&](const auto& e) { return e.get() == live; });
      if (m_pSelected == live) m_pSelected = nullptr;
      it->reset(copy);
    } else {
      // An element deleted since the step returns as a new object at the end of the list, so
      // pointers to the deleted one stay invalid.
      m_elements.emplace_back(copy);
    }
    copy->set_m_byteStatus(0);
    copy->ReGen();
  }
  update();
  emit elementsChanged();
}

void CGraphWnd::Select(CGouJian* element) {
  // Selecting the same element again would only regenerate it twice for nothing.
  if (element == m_pSelected) return;
  if (m_pSelected) {
    m_pSelected->set_m_byteStatus(0);
    // Elements take their colour from the status while drawing, so a status change shows only
    // after a regeneration.
    m_pSelected->ReGen();
  }
  m_pSelected = element;
  if (m_pSelected) {
    m_pSelected->set_m_byteStatus(1);
    m_pSelected->ReGen();
  }
  update();
}

// Five pixels in world units: at 10 pixels per unit the tolerance is 0.5. The lower bound avoids
// dividing by zero.
double CGraphWnd::PickTolerance() const { return 5.0 / std::max(1e-12, m_coor.m_fScale); }

CGouJian* CGraphWnd::HitElement(const CFPoint& world) const {
  const double tol = PickTolerance();
  // Elements are painted front to back of the list, so searching from the end finds the topmost
  // one.
  for (auto it = m_elements.rbegin(); it != m_elements.rend(); ++it)
    if ((*it)->HitTest(world, tol)) return it->get();
  return nullptr;
}

bool CGraphWnd::BeginGripDrag(const CFPoint& world) {
  if (!m_pSelected) return false;
  const int grip = m_pSelected->HitTestJiaDian(world, PickTolerance());
  if (grip < 0) return false;
  m_pDragElement = m_pSelected;
  m_nDragGrip = grip;
  // The drag starts from the pointer, not from the grip's centre, so the grip does not jump when
  // it is picked slightly off centre.
  m_dragLast = world;
  m_bDragMoved = false;
  return true;
}

bool CGraphWnd::MoveGripDrag(const CFPoint& world) {
  if (!m_pDragElement || m_nDragGrip < 0) return false;
  // Whether the move was accepted is judged by comparing the grips before and after, not by the
  // result of MoveGripPoint. If a move from 0 to 3 is refused, the next one to 5 offers an offset
  // of 5.
  CFPointArray before;
  m_pDragElement->GetGripPoints(before);
  const CFPoint offset(world.x - m_dragLast.x, world.y - m_dragLast.y, 0.0f);
  QString text;
  m_pDragElement->MoveGripPoint(m_nDragGrip, offset, text);
  CFPointArray after;
  m_pDragElement->GetGripPoints(after);
  // A refused move leaves the start where it was, so the next move offers
  // the whole way from the last accepted place.
  if (before != after) {
    m_dragLast = world;
    m_bDragMoved = true;
  }
  m_pDragElement->ReGen();
  update();
  emit gripMoved(text);
  return before != after;
}

void CGraphWnd::EndGripDrag() {
  // Read before the drag state is cleared. Pressing and releasing a grip without moving it adds no
  // undo step.
  const bool moved = m_pDragElement && m_bDragMoved;
  m_pDragElement = nullptr;
  m_nDragGrip = -1;
  m_bDragMoved = false;
  if (!moved) return;
  ensureContainer();
  auto& steps = m_pContain->steps;
  if (m_pContain->pos < 0) {
    // No history started: the state before the drag is unknown; start here.
    steps.clear();
    steps.push_back(takeSnapshot());
    m_pContain->pos = 0;
  } else {
    // A new edit drops the steps that could have been redone: with 4 steps and pos 1, two are
    // kept, the new one is added and pos becomes 2.
    steps.resize(size_t(m_pContain->pos) + 1);
    steps.push_back(takeSnapshot());
    m_pContain->pos = int(steps.size()) - 1;
  }
  emit elementsChanged();
}

bool CGraphWnd::Char(unsigned key, unsigned /*repeat*/, unsigned flags) {
  const bool ctrl = flags & 4, shift = flags & 1;
  // Both Qt key values and plain character codes are accepted; 27 is Esc, and 26 and 25 below are
  // the control characters of Ctrl+Z and Ctrl+Y.
  if (key == Qt::Key_Escape || key == 27) {
    // Esc does not take a drag back: what was moved stays and becomes an undo step.
    if (m_pDragElement) EndGripDrag();
    Select(nullptr);
    return true;
  }
  // With nothing to undo or redo the result is false, and keyPressEvent passes the key on to the
  // base class.
  if (ctrl && (key == 'Z' || key == 'z' || key == 26)) return shift ? Redo() : Undo();
  if (ctrl && (key == 'Y' || key == 'y' || key == 25)) return Redo();
  return false;
}

void CGraphWnd::keyPressEvent(QKeyEvent* event) {
  unsigned flags = 0;
  if (event->modifiers() & Qt::ShiftModifier) flags |= 1;
  if (event->modifiers() & Qt::ControlModifier) flags |= 4;
  if (event->modifiers() & Qt::AltModifier) flags |= 2;
  if (!Char(unsigned(event->key()), 1, flags)) CDxfWnd::keyPressEvent(event);
}

CFRect CGraphWnd::ContentRect() const {
  CFRect r = CDxfWnd::ContentRect();
  for (const auto& e : m_elements) r.Add(e->GetFrect());
  return r;
}

void CGraphWnd::PaintScene(QPainter* painter, const CFCoor& coor, bool forPrint) const {
  CDxfWnd::PaintScene(painter, coor, forPrint);
  for (const auto& e : m_elements) e->Draw(painter, coor);
  // Grips are a screen aid for the selected element and are left out of prints.
  if (forPrint || !m_pSelected) return;
  CFPointArray grips;
  if (!m_pSelected->GetGripPoints(grips)) return;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(QPen(Qt::darkBlue, 1));
  painter->setBrush(QColor(0, 90, 255));
  for (const CFPoint& g : grips) {
    const QPointF d = coor.ToDevice(g.x, g.y);
    // The size is in device pixels, so grips stay equally large at any zoom.
    painter->drawRect(QRectF(d.x() - 3, d.y() - 3, 6, 6));
  }
  painter->restore();
}

void CGraphWnd::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    CDxfWnd::mousePressEvent(event);
    return;
  }
  setFocus(Qt::MouseFocusReason);
  const CFPoint w = m_coor.ToWorld(event->position());
  // Grips are tried before elements, so that a grip covered by another element can still be
  // dragged. They belong to the element selected earlier, so selecting and dragging take two
  // presses.
  if (BeginGripDrag(w)) return;
  CGouJian* hit = HitElement(w);
  Select(hit);
  if (hit) {
    unsigned flags = 0;
    if (event->modifiers() & Qt::ShiftModifier) flags |= 1;
    if (event->modifiers() & Qt::ControlModifier) flags |= 4;
    hit->OnLButtonDown(w, flags);
  }
}

void CGraphWnd::mouseMoveEvent(QMouseEvent* event) {
  // The button is checked as well, so a move without it held does not drag.
  if (m_pDragElement && (event->buttons() & Qt::LeftButton)) {
    MoveGripDrag(m_coor.ToWorld(event->position()));
    return;
  }
  if (m_pSelected) {
    const int grip = m_pSelected->HitTestJiaDian(m_coor.ToWorld(event->position()), PickTolerance());
    setCursor(grip >= 0 ? Qt::SizeAllCursor : Qt::ArrowCursor);
  }
  CDxfWnd::mouseMoveEvent(event);
}

void CGraphWnd::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && m_pDragElement) {
    EndGripDrag();
    return;
  }
  CDxfWnd::mouseReleaseEvent(event);
}

// ---------------------------------------------------------------- creation

bool CreateGraphWnd(QWidget* parent, CDxfWnd& wnd, int controlId, int /*style*/) {
  if (!parent) return false;
  // The number must not follow another digit: for 203, "static203" matches and "static1203" does
  // not.
  const QRegularExpression re(QStringLiteral("(^|\\D)%1$").arg(controlId));
  QWidget* placeholder = nullptr;
  for (QWidget* w : parent->findChildren<QWidget*>()) {
    // The window is skipped because the name it receives below ends in the same number and would
    // match on a second call.
    if (w != &wnd && re.match(w->objectName()).hasMatch()) {
      placeholder = w;
      break;
    }
  }
  if (!placeholder) {
    wnd.setParent(parent);
    wnd.setGeometry(parent->rect());
    wnd.show();
    // Here false means only that no placeholder was found; the window is shown and usable.
    return false;
  }
  // The placeholder may sit in a nested container, and the window has to join that container to
  // share its layout and coordinates.
  QWidget* host = placeholder->parentWidget() ? placeholder->parentWidget() : parent;
  wnd.setParent(host);
  wnd.setObjectName(QStringLiteral("graph%1").arg(controlId));
  wnd.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
  bool replaced = false;
  if (host->layout()) {
    // On success the old layout item is returned and belongs to the caller, hence the delete. The
    // placeholder widget itself remains and is hidden below.
    QLayoutItem* item = host->layout()->replaceWidget(placeholder, &wnd, Qt::FindChildrenRecursively);
    if (item) {
      delete item;
      replaced = true;
    }
  }
  if (!replaced) wnd.setGeometry(placeholder->geometry());
  placeholder->hide();
  // setParent hides a widget, so it has to be shown again.
  wnd.show();
  return true;
}
