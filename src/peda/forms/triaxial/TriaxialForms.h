/*
 * Ties each method's description to its own record page and curve page and leaves all behaviour to
 * the shared base form.
 */
#pragma once
// The three triaxial test forms the main frame opens: cmd::TriaxialUU
// "三轴不固结不排水", cmd::TriaxialCU "三轴固结不排水", cmd::TriaxialCD "三轴固结排水".

#include "peda/forms/triaxial/CTriaxialCurvePage.h"
#include "peda/forms/triaxial/CTriaxialForm.h"
#include "peda/forms/triaxial/CTriaxialRecordPage.h"

// The description, record page and curve page must be of the same method, since the description
// names the tables and columns used.
class CDlgSZNGJNPS : public CTriaxialForm {
  Q_OBJECT
 public:
  explicit CDlgSZNGJNPS(QWidget* parent = nullptr) : CTriaxialForm(triaxial::UU(), new CDlgSZNGJNPSJL, new CDlgSZNGJNPSQX, parent) {}
};

class CDlgSZGJNPS : public CTriaxialForm {
  Q_OBJECT
 public:
  explicit CDlgSZGJNPS(QWidget* parent = nullptr) : CTriaxialForm(triaxial::CU(), new CDlgSZGJNPSJL, new CDlgSZGJNPSQX, parent) {}
};

class CDlgSZGJPS : public CTriaxialForm {
  Q_OBJECT
 public:
  explicit CDlgSZGJPS(QWidget* parent = nullptr) : CTriaxialForm(triaxial::CD(), new CDlgSZGJPSJL, new CDlgSZGJPSQX, parent) {}
};
