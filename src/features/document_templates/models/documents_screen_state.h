#pragma once

#include "core/api/document/document_api.h"
#include "core/json/json_read.h"
#include "features/document_folders/document_folder_ids.h"
#include "features/document_templates/models/template_places.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// What the templates explorer shows and asks for: place and kind, the opened folder or pseudo folder,
// the applied search and status filter, the marks of the selection mode and what the editor pane holds.
// The moves between them follow one rule each here, so the screen only redraws.
struct DocumentsScreenState
{
    int placeIndex = 0;
    int kindIndex = 0;
    // The prescription kind's choice: false "Livre" (text templates), true "Tópico".
    bool topicMode = false;
    QString folderId = documentRootFolderId;
    QString query;
    QString searchIn = QStringLiteral("both");
    std::optional<QString> status;
    bool picking = false;
    QSet<QString> picked;
    bool editorOpen = false;
    std::optional<QString> editingId;
    bool editingTopic = false;

    const TemplatePlace& place() const;
    // Clamped to the place's kinds.
    const TemplateKind& kind() const;
    bool isPrescriptionTab() const;
    // "topic" or "text" in the prescription kind, none elsewhere.
    std::optional<QString> templateKind() const;
    // The id of the first type whose slug is the kind's.
    std::optional<QString> typeIdIn(const JsonList& types) const;
    // A real folder opened; none at the top level and in the trash.
    std::optional<QString> folderForNew() const;
    bool isTrash() const { return folderId == documentTrashFolderId; }
    bool isSearching() const { return !query.isEmpty(); }
    bool hasActiveFilters() const { return isSearching() || status.has_value(); }

    // Unless forced, a folder that is still listed stays open; otherwise the kind's system folder opens, or
    // the top level when the clinic has none.
    void syncFolderToTab(const JsonList& folders, bool forced = true);
    void selectPlace(int index, const JsonList& folders);
    // A new kind starts clean (no editor, no search or status) in its own folder; the search scope and
    // any marks are kept.
    void selectKind(int index, const JsonList& folders);
    // The explorer opened a folder, the top level or the trash: selection and search end.
    void enterFolder(const QString& id);
    void clearSearch();

    void openEditor(std::optional<QString> id, std::optional<bool> topic);
    void closeEditor();
    // A new key means a fresh editor (the template's id, or the new template's kind).
    QString editorKey() const;

    void togglePicked(const QString& id);
    void endPicking();

    DocumentFilters listFilters() const;
    // Templates belong to no patient: the trash asks for those alone too.
    static DocumentFilters trashFilters();
};

} // namespace oravela
