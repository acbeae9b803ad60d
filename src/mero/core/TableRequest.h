#pragma once
// What a new table or record window is made from: the command that opens it
// describes the table (kind, type, title, template, specimens, rows per page)
// in one value and hands it to the new document, which copies it. No widgets.

#include <QString>

#include "mero/core/SpecimenKey.h"

struct TableRequest {
  // 10100 a table filled from the project, 10000 a template built from the
  // report definitions (the table file's document types); 0 neither.
  int docType = 0;
  QString typeName;      // the table type ("HanShuiLiang", "HuiZongBiao", "TongJi", ...)
  QString title;         // the window title, by which the window is found again
  QString selection;     // the chosen specimens or boreholes as text: the header's borehole
  SpecimenList specimens;  // the chosen specimens, as the readers bind them
  // Made for every specimen of its kind: filled again, the table takes the
  // project's specimens anew (one the main program renamed under its new number).
  bool allSpecimens = false;
  QString templatePath;  // the template file a table is built on
  int sheetKind = 0;     // the in-situ sheet kind, -1 for a table of no sheet kind
  int rowsPerPage = 26;  // rows per printed page of a test record
};
