/*
 * Splits kSpecimenOrder at its commas and puts the table name, unquoted, before each column.
 */
#include "common/SpecimenOrder.h"

#include <QStringList>

QString SpecimenOrderOf(const QString& table) {
  QStringList columns;
  for (const QString& c : QString(kSpecimenOrder).split(QLatin1Char(','))) columns << table + QLatin1Char('.') + c;
  return columns.join(QLatin1Char(','));
}
