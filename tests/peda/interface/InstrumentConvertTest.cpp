/*
 * Exercises converters that turn laboratory instrument files into an XML document: consolidation
 * block and table files, Dusora workbooks, triaxial files and direct-shear files. The tests build
 * their input in memory as bytes or cell lists, pass it to a converter with a locate mode and a
 * separator, and then walk the resulting DOM or compare the refusal messages. A walk starts at the
 * root, takes the branch of the test kind, then the project, specimen, method, instrument and
 * readings. Inputs with Chinese text are turned from the UTF-8 of this source into GBK first,
 * because that is the encoding the converters accept. The tests share no state, and those that
 * need real files put them in a temporary folder of their own.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <functional>

#include "peda/interface/InstrumentConvert.h"
#include "platform/text/Encoding.h"

using namespace instrconv;

namespace instrconvtest {

// Pure ASCII input may skip this step, since ASCII text has the same bytes in GBK and UTF-8; that
// is why some tests pass plain literals to the converters.
QByteArray gbk(const char* utf8) { return text::toGbk(QString::fromUtf8(utf8)); }
QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// The branch is the root's second child element and is taken by position, because its tag differs
// with the kind of test, for example 固结试验信息 or 直剪试验信息. On a failed conversion the chain of calls
// ends in a null element rather than a crash.
QDomElement branchOf(const Conversion& c) { return c.doc.documentElement().firstChildElement().nextSiblingElement(); }
// Gives the first project alone; a triaxial file with several projects has to be read through
// children(branchOf(c), ...).
QDomElement projectOf(const Conversion& c) { return branchOf(c).firstChildElement(T("单个工程信息")); }
// Collects direct children in document order, not deeper descendants. A null parent gives an empty
// list, so a missing element shows up as a wrong size in the caller's assertion.
QList<QDomElement> children(const QDomElement& e, const char* name) {
  QList<QDomElement> out;
  for (QDomElement c = e.firstChildElement(T(name)); !c.isNull(); c = c.nextSiblingElement(T(name))) out << c;
  return out;
}
// Flattens the three identifying texts into one string, borehole|specimen|laboratory number, so
// that a single comparison covers them. "无|S1|" reads as no borehole (written 无), specimen S1 and
// an empty laboratory number.
QString key(const QDomElement& specimen) {
  return nodeText(specimen, T("试样基本信息/钻孔编号")) + "|" + nodeText(specimen, T("试样基本信息/试样编号")) + "|" +
         nodeText(specimen, T("试样基本信息/试验室编号"));
}

// A block of a .gjp file: header fields, then four value lines with 7-byte labels.
QByteArray gjpBlock(const char* header, const char* pressures, const char* deformations, const char* instrument) {
  return gbk(header) + "\n" + "PRESS: " + pressures + "\n" + "COUNT: " + pressures + "\n" + "DEFOR: " + deformations + "\n" +
         "INSTR: " + instrument + "\n";
}

// Of the four input lines, the empty one and the one holding just a tab vanish, which leaves two.
// Line numbers taken from this list would therefore not be those of the file.
TEST(InstrumentConvertLines, BytesTrimmedBlankLinesDropped) {
  const QList<QByteArray> lines = textLines("  a b \r\n\r\n\t\n c,d, \n");
  ASSERT_EQ(lines.size(), 2);
  EXPECT_EQ(lines[0], QByteArray("a b"));
  // A comma keeps empty fields, so "1,2," has three parts and "x,,y" has an empty middle one,
  // while a run of blanks counts as one separator: "50   100  200" has three parts. Parts are
  // trimmed, and an empty line gives no parts rather than one empty part.
  struct Case {
    const char* line;
    char sep;
    QList<QByteArray> parts;
  } cases[] = {{"1,2,", ',', {"1", "2", ""}},
               {" a , b ", ',', {"a", "b"}},
               {"50   100  200", ' ', {"50", "100", "200"}},
               {"", ',', {}},
               {"x,,y", ',', {"x", "", "y"}}};
  for (const Case& c : cases) EXPECT_EQ(splitBytes(c.line, c.sep), c.parts) << c.line;
}

// Follows three blocks through the merge. Method code 1 becomes 标准固结 and code 2 becomes 快速法;
// blocks with the same specimen and method end up as two instrument runs under one method element.
TEST(InstrumentConvertGjp, BlocksMergeBySpecimenAndMethod) {
  // Two blocks of one specimen (standard method), one quick-method block of another; one instrument twice.
  const QByteArray file = gjpBlock("0,S1,1,GJ-1,05/17/2008,10:30,x", "50 100 200", "0.51 0.82 1.20", "0.01 0.02 0.03") + "\n\n" +
                          gjpBlock("0,S1,1,GJ-1,2008-05-18,11:00,x,H7", "50 100", "0.40 0.70", "0.05 0.06") +
                          gjpBlock("0,S2,2,GJ-2,2008-05-19,9:00,x", "100 200", "0.60 0.90", "0.02 0.04");
  // The braces hold the locate mode and the separator. Mode 1 takes the whole identifier as the
  // specimen number, so the separator plays no part here. The upper-case extension must be
  // accepted as well.
  const Conversion c = convertZhilongConsolidation(QStringLiteral("C:/DATA/A.GJP"), file, {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  EXPECT_EQ(c.doc.documentElement().tagName(), T("Orvane土工试验标准接口"));
  EXPECT_EQ(nodeText(c.doc.documentElement(), T("文件系统信息/版本")), T("1.0"));
  EXPECT_EQ(branchOf(c).tagName(), T("固结试验信息"));
  const QDomElement project = projectOf(c);
  EXPECT_TRUE(project.firstChildElement(T("基本信息")).isNull()) << "the open project takes the data";
  // The instruments come first, each once, with the first block's lists.
  EXPECT_EQ(project.firstChildElement().tagName(), T("仪器信息"));
  const QList<QDomElement> instruments = children(project.firstChildElement(T("仪器信息")), "单条记录信息");
  ASSERT_EQ(instruments.size(), 2);
  EXPECT_EQ(nodeText(instruments[0], T("固结仪编号")), T("GJ-1"));
  // GJ-1 occurs in two blocks with lists of different length. Three entries ending in 0.03 prove
  // that the first block's list was kept; the second block would have given two entries, 0.05 and
  // 0.06.
  const QList<QDomElement> cal = children(instruments[0].firstChildElement(T("固结仪参数信息")), "单条记录信息");
  ASSERT_EQ(cal.size(), 3);
  EXPECT_EQ(nodeText(cal[2], T("施加压力kPa")), T("200"));
  EXPECT_EQ(nodeText(cal[2], T("仪器变形量mm")), T("0.03"));

  const QList<QDomElement> specimens = children(project, "单个试样信息");
  ASSERT_EQ(specimens.size(), 2);
  EXPECT_EQ(key(specimens[0]), T("无|S1|"));
  const QList<QDomElement> methods = children(specimens[0], "单种试验方法");
  ASSERT_EQ(methods.size(), 1);
  EXPECT_EQ(nodeText(methods[0], T("试验方法")), T("标准固结"));
  const QList<QDomElement> runs = children(methods[0], "单个试验仪器");
  ASSERT_EQ(runs.size(), 2);
  // The header says 05/17/2008, month first, and is rewritten as year-month-day; the second
  // block's date already has that form and stays as it is.
  EXPECT_EQ(nodeText(runs[0], T("试验参数信息/试验日期")), T("2008-05-17"));
  EXPECT_EQ(nodeText(runs[1], T("试验参数信息/试验日期")), T("2008-05-18"));
  // The ring number comes from an optional eighth header field. The first block has seven fields,
  // so the element is left out altogether instead of being written empty.
  EXPECT_TRUE(runs[0].firstChildElement(T("试验参数信息")).firstChildElement(T("环刀号")).isNull());
  EXPECT_EQ(nodeText(runs[1], T("试验参数信息/环刀号")), T("H7"));
  const QList<QDomElement> steps = children(runs[0].firstChildElement(T("试验具体数据")), "单条记录信息");
  ASSERT_EQ(steps.size(), 3);
  EXPECT_EQ(nodeText(steps[1], T("加压顺序号")), T("2"));
  EXPECT_EQ(nodeText(steps[1], T("压力kPa")), T("100"));
  EXPECT_EQ(nodeText(steps[1], T("变形量mm")), T("0.82"));
  EXPECT_EQ(nodeText(steps[1], T("是否参与")), T("-1"));
  // The quick method repeats its last step.
  const QDomElement quick = specimens[1].firstChildElement(T("单种试验方法"));
  EXPECT_EQ(nodeText(quick, T("试验方法")), T("快速法"));
  // The block lists two loads, 100 and 200. The third record carries on the numbering but copies
  // the pressure and the deformation of the second.
  const QList<QDomElement> q = children(quick.firstChildElement(T("单个试验仪器")).firstChildElement(T("试验具体数据")), "单条记录信息");
  ASSERT_EQ(q.size(), 3);
  EXPECT_EQ(nodeText(q[2], T("加压顺序号")), T("3"));
  EXPECT_EQ(nodeText(q[2], T("压力kPa")), T("200"));
  EXPECT_EQ(nodeText(q[2], T("变形量mm")), T("0.90"));
}

TEST(InstrumentConvertGjp, LocateModesAndSeparator) {
  // Mode 2 cuts at the last separator, so "ZK1-2-3" becomes borehole ZK1-2 and specimen 3. A
  // separator in first place does not cut, and "-SY1" stays whole, but one at the end does: "ZK1-"
  // leaves an empty specimen number. Mode 1 never cuts. Mode 0 moves the identifier to the
  // laboratory number and uses an ordinal, starting at 0, as the specimen number.
  struct Case {
    int mode;
    const char* id;
    const char* key;
  } cases[] = {
      {2, "ZK1-SY1", "ZK1|SY1|"},  {2, "-SY1", "无|-SY1|"}, {2, "ZK1", "无|ZK1|"},
      {2, "ZK1-2-3", "ZK1-2|3|"},  {2, "ZK1-", "ZK1||"},    {1, "ZK1-SY1", "无|ZK1-SY1|"},
      {0, "L-17", "无|0|L-17"},
  };
  for (const Case& cs : cases) {
    // The temporary array behind constData() lives until the end of this full expression, and
    // gjpBlock has copied its bytes into its own result by then.
    const QByteArray file = gjpBlock((QByteArray("0,") + cs.id + ",1,GJ,2008-05-17,10:30,x").constData(), "50", "0.5", "0.01");
    const Conversion c = convertZhilongConsolidation(QStringLiteral("a.gjp"), file, {cs.mode, "-"});
    ASSERT_TRUE(c.ok()) << cs.id;
    EXPECT_EQ(key(projectOf(c).firstChildElement(T("单个试样信息"))), T(cs.key)) << cs.id << " mode " << cs.mode;
  }
  // Mode 0: a specimen first met in the third block is specimen number 2.
  const QByteArray three = gjpBlock("0,A,1,GJ,d,t,x", "50", "0.5", "0.01") + gjpBlock("0,A,1,GJ,d,t,x", "50", "0.5", "0.01") +
                           gjpBlock("0,B,1,GJ,d,t,x", "50", "0.5", "0.01");
  // The ordinal counts blocks, not distinct specimens: A takes 0, its second block uses up 1, and
  // B gets 2. The placeholder texts "d" and "t" show that a date or time that cannot be parsed is
  // no reason for refusal.
  const Conversion c = convertZhilongConsolidation(QStringLiteral("a.gjp"), three, {0, "-"});
  const QList<QDomElement> s = children(projectOf(c), "单个试样信息");
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(key(s[1]), T("无|2|B"));
}

TEST(InstrumentConvertGjp, Refusals) {
  // Base for the refusal cases; cutting it at INSTR leaves a block of four lines instead of five.
  const QByteArray good = gjpBlock("0,S1,1,GJ,2008-05-17,10:30,x", "50 100", "0.5 0.8", "0.01 0.02");
  // The cases cover a missing line, an empty file, six header fields instead of seven, two
  // pressures against one deformation, an unknown method code, a quick block with no last step to
  // repeat, a foreign extension, and a GBK lead byte followed by a byte that cannot complete it.
  // The path appears in the message in lower case, so C:/X/B.GJP is expected as c:/x/b.gjp.
  struct Case {
    const char* path;
    QByteArray file;
    QString message;
  } cases[] = {
      {"C:/X/B.GJP", good.left(good.lastIndexOf("INSTR")), msg::kGjpMissingLine.arg(T("c:/x/b.gjp"))},
      {"b.gjp", QByteArray(), msg::kGjpMissingLine.arg(T("b.gjp"))},
      {"b.gjp", gjpBlock("0,S1,1,GJ,d,t", "50 100", "0.5 0.8", "0.01 0.02"), msg::kGjpFormat},
      {"b.gjp", gjpBlock("0,S1,1,GJ,d,t,x", "50 100", "0.5", "0.01 0.02"), msg::kGjpFormat},
      {"b.gjp", gjpBlock("0,S1,3,GJ,d,t,x", "50", "0.5", "0.01"), msg::kGjpMethod},
      {"b.gjp", gjpBlock("0,S1,2,GJ,d,t,x", "", "", ""), msg::kGjpFormat},  // a quick block without values
      {"b.dat", good, msg::kConsolidationExtension.arg(T("b.dat"))},
      // Bytes that are no GBK.
      {"b.gjp", QByteArray("0,S\x81\x20,1,GJ,d,t,x\nPRESS: 50\nCOUNT: 50\nDEFOR: 0.5\nINSTR: 0.01\n"), msg::kGjpFormat},
  };
  for (const Case& c : cases) {
    const Conversion r = convertZhilongConsolidation(QString::fromUtf8(c.path), c.file, {1, "-"});
    ASSERT_FALSE(r.ok()) << c.path;
    // Comparing whole lists also pins the number of messages: a refusal reports one problem and
    // does not go on to collect others.
    EXPECT_EQ(r.messages, QStringList{c.message}) << c.path;
  }
}

// The reading times of a table file are the minutes its seconds give, as
// the settlement-rate form's time series writes them: the standard schedule
// of 6 s, 15 s, 1 min, 2 min 15 s ... reads 0.1, 0.25, 1, 2.25 ..., and a
// time between hundredths is kept to the hundredth.
TEST(InstrumentConvertTxt, ReadingTimesAreTheMinutesOfTheFilesSeconds) {
  // The first line names specimen, method, instrument and date. The second gives the times, one
  // per column, and each further row starts with its load, followed by one reading per time.
  const QByteArray file =
      gbk("S1,标准固结,GJ-3,2009-03-02\n"
          "P  \\  t,6s,15s,60s,135s,240s,375s,540s,735s,10s,86400s\n"
          "100,1,2,3,4,5,6,7,8,9,10\n");
  const Conversion c = convertZhilongConsolidation(QStringLiteral("x.txt"), file, {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  const QDomElement stage = projectOf(c)
                                .firstChildElement(T("单个试样信息"))
                                .firstChildElement(T("单种试验方法"))
                                .firstChildElement(T("单个试验仪器"))
                                .firstChildElement(T("沉降速率试验信息"))
                                .firstChildElement(T("单级荷载信息"));
  QStringList minutes;
  for (const QDomElement& rec : children(stage, "单条记录信息")) minutes << nodeText(rec, T("加压时间Min"));
  // The seconds are divided by 60 and rounded to two decimals without trailing zeros: 135 s gives
  // 2.25, 60 s gives 1, and 10 s gives 0.1666..., written 0.17. The 10 s column stands after 735 s
  // on purpose, which shows that the columns keep the file's order and are not sorted by time.
  EXPECT_EQ(minutes.join(' '), T("0.1 0.25 1 2.25 4 6.25 9 12.25 0.17 1440"));
}

// A table file: block line, header, rows.
TEST(InstrumentConvertTxt, ShortAndLongBlocks) {
  const QByteArray file = gbk(
      "S1,快速固结,GJ-3,2009-03-02\n"
      "P  \\  t,6s,600s,15\n"
      "100,0.10,0.20,0.30\n"
      "200,0.40,0.50,0.60\n"
      "S1,快速固结,GJ-3,2009-03-03\n"
      "P  \\  t,60s\n"
      "400,0.90\n");
  const Conversion c = convertZhilongConsolidation(QStringLiteral("x.TXT"), file, {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  const QDomElement project = projectOf(c);
  const QList<QDomElement> instruments = children(project.firstChildElement(T("仪器信息")), "单条记录信息");
  ASSERT_EQ(instruments.size(), 1);
  // Table files bring no instrument deformations, unlike block files with their INSTR line, so the
  // instrument is listed without any parameter records.
  EXPECT_TRUE(instruments[0].firstChildElement(T("固结仪参数信息")).firstChildElement().isNull());
  const QDomElement method = project.firstChildElement(T("单个试样信息")).firstChildElement(T("单种试验方法"));
  EXPECT_EQ(nodeText(method, T("试验方法")), T("快速法"));
  const QList<QDomElement> runs = children(method, "单个试验仪器");
  ASSERT_EQ(runs.size(), 1) << "the second block's method text 快速固结 is not 快速法: a method of its own";
  EXPECT_EQ(nodeText(runs[0], T("试验参数信息/试验日期")), T("2009-03-02"));
  const QList<QDomElement> stages = children(runs[0].firstChildElement(T("沉降速率试验信息")), "单级荷载信息");
  ASSERT_EQ(stages.size(), 2);
  EXPECT_EQ(nodeText(stages[1], T("加压荷载kPa")), T("200"));
  const QList<QDomElement> recs = children(stages[0], "单条记录信息");
  ASSERT_EQ(recs.size(), 3);
  // 6 s, 600 s, and "15" without a unit: its last character is taken for the unit, 1 s.
  const char* minutes[] = {"0.1", "10", "0.02"};
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(nodeText(recs[j], T("序号")), QString::number(j + 1));
    EXPECT_EQ(nodeText(recs[j], T("加压时间Min")), T(minutes[j]));
  }
  // Readings are carried over as text: 0.30 keeps its trailing zero, which a round trip through a
  // number would lose.
  EXPECT_EQ(nodeText(recs[2], T("变形读数mm")), T("0.30"));

  // The long form: twelve fields, the header five lines on.
  const QByteArray longFile = gbk(
      "ZK1-3,标准固结,GJ-4,ZK1,3.5,2.71,25.3,1.95,60,20,0.78,2010-1-5\n"
      "a\nb\nc\nd\n"
      "P  \\ t,60s,120s\n"
      "50,0.1,0.2\n");
  // Mode 2 splits the identifier ZK1-3 into borehole and specimen. The borehole in the fourth
  // field is separate from that and goes into the run's parameters.
  const Conversion l = convertZhilongConsolidation(QStringLiteral("y.txt"), longFile, {2, "-"});
  ASSERT_TRUE(l.ok()) << l.messages.join(" ").toStdString();
  const QDomElement s = projectOf(l).firstChildElement(T("单个试样信息"));
  EXPECT_EQ(key(s), T("ZK1|3|"));
  const QDomElement params = s.firstChildElement(T("单种试验方法")).firstChildElement(T("单个试验仪器")).firstChildElement(T("试验参数信息"));
  QStringList order;
  // Joining tag and text in document order pins the sequence of the elements as well as their
  // values. Height 20 and void ratio 0.78 each appear twice, under two different tags, and the
  // date 2010-1-5 is passed on without zero padding.
  for (QDomElement e = params.firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) order << e.tagName() + "=" + e.text();
  EXPECT_EQ(order.join(","), T("固结仪编号=GJ-4,钻孔编号=ZK1,取土深度=3.5,土粒比重=2.71,含水率=25.3,湿密度=1.95,自重压力=60,试样高度=20,"
                               "孔隙比=0.78,试样初始高度mm=20,试验前孔隙比=0.78,试验日期=2010-1-5"));
}

TEST(InstrumentConvertTxt, Refusals) {
  // The two files without a usable block line fail in different ways: one begins with the header
  // itself, the other has three fields where four are needed. In the last file a row has two
  // readings for a single time, so the second one would belong to no column.
  const char* files[] = {
      "",                                              // nothing
      "S1,标准固结,GJ,2009\n100,0.1\n",                // no header at all
      "P  \\  t,60s\n100,0.1\n",                       // a short file that starts with its header
      "S1,标准固结,GJ\nP  \\  t,60s\n100,0.1\n",       // a block line of 3 fields
      "S1,标准固结,GJ,2009\nP  \\  t,60s\n100,0.1,0.2\n",  // a row longer than its header
  };
  for (const char* f : files) {
    const Conversion c = convertZhilongConsolidation(QStringLiteral("x.txt"), gbk(f), {1, "-"});
    EXPECT_EQ(c.messages, QStringList{msg::kTxtFormat}) << f;
  }
}

TEST(InstrumentConvertXls, ColumnsAndSpecimens) {
  // The first three headings are fixed, and pressure and deformation columns follow in pairs. The
  // first and third data rows name the same borehole and soil sample, so three rows give two
  // specimens.
  const QList<QStringList> sheet = {
      {T("孔号"), T("土样号"), T("密度"), T("压力50"), T("变形50"), T("压力100"), T("变形100"), T("备注")},
      {"ZK1", "A1", "1.9", "50", "0.52", "100", "0.81", "x"},
      {"ZK1", "A2", "1.9", "50", "0.40", "100", "0.70", ""},
      {"ZK1", "A1", "1.9", "50", "0.55", "100", "0.85", ""},
  };
  const Conversion c = convertDusoraConsolidation(QStringLiteral("d.xls"), sheet, {1, "-"});
  ASSERT_TRUE(c.ok());
  const QDomElement project = projectOf(c);
  // Here the project starts with its basic information and has no instrument list, since the sheet
  // has no instrument column. This is the reverse of the block files, where the list is present
  // and the basic information is missing.
  EXPECT_EQ(project.firstChildElement().tagName(), T("基本信息"));
  EXPECT_TRUE(project.firstChildElement(T("仪器信息")).isNull());
  const QList<QDomElement> s = children(project, "单个试样信息");
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(key(s[0]), T("ZK1|A1|"));
  const QDomElement m = s[0].firstChildElement(T("单种试验方法"));
  EXPECT_EQ(nodeText(m, T("试验方法")), T("标准固结"));
  // Each row of a repeated specimen becomes a run of its own, in row order; runs[1] is the third
  // data row, hence the 0.85 below.
  const QList<QDomElement> runs = children(m, "单个试验仪器");
  ASSERT_EQ(runs.size(), 2);
  const QList<QDomElement> recs = children(runs[1].firstChildElement(T("试验具体数据")), "单条记录信息");
  ASSERT_EQ(recs.size(), 2) << "备注 is not a step";
  EXPECT_EQ(nodeText(recs[1], T("压力kPa")), T("100"));
  EXPECT_EQ(nodeText(recs[1], T("变形量mm")), T("0.85"));
  // Mode 0: the soil sample number is the lab number; the specimen number the row ordinal.
  const Conversion z = convertDusoraConsolidation(QStringLiteral("d.xls"), sheet, {0, "-"});
  // Mode 0 also drops the borehole column: ZK1 gives way to 无. The third row repeats A1 and adds
  // no specimen.
  const QList<QDomElement> zs = children(projectOf(z), "单个试样信息");
  ASSERT_EQ(zs.size(), 2);
  EXPECT_EQ(key(zs[0]), T("无|0|A1"));
  EXPECT_EQ(key(zs[1]), T("无|1|A2"));
  // Refused: another third column, and a last pressure column without its partner.
  const Conversion bad = convertDusoraConsolidation(QStringLiteral("C:/a b/'d'.xls"), {{T("孔号"), T("土样号"), T("含水率")}}, {1, "-"});
  // A wrong heading is reported in three parts: the path exactly as given, the headings found,
  // joined with '#', and the format message. An unpaired pressure column gets past the heading
  // check, so the next refusal has the format message alone.
  EXPECT_EQ(bad.messages, QStringList({T("C:/a b/'d'.xls"), T("孔号#土样号#含水率"), msg::kDusoraFormat}));
  const Conversion half = convertDusoraConsolidation(QStringLiteral("d.xls"),
                                                     {{T("孔号"), T("土样号"), T("密度"), T("压力50")}, {"ZK1", "A1", "1.9", "50"}}, {1, "-"});
  EXPECT_EQ(half.messages, QStringList{msg::kDusoraFormat});
}

TEST(InstrumentConvertXls, WorkbookFileThroughFreeXL) {
  QTemporaryDir dir;
  // The blank in the file name is deliberate: the workbook reader has to open such a path as it
  // stands.
  const QString path = dir.filePath(QStringLiteral("Dusora 1.xls"));
  // The script writes 1.9, 50 and 0.52 as numeric cells, unlike the text cells of the test above.
  // The reader must therefore turn numbers into text itself, and 50 has to come out as "50", not
  // "50.0".
  static const char* script = R"PY(
import sys, xlwt
wb = xlwt.Workbook(encoding="utf-8")
ws = wb.add_sheet("sheet1")
for r, row in enumerate([["孔号", "土样号", "密度", "压力50", "变形50", "压力100", "变形100"], ["ZK1", "A1", 1.9, 50, 0.52, 100, 0.81]]):
    for c, v in enumerate(row):
        ws.write(r, c, v)
wb.save(sys.argv[1])
)PY";
  QProcess p;
  // With -c the script's first own argument is sys.argv[1], so the path reaches Python as a
  // separate argument and needs no quoting despite its blank.
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  // The wait has no time limit. It returns false when the interpreter could not be started, and a
  // missing xlwt module gives a nonzero exit code, so both end in this message; the test fails
  // then and is not skipped.
  ASSERT_TRUE(p.waitForFinished(-1) && p.exitCode() == 0) << "python3-xlwt is needed";
  const Conversion c = convertDusoraWorkbook(path, {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  const QDomElement rec = projectOf(c).firstChildElement(T("单个试样信息")).firstChildElement(T("单种试验方法"))
                              .firstChildElement(T("单个试验仪器")).firstChildElement(T("试验具体数据")).firstChildElement(T("单条记录信息"));
  EXPECT_EQ(nodeText(rec, T("压力kPa")), T("50"));
  EXPECT_EQ(nodeText(rec, T("变形量mm")), T("0.52"));
  // A renamed text file is refused with the path, the reason and the format message.
  const QString fake = dir.filePath(QStringLiteral("fake.xls"));
  QFile f(fake);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("孔号,土样号,密度\n");
  // Closing flushes the buffered bytes; the converter opens the file by its path and might
  // otherwise find it empty.
  f.close();
  const Conversion bad = convertDusoraWorkbook(fake, {1, "-"});
  // The middle message is the reason for the failure; its wording is left open, and just its
  // presence is pinned through the count.
  ASSERT_EQ(bad.messages.size(), 3);
  EXPECT_EQ(bad.messages[0], fake);
  EXPECT_EQ(bad.messages[2], msg::kDusoraFormat);
}

// One triaxial block: header, then n parameter lines and four series groups.
QByteArray triaxialBlock(const char* project, const char* id, const char* method, const char* apparatus, int stages,
                         bool eightFields = false, const char* ring = "1.5") {
  // The header has nine fields, the last being the number of stages. The tests read 3.91 back as
  // the specimen diameter and 0.8 as the shear rate.
  QByteArray b = QByteArray(project) + ",ZK1," + id + ",8.0,3.91,0.8," + method + "," + apparatus + "," + QByteArray::number(stages) + "\n";
  // The stages get pressures of 100, 200 and so on. The ring factor is the fourth field, and
  // eightFields drops the ninth.
  for (int s = 0; s < stages; ++s)
    b += QByteArray::number(100 * (s + 1)) + ",0,0," + ring + ",3.2,0.4,0,0" + (eightFields ? "" : ",0") + "\n";
  // The lines are grouped by series and not by stage: first the deformation line of every stage,
  // then the ring readings, the pore pressures and the drained volumes. With its header and
  // parameter lines a block has 1 + 5 x stages lines, so two stages make 11 and none makes 1.
  const char* series[] = {"0,0.10,0.25,0.40", "0,0.05,0.20,0.30", "0,10,20,30", "0,1,2,3"};
  for (const char* line : series)
    for (int s = 0; s < stages; ++s) b += QByteArray(line) + "\n";
  return b;
}

TEST(InstrumentConvertTriaxial, ProjectsSpecimensMethodsAndStages) {
  const QByteArray file = triaxialBlock("P1", "S1", "CU'", "A", 2) + triaxialBlock("P1", "S1", "cu", "A", 1) +
                          triaxialBlock("P2", "S2", "UU", "B", 1);
  const Conversion c = convertZhilongTriaxial(file, {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  // With several projects in one file, the number reported for the conversion is that of the last
  // one.
  EXPECT_EQ(c.projectNumber, T("P2"));
  const QList<QDomElement> projects = children(branchOf(c), "单个工程信息");
  ASSERT_EQ(projects.size(), 2);
  // Each project lists its own apparatus, first.
  EXPECT_EQ(projects[0].firstChildElement().tagName(), T("仪器信息"));
  EXPECT_EQ(nodeText(projects[0], T("仪器信息/单条记录信息/三轴仪编号")), T("A"));
  EXPECT_EQ(nodeText(projects[1], T("仪器信息/单条记录信息/三轴仪编号")), T("B"));
  EXPECT_EQ(nodeText(projects[0], T("基本信息/工程编号")), T("P1"));
  // CU' and cu differ in case and in the apostrophe, yet both lead to 固结不排水 and must meet in one
  // method element.
  const QDomElement m = projects[0].firstChildElement(T("单个试样信息")).firstChildElement(T("单种试验方法"));
  EXPECT_EQ(nodeText(m, T("试验方法")), T("固结不排水"));
  EXPECT_EQ(nodeText(m, T("剪切速率")), T("0.8"));
  EXPECT_TRUE(m.nextSiblingElement(T("单种试验方法")).isNull()) << "cu and cu' share one method";
  const QDomElement detail = m.firstChildElement(T("单台试验仪器")).firstChildElement(T("试验具体信息"));
  // The second block's 100 kPa stage repeats the first's and is dropped.
  const QList<QDomElement> stages = children(detail, "单级围压记录");
  ASSERT_EQ(stages.size(), 2);
  EXPECT_EQ(nodeText(stages[1], T("围压kPa")), T("200"));
  EXPECT_EQ(nodeText(stages[0], T("试样直径cm")), T("3.91"));
  const QList<QDomElement> recs = children(stages[0], "单条记录信息");
  // Each series line holds four values but yields three records, because the leading 0 is not
  // taken as a reading; recs[1] is therefore the third value of each line.
  ASSERT_EQ(recs.size(), 3);
  // Deformation and ring reading are multiplied by 100 to suit the 0.01 mm unit in their tags:
  // 0.25 becomes 25 and 0.20 becomes 20, both with six decimals. The axial pressure below uses the
  // ring reading as filed, 0.20, and not the scaled one, while the pore pressure is copied as
  // text.
  EXPECT_EQ(nodeText(recs[1], T("轴向变形0.01mm")), T("25.000000"));
  EXPECT_EQ(nodeText(recs[1], T("钢环读数0.01mm")), T("20.000000"));
  EXPECT_EQ(nodeText(recs[1], T("轴向压力kPa")), T("0.300000"));  // 1.5 x 0.20
  EXPECT_EQ(nodeText(recs[1], T("孔隙水压力kPa")), T("20"));
  // This method leaves the drained volume empty although the file has a series for it; the cd
  // method in the eight-field test does write it.
  EXPECT_EQ(nodeText(recs[1], T("剪切排水量ml")), QString());
  // The failure mark is set on the last reading of the stage, and earlier records leave it empty.
  EXPECT_EQ(nodeText(recs[2], T("是否破坏")), T("-1"));
  EXPECT_EQ(nodeText(recs[1], T("是否破坏")), QString());
}

TEST(InstrumentConvertTriaxial, OneInstrumentRecordPerApparatusWithItsFirstRing) {
  // A without stages first, then A and B with rings; C has no ring at all; a later ring of A does not count.
  const QByteArray file = triaxialBlock("P1", "S1", "uu", "A", 0) + triaxialBlock("P1", "S2", "uu", "B", 1, false, "2.25") +
                          triaxialBlock("P1", "S3", "cd", "A", 2, false, "1.75") + triaxialBlock("P1", "S4", "cd", "C", 1, false, "") +
                          triaxialBlock("P1", "S5", "cu", "A", 1, false, "9") + triaxialBlock("P2", "S6", "uu", "B", 1, false, "7");
  // In P1, A's first block has no stage and so no ring, which leaves 1.75 from its second block as
  // the first one; the later 9 is ignored. B takes 2.25 and still has it in P2, although the block
  // there says 7. The memory of rings therefore has to outlive a project, while the list of
  // apparatus starts anew for each.
  const Conversion c = convertZhilongTriaxial(file, {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  // Lists each apparatus as number|ring. The size check keeps params[0] from being read on an
  // empty list, and any count other than one shows up as readable text in the failure.
  auto listed = [](const QDomElement& project) {
    QStringList out;
    for (const QDomElement& r : children(project.firstChildElement(T("仪器信息")), "单条记录信息")) {
      const QList<QDomElement> params = children(r.firstChildElement(T("三轴仪参数信息")), "单条记录信息");
      out << nodeText(r, T("三轴仪编号")) + "|" + (params.size() == 1 ? nodeText(params[0], T("钢环系数")) : T("records: %1").arg(params.size()));
    }
    return out;
  };
  const QList<QDomElement> projects = children(branchOf(c), "单个工程信息");
  ASSERT_EQ(projects.size(), 2);
  // The apparatus stand in the order of their first use. C keeps one parameter record with an
  // empty factor, so a missing ring does not remove the record.
  EXPECT_EQ(listed(projects[0]), QStringList({T("A|1.75"), T("B|2.25"), T("C|")}));
  // An apparatus keeps the ring it was first used with, in every project.
  EXPECT_EQ(listed(projects[1]), QStringList({T("B|2.25")}));
}

// An eight-field parameter line must still give exactly the three readings of the series, 0.10,
// 0.25 and 0.40, with the failure mark on the last real one and no record added after it.
TEST(InstrumentConvertTriaxial, EightFieldFilesGetNoFakeReading) {
  const Conversion c = convertZhilongTriaxial(triaxialBlock("P1", "S1", "cd", "A", 1, true), {0, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  const QDomElement specimen = projectOf(c).firstChildElement(T("单个试样信息"));
  // Triaxial files have a borehole field of their own, so mode 0 keeps ZK1, whereas in
  // consolidation and direct-shear files it leaves 无.
  EXPECT_EQ(key(specimen), T("ZK1|0|S1"));
  const QDomElement stage = specimen.firstChildElement(T("单种试验方法")).firstChildElement(T("单台试验仪器"))
                                .firstChildElement(T("试验具体信息")).firstChildElement(T("单级围压记录"));
  const QList<QDomElement> recs = children(stage, "单条记录信息");
  ASSERT_EQ(recs.size(), 3);
  EXPECT_EQ(nodeText(recs[2], T("轴向变形0.01mm")), T("40.000000"));
  EXPECT_EQ(nodeText(recs[2], T("是否破坏")), T("-1"));
  EXPECT_EQ(nodeText(recs[2], T("剪切排水量ml")), T("3"));
}

TEST(InstrumentConvertTriaxial, Refusals) {
  struct Case {
    QByteArray file;
    QString message;
  } cases[] = {
      {QByteArray("\n  \n"), msg::kTriaxialEmpty},
      {QByteArray("P1,ZK1,S1,8,3.9,0.8,uu,A\n"), msg::kTriaxialHeader},
      {QByteArray("P1,ZK1,S1,8,3.9,0.8,uu,A,1000000000\n1,2,3,4,5,6,7,8,9\n"), msg::kTriaxialFormat},
      {QByteArray("P1,ZK1,S1,8,3.9,0.8,uu,A,-1\n"), msg::kTriaxialFormat},
      {triaxialBlock("P1", "S1", "uu", "A", 2).left(60), msg::kTriaxialFormat},
      {triaxialBlock("P1", "S1", "xx", "A", 1), msg::kTriaxialMethod},
  };
  for (const Case& c : cases) EXPECT_EQ(convertZhilongTriaxial(c.file, {1, "-"}).messages, QStringList{c.message}) << c.file.constData();
}

TEST(InstrumentConvertShear, BlocksOfFourAndEightLines) {
  // The first block has eight lines and the second four. Both headers have the same six fields and
  // none of them tells the length, so a block's end has to be found from the lines themselves.
  const QByteArray file = gbk(
      "1,ZK1-SY1,q,B1,06/15/2010,10:00\n"
      "P1=100 P2=200 P3=300 P4=400\n"
      "S1=60 S2=90 S3=120 S4=150\n"
      "line 4\nline 5\nline 6\nline 7\nline 8\n"
      "1,ZK1-SY1,Q,B2,2010-06-16,11:00\n"
      "P1=100 P2=200 P3=300\n"
      "S1=61 S2=91 S3=121\n"
      "line 4\n");
  const Conversion c = convertZhilongDirectShear(file, {2, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  const QDomElement project = projectOf(c);
  // A direct-shear file names no project, so the number stays empty, although the basic
  // information is where a triaxial file puts it.
  EXPECT_EQ(nodeText(project, T("基本信息/工程编号")), QString());
  const QList<QDomElement> boxes = children(project.firstChildElement(T("仪器信息")), "单条记录信息");
  ASSERT_EQ(boxes.size(), 2);
  EXPECT_EQ(nodeText(boxes[1], T("直剪仪编号")), T("B2"));
  const QDomElement s = project.firstChildElement(T("单个试样信息"));
  EXPECT_EQ(key(s), T("ZK1|SY1|"));
  const QList<QDomElement> methods = children(s, "单种试验方法");
  ASSERT_EQ(methods.size(), 2) << "Q is not q: a second quick-shear method";
  const QDomElement run = methods[0].firstChildElement(T("单个试验仪器"));
  EXPECT_EQ(nodeText(run, T("试验参数信息/试验日期")), T("2010-06-15"));
  // Pressures and strengths are paired by position, and the value is what follows the equals sign:
  // P4=400 and S4=150 form the fourth record.
  const QList<QDomElement> recs = children(run.firstChildElement(T("试验具体数据")), "单条记录信息");
  ASSERT_EQ(recs.size(), 4);
  EXPECT_EQ(nodeText(recs[3], T("试验序号")), T("4"));
  EXPECT_EQ(nodeText(recs[3], T("垂直压力kPa")), T("400"));
  EXPECT_EQ(nodeText(recs[3], T("抗剪强度kPa")), T("150"));
  EXPECT_EQ(nodeText(methods[1], T("单个试验仪器/试验参数信息/试验日期")), T("2010-06-16"));
  // The refusals are three lines where a block needs at least four, five header fields instead of
  // six, two pressures against one strength, and a method code that is not known. The line count
  // has a message of its own.
  struct Case {
    QByteArray file;
    QString message;
  } refusals[] = {
      {"1,A,q,B,d,t\nP1=1\nS1=2\n", msg::kShearLines},
      {"1,A,q,B,d\nP1=1\nS1=2\nx\n", msg::kShearFormat},
      {"1,A,q,B,d,t\nP1=1 P2=2\nS1=2\nx\n", msg::kShearFormat},
      {"1,A,z,B,d,t\nP1=1\nS1=2\nx\n", msg::kShearMethod},
  };
  for (const Case& r : refusals) EXPECT_EQ(convertZhilongDirectShear(r.file, {1, "-"}).messages, QStringList{r.message});
}

TEST(InstrumentConvertShear, LocateModesAndMethodCodes) {
  // Mode 2 differs from the consolidation files in one case: a separator at the end does not cut
  // here, so "ZK1-" stays whole as the specimen number, where the other converter makes it
  // borehole ZK1 with an empty number.
  struct Case {
    int mode;
    const char* id;
    const char* key;
  } cases[] = {
      {2, "ZK1-SY1", "ZK1|SY1|"}, {2, "ZK1-", "无|ZK1-|"},       {2, "-SY1", "无|-SY1|"},
      {2, "ZK1SY1", "无|ZK1SY1|"}, {1, "ZK1-SY1", "无|ZK1-SY1|"}, {0, "L-3", "无|0|L-3"},
  };
  for (const Case& cs : cases) {
    const Conversion c = convertZhilongDirectShear(QByteArray("1,") + cs.id + ",q,B,d,t\nP1=100\nS1=50\nx\n", {cs.mode, "-"});
    ASSERT_TRUE(c.ok()) << cs.id;
    EXPECT_EQ(key(projectOf(c).firstChildElement(T("单个试样信息"))), T(cs.key)) << cs.id << " mode " << cs.mode;
  }
  // Mode 0 numbers new specimens by block; one laboratory number is one specimen.
  const Conversion z = convertZhilongDirectShear("1,L1,q,B,d,t\nP1=1\nS1=2\nx\n1,L2,s,B,d,t\nP1=1\nS1=2\nx\n"
                                                 "1,L1,s,B,d,t\nP1=1\nS1=2\nx\n",
                                                 {0, "-"});
  // L1 is in blocks 0 and 2 and L2 in block 1, so there are two specimens and L2 gets number 1.
  // The third block adds slow shear to L1 as a second method instead of opening a new specimen.
  const QList<QDomElement> zs = children(projectOf(z), "单个试样信息");
  ASSERT_EQ(zs.size(), 2);
  EXPECT_EQ(key(zs[1]), T("无|1|L2"));
  EXPECT_EQ(children(zs[0], "单种试验方法").size(), 2);
  // cq and Cq share the consolidated quick shear; CQ is accepted but starts one of its own; s is slow shear.
  const Conversion m = convertZhilongDirectShear("1,A,cq,B,d,t\nP1=1\nS1=2\nx\n1,A,Cq,B,d,t\nP1=1\nS1=2\nx\n"
                                                 "1,A,CQ,B,d,t\nP1=1\nS1=2\nx\n1,A,S,B,d,t\nP1=1\nS1=2\nx\n",
                                                 {1, "-"});
  ASSERT_TRUE(m.ok());
  QStringList methods;
  // Shows each method as its name, an x and its number of runs, so one list checks the order of
  // the methods and how the four blocks were spread over them. The upper-case S is accepted as
  // slow shear like the lower-case s above.
  for (const QDomElement& e : children(projectOf(m).firstChildElement(T("单个试样信息")), "单种试验方法"))
    methods << nodeText(e, T("试验方法")) + "x" + QString::number(children(e, "单个试验仪器").size());
  EXPECT_EQ(methods, QStringList({T("固结快剪x2"), T("固结快剪x1"), T("慢剪x1")}));
}

TEST(InstrumentConvertTriaxial, ZeroStagesIsABlockOfOneLine) {
  // A block without stages is just its header, so the very next line must be read as the header of
  // S2 and not as a parameter line.
  const Conversion c = convertZhilongTriaxial("P1,ZK1,S1,8.0,3.91,0.8,cd,A,0\n" + triaxialBlock("P1", "S2", "uu", "B", 1), {1, "-"});
  ASSERT_TRUE(c.ok()) << c.messages.join(" ").toStdString();
  const QList<QDomElement> s = children(projectOf(c), "单个试样信息");
  ASSERT_EQ(s.size(), 2);
  const QDomElement run = s[0].firstChildElement(T("单种试验方法")).firstChildElement(T("单台试验仪器"));
  // The run and its apparatus are recorded even though there is no stage to go with them.
  EXPECT_EQ(nodeText(run, T("试验参数信息/三轴仪编号")), T("A"));
  EXPECT_TRUE(run.firstChildElement(T("试验具体信息")).firstChildElement().isNull());
  EXPECT_EQ(children(s[1].firstChildElement(T("单种试验方法")).firstChildElement(T("单台试验仪器")).firstChildElement(T("试验具体信息")),
                     "单级围压记录")
                .size(),
            1);
  // A file of one header line with stages it does not hold is refused.
  EXPECT_EQ(convertZhilongTriaxial("P1,ZK1,S1,8.0,3.91,0.8,cd,A,1\n", {1, "-"}).messages, QStringList{msg::kTriaxialFormat});
}

TEST(InstrumentConvertHostile, RandomBytesAndUtf8AreRefusedWithinBounds) {
  // The fixed seed makes the two megabytes the same on every run, so a failure can be repeated.
  // What counts is that each converter comes back with a refusal instead of crashing or running on
  // without end.
  QByteArray noise(2 * 1024 * 1024, '\0');
  QRandomGenerator rng(25);
  for (char& b : noise) b = char(rng.bounded(256));
  EXPECT_FALSE(convertZhilongConsolidation(QStringLiteral("n.gjp"), noise, {1, "-"}).ok());
  EXPECT_FALSE(convertZhilongConsolidation(QStringLiteral("n.txt"), noise, {1, "-"}).ok());
  EXPECT_FALSE(convertZhilongTriaxial(noise, {1, "-"}).ok());
  EXPECT_FALSE(convertZhilongDirectShear(noise, {1, "-"}).ok());
}

TEST(InstrumentConvertHostile, FilesSavedAsUtf8AreToldApart) {
  // The same files in GBK convert; saved as UTF-8 (with or without a byte-order mark) each is refused with
  // its format message and a line saying why. Plain ASCII files are the same in both and convert.
  const QString utf8Line = QLatin1Char('\n') + msg::kUtf8Text;
  // The converters differ in their parameters, so each case wraps its own in a function taking
  // just the bytes, and one loop can run them all.
  struct Case {
    const char* path;
    QByteArray file;  // GBK
    std::function<Conversion(const QByteArray&)> convert;
    QString message;
  } cases[] = {
      {"u.txt", gbk("S1,快速固结,GJ,2009\nP  \\  t,60s\n100,0.1\n"),
       [](const QByteArray& b) { return convertZhilongConsolidation(QStringLiteral("u.txt"), b, {1, "-"}); }, msg::kTxtFormat},
      {"u.gjp", gjpBlock("0,土样1,1,GJ,2008-05-17,10:30,x", "50", "0.5", "0.01"),
       [](const QByteArray& b) { return convertZhilongConsolidation(QStringLiteral("u.gjp"), b, {1, "-"}); }, msg::kGjpFormat},
      {"triaxial", text::toGbk(QString::fromUtf8(triaxialBlock("工程1", "S1", "uu", "A", 1))),
       [](const QByteArray& b) { return convertZhilongTriaxial(b, {1, "-"}); }, msg::kTriaxialFormat},
      {"shear", gbk("1,土样1,q,B,d,t\nP1=100\nS1=50\nx\n"),
       [](const QByteArray& b) { return convertZhilongDirectShear(b, {1, "-"}); }, msg::kShearFormat},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // Converting the GBK bytes first shows that the content is acceptable, so the refusals below
    // can only be due to the encoding.
    ASSERT_TRUE(c.convert(c.file).ok());
    // Decoding and encoding again keeps the text and changes nothing but the bytes.
    const QByteArray utf8 = text::fromGbk(c.file).toUtf8();
    EXPECT_EQ(c.convert(utf8).messages, QStringList{c.message + utf8Line});
    EXPECT_EQ(c.convert("\xEF\xBB\xBF" + utf8).messages, QStringList{c.message + utf8Line});
  }
  // A byte-order mark is enough for the refusal even when the rest is ASCII. The literal is split
  // after the mark because a hex escape takes in all hex digits that follow, and the 1 would
  // become part of it. value(0) gives an empty string when there is no message, so the check fails
  // instead of reading past the list.
  EXPECT_TRUE(convertZhilongDirectShear("\xEF\xBB\xBF" "1,A,q,B,d,t\nP1=100\nS1=50\nx\n", {1, "-"}).messages.value(0).endsWith(utf8Line));
  EXPECT_TRUE(convertZhilongDirectShear("1,A,q,B,d,t\nP1=100\nS1=50\nx\n", {1, "-"}).ok());
}

// A byte no XML document may hold (NUL and the other control bytes) in an
// instrument file refuses the conversion with the converter's message for
// a document it cannot write and the line the byte is on, before anything
// is written; the same file without it converts.
TEST(InstrumentConvertHostile, ControlBytesAreRefusedNamingTheLine) {
  // The expected line is counted in the raw file, blank lines included. In the table file the
  // second line is empty and the marked row is the fourth, although it would be the third once
  // blank lines are dropped.
  struct Case {
    const char* what;
    QByteArray file;  // GBK; "@" marks where the control byte goes
    std::function<Conversion(const QByteArray&)> convert;
    QString documentError;
    int line;
  } cases[] = {
      {"block file", gjpBlock("0,S1,1,GJ,2008-05-17,10:30,x", "50 100", "0.5 0@.8", "0.01 0.02"),
       [](const QByteArray& b) { return convertZhilongConsolidation(QStringLiteral("n.gjp"), b, {1, "-"}); },
       T("转换接口文件时发生错误!"), 4},
      {"table file", gbk("S1,快速固结,GJ,2009\r\n\r\nP  \\  t,60s\r\n100,0@.1\r\n"),
       [](const QByteArray& b) { return convertZhilongConsolidation(QStringLiteral("n.txt"), b, {1, "-"}); },
       T("转换接口文件时发生错误!"), 4},
      {"triaxial file", triaxialBlock("P1", "S@1", "uu", "A", 1),
       [](const QByteArray& b) { return convertZhilongTriaxial(b, {1, "-"}); }, T("转换接口文件时发生错误!"), 1},
      {"direct-shear file", gbk("1,土样1,q,B,d,t\nP1=100\nS1=5@0\nx\n"),
       [](const QByteArray& b) { return convertZhilongDirectShear(b, {1, "-"}); }, T("转换直剪接口文件时发生错误!"), 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // replace() changes the array in place, so each use works on a copy of the constant case.
    // Without the marker the file must convert, which ties the later refusals to the control byte
    // alone.
    EXPECT_TRUE(c.convert(QByteArray(c.file).replace("@", "")).ok());
    for (const char control : {'\0', '\x01', '\x0B', '\x1F'}) {
      // Building the array from a count and a character is what makes NUL work: it gives one byte,
      // whereas a C string holding NUL would be empty and merely delete the marker.
      const Conversion r = c.convert(QByteArray(c.file).replace("@", QByteArray(1, control)));
      ASSERT_FALSE(r.ok()) << int(control);
      EXPECT_EQ(r.messages, QStringList{c.documentError + '\n' + msg::kControlLine.arg(c.line)}) << int(control);
      EXPECT_TRUE(r.doc.isNull());
    }
    // A tab, or blanks at the ends of a line, are no harm.
    EXPECT_TRUE(c.convert(QByteArray(c.file).replace("@", "").replace("\n", "\t\f\n")).ok());
  }

  // A workbook cell with one: the Dusora converter's message and the row.
  const QList<QStringList> sheet = {{T("孔号"), T("土样号"), T("密度"), T("压力50"), T("变形50")},
                                    {"ZK1", "A1", "1.9", "50", "0.52"},
                                    {"ZK2", QString(QChar(0)) + "A2", "1.9", "50", "0.6"}};
  // The row number includes the heading row, so the second data row is row 3. The cell puts NUL in
  // front of A2 through QChar, since a NUL inside a C literal would end the text.
  const Conversion x = convertDusoraConsolidation(T("d.xls"), sheet, {1, "-"});
  EXPECT_EQ(x.messages, QStringList{T("转换Dusora固结接口文件时发生错误!") + '\n' + msg::kControlRow.arg(3)});
  // The first two rows, the headings and the row without the NUL, convert on their own.
  EXPECT_TRUE(convertDusoraConsolidation(T("d.xls"), sheet.mid(0, 2), {1, "-"}).ok());
}

// The texts of the converters as the user sees them.
TEST(InstrumentConvertMessages, WaitTextAndDocumentErrors) {
  EXPECT_EQ(msg::kAnalysing, T("正在分析转换接口格式..."));
  // documentError is filled in although all these conversions succeed, so a caller has the
  // matching text at hand if a later step fails. Direct shear and the workbook have their own
  // wording, and the other three share one. The workbook case also shows that a sheet without any
  // pressure columns is accepted.
  struct Case {
    const char* what;
    Conversion conversion;
    QString documentError;
  } cases[] = {
      {"block file", convertZhilongConsolidation(T("b.gjp"), gjpBlock("0,S1,1,GJ,d,t,x", "50", "0.5", "0.01"), {1, "-"}),
       T("转换接口文件时发生错误!")},
      {"table file", convertZhilongConsolidation(T("b.txt"), gbk("S1,快速固结,GJ,2009\nP  \\  t,60s\n100,0.1\n"), {1, "-"}),
       T("转换接口文件时发生错误!")},
      {"triaxial file", convertZhilongTriaxial(triaxialBlock("P1", "S1", "uu", "A", 1), {1, "-"}), T("转换接口文件时发生错误!")},
      {"direct-shear file", convertZhilongDirectShear("1,A,q,B,d,t\nP1=100\nS1=50\nx\n", {1, "-"}), T("转换直剪接口文件时发生错误!")},
      {"workbook", convertDusoraConsolidation(T("d.xls"), {{T("孔号"), T("土样号"), T("密度")}, {"ZK1", "A1", "1.9"}}, {1, "-"}),
       T("转换Dusora固结接口文件时发生错误!")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(c.conversion.ok()) << c.conversion.messages.join(" ").toStdString();
    EXPECT_EQ(c.conversion.documentError, c.documentError);
  }
}

TEST(InstrumentConvertSave, DocumentReadsBack) {
  const Conversion c = convertZhilongDirectShear("1,A,q,B,d,t\nP1=100\nS1=50\nx\n", {1, "-"});
  ASSERT_TRUE(c.ok());
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("~TempOVJieKou.xml"));
  ASSERT_TRUE(saveDocument(c.doc, path));
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  QDomDocument back;
  ASSERT_TRUE(back.setContent(f.readAll()));
  // The path is relative to the root element and so starts with the branch. Finding A at its end
  // shows that the Chinese tag names survive writing and parsing.
  EXPECT_EQ(nodeText(back.documentElement(), T("直剪试验信息/单个工程信息/单个试样信息/试样基本信息/试样编号")), T("A"));
  QString error;
  // Missing folders are not created: the call returns false and puts a reason into the optional
  // error text, which the successful call above leaves out.
  EXPECT_FALSE(saveDocument(c.doc, dir.filePath(QStringLiteral("no/such/folder/x.xml")), &error));
  EXPECT_FALSE(error.isEmpty());
}

}  // namespace instrconvtest
