#pragma once
// CDlgJXHSLCT: plastic limit by thread rolling, one specimen at a time.

#include "peda/forms/limits/TinLimitForms.h"

class CDlgJXHSLCT : public CTinLimitClassicForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLCT(QWidget* parent = nullptr) : CTinLimitClassicForm(limitscalc::RecordKind::Thread, parent) {
    setObjectName(QStringLiteral("CDlgJXHSLCT"));
  }
};
