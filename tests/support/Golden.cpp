/*
 * Compares the bytes a program produced with a stored golden file and shows the first difference
 * in readable form. Output that changes from run to run goes through MaskToday() and MaskFolder()
 * first, which put fixed tokens in place of dates and folder paths. WorkbookText() unpacks a
 * zipped workbook into one stretch of bytes that can be compared in the same way. Check() then
 * compares, or only writes the bytes out when GOLDEN_UPDATE is set.
 */
#include "support/Golden.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include "platform/text/Encoding.h"
#include "support/TempHome.h"

namespace golden {

namespace {

bool writeFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Printable form of a stretch of bytes: UTF-8 text as it is, other bytes as \xNN.
std::string excerpt(const QByteArray& bytes) {
  std::string out;
  const QString text = QString::fromUtf8(bytes);
  // Bytes that are not valid UTF-8 do not survive the round trip. That includes a character cut in
  // half at the edge of the stretch; the whole stretch is then shown byte by byte.
  if (text.toUtf8() == bytes && !text.contains(QChar::ReplacementCharacter)) {
    for (QChar c : text)
      if (c.unicode() < 0x20 && c != QLatin1Char('\t'))
        out += "\\x" + QByteArray(1, char(c.unicode())).toHex().toStdString();
      else out += QString(c).toStdString();
    return out;
  }
  for (char c : bytes) {
    const auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7F) out += c;
    else out += "\\x" + QByteArray(1, c).toHex().toStdString();
  }
  return out;
}

// The line of `bytes` that holds byte `at`, cut to about 160 bytes around it.
QByteArray lineAround(const QByteArray& bytes, qsizetype at) {
  // Position 0 is handled apart because lastIndexOf() takes -1 as the end of the array. With no
  // earlier line break it returns -1, and the + 1 makes that 0.
  qsizetype start = at > 0 ? bytes.lastIndexOf('\n', at - 1) + 1 : 0;
  qsizetype end = bytes.indexOf('\n', at);
  if (end < 0) end = bytes.size();
  // On a line from 0 to 500 with `at` 200, this leaves bytes 120 to 280.
  start = std::max(start, at - 80);
  end = std::min(end, at + 80);
  return bytes.mid(start, end - start);
}

// Replaces every occurrence of `needle` by `token`; with `lengthPrefixed`,
// also the byte before it when it can be the length byte of a string that
// begins with the needle.
QByteArray replaceAll(QByteArray bytes, const QByteArray& needle, const QByteArray& token, bool lengthPrefixed) {
  // An empty needle is found at every position, so the loop would never end.
  if (needle.isEmpty()) return bytes;
  qsizetype from = 0;
  for (qsizetype i; (i = bytes.indexOf(needle, from)) >= 0;) {
    qsizetype start = i;
    if (lengthPrefixed && i > 0) {
      const auto n = static_cast<unsigned char>(bytes.at(i - 1));
      // The string may go on after the needle, so a larger length fits too: before the 8 bytes
      // "2026-1-7", a byte of 8 or 20 is taken along, a 5 is not. The length has to go because it
      // changes with the text being masked.
      if (n >= needle.size() && n < 0xFF) start = i - 1;
    }
    bytes.replace(start, i + needle.size() - start, token);
    // The search goes on behind the token, so the token itself is never searched.
    from = start + token.size();
  }
  return bytes;
}

bool isLengthPrefixed(const QByteArray& bytes) {
  // The table files (.grd, .gtm) are binary archives of length-prefixed
  // strings; records, drawings and text dumps are text.
  return bytes.contains('\0');
}

}  // namespace

QString Folder() { return TempHome::sourceDir() + QStringLiteral("/tests/data/golden"); }

void Check(const QString& name, const QByteArray& produced) {
  // GOLDEN_UPDATE names the folder to write to. Nothing is compared then, and the check fails only
  // when the file cannot be written.
  const QString update = qEnvironmentVariable("GOLDEN_UPDATE");
  if (!update.isEmpty()) {
    const QString path = QDir(update).filePath(name);
    EXPECT_TRUE(writeFile(path, produced)) << "cannot write " << path.toStdString();
    return;
  }
  const QString actual = QDir::current().filePath(QStringLiteral("golden-actual/") + name);
  QFile f(QDir(Folder()).filePath(name));
  if (!f.open(QIODevice::ReadOnly)) {
    writeFile(actual, produced);
    ADD_FAILURE() << "no golden file " << f.fileName().toStdString() << "; the output is in " << actual.toStdString();
    return;
  }
  const QByteArray want = f.readAll();
  if (want == produced) {
    // Removes what an earlier failing run left, so that it is not taken for a present difference.
    QFile::remove(actual);
    return;
  }
  qsizetype at = 0;
  // When one side is only the beginning of the other, the loop stops here and the difference is
  // reported at the end of the shorter one.
  const qsizetype common = std::min(want.size(), produced.size());
  while (at < common && want.at(at) == produced.at(at)) ++at;
  const qsizetype line = want.left(at).count('\n') + 1;
  writeFile(actual, produced);
  ADD_FAILURE() << name.toStdString() << " differs from its golden file at byte " << at << ", line " << line
                << " (golden " << want.size() << " bytes, produced " << produced.size() << ")\n"
                << "  golden:   " << excerpt(lineAround(want, at)) << "\n"
                << "  produced: " << excerpt(lineAround(produced, at)) << "\n"
                << "  produced file: " << actual.toStdString() << "\n"
                << "  golden file:   " << f.fileName().toStdString();
}

QByteArray MaskToday(QByteArray bytes) {
  const bool prefixed = isLengthPrefixed(bytes);
  const QDate today = QDate::currentDate();
  // Yesterday is masked too, for output written just before midnight and checked after it. Month
  // and day have no leading zeros, as in 2026-1-7.
  for (const QDate& d : {today, today.addDays(-1)}) {
    const QByteArray text = QStringLiteral("%1-%2-%3").arg(d.year()).arg(d.month()).arg(d.day()).toLatin1();
    bytes = replaceAll(bytes, text, QByteArrayLiteral("<TODAY>"), prefixed);
  }
  return bytes;
}

QByteArray MaskFolder(QByteArray bytes, const QString& home) {
  const bool prefixed = isLengthPrefixed(bytes);
  // The canonical path differs from `home` when a symbolic link is on the way, and it is empty
  // when the folder does not exist.
  QStringList forms{home, QDir::toNativeSeparators(home), QFileInfo(home).canonicalFilePath()};
  forms.removeDuplicates();
  for (const QString& form : forms) {
    if (form.isEmpty()) continue;
    bytes = replaceAll(bytes, form.toUtf8(), QByteArrayLiteral("<HOME>"), prefixed);
    // For a plain ASCII path both encodings give the same bytes, and this second pass finds
    // nothing more.
    bytes = replaceAll(bytes, text::toGb18030(form), QByteArrayLiteral("<HOME>"), prefixed);
  }
  return bytes;
}

// On failure returns an empty array and puts the reason in `error`, which must not be null; on
// success `error` is left untouched.
QByteArray WorkbookText(const QString& path, QString* error) {
  // The system's python first: a version manager's shim starts dozens of processes.
  QString python = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
  if (python.isEmpty()) python = QStandardPaths::findExecutable(QStringLiteral("python3"));
  if (python.isEmpty()) {
    *error = QStringLiteral("no python3 to read the workbook's package");
    return {};
  }
  // A raw string, so the backslashes of the patterns reach Python unchanged. Entries are written
  // in the order of the archive, so a changed order shows as a difference; only the created and
  // modified times are masked.
  static const char* script = R"PY(
import re, sys, zipfile
out = sys.stdout.buffer
with zipfile.ZipFile(sys.argv[1]) as z:
    for info in z.infolist():
        data = z.read(info.filename)
        if info.filename == "docProps/core.xml":
            data = re.sub(rb"(<dcterms:(created|modified)[^>]*>)[^<]*(</dcterms:\2>)", rb"\1<TIME>\3", data)
        out.write(b"### " + info.filename.encode() + b"\n" + data + b"\n")
)PY";
  QProcess p;
  // The path is an argument of its own with no shell between, so spaces and quotes in it need no
  // escaping.
  p.start(python, {QStringLiteral("-c"), QString::fromLatin1(script), path});
  // Waits without a time limit; false here also covers a python that could not be started.
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    *error = QStringLiteral("python3 could not read %1: %2").arg(path, QString::fromUtf8(p.readAllStandardError()));
    return {};
  }
  return p.readAllStandardOutput();
}

}  // namespace golden
