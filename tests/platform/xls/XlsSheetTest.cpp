#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/xls/XlsSheet.h"

namespace {

// A workbook made by python3-xlwt (the Debian package), as Excel 97-2003 writes them.
bool makeWorkbook(const QString& path, const QString& sheet) {
  static const char* script = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet(sys.argv[2])
rows = [["孔号", "土样号", "密度", "压力50", "变形50"], ["ZK1", "A1", 1.95, 50, 1.25], ["ZK2", "", 2, 1600, 0.1]]
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v != "":
            ws.write(r, c, v)
wb.add_sheet("其他")
wb.save(sys.argv[1])
)PY";
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path, sheet});
  return p.waitForFinished(60000) && p.exitCode() == 0;
}

TEST(XlsSheet, CellsAsTextsNumbersShortest) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("a b '1'.xls"));
  ASSERT_TRUE(makeWorkbook(path, QStringLiteral("Sheet1"))) << "python3-xlwt is needed";
  QList<QStringList> rows;
  QString error;
  ASSERT_TRUE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error)) << error.toStdString();
  ASSERT_EQ(rows.size(), 3);
  EXPECT_EQ(rows[0], QStringList({"孔号", "土样号", "密度", "压力50", "变形50"}));
  EXPECT_EQ(rows[1], QStringList({"ZK1", "A1", "1.95", "50", "1.25"}));
  EXPECT_EQ(rows[2], QStringList({"ZK2", "", "2", "1600", "0.1"}));
}

TEST(XlsSheet, RefusesWhatIsNoSuchWorkbookOrSheet) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("b.xls"));
  ASSERT_TRUE(makeWorkbook(path, QStringLiteral("数据")));
  QList<QStringList> rows{{"old"}};
  QString error;
  EXPECT_FALSE(xls::ReadSheet(path, QStringLiteral("sheet1"), &rows, &error));
  EXPECT_TRUE(rows.isEmpty());
  EXPECT_TRUE(error.contains(QStringLiteral("sheet1")));
  // A text file renamed .xls, and a file that is not there.
  const QString fake = dir.filePath(QStringLiteral("fake.xls"));
  QFile f(fake);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray(4096, 'x'));
  f.close();
  EXPECT_FALSE(xls::ReadSheet(fake, QStringLiteral("sheet1"), &rows, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_FALSE(xls::ReadSheet(dir.filePath(QStringLiteral("none.xls")), QStringLiteral("sheet1"), &rows, &error));
}

}  // namespace
