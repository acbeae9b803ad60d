/*
 * Turns the texts of the role and check tables into the enum values of a field, ignoring case and
 * outer spaces. Each setter first clears its enum values, so that an unknown text leaves nothing
 * of an earlier call behind.
 */
#include "peda/core/CFieldInfo.h"

bool CFieldInfo::SetRole(const QString& role, const QString& typing, int passEmpty) {
  m_role = Role::None;
  m_typing = Typing::Locked;
  m_bPassEmpty = passEmpty != 0;
  const QString r = role.trimmed().toLower();
  if (r == QLatin1String("reading")) m_role = Role::Reading;
  else if (r == QLatin1String("table")) m_role = Role::FromTable;
  else if (r == QLatin1String("rows")) m_role = Role::FromRows;
  else if (r == QLatin1String("computed")) m_role = Role::Computed;
  else if (r == QLatin1String("key")) m_role = Role::Key;
  else return false;
  // The typing text counts only for a computed column: "key" with "typed" returns true and stays
  // Locked.
  if (m_role != Role::Computed) return true;
  const QString t = typing.trimmed().toLower();
  if (t == QLatin1String("typed")) m_typing = Typing::TypedOver;
  else if (t == QLatin1String("input")) m_typing = Typing::TypedInput;
  else if (t == QLatin1String("form")) m_typing = Typing::FormDecides;
  else if (t != QLatin1String("locked")) {
    m_role = Role::None;  // a computed column whose typing is unknown is not guessed
    return false;
  }
  return true;
}

bool CFieldInfo::SetCheck(const QString& check, int byForm) {
  m_check = Check::None;
  // Taken over even when the check text is unknown and the call returns false.
  m_bCheckedByForm = byForm != 0;
  const QString c = check.trimmed().toLower();
  if (c == QLatin1String("density")) m_check = Check::Density;
  else if (c == QLatin1String("moisture")) m_check = Check::Moisture;
  else if (c == QLatin1String("gs")) m_check = Check::SpecificGravity;
  else return false;
  return true;
}
