#pragma once
// CDlgYJZ: organic matter by ignition, all specimens in one grid. Its summary rows
// (shared with the dichromate method) are written by the summary button and,
// for the specimens changed here, when the form closes.

#include "peda/formview/CStandardTestForm.h"

class CDlgYJZ : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgYJZ(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
