#pragma once
// The converters of outside instrument files into the standard interface
// document ("Orvane土工试验标准接口"), which the interface readers then import:
//  - consolidation files of the 南京智龙 acquisition system: block files
//    (.gjp) and table files (.txt);
//  - the Dusora consolidation workbook (.xls, sheet "sheet1");
//  - 南京智龙 triaxial files (.txt);
//  - 南京智龙 direct-shear files (.zjp).
// Text files are read as bytes (GBK): lines trimmed, blank lines dropped, the
// byte rules of each format applied, fields decoded from GBK; bytes that are
// not GBK refuse the file with its format message, and so does a file saved
// as UTF-8 (with a line saying so). No widget code: each
// converter turns the file's content into a document or a refusal with the
// messages to show, and every loop is bounded by the input.

#include <QByteArray>
#include <QDomDocument>
#include <QList>
#include <QString>
#include <QStringList>

namespace instrconv {

// The root element of the standard interface document.
inline const QString kDocumentRoot = QStringLiteral("Orvane土工试验标准接口");

// How the file's specimen identifier names a specimen: 0 it is the
// laboratory number, 1 the specimen number, 2 borehole number, separator,
// specimen number.
struct Locate {
  int mode = 1;
  QString separator = QStringLiteral("-");
};

struct Conversion {
  QDomDocument doc;
  // The messages of a refusal, in the order they are shown; empty on success.
  QStringList messages;
  // The project number of the last project element written (triaxial files
  // name their projects; the command opens that project after the import).
  QString projectNumber;
  // The converter's message for a document that cannot be written (also when
  // saving it fails later): "转换接口文件时发生错误!" and the like.
  QString documentError;
  bool ok() const { return messages.isEmpty(); }
};

// The lines of a text file: each trimmed of blanks at both ends, blank ones dropped.
QList<QByteArray> textLines(const QByteArray& bytes);
// Splits at every byte `sep`, each part trimmed ("a,b," gives a, b and an empty
// part); a blank text gives no part. A run of blanks as separator counts once.
QList<QByteArray> splitBytes(const QByteArray& line, char sep);

// Consolidation file of 南京智龙: the form follows the path's extension (.gjp
// block file, .txt table file, any letter case); any other extension is refused.
Conversion convertZhilongConsolidation(const QString& path, const QByteArray& bytes, const Locate& locate);
// The Dusora workbook's sheet as read (first row: the column names). `path`
// names the file in the refusal.
Conversion convertDusoraConsolidation(const QString& path, const QList<QStringList>& sheet, const Locate& locate);
// The workbook file itself: its sheet "sheet1" read and converted. A file that
// is no readable .xls workbook or lacks the sheet is refused with the path, the
// reason and the format message.
Conversion convertDusoraWorkbook(const QString& path, const Locate& locate);
Conversion convertZhilongTriaxial(const QByteArray& bytes, const Locate& locate);
Conversion convertZhilongDirectShear(const QByteArray& bytes, const Locate& locate);

// The formats of instrument files, and a file of one of them read and
// converted. Text files are read whole up to kMaxFileSize; a file that cannot
// be opened or is larger is refused with the format's open message, the path
// and the reason.
enum class Format {
  ZhilongConsolidation,  // 南京智龙 .gjp block file or .txt table file
  DusoraWorkbook,        // Dusora .xls workbook, sheet "sheet1"
  ZhilongTriaxial,       // 南京智龙 triaxial .txt
  ZhilongDirectShear,    // 南京智龙 direct-shear .zjp
};
constexpr qint64 kMaxFileSize = 64LL * 1024 * 1024;
Conversion convertFile(Format format, const QString& path, const Locate& locate);

// The text of the first element that the path ("a/b") selects under `node`, or empty text.
QString nodeText(const QDomElement& node, const QString& path);
// Saves the document (UTF-8) to the file; false with *error when it cannot be written.
bool saveDocument(const QDomDocument& doc, const QString& path, QString* error = nullptr);

namespace msg {
extern const QString kOpenConsolidation;     // 打开智龙接口文件失败!
extern const QString kGjpMissingLine;        // 智龙的接口文件%1缺失某行数据,无法正常准确转换!
extern const QString kGjpFormat;             // 此文件不符合智龙固结标准接口的格式,无法正确读入!
extern const QString kGjpMethod;             // 此文件不是智龙固结接口文件(试验方法不对)!
extern const QString kTxtFormat;             // 此txt文件不是智龙的固结实验接口文件!系统无法正常转换!
extern const QString kConsolidationExtension;  // neither .gjp nor .txt
extern const QString kDusoraFormat;          // 此文件不是Dusora生成的固结接口文件!
extern const QString kOpenTriaxial;          // 打开智龙三轴试验接口文件失败!
extern const QString kTriaxialEmpty;         // 文件为空!无法正确读入信息!
extern const QString kTriaxialHeader;        // 此文件不符合智龙三轴试验的标准格式,无法正确读入转换!
extern const QString kTriaxialFormat;        // 此文件不是智龙的三轴实验接口文件!系统无法正常转换!
extern const QString kTriaxialMethod;        // 此文件不是智龙三轴接口文件(试验方法不对)!
extern const QString kOpenShear;             // 打开智龙直剪试验接口文件失败!
extern const QString kShearLines;            // 此文件不是智龙直剪试验接口文件!
extern const QString kShearFormat;           // 此文件不符合智龙直剪标准接口的格式,无法正确读入!
extern const QString kShearMethod;           // 此文件不是智龙直剪接口文件(试验方法不对)!
// Second line of a format message: the text file was saved as UTF-8.
extern const QString kUtf8Text;
// The wait text while a file is converted.
extern const QString kAnalysing;             // 正在分析转换接口格式...
// A document that cannot be written: 南京智龙 consolidation and triaxial, direct shear, Dusora.
extern const QString kConvertError;          // 转换接口文件时发生错误!
extern const QString kConvertShearError;     // 转换直剪接口文件时发生错误!
extern const QString kConvertDusoraError;    // 转换Dusora固结接口文件时发生错误!
// Second line of such a message: where the text XML cannot hold was found (%1 from 1).
extern const QString kControlLine;           // 文件第%1行含有XML文件不允许的控制字符...
extern const QString kControlRow;            // 工作表第%1行含有...
extern const QString kControlText;
}  // namespace msg

}  // namespace instrconv
