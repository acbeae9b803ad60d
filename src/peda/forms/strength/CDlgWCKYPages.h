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

  // Strain and stress of every reading of both specimens ("计 算").
  void CalcRecords();
  // Writes the dimensions of the form's specimen when they were entered or
  // changed, and computes the strain and stress of the readings of each
  // specimen whose dimensions were written again from them, as "计 算" does
  // (readings of a specimen whose dimensions are not all there keep their
  // values); false when the write was refused (the dimensions are shown
  // again as stored) or failed.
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

 protected:
  // Strain and stress of every reading of one specimen; with `quiet` a
  // specimen whose dimensions are incomplete is passed over without a word.
  bool calcRecordsOf(int type, bool quiet);
  void OnGridCellChanged(CTestGridCtrl* grid, const QString& field) override;
  void OnGridAddNewDefaults(CTestGridCtrl* grid) override;

 private:
  double value(int type, int dimension) const;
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
