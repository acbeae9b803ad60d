#pragma once
// Writes a record shown for editing (a QTextDocument that buildTextDocument
// made from an RtfDocument, then edited) back as RTF. The results program's
// record view saves with it.
//
// What the file held comes back as it was: paragraphs with their alignment
// and page breaks, runs with their font, size, bold and underline, table
// rows with their cell boundaries, borders and gaps, paper and margins.
// Pictures are written from the bytes the file held (a Windows metafile
// without its placeable header, PNG and JPEG as they were), never from what
// the screen shows, so that every picture of a record saved is byte for
// byte the one it was written with. Text typed into the view takes the
// format of the text it was typed beside.
//
// Lengths of the document are divided by `unitsPerTwip` (what it was built
// with) and rounded to twips.

#include <QByteArray>

class QTextDocument;

namespace draw {

struct RtfDocument;

QByteArray rtfFromTextDocument(const QTextDocument& doc, const RtfDocument& source, double unitsPerTwip = 1.0);

}  // namespace draw
