#pragma once
// CLimitsCurvePage: what the cone and cup curve pages share. The background
// drawing (axes, grid, labels, point circles) is rebuilt by the page for the
// shown specimen, the lines are elements of the graph window that the user
// drags, undoes and redoes. The way the line is laid (group 1227) and the
// warning of the construction (1226) head the side column, the buttons
// follow right under them. A page behind whose specimen changed drops its
// chart, so that no other specimen's lines are kept meanwhile. The chart
// rests on the determinations as the page read them (CPageReadings): shown
// again after they changed, the page reads them anew, and its store is
// refused when another program changed them since it read them.

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <memory>

#include "peda/formview/CCurvePage.h"
#include "peda/formview/PageReadings.h"

namespace Ui {
class CLimitsCurvePage;
}
class CLimitsTestForm;
class CLineElement;
class DXF;

class CLimitsCurvePage : public CCurvePage {
  Q_OBJECT
 public:
  explicit CLimitsCurvePage(CLimitsTestForm* form, QWidget* parent = nullptr);
  ~CLimitsCurvePage() override;

  // Determinations changed since the chart was read (a grid edit here,
  // another program) draw it anew.
  void OnSetActive() override;

  const DXF* Background() const { return m_pBackground.get(); }
  // The controls above the buttons (the way of laying the line, the warning).
  QWidget* MethodControls() const { return m_pMethodControls; }
  Ui::CLimitsCurvePage* ui;

  // The height of the chart's labels, in chart units.
  static constexpr float kTextHeight = 0.05f;

  // Length of a text in bytes of the Chinese code page (two per ideograph),
  // which the chart labels are sized by.
  static int gbkLength(const QString& text);
  // The lines of `id` in the window, or null.
  template <typename T>
  T* FindLine(int id) const {
    return dynamic_cast<T*>(const_cast<CGraphWnd&>(m_wndGraph).FindGouJian(id));
  }

 protected:
  bool ChartDrawn() const override { return m_pBackground != nullptr; }
  void DropChart() override;
  // A fresh background with the Songti style current, colour 0.
  DXF* BeginBackground();
  // Hands the background to the window and shows it all.
  void FinishBackground();
  // Gives a new element the page's common settings and adds it; its id is
  // stored in *id.
  void AddLine(CLineElement* line, int* id);
  // Takes the determinations as the chart reads them.
  void TakeRecords();
  // Stores the form's results with the page's `line` columns, resting on the
  // determinations the chart was read from (see CLimitsTestForm::StoreFromPage).
  bool StoreWithLine(const QList<QPair<QString, QVariant>>& line);

  void resizeEvent(QResizeEvent* event) override;
  // The wheel zooms the chart only with the pointer on it.
  void wheelEvent(QWheelEvent* event) override;

  std::unique_ptr<DXF> m_pBackground;

 private:
  QWidget* m_pMethodControls = nullptr;
  CLimitsTestForm* m_pLimitsForm = nullptr;
  physforms::CPageReadings m_records;
};
