#pragma once
// Writers that replace a file in one step, tried on a medium that refuses
// the file: a size limit that cuts the last bytes (as a full disk does,
// EFBIG) and a sync to the disk that fails (an I/O error, EIO). A cut file
// must never take the place of a whole one: each writer reports the
// failure with the system's reason, leaves the old file as it was, and
// leaves nothing beside it. Each program's tests hold a table of its
// writers and hand it to ExpectEveryWriterKeepsTheOldFile.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cerrno>
#include <functional>
#include <utility>
#include <vector>

#include "platform/text/FileFailure.h"
#include "support/FileSizeLimit.h"

namespace cutmedium {

// While it lives, every sync before a save file is put in place fails with
// an I/O error, as a failing disk reports it.
class FailingSync {
 public:
  FailingSync() { filefailure::FailSyncForTests(EIO); }
  ~FailingSync() { filefailure::FailSyncForTests(0); }
  FailingSync(const FailingSync&) = delete;
  FailingSync& operator=(const FailingSync&) = delete;
};

struct Writer {
  using Write = std::function<bool(const QString& path, QString* told)>;
  Writer(const char* writerName, Write writeFile, bool tells = false)
      : name(writerName), write(std::move(writeFile)), tellsInWords(tells) {}

  const char* name;
  // Writes the file at `path`; true when the writer says it is written.
  // `told` gets what the writer tells the user, when it tells in words.
  std::function<bool(const QString& path, QString* told)> write;
  // True when the writer tells the reason in words (then `told` must hold
  // it); false when it only answers true or false (then errno must).
  bool tellsInWords = false;
  // Writes the file the writer finds at `path` before it runs (a writer
  // that mends a file in place); empty: a few bytes of an earlier file.
  std::function<bool(const QString& path)> before;
  // The name of the file under its folder, for a writer that names its own
  // ("2026-017/record.rtf": the writer makes the folder between).
  const char* fileName = "file";
  // The file size limit it meets, when the default would not show the
  // fault (0: kSizeLimit, and what it writes must be larger than twice that).
  qint64 sizeLimit = 0;
};

inline constexpr qint64 kSizeLimit = 1024;

// One writer on one refusing medium; fails naming the writer and the medium.
inline void ExpectOldFileKept(const Writer& w, bool sizeLimit) {
  SCOPED_TRACE(std::string(w.name) + (sizeLimit ? ", under a file size limit" : ", with a failing sync"));
  const auto prepare = [&](const QString& path) {
    if (w.before) return w.before(path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("the whole file written before\n") > 0;
  };
  const QString name = QString::fromUtf8(w.fileName);
  // What the writer writes when nothing stops it, in a folder of its own.
  {
    QTemporaryDir freeDir;
    ASSERT_TRUE(freeDir.isValid());
    const QString free = freeDir.filePath(name);
    ASSERT_TRUE(prepare(free));
    QString told;
    ASSERT_TRUE(w.write(free, &told)) << told.toStdString();
    if (w.sizeLimit == 0) ASSERT_GT(QFileInfo(free).size(), 2 * kSizeLimit);
  }

  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString path = dir.filePath(name);
  ASSERT_TRUE(prepare(path));
  QByteArray old;
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    old = f.readAll();
  }
  bool wrote = true;
  int refused = 0;
  QString told;
  if (sizeLimit) {
    FileSizeLimit limit(w.sizeLimit ? w.sizeLimit : kSizeLimit);
    if (!limit.inEffect()) GTEST_SKIP() << "the file size limit cannot be set here";
    errno = 0;
    wrote = w.write(path, &told);
    refused = errno;
  } else {
    FailingSync failing;
    errno = 0;
    wrote = w.write(path, &told);
    refused = errno;
  }
  EXPECT_FALSE(wrote);
  const int expected = sizeLimit ? EFBIG : EIO;
  if (w.tellsInWords)
    EXPECT_TRUE(told.contains(filefailure::Reason(expected))) << told.toStdString();
  else
    EXPECT_EQ(refused, expected);
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), old);
  const QFileInfo target(path);
  EXPECT_EQ(QDir(target.absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{target.fileName()});
}

inline void ExpectEveryWriterKeepsTheOldFile(const std::vector<Writer>& writers) {
  for (const Writer& w : writers)
    for (const bool sizeLimit : {true, false}) ExpectOldFileKept(w, sizeLimit);
}

}  // namespace cutmedium
