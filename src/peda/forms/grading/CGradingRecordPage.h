#pragma once
// CGradingRecordPage: the record page of a particle-size form (the sieve
// rows, the hydrometer readings, the pipette rows). The form's grid lives on
// it; while the page is shown that grid is the form's current grid, the
// specimen's rows are made and bound each time it is shown, and the form's
// calculate button shows. Leaving the page writes the pending row or stays
// (CGridPageLeave). The grid keeps the form's event handling: every
// computation is the form's.

#include "peda/formview/CRecordPage.h"

class CGradingForm;

class CGradingRecordPage : public CRecordPage {
  Q_OBJECT
 public:
  // caption: the tab's title ("筛分数据").
  CGradingRecordPage(CGradingForm* form, const QString& caption, QWidget* parent = nullptr);

  // Puts the form's grid on the page; the form binds it when the page is shown.
  void Build();

  void OnSetActive() override;
  bool OnKillActive() override;

 private:
  CGradingForm* m_pForm;
};

// The record page of type Page (one of the three below) for a form's
// GradingTest::recordPage.
template <class Page>
CGradingRecordPage* NewRecordPage(CGradingForm* form, const QString& caption) {
  return new Page(form, caption);
}

// The record pages of the three analyses: the sieve rows ("筛分数据"), the
// hydrometer readings ("密度计法试验记录数据") and the pipetted samples
// ("移液管法数据记录"). Each form computes its own rows; the pages differ in
// the rows they hold only.
class CDlgKFSXDT : public CGradingRecordPage {
  Q_OBJECT
 public:
  using CGradingRecordPage::CGradingRecordPage;
};

class CDlgKFMDJDT : public CGradingRecordPage {
  Q_OBJECT
 public:
  using CGradingRecordPage::CGradingRecordPage;
};

class CDlgKFYYGDT : public CGradingRecordPage {
  Q_OBJECT
 public:
  using CGradingRecordPage::CGradingRecordPage;
};
