#pragma once
// CDlgEsChoice: the panel of the consolidation curve page that says which
// void ratio the compression modulus Es = (1 + e) / av is taken with: the
// initial e0, ej at the pressure chosen (or typed) in its combo, or ei at the
// interval's own pressure. The page shows it in e~p mode in the place of the
// fit controls and stores its choice with the e~p results.

#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QComboBox;

class CDlgEsChoice : public QWidget {
  Q_OBJECT
 public:
  explicit CDlgEsChoice(QWidget* parent = nullptr);

  // Empties the combo, adds each pressure text once and selects the first.
  void FillPressureCombo(const QStringList& pressures);
  // The choice (0 e0, 1 ej, 2 ei); the combo is enabled for 1 only.
  int Choice() const { return m_nEsChoice; }
  void SetChoice(int choice);
  // The pressure text of ej as the combo shows it.
  QString PressureText() const;
  void SetPressureText(const QString& text);
  // Selects the first item that begins with the text (none found: unchanged).
  void SelectPressure(const QString& text);

  QComboBox* m_comboPressure = nullptr;
  int m_nEsChoice = 0;

 private:
  void OnChoiceRadio(int id);
  QButtonGroup* m_pGroup = nullptr;
};
