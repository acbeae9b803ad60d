#pragma once
// A made-up triaxial interface file for the import benchmarks: one
// consolidated-undrained test a specimen, ten specimens a borehole, each
// stage with its shear readings (deviator and pore pressure of each reading
// as the benchmark gives them).

#include <QByteArray>
#include <functional>

inline QByteArray triaxialFileHead() {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Orvane土工试验标准接口><文件系统信息><版本>1.0</版本></文件系统信息>"
         "<三轴试验信息><单个工程信息><基本信息><工程编号>B-1</工程编号><执行标准编号>0</执行标准编号></基本信息>"
         "<仪器信息><单条记录信息><三轴仪编号>SZ-1</三轴仪编号></单条记录信息></仪器信息>";
}

inline QByteArray triaxialFileTail() { return "</单个工程信息></三轴试验信息></Orvane土工试验标准接口>"; }

// Specimen `s` (0-based) of the file.
inline QByteArray triaxialSpecimen(int s, int stages, int readings, const std::function<double(int)>& deviator,
                                   const std::function<double(int)>& pore) {
  QByteArray b = "<单个试样信息><试样基本信息><钻孔编号>ZK" + QByteArray::number(s / 10) + "</钻孔编号><试样编号>" +
                 QByteArray::number(s % 10 + 1) +
                 "</试样编号></试样基本信息><单种试验方法><试验方法>固结不排水</试验方法><剪切速率>0.08</剪切速率>"
                 "<单台试验仪器><试验参数信息><三轴仪编号>SZ-1</三轴仪编号><试验日期>2026-12-01</试验日期></试验参数信息>"
                 "<试验具体信息>";
  for (int g = 1; g <= stages; ++g) {
    b += "<单级围压记录><围压kPa>" + QByteArray::number(100 * g) +
         "</围压kPa><反压kPa>20</反压kPa><钢环系数0.01mm>1.5</钢环系数0.01mm><固结排水量ml>2.5</固结排水量ml>"
         "<固结下沉量mm>0.3</固结下沉量mm><试样高度cm>8</试样高度cm><试样直径cm>3.91</试样直径cm>"
         "<试验前密度>1.95</试验前密度><试验前含水率>24.5</试验前含水率>";
    for (int r = 1; r <= readings; ++r)
      b += "<单条记录信息><试验序号>" + QByteArray::number(r) + "</试验序号><轴向变形0.01mm>" + QByteArray::number(r * 4) +
           "</轴向变形0.01mm><钢环读数0.01mm>" + QByteArray::number(r) + "</钢环读数0.01mm><轴向压力kPa>" +
           QByteArray::number(deviator(r), 'f', 2) + "</轴向压力kPa><孔隙水压力kPa>" + QByteArray::number(pore(r), 'f', 1) +
           "</孔隙水压力kPa><是否破坏>0</是否破坏><是否参与>-1</是否参与></单条记录信息>";
    b += "</单级围压记录>";
  }
  return b + "</试验具体信息></单台试验仪器></单种试验方法></单个试样信息>";
}
