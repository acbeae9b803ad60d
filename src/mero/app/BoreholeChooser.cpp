/*
 * Reads the participating boreholes of a project from the database and offers them as a list of
 * check boxes. The chooser takes its rows from the query, ticks those in g_arChosenBoreholes and
 * hands the new choice back to its caller without storing it there itself.
 */
#include "mero/app/BoreholeChooser.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "mero/core/DbSessions.h"
#include "mero/core/MeroGlobals.h"
#include "mero/core/MeroHost.h"
#include "mero/summary/CStatOptions.h"
#include "platform/ado/ADORecordset.h"
#include "platform/ui/MessageBox.h"

// The list is emptied first, so a false result leaves no boreholes of an earlier call in it.
bool ParticipatingBoreholes(CADODataBase* db, int projectId, QStringList* boreholes) {
  boreholes->clear();
  if (!db) return false;
  CADORecordset rs;
  // IS NOT also keeps rows whose ZKLX is NULL; with <> the comparison would give NULL and drop
  // them.
  if (!rs.Open(db,
               QStringLiteral("SELECT ZKBH FROM z_ZuanKong WHERE GCSY = ? AND ZKSFCY = 1 AND ZKLX IS NOT '断层' "
                              "AND ZKLX IS NOT '断层带' ORDER BY ZKH, ZKV"),
               {projectId}))
    return false;
  for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) *boreholes << rs.GetString(QStringLiteral("ZKBH"));
  return true;
}

bool ChooseBoreholes(QWidget* parent, QStringList* chosen) {
  QDialog dlg(parent);
  dlg.setWindowTitle(QStringLiteral("定制勘探点"));
  auto* layout = new QVBoxLayout(&dlg);
  auto* list = new QListWidget(&dlg);
  list->setObjectName(QStringLiteral("list1000"));
  layout->addWidget(new QLabel(QStringLiteral("勘探点编号"), &dlg));
  layout->addWidget(list);
  QStringList all;
  // When the session or the query fails the list stays empty, and then only Cancel can end the
  // dialog.
  if (OpenDbSession(0)) ParticipatingBoreholes(DbSession(0), openProject().id, &all);
  for (const QString& b : all) {
    auto* item = new QListWidgetItem(b, list);
    item->setCheckState(g_arChosenBoreholes.contains(b) ? Qt::Checked : Qt::Unchecked);
  }
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dlg);
  buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("确定(&O)"));
  buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("取消(&C)"));
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dlg, &QDialog::reject);
  // The return leaves the handler at the first checked item; with none checked the message appears
  // and the dialog stays open.
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dlg, [&] {
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->checkState() == Qt::Checked) return dlg.accept();
    AfxMessageBox(QStringLiteral("请至少选择一个或一个以上勘探点！"));
  });
  // On Cancel *chosen keeps what the caller had in it.
  if (dlg.exec() != QDialog::Accepted) return false;
  chosen->clear();
  for (int i = 0; i < list->count(); ++i)
    if (list->item(i)->checkState() == Qt::Checked) *chosen << list->item(i)->text();
  return true;
}
