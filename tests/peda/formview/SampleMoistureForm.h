/*
 * Shows the moisture records of one specimen at a time in a grid. OnInitialUpdate fills three
 * parallel lists along with the combo box, and m_nIndex picks the same position in each of them.
 * ShowSpecimen turns that position into the grid's filter, and StepSpecimen moves the index and
 * the combo box together before loading the grid again.
 */
#pragma once
// A one-specimen-at-a-time record form on the oven-drying moisture table,
// written the way the test forms use the base: a specimen chooser, a tester
// box, the grid in place of a frame; the keys, average and difference columns
// locked, the computed moisture refused, a new row numbered and keyed.

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "peda/core/PedaGlobals.h"
#include "peda/core/FormHost.h"
#include "peda/core/SharedRoutines.h"
#include "peda/app/CPEDAApp.h"
#include "peda/formview/CPEDAFormView.h"

// The title the tests open the sample form under.
inline const QString kSampleMoistureTitle = QStringLiteral("含水率【烘干法】");

class CSampleMoistureForm : public CPEDAFormView {
 public:
  // The widgets get this form as parent, so Qt deletes them with it and the member pointers own
  // nothing.
  CSampleMoistureForm() {
    m_nMinWidth = 565;
    m_nMinHeight = 325;
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("选择试样"), this));
    m_cboSpecimen = new QComboBox(this);
    top->addWidget(m_cboSpecimen, 1);
    top->addWidget(new QLabel(QStringLiteral("试验者："), this));
    m_editTester = new QLineEdit(this);
    m_editTester->setObjectName(QStringLiteral("edit1146"));
    top->addWidget(m_editTester);
    layout->addLayout(top);
    m_frame = new QFrame(this);
    m_frame->setObjectName(QStringLiteral("frame1075"));
    layout->addWidget(m_frame, 1);
  }

  void OnInitialUpdate() override {
    CPEDAFormView::OnInitialUpdate();
    FillSpecimenCombo(m_cboSpecimen,
                      QStringLiteral("select ZKBH,SYBH,SNBH from ShiYang where GCSY = ? and SY_HSL <> 0 order by ZKH,ZKV,SYSD"),
                      {formHost().Project().id}, &m_boreholes, &m_specimens, &m_labNumbers);
    // -1 stands for no specimen, also when the first borehole is blank. isEmpty() has to be tested
    // first, since front() is invalid on an empty list.
    m_nIndex = m_boreholes.isEmpty() || m_boreholes.front().trimmed().isEmpty() ? -1 : 0;
    // The grid is created before the first ShowSpecimen because InitGrid goes through m_pGrid to
    // lock columns.
    CreateGrid(m_frame);
    ShowSpecimen(true);
  }

  // Returns false without touching the grid when there is no specimen. The two keys are bound in
  // the order of the question marks, borehole first.
  bool ShowSpecimen(bool rebuild) {
    if (m_nIndex < 0) return false;
    return InitGrid(QStringLiteral("HanShuiLvHGRec"), true, true, true, rebuild, QStringLiteral("ZKBH = ? AND SYBH = ?"), {}, {}, {},
                    {m_boreholes[m_nIndex], m_specimens[m_nIndex]});
  }

  // An override repeats the base's default arguments (C++ takes them from the type a call is made through).
  bool InitGrid(const QString& table, bool allowAdd, bool allowDelete, bool allowUpdate, bool rebuild, const QString& where = {},
                const QString& from = {}, const QString& select = {}, const QString& order = {},
                const QVariantList& whereParams = {}) override {
    const bool ok = CPEDAFormView::InitGrid(table, allowAdd, allowDelete, allowUpdate, rebuild, where, from, select, order, whereParams);
    for (const char* field : {"ZKBH", "SYBH", "SNBH", "HSL_HG_PXC", "HSL_HG_PJZ"}) m_pGrid->Column(QString::fromLatin1(field)).SetLocked(true);
    return ok;
  }

  // Adds one refused column to those the base refuses; the base is still asked about every other
  // column.
  bool RefusesCell(CTestGridCtrl* grid, int row, int column) const override {
    return grid->Column(column).DataField() == QLatin1String("HSL_HG_HSLREC") ||
           CPEDAFormView::RefusesCell(grid, row, column);
  }

  // Fills in the specimen's keys and the next number before handing the row to the base. The
  // number is the highest stored one plus 1: rows 1, 2 and 5 give 6, so gaps stay open. It remains
  // 1 if the query cannot be opened.
  void OnGridAddNew(CTestGridCtrl* grid) override {
    if (m_nIndex >= 0) {
      CADORecordset rs(&theApp().m_dbProject);
      int next = 1;
      if (rs.Open(QStringLiteral("select Max(SYXH) from HanShuiLvHGRec where GCSY = ? and ZKBH = ? and SYBH = ?"),
                  {formHost().Project().id, m_boreholes[m_nIndex], m_specimens[m_nIndex]}))
        next = rs.GetFieldValue(0).toInt() + 1;
      m_pGrid->Column(QStringLiteral("ZKBH")).SetValue(m_boreholes[m_nIndex]);
      m_pGrid->Column(QStringLiteral("SYBH")).SetValue(m_specimens[m_nIndex]);
      m_pGrid->Column(QStringLiteral("SNBH")).SetValue(m_labNumbers[m_nIndex]);
      m_pGrid->Column(QStringLiteral("SYXH")).SetValue(next);
    }
    CPEDAFormView::OnGridAddNew(grid);
  }

  // On false, the two output strings are left as they were.
  bool GetCurrentSpecimen(QString* borehole, QString* specimen) const override {
    if (m_nIndex < 0 || m_nIndex >= m_boreholes.size()) return false;
    *borehole = m_boreholes[m_nIndex];
    *specimen = m_specimens[m_nIndex];
    return true;
  }

  // Handles Next and Prev only; other steps, and steps past either end, return before anything
  // changes. With three specimens, Next at index 2 fails because 2 + 1 is not below 3.
  void StepSpecimen(CSpecimenSelector::Step step) override {
    if (step == CSpecimenSelector::Next && m_nIndex >= 0 && m_nIndex + 1 < m_boreholes.size()) {
      ++m_nIndex;
    } else if (step == CSpecimenSelector::Prev && m_nIndex >= 1) {
      --m_nIndex;
    } else {
      return;
    }
    m_cboSpecimen->setCurrentIndex(m_nIndex);
    // Passes false for rebuild, unlike the first showing: the table is the same and only the
    // specimen in the filter differs.
    ShowSpecimen(false);
  }

  QComboBox* m_cboSpecimen = nullptr;
  QLineEdit* m_editTester = nullptr;
  QFrame* m_frame = nullptr;
  QStringList m_boreholes, m_specimens, m_labNumbers;
  int m_nIndex = -1;
};
