/*
 * Keeps the per-test sheet settings in one table and answers lookups by command or by test name.
 * The key, name and hint functions find their row through FindSheetKind and return an empty string
 * when there is none. Two cases are decided before the table is consulted: the collapsibility
 * name, which two rows share, and the compaction hints after a combo change. The layout functions
 * stand apart and only bound numbers.
 */
#include "peda/results/SheetKinds.h"

#include <cmath>
#include <cstdlib>

namespace sheets {

// Built on first use and constant afterwards, so the pointers FindSheetKind hands out into the
// vector stay valid.
const std::vector<SheetKind>& SheetKinds() {
  static const std::vector<SheetKind> kinds = {
      {DirectShear, "ZJ", "4", "1", "4", "直剪试验", "!直接剪切试验成果图表", "A4建议排版：4 × 1", "A3建议排版：4 × 2"},
      {TriaxialUU, "SZ", "2", "1", "2", "三轴不固结不排水试验", "!三轴试验成果图表", "A4建议排版：2 × 1", "A3建议排版：2 × 2"},
      {TriaxialCU, "SZ", "2", "1", "2", "三轴固结不排水试验", "!三轴试验成果图表", "A4建议排版：2 × 1", "A3建议排版：2 × 2"},
      {TriaxialCD, "SZ", "2", "1", "2", "三轴固结排水试验", "!三轴试验成果图表", "A4建议排版：2 × 1", "A3建议排版：2 × 2"},
      {Consolidation, "GJ", "4", "1", "4", "固结试验", "!固结试验成果图表", "A4建议排版：2 × 1", "A3建议排版：2 × 2"},
      {Compaction, "JS", "3", "1", "3", "击实试验", "!击实试验成果图表", "A4建议排版：4 × 1", "A3建议排版：4 × 2"},
      {Unconfined, "WCKY", "2", "1", "3", "无侧抗压试验", "!无侧抗压试验成果图表", "A4建议排版：2 × 1", "A3建议排版：2 × 2"},
      {Grading, "KF", "2", "1", "2", "颗分试验", "!颗分级配曲线", "A4建议排版：2 × 1", "A3建议排版：2 × 2"},
      {CollapseSingle, "SX", "4", "1", "4", "湿陷试验", "!湿陷系数与压力关系曲线", "A4建议排版：4 × 1", "A3建议排版：4 × 2"},
      {CollapseDouble, "SX", "4", "1", "4", "湿陷试验", "!湿陷系数与压力关系曲线", "A4建议排版：4 × 1", "A3建议排版：4 × 2"},
      {Shrinkage, "SS", "4", "1", "4", "收缩试验", "!线缩率与含水率关系曲线", "A4建议排版：4 × 1", "A3建议排版：4 × 2"},
  };
  return kinds;
}

const SheetKind* FindSheetKind(unsigned command) {
  for (const SheetKind& k : SheetKinds())
    if (k.command == command) return &k;
  return nullptr;
}

QStringList SettingsTestNames() {
  return {QStringLiteral("直剪试验"), QStringLiteral("三轴不固结不排水试验"), QStringLiteral("三轴固结不排水试验"),
          QStringLiteral("三轴固结排水试验"), QStringLiteral("固结试验"), QStringLiteral("击实试验"),
          QStringLiteral("无侧抗压试验"), QStringLiteral("颗分试验"), QStringLiteral("湿陷试验"),
          QStringLiteral("收缩试验")};
}

// Both collapse rows carry the same test name, so a plain scan would stop at CollapseSingle; the
// name is therefore settled first. A collapseType other than 2 means the single-line command.
unsigned CommandForTestName(const QString& name, int collapseType) {
  if (name == QStringLiteral("湿陷试验")) return collapseType == 2 ? CollapseDouble : CollapseSingle;
  for (const SheetKind& k : SheetKinds())
    if (name == QString::fromUtf8(k.testName)) return k.command;
  return 0;
}

// The three triaxial rows have the same prefix and so share one stored layout, SZ_Row and SZ_Col.
QString RowsKey(unsigned command) {
  const SheetKind* k = FindSheetKind(command);
  return k ? QString::fromLatin1(k->prefix) + QStringLiteral("_Row") : QString();
}

QString ColsKey(unsigned command) {
  const SheetKind* k = FindSheetKind(command);
  return k ? QString::fromLatin1(k->prefix) + QStringLiteral("_Col") : QString();
}

QString TestNameFor(unsigned command) {
  const SheetKind* k = FindSheetKind(command);
  return k ? QString::fromUtf8(k->testName) : QString();
}

QString A4HintOnChange(unsigned command) {
  if (command == Compaction) return QStringLiteral("A4建议排版：3 × 1");
  const SheetKind* k = FindSheetKind(command);
  return k ? QString::fromUtf8(k->a4Hint) : QString();
}

QString A3HintOnChange(unsigned command) {
  if (command == Compaction) return QStringLiteral("A3建议排版：3 × 2");
  const SheetKind* k = FindSheetKind(command);
  return k ? QString::fromUtf8(k->a3Hint) : QString();
}

int ClampLayout(int value) { return value < 1 ? 1 : value; }

// Text that is not a number reads as 0 and becomes 1; "3.9" gives 3. The upper bound comes before
// the cast because converting a double outside the int range is undefined.
int LayoutCount(const QString& text) {
  const QByteArray bytes = text.toLatin1();
  const double v = std::atof(bytes.constData());
  if (!std::isfinite(v) || v < 1.0) return 1;
  if (v > 1000.0) return 1000;
  return int(v);
}

}  // namespace sheets
