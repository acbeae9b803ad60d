// The build turns docs/manual into the PDF the help command opens: the file
// is in the installation's help folder, opens in an outside PDF reader, and
// every chapter title appears in its contents and on the chapter's page;
// no section heading is left alone at the foot of a page and no picture
// loses its caption to the next page.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "common/HelpManual.h"
#include "support/ManualText.h"

namespace {

// The text of an outside tool's run on the PDF; empty when it failed.
QString mptRun(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

QString mptWithoutBlanks(QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); }

QString mptPdf() {
  return QCoreApplication::applicationDirPath() + QStringLiteral("/../bin/help/") + common::manualFileName();
}

// A line of text on a page, without blanks, and how far it is from the top
// of the page's text area (points).
struct MptLine {
  QString text;
  double top;
};

// The text area: 24 mm below the top and above the bottom of an A4 page.
constexpr double kMptTop = 24 / 25.4 * 72 - 1, kMptBottom = 842 - kMptTop;

// A line as pdftotext finds it on a page: its text without blanks and its
// top and bottom (points from the top of the paper).
struct MptBox {
  QString text;
  double yMin, yMax;
};

QList<QList<MptBox>> mptPageBoxes(const QString& pdf) {
  QList<QList<MptBox>> pages;
  QXmlStreamReader xml(mptRun(QStringLiteral("pdftotext"), {QStringLiteral("-bbox-layout"), pdf, QStringLiteral("-")}));
  MptBox box;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement() && xml.name() == QLatin1String("page")) pages.append(QList<MptBox>());
    if (xml.isStartElement() && xml.name() == QLatin1String("line")) {
      box.text.clear();
      box.yMin = xml.attributes().value(QLatin1String("yMin")).toDouble();
      box.yMax = xml.attributes().value(QLatin1String("yMax")).toDouble();
    }
    if (xml.isStartElement() && xml.name() == QLatin1String("word")) box.text += xml.readElementText();
    if (xml.isEndElement() && xml.name() == QLatin1String("line") && !pages.isEmpty())
      pages.last().append({mptWithoutBlanks(box.text), box.yMin, box.yMax});
  }
  return pages;
}

// The lines printed in each page's text area (between the running head and
// the page number), top to bottom.
QList<QList<MptLine>> mptPageLines(const QString& pdf) {
  QList<QList<MptLine>> pages;
  for (const QList<MptBox>& boxes : mptPageBoxes(pdf)) {
    pages.append(QList<MptLine>());
    for (const MptBox& b : boxes)
      if (b.yMin >= kMptTop && b.yMax <= kMptBottom) pages.last().append({b.text, b.yMin - kMptTop});
  }
  return pages;
}

}  // namespace

TEST(ManualPdf, TheBuildWritesTheManualWithEveryChapter) {
  const QString pdf = mptPdf();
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

TEST(ManualPdf, HeadingsAndPicturesStayWithWhatFollowsThem) {
  const QString pdf = mptPdf();
  ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
  // The section headings and the picture captions, as the chapters write them.
  QStringList headings, captions;
  static const QRegularExpression heading(QStringLiteral("^#{2,4} (.+)$"));
  static const QRegularExpression picture(QStringLiteral("^!\\[([^\\]]+)\\]\\("));
  for (const QString& path : manualtext::ChapterFiles()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
      if (const auto m = heading.match(line); m.hasMatch()) headings << mptWithoutBlanks(m.captured(1));
      if (const auto m = picture.match(line); m.hasMatch()) captions << mptWithoutBlanks(m.captured(1));
    }
  }
  ASSERT_GT(headings.size(), 20);
  ASSERT_GT(captions.size(), 10);

  const QList<QList<MptLine>> pages = mptPageLines(pdf);
  ASSERT_GT(pages.size(), 10) << "pdftotext cannot read the manual";
  int captionsSeen = 0;
  for (int i = 0; i < pages.size(); ++i) {
    const QList<MptLine>& lines = pages[i];
    if (lines.isEmpty()) continue;
    const std::string page = "page " + std::to_string(i + 1);
    EXPECT_FALSE(headings.contains(lines.last().text)) << page << " ends with the heading " << lines.last().text.toStdString();
    // A caption heads the page only when its picture stayed on the page before.
    EXPECT_FALSE(captions.contains(lines.first().text) && lines.first().top < 20)
        << page << " starts with the caption of a picture on the page before: " << lines.first().text.toStdString();
    for (const MptLine& l : lines) captionsSeen += captions.contains(l.text);
  }
  // The captions are found where they are (else the test above could not fail).
  EXPECT_EQ(captionsSeen, captions.size());
}

// Every character on a page comes out of pdftotext as it shows: numbers set
// in a run of their own after Latin text ("10 < Ip ≤ 17", "GB50007") too,
// which the outside reader once lost.
TEST(ManualPdf, NumbersAndFormulasCopyAsTheyShow) {
  const QString pdf = mptPdf();
  ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
  const QString text = mptWithoutBlanks(
      mptRun(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")}));
  ASSERT_FALSE(text.isEmpty()) << "pdftotext finds no text";
  for (const char* shown : {"细粒土Ip>17为黏土、10<Ip≤17为粉质黏土", "GB50007"})
    EXPECT_TRUE(text.contains(QString::fromUtf8(shown))) << shown;
  // Every number the chapters' text holds (pictures' file names aside).
  static const QRegularExpression number(QStringLiteral("[0-9][0-9.]*[0-9]"));
  static const QRegularExpression link(QStringLiteral("\\]\\([^)]*\\)"));
  QStringList missing;
  int numbers = 0;
  for (const QString& path : manualtext::ChapterFiles()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    QString body = QString::fromUtf8(f.readAll());
    body.remove(link);
    for (auto it = number.globalMatch(body); it.hasNext();) {
      const QString n = it.next().captured(0);
      ++numbers;
      if (!text.contains(n) && !missing.contains(n)) missing << n;
    }
  }
  EXPECT_GT(numbers, 100);
  EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

// Outside its text area a page holds its running head (the manual's title
// and the chapter's) and its number, nothing else: no line of the page
// before or after, hidden by the page's edge but found by a search or a copy.
TEST(ManualPdf, NoLineIsWrittenTwiceAtAPageBreak) {
  const QString pdf = mptPdf();
  ASSERT_TRUE(QFileInfo::exists(pdf)) << pdf.toStdString();
  QStringList heads{mptWithoutBlanks(QStringLiteral("Orvane土工试验软件说明书"))};
  for (const QString& path : manualtext::ChapterFiles()) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    heads << mptWithoutBlanks(QString::fromUtf8(f.readLine()).trimmed().mid(2));
  }
  static const QRegularExpression pageNumber(QStringLiteral("^—\\d+—$"));
  const QList<QList<MptBox>> pages = mptPageBoxes(pdf);
  ASSERT_GT(pages.size(), 10) << "pdftotext cannot read the manual";
  int outside = 0;
  for (int i = 0; i < pages.size(); ++i)
    for (const MptBox& b : pages[i]) {
      if (b.yMin >= kMptTop && b.yMax <= kMptBottom) continue;
      ++outside;
      EXPECT_TRUE(heads.contains(b.text) || pageNumber.match(b.text).hasMatch())
          << "page " << i + 1 << " holds outside its text area (" << b.yMin << " to " << b.yMax
          << " pt): " << b.text.toStdString();
    }
  // The heads and numbers are found (else the test above could not fail).
  EXPECT_GT(outside, pages.size());
}
