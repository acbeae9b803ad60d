#pragma once
// The project maintenance form "工程信息表": every project of GongCheng in
// one grid, editable in place (the open project's number and name
// excepted, and a number must stay unique), with buttons to delete the
// selected projects with all their rows, back them up, and restore
// projects from backup files. The work itself is ProjectMaintenance's.

#include <QList>
#include <memory>

#include "peda/formview/CPEDAFormView.h"
#include "peda/project/ProjectMaintenance.h"

namespace Ui {
class CDlgGCweiHu;
}

class CDlgGCweiHu : public CPEDAFormView {
  Q_OBJECT
 public:
  explicit CDlgGCweiHu(QWidget* parent = nullptr);
  ~CDlgGCweiHu() override;

  void OnInitialUpdate() override;
  void DeleteRows() override;
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override;
  void OnGridBeforeColEdit(CTestGridCtrl* grid, int row, int column, int key, bool& cancel) override;

  // The buttons "备份多个工程(&B)" and "恢复多个工程(&R)".
  bool BackupProjects();
  bool RestoreProjects();

  // The projects of the rows selected in the grid, in the order selected.
  QList<ProjectRef> SelectedProjects() const;

  // The service the buttons use (tests set its clock).
  ProjectMaintenance m_maintenance;

 private:
  // Refuses an empty or duplicate project number before it reaches the row.
  void OnBeforeColUpdate(int column, const QVariant& value, bool* cancel);
  void ReloadRows();

  std::unique_ptr<Ui::CDlgGCweiHu> m_ui;
};
