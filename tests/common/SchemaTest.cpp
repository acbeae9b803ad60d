#include <gtest/gtest.h>

#include <QFile>

#include "common/Schema.h"
#include "support/TempHome.h"

TEST(Schema, FreshHomeGetsBothDatabasesAtCurrentVersion) {
  TempHome home;
  for (auto [file, kind] : {std::pair{"database/PEDA.db", common::DbKind::Project}, std::pair{"database/PEDC.db", common::DbKind::Config}}) {
    const QString path = home.file(QString::fromLatin1(file));
    ASSERT_TRUE(QFile::exists(path)) << file;
    EXPECT_EQ(common::databaseSchemaVersion(path), common::currentSchemaVersion(home.file("schema"), kind)) << file;
  }
}
