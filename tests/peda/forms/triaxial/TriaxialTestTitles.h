#pragma once
// The titles under which the tests open the three triaxial forms.

#include <QString>

namespace triaxtest {

inline const QString kCU = QStringLiteral("三轴固结不排水");
inline const QString kCD = QStringLiteral("三轴固结排水");
inline const QString kUU = QStringLiteral("三轴不固结不排水");

}  // namespace triaxtest
