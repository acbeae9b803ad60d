// Both programs stand in floors, and which source folder may include which is
// written down here as a table of arrows. An include that makes a new arrow
// between folders fails this test: adding the arrow to the table is then a
// decision someone takes on purpose, in review, not a side effect of a quick
// fix. Arrows that exist today but go against the floors are listed apart, as
// debts; when one is paid off the test says so, so the list only shrinks.
//
// Main program:    platform → common → peda/core → peda/formview → peda/forms/<area>,
//                  peda/results, peda/interface, peda/project → peda/app
// Results program: platform → common → mero/grid → mero/core → mero/gen, mero/summary → mero/app
// The entry points in main/ may include anything.

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "support/TempHome.h"

namespace {

using Arrow = std::pair<std::string, std::string>;  // (including folder, included folder)

// Allowed arrows, grouped by the including folder.
const std::set<Arrow> kAllowed = {
    {"common", "platform"},

    // The main program.
    {"peda/core", "platform"},
    {"peda/core", "common"},
    {"peda/formview", "platform"},
    {"peda/formview", "peda/core"},
    // The toolkit's specimen lists sort in the common specimen order.
    {"peda/formview", "common"},
    // Every test area stands on the form base and the shared form toolkit
    // beside it (peda/formview/FormToolkit.h, FormCalc.h), never on another
    // area, and lists its specimens in the common specimen order.
    {"peda/forms/collapse", "platform"},
    {"peda/forms/collapse", "common"},
    {"peda/forms/collapse", "peda/core"},
    {"peda/forms/collapse", "peda/formview"},
    // The collapse and swell tests read the consolidometer calibration and
    // share the consolidation settlement arithmetic.
    {"peda/forms/collapse", "peda/forms/consolidation"},
    {"peda/forms/consolidation", "platform"},
    {"peda/forms/consolidation", "common"},
    {"peda/forms/consolidation", "peda/core"},
    {"peda/forms/consolidation", "peda/formview"},
    {"peda/forms/grading", "platform"},
    {"peda/forms/grading", "common"},
    {"peda/forms/grading", "peda/core"},
    {"peda/forms/grading", "peda/formview"},
    {"peda/forms/limits", "platform"},
    {"peda/forms/limits", "common"},
    {"peda/forms/limits", "peda/core"},
    {"peda/forms/limits", "peda/formview"},
    {"peda/forms/physical", "platform"},
    {"peda/forms/physical", "common"},
    {"peda/forms/physical", "peda/core"},
    {"peda/forms/physical", "peda/formview"},
    {"peda/forms/strength", "platform"},
    {"peda/forms/strength", "common"},
    {"peda/forms/strength", "peda/core"},
    {"peda/forms/strength", "peda/formview"},
    {"peda/forms/triaxial", "platform"},
    {"peda/forms/triaxial", "common"},
    {"peda/forms/triaxial", "peda/core"},
    {"peda/forms/triaxial", "peda/formview"},
    {"peda/project", "platform"},
    {"peda/project", "common"},
    {"peda/project", "peda/core"},
    {"peda/project", "peda/formview"},
    // The instrument import and the investigation export compute as the
    // consolidation and direct-shear forms do, with the same calc files.
    {"peda/interface", "platform"},
    {"peda/interface", "common"},
    {"peda/interface", "peda/core"},
    {"peda/interface", "peda/formview"},
    {"peda/interface", "peda/forms/consolidation"},
    {"peda/interface", "peda/forms/strength"},
    // The triaxial import marks the readings it stores as an instrument's,
    // as the triaxial results know them.
    {"peda/interface", "peda/forms/triaxial"},
    // The result sheets draw the consolidation and triaxial curves with the
    // forms' own calc and chart files.
    {"peda/results", "platform"},
    {"peda/results", "common"},
    {"peda/results", "peda/core"},
    {"peda/results", "peda/formview"},
    {"peda/results", "peda/forms/consolidation"},
    {"peda/results", "peda/forms/triaxial"},
    // The application assembles everything below it.
    {"peda/app", "platform"},
    {"peda/app", "common"},
    {"peda/app", "peda/core"},
    {"peda/app", "peda/formview"},
    {"peda/app", "peda/forms/collapse"},
    {"peda/app", "peda/forms/consolidation"},
    {"peda/app", "peda/forms/grading"},
    {"peda/app", "peda/forms/limits"},
    {"peda/app", "peda/forms/physical"},
    {"peda/app", "peda/forms/strength"},
    {"peda/app", "peda/forms/triaxial"},
    {"peda/app", "peda/interface"},
    {"peda/app", "peda/project"},
    {"peda/app", "peda/results"},

    // The results program.
    {"mero/grid", "platform"},
    // The table model, the table file (which holds the grid's record) and the
    // program-wide values, below everything that makes or shows tables.
    {"mero/core", "platform"},
    {"mero/core", "common"},
    {"mero/core", "mero/grid"},
    {"mero/gen", "platform"},
    {"mero/gen", "common"},
    {"mero/gen", "mero/grid"},
    // The command ids by name sit on the core floor, so that the table
    // generator's template kinds and the summary name them too.
    // The record readers bind the specimens of a table request.
    {"mero/gen", "mero/core"},
    {"mero/summary", "platform"},
    {"mero/summary", "common"},
    {"mero/summary", "mero/core"},
    // The summary reads the generated records with the generator's record reader.
    {"mero/summary", "mero/gen"},
    {"mero/app", "platform"},
    {"mero/app", "common"},
    {"mero/app", "mero/grid"},
    {"mero/app", "mero/core"},
    {"mero/app", "mero/gen"},
    {"mero/app", "mero/summary"},

    // The cleaner.
    {"sweeper", "platform"},
    {"sweeper", "common"},

    // The entry points start each program. They alone include either
    // application: a form, sheet, import or project dialog reaches the main
    // program through IFormHost (peda/core/FormHost.h), and the results
    // program's lower floors take what they need as arguments.
    {"main", "platform"},
    {"main", "common"},
    {"main", "peda/app"},
    {"main", "mero/app"},
    {"main", "mero/core"},
    {"main", "mero/gen"},
    {"main", "mero/summary"},
    {"main", "sweeper"},
};

// Arrows that exist today and go against the floors. Each is to be removed,
// never added to; when one is gone, delete it here as well.
const std::set<Arrow> kStillToRemove = {
};

// The folder a file under src/ belongs to: a test area under peda/forms, a
// part of either program, or one of the shared roots as a whole.
std::string folderOf(const QString& relative) {
  const QStringList parts = relative.split(QLatin1Char('/'));
  if (parts.size() > 3 && parts[0] == QLatin1String("peda") && parts[1] == QLatin1String("forms"))
    return parts.mid(0, 3).join(QLatin1Char('/')).toStdString();
  if (parts.size() > 2 && (parts[0] == QLatin1String("peda") || parts[0] == QLatin1String("mero")))
    return parts.mid(0, 2).join(QLatin1Char('/')).toStdString();
  return parts[0].toStdString();
}

std::string describe(const Arrow& a) { return a.first + " → " + a.second; }

struct Scan {
  int files = 0;
  // Each arrow with one include that makes it, for the failure message.
  std::map<Arrow, std::string> arrows;
};

Scan scanSources(const QString& src) {
  Scan scan;
  QSet<QString> known;
  QStringList sources;
  QDirIterator it(src, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString relative = it.next().mid(src.size() + 1);
    known.insert(relative);
    sources << relative;
  }
  const QRegularExpression include(QStringLiteral(R"re(^\s*#\s*include\s*"([^"]+)")re"),
                                   QRegularExpression::MultilineOption);
  for (const QString& relative : sources) {
    QFile f(src + QLatin1Char('/') + relative);
    if (!f.open(QIODevice::ReadOnly)) continue;
    ++scan.files;
    const std::string from = folderOf(relative);
    auto matches = include.globalMatch(QString::fromUtf8(f.readAll()));
    while (matches.hasNext()) {
      const QString target = matches.next().captured(1);
      QString resolved;
      if (known.contains(target)) {
        resolved = target;
      } else {
        // A name beside the including file; generated headers (ui_*.h) are not under src.
        const QString beside = QFileInfo(relative).path() + QLatin1Char('/') + target;
        if (known.contains(beside)) resolved = beside;
      }
      if (resolved.isEmpty()) continue;
      const std::string to = folderOf(resolved);
      if (to != from)
        scan.arrows.emplace(Arrow{from, to}, relative.toStdString() + " includes " + target.toStdString());
    }
  }
  return scan;
}

}  // namespace

TEST(Layers, EveryIncludeBetweenFoldersFollowsAnAllowedArrow) {
  for (const Arrow& a : kStillToRemove)
    ASSERT_FALSE(kAllowed.count(a)) << describe(a) << " is both allowed and still to remove";

  const Scan scan = scanSources(TempHome::sourceDir() + QStringLiteral("/src"));
  ASSERT_GT(scan.files, 500) << "the source folders were not found under " << TempHome::sourceDir().toStdString();

  std::string unexpected;
  for (const auto& [arrow, example] : scan.arrows)
    if (!kAllowed.count(arrow) && !kStillToRemove.count(arrow))
      unexpected += "  " + describe(arrow) + "  (" + example + ")\n";
  EXPECT_TRUE(unexpected.empty())
      << "new arrows between source folders; move the code so it keeps to the floors, or, if the arrow is "
         "meant, add it to kAllowed in this test with a line on why:\n"
      << unexpected;

  std::string gone;
  for (const Arrow& a : kStillToRemove)
    if (!scan.arrows.count(a)) gone += "  " + describe(a) + "\n";
  EXPECT_TRUE(gone.empty()) << "these arrows no longer exist; delete them from kStillToRemove in this test so they "
                               "cannot come back unnoticed:\n"
                            << gone;
}
