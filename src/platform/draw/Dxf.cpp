/*
 * Collects drawing calls as a list of entities and answers questions about the result. The Draw_
 * methods check their input and go through add(), which stamps the entity with the colour, line
 * type and style current at that moment, so those are set before drawing. Entities refer to styles
 * and line types by index into the drawing's own lists, and InsertDxf translates these indices
 * when it copies from another drawing. The numbers in an entity's p array mean different things
 * for each type, so writers and readers of a type must agree on the slots.
 */
#include "platform/draw/Dxf.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace draw {

// Names are compared trimmed and in lower case, and an empty name counts as the serif face. A name
// not recognised here is returned exactly as given, for Qt to resolve.
QString fontFamilyFor(const QString& fontName) {
  const QString f = fontName.trimmed().toLower();
  if (f.isEmpty() || f == QStringLiteral("宋体") || f == QStringLiteral("新宋体") || f.startsWith(QLatin1String("simsun")) ||
      f.startsWith(QLatin1String("nsimsun")) || f == QLatin1String("songti") || f == QLatin1String("txt"))
    return QStringLiteral("Noto Serif CJK SC");
  if (f == QStringLiteral("黑体") || f.startsWith(QLatin1String("simhei")) || f == QLatin1String("heiti"))
    return QStringLiteral("Noto Sans CJK SC");
  return fontName;
}

unsigned aciToRgb(int aci) {
  static const unsigned fixed[10] = {0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                                     0x0000FF, 0xFF00FF, 0x000000, 0x808080, 0xC0C0C0};
  // 0, 256 and anything outside the table come out black, so a caller that wants the layer's or
  // block's colour has to resolve it first.
  if (aci <= 0 || aci >= 256) return 0x000000;
  if (aci < 10) return fixed[aci];
  if (aci >= 250) {
    static const unsigned greys[6] = {0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF};
    return greys[aci - 250];
  }
  // 10..249: 24 hues of 15 degrees, five brightness steps, full or half saturation.
  const double hue = (aci / 10 - 1) * 15.0;
  const int sub = aci % 10;
  static const double value[5] = {1.0, 0.65, 0.5, 0.3, 0.15};
  // The last digit picks the shade: each pair of digits shares a brightness, and the odd one has
  // half the saturation. Index 30 has hue 30 and full strength, giving FF8000; index 31 gives the
  // paler FFBF80.
  const double v = value[sub / 2];
  const double s = (sub % 2) ? 0.5 : 1.0;
  const double c = v * s, hp = hue / 60.0;
  const double xx = c * (1 - std::fabs(std::fmod(hp, 2.0) - 1));
  double r = 0, g = 0, b = 0;
  if (hp < 1) { r = c; g = xx; }
  else if (hp < 2) { r = xx; g = c; }
  else if (hp < 3) { g = c; b = xx; }
  else if (hp < 4) { g = xx; b = c; }
  else if (hp < 5) { r = xx; b = c; }
  else { r = c; b = xx; }
  const double m = v - c;
  auto to8 = [](double u) { return unsigned(std::lround(std::clamp(u, 0.0, 1.0) * 255)); };
  return (to8(r + m) << 16) | (to8(g + m) << 8) | to8(b + m);
}

namespace {

// These names must match those in defaultLTypes, because SetCurLType tests a name here before it
// adds the definitions there.
const QStringList& defaultLTypeNames() {
  static const QStringList names{QStringLiteral("DASHED"), QStringLiteral("CENTER"), QStringLiteral("DOT"),
                                 QStringLiteral("HIDDEN")};
  return names;
}

// In a pattern a positive number is a dash, a negative one a gap and zero a dot, so CENTER is a
// long dash, a gap, a short dash and a gap.
std::vector<LineType> defaultLTypes() {
  return {{QStringLiteral("DASHED"), QStringLiteral("Dashed __ __ __ __"), {0.5, -0.25}},
          {QStringLiteral("CENTER"), QStringLiteral("Center ____ _ ____ _"), {1.25, -0.25, 0.25, -0.25}},
          {QStringLiteral("DOT"), QStringLiteral("Dot . . . . . . ."), {0.0, -0.25}},
          {QStringLiteral("HIDDEN"), QStringLiteral("Hidden __ __ __ __"), {0.25, -0.125}}};
}

// Font metrics at a reference size of 100 pixels, one per family.
const QFontMetricsF& metricsFor(const QString& family) {
  // The hash holds pointers, so the references returned stay valid when it grows. The entries live
  // as long as the program.
  static QHash<QString, QFontMetricsF*> cache;
  auto it = cache.find(family);
  if (it != cache.end()) return **it;
  QFont f(family);
  f.setPixelSize(100);
  auto* fm = new QFontMetricsF(f);
  cache.insert(family, fm);
  return *fm;
}

}  // namespace

// Widens r by the entity's outline in the x-y plane; slots 2 and 5 of a line are its z values and
// are left out. Line widths are not counted.
void addShapeExtent(CFRect& r, const Entity& e) {
  switch (e.type) {
    case EntityType::Line:
      r.Add(e.p[0], e.p[1]);
      r.Add(e.p[3], e.p[4]);
      break;
    case EntityType::Polyline:
      for (const PlineVertex& v : e.verts) r.Add(v.x, v.y);
      break;
    case EntityType::Circle:
    case EntityType::Arc:
      // Arcs by their whole circle: a safe, slightly generous extent.
      r.Add(e.p[0] - e.p[2], e.p[1] - e.p[2]);
      r.Add(e.p[0] + e.p[2], e.p[1] + e.p[2]);
      break;
    // Text adds nothing here, since its extent depends on the style list, which this function does
    // not have; GetFRect measures it.
    case EntityType::Text: break;
  }
}

}  // namespace draw

using namespace draw;

// NaN and infinity never enter a drawing: they would reach the screen and
// break the DXF for every reader.
static bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// One setting for the whole process, not one per drawing.
static int g_printColor = 0;
void SetDXFPrintColor(int mode) { g_printColor = mode; }
int GetDXFPrintColor() { return g_printColor; }

// Seeds the lists that entities index into. Elsewhere in this code entries are appended or
// replaced in place, not removed, so an index stored in an entity keeps its meaning.
CBase_SGT::CBase_SGT() {
  m_styles.push_back({QStringLiteral("Standard"), QStringLiteral("txt"), 0.0, 1.0});
  m_ltypes.push_back({QStringLiteral("BYLAYER"), QString(), {}});
  m_ltypes.push_back({QStringLiteral("BYBLOCK"), QString(), {}});
  m_ltypes.push_back({QStringLiteral("CONTINUOUS"), QStringLiteral("Solid line"), {}});
}

CBase_SGT::~CBase_SGT() = default;

// The caller owns the new drawing; the parent argument does not take it over.
DXF* NewMemDxf(CBase_SGT* /*parent*/) { return new DXF(); }

bool CBase_SGT::SetCurColor(int aci) {
  // A refused number leaves the current colour as it was.
  if (aci < 0 || aci > 256) return false;
  m_curColor = aci;
  return true;
}

bool CBase_SGT::SetCurColor(const QString& colour) {
  const QString c = colour.trimmed().toUpper();
  if (c == QLatin1String("BYLAYER")) return SetCurColor(kColorByLayer);
  if (c == QLatin1String("BYBLOCK")) return SetCurColor(kColorByBlock);
  bool ok = false;
  // Anything but the two names must be a whole number, which then passes the same range check: '7'
  // is accepted, '300' and 'red' are not.
  const int v = c.toInt(&ok);
  return ok && SetCurColor(v);
}

// Returns the first match regardless of case, or -1. Callers test for -1 before using the result
// as an index.
int CBase_SGT::FindStyle(const QString& name) const {
  for (size_t i = 0; i < m_styles.size(); ++i)
    if (m_styles[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

int CBase_SGT::FindLType(const QString& name) const {
  for (size_t i = 0; i < m_ltypes.size(); ++i)
    if (m_ltypes[i].name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
  return -1;
}

bool CBase_SGT::SetCurStyle(const QString& style) {
  const int i = FindStyle(style);
  if (i < 0) return false;
  m_curStyle = i;
  return true;
}

QString CBase_SGT::GetCurStyle() const { return m_styles[size_t(m_curStyle)].name; }

bool CBase_SGT::SetCurLType(const QString& name) {
  int i = FindLType(name);
  // The default types are added on first demand: asking for 'dashed' in a new drawing appends all
  // four, then the search is repeated to get the index.
  if (i < 0 && defaultLTypeNames().contains(name.trimmed().toUpper())) {
    Add_Default_LineType();
    i = FindLType(name);
  }
  if (i < 0) return false;
  m_curLType = i;
  return true;
}

QString CBase_SGT::GetCurLType() const { return m_ltypes[size_t(m_curLType)].name; }

void CBase_SGT::Add_Default_LineType() {
  for (const LineType& lt : defaultLTypes()) ensureLType(lt);
}

// An existing type of the same name wins, even when its pattern differs from the one offered.
int CBase_SGT::ensureLType(const LineType& lt) {
  const int i = FindLType(lt.name);
  if (i >= 0) return i;
  m_ltypes.push_back(lt);
  return int(m_ltypes.size() - 1);
}

int CBase_SGT::ensureStyle(const TextStyle& s) {
  const int i = FindStyle(s.name);
  if (i >= 0) return i;
  m_styles.push_back(s);
  return int(m_styles.size() - 1);
}

bool CBase_SGT::Add_TrueType_STyle(const QString& name, const QString& font, float height, float widthFactor) {
  if (name.trimmed().isEmpty()) return false;
  // A negative height becomes 0, which addText takes as no height set, and a width factor that is
  // not positive becomes 1.
  TextStyle s{name.trimmed(), font, std::max(0.0, double(height)), widthFactor > 0.0f ? double(widthFactor) : 1.0};
  const int i = FindStyle(s.name);
  // Redefining a style replaces it at the same index, so texts already drawn with it follow the
  // new font and width factor.
  if (i >= 0)
    m_styles[size_t(i)] = s;
  else
    m_styles.push_back(s);
  return true;
}

// The reference holds only until the next entity is added, since growth may move the elements.
// Callers validate before calling, because the entity is in the drawing from here on.
Entity& CBase_SGT::add(EntityType type) {
  Entity& e = m_entities.emplace_back();
  e.type = type;
  e.color = qint16(m_curColor);
  e.ltype = quint16(m_curLType);
  e.style = quint16(m_curStyle);
  return e;
}

void CBase_SGT::addLine3D(double x1, double y1, double z1, double x2, double y2, double z2, float scale) {
  if (!finite({x1, y1, z1, x2, y2, z2})) return;
  Entity& e = add(EntityType::Line);
  // Slots 0 to 2 hold the start point and 3 to 5 the end point.
  e.p[0] = x1; e.p[1] = y1; e.p[2] = z1;
  e.p[3] = x2; e.p[4] = y2; e.p[5] = z2;
  e.scale = scale;
}

void CBase_SGT::Draw_Line(float x1, float y1, float x2, float y2, float scale) {
  addLine3D(x1, y1, 0.0, x2, y2, 0.0, scale);
}

void CBase_SGT::addText(double x, double y, double z, double height, double angle, const QString& text) {
  if (text.isEmpty() || !finite({x, y, z, height, angle})) return;
  Entity& e = add(EntityType::Text);
  e.p[0] = x; e.p[1] = y; e.p[2] = z;
  // The height comes from the call if positive, else from the current style, else it is 2.5. It is
  // settled now, so a later change of the style's height does not reach this text.
  e.p[3] = height > 0.0 ? height : (m_styles[size_t(m_curStyle)].height > 0 ? m_styles[size_t(m_curStyle)].height : 2.5);
  e.p[4] = angle;
  // A text is one line: line breaks would split it in CAD programs.
  e.text = text;
  // Carriage returns are dropped and line feeds become spaces, so a CR LF pair leaves one space
  // and not two.
  e.text.replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

void CBase_SGT::Draw_Text(float x, float y, float height, float angleDeg, const QString& text) {
  addText(x, y, 0.0, height, angleDeg, text);
}

void CBase_SGT::Draw_Circle(float cx, float cy, float r, float scale) {
  // Written as a negation so that a NaN radius is refused together with zero and negative ones.
  if (!(r > 0.0f) || !finite({cx, cy, r})) return;
  Entity& e = add(EntityType::Circle);
  e.p[0] = cx; e.p[1] = cy; e.p[2] = r;
  e.scale = scale;
}

void CBase_SGT::Draw_Arc(float cx, float cy, float r, float startDeg, float endDeg, float scale) {
  if (!(r > 0.0f) || !finite({cx, cy, r, startDeg, endDeg})) return;
  Entity& e = add(EntityType::Arc);
  // Centre, radius, then start and end angle in degrees, stored as given without being brought
  // into 0 to 360.
  e.p[0] = cx; e.p[1] = cy; e.p[2] = r; e.p[3] = startDeg; e.p[4] = endDeg;
  e.scale = scale;
}

void CBase_SGT::Draw_Pline(int n, const float* x, const float* y, const float* startW, const float* endW,
                           const float* /*bulge*/, int closed, float width) {
  if (n < 2 || !x || !y) return;
  // All points are checked before add(), so one bad coordinate drops the whole polyline and no
  // partly filled entity stays behind.
  for (int i = 0; i < n; ++i)
    if (!finite({x[i], y[i]})) return;
  Entity& e = add(EntityType::Polyline);
  e.verts.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    PlineVertex& v = e.verts[size_t(i)];
    v.x = x[i];
    v.y = y[i];
    // A missing width array means width 0. With 0 as the first argument, std::max also turns NaN
    // into 0, because the comparison with NaN is false.
    v.startWidth = startW ? std::max(0.0f, startW[i]) : 0.0;
    v.endWidth = endW ? std::max(0.0f, endW[i]) : 0.0;
  }
  e.closed = closed != 0;
  // Slot 0 of a polyline is its overall width, kept apart from the widths at the vertices.
  e.p[0] = std::max(0.0f, width);
}

void CBase_SGT::Draw_Pline(float x1, float y1, float x2, float y2, float startWidth, float endWidth, float factor) {
  if (!finite({x1, y1, x2, y2, startWidth, endWidth})) return;
  Entity& e = add(EntityType::Polyline);
  // The widths sit on the vertex where the segment starts, so the last vertex carries none.
  e.verts = {{x1, y1, std::max(0.0f, startWidth), std::max(0.0f, endWidth)}, {x2, y2, 0.0, 0.0}};
  e.scale = factor;
}

void CBase_SGT::Draw_Pline(const CFPointArray& points, float width, bool closed) {
  if (points.size() < 2) return;
  for (const CFPoint& p : points)
    if (!finite({p.x, p.y})) return;
  Entity& e = add(EntityType::Polyline);
  e.verts.reserve(size_t(points.size()));
  for (const CFPoint& p : points) e.verts.push_back({p.x, p.y, 0.0, 0.0});
  e.closed = closed;
  e.p[0] = std::max(0.0f, width);
}

void CDXF_3D::Draw_Line(float x1, float y1, float z1, float x2, float y2, float z2, float scale) {
  addLine3D(x1, y1, z1, x2, y2, z2, scale);
}

void CDXF_3D::Draw_Text(float x, float y, float z, float height, float angleDeg, const QString& text) {
  addText(x, y, z, height, angleDeg, text);
}

void CDXF_3D::Draw_Pline(int n, const float* x, const float* y, const float* z, const float* w1, int /*flag1*/,
                         const float* w2, const float* /*w3*/, int /*flag2*/) {
  // The base method may refuse the points without saying so; comparing the counts keeps the
  // elevation from being written to an earlier entity.
  const size_t before = m_entities.size();
  CBase_SGT::Draw_Pline(n, x, y, w1, w2, nullptr, 0, 0.0f);
  // A polyline has a single elevation, in slot 1, taken from the first point.
  if (m_entities.size() > before && z && std::isfinite(z[0])) m_entities.back().p[1] = z[0];
}

// Copies every entity of source into this drawing, scaled, then turned by angle in degrees, then
// moved to (x, y). The z values are left unchanged.
void CBase_SGT::InsertDxf(const CBase_SGT* source, float x, float y, float angle, float xScale, float yScale) {
  if (!source || source == this) {
    if (source == this) {
      // Inserting a drawing into itself goes through a copy, since the loop below appends to the
      // very list it would be reading.
      const CBase_SGT copy(*this);
      InsertDxf(&copy, x, y, angle, xScale, yScale);
    }
    return;
  }
  // Maps an index in the source's lists to the one here. Entries are matched by name and this
  // drawing's definition wins, so inserted text takes the look of a style already present under
  // that name.
  std::vector<int> styleMap(source->m_styles.size()), ltypeMap(source->m_ltypes.size());
  for (size_t i = 0; i < source->m_styles.size(); ++i) {
    const TextStyle& s = source->m_styles[i];
    int j = FindStyle(s.name);
    if (j < 0) {
      m_styles.push_back(s);
      j = int(m_styles.size() - 1);
    }
    styleMap[i] = j;
  }
  for (size_t i = 0; i < source->m_ltypes.size(); ++i) ltypeMap[i] = ensureLType(source->m_ltypes[i]);

  const double a = angle * std::numbers::pi / 180.0, ca = std::cos(a), sa = std::sin(a);
  const double sx = xScale, sy = yScale;
  // For example (10, 0) with scales of 2, an angle of 90 and insertion at (5, 5) becomes (20, 0),
  // then (0, 20), then (5, 25).
  auto tx = [&](double px, double py) { return x + (px * sx) * ca - (py * sy) * sa; };
  auto ty = [&](double px, double py) { return y + (px * sx) * sa + (py * sy) * ca; };
  // Widths and radii have one value for both directions, so they take the geometric mean of the
  // scales: 2 and 8 give 4. The absolute value keeps a mirrored insertion from taking the root of
  // a negative number.
  const double rs = std::sqrt(std::fabs(sx * sy));

  m_entities.reserve(m_entities.size() + source->m_entities.size());
  for (const Entity& src : source->m_entities) {
    Entity e = src;
    e.style = quint16(styleMap[src.style]);
    e.ltype = quint16(ltypeMap[src.ltype]);
    switch (src.type) {
      case EntityType::Line:
        e.p[0] = tx(src.p[0], src.p[1]);
        e.p[1] = ty(src.p[0], src.p[1]);
        e.p[3] = tx(src.p[3], src.p[4]);
        e.p[4] = ty(src.p[3], src.p[4]);
        break;
      case EntityType::Polyline:
        for (PlineVertex& v : e.verts) {
          // Both old coordinates are saved first, because the new y still needs the old x.
          const double px = v.x, py = v.y;
          v.x = tx(px, py);
          v.y = ty(px, py);
          v.startWidth *= rs;
          v.endWidth *= rs;
        }
        e.p[0] *= rs;
        break;
      case EntityType::Circle:
      case EntityType::Arc:
        e.p[0] = tx(src.p[0], src.p[1]);
        e.p[1] = ty(src.p[0], src.p[1]);
        e.p[2] = src.p[2] * rs;
        if (src.type == EntityType::Arc) {
          // The turn must be added to both angles, since moving the centre alone would leave the
          // arc facing its old direction.
          e.p[3] += angle;
          e.p[4] += angle;
        }
        break;
      case EntityType::Text:
        e.p[0] = tx(src.p[0], src.p[1]);
        e.p[1] = ty(src.p[0], src.p[1]);
        // Text height follows the y scale only, and its absolute value keeps the height positive
        // when the insertion is mirrored.
        e.p[3] = src.p[3] * std::fabs(sy);
        e.p[4] += angle;
        break;
    }
    m_entities.push_back(std::move(e));
  }
}

double CBase_SGT::GetTextWidth(const QString& text, double height, double widthFactor, const QString& style) const {
  const int i = FindStyle(style);
  const QString family = fontFamilyFor(i >= 0 ? m_styles[size_t(i)].font : QStringLiteral("宋体"));
  // Metrics are taken at 100 pixels and scaled linearly: an advance of 250 at height 4 and factor
  // 0.8 gives 250 / 100 * 4 * 0.8 = 8. The factor is the caller's, not the style's; an unknown
  // style is measured in the default serif face.
  return metricsFor(family).horizontalAdvance(text) / 100.0 * height * widthFactor;
}

// Returns the extent of all entities, or an empty rectangle for an empty drawing.
CFRect CBase_SGT::GetFRect() const {
  CFRect r;
  for (const Entity& e : m_entities) {
    if (e.type != EntityType::Text) {
      addShapeExtent(r, e);
      continue;
    }
    const TextStyle& s = m_styles[e.style];
    const double w = GetTextWidth(e.text, e.p[3], s.widthFactor, s.name), h = e.p[3];
    const double a = e.p[4] * std::numbers::pi / 180.0, ca = std::cos(a), sa = std::sin(a);
    const double cx[4] = {0, w, w, 0}, cy[4] = {0, 0, h, h};
    // Turns the four corners of the text box about its insertion point, the lower left corner. A
    // text 20 wide and 5 high at the origin, turned by 90 degrees, covers x from -5 to 0 and y
    // from 0 to 20.
    for (int k = 0; k < 4; ++k) r.Add(e.p[0] + cx[k] * ca - cy[k] * sa, e.p[1] + cx[k] * sa + cy[k] * ca);
  }
  return r;
}

void CBase_SGT::Clear() {
  // Styles, line types and the current settings stay, so drawing can go on without setting them up
  // again.
  m_entities.clear();
}

// Returns the texts in the order they were drawn, repeats included.
QStringList CBase_SGT::Texts() const {
  QStringList out;
  for (const Entity& e : m_entities)
    if (e.type == EntityType::Text) out << e.text;
  return out;
}
