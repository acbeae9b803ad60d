/*
 * Collects what a comparison of manual and menus needs: chapter text read afresh from the source
 * tree, and captions gathered by walking the menu bar's actions depth first. Menu titles and
 * command texts both go through PlainCaption, so they come out in one form.
 */
#include "support/ManualText.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include "support/TempHome.h"

namespace manualtext {

namespace {
void collect(const QList<QAction*>& actions, QStringList* out) {
  for (const QAction* a : actions) {
    // A hidden submenu is left out together with everything below it.
    if (a->isSeparator() || !a->isVisible()) continue;
    const QString caption = PlainCaption(a->menu() ? a->menu()->title() : a->text());
    // A repeated caption is not added again, but its submenu is still walked.
    if (!caption.isEmpty() && !out->contains(caption)) out->append(caption);
    if (a->menu()) collect(a->menu()->actions(), out);
  }
}
}  // namespace

QStringList ChapterFiles() {
  const QDir dir(TempHome::sourceDir() + QStringLiteral("/docs/manual"));
  QStringList files;
  for (const QString& name : dir.entryList({QStringLiteral("*.md")}, QDir::Files, QDir::Name)) files << dir.filePath(name);
  return files;
}

QString Chapters() {
  QString text;
  for (const QString& path : ChapterFiles()) {
    QFile f(path);
    if (f.open(QIODevice::ReadOnly)) text += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
  }
  return text;
}

QString PlainCaption(const QString& caption) {
  QString t = caption.section(QLatin1Char('\t'), 0, 0);
  // The ampersand is optional, so "(&O)" and "(B)" both go, as does any bracketed run of Latin
  // letters: "Export (DXF)" becomes "Export".
  static const QRegularExpression mnemonic(QStringLiteral("\\(&?[A-Za-z]+\\)"));
  t.remove(mnemonic);
  t.remove(QLatin1Char('&'));
  while (t.endsWith(QLatin1Char('.')) || t.endsWith(QChar(0x2026))) t.chop(1);
  return t.trimmed();
}

QStringList MenuCaptions(const QMenuBar* bar) {
  QStringList out;
  if (bar) collect(bar->actions(), &out);
  return out;
}

}  // namespace manualtext
