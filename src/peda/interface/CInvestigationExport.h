#pragma once
// The investigation-program export: one tab-separated text file (GBK, CR LF
// between lines) with the project's boreholes and, per specimen, its
// sampling and routine line and the lines and records of its collapse,
// consolidation, grain-size, direct-shear, triaxial and swelling tests, in
// the column layout of the receiving program's version class.
//
// The collection and the file text need no widgets: every section reads one
// query (bound values) and fills a table of texts keyed by the specimen;
// BuildText then walks the specimen list once. Export() is the command's
// road through the options dialog and the save dialog (InvestigationExportCommand.cpp).
//
// Specimens are keyed by the pair (borehole, specimen number), so a hyphen
// in either number never loses a specimen's lines.

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <vector>

class CADODataBase;
class CADOReader;
class CADORecordset;

class CInvestigationExport {
 public:
  CInvestigationExport(CADODataBase* project, CADODataBase* config, int projectId, int configSet);
  virtual ~CInvestigationExport();

  // The command's whole export: summary check, options, folder, save dialog, collection, file.
  void Export();

  // When a test's results changed after the summary was generated, says
  // which and asks whether to generate the summary again first: true when
  // the user said yes (the results program is asked to, nothing is
  // exported); false to export the summary as it stands.
  bool StaleSummaryToBeMadeAgain();

  // Fills the specimen list and every table (the options must be set first).
  void CollectData();
  // Decimals of a column's values: its report-table definition (the
  // configuration set's own row before the common one); 2 without one or
  // with a negative (text) setting. Read once per export; a table that
  // cannot be read is kept in m_strConfigReadFailure.
  int GetDecimals(const QString& column);

  // Loaders and section writers, in the order CollectData runs them.
  void LoadDirectShearSpecimens();
  void LoadTriaxialRingCoefficients();
  void LoadTriaxialDimensions();
  void LoadShearRingCoefficients();
  void WriteSamplingSection();
  void WriteRoutineSection();
  void WriteCollapseSection();
  void WriteConsolidationSectionByLoads();
  void WriteConsolidationSection();
  void WriteConsolidationRecords();
  void WriteGrainSection();
  void WriteSieveRecords();
  void WriteDirectShearSection();
  void WriteDirectShearRecords();
  void WriteTriaxialSection();
  void WriteTriaxialRecords();
  void WriteSwellingSection();

  // The file's text: header, then per specimen its lines; CR LF before each
  // line after the header, none after the last.
  QString BuildText() const;
  // Writes the text as GBK without byte-order mark through a temporary file
  // renamed over the target; false with the reason in *error (the old file
  // stays). *lossy tells that some character has no GBK form.
  bool WriteFile(const QString& path, QString* error, bool* lossy) const;

  // "<number>-<year>-<month>-<day>-<hour>.txt" (no number: the date part alone).
  static QString DefaultFileName(const QString& projectNumber, const QDateTime& now);
  // <appDir>/Output/<number>/接口/ with the number made a safe name part (no
  // number: <appDir>/Output/接口/).
  static QString OutputFolder(const QString& appDir, const QString& projectNumber);
  // The specimen key of a row and the borehole of a key.
  static QString Key(const QString& borehole, const QString& specimen);
  static QString BoreholeOfKey(const QString& key);

  // Options (copied from the options dialog).
  int m_nKanchaType = -1;
  int m_nKFNullTo0 = 0;
  QString m_strVersion = QStringLiteral("3.5");
  // The wait text of each section as it starts (the command shows it).
  std::function<void(const QString&)> m_onSection;
  // Messages of the collection (calibration problems), each once.
  QStringList m_messages;
  // Why a table could not be read whole while collecting (the database's
  // words), empty when every table was read: a file written then would
  // lack the rest of that table's lines.
  QString m_strReadFailure;
  // The same for the configuration database (decimals, apparatus
  // coefficients, consolidometer calibrations), whose every read counts:
  // without it the numbers would be written wrong, not just left out.
  QString m_strConfigReadFailure;

  // The specimen list and the tables, keyed by Key().
  QStringList m_listSpecimens;
  QMap<QString, QString> m_mapQY, m_mapRoutine, m_mapSX, m_mapGJ, m_mapGY, m_mapGJRecords;
  QMap<QString, QString> m_mapKF, m_mapKFRecords, m_mapZJ, m_mapZJRecords, m_mapSZ, m_mapSZRecords;
  QMap<QString, QString> m_mapPZ, m_mapSGJYL;
  // Lookups filled before the sections.
  QMap<QString, QString> m_mapShearMethod, m_mapShearArea, m_mapShearRing;
  QMap<QString, QString> m_mapTriaxialRing, m_mapTriaxialDiameter, m_mapTriaxialHeight;
  // The triaxial method each "#SZ#" line names (its records come from that method's readings).
  QMap<QString, QString> m_mapTriaxialMethod;
  int m_nP0Flag = 0;
  QString m_strP0 = QStringLiteral("0");
  QMap<QString, QString> m_mapP0;

 private:
  bool open(CADORecordset& rs, bool config, const QString& sql);
  // The project query of a section that reads many columns of a wide table:
  // the specimen's keys and those of `columns` the table has, so that only
  // what is written is read (a column the table lacks reads empty, as it
  // would from "SELECT *"), in `order` when given.
  QString selectColumns(const QString& table, const QStringList& columns, const QString& order = {}) const;
  // A column of one query, looked up once before its rows are walked: its
  // place in the row and how its numbers are written.
  struct Field {
    int index = -1;
    int decimals = 2;
    bool keepsSignificantDigits = false;  // a coefficient that spans orders of magnitude
  };
  Field field(const CADOReader& rs, const QString& column);
  template <class Columns>
  std::vector<Field> fields(const CADOReader& rs, const Columns& columns);
  // Every section reads the same way: a project query bound to the
  // project, prepared once and walked once, each row read straight from
  // the statement; `bind` looks the query's columns up once and gives the
  // function that each row is then handed to with its specimen key. False
  // when the query cannot be read to its end.
  using RowFunction = std::function<void(const QString& key)>;
  bool eachRow(const QString& sql, const std::function<RowFunction(const CADOReader& rs)>& bind);
  // Appends each column's value by the value rule.
  static void appendNums(QStringList& out, const CADOReader& rs, const std::vector<Field>& columns);
  // The value rule: NULL or empty gives empty text, else the number with the column's decimals.
  static QString num(const CADOReader& rs, const Field& f);
  // A text column as stored, tabs and line breaks made blanks.
  static QString txt(const CADOReader& rs, const Field& f);
  // Walks a query of the configuration database; false, with the reason
  // kept in m_strConfigReadFailure, when it cannot be read to its end.
  bool eachConfigRow(const QString& sql, const QVariantList& params,
                     const std::function<void(const CADOReader& rs)>& onRow);
  void configReadFailed(const QString& why);
  void section(const QString& waitText);
  // A message once per `once` key (consolidometer and kind) and export.
  void message(const QString& once, const QString& text);

  CADODataBase* m_pProject;
  CADODataBase* m_pConfig;
  int m_nProjectId;
  int m_nConfigSet;
  QHash<QString, int> m_decimals;  // by upper-case column name
  mutable QHash<QString, QStringList> m_columnsOf;  // a table's columns, read once per export
  bool m_bDecimalsRead = false;
  QSet<QString> m_messagesShown;
};

// A text value made safe for one field: tabs and line breaks become blanks.
QString InterfaceFieldText(const QString& text);
