#pragma once
// CDlgSelectFields: the modal "选择显示字段" dialog in which the user picks
// which fields of a grid's table the grid shows, and in which order. The
// left list offers the table's fields (a leading "*" marks one already
// shown), the right list holds the shown ones in display order. On 确定 the
// choice is written under the table's name in section ZIDUANPEIZHI of the
// settings file, where InitGrid finds it; the caller rebuilds the grid
// (CPEDAFormView::CustomizeFields).

#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>

class QListWidget;

namespace Ui {
class CDlgSelectFields;
}

class CDlgSelectFields : public QDialog {
  Q_OBJECT
 public:
  explicit CDlgSelectFields(QWidget* parent = nullptr);
  ~CDlgSelectFields() override;

  // Reads the table's field lists and the saved choice and fills both lists.
  // False, after telling the user, when a shown field is not in the field
  // dictionary: the dialog must not open.
  bool OnInitDialog();
  // OnInitDialog, then the modal run; Rejected when the dialog cannot open.
  int DoModal();

  void OnAddField();         // the selected available fields
  void OnAddAllFields();     // every available field not yet shown
  void OnRemoveField();      // the selected shown fields
  void OnRemoveAllFields();
  void OnMoveUp();
  void OnMoveDown();
  // Checks the choice, saves it and closes; false keeps the dialog open.
  bool OnOK();

  QListWidget* AllFieldsList() const;    // list1058
  QListWidget* ShownFieldsList() const;  // list1060

  // Set by the caller before the dialog runs.
  QString m_strTable;
  int m_nInDb = -1;  // handed over with the table; the dialog has no use for it
  // Caption (line breaks removed) to field name.
  QHash<QString, QString> m_mapCaptions;
  // The chosen fields in display order, filled on 确定.
  QStringList m_arrFields;

 private:
  QString fieldOf(const class QListWidgetItem* item) const;

  Ui::CDlgSelectFields* ui;
};
