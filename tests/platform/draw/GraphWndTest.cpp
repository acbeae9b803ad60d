// The graph window: element ownership and ids, selection and grips, undo
// by snapshots, zoom, placement and printing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <functional>
#include <memory>

#include "platform/draw/GraphWnd.h"

namespace {

// A draggable point drawn as a small cross; counts its regenerations.
class Marker : public CGouJian {
 public:
  CFPoint p;
  int regens = 0;
  explicit Marker(CFPoint at = {}) : p(at) {}
  GOUJIAN_COPYABLE(Marker)
  bool DrawDxf(CDXF_3D* t) override {
    ++regens;
    t->SetCurColor(get_m_byteStatus() == 1 ? 2 : 5);
    t->Draw_Line(p.x - 0.5f, p.y, p.x + 0.5f, p.y);
    t->Draw_Line(p.x, p.y - 0.5f, p.x, p.y + 0.5f);
    return true;
  }
  bool GetGripPoints(CFPointArray& pts) override {
    pts.clear();
    pts.append(p);
    return true;
  }
  bool MoveGripPoint(int i, const CFPoint& off, QString& text) override {
    if (i != 0 || p.x + off.x < 0) return true;  // refuses to leave x >= 0
    p += off;
    text = QStringLiteral("%1").arg(p.x);
    return true;
  }
};

TEST(GraphWnd, OwnsElementsFindsThemByIdAndClears) {
  CGraphWnd w;
  EXPECT_EQ(w.GetContain(), nullptr);
  auto* a = new Marker({1, 1});
  auto* b = new Marker({5, 5});
  const int ia = w.GetNextID(1), ib = w.GetNextID(1);
  EXPECT_NE(ia, ib);
  a->set_m_dwGouJianID(ia);
  b->set_m_dwGouJianID(ib);
  EXPECT_TRUE(w.AddGouJian(a));
  EXPECT_FALSE(w.AddGouJian(a));
  EXPECT_FALSE(w.AddGouJian(nullptr));
  w.AddGouJian(b);
  EXPECT_EQ(a->regens, 1);  // regenerated when added
  EXPECT_NE(w.GetContain(), nullptr);
  EXPECT_EQ(w.FindGouJian(ib), b);
  EXPECT_EQ(w.FindGouJian(-1), nullptr);
  w.InvalObj(a);
  EXPECT_EQ(a->regens, 2);
  EXPECT_TRUE(w.DeleteGouJian(b));
  EXPECT_EQ(w.FindGouJian(ib), nullptr);
  w.ClearContian();
  EXPECT_EQ(w.GetCount(), 0);
  EXPECT_EQ(w.GetContain(), nullptr);
  EXPECT_GT(w.GetNextID(1), ib);  // ids are never reused
}

TEST(GraphWnd, DragThroughTheMouseRegeneratesAndUndoesInPlace) {
  CGraphWnd w;
  w.resize(400, 400);
  w.show();
  auto* m = new Marker({2, 2});
  m->set_m_dwGouJianID(w.GetNextID());
  w.AddGouJian(m);
  auto* other = new Marker({8, 8});
  other->set_m_dwGouJianID(w.GetNextID());
  w.AddGouJian(other);
  w.All();
  w.UndoInit();
  auto press = [&](Qt::MouseButton btn, QEvent::Type type, CFPoint at) {
    const QPointF d = w.Coor().ToDevice(at.x, at.y);
    QMouseEvent e(type, d, w.mapToGlobal(d), btn, type == QEvent::MouseButtonRelease ? Qt::NoButton : btn,
                  Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
  };
  press(Qt::LeftButton, QEvent::MouseButtonPress, {2.3f, 2});  // on the cross: selects
  press(Qt::LeftButton, QEvent::MouseButtonRelease, {2.3f, 2});
  ASSERT_EQ(w.Selected(), m);
  EXPECT_EQ(m->get_m_byteStatus(), 1);
  EXPECT_EQ(m->Picture()->Entities()[0].color, 2);
  const int before = m->regens;
  press(Qt::LeftButton, QEvent::MouseButtonPress, {2, 2});  // on the grip
  press(Qt::LeftButton, QEvent::MouseMove, {3, 4});
  EXPECT_GT(m->regens, before);  // regenerated during the drag
  press(Qt::LeftButton, QEvent::MouseMove, {-5, 4});  // refused: stays at x 3
  press(Qt::LeftButton, QEvent::MouseButtonRelease, {-5, 4});
  EXPECT_NEAR(m->p.x, 3, 0.05);
  EXPECT_NEAR(m->p.y, 4, 0.05);
  ASSERT_TRUE(w.CanUndo());
  EXPECT_TRUE(w.Char('Z', 1, 4));  // Ctrl+Z
  EXPECT_EQ(w.FindGouJian(m->get_m_dwGouJianID()), m);
  EXPECT_NEAR(m->p.x, 2, 1e-6);
  EXPECT_EQ(m->get_m_byteStatus(), 1);  // still the selected one
  EXPECT_TRUE(w.Char('Y', 1, 4));
  EXPECT_NEAR(m->p.x, 3, 0.05);
  EXPECT_FALSE(w.Redo());
  w.Char(Qt::Key_Escape, 1, 0);
  EXPECT_EQ(w.Selected(), nullptr);
  EXPECT_EQ(m->get_m_byteStatus(), 0);
  // A new drag after an undo drops the redo step.
  w.Undo();
  w.Select(m);
  ASSERT_TRUE(w.BeginGripDrag({2, 2}));
  w.MoveGripDrag({2, 6});
  w.EndGripDrag();
  EXPECT_FALSE(w.CanRedo());
  EXPECT_TRUE(w.CanUndo());
}

// A point that keeps a partner one unit to its right: it makes the partner
// in its first regeneration and moves it in every later one.
class Leader : public Marker {
 public:
  using Marker::Marker;
  GOUJIAN_COPYABLE(Leader)
  bool DrawDxf(CDXF_3D* t) override {
    Marker::DrawDxf(t);
    if (!wnd) return true;
    auto* f = dynamic_cast<Marker*>(wnd->FindGouJian(*partnerId));
    if (!f) {
      f = new Marker;
      *partnerId = wnd->GetNextID();
      f->set_m_dwGouJianID(*partnerId);
      f->p = CFPoint(p.x + 1, p.y);
      wnd->AddGouJian(f);
      return true;
    }
    f->p = CFPoint(p.x + 1, p.y);
    wnd->InvalObj(f);
    return true;
  }
  CGraphWnd* wnd = nullptr;
  int* partnerId = nullptr;
};

TEST(GraphWnd, ElementsMakeAndMovePartnersWhileDrawnAndUndoRestoresTheirStep) {
  CGraphWnd w;
  int partner = -1;
  auto* lead = new Leader({2, 2});
  lead->wnd = &w;
  lead->partnerId = &partner;
  lead->set_m_dwGouJianID(w.GetNextID());
  ASSERT_TRUE(w.AddGouJian(lead));  // its drawing adds the partner
  ASSERT_EQ(w.GetCount(), 2);
  auto* f = dynamic_cast<Marker*>(w.FindGouJian(partner));
  ASSERT_NE(f, nullptr);
  EXPECT_FLOAT_EQ(f->p.x, 3.0f);
  w.UndoInit();
  // A drag of the leader moves the partner with it.
  w.Select(lead);
  ASSERT_TRUE(w.BeginGripDrag({2, 2}));
  ASSERT_TRUE(w.MoveGripDrag({5, 2}));
  w.EndGripDrag();
  EXPECT_FLOAT_EQ(f->p.x, 6.0f);
  // The partner dragged by hand keeps its place until the leader is drawn again.
  w.Select(f);
  ASSERT_TRUE(w.BeginGripDrag({6, 2}));
  ASSERT_TRUE(w.MoveGripDrag({6, 4}));
  w.EndGripDrag();
  // An element the program adds after the last step.
  auto* late = new Marker({9, 9});
  late->set_m_dwGouJianID(w.GetNextID());
  w.AddGouJian(late);
  ASSERT_EQ(w.GetCount(), 3);

  // Undo brings back each step as it was drawn: the hand-moved partner
  // stays where the step had it although the leader was drawn again.
  ASSERT_TRUE(w.Undo());
  EXPECT_EQ(w.GetCount(), 2) << "the late element is no part of the step";
  EXPECT_FLOAT_EQ(lead->p.x, 5.0f);
  EXPECT_FLOAT_EQ(f->p.x, 6.0f);
  EXPECT_FLOAT_EQ(f->p.y, 2.0f);
  ASSERT_TRUE(w.Undo());
  EXPECT_FLOAT_EQ(lead->p.x, 2.0f);
  EXPECT_FLOAT_EQ(f->p.x, 3.0f);
  EXPECT_EQ(w.FindGouJian(partner), f) << "restored in place";
  ASSERT_TRUE(w.Redo());
  ASSERT_TRUE(w.Redo());
  EXPECT_FLOAT_EQ(f->p.y, 4.0f);
  EXPECT_EQ(w.GetCount(), 2);
}

TEST(GraphWnd, WheelZoomsAboutThePointerAndAllShowsEverything) {
  CGraphWnd w;
  w.resize(300, 200);
  std::unique_ptr<DXF> d(NewMemDxf());
  d->Draw_Line(0, 0, 100, 50);
  w.SetDxf(d.get());
  w.All();
  const QPointF at(100, 80);
  const CFPoint world = w.Coor().ToWorld(at);
  const double s = w.Coor().m_fScale;
  w.MouseWheel(0, 120, w.mapToGlobal(at.toPoint()));
  EXPECT_NEAR(w.Coor().m_fScale, s * 1.25, 1e-9);
  EXPECT_NEAR(w.Coor().ToDevice(world.x, world.y).x(), 100, 1e-3);
  w.MouseWheel(0, -120, w.mapToGlobal(at.toPoint()));
  EXPECT_NEAR(w.Coor().m_fScale, s, 1e-9);
  w.MouseWheel(0, 240, w.mapToGlobal(at.toPoint()));
  w.All();
  EXPECT_NEAR(w.Coor().m_fScale, s, 1e-9);
}

TEST(GraphWnd, TakesThePlaceOfItsPlaceholderInTheLayout) {
  QWidget page;
  auto* lay = new QVBoxLayout(&page);
  auto* top = new QLabel(QStringLiteral("top"));
  auto* placeholder = new QLabel;
  placeholder->setObjectName(QStringLiteral("static1203"));
  lay->addWidget(top);
  lay->addWidget(placeholder);
  CGraphWnd graph;
  ASSERT_TRUE(CreateGraphWnd(&page, graph, 1203, 5));
  EXPECT_EQ(graph.parentWidget(), &page);
  EXPECT_EQ(lay->indexOf(&graph), 1);
  EXPECT_EQ(lay->indexOf(placeholder), -1);
  QWidget bare;
  CGraphWnd g2;
  EXPECT_FALSE(CreateGraphWnd(&bare, g2, 1198));
  EXPECT_EQ(g2.parentWidget(), &bare);
}

TEST(GraphWnd, PrintsToPdfFittedWithItsChineseText) {
  QTemporaryDir dir;
  CGraphWnd w;
  std::unique_ptr<DXF> d(NewMemDxf());
  d->Add_TrueType_STyle(QStringLiteral("Songti"), QStringLiteral("宋体"), 0, 0.75f);
  d->SetCurStyle(QStringLiteral("Songti"));
  d->Draw_Line(0, 0, 100, 0);
  d->Draw_Line(0, 0, 0, 60);
  d->Draw_Text(10, 30, 5, 0, QStringLiteral("压缩曲线"));
  w.SetDxf(d.get());
  auto* m = new Marker({50, 30});
  w.AddGouJian(m);
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir.filePath(QStringLiteral("print.pdf"));
  printer.setOutputFileName(pdf);
  ASSERT_TRUE(w.PrintView(&printer));
  ASSERT_GT(QFileInfo(pdf).size(), 1000);
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
  ASSERT_TRUE(p.waitForFinished(-1));
  EXPECT_TRUE(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("压缩曲线")));
  // The drawing alone as a PDF page and as a picture.
  const QString pdf2 = dir.filePath(QStringLiteral("page.pdf"));
  ASSERT_TRUE(d->SaveAsPdf(pdf2));
  const QString png = dir.filePath(QStringLiteral("page.png"));
  ASSERT_TRUE(d->SaveAsImage(png, 400, 300));
  QImage img(png);
  ASSERT_FALSE(img.isNull());
  int dark = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (img.pixelColor(x, y).lightness() < 128) ++dark;
  EXPECT_GT(dark, 300);
}

// Every text of a drawing reads back from the PDFs it goes into, in both
// faces the drawings use: digits and signs after Latin letters too, which
// the CJK faces otherwise draw with glyphs no character maps to, and
// characters beyond the BMP, whose glyphs Qt's writer leaves without text.
TEST(GraphWnd, EveryTextReadsBackFromThePdfsOfADrawing) {
  const QStringList texts{QStringLiteral("ZK1-2 12.50"), QStringLiteral("1.95 g/cm3"), QStringLiteral("d60=0.655"),
                          QStringLiteral("工程编号: NC6-01"), QStringLiteral("试验室编号:T04"),
                          QStringLiteral("T𠮷3"), QStringLiteral("工程名称:花园😀A")};
  const auto without = [](QString s) { return s.remove(QRegularExpression(QStringLiteral("\\s"))); };
  for (const char* face : {"宋体", "黑体"}) {
    SCOPED_TRACE(face);
    QTemporaryDir dir;
    std::unique_ptr<DXF> d(NewMemDxf());
    d->Add_TrueType_STyle(QStringLiteral("Style"), QString::fromUtf8(face), 0, 0.75f);
    d->SetCurStyle(QStringLiteral("Style"));
    d->Draw_Line(0, 0, 200, 0);
    for (int i = 0; i < texts.size(); ++i) d->Draw_Text(10, 10 + 15 * i, 5, 0, texts[i]);
    CGraphWnd w;
    w.SetDxf(d.get());
    const struct {
      const char* way;
      std::function<bool(const QString&)> write;
    } ways[] = {
        {"saved as PDF", [&](const QString& pdf) { return d->SaveAsPdf(pdf); }},
        {"printed to a PDF file", [&](const QString& pdf) {
           QPrinter printer(QPrinter::HighResolution);
           printer.setOutputFormat(QPrinter::PdfFormat);
           printer.setOutputFileName(pdf);
           return d->PrintTo(&printer, QMarginsF(10, 10, 10, 10));
         }},
        {"its window printed to a PDF file", [&](const QString& pdf) {
           QPrinter printer(QPrinter::HighResolution);
           printer.setOutputFormat(QPrinter::PdfFormat);
           printer.setOutputFileName(pdf);
           return w.PrintView(&printer);
         }},
    };
    for (const auto& way : ways) {
      SCOPED_TRACE(way.way);
      const QString pdf = dir.filePath(QStringLiteral("drawing.pdf"));
      ASSERT_TRUE(way.write(pdf));
      QProcess p;
      p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
      ASSERT_TRUE(p.waitForFinished(-1));
      const QString text = without(QString::fromUtf8(p.readAllStandardOutput()));
      for (const QString& t : texts)
        EXPECT_TRUE(text.contains(without(t))) << t.toStdString() << " not in " << text.toStdString();
    }
  }
}

}  // namespace
