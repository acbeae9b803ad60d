// Every header field of every test form that takes a number refuses a
// malformed one when the user leaves it, and keeps the focus so that the
// correction goes into it rather than into the next field; the refusal names
// the field by its label. The forms are
// opened from their commands (both entry modes where a test has two), so a
// form added to the registry is covered without being named here; a plain
// edit the user can type in must be one of the fields listed below, or the
// test names it.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "peda/core/Commands.h"
#include "peda/formview/CPEDAFormView.h"
#include "platform/ui/FlatEdit.h"
#include "support/EventWait.h"
#include "support/ScriptedBoxes.h"
#include "support/peda/FormWalk.h"

namespace {

// The header edits that are no number field, by form and field: those that
// hold text (apparatus, ring or flask numbers, a list of points), the
// coefficient the dichromate form checks itself at every key, and the
// consolidation results the user may overwrite, drawn in their own colour
// and checked when the header is taken.
struct PlainField {
  const char* form;
  const char* field;
};
const PlainField kPlainFields[] = {
    {"CDlgKFMDJ", "edit1166"},    // 量筒号
    {"CDlgKFMDJ", "edit1167"},    // 烧瓶号
    {"CDlgKFYYG", "edit1167"},    // 三角烧瓶号
    {"CDlgKFYYG", "edit1107"},    // 烧杯号
    {"CDlgKFYYG", "edit1166"},    // 量筒号
    {"CDlgGJ", "edit1190"},       // 环刀号
    {"CDlgGJXS", "edit1233"},     // the points left out of the fit
    {"CDlgFxfYjz", "edit1278"},   // the correction coefficient
    {"CDlgGJ", "edit1187"},       // 试验前孔隙比
    {"CDlgGJ", "edit1213"},       // 先期固结压力
    {"CDlgGJ", "edit1216"},       // 压缩指数Cc
};

bool nfPlainField(const QString& form, const QString& field) {
  for (const PlainField& t : kPlainFields)
    if (form == QLatin1String(t.form) && field == QLatin1String(t.field)) return true;
  return false;
}

using NfCase = TestFormCase;

// A field the user types into in the form's header: shown, enabled, not
// read-only, and not the editor of a grid cell, a combo box or a spin box.
bool nfTypedHeaderField(QLineEdit* e, QWidget* form) {
  if (!e->isVisible() || !e->isEnabled() || e->isReadOnly()) return false;
  if (qobject_cast<QComboBox*>(e->parentWidget()) || qobject_cast<QAbstractSpinBox*>(e->parentWidget())) return false;
  for (QWidget* w = e->parentWidget(); w && w != form; w = w->parentWidget())
    if (qobject_cast<QAbstractItemView*>(w)) return false;
  return true;
}

class NumberFields : public ::testing::TestWithParam<NfCase> {};

}  // namespace

TEST_P(NumberFields, AMalformedNumberIsRefusedOnLeavingAndTheFieldKeepsTheFocus) {
  const NfCase k = GetParam();
  MainFrameForms f(QSize(1600, 1000));
  ScriptedBoxes boxes;
  boxes.allow(QString());  // what a form says of its specimens on opening is not looked at here
  const cmd::Command* c = cmd::findCommand(k.command);
  ASSERT_NE(c, nullptr);
  AddTwoSpecimens(f.t, {c->flag});
  QWidget* form = OpenFormOfCase(f.frame, k);
  ASSERT_NE(form, nullptr) << "the command opens no test form";
  const QString name = QString::fromLatin1(form->metaObject()->className());
  QApplication::setActiveWindow(&f.frame);
  waitForWindowActive(&f.frame);

  QList<CNumberEdit*> numbers;
  for (QLineEdit* e : form->findChildren<QLineEdit*>()) {
    if (!nfTypedHeaderField(e, form)) continue;
    if (auto* n = qobject_cast<CNumberEdit*>(e)) {
      numbers << n;
      continue;
    }
    EXPECT_TRUE(nfPlainField(name, e->objectName()))
        << name.toStdString() << ": " << e->objectName().toStdString()
        << " is a plain edit; a field that holds a number must be a number field, one that is not is listed as such";
  }
  for (CNumberEdit* n : numbers) {
    SCOPED_TRACE(name.toStdString() + ": " + n->objectName().toStdString());
    n->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(n->hasFocus());
    const QString before = n->text();
    QTest::keyClick(n, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(n, QStringLiteral("8,0"));
    const qsizetype shown = boxes.shown().size();
    boxes.expect(QStringLiteral("“8,0”不是数值"));
    QTest::keyClick(n, Qt::Key_Tab);
    ASSERT_EQ(boxes.shown().size(), shown + 1) << "the malformed number is refused";
    // The box names the field by the label the user reads beside it.
    const QString label = n->FieldName();
    EXPECT_FALSE(label.isEmpty()) << "the refusal names no field";
    EXPECT_TRUE(boxes.shown().back().startsWith(label + QStringLiteral(":“8,0”")))
        << boxes.shown().back().toStdString();
    EXPECT_EQ(QApplication::focusWidget(), n) << "the refused field keeps the focus";
    EXPECT_EQ(n->text(), before) << "the refused field keeps its value";
    EXPECT_EQ(n->selectedText(), n->text()) << "with its text selected for the correction";
  }
}

INSTANTIATE_TEST_SUITE_P(EveryTestForm, NumberFields, ::testing::ValuesIn(EveryTestFormCase()),
                         [](const ::testing::TestParamInfo<NfCase>& info) {
                           const NfCase& k = info.param;
                           return std::to_string(k.command) + (k.mode < 0 ? std::string()
                                                               : k.mode   ? "_standard"
                                                                          : "_classic");
                         });
