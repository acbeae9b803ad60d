#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QTest>
#include <QMdiSubWindow>
#include <QProcess>
#include <QUrl>
#include <QRegularExpression>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QTimer>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextDocument>
#include <unistd.h>

#include <functional>
#include <memory>

#include "common/TableCodes.h"
#include "mero/app/AppCommands.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMERODoc.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CMainFrame.h"
#include "mero/app/CRTFDoc.h"
#include "mero/app/MeroCommands.h"
#include "mero/app/RecordDialogs.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/gen/GenFixture.h"
#include "mero/gen/RecordReader.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/grid/CGridCtrl.h"
#include "mero/grid/GridPrint.h"
#include "platform/ado/ADORecordset.h"
#include "platform/draw/PixelCompare.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/Wmf.h"
#include "platform/draw/WmfTextObject.h"
#include "platform/profile/Profile.h"
#include "platform/registry/Registry.h"
#include "support/CutMedium.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/SpecimenRows.h"
#include "support/TempHome.h"
#include "support/WithoutFileRights.h"

namespace {

// Runs `act` on the modal dialog the next exec shows.
void onNextDialog(std::function<void(QWidget*)> act) {
  QTimer::singleShot(0, [act] {
    if (QWidget* w = QApplication::activeModalWidget()) act(w);
  });
}

QString recordText(const QString& path, int* pictures = nullptr) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QString();
  const QByteArray bytes = f.readAll();
  if (pictures) *pictures = static_cast<int>(bytes.count("\\pict"));
  draw::RtfDocument doc;
  return draw::parseRtf(bytes, &doc) ? doc.plainText() : QString();
}

// The specimens of a table's body rows, "borehole-specimen", in row order, each once.
QStringList ModelSpecimenTexts(CMERODoc* doc) {
  QStringList out;
  for (const SpecimenKey& k : ModelSpecimens(doc->GetTableView()->m_Table)) out << k.zkbh + QLatin1Char('-') + k.sybh;
  return out;
}

// What a program prints on standard output; empty when it fails.
QString rgTool(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

int rgPdfPages(const QString& pdf) {
  for (const QString& line : rgTool(QStringLiteral("pdfinfo"), {pdf}).split(QLatin1Char('\n')))
    if (line.startsWith(QLatin1String("Pages:"))) return line.mid(6).trimmed().toInt();
  return 0;
}

// The text of page `page` (from 1) as pdftotext reads it.
QString rgPageText(const QString& pdf, int page) {
  const QString n = QString::number(page);
  return rgTool(QStringLiteral("pdftotext"), {QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
}

QByteArray rgBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Types `text` into a record view where its cursor stands (at its end
// unless `where` says otherwise), as an input method commits it.
void rgType(CRTFView* view, const QString& text, QTextCursor::MoveOperation where = QTextCursor::End) {
  view->textView()->moveCursor(where);
  QInputMethodEvent typed;
  typed.setCommitString(text);
  QCoreApplication::sendEvent(view->textView(), &typed);
}

// The characters a text draws: blanks and variation selectors, which draw
// nothing of their own, left out.
QString rgDrawn(const QString& text) {
  QString out;
  for (const char32_t c : text.toUcs4())
    if (!QChar::isSpace(c) && !(c >= 0xFE00 && c <= 0xFE0F)) out += QString::fromUcs4(&c, 1);
  return out;
}

// On page `page` of a PDF, the accents of the words holding "T\u0301": the
// largest share of an accent's ink beside its T (markInkBeside), in the
// page drawn at 300 dpi; infinite where no such word is found.
double rgAccentBeside(const QString& pdf, int page, const QString& stem) {
  const QString n = QString::number(page);
  const QString bbox = rgTool(QStringLiteral("pdftotext"),
                              {QStringLiteral("-bbox"), QStringLiteral("-f"), n, QStringLiteral("-l"), n, pdf, QStringLiteral("-")});
  rgTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-gray"), QStringLiteral("-png"),
                                      QStringLiteral("-f"), n, QStringLiteral("-l"), n, QStringLiteral("-singlefile"), pdf, stem});
  const QImage image(stem + QStringLiteral(".png"));
  static const QRegularExpression word(QStringLiteral(
      "<word xMin=\"([-\\d.]+)\" yMin=\"([-\\d.]+)\" xMax=\"([-\\d.]+)\" yMax=\"([-\\d.]+)\">([^<]*)</word>"));
  double worst = -1;
  constexpr double kScale = 300.0 / 72.0;
  for (auto it = word.globalMatch(bbox); it.hasNext();) {
    const QRegularExpressionMatch m = it.next();
    if (!m.captured(5).contains(QStringLiteral("T\u0301"))) continue;
    const QRectF box(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()) * kScale,
                     QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()) * kScale);
    const double em = box.height();
    // The word and the room above it; a little to its right, where an
    // accent set beside its letter stands.
    const QRect cut = QRectF(box.left() - 0.05 * em, box.top() - 0.35 * em, box.width() + 0.25 * em, box.height() + 0.35 * em)
                          .toAlignedRect();
    worst = std::max(worst, markInkBeside(image.copy(cut)));
  }
  return worst < 0 ? std::numeric_limits<double>::infinity() : worst;
}

// The same measure of "T\u0301" drawn on its own in `family`.
double rgAccentBesideIn(const QString& family) {
  QImage image(200, 200, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter p(&image);
  QFont f(family);
  f.setPixelSize(100);
  p.setFont(f);
  p.setPen(Qt::black);
  p.drawText(QPointF(40, 150), QStringLiteral("T\u0301"));
  p.end();
  return markInkBeside(image);
}

class RecordGeneration : public ::testing::Test {
 protected:
  void SetUp() override {
    InitMeroNames();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::fillMoistureProject(project);
    // The template as the build ships it.
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    templatePath = home.file(QStringLiteral("Template/含水率/含水率试验记录表模板.gtm"));
    ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("HanShuiLiang"), ReportDefinitions(&config, 0)));
    app = std::make_unique<CMEROApp>();
    ASSERT_TRUE(app->InitInstance({}, false));
    app->mainFrame()->resize(1400, 900);
    app->mainFrame()->show();
  }
  void TearDown() override {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    app->ExitInstance();
    app.reset();
    for (const char* s : {"MERO", "Create", "OvPrint"}) registry::removeSection(QString::fromLatin1(s));
  }
  void openProject(const QString& name = QStringLiteral("江北水厂二期")) {
    const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("1"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-017"), cfg);
    profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), name, cfg);
  }
  // Sieve rows of ZK1 - 1 and the templates of the particle-size record.
  void fillSieveRecord() {
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::exec(project, QStringLiteral("UPDATE ShiYang SET SY_KFSX = -1 WHERE GCSY = 1"));
    genfix::exec(project, QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KLTYZL) VALUES (1,'ZK1','1',500)"));
    genfix::exec(project, QStringLiteral("INSERT INTO KeFenSX (GCSY, ZKBH, SYBH, KFXS_SYFZR) VALUES (1,'ZK1','1','张三')"));
    const double sieves[][3] = {{20, 0, 500}, {10, 45.5, 454.5}, {2, 144.5, 310}, {0.5, 120, 190}, {0.075, 130, 60}};
    for (const auto& r : sieves)
      genfix::exec(project, QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_SUMTZL, KFXS_LTKJTZL, "
                                           "KFXS_LTKJTZLBFSSUM) VALUES (1,'ZK1','1',?,?,?,?)"),
                   {r[0], r[1], r[2], r[2] / 5.0});
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    const ReportDefinitions defs(&config, 0);
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/颗分筛分/颗分筛分法试验记录表模板.gtm")), QStringLiteral("KeFenSX"), defs));
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/颗分密度计/颗分密度计法试验记录表模板.gtm")), QStringLiteral("KeFenMDJ"), defs));
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/颗分移液管/颗分移液管法试验记录表模板.gtm")), QStringLiteral("KeFenYYG"), defs));
  }
  // Readings of ZK1 - 1 (three, two pages of 2 rows) and ZK1 - 2 (one that
  // takes no part) and the template of the unconfined-compression record.
  void fillUnconfinedRecord() {
    profile::writeString(QStringLiteral("GRID"), QStringLiteral("ROWSPERPAGE17"), QStringLiteral("3"),
                         home.file(QStringLiteral("PEDA.CFG")));
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::exec(project, QStringLiteral("UPDATE ShiYang SET SY_WCKY = -1 WHERE GCSY = 1"));
    for (int n = 1; n <= 3; ++n)
      genfix::exec(project, QStringLiteral("INSERT INTO WuCeKangYaRec (GCSY, ZKBH, SYBH, SYXH, WC_TYLX, WC_ZXBX, WC_ZXYL) "
                                           "VALUES (1, 'ZK1', '1', ?, 0, ?, ?)"),
                   {n, 0.5 * n, 20.0 * n});
    genfix::exec(project, QStringLiteral("INSERT INTO WuCeKangYaRec (GCSY, ZKBH, SYBH, SYXH, WC_SYCY) VALUES (1, 'ZK1', '2', 1, 0)"));
    genfix::exec(project, QStringLiteral("INSERT INTO WuCeKangYa (GCSY, ZKBH, SYBH, WC_YZWCKYQD, WC_SYFZR) VALUES (1,'ZK1','1',60.5,'张三')"));
    genfix::exec(project, QStringLiteral("INSERT INTO WuCeKangYaShiYangRec (GCSY, ZKBH, SYBH, WC_TYLX, WC_CSGD, WC_ZBZJ) "
                                         "VALUES (1,'ZK1','1',0,8.0,3.90)"));
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/无侧限抗压/无侧限抗压试验记录表模板.gtm")),
                                  QStringLiteral("WCKY"), ReportDefinitions(&config, 0)));
  }
  // Moisture and density readings and load steps of ZK1 - 1 and the
  // templates of the consolidation record.
  void fillConsolidationRecord() {
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::exec(project, QStringLiteral("UPDATE ShiYang SET SY_GJSY = -1 WHERE GCSY = 1"));
    const struct {
      int n, before;
      double w;
    } moisture[] = {{1, -1, 31.2}, {2, -1, 32.5}, {3, 0, 25.1}, {4, 0, 25.3}};
    for (const auto& m : moisture)
      genfix::exec(project, QStringLiteral("INSERT INTO GuJieHSLRec (GCSY, ZKBH, SYBH, SYXH, HSL_SYQH, HSL_HG_HH, HSL_HG_HSLREC) "
                                           "VALUES (1, 'ZK1', '1', ?, ?, ?, ?)"),
                   {m.n, m.before, QStringLiteral("H%1").arg(m.n), m.w});
    genfix::exec(project, QStringLiteral("INSERT INTO GuJieMDRec (GCSY, ZKBH, SYBH, SYXH, MD_HD_HDH, MD_HD_SMD) VALUES (1,'ZK1','1',1,'R7',1.93)"));
    for (int n = 1; n <= 4; ++n)
      genfix::exec(project, QStringLiteral("INSERT INTO GuJieRec1 (GCSY, ZKBH, SYBH, GJ_JZXH, GJ_JYYL, GJ_SYKXB) VALUES (1,'ZK1','1',?,?,?)"),
                   {n, 50 * (1 << (n - 1)), 0.80 - 0.03 * n});
    genfix::exec(project, QStringLiteral("INSERT INTO GuJie (GCSY, ZKBH, SYBH, GJ_YQBH, GJ_CSYL, GJ_SYFZR) VALUES (1,'ZK1','1','GJ-03',48.5,'张三')"));
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    const ReportDefinitions defs(&config, 0);
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/固结含水量/固结含水量试验表模板.gtm")), QStringLiteral("GJHSL"), defs));
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/固结密度/固结密度试验记录表模板.gtm")), QStringLiteral("GJMiDu"), defs));
    ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/固结/固结试验记录表模板.gtm")), QStringLiteral("GuJie"), defs));
  }
  QString recordPath() const { return home.file(QStringLiteral("Output/2026-017/含水率试验记录.rtf")); }
  // The next output options as they stand.
  static void acceptOptions() {
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
      else w->close();
    });
  }
  // The next output options: every specimen, the table kept open.
  static void acceptAllSpecimens() {
    onNextDialog([](QWidget* w) {
      auto* dlg = qobject_cast<COutputOptionsDlg*>(w);
      if (!dlg) {
        w->close();
        return;
      }
      dlg->showGridCheck()->setChecked(true);
      dlg->accept();
    });
  }
  // With PEDA_SCREENSHOTS set: the record view's picture and the record file
  // (`file` under the home folder), to look at beside a word processor's rendering.
  void keepRecordShot(const QString& name, const QString& file) {
    const QString shots = qEnvironmentVariable("PEDA_SCREENSHOTS");
    if (shots.isEmpty() || app->rtfDocuments().isEmpty()) return;
    QDir().mkpath(shots);
    QApplication::processEvents();
    app->rtfDocuments().first()->GetRtfView()->window()->grab().save(shots + QLatin1Char('/') + name + QStringLiteral(".png"));
    QFile::remove(shots + QLatin1Char('/') + name + QStringLiteral(".rtf"));
    QFile::copy(home.file(file), shots + QLatin1Char('/') + name + QStringLiteral(".rtf"));
  }

  TempHome home;
  QString templatePath;
  std::unique_ptr<CMEROApp> app;
};

}  // namespace

TEST_F(RecordGeneration, MoistureRequestGivesTheTableAndItsRecord) {
  openProject();
  // First run: the output options, all specimens, the table kept open.
  COutputOptionsDlg* seen = nullptr;
  onNextDialog([&](QWidget* w) {
    seen = qobject_cast<COutputOptionsDlg*>(w);
    if (!seen) {
      w->close();
      return;
    }
    EXPECT_EQ(seen->windowTitle(), QStringLiteral("试验记录输出设置(含水率)"));
    EXPECT_EQ(seen->templateCombo(0)->currentText(), QStringLiteral("含水率试验记录表模板.gtm"));
    EXPECT_EQ(seen->rowsPerPageEdit()->text(), QStringLiteral("30"));
    EXPECT_EQ(seen->headFontLabel()->text(), QStringLiteral("宋体 小五"));
    EXPECT_FALSE(seen->chooseButton()->isEnabled());
    seen->rowsPerPageEdit()->setText(QStringLiteral("4"));
    seen->showGridCheck()->setChecked(true);
    seen->accept();
  });
  app->DispatchTableRequest(common::kRecordMoisture);
  ASSERT_NE(seen, nullptr);

  // The table: the template's header and one row per determination of the
  // project's chosen specimens with their moisture flag on.
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* table = app->documents().first();
  EXPECT_EQ(table->m_strTitle, QStringLiteral("含水率试验记录"));
  CGridModel* g = table->GetTableView()->grid()->GetModel();
  const int H = g->GetFixedRowCount();
  EXPECT_EQ(H, 3);
  EXPECT_EQ(g->GetRowCount(), H + 5);
  EXPECT_EQ(g->GetItemText(1, 1), QStringLiteral("钻孔编号"));
  EXPECT_EQ(g->GetItemText(H, 1), QStringLiteral("ZK1"));
  EXPECT_EQ(g->GetItemText(H + 1, 11), QStringLiteral("21.8"));
  EXPECT_EQ(g->GetItemText(H + 3, 1), QStringLiteral("ZK'2"));
  // 6 mm rows at the screen's resolution.
  EXPECT_EQ(g->GetRowHeight(H), static_cast<int>(table->GetTableView()->logicalDpiY() * 6.0f / 25.4f));
  // The borehole cell of ZK1's three rows is one cell.
  EXPECT_EQ(g->GetMergedRange(H, 1).GetMaxRow(), H + 2);

  // The record: two pages of 3 body rows (4 rows a page less the header row).
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  int pictures = 0;
  const QString text = recordText(recordPath(), &pictures);
  keepRecordShot(QStringLiteral("moisture_record"), QStringLiteral("Output/2026-017/含水率试验记录.rtf"));
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(text.count(QStringLiteral("含水率试验记录")), 2);
  EXPECT_TRUE(text.contains(QStringLiteral("江北水厂二期")));
  EXPECT_TRUE(text.contains(QStringLiteral("2026-017")));
  // Date and staff of the chosen specimens' latest test (ZK3's later test is not in the record).
  EXPECT_TRUE(text.contains(QStringLiteral("2024-10-2")));
  EXPECT_TRUE(text.contains(QStringLiteral("孙八")));
  EXPECT_FALSE(text.contains(QStringLiteral("郑一")));
  EXPECT_EQ(app->rtfDocuments().first()->GetRtfView()->m_strRecordFile, QFileInfo(recordPath()).absoluteFilePath());

  // Second run: the open table is shown and only the rows per page are asked.
  CRowsPerPageDlg* rows = nullptr;
  onNextDialog([&](QWidget* w) {
    rows = qobject_cast<CRowsPerPageDlg*>(w);
    if (!rows) {
      w->close();
      return;
    }
    EXPECT_EQ(rows->edit()->text(), QStringLiteral("4"));
    // Its buttons speak Chinese like every other; the status bar says why only this is asked.
    QStringList buttons;
    for (QPushButton* b : rows->findChildren<QPushButton*>()) buttons << b->text();
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
    EXPECT_TRUE(app->mainFrame()->statusBar()->currentMessage().contains(QStringLiteral("已经打开")))
        << app->mainFrame()->statusBar()->currentMessage().toStdString();
    rows->edit()->setText(QStringLiteral("1"));  // refused
    {
      ScriptedBoxes boxes;
      boxes.expect(QStringLiteral("请输入一个介于 2 和 100000 之间的整数。"));
      rows->accept();
    }
    rows->edit()->setText(QStringLiteral("30"));
    rows->accept();
  });
  app->DispatchTableRequest(common::kRecordMoisture);
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(app->documents().size(), 1);
  EXPECT_EQ(app->rtfDocuments().size(), 1);
  recordText(recordPath(), &pictures);
  EXPECT_EQ(pictures, 1);
  // The page is a metafile whose texts are the table's.
  draw::RtfDocument record;
  ASSERT_TRUE(draw::readRtfFile(recordPath(), &record));
  ASSERT_EQ(record.metafiles.size(), 1u);
  EXPECT_TRUE(record.images.empty());
  // The table as the page shows it: headings, specimens and values.
  const QStringList tableTexts = {QStringLiteral("钻孔编号"), QStringLiteral("含水率"), QStringLiteral("ZK'2"),
                                  QStringLiteral("21.8")};
  const QString pictureText = draw::wmfTexts(record.metafiles[0]).join(QLatin1Char('|'));
  for (const QString& t : tableTexts) EXPECT_TRUE(pictureText.contains(t)) << t.toStdString();
  // The record view paints the page as it is drawn.
  QTextDocument* shown = app->rtfDocuments().first()->GetRtfView()->textView()->document();
  EXPECT_NE(shown->documentLayout()->handlerForObject(draw::kWmfTextObject), nullptr);

  const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (pdftotext.isEmpty()) GTEST_SKIP() << "no pdftotext";
  auto textOfPdf = [&pdftotext](const QString& pdf) {
    QProcess pt;
    pt.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_TRUE(pt.waitForFinished(-1));
    return QString::fromUtf8(pt.readAllStandardOutput());
  };
  // The program's own print to PDF keeps the table's texts as text.
  QTemporaryDir out;
  const QString printed = out.path() + QStringLiteral("/printed.pdf");
  ASSERT_TRUE(app->rtfDocuments().first()->GetRtfView()->PrintToPdf(printed));
  const QString printedText = textOfPdf(printed);
  for (const QString& t : tableTexts) EXPECT_TRUE(printedText.contains(t)) << t.toStdString() << " printed";

  // LibreOffice turns the record into a PDF that shows the titles and values.
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "no LibreOffice";
  QProcess lo;
  lo.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + out.path() + QStringLiteral("/profile"),
                     QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                     QStringLiteral("--outdir"), out.path(), recordPath()});
  ASSERT_TRUE(lo.waitForFinished(-1));
  const QString pdf = out.path() + QStringLiteral("/含水率试验记录.pdf");
  ASSERT_TRUE(QFileInfo::exists(pdf)) << lo.readAllStandardError().toStdString();
  const QString pdfText = textOfPdf(pdf);
  EXPECT_TRUE(pdfText.contains(QStringLiteral("含水率试验记录")));
  EXPECT_TRUE(pdfText.contains(QStringLiteral("江北水厂二期")));
  EXPECT_TRUE(pdfText.contains(QStringLiteral("孙八")));
  // The table inside the picture is text too.
  for (const QString& t : tableTexts) EXPECT_TRUE(pdfText.contains(t)) << t.toStdString() << " in LibreOffice's PDF";
}

// The main program moves to another project while the first one's record
// table is open: the record of the second project is made from its own
// specimens in a window of its own, beside the first one's, and each window
// names its project; the first project's table and record keep their rows.
TEST_F(RecordGeneration, ARecordOfAnotherProjectOpensBesideTheFirstOnes) {
  openProject();
  acceptAllSpecimens();
  app->DispatchTableRequest(common::kRecordMoisture);
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* first = app->documents().first();
  const QStringList firstRows = ModelSpecimenTexts(first);
  EXPECT_EQ(firstRows, (QStringList{"ZK1-1", "ZK1-2", "ZK'2-1"}));
  // The main program opens project 2; nothing has told the results program yet.
  const QString cfg = home.file(QStringLiteral("PEDA.CFG"));
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCSY"), QStringLiteral("2"), cfg);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCBH"), QStringLiteral("2026-018"), cfg);
  profile::writeString(QStringLiteral("Project"), QStringLiteral("GCMC"), QStringLiteral("南岸泵站"), cfg);
  acceptAllSpecimens();  // the options are asked again: the open table is the other project's
  app->DispatchTableRequest(common::kRecordMoisture);
  ASSERT_EQ(app->documents().size(), 2);
  ASSERT_EQ(app->rtfDocuments().size(), 2);
  CMERODoc* second = app->documents().value(0) == first ? app->documents().value(1) : app->documents().value(0);
  EXPECT_EQ(ModelSpecimenTexts(second), (QStringList{"ZK1-1"}));
  EXPECT_EQ(ModelSpecimenTexts(first), firstRows);
  EXPECT_EQ(first->GetTitle(), QStringLiteral("含水率试验记录【2026-017】"));
  EXPECT_EQ(second->GetTitle(), QStringLiteral("含水率试验记录【2026-018】"));
  QStringList recordTitles;
  for (CRTFDoc* d : app->rtfDocuments()) recordTitles << d->GetTitle() + QLatin1Char(' ') + d->m_strProjectNo;
  EXPECT_EQ(recordTitles, (QStringList{"含水率试验记录【2026-017】 2026-017", "含水率试验记录【2026-018】 2026-018"}));
  const QString secondText = recordText(home.file(QStringLiteral("Output/2026-018/含水率试验记录.rtf")));
  EXPECT_TRUE(secondText.contains(QStringLiteral("外人")));
  EXPECT_FALSE(secondText.contains(QStringLiteral("孙八")));
  EXPECT_TRUE(recordText(recordPath()).contains(QStringLiteral("孙八")));
  // Back on project 1, its own table is the open one: only the rows per page are asked.
  openProject();
  onNextDialog([](QWidget* w) {
    auto* rows = qobject_cast<CRowsPerPageDlg*>(w);
    if (rows) rows->accept();
    else w->close();
  });
  app->DispatchTableRequest(common::kRecordMoisture);
  EXPECT_EQ(app->documents().size(), 2);
  EXPECT_EQ(app->rtfDocuments().size(), 2);
  ASSERT_NE(app->mainFrame()->activeRecord(), nullptr);
  EXPECT_EQ(app->mainFrame()->activeRecord()->m_strProjectNo, QStringLiteral("2026-017"));
  EXPECT_EQ(ModelSpecimenTexts(first), firstRows);
  EXPECT_TRUE(recordText(recordPath()).contains(QStringLiteral("孙八")));
}

TEST_F(RecordGeneration, WithoutTheTableTheRecordReplacesTheGridAndAMissingTemplateMakesNothing) {
  openProject();
  // The grid table is closed again once the record is written.
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  const QString first = recordText(recordPath());
  EXPECT_TRUE(first.contains(QStringLiteral("含水率试验记录")));
  appcommands::CloseAllDocuments(*app);
  QApplication::processEvents();

  // No template: the message, no table, no record document, the record file as it was.
  QFile::remove(templatePath);
  ScriptedBoxes boxes;
  boxes.expect(QStringLiteral("指定的表头模板不存在或已经损坏"));
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  EXPECT_FALSE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
  EXPECT_EQ(recordText(recordPath()), first);
}

TEST_F(RecordGeneration, TemplateCommandsWorkWithoutAProject) {
  ASSERT_EQ(::openProject().id, -1);
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplMoisture));
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* tpl = app->documents().first();
  EXPECT_EQ(tpl->m_nDocType, kDocTemplate);
  EXPECT_EQ(tpl->m_strTitle, QStringLiteral("含水率试验记录表模板"));
  CMEROView* view = tpl->GetTableView();
  EXPECT_EQ(view->m_Table.m_nColumns, 12);
  EXPECT_EQ(view->grid()->GetModel()->GetItemText(3, 11), QStringLiteral("HSL_HG_HSLREC"));
  EXPECT_EQ(view->grid()->GetModel()->GetItemText(1, 11), QStringLiteral("含水率"));
  EXPECT_TRUE(tpl->IsModified());
  // Again: the open template comes to the front, no second one.
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplMoisture));
  EXPECT_EQ(app->documents().size(), 1);
  // A type without definitions gives an empty template of 4 rows and 2 columns.
  appcommands::NewTableTemplate(*app, QStringLiteral("NoDefinitions"), QStringLiteral("无定义模板"));
  ASSERT_EQ(app->documents().size(), 2);
  EXPECT_EQ(app->documents().last()->GetTableView()->grid()->GetModel()->GetColumnCount(), 2);
  // The summary template is what a request for a new summary template asks for.
  app->DispatchTableRequest(common::kSummaryTemplate);
  EXPECT_EQ(app->documents().last()->m_strTitle, QStringLiteral("土工试验成果汇总表模板"));
}

// File New (Ctrl+N) and the empty record (32848) make a window of the last
// request a command described; a template command sets only what a template
// needs and leaves the rest (the record's rows per page) as it was.
TEST_F(RecordGeneration, FileNewAndTheEmptyRecordRepeatTheLastRequest) {
  openProject();
  onNextDialog([](QWidget* w) {
    auto* d = qobject_cast<COutputOptionsDlg*>(w);
    if (!d) {
      w->close();
      return;
    }
    d->rowsPerPageEdit()->setText(QStringLiteral("4"));
    d->showGridCheck()->setChecked(true);
    d->accept();
  });
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  ASSERT_EQ(app->documents().size(), 1);
  const CMERODoc* table = app->documents().first();
  ASSERT_FALSE(table->m_arSpecimens.isEmpty());

  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FileNew));
  ASSERT_EQ(app->documents().size(), 2);
  const CMERODoc* again = app->documents().last();
  EXPECT_EQ(again->m_nDocType, kDocTable);
  EXPECT_EQ(again->m_strTypeName, QStringLiteral("HanShuiLiang"));
  EXPECT_EQ(again->m_strTitle, table->m_strTitle);
  EXPECT_EQ(again->m_strTemplatePath, table->m_strTemplatePath);
  EXPECT_EQ(again->m_strSelection, table->m_strSelection);
  EXPECT_TRUE(again->m_arSpecimens == table->m_arSpecimens);
  EXPECT_EQ(again->m_nSheetKind, -1);
  EXPECT_EQ(again->GetTableView()->grid()->GetModel()->GetRowCount(),
            table->GetTableView()->grid()->GetModel()->GetRowCount());

  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::TplMoisture));
  const int records = static_cast<int>(app->rtfDocuments().size());
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::NewRtfDocument));
  ASSERT_EQ(app->rtfDocuments().size(), records + 1);
  const CRTFDoc* empty = app->rtfDocuments().last();
  EXPECT_EQ(empty->m_strDocTitle, QStringLiteral("含水率试验记录表模板"));
  EXPECT_EQ(empty->m_strTableType, QStringLiteral("HanShuiLiang"));
  EXPECT_EQ(empty->m_nRtfRowsPerPage, 4);
  EXPECT_TRUE(empty->m_arSpecimens == table->m_arSpecimens);

  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FileNew));
  const CMERODoc* tpl = app->documents().last();
  EXPECT_EQ(tpl->m_nDocType, kDocTemplate);
  EXPECT_EQ(tpl->m_strTitle, QStringLiteral("含水率试验记录表模板"));
  EXPECT_EQ(tpl->GetTableView()->m_Table.m_nColumns, 12);
}

TEST_F(RecordGeneration, DirectShearRequestGivesOnePagePerSpecimen) {
  openProject();
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  genfix::exec(project, QStringLiteral("UPDATE ShiYang SET SY_ZJ = -1 WHERE GCSY = 1"));
  // ZK1 - 1 sheared at three pressures, ZK1 - 2 at one; both consolidated under the slow method.
  const struct {
    const char* sybh;
    int n;
    double p, tau;
  } rows[] = {{"1", 1, 100, 45.2}, {"1", 2, 200, 78.9}, {"1", 3, 300, 110.4}, {"2", 1, 100, 40.0}};
  for (const auto& r : rows) {
    genfix::exec(project, QStringLiteral("INSERT INTO ZhiJianRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_JYL) "
                                         "VALUES (1, 'ZK1', ?, '慢剪', ?, ?, ?)"),
                 {QString::fromLatin1(r.sybh), r.n, r.p, r.tau});
    genfix::exec(project, QStringLiteral("INSERT INTO ZhiJianGujieRec (GCSY, ZKBH, SYBH, ZJ_SYFF, ZJ_SYXH, ZJ_CZYL, ZJ_MD) "
                                         "VALUES (1, 'ZK1', ?, '慢剪', ?, ?, 1.95)"),
                 {QString::fromLatin1(r.sybh), r.n, r.p});
  }
  genfix::exec(project, QStringLiteral("INSERT INTO ZhiJian (GCSY, ZKBH, SYBH, ZJ_MJNJL, ZJ_MJMCJ, ZJ_SYDATE, ZJ_SYFZR) "
                                       "VALUES (1, 'ZK1', '1', 12.34, 25.06, '2024-6-1', '张三')"));
  CADODataBase config;
  ASSERT_TRUE(config.Open(home.configDb()));
  ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/直剪/直剪试验记录表模板.gtm")), QStringLiteral("ZhiJian"),
                                ReportDefinitions(&config, 0)));
  onNextDialog([](QWidget* w) {
    auto* d = qobject_cast<COutputOptionsDlg*>(w);
    if (!d) {
      w->close();
      return;
    }
    EXPECT_EQ(d->windowTitle(), QStringLiteral("试验记录输出设置(直剪)"));
    EXPECT_TRUE(d->rowsPerPageEdit()->isHidden());
    d->accept();
  });
  app->DispatchTableRequest(common::kRecordDirectShear);
  QApplication::processEvents();
  // The grid table is closed again (code 16 never keeps it); the record remains.
  EXPECT_TRUE(app->documents().isEmpty());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  int pictures = 0;
  const QString text = recordText(home.file(QStringLiteral("Output/2026-017/直剪试验记录.rtf")), &pictures);
  keepRecordShot(QStringLiteral("direct_shear_record"), QStringLiteral("Output/2026-017/直剪试验记录.rtf"));
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(text.count(QStringLiteral("直剪试验记录")), 2);
  EXPECT_TRUE(text.contains(QStringLiteral("12.3kPa")));
  EXPECT_TRUE(text.contains(QStringLiteral("ZK1 - 2")));
}

TEST_F(RecordGeneration, UnconfinedRequestPagesEachSpecimenByItsRowsPerPage) {
  openProject();
  fillUnconfinedRecord();
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  app->DispatchTableRequest(common::kRecordUnconfined);
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  int pictures = 0;
  const QString text = recordText(home.file(QStringLiteral("Output/2026-017/无侧限抗压试验记录.rtf")), &pictures);
  keepRecordShot(QStringLiteral("unconfined_record"), QStringLiteral("Output/2026-017/无侧限抗压试验记录.rtf"));
  EXPECT_EQ(pictures, 2);
  EXPECT_EQ(text.count(QStringLiteral("无侧限抗压强度试验记录")), 3);
  EXPECT_EQ(text.count(QStringLiteral("60.50kPa")), 2);
  EXPECT_TRUE(text.contains(QStringLiteral("11.95cm^2")));
}

TEST_F(RecordGeneration, ConsolidationRequestWritesAveragesAndTheRecord) {
  openProject();
  fillConsolidationRecord();
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  app->DispatchTableRequest(common::kRecordConsolidation);
  QApplication::processEvents();
  // The averages went back to the project: 31.85 -> 31.9 before, 25.20 after.
  CADORecordset rs(&project);
  ASSERT_TRUE(rs.Open(QStringLiteral("SELECT HSL_HG_PJHSL FROM GuJieHSLRec ORDER BY SYXH")));
  QVariantList averages;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) averages << rs.GetFieldValue(0).toDouble();
  EXPECT_EQ(averages, (QVariantList{31.9, 31.9, 25.2, 25.2}));
  EXPECT_TRUE(app->documents().isEmpty());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  int pictures = 0;
  const QString text = recordText(home.file(QStringLiteral("Output/2026-017/固结试验记录.rtf")), &pictures);
  keepRecordShot(QStringLiteral("consolidation_record"), QStringLiteral("Output/2026-017/固结试验记录.rtf"));
  EXPECT_EQ(pictures, 3);
  EXPECT_EQ(text.count(QStringLiteral("固结试验记录总表")), 1);
  EXPECT_TRUE(text.contains(QStringLiteral("GJ-03")));
}

// A load step kept a day (1440 min, as the interface files give it) reads
// 24.0 under "历时(h)": in the table, in the record's picture, and in what
// a word processor makes of the record.
TEST_F(RecordGeneration, TheConsolidationRecordPrintsTheStepTimeInHours) {
  openProject();
  fillConsolidationRecord();
  {
    CADODataBase project;
    ASSERT_TRUE(project.Open(home.projectDb()));
    genfix::exec(project, QStringLiteral("UPDATE GuJieRec1 SET GJ_JYLS = 1440 WHERE GJ_JZXH = 1"));
    genfix::exec(project, QStringLiteral("UPDATE GuJieRec1 SET GJ_JYLS = 90 WHERE GJ_JZXH = 2"));
  }
  acceptAllSpecimens();
  ASSERT_TRUE(appcommands::GenerateCompositeRecord(*app, common::kRecordConsolidation));
  CMERODoc* steps = nullptr;
  for (CMERODoc* d : app->documents())
    if (d->m_strTypeName == QLatin1String("GuJie")) steps = d;
  ASSERT_NE(steps, nullptr);
  CGridModel* g = steps->GetTableView()->grid()->GetModel();
  int timeColumn = -1;
  for (int c = 1; c < g->GetColumnCount(); ++c)
    for (int r = 0; r < g->GetFixedRowCount(); ++r)
      if (g->GetItemText(r, c) == QStringLiteral("历时(h)")) timeColumn = c;
  ASSERT_GT(timeColumn, 0);
  QStringList times;
  for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r) times << g->GetItemText(r, timeColumn);
  EXPECT_EQ(times.mid(0, 2), (QStringList{QStringLiteral("24.0"), QStringLiteral("1.5")}));

  // The record's picture of the steps holds the hours, never the minutes.
  const QString file = home.file(QStringLiteral("Output/2026-017/固结试验记录.rtf"));
  draw::RtfDocument record;
  ASSERT_TRUE(draw::readRtfFile(file, &record));
  QStringList pictureTexts;
  for (const QByteArray& wmf : record.metafiles) pictureTexts << draw::wmfTexts(wmf);
  EXPECT_TRUE(pictureTexts.contains(QStringLiteral("24.0"))) << pictureTexts.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(pictureTexts.contains(QStringLiteral("1440.0")));

  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) GTEST_SKIP() << "no LibreOffice";
  const QString out = home.file(QStringLiteral("lo"));
  rgTool(soffice, {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(home.file(QStringLiteral("lo-profile"))).toString(),
                   QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("pdf"), QStringLiteral("--outdir"),
                   out, file});
  const QString words = rgTool(QStringLiteral("pdftotext"), {out + QStringLiteral("/固结试验记录.pdf"), QStringLiteral("-")});
  ASSERT_TRUE(words.contains(QStringLiteral("历时(h)"))) << words.toStdString();
  EXPECT_TRUE(words.split(QRegularExpression(QStringLiteral("\\s+"))).contains(QStringLiteral("24.0"))) << words.toStdString();
  EXPECT_FALSE(words.contains(QStringLiteral("1440"))) << words.toStdString();
}

TEST_F(RecordGeneration, ParticleSizeRequestWritesTheSieveBlocks) {
  openProject();
  fillSieveRecord();
  onNextDialog([](QWidget* w) {
    if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
    else w->close();
  });
  app->DispatchTableRequest(common::kRecordGrading);
  QApplication::processEvents();
  EXPECT_TRUE(app->documents().isEmpty());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  int pictures = 0;
  const QString text = recordText(home.file(QStringLiteral("Output/2026-017/颗分试验记录.rtf")), &pictures);
  keepRecordShot(QStringLiteral("particle_size_record"), QStringLiteral("Output/2026-017/颗分试验记录.rtf"));
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(text.contains(QStringLiteral("颗粒分析试验记录(筛析法)")));
  EXPECT_TRUE(text.contains(QStringLiteral("310.00g")));  // below 2 mm, from the sieve row at 2 mm
  EXPECT_TRUE(text.contains(QStringLiteral("12.00%")));   // finer than 0.075 mm
}

TEST_F(RecordGeneration, ARecordWithNothingToShowIsNotWritten) {
  openProject();
  CADODataBase project;
  ASSERT_TRUE(project.Open(home.projectDb()));
  genfix::exec(project, QStringLiteral("UPDATE ShiYang SET SY_KFSX = -1 WHERE GCSY = 1"));
  // Grading results of two specimens, but no sieve, hydrometer or pipette readings.
  for (const char* sy : {"1", "2"})
    genfix::exec(project, QStringLiteral("INSERT INTO KeFen (GCSY, ZKBH, SYBH, KLTYZL, KL_075) VALUES (1,'ZK1',?,500,12.5)"),
                 {QString::fromLatin1(sy)});
  CADODataBase config;
  ASSERT_TRUE(config.Open(home.configDb()));
  const ReportDefinitions defs(&config, 0);
  ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/颗分筛分/颗分筛分法试验记录表模板.gtm")), QStringLiteral("KeFenSX"), defs));
  ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/颗分密度计/颗分密度计法试验记录表模板.gtm")), QStringLiteral("KeFenMDJ"), defs));
  ASSERT_TRUE(WriteTemplateFile(home.file(QStringLiteral("Template/颗分移液管/颗分移液管法试验记录表模板.gtm")), QStringLiteral("KeFenYYG"), defs));
  const QString record = home.file(QStringLiteral("Output/2026-017/颗分试验记录.rtf"));
  auto accept = [] {
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
      else w->close();
    });
  };
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("所选试样都没有颗分试验记录的数据,没有生成试验记录:\nZK1 - 1、ZK1 - 2"));
    accept();
    EXPECT_FALSE(appcommands::GenerateCompositeRecord(*app, common::kRecordGrading));
  }
  QApplication::processEvents();
  EXPECT_FALSE(QFileInfo::exists(record));
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
  EXPECT_TRUE(app->documents().isEmpty());

  // Readings of one of them: its record, and the other named in the message pane.
  genfix::exec(project, QStringLiteral("INSERT INTO KeFenSXRec (GCSY, ZKBH, SYBH, KFXS_KJ, KFXS_LTKJTZL, KFXS_LTKJTZLBFSSUM) "
                                       "VALUES (1,'ZK1','1',2.0,310.0,62.0)"));
  accept();
  EXPECT_TRUE(appcommands::GenerateCompositeRecord(*app, common::kRecordGrading));
  QApplication::processEvents();
  EXPECT_TRUE(QFileInfo::exists(record));
  EXPECT_EQ(app->mainFrame()->statusBar()->currentMessage(), QStringLiteral("颗分试验记录中没有以下试样的数据:ZK1 - 2"));
  if (!qEnvironmentVariableIsEmpty("PEDA_SCREENSHOTS"))
    app->mainFrame()->grab().save(qEnvironmentVariable("PEDA_SCREENSHOTS") + QStringLiteral("/record_empty_specimens.png"));
}

TEST_F(RecordGeneration, AnOutputFolderThatCannotBeMadeIsReported) {
  openProject();
  // The work folder lies under a file: no folder can be made there.
  const QString blocker = home.file(QStringLiteral("blocker"));
  QFile f(blocker);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.close();
  const QString saved = g_strWorkDir;
  g_strWorkDir = blocker + QStringLiteral("/Output/");
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("无法创建工程目录,\n请检查工作目录所在的硬盘空间!"));
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
      else w->close();
    });
    EXPECT_FALSE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  g_strWorkDir = saved;
  QApplication::processEvents();
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(recordPath()));
}

// A project folder the account may not write to: the record is not written
// and the message names the folder and the system's reason.
TEST_F(RecordGeneration, AnOutputFolderThatTakesNoFileIsReportedWithTheReason) {
  openProject();
  const QString folder = home.file(QStringLiteral("Output/2026-017"));
  ASSERT_TRUE(QDir().mkpath(folder));
  {
    WithoutFileRights foreign(folder);
    if (!foreign.inEffect()) GTEST_SKIP() << "the folder's rights cannot be taken away here";
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试验记录<%1>没有写成!").arg(QDir::toNativeSeparators(recordPath())));
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
      else w->close();
    });
    EXPECT_FALSE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].contains(QStringLiteral("无法在文件夹 %1 中新建文件:没有写入权限")
                                              .arg(QDir::toNativeSeparators(folder))))
        << boxes.shown()[0].toStdString();
  }
  EXPECT_FALSE(QFileInfo::exists(recordPath()));
}

// Everything the results program puts in a file's place (the record made
// again, the table and template files, a copy of the record, the table and
// the record printed to PDF) on a medium that cuts it short: refused with
// the reason, the earlier file kept, nothing left beside it. The record's
// page pictures go to the temporary folder first, under the same limit.
TEST_F(RecordGeneration, WhatTheMediumCutsShortIsNotPutInPlace) {
  openProject();
  // The table stays open: each run again asks only for the rows per page.
  const auto accept = [] {
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->accept();
      else w->close();
    });
  };
  acceptAllSpecimens();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  QApplication::processEvents();
  ASSERT_EQ(app->documents().size(), 1);
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CMERODoc* table = app->documents().first();
  CRTFView* record = app->rtfDocuments().first()->GetRtfView();
  CADODataBase config;
  ASSERT_TRUE(config.Open(home.configDb()));
  const QString savedWorkDir = g_strWorkDir;
  // What the program tells in boxes.
  const auto told = [](const std::function<bool()>& write, const QString& box, QString* shown) {
    ScriptedBoxes boxes;
    boxes.allow(box);
    const bool wrote = write();
    *shown = boxes.shown().join(QLatin1Char('\n'));
    return wrote;
  };
  // The file found there is none a making wrote: it is replaced on a yes.
  cutmedium::Writer regenerated{"record made again",
                                [&](const QString& path, QString* shown) {
                                  g_strWorkDir = QFileInfo(path).absolutePath() + QStringLiteral("/../");
                                  accept();
                                  ScriptedBoxes boxes;
                                  boxes.allow(QStringLiteral("没有写成"));
                                  boxes.allow(QStringLiteral("记录文件中有保存过的修改"), IDYES);
                                  const bool wrote = appcommands::GenerateRecord(*app, common::kRecordMoisture);
                                  shown->clear();
                                  for (const QString& m : boxes.shown())
                                    if (m.contains(QStringLiteral("没有写成"))) *shown += m;
                                  return wrote;
                                },
                                true};
  regenerated.fileName = "2026-017/含水率试验记录.rtf";
  // The record made again last: it may replace the windows the others write from.
  cutmedium::ExpectEveryWriterKeepsTheOldFile({
      {"table file",
       [&](const QString& path, QString* shown) {
         return told([&] { return table->DoSave(path); }, QStringLiteral("无法保存文件"), shown);
       },
       true},
      {"template file",
       [&](const QString& path, QString*) {
         return WriteTemplateFile(path, QStringLiteral("HanShuiLiang"), ReportDefinitions(&config, 0));
       }},
      {"copy of the record",
       [&](const QString& path, QString* shown) {
         return told([&] { return record->SaveTo(path); }, QStringLiteral("无法保存文件"), shown);
       },
       true},
      {"table printed to PDF",
       [&](const QString& path, QString* shown) {
         CGridCtrl* grid = table->GetTableView()->grid();
         const bool printed = grid->PrintToPdf(path);
         *shown = grid->PrintFailure();
         return printed;
       },
       true},
      {"record printed to PDF",
       [&](const QString& path, QString* shown) {
         return told([&] { return record->PrintToPdf(path); }, QStringLiteral("打印记录文件"), shown);
       },
       true},
      regenerated,
  });
  g_strWorkDir = savedWorkDir;
}

// The page pictures of a record are made in the temporary folder first. A
// temporary folder that takes no file (here not a folder at all) keeps the
// earlier record, and the message says where the pictures could not go.
TEST_F(RecordGeneration, WithoutATemporaryFolderTheEarlierRecordIsKept) {
  openProject();
  acceptAllSpecimens();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  QApplication::processEvents();
  const auto bytes = [](const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  const QByteArray whole = bytes(recordPath());
  ASSERT_GT(whole.size(), 10000);
  QTemporaryDir dir;
  const QString notAFolder = dir.filePath(QStringLiteral("tmp"));
  {
    QFile f(notAFolder);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  const QByteArray savedTmp = qgetenv("TMPDIR");
  qputenv("TMPDIR", QFile::encodeName(notAFolder));
  QStringList shown;
  bool made = true;
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试验记录<%1>没有写成!").arg(QDir::toNativeSeparators(recordPath())));
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<QDialog*>(w)) d->accept();  // the rows per page of the open table
      else w->close();
    });
    made = appcommands::GenerateRecord(*app, common::kRecordMoisture);
    shown = boxes.shown();
  }
  if (savedTmp.isEmpty()) qunsetenv("TMPDIR");
  else qputenv("TMPDIR", savedTmp);
  EXPECT_FALSE(made);
  ASSERT_EQ(shown.size(), 1);
  EXPECT_TRUE(
      shown[0].contains(QStringLiteral("无法在临时文件夹 %1 中存放表格图形").arg(QDir::toNativeSeparators(notAFolder))))
      << shown[0].toStdString();
  EXPECT_EQ(bytes(recordPath()), whole);
}

TEST_F(RecordGeneration, EscStopsAColumnExpressionThatRunsOn) {
  openProject();
  {
    // A template whose moisture column is a query that never ends.
    CADODataBase config;
    ASSERT_TRUE(config.Open(home.configDb()));
    genfix::exec(config, QStringLiteral("UPDATE g_BiaoLie SET BLCX = ? WHERE BLGN = 'HSL_HG_HSLREC'"),
                 {QString::fromLatin1(genfix::endlessExpression())});
    ASSERT_TRUE(WriteTemplateFile(templatePath, QStringLiteral("HanShuiLiang"), ReportDefinitions(&config, 0)));
  }
  QStatusBar* pane = app->mainFrame()->statusBar();
  QStringList shown;
  // Past a second the message pane says how to stop it; the window repaints
  // meanwhile, so Esc is pressed once the hint is there, however late a
  // loaded machine brings it (the statement never ends by itself).
  const QString hint = QStringLiteral("读取数据时间较长,按Esc键可以停止...");
  bool pressed = false;
  QTimer esc;
  esc.setSingleShot(true);
  QObject::connect(&esc, &QTimer::timeout, [&] {
    pressed = true;
    QTest::keyClick(app->mainFrame(), Qt::Key_Escape);
  });
  QObject::connect(pane, &QStatusBar::messageChanged, &esc, [&](const QString& m) {
    shown << m;
    if (m == hint && !pressed) esc.start(100);
  });
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("打开[含水量记录表]数据出错!\n列[单值(%)(HSL_HG_HSLREC)]的表达式运行中被取消:"));
    onNextDialog([](QWidget* w) {
      if (auto* d = qobject_cast<COutputOptionsDlg*>(w)) d->accept();
      else w->close();
    });
    EXPECT_FALSE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(shown.contains(hint));
  QApplication::processEvents();
  EXPECT_TRUE(app->rtfDocuments().isEmpty());
  EXPECT_FALSE(QFileInfo::exists(recordPath()));
  // Once the statement has stopped, the hint goes.
  waitFor([&] { return pane->currentMessage() != hint; });
}

// Generating a record whose window is open leaves the windows as the user
// arranged them: maximised ones stay maximised, none is shrunk to a tile.
TEST_F(RecordGeneration, RegeneratingAnOpenRecordLeavesMaximisedWindowsAlone) {
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  QApplication::processEvents();
  QMdiArea* mdi = app->mainFrame()->mdiArea();
  ASSERT_EQ(mdi->subWindowList().size(), 1);
  ASSERT_TRUE(mdi->subWindowList().first()->isMaximized());
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run);
    acceptOptions();
    ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
    QApplication::processEvents();
    for (QMdiSubWindow* w : mdi->subWindowList()) {
      if (!w->isVisible()) continue;
      EXPECT_TRUE(w->isMaximized()) << w->windowTitle().toStdString();
      EXPECT_EQ(w->size(), mdi->viewport()->size()) << w->windowTitle().toStdString();
    }
  }
}

// A record made again while its view holds edits not yet saved asks first:
// 否 keeps the edits and makes nothing, 是 writes the fresh record into the
// same window. One window of the file remains either way, so that its Save
// never writes stale text over the fresh record.
TEST_F(RecordGeneration, MakingAnEditedRecordAgainAsksAndKeepsOneWindow) {
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFDoc* record = app->rtfDocuments().first();
  CRTFView* view = record->GetRtfView();
  const QString fresh = recordText(recordPath());
  ASSERT_FALSE(fresh.isEmpty());
  QTest::keyClicks(view->textView(), QStringLiteral("EDIT"));
  ASSERT_TRUE(view->IsModified());
  QFile::remove(recordPath());
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试验记录<含水率试验记录>中有尚未保存的修改"), IDNO);
    acceptOptions();  // would the options be asked for, the record would be made
    EXPECT_FALSE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{record});
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(view->textView()->toPlainText().contains(QStringLiteral("EDIT")));
  EXPECT_FALSE(QFileInfo::exists(recordPath())) << "nothing made";
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试验记录<含水率试验记录>中有尚未保存的修改"), IDYES);
    acceptOptions();
    EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  QApplication::processEvents();
  ASSERT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{record});
  EXPECT_FALSE(view->IsModified());
  EXPECT_FALSE(view->textView()->toPlainText().contains(QStringLiteral("EDIT")));
  EXPECT_EQ(recordText(recordPath()), fresh);
  // Unedited, it is made again without a question.
  acceptOptions();
  EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{record});
}

// A record opened from its file is a window of the record as much as the one
// the command made: opening the file while a window shows it brings that
// window forward; a making over its unsaved edits asks (否 by default, which
// keeps them and the file), and 是 writes the fresh record into it. One
// window of the file remains throughout, so no Save writes stale text over
// the fresh record.
TEST_F(RecordGeneration, ARecordOpenedFromItsFileIsMadeAgainOnlyAskedAndInItsOneWindow) {
  const QString question = QStringLiteral("试验记录<含水率试验记录>中有尚未保存的修改");
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  CRTFDoc* made = app->rtfDocuments().value(0);
  ASSERT_TRUE(made);
  const QString fresh = recordText(recordPath());
  ASSERT_FALSE(fresh.isEmpty());
  app->OpenDocumentFile(recordPath());
  EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{made}) << "the window that shows the file";
  // Edited, saved and closed; the file opened again and edited, not saved.
  QTest::keyClicks(made->GetRtfView()->textView(), QStringLiteral("EDIT"));
  ASSERT_TRUE(made->OnFileSave());
  ASSERT_TRUE(made->frame()->close());
  QApplication::processEvents();
  ASSERT_TRUE(app->rtfDocuments().isEmpty());
  const QString saved = recordText(recordPath());
  ASSERT_TRUE(saved.contains(QStringLiteral("EDIT")));
  app->OpenDocumentFile(recordPath());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFDoc* opened = app->rtfDocuments().first();
  CRTFView* view = opened->GetRtfView();
  QTest::keyClicks(view->textView(), QStringLiteral(" EDX"));
  ASSERT_TRUE(view->IsModified());
  {
    ScriptedBoxes boxes;
    boxes.expect(question, IDNO);
    acceptOptions();  // would the options be asked for, the record would be made
    EXPECT_FALSE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
    ASSERT_EQ(boxes.shownTypes().size(), 1);
    EXPECT_EQ(boxes.shownTypes()[0] & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2)) << "否 is the default";
  }
  EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{opened});
  EXPECT_TRUE(view->IsModified());
  EXPECT_TRUE(view->textView()->toPlainText().contains(QStringLiteral("EDX")));
  EXPECT_EQ(recordText(recordPath()), saved) << "nothing made";
  app->OpenDocumentFile(recordPath());
  EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{opened});
  EXPECT_TRUE(view->IsModified());
  {
    ScriptedBoxes boxes;
    boxes.expect(question, IDYES);
    acceptOptions();
    EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  QApplication::processEvents();
  ASSERT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{opened});
  EXPECT_FALSE(view->IsModified());
  EXPECT_FALSE(view->textView()->toPlainText().contains(QStringLiteral("EDX")));
  EXPECT_EQ(recordText(recordPath()), fresh);
  // Its Save writes what it shows now: the fresh record.
  ASSERT_TRUE(opened->OnFileSave());
  EXPECT_EQ(recordText(recordPath()), fresh);
}

// A record the technician saved under another name is theirs: making the
// record again, with no edit pending, asks nothing and writes the record
// into a window of its own; the copy's window, its Save included, keeps
// what was saved, and opening the copy again brings that window forward.
TEST_F(RecordGeneration, ARecordSavedUnderAnotherNameIsNeverWrittenOverByAMaking) {
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  CRTFDoc* record = app->rtfDocuments().value(0);
  ASSERT_TRUE(record);
  const QString fresh = recordText(recordPath());
  CRTFView* view = record->GetRtfView();
  view->textView()->moveCursor(QTextCursor::End);
  QTest::keyClicks(view->textView(), QStringLiteral(" 30.5 "));
  QInputMethodEvent typed;
  typed.setCommitString(QStringLiteral("李四Ж"));
  QCoreApplication::sendEvent(view->textView(), &typed);
  const QString copy = home.file(QStringLiteral("Output/2026-017/rec-saveas.rtf"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(copy);
    ASSERT_TRUE(record->OnFileSaveAs());
  }
  const QString saved = recordText(copy);
  ASSERT_TRUE(saved.contains(QStringLiteral("30.5")) && saved.contains(QStringLiteral("李四Ж"))) << saved.toStdString();
  for (int run = 0; run < 2; ++run) {
    ScriptedBoxes boxes;  // no question: nothing unsaved stands in the way
    acceptOptions();
    EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
    QApplication::processEvents();
    ASSERT_EQ(app->rtfDocuments().size(), 2) << "run " << run;
  }
  CRTFDoc* made = app->rtfDocuments().value(app->rtfDocuments().indexOf(record) == 0 ? 1 : 0);
  EXPECT_EQ(record->GetTitle(), QStringLiteral("rec-saveas.rtf"));
  EXPECT_TRUE(view->textView()->toPlainText().contains(QStringLiteral("李四Ж")));
  EXPECT_FALSE(made->GetRtfView()->textView()->toPlainText().contains(QStringLiteral("李四Ж")));
  EXPECT_EQ(recordText(recordPath()), fresh);
  ASSERT_TRUE(record->OnFileSave());
  EXPECT_EQ(recordText(copy), saved);
  app->OpenDocumentFile(copy);
  app->OpenDocumentFile(recordPath());
  EXPECT_EQ(app->rtfDocuments().size(), 2);
}

// One file, one window. Window B holds a copy saved under another name
// (30.5, 李四Ж), window A the record made again with an edit not saved. B's
// Save As onto the record's file asks, naming A and its edit, 否 the
// default: 否 saves nothing; 是 saves, and A goes with its edit, as the
// question said. The making then writes into B, the file's one window. A
// window whose file another program wrote since it showed it never puts
// its stale text back: neither its close nor the program's end, answered
// with the default buttons, writes over the file.
TEST_F(RecordGeneration, AFileIsShownInOneWindowAndNoStaleWindowWritesOverIt) {
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  CRTFDoc* b = app->rtfDocuments().value(0);
  ASSERT_TRUE(b);
  const QString fresh = recordText(recordPath());
  rgType(b->GetRtfView(), QStringLiteral(" 30.5 李四Ж"));
  const QString copy = home.file(QStringLiteral("Output/2026-017/rec-copy.rtf"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(copy);
    ASSERT_TRUE(b->OnFileSaveAs());
  }
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  ASSERT_EQ(app->rtfDocuments().size(), 2);
  CRTFDoc* a = app->rtfDocuments().value(app->rtfDocuments().indexOf(b) == 0 ? 1 : 0);
  rgType(a->GetRtfView(), QStringLiteral(" EDIT-A"));
  ASSERT_TRUE(a->GetRtfView()->IsModified());

  const QString question = QStringLiteral("文件 %1 已在窗口<含水率试验记录>中打开。\n保存到该文件将关闭那个窗口,"
                                          "并放弃其中尚未保存的修改。")
                               .arg(QDir::toNativeSeparators(recordPath()));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(recordPath());
    boxes.expect(question, IDNO);
    EXPECT_FALSE(b->OnFileSaveAs());
    ASSERT_EQ(boxes.shownTypes().size(), 1);
    EXPECT_EQ(boxes.shownTypes()[0] & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2)) << "否 is the default";
  }
  QApplication::processEvents();
  EXPECT_EQ(app->rtfDocuments().size(), 2);
  EXPECT_TRUE(a->GetRtfView()->IsModified());
  EXPECT_EQ(recordText(recordPath()), fresh);
  EXPECT_EQ(b->GetTitle(), QStringLiteral("rec-copy.rtf"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(recordPath());
    boxes.expect(question, IDYES);
    EXPECT_TRUE(b->OnFileSaveAs());
  }
  QApplication::processEvents();
  ASSERT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{b});
  EXPECT_EQ(b->GetTitle(), QStringLiteral("含水率试验记录.rtf"));
  const QString savedOver = recordText(recordPath());
  EXPECT_TRUE(savedOver.contains(QStringLiteral("李四Ж")) && !savedOver.contains(QStringLiteral("EDIT-A")))
      << savedOver.toStdString();

  // The making writes into B, the one window of the file (its saved edits
  // go only on a yes).
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("试验记录<含水率试验记录>的记录文件中有保存过的修改"), IDYES);
    acceptOptions();
    EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  QApplication::processEvents();
  ASSERT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{b});
  EXPECT_EQ(recordText(recordPath()), fresh);
  EXPECT_FALSE(b->GetRtfView()->IsModified());
  EXPECT_FALSE(b->GetRtfView()->textView()->toPlainText().contains(QStringLiteral("李四Ж")));

  // Another program writes the record while B holds an edit: B is stale.
  rgType(b->GetRtfView(), QStringLiteral(" EDIT-B"));
  const QByteArray elsewhere = "{\\rtf1\\ansi written by another copy of the program\\par}";
  {
    QFile f(recordPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(elsewhere);
  }
  const std::function<void()> closings[] = {[&] { b->frame()->close(); }, [&] { app->mainFrame()->close(); }};
  for (const auto& close : closings) {
    OnScreenBoxes onScreen;
    close();
    QApplication::processEvents();
    ASSERT_EQ(onScreen.shown().size(), 2) << onScreen.shown().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(onScreen.shown()[0].contains(QStringLiteral("是否保存对")));
    EXPECT_TRUE(onScreen.shown()[1].contains(QStringLiteral("在本窗口显示之后已被改写")));
    EXPECT_EQ(rgBytes(recordPath()), elsewhere);
    EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{b}) << "the window stays with its edit";
  }
  // 是 to the second question writes the window's text.
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("在本窗口显示之后已被改写"), IDYES);
    EXPECT_TRUE(b->OnFileSave());
  }
  EXPECT_TRUE(recordText(recordPath()).contains(QStringLiteral("EDIT-B")));
}

// A window's file is the file itself. "含水率试验记录.RTF" is another file
// than the record's: a copy saved under that name keeps its window and its
// text through a making, and its Save writes the copy, never the record.
// The record's folder reached through a link, or a second hard link, leads
// to the record's own window; so does a table file, which opens once.
TEST_F(RecordGeneration, ARecordFileIsKnownByItselfNotByTheSpellingOfItsPath) {
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  CRTFDoc* copyWindow = app->rtfDocuments().value(0);
  ASSERT_TRUE(copyWindow);
  const QString fresh = recordText(recordPath());
  rgType(copyWindow->GetRtfView(), QStringLiteral(" 大写副本"));
  const QString upper = home.file(QStringLiteral("Output/2026-017/含水率试验记录.RTF"));
  {
    ScriptedBoxes boxes;
    boxes.expectFile(upper);
    ASSERT_TRUE(copyWindow->OnFileSaveAs());
  }
  const QByteArray copyBytes = rgBytes(upper);
  ASSERT_TRUE(recordText(upper).contains(QStringLiteral("大写副本")));
  {
    ScriptedBoxes boxes;  // nothing saved into the record's own file
    acceptOptions();
    EXPECT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  }
  QApplication::processEvents();
  ASSERT_EQ(app->rtfDocuments().size(), 2) << "the record in a window of its own";
  CRTFDoc* made = app->rtfDocuments().value(app->rtfDocuments().indexOf(copyWindow) == 0 ? 1 : 0);
  EXPECT_TRUE(copyWindow->GetRtfView()->textView()->toPlainText().contains(QStringLiteral("大写副本")));
  ASSERT_TRUE(copyWindow->OnFileSave());
  EXPECT_EQ(rgBytes(upper), copyBytes);
  EXPECT_EQ(recordText(recordPath()), fresh);

  // Other paths to the record's file lead to its window.
  ASSERT_TRUE(QFile::link(home.file(QStringLiteral("Output/2026-017")), home.file(QStringLiteral("linked"))));
  const QString hardLink = home.file(QStringLiteral("hard-link.rtf"));
  ASSERT_EQ(::link(QFile::encodeName(recordPath()).constData(), QFile::encodeName(hardLink).constData()), 0);
  for (const QString& path : {home.file(QStringLiteral("linked/含水率试验记录.rtf")), hardLink, upper}) {
    app->OpenDocumentFile(path);
    EXPECT_EQ(app->rtfDocuments().size(), 2) << path.toStdString();
    EXPECT_EQ(app->mainFrame()->activeRecord(), path == upper ? copyWindow : made) << path.toStdString();
  }
  // Saving the copy onto the record through the link asks about its window.
  {
    ScriptedBoxes boxes;
    boxes.expectFile(home.file(QStringLiteral("linked/含水率试验记录.rtf")));
    boxes.expect(QStringLiteral("已在窗口<含水率试验记录>中打开"), IDNO);
    EXPECT_FALSE(copyWindow->OnFileSaveAs());
  }
  EXPECT_EQ(recordText(recordPath()), fresh);

  // Table files alike: a template and its copy named in capitals are two.
  const QString capitals = QFileInfo(templatePath).path() + QStringLiteral("/含水率试验记录表模板.GTM");
  ASSERT_TRUE(QFile::copy(templatePath, capitals));
  app->OpenDocumentFile(templatePath);
  app->OpenDocumentFile(capitals);
  EXPECT_EQ(app->documents().size(), 2);
  EXPECT_TRUE(app->RecentFiles().contains(templatePath) && app->RecentFiles().contains(capitals))
      << app->RecentFiles().join(QLatin1Char('|')).toStdString();
}

// A final record made read-only, holding the edits saved into it (30.5,
// 李四Ж): a making says that it cannot replace the file and leaves it as it
// is, contents and read-only mark; Save in its window refuses it alike.
TEST_F(RecordGeneration, AReadOnlyRecordIsNeitherMadeAgainNorSavedOver) {
  openProject();
  acceptOptions();
  ASSERT_TRUE(appcommands::GenerateRecord(*app, common::kRecordMoisture));
  CRTFDoc* record = app->rtfDocuments().value(0);
  ASSERT_TRUE(record);
  rgType(record->GetRtfView(), QStringLiteral(" 30.5 李四Ж"));
  ASSERT_TRUE(record->OnFileSave());
  const QByteArray signedRecord = rgBytes(recordPath());
  ASSERT_TRUE(recordText(recordPath()).contains(QStringLiteral("李四Ж")));
  const QFileDevice::Permissions readOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  ASSERT_TRUE(QFile::setPermissions(recordPath(), readOnly));
  // The file's mode (the account's own rights left out).
  const auto mode = [&] {
    return QFile::permissions(recordPath()) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
  };
  const QString file = QDir::toNativeSeparators(recordPath());
  const struct {
    const char* what;
    QString box;
    std::function<bool()> act;
  } cases[] = {
      {"making",
       QStringLiteral("无法生成试验记录文件 %1:\n文件是只读的,没有写入权限,原有的记录文件保持不变!").arg(file),
       [&] {
         acceptOptions();  // would the options be asked for, the record would be made
         return appcommands::GenerateRecord(*app, common::kRecordMoisture);
       }},
      {"save", QStringLiteral("无法保存文件 %1:\n文件是只读的,没有写入权限").arg(file),
       [&] {
         rgType(record->GetRtfView(), QStringLiteral(" 31.0"));
         return record->OnFileSave();
       }},
  };
  for (const auto& c : cases) {
    {
      ScriptedBoxes boxes;
      boxes.expect(c.box);
      EXPECT_FALSE(c.act()) << c.what;
    }
    QApplication::processEvents();
    EXPECT_EQ(rgBytes(recordPath()), signedRecord) << c.what;
    EXPECT_EQ(mode(), readOnly) << c.what;
    EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{record}) << c.what;
    EXPECT_TRUE(record->GetRtfView()->textView()->toPlainText().contains(QStringLiteral("李四Ж"))) << c.what;
  }
  record->GetRtfView()->textView()->document()->setModified(false);
  QFile::setPermissions(recordPath(), readOnly | QFileDevice::WriteOwner);
}

// Edits saved into the record file count as edits: the consolidation record
// with " 1.99" typed after its title and saved (Ctrl+S) is made again only
// on a yes to the question, 否 the default, which keeps the file; so is one
// another program saved. A record saved as it was made asks nothing.
TEST_F(RecordGeneration, EditsSavedIntoTheRecordFileAreReplacedOnlyOnAYes) {
  openProject();
  fillConsolidationRecord();
  const QString file = home.file(QStringLiteral("Output/2026-017/固结试验记录.rtf"));
  const QString question = QStringLiteral("试验记录<固结试验记录>的记录文件中有保存过的修改,重新生成记录将覆盖这些修改!");
  const auto make = [&] {
    acceptOptions();
    const bool made = appcommands::GenerateCompositeRecord(*app, common::kRecordConsolidation);
    QApplication::processEvents();
    return made;
  };
  ASSERT_TRUE(make());
  ASSERT_EQ(app->rtfDocuments().size(), 1);
  CRTFDoc* record = app->rtfDocuments().first();
  CRTFView* view = record->GetRtfView();
  const QString fresh = recordText(file);
  ASSERT_TRUE(fresh.contains(QStringLiteral("固结试验记录总表")));
  view->textView()->moveCursor(QTextCursor::Start);
  rgType(view, QStringLiteral(" 1.99"), QTextCursor::EndOfBlock);
  ASSERT_TRUE(app->mainFrame()->SendCommand(merocmd::FileSave));
  ASSERT_FALSE(view->IsModified());
  const QByteArray saved = rgBytes(file);
  ASSERT_TRUE(recordText(file).contains(QStringLiteral("1.99")));
  for (const int answer : {IDNO, IDYES}) {
    ScriptedBoxes boxes;
    boxes.expect(question, answer);
    EXPECT_EQ(make(), answer == IDYES);
    ASSERT_EQ(boxes.shownTypes().size(), 1);
    EXPECT_EQ(boxes.shownTypes()[0] & MB_DEFBUTTON2, unsigned(MB_DEFBUTTON2)) << "否 is the default";
    EXPECT_EQ(app->rtfDocuments(), QList<CRTFDoc*>{record});
    if (answer == IDNO) {
      EXPECT_EQ(rgBytes(file), saved);
      EXPECT_TRUE(view->textView()->toPlainText().contains(QStringLiteral("1.99")));
    }
  }
  EXPECT_EQ(recordText(file), fresh);
  EXPECT_FALSE(view->textView()->toPlainText().contains(QStringLiteral("1.99")));
  // Saved unedited, it is the record as made.
  ASSERT_TRUE(record->OnFileSave());
  {
    ScriptedBoxes boxes;
    EXPECT_TRUE(make());
  }
  // The same file saved by another program holds its edits.
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(saved);
  }
  {
    ScriptedBoxes boxes;
    boxes.expect(question, IDNO);
    EXPECT_FALSE(make());
  }
  EXPECT_EQ(rgBytes(file), saved);
}

// The project name as a client's may be: characters beyond the BMP, an emoji
// alone between blanks, and a T with a combining acute, for which the print
// faces hold neither a composed letter nor a mark anchor. Every page of the
// record PDFs, of a record that went through LibreOffice (RTF, DOCX, RTF
// again) and of the table print reads the name back from its text, and sets
// the accent over its T as a face that places it does.
TEST_F(RecordGeneration, EveryPrintedPageReadsTheProjectNameAndSetsTheAccentOnItsLetter) {
  const QString name = QStringLiteral("工程€✓𠮷ñǕ Жж Ωβ café T\u0301 😀 ❤️");
  const double placed = rgAccentBesideIn(QStringLiteral("DejaVu Sans"));
  ASSERT_LT(placed, 0.1);
  ASSERT_GT(rgAccentBesideIn(QStringLiteral("Noto Serif CJK SC")), 0.5) << "the measure tells an accent beside its T";
  openProject(name);
  fillSieveRecord();
  fillUnconfinedRecord();
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  const auto printRecord = [&](const QString& file) {
    CRTFDoc* record = app->rtfDocuments().value(0);
    const QString pdf = home.file(file);
    return record && record->GetRtfView()->PrintToPdf(pdf) ? pdf : QString();
  };
  const struct {
    const char* what;
    std::function<QString()> print;
  } cases[] = {
      {"颗分试验记录",
       [&] {
         acceptOptions();
         return appcommands::GenerateCompositeRecord(*app, common::kRecordGrading) ? printRecord(QStringLiteral("grading.pdf"))
                                                                                    : QString();
       }},
      {"无侧限抗压试验记录",
       [&] {
         acceptOptions();
         return appcommands::GenerateCompositeRecord(*app, common::kRecordUnconfined)
                    ? printRecord(QStringLiteral("unconfined.pdf"))
                    : QString();
       }},
      {"含水率试验记录 back from LibreOffice",
       [&] {
         acceptOptions();
         if (soffice.isEmpty() || !appcommands::GenerateRecord(*app, common::kRecordMoisture)) return QString();
         const QString profile = QStringLiteral("-env:UserInstallation=") +
                                 QUrl::fromLocalFile(home.file(QStringLiteral("lo-profile"))).toString();
         const QString docx = home.file(QStringLiteral("lo/docx")), back = home.file(QStringLiteral("lo/back"));
         rgTool(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("docx"),
                          QStringLiteral("--outdir"), docx, recordPath()});
         rgTool(soffice, {profile, QStringLiteral("--headless"), QStringLiteral("--convert-to"), QStringLiteral("rtf"),
                          QStringLiteral("--outdir"), back, docx + QStringLiteral("/含水率试验记录.docx")});
         appcommands::CloseAllDocuments(*app);
         app->OpenDocumentFile(back + QStringLiteral("/含水率试验记录.rtf"));
         return printRecord(QStringLiteral("moisture-back.pdf"));
       }},
      {"the table print with the lab number T\u03018",
       [&] {
         acceptAllSpecimens();
         app->DispatchTableRequest(common::kRecordMoisture);
         CMERODoc* table = app->documents().value(0);
         if (!table) return QString();
         CGridCtrl* grid = table->GetTableView()->grid();
         grid->GetModel()->SetItemText(GridFirstPrintedRow(*grid->GetModel()), 1, QStringLiteral("T\u03018"));
         const QString pdf = home.file(QStringLiteral("table.pdf"));
         return grid->PrintToPdf(pdf) ? pdf : QString();
       }},
  };
  for (const auto& c : cases) {
    for (CMERODoc* d : app->documents()) d->SetModifiedFlag(false);
    appcommands::CloseAllDocuments(*app);
    const QString pdf = c.print();
    ASSERT_FALSE(pdf.isEmpty()) << c.what;
    const int pages = rgPdfPages(pdf);
    ASSERT_GE(pages, 1) << c.what;
    for (int page = 1; page <= pages; ++page) {
      const QString text = rgPageText(pdf, page);
      EXPECT_TRUE(rgDrawn(text).contains(rgDrawn(name))) << c.what << ", page " << page << ": " << text.toStdString();
      EXPECT_LT(rgAccentBeside(pdf, page, home.file(QStringLiteral("page"))), placed + 0.15)
          << c.what << ", page " << page;
    }
  }
}

// The main program renamed a specimen after the moisture record was made:
// 重新生成 of its table, made for every specimen, reads the renamed specimen
// under its new number, and the record made again from the table lacks none
// (it said "没有以下试样的数据:ZK1 - 2"). A table made for chosen specimens
// cannot know the new number: it says its list is out of date, naming the
// specimen.
TEST_F(RecordGeneration, ATableMadeAgainAfterARenameFollowsTheSpecimen) {
  openProject();
  acceptAllSpecimens();
  app->DispatchTableRequest(common::kRecordMoisture);
  ASSERT_EQ(app->documents().size(), 1);
  CMERODoc* table = app->documents().first();
  EXPECT_EQ(ModelSpecimenTexts(table), (QStringList{"ZK1-1", "ZK1-2", "ZK'2-1"}));
  RenameSpecimenElsewhere(home.projectDb(), 1, {QStringLiteral("ZK1"), QStringLiteral("2")}, QStringLiteral("2B"));
  {
    ScriptedBoxes boxes;
    table->GetTableView()->OnRegenerate();
  }
  EXPECT_EQ(ModelSpecimenTexts(table), (QStringList{"ZK1-1", "ZK1-2B", "ZK'2-1"}));
  onNextDialog([](QWidget* w) {
    if (auto* rows = qobject_cast<CRowsPerPageDlg*>(w)) rows->accept();
    else w->close();
  });
  {
    ScriptedBoxes boxes;
    app->DispatchTableRequest(common::kRecordMoisture);
  }
  EXPECT_EQ(app->rtfDocuments().size(), 1);
  // ZK3-1, whose moisture test is not ticked, is the only specimen without rows.
  EXPECT_EQ(app->mainFrame()->statusBar()->currentMessage(),
            QStringLiteral("含水率试验记录中没有以下试样的数据:ZK3 - 1"));

  // As made for the specimens chosen in the output options.
  table->m_bAllSpecimens = false;
  RenameSpecimenElsewhere(home.projectDb(), 1, {QStringLiteral("ZK'2"), QStringLiteral("1")}, QStringLiteral("1A"));
  {
    ScriptedBoxes boxes;
    boxes.expect(QStringLiteral("的试样列表已过时：\n本工程已没有试样 ZK'2-1 (已在主程序中改名或删除)。\n"),
                 IDOK);
    table->GetTableView()->OnRegenerate();
  }
  EXPECT_EQ(ModelSpecimenTexts(table), (QStringList{"ZK1-1", "ZK1-2B"}));
}
