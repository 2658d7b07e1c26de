#include "core/widgets/foundation/tab_chain.h"

#include <QStringList>
#include <QWidget>

namespace oravela {

void chainTabOrder(const QList<QWidget*>& widgets)
{
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

QList<QWidget*> tabStopsWithin(QWidget* widget)
{
    QList<QWidget*> stops;
    if (!widget)
        return stops;
    // From the window on, so the order is the window's own and not one turned round at `widget`.
    QWidget* const start = widget->window();
    QWidget* next = start;
    do {
        if (next->focusPolicy() != Qt::NoFocus && !next->isWindow() && (next == widget || widget->isAncestorOf(next)))
            stops.append(next);
        next = next->nextInFocusChain();
    } while (next && next != start);
    return stops;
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

// The controls under `holder` of one kind and name, in the order they were made.
QList<QWidget*> partsLike(const QWidget* holder, const char* kind, const QString& name)
{
    QList<QWidget*> parts;
    for (QWidget* widget : holder->findChildren<QWidget*>()) {
        if (widget->objectName() == name && qstrcmp(widget->metaObject()->className(), kind) == 0)
            parts.append(widget);
    }
    return parts;
}

} // namespace

QString focusedPartOf(const QWidget* holder)
{
    QWidget* focused = holder ? holder->window()->focusWidget() : nullptr;
    if (!focused || !holder->isAncestorOf(focused))
        return {};
    const char* kind = focused->metaObject()->className();
    const qsizetype place = partsLike(holder, kind, focused->objectName()).indexOf(focused);
    return QStringList { QString::fromLatin1(kind), focused->objectName(), QString::number(place) }.join(u'\x1f');
}

void refocusPart(QWidget* holder, const QString& part)
{
    const QStringList fields = part.split(u'\x1f');
    if (!holder || fields.size() != 3)
        return;
    const QList<QWidget*> parts = partsLike(holder, fields.at(0).toLatin1().constData(), fields.at(1));
    const qsizetype place = fields.at(2).toLongLong();
    if (place >= 0 && place < parts.size() && parts.at(place)->isVisibleTo(holder->window()))
        parts.at(place)->setFocus(Qt::TabFocusReason);
}

} // namespace oravela
