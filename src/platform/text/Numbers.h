#pragma once
// Locale-independent number text: "." is always the decimal point, whatever
// the desktop's language. One helper formats like "%.2f", others round or
// truncate the decimal value a technician sees (2.675 → 2.68, 0.29 stays 0.29),
// not its binary image.

#include <QByteArray>
#include <QString>
#include <numbers>

class QVariant;

namespace text {

// printf("%.*f") — the fixed formats results are written with.
QString formatFixed(double v, int decimals);
// formatFixed without the trailing zeros of the fraction, and without the
// point when no decimal is left: (100.0, 3) → "100", (12.5, 3) → "12.5",
// (-0.0004, 3) → "0". At least minDecimals decimals stay: (3.9, 6, 2) →
// "3.90". Non-finite values give an empty text, as with formatFixed.
QString formatFixedTrimmed(double v, int decimals, int minDecimals = 0);
// The same trimming of a number already written in fixed notation: a text
// without a point is left as it is ("100" stays "100", "100." becomes "100").
QString trimFractionZeros(QString fixed, int minDecimals = 0);
// The shortest text that reads back as the same double (at most 15 significant digits).
QString shortestText(double v);

// Strict parse of a whole text (blanks around allowed, ".5", "-1e3"); false for anything else.
bool parseNumber(const QString& s, double* out);
// The number a text starts with (the Jet Val function): "12.5kg" → 12.5, "abc" → 0.
double parseLeadingNumber(const QString& s);

// The decimal value of finite v as the rounding routines read it: the 15
// significant digits of its magnitude ("%.14e": 2.675 → "267500000000000")
// and, in *exp10, the power of ten of the first one (0 for 2.675).
QByteArray significantDigits(double v, int* exp10);

// Rounds half away from zero at `decimals` places, on the decimal value
// (15 significant digits), so 2.675 → 2.68 and -2.5 → -3.
double roundDecimal(double v, int decimals);
// Truncates toward zero at `decimals` places on the decimal value: 0.29 → 0.29, 1.999 → 1.99.
double truncateDecimal(double v, int decimals);

// A value that may be stored or shown: not NaN and not infinite.
bool isFiniteNumber(double v);

// Whether a value holds a whole number of any width (not a bool), or a
// floating-point number: how stored values are told apart from texts.
bool isIntegerValue(const QVariant& v);
bool isFloatingValue(const QVariant& v);

// A stored value as a number: numbers as they are, texts strictly
// (parseNumber). False, with 0, for a null value or a text that is no number.
bool numberFromValue(const QVariant& v, double* out);

// The circle constant at full precision, for angles and geometry.
inline constexpr double kPi = std::numbers::pi;
// π cut after seven decimals, as the laboratory's sheets are worked. Stored
// and shown results are computed with it (a triaxial specimen's area, the
// angle of a fitted line after a nudge, the results grid's degree functions),
// so it is not to be replaced by kPi: their last digits would change.
inline constexpr double kPiCutAfterSevenDecimals = 3.1415926;

}  // namespace text
