// Build step: writes the templates of the table types that the shipped
// report definitions describe into <installation folder>/Template/<kind>/,
// and those of the investigation tables into Template/ itself.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <cstdio>

#include "common/InstallFolder.h"
#include "common/Schema.h"
#include "mero/core/MeroGlobals.h"
#include "mero/gen/ReportDefinitions.h"
#include "mero/gen/TemplateFiles.h"
#include "mero/summary/InvestigationTables.h"
#include "platform/ado/ADODataBase.h"

// Builds a throwaway configuration database from the built-in schema, reads the report definitions
// out of it and writes one .gtm file for each type that has a header. Exit status 2 means the
// folder argument is missing, 1 a failure, 0 success.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: mero_templates <installation folder>\n");
    return 2;
  }
  // The template folders are those of the installation written to.
  qputenv("PEDA_HOME", argv[1]);
  // Declared before config and so destroyed after it: the directory is removed only once the
  // database object is gone.
  QTemporaryDir tmp;
  const QString path = tmp.path() + QStringLiteral("/PEDC.db");
  QString error;
  if (!tmp.isValid() || !common::applySchema(path, common::builtInSchemaDir(), common::DbKind::Config, &error)) {
    std::fprintf(stderr, "mero_templates: %s\n", qPrintable(error));
    return 1;
  }
  CADODataBase config;
  if (!config.Open(path)) return 1;
  const ReportDefinitions defs(&config, 0);
  int written = 0;
  for (const TemplateKind& k : TemplateKinds()) {
    HeaderDef h;
    // A kind without a header in the definitions is skipped and not counted; h serves only this
    // test.
    if (!defs.ReadHeader(QString::fromLatin1(k.typeName), &h)) continue;
    const QString file = GetTemplateFolder(k.tableCode) + QString::fromUtf16(k.title) + QStringLiteral(".gtm");
    // The first file that cannot be written ends the run; those written before it stay.
    if (!WriteTemplateFile(file, QString::fromLatin1(k.typeName), defs)) {
      std::fprintf(stderr, "mero_templates: cannot write %s\n", qPrintable(file));
      return 1;
    }
    ++written;
  }
  for (int slot = 0; slot < kInvestigationTables; ++slot) {
    HeaderDef h;
    const QString type = InvestigationTypeName(slot);
    if (!defs.ReadHeader(type, &h)) continue;
    // No kind folder here, unlike the loop above: the file is Template/<title>.gtm.
    const QString file = common::installPath(QStringLiteral("Template/") + InvestigationTableTitle(slot) + QStringLiteral(".gtm"));
    if (!WriteTemplateFile(file, type, defs)) {
      std::fprintf(stderr, "mero_templates: cannot write %s\n", qPrintable(file));
      return 1;
    }
    ++written;
  }
  std::printf("mero_templates: %d templates\n", written);
  return 0;
}
