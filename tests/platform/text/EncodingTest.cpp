#include <gtest/gtest.h>

#include "platform/text/Encoding.h"

TEST(Encoding, GbkRoundTripsAndReportsLoss) {
  struct Case { const char* name; QString text; bool lossy; };
  const Case cases[] = {
      {"ascii", QStringLiteral("abc 1.25"), false},
      {"chinese", QStringLiteral("含水率(%) 土工试验"), false},
      {"empty", QString(), false},
      {"emoji outside GBK", QStringLiteral("样😀品"), true},
  };
  for (const Case& c : cases) {
    bool lossy = false;
    const QByteArray gbk = text::toGbk(c.text, &lossy);
    EXPECT_EQ(lossy, c.lossy) << c.name;
    if (!c.lossy) {
      EXPECT_EQ(text::fromGbk(gbk), c.text) << c.name;
    }
  }
  // 含 in GBK is BA AC.
  EXPECT_EQ(text::toGbk(QStringLiteral("含")), QByteArray("\xBA\xAC"));
  bool lossy = false;
  EXPECT_EQ(text::fromGbk(QByteArray("a\xBA", 2), &lossy).left(1), QStringLiteral("a"));
  EXPECT_TRUE(lossy);
}
