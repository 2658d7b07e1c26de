#pragma once

#include "core/json/json_read.h"
#include "core/theme/badge_tone.h"

#include <QJsonObject>
#include <QString>

#include <exception>
#include <optional>

namespace oravela {

// The kinds of record a tag labels ("evolution", "note", "annotation", "exame", "document").
struct RecordTypeInfo
{
    QString value;
    QString label;
    BadgeTone tone;
};

const QList<RecordTypeInfo>& recordTypes();
// The badge of a tag: an unknown kind reads "Nota"; a document tag names its type when it is known.
RecordTypeInfo recordTagBadge(const QJsonObject& tag, const JsonList& documentTypes);

// Page title and subtitle by the record type the tab is limited to.
std::pair<QString, QString> recordTagsCopy(const std::optional<QString>& recordType);
QString recordTagsEmptyText(bool mayCreate, const std::optional<QString>& recordType);
// The document types are read with the tags when document tags can show.
bool recordTagsNeedDocumentTypes(const std::optional<QString>& recordType);
bool isSystemTag(const QJsonObject& tag);
QString recordTagDeleteQuestion(const QJsonObject& tag, bool examTag);
// A document type's failed create or delete: a failed request in the service's words (else `fallback`), any
// other failure as `context` and its reason.
QString documentTypeFailureText(std::exception_ptr error, const QString& fallback, const QString& context);

// The body a tag form saves; "document_type_id" goes only with a document tag.
QJsonObject recordTagBody(const QString& name, const QString& recordType, const std::optional<QString>& documentTypeId);

} // namespace oravela
