#pragma once
// The one rule of an open project, shared by both programs: a project's id
// is its GongCheng.GCSY, which the database numbers from 1; the programs hold
// -1 while no project is open, and no id below 1 names a project.

namespace common {

constexpr int kNoProject = -1;
constexpr bool IsProjectId(int id) { return id > 0; }

}  // namespace common
