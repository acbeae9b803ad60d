#pragma once
// The summary and fee tables' place in the results program: their readers
// in the table generator. The commands themselves are in AppCommands.h.

// Plugs the readers of "HuiZongBiao" and "ShouFeiBiao" into the table fill.
void RegisterSummaryReaders();
