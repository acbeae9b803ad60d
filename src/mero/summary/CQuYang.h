#pragma once
// One sample value of a soil layer in the stratum statistics: the value, the
// depth at which it was taken and whether it takes part. Layers (CTuCeng)
// hold their samples by value.

#include <QString>

class CQuYang {
 public:
  // A double field holding this has no value.
  static constexpr double kNoValue = -3.4e36;

  CQuYang() = default;
  CQuYang(const QString& name, double value, double depth) : m_strName(name), m_dDepth(depth), m_dValue(value) {}

  // Equal when name (case-sensitive), depth and value are equal; the
  // participation flag takes no part.
  bool operator==(const CQuYang& other) const {
    return m_strName == other.m_strName && m_dDepth == other.m_dDepth && m_dValue == other.m_dValue;
  }
  bool operator!=(const CQuYang& other) const { return !(*this == other); }

  void SetName(const QString& name) { m_strName = name; }
  void SetValue(double value) { m_dValue = value; }
  void SetDepth(double depth) { m_dDepth = depth; }

  QString m_strName;
  double m_dDepth = kNoValue;
  double m_dValue = kNoValue;
  int m_nJoin = 1;  // 1 takes part, 0 left out
};
