#pragma once
// An RTF test record in its own window: the record file a record writer
// produced, or an .rtf file the user opened, shown for editing. Save and
// Save As write the text as shown (edits included) as RTF, the record's
// pictures byte for byte as the file held them; print prints the record
// file on disk. It keeps the page margins of that printing and hands the
// record to the desktop's word processor.

#include <QString>
#include <QStringList>
#include <QWidget>

#include "mero/app/CDocumentBase.h"
#include "mero/core/TableRequest.h"
#include "platform/draw/RtfReader.h"

class QPrinter;
class QTextBrowser;
class CRTFView;
class CMEROView;

// Why the desktop did not open the RTF file `path`, naming what is missing:
// no word processor installed (`processors` empty), or one installed but no
// program registered on the desktop to open .rtf files (`registered`
// empty), or the registered program that did not start; and where the file
// is, to open by hand.
QString RtfOpenFailureText(const QString& path, const QStringList& processors, const QString& registered);
// The same for this computer: the word processors found on the search path
// and the desktop's program for RTF files (xdg-mime), as far as known.
QString RtfOpenFailureText(const QString& path);

class CRTFDoc : public CDocumentBase {
  Q_OBJECT
 public:
  explicit CRTFDoc(QObject* parent = nullptr);

  QString m_strFilePath;
  int m_bOpenedFromFile = 0;
  QString m_strTableType;
  QString m_strDocTitle;
  QString m_strSpecimenList;
  SpecimenList m_arSpecimens;
  int m_nSubType = 0;
  QString m_strTemplatePath;
  QString m_strProjectNo;
  QString m_strProjectName;
  int m_nRtfRowsPerPage = 26;

  // Copies the request it is made from; the title names the record file.
  bool OnNewDocument(const TableRequest& request);
  // Records the path (the view shows the file); the title is the file name
  // without its extension.
  bool OnOpenDocument(const QString& path);
  // Save: the record as shown, to the document's file (the record file
  // when it has none). Save as: asks, starting in the project's output
  // folder; a name without a suffix gets ".rtf", and an existing file of
  // that name is replaced only on a yes. A file another record window
  // shows keeps one window: saving onto it asks, and on a yes that window
  // goes, its unsaved edits with it.
  bool OnFileSave();
  bool OnFileSaveAs();
  // A record edited in the view asks before its window closes.
  bool CanCloseFrame() override;

  // The file the window shows: the one it was opened from or last saved
  // to, else the record file written into it; empty while it shows none.
  QString ShownFile() const;
  // Whether `path` names the file the window shows: the file itself,
  // however its path is spelt (see recordfiles::SameFile).
  bool Shows(const QString& path) const;

  CRTFView* GetRtfView() const { return m_pView; }
  void SetView(CRTFView* view) { m_pView = view; }

 private:
  CRTFView* m_pView = nullptr;
};

class CRTFView : public QWidget {
  Q_OBJECT
 public:
  explicit CRTFView(CRTFDoc* doc, QWidget* parent = nullptr);
  ~CRTFView() override;  // stores the page margins

  CRTFDoc* GetDocument() const { return m_pDocument; }
  QTextBrowser* textView() const { return m_pText; }

  void OnInitialUpdate();
  // Shows a record file the way the setting says: in this view (0) or with
  // the desktop's application for RTF files (1). False when it cannot be read.
  bool ShowRecord(const QString& path);
  // Writes the record of a grid table: its page pictures under title blocks,
  // to "<output folder>/<project number>/<title>.rtf", then shows it. False
  // (the previous record kept) when it cannot be written.
  bool GenerateRecordRtf(CMEROView* gridView);
  // The direct-shear record: per chosen specimen a page with its header
  // table and the picture of its rows of the grid.
  bool GenerateDirectShearRtf(const SpecimenList& specimens, CMEROView* gridView);
  // The unconfined-compression record, paged by the grid's pages of each
  // specimen (rows per page of code 17).
  bool GenerateUnconfinedRtf(const SpecimenList& specimens, CMEROView* gridView);
  // The particle-size record: per specimen a block per method it has rows of.
  bool GenerateParticleSizeRtf(const SpecimenList& specimens, CMEROView* sieve, CMEROView* hydrometer,
                               CMEROView* pipette);
  // The consolidation record: per specimen its header table, the moisture
  // and density pictures side by side and the load steps below.
  bool GenerateConsolidationRtf(const SpecimenList& specimens, CMEROView* moisture, CMEROView* density,
                                CMEROView* steps);
  // Writes the record as shown, edits included, to `path` as RTF (a copy
  // of the record file when the view does not show it, or shows it cut
  // short); reported with the reason when it cannot be written, the file
  // there then as it was. A file made read-only is not replaced. The file
  // the view shows, changed on the disk since the view read or wrote it
  // (made again, or saved by another program), is written over only when
  // the user says so.
  bool SaveTo(const QString& path);
  // Whether the shown record holds edits not yet saved.
  bool IsModified() const;
  // Gives up the edits not yet saved (the window is about to go).
  void DropEdits();
  // Print and print preview print the record file on disk, as the tables
  // print: the print dialog (with printing to a PDF file) or the preview,
  // on the paper of the print set-up within the record's margins. A record
  // that cannot be printed is reported with the reason.
  bool OnFilePrint();
  void OnFilePrintPreview();
  // The record to a PDF file.
  bool PrintToPdf(const QString& fileName);
  // Paints the record on the printer; false (reported, with the reason) when
  // the file cannot be read or the printer cannot be painted on.
  bool PrintOn(QPrinter* printer);
  // Page setup of record printing (margins, printer).
  void PageSetup();
  // "在Word中编辑打印": a copy "<title>word.rtf" in the project's output
  // folder, opened with the desktop's application.
  bool OnEditInWord();
  bool CanEditInWord() const;

  QString m_strRecordFile;
  int m_rcMargin[4] = {566, 566, 566, 566};  // left, top, right, bottom, twips
  int m_bOpenExternally = 0;

 private:
  void showDocument(const draw::RtfDocument& rtf);
  void setupRecordPrinter(QPrinter* printer) const;

  CRTFDoc* m_pDocument;
  QTextBrowser* m_pText = nullptr;
  // The record as read for the view (its pictures' bytes, fonts, paper)
  // and the scale it was laid out at; m_bShown when the view holds all of it.
  draw::RtfDocument m_shown;
  double m_shownScale = 1.0;
  bool m_bShown = false;
  // The file the view last read or wrote and the digest of what it held
  // then: a Save onto it notices another writer since.
  void noteKnown(const QString& path);
  QString m_strKnownFile;
  QByteArray m_knownDigest;
};

// The stored margins of record printing ("OvPrint"/"PageMargin", 16 bytes:
// left, top, right, bottom in twips); 566 each when missing or not 16 bytes.
void ReadRecordPageMargins(int margins[4]);
void WriteRecordPageMargins(const int margins[4]);
// Twips to hundredths of a millimetre and back, each result rounded to a
// multiple of 10 (halves away from zero), as the page-setup dialog shows them.
int TwipsToDialogUnits(int twips);
int DialogUnitsToTwips(int hundredthsMm);
