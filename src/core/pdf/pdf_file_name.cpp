/*
 * Makes a slug when the title stands alone, or joins cleaned patient, title and date parts, which
 * keep their case, accents and single spaces.
 */
#include "core/pdf/pdf_file_name.h"

#include <QRegularExpression>
#include <QStringList>

namespace oravela {

namespace {

QString pdfTitleSlug(const QString& title)
{
    const QString trimmed = title.trimmed();
    QString kept;
    // Accented letters are dropped, not replaced: "Atestado  Médico" leaves "atestado  mdico",
    // which ends as "atestado-mdico".
    for (const QChar c : trimmed.toLower()) {
        const bool ascii = c.unicode() < 0x80;
        if ((ascii && (c.isLetterOrNumber() || c == u'_' || c == u'-')) || c.isSpace())
            kept += c;
    }
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    static const QRegularExpression hyphens(QStringLiteral("-+"));
    kept.replace(spaces, QStringLiteral("-")).replace(hyphens, QStringLiteral("-"));
    // Runs of hyphens are already down to one, so removing one at each end is enough.
    if (kept.startsWith(u'-'))
        kept.remove(0, 1);
    if (kept.endsWith(u'-'))
        kept.chop(1);
    return kept.isEmpty() ? QStringLiteral("documento") : kept;
}

QString pdfFileSafePart(const QString& text, qsizetype limit)
{
    QString kept;
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && !QStringView(u"\\/:*?\"<>|").contains(c))
            kept += c;
    }
    QString part = kept.simplified();
    while (part.endsWith(u'.'))
        part.chop(1);
    part = part.trimmed();
    return part.size() > limit ? part.left(limit).trimmed() : part;
}

} // namespace

QString pdfFilenameFromTitle(
    const QString& title, const std::optional<QString>& patientName, const std::optional<QDate>& date)
{
    if (!patientName && !date)
        return pdfTitleSlug(title) + QStringLiteral(".pdf");
    QStringList parts;
    if (patientName)
        parts << pdfFileSafePart(*patientName, 60);
    parts << pdfFileSafePart(title, 80);
    if (date)
        parts << date->toString(QStringLiteral("dd_MM_yy"));
    // A part with nothing usable left, or an invalid date, is an empty string; removing it avoids
    // a stray underscore.
    parts.removeAll(QString());
    return parts.isEmpty() ? QStringLiteral("documento.pdf") : parts.join(u'_') + QStringLiteral(".pdf");
}

} // namespace oravela
