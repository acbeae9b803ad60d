#pragma once
// A specimen as the results program names it everywhere: borehole number and
// specimen number, and a list of them in the order chosen. The readers bind
// them as (ZKBH, SYBH) pairs; a table request carries them. No widgets.

#include <QString>
#include <QVector>

struct SpecimenKey {
  QString zkbh;
  QString sybh;
  bool operator==(const SpecimenKey& o) const { return zkbh == o.zkbh && sybh == o.sybh; }
};
using SpecimenList = QVector<SpecimenKey>;
