#pragma once
// "打印页面选项": the page-setup sheet of table documents. It edits the
// program-wide print options: which header and footer items are printed and
// under which names, margins and binding line, the outer frame, the table
// titles and the title font. The row-height and column-width page exists
// but is not shown; its values pass through unchanged.

#include <QDialog>
#include <QString>
#include <QStringList>

#include "mero/core/MeroGlobals.h"
#include "mero/grid/GridPrint.h"

class QCheckBox;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

// The values the sheet edits.
struct PrintSheetValues {
  MeroOptions options;
  GridPrintOptions print;
};

// "更改页眉页脚名称": the seven item names.
class CRenameHFDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CRenameHFDlg(const QStringList& names, QWidget* parent = nullptr);
  QStringList names() const;
  void setName(int i, const QString& text);
  // OK: refused with "页眉页脚的名称不能为空!" while a name is empty.
  void accept() override;

 private:
  QLineEdit* m_edits[7] = {};
};

class CSheetPrint : public QDialog {
  Q_OBJECT
 public:
  explicit CSheetPrint(const PrintSheetValues& values, QWidget* parent = nullptr);

  // The values as the controls hold them (after OK: what is written).
  PrintSheetValues values() const;
  // OK: the title page is checked first (messages; the sheet stays).
  void accept() override;

  // Buttons of the pages.
  void restoreItemDefaults();   // "恢复默认(&D)" of 页眉/页脚
  void renameItems();           // "更改名称(&E)..."
  void restoreTitleDefaults();  // "恢复默认(&D)" of 页标题
  void chooseTitleFont();       // "更改标题字体(&F)..."
  void setTitleFont(const QString& face, double points);

  QTabWidget* tabs() const { return m_pTabs; }
  QCheckBox* itemCheck(int i) const { return m_items[i]; }
  QCheckBox* titleCheck() const { return m_pTitle; }
  QRadioButton* customMargins() const { return m_pCustom; }
  QRadioButton* autoMargins() const { return m_pAuto; }
  QSpinBox* leftMargin() const { return m_pLeft; }
  QSpinBox* gutter() const { return m_pGutter; }
  QCheckBox* leftGutter() const { return m_pLeftGutter; }
  QLineEdit* summaryTitle() const { return m_pCGTitle; }
  QLineEdit* statTitle() const { return m_pTJTitle; }
  QLineEdit* feeTitle() const { return m_pSFBTitle; }

 private:
  void updateMarginControls();
  bool checkTitlePage();

  PrintSheetValues m_values;
  QTabWidget* m_pTabs = nullptr;
  QCheckBox* m_items[7] = {};
  QCheckBox* m_pTitle = nullptr;
  QRadioButton* m_pAuto = nullptr;
  QRadioButton* m_pCustom = nullptr;
  QSpinBox* m_pLeft = nullptr;
  QSpinBox* m_pTop = nullptr;
  QSpinBox* m_pBottom = nullptr;
  QSpinBox* m_pGutter = nullptr;
  QCheckBox* m_pTopGutter = nullptr;
  QCheckBox* m_pBottomGutter = nullptr;
  QCheckBox* m_pLeftGutter = nullptr;
  QCheckBox* m_pFrame = nullptr;
  QLineEdit* m_pCGTitle = nullptr;
  QLineEdit* m_pTJTitle = nullptr;
  QLineEdit* m_pSFBTitle = nullptr;
  QLineEdit* m_pDCTitle = nullptr;
  QLineEdit* m_pSJTitle = nullptr;
  QLineEdit* m_pFontName = nullptr;
  QLineEdit* m_pFontSize = nullptr;
  QString m_strFontName;
  double m_fFontSize = 18.0;
  int m_nTitlePage = -1;
  int m_nShownPage = -1;  // the page shown before the current change
};
