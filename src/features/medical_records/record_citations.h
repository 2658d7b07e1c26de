#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// A record the assistant's answer cites: "[EVOLUCAO-12]" is the kind "EVOLUCAO" and the id "12".
struct RecordCitation
{
    QString kind;
    QString id;
    bool operator==(const RecordCitation&) const = default;
};

// A stretch of an answer: plain text, or a citation to show as a chip where it stood.
struct RecordAnswerPart
{
    QString text;
    std::optional<RecordCitation> citation;
};

// The kinds the record knows how to open: EVOLUCAO, DOC, RECEITA, OBS, ANEXO, DIARIO.
bool isKnownCitationKind(const QString& kind);
// The chip's label when the record gives none ("Ver evolução", …).
QString citationDefaultLabel(const QString& kind);
// The answer with its citation tags taken out: a tag of a known kind becomes a citation part the first time
// it appears (a repeat of the same kind and id is dropped); a tag of another kind is dropped.
QList<RecordAnswerPart> splitRecordCitations(const QString& answer);

} // namespace oravela
