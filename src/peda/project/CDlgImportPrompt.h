#pragma once
// The question of the project import: overwrite the open project's test
// data of specimens the backup also holds (是, the dialog's OK) or keep it
// (否, Cancel, the default; Esc and the title bar's close count as 否).

#include <QDialog>
#include <memory>

namespace Ui {
class CDlgImportPrompt;
}

class CDlgImportPrompt : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgImportPrompt(QWidget* parent = nullptr);
  ~CDlgImportPrompt() override;

 private:
  std::unique_ptr<Ui::CDlgImportPrompt> m_ui;
};
