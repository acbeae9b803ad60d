/*
 * Defines the program-wide texts and options; each option starts with the value that
 * ResetOptionsToDefaults() gives it again.
 */
#include "peda/core/PedaGlobals.h"

const QString g_strVersion = QStringLiteral("3.5");
QString g_strAppTitle;
QString g_strRegistryKey;
QString g_strFrameClass;
QString g_strResultsClass;

// Not among the options: ResetOptionsToDefaults() leaves it as it is.
int g_nDbType = 0;

int g_nShowNewMode_HSL = 1;
int g_nShowNewMode_MD = 1;
int g_nShowNewMode_BZ = 1;
int g_nShowNewMode_JXHSL_CT = 1;
int g_nShowNewMode_JXHSL_ZJ = 1;
int g_nMsgOfDeleteKind = 0;
QColor g_clrCurRow(166, 202, 240);
QColor g_clrEvenRow(234, 234, 234);
QColor g_clrOddRow(255, 255, 255);
bool g_bOddEvenColors = true;
int g_nEnterDirection = 0;
QColor g_clrPxcBack(200, 200, 200);
QColor g_clrPxcFore(255, 0, 0);
QColor g_clrTestItem(192, 220, 192);
int g_nCellTipsStyle = 1;
int g_nCellTipsDelay = 200;
bool g_bFormulaTableChecked = false;

// Repeats the initialisers above by hand, so a default changed there must be changed here too, and
// a new option needs a line in both. The texts keep their values.
void ResetOptionsToDefaults() {
  g_nShowNewMode_HSL = g_nShowNewMode_MD = g_nShowNewMode_BZ = g_nShowNewMode_JXHSL_CT = g_nShowNewMode_JXHSL_ZJ = 1;
  g_nMsgOfDeleteKind = 0;
  g_clrCurRow = QColor(166, 202, 240);
  g_clrEvenRow = QColor(234, 234, 234);
  g_clrOddRow = QColor(255, 255, 255);
  g_bOddEvenColors = true;
  g_nEnterDirection = 0;
  g_clrPxcBack = QColor(200, 200, 200);
  g_clrPxcFore = QColor(255, 0, 0);
  g_clrTestItem = QColor(192, 220, 192);
  g_nCellTipsStyle = 1;
  g_nCellTipsDelay = 200;
  g_bFormulaTableChecked = false;
}
