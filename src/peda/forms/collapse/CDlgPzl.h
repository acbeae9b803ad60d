#pragma once
// CDlgPzl: the swelling pressure test of expansive soil ("膨胀力",
// cmd::SwellPressure). One row per flagged specimen; the balance load over the specimen's
// area gives the swelling pressure, which the summary takes for included
// rows, where the row is stored; "成果汇总表" works every specimen's out again.

#include "peda/forms/collapse/CSwellGridForm.h"

namespace Ui {
class CDlgPzl;
}

class CDlgPzl : public CSwellGridForm {
  Q_OBJECT
 public:
  explicit CDlgPzl(QWidget* parent = nullptr);
  ~CDlgPzl() override;

  // A specimen's row deleted takes its swelling pressure out of the summary
  // where it is deleted (the row comes back empty at the next opening).
  void DeleteRows() override { DeleteSelectedRows(); }

 private:
  Ui::CDlgPzl* ui;
};
