#pragma once
// CDlgJXHSLZJ: liquid limit by direct measurement, one specimen at a time.

#include "peda/forms/limits/TinLimitForms.h"

class CDlgJXHSLZJ : public CTinLimitClassicForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLZJ(QWidget* parent = nullptr) : CTinLimitClassicForm(limitscalc::RecordKind::Direct, parent) {
    setObjectName(QStringLiteral("CDlgJXHSLZJ"));
  }
};
