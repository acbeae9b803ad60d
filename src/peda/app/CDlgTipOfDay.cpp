/*
 * Shows a numbered tip from a text file and, in a second dialog, a fixed table of shortcuts. The
 * tip dialog keeps its state in the ini file: whether to show at startup, the number of the
 * current tip and the day it was last moved on. The constructor settles the number first, then
 * LoadTip fetches the text and corrects the number when there is no such tip. OnNextTip repeats
 * that step in memory, and accept saves the result. The shortcut dialog uses no stored state.
 */
#include "peda/app/CDlgTipOfDay.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "peda/app/CPEDAApp.h"
#include "platform/profile/Profile.h"

namespace {
const QString kSection = QStringLiteral("XUANXIANG");
}

CDlgTipOfDay::CDlgTipOfDay(QWidget* parent, const QDate& today) : QDialog(parent) {
  setObjectName(QStringLiteral("CDlgTipOfDay"));
  setWindowTitle(QStringLiteral("每日一帖"));
  const QString ini = theApp().GetIniFile();
  m_bStartup = profile::getInt(kSection, QStringLiteral("ShowTipOfDay"), 1, ini) != 0;
  m_nTipIndex = profile::getInt(kSection, QStringLiteral("TipIndex"), 1, ini);
  const QString day = today.toString(QStringLiteral("yy-MM-dd"));
  // The number moves on only if the stored day differs from today. With 7 stored on an earlier
  // day, tip 8 appears; once that is saved by closing with the button, opening again on the same
  // day shows 8 again. The day is written here, the number only in accept.
  if (profile::getString(kSection, QStringLiteral("TipTime"), QString(), ini) != day) {
    ++m_nTipIndex;
    profile::writeString(kSection, QStringLiteral("TipTime"), day, ini);
  }
  // Has to follow the day check, since LoadTip reads m_nTipIndex and may set it back to 1.
  m_strTip = LoadTip();

  auto* lay = new QVBoxLayout(this);
  auto* frame = new QFrame(this);
  frame->setObjectName(QStringLiteral("frame1104"));
  // The selector names this one frame. QLabel is derived from QFrame, so a rule for QFrame would
  // draw the border around the labels inside as well.
  frame->setStyleSheet(QStringLiteral("#frame1104 { background: white; border: 1px solid #a0a0a0; }"));
  auto* frameLay = new QHBoxLayout(frame);
  auto* picture = new QLabel(frame);
  picture->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(48, 48));
  picture->setAlignment(Qt::AlignTop);
  frameLay->addWidget(picture);
  auto* textLay = new QVBoxLayout;
  auto* heading = new QLabel(QStringLiteral("您知道吗?"), frame);
  QFont hf = heading->font();
  hf.setPointSize(hf.pointSize() + 4);
  hf.setBold(true);
  heading->setFont(hf);
  textLay->addWidget(heading);
  auto* line = new QFrame(frame);
  line->setFrameShape(QFrame::HLine);
  line->setStyleSheet(QStringLiteral("color: blue;"));
  textLay->addWidget(line);
  m_pTip = new QLabel(m_strTip, frame);
  m_pTip->setObjectName(QStringLiteral("text1004"));
  m_pTip->setWordWrap(true);
  m_pTip->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  // Keeps room for a wrapped tip of several lines, so a short first tip does not make the dialog
  // too small for the next.
  m_pTip->setMinimumSize(380, 120);
  QFont tf(QStringLiteral("Noto Serif CJK SC"));
  tf.setPixelSize(14);
  m_pTip->setFont(tf);
  textLay->addWidget(m_pTip, 1);
  frameLay->addLayout(textLay, 1);
  lay->addWidget(frame, 1);

  auto* bottom = new QHBoxLayout;
  m_pStartup = new QCheckBox(QStringLiteral("启动时显示每日一帖"), this);
  m_pStartup->setObjectName(QStringLiteral("check1168"));
  m_pStartup->setChecked(m_bStartup);
  bottom->addWidget(m_pStartup);
  bottom->addStretch();
  auto* next = new QPushButton(QStringLiteral("下一帖"), this);
  next->setObjectName(QStringLiteral("button1092"));
  auto* close = new QPushButton(QStringLiteral("关闭"), this);
  close->setObjectName(QStringLiteral("buttonOK"));
  close->setDefault(true);
  bottom->addWidget(next);
  bottom->addWidget(close);
  lay->addLayout(bottom);
  connect(next, &QPushButton::clicked, this, &CDlgTipOfDay::OnNextTip);
  // Connected to accept rather than reject, because accept is where the check box and the tip
  // number are saved.
  connect(close, &QPushButton::clicked, this, &CDlgTipOfDay::accept);
}

QString CDlgTipOfDay::TipsFile() const { return theApp().GetAppDir() + QStringLiteral("/help/Tips.txt"); }

// Reads the tips file like an ini file: section Tips, with the tip's number as the key. An empty
// answer means the numbers have run out, or that there is a gap, and the tips start over at 1.
// With 40 tips, number 41 finds nothing, so m_nTipIndex becomes 1 and tip 1 is shown. If that is
// missing too, only the indent is returned.
QString CDlgTipOfDay::LoadTip() {
  QString tip = profile::getString(QStringLiteral("Tips"), QString::number(m_nTipIndex), QString(), TipsFile());
  if (tip.isEmpty()) {
    m_nTipIndex = 1;
    tip = profile::getString(QStringLiteral("Tips"), QStringLiteral("1"), QString(), TipsFile());
  }
  return QStringLiteral("    ") + tip;
}

void CDlgTipOfDay::OnNextTip() {
  ++m_nTipIndex;
  m_strTip = LoadTip();
  m_pTip->setText(m_strTip);
}

void CDlgTipOfDay::accept() {
  m_bStartup = m_pStartup->isChecked();
  const QString ini = theApp().GetIniFile();
  profile::writeInt(kSection, QStringLiteral("ShowTipOfDay"), m_bStartup ? 1 : 0, ini);
  // LoadTip has already corrected the number, so after starting over it is 1 that is stored and
  // not the number past the end.
  profile::writeInt(kSection, QStringLiteral("TipIndex"), m_nTipIndex, ini);
  QDialog::accept();
}

CDlgHotKeyHelp::CDlgHotKeyHelp(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("CDlgHotKeyHelp"));
  setWindowTitle(QStringLiteral("快捷键说明"));
  setSizeGripEnabled(true);
  // Each row holds the function, the keys and the explanation. Rows of three empty strings are
  // blank lines between groups; keep all three cells when adding one.
  static const char* const rows[][3] = {
      {"显示第一个试样", "Ctrl + ↑", "在试验处理窗口显示第一个试样的数据"},
      {"显示最后一个试样", "Ctrl + ↓", "在试验处理窗口显示最后一个试样的数据"},
      {"显示前一个试样", "Ctrl +  ←", "在试验处理窗口显示当前样的前一个试样的数据"},
      {"显示后一个试样", "Ctrl +  →", "在试验处理窗口显示当前样的后一个试样的数据"},
      {"", "", ""},
      {"光标移动到第一行", "Ctrl +  PageUp", "光标移动到第一行"},
      {"光标移动到最后一行", "Ctrl +  PageDown", "光标移动到最后一行"},
      {"光标移到下一列", "回车键(enter)", "回车后光标移动到下一列;如果当前已经处在最后一列,回车后关标移到下一行的第一列."},
      {"光标移到第一列", "Home", "光标移动到第一列"},
      {"光标移到最后一列", "End", "光标移动到最后一列"},
      {"", "", ""},
      {"选中行", "鼠标点击行状态列", "选中行,用于删除或复制选中的的行。行状态列是表格最左侧表示行状态的列"},
      {"选中多行", "shift + 鼠标点击行状态列", "选中行,用于删除或复制选中的的行。行状态列是表格最左侧表示行状态的列"},
      {"选中多行", "shift + ↑或↓", "选中多行,用于删除或复制选中的的行"},
      {"选中列", "鼠标点击表头", "选中多列,用于排序，设置固定列，复制选中的的列"},
      {"选中多列", "shift + 鼠标点击表头", "选中多列,用于排序，设置固定列，复制选中的的列"},
      {"", "", ""},
      {"取消表格操作", "Esc", "取消表格刚作过的操作,此命令只有在行处于编辑状态(最左边有一个小铅笔)才有效."},
      {"取消表格操作", "Ctrl + Z", "取消表格刚作过的操作,此命令只有在行处于编辑状态(最左边有一个小铅笔)才有效."},
      {"拷贝", "Ctrl + C", "将选定的数据拷贝到剪贴板中"},
      {"粘贴", "Ctrl + V", "将剪贴板中的数据粘贴到当前单元格中,表格行数不增加"},
      {"粘贴追加行", "Ctrl + B", "将剪贴板中的数据粘贴到表格中,表格行数增加"},
      {"删除选定的数据", "Ctrl + D", "删除选定的行"},
      {"", "", ""},
      {"升序排列", "F2", "按当前列或选定的列进行升序排列"},
      {"降序排列", "F3", "按当前列或选定的列进行降序排列"},
      {"设置表格的显示字段", "F4", "设置表的可见字段,当表中有无需看见的字段时,可以将其隐藏起来."},
      {"刷新表格数据", "F5", "刷新当前表格的数据.如果其他地方修改了数据,使用本命令更新表格数据"},
      {"设置表格固定列", "F7", "将当前列或选定的列固定在表的最左边.固定列不随水平滑动条的移动而移动"},
      {"取消表格固定列", "F8", "取消当前表中的取定列设置.当需要设置新的固定列时,请先取消原来的固定列."},
      {"", "", ""},
      {"打开组合框的下拉列表", "Alt ＋↓ ", "如果当前表格单元是组合框，这个快捷键能够打开组合框的下拉列表，然后使用键盘的上下箭头就可以选择。"},
  };
  // The row count comes from the array, here and in the loop below, so a new entry in rows needs
  // no other change.
  m_pList = new QTableWidget(static_cast<int>(std::size(rows)), 3, this);
  m_pList->setObjectName(QStringLiteral("list1117"));
  m_pList->setHorizontalHeaderLabels({QStringLiteral("功能"), QStringLiteral("操作方法"), QStringLiteral("详细说明")});
  m_pList->verticalHeader()->hide();
  m_pList->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_pList->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_pList->setShowGrid(true);
  // The table takes ownership of the items it is given. The texts are decoded as UTF-8, so the
  // source file has to stay in that encoding.
  for (int r = 0; r < static_cast<int>(std::size(rows)); ++r)
    for (int c = 0; c < 3; ++c) m_pList->setItem(r, c, new QTableWidgetItem(QString::fromUtf8(rows[r][c])));
  m_pList->setColumnWidth(0, 120);
  m_pList->setColumnWidth(1, 150);
  // The third column takes the width left over by the 120 and 150 pixels of the first two, as the
  // explanations are the longest texts.
  m_pList->horizontalHeader()->setStretchLastSection(true);
  auto* lay = new QVBoxLayout(this);
  lay->addWidget(m_pList);
  resize(760, 420);
}
