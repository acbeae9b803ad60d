#pragma once
// SQL functions of the Jet dialect that stored queries and configuration
// rows use (IIF, Val, Format, Left, Mid, Nz, …), registered on every
// SQLite connection so that such SQL runs unchanged.

struct sqlite3;

bool registerJetFunctions(sqlite3* db);
