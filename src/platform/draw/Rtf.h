#pragma once
// The RTF writer of the test records (results program): one object per
// record file, opened, filled with text, tables and page pictures, closed.
// What it writes opens in word processors and in our own reader
// (RtfReader.h), which prints it (OvPrintRtf, RtfPrint.h).
//
// The document: A4 portrait with 10 mm margins unless SetPaper says
// otherwise; code page 936 declared, every character above ASCII written as
// a \uN? escape, so any reader shows the Chinese text; one font, 宋体 with
// Noto Serif CJK SC as its alternative. Sizes are half-points (SetCurZiGao
// 24 = 12 pt). Text goes into paragraphs, "\n" ends one. Tables are real
// RTF table rows; a "character cell" of their extent is 2.25 mm, the body
// character width the record layouts are computed with. Pictures are
// embedded in the file: Windows metafiles (Wmf.h) as \wmetafile8, whose
// lines and texts word processors keep as vectors and text, PNG and JPEG
// files as they are. Page breaks are written when
// something follows them: a record never ends with an empty page.

#include <QByteArray>
#include <QMargins>
#include <QSize>
#include <QString>
#include <vector>

#include "platform/draw/PrintfFormat.h"

class CEasyTableWnd;

class CRTF {
 public:
  // Width of one character cell of InsertTable's extent, in twips (2.25 mm).
  static constexpr double kCellTwips = 2.25 * 1440.0 / 25.4;
  // Default paper (A4) and margins (10 mm, 566 twips), in twips.
  static constexpr int kA4WidthTwips = 11906;
  static constexpr int kA4HeightTwips = 16838;
  static constexpr int kDefaultMarginTwips = 566;

  CRTF();
  // A file left open is completed (as Close does), so it is never left
  // without its closing brace.
  ~CRTF();
  CRTF(const CRTF&) = delete;
  CRTF& operator=(const CRTF&) = delete;

  // Starts a document for the file at the full path (created when missing);
  // false when the file cannot be created. The content is kept in memory
  // and written by Close, which replaces an earlier file in one step.
  bool Open(const QString& path);
  // Completes the document and writes it; false when it cannot be written
  // (or nothing is open).
  bool Close();
  // The system's reason why the last Open or Close failed.
  QString ErrorString() const { return m_strError; }
  bool IsOpen() const { return m_bOpen; }
  QString GetPath() const { return m_strPath; }

  // Paper size and margins in twips, for the whole document; any time
  // before Close. Landscape when wider than high.
  void SetPaper(const QSize& paperTwips, const QMargins& marginsTwips);

  // Settings of the text that follows: height in half-points (24 = 12 pt;
  // values outside 2..3276 are refused), bold and underline (0 or 1).
  void SetCurZiGao(int halfPoints);
  void SetCurBold(int on);
  void SetCurUnderLine(int on);
  int GetCurZiGao() const { return m_env.halfPoints; }
  int GetCurBold() const { return m_env.bold ? 1 : 0; }
  int GetCurUnderLine() const { return m_env.underline ? 1 : 0; }
  // Saves / restores the three text settings; a Pop without a Push keeps them.
  void Push_ENV();
  void Pop_ENV();

  // Appends text formatted like printf (PrintfFormat.h): "\n" ends the
  // line (paragraph), "%\n" is a plain line feed. False when not open.
  template <typename... Args>
  bool InsertText(const QString& format, const Args&... args) {
    return InsertString(draw::formatPrintf(format, args...));
  }
  // The same with a finished text.
  bool InsertString(const QString& text);

  // Embeds the picture of `file` at the current position, cx × cy in
  // 0.01 mm (a size that is not positive or not finite takes the picture's
  // own size: a metafile's placeable header, else its window extent read as
  // twips). Windows metafiles go in without a placeable header, PNG and JPEG
  // files as they are, any other picture Qt reads is converted to PNG. 1 on
  // success, 0 (nothing written) when the file is missing or no picture (a
  // metafile whose records run past its end), or nothing is open.
  int InsertMeta(const QString& file, float cx, float cy);

  // Embeds a filled table spanning the character cells `left` to `right`
  // of the line (cells of kCellTwips; the table's column positions are
  // spread over that extent in proportion; right <= left takes the table's
  // own width, its last position / 8 cells). A column too narrow for one of
  // its texts is widened to hold it on one line, even where a word processor
  // sets Latin text in a wider font than 宋体: the table then grows to the
  // right, moving left (not past the margin) so as to stay within the
  // printable width. A table that cannot fit so is never wider than the
  // printable width: its columns shrink and its text is set smaller (down to
  // 6 pt), and past that its texts wrap. Begins on a new line.
  // `linesBefore` / `linesAfter`: empty lines around the table;
  // `ruleValues` 1: value cells (m_nValueFlag) get their rule. The records
  // always pass 0, 0, 1. 1 on success, 0 for an empty table or when not open.
  int InsertTable(const CEasyTableWnd& table, int left, int right, int linesBefore = 0, int linesAfter = 0,
                  int ruleValues = 1);

  // A page break: what is written next starts a new page (two breaks in a
  // row leave an empty page between).
  void StartNewPage();

  // The document as Close would write it now (for checks).
  QByteArray GetRtf() const;

 private:
  struct Env {
    int halfPoints = 24;
    bool bold = false;
    bool underline = false;
  };

  void beginContent();  // pending page breaks go out before new content
  void openParagraph();
  void endParagraph();
  void writeRun(const QString& text, const Env& env);
  int insertMetafile(const QByteArray& file, float cx, float cy);
  // A {\pict} group: its kind and size words, the goal size in twips, the data in hex.
  void writePicture(const QByteArray& kind, qint64 goalW, qint64 goalH, const QByteArray& data);
  QByteArray header() const;

  bool m_bOpen = false;
  QString m_strPath;
  QString m_strError;
  QSize m_paper{kA4WidthTwips, kA4HeightTwips};
  QMargins m_margins{kDefaultMarginTwips, kDefaultMarginTwips, kDefaultMarginTwips, kDefaultMarginTwips};
  Env m_env;
  std::vector<Env> m_envStack;
  QByteArray m_body;
  bool m_bParaOpen = false;
  int m_nPendingBreaks = 0;  // page breaks not yet written
};

namespace draw {
// Text escaped for RTF: \ { } escaped, tab as \tab, every character above
// ASCII as \uN? (signed 16-bit N, one fallback "?"), other control
// characters dropped.
QByteArray rtfEscape(const QString& text);
}  // namespace draw
