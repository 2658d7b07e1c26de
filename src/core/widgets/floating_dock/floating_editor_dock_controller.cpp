/*
 * Keeps the floating editors in one list in opening order and tells listeners through
 * notifyChanged() once a change is complete. Opening or restoring an editor turns the others into
 * pills, which keeps at most one expanded. Ids come from a counter, while the optional owner key
 * lets a second open() for the same owner find the editor it already has.
 */
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"

#include <algorithm>

namespace oravela {

const Provider<FloatingEditorDockController> floatingEditorDockProvider { "floatingEditorDockProvider",
    [](ProviderScope&) { return std::make_unique<FloatingEditorDockController>(); } };

QString floatingEditorOwnerKey(const QString& userAndClinic, const QString& owner)
{
    return userAndClinic + u':' + owner;
}

FloatingEditorDockController::~FloatingEditorDockController()
{
    // A view already deleted by its parent reads as null here, and deleting null does nothing.
    for (const FloatingEditorSession& entry : std::as_const(m_sessions))
        delete entry.view.data();
}

// An owner that already has an editor gets it back expanded: the builder isn't run, and the new
// title and options, even `minimized`, are ignored.
QString FloatingEditorDockController::open(
    const Builder& builder, const QString& title, const FloatingEditorOpenOptions& options)
{
    if (options.ownerKey) {
        if (const FloatingEditorSession* existing = sessionOf(*options.ownerKey)) {
            // Copied first, because listeners run by restore() may change the list and leave
            // `existing` dangling.
            const QString id = existing->id;
            restore(id);
            return id;
        }
    }
    const QString id = QStringLiteral("editor-%1").arg(m_nextId++);
    // The builder runs before the session is in the list, so session(id) finds nothing from inside
    // it.
    m_sessions.append({ id, title, options.ownerKey, builder(id), options.minimized, options.hasUnsavedText });
    if (!options.minimized)
        minimizeOthers(id);
    notifyChanged();
    return id;
}

void FloatingEditorDockController::restore(const QString& id)
{
    FloatingEditorSession* entry = find(id);
    if (!entry)
        return;
    entry->minimized = false;
    minimizeOthers(id);
    notifyChanged();
}

void FloatingEditorDockController::minimize(const QString& id)
{
    FloatingEditorSession* entry = find(id);
    if (!entry || entry->minimized)
        return;
    entry->minimized = true;
    notifyChanged();
}

void FloatingEditorDockController::setTitle(const QString& id, const QString& title)
{
    FloatingEditorSession* entry = find(id);
    if (!entry || entry->title == title)
        return;
    entry->title = title;
    notifyChanged();
}

void FloatingEditorDockController::close(const QString& id)
{
    for (qsizetype i = 0; i < m_sessions.size(); ++i) {
        if (m_sessions.at(i).id != id)
            continue;
        // Taken out before notifying, so listeners no longer see it. The deferred deletion lets a
        // close asked for by the view itself return into a live widget.
        const QPointer<QWidget> view = m_sessions.takeAt(i).view;
        if (view)
            view->deleteLater();
        notifyChanged();
        return;
    }
}

void FloatingEditorDockController::closeOwner(const QString& ownerKey)
{
    // The id passed is a reference into the list; close() must not read it after taking the entry
    // out.
    if (const FloatingEditorSession* entry = sessionOf(ownerKey))
        close(entry->id);
}

void FloatingEditorDockController::clear()
{
    if (m_sessions.isEmpty())
        return;
    for (const FloatingEditorSession& entry : std::as_const(m_sessions)) {
        if (entry.view)
            entry.view->deleteLater();
    }
    m_sessions.clear();
    notifyChanged();
}

// The pointer holds only until the list changes. Sessions without an owner key never match.
const FloatingEditorSession* FloatingEditorDockController::sessionOf(const QString& ownerKey) const
{
    for (const FloatingEditorSession& entry : m_sessions) {
        if (entry.ownerKey == ownerKey)
            return &entry;
    }
    return nullptr;
}

const FloatingEditorSession* FloatingEditorDockController::session(const QString& id) const
{
    for (const FloatingEditorSession& entry : m_sessions) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

bool FloatingEditorDockController::hasUnsavedText() const
{
    return std::any_of(m_sessions.cbegin(), m_sessions.cend(),
        [](const FloatingEditorSession& entry) { return entry.hasUnsavedText && entry.hasUnsavedText(); });
}

FloatingEditorSession* FloatingEditorDockController::find(const QString& id)
{
    for (FloatingEditorSession& entry : m_sessions) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

// Doesn't notify; the callers do so once, after the whole change.
void FloatingEditorDockController::minimizeOthers(const QString& id)
{
    for (FloatingEditorSession& entry : m_sessions) {
        if (entry.id != id)
            entry.minimized = true;
    }
}

} // namespace oravela

#include "moc_floating_editor_dock_controller.cpp"
