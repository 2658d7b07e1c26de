/*
 * Splits an answer into text and citation parts in one pass from left to right, keeping the order
 * in which they stood. One table holds the known kinds with their labels, so a kind added there is
 * both recognised and labelled.
 */
#include "features/medical_records/record_citations.h"

#include <QRegularExpression>

namespace oravela {

namespace {

struct CitationKindLabel
{
    const char16_t* kind;
    const char16_t* label;
};

constexpr CitationKindLabel citationKinds[] = {
    { u"EVOLUCAO", u"Ver evolução" },
    { u"DOC", u"Ver documento" },
    { u"RECEITA", u"Ver receita" },
    { u"OBS", u"Ver observações" },
    { u"ANEXO", u"Ver anexo" },
    { u"DIARIO", u"Ver no diário" },
};

// Joins text to a preceding text part, so a dropped tag leaves one stretch instead of two.
void appendAnswerText(QList<RecordAnswerPart>& parts, const QString& text)
{
    if (text.isEmpty())
        return;
    if (!parts.isEmpty() && !parts.last().citation)
        parts.last().text += text;
    else
        parts.append({ text, std::nullopt });
}

} // namespace

bool isKnownCitationKind(const QString& kind)
{
    return std::any_of(std::begin(citationKinds), std::end(citationKinds),
        [&kind](const CitationKindLabel& known) { return kind == QStringView(known.kind); });
}

QString citationDefaultLabel(const QString& kind)
{
    for (const CitationKindLabel& known : citationKinds) {
        if (kind == QStringView(known.kind))
            return QString::fromUtf16(known.label);
    }
    return {};
}

QList<RecordAnswerPart> splitRecordCitations(const QString& answer)
{
    // The kind has capitals only and so ends at the first hyphen, while the id may hold more:
    // "[DOC-a-1]" gives "DOC" and "a-1".
    static const QRegularExpression tag(QStringLiteral("\\[([A-Z]+)-([A-Za-z0-9_-]+)\\]"));
    QList<RecordAnswerPart> parts;
    QList<RecordCitation> seen;
    qsizetype from = 0;
    for (auto it = tag.globalMatch(answer); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        appendAnswerText(parts, answer.mid(from, match.capturedStart() - from));
        // Moved past the tag before the checks below, so a dropped tag's characters vanish too.
        // "Ver [DOC-7] e [DOC-7]." gives "Ver ", the citation, then " e .".
        from = match.capturedEnd();
        const RecordCitation citation { match.captured(1), match.captured(2) };
        if (!isKnownCitationKind(citation.kind) || seen.contains(citation))
            continue;
        seen.append(citation);
        parts.append({ {}, citation });
    }
    appendAnswerText(parts, answer.mid(from));
    return parts;
}

} // namespace oravela
