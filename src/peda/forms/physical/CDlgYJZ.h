#pragma once
// CDlgYJZ: organic matter by ignition, all specimens in one grid. The
// averages and the summary rows (shared with the dichromate method) are
// worked out wherever the determinations are stored.

#include "peda/formview/CStandardTestForm.h"

class CDlgYJZ : public CStandardTestForm {
  Q_OBJECT
 public:
  explicit CDlgYJZ(QWidget* parent = nullptr);
  void RecalcRow(int column) override;
};
