#pragma once
// The small modal dialogs of the table view: the cell text, the calculation
// items to keep, the borehole sort options, a general value input and the
// opening of an investigation project. The caller sets the public members,
// runs the dialog and reads the members back after OK.

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QPlainTextEdit;
class QRadioButton;
class CADODataBase;

// "输入单元信息": any text, line breaks included.
class CCellTextDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCellTextDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  QString m_strText;
  QPlainTextEdit* edit() const { return m_pEdit; }

 private:
  QPlainTextEdit* m_pEdit;
};

// "选择保留的计算项目": the items in order with their checks; rows move up and down.
class CCalcItemsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CCalcItemsDlg(QWidget* parent = nullptr);
  int exec() override;
  // Fills the list from the members (opening and "默认(&M)").
  void fillList();
  void selectAll(bool checked);           // "全选(&A)" / "全清(&R)"
  void checkSelected(bool checked);       // "选择(&S)" / "清除(&R)"
  void moveUp();
  void moveDown();
  // OK: the order and checks of the rows; refused with "请至少选择一列!" when none is checked.
  void accept() override;

  QStringList m_arNames;
  QByteArray m_arChecked;
  QVector<quint16> m_arOrder;
  QTreeWidget* list() const { return m_pList; }

 private:
  QTreeWidget* m_pList;
};

// "排序选项 ": by borehole number (0) or chainage (1); -1 none.
class CSortOptionsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CSortOptionsDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  int m_nSortKey = -1;
  QRadioButton* byNumber() const { return m_pNumber; }
  QRadioButton* byChainage() const { return m_pChainage; }

 private:
  QRadioButton* m_pNumber;
  QRadioButton* m_pChainage;
};

// "输入": one value with a prompt and a note; in decimal-places mode the
// value must be a whole number of -1 or more.
class CInputValueDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CInputValueDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  QString m_strValue;
  QString m_strNote;
  QString m_strPrompt = QStringLiteral("请输入数据");
  int m_bDecimalPlaces = 0;
  long m_nValue = 0;
  // When set, OK asks it about the text typed: a message refuses the value
  // (shown, the dialog stays open for a correction); empty accepts it.
  std::function<QString(const QString&)> m_check;
  QLineEdit* edit() const { return m_pEdit; }
  // Prepares the controls from the members (what exec does before it runs).
  void load();

 private:
  QGroupBox* m_pGroup;
  QLineEdit* m_pEdit;
  QLabel* m_pNote;
};

// "设置固定列数": the number of fixed columns, 0 up to m_nMaxCols (the grid's
// column count); anything else is refused with "固定列数为非法数值!" and the
// dialog stays open.
class CFixedColumnsDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CFixedColumnsDlg(QWidget* parent = nullptr);
  int exec() override;
  void accept() override;
  QString m_strFixedCols;
  int m_nMaxCols = 0;
  long m_nValue = 0;  // the number read on OK
  QLineEdit* edit() const { return m_pEdit; }

 private:
  QLineEdit* m_pEdit;
};

// "打开工程": a project of the investigation program by its number.
class COpenProjectDlg : public QDialog {
  Q_OBJECT
 public:
  explicit COpenProjectDlg(CADODataBase* db, QWidget* parent = nullptr);
  int exec() override;
  void load();
  void accept() override;
  QString m_strNumber;
  int m_nConfigSet = 0;
  int m_nProjectId = -1;
  QString m_strName;
  QComboBox* combo() const { return m_pCombo; }

 private:
  CADODataBase* m_pDb;
  QComboBox* m_pCombo;
};
