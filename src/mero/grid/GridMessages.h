#pragma once
// Messages of the table grid engine, in one place. The grid model hands them
// to its owner through CGridModel::message; the widget shows them in plain
// message boxes with an OK button.

#include <QString>

namespace GridMsg {

inline const QString kFormulaError = QStringLiteral("公式错。");
inline const QString kStackOverflow = QStringLiteral("Parser stack overflow.");
inline const QString kDivideByZero = QStringLiteral("分母为零...");
inline const QString kCircularFormula = QStringLiteral("公式循环定义。");
inline const QString kCannotMoveColumns = QStringLiteral("不能交换列。");
inline const QString kCannotSaveGrid = QStringLiteral("Unable to save grid list");
// %1 the file, %2 the cause.
inline const QString kCannotOpenFile = QStringLiteral("无法打开文件 %1：%2");
inline const QString kCannotReadFile = QStringLiteral("无法读取文件 %1：%2");
inline const QString kCannotWriteFile = QStringLiteral("无法写入文件 %1：%2");
inline const QString kNotPlainFile = QStringLiteral("不是普通文件");
inline const QString kNotGridTextFile = QStringLiteral("文件 %1 不是表格文本文件。");

}  // namespace GridMsg
