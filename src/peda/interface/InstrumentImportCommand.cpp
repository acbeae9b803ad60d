/*
 * Turns a menu command id into the two things the shared import frame needs: which test the file
 * carries and an InstrumentSource describing the dialogs and the conversion. SourceOfCommand makes
 * that choice, and RunCommand passes its result to RunInterfaceImport. No instrument file is read
 * while the source is built; the conversion waits in a callback until the user has picked a file
 * and its options.
 */
#include "peda/interface/InstrumentImportCommand.h"

#include <QString>

#include "peda/core/Commands.h"

namespace instrimport {

namespace msg {
const QString kZhilongConsolidationFailed =
    QStringLiteral("将南京智龙的固结试验接口文件转换为Orvane固结试验标准接口文件时出错!");
const QString kDusoraFailed = QStringLiteral("将Dusora的固结试验接口文件转换为Orvane固结试验标准接口文件时出错!");
}  // namespace msg

namespace {
interfaceimport::InstrumentSource source(const char* filter, int separatorLocked, instrconv::Format format, const QString& failure) {
  interfaceimport::InstrumentSource s;
  s.filter = QString::fromUtf8(filter);
  s.locateEnabled = 1;
  s.separatorLocked = separatorLocked;
  // The format is captured by value because the callback is stored in the returned source and runs
  // long after this call has ended.
  s.convert = [format](const QString& path, const instrconv::Locate& locate) { return instrconv::convertFile(format, path, locate); };
  s.failureMessage = failure;
  return s;
}
}  // namespace

// Both outputs are written only for a recognised id; with any other id they keep the caller's
// values.
bool SourceOfCommand(unsigned commandId, interfaceimport::Test* test, interfaceimport::InstrumentSource* out) {
  using F = instrconv::Format;
  switch (commandId) {
    case cmd::ImportTxtConsolidation:
      *test = interfaceimport::Consolidation;
      *out = source("南京智龙固结试验接口文件(*.txt);;南京智龙固结试验接口文件(*.gjp)", 0, F::ZhilongConsolidation,
                    msg::kZhilongConsolidationFailed);
      return true;
    case cmd::ImportXlsConsolidation:
      *test = interfaceimport::Consolidation;
      *out = source("Dusora固结试验接口文件(*.xls)", 0, F::DusoraWorkbook,
                    msg::kDusoraFailed);
      return true;
    case cmd::ImportTxtTriaxial:
      // Triaxial files name borehole and specimen in fields of their own: no separator to choose.
      *test = interfaceimport::Triaxial;
      *out = source("南京智龙三轴试验接口文件(*.txt)", 1, F::ZhilongTriaxial, QString());
      return true;
    case cmd::ImportZjpDirectShear:
      *test = interfaceimport::DirectShear;
      *out = source("南京智龙直剪试验接口文件(*.zjp)", 0, F::ZhilongDirectShear, QString());
      return true;
    default:
      return false;
  }
}

const QList<unsigned>& Commands() {
  static const QList<unsigned> ids{cmd::ImportTxtConsolidation, cmd::ImportTxtTriaxial, cmd::ImportZjpDirectShear,
                                   cmd::ImportXlsConsolidation};
  return ids;
}

// True means the id was recognised, not that a file was imported: the frame's result is dropped,
// so a cancelled dialog also gives true.
bool RunCommand(QWidget* parent, unsigned commandId) {
  interfaceimport::Test test = interfaceimport::Consolidation;
  interfaceimport::InstrumentSource s;
  if (!SourceOfCommand(commandId, &test, &s)) return false;
  interfaceimport::RunInterfaceImport(parent, test, s);
  return true;
}

}  // namespace instrimport
