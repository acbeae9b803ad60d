#pragma once
// The template commands: each makes the template of one table code of the
// test catalogue, under the catalogue's type name and template title (the
// document title and file name of a new template); and the writing of a
// template file from the report definitions, which the build also runs to
// ship the templates of the record types. No widgets.

#include <QString>
#include <vector>

class ReportDefinitions;

// The texts are the catalogue's, kept for the program's life.
struct TemplateKind {
  unsigned command;      // the results program's template command
  const char* typeName;  // "HanShuiLiang"
  int tableCode;         // selects the template folder
  const char16_t* title; // "含水率试验记录表模板"
};

// One per template command, in the order of the template menu.
const std::vector<TemplateKind>& TemplateKinds();
// The kind of a type name (exactly as spelt), of a table code; null when none.
const TemplateKind* FindTemplateKind(const QString& typeName);
const TemplateKind* FindTemplateKindOfCode(int tableCode);

// Builds the template of `typeName` and writes it to `path` (folders are
// made). False when the type has no definition or the file cannot be written.
bool WriteTemplateFile(const QString& path, const QString& typeName, const ReportDefinitions& defs, int dpiX = 96);
