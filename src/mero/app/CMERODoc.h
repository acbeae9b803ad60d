#pragma once
// The document of every table window: a template (type 10000, saved as
// .gtm) or a generated table (type 10100, saved as .grd). It carries the
// table request it was made from, saves and loads its file through its view, asks
// before a changed table is closed, and owns the page-setup command.

#include <QObject>
#include <QString>

#include "mero/app/CDocumentBase.h"
#include "mero/core/TableRequest.h"

class CMEROView;
class CChildFrame;

class CMERODoc : public CDocumentBase {
  Q_OBJECT
 public:
  explicit CMERODoc(QObject* parent = nullptr);
  ~CMERODoc() override;

  QString m_strLoadPath;
  bool m_bLoadPending = false;
  QString m_strTypeName;
  QString m_strTitle;
  QString m_strSelection;
  SpecimenList m_arSpecimens;  // the chosen specimens, as the readers bind them
  bool m_bAllSpecimens = false;  // made for every specimen: the list follows the project's
  int m_nDocType = 0;
  int m_nSheetKind = 0;
  QString m_strTemplatePath;
  QString m_strProjectNo;
  QString m_strProjectName;

  // Copies the request it is made from and the current project.
  bool OnNewDocument(const TableRequest& request);
  // Checks the magic ("<%s>\n不是一个有效的表格文件!" otherwise) and records the
  // path; the view reads the file once its grid exists.
  bool OnOpenDocument(const QString& path);

  // Whether the document shows another project than the one open now: by
  // the project's id when the document was made here, else (a file opened
  // from disk) by the project number it carries, case-insensitively; a file
  // without a number belongs to no other project.
  bool IsOfOtherProject() const;
  // The number and name of the project whose rows the table shows: the
  // document's own, else (a file that carries none) the open project's.
  // Its files are proposed in that project's folders.
  int TableProjectId() const;
  QString TableProjectNo() const;
  QString TableProjectName() const;

  CMEROView* GetTableView() const { return m_pView; }
  void SetView(CMEROView* view) { m_pView = view; }

  bool IsModified() const { return m_bModified; }
  void SetModifiedFlag(bool modified = true);
  // The file the document was opened from or last saved to (empty for new ones).
  QString GetPathName() const { return m_strPathName; }
  void SetPathName(const QString& path);

  // Save and save as: always ask for a name (one without an extension gets
  // .gtm or .grd). True once a name was chosen and the file written; false when the dialog was cancelled or the file
  // could not be written (reported).
  bool OnFileSave();
  bool SaveTemplate();
  bool SaveTable();
  // Writes the file; false (reported) when it cannot be written.
  bool DoSave(const QString& path);
  // Asks "是否保存对…的修改?" (Yes/No/Cancel) when modified.
  bool CanCloseFrame() override;
  // Page setup: the print options sheet; on OK every option is written to
  // the profile and takes effect for all documents at once.
  bool EditPrintOptions();

 signals:
  void modifiedChanged(bool modified);

 private:
  bool saveWithDialog(const QString& folder, const QString& filter, const QString& extension);

  CMEROView* m_pView = nullptr;
  bool m_bModified = false;
  QString m_strPathName;
};
