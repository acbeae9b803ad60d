/*
 * Keeps three things in step: the checked radio button, the stored choice number and whether the
 * pressure combo is enabled. A click comes in through the button group and OnChoiceRadio, a choice
 * set by code through SetChoice. Fill the combo before setting or selecting a pressure, because
 * filling clears its text.
 */
#include "peda/forms/consolidation/CDlgEsChoice.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

CDlgEsChoice::CDlgEsChoice(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("CDlgEsChoice"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* box = new QGroupBox(QStringLiteral("Es取值"), this);
  outer->addWidget(box);
  auto* col = new QVBoxLayout(box);
  m_pGroup = new QButtonGroup(this);
  const char* captions[] = {" Es = (1+e0) / av", " Es = (1+ej) / av", " Es = (1+ei) / av"};
  // The index is both button id and choice number, so reordering the captions changes what a
  // stored choice means; object names run from radioEs1125 to radioEs1127.
  for (int i = 0; i < 3; ++i) {
    auto* r = new QRadioButton(QString::fromLatin1(captions[i]), box);
    r->setObjectName(QStringLiteral("radioEs%1").arg(1125 + i));
    m_pGroup->addButton(r, i);
    col->addWidget(r);
  }
  auto* row = new QHBoxLayout;
  row->addWidget(new QLabel(QStringLiteral("ej对应压力"), box));
  m_comboPressure = new QComboBox(box);
  m_comboPressure->setObjectName(QStringLiteral("combo1102"));
  m_comboPressure->setEditable(true);
  // Matches the initial choice 0, checked below.
  m_comboPressure->setEnabled(false);
  row->addWidget(m_comboPressure, 1);
  col->addLayout(row);
  auto* note = new QLabel(QStringLiteral("ei是相应压力下的孔隙比"), box);
  note->setObjectName(QStringLiteral("static1263"));
  col->addWidget(note);
  m_pGroup->button(0)->setChecked(true);
  connect(m_pGroup, &QButtonGroup::idClicked, this, [this](int id) { OnChoiceRadio(id); });
}

void CDlgEsChoice::OnChoiceRadio(int id) {
  m_nEsChoice = id;
  m_comboPressure->setEnabled(id == 1);
}

// idClicked answers user clicks, not setChecked, so the number and the combo's state are set here
// too.
void CDlgEsChoice::SetChoice(int choice) {
  m_nEsChoice = choice;
  if (QAbstractButton* b = m_pGroup->button(choice)) b->setChecked(true);
  m_comboPressure->setEnabled(choice == 1);
}

void CDlgEsChoice::FillPressureCombo(const QStringList& pressures) {
  m_comboPressure->clear();
  // Duplicates are judged by text, not value: "100" and "100.0" would both stay.
  for (const QString& p : pressures)
    if (m_comboPressure->findText(p, Qt::MatchExactly) < 0) m_comboPressure->addItem(p);
  if (m_comboPressure->count() > 0) m_comboPressure->setCurrentIndex(0);
}

QString CDlgEsChoice::PressureText() const { return m_comboPressure->currentText(); }

// Changes only the edit text, so a pressure missing from the list can be shown without becoming an
// item.
void CDlgEsChoice::SetPressureText(const QString& text) { m_comboPressure->setEditText(text); }

void CDlgEsChoice::SelectPressure(const QString& text) {
  // A prefix is enough: "100" finds "100.0".
  const int i = m_comboPressure->findText(text, Qt::MatchStartsWith);
  if (i >= 0) m_comboPressure->setCurrentIndex(i);
}
