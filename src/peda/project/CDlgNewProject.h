#pragma once
// The new-project dialog: takes the project's number, name, survey stage,
// staff, dates, testing unit and remarks, and on OK inserts the project's
// row into GongCheng. The main frame then opens the project with
// ProjectNumber(), ProjectName() and ProjectId().

#include <QDialog>
#include <memory>

namespace Ui {
class CDlgNewProject;
}

class CDlgNewProject : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgNewProject(QWidget* parent = nullptr);
  ~CDlgNewProject() override;

  // Valid after the dialog ended with OK.
  QString ProjectNumber() const { return m_strProjectNo; }
  QString ProjectName() const { return m_strProjectName; }
  int ProjectId() const { return m_nProjectId; }

 public slots:
  void accept() override;

 private:
  void OnInitDialog();
  bool OnOK();

  std::unique_ptr<Ui::CDlgNewProject> m_ui;
  QString m_strProjectNo;
  QString m_strProjectName;
  int m_nProjectId = -1;
};
