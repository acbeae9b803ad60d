/*
 * Asks for the parameters of a table about to be generated: points, layout and template file. The
 * members are filled from g_Options and the caller's template path, shown in the controls, and
 * read back by UpdateData. The borehole filter is worked on in m_strFilter, and accept copies it
 * and the options to the globals and the profile once the template and the boreholes have been
 * checked.
 */
#include "mero/app/CGenParamDlg.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>

#include "mero/app/BoreholeChooser.h"
#include "mero/app/TableDialogs.h"
#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ui/MessageBox.h"
#include "ui_CGenParamDlg.h"

// ChooseBoreholes is only the initial value of m_chooser; OnChoosePoints calls whatever it holds.
CGenParamDlg::CGenParamDlg(QWidget* parent) : QDialog(parent), m_ui(new Ui::CGenParamDlg), m_chooser(ChooseBoreholes) {
  m_ui->setupUi(this);
  m_ui->button1017->hide();
  m_ui->buttonOk->setDefault(true);
  connect(m_ui->buttonOk, &QPushButton::clicked, this, &CGenParamDlg::accept);
  connect(m_ui->buttonCancel, &QPushButton::clicked, this, &CGenParamDlg::reject);
  connect(m_ui->button1016, &QPushButton::clicked, this, &CGenParamDlg::OnChoosePoints);
  // For the table with this title button1016 opens the sort options, so the choice of points must
  // not disable it.
  const auto points = [this] {
    UpdateData(true);
    if (m_strTitle != QStringLiteral("勘探点一览表")) m_ui->button1016->setEnabled(m_nPoints == 1);
  };
  connect(m_ui->radio1014, &QRadioButton::clicked, this, points);
  connect(m_ui->radio1015, &QRadioButton::clicked, this, points);
  connect(m_ui->radio1038, &QRadioButton::clicked, this, [this] {
    m_ui->radio1039->setEnabled(false);
    m_ui->radio1041->setEnabled(false);
  });
  connect(m_ui->radio1040, &QRadioButton::clicked, this, [this] {
    m_ui->radio1039->setEnabled(true);
    m_ui->radio1041->setEnabled(true);
  });
  connect(m_ui->combo1026, qOverload<int>(&QComboBox::activated), this, &CGenParamDlg::OnSelchangeTemplate);
}

CGenParamDlg::~CGenParamDlg() { delete m_ui; }

// With take true the controls are read into the members, otherwise the members are shown. Each
// pair of radio buttons maps to 0 or 1, or to -1 when neither is checked.
void CGenParamDlg::UpdateData(bool take) {
  auto pick = [](QRadioButton* a, QRadioButton* b) { return a->isChecked() ? 0 : b->isChecked() ? 1 : -1; };
  if (take) {
    m_nPoints = pick(m_ui->radio1014, m_ui->radio1015);
    m_nShowUndisturbed = pick(m_ui->radio1012, m_ui->radio1013);
    m_strTemplateFile = m_ui->combo1026->currentText();
    m_nLayout = pick(m_ui->radio1038, m_ui->radio1040);
    m_nSheet = pick(m_ui->radio1039, m_ui->radio1041);
    return;
  }
  m_ui->radio1014->setChecked(m_nPoints == 0);
  m_ui->radio1015->setChecked(m_nPoints == 1);
  m_ui->radio1012->setChecked(m_nShowUndisturbed == 0);
  m_ui->radio1013->setChecked(m_nShowUndisturbed == 1);
  m_ui->radio1038->setChecked(m_nLayout == 0);
  m_ui->radio1040->setChecked(m_nLayout == 1);
  m_ui->radio1039->setChecked(m_nSheet == 0);
  m_ui->radio1041->setChecked(m_nSheet == 1);
  const int at = m_ui->combo1026->findText(m_strTemplateFile);
  // A template that is not in the root folder's list is still shown, as edit text.
  if (at >= 0)
    m_ui->combo1026->setCurrentIndex(at);
  else
    m_ui->combo1026->setEditText(m_strTemplateFile);
}

// Initialisation waits for the first exec because it reads m_strTitle, m_strTemplateFile,
// m_nInSituKind and the enabling flags, which must be set by then. A second exec does not repeat
// it.
int CGenParamDlg::exec() {
  if (!m_bInitialised) OnInitDialog();
  return QDialog::exec();
}

void CGenParamDlg::OnInitDialog() {
  m_bInitialised = true;
  m_nPoints = g_Options.nSelKTD;
  m_nShowUndisturbed = g_Options.nShowTJ;
  m_nLayout = g_Options.nHzSelect;
  m_nSheet = g_Options.nCbSelect;
  // Splits the caller's full path into folder and name: "/a/T/x.gtm" gives "/a/T/" and "x.gtm".
  // The folder keeps its trailing separator, since accept simply joins the two again.
  if (!m_strTemplateFile.isEmpty()) {
    const QString path = QDir::toNativeSeparators(m_strTemplateFile);
    const int slash = path.lastIndexOf(QDir::separator());
    m_strTemplatePath = slash < 0 ? QString() : path.left(slash + 1);
    m_strTemplateFile = slash < 0 ? path : path.mid(slash + 1);
  }
  // An in-situ sheet works on chosen boreholes, whatever the stored option says; the radio button
  // for all points is disabled below.
  if (m_nInSituKind != -1) m_nPoints = 1;
  QStringList names = QDir(GetTemplateRootFolder()).entryList(QDir::Files);
  names.sort(Qt::CaseInsensitive);
  m_ui->combo1026->addItems(names);
  UpdateData(false);
  // The filter in force stays until OK: Cancel keeps it.
  m_strFilter = g_strPointFilter;
  m_ui->radio1012->setEnabled(m_bShowUndisturbedEnabled);
  m_ui->radio1013->setEnabled(m_bShowUndisturbedEnabled);
  m_ui->radio1014->setEnabled(m_bPointsEnabled && m_nInSituKind == -1);
  m_ui->radio1015->setEnabled(m_bPointsEnabled);
  if (m_strTitle == QStringLiteral("勘探点一览表")) {
    m_ui->button1016->setText(QStringLiteral("排序选项(&S)..."));
    m_ui->button1016->setEnabled(true);
  } else {
    m_ui->button1016->setEnabled(m_bPointsEnabled && m_nPoints == 1);
  }
  m_ui->radio1038->setEnabled(m_bLayoutEnabled && m_nInSituKind != 11);
  m_ui->radio1040->setEnabled(m_bLayoutEnabled);
  m_ui->radio1039->setEnabled(m_bLayoutEnabled && m_nLayout == 1);
  m_ui->radio1041->setEnabled(m_bLayoutEnabled && m_nLayout == 1);
  setWindowTitle(m_strTitle + QStringLiteral(" -- 生成参数设置"));
}

// Opens the sort options or the borehole chooser, depending on the title. The sort key and the
// chosen boreholes are stored at once, so they outlast a Cancel of this dialog; the filter made
// from them does not.
void CGenParamDlg::OnChoosePoints() {
  if (m_strTitle == QStringLiteral("勘探点一览表")) {
    CSortOptionsDlg dlg(this);
    dlg.m_nSortKey = g_Options.nKcSortSel;
    if (dlg.exec() != QDialog::Accepted) return;
    g_Options.nKcSortSel = dlg.m_nSortKey;
    WriteProfileInt(QStringLiteral("MERO"), QStringLiteral("KCSORTSEL"), dlg.m_nSortKey);
    return;
  }
  QStringList chosen;
  if (!m_chooser || !m_chooser(this, &chosen)) return;
  g_arChosenBoreholes = chosen;
  m_strFilter = PointFilterOf(chosen);
  m_bChosen = 1;
}

// A name picked from the list belongs to the template root folder, so the folder taken from the
// caller's path no longer applies.
void CGenParamDlg::OnSelchangeTemplate() { m_strTemplatePath = GetTemplateRootFolder(); }

void CGenParamDlg::accept() {
  UpdateData(true);
  const QString path = m_strTemplatePath + m_strTemplateFile;
  // An empty name is tested by itself, and isFile also turns down a folder. The dialog stays open
  // and nothing has been stored yet.
  if (m_strTemplateFile.isEmpty() || !QFileInfo(QDir::fromNativeSeparators(path)).isFile()) {
    AfxMessageBox(QStringLiteral("%1\n不存在或不是一个有效的模板！").arg(path));
    return;
  }
  if (m_nInSituKind != -1 && !m_bChosen) {
    // An in-situ sheet with nothing chosen covers every participating borehole.
    QStringList all;
    // Returning here keeps the dialog open, with the filter and options in force unchanged.
    if (!OpenDbSession(0) || !ParticipatingBoreholes(DbSession(0), openProject().id, &all)) return;
    g_arChosenBoreholes = all;
    m_strFilter = PointFilterOf(all);
  } else if (m_nPoints != 0 && !m_bChosen && !g_arChosenBoreholes.isEmpty()) {
    // Rebuilt from the remembered boreholes because the filter in force may be empty: a run with
    // all points clears g_strPointFilter but leaves g_arChosenBoreholes as it was.
    m_strFilter = PointFilterOf(g_arChosenBoreholes);
  }
  // With all points taking part nothing is filtered.
  if (m_nPoints == 0 && m_nInSituKind == -1) m_strFilter.clear();
  // From here on nothing can refuse, so the globals and the profile are changed together.
  g_strPointFilter = m_strFilter;
  g_Options.nSelKTD = m_nPoints;
  g_Options.nShowTJ = m_nShowUndisturbed;
  g_Options.nHzSelect = m_nLayout;
  g_Options.nCbSelect = m_nSheet;
  // After OK m_strTemplatePath holds the whole file path, no longer just the folder.
  m_strTemplatePath += m_strTemplateFile;
  const QString create = QStringLiteral("Create");
  WriteProfileInt(create, QStringLiteral("SelKTD"), m_nPoints);
  WriteProfileInt(create, QStringLiteral("ShowTJ"), m_nShowUndisturbed);
  WriteProfileInt(create, QStringLiteral("HZSELECT"), m_nLayout);
  WriteProfileInt(create, QStringLiteral("CBSELECT"), m_nSheet);
  QDialog::accept();
}
