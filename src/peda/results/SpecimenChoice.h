#pragma once
// The two specimen lists of the result settings, without widgets: all
// specimens of the test, in query order, each either chosen or not, and the
// chosen ones in the same order. An entry reads "<lab number>  <borehole> -
// <specimen>"; in the list of all specimens a chosen one carries a leading
// "*". The numbers are kept apart from the text, so a borehole that holds
// " - " is never split wrongly.

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace sheets {

struct SpecimenEntry {
  QString zkbh, sybh, snbh;
  QString Text() const { return snbh + QStringLiteral("  ") + zkbh + QStringLiteral(" - ") + sybh; }
  bool SameSpecimen(const SpecimenEntry& o) const { return zkbh == o.zkbh && sybh == o.sybh; }
};

class SpecimenChoice {
 public:
  // All specimens, with the chosen ones marked (a chosen entry that is not
  // among all specimens is ignored).
  void Load(const std::vector<SpecimenEntry>& all, const std::vector<SpecimenEntry>& chosen);
  // Every specimen once, all chosen (repeated specimens count once).
  void LoadAllChosen(const std::vector<SpecimenEntry>& all);
  void Clear();

  // The list buttons. Indexes are positions in the all list or the chosen list.
  void Add(const QList<int>& allRows);
  void AddAll();
  void Remove(const QList<int>& chosenRows);
  void RemoveAll();

  QStringList AllTexts() const;     // chosen ones marked "*"
  QStringList ChosenTexts() const;  // never marked
  std::vector<SpecimenEntry> All() const { return m_all; }
  std::vector<SpecimenEntry> Chosen() const;
  int AllCount() const { return int(m_all.size()); }
  int ChosenCount() const;
  bool IsChosen(int allRow) const { return allRow >= 0 && size_t(allRow) < m_chosen.size() && m_chosen[size_t(allRow)]; }

 private:
  std::vector<SpecimenEntry> m_all;
  std::vector<bool> m_chosen;
};

}  // namespace sheets
