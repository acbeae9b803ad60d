#pragma once
// CDlgJXHSLZJNew: liquid limit by direct measurement, every specimen in one grid.

#include "peda/forms/limits/TinLimitForms.h"

class CDlgJXHSLZJNew : public CTinLimitStandardForm {
  Q_OBJECT
 public:
  explicit CDlgJXHSLZJNew(QWidget* parent = nullptr) : CTinLimitStandardForm(limitscalc::RecordKind::Direct, parent) {
    setObjectName(QStringLiteral("CDlgJXHSLZJNew"));
  }
};
