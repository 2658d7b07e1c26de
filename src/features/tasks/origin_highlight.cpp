#include "features/tasks/origin_highlight.h"

#include "core/routing/app_router.h"
#include "core/routing/link_target.h"
#include "core/state/provider_scope.h"

namespace oravela {

const Provider<OriginHighlight> originHighlightProvider { "originHighlightProvider",
    [](ProviderScope&) { return std::make_unique<OriginHighlight>(); } };

void OriginHighlight::set(std::optional<QJsonObject> origin)
{
    if (m_origin == origin)
        return;
    m_origin = std::move(origin);
    notifyChanged();
}

bool openTaskOrigin(const QJsonObject& origin)
{
    const QJsonValue route = origin.value(u"route");
    if (!route.isString())
        return false;
    // The route is stored data: only a page of the program is a place to go back to.
    const LinkTarget target = classifyLink(route.toString());
    if (target.kind != LinkTarget::Kind::inApp)
        return false;
    readProvider(originHighlightProvider).set(origin);
    readProvider(appRouterProvider).go(target.location);
    return true;
}

} // namespace oravela

#include "moc_origin_highlight.cpp"
