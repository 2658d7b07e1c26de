/*
 * Gives a row of buttons a single Tab stop by keeping the Tab focus policy on one button and none
 * on the others. An event filter on the buttons turns keys into moves or clicks and shifts the
 * stop when focus arrives or the stop becomes unusable. The same filter on the row paints the
 * focus ring, so focus changes must request an update of the row, not of the button. The stop
 * survives the focus leaving, so Tab comes back to the button last used.
 */
#include "core/widgets/foundation/roving_tab_stop.h"

#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/tab_chain.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QWidget>

namespace oravela {

namespace {

bool isUsableButton(const QAbstractButton* button) { return button->isVisible() && button->isEnabled(); }

} // namespace

RovingTabStop::RovingTabStop(QWidget* row, QList<QAbstractButton*> buttons, QColor ring)
    : QObject(row)
    , m_row(row)
    , m_buttons(std::move(buttons))
    , m_ring(std::move(ring))
{
    for (QAbstractButton* button : std::as_const(m_buttons)) {
        button->setFocusPolicy(Qt::NoFocus);
        button->installEventFilter(this);
    }
    m_row->installEventFilter(this);
    if (!m_buttons.isEmpty())
        makeStop(m_buttons.first());
}

void RovingTabStop::setRingColor(const QColor& ring)
{
    m_ring = ring;
    m_row->update();
}

void RovingTabStop::chain(QWidget* anchor, const QList<QWidget*>& following) const
{
    // The window's order moves only widgets that take the focus: the whole row does, while it is chained.
    QList<QWidget*> order;
    if (anchor)
        order << anchor;
    for (QAbstractButton* button : m_buttons) {
        button->setFocusPolicy(Qt::TabFocus);
        order << button;
    }
    chainTabOrder(order + following);
    // Takes back the policies lent above, or Tab would halt at each button of the row.
    for (QAbstractButton* button : m_buttons)
        button->setFocusPolicy(button == m_stop ? Qt::TabFocus : Qt::NoFocus);
}

void RovingTabStop::makeStop(QAbstractButton* button)
{
    if (m_stop && m_stop != button)
        m_stop->setFocusPolicy(Qt::NoFocus);
    m_stop = button;
    // Tab only: a click formats without pulling the focus off the field the row serves.
    button->setFocusPolicy(Qt::TabFocus);
}

bool RovingTabStop::moveFrom(QAbstractButton* from, int key)
{
    const qsizetype at = m_buttons.indexOf(from);
    if (at < 0)
        return false;
    const bool forward = key == Qt::Key_Right || key == Qt::Key_Home;
    // Home searches forward from the first button and End backward from the last, so both skip
    // unusable ones. With four buttons and the second disabled, Right from index 0 tries 1, then
    // settles on 2; Right from 3 starts at 4 and the loop does not run.
    qsizetype index = key == Qt::Key_Home ? 0 : key == Qt::Key_End ? m_buttons.size() - 1 : at + (forward ? 1 : -1);
    for (; index >= 0 && index < m_buttons.size(); index += forward ? 1 : -1) {
        QAbstractButton* candidate = m_buttons.at(index);
        if (!isUsableButton(candidate))
            continue;
        makeStop(candidate);
        candidate->setFocus(Qt::TabFocusReason);
        break;
    }
    // At either end the focus stays where it is.
    return true;
}

bool RovingTabStop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_row) {
        if (event->type() == QEvent::Paint)
            paintRing();
        return false;
    }
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End)
            return moveFrom(button, key);
        // Other keys, Space included, go on to the button itself.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // A tool button takes only Space by itself.
        button->click();
        return true;
    }
    case QEvent::FocusIn:
        // Focus can also arrive without moveFrom, so the stop is brought in line here.
        makeStop(button);
        m_row->update();
        return false;
    case QEvent::FocusOut:
    case QEvent::Hide:
    case QEvent::EnabledChange:
        m_row->update();
        // By the time these events arrive the button already reports its new state. Losing focus
        // alone does not move the stop, and with no other usable button it stays put.
        if (button == m_stop && !isUsableButton(button) && event->type() != QEvent::FocusOut) {
            // The stop went away: the first usable button takes its place, so Tab still finds the row.
            for (QAbstractButton* other : std::as_const(m_buttons)) {
                if (other != button && isUsableButton(other)) {
                    makeStop(other);
                    break;
                }
            }
        }
        return false;
    default:
        return false;
    }
}

void RovingTabStop::paintRing() const
{
    for (QAbstractButton* button : m_buttons) {
        if (!button->hasFocus())
            continue;
        QPainter painter(m_row);
        // The geometry is relative to the button's parent, so the ring lands correctly only for
        // direct children of the row. It is drawn 2 px outside the button, where the button does
        // not cover it.
        paintFocusRing(painter, *button, QRectF(button->geometry()).adjusted(-2, -2, 2, 2), 6, m_ring);
        return;
    }
}

} // namespace oravela

#include "moc_roving_tab_stop.cpp"
