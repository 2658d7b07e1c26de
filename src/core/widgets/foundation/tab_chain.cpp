#include "core/widgets/foundation/tab_chain.h"

#include <QAbstractButton>
#include <QWidget>

namespace oravela {

void chainTabOrder(const QList<QWidget*>& widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

void keepTabStopsInPlace(QWidget* place, QWidget* parts)
{
    if (!parts)
        parts = place;
    const auto inside = [place, parts](QWidget* widget) {
        return widget == parts || place->isAncestorOf(widget) || parts->isAncestorOf(widget);
    };
    const auto isStop = [](QWidget* widget) { return widget->focusPolicy() != Qt::NoFocus && !widget->isWindow(); };
    QWidget* anchor = place->previousInFocusChain();
    bool first = false;
    while (anchor != place && (!isStop(anchor) || inside(anchor))) {
        first = first || anchor->isWindow();
        anchor = anchor->previousInFocusChain();
    }
    if (anchor == place)
        return;
    // The parts in the order they stand from the place on: those made with it first, those made later after.
    QList<QWidget*> stops;
    QList<QWidget*> others;
    QWidget* next = place;
    do {
        // A holder that takes the focus itself stays the first of its stops.
        if ((parts->isAncestorOf(next) && isStop(next)) || (next == place && parts == place && isStop(place)))
            stops.append(next);
        else if (first && isStop(next) && !inside(next))
            others.append(next);
        next = next->nextInFocusChain();
    } while (next != place);
    // A place that comes first in its window has its parts start the order, the window's other stops after.
    chainTabOrder(first ? stops + others : QList<QWidget*> { anchor } + stops);
}

namespace {

const QString buttonPart = QStringLiteral("button:");

} // namespace

QString focusedPartOf(const QWidget* holder)
{
    const QWidget* focused = holder ? holder->window()->focusWidget() : nullptr;
    if (!focused || !holder->isAncestorOf(focused))
        return {};
    if (const auto* button = qobject_cast<const QAbstractButton*>(focused))
        return buttonPart + button->text();
    return focused->objectName();
}

void refocusPart(QWidget* holder, const QString& part)
{
    if (!holder || part.isEmpty())
        return;
    QWidget* target = nullptr;
    if (part.startsWith(buttonPart)) {
        const QString text = part.mid(buttonPart.size());
        for (QAbstractButton* button : holder->findChildren<QAbstractButton*>()) {
            if (!target && button->text() == text)
                target = button;
        }
    } else {
        target = holder->findChild<QWidget*>(part);
    }
    if (target && target->isVisibleTo(holder->window()))
        target->setFocus(Qt::TabFocusReason);
}

} // namespace oravela
