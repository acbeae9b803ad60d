#pragma once
// The test-date picker of the test forms (control 1098): it shows the date
// stored with the specimen, and nothing when none is stored, instead of
// today's date, so that a date is never written for a specimen that was
// only looked at. A specimen gets today's date when the user writes one of
// its rows and no date is shown yet. The forms read and write the date as
// the text of the summary table ("2024-5-7", empty when none).

#include <QString>

class QDateEdit;

namespace testdate {

// Makes the picker able to show no date, and shows none.
void PrepareEmpty(QDateEdit* edit);
bool IsEmpty(const QDateEdit* edit);
// The date as stored ("year-month-day"); empty when the picker shows none.
QString Text(const QDateEdit* edit);
// Shows a stored date text; an empty or unreadable text shows no date.
void Show(QDateEdit* edit, const QString& stored);
// A written row dates its specimen: today, when no date is shown. True when the date was set.
bool FillTodayIfEmpty(QDateEdit* edit);

}  // namespace testdate
