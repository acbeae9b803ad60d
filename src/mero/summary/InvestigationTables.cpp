#include "mero/summary/InvestigationTables.h"

namespace {

struct Table {
  const char16_t* title;
  const char* typeName;
  int sheetKind;
};

const Table kTables[kInvestigationTables] = {
    {u"土工试验综合成果表", "ChengGuo", -1},           {u"物理力学指标统计表", "TongJi", -1},
    {u"物理力学指标设计参数一览表", "SheJi", -1},       {u"勘探点一览表", "KanTan", -1},
    {u"地层统计表", "DiCeng", -1},                     {u"工程资料目录表", "MuLu", -1},
    {u"标准贯入试验成果表", "ChengGuoBG", 0},          {u"动力触探试验成果表", "ChengGuoDT", 4},
    {u"轻型动力触探试验成果表", "ChengGuoDT", 1},      {u"重型动力触探试验成果表", "ChengGuoDT", 2},
    {u"超重型动力触探试验成果表", "ChengGuoDT", 3},    {u"液化判别计算表", "YeHua", 0},
};

bool valid(int slot) { return slot >= 0 && slot < kInvestigationTables; }

}  // namespace

QString InvestigationTableTitle(int slot) { return valid(slot) ? QString::fromUtf16(kTables[slot].title) : QString(); }

int InvestigationTableKind(const QString& title) {
  for (int k = 0; k < kInvestigationTables; ++k)
    if (title == QString::fromUtf16(kTables[k].title)) return k;
  return 0;
}

QString InvestigationTypeName(int slot) { return valid(slot) ? QString::fromLatin1(kTables[slot].typeName) : QString(); }

int InvestigationSheetKind(int slot) { return valid(slot) ? kTables[slot].sheetKind : -1; }
