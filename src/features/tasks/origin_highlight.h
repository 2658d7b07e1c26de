#pragma once

#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <QJsonObject>

#include <optional>

namespace oravela {

// The task origin whose marks are drawn over the screen (the overlay of origin_highlight_overlay.h watches
// it); none until a task's origin is opened, and again once the user tapped the marks away.
class OriginHighlight : public Notifier
{
    Q_OBJECT

public:
    using Notifier::Notifier;

    const std::optional<QJsonObject>& origin() const { return m_origin; }
    void set(std::optional<QJsonObject> origin);

private:
    std::optional<QJsonObject> m_origin;
};

extern const Provider<OriginHighlight> originHighlightProvider;

// Goes to a task's origin ("route") with its marks highlighted. Only an in-app address is followed (an
// outside or malformed one does nothing); false when nothing was done.
bool openTaskOrigin(const QJsonObject& origin);

} // namespace oravela
