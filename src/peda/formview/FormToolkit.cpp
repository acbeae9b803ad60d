/*
 * Carries specimens, grid cells and stored determinations between the databases and the test
 * forms. Specimens and determinations are read from the project database, apparatus values from
 * the configuration database for the open project's configuration set. Grid values pass through
 * physcalc cells, so null, empty text and an absent column all count as "no value". Writes run as
 * callbacks inside one transaction, and lines about changed rows reach the message pane only after
 * it has been stored. Functions with output pointers signal failure by their return value, and
 * callers must test it before using the outputs.
 */
#include "peda/formview/FormToolkit.h"

#include <QApplication>
#include <QComboBox>
#include <QHash>
#include <QPointer>
#include <QToolButton>

#include "common/SpecimenOrder.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CSpecimenSelector.h"
#include "peda/formview/ComputedResult.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/DataGrid.h"

namespace physforms {
namespace {
// Both places are filled by one two-argument arg call, so a "%1" inside the table name or the
// reason is not replaced again.
const QString kWriteFailed = QStringLiteral("写入%1失败:%2");
}  // namespace

bool SettleForClosing(CDataGrid* grid, int projectId) {
  if (!IsOwnProjectOpen(projectId)) return false;
  // Only a changed row is written; a null grid is allowed and still gives true while the project
  // is open.
  if (grid && grid->DataChanged()) grid->Update();
  return true;
}

void LockRecordColumns(CDataGrid* grid, const ParallelTestDef& def) {
  if (!grid) return;
  for (const QString& f : {QStringLiteral("ZKBH"), QStringLiteral("SYBH"), QStringLiteral("SNBH"), def.averageField, def.differenceField}) {
    // A grid may lack some of these columns, so absent ones are passed over before Column is
    // called.
    if (grid->ColumnIndex(f) < 0) continue;
    grid->Column(f).SetLocked(true);
    if (def.mergeColumns) grid->Column(f).SetMerge(true);
  }
}

QString Specimen::itemText() const { return QStringLiteral("%1  %2-%3").arg(lab, borehole, specimen); }

// The lab number takes no part: two entries with the same borehole and specimen are one specimen
// even if their lab numbers differ.
bool Specimen::sameKey(const QString& b, const QString& s) const {
  return borehole.compare(b, Qt::CaseInsensitive) == 0 && specimen.compare(s, Qt::CaseInsensitive) == 0;
}

namespace {
// Column names cannot be bound as parameters, so the flag goes through sqlIdentifier while the
// project id stays a "?" for the caller to bind. A flag of 1 is listed only with anyNonZero; a
// flag of -1 is listed either way.
QString specimenListSql(const QString& flag, bool anyNonZero) {
  return QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and %1 %2 order by %3")
      .arg(sqlIdentifier(flag), anyNonZero ? QStringLiteral("<> 0") : QStringLiteral("= -1"), kSpecimenOrder);
}
}  // namespace

bool LoadSpecimens(const QString& flag, bool anyNonZero, QList<Specimen>* out) {
  out->clear();
  CADODataBase& db = formHost().ProjectDb();
  // A database without the flag column counts as unreadable, and the list stays empty because it
  // was cleared first.
  if (!db.FieldExists(QStringLiteral("ShiYang"), flag)) return false;
  CADORecordset rs(&db);
  if (!rs.Open(specimenListSql(flag, anyNonZero), {formHost().Project().id})) return false;
  for (; !rs.IsEOF(); rs.MoveNext())
    out->append({rs.GetString(QStringLiteral("ZKBH")), rs.GetString(QStringLiteral("SYBH")), rs.GetString(QStringLiteral("SNBH"))});
  return true;
}

bool FillSelector(CSpecimenSelector* selector, const QString& flag, bool anyNonZero) {
  // The && stops before Fill when the flag column is missing, so the selector then keeps what it
  // held.
  return formHost().ProjectDb().FieldExists(QStringLiteral("ShiYang"), flag) &&
         selector->Fill(specimenListSql(flag, anyNonZero), {formHost().Project().id});
}

bool RefillSelector(CSpecimenSelector* selector, const QString& flag, bool anyNonZero) {
  // Must be read before the refill, which replaces the lists it is taken from.
  const Specimen shown = ShownSpecimen(selector);
  const bool had = selector->HasCurrent();
  FillSelector(selector, flag, anyNonZero);
  int index = selector->Count() > 0 ? 0 : -1;
  bool stayed = false;
  // `had` guards the search: with nothing shown before, the key is two empty texts, which must not
  // match a listed specimen with empty keys.
  for (int i = 0; had && i < selector->Count(); ++i)
    if (shown.sameKey(selector->Boreholes()[i], selector->Specimens()[i])) {
      index = i;
      stayed = true;
    }
  selector->SetCurrentIndex(index);
  return stayed;
}

void ShapeSelector(CSpecimenSelector* selector, const QStringList& tips) {
  // The list keeps its width, whatever the specimens' texts and the form's
  // width (the row's free space stays at its end); the drop-down shows them whole.
  selector->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
  selector->Combo()->setMinimumContentsLength(0);
  selector->Combo()->setMinimumWidth(240);
  selector->Combo()->setMaxVisibleItems(20);
  // The position of a tip decides its button, so tips must follow the order of
  // CSpecimenSelector::Step. With fewer than four tips the remaining buttons are left as they are.
  for (int i = 0; i < 4 && i < tips.size(); ++i) {
    QToolButton* step = selector->StepButton(static_cast<CSpecimenSelector::Step>(i));
    step->setAutoRaise(true);
    step->setToolTip(tips[i]);
  }
}

Specimen ShownSpecimen(const CSpecimenSelector* selector) {
  if (!selector->HasCurrent()) return {};
  const int i = selector->CurrentIndex();
  // value(i) gives an empty text when the lab list is shorter, whereas the two key lists must
  // reach to index i.
  return {selector->Boreholes()[i], selector->Specimens()[i], selector->LabNumbers().value(i)};
}

physcalc::Cell CellOf(CDataGrid* grid, const QString& field) {
  if (!grid || grid->ColumnIndex(field) < 0) return std::nullopt;
  return physcalc::cellFromVariant(grid->Column(field).Value());
}

void SetCell(CDataGrid* grid, const QString& field, const physcalc::Cell& value) {
  if (!grid || grid->ColumnIndex(field) < 0) return;
  const QVariant now = grid->Column(field).Value();
  // Compared as cells, not as variants: a text "2.50" equals the number 2.5 and an empty text
  // equals an empty cell, so neither causes a write.
  const physcalc::Cell old = physcalc::cellFromVariant(now);
  // Only changed values go into the row, so that an unchanged row stays clean.
  if (old.has_value() == value.has_value() && (!old || *old == *value)) return;
  grid->Column(field).SetValue(physcalc::variantFromCell(value));
}

QString TextOf(CDataGrid* grid, const QString& field) {
  if (!grid || grid->ColumnIndex(field) < 0) return {};
  const QVariant v = grid->Column(field).Value();
  return v.isNull() ? QString() : v.toString().trimmed();
}

QString RecordRowName(const QString& borehole, const QString& specimen, const QString& number) {
  // The inner phrase is built first and inserted whole. Borehole ZK1, specimen 2 and number 3 give
  // "试样ZK1-2第3条记录的"; the closing 的 lets the caller append what the message is about.
  return QStringLiteral("试样%1-%2%3的")
      .arg(borehole, specimen, number.isEmpty() ? QStringLiteral("新记录") : QStringLiteral("第%1条记录").arg(number));
}

bool ContainerLookupGoesOn(physcalc::Lookup found, bool numberTyped, const QString& tableFailed, const QString& unknown) {
  if (found == physcalc::Lookup::Failed) {
    OutputMessage(tableFailed);
    return false;
  }
  if (found == physcalc::Lookup::Missing && numberTyped) {
    OutputMessage(unknown);
    return false;
  }
  // Also reached when the number is missing from the table but was not just typed: the row goes on
  // silently with the mass it already has.
  return true;
}

bool RefreshApparatus(const ParallelTestDef& def, const QList<QPair<QString, QString>>& specimens, QWidget* boxParent) {
  if (!def.refreshApparatus || specimens.isEmpty()) return true;
  QStringList said;
  const bool stored = WriteInTransaction(
      def.recordTable,
      [&](ResultStore& store) {
        // The callback starts from an empty list at each run, so lines of an earlier run cannot be
        // told twice.
        said.clear();
        for (const auto& [borehole, specimen] : specimens)
          if (!def.refreshApparatus(store, formHost().Project().id, borehole, specimen, &said)) return false;
        return true;
      },
      boxParent);
  // Told only after storing, since a rolled-back transaction has changed no row.
  if (stored)
    for (const QString& line : std::as_const(said)) OutputMessage(line);
  return stored;
}

// *mass is written only when Found is returned; on Missing and Failed the caller's value stays, so
// the status must be checked first.
physcalc::Lookup LookupMass(const QString& table, const QString& keyField, const QString& massField, const QString& key,
                            double* mass) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select %1 from %2 where %3 = ? and PZBZ = ?")
                   .arg(sqlIdentifier(massField), sqlIdentifier(table), sqlIdentifier(keyField)),
               {key, formHost().Project().configSet}))
    return physcalc::Lookup::Failed;
  if (rs.IsEOF()) return physcalc::Lookup::Missing;
  *mass = rs.GetDouble(massField, 0.0);
  return physcalc::Lookup::Found;
}

physcalc::Lookup LookupRing(const QString& ring, double* mass, double* volume) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select HD_HZHONG,HD_HTIJI from HUANDAO where HD_HHAO = ? and PZBZ = ?"),
               {ring, formHost().Project().configSet}))
    return physcalc::Lookup::Failed;
  if (rs.IsEOF()) return physcalc::Lookup::Missing;
  *mass = rs.GetDouble(QStringLiteral("HD_HZHONG"), 0.0);
  *volume = rs.GetDouble(QStringLiteral("HD_HTIJI"), 0.0);
  return physcalc::Lookup::Found;
}

physcalc::Lookup LookupCalibration(const QString& bottle, double temperature, double* bottleWater) {
  CADORecordset rs(&formHost().ConfigDb());
  // The temperature is matched within 0.00001 because equal readings can differ in their last
  // binary digits: 20.000004 finds the row of 20, 20.1 does not. The bound values must keep the
  // order bottle, temperature, configuration set.
  if (!rs.Open(QStringLiteral("select BZPYT_ZL from BZPYT where BZPYT_PH = ? and abs(BZPYT_WD - ?) < 0.00001 and PZBZ = ?"),
               {bottle, temperature, formHost().Project().configSet}))
    return physcalc::Lookup::Failed;
  if (rs.IsEOF()) return physcalc::Lookup::Missing;
  *bottleWater = rs.GetDouble(QStringLiteral("BZPYT_ZL"), 0.0);
  return physcalc::Lookup::Found;
}

physcalc::Lookup LookupWater(double temperature, double* waterSg) {
  CADORecordset rs(&formHost().ConfigDb());
  if (!rs.Open(QStringLiteral("select SBZ_SHUIBZ from SHUIBZ where abs(SBZ_SHUIWD - ?) < 0.00001 and PZBZ = ?"),
               {temperature, formHost().Project().configSet}))
    return physcalc::Lookup::Failed;
  if (rs.IsEOF()) return physcalc::Lookup::Missing;
  *waterSg = rs.GetDouble(QStringLiteral("SBZ_SHUIBZ"), 0.0);
  return physcalc::Lookup::Found;
}

bool ReadDeterminations(const QString& table, const QString& participationField, const QString& resultField,
                        QList<SpecimenRows>* out, const QString& borehole, const QString& specimen) {
  return ReadDeterminations(formHost().ProjectDb(), formHost().Project().id, table, participationField, resultField,
                            out, borehole, specimen);
}

bool ReadDeterminations(CADODataBase& db, qint64 project, const QString& table, const QString& participationField,
                        const QString& resultField, QList<SpecimenRows>* out, const QString& borehole,
                        const QString& specimen) {
  out->clear();
  CADORecordset rs(&db);
  // The aliases SFCY and RESULT let the loop below read the same two names whatever the test's
  // columns are called.
  QString sql = QStringLiteral("select ZKBH,SYBH,%1 as SFCY,%2 as RESULT from %3 where GCSY = ?")
                    .arg(sqlIdentifier(participationField), sqlIdentifier(resultField), sqlIdentifier(table));
  QVariantList params{project};
  // Tests for null, not for empty: the default argument reads the whole project, while an empty
  // but non-null borehole still filters on the empty text.
  if (!borehole.isNull()) {
    sql += QStringLiteral(" and ZKBH = ? and SYBH = ?");
    params << borehole << specimen;
  }
  if (!rs.Open(sql + QStringLiteral(" order by rowid"), params)) return false;
  QHash<QString, int> index;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString b = rs.GetString(QStringLiteral("ZKBH")), s = rs.GetString(QStringLiteral("SYBH"));
    // Lower case groups keys as Specimen::sameKey compares them. The null character keeps the
    // parts apart; without it "A1" with "2" and "A" with "12" would fall into one group.
    const QString key = b.toLower() + QChar(0) + s.toLower();
    auto it = index.find(key);
    if (it == index.end()) {
      // The size before the append is the new group's position. Positions are stored rather than
      // pointers because a growing list may move its elements.
      it = index.insert(key, out->size());
      out->append({b, s, 0, 0, {}});
    }
    SpecimenRows& r = (*out)[*it];
    const bool takesPart = rs.GetInt(QStringLiteral("SFCY"), 0) != 0;
    ++r.rows;
    if (takesPart) ++r.participating;
    // Rows that do not take part are kept too, with their flag. SFCY values -1, 0, -1 give rows 3,
    // participating 2 and three determinations.
    r.determinations.push_back({physcalc::cellFromVariant(rs.GetFieldValue(QStringLiteral("RESULT"))), takesPart});
  }
  return true;
}

void ReportTickedWithoutResult(const QString& title, const QList<SpecimenRows>& groups) {
  for (const SpecimenRows& g : groups) {
    int missing = 0;
    // The conditional covers the whole && expression. A ticked row with 25.1, a ticked empty row
    // and an unticked empty row count as 1.
    for (const physcalc::Determination& d : g.determinations) missing += d.participates && !d.value ? 1 : 0;
    if (missing > 0)
      OutputMessage(QStringLiteral("%1:试样%2-%3有%4次参与平均的测定没有结果,平均值只取有结果的测定")
                        .arg(title, g.borehole, g.specimen)
                        .arg(missing));
  }
}

void FormatFixedDecimals(const QString& table, const QString& field, QVariant& value) {
  CPEDAFormView::FormatDecimals(table, field, value);
}

void ReportWriteFailure(const QString& table, const QString& reason) { OutputMessage(kWriteFailed.arg(table, reason)); }

// `write` is called without a null test, so call this only for a test whose definition sets
// writeSummary. The result is meant to be returned from the WriteInTransaction callback that
// supplied `store`.
bool RunSummaryWriter(ResultStore& store, SummaryWriter write, const SpecimenRows& rows,
                      const physcalc::ParallelResult& result, const QList<QPair<QString, QVariant>>& staff) {
  QString error;
  if (write(rows, result, staff, &error)) return true;
  store.Told();
  return store.FailSaying(error);
}

bool WriteInTransaction(const QString& table, const std::function<bool(ResultStore&)>& write, QWidget* boxParent) {
  // Every outcome other than Stored becomes false; callers cannot tell the kinds apart here.
  return StoreComputedResult(formHost().ProjectDb(), table, write, boxParent) == ResultOutcome::Stored;
}

int StepSpecimen(int current, int count, SpecimenStep step) {
  // The cast relies on SpecimenStep and CSpecimenSelector::Step listing their steps in the same
  // order; change both together.
  return CSpecimenSelector::StepTarget(current, count, static_cast<CSpecimenSelector::Step>(step));
}

bool SpecimenKeyAt(const QList<Specimen>& list, int index, QString* borehole, QString* specimen) {
  // Accepts the -1 of StepSpecimen directly; on false the outputs keep their former values.
  if (index < 0 || index >= list.size()) return false;
  *borehole = list[index].borehole;
  *specimen = list[index].specimen;
  return true;
}

void ReopenUnderCommand(QWidget* form, unsigned command) {
  // Without a host there is nothing to run the command, so the form is merely closed.
  if (!hasFormHost()) {
    form->close();
    return;
  }
  // Closing comes before the command, and `form` must not be used after this call, as closing may
  // destroy it.
  formHost().CloseFormWithoutQuestion(form);
  formHost().RunCommand(command);
}

}  // namespace physforms
