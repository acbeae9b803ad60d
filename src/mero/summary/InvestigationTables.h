#pragma once
// The twelve investigation tables of the results program, by slot (their
// index in the application's template paths): title, table type name and
// the sheet kind a request carries. No widgets.

#include <QString>

constexpr int kInvestigationTables = 12;

// "土工试验综合成果表" ... "液化判别计算表"; empty outside 0-11.
QString InvestigationTableTitle(int slot);
// The slot of a title; 0 for a title that is none of the twelve.
int InvestigationTableKind(const QString& title);
// "ChengGuo", "TongJi", ...; empty outside 0-11.
QString InvestigationTypeName(int slot);
// 0 standard penetration and liquefaction, 1 light, 2 heavy, 3 super-heavy,
// 4 every weight of dynamic penetration, -1 the other tables.
int InvestigationSheetKind(int slot);
