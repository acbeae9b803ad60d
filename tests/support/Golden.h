#pragma once
// Golden files: outputs of the programs (records, table files, curve sheets,
// workbooks, stored rows) compared byte for byte with files kept under
// tests/data/golden, so that a change of structure that alters an output
// fails a test. With GOLDEN_UPDATE=<folder> set, each output is written to
// <folder>/<name> instead of being compared: that is how the golden files are
// made, from the code whose outputs they hold.
//
// Only what varies from run to run is masked, by the helpers below, before
// the comparison (and before an update writes the file): today's date, which
// the table headers print, and the temporary installation folder, which a
// table file stores in its template path. A masked date or folder becomes
// "<TODAY>" or "<HOME>"; in the length-prefixed strings of a table file the
// length byte right before it goes too, since it only says how long the
// masked text was.

#include <QByteArray>
#include <QString>

namespace golden {

// The folder of the golden files in the source tree.
QString Folder();

// Compares `produced` with the golden file `name` (a path below Folder()).
// On a difference the test fails naming the file, the first differing byte
// and its line with both versions of that line, and the produced bytes are
// kept in golden-actual/<name> below the working folder (the build folder
// under ctest) to diff against the golden file.
void Check(const QString& name, const QByteArray& produced);

// `bytes` with the date of today and of yesterday (a run across midnight) as
// the programs print it ("2026-1-5") replaced by "<TODAY>".
QByteArray MaskToday(QByteArray bytes);
// `bytes` with the folder `home` (as UTF-8 and GB18030 bytes) replaced by "<HOME>".
QByteArray MaskFolder(QByteArray bytes, const QString& home);

// A workbook as text: each part of the package, in the package's order,
// under a line "### <part name>"; the creation and modification times of
// docProps/core.xml (the moment of the export) read "<TIME>". Empty, with
// *error set, when the package cannot be read.
QByteArray WorkbookText(const QString& path, QString* error);

}  // namespace golden
