#pragma once
// CDlgFxfYjz: organic matter by potassium dichromate titration, all specimens
// in one grid. The oxidation correction coefficient is kept in the settings
// file and checked as it is typed; a concentration typed into one row may be
// filled into the empty rows below it. The question stands in a bar under
// the grid, answered by a click, while the technician goes on typing; still
// unanswered at the calculate command, it is asked there in a box. No box
// comes between a click or a key and the next reading typed. The averages
// and the summary rows (shared with the ignition method) are worked out
// wherever the determinations are stored. The coefficient is the
// laboratory's: the one the settings hold when the form opens works out what
// is typed, and the calculate button applies it to every determination; a
// coefficient typed here applies at once to every determination shown. One
// changed in the settings for later work moves nothing stored by itself.

#include <QList>

#include "peda/formview/CStandardTestForm.h"

class CFillDownBar;

class CDlgFxfYjz : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgFxfYjz(QWidget* parent = nullptr);
  void OnInitialUpdate() override;
  void RecalcRow(int column) override;
  // Recomputes the volumes and the content of every row, then the averages.
  void OnCalculate() override;
  // The coefficient edit changed: accepted, stored in the settings and applied
  // to every determination shown, or refused and restored.
  void OnUpdateCorrection(const QString& text);
  QString Coefficient() const { return m_strK; }
  // The bar under the grid that asks about filling a concentration down; null without a grid.
  CFillDownBar* FillDownBar() const { return m_pFillDownBar; }
  // A question standing keeps to the rows of a renamed specimen.
  void OnProjectChanged(const ProjectChange& change) override;

 private:
  // The stored determinations of the specimens shown worked out again with
  // the coefficient as it stands (both titrated volumes, then the content).
  void ApplyCoefficient();
  void RecalcCurrentRow(int kind);
  // The rows under `row` whose concentration is empty.
  QList<int> EmptyConcentrationsBelow(int row);
  // Those of `rows` whose concentration is still empty.
  QList<int> EmptyConcentrations(const QList<int>& rows);
  // Asks in the bar whether the concentration typed in `row` goes into the empty ones below.
  void OfferFillDown(int row, const QString& text);
  // Fills the concentrations of `rows` still empty with `text`.
  void FillDown(const QList<int>& rows, const QString& text);
  CFillDownBar* m_pFillDownBar = nullptr;
  QString m_strK = QStringLiteral("1");
  bool m_bRestoring = false;
};
