#pragma once
// CDlgWCKYJL: the record page of the unconfined compression form. For the
// undisturbed (type 0) and the remoulded (type 1) specimen: the dimensions
// in edits (initial height, ring coefficient, three diameters; stored per
// specimen and type) and the readings in a grid (deformation, ring reading),
// each edited row getting its axial strain and the stress on the area
// corrected for that strain. A specimen's dimensions are its own: one
// without a dimension row shows empty edits, and a row is written only when
// dimensions were entered or changed.

#include <QString>

#include "peda/formview/CRecordPage.h"

#include "peda/formview/CHeaderRow.h"
#include "platform/ado/ADORecordset.h"

namespace Ui {
class CDlgWCKYJL;
}
class CDlgWCKY;
class QLineEdit;

class CDlgWCKYJL : public CRecordPage {
  Q_OBJECT
 public:
  static const QString kTable;
  static const QString kDimsRowTable;  // each specimen type's dimensions
  enum Type { Undisturbed = 0, Remoulded = 1 };
  enum Dimension { Height = 0, Coefficient, Top, Middle, Bottom, DimensionCount };

  CDlgWCKYJL();
  ~CDlgWCKYJL() override;

  void SetOwner(CDlgWCKY* owner);
  void InitPage();
  CTestGridCtrl* GridOf(int type) const { return type == Undisturbed ? m_pGridUndisturbed : m_pGridRemoulded; }
  QLineEdit* Edit(int type, int dimension) const;

  // Strain and stress of every reading of both specimens from the stored
  // dimensions ("计 算"); false when a pending row or a specimen's missing
  // dimensions stopped it (told).
  bool CalcRecords();
  // Writes the dimensions of the form's specimen when they were entered or
  // changed; the readings of each specimen whose dimensions were written are
  // worked out from them where they are stored, as "计 算" works them out
  // (readings of a specimen whose dimensions are not all there keep their
  // values, but nothing worked out from a dimension emptied). False when the
  // write was refused (the dimensions are shown again as stored) or failed.
  bool SaveSpecimenDims();
  // Shows the dimensions of the form's specimen; empty edits without a row.
  void LoadSpecimenDims();
  // The specimen the dimensions were loaded for was renamed here: what is
  // typed belongs to it under its new number.
  void FollowRename(const QString& fromBorehole, const QString& fromSpecimen, const QString& toBorehole,
                    const QString& toSpecimen);
  // A0 (cm²) from three diameters (cm); 0 when one is missing.
  static double CalcMeanArea(double top, double middle, double bottom);

  bool OnKillActive() override;
  // After a store: the dimensions as stored now (those being typed stay).
  void ShowStoredValues() override;

 protected:
  void OnGridCellChanged(CTestGridCtrl* grid, const QString& field) override;
  void OnGridAddNewDefaults(CTestGridCtrl* grid) override;

 private:
  double value(int type, int dimension) const;
  // The grid of a specimen type reads its rows again (not while a row is typed).
  void rereadGrid(int type);
  QString dimsText(int type) const;

  Ui::CDlgWCKYJL* ui;
  CDlgWCKY* m_pOwner = nullptr;
  CTestGridCtrl* m_pGridUndisturbed = nullptr;
  CTestGridCtrl* m_pGridRemoulded = nullptr;
  // The dimensions as loaded (or last written), per type: a save writes only what differs.
  QString m_loaded[2];
  QString m_loadedBorehole, m_loadedSpecimen;
  // Each type's dimensions row as read when shown: what a save rests on.
  CHeaderRow m_dimsRow[2]{CHeaderRow(this), CHeaderRow(this)};
};
