#include "mero/app/CRTFDoc.h"

#include <QByteArray>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>
#include <QtEndian>
#include <cmath>
#include <cstdlib>

#include "common/FileNames.h"
#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/MeroGlobals.h"
#include "platform/draw/RtfPrint.h"
#include "platform/draw/RtfReader.h"
#include "platform/registry/Registry.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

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
  return g_strWorkDir + (g_strProjectNo.isEmpty() ? QString() : common::SafeFileNamePart(g_strProjectNo) + QLatin1Char('/'));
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

bool CRTFDoc::OnNewDocument() {
  const CMEROApp& app = theMeroApp();
  m_strTableType = app.m_strReqTypeName;
  m_strSpecimenList = app.m_strReqSelection;
  m_arSpecimens = app.m_arReqSpecimens;
  m_nSubType = app.m_nReqSheetKind;
  m_strDocTitle = app.m_strReqTitle;
  m_strTemplatePath = app.m_strReqTemplatePath;
  m_nRtfRowsPerPage = app.m_nReqRowsPerPage;
  m_strProjectNo = g_strProjectNo;
  m_strProjectName = g_strProjectName;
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
  return m_pView->SaveTo(m_strFilePath);
}

bool CRTFDoc::OnFileSaveAs() {
  if (!m_pView) return false;
  const QString proposed = projectOutputFolder() + m_strDocTitle + QStringLiteral(".rtf");
  QDir().mkpath(QFileInfo(proposed).path());
  const QString path = ui::getSaveFileName(frame(), QStringLiteral("另存为"), proposed,
                                           QStringLiteral("试验记录成果表 (*.rtf);;所有文件 (*)"));
  if (path.isEmpty()) return false;
  if (!m_pView->SaveTo(path)) return false;
  m_strFilePath = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
  return true;
}

void CRTFView::showDocument(const draw::RtfDocument& rtf) {
  auto* doc = new QTextDocument(m_pText);
  // The record is laid out at the screen's size.
  draw::buildTextDocument(rtf, doc, logicalDpiX() / 1440.0);
  m_pText->setDocument(doc);
  m_pText->moveCursor(QTextCursor::Start);
}

CRTFView::CRTFView(CRTFDoc* doc, QWidget* parent) : QWidget(parent), m_pDocument(doc) {
  ReadRecordPageMargins(m_rcMargin);
  // Shown here (0) or handed to the desktop's application for RTF (1).
  m_bOpenExternally = ProfileInt(QStringLiteral("MERO"), QStringLiteral("RtfOpenExternally"), 0);
  m_pText = new QTextBrowser(this);
  m_pText->setReadOnly(true);
  m_pText->setOpenLinks(false);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_pText);
}

CRTFView::~CRTFView() { WriteRecordPageMargins(m_rcMargin); }

void CRTFView::OnInitialUpdate() {
  if (m_pDocument->m_bOpenedFromFile) {
    m_strRecordFile = m_pDocument->m_strFilePath;
    draw::RtfDocument rtf;
    if (draw::readRtfFile(m_strRecordFile, &rtf)) showDocument(rtf);
  }
}

bool CRTFView::ShowRecord(const QString& path) {
  m_strRecordFile = QFileInfo(path).absoluteFilePath();
  if (m_bOpenExternally) return QDesktopServices::openUrl(QUrl::fromLocalFile(m_strRecordFile));
  draw::RtfDocument rtf;
  if (!draw::readRtfFile(m_strRecordFile, &rtf)) return false;
  showDocument(rtf);
  return true;
}

bool CRTFView::SaveTo(const QString& path) const {
  if (m_strRecordFile.isEmpty()) return false;
  if (QFileInfo(path).absoluteFilePath() == QFileInfo(m_strRecordFile).absoluteFilePath()) return true;
  QFile in(m_strRecordFile);
  if (!in.open(QIODevice::ReadOnly)) return false;
  const QByteArray bytes = in.readAll();
  QFile out(path);
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) {
    AfxMessageBox(QStringLiteral("无法保存文件 %1:\n%2").arg(QDir::toNativeSeparators(path), out.errorString()),
                  MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

bool CRTFView::OnFilePrint() { return OvPrintRtf(this, m_strRecordFile); }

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

bool CRTFView::CanEditInWord() const { return m_pDocument->m_strTableType != QLatin1String("HuiZongBiao"); }

bool CRTFView::OnEditInWord() {
  const QString title = m_pDocument->GetTitle();
  const QString copy = projectOutputFolder() + title + QStringLiteral("word.rtf");
  QDir().mkpath(QFileInfo(copy).path());
  QFile::remove(copy);
  if (m_strRecordFile.isEmpty() || !QFile::copy(m_strRecordFile, copy)) {
    AfxMessageBox(QStringLiteral("可能Word已经打开  【%1word.rtf】 这个文件\n请关闭Word中的该文件后再试!").arg(title));
    return false;
  }
  QDesktopServices::openUrl(QUrl::fromLocalFile(copy));
  return true;
}
