#include "peda/results/SpecimenChoice.h"

namespace sheets {

void SpecimenChoice::Clear() {
  m_all.clear();
  m_chosen.clear();
}

void SpecimenChoice::Load(const std::vector<SpecimenEntry>& all, const std::vector<SpecimenEntry>& chosen) {
  Clear();
  for (const SpecimenEntry& e : all) {
    bool seen = false;
    for (const SpecimenEntry& o : m_all) seen = seen || o.SameSpecimen(e);
    if (seen) continue;
    bool isChosen = false;
    for (const SpecimenEntry& c : chosen) isChosen = isChosen || c.SameSpecimen(e);
    m_all.push_back(e);
    m_chosen.push_back(isChosen);
  }
}

void SpecimenChoice::LoadAllChosen(const std::vector<SpecimenEntry>& all) {
  Load(all, all);
}

void SpecimenChoice::Add(const QList<int>& allRows) {
  for (int r : allRows)
    if (r >= 0 && size_t(r) < m_chosen.size()) m_chosen[size_t(r)] = true;
}

void SpecimenChoice::AddAll() { m_chosen.assign(m_all.size(), true); }

void SpecimenChoice::Remove(const QList<int>& chosenRows) {
  std::vector<size_t> positions;  // chosen row -> all row
  for (size_t i = 0; i < m_all.size(); ++i)
    if (m_chosen[i]) positions.push_back(i);
  for (int r : chosenRows)
    if (r >= 0 && size_t(r) < positions.size()) m_chosen[positions[size_t(r)]] = false;
}

void SpecimenChoice::RemoveAll() { m_chosen.assign(m_all.size(), false); }

QStringList SpecimenChoice::AllTexts() const {
  QStringList out;
  for (size_t i = 0; i < m_all.size(); ++i) out.append((m_chosen[i] ? QStringLiteral("*") : QString()) + m_all[i].Text());
  return out;
}

QStringList SpecimenChoice::ChosenTexts() const {
  QStringList out;
  for (const SpecimenEntry& e : Chosen()) out.append(e.Text());
  return out;
}

std::vector<SpecimenEntry> SpecimenChoice::Chosen() const {
  std::vector<SpecimenEntry> out;
  for (size_t i = 0; i < m_all.size(); ++i)
    if (m_chosen[i]) out.push_back(m_all[i]);
  return out;
}

int SpecimenChoice::ChosenCount() const {
  int n = 0;
  for (bool b : m_chosen) n += b ? 1 : 0;
  return n;
}

}  // namespace sheets
