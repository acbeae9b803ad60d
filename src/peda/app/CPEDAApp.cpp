#include "peda/app/CPEDAApp.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "common/InstallFolder.h"
#include "common/Schema.h"
#include "peda/app/PedaGlobals.h"
#include "peda/app/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"
#include "platform/profile/Profile.h"
#include "platform/text/Numbers.h"

#include <cmath>
#include "platform/ui/MessageBox.h"

namespace {
CPEDAApp* g_pApp = nullptr;

namespace msg {
const QString kUpgradeFailed = QStringLiteral("路径为【%1】旧版本数据库升级失败!");
const QString kBackupFailed = QStringLiteral("路径为【%1】旧版本数据库升级前不能备份到【%2】,没有升级!");
const QString kProjectDbMissing = QStringLiteral("未找到主数据库文件 %1,\n已将主数据库连接到安装目录下的PEDA.db");
const QString kConfigDbMissing = QStringLiteral("未找到配置数据库文件 %1,\n已将配置数据库连接到安装目录下的PEDC.db");
}  // namespace msg
}  // namespace

CPEDAApp& theApp() {
  Q_ASSERT(g_pApp);
  return *g_pApp;
}

bool hasTheApp() { return g_pApp != nullptr; }

CPEDAApp::CPEDAApp() { g_pApp = this; }

CPEDAApp::~CPEDAApp() {
  m_dbProject.Close();
  m_dbConfig.Close();
  if (g_pApp == this) g_pApp = nullptr;
}

// ---------------------------------------------------------------- paths

bool CPEDAApp::GetIniPath(QString& path) const {
  if (m_strIniPath.isEmpty() || !QFileInfo(m_strIniPath).isFile()) return false;
  path = m_strIniPath;
  return true;
}

QString CPEDAApp::GetIniFile() const {
  QString p;
  return GetIniPath(p) ? p : QString();
}

QString CPEDAApp::GetAppDir() const { return common::installDir(); }

// ---------------------------------------------------------------- databases

bool CPEDAApp::UpgradeDatabase() {
  const QString ini = m_strIniPath;
  const QString home = GetAppDir();
  const QString schemaDir = home + QStringLiteral("/schema");
  const struct {
    const char* file;
    common::DbKind kind;
  } dbs[] = {{"/database/PEDA.db", common::DbKind::Project}, {"/database/PEDC.db", common::DbKind::Config}};

  for (const auto& d : dbs) {
    const QString path = home + QString::fromLatin1(d.file);
    if (!QFileInfo::exists(path)) {
      // A fresh installation: the database is made from the schema, nothing to keep.
      QString error;
      if (!common::applySchema(path, schemaDir, d.kind, &error)) {
        QFile::remove(path);
        AfxMessageBox(msg::kUpgradeFailed.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') + error);
        return false;
      }
      continue;
    }
    const int have = common::databaseSchemaVersion(path);
    const int want = common::currentSchemaVersion(schemaDir, d.kind);
    // The schema version, not the DBUPDATE flag, decides: a later program
    // brings further schema files that an upgraded installation still needs.
    if (have >= want) continue;

    // An older database: keep a dated copy before anything changes, and
    // change nothing when the copy cannot be made.
    const QString stamp = m_now().toString(QStringLiteral("yyyy年MM月dd日HH时mm分ss秒"));
    QString base = path;
    base.remove(QStringLiteral(".db"));
    const QString copy = QStringLiteral("%1备份于%2.db").arg(base, stamp);
    if (!QFileInfo(copy).isFile() && !QFile::copy(path, copy)) {
      AfxMessageBox(msg::kBackupFailed.arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(copy)));
      return false;
    }
    QString error;
    if (!common::applySchema(path, schemaDir, d.kind, &error)) {
      AfxMessageBox(msg::kUpgradeFailed.arg(QDir::toNativeSeparators(path)) + QLatin1Char('\n') + error);
      return false;
    }
  }
  profile::writeString(QStringLiteral("VERSIONDB"), QStringLiteral("DBUPDATE"), QStringLiteral("1"), ini);
  return true;
}

bool CPEDAApp::ConnectDatabases() {
  QString ini;
  if (!GetIniPath(ini)) return false;
  const QString section = QStringLiteral("dbinfo");

  const QString type = profile::getString(section, QStringLiteral("dbtype"), QString(), ini).trimmed();
  if (type.isEmpty()) {
    g_nDbType = 0;
    profile::writeString(section, QStringLiteral("dbtype"), QStringLiteral("0"), ini);
  } else {
    g_nDbType = profile::getInt(section, QStringLiteral("dbtype"), 0, ini);
  }

  auto resolve = [&](const QString& key, const QString& fallback, const QString& missingMessage) {
    const QString path = profile::getString(section, key, QString(), ini);
    if (!path.isEmpty() && QFileInfo(path).isFile()) return path;
    if (!path.isEmpty()) AfxMessageBox(missingMessage.arg(QDir::toNativeSeparators(path)));
    profile::writeString(section, key, fallback, ini);
    return fallback;
  };
  const QString projectPath = resolve(QStringLiteral("dbgcname"), GetAppDir() + QStringLiteral("/database/PEDA.db"), msg::kProjectDbMissing);
  const QString configPath = resolve(QStringLiteral("dbpzname"), GetAppDir() + QStringLiteral("/database/PEDC.db"), msg::kConfigDbMissing);

  if (g_nDbType != 0 && g_nDbType != 1) return false;
  if (g_nDbType == 0) {
    m_strProjectConnect = CADODataBase::ConnectionString(projectPath);
    m_strConfigConnect = CADODataBase::ConnectionString(configPath);
  }
  if (!m_dbProject.Open(m_strProjectConnect)) return false;
  if (!m_dbConfig.Open(m_strConfigConnect)) return false;
  return true;
}

bool CPEDAApp::GetConnectionString(int which, QString* out) const {
  const QString& s = which == 1 ? m_strProjectConnect : m_strConfigConnect;
  if (s.isEmpty()) return false;
  if (out) *out = s;
  return true;
}

// ---------------------------------------------------------------- dictionary and options

bool CPEDAApp::LoadFieldDictionary() {
  m_mapFields.clear();
  CADORecordset rs(&m_dbConfig);
  if (!rs.Open(QStringLiteral("select * from ZIDUAN where PZBZ = ?"), {g_nCurConfigSet})) return false;
  CFieldInfo info;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    info.m_strField = rs.GetString(QStringLiteral("ZD_FIELD"));
    info.m_strCaption = rs.GetString(QStringLiteral("ZD_CAPTION"));
    info.m_strTable = rs.GetString(QStringLiteral("ZD_INTABLE"));
    info.m_strList = rs.GetString(QStringLiteral("ZD_DZRL"));
    info.m_nDispStyle = rs.GetInt(QStringLiteral("ZD_DISPXS"), 0);
    info.m_nSqlInConfig = rs.GetInt(QStringLiteral("ZD_SQLINDB"), 0);
    info.m_nHaveList = rs.GetInt(QStringLiteral("ZD_HAVEDZ"), 0);
    info.m_nListIsSql = rs.GetInt(QStringLiteral("ZD_DZISSQL"), 0);
    info.m_fWidth = static_cast<float>(rs.GetDouble(QStringLiteral("ZD_WIDTH"), 100.0));
    if (std::fabs(info.m_fWidth) < 0.001f) info.m_fWidth = 50.0f;
    info.m_strHeaderColor = rs.GetString(QStringLiteral("ZD_BTBJS"));
    info.m_strHelp = rs.GetString(QStringLiteral("ZD_HELP"));
    info.m_nDecimals = rs.GetInt(QStringLiteral("ZD_POINT"), -1);
    m_mapFields.insert(CFieldInfo::Key(info.m_strTable, info.m_strField), info);
  }
  return true;
}

bool CPEDAApp::LookupField(const QString& table, const QString& field, CFieldInfo& info) const {
  auto it = m_mapFields.constFind(CFieldInfo::Key(table, field));
  if (it == m_mapFields.constEnd()) return false;
  info = *it;
  return true;
}

void CPEDAApp::StoreField(const CFieldInfo& info) { m_mapFields.insert(CFieldInfo::Key(info.m_strTable, info.m_strField), info); }

bool CPEDAApp::LoadOptions() {
  QString ini;
  if (!GetIniPath(ini)) return false;
  const QString x = QStringLiteral("XUANXIANG");
  auto i = [&](const char* key, int def) { return profile::getInt(x, QString::fromLatin1(key), def, ini); };
  auto color = [&](const char* key, const char* def) {
    return ParseColorText(profile::getString(x, QString::fromLatin1(key), QString::fromLatin1(def), ini));
  };
  auto number = [&](const char* key, const char* def) {
    return static_cast<int>(text::parseLeadingNumber(profile::getString(x, QString::fromLatin1(key), QString::fromLatin1(def), ini)));
  };
  g_bFormulaTableChecked = profile::getInt(QStringLiteral("JINGYANGONGSHI"), QStringLiteral("CHECK_BZ"), 0, ini) != 0;
  g_nShowNewMode_BZ = i("ShowNewMode_BZ", 1);
  g_nShowNewMode_MD = i("ShowNewMode_MD", 1);
  g_nShowNewMode_HSL = i("ShowNewMode_HSL", 1);
  g_nShowNewMode_JXHSL_CT = i("ShowNewMode_JXHSL_CT", 1);
  g_nShowNewMode_JXHSL_ZJ = i("ShowNewMode_JXHSL_ZJ", 1);
  g_nMsgOfDeleteKind = i("MsgOfDeleteKind", 0);
  g_clrCurRow = color("CURROWCOLOR", "166,202,240");
  g_clrEvenRow = color("EVENROWCOLOR", "234, 234, 234");
  g_clrOddRow = color("ODDROWCOLOR", "255,255,255");
  g_bOddEvenColors = number("JOBT", "1") != 0;
  g_nEnterDirection = number("EnterDirection", "0");
  g_clrPxcBack = color("PXCBACKCOLOR", "200,200,200");
  g_clrPxcFore = color("PXCFORECOLOR", "255,0,0");
  g_clrTestItem = color("CYXMCOLOR", "192,220,192");
  g_nCellTipsStyle = i("ToolTipsStyle", 1);
  g_nCellTipsDelay = i("ToolTipsDelay", 200);
  return true;
}
