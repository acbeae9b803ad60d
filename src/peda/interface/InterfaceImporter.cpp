#include "peda/interface/InterfaceImporter.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/StoredResults.h"

#include <QByteArray>
#include <QDir>
#include <QDomDocument>
#include <QDomElement>
#include <QFile>
#include <QHashFunctions>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cmath>
#include <vector>

#include "common/LabTests.h"
#include "peda/forms/strength/DirectShearCalc.h"
#include "peda/forms/triaxial/TriaxialResults.h"
#include "peda/formview/LeastSquaresLine.h"
#include "peda/formview/ValueBounds.h"
#include "peda/interface/InstrumentConvert.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"
#include "platform/text/Numbers.h"

namespace interfacemsg {
const QString kProject = QStringLiteral("工程数据缺失,读取接口文件失败!");
const QString kInstruments = QStringLiteral("试验仪器数据缺失,读取接口文件失败!");
const QString kSpecimen = QStringLiteral("试样基本数据缺失,读取接口文件失败!");
const QString kParams = QStringLiteral("试验参数数据缺失,读取接口文件失败!");
const QString kRecords = QStringLiteral("试验数据缺失,读取接口文件失败!");
const QString kFormat = QStringLiteral("读入XML接口文件时发生错误!请检查接口文件的数据格式是否符合要求.");
const QString kNoProject = QStringLiteral("当前没有打开任何工程,无法读入接口数据!");
const QString kSpecimenKeys =
    QStringLiteral("某个试样的钻孔编号或试样编号信息没有找到!无法将该试样的数据写入到数据库表中!");
const QString kNothingImported = QStringLiteral("本次读入已全部撤销,数据库中的数据没有任何改动.");
const QString kMaybeImported = QStringLiteral("本次读入未能撤销,数据库中可能已有部分数据被改动,请检查!");
const QString kDiskFailed = QStringLiteral("读入接口文件失败!\n%1");
const QString kNumberTaken = QStringLiteral(
    "试验室编号为“%1”的试样在工程中还没有,但钻孔“%2”的试样编号“%3”已是另一个试样(试验室编号“%4”)的编号,"
    "无法为它另编一个试样编号!");
const QString kRenumbered =
    QStringLiteral("试验室编号为%1的试样是新试样,钻孔%2的试样编号%3已被占用,该试样读入为%2-%4.");
const QString kNoTestData = QStringLiteral("接口文件中没有%1数据,没有读入任何数据!");
const QString kOtherTestData = QStringLiteral("接口文件中没有%1数据,它含有的是%2数据,没有读入任何数据!请选择对应的接口命令.");
const QString kLocked = QStringLiteral(
    "数据库被其它程序锁定,读入接口文件失败!\n数据库文件: %1\n等待%2秒后仍未解锁,请等其它程序(如MERO)写完数据或将其关闭后再试.");
}  // namespace interfacemsg

using namespace interfacemsg;

namespace {

const QString kProgramVersion = QStringLiteral("3.5");
const QString kRecomputed = QStringLiteral("接口数据读入:试样%1的试验成果已按读入的数据重新计算");
const QString kChanged = QStringLiteral("接口数据读入:试样%1已存的数据被接口文件改变: %2");
constexpr int kMaxDepth = 64;
constexpr int kMaxNumberLength = 40;
constexpr qint64 kMaxFileSize = 512LL * 1024 * 1024;
// The element tree read from a file takes at most this many times the
// file's size (besides the file's bytes themselves).
constexpr qint64 kMemoryPerFileByte = 4;
// The name of the configuration database on the project connection during an import.
constexpr char kConfigSchema[] = "pedc";

QVariant textValue(const QString& text) { return text.isEmpty() ? QVariant() : QVariant(text); }

// Names of the GB encodings a declaration may carry, which the XML reader
// does not know itself.
bool declaresGb(const QByteArray& bytes) {
  const int end = bytes.indexOf("?>");
  if (!bytes.startsWith("<?xml") || end < 0) return false;
  static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"'](gbk|gb2312|gb18030)[\"']"),
                                     QRegularExpression::CaseInsensitiveOption);
  return re.match(QString::fromLatin1(bytes.left(end))).hasMatch();
}

}  // namespace

QString CInterfaceNode::AllText() const {
  if (children.isEmpty()) return text;
  QString out = text;
  for (const CInterfaceNode& c : children) out += c.AllText();
  return out;
}

namespace {

// The first element the path selects, in document order, without building lists.
const CInterfaceNode* findFirst(const CInterfaceNode* node, QStringView path) {
  const qsizetype slash = path.indexOf(u'/');
  const QStringView head = slash < 0 ? path : path.left(slash);
  if (head.isEmpty()) return slash < 0 ? node : findFirst(node, path.mid(slash + 1));
  for (const CInterfaceNode& c : node->children) {
    if (c.name.size() != head.size() || c.name != head) continue;  // most names differ in length
    if (slash < 0) return &c;
    if (const CInterfaceNode* hit = findFirst(&c, path.mid(slash + 1))) return hit;
  }
  return nullptr;
}

}  // namespace

const CInterfaceNode* CInterfaceNode::Find(const QString& path) const { return findFirst(this, QStringView(path)); }

QVector<const CInterfaceNode*> CInterfaceNode::FindAll(const QString& path) const {
  QVector<const CInterfaceNode*> level{this};
  for (const QString& name : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    QVector<const CInterfaceNode*> next;
    for (const CInterfaceNode* n : level)
      for (const CInterfaceNode& c : n->children)
        if (c.name == name) next << &c;
    level = next;
  }
  return level;
}

CInterfaceImporter::CInterfaceImporter(CADODataBase* projectDb, CADODataBase* configDb)
    : m_pProjectDb(projectDb), m_pConfigDb(configDb) {}

CInterfaceImporter::~CInterfaceImporter() = default;

void CInterfaceImporter::SetLocateMode(int mode, const QString& separator) {
  m_nLocate = (mode >= 0 && mode <= 2) ? mode : 1;
  if (!separator.isEmpty()) m_chSeparator = separator.at(0);
}

void CInterfaceImporter::SetCurrentProject(const QString& projectNumber, int configSet) {
  m_strCurrentProject = projectNumber;
  m_nCurrentConfigSet = configSet;
}

namespace {

// The most attributes one start tag of the file may carry. The file format
// uses none; the XML reader compares each attribute of a tag with every
// other, so a tag with a million of them would hold the program for hours
// and take gigabytes before any element is seen.
constexpr int kMaxAttributesPerTag = 64;

// The most '=' signs outside quoted values within any one tag of the bytes:
// an upper bound of the attributes of a tag. Comments, processing
// instructions and character data sections are skipped; the bytes may be
// UTF-8, GBK or UTF-16 (in each, the markup characters are bytes of their own).
int mostAttributesInATag(const QByteArray& bytes) {
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  int most = 0;
  auto skipPast = [&](const char* from, const char* marker, size_t n) {
    const char* hit = std::search(from, end, marker, marker + n);
    return hit == end ? end : hit + n;
  };
  while (p < end) {
    p = static_cast<const char*>(memchr(p, '<', static_cast<size_t>(end - p)));
    if (!p) break;
    ++p;
    if (end - p >= 3 && memcmp(p, "!--", 3) == 0) {
      p = skipPast(p + 3, "-->", 3);
    } else if (end - p >= 8 && memcmp(p, "![CDATA[", 8) == 0) {
      p = skipPast(p + 8, "]]>", 3);
    } else if (p < end && *p == '?') {
      p = skipPast(p + 1, "?>", 2);
    } else {
      int count = 0;
      char quote = 0;
      for (; p < end; ++p) {
        const char c = *p;
        if (quote) {
          if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
          quote = c;
        } else if (c == '=') {
          ++count;
        } else if (c == '>') {
          break;
        }
      }
      most = std::max(most, count);
    }
  }
  return most;
}

// What reading a file may take besides the file itself: at most this many
// times its size, and this much for any file. The first pass adds up what
// the element tree will take (every element's node in its parent's list and
// its count, every text as if it shared nothing) and refuses a file beyond
// that, so that a file dense with tiny elements is refused by its count
// before any of the memory is taken.
constexpr qint64 kMemoryAlways = 8LL << 20;
constexpr qint64 kElementBytes = static_cast<qint64>(sizeof(CInterfaceNode) + sizeof(quint32));
constexpr qint64 kTextBytes = 40;  // a text's own block besides its characters
qint64 memoryBudget(qint64 size) { return kMemoryAlways + size * kMemoryPerFileByte; }

// Runs the XML reader over the text piece by piece, calling on(reader,
// token) for every token until it returns false. The reader decodes all it
// is given at once, so a whole file handed over would be held a second
// time, as UTF-16. True when the text was read to its end without error.
template <class Text, class OnToken>
bool readXmlTokens(const Text& text, OnToken&& on) {
  constexpr qsizetype kPiece = 1 << 20;
  QXmlStreamReader reader;
  qsizetype at = 0;
  auto feed = [&] {
    if (at >= text.size()) return false;
    reader.addData(text.mid(at, kPiece));
    at += kPiece;
    return true;
  };
  feed();
  for (;;) {
    if (reader.atEnd()) {
      if (reader.error() == QXmlStreamReader::PrematureEndOfDocumentError && feed()) continue;
      break;
    }
    if (!on(reader, reader.readNext())) return false;
  }
  return !reader.hasError();
}

}  // namespace

bool CInterfaceImporter::ParseDocument(const QByteArray& bytes, CInterfaceNode* root, QString* error) {
  *root = CInterfaceNode();
  error->clear();
  if (mostAttributesInATag(bytes) > kMaxAttributesPerTag) {
    *error = QStringLiteral("接口文件的元素带有过多的属性,系统拒绝读入!");
    return false;
  }
  const bool bom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  const bool gb = !bom && declaresGb(bytes);
  if (!bom && !gb) {
    // Without a byte-order mark the file must be UTF-8: a GBK file that
    // does not say so would otherwise turn into replacement characters.
    // Checked piece by piece, so that no copy of the whole text is made.
    QStringDecoder utf8(QStringDecoder::Utf8);
    constexpr qsizetype kPiece = 1 << 20;
    for (qsizetype at = 0; at < bytes.size() && !utf8.hasError(); at += kPiece) {
      const QString piece = utf8(QByteArrayView(bytes).sliced(at, std::min(kPiece, bytes.size() - at)));
      Q_UNUSED(piece);
    }
    if (utf8.hasError()) {
      *error = QStringLiteral("接口文件不是UTF-8编码,也没有声明GBK编码,无法读入!");
      return false;
    }
  }
  // GBK, which the XML reader does not know, is decoded first.
  const QString gbText = gb ? text::fromGbk(bytes) : QString();
  auto read = [&](auto&& on) { return gb ? readXmlTokens(gbText, on) : readXmlTokens(bytes, on); };

  // First pass: the checks that need no tree, and the number of child
  // elements of each element (in document order), so that the second pass
  // gives every list of children its exact size at once instead of growing
  // it by doubling (which holds a long list up to three times over).
  const qint64 budget = memoryBudget(bytes.size());
  qint64 memory = 0;
  std::vector<quint32> childCounts;
  std::vector<size_t> open;
  auto tooDense = [&] {
    *error = QStringLiteral("接口文件中的元素过多(%1字节的文件读入需要约%2MB内存),系统拒绝读入!")
                 .arg(bytes.size())
                 .arg(memory >> 20);
    return false;
  };
  const bool wellFormed = read([&](QXmlStreamReader& reader, QXmlStreamReader::TokenType token) {
    switch (token) {
      case QXmlStreamReader::DTD:
        *error = QStringLiteral("接口文件含有文档类型声明(DTD),系统拒绝读入!");
        return false;
      case QXmlStreamReader::EntityReference:
        *error = QStringLiteral("接口文件含有未定义的实体引用,系统拒绝读入!");
        return false;
      case QXmlStreamReader::StartElement:
        if (open.size() >= static_cast<size_t>(kMaxDepth)) {
          *error = QStringLiteral("接口文件的元素嵌套过深,系统拒绝读入!");
          return false;
        }
        memory += kElementBytes;
        if (memory > budget) return tooDense();
        if (!open.empty()) ++childCounts[open.back()];
        open.push_back(childCounts.size());
        childCounts.push_back(0);
        return true;
      case QXmlStreamReader::EndElement:
        if (!open.empty()) open.pop_back();
        return true;
      case QXmlStreamReader::Characters:
        // Blanks are kept only inside an element without children.
        if (!open.empty() && (!reader.isWhitespace() || childCounts[open.back()] == 0)) {
          memory += kTextBytes + 2 * reader.text().size();
          if (memory > budget) return tooDense();
        }
        return true;
      default:
        return true;
    }
  });
  if (!wellFormed || childCounts.empty()) {
    if (error->isEmpty()) *error = kFormat;
    return false;
  }

  // Second pass: the tree. The open elements; `top` is the innermost, the
  // one text and children go to.
  std::vector<CInterfaceNode*> stack;
  constexpr size_t kSharedNames = 64;
  QString sharedNames[kSharedNames];
  // Values repeat (flags, sequence numbers, dates): an element whose text
  // equals a recent one shares it (a clash just replaces a slot).
  constexpr size_t kSharedTexts = 1024;
  std::vector<QString> sharedTexts(kSharedTexts);
  CInterfaceNode document;
  document.children.reserve(1);
  stack.push_back(&document);
  CInterfaceNode* top = &document;
  size_t element = 0;
  // Blanks between elements (the indentation of a formatted file) are no
  // value: they are kept only for an element that turns out to have no
  // child elements, as text it holds.
  QString pendingBlanks;
  auto keepBlanks = [&] {
    if (!pendingBlanks.isEmpty() && top != &document && top->children.isEmpty()) top->text += pendingBlanks;
    pendingBlanks.clear();
  };
  const bool built = read([&](QXmlStreamReader& reader, QXmlStreamReader::TokenType token) {
    switch (token) {
      case QXmlStreamReader::StartElement: {
        // The same text as the first pass: the same elements in the same order.
        if (element >= childCounts.size()) return false;
        pendingBlanks.clear();
        CInterfaceNode& child = top->children.emplaceBack();
        if (const quint32 n = childCounts[element++]) child.children.reserve(n);
        // A file repeats a few dozen names: elements share their name's text
        // through a small table (a clash or a new name just replaces a slot).
        const QStringView name = reader.name();
        QString& slot = sharedNames[qHash(name) % kSharedNames];
        if (slot != name) slot = name.toString();
        child.name = slot;
        stack.push_back(&child);
        top = &child;
        return true;
      }
      case QXmlStreamReader::EndElement:
        keepBlanks();
        stack.pop_back();
        top = stack.back();
        return true;
      case QXmlStreamReader::Characters:
        if (top == &document) return true;
        if (reader.isWhitespace()) {
          if (top->children.isEmpty()) pendingBlanks += reader.text();  // after a child they are never kept
        } else {
          keepBlanks();
          const QStringView text = reader.text();
          if (!top->text.isEmpty()) {
            top->text += text;
          } else {
            QString& slot = sharedTexts[qHash(text) % kSharedTexts];
            if (slot != text) slot = text.toString();
            top->text = slot;
          }
        }
        return true;
      default:
        return true;
    }
  });
  if (!built || document.children.size() != 1) {
    *error = kFormat;
    return false;
  }
  *root = document.children.first();
  return true;
}

void CInterfaceImporter::SetSpecimenKeys(const QString& borehole, const QString& specimen, const QString& labNumber) {
  m_strBorehole = borehole;
  m_strSpecimen = specimen;
  m_strLabNumber = labNumber;
}

void CInterfaceImporter::WriteProjectNode(QDomDocument& doc, QDomElement& project) const {
  QDomElement info = doc.createElement(QStringLiteral("基本信息"));
  QDomElement number = doc.createElement(QStringLiteral("工程编号"));
  number.appendChild(doc.createTextNode(m_strProjectNumber));
  info.appendChild(number);
  project.appendChild(info);
}

void CInterfaceImporter::WriteSpecimenNode(QDomDocument& doc, QDomElement& specimen) {
  if (m_strBorehole.isEmpty()) m_strBorehole = QStringLiteral("无");
  QDomElement info = doc.createElement(QStringLiteral("试样基本信息"));
  const QString values[] = {m_strBorehole, m_strSpecimen, m_strLabNumber};
  const char* const names[] = {"钻孔编号", "试样编号", "试验室编号"};
  for (int i = 0; i < 3; ++i) {
    QDomElement e = doc.createElement(QString::fromUtf8(names[i]));
    e.appendChild(doc.createTextNode(values[i]));
    info.appendChild(e);
  }
  specimen.appendChild(info);
}

QString CInterfaceImporter::GetNodeText(const CInterfaceNode& node, const QString& path) {
  const CInterfaceNode* n = node.Find(path);
  return n ? n->AllText() : QString();
}

namespace {

// Blanks, an optional sign, digits with at most one decimal point (at least
// one digit), an optional exponent of one to three digits, blanks.
bool isDecimalNumber(QStringView t) {
  qsizetype i = 0;
  const qsizetype n = t.size();
  auto digit = [&](qsizetype k) { return k < n && t[k] >= u'0' && t[k] <= u'9'; };
  while (i < n && t[i].isSpace()) ++i;
  if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
  int digits = 0;
  while (digit(i)) ++i, ++digits;
  if (i < n && t[i] == u'.') {
    ++i;
    while (digit(i)) ++i, ++digits;
  }
  if (!digits) return false;
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) ++i;
    int exponent = 0;
    while (digit(i)) ++i, ++exponent;
    if (exponent < 1 || exponent > 3) return false;
  }
  while (i < n && t[i].isSpace()) ++i;
  return i == n;
}

}  // namespace

bool CInterfaceImporter::ParseNumber(const QString& text, QVariant* value) {
  if (text.isEmpty()) {
    *value = QVariant();
    return true;
  }
  if (text.size() > kMaxNumberLength || !isDecimalNumber(text)) return false;
  const QString t = text.trimmed();
  // Checked above to be plain ASCII: converted from bytes, which costs a
  // fraction of the general conversion (a file holds millions of numbers).
  // Both round correctly; the rare text it does not take (an exponent out of
  // range) goes the general way.
  char bytes[kMaxNumberLength];
  qsizetype n = 0;
  for (qsizetype i = t.startsWith(QLatin1Char('+')) ? 1 : 0; i < t.size(); ++i) bytes[n++] = static_cast<char>(t.at(i).unicode());
  double v = 0;
  const std::from_chars_result r = std::from_chars(bytes, bytes + n, v);
  if (r.ec != std::errc() || r.ptr != bytes + n) {
    bool ok = false;
    v = t.toDouble(&ok);
    if (!ok) return false;
  }
  if (!std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool CInterfaceImporter::number(const CInterfaceNode& node, const QString& path, QVariant* value, const char* column) {
  const QString t = GetNodeText(node, path);
  if (!ParseNumber(t, value)) {
    m_strDetail = refusedValue(column, path.section(QLatin1Char('/'), -1), t, QStringLiteral("不是有效的数字!"));
    return false;
  }
  // A number no test can hold in its column is refused here, naming the
  // element, before it is made a whole number or worked with.
  if (column) {
    const QString c = QString::fromLatin1(column);
    const QString why = valuebounds::Refusal(c.section(QLatin1Char('.'), 0, 0), c.section(QLatin1Char('.'), 1), *value);
    if (!why.isEmpty()) {
      m_strDetail = refusedValue(column, path.section(QLatin1Char('/'), -1), t, why + QStringLiteral("!"));
      return false;
    }
  }
  return true;
}

bool CInterfaceImporter::requiredNumber(const CInterfaceNode& node, const QString& path, QVariant* value,
                                        const char* column) {
  if (!number(node, path, value, column)) return false;
  if (value->isNull()) {
    const QString element = path.section(QLatin1Char('/'), -1);
    const QString caption = column ? captionOf(QString::fromLatin1(column).section(QLatin1Char('.'), 0, 0),
                                               QString::fromLatin1(column).section(QLatin1Char('.'), 1), element)
                                   : element;
    m_strDetail = (m_strWhose.isEmpty() ? QString() : m_strWhose + QStringLiteral("的")) +
                  (caption == element ? QStringLiteral("接口文件中缺少“%1”!").arg(element)
                                      : QStringLiteral("“%1”在接口文件中缺少(“%2”)!").arg(caption, element));
    return false;
  }
  return true;
}

QString CInterfaceImporter::refusedValue(const char* column, const QString& element, const QString& value,
                                         const QString& why) {
  const QString shown = value.size() > 40 ? value.left(40) + QStringLiteral("…") : value;
  QString caption = element;
  if (column) {
    const QString c = QString::fromLatin1(column);
    caption = captionOf(c.section(QLatin1Char('.'), 0, 0), c.section(QLatin1Char('.'), 1), element);
  }
  const QString whose = m_strWhose.isEmpty() ? QString() : m_strWhose + QStringLiteral("的");
  if (caption == element) return QStringLiteral("%1接口文件中“%2”的值“%3”%4").arg(whose, element, shown, why);
  return QStringLiteral("%1“%2”(接口文件中的“%3”)的值“%4”%5").arg(whose, caption, element, shown, why);
}

QString CInterfaceImporter::captionOf(const QString& table, const QString& column, const QString& element) {
  const QString key = table + QLatin1Char('.') + column;
  auto it = m_captions.constFind(key);
  if (it != m_captions.constEnd()) return it->isEmpty() ? element : *it;
  QString caption;
  // The dictionary of the configuration set read, else of the first set that
  // has the column; it is attached to the project connection while an import runs.
  CADORecordset rs(m_pProjectDb);
  if (rs.Open(QStringLiteral("select ZD_CAPTION from pedc.ZIDUAN where ZD_INTABLE = ? and ZD_FIELD = ? "
                             "order by PZBZ <> ?, PZBZ limit 1"),
              {table, column, m_nConfigSet}) &&
      !rs.IsEOF())
    caption = rs.GetFieldValue(0).toString().remove(QLatin1Char('\n')).remove(QLatin1Char('\r')).trimmed();
  m_captions.insert(key, caption);
  return caption.isEmpty() ? element : caption;
}

namespace {

// A stored or carried value as the pane shows it.
QString shownValue(const QVariant& v) {
  if (v.isNull() || !v.isValid()) return QStringLiteral("空");
  if (v.typeId() == QMetaType::Double) return text::shortestText(v.toDouble());
  return v.toString();
}

// Whether a carried value is the one stored: numbers by value (a text
// column may hold a number, a number column the file's text of one).
bool sameValue(const QVariant& stored, const QVariant& carried) {
  if (stored.isNull() || !stored.isValid()) return false;
  bool a = false, b = false;
  const double x = stored.toDouble(&a), y = carried.toDouble(&b);
  if (a && b) return x == y || std::fabs(x - y) <= 1e-9 * std::max(std::fabs(x), std::fabs(y));
  return stored.toString() == carried.toString();
}

}  // namespace

bool CInterfaceImporter::carryOnto(const QString& table, const QString& where, const QVariantList& params,
                                   const QVector<Carried>& values, const QString& what) {
  QStringList columns;
  for (const Carried& c : values) columns << c.column;
  CADORecordset rs(m_pProjectDb);
  if (!rs.Open(QStringLiteral("select rowid, %1 from %2 where %3").arg(columns.join(QStringLiteral(", ")), table, where),
               params)) {
    databaseFailed(m_pProjectDb);
    return false;
  }
  for (; !rs.IsEOF(); rs.MoveNext()) {
    QStringList set;
    QVariantList setValues;
    for (int i = 0; i < values.size(); ++i) {
      const Carried& c = values[i];
      if (c.value.isNull() || !c.value.isValid()) continue;  // no value in the file: the stored one stays
      const QVariant stored = rs.GetFieldValue(i + 1);
      if (sameValue(stored, c.value)) continue;
      set << c.column + QStringLiteral(" = ?");
      setValues << c.value;
      if (!stored.isNull() && stored.isValid())
        noteChange(QStringLiteral("%1%2 %3 → %4")
                       .arg(what, captionOf(table, c.column, c.element), shownValue(stored), shownValue(c.value)));
    }
    if (set.isEmpty()) continue;
    if (!exec(m_pProjectDb, QStringLiteral("update %1 set %2 where rowid = ?").arg(table, set.join(QStringLiteral(", "))),
              setValues + QVariantList{rs.GetFieldValue(0)}))
      return false;
  }
  return true;
}

void CInterfaceImporter::noteChange(const QString& text) {
  const QString specimen = m_strBorehole + QLatin1Char('-') + m_strSpecimen;
  if (!m_changes.contains(specimen)) m_changedSpecimens << specimen;
  m_changes[specimen] << text;
}

CADOCommand* CInterfaceImporter::prepared(CADODataBase* db, const QString& sql) {
  // The same few statements run once per row: each is prepared once per import.
  std::unique_ptr<CADOCommand>& command = m_commands[sql];
  if (!command) command = std::make_unique<CADOCommand>(db, sql);
  if (!command->IsValid()) {
    databaseFailed(command->GetLastError(), command->GetLastErrorCode());
    command.reset();
    return nullptr;
  }
  return command.get();
}

bool CInterfaceImporter::exec(CADOCommand* command, const QVariantList& params) {
  if (!command) return false;
  command->SetParameters(params);
  if (command->Execute()) return true;
  databaseFailed(command->GetLastError(), command->GetLastErrorCode());
  return false;
}

bool CInterfaceImporter::exec(CADODataBase* db, const QString& sql, const QVariantList& params) {
  return exec(prepared(db, sql), params);
}

int CInterfaceImporter::count(CADODataBase* db, const QString& sql, const QVariantList& params) {
  CADORecordset rs(db);
  if (!rs.Open(sql, params)) {
    databaseFailed(db);
    return -1;
  }
  return rs.GetRecordCount();
}

void CInterfaceImporter::databaseFailed(const QString& text, int code) {
  m_strDetail = text;
  if (CADODataBase::IsLockCode(code)) m_bLocked = true;
  if (CADODataBase::IsRefusalCode(code) && !CADODataBase::IsLockCode(code)) m_bDatabaseRefused = true;
}

void CInterfaceImporter::databaseFailed(const CADODataBase* db) { databaseFailed(db->GetLastError(), db->GetLastErrorCode()); }

void CInterfaceImporter::fail(const QString& stepMessage, bool undone) {
  QString text = stepMessage;
  if (m_bLocked) {
    // Another program's lock is no fault of the file: say so, not which data is "missing".
    QStringList names;
    for (const CADODataBase* db : {m_pProjectDb, m_pConfigDb})
      if (CADODataBase::IsLockedByOthers(db->GetPath())) names << QDir::toNativeSeparators(db->GetPath());
    if (names.isEmpty())
      for (const CADODataBase* db : {m_pProjectDb, m_pConfigDb}) names << QDir::toNativeSeparators(db->GetPath());
    text = kLocked.arg(names.join(QStringLiteral("、"))).arg(m_pProjectDb->GetBusyTimeout() / 1000.0);
  } else if (m_bDatabaseRefused) {
    // A full disk, a read-only or damaged database is no fault of the file either.
    text = kDiskFailed.arg(m_strDetail);
  } else if (!m_strDetail.isEmpty()) {
    text += QLatin1Char('\n') + m_strDetail;
  }
  text += QLatin1Char('\n') + (undone ? kNothingImported : kMaybeImported);
  m_boxes << text;
}

int CInterfaceImporter::ImportConsolidation() {
  return importBranch(QStringLiteral("固结试验信息"), interfaceimport::Consolidation);
}

int CInterfaceImporter::ImportDirectShear() {
  return importBranch(QStringLiteral("直剪试验信息"), interfaceimport::DirectShear);
}

int CInterfaceImporter::ImportTriaxial() {
  return importBranch(QStringLiteral("三轴试验信息"), interfaceimport::Triaxial);
}

int CInterfaceImporter::ImportConvertedDirectShear(const instrconv::Conversion& conversion) {
  return importConverted(conversion, &CInterfaceImporter::ImportDirectShear);
}

int CInterfaceImporter::ImportConvertedTriaxial(const instrconv::Conversion& conversion) {
  return importConverted(conversion, &CInterfaceImporter::ImportTriaxial);
}

int CInterfaceImporter::ImportConvertedConsolidation(const instrconv::Conversion& conversion) {
  return importConverted(conversion, &CInterfaceImporter::ImportConsolidation);
}

int CInterfaceImporter::importConverted(const instrconv::Conversion& conversion, int (CInterfaceImporter::*reader)()) {
  if (!conversion.ok()) {
    m_boxes << conversion.messages;
    return 0;
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("~TempOVJieKou.xml"));
  QString error;
  if (!folder.isValid() || !instrconv::saveDocument(conversion.doc, path, &error)) {
    // Writing the converted document is the converter's last step: its message.
    m_strDetail = folder.isValid() ? error : folder.errorString();
    fail(conversion.documentError.isEmpty() ? kFormat : conversion.documentError);
    return 0;
  }
  const QString chosen = m_strXmlPath;
  m_strXmlPath = path;
  const int result = (this->*reader)();
  m_strXmlPath = chosen;
  return result;
}

int CInterfaceImporter::importBranch(const QString& branch, interfaceimport::Test test) {
  m_strDetail.clear();
  m_bLocked = false;
  m_bDatabaseRefused = false;
  progress(QStringLiteral("正在读入版本信息..."));
  QFile file(m_strXmlPath);
  if (!file.open(QIODevice::ReadOnly)) {
    m_strDetail = file.errorString();
    fail(kFormat);
    return 0;
  }
  if (file.size() > kMaxFileSize) {
    m_strDetail = QStringLiteral("文件大小%1MB,超过了接口文件最大%2MB的限制.")
                      .arg(file.size() / (1024 * 1024))
                      .arg(kMaxFileSize / (1024 * 1024));
    fail(kFormat);
    return 0;
  }
  CInterfaceNode root;
  QString parseError;
  if (!ParseDocument(file.readAll(), &root, &parseError) || root.name != instrconv::kDocumentRoot) {
    m_strDetail = parseError == kFormat ? QString() : parseError;
    fail(kFormat);
    return 0;
  }
  if (GetNodeText(root, QStringLiteral("文件系统信息/版本")).isEmpty())
    m_boxes << QStringLiteral("接口文件中缺失版本信息,系统将按当前版本(%1)来处理接口信息!").arg(kProgramVersion);

  // A file without this test's data (another test's file given to this
  // command) imports nothing, and says what it holds instead.
  const QString projects = QStringLiteral("/单个工程信息");
  if (!root.Find(branch + projects)) {
    QStringList held;
    for (const QString& other : {QStringLiteral("固结试验信息"), QStringLiteral("直剪试验信息"), QStringLiteral("三轴试验信息")})
      if (other != branch && root.Find(other + projects)) held << other.chopped(2);
    m_boxes << (held.isEmpty() ? kNoTestData.arg(branch.chopped(2))
                               : kOtherTestData.arg(branch.chopped(2), held.join(QStringLiteral("、"))));
    return 0;
  }

  // One transaction over both files: the configuration database is attached
  // to the project connection, so the instruments and the test data are
  // committed together or not at all, also when the program is killed
  // half-way through the commit (SQLite's multi-file journal).
  if (!m_pProjectDb->Attach(m_pConfigDb->GetPath(), QLatin1String(kConfigSchema))) {
    databaseFailed(m_pProjectDb);
    fail(kFormat);
    return 0;
  }
  auto detach = [this] {
    m_commands.clear();  // no statement may stay open on the attached file
    m_pProjectDb->Detach(QLatin1String(kConfigSchema));
  };
  // The results resting on what the import stores are worked out in its
  // transaction; the pane names whose.
  storedresults::Recorder recomputed;
  CADOTransaction transaction(*m_pProjectDb);
  if (!transaction.IsOpen()) {
    databaseFailed(m_pProjectDb);
    detach();
    fail(kFormat);
    return 0;
  }
  auto abort = [this, &detach, &transaction](const QString& message) {
    m_commands.clear();
    transaction.Rollback();
    const bool undone = !transaction.IsJoined() && !m_pProjectDb->InTransaction();
    detach();
    if (!message.isEmpty() || m_bLocked) fail(message.isEmpty() ? kFormat : message, undone);
    return 0;
  };

  m_decided.clear();
  m_lastNumber.clear();
  m_stored.clear();
  m_captions.clear();
  m_changes.clear();
  m_changedSpecimens.clear();
  m_strWhose.clear();
  const QString runName =
      test == interfaceimport::Triaxial ? QStringLiteral("单台试验仪器") : QStringLiteral("单个试验仪器");
  for (const CInterfaceNode* project : root.FindAll(branch + QStringLiteral("/单个工程信息"))) {
    progress(QStringLiteral("正在读入工程基本配置信息..."));
    const int r = ReadProject(*project);
    if (r == -2) return abort(QString());
    if (r < 1) return abort(kProject);
    if (test == interfaceimport::Triaxial) progress(QStringLiteral("正在读入三轴试验仪器信息..."));
    const int instruments = test == interfaceimport::Consolidation ? ReadConsolidationInstruments(*project)
                            : test == interfaceimport::Triaxial    ? ReadTriaxialInstruments(*project)
                                                                   : ReadDirectShearInstruments(*project);
    if (!instruments) return abort(kInstruments);
    for (const CInterfaceNode* specimen : project->FindAll(QStringLiteral("单个试样信息"))) {
      progress(QStringLiteral("正在读入试样基本信息数据."));
      if (!ReadSpecimen(test, *specimen)) return abort(kSpecimen);
      for (const CInterfaceNode* method : specimen->FindAll(QStringLiteral("单种试验方法"))) {
        const QString methodText = GetNodeText(*method, QStringLiteral("试验方法"));
        const QString rate = GetNodeText(*method, QStringLiteral("剪切速率"));
        for (const CInterfaceNode* run : method->FindAll(runName)) {
          progress(QStringLiteral("正在读入试验数据..."));
          if (test == interfaceimport::Consolidation) {
            if (!ReadConsolidationParams(*run, methodText) || !TakeConsolidometerCalibration()) return abort(kParams);
            if (!ReadConsolidationRecords(*run)) return abort(kRecords);
          } else if (test == interfaceimport::Triaxial) {
            if (!ReadTriaxialParams(*run, methodText, rate)) return abort(kParams);
            if (!ReadTriaxialStages(*run, methodText)) return abort(kRecords);
          } else {
            QString box;
            if (!ReadDirectShearParams(*run, &box)) return abort(kParams);
            if (!ReadDirectShearRecords(*run, methodText, box)) return abort(kRecords);
          }
        }
      }
    }
  }

  m_commands.clear();
  if (!transaction.Commit()) {
    databaseFailed(m_pProjectDb);
    return abort(kFormat);
  }
  detach();
  for (const QString& specimen : m_changedSpecimens)
    m_pane << kChanged.arg(specimen, m_changes.value(specimen).join(QStringLiteral("; ")));
  if (!recomputed.Settled().isEmpty()) m_pane << kRecomputed.arg(recomputed.Names());
  return 1;
}

int CInterfaceImporter::ReadProject(const CInterfaceNode& project) {
  auto t = [&](const char* name) { return GetNodeText(project, QStringLiteral("基本信息/") + QString::fromUtf8(name)); };
  QString standard = t("执行标准编号");
  if (standard.isEmpty()) {
    static const char* const names[] = {"工勘标准", "铁路标准", "公路标准", "水利标准", "电力标准"};
    const int set = (m_nCurrentConfigSet >= 1 && m_nCurrentConfigSet <= 4) ? m_nCurrentConfigSet : 0;
    standard = QString::number(set);
    m_pane << QStringLiteral("接口文件中缺失执行标准信息,系统将按当前标准(%1)来处理接口信息!").arg(QString::fromUtf8(names[set]));
  }
  // The standard's leading digits name the configuration set.
  static const QRegularExpression lead(QStringLiteral("^\\s*(\\d{1,3})"));
  const QRegularExpressionMatch m = lead.match(standard);
  m_nConfigSet = m.hasMatch() ? m.captured(1).toInt() : 0;

  m_strProjectNumber = t("工程编号");
  if (m_strProjectNumber.isEmpty()) {
    m_pane << QStringLiteral("接口文件中没有工程编号信息,系统将把接口数据读入到当前工程(%1)中!").arg(m_strCurrentProject);
    if (m_strCurrentProject.isEmpty() || m_strCurrentProject == QLatin1String("-1")) {
      m_boxes << kNoProject;
      return -2;
    }
    m_strProjectNumber = m_strCurrentProject;
  }

  CADORecordset rs(m_pProjectDb);
  if (!rs.Open(QStringLiteral("select GCSY from GongCheng where GCBH = ?"), {m_strProjectNumber})) {
    databaseFailed(m_pProjectDb);
    return -1;
  }
  if (!rs.IsEOF()) {
    m_nProjectId = rs.GetFieldValue(0).toInt();
    return 1;
  }
  if (!exec(m_pProjectDb,
            QStringLiteral("insert into GongCheng(GCBH, GC_GCMC, GC_KCJD, GC_SYFZR, GC_GCFZR, GC_GCKSSJ, GC_GCJSSJ, "
                           "GC_SYDW, GC_GCBEIZ, GC_GCBZ) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {m_strProjectNumber, textValue(t("工程名称")), textValue(t("勘察阶段")), textValue(t("试验负责人")),
             textValue(t("工程负责人")), textValue(t("工程开始时间")), textValue(t("工程结束时间")),
             textValue(t("试验单位")), textValue(t("工程备注")), m_nConfigSet}))
    return -1;
  m_nProjectId = static_cast<int>(m_pProjectDb->GetLastInsertId());
  return 1;
}

int CInterfaceImporter::ReadSpecimen(interfaceimport::Test test, const CInterfaceNode& specimen) {
  auto t = [&](const char* name) { return GetNodeText(specimen, QStringLiteral("试样基本信息/") + QString::fromUtf8(name)); };
  m_strBorehole = t("钻孔编号");
  m_strSpecimen = t("试样编号");
  m_strLabNumber = t("试验室编号");
  m_strWhose = QStringLiteral("试样%1-%2").arg(m_strBorehole, m_strSpecimen);
  if (m_strBorehole.isEmpty() || m_strSpecimen.isEmpty()) {
    m_boxes << kSpecimenKeys;
    return 0;
  }
  CADORecordset rs(m_pProjectDb);
  const bool opened =
      m_nLocate == 0
          ? rs.Open(QStringLiteral("select ZKBH, SYBH from ShiYang where GCSY = ? and SNBH = ?"), {m_nProjectId, m_strLabNumber})
          : rs.Open(QStringLiteral("select ZKBH, SYBH from ShiYang where GCSY = ? and ZKBH = ? and SYBH = ?"),
                    {m_nProjectId, m_strBorehole, m_strSpecimen});
  if (!opened) {
    databaseFailed(m_pProjectDb);
    return 0;
  }
  if (rs.IsEOF()) {
    if (m_nLocate == 0 && !takeFreeSpecimenNumber()) return 0;
    const QString path = QStringLiteral("试样基本信息/");
    QVariant depth, length;
    if (!number(specimen, path + QStringLiteral("取样顶深m"), &depth, "ShiYang.SYSD") ||
        !number(specimen, path + QStringLiteral("取样长度m"), &length, "ShiYang.SY_SYHD"))
      return 0;
    if (depth.isNull()) depth = 0.0;
    const QString zkh = m_nLocate == 0 ? m_strLabNumber : m_strBorehole + m_strSpecimen;
    if (!exec(m_pProjectDb,
              QStringLiteral("insert into ShiYang(GCSY, ZKBH, SYBH, SYSD, SY_SYHD, SNBH, TCBH, SY_ZKLC, SY_SYLX, SY_YWDM, "
                             "SY_YTLM, SY_SYYS, SY_SYSHID, SY_SYMSD, SY_SYZT, SY_SYKHMS, SY_SYPH, SY_SYDW, ZKH) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {m_nProjectId, m_strBorehole, m_strSpecimen, depth, length, textValue(m_strLabNumber),
               textValue(t("土层编号")), textValue(t("钻孔里程")), textValue(t("试样类型")), textValue(t("野外定名")),
               textValue(t("岩土类名")), textValue(t("颜色")), textValue(t("湿度")), textValue(t("密实度")),
               textValue(t("状态")), textValue(t("开盒描述")), textValue(t("送样批号")), textValue(t("送样单位")),
               textValue(zkh)}))
      return 0;
  } else if (m_nLocate == 0) {
    m_strBorehole = rs.GetFieldValue(0).toString();
    m_strSpecimen = rs.GetFieldValue(1).toString();
  }
  m_strWhose = QStringLiteral("试样%1-%2").arg(m_strBorehole, m_strSpecimen);

  // The flag of the test (of the triaxial test: UU, CU, CD, as its forms) set.
  const auto ticked = [](labtest::LabTest test, int form = 0) {
    return labtest::Get(test).flags.at(form) + QStringLiteral(" = -1");
  };
  QString flags;
  switch (test) {
    case interfaceimport::Consolidation: flags = ticked(labtest::LabTest::Consolidation); break;
    case interfaceimport::DirectShear: flags = ticked(labtest::LabTest::DirectShear); break;
    case interfaceimport::Triaxial: {
      // A method other than UU and CU counts as CD, so the statement always names a flag.
      bool uu = false, cu = false, cd = false;
      for (const CInterfaceNode* method : specimen.FindAll(QStringLiteral("单种试验方法"))) {
        const QString m = GetNodeText(*method, QStringLiteral("试验方法"));
        if (m == QStringLiteral("不固结不排水")) uu = true;
        else if (m == QStringLiteral("固结不排水")) cu = true;
        else cd = true;
      }
      QStringList parts;
      if (uu) parts << ticked(labtest::LabTest::Triaxial, 0);
      if (cu) parts << ticked(labtest::LabTest::Triaxial, 1);
      if (cd || parts.isEmpty()) parts << ticked(labtest::LabTest::Triaxial, 2);
      flags = parts.join(QStringLiteral(", "));
      break;
    }
    default: return 0;
  }
  return exec(m_pProjectDb, QStringLiteral("update ShiYang set ") + flags + QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?"),
              {m_nProjectId, m_strBorehole, m_strSpecimen})
             ? 1
             : 0;
}

bool CInterfaceImporter::takeFreeSpecimenNumber() {
  CADORecordset rs(m_pProjectDb);
  if (!rs.Open(QStringLiteral("select SYBH, SNBH from ShiYang where GCSY = ? and ZKBH = ?"),
               {m_nProjectId, m_strBorehole})) {
    databaseFailed(m_pProjectDb);
    return false;
  }
  // Specimen numbers compare without case in the database.
  QSet<QString> taken;
  QString holder;
  bool clash = false;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString number = rs.GetFieldValue(0).toString();
    taken.insert(number.toLower());
    if (number.compare(m_strSpecimen, Qt::CaseInsensitive) == 0) {
      clash = true;
      holder = rs.GetFieldValue(1).toString();
    }
  }
  if (!clash) return true;
  bool whole = false;
  qint64 n = m_strSpecimen.toLongLong(&whole);
  // Whole numbers as a file's blocks give them; a giant one is no count of blocks.
  constexpr qint64 kLargestMovable = 999999999;
  if (!whole || n < 0 || n > kLargestMovable || QString::number(n) != m_strSpecimen) {
    m_strDetail = kNumberTaken.arg(m_strLabNumber, m_strBorehole, m_strSpecimen,
                                   holder.isEmpty() ? QStringLiteral("无") : holder);
    return false;
  }
  // Bounded: among the borehole's numbers at most taken.size() are in the way.
  do {
    ++n;
  } while (taken.contains(QString::number(n)));
  const QString proposed = m_strSpecimen;
  m_strSpecimen = QString::number(n);
  m_pane << kRenumbered.arg(m_strLabNumber, m_strBorehole, proposed, m_strSpecimen);
  return true;
}

int CInterfaceImporter::addInstrument(const CInterfaceNode& rec, const InstrumentTable& t, QString* number) {
  const QString keyNode = t.name + QStringLiteral("编号");
  *number = GetNodeText(rec, keyNode);
  m_strWhose = t.name + *number;
  if (number->isEmpty()) {
    m_strDetail = QStringLiteral("接口文件中缺少“%1”!").arg(keyNode);
    return -1;
  }
  const int n = count(m_pProjectDb, QStringLiteral("select 1 from pedc.%1 where PZBZ = ? and %2 = ?").arg(t.table, t.keyColumn),
                      {m_nConfigSet, *number});
  if (n < 0) return -1;
  if (n > 0) return 0;
  // The texts a new row takes from the record: column ending, node ending.
  static const std::pair<const char*, const char*> kTexts[] = {
      {"XH", "型号"}, {"GMRQ", "购买日期"}, {"SCCJ", "生产厂家"}, {"CCRQ", "出厂日期"}, {"BZ", "备注"}};
  QStringList columns = {QStringLiteral("PZBZ"), t.keyColumn};
  QVariantList values = {m_nConfigSet, *number};
  for (const auto& [column, node] : kTexts) {
    if (!t.withModel && std::strcmp(column, "XH") == 0) continue;
    columns << t.prefix + QLatin1String(column);
    values << textValue(GetNodeText(rec, t.name + QString::fromUtf8(node)));
  }
  columns << t.prefix + QStringLiteral("H");
  values << *number;
  const QString marks = QStringList(QList<QString>(columns.size(), QStringLiteral("?"))).join(QStringLiteral(", "));
  if (!exec(m_pProjectDb,
            QStringLiteral("insert into pedc.%1(%2) values (%3)").arg(t.table, columns.join(QStringLiteral(", ")), marks), values))
    return -1;
  return 1;
}

int CInterfaceImporter::ReadConsolidationInstruments(const CInterfaceNode& project) {
  static const InstrumentTable kTable = {QStringLiteral("固结仪"), QStringLiteral("GJYQ"), QStringLiteral("GJYQ_"),
                                         QStringLiteral("GJYQ_YQBH"), false};
  for (const CInterfaceNode* rec : project.FindAll(QStringLiteral("仪器信息/单条记录信息"))) {
    QString instrument;
    const int added = addInstrument(*rec, kTable, &instrument);
    if (added < 0) return 0;
    if (added == 0) continue;  // an instrument on file keeps its data and calibration
    for (const CInterfaceNode* cal : rec->FindAll(QStringLiteral("固结仪参数信息/单条记录信息"))) {
      QVariant pressure, deformation;
      if (!number(*cal, QStringLiteral("施加压力kPa"), &pressure, "GJYQ_JZBX.GJYQ_SJYL")) return 0;
      if (pressure.isNull()) continue;
      if (!number(*cal, QStringLiteral("仪器变形量mm"), &deformation, "GJYQ_JZBX.GJYQ_YQBXL")) return 0;
      if (!exec(m_pProjectDb,
                QStringLiteral("insert into pedc.GJYQ_JZBX(PZBZ, GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, GJYQ_H, GJYQ_V) "
                               "values (?, ?, ?, ?, ?, ?)"),
                {m_nConfigSet, instrument, pressure, deformation, instrument, pressure}))
        return 0;
    }
  }
  return 1;
}

int CInterfaceImporter::ReadConsolidationParams(const CInterfaceNode& run, const QString& method) {
  const CInterfaceNode* p = run.Find(QStringLiteral("试验参数信息"));
  if (!p) {
    m_strDetail = QStringLiteral("接口文件中缺少“试验参数信息”!");
    return 0;
  }
  auto t = [&](const char* name) { return textValue(GetNodeText(*p, QString::fromUtf8(name))); };
  // The numbers of the header: element, column of GuJie.
  static const std::pair<const char*, const char*> kNumbers[] = {
      {"试样初始高度mm", "GJ_SYGD"}, {"自重压力kPa", "GJ_CSYL"}, {"试样比重", "GJ_TLBZ"}, {"试验前孔隙比", "GJ_SYQKXB"},
      {"试验前密度", "GJ_MD"},       {"含水率", "GJ_HSL1"},      {"湿密度", "GJ_SMD"},    {"自重压力", "GJ_ZZYL"},
      {"试样高度", "GJ_SSGD1"},      {"孔隙比", "GJ_KXB"}};
  QVariant nums[10];
  for (int i = 0; i < 10; ++i) {
    const QByteArray column = QByteArray("GuJie.") + kNumbers[i].second;
    if (!number(*p, QString::fromUtf8(kNumbers[i].first), &nums[i], column.constData())) return 0;
  }
  const QVariant instrument = t("固结仪编号");

  const int n = count(m_pProjectDb, QStringLiteral("select 1 from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {m_nProjectId, m_strBorehole, m_strSpecimen});
  if (n < 0) return 0;
  m_bConsolidometerChosen = false;
  if (n == 0) {
    m_bConsolidometerChosen = !instrument.isNull();
    return exec(m_pProjectDb,
                QStringLiteral("insert into GuJie(GCSY, ZKBH, SYBH, GJ_YQBH, GJ_SYFF, GJ_HDH, GJ_SYDATE, GJ_SYFZR, GJ_JSFZR, "
                               "GJ_XHFZR, GJ_SYGD, GJ_CSYL, GJ_TLBZ, GJ_SYQKXB, GJ_MD, GJ_QTSD, GJ_TLBZ1, GJ_HSL1, GJ_SMD, "
                               "GJ_ZZYL, GJ_SSGD1, GJ_KXB) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {m_nProjectId, m_strBorehole, m_strSpecimen, instrument, textValue(method), t("环刀号"), t("试验日期"),
                 t("试验者"), t("计算者"), t("校核者"), nums[0], nums[1], nums[2], nums[3], nums[4], t("取土深度"),
                 t("土粒比重"), nums[5], nums[6], nums[7], nums[8], nums[9]})
               ? 1
               : 0;
  }
  if (!m_nUpdate) return 1;
  // Replace mode edits the summary row in place: what the file gives a value
  // for replaces the stored one; a value the file has none for (a converted
  // instrument file gives no H0 or e0) stays as stored, and so do the
  // results and curve points. A consolidometer the test has keeps its value
  // whatever the file names (the test took its calibration when it was
  // chosen); a test without one takes the file's.
  const int withInstrument =
      count(m_pProjectDb,
            QStringLiteral("select 1 from GuJie where GCSY = ? and ZKBH = ? and SYBH = ? and trim(ifnull(GJ_YQBH, '')) <> ''"),
            {m_nProjectId, m_strBorehole, m_strSpecimen});
  if (withInstrument < 0) return 0;
  m_bConsolidometerChosen = withInstrument == 0 && !instrument.isNull();
  QVector<Carried> values{{QStringLiteral("GJ_HDH"), t("环刀号"), QStringLiteral("环刀号")},
                          {QStringLiteral("GJ_SYFF"), textValue(method), QStringLiteral("试验方法")},
                          {QStringLiteral("GJ_SYDATE"), t("试验日期"), QStringLiteral("试验日期")},
                          {QStringLiteral("GJ_SYFZR"), t("试验者"), QStringLiteral("试验者")},
                          {QStringLiteral("GJ_JSFZR"), t("计算者"), QStringLiteral("计算者")},
                          {QStringLiteral("GJ_XHFZR"), t("校核者"), QStringLiteral("校核者")},
                          {QStringLiteral("GJ_QTSD"), t("取土深度"), QStringLiteral("取土深度")},
                          {QStringLiteral("GJ_TLBZ1"), t("土粒比重"), QStringLiteral("土粒比重")}};
  if (m_bConsolidometerChosen) values.append({QStringLiteral("GJ_YQBH"), instrument, QStringLiteral("固结仪编号")});
  for (int i = 0; i < 10; ++i)
    values.append({QLatin1String(kNumbers[i].second), nums[i], QString::fromUtf8(kNumbers[i].first)});
  return carryOnto(QStringLiteral("GuJie"), QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"),
                   {m_nProjectId, m_strBorehole, m_strSpecimen}, values)
             ? 1
             : 0;
}

int CInterfaceImporter::TakeConsolidometerCalibration() {
  // The test takes its consolidometer's calibration as the configuration
  // holds it once the file's instruments are in, as a choice in the form
  // does: its steps rest on it and not on the table as it stands later. A
  // consolidometer the test had before the file keeps the calibration it
  // took; one that took none yet takes it now.
  static const char* const kList =
      "(select group_concat(printf('%.5f', %1), ',') from (select %1 from pedc.GJYQ_JZBX "
      "where PZBZ = ? and GJYQ_YQBH = trim(GuJie.GJ_YQBH) order by GJYQ_SJYL))";
  return exec(m_pProjectDb,
              QStringLiteral("update GuJie set GJ_YQJZYL = %1, GJ_YQJZBX = %2 where GCSY = ? and ZKBH = ? and SYBH = ?%3")
                  .arg(QString::fromLatin1(kList).arg(QStringLiteral("GJYQ_SJYL")),
                       QString::fromLatin1(kList).arg(QStringLiteral("GJYQ_YQBXL")),
                       m_bConsolidometerChosen ? QString() : QStringLiteral(" and GJ_YQJZBX is null")),
              {m_nConfigSet, m_nConfigSet, m_nProjectId, m_strBorehole, m_strSpecimen})
             ? 1
             : 0;
}

int CInterfaceImporter::ReadConsolidationRecords(const CInterfaceNode& run) {
  const QVariantList key{m_nProjectId, m_strBorehole, m_strSpecimen};
  const QString where = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");
  auto twoDecimals = [](const QVariant& v) { return QVariant(std::round(v.toDouble() * 100.0) / 100.0); };
  // The stored rows of the specimen, when replace mode lands the file's on them.
  auto landing = [&](const QString& sql, QVector<LandingRow>* out) {
    CADORecordset rs(m_pProjectDb);
    if (!rs.Open(sql, key)) {
      databaseFailed(m_pProjectDb);
      return false;
    }
    for (; !rs.IsEOF(); rs.MoveNext())
      out->append({rs.GetFieldValue(0).toLongLong(), rs.GetFieldValue(1).toDouble(), rs.GetFieldValue(2).toLongLong()});
    return true;
  };
  const auto same = [](double a, double b) { return std::fabs(a - b) < 0.001; };

  if (run.Find(QStringLiteral("试验具体数据"))) {
    const int n = count(m_pProjectDb, QStringLiteral("select 1 from GuJieRec1") + where, key);
    if (n < 0) return 0;
    // Replace mode: a step of the file lands on the stored step of its
    // pressure (the k-th of a pressure on the k-th, as a rebound or the quick
    // method's last step repeats one), taking what the file gives for it;
    // what the file does not carry (a step it lacks, a value typed into a
    // step it has) stays.
    QVector<LandingRow> stored;
    if (n > 0 && m_nUpdate &&
        !landing(QStringLiteral("select rowid, GJ_JYYL, GJ_JZXH from GuJieRec1") + where +
                     QStringLiteral(" order by GJ_JZXH, rowid"),
                 &stored))
      return 0;
    if (n == 0 || m_nUpdate) {
      for (const CInterfaceNode* rec : run.FindAll(QStringLiteral("试验具体数据/单条记录信息"))) {
        QVariant step, pressure, deformation, rebound, included;
        if (!requiredNumber(*rec, QStringLiteral("加压顺序号"), &step, "GuJieRec1.GJ_JZXH") ||
            !requiredNumber(*rec, QStringLiteral("压力kPa"), &pressure, "GuJieRec1.GJ_JYYL") ||
            !number(*rec, QStringLiteral("变形量mm"), &deformation, "GuJieRec1.GJ_SYZBXL") ||
            !number(*rec, QStringLiteral("是否回弹"), &rebound, "GuJieRec1.GJ_SFHT") ||
            !number(*rec, QStringLiteral("是否参与"), &included, "GuJieRec1.GJ_SFCY"))
          return 0;
        const QVariant stepNumber = static_cast<qint64>(std::trunc(step.toDouble()));
        const QVariant p = twoDecimals(pressure);
        const QVariant duration = textValue(GetNodeText(*rec, QStringLiteral("加压历时Min")));
        auto hit = std::find_if(stored.begin(), stored.end(),
                                [&](const LandingRow& r) { return !r.taken && same(r.pressure, p.toDouble()); });
        if (hit != stored.end()) {
          hit->taken = true;
          if (!carryOnto(QStringLiteral("GuJieRec1"), QStringLiteral("rowid = ?"), {hit->rowid},
                         {{QStringLiteral("GJ_JZXH"), stepNumber, QStringLiteral("加压顺序号")},
                          {QStringLiteral("GJ_JYLS"), duration, QStringLiteral("加压历时Min")},
                          {QStringLiteral("GJ_SYZBXL"), deformation, QStringLiteral("变形量mm")},
                          {QStringLiteral("GJ_SFHT"), rebound, QStringLiteral("是否回弹")},
                          {QStringLiteral("GJ_SFCY"), included, QStringLiteral("是否参与")}},
                         QStringLiteral("压力%1kPa的").arg(text::shortestText(p.toDouble()))))
            return 0;
          continue;
        }
        if (!exec(m_pProjectDb,
                  QStringLiteral("insert into GuJieRec1(GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_JYLS, GJ_SYZBXL, GJ_SFHT, "
                                 "GJ_SFCY) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  key + QVariantList{stepNumber, p, duration, deformation, rebound, included}))
          return 0;
      }
    }
  }

  if (run.Find(QStringLiteral("沉降速率试验信息"))) {
    const int n = count(m_pProjectDb, QStringLiteral("select 1 from GuJieXSRec") + where, key);
    if (n < 0) return 0;
    if (n > 0 && !m_nUpdate) return 1;
    // Replace mode: a reading lands on the stored one of its step and
    // number; readings the file does not carry stay.
    QVector<LandingRow> stored;
    if (n > 0 && !landing(QStringLiteral("select rowid, GJ_GJYL, GJ_GJSJXH from GuJieXSRec") + where +
                              QStringLiteral(" order by GJ_GJYL, GJ_GJSJXH, rowid"),
                          &stored))
      return 0;
    for (const CInterfaceNode* stage : run.FindAll(QStringLiteral("沉降速率试验信息/单级荷载信息"))) {
      QVariant load;
      if (!requiredNumber(*stage, QStringLiteral("加压荷载kPa"), &load, "GuJieXSRec.GJ_GJYL")) return 0;
      const QVariant p = twoDecimals(load);
      for (const CInterfaceNode* rec : stage->FindAll(QStringLiteral("单条记录信息"))) {
        QVariant index, reading;
        if (!requiredNumber(*rec, QStringLiteral("序号"), &index, "GuJieXSRec.GJ_GJSJXH") ||
            !number(*rec, QStringLiteral("变形读数mm"), &reading, "GuJieXSRec.GJ_BXDS"))
          return 0;
        const qint64 readingNumber = static_cast<qint64>(std::trunc(index.toDouble()));
        const QVariant time = textValue(GetNodeText(*rec, QStringLiteral("加压时间Min")));
        auto hit = std::find_if(stored.begin(), stored.end(), [&](const LandingRow& r) {
          return !r.taken && r.number == readingNumber && same(r.pressure, p.toDouble());
        });
        if (hit != stored.end()) {
          hit->taken = true;
          if (!carryOnto(QStringLiteral("GuJieXSRec"), QStringLiteral("rowid = ?"), {hit->rowid},
                         {{QStringLiteral("GJ_JGSJ"), time, QStringLiteral("加压时间Min")},
                          {QStringLiteral("GJ_BXDS"), reading, QStringLiteral("变形读数mm")}},
                         QStringLiteral("压力%1kPa第%2个读数的").arg(text::shortestText(p.toDouble())).arg(readingNumber)))
            return 0;
          continue;
        }
        if (!exec(m_pProjectDb,
                  QStringLiteral("insert into GuJieXSRec(GCSY, ZKBH, SYBH, GJ_GJSJXH, GJ_GJYL, GJ_JGSJ, GJ_BXDS) "
                                 "values (?, ?, ?, ?, ?, ?, ?)"),
                  key + QVariantList{readingNumber, p, time, reading}))
          return 0;
      }
    }
  }
  return 1;
}

// ---------------------------------------------------------------- rows of one import

QString CInterfaceImporter::specimenKey(const QString& table, const QString& method) const {
  // Borehole and specimen numbers compare without case in the database.
  return QStringList{table, QString::number(m_nProjectId), m_strBorehole.toLower(), m_strSpecimen.toLower(), method}.join(
      QChar(0x1f));
}

int CInterfaceImporter::existedBefore(const QString& table) {
  const QString key = specimenKey(QStringLiteral("existed:") + table);
  auto it = m_decided.constFind(key);
  if (it != m_decided.constEnd()) return *it;
  const int n = count(m_pProjectDb, QStringLiteral("select 1 from ") + table + QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {m_nProjectId, m_strBorehole, m_strSpecimen});
  if (n < 0) return -1;
  m_decided.insert(key, n > 0 ? 1 : 0);
  return n > 0 ? 1 : 0;
}

int CInterfaceImporter::writesRows(const QString& table, const QString& methodColumn, const QString& method) {
  const QString key = specimenKey(table, method);
  auto it = m_decided.constFind(key);
  if (it != m_decided.constEnd()) return *it;
  QString where = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");
  QVariantList params{m_nProjectId, m_strBorehole, m_strSpecimen};
  if (!methodColumn.isEmpty()) {
    where += QStringLiteral(" and ") + methodColumn + QStringLiteral(" = ?");
    params << method;
  }
  const int n = count(m_pProjectDb, QStringLiteral("select 1 from ") + table + where, params);
  if (n < 0) return -1;
  int write = 1;
  if (n > 0) {
    if (!m_nUpdate) write = 0;
    else if (!exec(m_pProjectDb, QStringLiteral("delete from ") + table + where, params)) return -1;
  }
  m_decided.insert(key, write);
  return write;
}

QVector<CInterfaceImporter::LandingRow>* CInterfaceImporter::storedRows(const QString& table, const QString& pressureColumn,
                                                                        const QString& numberColumn,
                                                                        const QString& methodColumn, const QString& method) {
  const QString key = specimenKey(QStringLiteral("stored:") + table, method);
  auto it = m_stored.find(key);
  if (it != m_stored.end()) return &*it;
  QString sql = QStringLiteral("select rowid, %1, %2 from %3 where GCSY = ? and ZKBH = ? and SYBH = ?")
                    .arg(pressureColumn, numberColumn, table);
  QVariantList params{m_nProjectId, m_strBorehole, m_strSpecimen};
  if (!methodColumn.isEmpty()) {
    sql += QStringLiteral(" and ") + methodColumn + QStringLiteral(" = ?");
    params << method;
  }
  CADORecordset rs(m_pProjectDb);
  if (!rs.Open(sql + QStringLiteral(" order by rowid"), params)) {
    databaseFailed(m_pProjectDb);
    return nullptr;
  }
  QVector<LandingRow> rows;
  for (; !rs.IsEOF(); rs.MoveNext())
    rows.append({rs.GetFieldValue(0).toLongLong(), rs.GetFieldValue(1).toDouble(), rs.GetFieldValue(2).toLongLong()});
  return &*m_stored.insert(key, rows);
}

int CInterfaceImporter::numberOffset(const QString& rowsKey, const QVector<qint64>& numbers) {
  const qint64 last = m_lastNumber.value(rowsKey, 0);
  qint64 offset = 0;
  if (m_lastNumber.contains(rowsKey))
    for (qint64 n : numbers)
      if (n <= last) {
        offset = last;
        break;
      }
  qint64 top = last;
  for (qint64 n : numbers) top = std::max(top, n + offset);
  m_lastNumber.insert(rowsKey, top);
  return static_cast<int>(offset);
}

// ---------------------------------------------------------------- direct shear

int CInterfaceImporter::ReadDirectShearInstruments(const CInterfaceNode& project) {
  static const InstrumentTable kTable = {QStringLiteral("直剪仪"), QStringLiteral("ZJYQ"), QStringLiteral("ZJY_"), QStringLiteral("ZJY_BH"),
                                         true};
  for (const CInterfaceNode* rec : project.FindAll(QStringLiteral("仪器信息/单条记录信息"))) {
    QString box;
    const int added = addInstrument(*rec, kTable, &box);
    if (added < 0) return 0;
    if (added == 0) continue;  // a shear box on file keeps its data and coefficients
    for (const CInterfaceNode* cal : rec->FindAll(QStringLiteral("直剪仪参数信息/单条记录信息"))) {
      QVariant pressure, coefficient;
      if (!number(*cal, QStringLiteral("压力kPa"), &pressure, "ZJYQ_XS.ZJY_YL") ||
          !number(*cal, QStringLiteral("量力环系数"), &coefficient, "ZJYQ_XS.ZJY_LDXS"))
        return 0;
      // An empty record (converters write one as a placeholder) is no calibration.
      if (pressure.isNull() && coefficient.isNull()) continue;
      if (pressure.isNull()) pressure = 0.0;
      if (!exec(m_pProjectDb,
                QStringLiteral("insert into pedc.ZJYQ_XS(PZBZ, ZJY_BH, ZJY_YL, ZJY_LDXS, ZJY_H) values (?, ?, ?, ?, ?)"),
                {m_nConfigSet, box, pressure, coefficient, box}))
        return 0;
    }
  }
  return 1;
}

int CInterfaceImporter::ReadDirectShearParams(const CInterfaceNode& run, QString* box) {
  const CInterfaceNode* p = run.Find(QStringLiteral("试验参数信息"));
  if (!p) {
    m_strDetail = QStringLiteral("接口文件中缺少“试验参数信息”!");
    return 0;
  }
  *box = GetNodeText(*p, QStringLiteral("直剪仪编号"));
  if (box->isEmpty()) {
    m_strDetail = QStringLiteral("接口文件中缺少“直剪仪编号”!");
    return 0;
  }
  auto t = [&](const char* name) { return textValue(GetNodeText(*p, QString::fromUtf8(name))); };
  const QVariantList key{m_nProjectId, m_strBorehole, m_strSpecimen};
  const int before = existedBefore(QStringLiteral("ZhiJian"));
  const int now = count(m_pProjectDb, QStringLiteral("select 1 from ZhiJian where GCSY = ? and ZKBH = ? and SYBH = ?"), key);
  if (before < 0 || now < 0) return 0;
  if (now == 0)
    return exec(m_pProjectDb,
                QStringLiteral("insert into ZhiJian(GCSY, ZKBH, SYBH, ZJ_SYDATE, ZJ_SYFZR, ZJ_JSFZR, ZJ_XHFZR) "
                            "values (?, ?, ?, ?, ?, ?, ?)"),
                key + QVariantList{t("试验日期"), t("试验者"), t("计算者"), t("校核者")})
               ? 1
               : 0;
  if (before && !m_nUpdate) return 1;
  // The summary row is edited in place: the other methods' results stay,
  // and so does a date or staff the file has none for.
  // In keep mode the row is this import's own (the specimen had none): the
  // first run's date and staff stand, a later run only fills what is empty.
  if (m_nUpdate)
    return carryOnto(QStringLiteral("ZhiJian"), QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"), key,
                     {{QStringLiteral("ZJ_SYDATE"), t("试验日期"), QStringLiteral("试验日期")},
                      {QStringLiteral("ZJ_SYFZR"), t("试验者"), QStringLiteral("试验者")},
                      {QStringLiteral("ZJ_JSFZR"), t("计算者"), QStringLiteral("计算者")},
                      {QStringLiteral("ZJ_XHFZR"), t("校核者"), QStringLiteral("校核者")}})
               ? 1
               : 0;
  const QString sql = QStringLiteral(
      "update ZhiJian set ZJ_SYDATE = coalesce(ZJ_SYDATE, ?), "
      "ZJ_SYFZR = coalesce(ZJ_SYFZR, ?), ZJ_JSFZR = coalesce(ZJ_JSFZR, ?), "
      "ZJ_XHFZR = coalesce(ZJ_XHFZR, ?) where GCSY = ? and ZKBH = ? and SYBH = ?");
  return exec(m_pProjectDb, sql, QVariantList{t("试验日期"), t("试验者"), t("计算者"), t("校核者")} + key) ? 1 : 0;
}

int CInterfaceImporter::ReadDirectShearRecords(const CInterfaceNode& run, const QString& method, const QString& box) {
  if (method.isEmpty()) {
    m_strDetail = QStringLiteral("接口文件中缺少“试验方法”!");
    return 0;
  }
  struct Row {
    qint64 number;
    QVariant pressure, area, reading, strength, included;
  };
  QVector<Row> rows;
  QVector<qint64> numbers;
  for (const CInterfaceNode* rec : run.FindAll(QStringLiteral("试验具体数据/单条记录信息"))) {
    Row r;
    QVariant n;
    if (!requiredNumber(*rec, QStringLiteral("试验序号"), &n, "ZhiJianRec.ZJ_SYXH") ||
        !requiredNumber(*rec, QStringLiteral("垂直压力kPa"), &r.pressure, "ZhiJianRec.ZJ_CZYL") ||
        !number(*rec, QStringLiteral("试样面积cm2"), &r.area, "ZhiJianRec.ZJ_SYMJ") ||
        !number(*rec, QStringLiteral("量力环读数"), &r.reading, "ZhiJianRec.ZJ_LLHDS") ||
        !number(*rec, QStringLiteral("抗剪强度kPa"), &r.strength, "ZhiJianRec.ZJ_JYL") ||
        !number(*rec, QStringLiteral("是否参与"), &r.included, "ZhiJianRec.ZJ_SYCY"))
      return 0;
    r.number = static_cast<qint64>(std::trunc(n.toDouble()));
    rows << r;
    numbers << r.number;
  }
  // Every number is checked, also of rows that keep mode drops. Replace
  // mode lands the records on the method's stored ones by their number.
  const int write = m_nUpdate ? 1 : writesRows(QStringLiteral("ZhiJianRec"), QStringLiteral("ZJ_SYFF"), method);
  if (write < 0) return 0;
  if (!write) return 1;
  QVector<LandingRow>* stored = storedRows(QStringLiteral("ZhiJianRec"), QStringLiteral("ZJ_CZYL"), QStringLiteral("ZJ_SYXH"),
                                           QStringLiteral("ZJ_SYFF"), method);
  if (!stored) return 0;
  const int offset = numberOffset(specimenKey(QStringLiteral("ZhiJianRec"), method), numbers);
  // The records take the coefficient of their box (its row of the lowest
  // pressure) as the configuration holds it once the file's boxes are in, as
  // a choice in the form does: their stresses rest on it and not on the
  // table as it stands later.
  QVariant coefficient, unitFlag;
  {
    CADORecordset rs(m_pProjectDb);
    if (!rs.Open(QStringLiteral("select ZJY_LDXS, ZJY_LDXSDW from pedc.ZJYQ_XS where PZBZ = ? and ZJY_BH = ? "
                                "order by ZJY_YL, rowid limit 1"),
                 {m_nConfigSet, box.trimmed()})) {
      databaseFailed(m_pProjectDb);
      return 0;
    }
    if (!rs.IsEOF() && rs.GetDouble(QStringLiteral("ZJY_LDXS"), 0.0) >= 1e-6) {
      coefficient = rs.GetDouble(QStringLiteral("ZJY_LDXS"), 0.0);
      unitFlag = rs.GetInt(QStringLiteral("ZJY_LDXSDW"), 0);
    }
  }
  for (const Row& r : rows) {
    auto hit = std::find_if(stored->begin(), stored->end(),
                            [&](const LandingRow& s) { return !s.taken && s.number == r.number + offset; });
    if (hit != stored->end()) {
      hit->taken = true;
      if (!carryOnto(QStringLiteral("ZhiJianRec"), QStringLiteral("rowid = ?"), {hit->rowid},
                     {{QStringLiteral("ZJ_YQBH"), box, QStringLiteral("直剪仪编号")},
                      {QStringLiteral("ZJ_CZYL"), r.pressure, QStringLiteral("垂直压力kPa")},
                      {QStringLiteral("ZJ_SYMJ"), r.area, QStringLiteral("试样面积cm2")},
                      {QStringLiteral("ZJ_LLHDS"), r.reading, QStringLiteral("量力环读数")},
                      {QStringLiteral("ZJ_JYL"), r.strength, QStringLiteral("抗剪强度kPa")},
                      {QStringLiteral("ZJ_SYCY"), r.included, QStringLiteral("是否参与")},
                      {QStringLiteral("ZJ_LDXS"), coefficient, QStringLiteral("测力计系数")},
                      {QStringLiteral("ZJ_LDXSDW"), unitFlag, QStringLiteral("系数单位")}},
                     QStringLiteral("%1第%2个记录的").arg(method).arg(r.number + offset)))
        return 0;
      continue;
    }
    if (!exec(m_pProjectDb,
              QStringLiteral("insert into ZhiJianRec(GCSY, ZKBH, SYBH, ZJ_SYXH, ZJ_YQBH, ZJ_SYFF, ZJ_CZYL, ZJ_SYMJ, ZJ_LLHDS, "
                             "ZJ_JYL, ZJ_SYCY, ZJ_LDXS, ZJ_LDXSDW) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
              {m_nProjectId, m_strBorehole, m_strSpecimen, r.number + offset, box, method, r.pressure, r.area, r.reading,
               r.strength, r.included.isNull() ? QVariant(-1) : r.included,  // takes part, as a typed one does
               coefficient, unitFlag}))
      return 0;
  }

  // The strength line of the method through every record of it that takes
  // part (those of earlier runs of this import too).
  CADORecordset rs(m_pProjectDb);
  if (!rs.Open(QStringLiteral("select ZJ_CZYL, ZJ_JYL from ZhiJianRec where GCSY = ? and ZKBH = ? and SYBH = ? and "
                              "ZJ_SYFF = ? and ZJ_SYCY = -1"),
               {m_nProjectId, m_strBorehole, m_strSpecimen, method})) {
    databaseFailed(m_pProjectDb);
    return 0;
  }
  QVector<QPointF> points;
  for (int i = 0; i < rs.GetRecordCount(); ++i)
    points << QPointF(rs.GetValueAt(i, 0).toDouble(), rs.GetValueAt(i, 1).toDouble());
  QVariant angle, cohesion;
  if (const std::optional<DirectShearFit> fit = FitDirectShear(points)) {
    angle = fit->angle;
    if (fit->cohesion) cohesion = *fit->cohesion;
  }
  const shearcalc::Method* m = shearcalc::methodByText(method);
  if (!m) m = shearcalc::methodByIndex(2);  // any other text is consolidated quick shear
  // The stored line was drawn through the replaced records: the form draws it anew.
  return exec(m_pProjectDb,
              QStringLiteral("update ZhiJian set %1 = ?, %2 = ?, %3 = null, %4 = null where GCSY = ? and ZKBH = ? and SYBH = ?")
                  .arg(QLatin1String(m->angleColumn), QLatin1String(m->cohesionColumn), QLatin1String(m->xColumn),
                       QLatin1String(m->yColumn)),
              {angle, cohesion, m_nProjectId, m_strBorehole, m_strSpecimen})
             ? 1
             : 0;
}

std::optional<DirectShearFit> CInterfaceImporter::FitDirectShear(const QVector<QPointF>& points) {
  const std::optional<lsq::Line> line = lsq::FitLine(points);
  if (!line) return std::nullopt;
  auto oneDecimal = [](double v) { return std::round(v * 10.0) / 10.0; };
  DirectShearFit fit;
  // atan keeps the angle within (-90°, 90°): a falling line gives a negative angle.
  fit.angle = oneDecimal(std::atan(static_cast<double>(line->slope)) * 180.0 / text::kPi);
  if (line->intercept > 0.0f) fit.cohesion = oneDecimal(line->intercept);
  return fit;
}

// ---------------------------------------------------------------- triaxial

namespace {

enum class Triaxial { UU, CU, CD };

Triaxial triaxialMethod(const QString& text) {
  if (text == QStringLiteral("不固结不排水")) return Triaxial::UU;
  if (text == QStringLiteral("固结不排水")) return Triaxial::CU;
  return Triaxial::CD;  // any other text, as the specimen flags count it
}

// Six decimals, as the forms show and store computed values.
QVariant sixDecimals(double v) { return std::round(v * 1e6) / 1e6; }

}  // namespace

int CInterfaceImporter::ReadTriaxialInstruments(const CInterfaceNode& project) {
  static const InstrumentTable kTable = {QStringLiteral("三轴仪"), QStringLiteral("SZYQ"), QStringLiteral("SZY_"), QStringLiteral("SZY_BH"),
                                         true};
  for (const CInterfaceNode* rec : project.FindAll(QStringLiteral("仪器信息/单条记录信息"))) {
    QString apparatus;
    const int added = addInstrument(*rec, kTable, &apparatus);
    if (added < 0) return 0;
    if (added == 0) continue;  // an apparatus on file keeps its data and coefficient
    // The table keeps one ring coefficient per apparatus: the first one given.
    QVariant coefficient;
    for (const CInterfaceNode* cal : rec->FindAll(QStringLiteral("三轴仪参数信息/单条记录信息"))) {
      if (!number(*cal, QStringLiteral("钢环系数"), &coefficient, "SZYQ_CS.SZY_GHXS")) return 0;
      if (!coefficient.isNull()) break;
    }
    // The triaxial forms offer the apparatus of that table only, so a new
    // apparatus gets its row even without a coefficient (a row left behind by
    // a removed apparatus keeps its own).
    const int rings = count(m_pProjectDb, QStringLiteral("select 1 from pedc.SZYQ_CS where PZBZ = ? and SZY_BH = ?"), {m_nConfigSet, apparatus});
    if (rings < 0) return 0;
    if (rings == 0 && !exec(m_pProjectDb, QStringLiteral("insert into pedc.SZYQ_CS(PZBZ, SZY_BH, SZY_GHXS) values (?, ?, ?)"),
                            {m_nConfigSet, apparatus, coefficient}))
      return 0;
  }
  return 1;
}

int CInterfaceImporter::ReadTriaxialParams(const CInterfaceNode& run, const QString& method, const QString& rate) {
  const CInterfaceNode* p = run.Find(QStringLiteral("试验参数信息"));
  if (!p) {
    m_strDetail = QStringLiteral("接口文件中缺少“试验参数信息”!");
    return 0;
  }
  if (method.isEmpty()) {
    m_strDetail = QStringLiteral("接口文件中缺少“试验方法”!");
    return 0;
  }
  QVariant rateValue;
  if (!ParseNumber(rate, &rateValue)) {
    m_strDetail = refusedValue("SanZouRec.SZ_JQSL", QStringLiteral("剪切速率"), rate, QStringLiteral("不是有效的数字!"));
    return 0;
  }
  auto t = [&](const char* name) { return textValue(GetNodeText(*p, QString::fromUtf8(name))); };
  const QVariantList key{m_nProjectId, m_strBorehole, m_strSpecimen};
  const Triaxial kind = triaxialMethod(method);
  const QString column = kind == Triaxial::UU   ? QStringLiteral("SZ_NGJNPS_SZY")
                         : kind == Triaxial::CU ? QStringLiteral("SZ_GJNPS_SZY")
                                                : QStringLiteral("SZ_GJPS_SZY");
  const QVariantList values{t("三轴仪编号"), t("试验日期"), t("试验者"), t("计算者"), t("校核者")};

  // One results row per specimen for all three methods: edited in place, so
  // the other methods' apparatus and results stay. Its date and staff are
  // shared: the first element of this import that writes the row sets them,
  // a later one (another method) only fills those still empty.
  const int before = existedBefore(QStringLiteral("SanZhou"));
  const int now = count(m_pProjectDb, QStringLiteral("select 1 from SanZhou where GCSY = ? and ZKBH = ? and SYBH = ?"), key);
  if (before < 0 || now < 0) return 0;
  const QString sharedKey = specimenKey(QStringLiteral("written:SanZhou"));
  if (now == 0) {
    if (!exec(m_pProjectDb,
              QStringLiteral("insert into SanZhou(GCSY, ZKBH, SYBH, %1, SZ_SYDATE, SZ_SYFZR, SZ_JSFZR, SZ_XHFZR) "
                             "values (?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(column),
              key + values))
      return 0;
    m_decided.insert(sharedKey, 1);
  } else if (!before || m_nUpdate) {
    // What the file has no value for stays as stored.
    if (m_decided.contains(sharedKey)) {
      if (!exec(m_pProjectDb,
                QStringLiteral("update SanZhou set %1 = coalesce(?, %1), SZ_SYDATE = coalesce(SZ_SYDATE, ?), "
                               "SZ_SYFZR = coalesce(SZ_SYFZR, ?), SZ_JSFZR = coalesce(SZ_JSFZR, ?), "
                               "SZ_XHFZR = coalesce(SZ_XHFZR, ?) where GCSY = ? and ZKBH = ? and SYBH = ?")
                    .arg(column),
                values + key))
        return 0;
    } else if (!carryOnto(QStringLiteral("SanZhou"), QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ?"), key,
                          {{column, values[0], QStringLiteral("三轴仪编号")},
                           {QStringLiteral("SZ_SYDATE"), values[1], QStringLiteral("试验日期")},
                           {QStringLiteral("SZ_SYFZR"), values[2], QStringLiteral("试验者")},
                           {QStringLiteral("SZ_JSFZR"), values[3], QStringLiteral("计算者")},
                           {QStringLiteral("SZ_XHFZR"), values[4], QStringLiteral("校核者")}})) {
      return 0;
    }
    m_decided.insert(sharedKey, 1);
  }

  const int write = writesRows(QStringLiteral("SanZouRec"), QStringLiteral("SZ_SYFF"), method);
  if (write < 0) return 0;
  if (!write) return 1;
  const int rec = count(m_pProjectDb, QStringLiteral("select 1 from SanZouRec where GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ?"),
                        key + QVariantList{method});
  if (rec < 0) return 0;
  if (rec == 0)
    return exec(m_pProjectDb, QStringLiteral("insert into SanZouRec(GCSY, ZKBH, SYBH, SZ_SYFF, SZ_JQSL) values (?, ?, ?, ?, ?)"),
                key + QVariantList{method, rateValue})
               ? 1
               : 0;
  return carryOnto(QStringLiteral("SanZouRec"), QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ?"),
                   key + QVariantList{method}, {{QStringLiteral("SZ_JQSL"), rateValue, QStringLiteral("剪切速率")}},
                   method + QStringLiteral("的"))
             ? 1
             : 0;
}

int CInterfaceImporter::ReadTriaxialStages(const CInterfaceNode& run, const QString& method) {
  const Triaxial kind = triaxialMethod(method);
  const QVariantList key{m_nProjectId, m_strBorehole, m_strSpecimen};
  const int settings = writesRows(QStringLiteral("SanZouRec"), QStringLiteral("SZ_SYFF"), method);
  if (settings < 0) return 0;
  QVariant lastRing;

  for (const CInterfaceNode* stage : run.FindAll(QStringLiteral("试验具体信息/单级围压记录"))) {
    QVariant sigma3, back, ring, drained, settlement, height, diameter, density, moisture;
    if (!requiredNumber(*stage, QStringLiteral("围压kPa"), &sigma3, "SanZouMiDu.SZ_MD_WY") ||
        !number(*stage, QStringLiteral("反压kPa"), &back, "SanZouFyl.SZ_FYL_FYL") ||
        !number(*stage, QStringLiteral("钢环系数0.01mm"), &ring, "SanZouRec.SZ_GHXS") ||
        !number(*stage, QStringLiteral("固结排水量ml"), &drained, "SanZouGjps.SZ_GJPS_PSL") ||
        !number(*stage, QStringLiteral("固结下沉量mm"), &settlement, "SanZouGjps.SZ_GJPS_GJXCL") ||
        !number(*stage, QStringLiteral("试样高度cm"), &height, "SanZouMiDu.SZ_MD_SYGD") ||
        !number(*stage, QStringLiteral("试样直径cm"), &diameter, "SanZouMiDu.SZ_MD_SYZJZ") ||
        !number(*stage, QStringLiteral("试验前密度"), &density, "SanZouMiDu.SZ_MD_MD") ||
        !number(*stage, QStringLiteral("试验前含水率"), &moisture, "SanZouHsl.SZ_HSL_HSL"))
      return 0;
    if (!ring.isNull()) lastRing = ring;

    // A stage row of the file's confining pressure: a new one holds the
    // file's values; a stored one, in replace mode, takes what the file
    // gives a value for and keeps the rest (a soil mass typed for the stage).
    struct StageRow {
      const char* table;
      const char* pressureColumn;
      const char* extraCondition;
      const char* columns;
      QVariantList values;
      const char* elements;
    };
    QVector<StageRow> stageRows{{"SanZouFyl", "SZ_FYL_WY", "", "SZ_FYL_FYL", {back}, "反压kPa"}};
    if (kind != Triaxial::UU)
      stageRows.append({"SanZouGjps", "SZ_GJPS_WY", "", "SZ_GJPS_PSL, SZ_GJPS_GJXCL", {drained, settlement},
                        "固结排水量ml, 固结下沉量mm"});
    stageRows.append({"SanZouMiDu", "SZ_MD_WY", "", "SZ_MD_SYZJS, SZ_MD_SYZJZ, SZ_MD_SYZJX, SZ_MD_SYGD, SZ_MD_MD",
                      {diameter, diameter, diameter, height, density}, "试样直径cm, 试样直径cm, 试样直径cm, 试样高度cm, 试验前密度"});
    stageRows.append({"SanZouHsl", "SZ_HSL_WY", " and SZ_HSL_SYQH = 0", "SZ_HSL_SYQH, SZ_HSL_HSL", {0, moisture},
                      "试验前含水率, 试验前含水率"});
    for (const StageRow& r : stageRows) {
      const QString condition = QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ? and %1 = ?%2")
                                    .arg(QLatin1String(r.pressureColumn), QLatin1String(r.extraCondition));
      const QString where = QStringLiteral(" where ") + condition;
      const QVariantList params = key + QVariantList{method, sigma3};
      const QString table = QLatin1String(r.table);
      const int n = count(m_pProjectDb, QStringLiteral("select 1 from ") + table + where, params);
      if (n < 0) return 0;
      if (n > 0 && !m_nUpdate) continue;
      if (n > 0) {
        const QStringList columns = QString::fromLatin1(r.columns).split(QStringLiteral(", "));
        const QStringList elements = QString::fromUtf8(r.elements).split(QStringLiteral(", "));
        QVector<Carried> carried;
        for (int i = 0; i < columns.size(); ++i) carried.append({columns[i], r.values[i], elements.value(i)});
        if (!carryOnto(table, condition, params, carried,
                       QStringLiteral("%1围压%2kPa的").arg(method, text::shortestText(sigma3.toDouble()))))
          return 0;
        continue;
      }
      const QStringList columns = QString::fromLatin1(r.columns).split(QStringLiteral(", "));
      QStringList marks;
      for (int i = 0; i < columns.size() + 5; ++i) marks << QStringLiteral("?");
      if (!exec(m_pProjectDb,
                QStringLiteral("insert into %1(GCSY, ZKBH, SYBH, SZ_SYFF, %2, %3) values (%4)")
                    .arg(table, QLatin1String(r.pressureColumn), QLatin1String(r.columns), marks.join(QStringLiteral(", "))),
                params + r.values))
        return 0;
    }
    if (!ReadTriaxialShearRecords(*stage, method, sigma3, height)) return 0;
  }
  // The settings row of the method carries the ring coefficient of its last
  // stage that gives one.
  if (settings && !lastRing.isNull() &&
      !carryOnto(QStringLiteral("SanZouRec"), QStringLiteral("GCSY = ? and ZKBH = ? and SYBH = ? and SZ_SYFF = ?"),
                 key + QVariantList{method}, {{QStringLiteral("SZ_GHXS"), lastRing, QStringLiteral("钢环系数0.01mm")}},
                 method + QStringLiteral("的")))
    return 0;
  return 1;
}

int CInterfaceImporter::ReadTriaxialShearRecords(const CInterfaceNode& stage, const QString& method, const QVariant& sigma3,
                                                 const QVariant& height) {
  const Triaxial kind = triaxialMethod(method);
  const QString table = kind == Triaxial::UU   ? QStringLiteral("SanZouNgjNpsJq")
                        : kind == Triaxial::CU ? QStringLiteral("SanZouGjNpsJq")
                                               : QStringLiteral("SanZouGjPsJq");
  struct Reading {
    qint64 number;
    QVariantList values;
  };
  QVector<Reading> readings;
  QVector<qint64> numbers;
  const double s3 = sigma3.toDouble();
  const bool haveHeight = !height.isNull() && std::fabs(height.toDouble()) > 0.000001;
  for (const CInterfaceNode* rec : stage.FindAll(QStringLiteral("单条记录信息"))) {
    QVariant n, d, ringReading, q, failed, included, u, drained;
    const QByteArray t = table.toLatin1() + '.';
    if (!requiredNumber(*rec, QStringLiteral("试验序号"), &n, (t + "SYXH").constData()) ||
        !number(*rec, QStringLiteral("轴向变形0.01mm"), &d, (t + "SZ_JQ_ZXBX").constData()) ||
        !number(*rec, QStringLiteral("钢环读数0.01mm"), &ringReading, (t + "SZ_JQ_GHDS").constData()) ||
        !number(*rec, QStringLiteral("轴向压力kPa"), &q, (t + "SZ_JQ_YLC").constData()) ||
        !number(*rec, QStringLiteral("是否破坏"), &failed, (t + "SZ_JQ_SFFZ").constData()) ||
        !number(*rec, QStringLiteral("是否参与"), &included, (t + "SZ_JQ_SYCY").constData()))
      return 0;
    if (kind == Triaxial::CU && !number(*rec, QStringLiteral("孔隙水压力kPa"), &u, (t + "SZ_JQ_KXSYL").constData())) return 0;
    if (kind == Triaxial::CD && !number(*rec, QStringLiteral("剪切排水量ml"), &drained, (t + "SZ_JQ_JQPSL").constData())) return 0;

    // Derived values in double; one whose inputs are missing stays empty.
    QVariant sigma1, strain;
    if (!q.isNull()) sigma1 = sixDecimals(s3 + q.toDouble());
    if (haveHeight && !d.isNull()) strain = sixDecimals(d.toDouble() * 0.1 / height.toDouble());
    Reading r;
    r.number = static_cast<qint64>(std::trunc(n.toDouble()));
    // The whole parameter list of the insert, built in one go (this runs for
    // every reading); the sequence number is set once the stage is read.
    if (kind == Triaxial::CU) {
      QVariant e1, e3, ratio, half, halfDiff;
      if (!q.isNull() && !u.isNull()) {
        const double s1e = s3 + q.toDouble() - u.toDouble();
        const double s3e = s3 - u.toDouble();
        e1 = sixDecimals(s1e);
        e3 = sixDecimals(s3e);
        if (s3e != 0.0) ratio = sixDecimals(s1e / s3e);
        half = sixDecimals((s1e + s3e) * 0.5);
        halfDiff = sixDecimals((s1e - s3e) * 0.5);
      }
      r.values = {m_nProjectId, m_strBorehole, m_strSpecimen, QVariant(), sigma3, d, strain, ringReading, u, q, sigma1, e1, e3, ratio,
                  half, halfDiff, failed, included};
    } else if (kind == Triaxial::CD) {
      QVariant ratio;
      if (!q.isNull() && s3 != 0.0) ratio = sixDecimals((s3 + q.toDouble()) / s3);
      r.values = {m_nProjectId, m_strBorehole, m_strSpecimen, QVariant(), sigma3, d, strain, ringReading, q, sigma1, ratio, drained,
                  failed, included};
    } else {
      r.values = {m_nProjectId, m_strBorehole, m_strSpecimen, QVariant(), sigma3, d, strain, ringReading, q, sigma1, failed, included};
    }
    readings << r;
    numbers << r.number;
  }
  // The shear table holds one method: in keep mode all the specimen's
  // readings in it stay together (every number was checked all the same).
  // Replace mode replaces the series of the stages the file carries, one
  // confining pressure at a time (a series is one shearing, never half the
  // instrument's and half another's); the stages it does not carry stay.
  const int write = m_nUpdate ? 1 : writesRows(table, QString(), QString());
  if (write < 0) return 0;
  if (!write) return 1;
  const QString stageKey = specimenKey(QStringLiteral("series:") + table, QString::number(s3, 'g', 17));
  if (m_nUpdate && !m_decided.contains(stageKey)) {
    m_decided.insert(stageKey, 1);
    const QString where = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ? and abs(SZ_JQ_WY - ?) < 0.000001");
    const QVariantList params{m_nProjectId, m_strBorehole, m_strSpecimen, s3};
    const int n = count(m_pProjectDb, QStringLiteral("select 1 from ") + table + where, params);
    if (n < 0 || (n > 0 && !exec(m_pProjectDb, QStringLiteral("delete from ") + table + where, params))) return 0;
    if (n > 0)
      noteChange(QStringLiteral("%1围压%2kPa的%3个剪切读数 → 接口文件的%4个读数")
                     .arg(method, text::shortestText(s3))
                     .arg(n)
                     .arg(readings.size()));
  }

  QString columns;
  switch (kind) {
    case Triaxial::UU: columns = QStringLiteral("SZ_JQ_YLC, SZ_JQ_DYL"); break;
    case Triaxial::CU:
      columns = QStringLiteral("SZ_JQ_KXSYL, SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_YXDYL, SZ_JQ_YXXYL, SZ_JQ_YLB, SZ_JQ_YXYLH, SZ_JQ_YXYLC");
      break;
    case Triaxial::CD: columns = QStringLiteral("SZ_JQ_YLC, SZ_JQ_DYL, SZ_JQ_YLB, SZ_JQ_JQPSL"); break;
  }
  // Every reading is marked as the instrument's: its strain, stresses and
  // ratios stand as the file gives them, whatever its ring reading would give.
  QStringList marks;
  for (int i = 0; i < columns.count(QLatin1Char(',')) + 1 + 11; ++i) marks << QStringLiteral("?");
  const QString sql = QStringLiteral(
                          "insert into %1(GCSY, ZKBH, SYBH, SYXH, SZ_JQ_WY, SZ_JQ_ZXBX, SZ_JQ_ZXYB, SZ_JQ_GHDS, %2, "
                          "SZ_JQ_SFFZ, SZ_JQ_SYCY, SZ_JQ_YLQZ) values (%3)")
                          .arg(table, columns, marks.join(QStringLiteral(", ")));
  // Readings keep the file's numbers within their confining pressure; only a
  // number this import already wrote at the same pressure (two stages of one
  // pressure) is moved past the ones written.
  const int offset = numberOffset(specimenKey(table, QString::number(s3, 'g', 17)), numbers);
  CADOCommand* insert = prepared(m_pProjectDb, sql);  // looked up once for all the readings
  for (Reading& r : readings) {
    r.values[3] = r.number + offset;
    if (!exec(insert, r.values + QVariantList{int(triaxresults::StressSource::Instrument)})) return 0;
  }
  return 1;
}
