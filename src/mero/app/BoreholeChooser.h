#pragma once
// The exploration points (boreholes) of the open project that the
// investigation tables and the statistics may be restricted to.

#include <QString>
#include <QStringList>

class CADODataBase;
class QWidget;

// The project's participating boreholes (ZKSFCY 1, faults and fault zones
// left out) in the order "ZKH, ZKV"; false when the query cannot be run.
bool ParticipatingBoreholes(CADODataBase* db, int projectId, QStringList* boreholes);
// Lets the user check boreholes of the open project (those chosen before
// come checked); true with the checked numbers on OK. At least one must be
// checked.
bool ChooseBoreholes(QWidget* parent, QStringList* chosen);
