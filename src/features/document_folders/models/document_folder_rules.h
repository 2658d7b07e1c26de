#pragma once

#include "core/json/json_read.h"
#include "features/document_folders/document_folder_ids.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Folders nest at most this deep; a top-level folder has depth 1.
inline constexpr int maxFolderDepth = 4;

// One place the move dialog offers: `id` none is the top level.
struct FolderMoveTarget
{
    std::optional<QString> id;
    QString label;
    int level = 0;
    // Where the moved things already lie: shown with " (atual)" and not chosen.
    bool current = false;
    bool operator==(const FolderMoveTarget&) const = default;
};

// The rules of a library's folder tree over the live folder list. Walks end where an id comes back or a
// parent is missing, so broken data ends a walk early instead of running forever.
class DocumentFolderRules
{
public:
    explicit DocumentFolderRules(JsonList folders);

    const JsonList& folders() const { return m_folders; }
    std::optional<QJsonObject> folder(const QString& id) const;
    // The id is one of the listed folders (pseudo ids and none are not).
    bool isListed(const QString& id) const;

    // The system folder of a document type: its `icon` starts with "system-doc-".
    static bool isDocTypeFolder(const QJsonObject& folder);
    // `is_system` exactly true.
    static bool isSystemFolder(const QJsonObject& folder);
    static QString idOf(const QJsonObject& folder);
    static QString nameOf(const QJsonObject& folder);
    static std::optional<QString> parentOf(const QJsonObject& folder);

    // The folders on the chain up to the top level, the folder included; 0 for an unlisted id.
    int depth(const QString& id) const;
    // Levels of folders below it: 0 without subfolders.
    int heightBelow(const QString& id) const;
    // Ordinary folders and document type folders of depth 1 to 3.
    bool canReceiveSubfolder(const QJsonObject& folder) const;
    bool isInside(const QString& id, const QString& ancestorId) const;
    // The ancestors from the top level down to the parent.
    QStringList ancestors(const QString& id) const;

    // What the explorer lists: none in the trash; with a search every folder whose folded name holds it;
    // else the children of the selected folder (the top level when it is no listed folder). By folded name.
    JsonList explorerFolders(const QString& selectedId, const QString& searchQuery) const;
    // Where the move dialog may put the folder so that its whole branch stays within four levels.
    QList<FolderMoveTarget> moveTargets(const QString& folderId) const;
    // Where templates may go: the top level, then every folder depth first, system folders included.
    // `currentId` is marked current ("__root__": the top level; empty: nothing).
    QList<FolderMoveTarget> documentTargets(const QString& currentId) const;
    // A dragged folder is taken by a folder tile only where the move dialog would offer it, or by its
    // current parent (no change); never by itself or a folder of its own branch, and never a system folder,
    // which its menu does not move.
    bool acceptsFolderDrop(const QString& folderId, const QString& targetId) const;
    // "Nova pasta" is off in the trash, in a system folder that is no document type folder and at depth 4.
    bool canCreateIn(const QString& selectedId) const;

private:
    JsonList childrenOf(const std::optional<QString>& parentId) const;
    void collectDocumentTargets(const std::optional<QString>& parentId, int level, const QString& currentId,
        QStringList& seen, QList<FolderMoveTarget>& out) const;
    void collectTargets(const std::optional<QString>& parentId, int depth, const QString& moved, int height,
        const std::optional<QString>& movedParent, QStringList& seen, QList<FolderMoveTarget>& out) const;
    int heightBelow(const QString& id, QStringList& seen) const;

    JsonList m_folders;
    QHash<QString, int> m_index;
};

// Where "Voltar" and "Avançar" lead. Only openings made in the explorer enter the lists.
class FolderNavigation
{
public:
    // The first showing inside a listed folder starts "Voltar" at the top level, then down its ancestors.
    void start(const DocumentFolderRules& rules, const QString& selectedId);
    // The id to open; the histories move only when it is another folder than the selected one.
    QString open(const QString& id, const QString& selectedId);
    bool canGoBack() const { return !m_back.isEmpty(); }
    bool canGoForward() const { return !m_forward.isEmpty(); }
    QString goBack(const QString& selectedId);
    QString goForward(const QString& selectedId);
    const QStringList& back() const { return m_back; }
    const QStringList& forward() const { return m_forward; }

private:
    QStringList m_back;
    QStringList m_forward;
    bool m_started = false;
};

} // namespace oravela
