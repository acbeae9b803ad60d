#pragma once
// Rebuilds the project-wide tables of the results program: the results
// summary (ShiYangHZ, ShiYangHZ2: one row per specimen with every test's
// results, derived physical indices and the laboratory soil name) and the
// workload and fee estimate (ShouFei). Lives on the stack of one command.
// Every rebuild runs in one transaction: a statement the database refuses
// rolls it back, the old rows stay and the error names the step. No widgets:
// the command asks the questions and shows the messages.

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVector>
#include <functional>

#include "common/SummaryRebuild.h"
#include "mero/summary/SoilNaming.h"

class CADODataBase;

// One price-base entry.
class CPriceItem {
 public:
  virtual ~CPriceItem() = default;
  QString m_strUnit;  // billing unit; no amount uses it
  double m_dUnitPrice = 0;
  double m_dFactor = 0;
};

class CSummaryBuilder {
 public:
  // `project` is the project database; `projectId` the open project (GCSY).
  CSummaryBuilder(CADODataBase& project, int projectId);
  virtual ~CSummaryBuilder() = default;

  // The configuration database and the project's configuration set, for the price base.
  void SetConfiguration(CADODataBase* config, int configSet);
  // Called with each step's progress text.
  void SetProgress(std::function<void(const QString&)> progress) { m_progress = std::move(progress); }

  // Replaces the project's summary rows, copies every test's results,
  // derives the indices and names the soils by `standard` (0-6).
  bool BuildSummary(int standard, QString* error = nullptr);
  // The rebuild of the summary command: the rows are rebuilt and their
  // grading made whole inside one transaction, then compared with the rows
  // stored before. When stored values would change or vanish (a written-back
  // edit, imported data, a result the forms changed since; each loss says
  // whether the technician wrote it) `approve` is asked once with them, the transaction
  // having been rolled back meanwhile; on yes the rebuild is made again and
  // kept if it loses the same values (else asked again). False with *error
  // on a failure, false with *declined on a no: nothing changed either way.
  // A grading that could not be made whole is told in *gradingError.
  bool RebuildSummary(int standard, const std::function<bool(const QVector<SummaryLoss>&)>& approve, bool* declined,
                      QString* error, QString* gradingError);
  // Makes each row's grading fractions total 100 where they miss it by no
  // more than 0.02, the largest (coarsest of equal ones) taking the difference;
  // then writes the grain-size groups the summary shows (KLZ…) from them.
  bool NormalizeGrading(QString* error = nullptr);

  // The naming inputs of every summary row of the project, by (ZKBH, SYBH).
  bool ReadNamingInputs(QString* error = nullptr);
  // Writes QYSNDM of every summary row of the project; false (and nothing
  // named) when the inputs cannot be read.
  bool NameSoils(QString* error = nullptr);
  static float PlasticityChartLine(float wL) { return naming::PlasticityChartLine(wL); }

  // The price base of the configuration set, rows of set -1 serving every
  // set unless the set has its own row for the same key.
  bool LoadPriceBase(QString* error = nullptr);
  // Replaces the project's fee rows: one per priced item with specimens,
  // then the three totals. Nothing changes when a count or the price base fails.
  // Tests counted but without a price, or no test to charge at all, are said in a message.
  bool BuildFeeTable(QString* error = nullptr);

  using SpecimenKey = QPair<QString, QString>;
  QHash<SpecimenKey, naming::NamingInputs> m_mapNamingInputs;
  QHash<QString, CPriceItem> m_mapPriceItems;
  int m_nNamingStandard = 0;

 private:
  bool run(const QString& sql, const QVariantList& params, const QString& step, QString* error);
  void progress(const QString& text);

  CADODataBase& m_db;
  CADODataBase* m_pConfig = nullptr;
  int m_nProjectId;
  int m_nConfigSet = 0;
  std::function<void(const QString&)> m_progress;
};
