#pragma once
// CFineFractionForm: what the hydrometer and pipette forms share beyond the
// particle-size base: the fine fractions of the header. Both take a part of
// the soil finer than 0.075 mm, or (the check "包含>0.075mm土粒" set) finer
// than 2 mm, and need that part's share of the total soil (%) and its mass
// (g); the shares can be fetched from the specimen's sieve analysis. Only the
// pair that applies can be typed. Both write the specimen's summary row
// (KeFen) with their header.

#include <functional>

#include "peda/forms/grading/CGradingForm.h"
#include "peda/formview/FormCalc.h"

class QAbstractButton;
class QCheckBox;
class QLineEdit;

// The fraction controls of a form and where its header keeps their values.
struct FineFractionControls {
  QCheckBox* coarse = nullptr;        // 1240: the soil taken includes grains above 0.075 mm
  QLineEdit* percent0075 = nullptr;   // < 0.075 mm share of the total (%)
  QLineEdit* mass0075 = nullptr;      // < 0.075 mm mass taken (g)
  QLineEdit* percent2 = nullptr;      // < 2 mm share of the total (%)
  QLineEdit* mass2 = nullptr;         // < 2 mm mass taken (g)
  QAbstractButton* fetch = nullptr;   // 1243: the shares from the sieve analysis
  QAbstractButton* toSieve = nullptr; // 1154: the sieve form on the same specimen
  bool* coarseValue = nullptr;
  float* percent0075Value = nullptr;
  float* mass0075Value = nullptr;
  float* percent2Value = nullptr;
  float* mass2Value = nullptr;

  // The forms' .ui files name the check, the < 0.075 mm share, the < 2 mm
  // mass and the buttons alike; the other two edits are each form's own.
  template <class UiForm>
  static FineFractionControls Of(const UiForm* ui, QLineEdit* mass0075, QLineEdit* percent2) {
    return {.coarse = ui->check1240,
            .percent0075 = ui->edit1106,
            .mass0075 = mass0075,
            .percent2 = percent2,
            .mass2 = ui->edit1169,
            .fetch = ui->button1243,
            .toSieve = ui->button1154};
  }

  // The values go to these members of the form's header.
  template <class Header>
  FineFractionControls& KeptIn(Header& h) {
    coarseValue = &h.coarse;
    percent0075Value = &h.percent0075;
    mass0075Value = &h.mass0075;
    percent2Value = &h.percent2;
    mass2Value = &h.mass2;
    return *this;
  }
};

class CFineFractionForm : public CGradingForm {
  Q_OBJECT
 public:
  using CGradingForm::CGradingForm;

  // Fetches the shares finer than 0.075 mm and 2 mm from the sieve analysis;
  // a share the analysis lacks is said in the pane.
  void OnGetFractions();
  void OnCoarseIncluded(bool coarse);
  // An edited cell marks the rows edited and computes the current row.
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  void NameStoredRows() override;

 protected:
  void SetupFractions(const FineFractionControls& controls);
  // Computes the grid's current row after an edit of `column`; false when it could not.
  virtual bool RecalcRow(int column) = 0;
  // Only the pair that applies can be typed.
  void EnableFractionFields(bool coarse);
  // Shows the fractions of the header row `rs` (columns `prefix`_LJ0075HL, …,
  // `prefix`_0075XS); a specimen without one shows none.
  void ShowFractions(const CADORecordset& rs, const QString& prefix);
  // The fractions as typed into the header values; false at the first that
  // does not parse (with validate: the message, the focus on it).
  bool TakeFractions(bool validate);
  // The check and the four numbers as written, in the columns `prefix`_0075XS,
  // _LJ0075HL, _LJ2HL, _LJ0075ZL and _LJ2ZL.
  void AddFractions(const QString& prefix, HeaderRow* row) const;
  // The specimen's summary row (KeFen), which the summary table lists, is
  // made with the header when it has none.
  bool StoreWithHeader(physforms::ResultStore& store) override;
  // The fractions as shown go to the header values; only the pair that applies can be typed.
  void HeaderShown() override;

  // A column of the rows holding a mass or a percentage of a mass, which no
  // weighing gives below 0 (nor, a percentage, above 100).
  struct CheckedColumn {
    const char* field;
    physcalc::Quantity quantity;
    int decimals;
  };
  // The test's record, by the value (`value` of a column of its row) that
  // tells it from the specimen's other records ("粒径0.05mm").
  virtual QString RecordName(const std::function<QVariant(const QString&)>& value) const = 0;
  virtual QList<CheckedColumn> CheckedColumns() const = 0;
  // Names in the pane, with the specimen, the record and the column's
  // caption, each value of the row (`value` of a column) that no weighing can
  // give, as the dictionary's checked columns are named; what was said of the
  // record before goes first, so that a line stays while its value does.
  void NameImpossibleRowValues(const std::function<QVariant(const QString&)>& value);
  // The same for the fractions the header shows (a share outside 0–100 %, a
  // mass below 0 g), by the captions of their fields.
  void NameImpossibleHeaderValues();
  // The readings follow what they rest on wherever it is stored: leaving a
  // specimen computes nothing anew (the apparatus tables as they are now
  // apply at 计算).
  bool RowsNeedCalculating() const override { return false; }
  // The readings take the fractions (and the hydrometer's values) from the
  // header: a saved change of them recomputes the stored readings with it.
  bool RowsFollowStoredHeader() const override { return true; }
  // The specimen's stored header row of `table`: the check and the fractions
  // (`prefix`_0075XS, _LJ0075HL, _LJ0075ZL, _LJ2HL, _LJ2ZL), then the columns
  // `more`; empty without a row (or when it cannot be read).
  QVariantList StoredHeaderValues(const QString& table, const QString& prefix, const QStringList& more = {}) const;

 private:
  FineFractionControls m_f;
};
