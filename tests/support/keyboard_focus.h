// Keyboard checks a user makes: where Tab goes and whether the control under focus shows it.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QList>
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

// A short name for a control in failure messages.
inline QString describe(const QWidget* widget)
{
    QString name = QString::fromLatin1(widget->metaObject()->className());
    const QString label = !widget->accessibleName().isEmpty() ? widget->accessibleName() : widget->objectName();
    return label.isEmpty() ? name : name + u' ' + label;
}

} // namespace oravela::tests
