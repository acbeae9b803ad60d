#pragma once
// Reads a DXF file with ezdxf (the Debian python3-ezdxf package) and returns
// what it found: audit errors and fixes, version, code page, texts, entity
// counts, styles and line types. An outside reader is the real check that
// CAD programs will open our files; its texts are taken as ezdxf gives them,
// without decoding anything ourselves.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

inline QJsonObject ezdxfRead(const QString& path, QString* error = nullptr) {
  static const char* script = R"PY(
import sys, json, re, ezdxf
d = ezdxf.readfile(sys.argv[1])
a = d.audit()
msp = d.modelspace()
kinds = ["LINE", "LWPOLYLINE", "CIRCLE", "ARC", "TEXT"]
out = {
  "errors": [str(e.message) for e in a.errors],
  "fixes": [str(f.message) for f in a.fixes],
  "version": d.dxfversion,
  "codepage": d.header.get("$DWGCODEPAGE", ""),
  "texts": [e.dxf.text for e in msp.query("TEXT")],
  "counts": {k: len(msp.query(k)) for k in kinds},
  "styles": [s.dxf.name for s in d.styles],
  "fonts": [s.dxf.font for s in d.styles],
  "ltypes": [l.dxf.name for l in d.linetypes],
  "dashed": len([e for e in msp if e.dxf.get("linetype", "").upper() == "DASHED"]),
}
print(json.dumps(out, ensure_ascii=False))
)PY";
  QProcess p;
  // The system interpreter: the one the Debian package installs ezdxf for.
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QString::fromUtf8(script), path});
  if (!p.waitForFinished(-1) || p.exitCode() != 0) {
    if (error) *error = QString::fromUtf8(p.readAllStandardError());
    return {};
  }
  return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}
