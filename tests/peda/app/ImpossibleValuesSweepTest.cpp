// Every grid of every test form that shows a density, a moisture content or
// a specific gravity names one no soil has, with the specimen, the record and
// the column, and takes the line back once the value is put right. Which
// columns hold such a quantity is read from the dictionary's table of them;
// a shown column whose caption says it holds one and that the table lacks is
// named, so a column added later is not left unchecked.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSet>
#include <QStringList>
#include <algorithm>

#include "peda/core/CFieldInfo.h"
#include "peda/core/Commands.h"
#include "peda/core/FormHost.h"
#include "peda/core/PaneLines.h"
#include "peda/core/SharedRoutines.h"
#include "peda/formview/CPEDAFormView.h"
#include "peda/formview/CTestGridCtrl.h"
#include "platform/ado/ADORecordset.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"

namespace {

// Captions that say density, moisture or specific gravity of something that
// is no soil's, with the reason the range of a soil does not hold for it.
struct NotSoil {
  const char* captionPart;
  const char* reason;
};
const NotSoil kNotSoil[] = {
    {"密度计", "a hydrometer: its number, type, reading or correction"},
    {"水的比重", "the water's, about 1"},
    {"相对密度", "the relative density: an index of the packing, not g/cm3"},
    {"平行差", "the difference of two determinations"},
};

// Whether the dictionary's caption says the column holds a soil's density,
// moisture content or specific gravity.
bool ivSaysSoilQuantity(const QString& caption) {
  for (const NotSoil& n : kNotSoil)
    if (caption.contains(QString::fromUtf8(n.captionPart))) return false;
  for (const char* word : {"含水率", "密度", "比重"})
    if (caption.contains(QString::fromUtf8(word))) return true;
  return false;
}

// A value outside and one inside the range of the quantity.
struct Probe {
  const char* impossible;
  const char* possible;
};
Probe ivProbe(CFieldInfo::Check check) {
  switch (check) {
    case CFieldInfo::Check::Density: return {"3.45", "1.95"};
    case CFieldInfo::Check::Moisture: return {"612.5", "21.5"};
    default: return {"3.80", "2.70"};
  }
}

// Puts `text` into the cell of the current row as the user types it; in a
// column that takes no typing, as the form's computation leaves it (the cell
// written, then the grid's rule run as after the form's own update: the
// probe's row has no readings the form could compute it from).
void ivPut(CPEDAFormView* form, CTestGridCtrl* g, int column, const QString& text) {
  bool typed = true;
  if (g->EnterText(column, text, &typed) || typed) return;
  g->Column(column).SetValue(text);
  form->NameImpossibleValues(g);
}

class ImpossibleValuesSweep : public ::testing::TestWithParam<TestFormCase> {
 protected:
  // Once the form is open (the main frame's pane takes the lines till then): the lines come here.
  void listen() {
    SetMessageSink([this](const QString& line) { pane << line; });
    SetMessageRetractSink(
        [this](const QString& prefix) { pane.removeIf([&](const QString& l) { return l.startsWith(prefix); }); });
    SetMessageClock([this] { return clock += 2; });  // every line reaches the pane, the same one again too
  }
  void TearDown() override {
    SetMessageSink(nullptr);
    SetMessageRetractSink(nullptr);
  }
  QStringList pane;
  qint64 clock = 0;
};

}  // namespace

TEST_P(ImpossibleValuesSweep, EveryShownDensityMoistureAndSpecificGravityIsChecked) {
  const TestFormCase k = GetParam();
  MainFrameForms f(QSize(1600, 1000));
  ScriptedBoxes boxes;
  boxes.allow(QString());  // what a form says of its specimens is not looked at here
  const cmd::Command* c = cmd::findCommand(k.command);
  ASSERT_NE(c, nullptr);
  AddTwoSpecimens(f.t, {c->flag});
  CPEDAFormView* form = OpenFormOfCase(f.frame, k);
  ASSERT_NE(form, nullptr) << "the command opens no test form";
  const std::string name = form->metaObject()->className();
  listen();

  QSet<QString> done;
  ShowEveryTab(form, [&] {
    ForEachShownGrid(form, [&](CTestGridCtrl* g) {
      for (int col = 0; col < g->ColumnCount(); ++col) {
        if (!g->Column(col).IsVisible()) continue;
        const QString field = g->Column(col).DataField();
        const QString key = CFieldInfo::Key(g->m_strTable, field);
        if (field.isEmpty() || done.contains(key.toLower())) continue;
        done << key.toLower();
        CFieldInfo info;
        if (!formHost().LookupField(g->m_strTable, field, info)) continue;
        SCOPED_TRACE(name + ": " + key.toStdString());
        if (info.m_check == CFieldInfo::Check::None) {
          EXPECT_FALSE(info.m_nDispStyle != 4 && ivSaysSoilQuantity(info.m_strCaption))
              << "the column holds a density, moisture or specific gravity by its caption, and the table of checked columns lacks it";
          continue;
        }
        if (info.m_bCheckedByForm) continue;  // the form names it in its own words
        // A row to put the value in: the first stored one, else the new-row line.
        const int row = g->RecordCount() > 0 ? 0 : g->NewRowLine();
        // A grid whose rows the form makes from the specimen's readings has none yet.
        if (row < 0 || !g->SetCurrentCell(row, col)) continue;
        const Probe probe = ivProbe(info.m_check);
        ivPut(form, g, col, QString::fromLatin1(probe.impossible));
        const QString where = form->ImpossibleValueLines(g);  // the row has its number now
        const auto named = [&] {
          return std::count_if(pane.cbegin(), pane.cend(), [&](const QString& l) {
            return l.startsWith(where) && l.contains(QStringLiteral("超出合理范围")) &&
                   l.contains(QString(info.m_strCaption).remove(QLatin1Char('\n')).remove(QLatin1Char('\r')));
          });
        };
        EXPECT_EQ(named(), 1) << "an impossible value is not named once with its row and column (the cell holds \""
                              << g->Column(col).Value().toString().toStdString() << "\"); the pane holds:\n"
                              << pane.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(where.contains(QStringLiteral("ZK1-"))) << "the line names no specimen: " << where.toStdString();
        ivPut(form, g, col, QString::fromLatin1(probe.possible));
        EXPECT_EQ(named(), 0) << "the line stays after the value is put right";
        g->CancelUpdate();  // nothing of the probe is stored
        QApplication::processEvents();
      }
    });
  });
}

INSTANTIATE_TEST_SUITE_P(EveryTestForm, ImpossibleValuesSweep, ::testing::ValuesIn(EveryTestFormCase()),
                         [](const ::testing::TestParamInfo<TestFormCase>& info) {
                           const TestFormCase& k = info.param;
                           return std::to_string(k.command) + (k.mode < 0 ? std::string()
                                                               : k.mode   ? "_standard"
                                                                          : "_classic");
                         });

// Every column the table checks is one the dictionary has, and every column
// of the dictionary whose caption says a soil's density, moisture or specific
// gravity is in the table (shown by a test form or not: the summaries, the
// specimen list and the configuration tables too).
TEST(ImpossibleValuesTable, EveryDensityMoistureAndSpecificGravityOfTheDictionaryIsInTheTable) {
  MainFrameForms f;
  CADORecordset rs(&f.t.app().m_dbConfig);
  ASSERT_TRUE(rs.Open(QStringLiteral(
      "select distinct z.ZD_INTABLE, z.ZD_FIELD, z.ZD_CAPTION, z.ZD_DISPXS, c.ZD_CHECK from ZIDUAN z left join ZIDUANCHECK c "
      "on c.ZD_INTABLE = z.ZD_INTABLE and c.ZD_FIELD = z.ZD_FIELD")));
  int checked = 0;
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const QString key =
        rs.GetString(QStringLiteral("ZD_INTABLE")) + QLatin1Char('.') + rs.GetString(QStringLiteral("ZD_FIELD"));
    const bool inTable = !rs.GetString(QStringLiteral("ZD_CHECK")).isEmpty();
    checked += inTable;
    // A check box (the specimen list's ticks of the tests asked for) holds no value.
    if (!inTable && rs.GetInt(QStringLiteral("ZD_DISPXS"), 0) != 4)
      EXPECT_FALSE(ivSaysSoilQuantity(rs.GetString(QStringLiteral("ZD_CAPTION"))))
          << key.toStdString() << " is not checked";
  }
  EXPECT_GT(checked, 0);
  CADORecordset orphans(&f.t.app().m_dbConfig);
  ASSERT_TRUE(orphans.Open(QStringLiteral("select count(*) from ZIDUANCHECK c where not exists (select 1 from ZIDUAN z "
                                          "where z.ZD_INTABLE = c.ZD_INTABLE and z.ZD_FIELD = c.ZD_FIELD)")));
  EXPECT_EQ(orphans.GetFieldValue(0).toInt(), 0);
}
