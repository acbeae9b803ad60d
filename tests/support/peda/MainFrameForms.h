#pragma once
// The main window on a fresh installation with one open project, for the
// tests that open every test form from its command, and the entry-mode
// switch of the tests that have a classic and a standard form.

#include <QApplication>
#include <QMap>
#include <QString>

#include <vector>

#include "peda/app/CChildFrame.h"
#include "peda/app/CMainFrame.h"
#include "peda/app/FormRegistry.h"
#include "peda/core/Commands.h"
#include "peda/core/PedaGlobals.h"
#include "support/peda/PedaTestApp.h"

struct MainFrameForms {
  PedaTestApp t;
  CMainFrame frame;
  explicit MainFrameForms(const QSize& size = QSize(1400, 900)) {
    RegisterAllForms();
    t.app().setMainFrame(&frame);
    frame.resize(size);
    frame.show();
    ResetOptionsToDefaults();
    t.createProject(QStringLiteral("P-1"), QStringLiteral("试验工程"));
  }
  ~MainFrameForms() {
    for (CChildFrame* f : frame.ChildFrames()) f->CloseWithoutQuestion();
    QApplication::processEvents();
    t.app().setMainFrame(nullptr);
    ResetOptionsToDefaults();
  }
};

// The option that picks the classic (0) or the standard (1) form of a test, by its XUANXIANG key; null for none.
inline int* EntryModeOf(const QString& key) {
  static const QMap<QString, int*> modes = {{QStringLiteral("ShowNewMode_HSL"), &g_nShowNewMode_HSL},
                                            {QStringLiteral("ShowNewMode_MD"), &g_nShowNewMode_MD},
                                            {QStringLiteral("ShowNewMode_BZ"), &g_nShowNewMode_BZ},
                                            {QStringLiteral("ShowNewMode_JXHSL_CT"), &g_nShowNewMode_JXHSL_CT},
                                            {QStringLiteral("ShowNewMode_JXHSL_ZJ"), &g_nShowNewMode_JXHSL_ZJ}};
  return modes.value(key, nullptr);
}

// One test form as its command opens it, in one entry mode (-1 for a test with one form).
struct TestFormCase {
  unsigned command;
  int mode;
};

// Every test form of the command list, both entry modes where a test has two.
inline std::vector<TestFormCase> EveryTestFormCase() {
  std::vector<TestFormCase> cases;
  for (const cmd::Command& c : cmd::commands()) {
    if (c.flag.isEmpty()) continue;
    if (!c.modeKey.isEmpty() && EntryModeOf(c.modeKey)) {
      cases.push_back({c.id, 1});
      cases.push_back({c.id, 0});
    } else {
      cases.push_back({c.id, -1});
    }
  }
  return cases;
}
