#include "mero/app/CMEROApp.h"
#include "mero/app/AppCommands.h"
#include "mero/app/SummaryCommands.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <algorithm>
#include <utility>
#include <cerrno>

#include "common/DatabaseMessages.h"
#include "common/InstallFolder.h"
#include "common/ProgramMessages.h"
#include "common/Schema.h"
#include "common/TableCodes.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/RecordFiles.h"
#include "mero/app/StatementCancel.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/TableFile.h"
#include "mero/gen/TemplateFiles.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/RtfPrint.h"
#include "platform/draw/RtfReader.h"
#include "platform/ipc/IpcMessage.h"
#include "platform/ipc/ProgramServer.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "platform/text/FileFailure.h"
#include "platform/ui/MessageBox.h"

namespace {

CMEROApp* g_pApp = nullptr;

const QString kDbSwitched = QStringLiteral("土工试验主模块切换了数据库,请关闭所有文档!");
const QString kNoProjectRecord = QStringLiteral("请首先启动【土工试验主模块】并打开工程，再重试此功能!");
const QString kNoProjectTable = QStringLiteral("请首先启动【数据管理】并打开工程，再重试此功能！");
const QString kDbInfo = QStringLiteral("dbinfo");
const QString kProject = QStringLiteral("PROJECT");

// The twelve template slots of MERO.INI [TempFile].
const char* const kSlotKeys[12] = {"CG", "TJ", "SJ", "KT", "DC", "ML", "CBG", "CDT", "CQDT", "CZDT", "CCDT", "YeHua"};

QString canonical(const QString& path) {
  const QFileInfo fi(path);
  const QString c = fi.canonicalFilePath();
  return c.isEmpty() ? fi.absoluteFilePath() : c;
}

}  // namespace

CMEROApp& theMeroApp() { return *g_pApp; }
bool hasMeroApp() { return g_pApp != nullptr; }

CMEROApp::CMEROApp() {
  // One application object per process; a second one (a second start in a
  // test) hands over to the first.
  if (!g_pApp) {
    g_pApp = this;
    setMeroHost(this);
  }
  for (int i = 0; i < 30; ++i) m_arTemplatePath << QString();
}

CMEROApp::~CMEROApp() {
  delete m_pMainFrame;
  m_pMainFrame = nullptr;
  if (g_pApp == this) {
    g_pApp = nullptr;
    setMeroHost(nullptr);
  }
}

QWidget* CMEROApp::MainWindow() const { return m_pMainFrame; }

void CMEROApp::ShowMessage(const QString& text, int timeoutMs) {
  if (m_pMainFrame) m_pMainFrame->statusBar()->showMessage(text, timeoutMs);
}

QStatusBar* CMEROApp::ProgressPane() const { return m_pMainFrame ? m_pMainFrame->statusBar() : nullptr; }

QString CMEROApp::serverName() const {
  return common::programServerName(g_strMeroFrameClass.isEmpty() ? common::kResultsClass : g_strMeroFrameClass);
}

bool CMEROApp::InitInstance(const QStringList& arguments, bool interactive) {
  // Names and the program's own profile.
  InitMeroNames();
  RegisterSummaryReaders();
  InstallStatementCancel();
  // No display name: the desktop would append it to every window title,
  // repeating the program's name after its own title.
  // One copy per installation: a second start brings the first to the front.
  m_pServer = new ipc::ProgramServer(this);
  switch (m_pServer->listen(serverName())) {
    case ipc::ProgramServer::AlreadyRunning:
      ipc::sendMessage(serverName(), {common::kMsgActivate, 0, 0}, 5000);
      return false;
    case ipc::ProgramServer::Listening:
    case ipc::ProgramServer::Failed:  // no guard, but the program still works
      break;
  }
  connect(m_pServer, &ipc::ProgramServer::messageReceived, this,
          [this](const ipc::Message& m, qint64* result) { onMessage(m.name, m.wParam, result); });
  FollowProject(this, [this](ProjectChange what) { followProjectChange(what); });
  // PEDA.CFG beside the programs, created empty when missing.
  m_strCfgPath = CfgFilePath();
  if (!QFileInfo::exists(m_strCfgPath)) {
    QFile f(m_strCfgPath);
    f.open(QIODevice::WriteOnly);
  }
  BeginCommand();
  if (!BuildConnectionString()) {
    sayUpgradeNotes();  // the project database may have been upgraded before the other failed
    AfxMessageBox(m_strConnectRefusal.isEmpty() ? common::connectionFailedText(m_dbProject, m_dbConfig)
                                                : m_strConnectRefusal);
    return false;
  }
  // A database the account cannot write is said before a write-back or an
  // import is tried: the program still opens and shows the data.
  if (const QString warning = common::cannotWriteWarning(m_dbProject, m_dbConfig); !warning.isEmpty())
    AfxMessageBox(warning, MB_OK | MB_ICONWARNING);
  sayUpgradeNotes();
  ReadStartupOptions();
  m_pMainFrame = new CMainFrame;
  currentDbPaths(&g_strLastDbProject, &g_strLastDbConfig);
  ReadProjectInfo();
  LoadCreateSettings();
  // A file named on the command line opens; a plain start opens nothing.
  for (const QString& a : arguments) {
    if (a.startsWith(QLatin1Char('-')) || a.startsWith(QLatin1Char('/'))) {
      if (!QFileInfo::exists(a)) continue;  // an option, not a file
    }
    // A record opens in a record window (OpenDocumentFile gives no table then).
    const qsizetype records = rtfDocuments().size();
    if (!OpenDocumentFile(a) && rtfDocuments().size() == records) return false;
  }
  if (interactive) {
    if (ProfileInt(QStringLiteral("MERO"), QStringLiteral("Maximized"), 1) != 0) {
      if (QScreen* screen = QApplication::primaryScreen()) m_pMainFrame->setGeometry(screen->availableGeometry());
      m_pMainFrame->showMaximized();
    } else {
      m_pMainFrame->show();
    }
  }
  return true;
}

int CMEROApp::ExitInstance() {
  RemoveStatementCancel();
  CloseDbSessions();
  m_dbProject.Close();
  m_dbConfig.Close();
  if (m_pServer) m_pServer->close();
  return 0;
}

void CMEROApp::onMessage(const QString& name, qint64 wParam, qint64* result) {
  if (!m_pMainFrame) return;
  if (name == common::kMsgActivate) {
    m_pMainFrame->ActivateFrame();
  } else if (name == common::kMsgCreateTable) {
    *result = m_pMainFrame->OnCreateTableRequest(wParam);
  }
}

bool CMEROApp::GetCfgFilePath(QString* path) const { return ::GetCfgFilePath(path); }

void CMEROApp::currentDbPaths(QString* project, QString* config) const {
  QString p = ReadCfgString(kDbInfo, QStringLiteral("dbgcname"), QString());
  QString c = ReadCfgString(kDbInfo, QStringLiteral("dbpzname"), QString());
  if (p.isEmpty()) p = common::installPath(QStringLiteral("database/PEDA.db"));
  if (c.isEmpty()) c = common::installPath(QStringLiteral("database/PEDC.db"));
  *project = canonical(p);
  *config = canonical(c);
}

bool CMEROApp::BuildConnectionString() {
  QString cfg;
  if (!GetCfgFilePath(&cfg)) return false;
  // Only the one database type exists.
  profile::writeString(kDbInfo, QStringLiteral("dbtype"), QStringLiteral("0"), cfg);
  QString project = profile::getString(kDbInfo, QStringLiteral("dbgcname"), QString(), cfg);
  if (project.isEmpty()) {
    project = common::installPath(QStringLiteral("database/PEDA.db"));
    profile::writeString(kDbInfo, QStringLiteral("dbgcname"), project, cfg);
  }
  QString config = profile::getString(kDbInfo, QStringLiteral("dbpzname"), QString(), cfg);
  if (config.isEmpty()) {
    config = common::installPath(QStringLiteral("database/PEDC.db"));
    profile::writeString(kDbInfo, QStringLiteral("dbpzname"), config, cfg);
  }
  m_strConnProject = CADODataBase::ConnectionString(project);
  m_strConnConfig = CADODataBase::ConnectionString(config);
  // The write-back, the marks and the readers need this program's tables,
  // wherever the databases lie and whichever program connects first.
  m_strConnectRefusal.clear();
  const QDateTime now = QDateTime::currentDateTime();
  for (const auto& [path, kind] :
       {std::pair{project, common::DbKind::Project}, std::pair{config, common::DbKind::Config}}) {
    QString message;
    if (!common::upgradeExistingDatabase(path, common::builtInSchemaDir(), kind, now, &message, &m_upgradeNotes,
                                         config)) {
      m_strConnectRefusal = message;
      m_dbProject.Close();
      m_dbConfig.Close();
      return false;
    }
  }
  if (!m_dbProject.Open(m_strConnProject)) return false;
  return m_dbConfig.Open(m_strConnConfig);
}

void CMEROApp::sayUpgradeNotes() {
  const QStringList lines = std::exchange(m_upgradeNotes, {});
  if (!lines.isEmpty()) AfxMessageBox(lines.join(QLatin1Char('\n')), MB_OK | MB_ICONINFORMATION);
}

bool CMEROApp::ReadProjectInfo() {
  QString project, config;
  currentDbPaths(&project, &config);
  if (project != g_strLastDbProject || config != g_strLastDbConfig) {
    if (!documents().isEmpty() || !rtfDocuments().isEmpty()) {
      AfxMessageBox(kDbSwitched);
      return false;
    }
    CloseDbSessions();
    g_strLastDbProject = project;
    g_strLastDbConfig = config;
    if (!BuildConnectionString() && !m_strConnectRefusal.isEmpty()) {
      // Tried again, and said again, by the next command.
      g_strLastDbProject.clear();
      g_strLastDbConfig.clear();
      sayUpgradeNotes();
      AfxMessageBox(m_strConnectRefusal);
      return false;
    }
    sayUpgradeNotes();
  }
  // The settings keep only the low byte of the standard and the set.
  CurrentProject now;
  now.settingsStandard =
      static_cast<quint8>(ReadCfgString(kProject, QStringLiteral("ZXBZ"), QStringLiteral("0")).toInt());
  now.number = ReadCfgString(kProject, QStringLiteral("GCBH"), QString());
  now.name = ReadCfgString(kProject, QStringLiteral("GCMC"), QString());
  g_bProjectDataModified = static_cast<quint8>(ReadCfgString(kProject, QStringLiteral("GCSJ"), QStringLiteral("0")).toInt());
  now.configSet = static_cast<quint8>(ReadCfgString(kProject, QStringLiteral("PZBZ"), QStringLiteral("0")).toInt());
  bool ok = false;
  now.id = ReadCfgString(kProject, QStringLiteral("GCSY"), QStringLiteral("-1")).trimmed().toInt(&ok);
  if (!ok) now.id = -1;
  g_nSdnmStandard = ReadCfgString(kProject, QStringLiteral("SDNMGF"), QStringLiteral("0")).toInt();
  g_strProjectStage = ReadCfgString(kProject, QStringLiteral("GCKCJD"), QString());
  g_nSuiteDfxz = GetSuiteDfxz();
  g_nSuiteRunVer = GetSuiteRunVer();
  SetProject(now);
  return true;
}

namespace {
// The fingerprint of a project's specimen keys (CurrentProject::specimens).
quint64 specimenFingerprint(CADODataBase& db, int projectId) {
  if (projectId == -1 || !db.IsOpen()) return 0;
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT ZKBH, SYBH FROM ShiYang WHERE GCSY = ? ORDER BY ZKBH, SYBH"), {projectId}))
    return 0;
  quint64 h = 1469598103934665603ull;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString key = rs.GetFieldValue(0).toString() + QChar(0x1F) + rs.GetFieldValue(1).toString() + QChar(0x1E);
    h = (h ^ qHash(key)) * 1099511628211ull;
  }
  return h;
}
}  // namespace

void CMEROApp::SetProject(const CurrentProject& project) {
  CurrentProject now = project;
  now.specimens = specimenFingerprint(m_dbProject, now.id);
  if (m_pMainFrame) m_pMainFrame->SetProjectPanes(now.name, now.number);
  if (now == m_project) return;
  const CurrentProject was = m_project;
  m_project = now;
  if (!now.IsOpen()) {
    if (was.IsOpen()) emit projectChanged(ProjectChange::Closed);
  } else if (was.id != now.id || was.number != now.number || was.name != now.name || was.configSet != now.configSet) {
    emit projectChanged(ProjectChange::Opened);
  } else if (was.specimens != now.specimens) {
    emit projectChanged(ProjectChange::Specimens);
  }
}

void CMEROApp::followProjectChange(ProjectChange what) {
  if (what == ProjectChange::Closed) return;
  for (CMERODoc* doc : documents()) {
    // A table file opened from disk and another project's table keep what
    // they show; a table holding edits keeps them and says now, once in
    // the pane, that the project's specimens changed.
    if (doc->m_nDocType != kDocTable || doc->m_bLoadPending || doc->m_nProjectId != m_project.id ||
        !doc->GetTableView())
      continue;
    if (doc->GetTableView()->HoldsUnstoredEdits()) doc->GetTableView()->SaySpecimensChangedUnderEdits();
    else doc->GetTableView()->FollowProjectSpecimens();
  }
}

void CMEROApp::FollowProject(QObject* context, std::function<void(ProjectChange)> follow) {
  connect(this, &CMEROApp::projectChanged, context, [follow = std::move(follow)](ProjectChange what) { follow(what); });
}

bool CMEROApp::ActivateOpenRecordTable(const QString& title, bool skipProjectCheck, bool refill, CMERODoc** out) {
  if (out) *out = nullptr;
  if (!skipProjectCheck) {
    // After a database switch the command stops: its data would come from the old databases.
    if (!ReadProjectInfo()) return true;
    if (!m_project.IsOpen()) {
      AfxMessageBox(kNoProjectRecord);
      return true;
    }
  }
  for (CMERODoc* doc : documents()) {
    // A table file opened from disk is the user's own document, not the project's table of that title;
    // a table of another project is that project's, never refilled with this one's rows.
    if (doc->m_strTitle != title || doc->m_bLoadPending) continue;
    if (doc->m_nDocType == kDocTable && doc->m_nProjectId != m_project.id) continue;
    if (out) *out = doc;
    if (CChildFrame* frame = doc->frame()) {
      if (frame->isMinimized()) frame->showNormal();
      if (m_pMainFrame) m_pMainFrame->mdiArea()->setActiveSubWindow(frame);
    }
    if (doc->m_nDocType == kDocTable && doc->GetTableView()) {
      if (refill) doc->GetTableView()->RefillUnlessEdited();
      else doc->GetTableView()->FollowProjectSpecimens();
    }
    return true;
  }
  return false;
}

bool CMEROApp::ActivateOpenTable(const QString& title, bool skipProjectCheck) {
  if (!skipProjectCheck) {
    if (!ReadProjectInfo()) return true;
    if (!m_project.IsOpen()) {
      AfxMessageBox(kNoProjectTable);
      return true;
    }
  }
  return ActivateOpenRecordTable(title, true, true, nullptr);
}

void CMEROApp::LoadCreateSettings() {
  MeroOptions& o = g_Options;
  const QString create = QStringLiteral("Create");
  o.nSelKTD = ProfileInt(create, QStringLiteral("SelKTD"), 0);
  o.nShowTJ = ProfileInt(create, QStringLiteral("ShowTJ"), 1);
  o.nTjTjz = ProfileInt(create, QStringLiteral("TJ-TJZ"), 0);
  o.nHzSelect = ProfileInt(create, QStringLiteral("HZSELECT"), 0);
  o.nCbSelect = ProfileInt(create, QStringLiteral("CBSELECT"), 0);
  const QString folder = GetConfigFolder();
  if (!QFileInfo(folder).isDir()) return;
  m_strMeroIniPath = folder + QStringLiteral("MERO.INI");
  // The investigation tables' templates are kept in the template folder
  // itself: a bare name resolves there, not in a record table's folder.
  for (int i = 0; i < 12; ++i) {
    const QString value = profile::getString(QStringLiteral("TempFile"), QLatin1String(kSlotKeys[i]), QString(), m_strMeroIniPath);
    m_arTemplatePath[i] = ResolveTemplatePath(value, common::kTableNone);
  }
  const QStringList names = DefaultStatItemNames();
  for (int i = 0; i < 11; ++i) {
    CStatItem& item = g_StatItems[i];
    const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    const int type = profile::getInt(QStringLiteral("MERO"), QStringLiteral("Type") + n, i, m_strMeroIniPath);
    // A type outside the eleven kinds takes the item's position.
    item.nType = (type >= 0 && type <= 10) ? type : i;
    item.strName = profile::getString(QStringLiteral("MERO"), QStringLiteral("Name") + n, names.at(i), m_strMeroIniPath);
    item.bChecked = profile::getInt(QStringLiteral("MERO"), QStringLiteral("Check") + n, 1, m_strMeroIniPath);
  }
}

void CMEROApp::SaveCreateSettings() {
  if (m_strMeroIniPath.isEmpty()) return;
  for (int i = 0; i < 12; ++i)
    profile::writeString(QStringLiteral("TempFile"), QLatin1String(kSlotKeys[i]), m_arTemplatePath[i], m_strMeroIniPath);
  for (int i = 0; i < 11; ++i) {
    const CStatItem& item = g_StatItems[i];
    const QString n = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    profile::writeString(QStringLiteral("MERO"), QStringLiteral("Type") + n, QString::number(item.nType), m_strMeroIniPath);
    profile::writeString(QStringLiteral("MERO"), QStringLiteral("Name") + n, item.strName, m_strMeroIniPath);
    profile::writeString(QStringLiteral("MERO"), QStringLiteral("Check") + n, QString::number(item.bChecked), m_strMeroIniPath);
  }
}

void CMEROApp::DispatchTableRequest(int code) {
  emit tableRequested(code);
  switch (code) {
    // The cone and cup records are asked for by their forms.
    case common::kRecordMoisture: case common::kRecordDensity: case common::kRecordGravity:
    case common::kRecordCone: case common::kRecordCup: case common::kRecordThread:
    case common::kRecordGrading:
    case common::kRecordConsolidation:  // from the consolidation form: its record
    case common::kRecordDirectShear:
    case common::kRecordUnconfined:
      appcommands::GenerateTestRecord(*this, code);
      break;
    case common::kSummaryTable:
      // Asked for by the main program's export when the summary is older
      // than the tests' results and the user agreed to take them.
      appcommands::GenSummaryTable(*this, true);
      break;
    case common::kSummaryTemplate:
      // The template the summary's template command makes.
      if (const TemplateKind* k = FindTemplateKindOfCode(common::kSummaryTable))
        appcommands::NewTableTemplate(*this, QString::fromLatin1(k->typeName), QString::fromUtf16(k->title));
      break;
    default:
      // Any other code changes nothing and shows nothing.
      break;
  }
}

QString& CMEROApp::TemplateSlot(int slot) {
  while (m_arTemplatePath.size() <= slot) m_arTemplatePath.append(QString());
  return m_arTemplatePath[slot];
}

QList<CMERODoc*> CMEROApp::documents() const {
  QList<CMERODoc*> out;
  if (!m_pMainFrame) return out;
  for (QMdiSubWindow* w : m_pMainFrame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
    if (auto* f = qobject_cast<CChildFrame*>(w); f && !f->isClosing())
      if (auto* d = qobject_cast<CMERODoc*>(f->document())) out << d;
  return out;
}

QList<CRTFDoc*> CMEROApp::rtfDocuments() const {
  QList<CRTFDoc*> out;
  if (!m_pMainFrame) return out;
  for (QMdiSubWindow* w : m_pMainFrame->mdiArea()->subWindowList(QMdiArea::CreationOrder))
    if (auto* f = qobject_cast<CChildFrame*>(w); f && !f->isClosing())
      if (auto* d = qobject_cast<CRTFDoc*>(f->document())) out << d;
  return out;
}

namespace {

// A child window showing `doc` in a new view of its own.
template <typename View, typename Doc>
CChildFrame* appNewFrame(Doc* doc, View** view) {
  auto* frame = new CChildFrame(doc);
  *view = new View(doc);
  doc->SetView(*view);
  frame->setWidget(*view);
  return frame;
}

// A new document of `request` in its window.
template <typename Doc, typename View>
Doc* appNewDocument(CMainFrame* mainFrame, const TableRequest& request) {
  auto* doc = new Doc;
  doc->OnNewDocument(request);
  View* view = nullptr;
  CChildFrame* frame = appNewFrame(doc, &view);
  view->OnInitialUpdate();
  mainFrame->AddChildFrame(frame);
  return doc;
}

}  // namespace

namespace {

enum class OpenedFileKind { Table, Rtf, Other };

// What a file holds, by its first bytes: a table or template (the table
// magic), an RTF record ("{\rtf"), or something else. A file named .gtm or
// .grd counts as a table, so that a damaged one is refused as such.
OpenedFileKind openedFileKind(const QString& path) {
  QFile f(path);
  QByteArray head;
  if (f.open(QIODevice::ReadOnly)) head = f.read(16);
  if (HasTableFileMagic(head)) return OpenedFileKind::Table;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == QLatin1String("gtm") || suffix == QLatin1String("grd")) return OpenedFileKind::Table;
  if (draw::fileStartsAsRtf(path)) return OpenedFileKind::Rtf;
  return OpenedFileKind::Other;
}

}  // namespace

CMERODoc* CMEROApp::OpenDocumentFile(const QString& path) {
  if (!m_pMainFrame) return nullptr;
  const QString full = QFileInfo(path).absoluteFilePath();
  // Tables and templates by their magic, records by their RTF mark; any
  // other file is refused by name rather than shown as an empty window.
  if (!QFileInfo(full).isFile()) {
    AfxMessageBox(QStringLiteral("找不到文件 %1").arg(QDir::toNativeSeparators(full)), MB_ICONSTOP);
    return nullptr;
  }
  // A file the account may not read is named with the system's reason, not
  // judged by the first bytes it could not read.
  errno = 0;
  if (QFile probe(full); !probe.open(QIODevice::ReadOnly)) {
    AfxMessageBox(QStringLiteral("无法打开文件 %1:\n%2")
                      .arg(QDir::toNativeSeparators(full), filefailure::ReadReason(errno, probe)),
                  MB_ICONSTOP);
    return nullptr;
  }
  switch (openedFileKind(full)) {
    case OpenedFileKind::Table: break;
    case OpenedFileKind::Rtf: OpenRtfFile(full); return nullptr;
    case OpenedFileKind::Other:
      AfxMessageBox(QStringLiteral("<%1>\n不是表格文件、模板文件或RTF记录文件,无法打开!").arg(QDir::toNativeSeparators(full)),
                    MB_ICONSTOP);
      return nullptr;
  }
  for (CMERODoc* doc : documents()) {
    if (recordfiles::SameFile(doc->GetPathName(), full)) {
      m_pMainFrame->mdiArea()->setActiveSubWindow(doc->frame());
      return doc;
    }
  }
  auto* doc = new CMERODoc;
  if (!doc->OnOpenDocument(full)) {
    delete doc;
    return nullptr;
  }
  CMEROView* view = nullptr;
  CChildFrame* frame = appNewFrame(doc, &view);
  if (!view->OnInitialUpdate()) {
    AfxMessageBox(QStringLiteral("<%1>\n不是一个有效的表格文件!").arg(QDir::toNativeSeparators(full)), MB_ICONSTOP);
    delete frame;
    return nullptr;
  }
  doc->SetModifiedFlag(false);
  m_pMainFrame->AddChildFrame(frame);
  AddToRecentFileList(full);
  return doc;
}

CMERODoc* CMEROApp::NewTableDocument(const TableRequest& request) {
  if (!m_pMainFrame) return nullptr;
  CMERODoc* doc = appNewDocument<CMERODoc, CMEROView>(m_pMainFrame, request);
  NameProjectsInTitles();
  return doc;
}

void CMEROApp::NameProjectsInTitles() {
  struct Shown {
    CDocumentBase* doc;
    QString title;
    QString projectNo;
    int project;
  };
  QList<Shown> shown;
  // Generated tables and records not saved under a file name of their own.
  for (CMERODoc* d : documents())
    if (d->m_nDocType == kDocTable && !d->m_bLoadPending && d->m_nProjectId != -1 && d->GetPathName().isEmpty())
      shown.append({d, d->m_strTitle, d->m_strProjectNo, d->m_nProjectId});
  for (CRTFDoc* d : rtfDocuments())
    if (!d->m_bOpenedFromFile && d->m_nProjectId != -1 && d->GetTitle().startsWith(d->m_strDocTitle))
      shown.append({d, d->m_strDocTitle, d->m_strProjectNo, d->m_nProjectId});
  for (const Shown& s : shown) {
    const bool mixed = std::any_of(shown.cbegin(), shown.cend(),
                                   [&s](const Shown& o) { return o.title == s.title && o.project != s.project; });
    if (mixed) s.doc->SetTitle(QStringLiteral("%1【%2】").arg(s.title, s.projectNo));
  }
}

CRTFDoc* CMEROApp::OpenRtfFile(const QString& path) {
  if (!m_pMainFrame) return nullptr;
  const QString full = QFileInfo(path).absoluteFilePath();
  // A file shown already, opened or written by a record command, keeps its
  // one window: a second one's Save would write stale text over the other's.
  for (CRTFDoc* doc : rtfDocuments()) {
    if (doc->Shows(full)) {
      m_pMainFrame->mdiArea()->setActiveSubWindow(doc->frame());
      return doc;
    }
  }
  // A record that cannot be read is refused with its reason, not shown empty.
  draw::RtfDocument probe;
  if (!draw::readRtfFile(full, &probe)) {
    AfxMessageBox(QStringLiteral("文件 %1 不是RTF格式的记录文件").arg(QDir::toNativeSeparators(full)), MB_ICONSTOP);
    return nullptr;
  }
  auto* doc = new CRTFDoc;
  doc->OnOpenDocument(full);
  AddToRecentFileList(full);
  CRTFView* view = nullptr;
  CChildFrame* frame = appNewFrame(doc, &view);
  view->OnInitialUpdate();
  m_pMainFrame->AddChildFrame(frame);
  return doc;
}

CRTFDoc* CMEROApp::NewRtfDocument(const TableRequest& request) {
  if (!m_pMainFrame) return nullptr;
  CRTFDoc* doc = appNewDocument<CRTFDoc, CRTFView>(m_pMainFrame, request);
  NameProjectsInTitles();
  return doc;
}

namespace {
constexpr int kRecentCount = 4;

void writeRecentFiles(const QStringList& list) {
  const QString section = CMEROApp::RecentFileSection();
  for (int i = 0; i < kRecentCount; ++i)
    registry::setValue(section, QStringLiteral("File%1").arg(i + 1), i < list.size() ? list.at(i) : QString());
}
}  // namespace

QString CMEROApp::RecentFileSection() {
  // The user's store is shared by every installation on the machine; each
  // installation keeps its own list under a name made from its folder.
  const QByteArray folder = common::installDir().toUtf8();
  const QByteArray hash = QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16);
  return QStringLiteral("Recent File List %1").arg(QString::fromLatin1(hash));
}

QStringList CMEROApp::RecentFiles() const {
  QStringList list;
  const QString section = RecentFileSection();
  for (int i = 0; i < kRecentCount; ++i) {
    const QString v = registry::value(section, QStringLiteral("File%1").arg(i + 1)).toString();
    if (!v.isEmpty()) list << v;
  }
  return list;
}

void CMEROApp::AddToRecentFileList(const QString& path) {
  if (path.isEmpty()) return;
  const QString full = QFileInfo(path).absoluteFilePath();
  QStringList list = RecentFiles();
  list.removeIf([&full](const QString& p) { return p == full || recordfiles::SameFile(p, full); });
  list.prepend(full);
  while (list.size() > kRecentCount) list.removeLast();
  writeRecentFiles(list);
}

bool CMEROApp::OpenRecentFile(int index) {
  QStringList list = RecentFiles();
  if (index < 0 || index >= list.size()) return false;
  const QString path = list.at(index);
  bool opened = false;
  if (QFileInfo::exists(path)) {
    const qsizetype before = rtfDocuments().size();
    opened = OpenDocumentFile(path) != nullptr || rtfDocuments().size() > before;
  } else {
    AfxMessageBox(QStringLiteral("找不到文件 %1,\n已将它从最近文件列表中删除!").arg(QDir::toNativeSeparators(path)),
                  MB_ICONEXCLAMATION);
  }
  if (!opened) {
    list.removeAt(index);
    writeRecentFiles(list);
  }
  return opened;
}
