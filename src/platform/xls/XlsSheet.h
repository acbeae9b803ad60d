#pragma once
// Reading legacy Excel workbooks (.xls, BIFF) through FreeXL: one worksheet
// as a table of texts, as an ODBC driver would hand the cells over: numbers
// as their shortest text ("50", "1.25"), texts as stored, dates as
// "YYYY-MM-DD", empty cells as empty texts. Workbooks of the newer .xlsx
// format are not read.
//
// FreeXL is not safe on hostile files: a damaged workbook can crash it, make
// it read out of bounds or allocate gigabytes. So the workbook is read in a
// child process, the reader program peda-xlsread installed beside the
// programs, under a memory and a processor-time limit and a wall-clock
// timeout; whatever becomes of it (a crash, a limit, a timeout, a garbled
// reply), the program asking gets a refusal and stays up.

#include <QList>
#include <QString>
#include <QStringList>

namespace xls {

// The bounds put on one reading.
struct ReadLimits {
  qint64 maxCells = 4'000'000;           // cells of the worksheet
  int memoryMegabytes = 512;             // address space of the reader program
  int cpuSeconds = 10;                   // processor time of the reader program; 0: no limit
  int timeoutMilliseconds = 20'000;      // wall-clock time to start and finish; 0: no limit
  qint64 maxReplyBytes = 256LL << 20;    // what it may hand back
};

// The limits of a reading whose caller names none: those of ReadLimits. A
// test program lifts the time limits here, so that how busy its machine is
// decides nothing.
ReadLimits& DefaultLimits();

// The rows of the worksheet named `sheet` (compared without regard to case,
// as Excel names sheets), each as many texts as the sheet has columns. False
// with *error saying why when the file is no readable workbook, has no such
// sheet, or the reader program failed on it or could not run.
bool ReadSheet(const QString& path, const QString& sheet, QList<QStringList>* rows, QString* error,
               const ReadLimits& limits = DefaultLimits());

// The reader program's path: beside the running program, or in the bin/
// folder beside its folder (test and benchmark programs of a build); empty
// when there is none.
QString ReaderProgram();
inline constexpr char kReaderProgramName[] = "peda-xlsread";

}  // namespace xls
