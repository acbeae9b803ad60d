#pragma once
// CSheetTestForm: a specimen test form whose record and curve pages stand in
// a property sheet beside the form's column of inputs and results. The sheet
// takes the place of the layout's placeholder frame and what the form gains
// in width; the column on the right keeps its size.
//
// The pages are members of the derived form: its destructor calls
// ReleaseSheet so that the sheet lets go of them before they are destroyed.

#include <initializer_list>

#include "peda/forms/strength/CSpecimenTestForm.h"

class CCurvePage;
class CResizePropertySheet;
class QBoxLayout;

class CSheetTestForm : public CSpecimenTestForm {
  Q_OBJECT
 public:
  ~CSheetTestForm() override;

  CResizePropertySheet* Sheet() const { return m_pSheet; }
  // The page in front; -1 before the sheet is made.
  int ActivePage() const;

 protected:
  using CSpecimenTestForm::CSpecimenTestForm;

  // Makes the sheet of `pages` (each under its window title) in the place of
  // `placeholder`, the first item of `layout`. False, and no sheet, when it
  // cannot be made.
  bool CreateSheet(QBoxLayout* layout, QWidget* placeholder, std::initializer_list<QWidget*> pages);
  // Takes the pages back and deletes the sheet.
  void ReleaseSheet();
  // After a change of specimen or method: the curve page `index` is redrawn
  // at once when it is in front, else when it is next shown.
  void RedrawCurvePage(CCurvePage& page, int index);

 private:
  CResizePropertySheet* m_pSheet = nullptr;
};
