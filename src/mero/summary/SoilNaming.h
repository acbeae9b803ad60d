#pragma once
// Laboratory soil naming: the name a summary row gets from its grading,
// plasticity, moisture, void ratio and organic content under one of seven
// engineering standards, and the two shared naming routines of the results
// program. Plain functions on plain values; no database, no widgets.

#include <QString>
#include <array>

namespace naming {

// The standards in code order (the naming dialog lists them in another order).
enum Standard {
  GB50007 = 0,      // 《建筑地基基础设计规范》GB50007-2011
  TB10077 = 1,      // 《铁路工程岩土分类标准》(TB10077-2001)
  JTJ051 = 2,       // 《公路土工试验规程》(JTJ051-93)
  SL237 = 3,        // 《土工试验规程》(水利)(SL237-1999)
  TB10077Rev = 4,   // TB10077-2001 revised provisions
  DBJ11 = 5,        // 《北京地区建筑地基基础勘察设计规范》
  JTGE40 = 6,       // 《公路土工试验规程》(JTG E40-2007)
};
constexpr int kStandardCount = 7;

// The grading groups, coarsest first, as the summary's columns name them.
enum Group { KL800, KL400, KL200, KL60, KL40, KL20, KL10, KL5, KL2, KL1, KL_5, KL_25, KL_1, KL_075,
             KL_05, KL_01, KL_005, KL_002, KL0, kGroupCount };
extern const std::array<const char*, kGroupCount> kGroupColumns;

// One specimen's naming inputs as the summary row holds them. A missing,
// empty or non-numeric column reads as 0; `ipPresent` says whether the
// plasticity index column held any text at all.
struct NamingInputs {
  float w = 0, e = 0, wL = 0, Ip = 0;
  bool ipPresent = false;
  bool gradingPresent = false;  // whether any grading column held a value
  std::array<float, kGroupCount> g{};
  float Cu = 0, Cc = 0, organic = 0;
};

// The record handed to the shared routines; a negative value means "no value".
struct CNamingRecord {
  std::array<float, 14> coarse{};  // KL800 … KL_075
  float g074 = 0;                  // the 0.074 mm group
  std::array<float, 4> fine{};     // KL_05, KL_01, KL_005, KL_002
  float finer002 = 0;              // finer than 0.002 mm
  float Cu = 0, Cc = 0, wL = 0, Ip = 0, organic = 0;
  QString description;
  float w = 0, e = 0, freeSwell = 0, collapse = 0, salt = 0;
};

// The plasticity index on the chart's boundary line: 10 below wL 34 (or for
// a NaN), else 0.73·(wL − 20); the line jumps at 34.
float PlasticityChartLine(float wL);

// The name under `standard` (0–6); empty when no rule names the soil.
QString NameSoil(int standard, const NamingInputs& v);

// The JTG E40 routine: name and symbol, 1 when it named the soil, else 0
// with both outputs untouched.
int NameSoilFromIndexes(const CNamingRecord& r, QString* name, QString* symbol);
// The naming by site-investigation classes with special-soil suffixes
// ("黏土(膨胀土,湿陷性土)"): 1 with a name, 0 with `name` emptied.
int NameSoilWithSpecialSoils(const CNamingRecord& r, QString* name);

// The record standard 6 is named from: the groups, Cu, Cc, wL, Ip, organic
// content and void ratio of the inputs; everything else stays 0.
CNamingRecord RecordFromInputs(const NamingInputs& v);

}  // namespace naming
