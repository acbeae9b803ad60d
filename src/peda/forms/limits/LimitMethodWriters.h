#pragma once
// The summary writers of the thread-rolling and direct liquid-limit forms.
// Each stores its method's value and parallel difference in the specimen's
// row of JieXianHanShuiLv (empty without a participating result, the
// difference empty with fewer than two), and then the overall limits follow:
// - thread rolling, classic: JXHS_SXZ_CT, JXHS_CTPXC, date and staff, the
//   overall step (the row inserted when missing);
// - thread rolling, standard: JXHS_SXZ_CT and JXHS_SXZ, JXHS_CTPXC, JXHS_PXCD
//   and the method '搓条法' (no overall step); a specimen whose rows do not
//   take part or hold no moisture loses only its thread columns, and its
//   JXHS_SXZ falls back to the cone plastic limit when one is stored;
// - direct, classic: JXHS_YXZ_ZJ, JXHS_ZJPXC, date and staff, the overall step;
// - direct, standard: JXHS_YXZ_ZJ and JXHS_ZJPXC, the overall step.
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

// The method text thread rolling in standard mode marks its summary with ("搓条法").
QString ThreadMethodText();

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
