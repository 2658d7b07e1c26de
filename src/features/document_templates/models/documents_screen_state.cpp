/*
 * Holds the rules by which the explorer's state moves: choosing a place selects its first kind,
 * and choosing a kind closes the editor, ends the search and opens that kind's folder. Nothing
 * here loads or draws; the caller changes the state, redraws, and loads with what listFilters() or
 * trashFilters() gives. Indexes are stored as they come and clamped when read.
 */
#include "features/document_templates/models/documents_screen_state.h"

#include <algorithm>

namespace oravela {

const TemplatePlace& DocumentsScreenState::place() const
{
    // An index outside the list lands on the nearest end: with two places, 5 gives the second and
    // -1 the first.
    const QList<TemplatePlace>& places = templatePlaces();
    return places.at(std::clamp(placeIndex, 0, int(places.size()) - 1));
}

const TemplateKind& DocumentsScreenState::kind() const
{
    const QList<TemplateKind>& kinds = place().kinds;
    return kinds.at(std::clamp(kindIndex, 0, int(kinds.size()) - 1));
}

bool DocumentsScreenState::isPrescriptionTab() const
{
    return place().id == u"prontuario" && kind().slug == u"prescricao";
}

std::optional<QString> DocumentsScreenState::templateKind() const
{
    if (!isPrescriptionTab())
        return std::nullopt;
    return topicMode ? QStringLiteral("topic") : QStringLiteral("text");
}

std::optional<QString> DocumentsScreenState::typeIdIn(const JsonList& types) const
{
    for (const QJsonObject& type : types) {
        if (readText(type, u"slug") == kind().slug)
            return jsonIdAsString(type.value(u"id"));
    }
    return std::nullopt;
}

std::optional<QString> DocumentsScreenState::folderForNew() const
{
    if (folderId == documentRootFolderId || folderId == documentTrashFolderId || folderId.isEmpty())
        return std::nullopt;
    return folderId;
}

void DocumentsScreenState::syncFolderToTab(const JsonList& folders, bool forced)
{
    QString kindFolder = documentRootFolderId;
    bool kept = false;
    for (const QJsonObject& folder : folders) {
        const QString id = jsonIdAsString(folder.value(u"id")).value_or(QString());
        // A folderId that matches no listed folder, such as the initial top level, is not kept
        // even when unforced.
        kept = kept || (!forced && !id.isEmpty() && id == folderId);
        // The root id doubles as "not found yet", so the first folder with the kind's icon wins.
        if (kindFolder == documentRootFolderId && readText(folder, u"icon") == kind().folderIcon && !id.isEmpty())
            kindFolder = id;
    }
    if (!kept)
        folderId = kindFolder;
}

void DocumentsScreenState::selectPlace(int index, const JsonList& folders)
{
    placeIndex = index;
    selectKind(0, folders);
}

void DocumentsScreenState::selectKind(int index, const JsonList& folders)
{
    kindIndex = index;
    closeEditor();
    clearSearch();
    syncFolderToTab(folders);
}

void DocumentsScreenState::enterFolder(const QString& id)
{
    folderId = id;
    endPicking();
    clearSearch();
}

void DocumentsScreenState::clearSearch()
{
    query.clear();
    status.reset();
}

void DocumentsScreenState::openEditor(std::optional<QString> id, std::optional<bool> topic)
{
    editorOpen = true;
    editingId = std::move(id);
    // Without an explicit choice, a new template follows the "Tópico" mode, and only in the
    // prescription kind.
    editingTopic = topic.value_or(isPrescriptionTab() && topicMode);
}

void DocumentsScreenState::closeEditor()
{
    editorOpen = false;
    editingId.reset();
}

QString DocumentsScreenState::editorKey() const
{
    if (!editorOpen)
        return {};
    if (editingId)
        return *editingId;
    // A new template's key names its tab, as "__new__:agenda:triagem" or
    // "__new_topic__:prescricao".
    if (editingTopic)
        return QStringLiteral("__new_topic__:") + kind().slug;
    return QStringLiteral("__new__:") + place().id + u':' + kind().slug;
}

void DocumentsScreenState::togglePicked(const QString& id)
{
    // remove() tells whether the id was marked, so it also decides whether to insert.
    if (!picked.remove(id))
        picked.insert(id);
}

void DocumentsScreenState::endPicking()
{
    picking = false;
    picked.clear();
}

DocumentFilters DocumentsScreenState::listFilters() const
{
    DocumentFilters filters;
    filters.patientId = QString();
    // A search drops the folder and the topic or text split; the status filter holds either way.
    if (isSearching()) {
        filters.q = query;
        filters.searchIn = searchIn;
    } else {
        if (folderId == documentRootFolderId)
            filters.rootOnly = true;
        else
            filters.folderId = folderId;
        filters.templateKind = templateKind();
    }
    filters.status = status;
    return filters;
}

DocumentFilters DocumentsScreenState::trashFilters()
{
    DocumentFilters filters;
    filters.patientId = QString();
    filters.trashed = QStringLiteral("only");
    return filters;
}

} // namespace oravela
