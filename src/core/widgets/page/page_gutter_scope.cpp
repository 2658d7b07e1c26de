/*
 * Keeps a gutter as a dynamic property on a root widget, found by walking up the parents; a change
 * is sent synchronously to the widgets below.
 */
#include "core/widgets/page/page_gutter_scope.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace oravela {

namespace {

constexpr const char* gutterProperty = "pageGutter";

void notifyDescendants(QWidget* root)
{
    QEvent event(PageGutterScope::changedEventType());
    // findChildren() leaves out root itself, so root gets no event.
    for (QWidget* widget : root->findChildren<QWidget*>())
        QCoreApplication::sendEvent(widget, &event);
}

} // namespace

void PageGutterScope::publish(QWidget* root, int gutter)
{
    if (!root)
        return;
    const QVariant previous = root->property(gutterProperty);
    // Without isValid(), a first publish of 0 would equal the unset value's toInt() and notify
    // nobody.
    if (previous.isValid() && previous.toInt() == gutter)
        return;
    // Stored before notifying, as handlers run inside sendEvent() and may call maybeOf().
    root->setProperty(gutterProperty, gutter);
    notifyDescendants(root);
}

std::optional<int> PageGutterScope::maybeOf(const QWidget* widget)
{
    for (const QWidget* current = widget; current; current = current->parentWidget()) {
        const QVariant value = current->property(gutterProperty);
        if (value.isValid())
            return value.toInt();
    }
    return std::nullopt;
}

QEvent::Type PageGutterScope::changedEventType()
{
    // Registered once: a second registration would return a different type, and comparisons would
    // fail.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

} // namespace oravela
