#pragma once

#include "core/state/provider.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

namespace oravela {

// Work that lives outside any page and would be lost by a logout: floating editor windows, clinical notes
// parked in memory. Each registers while it exists; the logout asks before discarding.
class UnsavedWorkRegistry : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // `hasUnsavedWork` is asked at logout; `discard` drops the work once the user agreed (or nothing was
    // unsaved). The entry ends with `owner`.
    void add(QObject* owner, std::function<bool()> hasUnsavedWork, std::function<void()> discard);
    bool anyUnsaved() const;
    void discardAll();

private:
    struct Entry
    {
        QPointer<QObject> owner;
        std::function<bool()> hasUnsavedWork;
        std::function<void()> discard;
    };

    std::vector<Entry> m_entries;
};

extern const Provider<UnsavedWorkRegistry> unsavedWorkProvider;

} // namespace oravela
