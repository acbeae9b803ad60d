// The in-memory drawing, its DXF writer and reader.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "EzdxfCheck.h"
#include "PixelCompare.h"
#include "platform/draw/Dxf.h"

namespace {

// A chart like the curve pages draw: frame, grid, dashed guide, labels in
// Chinese, a circle, an arc and a wide polyline.
std::unique_ptr<DXF> sampleChart() {
  std::unique_ptr<DXF> d(NewMemDxf(nullptr));
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f);
  EXPECT_TRUE(d->SetCurStyle(QStringLiteral("Songti")));
  d->SetCurColor(QStringLiteral("0"));
  d->Draw_Line(0, 0, 10, 0, 1.0f);
  d->Draw_Line(0, 0, 0, 6, 1.0f);
  d->SetCurColor(8);
  for (int i = 1; i < 10; ++i) d->Draw_Line(float(i), 0, float(i), 6, 1.0f);
  d->SetCurColor(QStringLiteral("0"));
  d->Draw_Text(3, -1, 0.4f, 0, QStringLiteral("压力 p (kPa)"));
  d->Draw_Text(-1, 2, 0.4f, 90, QStringLiteral("孔隙比 e"));
  d->Draw_Text(1, 6.5f, 0.3f, 0, QStringLiteral("粒径0.075～0.005"));
  d->Add_Default_LineType();
  d->SetCurLType(QStringLiteral("DASHED"));
  d->SetCurColor(3);
  d->Draw_Line(0, 3, 7, 3, 5.0f);
  d->Draw_Arc(5, 0, 2, 0, 180, 1.0f);
  d->SetCurLType(QStringLiteral("BYLAYER"));
  d->Draw_Circle(2, 2, 0.1f, 1.0f);
  const float xs[3] = {1, 4, 8}, ys[3] = {5, 4, 1}, ws[3] = {0.05f, 0.05f, 0.05f};
  d->Draw_Pline(3, xs, ys, ws, ws, nullptr, 0, 0.0f);
  return d;
}

TEST(Dxf, CurrentSettingsGoWithEachEntityAndRefuseBadValues) {
  std::unique_ptr<DXF> d(NewMemDxf());
  EXPECT_FALSE(d->SetCurStyle(QStringLiteral("Songti")));  // not added yet
  EXPECT_EQ(d->GetCurStyle(), QStringLiteral("Standard"));
  EXPECT_TRUE(d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f));
  EXPECT_TRUE(d->SetCurStyle(QStringLiteral("songti")));  // names are case-insensitive
  EXPECT_FALSE(d->SetCurColor(QStringLiteral("red")));
  EXPECT_FALSE(d->SetCurColor(300));
  EXPECT_TRUE(d->SetCurColor(QStringLiteral("3")));
  EXPECT_FALSE(d->SetCurLType(QStringLiteral("NOSUCH")));
  // DASHED is known without Add_Default_LineType: setting it adds the defaults.
  EXPECT_TRUE(d->SetCurLType(QStringLiteral("DASHED")));
  d->Draw_Line(0, 0, 1, 1, 1.0f);
  d->SetCurColor(QStringLiteral("BYLAYER"));
  d->SetCurLType(QStringLiteral("BYLAYER"));
  d->Draw_Text(0, 0, 0.5f, 0, QStringLiteral("甲"));
  ASSERT_EQ(d->Entities().size(), 2u);
  const auto& line = d->Entities()[0];
  EXPECT_EQ(line.color, 3);
  EXPECT_EQ(d->LineTypes()[line.ltype].name, QStringLiteral("DASHED"));
  const auto& text = d->Entities()[1];
  EXPECT_EQ(text.color, draw::kColorByLayer);
  EXPECT_EQ(d->Styles()[text.style].name, QStringLiteral("Songti"));
  EXPECT_DOUBLE_EQ(d->Styles()[text.style].widthFactor, 0.75);
}

TEST(Dxf, NonFiniteGeometryNeverEntersTheDrawing) {
  std::unique_ptr<DXF> d(NewMemDxf());
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  d->Draw_Line(0, 0, nan, 1);
  d->Draw_Circle(inf, 0, 1);
  d->Draw_Text(0, nan, 1, 0, QStringLiteral("x"));
  d->Draw_Arc(0, 0, 1, nan, 90);
  const float xs[2] = {0, inf}, ys[2] = {0, 1};
  d->Draw_Pline(2, xs, ys, nullptr, nullptr, nullptr, 0, 0);
  d->Draw_Line(0, 0, 1, 1);
  EXPECT_EQ(d->Entities().size(), 1u);
}

TEST(Dxf, InsertCopiesEntitiesMovedAndBringsTheirStyles) {
  std::unique_ptr<DXF> src(NewMemDxf());
  src->Add_TrueType_STyle(QStringLiteral("HZ1"), QStringLiteral("宋体"), 0, 0.85f);
  src->SetCurStyle(QStringLiteral("HZ1"));
  src->SetCurLType(QStringLiteral("DASHED"));
  src->SetCurColor(5);
  src->Draw_Line(0, 0, 1, 2);
  src->Draw_Text(1, 1, 0.5f, 0, QStringLiteral("标题"));
  src->Draw_Circle(0, 0, 1);
  std::unique_ptr<DXF> page(NewMemDxf());
  page->InsertDxf(src.get(), 10, 20, 0, 1, 1);
  page->InsertDxf(src.get(), 100, 0);
  ASSERT_EQ(page->Entities().size(), 6u);
  const auto& l = page->Entities()[0];
  EXPECT_DOUBLE_EQ(l.p[0], 10);
  EXPECT_DOUBLE_EQ(l.p[1], 20);
  EXPECT_DOUBLE_EQ(l.p[3], 11);
  EXPECT_DOUBLE_EQ(l.p[4], 22);
  EXPECT_EQ(l.color, 5);
  EXPECT_EQ(page->LineTypes()[l.ltype].name, QStringLiteral("DASHED"));
  const auto& t = page->Entities()[1];
  EXPECT_EQ(page->Styles()[t.style].name, QStringLiteral("HZ1"));
  EXPECT_DOUBLE_EQ(t.p[0], 11);
  EXPECT_DOUBLE_EQ(page->Entities()[5].p[0], 100);
  // The source stays the caller's, unchanged.
  EXPECT_EQ(src->Entities().size(), 3u);
  EXPECT_DOUBLE_EQ(src->Entities()[0].p[0], 0);
}

TEST(Dxf, TextWidthFollowsHeightWidthFactorAndLength) {
  std::unique_ptr<DXF> d(NewMemDxf());
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f);
  const QString s = QStringLiteral("试验曲线");
  const double w1 = d->GetTextWidth(s, 1.0, 1.0, QStringLiteral("Songti"));
  // CJK characters are square: four of them about four heights wide.
  EXPECT_NEAR(w1, 4.0, 0.2);
  EXPECT_NEAR(d->GetTextWidth(s, 2.0, 1.0, QStringLiteral("Songti")), 2 * w1, 1e-9);
  EXPECT_NEAR(d->GetTextWidth(s, 1.0, 0.75, QStringLiteral("Songti")), 0.75 * w1, 1e-9);
  EXPECT_LT(d->GetTextWidth(QStringLiteral("试验"), 1.0, 1.0, QStringLiteral("Songti")), w1);
  EXPECT_DOUBLE_EQ(d->GetTextWidth(QString(), 1.0, 1.0, QStringLiteral("Songti")), 0.0);
}

TEST(Dxf, ExtentCoversEveryEntityIncludingMeasuredText) {
  std::unique_ptr<DXF> d(NewMemDxf());
  EXPECT_TRUE(d->GetFRect().IsEmpty());
  d->Draw_Line(0, 0, 10, 5);
  d->Draw_Circle(12, 0, 1);
  d->Draw_Text(0, 6, 1, 0, QStringLiteral("土工试验"));
  const CFRect r = d->GetFRect();
  EXPECT_DOUBLE_EQ(r.left, 0);
  EXPECT_DOUBLE_EQ(r.right, 13);
  EXPECT_DOUBLE_EQ(r.bottom, -1);
  EXPECT_DOUBLE_EQ(r.top, 7);
}

TEST(Dxf, WrittenFileIsR2000Gbk936AndAuditsCleanInEzdxf) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("chart.dxf"));
  auto d = sampleChart();
  d->Draw_Text(0, 8, 0.3f, 0, QStringLiteral("σ ℃"));
  ASSERT_TRUE(d->Write_MemDxf_To_File(path));

  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  const QByteArray raw = f.readAll();
  EXPECT_TRUE(raw.contains("AC1015"));
  EXPECT_TRUE(raw.contains("ANSI_936"));
  // GBK bytes of "压力", not UTF-8.
  EXPECT_TRUE(raw.contains(QByteArray("\xD1\xB9\xC1\xA6")));
  EXPECT_FALSE(raw.contains(QStringLiteral("压力").toUtf8()));

  QString err;
  const QJsonObject r = ezdxfRead(path, &err);
  ASSERT_FALSE(r.isEmpty()) << err.toStdString();
  EXPECT_EQ(r["errors"].toArray().size(), 0) << QJsonDocument(r["errors"].toArray()).toJson().toStdString();
  EXPECT_EQ(r["fixes"].toArray().size(), 0) << QJsonDocument(r["fixes"].toArray()).toJson().toStdString();
  EXPECT_EQ(r["version"].toString(), QStringLiteral("AC1015"));
  EXPECT_EQ(r["codepage"].toString(), QStringLiteral("ANSI_936"));
  const QJsonArray texts = r["texts"].toArray();
  ASSERT_EQ(texts.size(), 4);
  EXPECT_EQ(texts[0].toString(), QStringLiteral("压力 p (kPa)"));
  EXPECT_EQ(texts[2].toString(), QStringLiteral("粒径0.075～0.005"));
  EXPECT_EQ(texts[3].toString(), QStringLiteral("σ ℃"));
  const QJsonObject counts = r["counts"].toObject();
  EXPECT_EQ(counts["LINE"].toInt(), 12);
  EXPECT_EQ(counts["ARC"].toInt(), 1);
  EXPECT_EQ(counts["CIRCLE"].toInt(), 1);
  EXPECT_EQ(counts["LWPOLYLINE"].toInt(), 1);
  EXPECT_EQ(r["dashed"].toInt(), 2);
  EXPECT_TRUE(r["styles"].toArray().contains(QStringLiteral("Songti")));
}

// Lab numbers and project names hold what the user typed: a character
// beyond GBK (𠮷, beyond the BMP too), an emoji, the euro sign (a one-byte
// code of code page 936 that GBK readers cannot decode), a check mark, a
// subscript. A drawing with any of them is written as a UTF-8 file (R2007),
// since the R2000 escape is left undecoded by readers and holds no character
// beyond the BMP; ezdxf and our reader get every character as typed.
TEST(Dxf, EveryCharacterOfATextReadsBackInEzdxfAndOurReader) {
  const struct {
    QStringList texts;
    const char* version;
  } cases[] = {
      {{QStringLiteral("T𠮷3"), QStringLiteral("café\U0001F600"), QStringLiteral("€12-3"),
        QStringLiteral("土样€𠮷\U0001F9EA末✓"), QStringLiteral("plain 1-2")},
       "AC1021"},
      {{QStringLiteral("€12-3"), QStringLiteral("土样")}, "AC1021"},
      {{QStringLiteral("σ₃ ℃"), QStringLiteral("✓")}, "AC1021"},
      {{QStringLiteral("土样 ZK1-2"), QStringLiteral("σ ℃ 60～20")}, "AC1015"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.texts.join(QLatin1Char('|')).toStdString());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chars.dxf"));
    std::unique_ptr<DXF> d(NewMemDxf());
    for (int i = 0; i < c.texts.size(); ++i) d->Draw_Text(0, i, 0.3f, 0, c.texts[i]);
    ASSERT_TRUE(d->Write_MemDxf_To_File(path));

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray raw = f.readAll();
    EXPECT_FALSE(raw.contains("\\U+")) << "no escape left for a reader to decode";
    const QByteArray tuyang = QStringLiteral("土样").toUtf8();
    if (qstrcmp(c.version, "AC1015") == 0) {
      EXPECT_TRUE(raw.contains(QByteArray("\xCD\xC1\xD1\xF9"))) << "GBK text stays GBK";
      EXPECT_FALSE(raw.contains('\x80')) << "no one-byte code GBK readers cannot decode";
    } else if (c.texts.join(QString()).contains(QStringLiteral("土样")))
      EXPECT_TRUE(raw.contains(tuyang)) << "a UTF-8 file holds UTF-8 text only";

    QString err;
    const QJsonObject r = ezdxfRead(path, &err);
    ASSERT_FALSE(r.isEmpty()) << err.toStdString();
    EXPECT_EQ(r["version"].toString(), QString::fromLatin1(c.version));
    EXPECT_EQ(r["errors"].toArray().size(), 0) << QJsonDocument(r["errors"].toArray()).toJson().toStdString();
    EXPECT_EQ(r["fixes"].toArray().size(), 0) << QJsonDocument(r["fixes"].toArray()).toJson().toStdString();
    const QJsonArray read = r["texts"].toArray();
    ASSERT_EQ(read.size(), c.texts.size());
    for (int i = 0; i < c.texts.size(); ++i) EXPECT_EQ(read[i].toString(), c.texts[i]) << "ezdxf, text " << i;

    std::unique_ptr<DXF> back(NewMemDxf());
    ASSERT_TRUE(back->Read_File_To_MemDxf(path));
    EXPECT_EQ(back->Texts(), d->Texts());
  }
}

TEST(Dxf, ReadBackGivesTheSameDrawing) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("round.dxf"));
  auto d = sampleChart();
  ASSERT_TRUE(d->Write_MemDxf_To_File(path));
  std::unique_ptr<DXF> back(NewMemDxf());
  ASSERT_TRUE(back->Read_File_To_MemDxf(path));
  ASSERT_EQ(back->Entities().size(), d->Entities().size());
  EXPECT_EQ(back->Texts(), d->Texts());
  for (size_t i = 0; i < d->Entities().size(); ++i) {
    const auto& a = d->Entities()[i];
    const auto& b = back->Entities()[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(int(a.type), int(b.type));
    EXPECT_EQ(a.color == 0 ? 7 : a.color, b.color);  // the foreground colour is written as 7
    EXPECT_EQ(d->LineTypes()[a.ltype].name.toUpper(), back->LineTypes()[b.ltype].name.toUpper());
    for (int k = 0; k < 5; ++k) EXPECT_NEAR(a.p[k], b.p[k], 1e-6);
    EXPECT_EQ(a.verts.size(), b.verts.size());
    if (a.type == draw::EntityType::Text) {
      EXPECT_EQ(d->Styles()[a.style].name, back->Styles()[b.style].name);
      EXPECT_EQ(back->Styles()[b.style].font, QStringLiteral("宋体"));
      EXPECT_DOUBLE_EQ(back->Styles()[b.style].widthFactor, 0.75);
    }
  }
  EXPECT_FALSE(back->Read_File_To_MemDxf(dir.filePath(QStringLiteral("missing.dxf"))));
  EXPECT_FALSE(back->ReadDxfBytes(QByteArray("  0\nSECTION\nnot a code\n")));
}

// Hostile numbers: a count is only a hint, and a number out of its group's
// range refuses the file with its line instead of ending the program.
TEST(Dxf, RefusesDamagedNumbersNamingTheLine) {
  auto polyline = [](const char* group, const char* value) {
    return QByteArray("0\nSECTION\n2\nENTITIES\n0\nLWPOLYLINE\n") + group + "\n" + value +
           "\n10\n0\n20\n0\n10\n1\n20\n1\n0\nENDSEC\n0\nEOF\n";
  };
  // The reproducer: 60 bytes whose vertex count asked for the whole memory.
  const QByteArray huge = polyline("90", "2147483647");
  std::unique_ptr<DXF> d(NewMemDxf());
  ASSERT_TRUE(d->ReadDxfBytes(huge)) << d->ReadError().toStdString();
  ASSERT_EQ(d->Entities().size(), 1u);
  EXPECT_EQ(d->Entities()[0].verts.size(), 2u);
  EXPECT_LT(d->Entities()[0].verts.capacity(), 100u);

  struct Case {
    const char* group;
    const char* value;
  };
  const Case bad[] = {
      {"90", "99999999999999999999"},  // count beyond 32 bits
      {"90", "-5"},                    // a negative count
      {"62", "1e300"},                 // a colour is an integer
      {"70", "70000"},                 // flags are 16 bits
      {"43", "1e300"},                 // a width no page holds
      {"38", "nan"},
      {"43", "abc"},
  };
  for (const Case& c : bad) {
    SCOPED_TRACE(std::string(c.group) + "=" + c.value);
    std::unique_ptr<DXF> keep(NewMemDxf());
    keep->Draw_Line(0, 0, 1, 1, 1.0f);
    EXPECT_FALSE(keep->ReadDxfBytes(polyline(c.group, c.value)));
    EXPECT_EQ(keep->ReadError(), QStringLiteral("DXF文件第8行的数值无效或超出范围: %1").arg(QString::fromLatin1(c.value)));
    EXPECT_EQ(keep->Entities().size(), 1u) << "a refused file leaves the drawing as it was";
  }
  std::unique_ptr<DXF> e(NewMemDxf());
  EXPECT_FALSE(e->ReadDxfBytes("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\n1e300\n0\nEOF\n"));
  EXPECT_EQ(e->ReadError(), QStringLiteral("DXF文件第8行的数值无效或超出范围: 1e300"));
  EXPECT_FALSE(e->ReadDxfBytes("0\nSECTION\n2\nENTITIES\nx\nLINE\n"));
  EXPECT_EQ(e->ReadError(), QStringLiteral("DXF文件第5行不是组码: x"));
}

TEST(Dxf, EmptyDrawingIsStillAValidFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("empty.dxf"));
  std::unique_ptr<DXF> d(NewMemDxf());
  ASSERT_TRUE(d->Write_MemDxf_To_File(path));
  const QJsonObject r = ezdxfRead(path);
  ASSERT_FALSE(r.isEmpty());
  EXPECT_EQ(r["errors"].toArray().size(), 0);
  EXPECT_FALSE(d->Write_MemDxf_To_File(dir.filePath(QStringLiteral("no/such/folder/x.dxf"))));
}

}  // namespace

// On screen a combining accent stands on its letter: a lab number and a
// project name stored decomposed ("Te\u0301 9", "cafe\u0301") look as the same
// text composed, and unlike the accent set after its letter.
TEST(Dxf, ACombiningAccentIsDrawnOnItsLetter) {
  const auto render = [](const QString& text) {
    std::unique_ptr<DXF> d(NewMemDxf());
    d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0.0f, 0.75f);
    d->SetCurStyle(QStringLiteral("Songti"));
    // A frame wider than the text fixes the picture's scale.
    d->Draw_Line(-5, -5, 80, -5, 1.0f);
    d->Draw_Line(-5, 10, 80, 10, 1.0f);
    d->Draw_Text(0, 0, 5.0f, 0, text);
    return d->RenderToImage(900, 200);
  };
  // No pair that kerns: the composed text is drawn unshaped.
  const QString decomposed = QStringLiteral("工程名称：cafe\u0301 Ne\u03019");
  const QImage shown = render(decomposed);
  const int fromComposed = pixelsApart(shown, render(decomposed.normalized(QString::NormalizationForm_C)));
  const int fromAccentAfter = pixelsApart(shown, render(QStringLiteral("工程名称：cafe\u00B4 Ne\u00B49")));
  EXPECT_LT(fromComposed, 20);
  EXPECT_GT(fromAccentAfter, 2 * fromComposed + 40);
}
