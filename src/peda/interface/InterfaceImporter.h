#pragma once
// Reads a standard interface file ("Orvane土工试验标准接口") into the project
// and configuration databases. No widget code: the messages the user is to see
// are collected (boxes in the order shown, message-pane lines apart) and the
// command shows them.
//
// Safety rules of this reader:
//  - the XML is read by a streaming reader into a small element tree; a file
//    with a document type declaration is refused (no entity expansion ever),
//    and so is one that is not well-formed, deeper than a sane nesting or not
//    valid UTF-8/UTF-16 (GBK/GB2312/GB18030 files must say so in their
//    declaration and are transcoded first);
//  - every number is checked to be a finite decimal number of sane length
//    before it reaches the database;
//  - one import is one transaction over both databases (the configuration
//    file attached to the project connection): any failure rolls both back,
//    so a broken file changes nothing, and a kill during the commit leaves
//    both as they were; the transaction takes its write locks first, waiting
//    for another writer, and a lock that outlasts the wait is told as such;
//  - every outside value goes into SQL as a bound parameter.

#include <QHash>
#include <QPointF>
#include <QString>
#include <QTypeInfo>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <unordered_map>
#include <optional>

class CADOCommand;
class CADODataBase;
class QDomDocument;
class QDomElement;

// The strength line of a direct-shear method: friction angle (degrees, within
// (-90, 90]) and cohesion (kPa; none when the line meets the axis at or below
// zero), both to one decimal.
struct DirectShearFit {
  double angle = 0.0;
  std::optional<double> cohesion;
};
namespace instrconv {
struct Conversion;
}

namespace interfaceimport {
// The test a file carries; the values are the importer's specimen kinds.
enum Test : int { Consolidation = 0, Triaxial = 1, DirectShear = 2 };
}  // namespace interfaceimport

// One element of the interface file: its name, its own text and its children
// in document order.
struct CInterfaceNode {
  QString name;
  QString text;
  QVector<CInterfaceNode> children;

  // The concatenated text of the element and its descendants.
  QString AllText() const;
  // The first element that the relative path ("a/b") selects, or nullptr.
  const CInterfaceNode* Find(const QString& path) const;
  // Every element that the path selects, in document order.
  QVector<const CInterfaceNode*> FindAll(const QString& path) const;
};
// A file holds millions of elements: growing a list of them moves its memory
// instead of copying element by element.
Q_DECLARE_TYPEINFO(CInterfaceNode, Q_RELOCATABLE_TYPE);

class CInterfaceImporter {
 public:
  CInterfaceImporter(CADODataBase* projectDb, CADODataBase* configDb);
  virtual ~CInterfaceImporter();

  void SetXmlPath(const QString& path) { m_strXmlPath = path; }
  // 1 replaces existing test rows, 0 keeps them.
  void SetUpdateMode(int update) { m_nUpdate = update ? 1 : 0; }
  // 0 laboratory number, 1 specimen number, 2 borehole number + separator + specimen number.
  void SetLocateMode(int mode, const QString& separator);
  // The application's open project ("-1" or empty when none) and configuration set.
  void SetCurrentProject(const QString& projectNumber, int configSet);
  // Called with the wait text at each stage (the command shows it and lets the window repaint).
  void SetProgress(std::function<void(const QString& waitText)> progress) { m_progress = std::move(progress); }

  // Returns 1 when the file was read to its end and committed, 0 after a
  // failure (both databases unchanged; Boxes() says why).
  int ImportConsolidation();
  // An instrument file turned into the standard document by its converter:
  // a refused conversion shows its own messages and reads nothing; else the
  // document is saved into a private folder made for this import (removed
  // after it) and read from there, so no older or foreign file is ever read.
  int ImportConvertedConsolidation(const instrconv::Conversion& conversion);
  // The direct-shear and triaxial branches, from a file or a converted document.
  int ImportDirectShear();
  int ImportConvertedDirectShear(const instrconv::Conversion& conversion);
  int ImportTriaxial();
  int ImportConvertedTriaxial(const instrconv::Conversion& conversion);

  // The file's text as an element tree; false with *error (a user message)
  // when the bytes are refused. Public for the converters' round trip and tests.
  static bool ParseDocument(const QByteArray& bytes, CInterfaceNode* root, QString* error);
  // Writing a standard document (converters): the project number and the
  // current specimen's keys that the two node writers put into it.
  void SetProjectNumber(const QString& number) { m_strProjectNumber = number; }
  void SetSpecimenKeys(const QString& borehole, const QString& specimen, const QString& labNumber);
  QString Borehole() const { return m_strBorehole; }
  // Appends 基本信息 holding only 工程编号 (empty when the input named no
  // project: the reader then takes the open project).
  void WriteProjectNode(QDomDocument& doc, QDomElement& project) const;
  // Appends 试样基本信息 with 钻孔编号, 试样编号 and 试验室编号; an empty
  // borehole number becomes "无", in the importer too.
  void WriteSpecimenNode(QDomDocument& doc, QDomElement& specimen);

  // The text of the first element the path selects under `node`, or empty text.
  static QString GetNodeText(const CInterfaceNode& node, const QString& path);
  // A number as written in the file: empty gives a null value; anything but a
  // finite decimal number of sane length gives false.
  static bool ParseNumber(const QString& text, QVariant* value);

  // The line through (pressure, strength) points; none for fewer than two
  // pressures or a flat line.
  static std::optional<DirectShearFit> FitDirectShear(const QVector<QPointF>& points);

  const QStringList& Boxes() const { return m_boxes; }
  const QStringList& PaneMessages() const { return m_pane; }
  int ProjectId() const { return m_nProjectId; }
  QString ProjectNumber() const { return m_strProjectNumber; }

 private:
  enum class Step { Project, Instruments, Specimen, Params, Records };

  int importBranch(const QString& branch, interfaceimport::Test test);
  int importConverted(const instrconv::Conversion& conversion, int (CInterfaceImporter::*reader)());
  void progress(const QString& waitText) {
    if (m_progress) m_progress(waitText);
  }
  int ReadProject(const CInterfaceNode& project);
  int ReadSpecimen(interfaceimport::Test test, const CInterfaceNode& specimen);
  // A specimen new to the project, located by its laboratory number: the
  // file's borehole and specimen numbers are only a proposal (the converters
  // number a new specimen by its block), which another specimen of the
  // project may hold. It then takes the next whole number free in its
  // borehole (a line in the pane says so); a number that is not whole
  // cannot be moved on: false with the reason, and the import stops.
  bool takeFreeSpecimenNumber();
  // An instrument table of the configuration. Its columns are named
  // `prefix` + a fixed ending (…_H holds the number once more), the record's
  // nodes `name` + a fixed ending (…编号 the number); only some kinds keep
  // the model (…_XH, …型号).
  struct InstrumentTable {
    QString name;       // 固结仪
    QString table;      // GJYQ
    QString prefix;     // GJYQ_
    QString keyColumn;  // GJYQ_YQBH
    bool withModel = false;
  };
  // The instrument of a record of the file: its number (none is a failure
  // that names the node) and, when the configuration lacks it, its new row.
  // -1 failed, 0 on file already, 1 added.
  int addInstrument(const CInterfaceNode& rec, const InstrumentTable& t, QString* number);
  int ReadConsolidationInstruments(const CInterfaceNode& project);
  int ReadConsolidationParams(const CInterfaceNode& run, const QString& method);
  int TakeConsolidometerCalibration();
  int ReadConsolidationRecords(const CInterfaceNode& run);
  int ReadDirectShearInstruments(const CInterfaceNode& project);
  int ReadDirectShearParams(const CInterfaceNode& run, QString* box);
  int ReadDirectShearRecords(const CInterfaceNode& run, const QString& method, const QString& box);
  int ReadTriaxialInstruments(const CInterfaceNode& project);
  int ReadTriaxialParams(const CInterfaceNode& run, const QString& method, const QString& rate);
  int ReadTriaxialStages(const CInterfaceNode& run, const QString& method);
  int ReadTriaxialShearRecords(const CInterfaceNode& stage, const QString& method, const QVariant& sigma3,
                               const QVariant& height);

  // Whether this import writes the current specimen's rows of `table` (for
  // the method, when given): decided once per import from what the database
  // held before it. Replace mode deletes those rows then; keep mode leaves
  // them and the file's rows for them are dropped. -1 when a query fails.
  int writesRows(const QString& table, const QString& methodColumn, const QString& method);
  // Whether the current specimen had a row in `table` before this import
  // (asked once per import); -1 when the query fails.
  int existedBefore(const QString& table);
  // A stored row of the specimen a file's row may land on: its rowid and
  // the values that find it (a step's pressure, a reading's number).
  struct LandingRow {
    qint64 rowid;
    double pressure;
    qint64 number;
    bool taken = false;
  };
  // The specimen's rows of `table` (of the method, when given) as they stood
  // before this import wrote any: replace mode lands the file's rows on
  // them. Read once per import; nullptr when the query fails.
  QVector<LandingRow>* storedRows(const QString& table, const QString& pressureColumn, const QString& numberColumn,
                                  const QString& methodColumn = QString(), const QString& method = QString());
  // Sequence numbers of a run or stage, moved past the ones this import
  // already wrote for the same rows when they would repeat them.
  int numberOffset(const QString& rowsKey, const QVector<qint64>& numbers);
  QString specimenKey(const QString& table, const QString& method = QString()) const;

  // Numbers of a step: false (with the bad value remembered for the
  // message). `column` ("Table.COLUMN") is where the value goes: the
  // message names it by its caption, beside whose value it is.
  bool number(const CInterfaceNode& node, const QString& path, QVariant* value, const char* column = nullptr);
  bool requiredNumber(const CInterfaceNode& node, const QString& path, QVariant* value, const char* column = nullptr);
  // The one wording of a value of the file that is refused: whose it is
  // (the specimen or instrument being read), the caption of its column,
  // the file's element and the value, and why.
  QString refusedValue(const char* column, const QString& element, const QString& value, const QString& why);
  // A column's caption as the forms show it (the file's element name when
  // the dictionary has none).
  QString captionOf(const QString& table, const QString& column, const QString& element);

  // A value of the file for a column of a stored row. Null: the file has
  // none, and the stored value stays.
  struct Carried {
    QString column;
    QVariant value;
    QString element;
  };
  // Writes what the file carries onto the stored row(s) `where` selects:
  // each column the file gives a value for takes it, every other keeps what
  // is stored. Each stored value changed is noted for the pane under the
  // current specimen, `what` naming the row ("压力100kPa的").
  bool carryOnto(const QString& table, const QString& where, const QVariantList& params, const QVector<Carried>& values,
                 const QString& what = QString());
  void noteChange(const QString& text);
  bool exec(CADODataBase* db, const QString& sql, const QVariantList& params);
  // The statement prepared once per import, or nullptr (the reason in m_strDetail).
  CADOCommand* prepared(CADODataBase* db, const QString& sql);
  bool exec(CADOCommand* command, const QVariantList& params);
  // -1 when the query cannot run, else the number of rows (0 or more).
  int count(CADODataBase* db, const QString& sql, const QVariantList& params);
  // A failed statement: its text for the message, and whether it was a lock.
  void databaseFailed(const QString& text, int code);
  void databaseFailed(const CADODataBase* db);
  // The box of a failure: the step's message (or the lock message) and
  // whether the databases were left unchanged.
  void fail(const QString& stepMessage, bool undone = true);

  CADODataBase* m_pProjectDb;
  CADODataBase* m_pConfigDb;
  QString m_strXmlPath;
  int m_nUpdate = 0;
  int m_nLocate = 1;
  QChar m_chSeparator = QLatin1Char('-');
  QString m_strCurrentProject;
  int m_nCurrentConfigSet = 0;

  QString m_strProjectNumber;
  int m_nProjectId = 0;
  int m_nConfigSet = 0;
  // The consolidation header being read took the file's consolidometer (a
  // new row, or one without a consolidometer): its calibration is taken too.
  bool m_bConsolidometerChosen = false;
  QString m_strBorehole, m_strSpecimen, m_strLabNumber;

  std::function<void(const QString&)> m_progress;
  QHash<QString, int> m_decided;       // specimenKey -> 1 write / 0 keep, or existed before
  QHash<QString, qint64> m_lastNumber;  // specimenKey -> highest sequence number written
  QHash<QString, QVector<LandingRow>> m_stored;  // specimenKey -> rows before the import
  // Prepared statements of this import, by text (all on the project connection).
  std::unordered_map<QString, std::unique_ptr<CADOCommand>> m_commands;
  bool m_bLocked = false;  // a statement failed on another program's lock
  bool m_bDatabaseRefused = false;  // a statement failed on the file's own refusal: full disk, I/O, read-only, damaged
  QString m_strDetail;  // why the failing step failed (bad number, database error)
  QString m_strWhose;   // whose values are read: "试样ZK1-1", "固结仪GJ-7"
  QHash<QString, QString> m_captions;  // Table.COLUMN -> caption
  // The stored values the file changed, per specimen in the order read.
  QStringList m_changedSpecimens;
  QHash<QString, QStringList> m_changes;
  QStringList m_boxes;
  QStringList m_pane;
};

namespace interfacemsg {
extern const QString kProject;      // 工程数据缺失,读取接口文件失败!
extern const QString kInstruments;  // 试验仪器数据缺失,读取接口文件失败!
extern const QString kSpecimen;     // 试样基本数据缺失,读取接口文件失败!
extern const QString kParams;       // 试验参数数据缺失,读取接口文件失败!
extern const QString kRecords;      // 试验数据缺失,读取接口文件失败!
extern const QString kFormat;       // 读入XML接口文件时发生错误!...
extern const QString kNoProject;    // 当前没有打开任何工程,无法读入接口数据!
extern const QString kSpecimenKeys; // 某个试样的钻孔编号或试样编号信息没有找到!...
extern const QString kNothingImported;  // 本次读入已全部撤销,...
extern const QString kMaybeImported;    // a rollback that failed
extern const QString kNoTestData;      // 接口文件中没有%1数据,... (%1 the command's test)
extern const QString kOtherTestData;   // ... 它含有的是%2数据,... (%2 the tests the file holds)
extern const QString kLocked;           // 数据库被其它程序锁定,... (%1 files, %2 seconds)
extern const QString kDiskFailed;       // 读入接口文件失败!\n%1 (the database's refusal, naming the file)
// A new specimen's number another one holds (%1 lab number, %2 borehole, %3 number, %4 the other's lab number).
extern const QString kNumberTaken;
// A new specimen took the next free number (%1 lab number, %2 borehole, %3 the file's number, %4 the one taken).
extern const QString kRenumbered;
}  // namespace interfacemsg
