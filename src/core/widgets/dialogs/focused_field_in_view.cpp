#include "core/widgets/dialogs/focused_field_in_view.h"

#include <QApplication>
#include <QPointer>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace oravela {

namespace {

// A scroll of the bar's value animated by the form (the glide to a field in error); style fades don't count.
bool glideRunning(const QScrollBar* bar)
{
    const auto animations = bar->findChildren<QPropertyAnimation*>();
    return std::ranges::any_of(animations, [](const QPropertyAnimation* animation) {
        return animation->propertyName() == "value" && animation->state() != QAbstractAnimation::Stopped;
    });
}

void showFocusedField(QWidget* root, QWidget* field)
{
    for (QWidget* ancestor = field->parentWidget(); ancestor && ancestor != root->parentWidget();
         ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (!area || !area->widget() || !area->widget()->isAncestorOf(field))
            continue;
        if (glideRunning(area->verticalScrollBar()))
            continue;
        // The whole field, not only its caret, with a little room; a field taller than the view shows its top.
        const QPoint at = field->mapTo(area->widget(), QPoint(0, 0));
        const int halfHeight = std::min(field->height(), area->viewport()->height()) / 2;
        const int room = std::clamp(area->viewport()->height() / 2 - halfHeight, 0, 16);
        area->ensureVisible(at.x() + field->width() / 2, at.y() + halfHeight, field->width() / 2, halfHeight + room);
    }
}

} // namespace

void keepFocusedFieldInView(QWidget* root)
{
    QObject::connect(qApp, &QApplication::focusChanged, root, [root](QWidget*, QWidget* now) {
        if (!now || !root->isAncestorOf(now))
            return;
        // After the layout the focus change may have started (a field that just appeared).
        QTimer::singleShot(0, root, [root, field = QPointer<QWidget>(now)] {
            if (field && field->hasFocus())
                showFocusedField(root, field);
        });
    });
}

} // namespace oravela
