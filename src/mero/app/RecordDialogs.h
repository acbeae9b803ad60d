#pragma once
// The dialogs shown before a test record is generated: the output options
// (row height, rows per page, fonts, templates, which specimens), the
// specimen and borehole choosers, and the rows-per-page question of a second
// run. Their choices persist in PEDA.CFG, section GRID.

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/gen/RecordReader.h"
#include "mero/gen/SpecimenChoice.h"
#include "mero/grid/CGridCell.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

// The specimens checked at the last OK of the specimen chooser (keys, and
// one check state per list row) for the commands that read them.
extern QStringList g_saChosenKeys;
extern QByteArray g_baCheckStates;
extern SpecimenList g_arChosenSpecimens;

// The Chinese name of a font size ("小五" for 9 points), else "%.1f".
QString FontSizeName(float points);
// The test's word in the output options' caption and messages of a record
// table code ("含水率"); empty for a code that is no record.
QString RecordCaptionWord(int code);

class COutputOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit COutputOptionsDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;

  QString m_strTemplate1, m_strTemplate2, m_strTemplate3;
  float m_fRowHeight = 0.0f;
  int m_nRowsPerPage = 0;
  QString m_strHeadFontText, m_strBodyFontText;
  int m_bShowGrid = 0;
  int m_nSelectAll = -1;
  GridLogFont m_lfHead, m_lfBody;
  QString m_strHeadFontName = QStringLiteral("宋体");
  float m_fHeadFontSize = 9.0f;
  QString m_strBodyFontName = QStringLiteral("宋体");
  float m_fBodyFontSize = 9.0f;
  QString m_strCaption;
  int m_nTableCode = -1;
  QString m_strSpecimenList;   // 'ZK1 - 1','ZK1 - 2': as shown
  SpecimenList m_arSpecimens;  // the same as pairs: what the readers bind

  QComboBox* templateCombo(int i) const { return m_cbTemplate[i]; }
  QLineEdit* rowHeightEdit() const { return m_pRowHeight; }
  QLineEdit* rowsPerPageEdit() const { return m_pRowsPerPage; }
  QRadioButton* allRadio() const { return m_pAll; }
  QRadioButton* chosenRadio() const { return m_pChosen; }
  QPushButton* chooseButton() const { return m_pChoose; }
  QCheckBox* showGridCheck() const { return m_pShowGrid; }
  QLabel* headFontLabel() const { return m_pHeadFont; }

  void OnHeadFont();
  void OnBodyFont();
  void OnChooseSpecimens();
  void OnAllSpecimens();
  void OnChosenSpecimens();

 private:
  void initDialog();
  void fillTemplateCombos();
  void buildAllSpecimenList();
  // Why no specimen can be chosen at all (none read, none stored); empty
  // when the project has specimens for the table and none is chosen.
  QString noSpecimenReason() const;
  int comboFolderCode(int combo) const;
  QString key(const char* stem) const;
  void fontButton(bool head);

  QComboBox* m_cbTemplate[3];
  QLabel* m_pTemplateLabel[3];
  QLineEdit* m_pRowHeight;
  QLineEdit* m_pRowsPerPage;
  QLabel* m_pRowsLabel[2];
  QLabel* m_pHeadFont;
  QLabel* m_pBodyFont;
  QCheckBox* m_pShowGrid;
  QRadioButton* m_pAll;
  QRadioButton* m_pChosen;
  QPushButton* m_pChoose;
};

class CSelectSpecimenDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSelectSpecimenDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  // The boreholes of the specimens checked at the last OK, in borehole
  // order, into m_strSpecimenList ('ZK1','ZK2') and g_saChosenKeys.
  bool GetSortedBoreholes();

  int m_nKind = -1;
  int m_nTableCode = -1;
  QString m_strSpecimenList;
  SpecimenList m_arSpecimens;  // in: pre-checked; out: checked
  QListWidget* list() const { return m_pList; }
  void checkAll(bool on);
  void checkSelected(bool on);
  void OnChooseBoreholes();

 private:
  QVector<SpecimenRow> m_rows;
  QListWidget* m_pList;
};

class CSelectBoreholeDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSelectBoreholeDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;

  int m_nKind = -1;
  int m_nTableCode = -1;
  QStringList m_saChosen;
  QListWidget* list() const { return m_pList; }

 private:
  QListWidget* m_pList;
};

class CRowsPerPageDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CRowsPerPageDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  int m_nRowsPerPage = 26;
  QLineEdit* edit() const { return m_pEdit; }

 private:
  QLineEdit* m_pEdit;
};
