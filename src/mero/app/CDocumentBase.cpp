/*
 * Stores a new title and signals it to connected listeners.
 */
#include "mero/app/CDocumentBase.h"

void CDocumentBase::SetTitle(const QString& title) {
  m_strWindowTitle = title;
  emit titleChanged(title);
}
