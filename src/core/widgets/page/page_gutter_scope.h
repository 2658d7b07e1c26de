#pragma once

#include <QEvent>

#include <optional>

class QWidget;

namespace oravela {

// The page gutter (horizontal padding of the page frame) published to a widget subtree, so that strips,
// KPI rows and wide tables can run into it while their first item lines up with the page content.
//
// The value lives on the scope's root widget; every widget below reads the nearest one. When the value
// changes, every descendant receives an event of changedEventType() (override event() to follow it).
class PageGutterScope
{
public:
    // Publishes `gutter` (logical pixels) over `root` and its descendants.
    static void publish(QWidget* root, int gutter);
    // The gutter of the nearest scope at or above `widget`, or nothing outside any scope.
    static std::optional<int> maybeOf(const QWidget* widget);
    static QEvent::Type changedEventType();
};

} // namespace oravela
