/*
 * Holds the program-wide state and the routines that fill, save and use it. InitMeroNames builds
 * the names and sets the registry key, then ReadStartupOptions loads the profile into g_Options
 * and g_PrintOptions, and WritePrintOptions stores the print part again under the same keys.
 * Access to PEDA.CFG goes mostly through GetCfgFilePath, which limits the missing-file message to
 * one per command. The folder routines derive their paths from the installation folder, the work
 * folder and the open project. The text helpers at the end keep no state.
 */
#include "mero/core/MeroGlobals.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "common/FileNames.h"
#include "common/InstallFolder.h"
#include "common/LabTests.h"
#include "mero/core/MeroHost.h"
#include "common/TableCodes.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/ui/MessageBox.h"

const QString g_strMeroVersion = QStringLiteral("3.5");
// This name and the next two stay empty until InitMeroNames has run.
QString g_strMeroFrameClass;
QString g_strPedaFrameClass;
QString g_strMeroRegistryKey;
const QString g_strMeroTitle = QStringLiteral("土工试验成果表格");
const QString g_strSummaryTitle = QStringLiteral("土工试验成果汇总");

QString g_strProjectStage;
int g_nSdnmStandard = 0;
quint8 g_bProjectDataModified = 0;
QString g_strLastDbProject;
QString g_strLastDbConfig;
int g_nSuiteDfxz = -1;
int g_nSuiteRunVer = -1;

MeroOptions g_Options;
GridPrintOptions g_PrintOptions;
QString g_strWorkDir;
// The sizes match the name lists of DefaultStatItemNames (11) and DefaultStatItemNewNames (16);
// change a list and its size together.
QVector<CStatItem> g_StatItems(11);
QVector<CStatItem> g_StatItemsNew(16);

namespace {

// Set when the message has been shown and cleared by BeginCommand.
bool g_bCfgMissingReported = false;
const QString kCfgMissing = QStringLiteral("未找到Peda.CFG文件,请关闭程序后再启动!");
const QString kMero = QStringLiteral("MERO");

bool isBlank(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n') ||
         c == QLatin1Char('\v') || c == QLatin1Char('\f');
}

// Strips only the six ASCII blanks. QString::trimmed would also take other Unicode spaces, such as
// the full-width one.
QString trimBlanks(const QString& s) {
  qsizetype b = 0, e = s.size();
  while (b < e && isBlank(s.at(b))) ++b;
  while (e > b && isBlank(s.at(e - 1))) --e;
  return s.mid(b, e - b);
}

// The number a text begins with, as the C library's atof reads it (leading
// blanks skipped, 0 when there is none); independent of the locale.
double leadingNumber(const QString& text) {
  // Whatever follows the number is ignored: "12.5mm" gives 12.5, ".5" gives 0.5, and "1e" gives 1
  // because an exponent needs digits. The expression is compiled once and kept.
  static const QRegularExpression number(QStringLiteral("^[ \\t\\r\\n\\v\\f]*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
  const QRegularExpressionMatch m = number.match(text);
  return m.hasMatch() ? m.captured(1).toDouble() : 0.0;
}

}  // namespace

QStringList DefaultStatItemNames() {
  return {QStringLiteral("统计个数"), QStringLiteral("最大值"),   QStringLiteral("最小值"), QStringLiteral("平均值"),
          QStringLiteral("标准差"),   QStringLiteral("变异系数"), QStringLiteral("推荐值"), QStringLiteral("修正系数"),
          QStringLiteral("标准值"),   QStringLiteral("最大平均值"), QStringLiteral("最小平均值")};
}

QStringList DefaultStatItemNewNames() {
  return {QStringLiteral("统计个数"),         QStringLiteral("是否相关"),   QStringLiteral("相关系数"),
          QStringLiteral("相关剩余标准差"),   QStringLiteral("相关标准值计算公式"), QStringLiteral("最大值"),
          QStringLiteral("最小值"),           QStringLiteral("平均值"),     QStringLiteral("标准差"),
          QStringLiteral("变异系数"),         QStringLiteral("推荐值"),     QStringLiteral("修正系数"),
          QStringLiteral("相关标准值计算深度"), QStringLiteral("标准值"),   QStringLiteral("最大平均值"),
          QStringLiteral("最小平均值")};
}

// Run this before the profile routines below, since they go through the registry module whose key
// is set here.
void InitMeroNames() {
  g_strMeroFrameClass = QStringLiteral("OVPEDAFormsClass%1").arg(g_strMeroVersion);
  g_strPedaFrameClass = QStringLiteral("PEDACLASSNAME%1").arg(g_strMeroVersion);
  g_strMeroRegistryKey = QStringLiteral("Orvane\\PEDA\\PEDA%1\\ORVANEMERO").arg(g_strMeroVersion);
  registry::setRegistryKey(g_strMeroRegistryKey + QStringLiteral("\\MERO"));
}

QString CfgFilePath() { return common::installPath(QStringLiteral("PEDA.CFG")); }

bool GetCfgFilePath(QString* path) {
  const QString p = CfgFilePath();
  // Path is written only when the file exists, and may be null when just the test is wanted.
  if (QFileInfo(p).isFile()) {
    if (path) *path = p;
    return true;
  }
  if (!g_bCfgMissingReported) {
    // Set before the message is shown, so that a call arriving while the box is open does not
    // bring up a second one.
    g_bCfgMissingReported = true;
    AfxMessageBox(kCfgMissing, MB_ICONEXCLAMATION);
  }
  return false;
}

void BeginCommand() { g_bCfgMissingReported = false; }

QString ReadCfgString(const QString& section, const QString& key, const QString& def) {
  QString path;
  // A missing PEDA.CFG gives an empty text, not def; def is passed on only when the file is there.
  if (!GetCfgFilePath(&path)) return QString();
  return profile::getString(section, key, def, path);
}

int ReadCfgInt(const QString& section, const QString& key, int def) {
  QString path;
  // As with the texts, a missing file gives 0 and not def.
  if (!GetCfgFilePath(&path)) return 0;
  return profile::getInt(section, key, def, path);
}

bool WriteCfgString(const QString& section, const QString& key, const QString& value) {
  QString path;
  if (!GetCfgFilePath(&path)) return false;
  return profile::writeString(section, key, value, path);
}

int ProfileInt(const QString& section, const QString& key, int def) {
  bool ok = false;
  const int v = registry::value(section, key, def).toInt(&ok);
  // A stored value that does not read as an integer counts as absent and gives def.
  return ok ? v : def;
}

QString ProfileString(const QString& section, const QString& key, const QString& def) {
  return registry::value(section, key, def).toString();
}

void WriteProfileInt(const QString& section, const QString& key, int value) { registry::setValue(section, key, value); }

void WriteProfileString(const QString& section, const QString& key, const QString& value) {
  registry::setValue(section, key, value);
}

int GetSuiteDfxz() { return ProfileInt(QStringLiteral("DbManage"), QStringLiteral("DFXZ"), -1); }
int GetSuiteRunVer() { return ProfileInt(QStringLiteral("DbManage"), QStringLiteral("RUNVER"), -1); }

// Each key and its scaling must agree with WritePrintOptions, or a saved page setup comes back
// changed.
void ReadStartupOptions() {
  g_bProjectDataModified = 0;
  g_nSuiteDfxz = GetSuiteDfxz();

  MeroOptions& o = g_Options;
  GridPrintOptions& p = g_PrintOptions;
  o.nPrintClientType = ProfileInt(kMero, QStringLiteral("PrintClientType"), 0);
  o.nClientHeight = ProfileInt(kMero, QStringLiteral("ClientHeight"), 10);
  o.nPrintWidthType = ProfileInt(kMero, QStringLiteral("PrintWidthType"), 0);
  // The profile holds whole numbers, so the scale is kept in tenths: 10 means 1.0 and 12 means
  // 1.2.
  o.fWidthScale = ProfileInt(kMero, QStringLiteral("WidthScale"), 10) / 10.0f;
  p.nPrintLeftUint = ProfileInt(kMero, QStringLiteral("PrintLeftUint"), 15);
  p.nPrintUpUint = ProfileInt(kMero, QStringLiteral("PrintUpUint"), 15);
  p.nPrintDownUint = ProfileInt(kMero, QStringLiteral("PrintDownUint"), 15);
  p.nPrintOutType = ProfileInt(kMero, QStringLiteral("PrintOutType"), 1);
  o.nPrintUML = ProfileInt(kMero, QStringLiteral("PrintUML"), 0);
  o.nPrintDML = ProfileInt(kMero, QStringLiteral("PrintDML"), 0);
  p.bPrintLML = ProfileInt(kMero, QStringLiteral("PrintLML"), 1) != 0;
  p.bPrintFrame = ProfileInt(kMero, QStringLiteral("PrintFrame"), 1) != 0;
  p.nPrintMLInt = ProfileInt(kMero, QStringLiteral("PrintMLInt"), 5);
  p.bPrintCheck = ProfileInt(kMero, QStringLiteral("PrintCheck"), 1) != 0;
  p.bPrintDate = ProfileInt(kMero, QStringLiteral("PrintDate"), 1) != 0;
  p.bPrintGCBH = ProfileInt(kMero, QStringLiteral("PrintGCBH"), 1) != 0;
  p.bPrintGCFZR = ProfileInt(kMero, QStringLiteral("PrintGCFZR"), 1) != 0;
  p.bPrintGCMC = ProfileInt(kMero, QStringLiteral("PrintGCMC"), 1) != 0;
  p.bPrintSH = ProfileInt(kMero, QStringLiteral("PrintSH"), 1) != 0;
  p.bPrintTH = ProfileInt(kMero, QStringLiteral("PrintTH"), 1) != 0;
  p.bPrintTitle = ProfileInt(kMero, QStringLiteral("PrintTitle"), 1) != 0;
  o.strCGTitle = ProfileString(kMero, QStringLiteral("Print CGTitle"), QStringLiteral("土工试验成果汇总表"));
  o.strTJTitle = ProfileString(kMero, QStringLiteral("Print TJTitle"), QStringLiteral("物理力学指标统计表"));
  o.strSFBTitle = ProfileString(kMero, QStringLiteral("Print SFBTitle"), QStringLiteral("土工试验工作量统计及概算表"));
  o.strDCTitle = ProfileString(kMero, QStringLiteral("Print DCTitle"), QStringLiteral("地层统计表"));
  o.strSJTitle = ProfileString(kMero, QStringLiteral("Print SJTitle"), QStringLiteral("物理力学指标设计参数一览表"));
  p.strTitleFaceName = ProfileString(kMero, QStringLiteral("Print TitleFName"), QStringLiteral("黑体"));
  p.fTitlePointSize = ProfileInt(kMero, QStringLiteral("Print TitleFSize"), 180) / 10.0f;
  // The size is stored in tenths of a point, 180 for 18.0. Anything below 10 points is replaced by
  // 18: a stored 95 gives 9.5 and so becomes 18.0.
  if (p.fTitlePointSize < 10.0f) p.fTitlePointSize = 18.0f;
  const QStringList defaults = GridPrintOptions::DefaultItems();
  // The default list fixes how many items there are. Item i is read from key PrintHF followed by
  // i, counted from 0, and falls back to its own default.
  p.items = defaults;
  for (int i = 0; i < defaults.size(); ++i)
    p.items[i] = ProfileString(kMero, QStringLiteral("PrintHF%1").arg(i), defaults.at(i));
  o.nCheckAuto = ProfileInt(kMero, QStringLiteral("CheckAuto"), 1);
  o.nReportError = ProfileInt(kMero, QStringLiteral("ReportError"), 1);
  o.nCopyHeader = ProfileInt(kMero, QStringLiteral("CopyHeader"), 0);
  o.nTcDispSel = ProfileInt(kMero, QStringLiteral("TcDispSel"), 0);
  // The two distances of the investigation program are this program's own settings.
  o.dSnqyjx = leadingNumber(ProfileString(kMero, QStringLiteral("SNQYJX"), QStringLiteral("0")));
  o.dYwqyjx = leadingNumber(ProfileString(kMero, QStringLiteral("YWQYJX"), QStringLiteral("0")));
  o.nKcSortSel = ProfileInt(kMero, QStringLiteral("KCSORTSEL"), 0);
  const QString defWork = common::installPath(QStringLiteral("Output/"));
  // Looks for the file directly instead of calling GetCfgFilePath, so a missing PEDA.CFG brings up
  // no message here and the work folder becomes Output.
  g_strWorkDir = QFileInfo::exists(CfgFilePath())
                     ? profile::getString(kMero, QStringLiteral("WORKDIR"), defWork, CfgFilePath())
                     : defWork;
}

// Stores only the print settings, titles and header and footer items. The other start-up options,
// such as CheckAuto, CopyHeader and the two distances, are not written here.
void WritePrintOptions() {
  const MeroOptions& o = g_Options;
  const GridPrintOptions& p = g_PrintOptions;
  WriteProfileInt(kMero, QStringLiteral("PrintClientType"), o.nPrintClientType);
  WriteProfileInt(kMero, QStringLiteral("ClientHeight"), o.nClientHeight);
  WriteProfileInt(kMero, QStringLiteral("PrintWidthType"), o.nPrintWidthType);
  // The cast cuts off what lies beyond one decimal: 1.25 is stored as 12 and read back as 1.2.
  WriteProfileInt(kMero, QStringLiteral("WidthScale"), static_cast<int>(o.fWidthScale * 10.0f));
  WriteProfileInt(kMero, QStringLiteral("PrintLeftUint"), p.nPrintLeftUint);
  WriteProfileInt(kMero, QStringLiteral("PrintUpUint"), p.nPrintUpUint);
  WriteProfileInt(kMero, QStringLiteral("PrintDownUint"), p.nPrintDownUint);
  WriteProfileInt(kMero, QStringLiteral("PrintOutType"), p.nPrintOutType);
  WriteProfileInt(kMero, QStringLiteral("PrintUML"), o.nPrintUML);
  WriteProfileInt(kMero, QStringLiteral("PrintDML"), o.nPrintDML);
  WriteProfileInt(kMero, QStringLiteral("PrintLML"), p.bPrintLML);
  WriteProfileInt(kMero, QStringLiteral("PrintFrame"), p.bPrintFrame);
  WriteProfileInt(kMero, QStringLiteral("PrintMLInt"), p.nPrintMLInt);
  WriteProfileInt(kMero, QStringLiteral("PrintCheck"), p.bPrintCheck);
  WriteProfileInt(kMero, QStringLiteral("PrintDate"), p.bPrintDate);
  WriteProfileInt(kMero, QStringLiteral("PrintGCBH"), p.bPrintGCBH);
  WriteProfileInt(kMero, QStringLiteral("PrintGCFZR"), p.bPrintGCFZR);
  WriteProfileInt(kMero, QStringLiteral("PrintGCMC"), p.bPrintGCMC);
  WriteProfileInt(kMero, QStringLiteral("PrintSH"), p.bPrintSH);
  WriteProfileInt(kMero, QStringLiteral("PrintTH"), p.bPrintTH);
  WriteProfileInt(kMero, QStringLiteral("PrintTitle"), p.bPrintTitle);
  WriteProfileString(kMero, QStringLiteral("Print CGTitle"), o.strCGTitle);
  WriteProfileString(kMero, QStringLiteral("Print TJTitle"), o.strTJTitle);
  WriteProfileString(kMero, QStringLiteral("Print SFBTitle"), o.strSFBTitle);
  WriteProfileString(kMero, QStringLiteral("Print DCTitle"), o.strDCTitle);
  WriteProfileString(kMero, QStringLiteral("Print SJTitle"), o.strSJTitle);
  WriteProfileString(kMero, QStringLiteral("Print TitleFName"), p.strTitleFaceName);
  // Tenths of a point, as ReadStartupOptions expects: 10.5 is stored as 105.
  WriteProfileInt(kMero, QStringLiteral("Print TitleFSize"), static_cast<int>(p.fTitlePointSize * 10.0f));
  for (int i = 0; i < p.items.size(); ++i) WriteProfileString(kMero, QStringLiteral("PrintHF%1").arg(i), p.items.at(i));
}

QString GetTemplateFolder(int nTableCode) {
  const QString folder = common::installPath(QStringLiteral("Template/"));
  const labtest::TableKind* kind = labtest::FindTableKind(nTableCode);
  // An unknown table code and a kind without a folder of its own both lead to the common Template
  // folder.
  if (!kind || kind->templateFolder.isEmpty()) return folder;
  return folder + kind->templateFolder + QLatin1Char('/');
}

QString GetTemplateRootFolder() {
  // The closing separator is added after the conversion, so the whole path uses the platform's own
  // kind.
  return QDir::toNativeSeparators(common::installPath(QStringLiteral("Template"))) + QDir::separator();
}

QString ResolveTemplatePath(const QString& name, int nTableCode) {
  // Both slashes are tested, so a path in either notation is recognised as already having a
  // folder.
  if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))) return name;
  return GetTemplateFolder(nTableCode) + name;
}

QString ConfigFolder(int standard) {
  // The position in this list is the standard's number: 1 gives 铁路. Reordering the words would
  // send every standard to another folder.
  static const char16_t* words[] = {u"工勘", u"铁路", u"公路", u"水利"};
  const QString word = standard >= 0 && standard < 4 ? QString::fromUtf16(words[standard]) : QString();
  return common::installPath(QStringLiteral("Config/设置参数/")) + word + QLatin1Char('/');
}

QString GetConfigFolder() { return ConfigFolder(openProject().Standard()); }

int TemplateTypeCode(const QString& typeName) {
  const labtest::TableKind* kind = labtest::FindTableKindByType(typeName);
  return kind ? kind->code : common::kTableNone;
}

QString TableSaveFolder(const QString& projectNo) {
  QString folder = common::installPath(QStringLiteral("Output/"));
  QDir().mkpath(folder);
  if (!projectNo.isEmpty()) {
    // The number is the one passed in, not that of the open project, so a table goes to the folder
    // of the project it belongs to.
    folder += common::SafeFileNamePart(projectNo) + QLatin1Char('/');
    QDir().mkpath(folder);
  }
  folder += QStringLiteral("成果表格/");
  QDir().mkpath(folder);
  return folder;
}

QString TableOpenFolder() {
  const QString output = common::installPath(QStringLiteral("Output"));
  if (openProject().number.isEmpty()) return output;
  const QString project = output + QLatin1Char('/') + common::SafeFileNamePart(openProject().number);
  // The more specific folder comes first, and only one that exists is returned; otherwise the
  // general Output folder is given without a check.
  for (const QString& folder : {project + QStringLiteral("/成果表格"), project})
    if (QFileInfo(folder).isDir()) return folder;
  return output;
}

namespace {
QString workFolderPath() {
  QString work = g_strWorkDir;
  // Accepts a work folder with or without a closing slash, as WORKDIR is read as it was entered:
  // "D:/Work" becomes "D:/Work/".
  if (!work.endsWith(QLatin1Char('/')) && !work.endsWith(QLatin1Char('\\'))) work += QLatin1Char('/');
  return work;
}
}  // namespace

QString ProjectOutputFolderPath() {
  if (!openProject().IsOpen()) return QString();
  const QString number = common::SafeFileNamePart(openProject().number);
  // A project without a number uses the work folder itself.
  return number.isEmpty() ? workFolderPath() : workFolderPath() + number + QLatin1Char('/');
}

bool GetProjectOutputFolder(QString* folder) {
  if (!openProject().IsOpen()) {
    AfxMessageBox(QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！"));
    return false;
  }
  const QString work = workFolderPath();
  const QString project = ProjectOutputFolderPath();
  // A folder that cannot be made is said at once: nothing is written into
  // a folder that is not there.
  for (const QString& f : {work, project}) {
    if (QFileInfo(f).isDir()) continue;
    // The folder is looked up again after mkpath, so success is reported only for a folder that is
    // really there.
    if (!QDir().mkpath(f) || !QFileInfo(f).isDir()) {
      AfxMessageBox(QStringLiteral("无法创建工程目录,\n请检查工作目录所在的硬盘空间!\n%1").arg(QDir::toNativeSeparators(f)),
                    MB_ICONSTOP);
      return false;
    }
  }
  // Written only on success; a caller that just needs the folder made may pass null.
  if (folder) *folder = project;
  return true;
}

int OpenTableBySql(CADODataBase* db, const QString& sql, const QVariantList& params) {
  CADORecordset rs(db);
  // A null db takes the same way out as a failed query: the message, without a database error
  // text, and -1.
  if (!db || !rs.Open(sql, params)) {
    AfxMessageBox(QStringLiteral("打不开数据表SQL=") + sql + QLatin1Char('\n') + (db ? db->GetLastError() : QString()),
                  MB_ICONSTOP);
    return -1;
  }
  if (rs.IsEOF()) return 0;
  // A value that does not convert to an integer also gives 0, so 0 does not tell an empty result
  // from a zero.
  return rs.GetFieldValue(0).toInt();
}

// A negative count of decimals means no formatting. Otherwise the leading number is rounded:
// "12.345" with 1 gives "12.3", and text without a number gives zero, such as "0.00" with 2.
QString FormatDecimals(const QString& text, int nDecimals) {
  if (text.isEmpty() || nDecimals < 0) return text;
  if (nDecimals == 0) {
    // With no decimals asked for, a text holding anything but ASCII digits, '.', '-' or 'E' is
    // kept as it is: "12.6" becomes "13", but "12a" stays. With decimals there is no such test,
    // and "12a" with 2 gives "12.00".
    for (QChar c : text)
      if (!(c.isDigit() && c.unicode() < 0x80) && c != QLatin1Char('.') && c != QLatin1Char('-') && c != QLatin1Char('E'))
        return text;
  }
  return QString::asprintf("%.*f", nDecimals, leadingNumber(text));
}

// Empty parts between separators are kept: "a, b,,c" split at commas gives "a", "b", "" and "c". A
// text of blanks only gives false and an empty list.
bool SplitString(const QString& text, QChar separator, QStringList* parts, bool trimRest) {
  parts->clear();
  // Trimmed first, so that blanks at either end make no empty parts when the separator is itself a
  // blank.
  QString rest = trimBlanks(text);
  if (rest.isEmpty()) return false;
  for (;;) {
    const qsizetype at = rest.indexOf(separator);
    if (at < 0) {
      parts->append(rest);
      break;
    }
    parts->append(trimBlanks(rest.left(at)));
    rest = rest.mid(at + 1);
    // Dropping the blanks after a separator makes "a  b" split at spaces give two parts. With
    // trimRest false it gives "a", "" and "b", and the last part keeps its leading blanks: "a, b"
    // at commas ends in " b".
    if (trimRest) {
      qsizetype b = 0;
      while (b < rest.size() && isBlank(rest.at(b))) ++b;
      rest = rest.mid(b);
      // A blank separator: a run of them counts as one, and one at the end vanishes.
      if (isBlank(separator) && rest.isEmpty()) break;
    }
  }
  return true;
}

// Counts commas plus one, so empty items count too: "a,,b" gives 3.
int CountListItems(const QString& list) { return list.isEmpty() ? 0 : static_cast<int>(list.count(QLatin1Char(','))) + 1; }

// Start with 0 and pass each result back in until it is -1. For "a,b" the calls give "a" with 2,
// "b" with 3, then an empty item with -1.
int GetNextListItem(int start, const QString& list, QString* item) {
  item->clear();
  int pos = qMax(0, start);
  const int len = static_cast<int>(list.size());
  while (pos < len && list.at(pos) != QLatin1Char(',')) item->append(list.at(pos++));
  if (pos < len) ++pos;  // the comma
  // More text follows, so the item counts even when it is empty, as the middle one of "a,,b" does.
  if (pos < len) return pos;
  // At the end of the list only a non-empty item counts; an empty one ends the walk, so "a,b,"
  // yields two items.
  return item->isEmpty() ? -1 : pos;
}

QString StripLineBreaks(const QString& text) {
  QString out = text;
  // Breaks are removed without putting a blank in their place: two lines "a" and "b" become "ab".
  out.remove(QLatin1Char('\r'));
  out.remove(QLatin1Char('\n'));
  return out;
}

bool PumpWaitingMessages() {
  // Handlers of timers and other events run inside this call, so data they can change may differ
  // once it returns.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  return !QCoreApplication::closingDown();
}
