#pragma once
// Program-wide values of the main program: the texts set at start-up and
// the options read from the settings file (section XUANXIANG and
// JINGYANGONGSHI).

#include <QColor>
#include <QDateTime>
#include <QString>

extern const QString g_strVersion;  // "3.5"
extern QString g_strAppTitle;
extern QString g_strRegistryKey;
extern QString g_strFrameClass;
extern QString g_strResultsClass;

// The open project and its configuration set are one value of the
// application object (IFormHost::Project, OpenProject.h). Database type:
extern int g_nDbType;

// Options.
extern int g_nShowNewMode_HSL;
extern int g_nShowNewMode_MD;
extern int g_nShowNewMode_BZ;
extern int g_nShowNewMode_JXHSL_CT;
extern int g_nShowNewMode_JXHSL_ZJ;
extern int g_nMsgOfDeleteKind;
extern QColor g_clrCurRow;
extern QColor g_clrEvenRow;
extern QColor g_clrOddRow;
extern bool g_bOddEvenColors;
extern int g_nEnterDirection;  // 0 right, 1 down
extern QColor g_clrPxcBack;
extern QColor g_clrPxcFore;
extern QColor g_clrTestItem;
extern int g_nCellTipsStyle;
extern int g_nCellTipsDelay;
extern bool g_bFormulaTableChecked;

// Resets the options to their defaults (what an empty settings file gives).
void ResetOptionsToDefaults();
