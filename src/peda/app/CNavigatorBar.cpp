#include "peda/app/CNavigatorBar.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyle>

#include "peda/core/Commands.h"

namespace {
constexpr int kCommandRole = Qt::UserRole;

QIcon folderIcon() { return QApplication::style()->standardIcon(QStyle::SP_DirIcon); }
QIcon leafIcon() { return QApplication::style()->standardIcon(QStyle::SP_FileIcon); }
QIcon rootIcon() { return QApplication::style()->standardIcon(QStyle::SP_DriveHDIcon); }
}  // namespace

const std::vector<CNavigatorBar::Entry>& CNavigatorBar::FirstLevel() {
  static const std::vector<Entry> e = {
      {"试样基本数据", 0, 0, cmd::SpecimenData}, {"试验项目", 0, 1, -1}, {"试验成果", 0, 2, -1}};
  return e;
}

const std::vector<CNavigatorBar::Entry>& CNavigatorBar::Groups() {
  static const std::vector<Entry> e = {
      {"常规物理指标快速录入", 1, 1, cmd::QuickInput},
      {"含水率试验", 1, 2, -1},
      {"密度试验", 1, 3, -1},
      {"比重试验", 1, 4, -1},
      {"颗分试验", 1, 5, -1},
      {"界限含水率试验", 1, 6, -1},
      {"砂的相对密度试验", 1, 7, -1},
      {"固结试验", 1, 8, -1},
      {"直剪试验", 1, 9, -1},
      {"三轴压缩试验", 1, 10, -1},
      {"击实试验", 1, 11, -1},
      {"无侧限抗压试验", 1, 12, -1},
      {"黄土湿陷试验", 1, 13, -1},
      {"有机质含量试验", 1, 14, -1},
      {"膨胀土试验", 1, 15, -1},
      {"渗透试验", 1, 16, -1},
      {"岩石力学性质试验", 1, 17, -1},
      {"成果曲线", 2, 1, cmd::ResultsCurves},
      {"成果表格", 2, 2, cmd::ResultsTables},
  };
  return e;
}

const std::vector<CNavigatorBar::Entry>& CNavigatorBar::Leaves() {
  static const std::vector<Entry> e = {
      {"烘干法", 2, 0, cmd::MoistureOven},
      {"细粒土含水率", 2, 0, cmd::FineMoisture},
      {"含水率汇总表", 2, 0, cmd::MoistureSummary},
      {"环刀法", 3, 0, cmd::DensityRing},
      {"密度汇总表", 3, 0, cmd::DensitySummary},
      {"比重瓶法", 4, 0, cmd::GravityBottle},
      {"比重汇总表", 4, 0, cmd::GravitySummary},
      {"筛分法", 5, 0, cmd::GradingSieve},
      {"密度计法", 5, 0, cmd::GradingHydrometer},
      {"移液管法", 5, 0, cmd::GradingPipette},
      {"颗分汇总表", 5, 0, cmd::GradingSummary},
      {"液塑限联合测定法", 6, 0, cmd::LimitsCone},
      {"碟式仪法", 6, 0, cmd::LimitsCup},
      {"搓条法", 6, 0, cmd::LimitsThread},
      {"液限直接测定", 6, 0, cmd::LimitsDirect},
      {"界限含水率汇总表", 6, 0, cmd::LimitsSummary},
      {"试验数据表", 7, 0, cmd::RelativeDensity},
      {"相对密度汇总表", 7, 0, cmd::RelativeDensitySummary},
      {"常规固结试验", 8, 0, cmd::Consolidation},
      {"沉降速率", 8, 0, cmd::ConsolidationRate},
      {"固结试验汇总表", 8, 0, cmd::ConsolidationSummary},
      {"试验数据表", 9, 0, cmd::DirectShear},
      {"直剪试验汇总表", 9, 0, cmd::DirectShearSummary},
      {"不固结不排水试验", 10, 0, cmd::TriaxialUU},
      {"固结不排水试验", 10, 0, cmd::TriaxialCU},
      {"固结排水试验", 10, 0, cmd::TriaxialCD},
      {"三轴试验汇总表", 10, 0, cmd::TriaxialSummary},
      {"试验数据表", 11, 0, cmd::Compaction},
      {"击实试验汇总表", 11, 0, cmd::CompactionSummary},
      {"试验数据表", 12, 0, cmd::Unconfined},
      {"无侧限抗压汇总表", 12, 0, cmd::UnconfinedSummary},
      {"压力湿陷系数计算", 13, 0, cmd::CollapsePressure},
      {"自重湿陷系数计算", 13, 0, cmd::CollapseSelfWeight},
      {"溶滤变形系数计算", 13, 0, cmd::CollapseLeaching},
      {"饱和自重压力计算", 13, 0, cmd::SaturatedSelfWeightPressure},
      {"单线法黄土湿陷试验", 13, 0, cmd::CollapseSingleLine},
      {"双线法黄土湿陷试验", 13, 0, cmd::CollapseDoubleLine},
      {"湿陷试验汇总表", 13, 0, cmd::CollapseSummary},
      {"灼烧法", 14, 0, cmd::OrganicIgnition},
      {"重铬酸钾容量法", 14, 0, cmd::OrganicDichromate},
      {"有机质含量汇总表", 14, 0, cmd::OrganicSummary},
      {"自由膨胀率试验", 15, 0, cmd::FreeSwell},
      {"有荷载膨胀率试验", 15, 0, cmd::LoadedSwell},
      {"膨胀力试验", 15, 0, cmd::SwellPressure},
      {"收缩试验", 15, 0, cmd::Shrinkage},
      {"膨胀土试验汇总表", 15, 0, cmd::SwellSummary},
      {"常水头渗透试验", 16, 0, cmd::PermeabilityConstantHead},
      {"变水头渗透试验", 16, 0, cmd::PermeabilityFallingHead},
      {"渗透试验汇总表", 16, 0, cmd::PermeabilitySummary},
      {"单轴抗压强度试验", 17, 0, cmd::RockCompression},
      {"单轴抗压强度试验汇总", 17, 0, cmd::RockCompressionSummary},
  };
  return e;
}

CNavigatorBar::CNavigatorBar(QWidget* parent) : QDockWidget(QStringLiteral("工程向导窗口"), parent) {
  setObjectName(QStringLiteral("m_wndNavigator"));
  m_wndTree = new QTreeWidget(this);
  m_wndTree->setObjectName(QStringLiteral("m_wndTree"));
  m_wndTree->setHeaderHidden(true);
  m_wndTree->setRootIsDecorated(true);
  m_wndTree->setExpandsOnDoubleClick(true);
  setWidget(m_wndTree);
  connect(m_wndTree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item, int) { OnDblClk(item); });
}

void CNavigatorBar::FillTree(const QString& rootText) {
  m_wndTree->clear();
  auto* root = new QTreeWidgetItem(m_wndTree, {rootText});
  root->setData(0, kCommandRole, -1);
  root->setIcon(0, rootIcon());
  QFont bold = root->font(0);
  bold.setBold(true);
  root->setFont(0, bold);
  for (const Entry& e : FirstLevel()) {
    auto* item = new QTreeWidgetItem(root, {QString::fromUtf8(e.name)});
    item->setData(0, kCommandRole, e.command);
    item->setIcon(0, e.command == -1 ? folderIcon() : leafIcon());
    if (e.command == -1) AddGroups(item, e.ownKey);
  }
  root->setExpanded(true);
  for (int i = 0; i < root->childCount(); ++i) root->child(i)->setExpanded(true);
}

void CNavigatorBar::AddGroups(QTreeWidgetItem* parent, int key) {
  for (const Entry& g : Groups()) {
    if (g.parentKey != key) continue;
    auto* item = new QTreeWidgetItem(parent, {QString::fromUtf8(g.name)});
    item->setData(0, kCommandRole, g.command);
    item->setIcon(0, leafIcon());
    if (g.command != -1) continue;
    item->setIcon(0, folderIcon());
    for (const Entry& leaf : Leaves()) {
      if (leaf.parentKey != g.ownKey) continue;
      auto* l = new QTreeWidgetItem(item, {QString::fromUtf8(leaf.name)});
      l->setData(0, kCommandRole, leaf.command);
      l->setIcon(0, leafIcon());
    }
  }
}

void CNavigatorBar::ClearTree() { m_wndTree->clear(); }

void CNavigatorBar::OnDblClk(QTreeWidgetItem* item) {
  if (!item || item->childCount() > 0) return;
  const int command = item->data(0, kCommandRole).toInt();
  if (command < 0) return;
  if (m_sink) m_sink(static_cast<unsigned>(command));
  m_wndTree->scrollToItem(item);
}
