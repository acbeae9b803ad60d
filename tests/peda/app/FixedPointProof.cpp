// How a row of the fixed-point proof runs (FixedPointCases.h): the rows made
// from the table, and the run of one.
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <cmath>
#include <iostream>

#include "peda/app/FixedPointCases.h"
#include "peda/app/RuleWatch.h"
#include "peda/core/Commands.h"
#include "support/peda/StoredSnapshot.h"

namespace {

using Bench = FixedPointBench;

QString proofPathName(FpPath path) {
  switch (path) {
    case FpPath::Corrected: return QStringLiteral("corrected");
    case FpPath::Cleared: return QStringLiteral("cleared");
    case FpPath::Deleted: return QStringLiteral("deleted");
  }
  return {};
}

// The table of a grid named "table@n" (the n-th grid of the table).
QString proofTable(const char* table) { return QString::fromLatin1(table).section(QLatin1Char('@'), 0, 0); }

void proofAddVaried(const FpForm& form, const FpWorked& w, std::vector<FpProofRow>* rows) {
  auto add = [&](const QString& path, FpInput input, FpStep change, const char* refused = nullptr,
                 const char* told = nullptr) {
    FpProofRow r;
    r.form = &form;
    r.worked = &w;
    r.row.kind = FpKind::InForm;
    r.row.input = input;
    r.row.change = std::move(change);
    r.row.refused = refused;
    r.row.told = told;
    r.name = QStringLiteral("%1: %2").arg(QLatin1String(w.id), path);
    rows->push_back(r);
  };
  for (const FpVary& v : w.vary) {
    const QString table = QString::fromLatin1(v.table), column = QString::fromLatin1(v.column);
    const QString text = QString::fromUtf8(v.text ? v.text : "");
    const QString where = QStringLiteral("%1 %2 %3").arg(proofTable(v.table), v.at.text(), column);
    const FpAt at = v.at;
    if (v.paths & FpVary::Tick)
      add(where + QStringLiteral(" ticked anew, closed"), {v.table, v.column, FpPath::Corrected},
          [table, at, column](Bench& b) { b.tick(table, at, column); });
    if (v.paths & FpVary::Correct)
      add(where + QStringLiteral(" corrected to %1, closed").arg(text), {v.table, v.column, FpPath::Corrected},
          [table, at, column, text](Bench& b) { b.type(table, at, column, text); });
    if (v.paths & FpVary::Clear)
      add(where + QStringLiteral(" cleared, closed"), {v.table, v.column, FpPath::Cleared},
          [table, at, column](Bench& b) { b.clear(table, at, column); });
    if (v.paths & FpVary::Delete)
      add(QStringLiteral("%1 %2 deleted, closed").arg(proofTable(v.table), at.text()),
          {v.table, nullptr, FpPath::Deleted}, [table, at](Bench& b) { b.deleteRows(table, {at}); });
  }
  for (const FpBox& x : w.boxes) {
    const QString box = QString::fromLatin1(x.box), text = QString::fromUtf8(x.text ? x.text : "");
    const QString where = QStringLiteral("%1 (%2.%3)").arg(box, QLatin1String(x.table), QLatin1String(x.column));
    if (x.paths & FpBox::Correct)
      add(where + QStringLiteral(" %1 typed, closed").arg(text), {x.table, x.column, FpPath::Corrected, x.box},
          [box, text](Bench& b) { b.edit(box, text); });
    if (x.paths & FpBox::Choose)
      add(where + QStringLiteral(" %1 chosen, %2").arg(text, x.chooseRefused ? QStringLiteral("refused") : QStringLiteral("closed")),
          {x.table, x.column, FpPath::Corrected, x.box}, [box, text](Bench& b) { b.choose(box, text); }, x.chooseRefused);
    if (x.paths & FpBox::Click)
      add(where + QStringLiteral(" %1 clicked, %2").arg(text, x.chooseRefused ? QStringLiteral("refused") : QStringLiteral("closed")),
          {x.table, x.column, FpPath::Corrected, x.box}, [box](Bench& b) { b.click(box); }, x.chooseRefused,
          x.told);
    if (x.paths & FpBox::Clear)
      add(
          where + (x.clearRefused ? QStringLiteral(" cleared, refused") : QStringLiteral(" cleared, closed")),
          {x.table, x.column, FpPath::Cleared, x.box}, [box](Bench& b) { b.edit(box, QString()); }, x.clearRefused);
  }
}

// Whether a stored value is the due one, to the digits the due value is written with.
bool proofMatches(const QVariant& stored, const QString& due) {
  if (due == QLatin1String("NULL")) return stored.isNull() || stored.toString().trimmed().isEmpty();
  if (due == QLatin1String("NOT NULL")) return !stored.isNull() && !stored.toString().trimmed().isEmpty();
  // ">= 0": no value, or none below it (a content never negative).
  if (due.startsWith(QLatin1String(">= ")))
    return stored.isNull() || stored.toString().trimmed().isEmpty() ||
           stored.toDouble() >= due.mid(3).toDouble() - 1e-9;
  bool number = false;
  const double d = due.toDouble(&number);
  if (!number) return stored.toString() == due;
  bool ok = false;
  const double s = stored.toString().toDouble(&ok);
  if (stored.isNull() || !ok) return false;
  const qsizetype dot = due.indexOf(QLatin1Char('.'));
  const qsizetype exponent = due.indexOf(QLatin1Char('E'), 0, Qt::CaseInsensitive);
  if (exponent >= 0) {
    // "4.373E-05": to half a unit of the last digit of the mantissa.
    const int decimals = dot < 0 ? 0 : int(exponent - dot - 1);
    const double unit = std::pow(10.0, due.mid(exponent + 1).toInt() - decimals);
    return std::abs(s - d) <= 0.5 * unit * (1 + 1e-9);
  }
  const int decimals = dot < 0 ? 0 : int(due.size() - dot - 1);
  return std::abs(s - d) <= 0.5 * std::pow(10.0, -decimals) + 1e-9;
}

QStringList proofWrongDues(Bench& b, const std::vector<FpDue>& due) {
  QStringList wrong;
  for (const FpDue& d : due) {
    const QVariant v = b.projectValue(QString::fromUtf8(d.sql));
    if (!proofMatches(v, QString::fromUtf8(d.value)))
      wrong << QStringLiteral("%1 gives %2, due %3")
                   .arg(QString::fromUtf8(d.sql), StoredText(v), QString::fromUtf8(d.value));
  }
  return wrong;
}

const QMap<qint64, StoredRow>* proofRows(const StoredSnapshot& s, const QString& table) {
  for (auto it = s.tables.cbegin(); it != s.tables.cend(); ++it)
    if (it.key().compare(table, Qt::CaseInsensitive) == 0) return &it.value();
  return nullptr;
}

QVariant proofValue(const StoredRow& row, const QString& column) {
  for (auto it = row.values.cbegin(); it != row.values.cend(); ++it)
    if (it.key().compare(column, Qt::CaseInsensitive) == 0) return it.value();
  return {};
}

bool proofEmpty(const QVariant& v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

// Whether the change reached its input as the row says; empty when it did,
// else what the picture shows instead.
QString proofInputMoved(const StoredSnapshot& before, const StoredSnapshot& after, const FpInput& in) {
  const QString table = proofTable(in.table);
  const QMap<qint64, StoredRow>* was = proofRows(before, table);
  const QMap<qint64, StoredRow>* now = proofRows(after, table);
  if (!was || !now) return QStringLiteral("the project database has no table %1").arg(table);
  if (in.path == FpPath::Deleted) {
    for (auto it = was->cbegin(); it != was->cend(); ++it)
      if (!now->contains(it.key())) return {};
    return QStringLiteral("no row of %1 was deleted").arg(table);
  }
  const QString column = QString::fromLatin1(in.column);
  for (auto it = now->cbegin(); it != now->cend(); ++it) {
    const QVariant v = proofValue(it.value(), column);
    const QVariant old = was->contains(it.key()) ? proofValue((*was)[it.key()], column) : QVariant();
    if (in.path == FpPath::Cleared && was->contains(it.key()) && !proofEmpty(old) && proofEmpty(v)) return {};
    if (in.path == FpPath::Corrected && !proofEmpty(v) && (proofEmpty(old) || StoredText(old) != StoredText(v)))
      return {};
  }
  return QStringLiteral("no value of %1.%2 was %3").arg(table, column, proofPathName(in.path));
}

// A line of the message pane telling that something was not stored, not
// worked out or failed.
bool proofFailureLine(const QString& line) {
  static const char* const marks[] = {"失败", "出错", "错误", "没有写入", "没有算出", "没有存入", "未能"};
  for (const char* m : marks)
    if (line.contains(QString::fromUtf8(m))) return true;
  return false;
}

// The forms of the worked case's project: its own form first, then every
// other form of the table whose test the specimens carry.
std::vector<std::pair<const FpForm*, FpStep>> proofProjectForms(const FpProofRow& r, const QStringList& flags) {
  std::vector<std::pair<const FpForm*, FpStep>> forms{
      {r.form, r.worked->compute ? r.worked->compute : r.form->compute}};
  for (const FpForm& f : FpForms()) {
    if (&f == r.form) continue;
    const QString flag = cmd::formFlag(f.form.command);
    if (flag.isEmpty() || !flags.contains(flag, Qt::CaseInsensitive)) continue;
    forms.push_back({&f, f.compute});
  }
  return forms;
}

QStringList proofFlags(const FpProofRow& r) {
  QStringList flags = r.worked->flags;
  const QString own = cmd::formFlag(r.form->form.command);
  if (!own.isEmpty() && !flags.contains(own, Qt::CaseInsensitive)) flags << own;
  return flags;
}

// What moved between two pictures, less a test date the program fills in
// where none was typed (no result).
QStringList proofMoved(const StoredSnapshot& before, const StoredSnapshot& after) {
  QStringList moved = StoredDifferences(before, after);
  moved.removeIf([](const QString& line) { return line.contains(QLatin1String("SYDATE: NULL → ")); });
  return moved;
}

QString proofLines(const QStringList& lines) { return QStringLiteral("\n    ") + lines.join(QStringLiteral("\n    ")); }

// The specimens ("ZK1-1") whose stored rows differ between two pictures.
QStringList proofSpecimensMoved(const StoredSnapshot& before, const StoredSnapshot& after) {
  QStringList out;
  auto key = [](const StoredRow& r) {
    return proofValue(r, QStringLiteral("ZKBH")).toString() + QLatin1Char('-') +
           proofValue(r, QStringLiteral("SYBH")).toString();
  };
  for (auto t = after.tables.cbegin(); t != after.tables.cend(); ++t) {
    const QMap<qint64, StoredRow> was = before.tables.value(t.key());
    for (auto r = t.value().cbegin(); r != t.value().cend(); ++r)
      if (!was.contains(r.key()) || was[r.key()].values != r.value().values)
        if (const QString k = key(r.value()); k.size() > 1 && !out.contains(k)) out << k;
    for (auto r = was.cbegin(); r != was.cend(); ++r)
      if (!t.value().contains(r.key()))
        if (const QString k = key(r.value()); k.size() > 1 && !out.contains(k)) out << k;
  }
  return out;
}

StoredSnapshot proofPicture(Bench& b) {
  StoredSnapshot s = TakeStoredSnapshot(b.projectDbPath());
  EXPECT_TRUE(s.ok) << s.error.toStdString();
  return s;
}

}  // namespace

const std::vector<FpProofRow>& FpProofRows() {
  static const std::vector<FpProofRow> rows = [] {
    std::vector<FpProofRow> out;
    for (const FpForm& f : FpForms())
      for (const FpWorked& w : f.worked) {
        FpProofRow open;
        open.form = &f;
        open.worked = &w;
        open.row.kind = FpKind::InForm;
        open.openClose = true;
        open.name =
            QStringLiteral("%1: its forms opened, browsed and closed with nothing typed").arg(QLatin1String(w.id));
        out.push_back(open);
        for (const FpRow& row : w.rows) {
          FpProofRow r;
          r.form = &f;
          r.worked = &w;
          r.row = row;
          r.name = QStringLiteral("%1: %2").arg(QLatin1String(w.id), QString::fromUtf8(row.path));
          out.push_back(r);
        }
        proofAddVaried(f, w, &out);
      }
    return out;
  }();
  return rows;
}

std::vector<int> FpRowsOf(std::initializer_list<FpKind> kinds) {
  std::vector<int> out;
  const std::vector<FpProofRow>& rows = FpProofRows();
  for (int i = 0; i < int(rows.size()); ++i)
    for (FpKind k : kinds)
      if (rows[size_t(i)].row.kind == k) out.push_back(i);
  return out;
}

std::string FpTestName(const FpProofRow& r) {
  QString n = r.name;
  n.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
  return n.toStdString();
}

const char* FpAwaitingArea(const QString& rowName) {
  for (const FpAwaiting& a : FpAwaitingRules())
    for (const char* row : a.rows)
      if (rowName == QString::fromUtf8(row)) return a.area;
  return nullptr;
}

QStringList FpRunRow(const FpProofRow& r) {
  const FpWorked& w = *r.worked;
  const QStringList flags = proofFlags(r);
  Bench b(flags);
  // Every rule the row runs reads and writes only what it declares.
  RuleWatch watch;
  watch.Watch(b.frame().t.app().m_dbProject, false);
  watch.Watch(b.frame().t.app().m_dbConfig, true);
  QStringList wrong;
  // The project as its tests were ticked: a specimen whose rows stay so holds nothing of the case.
  const StoredSnapshot ticked = proofPicture(b);
  if (w.setup) w.setup(b);
  b.note(QStringLiteral("-- the worked case ") + QLatin1String(w.id));
  const StoredSnapshot empty = proofPicture(b);
  if (!b.open(r.form->form)) return {};
  const qsizetype paneStart = b.frame().pane.size();
  // What a program being ended says while its windows go (a write it meets
  // the lock with) is not a failure of the row: the windows store nothing
  // then, which the row checks by itself.
  qsizetype killedFrom = -1, killedTo = -1;
  w.enter(b);
  b.close();
  const StoredSnapshot worked = proofPicture(b);
  // FIXED_POINT_DUMP shows what the worked case stored, to write its due values by.
  if (qEnvironmentVariableIsSet("FIXED_POINT_DUMP"))
    std::cout << r.name.toStdString() << ": the worked case stored"
              << proofLines(StoredRowsMade(empty, worked)).toStdString() << "\n";
  // The case stored its results, as worked out by hand.
  EXPECT_FALSE(w.stores.empty()) << w.id << " says nothing of what it stores";
  const QStringList notStored = proofWrongDues(b, w.stores);
  EXPECT_TRUE(notStored.isEmpty()) << w.id << ": the worked case did not store its results"
                                   << proofLines(notStored).toStdString() << "\n"
                                   << b.log().toStdString();

  const FpRow& row = r.row;
  const auto forms = proofProjectForms(r, flags);
  StoredSnapshot stored;
  b.note(QStringLiteral("-- ") + r.name);
  if (r.openClose) {
    for (const auto& [form, compute] : forms) {
      if (!b.open(form->form)) return wrong;
      b.browse();
      b.close();
    }
    stored = proofPicture(b);
    if (const QStringList moved = proofMoved(worked, stored); !moved.isEmpty())
      wrong << QStringLiteral(
                   "opening the forms, leaving every page and specimen and closing them with nothing typed "
                   "moved stored values") +
                   proofLines(moved);
  } else if (row.kind == FpKind::Setting) {
    row.change(b);
    b.close();
    const StoredSnapshot changed = proofPicture(b);
    if (!b.open(r.form->form)) return wrong;
    b.close();
    if (const QStringList moved = proofMoved(changed, proofPicture(b)); !moved.isEmpty())
      wrong << QStringLiteral("opening and closing the form after the setting changed moved stored values") +
                   proofLines(moved);
    if (!b.open(r.form->form)) return wrong;
    b.computeEachSpecimen(forms.front().second, proofSpecimensMoved(ticked, worked));
    b.close();
    stored = proofPicture(b);
    EXPECT_FALSE(row.due.empty()) << r.name.toStdString() << ": a setting's row says what the compute then stores";
  } else {
    if (row.kind != FpKind::Outside && !b.open(r.form->form)) return wrong;
    const qsizetype paneBefore = b.frame().pane.size();
    row.change(b);
    if (row.kind == FpKind::Killed) {
      stored = proofPicture(b);
      killedFrom = b.frame().pane.size();
      b.kill();
      killedTo = b.frame().pane.size();
      EXPECT_TRUE(proofMoved(stored, proofPicture(b)).isEmpty())
          << "the windows stored something while the program was ending\n"
          << b.log().toStdString();
    } else {
      b.close();
      stored = proofPicture(b);
    }
    if (row.refused) {
      // Refused with its reason: nothing stored moves, and the pane says why.
      if (const QStringList moved = proofMoved(worked, stored); !moved.isEmpty())
        wrong << QStringLiteral("the change the form refuses moved stored values") + proofLines(moved);
      if (!b.frame().pane.mid(paneBefore).join(QLatin1Char('\n')).contains(QString::fromUtf8(row.refused)))
        wrong << QStringLiteral("the message pane does not say why the change is refused (\"%1\")")
                     .arg(QString::fromUtf8(row.refused));
    } else {
      // The change happened: its input moved as the row says, and so something stored. A form that keeps a
      // value taken away without a word fails here too.
      if (row.input.table)
        if (const QString missed = proofInputMoved(worked, stored, row.input); !missed.isEmpty())
          wrong << QStringLiteral("the change did not reach its input: ") + missed;
      if (proofMoved(worked, stored).isEmpty()) wrong << QStringLiteral("the change moved nothing stored");
    }
  }
  // FIXED_POINT_DUMP_AFTER shows what the project holds the moment the change is stored.
  if (qEnvironmentVariableIsSet("FIXED_POINT_DUMP_AFTER"))
    std::cout << r.name.toStdString() << ": stored after the change"
              << proofLines(StoredDifferences(worked, stored)).toStdString() << "\n";
  if (const QStringList due = proofWrongDues(b, row.due); !due.isEmpty())
    wrong << QStringLiteral("stored the moment the change was stored") + proofLines(due);

  // Every form of the project opened, each page, tab and specimen of it shown and closed, as the
  // technician comes back to the project: what that stores on the specimens of the case is wrong (a stale
  // result put right by a window is a stale result); what it does to others, and the rows it makes, are the
  // opening row's to judge.
  QStringList specimens = proofSpecimensMoved(ticked, worked);
  for (const QString& s : proofSpecimensMoved(ticked, stored))
    if (!specimens.contains(s)) specimens << s;
  b.note(QStringLiteral("-- every form of the project opened and browsed"));
  for (const auto& [form, compute] : forms) {
    if (!b.open(form->form)) return wrong;
    b.browse();
    b.close();
  }
  const StoredSnapshot opened = proofPicture(b);
  if (!r.openClose) {
    QStringList moved = proofMoved(stored, opened);
    moved.removeIf([&](const QString& line) {
      if (line.endsWith(QLatin1String(": made"))) return true;
      for (const QString& s : specimens)
        if (line.contains(QLatin1Char(' ') + s + QLatin1Char(' '))) return false;
      return true;
    });
    if (!moved.isEmpty())
      wrong << QStringLiteral("opening the forms again after the change moved stored values") + proofLines(moved);
  }
  // Every form of every specimen that holds something of the case computed again.
  b.note(QStringLiteral("-- every form of the project computed"));
  for (const auto& [form, compute] : forms) {
    if (!b.open(form->form)) return wrong;
    if (compute) b.computeEachSpecimen(compute, specimens);
    b.close();
  }
  const StoredSnapshot computed = proofPicture(b);
  if (!row.typesResult)
    if (const QStringList moved = proofMoved(opened, computed); !moved.isEmpty())
      wrong << QStringLiteral("the forms' compute commands moved what was stored") + proofLines(moved);
  // The pane told of no failure the row did not expect.
  QStringList failures;
  for (qsizetype i = paneStart; i < b.frame().pane.size(); ++i) {
    if (i >= killedFrom && i < killedTo) continue;
    const QString& line = b.frame().pane.at(i);
    if (proofFailureLine(line) && !(row.refused && line.contains(QString::fromUtf8(row.refused))) &&
        !(row.told && line.contains(QString::fromUtf8(row.told))))
      failures << line;
  }
  if (!failures.isEmpty()) wrong << QStringLiteral("the message pane told of a failure") + proofLines(failures);
  if (!watch.Faults().isEmpty())
    wrong << QStringLiteral("rules read or wrote beyond what they declare") + proofLines(watch.Faults());
  // FIXED_POINT_LOG shows every step of the row, what the pane said and the boxes shown.
  if (qEnvironmentVariableIsSet("FIXED_POINT_LOG")) std::cout << b.log().toStdString() << "\n";
  if (!wrong.isEmpty()) wrong << b.log();
  return wrong;
}

void FpCheckRow(const FpProofRow& r) {
  const QStringList wrong = FpRunRow(r);
  if (::testing::Test::HasFatalFailure()) return;
  if (const char* area = FpAwaitingArea(r.name)) {
    EXPECT_FALSE(wrong.isEmpty()) << r.name.toStdString() << ": passes; its results no longer await the rule of "
                                  << area << ": take the row out of the awaiting list";
    if (!wrong.isEmpty())
      GTEST_SKIP() << r.name.toStdString() << ": awaits the rule of " << area << ":\n  "
                   << wrong.mid(0, wrong.size() - 1).join(QStringLiteral("\n  ")).toStdString();
    return;
  }
  // FIXED_POINT_AWAITING names a failing row as its line of the awaiting list would.
  if (!wrong.isEmpty() && qEnvironmentVariableIsSet("FIXED_POINT_AWAITING"))
    std::cout << "AWAITING\t" << r.form->area << "\t" << r.name.toStdString() << "\n";
  EXPECT_TRUE(wrong.isEmpty()) << r.name.toStdString() << ":\n  " << wrong.join(QStringLiteral("\n  ")).toStdString();
}
