#include "peda/formview/FormButtonImages.h"

#include <QAbstractButton>
#include <QHash>
#include <QWidget>

#include "platform/ui/ButtonImages.h"

namespace formbuttons {

const QList<QPair<int, int>>& Table() {
  static const QList<QPair<int, int>> table = {
      {1093, 246},  // 成果汇总表
      {1094, 223},  // 计算
      {1144, 223},  // 计算 (record pages of a form)
      {1145, 246},  // 成果汇总表
      {1147, 263},  // switch to another test's form
      {1148, 263},
      {1154, 263},
      {1188, 263},
      {1174, 247},  // 撤消操作
      {1175, 248},  // 恢复曲线
      {1178, 217},  // 成果入库 (grading curve)
      {1179, 286},  // 设置保存粒径...
      {1200, 143},  // 刷新曲线 (grading curve)
      {1206, 217},  // 成果入库
      {1207, 143},  // 刷新曲线
      {1221, 266},  // 拟合直线
      {1252, 274},  // 轻型校正
      {1263, 223},  // 计算
      {1264, 274},  // 读取相关试验数据
      {1272, 188},  // 导入数据
      {1279, 188},  // 导入
      {1296, 143},  // 刷新曲线 (shrinkage)
      {1307, 217},  // 导出到固结试验
      {1310, 282},  // 为每个试样插入一行
      {1311, 281},  // 为当前试样插入一行
      {1318, 274},  // 压力+P0
  };
  return table;
}

int BitmapOfControl(int controlId) {
  static const QHash<int, int> byId = [] {
    QHash<int, int> h;
    for (const auto& [id, bitmap] : Table()) h.insert(id, bitmap);
    return h;
  }();
  return byId.value(controlId, -1);
}

int ApplyFormButtonImages(QWidget* root) {
  if (!root) return 0;
  QList<QAbstractButton*> buttons = root->findChildren<QAbstractButton*>();
  if (auto* self = qobject_cast<QAbstractButton*>(root)) buttons.prepend(self);
  int applied = 0;
  for (QAbstractButton* b : buttons) {
    const QString name = b->objectName();
    // A button the form gave a picture of its own keeps it.
    if (!name.startsWith(QLatin1String("button")) || !b->icon().isNull()) continue;
    bool ok = false;
    const int id = name.mid(6).toInt(&ok);
    if (!ok) continue;
    const int bitmap = BitmapOfControl(id);
    if (bitmap >= 0 && buttonimages::SetButtonImage(b, bitmap)) ++applied;
  }
  return applied;
}

}  // namespace formbuttons
