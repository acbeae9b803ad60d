#pragma once
// The in-memory drawing: the one drawing model of curve pages, curve sheets
// and graph elements. Entities (lines, polylines, circles, arcs, texts) take
// the current colour (AutoCAD colour index), line type and text style at the
// moment they are drawn. A drawing is written as an ASCII R2000 DXF with
// GBK text (the code page of Chinese CAD installations), read back from our
// own files, and rendered with QPainter through a CFCoor mapping.
//
// The class names are those the forms were written against: CBase_SGT is the
// drawing as the forms draw into it, DXF adds nothing but its name, and
// CDXF_3D, the picture a graph element draws itself into, adds the calls
// with z coordinates.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/draw/DrawTypes.h"

class QPainter;
class QImage;
class QPrinter;
class QMarginsF;

namespace draw {

inline constexpr int kColorByBlock = 0;   // as the forms use it: the foreground colour
inline constexpr int kColorByLayer = 256;

enum class EntityType : quint8 { Line, Polyline, Circle, Arc, Text };

struct PlineVertex {
  double x = 0, y = 0;
  double startWidth = 0, endWidth = 0;
};

// One entity. p[] holds the geometry by type:
//  Line: x1 y1 z1 x2 y2 z2; Circle: cx cy r; Arc: cx cy r startDeg endDeg;
//  Text: x y z height angleDeg; Polyline: constant width in p[0], elevation p[1].
struct Entity {
  EntityType type = EntityType::Line;
  bool closed = false;
  qint16 color = kColorByLayer;
  quint16 ltype = 0;  // index into the line-type table
  quint16 style = 0;  // index into the style table (texts)
  float scale = 1.0f; // the last argument of the drawing calls, kept as given
  double p[6] = {0, 0, 0, 0, 0, 0};
  std::vector<PlineVertex> verts;
  QString text;
};

struct TextStyle {
  QString name;
  QString font;         // as given ("宋体")
  double height = 0.0;  // fixed height, 0 = variable
  double widthFactor = 1.0;
};

struct LineType {
  QString name;
  QString description;
  std::vector<double> pattern;  // dash > 0, gap < 0, in drawing units
};

// The Qt font family that renders a font name of the drawings: 宋体/SimSun
// ("Songti") is Noto Serif CJK SC, 黑体/SimHei is Noto Sans CJK SC.
QString fontFamilyFor(const QString& fontName);

// Grows `r` by the points that bound a line, polyline (its vertices) or
// circle; an arc counts as its whole circle. A text adds nothing: its box
// needs its style.
void addShapeExtent(CFRect& r, const Entity& e);

// The part of the printer's page inside the user's margins (mm), which are
// laid on the whole paper, in the coordinates of a painter on the printer
// (origin at the printable area's corner).
QRectF printArea(QPrinter* printer, const QMarginsF& marginsMm);

// The RGB of an AutoCAD colour index as printed on white paper (7 and the
// foreground colour 0 are black).
unsigned aciToRgb(int aci);

}  // namespace draw

class CBase_SGT {
 public:
  CBase_SGT();
  virtual ~CBase_SGT();
  CBase_SGT(const CBase_SGT&) = default;
  CBase_SGT& operator=(const CBase_SGT&) = default;

  // Current settings for the entities drawn next.
  bool SetCurColor(int aci);               // 0..256; false (unchanged) otherwise
  bool SetCurColor(const QString& colour); // "3", "BYLAYER", "BYBLOCK"
  int GetCurColor() const { return m_curColor; }
  bool SetCurStyle(const QString& style);  // false (unchanged) for an unknown style
  QString GetCurStyle() const;
  bool SetCurLType(const QString& name);   // "DASHED", "BYLAYER", "CONTINUOUS"...
  QString GetCurLType() const;
  // Adds DASHED, CENTER, DOT and HIDDEN (BYLAYER, BYBLOCK and CONTINUOUS
  // always exist). Setting one of these names adds them too.
  void Add_Default_LineType();
  // Adds or replaces a text style; the font name is the Windows face name.
  bool Add_TrueType_STyle(const QString& name, const QString& font, float height, float widthFactor);

  // Drawing. The last float of lines, circles and arcs is the forms' line
  // scale; it is stored with the entity and does not change the geometry.
  void Draw_Line(float x1, float y1, float x2, float y2, float scale = 1.0f);
  // A single-line text with its insertion point at the left of the base line.
  void Draw_Text(float x, float y, float height, float angleDeg, const QString& text);
  void Draw_Circle(float cx, float cy, float r, float scale = 1.0f);
  // Counter-clockwise from start to end (degrees).
  void Draw_Arc(float cx, float cy, float r, float startDeg, float endDeg, float scale = 1.0f);
  // A polyline of n vertices; startW/endW are per-vertex widths (null = 0),
  // `bulge` is accepted and ignored (straight segments), `closed` closes it and
  // `width` is a constant width used when the per-vertex widths are all 0.
  void Draw_Pline(int n, const float* x, const float* y, const float* startW, const float* endW, const float* bulge,
                  int closed, float width);
  // One segment with a start and end width; `factor` is kept as the scale.
  void Draw_Pline(float x1, float y1, float x2, float y2, float startWidth, float endWidth, float factor);
  void Draw_Pline(const CFPointArray& points, float width = 0.0f, bool closed = false);

  // Copies every entity of `source` into this drawing, rotated by `angle`
  // (degrees) and scaled about the source origin, then moved by (x, y). Text
  // styles and line types the entities use are added when missing.
  void InsertDxf(const CBase_SGT* source, float x, float y, float angle = 0.0f, float xScale = 1.0f,
                 float yScale = 1.0f);

  // Width of a text in drawing units, measured with the style's font
  // (unknown style: the default Songti font) and the given width factor.
  double GetTextWidth(const QString& text, double height, double widthFactor, const QString& style) const;
  // Extent of all entities (texts by their measured box); empty when none.
  CFRect GetFRect() const;

  // DXF files (ASCII R2000, $DWGCODEPAGE ANSI_936, GBK text).
  bool Write_MemDxf_To_File(const QString& path) const;
  QByteArray ToDxfBytes() const;
  // Replaces the content with the entities and tables of a DXF file written
  // by this library (other entity kinds are skipped). False when unreadable
  // or damaged (a number that is no number or out of its range); the drawing
  // is then unchanged and ReadError() names the line.
  bool Read_File_To_MemDxf(const QString& path);
  bool ReadDxfBytes(const QByteArray& bytes);
  QString ReadError() const { return m_strReadError; }

  // Renders every entity through the mapping; entities wholly outside the
  // painter's clip (or its device) are skipped.
  void Draw(QPainter* painter, const CFCoor& coor, bool monochrome = false) const;
  // Renders the whole drawing centred into a picture of the given size on
  // white; `margin` pixels are left free on every side.
  QImage RenderToImage(int width, int height, int margin = 10) const;
  bool SaveAsImage(const QString& path, int width, int height) const;
  // A PDF page (A4 portrait unless the drawing is wider than high).
  bool SaveAsPdf(const QString& path) const;
  // Prints on one printer page, fitted into the page less the margins (mm).
  bool PrintTo(QPrinter* printer, const QMarginsF& marginsMm) const;

  void Clear();
  bool IsEmpty() const { return m_entities.empty(); }
  const std::vector<draw::Entity>& Entities() const { return m_entities; }
  const std::vector<draw::TextStyle>& Styles() const { return m_styles; }
  const std::vector<draw::LineType>& LineTypes() const { return m_ltypes; }
  int FindStyle(const QString& name) const;
  int FindLType(const QString& name) const;
  // Texts of all text entities, in order (for checks and searches).
  QStringList Texts() const;
  // Reserves room for n more entities (large generated drawings).
  void Reserve(size_t n) { m_entities.reserve(m_entities.size() + n); }

 protected:
  draw::Entity& add(draw::EntityType type);
  void addLine3D(double x1, double y1, double z1, double x2, double y2, double z2, float scale);
  void addText(double x, double y, double z, double height, double angle, const QString& text);
  int ensureStyle(const draw::TextStyle& s);
  int ensureLType(const draw::LineType& lt);

  std::vector<draw::Entity> m_entities;
  std::vector<draw::TextStyle> m_styles;  // [0] is "Standard"
  std::vector<draw::LineType> m_ltypes;   // [0] BYLAYER, [1] BYBLOCK, [2] CONTINUOUS
  int m_curColor = draw::kColorByLayer;
  int m_curStyle = 0;
  int m_curLType = 0;
  QString m_strReadError;
};

class DXF : public CBase_SGT {
 public:
  DXF() = default;
};

// The picture a graph element draws itself into.
class CDXF_3D : public DXF {
 public:
  using CBase_SGT::Draw_Line;
  using CBase_SGT::Draw_Pline;
  using CBase_SGT::Draw_Text;
  CDXF_3D() = default;

  void Draw_Line(float x1, float y1, float z1, float x2, float y2, float z2, float scale);
  void Draw_Line(const CFPoint& a, const CFPoint& b, float scale) { Draw_Line(a.x, a.y, a.z, b.x, b.y, b.z, scale); }
  void Draw_Text(float x, float y, float z, float height, float angleDeg, const QString& text);
  // n vertices with z (the polyline's elevation is the first z); w1/w2 are
  // start and end widths per vertex (null = 0); the other arguments are
  // accepted for the callers' sake.
  void Draw_Pline(int n, const float* x, const float* y, const float* z, const float* w1, int flag1, const float* w2,
                  const float* w3, int flag2);
};

// A new, empty drawing with the "Standard" style; the caller owns it.
DXF* NewMemDxf(CBase_SGT* parent = nullptr);

// Printing colours: 1 prints the drawing's colours, 0 (the default) prints
// everything black. Screen and picture rendering always use the colours.
void SetDXFPrintColor(int mode);
int GetDXFPrintColor();
