#pragma once
// "每日一帖": one short tip out of help/Tips.txt, moving on once per calendar
// day; and "快捷键说明", the list of the grids' keyboard and mouse operations.

#include <QDate>
#include <QDialog>

class QCheckBox;
class QLabel;
class QTableWidget;

class CDlgTipOfDay : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgTipOfDay(QWidget* parent = nullptr, const QDate& today = QDate::currentDate());

  QString LoadTip();
  void OnNextTip();
  void accept() override;  // "关闭": saves the check box and the tip number

  bool m_bStartup = true;
  QString m_strTip;
  int m_nTipIndex = 1;

 private:
  QString TipsFile() const;
  QLabel* m_pTip = nullptr;
  QCheckBox* m_pStartup = nullptr;
};

class CDlgHotKeyHelp : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgHotKeyHelp(QWidget* parent = nullptr);
  QTableWidget* list() const { return m_pList; }

 private:
  QTableWidget* m_pList;
};
