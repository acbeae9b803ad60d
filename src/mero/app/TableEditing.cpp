#include "mero/app/TableEditing.h"

#include <QRegularExpression>
#include <cmath>

#include "mero/app/MeroCommands.h"

namespace tableedit {

bool ReadLengthMm(const QString& text, double* mm) {
  static const QRegularExpression number(
      QStringLiteral("^[ \\t\\r\\n\\v\\f]*([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:[eE][+-]?\\d+)?)"));
  const QRegularExpressionMatch m = number.match(text);
  if (!m.hasMatch()) return false;
  const double v = m.captured(1).toDouble();
  if (!std::isfinite(v) || v <= 0.0 || v > kMaxLengthMm) return false;
  *mm = v;
  return true;
}

QString HeaderHeightText(int pixels, int ppi) {
  if (ppi <= 0) return QString();
  return QString::asprintf("%0.1f", pixels * 25.4 / ppi);
}

QVector<int> ScaleHeaderRows(const QVector<int>& heights, double mm, int ppi) {
  QVector<int> out(heights.size(), 0);
  if (heights.isEmpty()) return out;
  const int total = static_cast<int>(std::trunc(ppi * mm / 25.4));
  int before = 0;
  for (int h : heights) before += h;
  const double ratio = before > 0 ? static_cast<double>(total) / before : 0.0;
  int sum = 0;
  for (qsizetype i = 0; i + 1 < heights.size(); ++i) {
    out[i] = static_cast<int>(std::trunc(heights[i] * ratio));
    sum += out[i];
  }
  out.last() = total - sum;
  return out;
}

int ColumnWidthPixels(double mm, int ppi) { return static_cast<int>(std::trunc(ppi * mm / 25.4)); }

int ColumnWidthMm(double mm) { return static_cast<int>(std::trunc(mm)); }

int BodyRowPixels(double mm, int ppi) { return static_cast<int>(std::trunc(std::trunc(ppi * mm) / 25.4)); }

namespace {

enum class When { Always, Template, TemplateRightOfShown, TableWithProject, StatTableWithProject };

struct RuleRow {
  unsigned id;
  When when;
};

constexpr RuleRow kRules[] = {
    {merocmd::EditCell, When::Always},
    {merocmd::MergeCells, When::Always},
    {merocmd::SplitCells, When::Always},
    {merocmd::InsertRow, When::Always},
    {merocmd::DeleteRow, When::Always},
    {merocmd::InsertColumn, When::TemplateRightOfShown},
    {merocmd::DeleteColumn, When::TemplateRightOfShown},
    {merocmd::ColumnLeft, When::TableWithProject},
    {merocmd::ColumnRight, When::TableWithProject},
    {merocmd::InsertPageBreak, When::Always},
    {merocmd::DeletePageBreak, When::Always},
    {merocmd::DeleteAllPageBreaks, When::Always},
    {merocmd::ColumnWidth, When::Always},
    {merocmd::ColumnDecimals, When::Template},
    {merocmd::HeaderHeight, When::Always},
    {merocmd::HeaderFont, When::Always},
    {merocmd::BodyRowHeight, When::TableWithProject},
    {merocmd::BodyFont, When::TableWithProject},
    {merocmd::CalcItems, When::Template},
    {merocmd::FixedColumns, When::TableWithProject},
    {merocmd::ShowRawData, When::StatTableWithProject},
    {merocmd::Regenerate, When::TableWithProject},
    {merocmd::SaveAsText, When::Always},
};

const RuleRow* findRule(unsigned id) {
  for (const RuleRow& r : kRules)
    if (r.id == id) return &r;
  return nullptr;
}

}  // namespace

bool IsEditCommand(unsigned id) { return findRule(id) != nullptr; }

bool EditCommandEnabled(unsigned id, const EditState& s) {
  const RuleRow* rule = findRule(id);
  if (!rule) return false;
  switch (rule->when) {
    case When::Always: return true;
    case When::Template: return s.isTemplate;
    case When::TemplateRightOfShown: return s.isTemplate && s.focusColumn > s.shownColumns;
    case When::TableWithProject: return !s.isTemplate && s.projectOpen;
    case When::StatTableWithProject: return s.statTable == 1 && s.projectOpen;
  }
  return false;
}

}  // namespace tableedit
