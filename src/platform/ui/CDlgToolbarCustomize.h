#pragma once
// CDlgToolbarCustomize ("自定义"): shows, hides and reorders the buttons of
// each toolbar of a main window. Every change applies at once and is kept in
// the program's settings (section "Toolbars", one key per toolbar title), so
// the toolbars look the same at the next start; "恢复默认" gives a toolbar
// its buttons back as shipped. Modeless; it frees itself. Both programs use
// it: each passes its toolbars as shipped, its command actions (text and
// picture of a button) and the routine that lays a toolbar out again.

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QListWidget;
class QToolBar;

namespace Ui {
class CDlgToolbarCustomize;
}

namespace toolbarlayout {

// A toolbar as shipped: the command id that names it, its title (the key of
// its stored layout) and its buttons, 0 = a separator.
struct Toolbar {
  unsigned id;
  QString title;
  QList<unsigned> buttons;
  // A user toolbar offers `buttons` but shows none until the user picks them.
  bool userMade = false;
};

// The buttons a toolbar shows, in order (0 = a separator): the stored layout,
// or the shipped one when nothing usable is stored. Only the toolbar's own
// commands count; each at most once.
QList<unsigned> Buttons(const Toolbar& toolbar);
void Store(const Toolbar& toolbar, const QList<unsigned>& buttons);
void Reset(const Toolbar& toolbar);
// Empties `bar` and fills it with the buttons Buttons() gives, taking each
// command's action from `action` (commands without one are left out).
void Apply(QToolBar* bar, const Toolbar& toolbar, const std::function<QAction*(unsigned)>& action);

// User toolbars: made in the dialog under a title of the user's, with ids
// `firstId` to `firstId + count - 1`, each offering the buttons of `pool`.
// They are kept in the program's settings (section "UserToolbars", one key
// per id holding the title), their buttons like any toolbar's.
std::vector<Toolbar> UserToolbars(unsigned firstId, int count, const QList<unsigned>& pool);
// Makes one under a free id; none, with *why said, when the title is empty
// or already a toolbar's, or all ids are taken.
std::optional<Toolbar> AddUserToolbar(const QString& title, const QStringList& takenTitles, unsigned firstId, int count,
                                      const QList<unsigned>& pool, QString* why);
void RemoveUserToolbar(const Toolbar& toolbar);

}  // namespace toolbarlayout

class CDlgToolbarCustomize : public QDialog {
  Q_OBJECT
 public:
  // What the program gives the dialog.
  struct Host {
    std::vector<toolbarlayout::Toolbar> toolbars;
    std::function<QAction*(unsigned)> action;   // a command's action (text, picture); may be null
    std::function<void(unsigned)> apply;        // lays the toolbar of that id out again
    // Where the program has user toolbars: makes one with that title (none,
    // with *why, when it cannot), and removes one. Null: no 新建/删除.
    std::function<std::optional<toolbarlayout::Toolbar>(const QString& title, QString* why)> newToolbar = nullptr;
    std::function<void(unsigned)> deleteToolbar = nullptr;
  };
  CDlgToolbarCustomize(QWidget* parent, Host host);
  ~CDlgToolbarCustomize() override;

  QComboBox* toolbarCombo() const;
  QListWidget* buttonList() const;
  void MoveCurrent(int step);
  void ResetCurrentToolbar();
  // 新建: asks the title (the default "自定义N" unless `title` is given).
  bool NewToolbar(const QString& title = QString());
  // 删除: a user toolbar, after asking.
  bool DeleteCurrentToolbar();

 private:
  void fillButtons();
  void applyList();
  const toolbarlayout::Toolbar& current() const;

  std::unique_ptr<Ui::CDlgToolbarCustomize> ui;
  Host m_host;
  bool m_bFilling = false;
};
