/*
 * Builds the filters for listing templates, decides how the list is labelled, and prepares a
 * chosen template for the composer. A listed record may be partial, so needsFullRecord() has to be
 * asked before insertionOps() reads its body. homeTypeOf() then tells which document type the
 * template belongs to by walking up its folders.
 */
#include "features/patient_documents_panel/models/template_library.h"

#include "core/rich_text/rich_text_content.h"
#include "features/document_folders/document_folder_ids.h"

#include <QSet>

namespace oravela::template_library {

DocumentFilters listFilters(const LibraryQuery& query)
{
    DocumentFilters filters;
    filters.patientId = QString();
    filters.tagId = query.tagId;
    filters.templateKind = query.templateKind;
    // The search comes first and leaves the folder filters unset, which is what makes it span all
    // folders. Tag and template kind apply in either case. With the all-folders id no branch is
    // taken, so nothing narrows the folder.
    if (!query.searchQuery.isEmpty()) {
        filters.q = query.searchQuery;
        filters.searchIn = query.searchIn;
    } else if (query.selectedFolderId == documentRootFolderId) {
        filters.rootOnly = true;
    } else if (query.selectedFolderId != documentAllFoldersId) {
        filters.folderId = query.selectedFolderId;
    }
    return filters;
}

DocumentFilters trashFilters()
{
    DocumentFilters filters;
    filters.trashed = QStringLiteral("only");
    return filters;
}

bool modelListMixesTypes(const JsonList& templates, bool searching)
{
    if (searching)
        return true;
    QSet<QString> names;
    bool unnamed = false;
    for (const QJsonObject& record : templates) {
        const std::optional<QString> name = readOptionalText(record, u"document_type_name");
        if (name)
            names.insert(*name);
        else
            unnamed = true;
    }
    // Two templates of type "Laudo" and one without a type name count 1 + 1 = 2, so the list is
    // mixed; the two alone count 1.
    return names.size() + (unnamed ? 1 : 0) > 1;
}

QString emptyLabel(bool trash, bool topicTemplates, bool searching)
{
    if (trash)
        return QStringLiteral("Lixeira vazia.");
    if (topicTemplates) {
        return searching ? QStringLiteral("Nada encontrado entre os modelos de tópicos. Os modelos escritos em texto "
                                          "aparecem no modo Livre.")
                         : QStringLiteral("Nenhum modelo de tópicos aqui. Os modelos escritos em texto aparecem no "
                                          "modo Livre.");
    }
    return searching ? QStringLiteral("Nada encontrado.") : QStringLiteral("Nenhum modelo nesta pasta.");
}

bool isTopicTemplate(const QJsonObject& record) { return readText(record, u"template_type") == u"topic"; }

bool needsFullRecord(const QJsonObject& record)
{
    // Presence of the key is tested, not its content: an empty body or medication list that was
    // delivered counts as complete and is not read again.
    if (isTopicTemplate(record))
        return !record.contains(u"medications");
    return !record.contains(u"body_delta") && !record.contains(u"body");
}

QJsonArray insertionOps(const QJsonObject& record, const VariableValues& tokens)
{
    std::optional<QJsonArray> ops = RichTextContent::opsFromDeltaJson(record.value(u"body_delta"));
    // The plain body is used only when the delta is unreadable or has no operations.
    if (!ops || ops->isEmpty())
        ops = RichTextContent::opsFromStoredText(readText(record, u"body"));
    if (!ops || ops->isEmpty())
        return QJsonArray { QJsonObject { { "insert", "\n" } } };
    // Values are filled into finished operations, after parsing. Filling them in earlier would let
    // markup inside a value be parsed as part of the template.
    return document_variables::applyToOps(*ops, tokens);
}

std::optional<QJsonObject> homeTypeOf(const QJsonObject& record, const JsonList& folders, const JsonList& types)
{
    QHash<QString, QJsonObject> byId;
    for (const QJsonObject& folder : folders) {
        if (const std::optional<QString> id = jsonIdAsString(folder.value(u"id")))
            byId.insert(*id, folder);
    }
    std::optional<QString> slug;
    std::optional<QString> current = jsonIdAsString(record.value(u"folder_id"));
    // The step limit ends the walk even if the parent ids form a loop. It also stops at a folder
    // that is not in the list or has no parent.
    for (int step = 0; step < 20 && current && byId.contains(*current); ++step) {
        const QJsonObject folder = byId.value(*current);
        const QString icon = readText(folder, u"icon");
        if (icon.startsWith(u"system-doc-")) {
            // 11 is the length of "system-doc-", so "system-doc-laudo" leaves "laudo". The nearest
            // system folder wins because the walk starts at the template's own folder.
            slug = icon.mid(11);
            break;
        }
        current = jsonIdAsString(folder.value(u"parent_id"));
    }
    const std::optional<QString> ownType = jsonIdAsString(record.value(u"document_type_id"));
    for (const QJsonObject& type : types) {
        // Once a folder has given a slug, only the slug is compared; the record's own type id
        // counts only when no system folder was found.
        if (slug ? readText(type, u"slug") == *slug : (ownType && jsonIdAsString(type.value(u"id")) == ownType))
            return type;
    }
    return std::nullopt;
}

} // namespace oravela::template_library
