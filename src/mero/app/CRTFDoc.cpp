#include "mero/app/CRTFDoc.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QVector>
#include <algorithm>
#include <QtEndian>
#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "common/FileNames.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/RecordFiles.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/grid/GridPrint.h"
#include "platform/draw/RtfPrint.h"
#include "platform/draw/RtfReader.h"
#include "platform/draw/RtfWriteBack.h"
#include "platform/registry/Registry.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PdfTextLayer.h"
#include "platform/text/FileFailure.h"

namespace {

// a * b / c rounded to the nearest integer (halves away from zero).
int mulDiv(int a, int b, int c) {
  const long long n = static_cast<long long>(a) * b;
  const long long q = (std::llabs(n) * 2 + c) / (2LL * c);
  return static_cast<int>(n < 0 ? -q : q);
}

int roundToTen(int v) {
  const int r = v % 10;
  if (r >= 5) return v - r + 10;
  if (r <= -5) return v - r - 10;
  return v - r;
}

// The project's output folder: the work folder followed by the project number.
QString projectOutputFolder() {
  return g_strWorkDir + (openProject().number.isEmpty()
                             ? QString()
                             : common::SafeFileNamePart(openProject().number) + QLatin1Char('/'));
}

}  // namespace

int TwipsToDialogUnits(int twips) { return roundToTen(mulDiv(twips, 2540, 1440)); }
int DialogUnitsToTwips(int hundredthsMm) { return mulDiv(roundToTen(hundredthsMm), 1440, 2540); }

void ReadRecordPageMargins(int margins[4]) {
  const QByteArray b = registry::binary(QStringLiteral("OvPrint"), QStringLiteral("PageMargin"));
  for (int i = 0; i < 4; ++i)
    margins[i] = b.size() == 16 ? qFromLittleEndian<qint32>(b.constData() + 4 * i) : 566;
}

void WriteRecordPageMargins(const int margins[4]) {
  QByteArray b(16, '\0');
  for (int i = 0; i < 4; ++i) qToLittleEndian<qint32>(margins[i], b.data() + 4 * i);
  registry::setBinary(QStringLiteral("OvPrint"), QStringLiteral("PageMargin"), b);
}

CRTFDoc::CRTFDoc(QObject* parent) : CDocumentBase(parent) {}

bool CRTFDoc::OnNewDocument(const TableRequest& request) {
  m_strTableType = request.typeName;
  m_strSpecimenList = request.selection;
  m_arSpecimens = request.specimens;
  m_nSubType = request.sheetKind;
  m_strDocTitle = request.title;
  m_strTemplatePath = request.templatePath;
  m_nRtfRowsPerPage = request.rowsPerPage;
  m_strProjectNo = openProject().number;
  m_strProjectName = openProject().name;
  m_nProjectId = openProject().id;
  m_strFilePath.clear();
  m_bOpenedFromFile = 0;
  SetTitle(m_strDocTitle);
  return true;
}

bool CRTFDoc::OnOpenDocument(const QString& path) {
  m_bOpenedFromFile = 1;
  m_strFilePath = QFileInfo(path).absoluteFilePath();
  QString name = QFileInfo(path).fileName();
  // The title is the name without its extension (the last four characters after a dot).
  if (name.contains(QLatin1Char('.'))) name.chop(qMin<qsizetype>(4, name.size()));
  m_strDocTitle = name;
  SetTitle(QFileInfo(path).fileName());
  return true;
}

bool CRTFDoc::OnFileSave() {
  if (!m_pView) return false;
  if (m_strFilePath.isEmpty()) m_strFilePath = m_pView->m_strRecordFile;
  if (m_strFilePath.isEmpty()) return false;  // an empty record has nothing to save
  // A record saved as it was made holds no edit of the user: making it
  // again need not ask about it.
  const bool asMade = !m_pView->IsModified() && recordfiles::IsAsMade(m_strFilePath);
  if (!m_pView->SaveTo(m_strFilePath)) return false;
  if (asMade) recordfiles::NoteMade(m_strFilePath);
  return true;
}

namespace {

// The other record window that shows `path`, if any.
CRTFDoc* otherWindowShowing(const CRTFDoc* self, const QString& path) {
  QMdiArea* area = self->frame() ? self->frame()->mdiArea() : nullptr;
  if (!area) return nullptr;
  for (QMdiSubWindow* w : area->subWindowList()) {
    auto* frame = qobject_cast<CChildFrame*>(w);
    auto* doc = frame && !frame->isClosing() ? qobject_cast<CRTFDoc*>(frame->document()) : nullptr;
    if (doc && doc != self && doc->Shows(path)) return doc;
  }
  return nullptr;
}

}  // namespace

bool CRTFDoc::OnFileSaveAs() {
  if (!m_pView) return false;
  const QString proposed = projectOutputFolder() + m_strDocTitle + QStringLiteral(".rtf");
  QDir().mkpath(QFileInfo(proposed).path());
  QString path = ui::getSaveFileName(frame(), QStringLiteral("另存为"), proposed,
                                     QStringLiteral("试验记录成果表 (*.rtf);;所有文件 (*)"));
  if (path.isEmpty()) return false;
  // A name without a suffix is saved as an RTF file. The file dialog asked
  // about the name as typed: an existing file of the real name is replaced
  // only on a yes.
  if (QFileInfo(path).suffix().isEmpty()) {
    path += QStringLiteral(".rtf");
    if (QFileInfo::exists(path) &&
        AfxMessageBox(QStringLiteral("%1 已存在。\n要替换它吗?").arg(QDir::toNativeSeparators(path)),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
      return false;
  }
  // The file keeps one window, so that no other one's Save writes what it
  // shows over what is saved now.
  CRTFDoc* other = Shows(path) ? nullptr : otherWindowShowing(this, path);
  if (other) {
    const bool edited = other->GetRtfView() && other->GetRtfView()->IsModified();
    const QString question =
        QStringLiteral("文件 %1 已在窗口<%2>中打开。\n保存到该文件将关闭那个窗口%3。\n是否继续?")
            .arg(QDir::toNativeSeparators(path), other->GetTitle(),
                 edited ? QStringLiteral(",并放弃其中尚未保存的修改") : QString());
    if (AfxMessageBox(question, MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES) return false;
  }
  if (!m_pView->SaveTo(path)) return false;
  m_strFilePath = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
  if (other && other->frame()) {
    if (other->GetRtfView()) other->GetRtfView()->DropEdits();
    other->frame()->close();
  }
  return true;
}

QString CRTFDoc::ShownFile() const {
  if (!m_strFilePath.isEmpty()) return m_strFilePath;
  return m_pView ? m_pView->m_strRecordFile : QString();
}

bool CRTFDoc::Shows(const QString& path) const { return recordfiles::SameFile(ShownFile(), path); }

bool CRTFDoc::CanCloseFrame() {
  if (!m_pView || !m_pView->IsModified()) return true;
  QString name = m_strFilePath.isEmpty() ? m_pView->m_strRecordFile : m_strFilePath;
  if (name.isEmpty()) name = GetTitle();
  switch (AfxMessageBox(QStringLiteral("是否保存对 %1 的修改?").arg(QDir::toNativeSeparators(name)),
                        MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return false;
    case IDYES: return OnFileSave();
    default: return true;
  }
}

namespace {

// A record's page pictures are drawn at 300 dpi and shown at the screen's.
// Scaled down pixel by pixel, a rule one pixel thin falls out at one row and
// stays at the next, so that a borehole's border seems to sit a specimen
// lower. Each picture shown smaller than it is drawn is scaled once,
// averaging its pixels, to the size it is shown at: every rule stays.
void showPicturesAveraged(QTextDocument* doc, const std::vector<QImage>& images, double pixelRatio) {
  struct Shown {
    int position, length, image;
    QTextImageFormat format;
  };
  QVector<Shown> shown;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid() || !frag.charFormat().isImageFormat()) continue;
      const QTextImageFormat f = frag.charFormat().toImageFormat();
      const QString name = f.name();
      if (!name.startsWith(QLatin1String("rtfimage:"))) continue;
      bool ok = false;
      const int index = name.mid(9).toInt(&ok);
      if (ok && index >= 0 && index < static_cast<int>(images.size()))
        shown.append({frag.position(), frag.length(), index, f});
    }
  }
  for (int k = 0; k < shown.size(); ++k) {
    Shown& s = shown[k];
    const QImage& source = images[static_cast<size_t>(s.image)];
    const QSize size(std::max(1, static_cast<int>(std::lround(s.format.width() * pixelRatio))),
                     std::max(1, static_cast<int>(std::lround(s.format.height() * pixelRatio))));
    if (source.isNull() || s.format.width() <= 0 || s.format.height() <= 0 || size.width() >= source.width()) continue;
    QImage scaled = source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(pixelRatio);
    const QString name = QStringLiteral("rtfimage:%1@%2").arg(s.image).arg(k);
    doc->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(scaled));
    s.format.setName(name);
    QTextCursor c(doc);
    c.setPosition(s.position);
    c.setPosition(s.position + s.length, QTextCursor::KeepAnchor);
    c.setCharFormat(s.format);
  }
}

}  // namespace

void CRTFView::showDocument(const draw::RtfDocument& rtf) {
  auto* doc = new QTextDocument(m_pText);
  // The record is laid out at the screen's size.
  m_shownScale = logicalDpiX() / 1440.0;
  m_bShown = draw::buildTextDocument(rtf, doc, m_shownScale);
  m_shown = rtf;
  showPicturesAveraged(doc, rtf.images, devicePixelRatioF());
  m_pText->setDocument(doc);  // deletes the document shown before, its child
  // A record too long to lay out whole is shown, not edited: saving what
  // is shown would lose the rest.
  m_pText->setReadOnly(!m_bShown);
  doc->setModified(false);
  m_pText->moveCursor(QTextCursor::Start);
}

bool CRTFView::IsModified() const { return m_bShown && m_pText->document()->isModified(); }

void CRTFView::DropEdits() { m_pText->document()->setModified(false); }

void CRTFView::noteKnown(const QString& path) {
  m_strKnownFile = path;
  m_knownDigest = recordfiles::Digest(path);
}

CRTFView::CRTFView(CRTFDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
  ReadRecordPageMargins(m_rcMargin);
  // Shown here (0) or handed to the desktop's application for RTF (1).
  m_bOpenExternally = ProfileInt(QStringLiteral("MERO"), QStringLiteral("RtfOpenExternally"), 0);
  m_pText = new QTextBrowser(this);
  m_pText->setReadOnly(true);  // until a record is shown
  m_pText->setOpenLinks(false);
  m_pText->setUndoRedoEnabled(true);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pText);
}

CRTFView::~CRTFView() { WriteRecordPageMargins(m_rcMargin); }

void CRTFView::OnInitialUpdate() {
  if (m_pDocument->m_bOpenedFromFile) {
    m_strRecordFile = m_pDocument->m_strFilePath;
    noteKnown(m_strRecordFile);
    draw::RtfDocument rtf;
    if (draw::readRtfFile(m_strRecordFile, &rtf)) showDocument(rtf);
  }
}

bool CRTFView::ShowRecord(const QString& path) {
  m_strRecordFile = QFileInfo(path).absoluteFilePath();
  noteKnown(m_strRecordFile);
  if (m_bOpenExternally) {
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(m_strRecordFile))) return true;
    AfxMessageBox(RtfOpenFailureText(m_strRecordFile), MB_ICONEXCLAMATION);
    return true;  // the record is written; only its opening failed, and that was said
  }
  draw::RtfDocument rtf;
  if (!draw::readRtfFile(m_strRecordFile, &rtf)) return false;
  showDocument(rtf);
  return true;
}

bool CRTFView::SaveTo(const QString& path) {
  if (m_strRecordFile.isEmpty()) return false;
  QByteArray bytes;
  if (m_bShown) {
    bytes = draw::rtfFromTextDocument(*m_pText->document(), m_shown, m_shownScale);
  } else {
    // Not shown here (opened with the desktop's program) or shown cut
    // short: the record is the file, copied as it is.
    if (QFileInfo(path).absoluteFilePath() == QFileInfo(m_strRecordFile).absoluteFilePath()) return true;
    QFile in(m_strRecordFile);
    if (!in.open(QIODevice::ReadOnly)) {
      AfxMessageBox(
          QStringLiteral("无法读取记录文件 %1:\n%2").arg(QDir::toNativeSeparators(m_strRecordFile), in.errorString()),
          MB_ICONEXCLAMATION);
      return false;
    }
    bytes = in.readAll();
  }
  // A file made read-only stays as it is, even where this account could
  // write it anyway.
  if (const QString why = recordfiles::WhyNotReplaceable(path); !why.isEmpty()) {
    AfxMessageBox(QStringLiteral("无法保存文件 %1:\n%2").arg(QDir::toNativeSeparators(path), why), MB_ICONEXCLAMATION);
    return false;
  }
  // What the view shows is older than the file when another writer came in
  // between: its text goes over the newer one only when the user says so.
  if (recordfiles::SameFile(path, m_strKnownFile) && QFileInfo(path).isFile() &&
      recordfiles::Digest(path) != m_knownDigest &&
      AfxMessageBox(QStringLiteral("文件 %1 在本窗口显示之后已被改写(例如重新生成了记录,或在其他程序中保存过)。\n"
                                   "要用本窗口中的内容覆盖它吗?")
                        .arg(QDir::toNativeSeparators(path)),
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return false;
  // Written beside the target and put in its place only when whole.
  QSaveFile out(path);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !filefailure::CommitWhole(out)) {
    AfxMessageBox(QStringLiteral("无法保存文件 %1:\n%2")
                      .arg(QDir::toNativeSeparators(path), filefailure::WriteReason(errno, out)),
                  MB_ICONEXCLAMATION);
    return false;
  }
  if (m_bShown) m_pText->document()->setModified(false);
  noteKnown(path);
  return true;
}

namespace {

// Why the record file cannot be printed, before a printer is touched; empty
// when it can.
QString recordUnprintable(const QString& path, draw::RtfDocument* rtf) {
  const QString shown = QDir::toNativeSeparators(path);
  if (path.isEmpty()) return QStringLiteral("记录还没有生成,没有可打印的记录文件!");
  if (!QFileInfo(path).isFile()) return QStringLiteral("找不到记录文件 %1。").arg(shown);
  if (!draw::readRtfFile(path, rtf)) return QStringLiteral("文件 %1 不是RTF格式的记录文件。").arg(shown);
  return QString();
}

}  // namespace

void CRTFView::setupRecordPrinter(QPrinter* printer) const {
  // The printer, paper and orientation of the print set-up; the record's margins.
  const QPrinter* setup = OvCurrentPrinter();
  if (!setup->printerName().isEmpty()) printer->setPrinterName(setup->printerName());
  printer->setPageSize(setup->pageLayout().pageSize());
  printer->setPageOrientation(setup->pageLayout().orientation());
  // A record laid out on a landscape page prints on one.
  draw::RtfDocument rtf;
  if (draw::readRtfFile(m_strRecordFile, &rtf) && rtf.paperTw.width() > rtf.paperTw.height())
    printer->setPageOrientation(QPageLayout::Landscape);
  const QMarginsF mm(TwipsToDialogUnits(m_rcMargin[0]) / 100.0, TwipsToDialogUnits(m_rcMargin[1]) / 100.0,
                     TwipsToDialogUnits(m_rcMargin[2]) / 100.0, TwipsToDialogUnits(m_rcMargin[3]) / 100.0);
  printer->setPageMargins(mm, QPageLayout::Millimeter);
  printer->setDocName(QFileInfo(m_strRecordFile).completeBaseName());
}

bool CRTFView::PrintOn(QPrinter* printer) {
  draw::RtfDocument rtf;
  QString reason = recordUnprintable(m_strRecordFile, &rtf);
  if (reason.isEmpty()) {
    QTextDocument doc;
    draw::buildTextDocument(rtf, &doc);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool painted = draw::paintTextDocument(&doc, printer, &reason);
    QGuiApplication::restoreOverrideCursor();
    if (painted) return true;
  }
  AfxMessageBox(QStringLiteral("打印记录文件 %1 失败:\n%2").arg(QDir::toNativeSeparators(m_strRecordFile), reason),
                MB_ICONEXCLAMATION);
  return false;
}

bool CRTFView::OnFilePrint() {
  // A record that cannot be printed says why before any dialog.
  draw::RtfDocument probe;
  if (const QString reason = recordUnprintable(m_strRecordFile, &probe); !reason.isEmpty()) {
    AfxMessageBox(QStringLiteral("打印记录文件 %1 失败:\n%2").arg(QDir::toNativeSeparators(m_strRecordFile), reason),
                  MB_ICONEXCLAMATION);
    return false;
  }
  QPrinter printer(QPrinter::HighResolution);
  setupRecordPrinter(&printer);
  // "Print to file" offers the record's own folder.
  const QFileInfo record(m_strRecordFile);
  ui::proposePdfFile(&printer,
                     record.absolutePath() + QLatin1Char('/') + record.completeBaseName() + QStringLiteral(".pdf"));
  QPrintDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印"));
  if (dialog.exec() != QDialog::Accepted) return false;
  return PrintOn(&printer);
}

void CRTFView::OnFilePrintPreview() {
  draw::RtfDocument probe;
  if (const QString reason = recordUnprintable(m_strRecordFile, &probe); !reason.isEmpty()) {
    AfxMessageBox(QStringLiteral("打印记录文件 %1 失败:\n%2").arg(QDir::toNativeSeparators(m_strRecordFile), reason),
                  MB_ICONEXCLAMATION);
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  setupRecordPrinter(&printer);
  QPrintPreviewDialog dialog(&printer, this);
  dialog.setWindowTitle(QStringLiteral("打印预览"));
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [this](QPrinter* p) { PrintOn(p); });
  dialog.exec();
}

bool CRTFView::PrintToPdf(const QString& fileName) {
  QPrinter printer(QPrinter::HighResolution);
  setupRecordPrinter(&printer);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(fileName);
  return PrintOn(&printer);
}

void CRTFView::PageSetup() {
  ReadRecordPageMargins(m_rcMargin);
  QPrinter* printer = OvCurrentPrinter();
  // The dialog works in millimetres; hundredths of a millimetre in steps of 10.
  const QMarginsF mm(TwipsToDialogUnits(m_rcMargin[0]) / 100.0, TwipsToDialogUnits(m_rcMargin[1]) / 100.0,
                     TwipsToDialogUnits(m_rcMargin[2]) / 100.0, TwipsToDialogUnits(m_rcMargin[3]) / 100.0);
  printer->setPageMargins(mm, QPageLayout::Millimeter);
  QPageSetupDialog dlg(printer, this);
  if (dlg.exec() != QDialog::Accepted) return;
  const QMarginsF chosen = printer->pageLayout().margins(QPageLayout::Millimeter);
  const double sides[4] = {chosen.left(), chosen.top(), chosen.right(), chosen.bottom()};
  for (int i = 0; i < 4; ++i) m_rcMargin[i] = DialogUnitsToTwips(static_cast<int>(std::lround(sides[i] * 100.0)));
  WriteRecordPageMargins(m_rcMargin);
}

QString RtfOpenFailureText(const QString& path, const QStringList& processors, const QString& registered) {
  const QString file = QDir::toNativeSeparators(path);
  if (processors.isEmpty())
    return QStringLiteral("无法打开记录文件:系统中没有能打开RTF文件(.rtf)的文字处理程序(如LibreOffice Writer)!\n"
                          "记录文件在:\n%1\n安装文字处理程序后可直接打开它!")
        .arg(file);
  if (registered.isEmpty())
    return QStringLiteral("无法打开记录文件:系统中装有文字处理程序(%1),但桌面没有登记打开RTF文件(.rtf)的程序!\n"
                          "记录文件在:\n%2\n请用该程序直接打开它,或在文件管理器中把.rtf文件的打开方式设为该程序!")
        .arg(processors.join(QStringLiteral("、")), file);
  return QStringLiteral(
             "无法打开记录文件:桌面登记的RTF文件(.rtf)打开程序 %1 没有启动!\n记录文件在:\n%2\n可用文字处理程序(%3)直接打开它!")
      .arg(registered, file, processors.join(QStringLiteral("、")));
}

QString RtfOpenFailureText(const QString& path) {
  QStringList processors;
  for (const char* program : {"libreoffice", "soffice", "lowriter", "abiword", "wps"})
    if (!QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
      processors << QString::fromLatin1(program);
  // The desktop's program for the type, as the desktop's own tool says.
  QString registered;
  const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
  if (!xdgMime.isEmpty()) {
    QProcess query;
    query.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("application/rtf")});
    if (query.waitForFinished(-1) && query.exitCode() == 0)
      registered = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
  }
  return RtfOpenFailureText(path, processors, registered);
}

bool CRTFView::CanEditInWord() const { return m_pDocument->m_strTableType != QLatin1String("HuiZongBiao"); }

bool CRTFView::OnEditInWord() {
  const QString title = m_pDocument->GetTitle();
  const QString copy = projectOutputFolder() + title + QStringLiteral("word.rtf");
  QDir().mkpath(QFileInfo(copy).path());
  QFile::remove(copy);
  QFile source(m_strRecordFile);
  if (m_strRecordFile.isEmpty() || !source.copy(copy)) {
    // The guess of an open word processor, then what really stopped the copy.
    const QString why =
        m_strRecordFile.isEmpty() ? QStringLiteral("记录还没有生成,没有记录文件!")
        : !QFileInfo(m_strRecordFile).isFile()
            ? QStringLiteral("找不到记录文件 %1。").arg(QDir::toNativeSeparators(m_strRecordFile))
            : QStringLiteral("无法写入文件 %1:%2").arg(QDir::toNativeSeparators(copy), source.errorString());
    AfxMessageBox(QStringLiteral("可能Word已经打开  【%1word.rtf】 这个文件\n请关闭Word中的该文件后再试!").arg(title) +
                  QLatin1Char('\n') + why);
    return false;
  }
  if (!QDesktopServices::openUrl(QUrl::fromLocalFile(copy))) {
    AfxMessageBox(RtfOpenFailureText(copy), MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}
