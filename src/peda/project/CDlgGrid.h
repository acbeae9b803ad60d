#pragma once
// The generic table form: one database table in a grid that fills the form —
// the staff list and the price base (configuration database), the specimen
// table of the open project with its test flags, the summary table of each
// test (joined with the specimens whose flag is set), the results summary
// and the fee estimate. The grid kind (0–21) comes from the opening command.
// On top of the base form view it keeps the test rows in step with the
// specimen flags, deletes specimens and summary rows with their test data,
// marks parallel differences beyond tolerance, keeps the fee totals and
// offers to fill staff names down a column (in a bar under the grid, answered
// by a click, so that the technician typing on is never stopped by a box).

#include "peda/core/OpenProject.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/project/GridKinds.h"
#include "common/SpecimenFlags.h"

class CFillDownBar;

class CDlgGrid : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgGrid(QWidget* parent = nullptr);
  ~CDlgGrid() override;

  int GridKind() const { return m_wndGrid.m_nGridKind; }
  // The bar under the grid that asks about filling a staff name down.
  CFillDownBar* FillDownBar() const { return m_pFillDownBar; }

  void OnInitialUpdate() override;
  void DeleteRows() override;
  void OnGridColUpdated(CTestGridCtrl* grid, int column) override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;
  void OnGridAddNew(CTestGridCtrl* grid) override;
  // Every window but the one that made the change follows it.
  void OnProjectChanged(const ProjectChange& change) override;
  using CPEDAFormView::SetupColumns;
  // Builds the grid (the base's InitGrid with the table dictionary's order)
  // and switches on the cell marks of the kind.
  virtual bool SetupColumns(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild,
                            const QString& where, const QString& from, const QString& select, const QVariantList& whereParams);

 protected:
  void OnFetchCellStyleGrid(CTestGridCtrl* grid, qint64 bookmark, int column, CGridStyle& style) override;

 private:
  // Specimen table: the flag rules before an edit, the test rows after it.
  void beforeSpecimenEdit(const QString& field, bool& cancel);
  struct SpecimenEdit {
    QString field;
    specimen::Key key, oldKey;
    QList<specimen::FlagState> flags;
    bool hasDepth = false;
    qint64 bookmark = 0;
    bool stored = false;  // the row was stored when its edit began
  };
  void afterSpecimenEdit(const SpecimenEdit& edit);
  void checkKeyUpdate(int column, const QVariant& value, bool* cancel);
  // ZKH and ZKV of the row being written, from the sort column.
  void setSortKeys();
  QList<specimen::FlagState> rowFlags() const;
  specimen::Key rowKey() const;
  // Fee estimate: the item's total and the project's totals, together with the row.
  bool computeFeeEdit(gridkind::FeeChange* change);
  void afterFeeEdit(const gridkind::FeeChange& change, qint64 bookmark);
  // Staff names chosen in the row stored as `rowid`: the question, the empty
  // cells under it (*from: that row now), the fill of the rows asked about.
  void offerStaffFillDown(int column, qint64 rowid, const QVariant& value);
  QList<int> emptyStaffCellsBelow(int column, qint64 rowid, int* from = nullptr);
  void fillStaffDown(int column, const QList<int>& rows, const QVariant& value);
  CFillDownBar* m_pFillDownBar = nullptr;
  // Reads the rows again without asking about the current row (after a rolled-back write).
  void reloadRows();
  bool isTicked(const QString& field) const;
  // Tells the open windows what this grid changed (once its write is committed).
  void tellProjectChange(const ProjectChange& change);
  bool m_bTelling = false;

  // The key of the specimen row when its edit began (stored, before the edit).
  qint64 m_editBookmark = 0;
  specimen::Key m_editKey;
};
