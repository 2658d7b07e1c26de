/*
 * Lets a list be rebuilt in place: retireChildren marks the old widgets, which remain children
 * until the event loop deletes them, and showFreshChildren reads that mark to leave them hidden.
 */
#include "features/home/retire_children.h"

#include <QLayout>
#include <QWidget>

namespace oravela {

namespace {

constexpr const char* retiredProperty = "retiredChild";

} // namespace

void retireChildren(QWidget* owner)
{
    // Deleted at once, since a widget accepts no second layout while it has one.
    delete owner->layout();
    for (QWidget* child : owner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        // Without its name, a retired widget cannot be found in place of its successor.
        child->setObjectName(QString());
        child->setProperty(retiredProperty, true);
        child->deleteLater();
    }
}

void showFreshChildren(QWidget* owner)
{
    if (!owner->isVisible())
        return;
    for (QWidget* child : owner->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->property(retiredProperty).toBool())
            child->show();
    }
}

} // namespace oravela
