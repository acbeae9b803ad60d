#pragma once
// The summary writers of the thread-rolling and direct liquid-limit forms.
// Each stores its method's value and parallel difference in the specimen's
// row of JieXianHanShuiLv (empty without a participating result, the
// difference empty with fewer than two), and then the overall limits follow
// by the one rule every limit form runs:
// - thread rolling: JXHS_SXZ_CT and JXHS_CTPXC with the mark of parallel
//   determinations JXHS_PXCD and the method '搓条法' in JXHS_SYFF (without a
//   result that mark emptied, another method's left), the same from either
//   form, so that whichever form computes last leaves what the other stored;
//   the classic form adds date and staff and inserts a missing row;
// - direct, classic: JXHS_YXZ_ZJ, JXHS_ZJPXC, date and staff (the row
//   inserted when missing);
// - direct, standard: JXHS_YXZ_ZJ and JXHS_ZJPXC.
// The standard writers never insert a summary row.
// `rows` names the specimen: its determinations, their average and their
// difference are read again inside the writer's transaction (the rows and
// result the form read before are not used), so that what is stored always
// matches the determinations it is stored with.

#include "peda/forms/limits/LimitsCalc.h"
#include "peda/forms/limits/LimitsSummary.h"
#include "peda/formview/FormToolkit.h"

class CADODataBase;

namespace limitsdb {

enum class Method { ThreadClassic, ThreadStandard, DirectClassic, DirectStandard };

bool WriteMethodSummary(CADODataBase& db, int project, Method method, const physforms::SpecimenRows& rows,
                        const physcalc::ParallelResult& result, const QList<QPair<QString, QVariant>>& staff,
                        QString* error);
// The same inside the caller's transaction (`store`), without date and staff.
bool WriteMethodSummary(physforms::ResultStore& store, const SpecimenKey& key, Method method, QString* error);

// The method text thread rolling marks its summary with ("搓条法").
QString ThreadMethodText();
// The summary's mark and method columns as the thread-rolling result gives
// them, the row holding `storedMethod` in JXHS_SYFF.
QList<QPair<QString, QVariant>> ThreadMarkColumns(const physcalc::ParallelResult& result, const QString& storedMethod);

// The specimen's determinations of thread rolling or direct measurement as
// stored, with their average and difference; false with *error.
bool ReadMethodRows(CADODataBase& db, const SpecimenKey& key, limitscalc::RecordKind kind, physforms::SpecimenRows* rows,
                    physcalc::ParallelResult* result, QString* error);

// The writers the forms hook in, on the open project.
bool WriteThreadClassic(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                        const QList<QPair<QString, QVariant>>& staff, QString* error);
bool WriteThreadStandard(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                         const QList<QPair<QString, QVariant>>& staff, QString* error);
bool WriteDirectClassic(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                        const QList<QPair<QString, QVariant>>& staff, QString* error);
bool WriteDirectStandard(const physforms::SpecimenRows& rows, const physcalc::ParallelResult& result,
                         const QList<QPair<QString, QVariant>>& staff, QString* error);

}  // namespace limitsdb
