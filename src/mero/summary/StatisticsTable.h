#pragma once
// Filling the statistics table of physical and mechanical indices (table
// type TongJi): one source row per specimen of the soil-test summary,
// grouped by stratum in layer order; above each stratum a block of result
// rows, one per chosen item, from the layer statistics with the options of
// the statistics sheet; the in-situ tests of the investigation in their own
// columns, assigned to the strata by depth. No widgets.

#include <QString>
#include <QStringList>
#include <array>

#include "mero/summary/CStatOptions.h"
#include "mero/summary/InSituStatistics.h"

class CADODataBase;
class CTableModel;
class ReadOnlyDatabase;

// The columns of a statistics table by their part (model columns, -1 none).
struct StatisticsTableRoles {
  int layer = -1;      // TJ_TCBH: the layer number that groups the rows
  int item = -1;       // TJ_XMMC: the item names of the result rows
  int specimen = -1;   // TJ_TYBH: the specimen key borehole-specimen
  int depth = -1;      // TJ_QYSD: the sampling depth top-bottom
  std::array<int, kInSituKinds> inSitu{};  // the column of each in-situ kind
  std::array<QString, kInSituKinds> valueColumns;  // its value column in the investigation table
};

// The in-situ kind (0-12) of a statistics column key, -1 for a column of
// the table's own rows.
int InSituKindOfKey(const QString& key);
StatisticsTableRoles FindStatisticsRoles(const CTableModel& model);

struct StatisticsFill {
  int projectId = -1;
  QStringList boreholes;     // the chosen exploration points; empty: all
  double toleranceMm = 0.0;  // how far an in-situ segment may pass a stratum boundary
  CStatOptions options;
  bool hideRawData = false;  // keep only the result rows
};

QString StatisticsReadMessage();

// Empties the model's values and fills them for the project: `rows` reads
// the summary rows (each column's BLCX is checked as one value expression
// first), `db` the strata and the in-situ tests. A specimen without layer
// number belongs to no stratum and is left out. False, with *error set,
// when the template lacks its layer or item column or the rows cannot be
// read (also half-way: the model is then unchanged); an in-situ kind that cannot be read is reported by its own message
// and leaves the rows written before it. A table that comes out without
// any row is filled empty and says why in a message (EmptyStatisticsText).
// *note (when given) says which strata took their correlated standard
// values at their specimens' mean depth, the stratum depth being unknown,
// and which specimens were left out for want of a layer number; empty when
// neither happened. The model's notes (CTableModel::m_notes) receive the
// same, with what the gross-error test left without values, line by line
// for the note below the table.
bool FillStatisticsTable(CTableModel* model, ReadOnlyDatabase& rows, CADODataBase* db, const StatisticsFill& fill,
                         QString* error, QString* note = nullptr);

// The text of that note for the strata "key层(columns)".
QString DepthNote(const QStringList& strata);
// What the gross-error test of the options left without values: the
// columns of each stratum whose specimens were too few for the test (or
// too few after it took out its outliers), grouped by stratum and cause;
// empty when every column with values has its statistics. A column of
// zeros (nothing measured) is not named.
QString LeftOutNote(const CTableModel& model, const StatisticsTableRoles& roles, const CStatOptions& o);
// The same as lines for the note below the table: the heading, then one
// line per stratum and cause naming its columns, then the hint on the option
// for few specimens; empty when nothing was left out.
QStringList LeftOutNoteLines(const CTableModel& model, const StatisticsTableRoles& roles, const CStatOptions& o);
// Strata whose c and φ columns read the quick shear only and have none,
// while their specimens were tested by consolidated quick shear
// (`consolidated`: the strata with such specimens).
QString ConsolidatedShearNote(const CTableModel& model, const QStringList& consolidated);
// The note's part on specimens without layer number ("ZK1-3" and the like).
QString UnlayeredNote(const QStringList& specimens);
// Why a statistics table has no row: the layer column reads nothing, the
// project (or the chosen points) has no summary rows, or none has a layer.
QString EmptyStatisticsText(bool layerRead, int summaryRows, const QStringList& boreholes);

// Whether the value of model column `column` of specimen `specimen` in
// stratum `stratum` was taken out by the gross-error test of the last fill.
bool IsRejectedValue(const CTableModel& model, int column, const QString& stratum, const QString& specimen);
