#pragma once
// Requests from the main program to the results program: find it by its
// local server (or start it from the installation folder), bring it to the
// front and ask it for a table; and the tables that turn the active form's
// title into a table code, a curve viewer's test or a summary's test form.

#include <QString>
#include <functional>

// Finds the running results program, or starts "mero" from the installation
// folder (no arguments, no shell) and waits until it listens, at most the
// ready time-out (60 s); events keep being processed meanwhile. Then brings
// it to the front and, when code is not 0, sends the table request and waits
// until the results program has handled it. True when the program was found
// or started and became ready (whether or not the request was delivered);
// false when it could not be started or did not become ready in time. A
// request made while a started results program is still awaited (events run
// during the wait) starts no second copy and returns false at once. *why,
// when given, says in the technician's words why it failed (empty for the
// second request, which the first one answers).
bool RunResultsProgram(int code, QString* why = nullptr);
// RunResultsProgram for the commands: a failure is told in a message box.
bool AskResultsProgram(int code);

// The wait for a started results program; tests shorten it.
void SetResultsProgramReadyTimeout(int milliseconds);
int ResultsProgramReadyTimeout();
// The clock of that wait, in milliseconds; empty: the steady clock. Tests
// give one that runs at their own pace.
void SetResultsProgramClock(std::function<qint64()> clock);
// The executable started by RunResultsProgram.
QString ResultsProgramPath();
// The results program's local server name.
QString ResultsProgramServerName();

// Record table of the active form (cmd::TestRecordReport): the table code for the
// form's title, common::kTableNone (0) when the title has none.
int RecordTableCodeForTitle(const QString& title);
// Result-curve viewer (cmd::ResultsCurves): the command id of the test whose
// curves are shown for the form's title, 0 when the title has none.
int ResultCurvesTestForTitle(const QString& title);
// From a summary table to its test form (cmd::ShowTestFormOfSummary): the form command
// id for the summary's title, 0 when the title has none.
int TestFormCommandForSummaryTitle(const QString& title);
