#pragma once
// CDlgJXHSLCT: plastic limit by thread rolling, one specimen at a time.

#include "peda/forms/physical/CClassicTestForm.h"

class CDlgJXHSLCT : public CClassicTestForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLCT(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
