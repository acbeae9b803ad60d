#pragma once
// CDlgPzl: the swelling pressure test of expansive soil ("膨胀力", command
// 32954). One row per flagged specimen; the balance load over the specimen's
// area gives the swelling pressure, which the summary takes for included rows.

#include <QString>

#include "peda/formview/CPEDAFormView.h"

namespace Ui {
class CDlgPzl;
}
class QPushButton;

class CDlgPzl : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgPzl(QWidget* parent = nullptr);
  ~CDlgPzl() override;

  void OnInitialUpdate() override;
  void RefreshGrid() override;
  void OnGridBeforeColEdit(int column, int key, bool& cancel) override;
  void OnGridColUpdated(int column) override { CalcRow(); }
  void OnGridAddNew() override {}

  void CalcRow();
  // The swelling pressure of every row into its specimen's summary, in one transaction.
  bool SaveSummary();
  void OnOpenSummary();
  QPushButton* SummaryButton() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  bool PrepareRows();
  void finishOnce();

  Ui::CDlgPzl* ui;
  bool m_bFinished = false;
};
