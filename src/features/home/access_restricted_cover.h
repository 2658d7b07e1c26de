#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// The slot for the page laid over the shell's body while the member is locked out by time or computer;
// the access feature fills it. Empty, the shell lays nothing.
class AccessRestrictedCover
{
public:
    // Builds the cover inside `parent`; `logout` ends the session.
    using Build = std::function<QWidget*(QWidget* parent, std::function<void()> logout)>;

    bool isAvailable() const { return bool(m_build); }
    void install(Build build) { m_build = std::move(build); }
    QWidget* build(QWidget* parent, std::function<void()> logout) const
    {
        return m_build ? m_build(parent, std::move(logout)) : nullptr;
    }

private:
    Build m_build;
};

extern const Provider<AccessRestrictedCover> accessRestrictedCoverProvider;

} // namespace oravela
