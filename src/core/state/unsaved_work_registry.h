#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace oravela {

// Work that lives outside any page and would be lost by a logout: floating editor windows, clinical notes
// parked in memory. Each registers while it exists; the logout asks before discarding. When the session
// ends without asking (the service refused it), each keeps what it can for the next sign-in.
class UnsavedWorkRegistry : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `hasUnsavedWork` is asked at logout; `discard` drops the work once the user agreed (or nothing was
    // unsaved); `keep`, when given, puts the work aside on this computer (a draft) and answers whether it
    // could. The entry ends with `owner`.
    void add(QObject* owner, std::function<bool()> hasUnsavedWork, std::function<void()> discard,
        std::function<bool()> keep = {});
    bool anyUnsaved() const;
    void discardAll();

    struct Kept
    {
        int kept = 0;
        int lost = 0;
    };
    // Every unsaved piece is kept where it can be, then all are discarded from the screen; answers how many
    // were kept and how many could not be.
    Kept keepAndDiscardAll();

private:
    struct Entry
    {
        QPointer<QObject> owner;
        std::function<bool()> hasUnsavedWork;
        std::function<void()> discard;
        std::function<bool()> keep;
    };

    std::vector<Entry> m_entries;
};

extern const Provider<UnsavedWorkRegistry> unsavedWorkProvider;

} // namespace oravela
