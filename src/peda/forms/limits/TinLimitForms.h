#pragma once
// The thread-rolling plastic limit and the direct liquid limit: parallel
// determinations of a tin's wet and dry soil, averaged as the moisture forms
// average them. The two methods differ only in their tables, texts and
// commands, so each entry mode is one form given one of two definitions; the
// classes the program registers (CDlgJXHSLCT, CDlgJXHSLZJ and their New
// variants) only name their method.

#include "peda/forms/limits/LimitsCalc.h"
#include "peda/formview/CClassicTestForm.h"
#include "peda/formview/CStandardTestForm.h"

namespace limitsforms {

// The definitions of a tin method (Thread or Direct) in either entry mode.
ClassicTestDef TinClassicDefinition(limitscalc::RecordKind kind);
StandardTestDef TinStandardDefinition(limitscalc::RecordKind kind);

}  // namespace limitsforms

// One specimen at a time.
class CTinLimitClassicForm : public CClassicTestForm {
  Q_OBJECT
 public:
  CTinLimitClassicForm(limitscalc::RecordKind kind, QWidget* parent);
  void RecalcRow(int column) override;
  void OnInitialUpdate() override;

 private:
  limitscalc::RecordKind m_kind;
};

// Every specimen in one grid.
class CTinLimitStandardForm : public CStandardTestForm {
  Q_OBJECT
 public:
  CTinLimitStandardForm(limitscalc::RecordKind kind, QWidget* parent);
  void RecalcRow(int column) override;
  void OnInitialUpdate() override;

 private:
  limitscalc::RecordKind m_kind;
};
