#pragma once
// The templates of the table types: their titles (the document title and
// file name of a new template), table codes and template folders; and the
// writing of a template file from the report definitions, which the build
// also runs to ship the templates of the record types. No widgets.

#include <QString>
#include <vector>

class ReportDefinitions;

struct TemplateKind {
  unsigned command;      // the results program's template command
  const char* typeName;  // "HanShuiLiang"
  int tableCode;         // selects the template folder
  const char16_t* title; // "含水率试验记录表模板"
};

const std::vector<TemplateKind>& TemplateKinds();
const TemplateKind* FindTemplateKind(const QString& typeName);

// Builds the template of `typeName` and writes it to `path` (folders are
// made). False when the type has no definition or the file cannot be written.
bool WriteTemplateFile(const QString& path, const QString& typeName, const ReportDefinitions& defs, int dpiX = 96);
