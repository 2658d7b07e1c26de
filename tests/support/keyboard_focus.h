// Keyboard checks a user makes: where Tab goes and whether the control under focus shows it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace oravela::tests {

// Whether the widget looks different while it holds the keyboard focus than without it.
inline bool showsFocus(QWidget* widget)
{
    widget->setFocus(Qt::TabFocusReason);
    const QImage focused = widget->grab().toImage();
    widget->clearFocus();
    const QImage unfocused = widget->grab().toImage();
    widget->setFocus(Qt::TabFocusReason);
    return focused != unfocused;
}

// The visible button under `root` whose tooltip is `tip` (an icon button has no text), or null.
inline QAbstractButton* buttonWithTip(QWidget* root, const QString& tip)
{
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
        if (candidate->toolTip() == tip && candidate->isVisibleTo(root))
            return candidate;
    }
    return nullptr;
}

// Presses `button` as the keyboard does: Tab lands on it, Space presses it.
inline void pressFromKeyboard(QAbstractButton* button)
{
    button->setFocus(Qt::TabFocusReason);
    QTest::keyClick(button, Qt::Key_Space);
}

// The controls that Tab reaches, in order, pressing it from the window's focus widget until a control
// comes round again (at most `limit` presses).
inline QList<QWidget*> tabStops(QWidget* window, int limit = 80)
{
    QList<QWidget*> stops;
    for (int i = 0; i < limit; ++i) {
        QWidget* from = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        QTest::keyClick(from, Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || stops.contains(now))
            break;
        stops.append(now);
    }
    return stops;
}

// The stops Tab walks in `window`, in its order (visible, enabled, each once), read from the focus chain
// without pressing Tab, so that an open popup or an inactive window does not get in the way.
inline QList<QWidget*> tabChain(QWidget* window)
{
    QList<QWidget*> stops;
    QWidget* next = window;
    do {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(window) && next->isEnabled())
            stops.append(next);
        next = next->nextInFocusChain();
    } while (next != window);
    return stops;
}

// Where Tab reaches `target` in `stops` (a tabChain): the first stop that is it or lies inside it; -1 when none.
inline qsizetype tabIndexOf(const QList<QWidget*>& stops, const QWidget* target)
{
    for (qsizetype i = 0; i < stops.size(); ++i)
        if (stops[i] == target || target->isAncestorOf(stops[i]))
            return i;
    return -1;
}

// The controls that Tab reaches in `window` from its start (its focus cleared first), in order, until one comes
// round again. Works on a window that is not the active one too (a dialog the test opened).
inline QList<QWidget*> tabStopsFromStart(QWidget* window, int limit = 120)
{
    if (QWidget* focused = window->focusWidget())
        focused->clearFocus();
    QList<QWidget*> stops;
    for (int i = 0; i < limit; ++i) {
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Tab);
        QWidget* now = window->focusWidget();
        if (!now || stops.contains(now))
            break;
        stops.append(now);
    }
    return stops;
}

// Presses Tab in `window` from its focus widget until the focus lands on `target`; false when it never does
// within `limit` presses. Works on a window that is not the active one too (a dialog the test opened).
inline bool tabTo(QWidget* window, QWidget* target, int limit = 200)
{
    for (int i = 0; i < limit && window->focusWidget() != target; ++i)
        QTest::keyClick(window->focusWidget() ? window->focusWidget() : window, Qt::Key_Tab);
    return window->focusWidget() == target;
}

// A widget of `window` that its Tab chain does not pass through (the chain was cut into pieces), or null when
// one chain holds them all.
inline QWidget* widgetOutOfTabChain(QWidget* window)
{
    QSet<QWidget*> chained;
    for (QWidget* w = window->nextInFocusChain(); w != window && !chained.contains(w); w = w->nextInFocusChain())
        chained.insert(w);
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (!widget->isWindow() && !chained.contains(widget))
            return widget;
    }
    return nullptr;
}

// A short name for a control in failure messages.
inline QString describe(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    const QString label = !widget->accessibleName().isEmpty() ? widget->accessibleName() : widget->objectName();
    return label.isEmpty() ? name : name + u' ' + label;
}

// The controls Tab reaches from `start` (it first), pressing Tab in its window until a control comes round
// again (at most `limit` presses). Works on a window that is not the active one too.
inline QList<QWidget*> tabStopsFrom(QWidget* start, int limit = 80)
{
    start->setFocus(Qt::TabFocusReason);
    QWidget* window = start->window();
    QList<QWidget*> stops { start };
    for (int i = 0; i < limit && window->focusWidget(); ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        if (stops.contains(window->focusWidget()))
            break;
        stops.append(window->focusWidget());
    }
    return stops;
}

// Empty when Tab reaches every one of `expected` in `stops`, in their order; else which one came out of
// turn (or not at all) and the whole walk.
inline QString outOfTabOrder(const QList<QWidget*>& stops, const QList<QWidget*>& expected)
{
    QStringList walked;
    for (const QWidget* stop : stops)
        walked.append(describe(stop));
    qsizetype previous = -1;
    for (const QWidget* control : expected) {
        const qsizetype index = control ? stops.indexOf(control) : -1;
        if (index <= previous)
            return (control ? describe(control) : QStringLiteral("(missing)")) + QStringLiteral(" out of turn in: ")
                + walked.join(QStringLiteral(", "));
        previous = index;
    }
    return {};
}

} // namespace oravela::tests
