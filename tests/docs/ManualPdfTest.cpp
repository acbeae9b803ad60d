// The build turns docs/manual into the PDF the help command opens: the file
// is in the installation's help folder, opens in an outside PDF reader, and
// every chapter title appears in its contents and on the chapter's page.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "common/HelpManual.h"
#include "support/ManualText.h"

namespace {

// The text of an outside tool's run on the PDF; empty when it failed.
QString mptRun(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString mptWithoutBlanks(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

}  // namespace

TEST(ManualPdf, TheBuildWritesTheManualWithEveryChapter) {
  const QString pdf = QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/help/") + common::manualFileName();
  ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();

  const QString info = mptRun(QStringLiteral("pdfinfo"), {pdf});
  ASSERT_FALSE(info.isEmpty()) << "pdfinfo cannot read the manual";
  const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
  ASSERT_TRUE(pages.hasMatch());
  const QStringList chapters = manualtext::ChapterFiles();
  ASSERT_FALSE(chapters.isEmpty());
  // A title page, the contents, and each chapter on pages of its own.
  EXPECT_GT(pages.captured(1).toInt(), chapters.size() + 1);

  const QString text = mptWithoutBlanks(mptRun(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf,
                                                                              QStringLiteral("-")}));
  ASSERT_FALSE(text.isEmpty()) << "pdftotext finds no text";
  EXPECT_TRUE(text.contains(QStringLiteral("Orvane土工试验软件说明书")));
  for (const QString& path : chapters) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    const QString first = QString::fromUtf8(f.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith(QStringLiteral("# "))) << path.toStdString() << " starts with its title";
    const QString title = mptWithoutBlanks(first.mid(2));
    // In the contents, as the chapter's heading and in the running heads.
    EXPECT_GE(text.count(title), 2) << title.toStdString();
  }
}
