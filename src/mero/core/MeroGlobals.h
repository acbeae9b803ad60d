#pragma once
// Program-wide values of the results program and the small routines every
// part of it uses: where its settings live (the main program's PEDA.CFG, its
// own profile, MERO.INI of the standard in force), the template,
// configuration and output folders, the options read once at start, the
// project the main program has open, the statistics items, and helpers for
// numbers, texts and comma lists. No widgets.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "mero/grid/GridPrint.h"

class CADODataBase;

// ------------------------------------------------------------ names ---
extern const QString g_strMeroVersion;     // "3.5"
extern QString g_strMeroFrameClass;        // "OVPEDAFormsClass3.5"
extern QString g_strPedaFrameClass;        // "PEDACLASSNAME3.5"
extern QString g_strMeroRegistryKey;       // "Orvane\PEDA\PEDA3.5\ORVANEMERO"
extern const QString g_strMeroTitle;       // "土工试验成果表格"
extern const QString g_strSummaryTitle;    // "土工试验成果汇总", the summary table's title

// ------------------------------------------------- project context ---
// Copied from PEDA.CFG (section PROJECT) by CMEROApp::ReadProjectInfo. The
// open project itself (id, number, name, configuration set and the standard
// in force) is one value of the application object: openProject() and
// IMeroHost::Project() in MeroHost.h.
extern QString g_strProjectStage;
extern int g_nSdnmStandard;         // SDNMGF
extern quint8 g_bProjectDataModified;  // GCSJ
extern QString g_strLastDbProject;  // database paths of the last connection
extern QString g_strLastDbConfig;
extern int g_nSuiteDfxz;    // DFXZ (kept; nothing reads it)
extern int g_nSuiteRunVer;  // RUNVER

// --------------------------------------------------- start-up options ---
struct MeroOptions {
  int nPrintClientType = 0;
  int nClientHeight = 10;
  int nPrintWidthType = 0;
  float fWidthScale = 1.0f;
  int nPrintUML = 0;
  int nPrintDML = 0;
  QString strCGTitle, strTJTitle, strSFBTitle, strDCTitle, strSJTitle;
  int nCheckAuto = 1;
  int nReportError = 1;
  int nCopyHeader = 0;
  int nTcDispSel = 0;
  int nKcSortSel = 0;
  double dSnqyjx = 0.0;  // distance L1, mm
  double dYwqyjx = 0.0;  // distance L2, mm
  // Generation options (profile section Create).
  int nSelKTD = 0, nShowTJ = 1, nTjTjz = 0, nHzSelect = 0, nCbSelect = 0;
};
extern MeroOptions g_Options;
// The print options and the seven header and footer items the grids print with.
extern GridPrintOptions g_PrintOptions;
extern QString g_strWorkDir;  // root of every project output folder, with a trailing '/'

// One statistics item of the option sheets.
struct CStatItem {
  int nType = 0;
  quint32 nFlags = 0;
  QString strCode;
  QString strName;
  int bChecked = 0;
};
extern QVector<CStatItem> g_StatItems;     // 11 items, MERO.INI [MERO]
extern QVector<CStatItem> g_StatItemsNew;  // 16 items, MERO.INI [MERO_TJ]
QStringList DefaultStatItemNames();
QStringList DefaultStatItemNewNames();

// ---------------------------------------------------------- settings ---
// Sets the names above from the version text and the profile's key.
void InitMeroNames();
// The full path of PEDA.CFG in the installation folder.
QString CfgFilePath();
// True when PEDA.CFG exists. Otherwise shows "未找到Peda.CFG文件,请关闭程序后
// 再启动!" once per command (BeginCommand starts a new one) and gives false.
bool GetCfgFilePath(QString* path);
// Starts a command: a missing PEDA.CFG is reported again.
void BeginCommand();
QString ReadCfgString(const QString& section, const QString& key, const QString& def);
int ReadCfgInt(const QString& section, const QString& key, int def);
bool WriteCfgString(const QString& section, const QString& key, const QString& value);

// The profile of the results program (sections MERO, Create, DbManage).
int ProfileInt(const QString& section, const QString& key, int def);
QString ProfileString(const QString& section, const QString& key, const QString& def);
void WriteProfileInt(const QString& section, const QString& key, int value);
void WriteProfileString(const QString& section, const QString& key, const QString& value);

// Reads every start-up option (print options, titles, header and footer
// items, display options, the two distances, the work folder).
void ReadStartupOptions();
// Writes the print options and items back to the profile (page setup).
void WritePrintOptions();

// DFXZ and RUNVER of section DbManage of the program's own profile (-1 when absent).
int GetSuiteDfxz();
int GetSuiteRunVer();

// ----------------------------------------------------------- folders ---
// installDir()/Template/<template folder of the table code in the test
// catalogue>/, or installDir()/Template/ for a code without one.
QString GetTemplateFolder(int nTableCode);
// installDir()/Template/ in native separators, ending in one: where the
// summary dialogs list the templates to choose from.
QString GetTemplateRootFolder();
// A non-empty bare name becomes GetTemplateFolder(code) + name; a name with
// a folder in it, or an empty one, stays as it is.
QString ResolveTemplatePath(const QString& name, int nTableCode);
// installDir()/Config/设置参数/<工勘|铁路|公路|水利>/ by `standard` (0 to 3;
// any other value gives no word); GetConfigFolder: by the standard in force
// (CurrentProject::Standard).
QString ConfigFolder(int standard);
QString GetConfigFolder();
// The table code of a table type name as the test catalogue spells it
// (kTableNone when it has none).
int TemplateTypeCode(const QString& typeName);
// installDir()/OutPut/<project number>/成果表格/ of the table's project,
// created level by level (no number level without a number).
QString TableSaveFolder(const QString& projectNo);
// Where the open project's tables are looked for: the
// folder TableSaveFolder names when it is there, else the project's output
// folder, else installDir()/Output (no folder is made). No trailing '/'.
QString TableOpenFolder();
// The open project's output folder: the work folder and the project number
// (made file-name safe), with a trailing '/', made when missing. False after
// a message when no project is open or a folder cannot be made; nothing is
// written then.
bool GetProjectOutputFolder(QString* folder);
// The folder GetProjectOutputFolder gives, without making it or saying
// anything; empty when no project is open.
QString ProjectOutputFolderPath();

// ---------------------------------------------------------- database ---
// The first column of the first row of `sql` (parameters bound) as an
// integer, 0 when it gives no row; -1 after the message "打不开数据表SQL=…"
// when it cannot be run.
int OpenTableBySql(CADODataBase* db, const QString& sql, const QVariantList& params = {});

// ------------------------------------------------------------- texts ---
QString FormatDecimals(const QString& text, int nDecimals);
bool SplitString(const QString& text, QChar separator, QStringList* parts, bool trimRest = true);
int CountListItems(const QString& list);
int GetNextListItem(int start, const QString& list, QString* item);
QString StripLineBreaks(const QString& text);

// Lets waiting paint, timer and socket events through during a long loop.
// Keyboard and mouse input waits until the loop is done, so that no command
// starts while another one is half way. False once the program is quitting.
bool PumpWaitingMessages();
