#include "peda/interface/InterfaceImporter.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

#include "peda/interface/InstrumentConvert.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Encoding.h"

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
}  // namespace interfacemsg

using namespace interfacemsg;

namespace {

const QString kRoot = QStringLiteral("Orvane土工试验标准接口");
const QString kProgramVersion = QStringLiteral("3.5");
constexpr int kMaxDepth = 64;
constexpr int kMaxNumberLength = 40;
constexpr qint64 kMaxFileSize = 512LL * 1024 * 1024;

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
  QString out = text;
  for (const CInterfaceNode& c : children) out += c.AllText();
  return out;
}

const CInterfaceNode* CInterfaceNode::Find(const QString& path) const {
  const QVector<const CInterfaceNode*> all = FindAll(path);
  return all.isEmpty() ? nullptr : all.first();
}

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

void CInterfaceImporter::SetLocateMode(int mode, const QString& separator) {
  m_nLocate = (mode >= 0 && mode <= 2) ? mode : 1;
  if (!separator.isEmpty()) m_chSeparator = separator.at(0);
}

void CInterfaceImporter::SetCurrentProject(const QString& projectNumber, int configSet) {
  m_strCurrentProject = projectNumber;
  m_nCurrentConfigSet = configSet;
}

bool CInterfaceImporter::ParseDocument(const QByteArray& bytes, CInterfaceNode* root, QString* error) {
  *root = CInterfaceNode();
  QXmlStreamReader reader;
  const bool bom = bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
  if (!bom && declaresGb(bytes)) {
    reader.addData(text::fromGbk(bytes));
  } else {
    if (!bom) {
      // Without a byte-order mark the file must be UTF-8: a GBK file that
      // does not say so would otherwise turn into replacement characters.
      QStringDecoder utf8(QStringDecoder::Utf8);
      const QString decoded = utf8(bytes);
      if (utf8.hasError()) {
        *error = QStringLiteral("接口文件不是UTF-8编码,也没有声明GBK编码,无法读入!");
        return false;
      }
    }
    reader.addData(bytes);
  }

  QVector<CInterfaceNode*> stack;
  CInterfaceNode document;
  stack << &document;
  while (!reader.atEnd()) {
    switch (reader.readNext()) {
      case QXmlStreamReader::DTD:
        *error = QStringLiteral("接口文件含有文档类型声明(DTD),系统拒绝读入!");
        return false;
      case QXmlStreamReader::EntityReference:
        *error = QStringLiteral("接口文件含有未定义的实体引用,系统拒绝读入!");
        return false;
      case QXmlStreamReader::StartElement: {
        if (stack.size() > kMaxDepth) {
          *error = QStringLiteral("接口文件的元素嵌套过深,系统拒绝读入!");
          return false;
        }
        CInterfaceNode child;
        child.name = reader.name().toString();
        stack.last()->children.append(child);
        stack << &stack.last()->children.last();
        break;
      }
      case QXmlStreamReader::EndElement:
        stack.removeLast();
        break;
      case QXmlStreamReader::Characters:
        if (stack.size() > 1) stack.last()->text += reader.text();
        break;
      default:
        break;
    }
  }
  if (reader.hasError() || document.children.size() != 1) {
    *error = kFormat;
    return false;
  }
  *root = document.children.first();
  return true;
}

QString CInterfaceImporter::GetNodeText(const CInterfaceNode& node, const QString& path) {
  const CInterfaceNode* n = node.Find(path);
  return n ? n->AllText() : QString();
}

bool CInterfaceImporter::ParseNumber(const QString& text, QVariant* value) {
  if (text.isEmpty()) {
    *value = QVariant();
    return true;
  }
  static const QRegularExpression re(QStringLiteral("^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)([eE][+-]?\\d{1,3})?\\s*$"));
  if (text.size() > kMaxNumberLength || !re.match(text).hasMatch()) return false;
  bool ok = false;
  const double v = text.trimmed().toDouble(&ok);
  if (!ok || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool CInterfaceImporter::number(const CInterfaceNode& node, const QString& path, QVariant* value) {
  const QString t = GetNodeText(node, path);
  if (ParseNumber(t, value)) return true;
  m_strDetail = QStringLiteral("接口文件中“%1”的值“%2”不是有效的数字!")
                    .arg(path.section(QLatin1Char('/'), -1), t.size() > 40 ? t.left(40) + QStringLiteral("…") : t);
  return false;
}

bool CInterfaceImporter::requiredNumber(const CInterfaceNode& node, const QString& path, QVariant* value) {
  if (!number(node, path, value)) return false;
  if (value->isNull()) {
    m_strDetail = QStringLiteral("接口文件中缺少“%1”!").arg(path.section(QLatin1Char('/'), -1));
    return false;
  }
  return true;
}

bool CInterfaceImporter::exec(CADODataBase* db, const QString& sql, const QVariantList& params) {
  if (db->Execute(sql, params)) return true;
  m_strDetail = db->GetLastError();
  return false;
}

int CInterfaceImporter::count(CADODataBase* db, const QString& sql, const QVariantList& params) {
  CADORecordset rs(db);
  if (!rs.Open(sql, params)) {
    m_strDetail = db->GetLastError();
    return -1;
  }
  return rs.GetRecordCount();
}

void CInterfaceImporter::fail(const QString& stepMessage) {
  QString text = stepMessage;
  if (!m_strDetail.isEmpty()) text += QLatin1Char('\n') + m_strDetail;
  text += QLatin1Char('\n') + kNothingImported;
  m_boxes << text;
}

int CInterfaceImporter::ImportConsolidation() { return importBranch(QStringLiteral("固结试验信息"), 0); }

int CInterfaceImporter::ImportConvertedConsolidation(const instrconv::Conversion& conversion) {
  if (!conversion.ok()) {
    m_boxes << conversion.messages;
    return 0;
  }
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("~TempOVJieKou.xml"));
  QString error;
  if (!folder.isValid() || !instrconv::saveDocument(conversion.doc, path, &error)) {
    m_strDetail = folder.isValid() ? error : folder.errorString();
    fail(kFormat);
    return 0;
  }
  const QString chosen = m_strXmlPath;
  m_strXmlPath = path;
  const int result = ImportConsolidation();
  m_strXmlPath = chosen;
  return result;
}

int CInterfaceImporter::importBranch(const QString& branch, int kind) {
  m_strDetail.clear();
  QFile file(m_strXmlPath);
  if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize) {
    m_strDetail = file.errorString();
    fail(kFormat);
    return 0;
  }
  CInterfaceNode root;
  QString parseError;
  if (!ParseDocument(file.readAll(), &root, &parseError) || root.name != kRoot) {
    m_strDetail = parseError == kFormat ? QString() : parseError;
    fail(kFormat);
    return 0;
  }
  if (GetNodeText(root, QStringLiteral("文件系统信息/版本")).isEmpty())
    m_boxes << QStringLiteral("接口文件中缺失版本信息,系统将按当前版本(%1)来处理接口信息!").arg(kProgramVersion);

  if (!m_pProjectDb->BeginTransaction()) {
    m_strDetail = m_pProjectDb->GetLastError();
    fail(kFormat);
    return 0;
  }
  if (!m_pConfigDb->BeginTransaction()) {
    m_strDetail = m_pConfigDb->GetLastError();
    m_pProjectDb->RollbackTransaction();
    fail(kFormat);
    return 0;
  }
  auto abort = [this](const QString& message) {
    m_pConfigDb->RollbackTransaction();
    m_pProjectDb->RollbackTransaction();
    if (!message.isEmpty()) fail(message);
    return 0;
  };

  for (const CInterfaceNode* project : root.FindAll(branch + QStringLiteral("/单个工程信息"))) {
    const int r = ReadProject(*project);
    if (r == -2) return abort(QString());
    if (r < 1) return abort(kProject);
    if (kind == 0 && !ReadConsolidationInstruments(*project)) return abort(kInstruments);
    for (const CInterfaceNode* specimen : project->FindAll(QStringLiteral("单个试样信息"))) {
      if (!ReadSpecimen(kind, *specimen)) return abort(kSpecimen);
      for (const CInterfaceNode* method : specimen->FindAll(QStringLiteral("单种试验方法"))) {
        const QString methodText = GetNodeText(*method, QStringLiteral("试验方法"));
        for (const CInterfaceNode* run : method->FindAll(QStringLiteral("单个试验仪器"))) {
          if (kind == 0) {
            if (!ReadConsolidationParams(*run, methodText)) return abort(kParams);
            if (!ReadConsolidationRecords(*run)) return abort(kRecords);
          }
        }
      }
    }
  }

  // The configuration rows (instruments, never changed once they exist) go
  // first: should the project commit then fail, only harmless additions stay.
  if (!m_pConfigDb->CommitTransaction()) {
    m_strDetail = m_pConfigDb->GetLastError();
    return abort(kFormat);
  }
  if (!m_pProjectDb->CommitTransaction()) {
    m_strDetail = m_pProjectDb->GetLastError();
    m_pProjectDb->RollbackTransaction();
    fail(kFormat);
    return 0;
  }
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
    m_strDetail = m_pProjectDb->GetLastError();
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

int CInterfaceImporter::ReadSpecimen(int kind, const CInterfaceNode& specimen) {
  auto t = [&](const char* name) { return GetNodeText(specimen, QStringLiteral("试样基本信息/") + QString::fromUtf8(name)); };
  m_strBorehole = t("钻孔编号");
  m_strSpecimen = t("试样编号");
  m_strLabNumber = t("试验室编号");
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
    m_strDetail = m_pProjectDb->GetLastError();
    return 0;
  }
  if (rs.IsEOF()) {
    const QString path = QStringLiteral("试样基本信息/");
    QVariant depth, length;
    if (!number(specimen, path + QStringLiteral("取样顶深m"), &depth) ||
        !number(specimen, path + QStringLiteral("取样长度m"), &length))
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

  QString flags;
  switch (kind) {
    case 0: flags = QStringLiteral("SY_GJSY = -1"); break;
    case 2: flags = QStringLiteral("SY_ZJ = -1"); break;
    case 1: {
      // A method other than UU and CU counts as CD, so the statement always names a flag.
      bool uu = false, cu = false, cd = false;
      for (const CInterfaceNode* method : specimen.FindAll(QStringLiteral("单种试验方法"))) {
        const QString m = GetNodeText(*method, QStringLiteral("试验方法"));
        if (m == QStringLiteral("不固结不排水")) uu = true;
        else if (m == QStringLiteral("固结不排水")) cu = true;
        else cd = true;
      }
      QStringList parts;
      if (uu) parts << QStringLiteral("SY_BGBP = -1");
      if (cu) parts << QStringLiteral("SY_GJBP = -1");
      if (cd || parts.isEmpty()) parts << QStringLiteral("SY_GJPS = -1");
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

int CInterfaceImporter::ReadConsolidationInstruments(const CInterfaceNode& project) {
  for (const CInterfaceNode* rec : project.FindAll(QStringLiteral("仪器信息/单条记录信息"))) {
    const QString instrument = GetNodeText(*rec, QStringLiteral("固结仪编号"));
    if (instrument.isEmpty()) {
      m_strDetail = QStringLiteral("接口文件中缺少“固结仪编号”!");
      return 0;
    }
    const int n = count(m_pConfigDb, QStringLiteral("select 1 from GJYQ where PZBZ = ? and GJYQ_YQBH = ?"), {m_nConfigSet, instrument});
    if (n < 0) return 0;
    if (n > 0) continue;  // an instrument on file keeps its data and calibration
    if (!exec(m_pConfigDb,
              QStringLiteral("insert into GJYQ(PZBZ, GJYQ_YQBH, GJYQ_GMRQ, GJYQ_SCCJ, GJYQ_CCRQ, GJYQ_BZ, GJYQ_H) "
                             "values (?, ?, ?, ?, ?, ?, ?)"),
              {m_nConfigSet, instrument, textValue(GetNodeText(*rec, QStringLiteral("固结仪购买日期"))),
               textValue(GetNodeText(*rec, QStringLiteral("固结仪生产厂家"))),
               textValue(GetNodeText(*rec, QStringLiteral("固结仪出厂日期"))),
               textValue(GetNodeText(*rec, QStringLiteral("固结仪备注"))), instrument}))
      return 0;
    for (const CInterfaceNode* cal : rec->FindAll(QStringLiteral("固结仪参数信息/单条记录信息"))) {
      QVariant pressure, deformation;
      if (!number(*cal, QStringLiteral("施加压力kPa"), &pressure)) return 0;
      if (pressure.isNull()) continue;
      if (!number(*cal, QStringLiteral("仪器变形量mm"), &deformation)) return 0;
      if (!exec(m_pConfigDb,
                QStringLiteral("insert into GJYQ_JZBX(PZBZ, GJYQ_YQBH, GJYQ_SJYL, GJYQ_YQBXL, GJYQ_H, GJYQ_V) "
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
  static const char* const numberNames[] = {"试样初始高度mm", "自重压力kPa", "试样比重", "试验前孔隙比", "试验前密度",
                                            "含水率",         "湿密度",     "自重压力", "试样高度",     "孔隙比"};
  QVariant nums[10];
  for (int i = 0; i < 10; ++i)
    if (!number(*p, QString::fromUtf8(numberNames[i]), &nums[i])) return 0;
  const QVariant instrument = t("固结仪编号");

  const int n = count(m_pProjectDb, QStringLiteral("select 1 from GuJie where GCSY = ? and ZKBH = ? and SYBH = ?"),
                      {m_nProjectId, m_strBorehole, m_strSpecimen});
  if (n < 0) return 0;
  if (n == 0) {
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
  // Replace mode edits the summary row in place: results and curve points stay.
  // The consolidometer follows the run, since its calibration corrects these readings.
  return exec(m_pProjectDb,
              QStringLiteral("update GuJie set GJ_YQBH = ?, GJ_HDH = ?, GJ_SYFF = ?, GJ_SYDATE = ?, GJ_SYFZR = ?, "
                             "GJ_JSFZR = ?, GJ_XHFZR = ?, GJ_QTSD = ?, GJ_TLBZ1 = ?, GJ_HSL1 = ?, GJ_SMD = ?, GJ_ZZYL = ?, "
                             "GJ_SSGD1 = ?, GJ_KXB = ?, GJ_SYGD = ?, GJ_CSYL = ?, GJ_TLBZ = ?, GJ_SYQKXB = ?, GJ_MD = ? "
                             "where GCSY = ? and ZKBH = ? and SYBH = ?"),
              {instrument, t("环刀号"), textValue(method), t("试验日期"), t("试验者"), t("计算者"), t("校核者"),
               t("取土深度"), t("土粒比重"), nums[5], nums[6], nums[7], nums[8], nums[9], nums[0], nums[1], nums[2],
               nums[3], nums[4], m_nProjectId, m_strBorehole, m_strSpecimen})
             ? 1
             : 0;
}

int CInterfaceImporter::ReadConsolidationRecords(const CInterfaceNode& run) {
  const QVariantList key{m_nProjectId, m_strBorehole, m_strSpecimen};
  const QString where = QStringLiteral(" where GCSY = ? and ZKBH = ? and SYBH = ?");
  auto twoDecimals = [](const QVariant& v) { return QVariant(std::round(v.toDouble() * 100.0) / 100.0); };

  if (run.Find(QStringLiteral("试验具体数据"))) {
    const int n = count(m_pProjectDb, QStringLiteral("select 1 from GuJieRec1") + where, key);
    if (n < 0) return 0;
    if (n > 0 && m_nUpdate && !exec(m_pProjectDb, QStringLiteral("delete from GuJieRec1") + where, key)) return 0;
    if (n == 0 || m_nUpdate) {
      for (const CInterfaceNode* rec : run.FindAll(QStringLiteral("试验具体数据/单条记录信息"))) {
        QVariant step, pressure, deformation, rebound, included;
        if (!requiredNumber(*rec, QStringLiteral("加压顺序号"), &step) ||
            !requiredNumber(*rec, QStringLiteral("压力kPa"), &pressure) ||
            !number(*rec, QStringLiteral("变形量mm"), &deformation) || !number(*rec, QStringLiteral("是否回弹"), &rebound) ||
            !number(*rec, QStringLiteral("是否参与"), &included))
          return 0;
        if (!exec(m_pProjectDb,
                  QStringLiteral("insert into GuJieRec1(GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_JYLS, GJ_SYZBXL, GJ_SFHT, "
                                 "GJ_SFCY) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  key + QVariantList{static_cast<qint64>(std::trunc(step.toDouble())), twoDecimals(pressure),
                                     textValue(GetNodeText(*rec, QStringLiteral("加压历时Min"))), deformation, rebound,
                                     included}))
          return 0;
      }
    }
  }

  if (run.Find(QStringLiteral("沉降速率试验信息"))) {
    const int n = count(m_pProjectDb, QStringLiteral("select 1 from GuJieXSRec") + where, key);
    if (n < 0) return 0;
    if (n > 0 && !m_nUpdate) return 1;
    if (n > 0 && !exec(m_pProjectDb, QStringLiteral("delete from GuJieXSRec") + where, key)) return 0;
    for (const CInterfaceNode* stage : run.FindAll(QStringLiteral("沉降速率试验信息/单级荷载信息"))) {
      QVariant load;
      if (!requiredNumber(*stage, QStringLiteral("加压荷载kPa"), &load)) return 0;
      for (const CInterfaceNode* rec : stage->FindAll(QStringLiteral("单条记录信息"))) {
        QVariant index, reading;
        if (!requiredNumber(*rec, QStringLiteral("序号"), &index) || !number(*rec, QStringLiteral("变形读数mm"), &reading))
          return 0;
        if (!exec(m_pProjectDb,
                  QStringLiteral("insert into GuJieXSRec(GCSY, ZKBH, SYBH, GJ_GJSJXH, GJ_GJYL, GJ_JGSJ, GJ_BXDS) "
                                 "values (?, ?, ?, ?, ?, ?, ?)"),
                  key + QVariantList{static_cast<qint64>(std::trunc(index.toDouble())), twoDecimals(load),
                                     textValue(GetNodeText(*rec, QStringLiteral("加压时间Min"))), reading}))
          return 0;
      }
    }
  }
  return 1;
}
