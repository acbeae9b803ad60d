#include "mero/summary/SoilNaming.h"

#include <cmath>
#include <initializer_list>

namespace naming {

const std::array<const char*, kGroupCount> kGroupColumns = {
    "KL800", "KL400", "KL200", "KL60", "KL40", "KL20", "KL10", "KL5", "KL2", "KL1",
    "KL_5",  "KL_25", "KL_1",  "KL_075", "KL_05", "KL_01", "KL_005", "KL_002", "KL0"};

namespace {
QString S(const char* text) { return QString::fromUtf8(text); }

// C ≈ x: the running sums are single precision, so a sum meant to be 25 may miss it slightly.
bool near(float a, float b, float tolerance = 0.0001f) { return std::fabs(a - b) < tolerance; }

// ------------------------------------------------ building foundations ---
QString modifierA(float Ip) {
  if (Ip > 3.f && Ip <= 10.f) return S("含粉土的");
  if (Ip > 10.f && Ip <= 17.f) return S("含粉质粘土的");
  if (Ip > 17.f) return S("含粘性土的");
  return {};
}

QString nameGB50007(const NamingInputs& v) {
  const QString M = modifierA(v.Ip);
  float C = 0;
  // Adds the step's groups, skipping the negative ones (no value); true
  // when the last group had a value, which is when the step's test runs.
  auto add = [&](std::initializer_list<int> groups) {
    bool last = true;
    for (int g : groups) {
      last = v.g[g] >= 0.f;
      if (last) C += v.g[g];
    }
    return last;
  };
  QString N;
  bool named = false;
  auto name = [&](const char* word) {
    N = M + S(word);
    named = true;
  };
  if (add({KL800, KL400, KL200}) && C > 50.f) name("漂石");
  if (!named && add({KL60, KL40, KL20}) && C > 50.f) name("卵石");
  if (!named) {
    const bool tested = add({KL10, KL5, KL2});
    if (tested && C > 50.f) name("圆砾");
    else if (C > 25.f || near(C, 25.f)) name("砾砂");
  }
  if (!named && add({KL1}) && C > 50.f) name("粗砂");
  if (!named && add({KL_5}) && C > 50.f) name("粗砂");
  if (!named && add({KL_25}) && C > 50.f) name("中砂");
  if (!named && add({KL_1, KL_075})) {
    if (C > 85.f) name("细砂");
    else if (C > 50.f) name("粉砂");
  }
  if (named) return N;

  QString P;
  const float Ip = v.Ip;
  if (v.w >= 0.f && v.wL >= 0.f && v.e >= 0.f) {
    if (v.w > v.wL && v.e >= 1.0f && v.e < 1.5f) {
      if (Ip > 17.f || (Ip > 10.f && Ip <= 17.f) || (Ip > 0.f && Ip <= 10.f && C <= 50.f)) P = S("淤泥质");
    } else if (v.w > v.wL && v.e >= 1.5f) {
      N = S("淤泥");
      named = true;
    }
  }
  if (v.organic > 60.f) {
    N = S("泥炭");
    named = true;
  } else if (v.organic >= 10.f && v.organic <= 60.f) {
    // Not a name yet: a fine-soil rule below still makes it 泥炭质 + name.
    N = S("泥炭质土");
    P = S("泥炭质");
  }
  if (!named) {
    if (Ip > 17.f) N = P + S("黏土");
    else if (Ip > 10.f && Ip <= 17.f) N = P + S("粉质黏土");
    else if (Ip > 0.f && Ip <= 10.f && C <= 50.f) N = P + S("粉土");
  }
  return N;
}

// --------------------------------------------------- railway, Beijing ---
QString modifierB(int code, float Ip) {
  const bool beijing = code == DBJ11;
  if (Ip > 3.f && Ip <= 7.f) return beijing ? S("含砂质粉土的") : S("含粉土的");
  if (Ip > 7.f && Ip <= 10.f) return beijing ? S("含粘质粉土的") : S("含粉土的");
  if (Ip > 10.f && Ip <= 14.f) return beijing ? S("含粉质粘土的") : S("含粉质黏土的");
  if (Ip > 14.f && Ip <= 17.f) return beijing ? S("含重粉质粘土的") : S("含粉质黏土的");
  if (Ip > 17.f) return beijing ? S("含粘性土的") : S("含黏性土的");
  return {};
}

QString fineNameB(int code, const NamingInputs& v, float C, const QString& P) {
  const bool beijing = code == DBJ11;
  const float Ip = v.Ip;
  if (Ip > 17.f) return P + (beijing ? S("粘土") : S("黏土"));
  if (Ip > 10.f && Ip <= 14.f) return P + (beijing ? S("粉质粘土") : S("粉质黏土"));
  if (Ip > 14.f && Ip <= 17.f) return P + (beijing ? S("重粉质粘土") : S("粉质黏土"));
  if (Ip <= 10.f && v.ipPresent && C <= 50.f) {
    if (Ip > 7.f) return P + (beijing ? S("粘质粉土") : S("粉土"));
    if (Ip > 3.f) return P + (beijing ? S("砂质粉土") : S("粉土"));
    return P + S("粉土");
  }
  return {};
}

// ------------------------------------------------------- organic matter ---
void organicRules(float O, bool* named, QString* N, const QString& U) {
  if (O >= 5.f && O <= 10.f) {
    if (!*named) *N = S("有机质土");
    else if (!N->contains(S("淤泥"))) *N = S("有机质") + *N;
    *named = true;
  } else if (O > 10.f && O <= 60.f) {
    if (!*named) *N = S("泥炭质土");
    else if (N->contains(S("淤泥质"))) *N = S("泥炭质") + QString(*N).remove(S("淤泥质"));
    else if (N->contains(S("淤泥"))) *N = S("泥炭质") + U;
    else *N = S("泥炭质") + *N;
    *named = true;
  } else if (O > 60.f) {
    *N = S("泥炭");
    *named = true;
  }
}

QString nameRailwayBeijing(int code, const NamingInputs& v) {
  const QString M = modifierB(code, v.Ip);
  const QString T = code == DBJ11 ? QString() : S("土");
  float C = v.g[KL800] + v.g[KL400];
  QString N, U;
  bool named = false;
  auto name = [&](const QString& n) {
    N = n;
    named = true;
  };
  auto add = [&](std::initializer_list<int> groups) {
    for (int g : groups) C += v.g[g];  // a negative group lowers the sum
  };
  add({KL200});
  if (C > 50.f) name(M + S("漂石") + T);
  if (!named) {
    add({KL60});
    if (code == TB10077Rev && C > 50.f) name(M + S("卵石") + T);
  }
  if (!named) {
    add({KL40, KL20});
    if (C > 50.f) name(code == TB10077Rev ? M + S("粗圆砾") + T : M + S("卵石") + T);
  }
  if (!named) {
    add({KL10, KL5, KL2});
    if (C > 50.f) name(code == TB10077Rev ? M + S("细圆砾") + T : M + S("圆砾") + T);
    else if (C > 25.f || near(C, 25.f)) name(M + S("砾砂"));
  }
  if (!named) {
    add({KL1, KL_5});
    if (C > 50.f) name(M + S("粗砂"));
  }
  if (!named) {
    add({KL_25});
    if (C > 50.f) name(M + S("中砂"));
  }
  if (!named) {
    add({KL_1, KL_075});
    if (C > 85.f) name(M + S("细砂"));
    else if (C > 50.f) name(M + S("粉砂"));
  }
  if (!named) {
    QString P;
    const float Ip = v.Ip;
    if (v.w > v.wL && v.e >= 1.0f && v.e < 1.5f) {
      if (Ip > 17.f || (Ip > 10.f && Ip <= 17.f) || (Ip <= 10.f && v.ipPresent && C <= 50.f)) P = S("淤泥质");
    } else if (v.w > v.wL && v.e >= 1.5f) {
      U = fineNameB(code, v, C, QString());
      name(S("淤泥"));
    }
    if (!named) {
      const QString fine = fineNameB(code, v, C, P);
      if (!fine.isEmpty()) name(fine);
    }
  }
  organicRules(v.organic, &named, &N, U);
  return named ? N : QString();
}

// ---------------------------------------------- highway, water works ---
QString nameHighwayWater(int code, const NamingInputs& v) {
  const bool water = code == SL237;
  const float B = v.g[KL800] + v.g[KL400] + v.g[KL200];
  const float H = B + v.g[KL60];
  const float Cb = H - B;
  QString N;
  bool named = true;
  if (H > 75.f) N = B > 50.f ? S("漂石") : S("卵石");
  else if (H > 50.f) N = B > 50.f ? (water ? S("混合土漂石") : S("漂石夹土")) : (water ? S("混合土卵石") : S("卵石夹土"));
  else if (H > 15.f) N = B > Cb ? (water ? S("漂石混合土") : S("漂石质土")) : (water ? S("卵石混合土") : S("卵石质土"));
  else named = false;

  if (!named) {
    float C = H;
    for (int g : {KL40, KL20, KL10, KL5, KL2}) C += v.g[g];
    const float G = C;
    for (int g : {KL1, KL_5, KL_25, KL_1, KL_075}) C += v.g[g];
    if (C > 50.f) {
      const float F = 100.f - C;
      const QString main = G > 50.f ? S("砾") : S("砂");
      if (F < 5.f) N = (v.Cu >= 5.f && v.Cc >= 1.f && v.Cc <= 3.f ? S("级配良好") : S("级配不良")) + main;
      else if (F <= 15.f) N = S("含细粒土") + main;
      else N = S("细粒土质") + main;
      named = true;
    }
  }
  if (!named) {
    QString liquid, soil;
    if (v.wL > 50.f || near(v.wL, 50.f)) liquid = S("高液限");
    else if (v.wL > 0.0001f) liquid = S("低液限");
    const float A = PlasticityChartLine(v.wL);
    if (v.Ip > A || std::fabs(v.Ip - A) < 0.001f) soil = S("粘土");
    else if (v.Ip > 0.0001f) soil = S("粉土");
    if (v.ipPresent && !liquid.isEmpty() && !soil.isEmpty()) N = liquid + soil;
    named = true;  // even unnamed, the organic rules treat it as named
  }
  organicRules(v.organic, &named, &N, QString());
  return N;
}

float positive(float x) { return x > 0.f ? x : 0.f; }
}  // namespace

float PlasticityChartLine(float wL) {
  if (std::isnan(wL) || wL < 34.f) return 10.f;
  return (wL - 20.f) * 0.73f;
}

CNamingRecord RecordFromInputs(const NamingInputs& v) {
  CNamingRecord r;
  for (int g = KL800; g <= KL_075; ++g) r.coarse[static_cast<size_t>(g)] = v.g[g];
  for (int g = KL_05; g <= KL_002; ++g) r.fine[static_cast<size_t>(g - KL_05)] = v.g[g];
  r.Cu = v.Cu;
  r.Cc = v.Cc;
  r.wL = v.wL;
  r.Ip = v.Ip;
  r.organic = v.organic;
  r.e = v.e;
  return r;
}

QString NameSoil(int standard, const NamingInputs& v) {
  switch (standard) {
    case GB50007: return nameGB50007(v);
    case TB10077:
    case TB10077Rev:
    case DBJ11: return nameRailwayBeijing(standard, v);
    case JTJ051:
    case SL237: return nameHighwayWater(standard, v);
    case JTGE40: {
      QString name, symbol;
      return NameSoilFromIndexes(RecordFromInputs(v), &name, &symbol) ? name : QString();
    }
    default: return {};
  }
}

int NameSoilFromIndexes(const CNamingRecord& r, QString* name, QString* symbol) {
  const auto& c = r.coarse;
  const float B = positive(c[KL800]) + positive(c[KL400]) + positive(c[KL200]);
  const float cobbles = positive(c[KL60]);
  const float H = B + cobbles;
  const float G = positive(c[KL40]) + positive(c[KL20]) + positive(c[KL10]) + positive(c[KL5]) + positive(c[KL2]);
  const float S1 = positive(c[KL1]) + positive(c[KL_5]);
  const float S = S1 + positive(c[KL_25]) + (positive(c[KL_1]) + positive(c[KL_075]));
  const float fines = 100.f - H - G - S;
  float line = 0.f;
  if (r.wL >= 34.f) line = 0.73f * (r.wL - 20.f);
  else if (r.wL >= 0.f) line = 10.f;

  QString grading, gradingSym;
  if (r.Cu > 0.f && r.Cc > 0.f) {
    const bool well = r.Cu >= 5.f && r.Cc >= 1.f && r.Cc <= 3.f;
    grading = well ? QString::fromUtf8("级配良好") : QString::fromUtf8("级配不良");
    gradingSym = well ? QStringLiteral("W") : QStringLiteral("P");
  }
  QString liquid, liquidSym;
  if (r.wL > 0.f) {
    liquid = r.wL < 50.f ? QString::fromUtf8("低液限") : QString::fromUtf8("高液限");
    liquidSym = r.wL < 50.f ? QStringLiteral("L") : QStringLiteral("H");
  }
  QString organic, organicSym;
  if (r.organic >= 5.f && r.organic < 10.f) organic = QString::fromUtf8("有机质"), organicSym = QStringLiteral("O");
  else if (r.organic >= 10.f) organic = QString::fromUtf8("有机"), organicSym = QStringLiteral("O");

  QString outName, outSym;
  const bool boulders = B > cobbles;
  if (H > 75.f) {
    outName = boulders ? QString::fromUtf8("漂石") : QString::fromUtf8("卵石");
    outSym = boulders ? QStringLiteral("B") : QStringLiteral("Cb");
  } else if (H > 50.f) {
    outName = boulders ? QString::fromUtf8("漂石夹土") : QString::fromUtf8("卵石夹土");
    outSym = boulders ? QStringLiteral("BSl") : QStringLiteral("CbSl");
  } else if (H > 15.f) {
    // The soil is the main part here: the giant fraction qualifies the name only.
    outName = boulders ? QString::fromUtf8("漂石质土") : QString::fromUtf8("卵石质土");
    outSym = QStringLiteral("Sl");
  } else if (H + G + S > 50.f) {
    QString main = G > S ? QString::fromUtf8("砾") : QString::fromUtf8("砂");
    const QString mainSym = G > S ? QStringLiteral("G") : QStringLiteral("S");
    if (G <= S) {
      if (H + G + S1 > 50.f) main = QString::fromUtf8("粗砂");
      else if (H + G + S1 + positive(c[KL_25]) > 50.f) main = QString::fromUtf8("中砂");
      else if (H + G + S > 75.f) main = QString::fromUtf8("细砂");
    }
    QString finesWord, finesSym;
    if (fines > 5.f && fines <= 15.f) {
      finesWord = QString::fromUtf8("含细粒土");
      finesSym = QStringLiteral("F");
    } else if (fines > 15.f && fines <= 50.f) {
      finesWord = QString::fromUtf8("细粒土质");
      finesSym = QStringLiteral("F");
      if (r.Ip > 0.f && r.Ip < line) finesWord = QString::fromUtf8("粉土质"), finesSym = QStringLiteral("M");
      else if (r.Ip > 0.f && r.Ip >= line) finesWord = QString::fromUtf8("黏土质"), finesSym = QStringLiteral("C");
    }
    outName = grading + finesWord + main;
    outSym = mainSym + finesSym + gradingSym;
  } else {
    QString main = QString::fromUtf8("细粒土"), mainSym = QStringLiteral("F");
    if (line > 0.f && r.Ip > 0.f) {
      const bool clay = r.Ip >= line && r.Ip > 7.f;
      main = clay ? QString::fromUtf8("黏土") : QString::fromUtf8("粉土");
      mainSym = clay ? QStringLiteral("C") : QStringLiteral("M");
    }
    QString coarse, coarseSym;
    if (G + S > 25.f && G + S <= 50.f) {
      coarse = G > S ? QString::fromUtf8("含砾") : QString::fromUtf8("含砂");
      coarseSym = G > S ? QStringLiteral("G") : QStringLiteral("S");
    }
    outName = coarse + liquid + organic + main;
    outSym = mainSym + organicSym + liquidSym + coarseSym;
  }
  if (outName.isEmpty()) return 0;
  if (name) *name = outName;
  if (symbol) *symbol = outSym;
  return 1;
}

int NameSoilWithSpecialSoils(const CNamingRecord& r, QString* out) {
  if (out) out->clear();
  const bool angular = r.description.contains(QString::fromUtf8("棱角"));
  QString main, special;
  bool named = false, gravelly = false;
  float C = 0.f;
  auto add = [&](std::initializer_list<int> groups) {
    for (int g : groups)
      if (r.coarse[static_cast<size_t>(g)] >= 0.f) C += r.coarse[static_cast<size_t>(g)];
  };
  auto name = [&](const char* word) {
    main = QString::fromUtf8(word);
    named = true;
  };
  add({KL800, KL400, KL200});
  if (C > 50.f) name(angular ? "块石" : "漂石");
  add({KL60, KL40, KL20});
  if (!named && C > 50.f) name(angular ? "碎石" : "卵石");
  add({KL10, KL5, KL2});
  if (!named && C > 50.f) name(angular ? "角砾" : "圆砾");
  if (C >= 25.f && C <= 50.f) gravelly = true;
  add({KL1, KL_5});
  if (!named && C > 50.f) name(gravelly ? "砾砂" : "粗砂");
  add({KL_25});
  if (!named && C > 50.f) name(gravelly ? "砾砂" : "中砂");
  add({KL_1, KL_075});
  if (!named && C > 85.f) name(gravelly ? "砾砂" : "细砂");
  if (!named && C > 50.f) name(gravelly ? "砾砂" : "粉砂");

  if (!named) {
    int grade = -1;  // 0 淤泥, 1 淤泥质
    if (r.w >= 0.f && r.wL >= 0.f && r.e >= 0.f) {
      if (r.w > r.wL && r.e >= 1.5f) grade = 0;
      else if (r.w > r.wL && r.e >= 1.0f && r.e < 1.5f) grade = 1;
    }
    if (r.Ip >= 0.f && r.Ip <= 10.f) name(grade == 1 ? "淤泥质粉土" : "粉土");
    else if (r.Ip > 10.f && r.Ip <= 17.f) name(grade == 0 ? "淤泥" : grade == 1 ? "淤泥质粉质黏土" : "粉质黏土");
    else if (r.Ip > 17.f) name(grade == 0 ? "淤泥" : grade == 1 ? "淤泥质黏土" : "黏土");
  }

  if ((main.contains(QString::fromUtf8("黏土")) || main == QString::fromUtf8("淤泥")) && r.freeSwell >= 40.f)
    special = QString::fromUtf8("膨胀土");
  auto append = [&special](const char* word) {
    special = special.isEmpty() ? QString::fromUtf8(word) : special + QLatin1Char(',') + QString::fromUtf8(word);
  };
  if (r.collapse >= 0.015f) append("湿陷性土");
  if (r.salt > 0.3f) append("盐渍土");

  QString result;
  if (main.isEmpty() && special.isEmpty()) return 0;
  if (main.isEmpty()) result = special;
  else if (special.isEmpty()) result = main;
  else result = main + QLatin1Char('(') + special + QLatin1Char(')');
  if (out) *out = result;
  return 1;
}

}  // namespace naming
