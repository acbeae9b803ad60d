#pragma once
// The computations of the swelling tests of expansive soil, without widgets:
// the free swell ratio of a determination with the average, parallel
// difference and warning of a specimen, the swelling pressure, the swelling
// ratio under load with the consolidometer's deformation, the summary slots
// of the marked load steps, and the divisions of the swelling chart.

#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

#include "peda/forms/collapse/CollapseCalc.h"

namespace swellcalc {

using physcalc::Cell;
using collapsecalc::Assignment;
using collapsecalc::CellAction;
using collapsecalc::Coefficient;

namespace msg {
extern const QString kVolumesReversed;  // 自由膨胀率提示:初始体积大于膨胀体积,数据非法!
extern const QString kZeroVolume;
extern const QString kZeroArea;
extern const QString kZeroHeight;
extern const QString kTooManyMarked;    // 选中保存到汇总表的记录数不能超过3个!
}  // namespace msg

// Free swell ratio (%) = (swollen − initial) × 100 / initial, "%.1f". Either
// volume empty clears the cell; a swollen volume below the initial one is
// refused; a zero initial volume clears the cell with a message.
Coefficient freeSwell(const Cell& initialVolume, const Cell& swollenVolume);

// One determination of a specimen: its included flag (empty: not included) and ratio.
struct Determination {
  std::optional<int> included;
  Cell ratio;
};
// What the average pass does to the specimen's rows.
enum class AverageAction { Keep, Clear, Set };
struct Average {
  AverageAction action = AverageAction::Keep;
  double average = 0.0;     // "%.1f" of the included ratios' mean, when Set
  double difference = 0.0;  // largest minus smallest included ratio, when Set
};
// The included determinations with a ratio give the average and difference;
// without one above 1e-5 the specimen keeps what it had, unless it also has
// determinations not included, which clear it.
Average specimenAverage(const QVector<Determination>& determinations);
// The warning colours of a parallel difference: above 5 below an average of
// 60, above 8 from 60 on (single precision, as the grid compares them).
bool differenceOutOfTolerance(double average, double difference);

// Swelling pressure (kPa) = balance load (N) × 10 / area (cm²), "%.0f";
// either empty clears the cell, a zero area clears it with a message.
Coefficient swellingPressure(const Cell& load, const Cell& area);

// The apparatus deformation (0.01 mm, single precision) at p from the
// instrument's calibration (mm): interpolated in its own table, 0 outside it.
float apparatusDeformation(const collapsecalc::Calibration& calibration, double p);
// Swelling ratio under load (%) = (after swelling + deformation − initial) / h0
// (readings in 0.01 mm, h0 in mm), "%.1f". Stop (the cell keeps its text) for
// an empty height or a reading after swelling not above 1e-5; a zero height
// clears the cell with a message.
Coefficient ratioUnderLoad(const Cell& height, double initialReading, double swollenReading, double deformation);

// The summary columns of the marked steps (pressure, ratio) in their order:
// all six cleared, then the first marked step to pair 1, the second to pair 2,
// every later one to pair 3; a step with a zero ratio leaves its own pair
// empty and does not move the others up.
QVector<Assignment> markedPairs(const QVector<QPair<double, double>>& marked);

// Divisions of one axis of the swelling chart: `count` steps of `step`
// (a multiple of `unit`), the axis ending at count × step.
struct Division {
  int count = 0;
  int step = 0;
  float axisMax = 0.0f;
};
Division divide(double largest, int initialCount, int unit);

}  // namespace swellcalc
