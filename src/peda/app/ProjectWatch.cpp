/*
 * Compares the open project's rows with the state kept from the last look and turns the difference
 * into ProjectChange values. LookAgain drives it: it asks for the connection's data version, reads
 * the rows when that or an own write calls for it, and lets ChangesBetween compare them with the
 * expected state. NoteOwnWrite and NoteOwnChange are called between looks and keep that expected
 * state in step with the program's own edits, which would otherwise come back as another
 * program's. When the rows cannot be read for a comparison, the kept state and the notes stay, so
 * that the next look covers the same span.
 */
#include "peda/app/ProjectWatch.h"

#include <sqlite3.h>

#include <QMap>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace projectwatch {

// A project without a row is no failure: the call returns true with `exists` false. After a
// failure `out` may be half filled, so the callers here read into a local value and take it over
// only on success.
bool ReadProject(CADODataBase& db, int project, WatchedProject* out, QString* error) {
  *out = WatchedProject{};
  out->project = project;
  CADORecordset gc(&db);
  if (!gc.Open(QStringLiteral("select GCBH, GC_GCMC from GongCheng where GCSY = ?"), {project})) {
    if (error) *error = gc.GetLastError();
    return false;
  }
  out->exists = !gc.IsEOF();
  if (out->exists) {
    out->number = gc.GetString(QStringLiteral("GCBH"));
    out->name = gc.GetString(QStringLiteral("GC_GCMC"));
  }
  gc.Close();

  QStringList columns{QStringLiteral("rowid"), QStringLiteral("ZKBH"), QStringLiteral("SYBH"),
                      QStringLiteral("ROWVER")};
  // The four fixed columns come first, so flag i of specimen::Flags() is read back from column 4 +
  // i: the third flag from column 6.
  for (const specimen::FlagInfo& f : specimen::Flags()) columns << f.flag;
  CADORecordset sy(&db);
  if (!sy.Open(
          QStringLiteral("select %1 from ShiYang where GCSY = ? order by rowid").arg(columns.join(QLatin1Char(','))),
          {project})) {
    if (error) *error = sy.GetLastError();
    return false;
  }
  const QList<specimen::FlagInfo>& flags = specimen::Flags();
  for (; !sy.IsEOF(); sy.MoveNext()) {
    WatchedSpecimen s;
    s.rowid = sy.GetFieldValue(0).toLongLong();
    s.key = {sy.GetFieldValue(1).toString().trimmed(), sy.GetFieldValue(2).toString().trimmed()};
    s.version = sy.GetFieldValue(3).toLongLong();
    for (int i = 0; i < flags.size(); ++i)
      if (sy.GetFieldValue(4 + i).toInt() != 0) s.ticked << flags[i].flag;
    out->specimens.append(s);
  }
  return true;
}

void ApplyOwnChange(WatchedProject* state, const ProjectChange& change, QList<specimen::Key>* ownAdded) {
  auto listed = [&change](const specimen::Key& key) {
    for (const specimen::Key& k : change.specimens)
      if (k.SameAs(key)) return true;
    return false;
  };
  switch (change.kind) {
    case ProjectChange::SpecimensRenamed:
      for (WatchedSpecimen& s : state->specimens) s.key = change.Follow(s.key);
      return;
    case ProjectChange::SpecimensDeleted:
      state->specimens.removeIf([&](const WatchedSpecimen& s) { return listed(s.key); });
      return;
    case ProjectChange::TestsTicked:
    case ProjectChange::TestsUnticked:
      for (WatchedSpecimen& s : state->specimens) {
        if (!listed(s.key)) continue;
        for (const QString& flag : change.flags) {
          // Removing first keeps a flag listed once when it is ticked again; for an untick the
          // removal is the whole change.
          s.ticked.removeAll(flag);
          if (change.kind == ProjectChange::TestsTicked) s.ticked << flag;
        }
      }
      return;
    case ProjectChange::SpecimensAdded: *ownAdded += change.specimens; return;
    default: return;
  }
}

namespace {
// Whether the row under a specimen's rowid, now with other keys, is that
// specimen renamed: updated since (each update raises the version's upper
// part by one, whoever makes it). A row added in its place starts from 0 or
// from a random upper part, never a few steps above the deleted row's.
bool renamedInPlace(const WatchedSpecimen& was, const WatchedSpecimen& is) {
  constexpr qint64 kMostUpdatesBetweenLooks = 4096;
  // The upper part starts at bit 20: from 3145745 (3 * 2^20 + 17) to 4194306 (4 * 2^20 + 2) is one
  // step, so a rename. A row that is now at 0 would give -3 steps, so it is another row.
  const qint64 steps = (is.version >> 20) - (was.version >> 20);
  return steps >= 1 && steps <= kMostUpdatesBetweenLooks;
}
}  // namespace

QList<ProjectChange> ChangesBetween(const WatchedProject& before, const WatchedProject& after,
                                    const QList<specimen::Key>& ownAdded) {
  auto make = [&after](ProjectChange::Kind kind) {
    ProjectChange c;
    c.kind = kind;
    c.project = after.project;
    c.byOtherProgram = true;
    return c;
  };
  QHash<qint64, const WatchedSpecimen*> now;
  for (const WatchedSpecimen& s : after.specimens) now.insert(s.rowid, &s);
  QSet<qint64> seen;

  ProjectChange renamed = make(ProjectChange::SpecimensRenamed), deleted = make(ProjectChange::SpecimensDeleted),
                added = make(ProjectChange::SpecimensAdded);
  // Per flag, in the specimen table's order: the specimens that lost or gained it.
  QMap<int, QList<specimen::Key>> unticked, ticked;
  auto flagOrder = [](const QString& flag) {
    const QList<specimen::FlagInfo>& flags = specimen::Flags();
    for (int i = 0; i < flags.size(); ++i)
      if (flags[i].flag == flag) return i;
    return -1;
  };
  for (const WatchedSpecimen& was : before.specimens) {
    const WatchedSpecimen* is = now.value(was.rowid, nullptr);
    const bool otherKey = is && (is->key.borehole != was.key.borehole || is->key.specimen != was.key.specimen);
    // A specimen whose rowid went to another row is not put into `seen`, so the loop over `after`
    // lists the row now under that rowid as added.
    if (!is || (otherKey && !renamedInPlace(was, *is))) {
      deleted.specimens.append(was.key);
      continue;
    }
    seen.insert(was.rowid);
    if (otherKey) renamed.renamed.append({was.key, is->key});
    // Ticks name the key the specimen has now, because the renames are sent ahead of them.
    for (const QString& f : was.ticked)
      if (!is->ticked.contains(f)) unticked[flagOrder(f)].append(is->key);
    for (const QString& f : is->ticked)
      if (!was.ticked.contains(f)) ticked[flagOrder(f)].append(is->key);
  }
  for (const WatchedSpecimen& s : after.specimens) {
    if (seen.contains(s.rowid)) continue;
    bool own = false;
    for (const specimen::Key& k : ownAdded) own = own || k.SameAs(s.key);
    if (!own) added.specimens.append(s.key);
  }

  QList<ProjectChange> out;
  if (!renamed.renamed.isEmpty()) out << renamed;
  if (!deleted.specimens.isEmpty()) out << deleted;
  const QList<specimen::FlagInfo>& flags = specimen::Flags();
  // QMap goes through its keys in ascending order, which gives one change per flag in the order of
  // specimen::Flags().
  for (auto it = unticked.constBegin(); it != unticked.constEnd(); ++it) {
    ProjectChange c = make(ProjectChange::TestsUnticked);
    c.flags << flags.value(it.key()).flag;
    c.specimens = it.value();
    out << c;
  }
  for (auto it = ticked.constBegin(); it != ticked.constEnd(); ++it) {
    ProjectChange c = make(ProjectChange::TestsTicked);
    c.flags << flags.value(it.key()).flag;
    c.specimens = it.value();
    out << c;
  }
  if (!added.specimens.isEmpty()) out << added;
  return out;
}

}  // namespace projectwatch

bool ProjectWatch::dataVersion(qint64* version) {
  sqlite3* db = m_db.handle();
  if (!db) return false;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &st, nullptr) != SQLITE_OK) return false;
  const bool ok = sqlite3_step(st) == SQLITE_ROW;
  if (ok) *version = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return ok;
}

bool ProjectWatch::read(int project, WatchedProject* out) {
  ++m_reads;
  return projectwatch::ReadProject(m_db, project, out);
}

void ProjectWatch::Reset(int project) {
  m_seen = WatchedProject{};
  m_seen.project = project;
  m_ownWrites = m_ownUnknown = false;
  m_ownAdded.clear();
  // Stays -1 when the state cannot be read now, which makes LookAgain start over at its next call.
  m_version = -1;
  if (project > 0 && !m_db.InTransaction()) {
    qint64 v = -1;
    WatchedProject now;
    // The version is taken before the rows: a commit that falls between the two leaves the older
    // version kept, and the next look reads again. The other way round that commit would be
    // missed.
    if (dataVersion(&v) && read(project, &now)) {
      m_version = v;
      m_seen = now;
    }
  }
  m_expected = m_seen;
}

void ProjectWatch::NoteOwnWrite(const QString& table) {
  if (table.compare(QLatin1String("ShiYang"), Qt::CaseInsensitive) == 0 ||
      table.compare(QLatin1String("GongCheng"), Qt::CaseInsensitive) == 0)
    m_ownWrites = true;
}

void ProjectWatch::NoteOwnChange(const ProjectChange& change) {
  // An own write does not move data_version, so this mark is what makes the next look read the
  // rows.
  m_ownWrites = true;
  switch (change.kind) {
    case ProjectChange::SpecimensRenamed:
    case ProjectChange::SpecimensDeleted:
    case ProjectChange::TestsTicked:
    case ProjectChange::TestsUnticked:
    case ProjectChange::SpecimensAdded: projectwatch::ApplyOwnChange(&m_expected, change, &m_ownAdded); return;
    default: m_ownUnknown = true; return;
  }
}

ProjectWatch::Look ProjectWatch::LookAgain(int project) {
  Look out;
  out.now = m_seen;
  if (project <= 0) {
    if (m_seen.project != project) Reset(project);
    out.now = m_seen;
    return out;
  }
  // Inside a transaction the connection would read its own uncommitted rows.
  if (m_db.InTransaction()) return out;
  // Without a state to compare with, this look only takes a first one and reports no change.
  if (m_seen.project != project || m_version < 0) {
    Reset(project);
    out.now = m_seen;
    return out;
  }
  qint64 version = -1;
  if (!dataVersion(&version)) return out;
  const bool other = version != m_version;
  if (!other && !m_ownWrites) return out;

  WatchedProject now;
  if (!read(project, &now)) return out;
  out.otherStored = other;
  // After own writes alone the rows are read just to renew the kept state, and `changes` stays
  // empty.
  if (other) {
    if (m_seen.exists && !now.exists) {
      out.projectGone = true;
    } else if (now.exists) {
      out.renamed = now.number != m_expected.number || now.name != m_expected.name;
      // After a restore or an import of its own the program knows no better than the rows.
      if (!m_ownUnknown) out.changes = projectwatch::ChangesBetween(m_expected, now, m_ownAdded);
    }
  }
  m_version = version;
  m_seen = m_expected = now;
  m_ownWrites = m_ownUnknown = false;
  m_ownAdded.clear();
  out.now = now;
  return out;
}
