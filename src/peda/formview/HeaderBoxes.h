#pragma once
// CHeaderBoxes: the boxes, lists and dates a form shows above its grids
// (staff, a date, a specimen's dimensions, an apparatus), each stored the
// moment the technician leaves it: Tab, Return, a click elsewhere, another
// tab of the form, another window. Nothing typed waits in memory for the
// specimen or the form to be left, so a program that ends loses at most the
// box being typed, and a value the form refuses is refused alone, when its
// box is left: the other boxes were stored as they were left.
//
// A box is stored only when the technician changed it while it had the
// focus (or chose from its list): merely passing through a box, or a value
// the form itself puts into it, stores nothing. The store is the form's own
// save of the header (a CHeaderRow through CPEDAFormView::SaveShownRow),
// which writes what differs from the row as read, makes a row only for what
// was typed, and settles what rests on it in the same transaction.
//
// The form base holds one (CPEDAFormView::StoreWhenLeft); a form binds its
// header boxes to it once, from its constructor or when it builds its pages.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

class CHeaderBoxes : public QObject {
  Q_OBJECT
 public:
  explicit CHeaderBoxes(QObject* parent = nullptr);

  // `box` (a line edit, a list, editable or not, a date or number box, a
  // check box) runs `store` when it is left changed. `store` saves the
  // header the box belongs to; false when the save was refused or failed
  // (the form has said why and shows the row as stored).
  void Bind(QWidget* box, const std::function<bool()>& store);
  // Stores the box being typed, if any was changed since it took the focus:
  // before the form does anything that rests on the header as stored (a
  // step to another specimen, computing, closing). False when its save was
  // refused.
  bool StoreBoxBeingTyped();
  // The form put new values into its boxes (another specimen shown, the
  // row read again): what the focused box shows now is no typing.
  void TakeShown();
  // Whether `box` is bound.
  bool IsBound(const QWidget* box) const { return m_boxes.contains(box); }

  // The value a box shows, as compared to find what was typed.
  static QString ShownValue(const QWidget* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Box {
    QPointer<QWidget> widget;
    std::function<bool()> store;
    QString atFocus;      // what it showed when it took the focus
    bool inside = false;  // it has the focus (a list's popup included)
    bool visited = false;  // it had the focus since it was last stored or left
  };
  // The box `watched` is, or is inside of.
  QWidget* boxOf(QObject* watched) const;
  // The box was left or its value given (Return, a choice from the list).
  bool left(QWidget* box, bool choice);
  QHash<const QWidget*, Box> m_boxes;
  bool m_bStoring = false;
};
