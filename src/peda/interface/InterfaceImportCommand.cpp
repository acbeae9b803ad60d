// The interface-import commands as the main window runs them.

#include "peda/interface/InterfaceImportCommand.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "peda/core/FormHost.h"
#include "peda/core/PedaGlobals.h"
#include "peda/core/SharedRoutines.h"
#include "peda/interface/CDlgInterfaceOption.h"
#include "peda/interface/InterfaceImporter.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

namespace interfaceimport {
namespace {

// Set and cleared only by ImportHold, so it covers conversion and reading but not the dialogs
// before them or the messages after them.
bool g_running = false;

// Swallows keys, clicks, wheel turns, shortcuts and window closes while an
// import runs, so that pumping messages repaints the windows without starting
// anything; holds the frame's commands and marks the import as running.
class ImportHold : public QObject {
 public:
  ImportHold() {
    g_running = true;
    if (hasFormHost()) formHost().HoldCommands(true);
    qApp->installEventFilter(this);
  }
  ~ImportHold() override {
    qApp->removeEventFilter(this);
    if (hasFormHost()) formHost().HoldCommands(false);
    g_running = false;
  }

 protected:
  // Installed on qApp, so it sees the events of the application's widgets before they do;
  // returning true drops the event.
  bool eventFilter(QObject* watched, QEvent* event) override {
    switch (event->type()) {
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::KeyPress:
      case QEvent::KeyRelease:
      case QEvent::Shortcut:
      case QEvent::ShortcutOverride:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
      case QEvent::TouchBegin:
      case QEvent::TouchUpdate:
      case QEvent::TouchEnd:
        return true;
      case QEvent::Close:
        if (auto* w = qobject_cast<QWidget*>(watched); w && w->isWindow()) {
          // Dropping a close event is not enough: it starts out accepted, and QWidget::close would
          // go on to close the window. It must be ignored explicitly.
          event->ignore();
          return true;
        }
        return false;
      // Paint, timer and other events pass through, which keeps the windows repainting while
      // messages are pumped.
      default:
        return false;
    }
  }
};

const QString kOpenProjectQuestion =
    QStringLiteral("接口数据已读入工程%1.\n打开该工程之前程序将自动关闭打开的窗口，\n没有保存的曲线结果可能会丢失!\n继续吗？");
const QString kProjectLeftClosed = QStringLiteral("工程%1没有打开,当前工程%2和打开的窗口保持不变.");

const QString kXmlFilter = QStringLiteral("Orvane土工试验标准接口文件(*.xml)");

int read(CInterfaceImporter& importer, Test test) {
  switch (test) {
    case Consolidation: return importer.ImportConsolidation();
    case Triaxial: return importer.ImportTriaxial();
    case DirectShear: return importer.ImportDirectShear();
  }
  // Reached only with a value outside the enum; run() takes any result other than 1 as not
  // imported.
  return 0;
}

int readConverted(CInterfaceImporter& importer, Test test, const instrconv::Conversion& conversion) {
  switch (test) {
    case Consolidation: return importer.ImportConvertedConsolidation(conversion);
    case Triaxial: return importer.ImportConvertedTriaxial(conversion);
    case DirectShear: return importer.ImportConvertedDirectShear(conversion);
  }
  return 0;
}

// Shared body of both public overloads. A null source means a standard XML file; otherwise the
// file is converted first. Returns 1 once the importer reports success, even if the imported
// project is then not opened, and 0 on cancel or failure.
int run(QWidget* parent, Test test, QString path, const InstrumentSource* source) {
  if (g_running) return 0;
  if (path.isEmpty()) {
    path = ui::getOpenFileName(parent, QString(), QString(), source ? source->filter : kXmlFilter);
    if (path.isEmpty()) return 0;
  }

  CDlgInterfaceOption options(parent);
  if (source) {
    options.EnableLocateChoice(source->locateEnabled);
    options.LockSeparatorChoice(source->separatorLocked);
  } else {
    // A standard file names its specimens by borehole and specimen number.
    options.EnableLocateChoice(0);
    if (test == Triaxial) options.LockSeparatorChoice(1);
  }
  if (options.exec() != QDialog::Accepted) return 0;

  CInterfaceImporter importer(&formHost().ProjectDb(), &formHost().ConfigDb());
  // The dialog's choice is inverted here: m_nUpdate 0 becomes update mode 1, and any other value
  // becomes 0.
  importer.SetUpdateMode(options.m_nUpdate == 0 ? 1 : 0);
  importer.SetLocateMode(options.m_nLocate, options.m_strSeparator);
  importer.SetCurrentProject(formHost().Project().number, formHost().Project().configSet);
  // The importer reports progress through this callback; pumping after each text lets the wait
  // dialog repaint although the import runs on the same thread.
  importer.SetProgress([](const QString& text) {
    SetWaitText(text);
    PumpMessages();
  });

  int result = 0;
  bool refused = false;
  {
    // The hold lasts only for this block. It must end before the message boxes below, because its
    // filter would swallow the clicks and keys needed to answer them.
    ImportHold hold;
    ShowWaitDialog();
    if (source) {
      SetWaitText(instrconv::msg::kAnalysing);
      // Pumped once before converting, since the converter gets no progress callback and the text
      // might otherwise not be painted until it returns.
      PumpMessages();
      instrconv::Locate locate;
      locate.mode = options.m_nLocate;
      locate.separator = options.m_strSeparator;
      // A source without a converter yields a conversion holding one message, so ok() is false and
      // it takes the same path as a refused file.
      const instrconv::Conversion conversion =
          source->convert ? source->convert(path, locate) : instrconv::Conversion{{}, {QStringLiteral("没有转换程序.")}, {}, {}};
      refused = !conversion.ok();
      // A refused conversion is handed over as well, so the code after this block treats both
      // kinds of file alike.
      result = readConverted(importer, test, conversion);
    } else {
      importer.SetXmlPath(path);
      result = read(importer, test);
    }
    CloseWaitDialog();
  }

  // Shown whatever the result, so that a failed import also reports its reasons; the source's own
  // failure message follows last.
  for (const QString& line : importer.PaneMessages()) OutputMessage(line);
  for (const QString& box : importer.Boxes()) AfxMessageBox(box);
  if (refused && source && !source->failureMessage.isEmpty()) AfxMessageBox(source->failureMessage);
  if (result != 1) return 0;

  const QString number = importer.ProjectNumber();
  OutputMessage(QStringLiteral("接口文件%1已读入工程%2.").arg(path, number));
  // The open forms stay: the import only added rows to the database. Only a
  // file of another project opens that project, which closes the forms:
  // that is asked first, and a pending row as closing its form would.
  if (!hasFormHost() || number.isEmpty() || number.compare(formHost().Project().number, Qt::CaseInsensitive) == 0)
    return 1;
  // The order of the tests matters: the question appears only if forms are open, and CloseAllForms
  // runs only after Yes. Answering No, or a form that does not close, leaves the current project
  // in place, and 1 is still returned because the data has already been imported.
  if (!formHost().OpenForms().isEmpty() &&
      (AfxMessageBox(kOpenProjectQuestion.arg(number), MB_YESNO | MB_ICONQUESTION) != IDYES || !formHost().CloseAllForms())) {
    OutputMessage(kProjectLeftClosed.arg(number, formHost().Project().number));
    return 1;
  }
  formHost().OpenImportedProject(number, importer.ProjectId());
  return 1;
}

}  // namespace

int RunInterfaceImport(QWidget* parent, Test test, const QString& path) { return run(parent, test, path, nullptr); }

// Passes an empty path, so the file dialog is shown with the source's filter. The pointer to the
// source is used only during this call.
int RunInterfaceImport(QWidget* parent, Test test, const InstrumentSource& source) {
  return run(parent, test, QString(), &source);
}

bool IsInterfaceImportRunning() { return g_running; }

}  // namespace interfaceimport
