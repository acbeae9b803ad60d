#pragma once
// The open-project dialog: the projects opened most recently (settings
// section OPEN, keys PROJECT0..3) on its first tab, every project of
// GongCheng, newest first, on its second. It only chooses: after OK the main
// frame opens ProjectNumber()/ProjectName()/ProjectId() (id -1 when the
// number no longer names exactly one project; the main frame then looks
// the number up itself) and updates the recent list.

#include <QDialog>
#include <QList>
#include <QStringList>
#include <memory>

namespace Ui {
class CDlgOpenProject;
}

class CDlgOpenProject : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgOpenProject(QWidget* parent = nullptr);
  ~CDlgOpenProject() override;

  QString ProjectNumber() const { return m_strProjectNo; }
  QString ProjectName() const { return m_strProjectName; }
  int ProjectId() const { return m_nProjectId; }

  // Times the project table was read for the second tab.
  int AllProjectReads() const { return m_nAllReads; }

 public slots:
  void accept() override;

 private slots:
  void OnTabChange(int index);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void OnInitDialog();
  bool OnOK();
  void ShowTab(int index);

  std::unique_ptr<Ui::CDlgOpenProject> m_ui;
  QStringList m_recentNo, m_recentName;
  QStringList m_allNo, m_allName;
  QList<int> m_allId;
  int m_nAllReads = 0;
  QString m_strProjectNo;
  QString m_strProjectName;
  int m_nProjectId = -1;
};
