/*
 * Validates the framed fields under a form and leads the user to the first that fails. The frames
 * are gathered from the object tree, all of them are validated, and then the first failing one is
 * scrolled into view and given the focus. The scrolling can also be called by itself for a single
 * field.
 */
#include "core/widgets/fields/form_validation.h"

#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/foundation/app_curves.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>

#include <algorithm>

namespace oravela {

namespace {

// Walks depth first in the order of children(), which decides what counts as the first error.
// Frames without a validator are left out, but their children are still searched.
void collectFrames(QObject* object, QList<AppFieldFrame*>& frames)
{
    for (QObject* child : object->children()) {
        if (auto* frame = qobject_cast<AppFieldFrame*>(child)) {
            if (frame->hasValidator())
                frames.append(frame);
        }
        collectFrames(child, frames);
    }
}

bool isEditable(QWidget* widget)
{
    return qobject_cast<QLineEdit*>(widget) || qobject_cast<QTextEdit*>(widget) || qobject_cast<QPlainTextEdit*>(widget)
        || qobject_cast<QAbstractSpinBox*>(widget);
}

// The first editable text inside the field, else its first focusable control.
QWidget* focusTargetIn(QWidget* field)
{
    // The field itself comes first, so a bare line edit is found too. Text inputs get a full pass
    // of their own, so a button standing before one does not take the focus.
    QList<QWidget*> widgets { field };
    widgets.append(field->findChildren<QWidget*>());
    for (QWidget* widget : widgets) {
        if (isEditable(widget) && widget->isEnabled())
            return widget;
    }
    for (QWidget* widget : widgets) {
        if (widget->focusPolicy() != Qt::NoFocus && widget->isEnabled())
            return widget;
    }
    return nullptr;
}

} // namespace

void scrollFieldIntoView(QWidget* field)
{
    for (QWidget* ancestor = field->parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        if (!area || !area->widget())
            continue;
        QScrollBar* bar = area->verticalScrollBar();
        // Measured in the content widget, so the value does not depend on how far the area is
        // scrolled now. With top 800, a 500 px viewport and a 100 px field the target is 760.
        const int top = field->mapTo(area->widget(), QPoint(0, 0)).y();
        // The field's top a tenth of the way down the room the viewport has around it.
        const int target
            = std::clamp(top - (area->viewport()->height() - field->height()) / 10, bar->minimum(), bar->maximum());
        // A newer scroll replaces one still running.
        auto* previous = bar->findChild<QPropertyAnimation*>(QStringLiteral("scrollToFirstError"));
        // Deleted before the comparison below, or a running animation would carry the bar away
        // from a target it is just passing.
        delete previous;
        if (bar->value() == target)
            return;
        auto* animation = new QPropertyAnimation(bar, "value", bar);
        animation->setObjectName(QStringLiteral("scrollToFirstError"));
        animation->setDuration(300);
        animation->setEasingCurve(easeOutCurve());
        // No start value is set, so the animation begins at the bar's current position.
        animation->setEndValue(target);
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        return;
    }
}

bool validateAndScrollToFirstError(QWidget* form)
{
    if (!form)
        return false;
    QList<AppFieldFrame*> frames;
    collectFrames(form, frames);
    AppFieldFrame* firstError = nullptr;
    for (AppFieldFrame* frame : frames) {
        // validate() stands first in the condition so that it runs for every frame, even after an
        // error was found.
        if (!frame->validate() && !firstError)
            firstError = frame;
    }
    if (!firstError)
        return true;
    scrollFieldIntoView(firstError);
    if (QWidget* target = focusTargetIn(firstError->input()))
        target->setFocus(Qt::OtherFocusReason);
    return false;
}

} // namespace oravela
