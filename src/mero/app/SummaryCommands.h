#pragma once
// The summary and fee tables' place in the results program: their readers
// in the table generator. The commands themselves are in AppCommands.h.

#include "mero/summary/StatisticsTable.h"

// Plugs the readers of "HuiZongBiao", "ShouFeiBiao" and "TongJi" into the table fill.
void RegisterSummaryReaders();
// What the statistics table of a project is filled with now: the options
// of the last statistics command and the chosen exploration points.
StatisticsFill CurrentStatisticsFill(int projectId);
