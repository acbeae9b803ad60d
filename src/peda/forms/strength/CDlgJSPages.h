#pragma once
// CDlgJSJL: the record page of the compaction form. Two grids of the
// current specimen's points: the dry-density records (JsGmdRec: mould,
// mould and soil, soil mass, wet and dry density) and the moisture records
// (JsHslRec: two tins per point and their mean). An edit recomputes its row:
// the mould's mass and volume from the mould table, the soil mass and wet
// density; each tin's mass from the tin table, its soil masses either way
// and its moisture. Mean moisture and dry density come from "计 算".
// A mould mass and volume taken from the mould table are locked, tinted and
// tipped with their mould; without a mould number (or one the table lacks)
// they are typed and used as typed. A tin's mass is the same: locked where
// the tin table gives it, typed (and a stop for Enter and Tab) for a tin the
// table lacks or before a number is typed. Typed values a mould replaces, keys a
// locked cell refuses, and tin weighings that cannot be (a negative mass, wet
// below dry) are said in the message pane; no moisture is kept from those.

#include <QHash>
#include <QString>
#include <optional>

#include "peda/formview/FormCalc.h"

#include "peda/formview/CRecordPage.h"

namespace Ui {
class CDlgJSJL;
}
class CDlgJS;

class CDlgJSJL : public CRecordPage {
  Q_OBJECT
 public:
  static const QString kDensityTable;
  static const QString kMoistureTable;

  CDlgJSJL();
  ~CDlgJSJL() override;

  void SetOwner(CDlgJS* owner);
  // Makes both grids and binds them to the form's specimen.
  void InitPage();
  CTestGridCtrl* DensityGrid() const { return m_pGridDensity; }
  CTestGridCtrl* MoistureGrid() const { return m_pGridMoisture; }

  void OnSetActive() override;
  // Reads the mould and tin tables again and marks the cells they fill: after every binding of the grids.
  void ShowMouldSources();
  // The mould of the density grid's row `row` when the mould table has it.
  struct Mould {
    QString number;
    physcalc::Cell mass, volume;  // kg, cm³ as the cells take them
  };
  std::optional<Mould> TableMould(int row) const;
  // The number of tin `tin` (1 or 2) of the moisture grid's row as the tin
  // table has it, when it has it.
  std::optional<QString> TableTin(int row, int tin) const;

 protected:
  void OnGridCellChanged(CTestGridCtrl* grid, const QString& field) override;
  void OnGridAddNewDefaults(CTestGridCtrl* grid) override;

 private:
  void densityChanged(const QString& field);
  void refuseTableMouldEdit(int row, int column, bool* cancel);
  void mouldCellStyle(qint64 bookmark, int column, CGridStyle* style);
  void mouldCellTip(int column, int row, QString* tip);
  bool isMouldCell(int column) const;
  // A tin's mass the tin table gives is never typed, and says so.
  int tinOfCell(int column) const;  // 1 or 2 for a 盒质量 column, else 0
  QString tinNumber(int row, int tin) const;
  void refuseTinEdit(int row, int column, bool* cancel);
  void tinCellStyle(qint64 bookmark, int column, CGridStyle* style);
  void tinCellTip(int column, int row, QString* tip);
  QString pointName(CDataGrid* grid, int row) const;  // "击实试验:试样ZK1-1第2点"
  QHash<QString, Mould> m_moulds;  // by number in lower case
  QHash<QString, QString> m_tins;  // the tin table's numbers, by number in lower case
  void moistureChanged(const QString& field);

  Ui::CDlgJSJL* ui;
  CDlgJS* m_pOwner = nullptr;
  CTestGridCtrl* m_pGridDensity = nullptr;
  CTestGridCtrl* m_pGridMoisture = nullptr;
};
