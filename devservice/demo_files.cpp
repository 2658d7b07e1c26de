/*
 * Writes small PDF and CSV files by hand, as bytes, for the demo's answers. Both PDF builders put
 * together a content stream and a list of objects, then pass through assembledPdf(), which numbers
 * the objects and computes the byte offsets. The objects refer to each other by number ("4 0 R"),
 * so their order in the lists matters.
 */
#include "demo_files.h"

#include <QJsonObject>
#include <QList>

namespace oravela::dev {

namespace {

// A PDF of the given objects, numbered from 1 (the first the catalogue), with its cross-reference table.
QByteArray assembledPdf(const QList<QByteArray>& objects)
{
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Taken before the object is appended: the table needs the byte position where "1 0 obj"
        // starts, counted from the start of the file.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // Entry 0 is the head of the free list, so five objects give "0 6" here and /Size 6 in the
    // trailer. Each entry must be exactly 20 bytes, which is why offsets are padded to ten digits
    // and a space stands before the line break.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

QByteArray demoPdf(const QString& line)
{
    // Parentheses delimit a PDF string and a backslash escapes in it, so here they are simply
    // blanked.
    const QByteArray text = line.toLatin1().replace('(', ' ').replace(')', ' ').replace('\\', ' ');
    const QByteArray content = "BT /F1 18 Tf 72 760 Td (" + text + ") Tj ET";
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> "
        ">>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
    };
    return assembledPdf(objects);
}

namespace {

// The PDF's Western (WinAnsi) byte of a character: Latin-1's letters and the punctuation beyond them.
char demoPdfByte(QChar c)
{
    switch (c.unicode()) {
    case u'—':
        return '\x97';
    case u'–':
        return '\x96';
    case u'“':
        return '\x93';
    case u'”':
        return '\x94';
    case u'‘':
        return '\x91';
    case u'’':
        return '\x92';
    case u'•':
        return '\x95';
    case u'…':
        return '\x85';
    default:
        break;
    }
    const char16_t code = c.unicode();
    return (code >= 0x20 && code < 0x7F) || (code >= 0xA0 && code <= 0xFF) ? char(code) : '?';
}

// A line of text as a PDF text string.
QByteArray demoPdfText(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        const char byte = demoPdfByte(c);
        // Escaped rather than blanked, so "a(b" is written as "a\(b" and prints as given.
        if (byte == '(' || byte == ')' || byte == '\\')
            bytes.append('\\');
        bytes.append(byte);
    }
    return bytes;
}

// The fonts are objects 5 (regular) and 6 (bold), and `fonts` must refer to them by those numbers.
// /Length counts the content alone, without the line breaks around it.
QByteArray demoPdfFile(const QByteArray& content, const QByteArray& fonts)
{
    const QList<QByteArray> objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << " + fonts
            + " >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>",
    };
    return assembledPdf(objects);
}

} // namespace

QByteArray demoTextPdf(const QStringList& lines)
{
    // TL sets the 16-point step that each T* moves down. Nothing wraps or starts a new page: the
    // 49th line sits at 780 - 48 * 16 = 12, and the 50th would fall at -4, below the page.
    QByteArray content = "BT 56 780 Td 16 TL\n";
    for (qsizetype index = 0; index < lines.size(); ++index)
        content
            += QByteArray(index == 0 ? "/F2 16 Tf" : "/F1 11 Tf") + " (" + demoPdfText(lines.at(index)) + ") Tj T*\n";
    content += "ET";
    return demoPdfFile(content, "/F1 5 0 R /F2 6 0 R");
}

tests::FakeAnswer pdfAnswer(const QString& line)
{
    return tests::FakeAnswer::text(demoPdf(line), 200, "application/pdf");
}

tests::FakeAnswer csvAnswer(const QJsonArray& records, const QStringList& columns)
{
    QStringList lines { columns.join(u';') };
    for (const QJsonValue& record : records) {
        QStringList cells;
        // Cells are not quoted, so a ";" in a value becomes "," to keep the columns aligned: "a;b"
        // is written "a,b". A key the record lacks gives an empty cell.
        for (const QString& column : columns)
            cells.append(record.toObject().value(column).toVariant().toString().replace(u';', u','));
        lines.append(cells.join(u';'));
    }
    return tests::FakeAnswer::text(lines.join(u'\n').toUtf8() + '\n', 200, "text/csv");
}

} // namespace oravela::dev
