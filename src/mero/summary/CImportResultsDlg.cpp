#include "mero/summary/CImportResultsDlg.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLabel>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QVBoxLayout>
#include <algorithm>

#include "common/InstallFolder.h"
#include "common/TableCodes.h"
#include "mero/core/MeroGlobals.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"
#include "ui_CImportResultsDlg.h"

namespace {

const QString kSection = QStringLiteral("IMPORT");
const QString kCaption = QStringLiteral("导入数据");
constexpr int kRecent = 8;

// An existing file; a path with wildcards names none, even when a file
// happens to match it.
bool isExistingFile(const QString& path) {
  if (path.isEmpty() || path.contains(QLatin1Char('*')) || path.contains(QLatin1Char('?'))) return false;
  return QFileInfo(path).isFile();
}

// The recent paths of "<prefix>0".."<prefix>7", each longer than one
// character, in alphabetical order (case ignored), repeats kept.
QStringList readRecent(const QString& prefix) {
  QStringList out;
  for (int i = 0; i < kRecent; ++i) {
    const QString v = ReadCfgString(kSection, prefix + QString::number(i), QString());
    if (v.size() > 1) out << v;
  }
  std::stable_sort(out.begin(), out.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  return out;
}

// Marks the templates the installation ships: always listed, never stored as recent.
constexpr int kShippedRole = Qt::UserRole + 1;

void writeRecent(const QComboBox* combo, const QString& prefix) {
  int stored = 0;
  for (int i = 0; i < combo->count() && stored < kRecent; ++i)
    if (!combo->itemData(i, kShippedRole).toBool())
      WriteCfgString(kSection, prefix + QString::number(stored++), combo->itemText(i));
}

// The first item that begins with the path (case ignored), else the path as text.
void showPath(QComboBox* combo, const QString& path) {
  if (!path.isEmpty())
    for (int i = 0; i < combo->count(); ++i)
      if (combo->itemText(i).startsWith(path, Qt::CaseInsensitive)) {
        combo->setCurrentIndex(i);
        return;
      }
  combo->setCurrentIndex(-1);
  combo->setEditText(path);
}

}  // namespace

CImportResultsDlg::CImportResultsDlg(QWidget* parent) : QDialog(parent), m_ui(new Ui::CImportResultsDlg) {
  m_ui->setupUi(this);
  connect(m_ui->buttonOk, &QPushButton::clicked, this, &CImportResultsDlg::accept);
  connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CImportResultsDlg::reject);
  connect(m_ui->button1095, &QPushButton::clicked, this, &CImportResultsDlg::OnBrowseTemplate);
  connect(m_ui->button1093, &QPushButton::clicked, this, &CImportResultsDlg::OnBrowseDataFile);
  connect(m_ui->radio1097, &QRadioButton::clicked, this, &CImportResultsDlg::OnSourceClipboard);
  connect(m_ui->radio1098, &QRadioButton::clicked, this, &CImportResultsDlg::OnSourceTextFile);
  connect(m_ui->button1094, &QPushButton::clicked, this, &CImportResultsDlg::OnViewClipboard);
}

CImportResultsDlg::~CImportResultsDlg() { delete m_ui; }

QComboBox* CImportResultsDlg::templateCombo() const { return m_ui->combo1074; }
QComboBox* CImportResultsDlg::dataFileCombo() const { return m_ui->combo1096; }

int CImportResultsDlg::exec() {
  if (!m_bInitialised) OnInitDialog();
  return QDialog::exec();
}

void CImportResultsDlg::OnInitDialog() {
  m_bInitialised = true;
  // The drop-down lists are twice as wide as the boxes, so long paths show.
  for (QComboBox* c : {m_ui->combo1074, m_ui->combo1096}) c->view()->setMinimumWidth(2 * c->sizeHint().width());
  m_ui->combo1074->addItems(readRecent(QStringLiteral("TEMPLATE")));
  // The summary templates the installation ships follow the recent ones, so
  // that a first import need not know where they are.
  const QDir shipped(GetTemplateFolder(common::kSummaryTable));
  for (const QString& name : shipped.entryList({QStringLiteral("*.gtm")}, QDir::Files, QDir::Name)) {
    const QString path = QDir::toNativeSeparators(shipped.filePath(name));
    bool listed = false;
    for (int i = 0; i < m_ui->combo1074->count() && !listed; ++i)
      listed = QDir::cleanPath(m_ui->combo1074->itemText(i)).compare(QDir::cleanPath(path), Qt::CaseInsensitive) == 0;
    if (listed) continue;
    m_ui->combo1074->addItem(path);
    m_ui->combo1074->setItemData(m_ui->combo1074->count() - 1, true, kShippedRole);
  }
  m_ui->combo1096->addItems(readRecent(QStringLiteral("DATAFILE")));
  m_nSource = ReadCfgString(kSection, QStringLiteral("DATASOURCE"), QStringLiteral("1")).trimmed().toInt();
  m_strTemplate = ReadCfgString(kSection, QStringLiteral("LASTTEMPLATE"), QString());
  if (m_strTemplate.isEmpty() && m_ui->combo1074->count() > 0) m_strTemplate = m_ui->combo1074->itemText(0);
  m_strDataFile = ReadCfgString(kSection, QStringLiteral("LASTDATAFILE"), QString());
  if (m_nSource == 0 || m_nSource == 1) EnableSource(m_nSource);
  UpdateData(false);
}

void CImportResultsDlg::EnableSource(int source) {
  const bool clipboard = source == 0;
  m_ui->static1099->setEnabled(clipboard);
  m_ui->button1094->setEnabled(clipboard);
  m_ui->combo1096->setEnabled(!clipboard);
  m_ui->button1093->setEnabled(!clipboard);
}

void CImportResultsDlg::UpdateData(bool take) {
  if (take) {
    m_strTemplate = m_ui->combo1074->currentText();
    m_strDataFile = m_ui->combo1096->currentText();
    m_nSource = m_ui->radio1097->isChecked() ? 0 : m_ui->radio1098->isChecked() ? 1 : -1;
    return;
  }
  showPath(m_ui->combo1074, m_strTemplate);
  showPath(m_ui->combo1096, m_strDataFile);
  // Radios of one group: clearing both needs the group's exclusivity off for a moment.
  m_ui->radio1097->setAutoExclusive(false);
  m_ui->radio1098->setAutoExclusive(false);
  m_ui->radio1097->setChecked(m_nSource == 0);
  m_ui->radio1098->setChecked(m_nSource == 1);
  m_ui->radio1097->setAutoExclusive(true);
  m_ui->radio1098->setAutoExclusive(true);
}

void CImportResultsDlg::Browse(QComboBox* combo, QString* path, const QString& start, const QString& filter) {
  UpdateData(true);
  const QString chosen = ui::getOpenFileName(nullptr, QString(), start, filter);
  if (!chosen.isEmpty()) {
    *path = chosen;
    bool listed = false;
    for (int i = 0; i < combo->count() && !listed; ++i) listed = combo->itemText(i).compare(chosen, Qt::CaseInsensitive) == 0;
    if (!listed) combo->insertItem(0, chosen);
  }
  UpdateData(false);
}

void CImportResultsDlg::OnBrowseTemplate() {
  Browse(m_ui->combo1074, &m_strTemplate, GetTemplateFolder(common::kSummaryTable),
         QStringLiteral("表格模板文件 (*.gtm)"));
}

void CImportResultsDlg::OnBrowseDataFile() {
  Browse(m_ui->combo1096, &m_strDataFile, common::installDir(),
         QStringLiteral("导入文本文件 (*.txt);;数据文件(*.dat);;所有文件 (*)"));
}

void CImportResultsDlg::accept() {
  UpdateData(true);
  if (!isExistingFile(m_strTemplate)) {
    ui::messageBox(QStringLiteral("模板【%1】不存在! ").arg(m_strTemplate), kCaption, MB_OK, this);
    return;
  }
  if (m_nSource == 1 && !isExistingFile(m_strDataFile)) {
    ui::messageBox(QStringLiteral("数据文件【%1】不存在! ").arg(m_strDataFile), kCaption, MB_OK, this);
    return;
  }
  writeRecent(m_ui->combo1074, QStringLiteral("TEMPLATE"));
  writeRecent(m_ui->combo1096, QStringLiteral("DATAFILE"));
  WriteCfgString(kSection, QStringLiteral("DATASOURCE"), QString::number(m_nSource));
  WriteCfgString(kSection, QStringLiteral("LASTTEMPLATE"), m_strTemplate);
  WriteCfgString(kSection, QStringLiteral("LASTDATAFILE"), m_strDataFile);
  QDialog::accept();
}

void CImportResultsDlg::OnViewClipboard() { ShowClipboardText(this); }

void ShowClipboardText(QWidget* parent) {
  const QMimeData* data = QApplication::clipboard()->mimeData();
  const bool hasText = data && data->hasText();
  QDialog window(parent);
  window.setObjectName(QStringLiteral("ClipboardView"));
  window.setWindowTitle(QStringLiteral("查看剪贴板数据"));
  auto* layout = new QVBoxLayout(&window);
  auto* note = new QLabel(&window);
  layout->addWidget(note);
  auto* text = new QPlainTextEdit(&window);
  text->setReadOnly(true);
  text->setLineWrapMode(QPlainTextEdit::NoWrap);
  text->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  text->setTabStopDistance(QFontMetricsF(text->font()).horizontalAdvance(QLatin1Char(' ')) * 10);
  text->setPlainText(hasText ? data->text() : QString());
  layout->addWidget(text);
  const int lines = hasText ? static_cast<int>(data->text().split(QLatin1Char('\n'), Qt::SkipEmptyParts).size()) : 0;
  note->setText(hasText ? QStringLiteral("剪贴板中的文本数据，共%1行（各列以制表符分隔）：").arg(lines)
                        : QStringLiteral("剪贴板中没有文本数据。"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
  buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("关闭"));
  QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
  layout->addWidget(buttons);
  window.resize(640, 420);
  window.exec();
}
