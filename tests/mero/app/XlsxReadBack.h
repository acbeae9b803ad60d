#pragma once
// Reading an exported workbook back with outside tools: every XML part of
// the package parsed on its own (a part that is not well-formed is named),
// then openpyxl's view of the first sheet, and LibreOffice's PDF of it.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

namespace xlsxreadback {

// Prints one JSON object: "bad" (parts that are not well-formed XML, with
// the parser's message); when there are none, also the first sheet's cells
// (value, type, number format, font, alignment, rules), merged ranges,
// column widths, row heights, the page (orientation, paper, fit, margins in
// inches, printed title rows, row breaks, header and footer as stored) and
// the runs of each shared string as the file stores them (the packaged
// openpyxl reads a rich string as its plain text).
inline const char* kReadBook = R"PY(
import json, sys, zipfile
import xml.etree.ElementTree as ET
ns = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main"}
bad = {}
with zipfile.ZipFile(sys.argv[1]) as z:
    for name in z.namelist():
        if name.endswith(".xml") or name.endswith(".rels"):
            try:
                ET.fromstring(z.read(name))
            except ET.ParseError as e:
                bad[name] = str(e)
if bad:
    print(json.dumps({"bad": bad}, ensure_ascii=False))
    sys.exit(0)
import openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
cells = {}
for row in ws.iter_rows():
    for c in row:
        if c.value is None:
            continue
        b = c.border
        cells[c.coordinate] = {"v": c.value, "type": c.data_type, "fmt": c.number_format, "font": c.font.name,
                               "size": c.font.sz, "h": c.alignment.horizontal, "vert": c.alignment.vertical,
                               "wrap": bool(c.alignment.wrap_text), "script": c.font.vertAlign,
                               "rules": "".join(k for k, s in (("t", b.top), ("b", b.bottom), ("l", b.left), ("r", b.right))
                                                if s is not None and s.style == "thin")}
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
heights = {str(k): d.height for k, d in ws.row_dimensions.items() if d.height is not None}
header = footer = ""
runs = []
with zipfile.ZipFile(sys.argv[1]) as z:
    sheet = ET.fromstring(z.read("xl/worksheets/sheet1.xml"))
    h = sheet.find("m:headerFooter/m:oddHeader", ns)
    f = sheet.find("m:headerFooter/m:oddFooter", ns)
    header = h.text if h is not None else ""
    footer = f.text if f is not None else ""
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", ns):
            rs = []
            for r in si.findall("m:r", ns):
                va = r.find("m:rPr/m:vertAlign", ns)
                font = r.find("m:rPr/m:rFont", ns)
                sz = r.find("m:rPr/m:sz", ns)
                rs.append([r.find("m:t", ns).text, va.get("val") if va is not None else "",
                           font.get("val") if font is not None else "", sz.get("val") if sz is not None else ""])
            if rs:
                runs.append(rs)
m = ws.page_margins
page = {"orientation": ws.page_setup.orientation, "paper": ws.page_setup.paperSize,
        "fitToPage": bool(ws.sheet_properties.pageSetUpPr is not None and ws.sheet_properties.pageSetUpPr.fitToPage),
        # Excel's default of either is 1 page, which the file leaves out.
        "fitToWidth": ws.page_setup.fitToWidth if ws.page_setup.fitToWidth is not None else 1,
        "fitToHeight": ws.page_setup.fitToHeight if ws.page_setup.fitToHeight is not None else 1,
        "left": m.left, "right": m.right, "top": m.top, "bottom": m.bottom, "header": m.header, "footer": m.footer,
        "titleRows": ws.print_title_rows or "", "breaks": [b.id for b in ws.row_breaks.brk],
        "oddHeader": header, "oddFooter": footer}
print(json.dumps({"bad": {}, "cells": cells, "merged": sorted(str(r) for r in ws.merged_cells.ranges),
                  "widths": widths, "heights": heights, "page": page, "runs": runs, "maxcol": ws.max_column},
                 ensure_ascii=False))
)PY";

inline QJsonObject ReadWorkbook(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(kReadBook), path});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    ADD_FAILURE() << "openpyxl could not read the workbook: " << p.readAllStandardError().toStdString();
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// LibreOffice's conversion of `path` to `format` ("pdf", "fods", "csv:...")
// into `outDir`; the path of the result, empty when LibreOffice is missing
// (the test is then skipped by the caller) or made nothing.
inline QString ConvertWithLibreOffice(const QString& path, const QString& format, const QString& outDir,
                                      const QString& extension) {
  const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
  if (soffice.isEmpty()) return QString();
  QProcess p;
  p.start(soffice, {QStringLiteral("-env:UserInstallation=file://") + QDir(outDir).filePath(QStringLiteral("lo-profile")),
                    QStringLiteral("--headless"), QStringLiteral("--convert-to"), format, QStringLiteral("--outdir"),
                    outDir, path});
  if (!p.waitForFinished(-1)) {
    ADD_FAILURE() << "LibreOffice did not finish";
    return QString();
  }
  const QString out = QDir(outDir).filePath(QFileInfo(path).completeBaseName() + QLatin1Char('.') + extension);
  return QFileInfo::exists(out) ? out : QString();
}

// The number of pages of a PDF file (pdfinfo), -1 when it cannot be read.
inline int PdfPageCount(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdfinfo"), {pdf});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) return -1;
  const QRegularExpression re(QStringLiteral("Pages:\\s+(\\d+)"));
  const auto m = re.match(QString::fromUtf8(p.readAllStandardOutput()));
  return m.hasMatch() ? m.captured(1).toInt() : -1;
}

}  // namespace xlsxreadback
