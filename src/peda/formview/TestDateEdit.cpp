#include "peda/formview/TestDateEdit.h"

#include <QCalendarWidget>
#include <QDate>
#include <QDateEdit>
#include <QEvent>

#include "peda/core/SharedRoutines.h"

namespace testdate {
namespace {
// The picker's lowest date stands for "no date" and shows as a blank.
const QDate kNoDate(1900, 1, 1);

// The calendar of an empty picker opens on today, not on the blank's date.
class CalendarOnToday : public QObject {
 public:
  explicit CalendarOnToday(QDateEdit* edit) : QObject(edit), m_pEdit(edit) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && IsEmpty(m_pEdit))
      if (auto* calendar = qobject_cast<QCalendarWidget*>(watched)) calendar->setSelectedDate(QDate::currentDate());
    return QObject::eventFilter(watched, event);
  }

 private:
  QDateEdit* m_pEdit;
};
}  // namespace

void PrepareEmpty(QDateEdit* edit) {
  if (!edit) return;
  edit->setMinimumDate(kNoDate);
  edit->setSpecialValueText(QStringLiteral(" "));
  if (edit->calendarPopup() && edit->calendarWidget())
    edit->calendarWidget()->installEventFilter(new CalendarOnToday(edit));
  edit->setDate(kNoDate);
}

bool IsEmpty(const QDateEdit* edit) { return !edit || edit->date() <= kNoDate; }

QString Text(const QDateEdit* edit) { return IsEmpty(edit) ? QString() : FormatDateText(edit->date()); }

void Show(QDateEdit* edit, const QString& stored) {
  if (!edit) return;
  QDate date;
  edit->setDate(ParseDateText(stored.trimmed(), &date) && date > kNoDate ? date : kNoDate);
}

bool FillTodayIfEmpty(QDateEdit* edit) {
  if (!IsEmpty(edit)) return false;
  edit->setDate(QDate::currentDate());
  return true;
}

}  // namespace testdate
