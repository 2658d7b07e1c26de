#pragma once

#include "core/routing/route_definition.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace oravela {

using NavigateTo = std::function<void(const QString&)>;

// What a screen is built from: its route, the inputs of the address and how to ask for another address.
struct ScreenRequest
{
    const RouteDefinition& route;
    const RouteState& state;
    const NavigateTo& go;
};

using ScreenBuilder = std::function<QWidget*(const ScreenRequest& request, QWidget* parent)>;

// Screen name (as the route table names it) → how to build that screen. Each feature adds its own
// screens; a name added twice, or a route whose screen nobody added, is a start-up error rather than a
// page that silently shows something else.
class ScreenRegistry
{
public:
    // Throws std::logic_error when `screen` already has a builder.
    void add(const QString& screen, ScreenBuilder builder);
    const ScreenBuilder* find(const QString& screen) const;
    bool contains(const QString& screen) const { return m_builders.contains(screen); }
    // The screens named by `routes` that have no builder, in route order.
    QStringList missingFrom(const QList<RouteDefinition>& routes) const;

private:
    QHash<QString, ScreenBuilder> m_builders;
};

// Connects a screen's `navigationRequested` signal to `go`.
template <typename Screen> QWidget* navigating(Screen* screen, const NavigateTo& go)
{
    QObject::connect(screen, &Screen::navigationRequested, screen, go);
    return screen;
}

} // namespace oravela
