/*
 * Writes a one-page PDF by hand: the lines become a text stream, numbered objects wrap it, and the
 * byte position of each object is noted for the xref table at the end. The objects refer to each
 * other by fixed numbers such as "4 0 R", so their order in the list must match those numbers.
 */
#include "sheets/wristband_pdf.h"

namespace oravela::dev {

namespace {

QByteArray wristbandPdfText(const QString& text)
{
    QByteArray escaped;
    for (const char c : text.toLatin1()) {
        // Parentheses delimit a PDF string and the backslash escapes, so "A(1)" has to be written
        // as "A\(1\)".
        if (c == '(' || c == ')' || c == '\\')
            escaped.append('\\');
        escaped.append(c);
    }
    return escaped;
}

} // namespace

QByteArray wristbandPdf(const QStringList& lines)
{
    // 25 cm by 2.5 cm, in points.
    QByteArray content = "BT /F1 11 Tf 14 50 Td 14 TL\n";
    for (const QString& line : lines)
        content += '(' + wristbandPdfText(line) + ") Tj T*\n";
    content += "ET\n";
    const QByteArrayList objects {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 709 71] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
        "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "endstream",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < objects.size(); ++i) {
        // Noted before the object is appended, so it points at the object's first byte; the first
        // one is 9, the length of the header line.
        offsets.append(pdf.size());
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype table = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    // An xref entry has a fixed width of 20 bytes, hence the padding: 9 becomes 0000000009.
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace oravela::dev
