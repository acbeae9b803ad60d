// An RTF record of 400 direct-shear specimens, each with its title line and
// header table (project name, staff, date and the strength values, laid out
// by their GBK lengths), written to a file: once with the laboratory's
// Chinese texts, and once with ASCII texts of the same GBK lengths, which the
// layout measures without converting anything. The two should stay close:
// measuring a text's GBK length is a small part of writing a record.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include "mero/gen/DirectShearRecord.h"
#include "mero/gen/RecordRtf.h"
#include "platform/draw/EasyTable.h"
#include "platform/draw/Rtf.h"

namespace {

constexpr int kSpecimens = 400;

struct RecordTexts {
  QString title, projectName, projectNo;
  RecordStaff staff;
  ShearHeader header;
};

RecordTexts chineseTexts() {
  RecordTexts t;
  t.title = QStringLiteral("直剪试验记录");
  t.projectName = QStringLiteral("城南污水处理厂二期岩土工程勘察");
  t.projectNo = QStringLiteral("勘2024-017");
  t.staff.date = QStringLiteral("2024-5-17");
  t.staff.tester = QStringLiteral("张文华");
  t.staff.calculator = QStringLiteral("李明");
  t.staff.checker = QStringLiteral("王建国");
  t.header.date = t.staff.date;
  t.header.tester = t.staff.tester;
  t.header.calculator = t.staff.calculator;
  t.header.checker = t.staff.checker;
  for (int i = 0; i < 6; ++i)
    t.header.values[i] =
        QStringLiteral("%1.5%2").arg(10 + i).arg(i % 2 ? QStringLiteral("度") : QStringLiteral("千帕"));
  return t;
}

// Every character above ASCII becomes two letters: the same GBK lengths,
// nothing to convert.
QString asciiTwin(const QString& s) {
  QString out;
  for (const QChar c : s) out += c.unicode() < 0x80 ? QString(c) : QStringLiteral("Zh");
  return out;
}

RecordTexts asciiTexts() {
  RecordTexts t = chineseTexts();
  for (QString* s : {&t.title, &t.projectName, &t.projectNo, &t.staff.date, &t.staff.tester, &t.staff.calculator,
                     &t.staff.checker, &t.header.date, &t.header.tester, &t.header.calculator, &t.header.checker})
    *s = asciiTwin(*s);
  for (QString& v : t.header.values) v = asciiTwin(v);
  return t;
}

void writeRecord(benchmark::State& state, const RecordTexts& t) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("record.rtf"));
  for (auto _ : state) {
    CRTF rtf;
    if (!rtf.Open(path)) {
      state.SkipWithError("record not created");
      break;
    }
    const double width = kRecordPortraitWidth;
    for (int i = 0; i < kSpecimens; ++i) {
      WriteRecordTitleLine(rtf, CentredText(t.title, RecordTitleChars(width)));
      InsertCentredTable(
          rtf, MakeShearHeaderTable(t.projectName, QStringLiteral("ZK%1-%2").arg(i / 10).arg(i % 10), t.header),
          RecordBodyChars(width), 5);
      WriteRecordTitleBlock(rtf, MakeRecordTitleBlock(t.title, width, t.projectName, t.projectNo, t.staff));
      rtf.StartNewPage();
    }
    if (!rtf.Close()) {
      state.SkipWithError("record not written");
      break;
    }
  }
}

void BM_RecordRtfChinese(benchmark::State& state) { writeRecord(state, chineseTexts()); }
BENCHMARK(BM_RecordRtfChinese)->Unit(benchmark::kMillisecond);

void BM_RecordRtfAscii(benchmark::State& state) { writeRecord(state, asciiTexts()); }
BENCHMARK(BM_RecordRtfAscii)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
