// The settings-file reader and writer on arbitrary bytes: writing one key
// changes that key alone; every other key reads as before and every line
// the write did not touch keeps its bytes.
#include <QList>
#include <QMap>
#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "platform/profile/Profile.h"

namespace {

QMap<QString, QString> allValues(const QString& file) {
  QMap<QString, QString> out;
  for (const QString& section : profile::sectionNames(file))
    for (const QString& key : profile::keyNames(section, file)) {
      const QString id = section.toLower() + QLatin1Char('\n') + key.toLower();
      if (!out.contains(id)) out[id] = profile::getString(section, key, QStringLiteral("<none>"), file);
    }
  return out;
}

QList<QByteArray> lines(const QByteArray& bytes) {
  QList<QByteArray> out = bytes.split('\n');
  for (QByteArray& l : out)
    if (l.endsWith('\r')) l.chop(1);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray before = fuzz::bytes(data, size);
  const QString file = fuzz::writeScratch(QStringLiteral("PEDA.CFG"), before);
  QMap<QString, QString> values = allValues(file);
  (void)profile::getInt(QStringLiteral("dbinfo"), QStringLiteral("dbtype"), 0, file);

  FUZZ_CHECK(profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("西安;地铁"), file));
  FUZZ_CHECK(profile::getString(QStringLiteral("Project"), QStringLiteral("GCMC"), {}, file) == QStringLiteral("西安;地铁"));
  QMap<QString, QString> after = allValues(file);
  values.remove(QStringLiteral("project\ngcmc"));
  after.remove(QStringLiteral("project\ngcmc"));
  FUZZ_CHECK(after == values);

  // Every old line is still there byte for byte, but the one written.
  QMap<QByteArray, int> count;
  for (const QByteArray& l : lines(before)) ++count[l];
  for (const QByteArray& l : lines(fuzz::readScratch(file))) --count[l];
  int lost = 0;
  for (const int c : count) lost += c > 0 ? c : 0;
  FUZZ_CHECK(lost <= 1);
  return 0;
}
