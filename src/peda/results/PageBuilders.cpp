/*
 * Maps a test command to the function that draws its curve sheet page. FindPageBuilder scans a
 * constant table and returns a plain function pointer; when called with the sheet, the command and
 * the two flags, a thin adapter forwards them to the matching CCurveSheetDxf member. No state is
 * kept here, so supporting another test takes an adapter and a table row.
 */
#include "peda/results/PageBuilders.h"

#include "peda/results/CCurveSheetDxf.h"
#include "peda/results/SheetKinds.h"

namespace sheets {
namespace {

// The adapters exist because PageBuilder is an ordinary function pointer, which cannot point at a
// member function. The command is passed on unchanged, so collapse, registered for two commands,
// still tells DrawCollapsePage which one was asked for.
void directShear(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawDirectShearPage(cmd, query, count); }
void compaction(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawCompactionPage(cmd, query, count); }
void unconfined(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawUnconfinedPage(cmd, query, count); }
void collapse(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawCollapsePage(cmd, query, count); }
void shrinkage(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawShrinkagePage(cmd, query, count); }
void grainSize(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawGrainSizePage(cmd, query, count); }
void consolidation(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawConsolidationPage(cmd, query, count); }
void triaxialUU(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawTriaxialUUPage(cmd, query, count); }
void triaxialCD(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawTriaxialCDPage(cmd, query, count); }
void triaxialCU(CCurveSheetDxf& s, unsigned cmd, bool query, bool count) { s.DrawTriaxialCUPage(cmd, query, count); }

struct Entry {
  unsigned command;
  PageBuilder builder;
};

// One line per test whose sheet exists.
const Entry kBuilders[] = {
    {DirectShear, &directShear},
    {Grading, &grainSize},
    {Compaction, &compaction},
    {Unconfined, &unconfined},
    {CollapseSingle, &collapse},
    {CollapseDouble, &collapse},
    {Shrinkage, &shrinkage},
    {Consolidation, &consolidation},
    {TriaxialUU, &triaxialUU},
    {TriaxialCD, &triaxialCD},
    {TriaxialCU, &triaxialCU},
};

}  // namespace

PageBuilder FindPageBuilder(unsigned testCmd) {
  for (const Entry& e : kBuilders)
    if (e.command == testCmd) return e.builder;
  return nullptr;
}

}  // namespace sheets
