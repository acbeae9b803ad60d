#pragma once
// What the memory benchmarks read of their own process from /proc: the
// resident set now and its high-water mark, in kB (0 where unreadable).

#include <QByteArray>
#include <QFile>
#include <QString>

inline qint64 residentStatusKb(const QByteArray& field) {
  QFile status(QStringLiteral("/proc/self/status"));
  if (!status.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').value(0).toLongLong();
  return 0;
}

inline qint64 residentPeakKb() { return residentStatusKb("VmHWM:"); }
inline qint64 residentNowKb() { return residentStatusKb("VmRSS:"); }
