#pragma once
// CPermeabilityForm: what the falling-head and the constant-head permeability
// forms share. One specimen at a time (CSpecimenTestForm: the selector lists
// the specimens that carry the permeability flag) and one flow direction at a time (the radios
// "垂直" and "水平"); the grid holds the determinations of that pair, each
// row computed as its cells are typed; the summary row of the pair in
// ShenTou keeps the apparatus, height and area, and the average of their k20
// that is worked out where the determinations are stored
// (PermeabilityResults.h). "计算平均值" works every determination of the
// specimen out again with the apparatus and water tables as they now stand.
// The summary is written before the specimen or the direction changes,
// before the summary table opens and when the form closes, and read again
// after every change of the pair. It stores what the technician changed in
// the boxes (a box emptied empties its value); what the boxes merely show
// (the first apparatus of the list, a value kept from the specimen before)
// is stored only with a determination typed for the pair or with the
// compute, so that going through the specimens stores nothing. A summary
// row that is missing is created when there is something to store; reading
// one never changes the chosen direction.

#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>
#include <optional>

#include "peda/forms/strength/CSpecimenTestForm.h"
#include "peda/forms/strength/PermeabilityResults.h"
#include "peda/forms/strength/PermeabilityRow.h"
#include "platform/ado/ADORecordset.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;

class CPermeabilityForm : public CSpecimenTestForm {
  Q_OBJECT
 public:
  // After a store: the result boxes as stored now, then the pages.
  void ShowStoredValues() override;
  // The widgets of the form's layout; a derived form hands them over from its
  // constructor (Bind). tapDistance only in the constant-head form.
  struct Controls {
    CSpecimenSelector* selector = nullptr;
    QFrame* placeholder = nullptr;
    QRadioButton* vertical = nullptr;
    QRadioButton* horizontal = nullptr;
    QComboBox* apparatus = nullptr;
    QLineEdit* height = nullptr;
    QLineEdit* area = nullptr;
    QLineEdit* tapDistance = nullptr;
    QLineEdit* average = nullptr;
    QPushButton* calculate = nullptr;
    QPushButton* summary = nullptr;
  };

  ~CPermeabilityForm() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override {
    m_pairTyped = true;
    // The reading is worked out with the header shown: it is stored first,
    // so that no k ever stands on boxes that were never stored.
    StoreHeader(true);
    m_pairTyped = true;
    CalcRecord(column);
  }

  // "垂直" (0) or "水平" (1): the SYXM of the rows and of the summary row shown.
  int DirectionIndex() const { return m_nDirection; }
  QString Direction() const { return m_strDirection; }
  // The radio of `index` was clicked: the summary of the pair left is
  // written, then the grid and the summary show the new pair.
  void OnDirection(int index);

  // Filters the grid to the current specimen and direction, reads the summary.
  void BindSpecimen();
  // The computation of the grid's current row after its cell `column` was edited.
  virtual void CalcRecord(int column) = 0;
  // A selection in the apparatus list.
  virtual void OnSelchangeApparatus() = 0;
  // The computation of the grid's current row from all its cells and the header.
  virtual void RecalcCurrentRow() = 0;
  // The compute button: the header stored, every determination of the
  // specimen worked out again and the averages with them.
  void ComputeTest();
  // Writes the header of the current pair (creating the row when missing):
  // the boxes changed since it was read, and with `withShown` (or after a
  // determination of the pair was typed) every value the boxes show; what
  // rests on it is worked out with it. False when the grid's pending row or
  // the write was refused.
  bool SaveSummary(bool withShown = false);
  // The header part of SaveSummary: the boxes changed, and those shown too
  // when `withShown` or a determination of the pair was typed.
  bool StoreHeader(bool withShown);
  void LoadSummary();

  const Controls& Widgets() const { return m_c; }

 protected:
  explicit CPermeabilityForm(QWidget* parent = nullptr);
  void Bind(const Controls& controls);

  virtual QString Table() const = 0;
  // The places of the coefficient texts.
  virtual int Places() const = 0;
  virtual const QStringList& RowFields() const = 0;
  // Columns the user never types: the computed ones.
  virtual QStringList LockedFields() const = 0;
  virtual void FillApparatusList() = 0;
  // Whether an empty stored value leaves its box as it is (else it blanks it).
  virtual bool KeepBoxesOnEmptySummary() const = 0;

  // The current row's cells; the changes and messages of a computation applied.
  permrow::Row ReadRow() const;
  void Apply(const permrow::Outcome& outcome);
  // "试样ZK1-1(垂直)第2行:", the start of every pane line about the current row.
  QString RowLabel() const;
  // Whether the current row is a record (stored, or being typed) to compute.
  bool HasRowToCompute() const;
  // The water table of the configuration set (temperature, ηT/η20).
  QVector<permcalc::ViscosityRow> WaterTable() const;
  // What the test takes from the apparatus `apparatus` as the table stands
  // now, stored with the summary when the apparatus is chosen (none: the
  // boxes the apparatus fills are stored as they are).
  virtual storedresults::Values TakenWithApparatus(const QString& apparatus) const {
    Q_UNUSED(apparatus);
    return {};
  }
  // The summary row of the pair shown, as read (or stored last).
  const CHeaderRow& ShownRow() const { return m_shownRow; }
  // The technician chose (or typed) an apparatus since the pair was stored:
  // the next save takes its values from the table.
  bool ApparatusChosen() const { return m_apparatusChosen; }

  // Numbers show the places they are rounded to (0.096910, 1.1246).
  void OnFormatTextGrid(CTestGridCtrl* grid, int column, QVariant& value, qint64 bookmark) override;
  // A row written: the average stored with it is shown.
  void OnGridNotify(CTestGridCtrl* grid) override;

  QString SpecimenSql() const override;
  // A step that goes nowhere still writes the summary, as every step does first.
  void StepSpecimen(CSpecimenSelector::Step step) override;
  bool SaveCurrentSummary() override { return SaveSummary(); }
  void OnSpecimenChanged() override { BindSpecimen(); }

  Controls m_c;
  int m_nDirection = 0;
  QString m_strDirection;

 private:
  void showDirection();
  // The stored average of the pair in the result box.
  void ShowStoredAverage();
  permresults::Method ResultMethod() const;
  // Whether the pair shown has determinations stored.
  bool PairHasDeterminations() const;

  // The header boxes' texts: as shown now, and as the pair was read.
  struct BoxTexts {
    QString apparatus, height, area, distance;
  };
  BoxTexts ShownBoxes() const;
  BoxTexts m_readBoxes;
  // A determination of the pair shown was typed since the pair was read.
  bool m_pairTyped = false;
  bool m_apparatusChosen = false;
  // Boxes that show the previous specimen's value for a specimen that has
  // none (carried over): greyed with a tip, and stored for this specimen only
  // once the technician types into them or confirms them (Enter, a choice).
  QSet<const QWidget*> m_carried;
  BoxTexts m_storedBoxes;  // the values the pair shown last has stored
  QString m_storedBoxesOf;  // and its specimen ("borehole\nspecimen")
  void MarkCarried(QWidget* box, bool carried);
  // The technician took a carried value for this specimen: stored at the next save.
  void ConfirmCarried(QWidget* box);

  // The specimen's ShenTou row of the direction as read when shown.
  CHeaderRow m_shownRow{this};
};
