/*
 * Runs the sieve analysis of one specimen. ShowHeader loads the masses and the fine-sieve choice
 * into m_header, ExchangeHeader reads them back from the controls, and HeaderWrites turns them
 * into rows for two tables. Typing a retained mass recomputes that one row through CalcSieve, from
 * the header as typed, while OnCalculate first stores the header and then recomputes the stored
 * rows from it. m_bLoading tells filling the form from typing into it, and m_bFinePartUnstored
 * remembers that the choice on screen is not yet in the database.
 */
#include "peda/forms/grading/CDlgKFSX.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/forms/grading/CGradingRecordPage.h"
#include "peda/forms/grading/GradingData.h"
#include "peda/forms/grading/ParticleSizeResults.h"
#include "peda/formview/ComputedResult.h"
#include "peda/formview/FormToolkit.h"
#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"
#include "platform/text/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "ui_CDlgKFSX.h"

namespace {
namespace sxmsg {
const QString kKeFenFailed = QStringLiteral("打不开数据库颗分表");
const QString kHeaderFailed = QStringLiteral("打不开数据库颗分筛序表");
const QString kSieveSetFailed = QStringLiteral("打不开颗分筛序表");
const QString kRowsFailed = QStringLiteral("打不开颗分试验筛分法表");
const QString kApertureTableFailed = QStringLiteral("打不开孔径表!");
const QString kNoSieves = QStringLiteral("请选择规定的孔径");
const QString kNoSuchAperture = QStringLiteral("没有这个孔径");
}  // namespace sxmsg

// The base class is constructed from this description. The header is split over two tables, KeFen
// for the masses and KeFenSX for staff and date, so ShowHeader and HeaderWrites have to cover
// both.
const GradingTest kSieveTest{.kind = 0,
                             .flag = QStringLiteral("SY_KFSX"),
                             .title = QStringLiteral("颗分【筛分法】"),
                             .minimumSize = {565, 300},
                             .recordCaption = QStringLiteral("筛分数据"),
                             .rowTable = QStringLiteral("KeFenSXRec"),
                             .headerTable = QStringLiteral("KeFen"),
                             .secondHeaderTable = QStringLiteral("KeFenSX"),
                             .recordPage = &NewRecordPage<CDlgKFSXDT>};
}  // namespace

CDlgKFSX::CDlgKFSX(QWidget* parent) : CGradingForm(kSieveTest, parent), ui(new Ui::CDlgKFSX) {
  ui->setupUi(this);
  setObjectName(QStringLiteral("CDlgKFSX"));
  SetupControls(GradingFormControls::Of(ui));
  // textEdited fires for typing but not for setText, so ShowHeader can fill both edits without
  // marking the header changed.
  for (QLineEdit* e : {ui->edit1097, ui->edit1098})
    connect(e, &QLineEdit::textEdited, this, [this] {
      if (m_bLoading) return;
      m_bHeaderChanged = true;
      // The percentages in the rows rest on these two masses, so a typed mass makes the earlier
      // calculation out of date.
      m_bRowsCalculated = false;
    });
  StoreHeaderWhenLeft({ui->edit1097, ui->edit1098});
  // clicked is not emitted by setChecked, so HeaderShown can set the buttons without OnFineSieve
  // writing the choice back to the database.
  connect(ui->radio1313, &QRadioButton::clicked, this, [this] { OnFineSieve(0); });
  connect(ui->radio1314, &QRadioButton::clicked, this, [this] { OnFineSieve(1); });
  connect(ui->button1148, &QPushButton::clicked, this,
          [this] { OnSwitchTo(cmd::GradingHydrometer, QStringLiteral("颗分【密度计法】")); });
  connect(ui->button1147, &QPushButton::clicked, this,
          [this] { OnSwitchTo(cmd::GradingPipette, QStringLiteral("颗分【移液管法】")); });
}

CDlgKFSX::~CDlgKFSX() {
  // Runs while the edits exist and virtual calls still reach this class's overrides. Neither holds
  // once ui is deleted and the base destructor has started.
  FinishOnce();
  delete ui;
}

// ---------------------------------------------------------------- header

void CDlgKFSX::HeaderShown() {
  // OnFineSieve writes nothing while this flag is up, so showing a stored choice cannot store it
  // again.
  m_bLoading = true;
  ui->radio1313->setChecked(m_header.finePart == 0);
  ui->radio1314->setChecked(m_header.finePart != 0);
  // The fine-sieved mass can be typed only with radio1314 chosen. OnFineSieve applies the same
  // rule when the technician switches.
  ui->edit1098->setEnabled(m_header.finePart != 0);
  m_bLoading = false;
}

// Reads KeFen first and KeFenSX second. If KeFen cannot be opened, m_header and the edits stay as
// they were.
bool CDlgKFSX::ShowHeader() {
  CADODataBase& db = formHost().ProjectDb();
  const QVariantList keys = SpecimenKeys();
  CADORecordset kf(&db);
  if (!kf.Open(QStringLiteral("select KLTYZL,KFXS_XSFTZL, KFXS_XSFTZLISPART from KeFen Where GCSY = ? and ZKBH = ? and SYBH = ?"),
               keys)) {
    AfxMessageBox(sxmsg::kKeFenFailed);
    return false;
  }
  if (!kf.IsEOF()) {
    m_header.totalMass = static_cast<float>(kf.GetDouble(QStringLiteral("KLTYZL"), 0.0));
    m_header.fineMass = static_cast<float>(kf.GetDouble(QStringLiteral("KFXS_XSFTZL"), 0.0));
    ui->edit1097->setText(NumberText(kf.GetFieldValue(QStringLiteral("KLTYZL")), 3));
    ui->edit1098->setText(NumberText(kf.GetFieldValue(QStringLiteral("KFXS_XSFTZL")), 3));
    // A specimen without a choice shows the form's (the previous specimen's,
    // or part after opening); it is stored only when the technician chooses,
    // types into the specimen or computes it.
    m_bFinePartUnstored = kf.IsFieldNull(QStringLiteral("KFXS_XSFTZLISPART"));
    // Any stored value other than 0 becomes 1, so a stored -1 selects radio1314 just as 1 does.
    // With nothing stored, m_header.finePart keeps its value.
    if (!m_bFinePartUnstored) m_header.finePart = kf.GetInt(QStringLiteral("KFXS_XSFTZLISPART"), 1) != 0 ? 1 : 0;
  } else {
    // A specimen without a summary row has no masses yet (not the previous specimen's).
    m_bFinePartUnstored = false;
    m_header.totalMass = m_header.fineMass = 0.0f;
    ui->edit1097->clear();
    ui->edit1098->clear();
  }
  CADORecordset sx(&db);
  if (!sx.Open(QStringLiteral("select KFXS_SYFZR,KFXS_JSFZR,KFXS_XHFZR,KFXS_SYDATE from KeFenSX where GCSY = ? and ZKBH = ? and "
                              "SYBH = ?"),
               keys)) {
    AfxMessageBox(sxmsg::kHeaderFailed);
    // The masses and the choice are already loaded at this point, so the radio buttons are brought
    // in line with them before the failure is returned.
    HeaderShown();
    return false;
  }
  ShowStaffAndDate(sx, QStringLiteral("KFXS"));
  return true;
}

// TakeNumber stands before validate in each condition, so the edits are read in both modes. With
// validate set, a refused mass ends the exchange and leaves the later fields of m_header
// untouched; without it the result is ignored and the method returns true, which CalcSieve relies
// on.
bool CDlgKFSX::ExchangeHeader(bool validate) {
  if (!TakeNumber(ui->edit1097, &m_header.totalMass, validate, 3, 10000.0) && validate) return false;
  if (!TakeNumber(ui->edit1098, &m_header.fineMass, validate, 3, 100000.0) && validate) return false;
  m_header.finePart = ui->radio1313->isChecked() ? 0 : 1;
  return true;
}

void CDlgKFSX::OnFineSieve(int option) {
  // Set before any write is tried, so CalcSieve and HeaderWrites use the new choice even when
  // there is no row to write it to. If the write fails, m_bFinePartUnstored keeps its value, and a
  // choice that was unstored still goes in with the next header store.
  m_header.finePart = option;
  ui->edit1098->setEnabled(option != 0);
  // The choice goes onto the specimen's row as shown; a specimen without one keeps it for its first save.
  if (HasSpecimen() && !m_bLoading && hasShownRow(QStringLiteral("KeFen")) &&
      WriteHeaderNow(QStringLiteral("KeFen"), {{QStringLiteral("KFXS_XSFTZLISPART"), option}}))
    m_bFinePartUnstored = false;
}

QList<CGradingForm::HeaderRow> CDlgKFSX::HeaderWrites() const {
  HeaderRow masses{QStringLiteral("KeFen"), {}};
  // A float widened to double carries its rounding with it: 12.345 becomes about 12.3450003. The 3
  // given to asWritten is the same 3 that ShowHeader and ExchangeHeader use for this mass.
  masses.add("KLTYZL", physcalc::asWritten(static_cast<double>(m_header.totalMass), 3));
  masses.add("KFXS_XSFTZL", physcalc::asWritten(static_cast<double>(m_header.fineMass), 3));
  // The choice shown goes in with what the technician typed for the specimen.
  if (m_bFinePartUnstored) masses.add("KFXS_XSFTZLISPART", m_header.finePart);
  HeaderRow staff{QStringLiteral("KeFenSX"), {}};
  AddStaffAndDate(QStringLiteral("KFXS"), &staff);
  return {masses, staff};
}

// ---------------------------------------------------------------- rows

bool CDlgKFSX::NewRows(LaidOutRows* rows) {
  // Laid out largest aperture first, as the grid shows the stored sieves.
  const bool read = AppendConfiguredRows(
      QStringLiteral("Select KF_SHXH,KF_SHKJ from KFSX where PZBZ = ? and KF_SFCY = -1 order by KF_SHKJ desc"),
      {QStringLiteral("KFXS_KJ")},
      [](const CADORecordset& set) {
        // The -1 in KFXS_SYCY marks the sieve as taking part, the value the curve page selects on
        // when it lists a specimen's apertures.
        return QList<QPair<QString, QVariant>>{{QStringLiteral("KFXS_SH"), set.GetFieldValue(QStringLiteral("KF_SHXH"))},
                                               {QStringLiteral("KFXS_KJ"), set.GetFieldValue(QStringLiteral("KF_SHKJ"))},
                                               {QStringLiteral("KFXS_SYCY"), -1}};
      },
      rows);
  if (!read) OutputMessage(sxmsg::kSieveSetFailed);
  return read;
}

void CDlgKFSX::OnCalculate() {
  // The calculation reads the rows from the database, so a cell edit still pending in the grid has
  // to be stored first. If the grid refuses it, nothing is calculated.
  if (m_pGrid && m_pGrid->DataChanged() && !m_pGrid->Update()) return;
  if (!HasSpecimen()) return;
  // The rows follow the header as stored: masses typed above the grid are
  // stored first, and the rows computed with them as every store computes them.
  if (!StoreHeader()) return;
  // Computing applies the choice shown to a specimen that has none stored.
  if (m_bFinePartUnstored && hasShownRow(QStringLiteral("KeFen"))) {
    // A failed write stops here, before any row is computed from a choice the database does not
    // hold.
    if (!WriteHeaderNow(QStringLiteral("KeFen"), {{QStringLiteral("KFXS_XSFTZLISPART"), m_header.finePart}})) return;
    m_bFinePartUnstored = false;
  }
  // The rows are read through the store's own connection and not from the grid. The function fills
  // updates with the statements and leaves running them to StoreCalculation; if the read fails,
  // updates stays as it was passed in.
  StoreCalculation([this](physforms::ResultStore& store, Statements* updates) {
    gradingdata::StoredSieveRows rows;
    if (!gradingdata::ReadStoredSieveRows(store.Db(), formHost().Project().id, Borehole(), Specimen(), &rows))
      return store.FailSaying(sxmsg::kRowsFailed);
    for (const QString& line : rows.messages) OutputMessage(line);
    *updates = gradingdata::SieveRowUpdates(rows);
    return true;
  });
}

// Works out the current grid row from the retained mass just typed. The specimen's rows are read
// from the database and the grid's row is added at the end, so with three stored rows the
// calculation is asked for index 3 of four.
void CDlgKFSX::CalcSieve() {
  if (!m_pGrid || !HasSpecimen()) return;
  const physcalc::Cell retained = physforms::CellOf(m_pGrid, QStringLiteral("KFXS_SUMTZL"));
  if (!retained) {
    // The retained mass cleared: nothing is worked out from a weighing that
    // is gone, and the sieve leaves the grading with it.
    for (const char* field : {"KFXS_LTKJTZL", "KFXS_LTKJTZLBFS", "KFXS_LTKJTZLBFSSUM"})
      physforms::SetCell(m_pGrid, QString::fromLatin1(field), std::nullopt);
    return;
  }
  // Takes the masses as they stand in the edits, without validation, so the row follows what is
  // typed even before the header is stored.
  ExchangeHeader(false);
  QVector<gradingcalc::SieveRow> rows;
  if (!gradingdata::ReadSieveRows(formHost().ProjectDb(), formHost().Project().id, Borehole(), Specimen(), &rows)) {
    AfxMessageBox(sxmsg::kRowsFailed);
    return;
  }
  gradingcalc::SieveRow row;
  // Passing through float changes the value slightly: 0.075 becomes about 0.075000003. An aperture
  // parsed straight to double would not compare equal to this one.
  row.aperture = static_cast<double>(static_cast<float>(
      text::parseLeadingNumber(m_pGrid->Column(QStringLiteral("KFXS_KJ")).Value().toString())));
  row.retained = retained;
  rows.append(row);
  const gradingcalc::SieveOutcome o = gradingcalc::CalcSieveRow(m_header, rows, int(rows.size()) - 1, specimenLabel());
  for (const QString& line : o.messages) OutputMessage(line);
  // The messages have been told by now. Without a result the three computed cells keep what they
  // held.
  if (!o.computed) return;
  physforms::SetCell(m_pGrid, QStringLiteral("KFXS_LTKJTZL"), o.finerMass);
  physforms::SetCell(m_pGrid, QStringLiteral("KFXS_LTKJTZLBFS"), o.percentSieved);
  physforms::SetCell(m_pGrid, QStringLiteral("KFXS_LTKJTZLBFSSUM"), o.percentTotal);
}

void CDlgKFSX::OnGridColUpdated(CTestGridCtrl* grid, int column) {
  if (!grid) return;
  const QString field = grid->Column(column).DataField();
  if (field.compare(QLatin1String("KFXS_KJ"), Qt::CaseInsensitive) == 0) {
    // The sieve set is configuration, read from another database than the specimen's rows and
    // filtered by the project's configSet.
    CADORecordset set(&formHost().ConfigDb());
    if (!set.Open(QStringLiteral("select * from KFSX where PZBZ = ?"), {formHost().Project().configSet})) {
      AfxMessageBox(sxmsg::kApertureTableFailed);
      return;
    }
    if (set.IsEOF()) {
      AfxMessageBox(sxmsg::kNoSieves);
      return;
    }
    const double typed = text::parseLeadingNumber(grid->Column(column).Value().toString());
    bool found = false;
    for (; !set.IsEOF(); set.MoveNext()) {
      // Matches within 0.001 mm, since neither number need be exact in binary. Against a
      // configured 0.075, a typed 0.0755 matches (0.0005 apart) and 0.08 does not (0.005 apart).
      if (std::fabs(set.GetDouble(QStringLiteral("KF_SHKJ"), 0.0) - typed) < 0.001) {
        // RefusesCell keeps the technician out of this column, so the number has to follow the
        // aperture from here.
        grid->Column(QStringLiteral("KFXS_SH")).SetValue(static_cast<qint16>(set.GetInt(QStringLiteral("KF_SHXH"), 0)));
        found = true;
        break;
      }
    }
    if (!found) AfxMessageBox(sxmsg::kNoSuchAperture);
  } else if (field.compare(QLatin1String("KFXS_SUMTZL"), Qt::CaseInsensitive) == 0) {
    CalcSieve();
  }
  CPEDAFormView::OnGridColUpdated(grid, column);
  MarkRowsEdited();
}

bool CDlgKFSX::RefusesCell(CTestGridCtrl* grid, int row, int column) const {
  // The sieve number comes from the sieve set.
  if (grid && grid->Column(column).DataField().compare(QLatin1String("KFXS_SH"), Qt::CaseInsensitive) == 0) return true;
  return CPEDAFormView::RefusesCell(grid, row, column);
}

void CDlgKFSX::OnGridAddNew(CTestGridCtrl* grid) {
  // Every new sieve takes part in the curve unless the technician clears it.
  FillNewRowKeys(QStringLiteral("KFXS_SYCY"));
  CPEDAFormView::OnGridAddNew(grid);
}
