/*
 * Checks that Qt's own dialogs show Chinese once the translations are installed on the
 * application. Both tests install them first, build a QFileDialog with Qt's widgets and read the
 * texts back from its child widgets and models. The second fills a temporary folder, lets
 * ui::ShapeFileDialog rework the dialog, then reads the list through the view's proxy model,
 * waiting for each entry to be loaded.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QAbstractProxyModel>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTreeView>

#include "platform/ui/FileDialogs.h"
#include "platform/ui/Translations.h"
#include "support/EventWait.h"

namespace {
// findChildren searches the whole widget tree, so buttons nested in inner boxes count too; a
// button showing only an icon adds an empty string.
QStringList buttonTexts(const QWidget& w) {
  QStringList out;
  for (const QAbstractButton* b : w.findChildren<QAbstractButton*>()) out << b->text();
  return out;
}
}  // namespace

TEST(Translations, StandardDialogsSpeakChinese) {
  ASSERT_TRUE(ui::installChineseTranslations(qApp));
  QFileDialog dlg(nullptr, QStringLiteral("恢复工程"));
  // A native dialog would leave no Qt child widgets to search for buttons and labels.
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  dlg.setFileMode(QFileDialog::ExistingFile);
  const QStringList buttons = buttonTexts(dlg);
  EXPECT_TRUE(buttons.contains(QStringLiteral("取消"))) << buttons.join(QLatin1Char('|')).toStdString();
  EXPECT_FALSE(buttons.contains(QStringLiteral("Cancel"))) << buttons.join(QLatin1Char('|')).toStdString();
  const auto* lookIn = dlg.findChild<QLabel*>(QStringLiteral("lookInLabel"));
  ASSERT_NE(lookIn, nullptr);
  EXPECT_FALSE(lookIn->text().contains(QStringLiteral("Look in"))) << lookIn->text().toStdString();

  QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
  EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
}

// The list of Qt's own file dialog names its columns, the kinds of folders
// and files and the dates in Chinese, whatever the desktop's locale says.
TEST(Translations, FileListColumnsSpeakChinese) {
  ASSERT_TRUE(ui::installChineseTranslations(qApp));
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("工程备份")));
  struct Kind {
    const char* file;
    const char* kind;
  };
  // The suffix case must not matter (.DB), an extension without a Chinese name of its own appears
  // in capitals (gjp gives "GJP 文件"), and a name without a suffix is plain "文件".
  const Kind kinds[] = {
      {"勘察.txt", "文本文件"}, {"PEDABak_一号.DB", "数据库文件"}, {"固结.gjp", "GJP 文件"}, {"README", "文件"}};
  for (const Kind& k : kinds) {
    const QString file = QDir(dir.path()).filePath(QString::fromUtf8(k.file));
    // Opening for writing creates an empty file, so the expected kind can rest only on its name.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  QFileDialog dlg(nullptr, QStringLiteral("恢复工程"), dir.path());
  dlg.setOption(QFileDialog::DontUseNativeDialog);
  auto* files = dlg.findChild<QFileSystemModel*>();
  ASSERT_NE(files, nullptr);
  ui::ShapeFileDialog(&dlg);
  auto* view = dlg.findChild<QTreeView*>(QStringLiteral("treeView"));
  ASSERT_NE(view, nullptr);
  QStringList headers;
  for (int c = 0; c < 4; ++c) headers << view->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers.join(QLatin1Char('|')), QStringLiteral("名称|大小|类型|修改日期"));
  // The folder as the dialog's list shows it.
  auto* proxy = qobject_cast<QAbstractProxyModel*>(view->model());
  // Indexes from the file system model belong to the source; they must be mapped through this
  // proxy to read what the view shows.
  ASSERT_NE(proxy, nullptr);
  const QString path = QDir(dir.path()).filePath(QStringLiteral("工程备份"));
  // The model lists the folder once its loader has read it, however long that takes.
  waitFor([&] { return files->index(path).isValid(); });
  const QModelIndex folder = proxy->mapFromSource(files->index(path));
  ASSERT_TRUE(folder.isValid());
  EXPECT_EQ(folder.data().toString(), QStringLiteral("工程备份"));
  EXPECT_EQ(folder.siblingAtColumn(2).data().toString(), QStringLiteral("文件夹"));
  // Files by their kind in Chinese, not the desktop's type names ("plain text document").
  for (const Kind& k : kinds) {
    const QString file = QDir(dir.path()).filePath(QString::fromUtf8(k.file));
    waitFor([&] { return files->index(file).isValid(); });
    // The index is looked up afresh after the wait, because rows arriving in the model can outdate
    // an earlier one.
    const QModelIndex row = proxy->mapFromSource(files->index(file));
    ASSERT_TRUE(row.isValid()) << k.file;
    EXPECT_EQ(row.siblingAtColumn(2).data().toString(), QString::fromUtf8(k.kind)) << k.file;
  }
  // Only the form is checked, since the time is that of the run: "2024-03-05 09:07" matches,
  // "2024/3/5 9:07" or added seconds do not.
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2} \\d{2}:\\d{2}$"))
                  .match(folder.siblingAtColumn(3).data().toString())
                  .hasMatch())
      << folder.siblingAtColumn(3).data().toString().toStdString();
}
