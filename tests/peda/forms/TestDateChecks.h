#pragma once

#include <gtest/gtest.h>

#include <QDate>
#include <QDateEdit>

#include "peda/formview/TestDateEdit.h"

// A form that steps through specimens shows each specimen's own test date:
// none for the specimen it opens on (which has none stored: neither today's
// nor a leftover), the stored one for the next, and none again on the way
// back (not the date of the specimen shown before).
template <class Form>
void ExpectOwnDateWhileStepping(Form& form, const QDateEdit* date, const QDate& nextStored) {
  EXPECT_TRUE(testdate::IsEmpty(date)) << date->text().toStdString();
  EXPECT_TRUE(date->text().trimmed().isEmpty()) << date->text().toStdString();
  form.MoveNextSpecimen();
  EXPECT_EQ(date->date(), nextStored);
  form.MovePrevSpecimen();
  EXPECT_TRUE(testdate::IsEmpty(date)) << "not the date of the specimen shown before: " << date->text().toStdString();
}
