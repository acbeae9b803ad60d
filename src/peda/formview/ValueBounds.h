#pragma once
// What a stored value of a test can be. A number no test can hold (a
// pressure of 1e300 kPa, a step numbered 1e300, a dial reading that is a
// pasted sample label, a reading taken after a hundred years, a number
// that is no finite number at all) is refused where every writer meets it:
// a rule that runs first in every settle looks at each value a transaction
// stored into what the results rest on, and refuses the whole transaction
// naming the specimen, the column by its caption and the value. A form's
// cell, another copy's write and an import all get that one refusal; an
// import reading a file checks its numbers with the same bounds before it
// turns them into whole numbers.

#include <QString>
#include <QVariant>

namespace storedresults {
struct SpecimenKey;
}

namespace valuebounds {

// The largest magnitude of any number a test stores or works out: no
// laboratory reading, count or result comes near it, and every chart and
// fit stays bounded below it.
inline constexpr double kLargestValue = 1.0e9;

// Why `value` cannot stand in table.column: empty when it can (no value,
// text in a column of numbers, a number within the column's bounds).
// `anyNumber`: a column that is no reading of a test (only the result of a
// rule): only a number that is not finite is refused there.
QString Refusal(const QString& table, const QString& column, const QVariant& value, bool anyNumber = false);

// The column's caption as the forms show it (the column's name when the
// dictionary has none), on one line.
QString Caption(const QString& table, const QString& column);

// "试样ZK1-1第2条记录的【垂直压力(kPa)】123456789012超出该项能有的范围(0～100000),没有写入数据库!"
// (`number` the record's number, or empty).
QString RefusalText(const storedresults::SpecimenKey& key, const QString& number, const QString& table,
                    const QString& column, const QVariant& value, const QString& reason);

// A value as the refusal shows it: a number in its shortest exact form.
QString ValueText(const QVariant& value);

// The rule that checks, in every settle, the values stored into the inputs
// and results of every other rule. Register it before the others (it must
// run first in a round, before any rule works on the value) and again after
// them (when it learns what they rest on and write).
void RegisterCheck();

}  // namespace valuebounds
