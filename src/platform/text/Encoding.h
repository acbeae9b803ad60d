#pragma once
// Outside files of Chinese laboratories (instrument files, DXF text, grid
// text files) are GBK/GB18030. These convert through glibc's iconv, which
// handles every GB18030 character; nothing is lost silently: a character
// GBK cannot hold becomes '?' and *lossy is set.

#include <QByteArray>
#include <QString>

namespace text {

QString fromGbk(const QByteArray& bytes, bool* lossy = nullptr);
QByteArray toGbk(const QString& text, bool* lossy = nullptr);
// GB18030: the same bytes as GBK for every character GBK holds, and a
// four-byte code for every other one ("³", "²", rare names), so any text
// comes back whole through fromGbk. Only what is no character at all (a lone
// surrogate) is lost: it becomes '?' and *lossy is set.
QByteArray toGb18030(const QString& text, bool* lossy = nullptr);

// Any code page iconv knows by name ("CP1252", "CP1251", "CP932"): the
// texts of metafile fonts of the other Windows character sets. As above, a
// character the code page cannot hold becomes '?' (written) or U+FFFD (read)
// and *lossy is set; so does every character when iconv lacks the page.
QByteArray toCodePage(const QString& text, const char* codePage, bool* lossy = nullptr);
QString fromCodePage(const QByteArray& bytes, const char* codePage, bool* lossy = nullptr);

}  // namespace text
