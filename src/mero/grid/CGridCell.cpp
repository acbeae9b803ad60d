#include "mero/grid/CGridCell.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

#include "platform/text/Encoding.h"

namespace {

void putInt(char* out, int offset, qint32 v) { qToLittleEndian<qint32>(v, out + offset); }
qint32 getInt(const char* in, int offset) { return qFromLittleEndian<qint32>(in + offset); }

}  // namespace

QByteArray GridLogFont::toBytes() const {
  QByteArray out(kBytes, Qt::Uninitialized);
  toBytes(out.data());
  return out;
}

void GridLogFont::toBytes(char* out) const {
  memset(out, 0, kBytes);
  putInt(out, 0, lfHeight);
  putInt(out, 4, lfWidth);
  putInt(out, 8, lfEscapement);
  putInt(out, 12, lfOrientation);
  putInt(out, 16, lfWeight);
  const quint8 bytes[8] = {lfItalic,       lfUnderline,     lfStrikeOut, lfCharSet,
                           lfOutPrecision, lfClipPrecision, lfQuality,   lfPitchAndFamily};
  for (int i = 0; i < 8; ++i) out[20 + i] = static_cast<char>(bytes[i]);
  if (!lfFaceBytes.isEmpty() && faceOf(lfFaceBytes) == lfFaceName) {
    memcpy(out + 28, lfFaceBytes.constData(), static_cast<size_t>(std::min<qsizetype>(lfFaceBytes.size(), 32)));
    return;
  }
  // The face name field holds 32 bytes with its terminating zero; cut whole
  // characters only, so that a GBK pair is never split. A table's cells
  // mostly share one face: the last one's bytes are kept.
  thread_local QString lastName;
  thread_local QByteArray lastFace;
  thread_local bool known = false;
  if (known && lfFaceName == lastName) {
    memcpy(out + 28, lastFace.constData(), static_cast<size_t>(lastFace.size()));
    return;
  }
  QByteArray face;
  for (int i = 0; i < lfFaceName.size();) {
    const int len = lfFaceName.at(i).isHighSurrogate() && i + 1 < lfFaceName.size() ? 2 : 1;
    const QByteArray ch = text::toGbk(lfFaceName.mid(i, len));
    if (face.size() + ch.size() > 31) break;
    face += ch;
    i += len;
  }
  memcpy(out + 28, face.constData(), static_cast<size_t>(face.size()));
  lastName = lfFaceName;
  lastFace = face;
  known = true;
}

bool GridLogFont::fromBytes(const QByteArray& in) {
  if (in.size() < kBytes) return false;
  fromBytes(in.constData());
  return true;
}

void GridLogFont::fromBytes(const char* in) {
  lfHeight = getInt(in, 0);
  lfWidth = getInt(in, 4);
  lfEscapement = getInt(in, 8);
  lfOrientation = getInt(in, 12);
  lfWeight = getInt(in, 16);
  quint8* fields[8] = {&lfItalic,       &lfUnderline,     &lfStrikeOut, &lfCharSet,
                       &lfOutPrecision, &lfClipPrecision, &lfQuality,   &lfPitchAndFamily};
  for (int i = 0; i < 8; ++i) *fields[i] = static_cast<quint8>(in[20 + i]);
  const QByteArrayView face(in + 28, qstrnlen(in + 28, 32));
  // Mostly the face of the cell before: its name is shared, not decoded again.
  thread_local QByteArray lastFace;
  thread_local QString lastName;
  thread_local bool lastClean = true;
  thread_local bool known = false;
  if (!known || face != lastFace) {
    lastFace = face.toByteArray();
    bool lossy = false;
    lastName = text::fromGbk(lastFace, &lossy);
    bool unheld = false;
    // A name of 32 bytes fills the field without its zero: written from the
    // name it would lose its last character.
    lastClean = !lossy && lastFace.size() < 32 && text::toGbk(lastName, &unheld) == lastFace && !unheld;
    known = true;
  }
  lfFaceName = lastName;
  if (lastClean)
    lfFaceBytes.clear();
  else
    lfFaceBytes = lastFace;
}

QString GridLogFont::faceOf(const QByteArray& bytes) {
  // A table's cells mostly share one face: the last one's name is kept.
  thread_local QByteArray lastBytes;
  thread_local QString lastName;
  if (bytes != lastBytes || lastName.isNull()) {
    lastBytes = bytes;
    lastName = text::fromGbk(bytes);
  }
  return lastName;
}

bool GridLogFont::operator==(const GridLogFont& o) const {
  return lfHeight == o.lfHeight && lfWidth == o.lfWidth && lfEscapement == o.lfEscapement &&
         lfOrientation == o.lfOrientation && lfWeight == o.lfWeight && lfItalic == o.lfItalic &&
         lfUnderline == o.lfUnderline && lfStrikeOut == o.lfStrikeOut && lfCharSet == o.lfCharSet &&
         lfOutPrecision == o.lfOutPrecision && lfClipPrecision == o.lfClipPrecision && lfQuality == o.lfQuality &&
         lfPitchAndFamily == o.lfPitchAndFamily && lfFaceName == o.lfFaceName && lfFaceBytes == o.lfFaceBytes;
}

int CGridCell::GetMergeState() const {
  if (IsFree()) return 1;
  if (IsMergeMaster()) return 2;
  if (IsCovered()) return 3;
  return 0;
}

void CGridCell::SetMergeRange(const CCellRange& range) {
  m_idMaster = CCellID();
  m_nColSpan = static_cast<quint16>(range.GetColSpan());
  m_nRowSpan = static_cast<quint16>(range.GetRowSpan());
}
