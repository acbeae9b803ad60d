#pragma once
// Small routines every part of the main program uses: splitting lists,
// colours and dates of the settings file, cutting numbers to decimals, the
// value a grid shows for a stored number, the message pane, combo boxes of
// specimens and staff, specimen row lookups and the wait dialog.

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

#include "common/BoreholeNumber.h"  // SplitTrailingNumber

class QComboBox;

// Splits at `delim`: the text and every part are trimmed; "a,b," gives a, b
// and an empty part. Returns 0 (and no parts) for a blank text, else 1.
int SplitString(const QString& text, QChar delim, QStringList* parts);
// "r,g,b" → colour; fewer than three parts give black; each part keeps its lowest 8 bits.
QColor ParseColorText(const QString& text);
QString ColorText(const QColor& c);  // "r,g,b"
// Date text "year-month-day" without leading zeros ↔ date. Parsing refuses an
// impossible date (2008-13-40) and a text without two dashes: false, date unchanged.
bool ParseDateText(const QString& text, QDate* date);
QString FormatDateText(const QDate& date);

// Cuts a number toward zero at `decimals` places, on its decimal value (0.29 stays 0.29).
double TruncateToDecimals(double value, int decimals);
// The value a grid cell shows for a stored number: null stays null, an empty
// text becomes null, a value within 1e-6 of zero is blank; negatives stay.
QVariant SetColumnValueBlankIfZero(const QVariant& value);

// Writes a message to the main window's message pane, one line per line of
// text. The same text again within one second is dropped.
void OutputMessage(const QString& text);
// How many messages were written so far (a repeat dropped counts too): a
// caller tells by it whether a handler it ran said something.
qint64 MessageSerial();
// Where the lines go (the main frame installs its pane); the clock is for tests.
void SetMessageSink(std::function<void(const QString& line)> sink);
void SetMessageClock(std::function<qint64()> secondsNow);

// Combo boxes. FillSpecimenCombo runs `sql` (bound `params`) on the project
// database; columns 0..2 are borehole, specimen and (optionally) lab number.
void FillSpecimenCombo(QComboBox* combo, const QString& sql, const QVariantList& params, QStringList* boreholes,
                       QStringList* specimens, QStringList* labNumbers = nullptr);
// Runs a menu command from a form (a summary table, another form); a form
// shown without the main window (as the tests show them) runs nothing.
void RunOnMainWindow(unsigned command);
// Whether a closing form may still write: the project it was opened for
// (`projectId`, -1 for none) is still the open one.
bool IsOwnProjectOpen(int projectId);
void FillStaffCombo(QComboBox* combo);
// The staff boxes of a record header (tester, calculator, checker), filled
// with nobody chosen: the specimen shown puts its own names in.
void FillStaffCombos(const QList<QComboBox*>& combos);
void FillComboFromConfig(QComboBox* combo, const QString& sql, const QVariantList& params = {});

// A table as the user knows it: its caption in the field dictionary of the
// open project's configuration (else of the shipped one), its name when it
// has none.
QString TableCaption(const QString& table);

// Rows of `table` for the open project and the specimen (and `condition`, a
// fixed SQL text of the caller); -1 when the table cannot be read.
long CountSpecimenRows(const QString& borehole, const QString& specimen, const QString& table, const QString& condition = {});
// 0 found, 1 row without value, 2 no row, -1 failure.
int GetSpecimenMoisture(const QString& borehole, const QString& specimen, double* value);
int GetSpecimenDensity(const QString& borehole, const QString& specimen, double* value);
int GetSpecimenSpecificGravity(const QString& borehole, const QString& specimen, double* value);

// The modeless wait dialog of long operations; at most one at a time.
void ShowWaitDialog();
void SetWaitText(const QString& text);
void CloseWaitDialog();
bool IsWaitDialogShown();
// The text the wait dialog shows; empty when none is shown.
QString WaitDialogText();
// Told every text the wait dialog is given (tests follow a long operation with it).
void SetWaitTextObserver(std::function<void(const QString& text)> observer);
// Lets pending events run during a long operation.
bool PumpMessages();
