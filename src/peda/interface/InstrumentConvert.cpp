/*
 * Turns the files of laboratory instruments (consolidation, triaxial and direct-shear text files
 * and a consolidation workbook) into an XML document, or refuses them with messages. convertFile
 * picks the converter by format; each text converter first rejects UTF-8 and control bytes, cuts
 * the bytes into trimmed lines, checks the block layout and only then decodes and builds. All of
 * them build through a Writer, whose two flags collect bad text on the way and are judged once, in
 * finished. Specimens and methods that occur again are found by the texts already written to the
 * document, so the order of blocks decides what is new. saveDocument is a separate step that no
 * converter runs.
 */
#include "peda/interface/InstrumentConvert.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSaveFile>
#include <QStringDecoder>
#include <cerrno>
#include <functional>

#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"
#include "platform/xls/XlsSheet.h"
#include "platform/text/FileFailure.h"

namespace instrconv {

namespace msg {
// The three "open" messages, this one, kOpenTriaxial and kOpenShear, are first lines only:
// convertFile appends the path and the reason on lines of their own.
const QString kOpenConsolidation = QStringLiteral("打开智龙接口文件失败!");
// %1 is the path in lower case, since convertZhilongConsolidation hands convertGjp the lowered
// path it tested the extension on.
const QString kGjpMissingLine = QStringLiteral("智龙的接口文件%1缺失某行数据,无法正常准确转换!");
const QString kGjpFormat = QStringLiteral("此文件不符合智龙固结标准接口的格式,无法正确读入!");
const QString kGjpMethod = QStringLiteral("此文件不是智龙固结接口文件(试验方法不对)!");
const QString kTxtFormat = QStringLiteral("此txt文件不是智龙的固结实验接口文件!系统无法正常转换!");
const QString kConsolidationExtension = QStringLiteral("智龙固结试验接口文件的扩展名应为.gjp或.txt,文件%1无法转换!");
const QString kDusoraFormat = QStringLiteral("此文件不是Dusora生成的固结接口文件!");
const QString kOpenTriaxial = QStringLiteral("打开智龙三轴试验接口文件失败!");
const QString kTriaxialEmpty = QStringLiteral("文件为空!无法正确读入信息!");
const QString kTriaxialHeader = QStringLiteral("此文件不符合智龙三轴试验的标准格式,无法正确读入转换!");
const QString kTriaxialFormat = QStringLiteral("此文件不是智龙的三轴实验接口文件!系统无法正常转换!");
const QString kTriaxialMethod = QStringLiteral("此文件不是智龙三轴接口文件(试验方法不对)!");
const QString kOpenShear = QStringLiteral("打开智龙直剪试验接口文件失败!");
const QString kShearLines = QStringLiteral("此文件不是智龙直剪试验接口文件!");
const QString kShearFormat = QStringLiteral("此文件不符合智龙直剪标准接口的格式,无法正确读入!");
const QString kShearMethod = QStringLiteral("此文件不是智龙直剪接口文件(试验方法不对)!");
const QString kUtf8Text = QStringLiteral("文件是以UTF-8编码保存的,仪器文件应为GBK(ANSI)编码!请用GBK编码另存后再读入!");
const QString kAnalysing = QStringLiteral("正在分析转换接口格式...");
const QString kConvertError = QStringLiteral("转换接口文件时发生错误!");
const QString kConvertShearError = QStringLiteral("转换直剪接口文件时发生错误!");
const QString kConvertDusoraError = QStringLiteral("转换Dusora固结接口文件时发生错误!");
// %1 counts from 1 and includes blank lines, so it is the line number a text editor shows, not an
// index into textLines.
const QString kControlLine = QStringLiteral("文件第%1行含有XML文件不允许的控制字符(如NUL),无法转换!");
const QString kControlRow = QStringLiteral("工作表第%1行含有XML文件不允许的控制字符(如NUL),无法转换!");
const QString kControlText = QStringLiteral("转换后的接口数据含有XML文件不允许的控制字符,无法转换!");
}  // namespace msg

namespace {

// These element names serve both to write a node and to find it again through findChild and
// nodeText. A name changed at one of the two uses would make each block open a new specimen or
// method instead of joining the existing one.
const QString kSpecimen = QStringLiteral("单个试样信息");
const QString kSpecimenInfo = QStringLiteral("试样基本信息");
const QString kMethod = QStringLiteral("单种试验方法");
const QString kMethodName = QStringLiteral("试验方法");
const QString kRecord = QStringLiteral("单条记录信息");

// Takes the place of isspace, whose result depends on the locale and which is undefined for
// negative char values; bytes of GBK characters are negative where char is signed.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

QByteArray trimmed(const QByteArray& b) {
  // The end index runs down to the start index at most, so a line of blanks gives an empty array
  // rather than a negative length.
  int s = 0, e = int(b.size());
  while (s < e && isBlank(b[s])) ++s;
  while (e > s && isBlank(b[e - 1])) --e;
  return b.mid(s, e - s);
}

// The first character XML 1.0 does not allow in a document (control
// characters other than tab, line feed and carriage return; U+FFFE, U+FFFF;
// a surrogate without its pair), or -1.
qsizetype firstControlCharacter(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text.at(i).unicode();
    if (c < 0x20 && c != u'\t' && c != u'\n' && c != u'\r') return i;
    if (c == 0xFFFE || c == 0xFFFF) return i;
    if (QChar::isHighSurrogate(c)) {
      // A valid pair is stepped over as a whole. That is why the later test for a low surrogate
      // needs no look back: one that is reached there has no partner before it.
      if (i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
        ++i;
        continue;
      }
      return i;
    }
    if (QChar::isLowSurrogate(c)) return i;
  }
  return -1;
}

// The number (from 1) of the first line of a text file that holds a byte
// XML does not allow (a control byte other than tab) between its first and
// last non-blank byte, or 0. Such a byte would pass into the converted
// document and make it unreadable. (Lines end at a line feed, a carriage
// return, or both; GBK never uses these bytes inside a character.)
int lineWithControlByte(const QByteArray& bytes) {
  int line = 1;
  const qsizetype n = bytes.size();
  qsizetype start = 0;
  for (qsizetype i = 0; i <= n; ++i) {
    // One step past the last byte counts as a line feed, so a last line without a line end is
    // tested like the others.
    const char c = i < n ? bytes[i] : '\n';
    if (c != '\n' && c != '\r') continue;
    // Vertical tabs and form feeds at the ends of a line are cut here, just as textLines cuts them
    // later, so they do not refuse a file; inside a line they do.
    const QByteArray text = trimmed(bytes.mid(start, i - start));
    for (char b : text) {
      const auto u = static_cast<unsigned char>(b);
      if (u < 0x20 && u != '\t') return line;
    }
    // CR LF is taken as one line end. Without the extra step each such line would be counted twice
    // and the number in the message would be wrong.
    if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
    start = i + 1;
    ++line;
  }
  return 0;
}

// The document being written and the texts decoded for it.
class Writer {
 public:
  QDomDocument doc;
  // Set by decode and never cleared, so one undecodable byte anywhere refuses the whole file.
  // Conversion still runs on to its end; finished looks at the flag.
  bool badBytes = false;
  // A text XML cannot hold went into the document (the saved file would not read back).
  bool controlCharacters = false;

  // Appends a child and returns it, so calls can be nested to build a path. Dom nodes are handles
  // to shared data: a parent passed by value still changes the document. An empty text leaves an
  // element without a text node, which nodeText reads back as empty.
  QDomElement add(QDomNode parent, const QString& name, const QString& text = QString()) {
    QDomElement e = doc.createElement(name);
    // The text is still put into the document; the flag alone makes finished refuse it. This also
    // covers characters that arise from decoding and that the byte test on the raw file cannot
    // see.
    if (firstControlCharacter(text) >= 0) controlCharacters = true;
    if (!text.isEmpty()) e.appendChild(doc.createTextNode(text));
    parent.appendChild(e);
    return e;
  }
  // One record per pair of readings: its number from 1, the two values and
  // the flag that the reading takes part.
  void addPairRecords(QDomNode data, const QString& numberTag, const QString& firstTag, const QStringList& first,
                      const QString& secondTag, const QStringList& second) {
    // The second list is indexed without a check, so callers must pass lists of equal length: the
    // direct-shear converter compares the sizes first, the workbook converter fills both lists in
    // step.
    for (int i = 0; i < first.size(); ++i) {
      QDomElement rec = add(data, kRecord);
      add(rec, numberTag, QString::number(i + 1));
      add(rec, firstTag, first[i]);
      add(rec, secondTag, second[i]);
      add(rec, QStringLiteral("是否参与"), QStringLiteral("-1"));
    }
  }
  // GBK bytes as text; bytes that are no GBK mark the file as refused.
  QString decode(const QByteArray& b) {
    bool lossy = false;
    const QString s = text::fromGbk(b, &lossy);
    if (lossy) badBytes = true;
    return s;
  }
  // Keeps empty parts as empty texts, so field positions and counts after decoding are those of
  // the split line.
  QStringList decode(const QList<QByteArray>& parts) {
    QStringList out;
    for (const QByteArray& p : parts) out.append(decode(p));
    return out;
  }
  // Root, version and the test branch.
  QDomElement skeleton(const QString& branch) {
    // Must be called once per document and before anything else is added, as an XML document has a
    // single root element. The returned branch is where the projects go.
    QDomElement root = doc.createElement(instrconv::kDocumentRoot);
    doc.appendChild(root);
    add(add(root, QStringLiteral("文件系统信息")), QStringLiteral("版本"), QStringLiteral("1.0"));
    return add(root, branch);
  }
  void writeProjectNode(QDomElement project, const QString& number) {
    add(add(project, QStringLiteral("基本信息")), QStringLiteral("工程编号"), number);
  }
  // 试样基本信息 of a new specimen: borehole, specimen, laboratory number; an empty borehole is "无".
  void writeSpecimenNode(QDomElement specimen, QString borehole, const QString& number, const QString& lab) {
    // The placeholder goes into the document, so a later lookup by borehole compares with this
    // text and not with an empty one.
    if (borehole.isEmpty()) borehole = QStringLiteral("无");
    QDomElement info = add(specimen, kSpecimenInfo);
    add(info, QStringLiteral("钻孔编号"), borehole);
    add(info, QStringLiteral("试样编号"), number);
    add(info, QStringLiteral("试验室编号"), lab);
  }
};

// The first child element `name` of `parent` for which `match` holds.
QDomElement findChild(const QDomElement& parent, const QString& name, const std::function<bool(const QDomElement&)>& match) {
  for (QDomElement e = parent.firstChildElement(name); !e.isNull(); e = e.nextSiblingElement(name))
    if (match(e)) return e;
  return QDomElement();
}

// One instrument met in a file: its number and, for consolidometers, the
// calibration pressures and deformations.
struct TextBlock {
  QString number;
  QStringList first, second;
};
void addInstrument(QList<TextBlock>* list, const TextBlock& b) {
  // The first block that names an instrument decides its calibration; later blocks with the same
  // number are ignored even when their values differ. The list keeps the order of first use.
  for (const TextBlock& x : *list)
    if (x.number == b.number) return;
  list->append(b);
}

// The specimen element of an identifier: found among those written, else
// appended with the keys the locating mode gives it.
QDomElement locateSpecimen(Writer& w, QDomElement project, const QString& id, int ordinal, const Locate& locate, bool needTail) {
  const QString sep = locate.separator;
  const int p = sep.isEmpty() ? -1 : int(id.lastIndexOf(sep));
  // Splits at the last separator: with "-", "ZK1-2-3" becomes borehole "ZK1-2" and specimen "3".
  // An identifier that begins with the separator stays whole. With needTail, as for direct shear,
  // "ZK1-" stays whole too; without it the specimen number would be empty.
  const bool split = locate.mode == 2 && p > 0 && (!needTail || p + sep.size() < id.size());
  QString borehole, number, lab;
  std::function<bool(const QDomElement&)> match;
  if (locate.mode == 0) {
    match = [&](const QDomElement& e) { return nodeText(e, kSpecimenInfo + QStringLiteral("/试验室编号")) == id; };
    // In this mode the identifier is the laboratory number. The file gives no specimen number, so
    // the block's index, counted from 0, stands in for it; it is not compared when a specimen is
    // looked up.
    number = QString::number(ordinal);
    lab = id;
  } else if (split) {
    borehole = id.left(p);
    number = id.mid(p + sep.size());
    match = [&](const QDomElement& e) {
      return nodeText(e, kSpecimenInfo + QStringLiteral("/钻孔编号")) == borehole &&
             nodeText(e, kSpecimenInfo + QStringLiteral("/试样编号")) == number;
    };
  } else {
    // Without a split the borehole is unknown and written as the placeholder, and the lookup
    // compares the specimen number alone.
    number = id;
    match = [&](const QDomElement& e) { return nodeText(e, kSpecimenInfo + QStringLiteral("/试样编号")) == id; };
  }
  QDomElement found = findChild(project, kSpecimen, match);
  if (!found.isNull()) return found;
  QDomElement s = w.add(project, kSpecimen);
  w.writeSpecimenNode(s, borehole, number, lab);
  return s;
}

// 仪器信息 of the consolidometers, first in the project element.
void writeConsolidationInstruments(Writer& w, QDomElement project, const QList<TextBlock>& list) {
  QDomElement node = w.doc.createElement(QStringLiteral("仪器信息"));
  // The instruments are known only after all blocks have been walked, yet their node has to stand
  // first, hence the insertion before the first child instead of an append.
  project.insertBefore(node, project.firstChild());
  for (const TextBlock& b : list) {
    QDomElement r = w.add(node, kRecord);
    w.add(r, QStringLiteral("固结仪编号"), b.number);
    QDomElement params = w.add(r, QStringLiteral("固结仪参数信息"));
    for (int j = 0; j < b.first.size(); ++j) {
      QDomElement c = w.add(params, kRecord);
      w.add(c, QStringLiteral("施加压力kPa"), b.first[j]);
      w.add(c, QStringLiteral("仪器变形量mm"), b.second.value(j));
    }
  }
}

// "05/17/2008" → "2008-05-17"; a date with "-" passes unchanged.
QString rewriteDate(const QString& d) {
  // Works by position: two characters, a separator, two characters, and the year as the last four.
  // The length test keeps mid(3, 2) inside the text; shorter texts, an empty one included, pass as
  // they are.
  if (d.contains(QLatin1Char('-')) || d.size() < 5) return d;
  return d.right(4) + QLatin1Char('-') + d.left(2) + QLatin1Char('-') + d.mid(3, 2);
}

// A refusal carries messages and leaves the document empty. Converters may return it halfway
// through a file: the Writer is local, so what was built up to then is dropped with it.
Conversion refused(const QString& message) {
  Conversion c;
  c.messages << message;
  return c;
}

// A text file saved as UTF-8 decodes from GBK into wrong but valid characters
// more often than not, so it is recognised before: non-ASCII bytes that are
// all valid UTF-8 (real GBK Chinese almost never is: its common lead bytes
// B0-BF cannot start a UTF-8 sequence).
bool savedAsUtf8(const QByteArray& bytes) {
  // A byte-order mark settles it at once, even when the rest of the file is plain ASCII.
  if (bytes.startsWith("\xEF\xBB\xBF")) return true;
  bool wide = false;
  for (char c : bytes)
    if (static_cast<unsigned char>(c) >= 0x80) {
      wide = true;
      break;
    }
  // Pure ASCII reads the same in both encodings, so it is not refused although it is valid UTF-8.
  if (!wide) return false;
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoder's call yields a proxy that decodes only when it is turned into a QString. The
  // otherwise unused variable forces that, and hasError has nothing to report before it.
  const QString decoded = utf8(bytes);
  return !utf8.hasError();
}

// Two lines in one message: the converter's own format message, then the hint to save the file as
// GBK.
Conversion refusedAsUtf8(const QString& formatMessage) { return refused(formatMessage + QLatin1Char('\n') + msg::kUtf8Text); }

// A refusal for a text the document cannot hold: the converter's message of
// a failed document, then where the text was.
Conversion refusedControl(const QString& documentError, const QString& where) {
  Conversion c = refused(documentError + QLatin1Char('\n') + where);
  c.documentError = documentError;
  return c;
}

// The common end of the converters. Undecodable bytes are reported before control characters, with
// the format message, since they suggest a file of another kind. The document is handed over only
// when neither flag is set.
Conversion finished(Writer& w, const QString& formatMessage, const QString& documentError) {
  Conversion c;
  c.documentError = documentError;
  if (w.badBytes) {
    c.messages << formatMessage;
    return c;
  }
  if (w.controlCharacters) return refusedControl(documentError, msg::kControlText);
  c.doc = w.doc;
  return c;
}

// ---------------------------------------------------------------- consolidation .gjp

Conversion convertGjp(const QString& lowerPath, const QByteArray& bytes, const Locate& locate) {
  if (savedAsUtf8(bytes)) return refusedAsUtf8(msg::kGjpFormat);
  if (const int line = lineWithControlByte(bytes)) return refusedControl(msg::kConvertError, msg::kControlLine.arg(line));
  const QList<QByteArray> lines = textLines(bytes);
  // Blank lines are already gone, so a sound file has a multiple of five lines: a block is one
  // comma-separated header and four lines of values. One lost line would shift every block after
  // it, hence the refusal of the whole file.
  if (lines.isEmpty() || lines.size() % 5 != 0) return refused(msg::kGjpMissingLine.arg(lowerPath));
  Writer w;
  QDomElement project = w.add(w.skeleton(QStringLiteral("固结试验信息")), QStringLiteral("单个工程信息"));
  QList<TextBlock> instruments;
  for (int k = 0; k < lines.size() / 5; ++k) {
    const QStringList f = w.decode(splitBytes(lines[5 * k], ','));
    QList<QStringList> values;
    // The first 7 bytes of a value line are its label and are cut before splitting. The cut is
    // made on bytes, before decoding, because a Chinese character takes two bytes in GBK but one
    // place in a QString.
    for (int i = 1; i <= 4; ++i) values.append(w.decode(splitBytes(lines[5 * k + i].mid(7), ' ')));
    const QStringList& pressures = values[0];
    const QStringList& deformations = values[2];
    // All four value lines must have as many entries as there are pressures. The second one is
    // checked for its count only; the first gives the pressures, the third the deformations and
    // the fourth the instrument's own deformations.
    if (f.size() < 7 || values[1].size() != pressures.size() || deformations.size() != pressures.size() ||
        values[3].size() != pressures.size())
      return refused(msg::kGjpFormat);
    // A quick-method block repeats its last step: it needs one.
    if (f[2] != QStringLiteral("1") && pressures.isEmpty()) return refused(msg::kGjpFormat);
    addInstrument(&instruments, {f[3], pressures, values[3]});
    QDomElement specimen = locateSpecimen(w, project, f[1], k, locate, false);
    // Reuses the specimen's method element when one of the same kind exists, so a repeated test
    // becomes a further run below it and not a second method.
    QDomElement method = findChild(specimen, kMethod, [&](const QDomElement& e) {
      const QString m = nodeText(e, kMethodName);
      return (m == QStringLiteral("标准固结") && f[2] == QStringLiteral("1")) || (m == QStringLiteral("快速法") && f[2] == QStringLiteral("2"));
    });
    if (method.isNull()) {
      const int code = int(text::parseLeadingNumber(f[2]));
      if (code != 1 && code != 2) return refused(msg::kGjpMethod);
      method = w.add(specimen, kMethod);
      w.add(method, kMethodName, code == 1 ? QStringLiteral("标准固结") : QStringLiteral("快速法"));
    }
    // The run: header, then one record per load step; the quick method's last step once more.
    QDomElement run = w.add(method, QStringLiteral("单个试验仪器"));
    QDomElement params = w.add(run, QStringLiteral("试验参数信息"));
    w.add(params, QStringLiteral("固结仪编号"), f[3]);
    // The ring number is optional: a header of 7 fields has none, one of 8 has it last. With any
    // other length the element is left out.
    if (f.size() == 8) w.add(params, QStringLiteral("环刀号"), f[7]);
    w.add(params, QStringLiteral("试验日期"), rewriteDate(f[4]));
    w.add(params, QStringLiteral("试验时间"), f[5]);
    QDomElement data = w.add(run, QStringLiteral("试验具体数据"));
    auto record = [&](int n, const QString& p, const QString& d) {
      QDomElement r = w.add(data, kRecord);
      w.add(r, QStringLiteral("加压顺序号"), QString::number(n));
      w.add(r, QStringLiteral("压力kPa"), p);
      w.add(r, QStringLiteral("变形量mm"), d);
      w.add(r, QStringLiteral("是否参与"), QStringLiteral("-1"));
    };
    for (int i = 0; i < pressures.size(); ++i) record(i + 1, pressures[i], deformations[i]);
    // For pressures 50, 100 and 200 a quick test gets records 1 to 3 and a record 4 that repeats
    // 200 with its deformation. last() needs a non-empty list, which the check at the top of the
    // loop ensures.
    if (f[2] != QStringLiteral("1")) record(int(pressures.size()) + 1, pressures.last(), deformations.last());
  }
  writeConsolidationInstruments(w, project, instruments);
  return finished(w, msg::kGjpFormat, msg::kConvertError);
}

// ---------------------------------------------------------------- consolidation .txt

const QByteArray kShortMarker("P  \\  t");
// The markers differ only in the blanks after the backslash, two in the short form and one here.
// They are compared byte for byte, so the blanks must stay as they are; splitBytes trims a field's
// ends but not its inside.
const QByteArray kLongMarker("P  \\ t");

// Finds the blocks by their table header line, then reads each block from its first line to the
// start of the next. A block is a line of 4 or 12 fields, a header with the reading times and one
// row per load.
Conversion convertTxt(const QByteArray& bytes, const Locate& locate) {
  if (savedAsUtf8(bytes)) return refusedAsUtf8(msg::kTxtFormat);
  if (const int line = lineWithControlByte(bytes)) return refusedControl(msg::kConvertError, msg::kControlLine.arg(line));
  const QList<QByteArray> lines = textLines(bytes);
  QList<int> starts;
  if (!lines.isEmpty()) {
    // The first line alone decides which marker is searched for in the whole file. In the long
    // form the header stands 5 lines below the block's first line, in the short form 1 line below.
    const bool longForm = splitBytes(lines[0], ',').size() == 12;
    for (int i = longForm ? 5 : 0; i < lines.size(); ++i) {
      const QList<QByteArray> f = splitBytes(lines[i], ',');
      if (f.isEmpty() || f[0] != (longForm ? kLongMarker : kShortMarker)) continue;
      // A header with no block line before it is no block file.
      if (i - (longForm ? 5 : 1) < 0) return refused(msg::kTxtFormat);
      starts.append(i - (longForm ? 5 : 1));
    }
  }
  if (starts.isEmpty()) return refused(msg::kTxtFormat);
  // The line count closes the list as the end of the last block, so the loop can always take the
  // next start as the end of the current block.
  starts.append(int(lines.size()));
  Writer w;
  QDomElement project = w.add(w.skeleton(QStringLiteral("固结试验信息")), QStringLiteral("单个工程信息"));
  QList<TextBlock> instruments;
  for (int b = 0; b + 1 < starts.size(); ++b) {
    const int s = starts[b], e = starts[b + 1];
    const QStringList f = w.decode(splitBytes(lines[s], ','));
    // Each block is judged again by its own field count, and its header must stand where that form
    // puts it and carry that form's marker. The four lines between a long block's first line and
    // its header are not read.
    const bool shortBlock = f.size() == 4;
    if (f.size() != 4 && f.size() != 12) return refused(msg::kTxtFormat);
    const int headerLine = s + (shortBlock ? 1 : 5);
    if (headerLine >= e) return refused(msg::kTxtFormat);
    const QList<QByteArray> header = splitBytes(lines[headerLine], ',');
    if (header.isEmpty() || header[0] != (shortBlock ? kShortMarker : kLongMarker)) return refused(msg::kTxtFormat);
    // This format brings no calibration values, so the instrument is registered by number with
    // empty lists and its parameter node gets no records.
    addInstrument(&instruments, {f[2], {}, {}});
    QDomElement specimen = locateSpecimen(w, project, f[0], b, locate, false);
    QDomElement method = findChild(specimen, kMethod, [&](const QDomElement& m) { return nodeText(m, kMethodName) == f[1]; });
    if (method.isNull()) {
      method = w.add(specimen, kMethod);
      w.add(method, kMethodName, f[1] == QStringLiteral("快速固结") ? QStringLiteral("快速法") : f[1]);
    }
    QDomElement run = w.add(method, QStringLiteral("单个试验仪器"));
    QDomElement params = w.add(run, QStringLiteral("试验参数信息"));
    w.add(params, QStringLiteral("固结仪编号"), f[2]);
    if (!shortBlock) {
      const char* names[] = {"钻孔编号", "取土深度", "土粒比重", "含水率", "湿密度", "自重压力", "试样高度", "孔隙比"};
      // Fields 3 to 10 go to the eight names in order, so height is field 9 and void ratio field
      // 10; both are used again just below. Field 11, the date, is the last of the 12.
      for (int i = 0; i < 8; ++i) w.add(params, QString::fromUtf8(names[i]), f[3 + i]);
      // The specimen's height (mm) and void ratio are the initial ones the
      // consolidation form computes its steps with: they go there as well.
      w.add(params, QStringLiteral("试样初始高度mm"), f[9]);
      w.add(params, QStringLiteral("试验前孔隙比"), f[10]);
    }
    w.add(params, QStringLiteral("试验日期"), shortBlock ? f[3] : f[11]);
    QDomElement rate = w.add(run, QStringLiteral("沉降速率试验信息"));
    for (int r = headerLine + 1; r < e; ++r) {
      const QStringList row = w.decode(splitBytes(lines[r], ','));
      // A row must have one value per header column: the loop below takes the time from the header
      // and the reading from the row at the same index.
      if (row.size() != header.size()) return refused(msg::kTxtFormat);
      QDomElement stage = w.add(rate, QStringLiteral("单级荷载信息"));
      w.add(stage, QStringLiteral("加压荷载kPa"), row[0]);
      for (int j = 1; j < row.size(); ++j) {
        // Seconds with one unit character after them, kept as minutes to the
        // hundredth the settlement-rate form's time series holds (15 s is
        // 0.25 min, 135 s 2.25 min: the early readings the square-root
        // construction is drawn through), without trailing zeros.
        const QByteArray h = header[j];
        const double seconds = text::parseLeadingNumber(QString::fromLatin1(h.left(h.size() - 1)));
        QDomElement rec = w.add(stage, kRecord);
        w.add(rec, QStringLiteral("序号"), QString::number(j));
        w.add(rec, QStringLiteral("加压时间Min"), text::formatFixedTrimmed(seconds / 60.0, 2));
        w.add(rec, QStringLiteral("变形读数mm"), row[j]);
      }
    }
  }
  writeConsolidationInstruments(w, project, instruments);
  return finished(w, msg::kTxtFormat, msg::kConvertError);
}

}  // namespace

// ---------------------------------------------------------------- shared

QList<QByteArray> textLines(const QByteArray& bytes) {
  QList<QByteArray> out;
  int start = 0;
  const int n = int(bytes.size());
  for (int i = 0; i <= n; ++i) {
    // A CR LF pair ends two lines here, the second of them empty. As empty lines are dropped, the
    // result is the same for all three kinds of line end, and converters count lines without
    // regard to blank ones.
    if (i < n && bytes[i] != '\n' && bytes[i] != '\r') continue;
    const QByteArray line = trimmed(bytes.mid(start, i - start));
    if (!line.isEmpty()) out.append(line);
    start = i + 1;
  }
  return out;
}

// Cuts a line into trimmed fields. Commas keep empty fields: "a,,b" gives three and "a," gives
// two, the last one empty. With a blank as separator a run of blanks counts once. A blank line
// gives no field at all, not one empty field.
QList<QByteArray> splitBytes(const QByteArray& line, char sep) {
  QList<QByteArray> out;
  QByteArray rest = trimmed(line);
  if (rest.isEmpty()) return out;
  const bool blank = isBlank(sep);
  for (;;) {
    const int i = int(rest.indexOf(sep));
    if (i < 0) {
      out.append(trimmed(rest));
      break;
    }
    out.append(trimmed(rest.left(i)));
    rest = rest.mid(i + 1);
    // A run of blanks separates once.
    int s = 0;
    while (s < rest.size() && (blank ? isBlank(rest[s]) : rest[s] == ' ' || rest[s] == '\t')) ++s;
    rest = rest.mid(s);
  }
  return out;
}

// Follows the path through the first child of each name. A missing step gives a null text, which
// compares equal to an empty one, so a lookup cannot tell an absent element from an empty one.
QString nodeText(const QDomElement& node, const QString& path) {
  QDomElement e = node;
  for (const QString& part : path.split(QLatin1Char('/'))) {
    e = e.firstChildElement(part);
    if (e.isNull()) return QString();
  }
  return e.text();
}

// QSaveFile writes beside the target and replaces it only on commit, so a return before that
// leaves an existing file as it was.
bool saveDocument(const QDomDocument& doc, const QString& path, QString* error) {
  QSaveFile f(path);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly)) {
    if (error) *error = filefailure::WriteReason(errno, f);
    return false;
  }
  const QByteArray bytes = doc.toByteArray(1);
  // Cleared again so that the reason given below comes from the write or the commit and not from a
  // call made in between.
  errno = 0;
  if (f.write(bytes) != bytes.size() || !filefailure::CommitWhole(f)) {
    if (error) *error = filefailure::WriteReason(errno, f);
    return false;
  }
  return true;
}

// The extension alone chooses between the two layouts; the content is tested by the converter
// chosen. The comparison ignores case, and the refusal shows the path as it was given.
Conversion convertZhilongConsolidation(const QString& path, const QByteArray& bytes, const Locate& locate) {
  const QString lower = path.toLower();
  if (lower.endsWith(QStringLiteral(".gjp"))) return convertGjp(lower, bytes, locate);
  if (lower.endsWith(QStringLiteral(".txt"))) return convertTxt(bytes, locate);
  return refused(msg::kConsolidationExtension.arg(path));
}

// ---------------------------------------------------------------- Dusora workbook

Conversion convertDusoraConsolidation(const QString& path, const QList<QStringList>& sheet, const Locate& locate) {
  // value() gives an empty list or text outside the range, so an empty sheet or a short first row
  // fails the comparison below instead of reading out of bounds. The refusal shows the three names
  // found, joined by "#".
  const QStringList names = sheet.value(0);
  if (names.value(0) != QStringLiteral("孔号") || names.value(1) != QStringLiteral("土样号") || names.value(2) != QStringLiteral("密度")) {
    Conversion c;
    c.messages << path << names.value(0) + QLatin1Char('#') + names.value(1) + QLatin1Char('#') + names.value(2)
               << msg::kDusoraFormat;
    return c;
  }
  for (int r = 0; r < sheet.size(); ++r)
    for (const QString& cell : sheet[r])
      if (firstControlCharacter(cell) >= 0) return refusedControl(msg::kConvertDusoraError, msg::kControlRow.arg(r + 1));
  Writer w;
  QDomElement project = w.add(w.skeleton(QStringLiteral("固结试验信息")), QStringLiteral("单个工程信息"));
  w.writeProjectNode(project, QString());
  // The load-step pairs: from column 3, while the first of a pair is a pressure.
  const int columns = int(names.size());
  // Walks the column names in pairs: three fixed columns followed by two pressure-deformation
  // pairs and a remark give 7, so columns 3 to 6 are read. The first name that does not begin as a
  // pressure ends the walk.
  int pairsEnd = 3;
  while (pairsEnd < columns && names[pairsEnd].startsWith(QStringLiteral("压力"))) {
    if (pairsEnd + 1 >= columns) return refused(msg::kDusoraFormat);  // a pressure without its deformation column
    pairsEnd += 2;
  }
  for (int r = 1; r < sheet.size(); ++r) {
    const QStringList& row = sheet[r];
    const QString borehole = row.value(0), sample = row.value(1);
    QStringList pressures, deformations;
    for (int c = 3; c < pairsEnd; c += 2) {
      // A row shorter than the heading gives empty texts here. Both lists still grow together, so
      // each data row yields the same number of records.
      pressures << row.value(c);
      deformations << row.value(c + 1);
    }
    // Row 0 holds the names, so the first data row has ordinal 0, in line with the block index the
    // other converters use.
    const int ordinal = r - 1;
    QDomElement specimen;
    if (locate.mode == 0) {
      specimen = findChild(project, kSpecimen, [&](const QDomElement& e) { return nodeText(e, kSpecimenInfo + QStringLiteral("/试验室编号")) == sample; });
      if (specimen.isNull()) {
        specimen = w.add(project, kSpecimen);
        // In this mode the sample number is the laboratory number and the borehole of the sheet is
        // not taken over; the empty text makes writeSpecimenNode put its placeholder.
        w.writeSpecimenNode(specimen, QString(), QString::number(ordinal), sample);
      }
    } else {
      specimen = findChild(project, kSpecimen, [&](const QDomElement& e) {
        return nodeText(e, kSpecimenInfo + QStringLiteral("/试样编号")) == sample &&
               nodeText(e, kSpecimenInfo + QStringLiteral("/钻孔编号")) == borehole;
      });
      if (specimen.isNull()) {
        specimen = w.add(project, kSpecimen);
        w.writeSpecimenNode(specimen, borehole, sample, QString());
      }
    }
    // The first method is enough: this conversion creates one kind of method, so a specimen has at
    // most one. Further rows of the same specimen become further runs.
    QDomElement method = specimen.firstChildElement(kMethod);
    if (method.isNull()) {
      method = w.add(specimen, kMethod);
      w.add(method, kMethodName, QStringLiteral("标准固结"));
    }
    QDomElement run = w.add(method, QStringLiteral("单个试验仪器"));
    w.add(run, QStringLiteral("试验参数信息"));
    QDomElement data = w.add(run, QStringLiteral("试验具体数据"));
    w.addPairRecords(data, QStringLiteral("加压顺序号"), QStringLiteral("压力kPa"), pressures, QStringLiteral("变形量mm"),
                     deformations);
  }
  return finished(w, msg::kDusoraFormat, msg::kConvertDusoraError);
}

Conversion convertDusoraWorkbook(const QString& path, const Locate& locate) {
  QList<QStringList> sheet;
  QString error;
  if (!xls::ReadSheet(path, QStringLiteral("sheet1"), &sheet, &error)) {
    Conversion c;
    c.messages << path << error << msg::kDusoraFormat;
    return c;
  }
  return convertDusoraConsolidation(path, sheet, locate);
}

// ---------------------------------------------------------------- triaxial

Conversion convertZhilongTriaxial(const QByteArray& bytes, const Locate& locate) {
  if (savedAsUtf8(bytes)) return refusedAsUtf8(msg::kTriaxialFormat);
  if (const int line = lineWithControlByte(bytes)) return refusedControl(msg::kConvertError, msg::kControlLine.arg(line));
  QList<QByteArray> lines = textLines(bytes);
  if (lines.isEmpty()) return refused(msg::kTriaxialEmpty);
  // Blocks: a header of 9 fields, then 5 lines per stage.
  QList<int> headers;
  QList<int> counts;
  for (qint64 h = 0; h < lines.size();) {
    const QList<QByteArray> f = splitBytes(lines[int(h)], ',');
    if (f.size() != 9) return refused(msg::kTriaxialHeader);
    bool okCount = false;
    // The last header field is the number of stages, n. A block takes 1 + 5n lines, so in a file
    // of 16 lines a first block with n = 3 just fits and one with n = 4, which needs 21, is
    // refused. Zero is accepted and gives a block without stages.
    const qint64 n = QString::fromLatin1(f[8]).trimmed().toLongLong(&okCount);
    // A negative count or stages past the end of the file: not this format.
    if (!okCount || n < 0 || h + 1 + 5 * n > lines.size()) return refused(msg::kTriaxialFormat);
    headers.append(int(h));
    counts.append(int(n));
    // Always moves on by at least one line, so the walk ends. A wrong stage count puts the next
    // step on a line that is not a header, and the test for 9 fields refuses the file.
    h += 1 + 5 * n;
  }
  if (headers.isEmpty()) return refused(msg::kTriaxialFormat);
  // Files whose stage lines have 8 fields get the ninth as an empty one.
  const bool eightFields = lines.size() > 1 && !headers.contains(1) && splitBytes(lines[1], ',').size() == 8;
  Writer w;
  QDomElement branch = w.skeleton(QStringLiteral("三轴试验信息"));
  QMap<QString, QStringList> apparatus;  // per project number, in order of first use
  // The ring coefficient an apparatus was first used with: the triaxial forms
  // only offer apparatus that have a coefficient row, so each one carries it.
  QMap<QString, QString> ringOf;
  QString lastProject;
  for (int j = 0; j < headers.size(); ++j) {
    const int H = headers[j], n = counts[j];
    const QStringList f = w.decode(splitBytes(lines[H], ','));
    // Grouped by project because each project element gets its own instrument list at the end; a
    // file may hold blocks of several projects in any order.
    if (!apparatus[f[0]].contains(f[7])) apparatus[f[0]].append(f[7]);
    QDomElement project = findChild(branch, QStringLiteral("单个工程信息"),
                                    [&](const QDomElement& e) { return nodeText(e, QStringLiteral("基本信息/工程编号")) == f[0]; });
    if (project.isNull()) {
      project = w.add(branch, QStringLiteral("单个工程信息"));
      w.writeProjectNode(project, f[0]);
    }
    lastProject = f[0];
    QDomElement specimen;
    if (locate.mode == 0) {
      specimen = findChild(project, kSpecimen, [&](const QDomElement& e) { return nodeText(e, kSpecimenInfo + QStringLiteral("/试验室编号")) == f[2]; });
      if (specimen.isNull()) {
        specimen = w.add(project, kSpecimen);
        w.writeSpecimenNode(specimen, f[1], QString::number(j), f[2]);
      }
    } else {
      specimen = findChild(project, kSpecimen, [&](const QDomElement& e) {
        return nodeText(e, kSpecimenInfo + QStringLiteral("/钻孔编号")) == f[1] && nodeText(e, kSpecimenInfo + QStringLiteral("/试样编号")) == f[2];
      });
      if (specimen.isNull()) {
        specimen = w.add(project, kSpecimen);
        w.writeSpecimenNode(specimen, f[1], f[2], QString());
      }
    }
    // Case is ignored, and "cu'" counts as "cu", so blocks with either code share one method
    // element of the specimen.
    const QString code = f[6].toLower();
    QString methodText;
    if (code == QStringLiteral("uu")) methodText = QStringLiteral("不固结不排水");
    else if (code == QStringLiteral("cu'") || code == QStringLiteral("cu")) methodText = QStringLiteral("固结不排水");
    else if (code == QStringLiteral("cd")) methodText = QStringLiteral("固结排水");
    else return refused(msg::kTriaxialMethod);
    QDomElement method = findChild(specimen, kMethod, [&](const QDomElement& e) { return nodeText(e, kMethodName) == methodText; });
    if (method.isNull()) {
      method = w.add(specimen, kMethod);
      w.add(method, kMethodName, methodText);
      // The shear rate belongs to the method, so the block that creates the method sets it; later
      // blocks of the same method do not change it.
      w.add(method, QStringLiteral("剪切速率"), f[5]);
    }
    // Unlike consolidation and direct shear, blocks with the same specimen, method and apparatus
    // share one run, and their stages are gathered in it.
    QDomElement run = findChild(method, QStringLiteral("单台试验仪器"),
                                [&](const QDomElement& e) { return nodeText(e, QStringLiteral("试验参数信息/三轴仪编号")) == f[7]; });
    QDomElement detail;
    if (run.isNull()) {
      run = w.add(method, QStringLiteral("单台试验仪器"));
      w.add(w.add(run, QStringLiteral("试验参数信息")), QStringLiteral("三轴仪编号"), f[7]);
      detail = w.add(run, QStringLiteral("试验具体信息"));
    } else {
      detail = run.firstChildElement(QStringLiteral("试验具体信息"));
    }
    for (int s = 0; s < n; ++s) {
      QStringList params = w.decode(splitBytes(lines[H + 1 + s], ','));
      if (eightFields && params.size() == 8) params.append(QString());
      QList<QStringList> series;
      // The lines are grouped by kind, not by stage: first n parameter lines, then n lines for
      // each of four series. With H = 0 and n = 3, stage s = 1 has its parameters at index 2 and
      // its series at 5, 8, 11 and 14; the next header is at 16.
      for (int g = 1; g <= 4; ++g) series.append(w.decode(splitBytes(lines[H + 1 + g * n + s], ',')));
      const int m = int(series[0].size());
      if (params.size() != 9 || series[1].size() != m || series[2].size() != m || series[3].size() != m)
        return refused(msg::kTriaxialFormat);
      // Stands before the test for a repeated pressure, so a stage that is then skipped can still
      // supply the coefficient. An empty coefficient does not count as found, and the next stage
      // of that apparatus may fill it.
      if (ringOf.value(f[7]).isEmpty()) ringOf[f[7]] = params[3];
      // Within a run the first stage of a confining pressure is kept and later ones are skipped.
      // The texts are compared, not the numbers, so "100" and "100.0" are two stages.
      if (!findChild(detail, QStringLiteral("单级围压记录"), [&](const QDomElement& e) { return nodeText(e, QStringLiteral("围压kPa")) == params[0]; })
               .isNull())
        continue;
      QDomElement stage = w.add(detail, QStringLiteral("单级围压记录"));
      const char* names[] = {"围压kPa", "反压kPa", "起始孔压kPa", "钢环系数0.01mm", "固结排水量ml", "固结下沉量mm"};
      for (int i = 0; i < 6; ++i) w.add(stage, QString::fromUtf8(names[i]), params[i]);
      w.add(stage, QStringLiteral("试样高度cm"), f[3]);
      w.add(stage, QStringLiteral("试样直径cm"), f[4]);
      const double ring = text::parseLeadingNumber(params[3]);
      auto num = [](const QString& s) { return text::parseLeadingNumber(s); };
      auto fixed6 = [](double v) { return text::formatFixed(v, 6); };
      // Starts at 1: entry 0 of each series is not written, and the records are numbered from 1
      // without a shift. A series with a single entry gives a stage without records.
      for (int i = 1; i < m; ++i) {
        QDomElement rec = w.add(stage, kRecord);
        w.add(rec, QStringLiteral("试验序号"), QString::number(i));
        w.add(rec, QStringLiteral("轴向变形0.01mm"), fixed6(num(series[0][i]) * 100.0));
        w.add(rec, QStringLiteral("钢环读数0.01mm"), fixed6(num(series[1][i]) * 100.0));
        // Uses the reading as it stands in the file, not the hundredfold written above. With a
        // coefficient of 2.5 and a reading of 0.4 the ring reading becomes 40.000000 and the
        // pressure 1.000000.
        w.add(rec, QStringLiteral("轴向压力kPa"), fixed6(ring * num(series[1][i])));
        // Pore pressure is kept for the undrained test after consolidation and drained volume for
        // the drained one; otherwise the element is present but empty, so every record has the
        // same children.
        w.add(rec, QStringLiteral("孔隙水压力kPa"), methodText == QStringLiteral("固结不排水") ? series[2][i] : QString());
        w.add(rec, QStringLiteral("剪切排水量ml"), methodText == QStringLiteral("固结排水") ? series[3][i] : QString());
        // The last reading of a stage is marked as the failure point; the others get an empty
        // flag.
        w.add(rec, QStringLiteral("是否破坏"), i == m - 1 ? QStringLiteral("-1") : QString());
        w.add(rec, QStringLiteral("是否参与"), QStringLiteral("-1"));
      }
    }
  }
  // Every project element gets its own list: the apparatus its blocks used.
  for (QDomElement p = branch.firstChildElement(QStringLiteral("单个工程信息")); !p.isNull();
       p = p.nextSiblingElement(QStringLiteral("单个工程信息"))) {
    QDomElement node = w.doc.createElement(QStringLiteral("仪器信息"));
    p.insertBefore(node, p.firstChild());
    for (const QString& a : apparatus.value(nodeText(p, QStringLiteral("基本信息/工程编号")))) {
      QDomElement rec = w.add(node, kRecord);  // one record per apparatus, or only the first is registered
      w.add(rec, QStringLiteral("三轴仪编号"), a);
      w.add(w.add(w.add(rec, QStringLiteral("三轴仪参数信息")), kRecord), QStringLiteral("钢环系数"), ringOf.value(a));
    }
  }
  Conversion c = finished(w, msg::kTriaxialFormat, msg::kConvertError);
  // With several projects in the file this is the number of the last block's project. It is left
  // empty when the conversion is refused.
  if (c.ok()) c.projectNumber = lastProject;
  return c;
}

// ---------------------------------------------------------------- direct shear

Conversion convertZhilongDirectShear(const QByteArray& bytes, const Locate& locate) {
  if (savedAsUtf8(bytes)) return refusedAsUtf8(msg::kShearFormat);
  if (const int line = lineWithControlByte(bytes)) return refusedControl(msg::kConvertShearError, msg::kControlLine.arg(line));
  const QList<QByteArray> lines = textLines(bytes);
  if (lines.size() < 4 || lines.size() % 4 != 0) return refused(msg::kShearLines);
  QList<int> starts;
  for (int i = 1; i < lines.size();) {
    starts.append(i - 1);
    // The second line of a block tells its length: exactly 4 values mean a block of 8 lines, any
    // other count one of 4. In a file of 12 lines whose first block has 4 values, the blocks start
    // at 0 and 8. Only the first three lines of a block are read.
    i += splitBytes(lines[i], ' ').size() == 4 ? 8 : 4;
  }
  Writer w;
  QDomElement project = w.add(w.skeleton(QStringLiteral("直剪试验信息")), QStringLiteral("单个工程信息"));
  w.writeProjectNode(project, QString());
  QStringList boxes;
  for (int k = 0; k < starts.size(); ++k) {
    const int s = starts[k];
    // Lines 2 and 3 of a block: values after "P" or "S" and two more characters ("P1=100").
    if (s + 2 >= lines.size()) return refused(msg::kShearFormat);
    const QStringList f = w.decode(splitBytes(lines[s], ','));
    auto values = [&](const QByteArray& line, char letter) {
      // "P1=100 P2=200" splits into an empty piece, "1=100 " and "2=200". The piece before the
      // first letter is dropped, and cutting two characters from each of the others leaves "100"
      // and "200".
      QList<QByteArray> parts = line.split(letter);
      parts.removeFirst();
      QStringList out;
      for (const QByteArray& p : parts) out.append(w.decode(trimmed(p).mid(2)));
      return out;
    };
    const QStringList pressures = values(lines[s + 1], 'P');
    const QStringList strengths = values(lines[s + 2], 'S');
    if (f.size() != 6 || pressures.size() != strengths.size()) return refused(msg::kShearFormat);
    // Fields counted from 1 in the file: 2 sample number, 3 method, 4 box, 5 date, 6 time.
    const QString id = f[1], code = f[2], box = f[3];
    if (!boxes.contains(box)) boxes.append(box);
    QDomElement specimen = locateSpecimen(w, project, id, k, locate, true);
    QDomElement method = findChild(specimen, kMethod, [&](const QDomElement& e) {
      const QString m = nodeText(e, kMethodName);
      return (m == QStringLiteral("快剪") && code == QStringLiteral("q")) || (m == QStringLiteral("慢剪") && code == QStringLiteral("s")) ||
             (m == QStringLiteral("固结快剪") && (code == QStringLiteral("Cq") || code == QStringLiteral("cq")));
    });
    if (method.isNull()) {
      // Reached when the specimen has no such method yet; an unknown code refuses the whole file,
      // not just this block.
      const QString lower = code.toLower();
      QString name;
      if (lower == QStringLiteral("q")) name = QStringLiteral("快剪");
      else if (lower == QStringLiteral("cq")) name = QStringLiteral("固结快剪");
      else if (lower == QStringLiteral("s")) name = QStringLiteral("慢剪");
      else return refused(msg::kShearMethod);
      method = w.add(specimen, kMethod);
      w.add(method, kMethodName, name);
    }
    QDomElement run = w.add(method, QStringLiteral("单个试验仪器"));
    QDomElement params = w.add(run, QStringLiteral("试验参数信息"));
    w.add(params, QStringLiteral("直剪仪编号"), box);
    w.add(params, QStringLiteral("试验日期"), rewriteDate(f[4]));
    w.add(params, QStringLiteral("试验时间"), f[5]);
    QDomElement data = w.add(run, QStringLiteral("试验具体数据"));
    w.addPairRecords(data, QStringLiteral("试验序号"), QStringLiteral("垂直压力kPa"), pressures, QStringLiteral("抗剪强度kPa"),
                     strengths);
  }
  QDomElement node = w.doc.createElement(QStringLiteral("仪器信息"));
  project.insertBefore(node, project.firstChild());
  for (const QString& b : boxes) {
    QDomElement rec = w.add(node, kRecord);
    w.add(rec, QStringLiteral("直剪仪编号"), b);
    QDomElement p = w.add(w.add(rec, QStringLiteral("直剪仪参数信息")), kRecord);
    // The file gives no coefficients for the shear box, so one parameter record with two empty
    // elements is written for each box.
    w.add(p, QStringLiteral("压力kPa"));
    w.add(p, QStringLiteral("量力环系数"));
  }
  return finished(w, msg::kShearFormat, msg::kConvertShearError);
}

// ---------------------------------------------------------------- files

Conversion convertFile(Format format, const QString& path, const Locate& locate) {
  // The workbook branches off first because the sheet reader opens the file itself; the code below
  // is for text files, which are read whole into memory.
  if (format == Format::DusoraWorkbook) return convertDusoraWorkbook(path, locate);
  QFile file(path);
  QString why;
  QByteArray bytes;
  if (!file.open(QIODevice::ReadOnly)) {
    why = file.errorString();
  } else if (file.size() > kMaxFileSize) {
    why = QStringLiteral("文件过大(%1字节)").arg(file.size());
  } else {
    // A device that grows while it is read stops at the bound all the same.
    bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) why = QStringLiteral("文件过大");
  }
  // The text doubles as the failure flag: it is empty when the bytes were read. An empty file gets
  // past this point and is refused by the converter, which finds no lines in it.
  if (!why.isEmpty()) {
    const QString open = format == Format::ZhilongTriaxial      ? msg::kOpenTriaxial
                         : format == Format::ZhilongDirectShear ? msg::kOpenShear
                                                                : msg::kOpenConsolidation;
    return refused(open + QLatin1Char('\n') + QDir::toNativeSeparators(path) + QLatin1Char('\n') + why);
  }
  switch (format) {
    case Format::ZhilongTriaxial: return convertZhilongTriaxial(bytes, locate);
    case Format::ZhilongDirectShear: return convertZhilongDirectShear(bytes, locate);
    case Format::ZhilongConsolidation:
    case Format::DusoraWorkbook: break;
  }
  // Consolidation leaves the switch and ends here because its converter also needs the path, to
  // choose between the two layouts. The workbook case cannot come this far, having returned at the
  // top.
  return convertZhilongConsolidation(path, bytes, locate);
}

}  // namespace instrconv
