#include "mero/summary/Participation.h"

#include <QStringList>
#include <iterator>
#include <QVariant>
#include <QVariantList>

#include "platform/ado/ADODataBase.h"
#include "platform/ado/ADORecordset.h"

namespace {
// Index = source number.
const char* const kSourceTables[] = {"",      "z_c_QuYang", "z_g_TuCeng", "z_c_KeFen", "z_c_SanZhou", "z_c_GuJie", "z_c_ShiXian",
                               "z_c_ZhiJian", "x_DiCeng", "JBD", "ZuanKong", "DongJing", "BoSu", "DCTJ",
                               "DCTJ-E", "STXS", "ML", "", "", "", "JiSuan"};
}  // namespace

QString ParticipationTable(int source) {
  if (source < 0 || source >= static_cast<int>(std::size(kSourceTables))) return QString();
  return QString::fromLatin1(kSourceTables[source]);
}

ParticipationWrite WriteParticipation(CADODataBase& db, int projectId, int source, const QString& key,
                                      const QString& borehole, const QString& sample, bool takesPart,
                                      QString* message) {
  auto result = [message](ParticipationWrite r, const QString& text) {
    if (message) *message = text;
    return r;
  };
  const QString table = db.CanonicalTableName(ParticipationTable(source));
  if (ParticipationTable(source).isEmpty() || table.isEmpty())
    return result(ParticipationWrite::NotFound, QStringLiteral("数据库中没有该列数据的来源表，参与状态没有改变。"));
  QString field;
  const QString wanted = key + QLatin1Char('_');
  for (const QString& f : db.GetFieldNames(table))
    if (f.compare(wanted, Qt::CaseInsensitive) == 0) field = f;
  if (key.isEmpty() || field.isEmpty())
    return result(ParticipationWrite::NotFound, QStringLiteral("表%1中没有字段【%2】，参与状态没有改变。").arg(table, wanted));
  const QVariantList where{projectId, borehole, sample};
  const QString condition = QStringLiteral(" WHERE GCSY = ? AND ZKBH = ? AND QYBH = ?");
  CADORecordset rs(&db);
  if (!rs.Open(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sqlIdentifier(table)) + condition, where))
    return result(ParticipationWrite::NotFound, QStringLiteral("读表%1出错，参与状态没有改变。\n%2").arg(table, rs.GetLastError()));
  if (rs.IsEOF() || rs.GetFieldValue(0).toLongLong() == 0)
    return result(ParticipationWrite::NotFound,
                  QStringLiteral("表%1中没有试样%2-%3的记录，参与状态没有改变。").arg(table, borehole, sample));
  rs.Close();
  if (!db.Execute(QStringLiteral("UPDATE %1 SET %2 = ?").arg(sqlIdentifier(table), sqlIdentifier(field)) + condition,
                  QVariantList{takesPart ? kTakesPart : kLeftOut} + where))
    return result(ParticipationWrite::Failed,
                  QStringLiteral("试样%1-%2的参与状态没有写入表%3，表格没有改变。\n%4").arg(borehole, sample, table, db.GetLastError()));
  if (message) message->clear();
  return ParticipationWrite::Written;
}
