#pragma once
// The options of the stratum statistics (section MERO_TJ of MERO.INI): how
// correlation with depth is looked at, how gross errors are taken out, how
// rejected values are marked, and the sixteen result rows (items) of the
// statistics table of physical and mechanical indices. No widgets.

#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/core/MeroGlobals.h"

struct CStatOptions {
  int nCorrelation = 0;        // XG_SEL: 0 the data are examined for correlation with depth
  int nCorrLevelIndex = 0;     // XG_ZXD_SEL
  double dCorrAlpha = 0.0;     // 0.10, 0.05, 0.02, 0.01, 0.001 by index
  int nRejectCorrelated = 0;   // XG_CC_SEL: 0 gross errors of correlated data are taken out
  QString strCorrelatedLimit;  // XG_BEISHU, multiple of the standard error
  int nTestLevelIndex = 0;     // NXG_ZXD_SEL
  double dTestAlpha = 0.0;     // 0.10, 0.05, 0.025, 0.01 by index
  int nTestSides = 0;          // NXG_JY_SEL: 1 two-sided
  int nRejectMethod = 0;       // NXG_CC_SEL: 0 by hand, 1 Grubbs, 2 Dixon, 3 Chauvenet, 4 n sigma
  QString strSigmaLimit;       // NXG_BEISHU
  int bMarkRejected = 0;       // CHECK_OUT_DISP
  int bMarkInvalid = 0;        // INVALIDATE_DATA_DISP
  int bFewSamples = 0;         // TJNUMS_LT6

  // The levels of the two indexes; an index outside the list leaves the
  // level as it was.
  void SetLevelsFromIndexes();
  // The level of the outlier test as the tests take it: halved for a
  // two-sided test, rounded to three decimals.
  double TestLevel() const;
  double CorrelationLevel() const;
};

// The options of the last statistics command (kept for the run).
extern CStatOptions g_StatOptions;

// The significance level of a list index, or `previous` outside the list.
double CorrelationLevelOfIndex(int index, double previous);
double TestLevelOfIndex(int index, double previous);

// MERO_TJ of the given MERO.INI, with the defaults of a missing key.
CStatOptions ReadStatOptions(const QString& iniPath);
void WriteStatOptions(const CStatOptions& o, const QString& iniPath);

// The sixteen items (TypeNew%02d, NameNew%02d, CheckNew%02d). A type code
// outside 0-15 takes its position's default.
QVector<CStatItem> ReadStatItemsNew(const QString& iniPath);
void WriteStatItemsNew(const QVector<CStatItem>& items, const QString& iniPath);

// A limit multiple as the tests take it: the whole number the text starts
// with. IsWholeMultiple: the text is a whole number of 1 or more.
int LimitMultiple(const QString& text);
bool IsWholeMultiple(const QString& text);

// The exploration points of the statistics: the SQL condition of the chosen
// boreholes (" AND [z_g_TuCeng].[ZKBH] IN (...) ", empty for all points) and
// the chosen borehole numbers, kept since the chooser's last use.
extern QString g_strPointFilter;
extern QStringList g_arChosenBoreholes;
// The condition for a list of borehole numbers (each in single quotes).
QString PointFilterOf(const QStringList& boreholes);
// With chosen exploration points (SelKTD 1) the chosen numbers, each in
// single quotes, joined by ","; otherwise empty.
QString GetChosenBoreholeList();
