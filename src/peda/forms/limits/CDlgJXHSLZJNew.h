#pragma once
// CDlgJXHSLZJNew: liquid limit by direct measurement, every specimen in one grid.

#include "peda/forms/physical/CStandardTestForm.h"

class CDlgJXHSLZJNew : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLZJNew(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
