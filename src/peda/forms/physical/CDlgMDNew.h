#pragma once
// CDlgMDNew: density by ring knife, all specimens in one grid; the moisture content is
// typed into the rows (a changed one recomputes the dry density at once).

#include "peda/formview/CStandardTestForm.h"

class CDlgMDNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgMDNew(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
