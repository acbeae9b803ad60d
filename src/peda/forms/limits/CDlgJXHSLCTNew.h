#pragma once
// CDlgJXHSLCTNew: plastic limit by thread rolling, every specimen in one grid.

#include "peda/forms/physical/CStandardTestForm.h"

class CDlgJXHSLCTNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLCTNew(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
