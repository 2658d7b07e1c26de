/*
 * Answers questions about a folder tree that is stored as a flat list of JSON objects linked by
 * their parent ids. An index from id to list position serves the lookups; upward walks follow the
 * parent ids, and downward walks call childrenOf level by level. Both kinds carry the ids already
 * seen, which ends loops in the data. The drop check reuses the move dialog's targets so that the
 * two agree, and FolderNavigation keeps its own two stacks, asking the rules only for its starting
 * chain.
 */
#include "features/document_folders/models/document_folder_rules.h"

#include "core/utils/search_fold.h"

#include <algorithm>

namespace oravela {

namespace {

void sortByFoldedName(JsonList& folders)
{
    // Stable, so folders whose names fold to the same text keep their order in the list.
    std::stable_sort(folders.begin(), folders.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return foldSearchText(DocumentFolderRules::nameOf(a)) < foldSearchText(DocumentFolderRules::nameOf(b));
    });
}

} // namespace

DocumentFolderRules::DocumentFolderRules(JsonList folders)
    : m_folders(std::move(folders))
{
    for (int i = 0; i < m_folders.size(); ++i) {
        const QString id = idOf(m_folders[i]);
        // The first folder with an id wins, and later ones with the same id are not found by
        // lookup. Folders without an id stay in m_folders but are not indexed. The index holds
        // positions, so the list must not be reordered after this.
        if (!id.isEmpty() && !m_index.contains(id))
            m_index.insert(id, i);
    }
}

std::optional<QJsonObject> DocumentFolderRules::folder(const QString& id) const
{
    const auto found = m_index.constFind(id);
    if (found == m_index.constEnd())
        return std::nullopt;
    return m_folders.at(*found);
}

bool DocumentFolderRules::isListed(const QString& id) const { return m_index.contains(id); }

bool DocumentFolderRules::isDocTypeFolder(const QJsonObject& folder)
{
    const QJsonValue icon = folder.value(u"icon");
    return icon.isString() && icon.toString().startsWith(u"system-doc-");
}

bool DocumentFolderRules::isSystemFolder(const QJsonObject& folder)
{
    const QJsonValue system = folder.value(u"is_system");
    return system.isBool() && system.toBool();
}

QString DocumentFolderRules::idOf(const QJsonObject& folder)
{
    return jsonIdAsString(folder.value(u"id")).value_or(QString());
}

QString DocumentFolderRules::nameOf(const QJsonObject& folder)
{
    // A nameless folder is called "Pasta", and sorts and matches a search under that name too.
    const QString name = readText(folder, u"name");
    return name.isEmpty() ? QStringLiteral("Pasta") : name;
}

std::optional<QString> DocumentFolderRules::parentOf(const QJsonObject& folder)
{
    std::optional<QString> parent = jsonIdAsString(folder.value(u"parent_id"));
    if (parent && parent->isEmpty())
        return std::nullopt;
    return parent;
}

int DocumentFolderRules::depth(const QString& id) const
{
    // For A > B > C, depth(C) collects C, B, A and gives 3. A folder whose parent is not listed
    // gets 1, in line with childrenOf, which puts it at the top level. If A and B name each other
    // as parent, the walk stops on meeting A again and gives 2.
    QStringList seen;
    std::optional<QString> current = id;
    while (current && isListed(*current) && !seen.contains(*current)) {
        seen.append(*current);
        current = parentOf(*folder(*current));
    }
    return int(seen.size());
}

QStringList DocumentFolderRules::ancestors(const QString& id) const
{
    QStringList chain;
    // Starts with the id itself, so a loop never makes a folder its own ancestor and isInside(id,
    // id) is false.
    QStringList seen { id };
    std::optional<QString> current = isListed(id) ? parentOf(*folder(id)) : std::nullopt;
    while (current && isListed(*current) && !seen.contains(*current)) {
        seen.append(*current);
        chain.prepend(*current);
        current = parentOf(*folder(*current));
    }
    return chain;
}

bool DocumentFolderRules::isInside(const QString& id, const QString& ancestorId) const
{
    return ancestors(id).contains(ancestorId);
}

JsonList DocumentFolderRules::childrenOf(const std::optional<QString>& parentId) const
{
    JsonList children;
    for (const QJsonObject& candidate : m_folders) {
        const std::optional<QString> parent = parentOf(candidate);
        // A folder whose parent is not listed stands at the top level, so it can still be reached.
        const bool topLevel = !parent || !isListed(*parent) || *parent == idOf(candidate);
        // A folder that names itself as parent counts as top level, which keeps it out of its own
        // children.
        if (parentId ? (!topLevel && parent == parentId) : topLevel)
            children.append(candidate);
    }
    sortByFoldedName(children);
    return children;
}

int DocumentFolderRules::heightBelow(const QString& id) const
{
    QStringList seen;
    return heightBelow(id, seen);
}

int DocumentFolderRules::heightBelow(const QString& id, QStringList& seen) const
{
    // `seen` is shared by all branches of one walk, so an id is measured once and a loop ends with
    // 0.
    if (seen.contains(id))
        return 0;
    seen.append(id);
    int height = 0;
    // The tallest child branch decides: with B and C in A, and D in C, B gives 1 and C gives 1 +
    // 1, so A's height is 2.
    for (const QJsonObject& child : childrenOf(id)) {
        const QString childId = idOf(child);
        if (!seen.contains(childId))
            height = std::max(height, 1 + heightBelow(childId, seen));
    }
    return height;
}

bool DocumentFolderRules::canReceiveSubfolder(const QJsonObject& folder) const
{
    if (isSystemFolder(folder) && !isDocTypeFolder(folder))
        return false;
    return depth(idOf(folder)) < maxFolderDepth;
}

bool DocumentFolderRules::canCreateIn(const QString& selectedId) const
{
    if (selectedId == documentTrashFolderId)
        return false;
    const std::optional<QJsonObject> selected = folder(selectedId);
    // An id that is not listed, such as the root's pseudo id, stands for the top level, where a
    // new folder is allowed.
    return !selected || canReceiveSubfolder(*selected);
}

JsonList DocumentFolderRules::explorerFolders(const QString& selectedId, const QString& searchQuery) const
{
    if (selectedId == documentTrashFolderId)
        return {};
    const QString query = foldSearchText(searchQuery.trimmed());
    // A search of blanks only is no search. A real one looks through the whole list, not just
    // below the selected folder.
    if (query.isEmpty())
        return childrenOf(isListed(selectedId) ? std::optional<QString>(selectedId) : std::nullopt);
    JsonList found;
    for (const QJsonObject& candidate : m_folders) {
        if (foldSearchText(nameOf(candidate)).contains(query))
            found.append(candidate);
    }
    sortByFoldedName(found);
    return found;
}

QList<FolderMoveTarget> DocumentFolderRules::moveTargets(const QString& folderId) const
{
    QList<FolderMoveTarget> targets;
    const std::optional<QJsonObject> moved = folder(folderId);
    if (!moved)
        return targets;
    const std::optional<QString> movedParent = parentOf(*moved);
    // The top level is offered only to a folder that names a parent; one without a parent is
    // already there.
    if (movedParent)
        targets.append({ std::nullopt, QStringLiteral("Raiz (sem pasta)"), 0 });
    QStringList seen;
    collectTargets(std::nullopt, 1, folderId, heightBelow(folderId), movedParent, seen, targets);
    return targets;
}

void DocumentFolderRules::collectTargets(const std::optional<QString>& parentId, int depth, const QString& moved,
    int height, const std::optional<QString>& movedParent, QStringList& seen, QList<FolderMoveTarget>& out) const
{
    for (const QJsonObject& child : childrenOf(parentId)) {
        const QString id = idOf(child);
        // Skipping the moved folder skips its whole branch, so it can't land inside itself.
        // `depth` is the child's own: a branch of height 1 fits under a folder of depth 2 (1 + 2 +
        // 1 = 4) but not of depth 3 (5). Deeper folders would fail as well, so the walk can stop
        // here.
        if (id == moved || seen.contains(id) || height + depth + 1 > maxFolderDepth)
            continue;
        seen.append(id);
        // The present parent and system folders of no document type are not offered, but the walk
        // still goes into them, since their subfolders may be valid targets.
        const bool listed = id != movedParent && (!isSystemFolder(child) || isDocTypeFolder(child));
        if (listed)
            out.append({ id, nameOf(child), depth - 1 });
        collectTargets(id, depth + 1, moved, height, movedParent, seen, out);
    }
}

QList<FolderMoveTarget> DocumentFolderRules::documentTargets(const QString& currentId) const
{
    QList<FolderMoveTarget> targets { { std::nullopt, QStringLiteral("Raiz (sem pasta)"), 0,
        currentId == documentRootFolderId } };
    QStringList seen;
    collectDocumentTargets(std::nullopt, 0, currentId, seen, targets);
    return targets;
}

void DocumentFolderRules::collectDocumentTargets(const std::optional<QString>& parentId, int level,
    const QString& currentId, QStringList& seen, QList<FolderMoveTarget>& out) const
{
    for (const QJsonObject& child : childrenOf(parentId)) {
        const QString id = idOf(child);
        if (seen.contains(id))
            continue;
        seen.append(id);
        // The empty check matters for a folder without an id: it would otherwise equal an empty
        // currentId and be marked current.
        out.append({ id, nameOf(child), level, !currentId.isEmpty() && id == currentId });
        collectDocumentTargets(id, level + 1, currentId, seen, out);
    }
}

bool DocumentFolderRules::acceptsFolderDrop(const QString& folderId, const QString& targetId) const
{
    if (folderId == targetId || !isListed(targetId) || isInside(targetId, folderId))
        return false;
    const std::optional<QJsonObject> moved = folder(folderId);
    if (moved && isSystemFolder(*moved))
        return false;
    // moveTargets leaves out the present parent, so it has to be accepted here. An unlisted moved
    // folder gets no targets below and is refused.
    if (moved && parentOf(*moved) == targetId)
        return true;
    const QList<FolderMoveTarget> targets = moveTargets(folderId);
    return std::any_of(targets.cbegin(), targets.cend(),
        [&targetId](const FolderMoveTarget& target) { return target.id == targetId; });
}

void FolderNavigation::start(const DocumentFolderRules& rules, const QString& selectedId)
{
    if (m_started)
        return;
    // Set even when the selected folder is not listed, so a later call can't overwrite the
    // history. For C in A > B > C the stack becomes root, A, B, and the first step back leads to
    // B.
    m_started = true;
    if (rules.isListed(selectedId))
        m_back = QStringList { documentRootFolderId } + rules.ancestors(selectedId);
}

QString FolderNavigation::open(const QString& id, const QString& selectedId)
{
    if (id != selectedId) {
        m_back.append(selectedId);
        // Opening another folder starts a new path, so the folders undone before can no longer be
        // stepped forward to.
        m_forward.clear();
    }
    return id;
}

QString FolderNavigation::goBack(const QString& selectedId)
{
    // Requires canGoBack(): takeLast() must not be called on an empty list. The folder being left
    // goes on the other stack, so goForward can return to it.
    const QString target = m_back.takeLast();
    m_forward.append(selectedId);
    return target;
}

QString FolderNavigation::goForward(const QString& selectedId)
{
    // Requires canGoForward(), for the same reason.
    const QString target = m_forward.takeLast();
    m_back.append(selectedId);
    return target;
}

} // namespace oravela
