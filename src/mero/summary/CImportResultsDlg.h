#pragma once
// "导入其它土工试验软件的成果数据…": the choices in front of an import of
// another program's summary data: the summary template, the source (the
// clipboard or a text file) and the data file, with the recent templates and
// data files of section IMPORT of PEDA.CFG. It imports nothing itself. After
// OK the template exists and, with the text-file source, the data file too.

#include <QDialog>
#include <QString>

namespace Ui {
class CImportResultsDlg;
}
class QComboBox;

class CImportResultsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CImportResultsDlg(QWidget* parent = nullptr);
  ~CImportResultsDlg() override;

  QString m_strDataFile;  // path of the data file
  QString m_strTemplate;  // path of the summary template
  int m_nSource = -1;     // 0 clipboard, 1 text file, -1 neither chosen

  int exec() override;
  void accept() override;  // OnOK
  void OnInitDialog();
  void OnBrowseTemplate();
  void OnBrowseDataFile();
  void OnSourceClipboard() { EnableSource(0); }
  void OnSourceTextFile() { EnableSource(1); }
  void OnViewClipboard();
  // Members to controls (false) or controls to members (true).
  void UpdateData(bool take);

  QComboBox* templateCombo() const;
  QComboBox* dataFileCombo() const;

 private:
  void EnableSource(int source);
  void Browse(QComboBox* combo, QString* path, const QString& start, const QString& filter);

  Ui::CImportResultsDlg* m_ui;
  bool m_bInitialised = false;
};

// Shows the clipboard's text in a read-only window of the program (modal).
void ShowClipboardText(QWidget* parent);
