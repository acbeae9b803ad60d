#pragma once
// CDlgJXHSLZJ: liquid limit by direct measurement, one specimen at a time.

#include "peda/forms/physical/CClassicTestForm.h"

class CDlgJXHSLZJ : public CClassicTestForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLZJ(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
