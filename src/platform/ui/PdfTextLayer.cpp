#include "platform/ui/PdfTextLayer.h"

#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPrinter>
#include <QRawFont>
#include <QSaveFile>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/text/FileFailure.h"

namespace ui {

namespace {

constexpr uint kRadicalsFirst = 0x2E80;
constexpr uint kRadicalsLast = 0x2FDF;

// Radical → ideograph of the same glyph: the compatibility form of the
// Kangxi radicals, else the lowest unified ideograph drawn with the
// radical's glyph in the faces the programs print with.
const QHash<uint, uint>& radicalIdeographs() {
  static const QHash<uint, uint> map = [] {
    QHash<uint, uint> m;
    for (uint r = kRadicalsFirst; r <= kRadicalsLast; ++r) {
      const QString n = QString(QChar(char16_t(r))).normalized(QString::NormalizationForm_KC);
      if (n.size() == 1 && n.at(0).unicode() >= 0x3400) m.insert(r, n.at(0).unicode());
    }
    QString unified;
    for (uint u = 0x4E00; u <= 0x9FFF; ++u) unified += QChar(char16_t(u));
    for (const char* family : {"Noto Serif CJK SC", "Noto Sans CJK SC"}) {
      QFont f(QString::fromLatin1(family));
      f.setPixelSize(16);
      const QRawFont raw = QRawFont::fromFont(f);
      if (!raw.isValid()) continue;
      const QList<quint32> glyphs = raw.glyphIndexesForString(unified);
      QHash<quint32, uint> byGlyph;
      for (qsizetype i = glyphs.size() - 1; i >= 0; --i)
        if (glyphs[i] != 0) byGlyph.insert(glyphs[i], 0x4E00 + static_cast<uint>(i));
      for (uint r = kRadicalsFirst; r <= kRadicalsLast; ++r) {
        if (m.contains(r)) continue;
        const QList<quint32> g = raw.glyphIndexesForString(QString(QChar(char16_t(r))));
        if (!g.isEmpty() && g[0] != 0 && byGlyph.contains(g[0])) m.insert(r, byGlyph.value(g[0]));
      }
    }
    m.insert(0x0009, 0x0020);
    // One glyph shows the wave dash 〜 and the full-width tilde ～ of the
    // ranges the programs write ("60～20(mm)"): it reads as the tilde.
    m.insert(0x301C, 0xFF5E);
    return m;
  }();
  return map;
}

QByteArray pdfHex4(uint v) { return QByteArray::number(v, 16).toUpper().rightJustified(4, '0'); }

// The hex tokens "<XXXX>" of one line of a cmap, with their offsets.
struct CmapToken {
  qsizetype at;  // offset of the first hex digit
  uint value;
};

QList<CmapToken> cmapTokens(const QByteArray& data, qsizetype from, qsizetype to) {
  QList<CmapToken> out;
  for (qsizetype i = from; i + 6 <= to; ++i) {
    if (data[i] != '<' || data[i + 5] != '>') continue;
    bool ok = false;
    const uint v = data.mid(i + 1, 4).toUInt(&ok, 16);
    if (ok) out.append({i + 1, v});
    i += 5;
  }
  return out;
}

}  // namespace

bool repairPdfTextLayer(const QString& path, QString* failure) {
  const auto refused = [&](int systemError, filefailure::Access access) {
    if (failure) *failure = filefailure::Describe(path, systemError, access);
    return false;
  };
  QFile file(path);
  errno = 0;
  if (!file.open(QIODevice::ReadOnly)) return refused(errno, filefailure::Access::Read);
  QByteArray data = file.readAll();
  const int readError = errno;
  if (file.error() != QFileDevice::NoError) return refused(readError, filefailure::Access::Read);
  file.close();
  const QHash<uint, uint>& map = radicalIdeographs();
  bool changed = false;
  const auto mend = [&](const CmapToken& t) {
    const auto it = map.constFind(t.value);
    if (it == map.constEnd()) return;
    data.replace(t.at, 4, pdfHex4(it.value()));  // same length: offsets stay
    changed = true;
  };
  for (qsizetype from = data.indexOf("begincmap"); from >= 0; from = data.indexOf("begincmap", from + 1)) {
    const qsizetype end = data.indexOf("endcmap", from);
    if (end < 0) break;
    bool inRange = false, inChar = false;
    for (qsizetype line = from; line < end;) {
      qsizetype next = data.indexOf('\n', line);
      if (next < 0 || next > end) next = end;
      const QByteArray text = data.mid(line, next - line).trimmed();
      if (text.endsWith("beginbfrange")) inRange = true;
      else if (text.startsWith("endbfrange")) inRange = false;
      else if (text.endsWith("beginbfchar")) inChar = true;
      else if (text.startsWith("endbfchar")) inChar = false;
      else if (inChar) {
        // <glyph> <target>
        const QList<CmapToken> t = cmapTokens(data, line, next);
        if (t.size() == 2) mend(t[1]);
      } else if (inRange) {
        // <first> <last> <target> or <first> <last> [<target> ...]
        const qsizetype inLine = QByteArrayView(data).sliced(line, next - line).indexOf('[');
        const qsizetype bracket = inLine < 0 ? -1 : line + inLine;
        const QList<CmapToken> t = cmapTokens(data, line, next);
        if (bracket >= 0) {
          for (const CmapToken& k : t)
            if (k.at > bracket) mend(k);
        } else if (t.size() == 3 && t[0].value == t[1].value) {
          mend(t[2]);
        }
      }
      line = next + 1;
    }
    from = end;
  }
  if (!changed) return true;
  // Never rewritten in place: a write that stops half way would leave a
  // cut file, or none, where a whole PDF was.
  QSaveFile out(path);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly)) return refused(errno, filefailure::Access::Write);
  errno = 0;
  if (out.write(data) != data.size() || !filefailure::CommitWhole(out))
    return refused(errno, filefailure::Access::Write);
  return true;
}

bool isCompletePdf(const QString& fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly) || f.isSequential()) return false;
  const qint64 tail = std::min<qint64>(f.size(), 64);
  return tail > 0 && f.seek(f.size() - tail) && f.read(tail).contains("%%EOF");
}

namespace {

// Why the PDF at `probe` could not be written, naming `shown` (the file the
// user asked for, when the job wrote beside it).
QString pdfFailureAt(const QString& probe, const QString& shown) {
  const QString path = probe;
  const bool existed = QFileInfo::exists(path);
  QFile f(path);
  errno = 0;
  if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return filefailure::Describe(shown, errno);
  // One byte more meets what stopped the writer (a full disk, a file larger
  // than the system allows); it is taken back at once.
  const qint64 size = f.size();
  errno = 0;
  const bool wrote = f.write("\n", 1) == 1 && f.flush();
  const int writeError = errno;
  f.resize(size);
  f.close();
  if (!existed) QFile::remove(path);
  if (!wrote) return filefailure::Describe(shown, writeError);
  return QStringLiteral("无法写入文件 %1：写入时出错,文件没有写完").arg(QDir::toNativeSeparators(shown));
}

}  // namespace

QString pdfFileFailure(const QString& path) { return pdfFailureAt(path, path); }

QString printerFailure(const QPrinter& printer) {
  if (printer.outputFormat() == QPrinter::PdfFormat) return pdfFileFailure(printer.outputFileName());
  if (printer.printerName().isEmpty()) return QStringLiteral("没有可用的打印机。可在打印对话框中选择打印到文件(PDF)。");
  return QStringLiteral("打印机 %1 不能使用。").arg(printer.printerName());
}

void plainGlyphs(QFont* font) {
  font->setStyleStrategy(QFont::StyleStrategy(font->styleStrategy() | QFont::PreferNoShaping));
}

void proposePdfFile(QPrinter* printer, const QString& pdfPath) {
  if (!printer || pdfPath.isEmpty() || !printer->outputFileName().isEmpty()) return;
  const QString name = printer->printerName();
  // A .pdf name switches the printer to PDF output; the dialog would then
  // open on "print to file". The real printer, when there is one, comes back
  // with the name kept for the file choice.
  printer->setOutputFileName(pdfPath);
  printer->setOutputFormat(QPrinter::NativeFormat);
  if (!name.isEmpty()) printer->setPrinterName(name);
}

bool repairPrintedPdf(const QPrinter& printer, QString* failure) {
  if (printer.outputFormat() != QPrinter::PdfFormat || printer.outputFileName().isEmpty()) return true;
  if (!isCompletePdf(printer.outputFileName())) {
    if (failure) *failure = pdfFileFailure(printer.outputFileName());
    return false;
  }
  return repairPdfTextLayer(printer.outputFileName(), failure);
}

PdfFileBeside::PdfFileBeside(const QString& target) : m_target(target) { makeScratch(); }

PdfFileBeside::PdfFileBeside(QPrinter* printer) : m_printer(printer) {
  if (!printer || printer->outputFormat() != QPrinter::PdfFormat || printer->outputFileName().isEmpty()) return;
  m_target = printer->outputFileName();
  makeScratch();
  if (m_scratch.isEmpty()) return;
  printer->setOutputFileName(m_scratch);
  if (printer->outputFormat() != QPrinter::PdfFormat) printer->setOutputFormat(QPrinter::PdfFormat);
}

PdfFileBeside::~PdfFileBeside() {
  if (!m_scratch.isEmpty() && !m_done) QFile::remove(m_scratch);
  if (m_printer && !m_scratch.isEmpty()) {
    m_printer->setOutputFileName(m_target);
    if (m_printer->outputFormat() != QPrinter::PdfFormat) m_printer->setOutputFormat(QPrinter::PdfFormat);
  }
}

void PdfFileBeside::makeScratch() {
  if (m_target.isEmpty()) return;
  QFileInfo target(m_target);
  // A link is followed: the file it points at is replaced, the link stays.
  if (target.isSymLink()) target = QFileInfo(target.symLinkTarget());
  // A device or pipe (/dev/full, /dev/null) is written in place: nothing
  // may ever be renamed over it.
  if (target.exists() && !target.isFile()) return;
  m_final = target.absoluteFilePath();
  QTemporaryFile scratch(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
  scratch.setAutoRemove(false);
  errno = 0;
  if (!scratch.open()) {
    m_scratchError = errno ? errno : EACCES;
    return;
  }
  m_scratch = scratch.fileName();
}

QString PdfFileBeside::failure() const {
  if (m_scratchError) return filefailure::Describe(m_target, m_scratchError);
  if (!m_scratch.isEmpty()) return pdfFailureAt(m_scratch, m_target);
  return m_printer ? printerFailure(*m_printer) : pdfFileFailure(m_target);
}

bool PdfFileBeside::finish(QString* failure) {
  const auto failed = [&](const QString& why) {
    if (failure) *failure = why;
    return false;
  };
  if (m_scratchError) return failed(this->failure());
  // Written in place (a device), or a printer that writes no file.
  if (m_scratch.isEmpty()) {
    if (m_printer) return repairPrintedPdf(*m_printer, failure);
    if (!isCompletePdf(m_target)) return failed(pdfFileFailure(m_target));
    return repairPdfTextLayer(m_target, failure);
  }
  if (!isCompletePdf(m_scratch)) return failed(pdfFailureAt(m_scratch, m_target));
  QString why;
  if (!repairPdfTextLayer(m_scratch, &why))
    return failed(why.replace(QDir::toNativeSeparators(m_scratch), QDir::toNativeSeparators(m_target)));
  {
    QFile written(m_scratch);
    errno = 0;
    if (!written.open(QIODevice::ReadOnly) || !filefailure::SyncToDisk(written.handle()))
      return failed(filefailure::Describe(m_target, errno));
  }
  // The new file takes the old one's permissions, or the usual ones (the
  // scratch file was made for its owner alone).
  const bool existed = QFileInfo::exists(m_final);
  QFile::setPermissions(m_scratch, existed ? QFile::permissions(m_final)
                                           : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
  if (!filefailure::PutInPlace(m_scratch, m_final)) {
    const int refused = errno;
    // A folder that could not be synced already holds the new file.
    m_done = !QFileInfo::exists(m_scratch);
    return failed(filefailure::Describe(m_target, refused));
  }
  m_done = true;
  return true;
}

}  // namespace ui
