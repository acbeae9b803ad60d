#pragma once
// The order specimens are listed in wherever the programs list them: by
// borehole — its prefix (ZKH), then the number at its end (ZKV), so ZK2 comes
// before ZK10 — and within a borehole by depth (SYSD).
//
// The queries use it in four ways:
//  - alone, on the specimen table: the specimen lists of the test forms
//    ("order by " + kSpecimenOrder) and the quick-entry grid, whose
//    temporary table carries the same three columns;
//  - qualified by a table name or alias, where the specimen table is joined
//    (SpecimenOrderOf("ShiYang"), SpecimenOrderOf("s"));
//  - followed by the borehole and specimen numbers (ZKBH, SYBH), which fix
//    the order of specimens at the same depth of one borehole: the
//    direct-shear specimen list, the specimen lists of the result sheets and
//    of the curve sheets, and the statistics table of the results program;
//  - followed by columns of the record table, where a specimen has several
//    rows: the determination number (SYXH) in the forms that keep parallel
//    determinations (moisture, density, specific gravity, the tin-method
//    limits), and the order each record table of the results program names
//    for itself (some descending, such as sieve sizes from coarse to fine).
//
// Orders that differ on purpose keep their own text: lists of boreholes
// order by ZKH, ZKV alone (a borehole has no depth), and a grid sorted by
// its borehole column sorts by ZKH, ZKV in the direction the user chose.

#include <QString>

inline constexpr QLatin1String kSpecimenOrder("ZKH,ZKV,SYSD");

// kSpecimenOrder with each column qualified by `table`:
// "ShiYang.ZKH,ShiYang.ZKV,ShiYang.SYSD".
QString SpecimenOrderOf(const QString& table);
