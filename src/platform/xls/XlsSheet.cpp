#include "platform/xls/XlsSheet.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <cstring>

#include "platform/xls/XlsReply.h"

namespace xls {

namespace {

// "SIGKILL" and the like; the number for a signal without a name.
QString signalName(int signal) {
  const char* abbrev = sigabbrev_np(signal);
  return abbrev ? QStringLiteral("SIG") + QString::fromLatin1(abbrev) : QString::number(signal);
}

QString programFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

}  // namespace

ReadLimits& DefaultLimits() {
  static ReadLimits limits;
  return limits;
}

QString ReaderProgram() {
  const QString folder = programFolder();
  const QString name = QString::fromLatin1(kReaderProgramName);
  for (const QString& candidate : {folder + QLatin1Char('/') + name, folder + QStringLiteral("/../bin/") + name}) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable()) return info.canonicalFilePath();
  }
  return {};
}

bool ReadSheet(const QString& path, const QString& sheet, QList<QStringList>* rows, QString* error, const ReadLimits& limits) {
  rows->clear();
  auto fail = [error](const QString& why) {
    if (error) *error = why;
    return false;
  };
  const QString shown = QDir::toNativeSeparators(path);
  if (!QFile::exists(path)) return fail(QStringLiteral("文件不存在: %1").arg(shown));
  const QString program = ReaderProgram();
  if (program.isEmpty())
    return fail(QStringLiteral("找不到读取Excel工作簿的程序%1,请重新安装本系统!").arg(QString::fromLatin1(kReaderProgramName)));

  QProcess reader;
  reader.setProgram(program);
  // The reader limits its own memory and processor time before it opens the file.
  reader.setArguments({path, sheet, QString::number(limits.maxCells), QString::number(limits.memoryMegabytes),
                       QString::number(limits.cpuSeconds)});
  reader.setStandardInputFile(QProcess::nullDevice());
  reader.setStandardErrorFile(QProcess::nullDevice());
  reader.start(QIODevice::ReadOnly);
  const bool timed = limits.timeoutMilliseconds > 0;
  if (!reader.waitForStarted(timed ? 10'000 : -1))
    return fail(QStringLiteral("无法启动读取Excel工作簿的程序%1: %2").arg(QDir::toNativeSeparators(program), reader.errorString()));

  // The reply is gathered as it comes, so that neither a hung reader nor an
  // endless reply holds the program: past the timeout or the size it is killed.
  QByteArray reply;
  QElapsedTimer clock;
  clock.start();
  bool timedOut = false, tooLong = false;
  while (reader.state() != QProcess::NotRunning) {
    const qint64 left = timed ? limits.timeoutMilliseconds - clock.elapsed() : 200;
    if (left <= 0) {
      timedOut = true;
      break;
    }
    reader.waitForReadyRead(static_cast<int>(qMin<qint64>(left, 200)));
    reply += reader.readAllStandardOutput();
    if (reply.size() > limits.maxReplyBytes) {
      tooLong = true;
      break;
    }
  }
  if (timedOut || tooLong) {
    reader.kill();
    reader.waitForFinished(5'000);
    if (timedOut)
      return fail(QStringLiteral("读取Excel工作簿超过%1秒仍未完成,已中止: %2").arg(limits.timeoutMilliseconds / 1000.0).arg(shown));
    return fail(QStringLiteral("工作表%1过大: 读出的内容超过%2 MB的限制").arg(sheet).arg(limits.maxReplyBytes >> 20));
  }
  reply += reader.readAllStandardOutput();
  if (reader.exitStatus() == QProcess::CrashExit) {
    const int signal = reader.exitCode();
    // The reader's processor-time limit is told by SIGXCPU alone (its hard
    // limit lies a second later): a limit reached, not a damaged file.
    if (signal == SIGXCPU && limits.cpuSeconds > 0)
      return fail(QStringLiteral("工作表%1过大: 读取超过%2秒的处理器时间限制,已中止: %3")
                      .arg(sheet)
                      .arg(limits.cpuSeconds)
                      .arg(shown));
    // A fault of the reader on the file itself.
    if (signal == SIGSEGV || signal == SIGBUS || signal == SIGABRT || signal == SIGFPE || signal == SIGILL)
      return fail(
          QStringLiteral("不是可读的Excel(.xls)工作簿,读取时出错已中止(文件可能已损坏,读取程序因信号%1终止): %2")
              .arg(signalName(signal), shown));
    // Ended from outside (the system short of memory, another program, the user).
    return fail(QStringLiteral("读取Excel工作簿失败: 读取程序%1被信号%2终止: %3")
                    .arg(QString::fromLatin1(kReaderProgramName), signalName(signal), shown));
  }
  if (reader.exitCode() != 0)
    return fail(QStringLiteral("不是可读的Excel(.xls)工作簿,读取时出错已中止(文件可能已损坏): %1").arg(shown));

  quint32 refusal = 0;
  if (!DecodeReply(reply, limits.maxCells, rows, &refusal))
    return fail(QStringLiteral("不是可读的Excel(.xls)工作簿: %1").arg(shown));
  switch (refusal) {
    case 0: return true;
    case kNoSuchSheet: return fail(QStringLiteral("工作簿中没有工作表%1").arg(sheet));
    case kSheetUnreadable: return fail(QStringLiteral("工作表%1无法读取").arg(sheet));
    case kSheetTooLarge: return fail(QStringLiteral("工作表%1过大: 超过%2个单元格的限制").arg(sheet).arg(limits.maxCells));
    case kOutOfMemory:
      return fail(QStringLiteral("工作表%1过大: 读取需要的内存超过%2 MB的限制: %3").arg(sheet).arg(limits.memoryMegabytes).arg(shown));
    case kWorkbookDamaged:
      return fail(
          QStringLiteral("不是可读的Excel(.xls)工作簿: 文件已损坏,其扇区链循环、重复或超出文件: %1").arg(shown));
    case kWorkbookTooLarge:
      return fail(QStringLiteral("工作簿过大: 其中各工作表声明的单元格读取需要的内存超过%1 MB的限制: %2")
                      .arg(limits.memoryMegabytes)
                      .arg(shown));
    default: return fail(QStringLiteral("不是可读的Excel(.xls)工作簿: %1").arg(shown));
  }
}

}  // namespace xls
