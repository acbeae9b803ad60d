#pragma once
// A small valid template file of a table type, for the commands that open
// a new table on it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalBlocker>
#include <QString>

#include "mero/core/CTableModel.h"
#include "mero/core/TableFile.h"
#include "mero/grid/CGridModel.h"

inline bool WriteSmallTemplate(const QString& path, const QString& typeName) {
  CGridModel grid;
  {
    const QSignalBlocker quiet(&grid);
    grid.SetColumnCount(4);
    grid.SetRowCount(4);
    grid.SetFixedRowCount(1);
    grid.SetFixedColumnCount(1);
    grid.SetItemText(2, 1, QStringLiteral("层号"));
    grid.SetItemText(2, 2, QStringLiteral("统计项目"));
    grid.SetItemText(2, 3, QStringLiteral("含水率w(%)"));
  }
  CTableModel model;
  model.SetColumnCount(3);
  for (int i = 1; i <= 3; ++i) {
    model.Column(i)->m_strKey = QStringLiteral("K%1").arg(i);
    model.Column(i)->m_nKept = 1;
  }
  model.BuildColumnIndex();
  TableViewRecord v;
  v.docType = kDocTemplate;
  v.typeName = typeName;
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(WriteTableFile(v, model, grid)) > 0;
}
