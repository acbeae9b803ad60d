#pragma once
// What the compression-curve page reads and writes in the project database,
// without widgets: the specimen's plotted load steps, its rebound pressures
// and pressure texts; the stored curves, construction lines, fit texts and
// modulus choice of its GuJie row; the statements that store one run of
// "成果入库" (the e~p run with the interval results, or the e~logp run); the
// e~logp construction redrawn for load steps, H0 or e0 that moved; and
// the load steps' heights and void ratios computed again from their stored
// readings and the header stored beside them (the stored results of the
// test run them, ConsolidationResults.h).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "peda/forms/consolidation/CompressionCalc.h"
#include "peda/forms/consolidation/ConsolidationCalc.h"
#include "peda/formview/PageReadings.h"
#include "peda/formview/PointListCodec.h"

class CADODataBase;

namespace gjstore {

struct Key {
  int project = -1;
  QString borehole, specimen;
};

struct Statement {
  QString table;
  QString sql;
  QVariantList params;
  bool mustChange = true;  // a statement that changes no row is a failure
};
using Statements = QList<Statement>;

// The message box text when a step list cannot be read.
extern const QString kStepsFailed;  // 无法打开固结不测沉降速率试验记录表!

// The participating steps with a pressure and a void ratio, in load order
// (the later of a repeated last pressure wins). False when unreadable.
bool LoadSteps(CADODataBase& db, const Key& key, std::vector<gjcompress::StepPoint>* steps);
// Every load-step row of the specimen: what a curve drawn from them rests
// on, taken when the page reads the steps and checked inside the
// transaction that stores the curve.
physforms::CPageReadings::Source StepsSource(const Key& key);
// Pressures of the participating rebound steps, ascending.
bool LoadReboundPressures(CADODataBase& db, const Key& key, std::vector<double>* pressures);
// Pressures of the participating steps as text (kPa), ascending, no repeats.
bool LoadPressureTexts(CADODataBase& db, const Key& key, QStringList* texts);

// What the GuJie row holds of the curves.
struct Stored {
  bool hasRow = false;
  QString px, py;        // e~p control points
  QString lpqx, lpqy;    // e~logp control points
  QString lplx, lply;    // the ten line points
  QString fitPressure, excluded;
  int esChoice = 0;
  QString esPressure;
  QString epBasis, logBasis;
  // The e~logp results stored with the lines (empty when NULL).
  std::optional<double> pc, cc, cs;
};
bool LoadStored(CADODataBase& db, const Key& key, Stored* stored);
// Points as a stored list: each coordinate "%.5f".
pointlist::Texts ListTexts(const CFPointArray& points);
// A stored list as points (paired up to the shorter list).
CFPointArray ParseList(const QString& x, const QString& y);
// The points as a stored list gives them back: each coordinate with the
// store's decimals.
CFPointArray AsStored(const CFPointArray& points);

// The e~p run: the curve's control points, every interval result (empty
// values as NULL), the modulus choice, the basis, and zero results of other
// writers in the row's numeric GJ_E…/GJ_AV…/GJ_T90…/GJ_T50… columns as NULL.
Statements EpStatements(CADODataBase& db, const Key& key, const CFPointArray& controls,
                        const std::vector<std::pair<QString, std::optional<double>>>& results, int esChoice,
                        const QString& esPressure, const QString& basis);
// The e~logp run: curve points, line points, the fit texts and the basis.
Statements LogStatements(const Key& key, const CFPointArray& curve, const CFPointArray& lines, const QString& fitPressure,
                         const QString& excluded, const QString& basis);
// Runs the statements in one transaction (the caller's when it holds one).
// A statement that fails or changes no row keeps nothing and is reported in
// the pane naming its table.
bool Run(CADODataBase& db, const Statements& statements);

// The e~p results of a curve drawn through the plotted steps: void ratios at
// the steps' pressures as measured, between them on the curve's loading branch.
std::vector<std::pair<QString, std::optional<double>>> EpResults(const SplineCalc& curve, double yScale, double eBottom,
                                                                const std::vector<gjcompress::StepPoint>& steps,
                                                                const gjcompress::ResultInput& in);

// What of the summary row the load steps' heights and void ratios are
// computed from: H0, e0, the consolidometer and the method.
struct StepHeader {
  double h0 = 0.0;
  double e0 = 0.0;
  QString instrument;
  bool quick = false;  // "快速法"
  // The consolidometer's calibration as the test took it when the instrument
  // was chosen (not compared: the form shows the number, the row keeps what it took).
  QString calibrationPressures, calibrationDeformations;
  bool operator==(const StepHeader& o) const {
    return std::fabs(h0 - o.h0) < 1e-9 && std::fabs(e0 - o.e0) < 1e-9 &&
           instrument.trimmed().compare(o.instrument.trimmed(), Qt::CaseInsensitive) == 0 && quick == o.quick;
  }
};
// The load steps as their stored readings and `header` give them (the
// instrument's own deformation looked up by `deformation`; a pressure it has
// none for is computed without correction, as the page does), read inside
// the caller's writing transaction: the statements that write the rows whose
// stored height or void ratio differs. When rows with a reading hold a
// height or void ratio that the header cannot give (no H0, no consolidometer)
// `refusal` says why and there are no statements; a quick method without its
// factor (the last two rows not at one pressure, a first reading there equal
// to the instrument's deformation, readings still missing) leaves no row a
// value of another formula: the statements empty them, and
// `quickUnresolved` says why where it has words for it. A step whose reading
// compresses the specimen to no height at all (a deformation of 25 mm on a
// 20 mm specimen) is no reading a test can give: `impossible` names the
// specimen, the step and the reading, and there are no statements.
struct StepsToHeader {
  Statements statements;
  QString refusal;
  QString quickUnresolved;
  QString impossible;
};
StepsToHeader StepRowsFollowing(CADODataBase& db, const Key& key, const StepHeader& header,
                                const gjcalc::DeformationLookup& deformation);
// The header as the summary row stores it (no height reads 20 mm, as the
// consolidation form shows it); false without a row or when it cannot be read.
bool LoadStepHeader(CADODataBase& db, const Key& key, StepHeader* header);
// The pane line of steps computed again, and the refusal of a save whose
// steps cannot be computed from the header (`reason`: what is missing).
QString StepsRecomputedText(const Key& key);
// The specimen's values of `columns` in its rows of `table`, as one text:
// what a store that worked them out changed, told by comparing before and after.
QString StoredFingerprint(CADODataBase& db, const Key& key, const QString& table, const QStringList& columns);
// The pane lines of time readings and of coefficients of consolidation
// worked out again for a header or consolidometer stored.
QString ReadingsRecomputedText(const Key& key);
QString CoefficientsRecomputedText(const Key& key);
QString StepsNotRecomputedText(const Key& key, const QString& reason);

// The e~logp curve redrawn through the present points (as its stored list
// keeps them), its lines fitted again with the stored fit choice and the
// indexes read off them: what replaces a stored construction whose steps, e0
// or H0 moved. Empty lists without steps.
struct RedrawnLog {
  CFPointArray controls, lines;
  std::optional<double> cc, cs, pc;
};
RedrawnLog RedrawLogCurve(const std::vector<gjcompress::StepPoint>& steps, double e0, const std::vector<double>& rebound,
                          const QString& fitPressure, const QString& excluded);

}  // namespace gjstore
