#pragma once

#include "core/api/document/document_api.h"
#include "core/json/json_read.h"
#include "features/documents/document_variables.h"

#include <QJsonArray>
#include <QString>

#include <optional>

namespace oravela {

// What the library asks the service for and how it shows templates, and how a template reaches the composer.
namespace template_library {

struct LibraryQuery
{
    QString selectedFolderId;
    QString searchQuery;
    QString searchIn = QStringLiteral("both");
    std::optional<QString> tagId;
    std::optional<QString> templateKind;
};

// The templates of the opened folder (outside any folder for "__root__", every one for "__all__"); a search
// spans every folder. The trash is asked apart (`trashed` "only").
DocumentFilters listFilters(const LibraryQuery& query);
DocumentFilters trashFilters();

// The subtitles name each template's type while searching or when the list mixes types (a template without
// one counts as one more type).
bool modelListMixesTypes(const JsonList& templates, bool searching);
QString emptyLabel(bool trash, bool topicTemplates, bool searching);

bool isTopicTemplate(const QJsonObject& record);
// A listed text template may come without its body: it is read in full before it is used.
bool needsFullRecord(const QJsonObject& record);

// The operations to append: the stored body is read into rich text first and only then are the variables
// filled in, so a value is always plain text (a name with markup never becomes formatting or a link). An
// empty body gives one empty line.
QJsonArray insertionOps(const QJsonObject& record, const VariableValues& tokens);

// The document type a template belongs to: the type of the system folder above it (at most 20 folders up),
// else its own `document_type_id`; none when neither matches.
std::optional<QJsonObject> homeTypeOf(const QJsonObject& record, const JsonList& folders, const JsonList& types);

} // namespace template_library

} // namespace oravela
