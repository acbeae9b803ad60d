#pragma once
// "设置生成参数": the parameters of one investigation table before it is
// generated: which exploration points take part, how the table is drawn
// (by stratum or by borehole, one borehole per sheet or continuous),
// whether undisturbed-sample data are shown, and the template. On OK the
// four choices are stored (profile section Create), the chosen boreholes
// and the point filter are current, and m_strTemplatePath holds the
// template's full path.

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "mero/summary/InvestigationTables.h"

namespace Ui {
class CGenParamDlg;
}

class CGenParamDlg : public QDialog {
  Q_OBJECT
 public:
  explicit CGenParamDlg(QWidget* parent = nullptr);
  ~CGenParamDlg() override;

  int m_nPoints = -1;            // 0 all points, 1 the chosen ones
  int m_nShowUndisturbed = -1;   // 0 show undisturbed-sample data
  QString m_strTemplateFile;     // in: the default template's full path
  int m_nLayout = -1;            // 0 by stratum, 1 by borehole
  int m_nSheet = -1;             // 0 one borehole per sheet, 1 continuous
  int m_bShowUndisturbedEnabled = 1;
  int m_bPointsEnabled = 1;
  int m_bChosen = 0;
  int m_nInSituKind = -1;        // 6-11 for the in-situ sheet tables
  QString m_strTitle;
  QString m_strTemplatePath;     // after OK the template's full path
  int m_bLayoutEnabled = 0;

  using PointChooser = std::function<bool(QWidget* parent, QStringList* boreholes)>;
  void SetPointChooser(PointChooser chooser) { m_chooser = std::move(chooser); }

  int exec() override;
  void accept() override;
  void OnInitDialog();
  void OnChoosePoints();
  void OnSelchangeTemplate();
  void UpdateData(bool take);

 private:
  Ui::CGenParamDlg* m_ui;
  PointChooser m_chooser;
  QString m_strFilter;
  bool m_bInitialised = false;
};
