#pragma once
// "选项": the results program's options sheet (no menu entry leads to it;
// merocmd::Options runs it). Pages: "生成表格" (the default templates of the
// twelve investigation tables, data correction, stratum number format),
// "地层统计表统计项目" (order, names and checks of the statistic rows) and
// "其它" (highway naming standard, recommended value, distances L1 and L2).

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

#include "mero/core/MeroGlobals.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTabWidget;
class QTreeWidget;

struct OptionsSheetValues {
  QStringList templates;  // kinds 0-11
  int nCheckAuto = 1;
  int nReportError = 1;
  int nTcDispSel = 0;
  int nSdnmStandard = 0;
  int nTjTjz = 0;
  int nCopyHeader = 0;
  double dL1 = 0.0;
  double dL2 = 0.0;
  QVector<CStatItem> items;  // 11
};

class CSheetOpt : public QDialog {
  Q_OBJECT
 public:
  // `standard`: the project's standard code; the highway naming choice is
  // offered only under the highway standard (2).
  CSheetOpt(const OptionsSheetValues& values, int standard, QWidget* parent = nullptr);

  OptionsSheetValues values() const;
  void accept() override;

  // Buttons.
  void browseTemplate(int kind);
  void moveItem(int delta);  // "向上移动(&U)" -1, "向下移动(&D)" +1
  void renameItem();         // "修改名称(&E)"
  void defaultNames();       // "默认名称(&F)"

  QTabWidget* tabs() const { return m_pTabs; }
  QLineEdit* templateEdit(int kind) const { return m_templates[kind]; }
  QTreeWidget* itemList() const { return m_pItems; }
  QRadioButton* highway(int i) const { return m_highway[i]; }
  QLineEdit* l1() const { return m_pL1; }

  static QString StatItemCode(int type);

 private:
  QTabWidget* m_pTabs = nullptr;
  QLineEdit* m_templates[12] = {};
  QCheckBox* m_pAuto = nullptr;
  QCheckBox* m_pWarn = nullptr;
  QRadioButton* m_layer[2] = {};
  QTreeWidget* m_pItems = nullptr;
  QRadioButton* m_highway[2] = {};
  QRadioButton* m_recommended[2] = {};
  QCheckBox* m_pCopyHeader = nullptr;
  QLineEdit* m_pL1 = nullptr;
  QLineEdit* m_pL2 = nullptr;
  int m_nHighway = 0;
};
