#pragma once
// Statistics of the in-situ tests of the site investigation by stratum:
// cone penetration (z_y_JingTan), standard penetration (z_y_BiaoGuan),
// dynamic penetration (z_y_DongTan) and wave velocity (z_y_BoSu), each test
// assigned to the strata of its borehole (z_g_TuCeng) by depth, with a
// tolerance at both ends of a stratum. Thirteen kinds of value (0-12), each
// read from a value column that the caller names. No widgets.

#include <QString>
#include <QStringList>
#include <array>

#include "mero/summary/CStatOptions.h"
#include "mero/summary/StratumStatistics.h"

class CTableModel;

// Kinds 0-3 cone, 4-5 standard penetration, 6 light, 7-8 heavy, 9-10
// super-heavy dynamic penetration, 11 shear wave, 12 compression wave.
constexpr int kInSituKinds = 13;

struct InSituSource : StratumSource {
  double toleranceMm = 0.0;  // L2: how far a test segment may pass a stratum boundary
  std::array<QString, kInSituKinds> valueColumns;  // the value column of each kind
};

// The statement of kind `kind` (parameters: project, tolerance twice, then
// the boreholes); empty for a kind outside 0-12 or a value column that the
// kind's table does not have.
QString InSituStatement(CADODataBase* db, int kind, const QString& valueColumn, int boreholes);
// The investigation table of a kind.
QString InSituTable(int kind);

// kindColumns[i]: the table column that receives kind i, or -1. Both return
// 0 (after the message "打开[静探、动探、标贯、原位波速]数据出错!") when a
// kind's rows cannot be read; the strata written for earlier kinds stay.
int InSituStatistics(CTableModel& model, int L, int M, int N, const std::array<int, kInSituKinds>& kindColumns,
                     const InSituSource& source);
int InSituLayerStatistics(CTableModel& model, int L, int M, int N, const std::array<int, kInSituKinds>& kindColumns,
                          const CStatOptions& o, int B, int A, const InSituSource& source);
void EvaluateInSituLayers(CTableModel& model, const QString& layer, const CStatOptions& o);
