#include "mero/app/CMERODoc.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>

#include "mero/app/CChildFrame.h"
#include "mero/app/CMEROApp.h"
#include "mero/app/CMEROView.h"
#include "mero/app/CSheetPrint.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/core/TableFile.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "platform/text/FileFailure.h"

namespace {
const QString kNotATable = QStringLiteral("<%1>\n不是一个有效的表格文件!");
const QString kTemplateFilter = QStringLiteral("表格模板文件 (*.gtm);;所有文件 (*)");
const QString kTableFilter = QStringLiteral("成果表格文件 (*.grd);;所有文件 (*)");
}  // namespace

CMERODoc::CMERODoc(QObject* parent) : CDocumentBase(parent) {
  // Every new document reads the header and footer items afresh.
  const QStringList defaults = GridPrintOptions::DefaultItems();
  for (int i = 0; i < defaults.size() && i < g_PrintOptions.items.size(); ++i)
    g_PrintOptions.items[i] = ProfileString(QStringLiteral("MERO"), QStringLiteral("PrintHF%1").arg(i), defaults.at(i));
}

CMERODoc::~CMERODoc() = default;

bool CMERODoc::OnNewDocument(const TableRequest& request) {
  m_nDocType = request.docType;
  m_strTypeName = request.typeName;
  m_strSelection = request.selection;
  m_arSpecimens = request.specimens;
  m_bAllSpecimens = request.allSpecimens;
  m_nSheetKind = request.sheetKind;
  m_strTitle = request.title;
  m_strTemplatePath = request.templatePath;
  m_strProjectNo = openProject().number;
  m_strProjectName = openProject().name;
  m_nProjectId = openProject().id;
  SetTitle(m_strTitle);
  return true;
}

bool CMERODoc::OnOpenDocument(const QString& path) {
  QFile f(path);
  // A file the account may not read is no damaged table: the system's reason.
  errno = 0;
  if (!f.open(QIODevice::ReadOnly)) {
    AfxMessageBox(
        QStringLiteral("无法打开文件 %1:\n%2").arg(QDir::toNativeSeparators(path), filefailure::ReadReason(errno, f)),
        MB_ICONSTOP);
    return false;
  }
  const QByteArray head = f.read(4);
  if (!HasTableFileMagic(head)) {
    AfxMessageBox(kNotATable.arg(QDir::toNativeSeparators(path)), MB_ICONSTOP);
    return false;
  }
  m_strLoadPath = QFileInfo(path).absoluteFilePath();
  m_bLoadPending = true;
  SetPathName(m_strLoadPath);
  return true;
}

bool CMERODoc::IsOfOtherProject() const {
  if (m_nProjectId != -1) return m_nProjectId != openProject().id;
  return !m_strProjectNo.isEmpty() && m_strProjectNo.compare(openProject().number, Qt::CaseInsensitive) != 0;
}

int CMERODoc::TableProjectId() const { return m_nProjectId != -1 ? m_nProjectId : openProject().id; }

QString CMERODoc::TableProjectNo() const { return m_strProjectNo.isEmpty() ? openProject().number : m_strProjectNo; }

QString CMERODoc::TableProjectName() const {
  return m_strProjectName.isEmpty() ? openProject().name : m_strProjectName;
}

void CMERODoc::SetModifiedFlag(bool modified) {
  if (m_bModified == modified) return;
  m_bModified = modified;
  emit modifiedChanged(modified);
}

void CMERODoc::SetPathName(const QString& path) {
  m_strPathName = QFileInfo(path).absoluteFilePath();
  SetTitle(QFileInfo(path).fileName());
}

bool CMERODoc::OnFileSave() { return m_nDocType == kDocTemplate ? SaveTemplate() : SaveTable(); }

bool CMERODoc::SaveTemplate() {
  return saveWithDialog(GetTemplateFolder(TemplateTypeCode(m_strTypeName)), kTemplateFilter, QStringLiteral(".gtm"));
}

bool CMERODoc::SaveTable() {
  return saveWithDialog(TableSaveFolder(TableProjectNo()), kTableFilter, QStringLiteral(".grd"));
}

bool CMERODoc::saveWithDialog(const QString& folder, const QString& filter, const QString& extension) {
  // A saved table proposes its file's name: its title may carry a project tag.
  const QString name = m_strPathName.isEmpty() ? GetTitle() : QFileInfo(m_strPathName).fileName();
  QString path = ui::getSaveFileName(frame(), QStringLiteral("另存为"), folder + name, filter);
  if (path.isEmpty()) return false;
  // A name without an extension gets the one of its kind, so that the open
  // dialogs and the template lists find the file again. The file dialog did
  // not ask about that name: an existing file of it is replaced only on a yes.
  if (QFileInfo(path).suffix().isEmpty()) {
    path += extension;
    if (QFileInfo::exists(path) &&
        AfxMessageBox(QStringLiteral("%1 已存在。\n要替换它吗?").arg(QDir::toNativeSeparators(path)),
                      MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
      return false;
  }
  return DoSave(path);
}

bool CMERODoc::DoSave(const QString& path) {
  if (!m_pView) return false;
  QString unkept;
  const QByteArray bytes = m_pView->Serialize(&unkept);
  // Nothing is replaced silently: what the file cannot hold is named first.
  if (!unkept.isEmpty() &&
      AfxMessageBox(QStringLiteral("表格中有不能保存的字符(%1),保存后将成为\"?\"!\n是否仍然保存到 %2?")
                        .arg(unkept, QDir::toNativeSeparators(path)),
                    MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
    return false;
  // A device or pipe of that name is never replaced by the new file's rename.
  if (const QFileInfo target(path); target.exists() && !target.isFile() && !target.isDir()) {
    AfxMessageBox(QStringLiteral("无法保存文件 %1:\n不是普通文件").arg(QDir::toNativeSeparators(path)),
                  MB_ICONEXCLAMATION);
    return false;
  }
  QSaveFile out(path);
  errno = 0;
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !filefailure::CommitWhole(out)) {
    AfxMessageBox(QStringLiteral("无法保存文件 %1:\n%2")
                      .arg(QDir::toNativeSeparators(path), filefailure::WriteReason(errno, out)),
                  MB_ICONEXCLAMATION);
    return false;
  }
  // A table the commands still refill from its project keeps the tag that
  // tells it from another project's table of the same kind.
  const QString tag = QStringLiteral("【%1】").arg(m_strProjectNo);
  const bool tagged = m_nDocType == kDocTable && !m_bLoadPending && m_nProjectId != -1 && GetTitle().endsWith(tag);
  SetPathName(path);
  if (tagged) SetTitle(GetTitle() + tag);
  SetModifiedFlag(false);
  if (hasMeroApp()) theMeroApp().AddToRecentFileList(path);
  return true;
}

bool CMERODoc::CanCloseFrame() {
  if (!m_bModified) return true;
  QString name = m_strPathName;
  if (name.isEmpty()) name = GetTitle();
  if (name.isEmpty()) name = QStringLiteral("无标题");
  QString question = QStringLiteral("是否保存对 %1 的修改?").arg(QDir::toNativeSeparators(name));
  // Saving a summary keeps its edits in a table file only: the technician is
  // not to take it for storing them.
  if (m_nDocType == kDocTable && m_strTypeName == QLatin1String("HuiZongBiao"))
    question += QStringLiteral("\n\n保存只把表格存为文件,数据库中的汇总表数据不会改变;"
                               "表格中的修改要用【成果数据入库】写入数据库,入库之前数据库保持原来的数据!");
  switch (AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONEXCLAMATION)) {
    case IDCANCEL: return false;
    case IDNO: return true;
    case IDYES: return OnFileSave();
    default: return true;
  }
}

bool CMERODoc::EditPrintOptions() {
  CSheetPrint sheet({g_Options, g_PrintOptions}, frame());
  if (sheet.exec() != QDialog::Accepted) return false;
  const PrintSheetValues v = sheet.values();
  g_Options = v.options;
  g_PrintOptions = v.print;
  WritePrintOptions();
  for (CMERODoc* doc : theMeroApp().documents())
    if (doc->GetTableView()) doc->GetTableView()->SetupPrintHeader();
  return true;
}
