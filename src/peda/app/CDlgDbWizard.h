#pragma once
// The database connection wizard "数据库连接向导": points the program at
// another project database and configuration database. A chosen file is
// opened and its version compared with the program's before it is taken;
// OK writes both paths to section dbinfo and, when they changed, empties the
// recent-project list (its ids belong to the old database).

#include <QDialog>
#include <memory>

namespace Ui {
class CDlgDbWizard;
}

class CDlgDbWizard : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgDbWizard(QWidget* parent = nullptr);
  ~CDlgDbWizard() override;

  // The chosen and accepted path, or "" (cancelled or refused). kind: 0 configuration, 1 project.
  QString CheckDatabase(const QString& initialPath, int kind);
  // Accepts a database of `version` for `kind`; otherwise the refusal message.
  static bool VersionAccepted(const QString& version, int kind, QString* refusal);

  QString m_strProjectDb;
  QString m_strConfigDb;
  QString m_strOldProjectDb;
  QString m_strOldConfigDb;

  void OnDefaultConfig();
  void OnBrowseConfig();
  void OnDefaultProject();
  void OnBrowseProject();
  void accept() override;  // OnOK

 private:
  std::unique_ptr<Ui::CDlgDbWizard> ui;
};
