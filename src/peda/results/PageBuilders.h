#pragma once
// The page builders of the curve sheets, one per test command. A builder
// follows one contract: start a new page drawing; with the query flag fill
// the specimen lists itself; with the count flag recount the pages and
// recompute the sheet-wide ranges over the "all" lists; place the charts of
// the page with CCurveSheetDxf::PlaceCharts; end with DrawTitleBlock.
// A test without a builder here shows an empty page.

class CCurveSheetDxf;

namespace sheets {

using PageBuilder = void (*)(CCurveSheetDxf& sheet, unsigned testCmd, bool query, bool countPages);

// The builder of a test command, or null.
PageBuilder FindPageBuilder(unsigned testCmd);

}  // namespace sheets
