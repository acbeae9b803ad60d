#pragma once
// CSpecimenSelector: the specimen row of the one-specimen-at-a-time test
// forms: the list of the open project's specimens that carry the test's flag
// (combo 1090, label 1103 "选择试样") and the four steps first, previous,
// next and last (buttons 1096, 1091, 1092, 1095). Item i of the list belongs
// to borehole i and specimen i.
//
// Every change of specimen, by the list or by a step, first asks the form to
// finish the specimen being left (beforeMove: save its summary, commit its
// rows); a form that answers false keeps the specimen and the list shows it
// again. Then the index changes and specimenChanged() tells the form to show
// the new one. A refresh fills the list again and keeps the specimen shown
// when it is still there; when it is gone no specimen is current.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QWidget>
#include <functional>

struct ProjectChange;
class QComboBox;
class QLabel;
class QToolButton;

class CSpecimenSelector : public QWidget {
  Q_OBJECT
 public:
  enum Step { First, Prev, Next, Last };

  explicit CSpecimenSelector(QWidget* parent = nullptr);

  // Fills the list from `sql` (columns ZKBH, SYBH and optionally SNBH, bound
  // `params`) and makes the first specimen current. False, nothing changed,
  // when the query cannot be read.
  bool Fill(const QString& sql, const QVariantList& params);
  // Fills the list again and keeps the specimen whose item text was shown
  // (exact match); without it no specimen is current. No beforeMove, no signal.
  bool Refill(const QString& sql, const QVariantList& params);

  // The index a step leads to from the current one, or -1 when the step goes
  // nowhere (empty list, already first or last).
  static int StepTarget(int current, int count, Step step);
  // Steps and moves; false when the step goes nowhere or the form kept its specimen.
  bool StepTo(Step step);
  // Makes `index` current after beforeMove agreed; false otherwise (also for an index out of range).
  bool MoveTo(int index);

  int Count() const { return static_cast<int>(m_boreholes.size()); }
  int CurrentIndex() const { return m_nCurrent; }
  bool HasCurrent() const { return m_nCurrent >= 0 && m_nCurrent < Count(); }
  // Follows a change of the open project: the list is read again with the
  // query of the last Fill, and the specimen shown stays shown under its new
  // key when renamed. True when the specimen shown is gone (deleted, its test
  // unticked); no specimen is current then. No beforeMove, no signal.
  bool Follow(const ProjectChange& change);

  // The current key; empty texts when no specimen is current.
  QString Borehole() const { return HasCurrent() ? m_boreholes[m_nCurrent] : QString(); }
  QString Specimen() const { return HasCurrent() ? m_specimens[m_nCurrent] : QString(); }
  const QStringList& Boreholes() const { return m_boreholes; }
  const QStringList& Specimens() const { return m_specimens; }
  const QStringList& LabNumbers() const { return m_labNumbers; }
  // The index of the specimen with this key (case aside), or -1.
  int IndexOf(const QString& borehole, const QString& specimen) const;
  // Makes `index` current without asking and without a signal (-1: none).
  void SetCurrentIndex(int index);

  QComboBox* Combo() const { return m_pCombo; }
  QToolButton* StepButton(Step step) const;

  // The forms word their four steps in one of a few ways: the first caption
  // with or without a blank ("|< 最前", "|<最前"), and tooltips with no key,
  // the key of the first step only, or every step's key.
  enum FirstCaption { SpacedFirst, TightFirst };
  enum StepKeys { NoKeys, FirstKeyOnly, AllKeys };
  static QStringList StepCaptions(FirstCaption first);
  static QStringList StepTips(StepKeys keys);
  void SetStepTexts(FirstCaption first, StepKeys keys);
  // The look some forms always had: flat step buttons and a list of a fixed width.
  void SetFlatSteps(int listWidth);

  // Asked before the current specimen is left; false keeps it.
  std::function<bool()> beforeMove;

 signals:
  // The specimen at `index` is now current.
  void specimenChanged(int index);

 private:
  void onActivated(int index);

  QLabel* m_pLabel = nullptr;
  QComboBox* m_pCombo = nullptr;
  QToolButton* m_pButtons[4] = {};
  QStringList m_boreholes, m_specimens, m_labNumbers;
  int m_nCurrent = -1;
  QString m_strSql;  // the query of the last Fill, read again by Follow
  QVariantList m_params;
};
