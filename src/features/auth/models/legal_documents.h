#pragma once

#include "core/json/json_read.h"

#include <QHash>
#include <QString>

namespace oravela {

// Rules of the pending legal documents (the `pending_mandatory` records of the legal status), kept apart
// from the page so they can be checked without widgets.
class LegalDocuments
{
public:
    LegalDocuments() = delete;

    // The document's text without its markup: breaks and paragraph ends become newlines, tags go, and the
    // entities are decoded with "&amp;" last so that an escaped entity stays escaped once.
    static QString plainText(const QString& html);
    // The title, "Documento" when it has none.
    static QString title(const QJsonObject& document);
    // The title followed by " (vN)" when the document has a version number.
    static QString titleWithVersion(const QJsonObject& document);
    static QString versionId(const QJsonObject& document);
    // Every document may still be postponed (and there is at least one).
    static bool allPostponable(const JsonList& documents);
    static bool anyRequiresSignature(const JsonList& documents);
    // The longest wait of the documents' grace maps, in whole seconds, at least 0.
    static int unlockSeconds(const JsonList& documents);
    // The grace map of the first document that can be postponed; empty when none can.
    static QJsonObject firstGrace(const JsonList& documents);
    // "Adiar (resta 1)" or "Adiar (restam N)".
    static QString postponeLabel(const QJsonObject& grace);
    // "Prazo para assinar: dd/MM/yyyy." in local time; empty without a readable deadline.
    static QString deadlineLine(const QJsonObject& grace);
    static QString graceMessage(const QJsonObject& grace);
    // Every document has a version id and is ticked in `accepted`; false for an empty list.
    static bool allAccepted(const JsonList& documents, const QHash<QString, bool>& accepted);
};

} // namespace oravela
