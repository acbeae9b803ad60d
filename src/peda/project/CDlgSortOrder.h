#pragma once
// The choice of the specimen order: 0 by laboratory number, any other value
// by borehole number and sample top depth. Shows the order in force (the
// specimen table's sort field), stores the choice in section TYSORT of the
// settings file; the main frame applies it after OK
// (ProjectMaintenance::ApplySpecimenOrder(m_nSort)).

#include <QDialog>
#include <memory>

namespace Ui {
class CDlgSortOrder;
}

class CDlgSortOrder : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgSortOrder(QWidget* parent = nullptr);
  ~CDlgSortOrder() override;

  // The radio button chosen: 0, 1, or -1 when none is.
  int m_nSort = 0;

 public slots:
  void accept() override;

 private:
  void OnInitDialog();

  std::unique_ptr<Ui::CDlgSortOrder> m_ui;
};
