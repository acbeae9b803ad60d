#pragma once
// CDlgJXHSLCTNew: plastic limit by thread rolling, every specimen in one grid.

#include "peda/forms/limits/TinLimitForms.h"

class CDlgJXHSLCTNew : public CTinLimitStandardForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLCTNew(QWidget* parent = nullptr) : CTinLimitStandardForm(limitscalc::RecordKind::Thread, parent) {
    setObjectName(QStringLiteral("CDlgJXHSLCTNew"));
  }
};
