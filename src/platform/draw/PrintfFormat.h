#pragma once
// printf-style formatting for the text calls of the record writers
// (CRTF::InsertText, CEasyTableWnd::AddText), taking Qt strings and numbers
// as arguments. Numbers always use "." whatever the desktop's language; a
// "%s" width or precision counts GBK bytes, as the record layouts do (a
// Chinese character is two); "%" directly before a line feed is dropped
// ("%\n" gives a line feed). Unlike printf nothing here is undefined: a
// conversion without its argument gives nothing, a number of the wrong kind
// is converted, and NaN or infinity give an empty field, never "nan".

#include <QString>
#include <string>

namespace draw {

// One argument of a formatted call.
class FormatArg {
 public:
  enum class Kind { Text, Int, UInt, Real };

  FormatArg(const QString& s) : m_kind(Kind::Text), m_text(s) {}
  FormatArg(const char* s) : m_kind(Kind::Text), m_text(QString::fromUtf8(s)) {}
  FormatArg(const std::string& s) : m_kind(Kind::Text), m_text(QString::fromStdString(s)) {}
  FormatArg(QChar c) : m_kind(Kind::Text), m_text(c) {}
  FormatArg(char c) : m_kind(Kind::Int), m_int(static_cast<unsigned char>(c)) {}
  FormatArg(int v) : m_kind(Kind::Int), m_int(v) {}
  FormatArg(long v) : m_kind(Kind::Int), m_int(v) {}
  FormatArg(long long v) : m_kind(Kind::Int), m_int(v) {}
  FormatArg(unsigned v) : m_kind(Kind::UInt), m_uint(v) {}
  FormatArg(unsigned long v) : m_kind(Kind::UInt), m_uint(v) {}
  FormatArg(unsigned long long v) : m_kind(Kind::UInt), m_uint(v) {}
  FormatArg(double v) : m_kind(Kind::Real), m_real(v) {}
  FormatArg(float v) : m_kind(Kind::Real), m_real(double(v)) {}

  Kind kind() const { return m_kind; }
  const QString& text() const { return m_text; }
  qlonglong toInt() const;
  qulonglong toUInt() const;
  double toReal() const;
  // The argument as "%s" shows it (numbers in their shortest form).
  QString toText() const;
  // False for NaN and infinity (and text).
  bool isFinite() const;

 private:
  Kind m_kind;
  QString m_text;
  qlonglong m_int = 0;
  qulonglong m_uint = 0;
  double m_real = 0.0;
};

// Formats `format` with `count` arguments.
QString formatPrintf(const QString& format, const FormatArg* args, int count);

template <typename... Args>
QString formatPrintf(const QString& format, const Args&... args) {
  const FormatArg list[] = {FormatArg(args)..., FormatArg(QString())};
  return formatPrintf(format, list, int(sizeof...(Args)));
}

// Length of a text in GBK bytes: a character below 0x80 counts 1, any other
// 2 (4 outside the basic plane), as in the records' column arithmetic.
int gbkLength(const QString& text);

}  // namespace draw
