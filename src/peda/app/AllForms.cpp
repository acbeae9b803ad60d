// The one list of the program's form classes. Kept explicit: forms are
// created by name only, so nothing else would pull their code into the program.
#include "peda/app/FormRegistry.h"
#include "peda/forms/collapse/CDlgPzl.h"
#include "peda/forms/collapse/CDlgSSSY.h"
#include "peda/forms/collapse/CDlgSXDXFZH.h"
#include "peda/forms/collapse/CDlgSXSXFZH.h"
#include "peda/forms/collapse/CDlgSXXS.h"
#include "peda/forms/collapse/CDlgYHZPZL.h"
#include "peda/forms/collapse/CDlgZYPZL.h"
#include "peda/forms/collapse/CDlgZZYL.h"
#include "peda/forms/consolidation/CDlgGJ.h"
#include "peda/forms/consolidation/CDlgGJXS.h"
#include "peda/forms/grading/CDlgKFMDJ.h"
#include "peda/forms/grading/CDlgKFSX.h"
#include "peda/forms/grading/CDlgKFYYG.h"
#include "peda/forms/limits/CDlgJXHSL.h"
#include "peda/forms/limits/CDlgJXHSLCT.h"
#include "peda/forms/limits/CDlgJXHSLCTNew.h"
#include "peda/forms/limits/CDlgJXHSLDS.h"
#include "peda/forms/limits/CDlgJXHSLZJ.h"
#include "peda/forms/limits/CDlgJXHSLZJNew.h"
#include "peda/forms/physical/CDlgBZ.h"
#include "peda/forms/physical/CDlgBZNew.h"
#include "peda/forms/physical/CDlgFxfYjz.h"
#include "peda/forms/physical/CDlgHSL.h"
#include "peda/forms/physical/CDlgHSLCJT.h"
#include "peda/forms/physical/CDlgHSLNew.h"
#include "peda/forms/physical/CDlgMD.h"
#include "peda/forms/physical/CDlgMDNew.h"
#include "peda/forms/physical/CDlgXDMSD.h"
#include "peda/forms/physical/CDlgYJZ.h"
#include "peda/forms/strength/CDlgBSTST.h"
#include "peda/forms/strength/CDlgCSTST.h"
#include "peda/forms/strength/CDlgDZKY.h"
#include "peda/forms/strength/CDlgJS.h"
#include "peda/forms/strength/CDlgWCKY.h"
#include "peda/forms/strength/CDlgZJ.h"
#include "peda/forms/triaxial/TriaxialForms.h"
#include "peda/project/CDlgGCweiHu.h"
#include "peda/project/CDlgGrid.h"
#include "peda/project/CDlgQuickInputGrid.h"
#include "peda/project/CDlgYQSB.h"

// Fills the form registry with one call per class: the class name as a string, and a lambda
// without captures that builds a new object on each call. No form is constructed here, so the
// routine itself opens no window and touches no form's data. It has to run before a form is first
// asked for by name. The calls share nothing in this function, so an entry for another class can
// be added in the group where it fits.
void RegisterAllForms() {
  // The string and the class after new must agree, and the compiler checks only the second. A
  // misspelt string still compiles, and the form is then registered under a name that nobody asks
  // for. The lambda passes no arguments, so a class listed here needs a default constructor and
  // starts without a parent widget.
  RegisterFormClass(QStringLiteral("CDlgHSL"), [] { return new CDlgHSL; });
  // Five classes have a second form whose name ends in New: HSL, MD, BZ, JXHSLCT and JXHSLZJ. Both
  // names are registered side by side and nothing here redirects one to the other, so the choice
  // between them is left to whoever asks for the name. When copying such a line, change both
  // halves, or one name will open the other's form.
  RegisterFormClass(QStringLiteral("CDlgHSLNew"), [] { return new CDlgHSLNew; });
  RegisterFormClass(QStringLiteral("CDlgHSLCJT"), [] { return new CDlgHSLCJT; });
  RegisterFormClass(QStringLiteral("CDlgMD"), [] { return new CDlgMD; });
  RegisterFormClass(QStringLiteral("CDlgMDNew"), [] { return new CDlgMDNew; });
  RegisterFormClass(QStringLiteral("CDlgBZ"), [] { return new CDlgBZ; });
  RegisterFormClass(QStringLiteral("CDlgBZNew"), [] { return new CDlgBZNew; });
  RegisterFormClass(QStringLiteral("CDlgYJZ"), [] { return new CDlgYJZ; });
  RegisterFormClass(QStringLiteral("CDlgFxfYjz"), [] { return new CDlgFxfYjz; });
  RegisterFormClass(QStringLiteral("CDlgXDMSD"), [] { return new CDlgXDMSD; });
  RegisterFormClass(QStringLiteral("CDlgZJ"), [] { return new CDlgZJ; });
  RegisterFormClass(QStringLiteral("CDlgJS"), [] { return new CDlgJS; });
  RegisterFormClass(QStringLiteral("CDlgWCKY"), [] { return new CDlgWCKY; });
  RegisterFormClass(QStringLiteral("CDlgBSTST"), [] { return new CDlgBSTST; });
  RegisterFormClass(QStringLiteral("CDlgCSTST"), [] { return new CDlgCSTST; });
  RegisterFormClass(QStringLiteral("CDlgJXHSL"), [] { return new CDlgJXHSL; });
  RegisterFormClass(QStringLiteral("CDlgJXHSLDS"), [] { return new CDlgJXHSLDS; });
  RegisterFormClass(QStringLiteral("CDlgJXHSLCT"), [] { return new CDlgJXHSLCT; });
  RegisterFormClass(QStringLiteral("CDlgJXHSLCTNew"), [] { return new CDlgJXHSLCTNew; });
  RegisterFormClass(QStringLiteral("CDlgJXHSLZJ"), [] { return new CDlgJXHSLZJ; });
  RegisterFormClass(QStringLiteral("CDlgJXHSLZJNew"), [] { return new CDlgJXHSLZJNew; });
  RegisterFormClass(QStringLiteral("CDlgGJ"), [] { return new CDlgGJ; });
  RegisterFormClass(QStringLiteral("CDlgGJXS"), [] { return new CDlgGJXS; });
  RegisterFormClass(QStringLiteral("CDlgKFSX"), [] { return new CDlgKFSX; });
  RegisterFormClass(QStringLiteral("CDlgKFMDJ"), [] { return new CDlgKFMDJ; });
  RegisterFormClass(QStringLiteral("CDlgKFYYG"), [] { return new CDlgKFYYG; });
  // This class and the next two have no header of their own name among the includes; they come in
  // together through TriaxialForms.h.
  RegisterFormClass(QStringLiteral("CDlgSZNGJNPS"), [] { return new CDlgSZNGJNPS; });
  RegisterFormClass(QStringLiteral("CDlgSZGJNPS"), [] { return new CDlgSZGJNPS; });
  RegisterFormClass(QStringLiteral("CDlgSZGJPS"), [] { return new CDlgSZGJPS; });
  RegisterFormClass(QStringLiteral("CDlgSXDXFZH"), [] { return new CDlgSXDXFZH; });
  RegisterFormClass(QStringLiteral("CDlgSXSXFZH"), [] { return new CDlgSXSXFZH; });
  RegisterFormClass(QStringLiteral("CDlgZZYL"), [] { return new CDlgZZYL; });
  RegisterFormClass(QStringLiteral("CDlgSXXS"), [] { return new CDlgSXXS; });
  RegisterFormClass(QStringLiteral("CDlgZYPZL"), [] { return new CDlgZYPZL; });
  // Pzl is in mixed case here, unlike its neighbours, because the string follows the spelling of
  // the class exactly. Keep it so when editing.
  RegisterFormClass(QStringLiteral("CDlgPzl"), [] { return new CDlgPzl; });
  RegisterFormClass(QStringLiteral("CDlgYHZPZL"), [] { return new CDlgYHZPZL; });
  RegisterFormClass(QStringLiteral("CDlgSSSY"), [] { return new CDlgSSSY; });
  // Its header lies with the strength forms, although the entry stands after the collapse forms.
  RegisterFormClass(QStringLiteral("CDlgDZKY"), [] { return new CDlgDZKY; });
  // The last four entries are windows from the project folder rather than test forms. They go
  // through the same registry and so follow the same rule: a default constructor and a name equal
  // to the class.
  RegisterFormClass(QStringLiteral("CDlgGCweiHu"), [] { return new CDlgGCweiHu; });
  RegisterFormClass(QStringLiteral("CDlgGrid"), [] { return new CDlgGrid; });
  RegisterFormClass(QStringLiteral("CDlgYQSB"), [] { return new CDlgYQSB; });
  RegisterFormClass(QStringLiteral("CDlgQuickInputGrid"), [] { return new CDlgQuickInputGrid; });
}
