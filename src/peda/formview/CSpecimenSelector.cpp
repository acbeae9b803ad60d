/*
 * Keeps a list of specimens in a combo box and moves through it by the list or four step buttons.
 * Three parallel string lists and m_nCurrent hold the state, and the combo only mirrors them. User
 * choices and steps end in MoveTo, which may be refused by beforeMove and otherwise emits
 * specimenChanged. Fill, Refill and Follow reload the list quietly through SetCurrentIndex, so
 * their caller has to show the resulting specimen itself.
 */
#include "peda/formview/CSpecimenSelector.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QToolButton>

#include "peda/core/FormHost.h"
#include "peda/core/OpenProject.h"
#include "peda/core/SharedRoutines.h"
#include "platform/ado/ADORecordset.h"

namespace {
// Indexed by the value of Step, so the order must stay first, previous, next, last, as in
// StepCaptions and StepTips.
const char* const kStepNames[4] = {"button1096", "button1091", "button1092", "button1095"};
}  // namespace

QStringList CSpecimenSelector::StepCaptions(FirstCaption first) {
  return {first == TightFirst ? QStringLiteral("|<最前") : QStringLiteral("|< 最前"), QStringLiteral("<< 向前"),
          QStringLiteral(">> 向后"), QStringLiteral(">| 最后")};
}

QStringList CSpecimenSelector::StepTips(StepKeys keys) {
  if (keys == AllKeys)
    return {QStringLiteral("第一个试样 (Ctrl+Up)"), QStringLiteral("上一个试样 (Ctrl+LEFT)"), QStringLiteral("下一个试样 (Ctrl+RIGHT)"),
            QStringLiteral("最后一个试样 (Ctrl+DOWN)")};
  return {keys == FirstKeyOnly ? QStringLiteral("第一个试样 (Ctrl+Up)") : QStringLiteral("第一个试样"), QStringLiteral("上一个试样"),
          QStringLiteral("下一个试样"), QStringLiteral("最后一个试样")};
}

void CSpecimenSelector::SetStepTexts(FirstCaption first, StepKeys keys) {
  const QStringList captions = StepCaptions(first), tips = StepTips(keys);
  for (int i = 0; i < 4; ++i) {
    m_pButtons[i]->setText(captions[i]);
    m_pButtons[i]->setToolTip(tips[i]);
  }
}

CSpecimenSelector::CSpecimenSelector(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CSpecimenSelector"));
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  m_pLabel = new QLabel(QStringLiteral("选择试样"), this);
  m_pLabel->setObjectName(QStringLiteral("static1103"));
  row->addWidget(m_pLabel);
  m_pCombo = new QComboBox(this);
  m_pCombo->setObjectName(QStringLiteral("combo1090"));
  m_pCombo->setMinimumContentsLength(16);
  // The width hint comes from the 16 characters above, not from the longest item, so refilling the
  // list does not shift the row.
  m_pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_pLabel->setBuddy(m_pCombo);
  row->addWidget(m_pCombo, 1);
  for (int i = 0; i < 4; ++i) {
    auto* b = new QToolButton(this);
    b->setObjectName(QString::fromLatin1(kStepNames[i]));
    b->setAutoRaise(false);
    row->addWidget(b);
    m_pButtons[i] = b;
    const Step step = static_cast<Step>(i);
    connect(b, &QToolButton::clicked, this, [this, step] { StepTo(step); });
  }
  SetStepTexts(SpacedFirst, NoKeys);
  // Qt emits activated only for a choice by the user, so setting the index from code never comes
  // back here as a move.
  connect(m_pCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int index) { onActivated(index); });
}

QToolButton* CSpecimenSelector::StepButton(Step step) const { return m_pButtons[static_cast<int>(step)]; }

void CSpecimenSelector::SetFlatSteps(int listWidth) {
  for (QToolButton* b : m_pButtons) b->setAutoRaise(true);
  m_pCombo->setFixedWidth(listWidth);
}

bool CSpecimenSelector::Fill(const QString& sql, const QVariantList& params) {
  {
    // A trial read before anything is cleared: when the query fails, the old list, query and
    // current specimen all stay. The inner block ends the probe before the real fill.
    CADORecordset probe(&formHost().ProjectDb());
    if (!probe.Open(sql, params)) return false;
  }
  m_strSql = sql;
  m_params = params;
  const QSignalBlocker block(m_pCombo);
  m_pCombo->clear();
  FillSpecimenCombo(m_pCombo, sql, params, &m_boreholes, &m_specimens, &m_labNumbers);
  // An empty query leaves one blank entry that stands for no specimen.
  const bool none = m_boreholes.size() == 1 && m_boreholes.front().trimmed().isEmpty() && m_specimens.front().trimmed().isEmpty();
  // The combo keeps its blank entry, but with the lists emptied Count() is 0 and no specimen can
  // become current.
  if (none) {
    m_boreholes.clear();
    m_specimens.clear();
    m_labNumbers.clear();
  }
  SetCurrentIndex(Count() > 0 ? 0 : -1);
  return true;
}

bool CSpecimenSelector::Refill(const QString& sql, const QVariantList& params) {
  // Taken before Fill, which makes the first specimen current and so changes the text.
  const QString shown = m_pCombo->currentText();
  if (!Fill(sql, params)) return false;
  int found = -1;
  if (!shown.isEmpty())
    for (int i = 0; i < Count() && found < 0; ++i)
      if (m_pCombo->itemText(i) == shown) found = i;
  SetCurrentIndex(found);
  return true;
}

bool CSpecimenSelector::Follow(const ProjectChange& change) {
  if (m_strSql.isEmpty()) return false;
  // The old key must be read before Fill replaces the lists; change.Follow then gives the key to
  // look for in the new ones.
  const bool had = HasCurrent();
  const specimen::Key shown = change.Follow({Borehole(), Specimen()});
  if (!Fill(m_strSql, m_params)) return false;
  const int index = had ? IndexOf(shown.borehole, shown.specimen) : -1;
  SetCurrentIndex(index);
  // False also when nothing was current before, since then no specimen was lost.
  return had && index < 0;
}

int CSpecimenSelector::IndexOf(const QString& borehole, const QString& specimen) const {
  for (int i = 0; i < Count(); ++i)
    if (m_boreholes[i].compare(borehole, Qt::CaseInsensitive) == 0 && m_specimens[i].compare(specimen, Qt::CaseInsensitive) == 0)
      return i;
  return -1;
}

void CSpecimenSelector::SetCurrentIndex(int index) {
  // Any index outside the list becomes -1, which also clears the combo's selection.
  m_nCurrent = index >= 0 && index < Count() ? index : -1;
  const QSignalBlocker block(m_pCombo);
  m_pCombo->setCurrentIndex(m_nCurrent);
}

// With 5 specimens, Next from 4 stays at 4 and gives -1, while Next from 3 gives 4. With none
// current (-1), Next leads to 0, Last to 4, and Prev goes nowhere.
int CSpecimenSelector::StepTarget(int current, int count, Step step) {
  if (count <= 0) return -1;
  int target = current;
  switch (step) {
    case First: target = 0; break;
    case Prev: target = current > 0 ? current - 1 : current; break;
    case Next: target = current < count - 1 ? current + 1 : current; break;
    case Last: target = count - 1; break;
  }
  return target == current ? -1 : target;
}

bool CSpecimenSelector::StepTo(Step step) {
  const int target = StepTarget(m_nCurrent, Count(), step);
  return target >= 0 && MoveTo(target);
}

bool CSpecimenSelector::MoveTo(int index) {
  if (index < 0 || index >= Count()) return false;
  if (beforeMove && !beforeMove()) {
    // After a choice in the list the combo already shows the new item while m_nCurrent still holds
    // the old one, so this puts the old one back.
    SetCurrentIndex(m_nCurrent);
    return false;
  }
  SetCurrentIndex(index);
  emit specimenChanged(index);
  return true;
}

void CSpecimenSelector::onActivated(int index) {
  // Choosing the specimen already shown still reloads it, as the list's selection change does.
  if (Count() == 0) return;
  // The blank entry of an empty list can still be chosen, hence the check of Count() before this.
  MoveTo(index);
}
