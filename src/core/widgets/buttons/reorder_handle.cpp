/*
 * Turns arrow key presses on a focusable grip icon into a signal asking to move its item by one
 * place. The key rule is a static function, so a list can apply it to its own key events too; the
 * grip's handler calls it with plain arrows allowed. Nothing is moved here: that is left to
 * whoever receives stepAsked.
 */
#include "core/widgets/buttons/reorder_handle.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QKeyEvent>
#include <QPainter>

namespace oravela {

ReorderHandle::ReorderHandle(const QString& item, int iconSize, QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setPixmap(iconPixmap(u"drag_indicator", appColors().inkMuted, iconSize, devicePixelRatioF()));
    setAlignment(Qt::AlignCenter);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Mover ") + item);
}

int ReorderHandle::stepOf(const QKeyEvent* event, bool plainArrows)
{
    // Arrow keys may carry the keypad modifier, which would break the exact comparison below.
    // Other extra modifiers still count: Alt+Shift+Up gives 0.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::AltModifier && !(plainArrows && modifiers == Qt::NoModifier))
        return 0;
    // Held down, a key repeats: one place per press.
    if (event->isAutoRepeat())
        return 0;
    return event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
}

void ReorderHandle::keyPressEvent(QKeyEvent* event)
{
    const int step = stepOf(event, true);
    if (step == 0) {
        // A key that moves nothing keeps the label's own handling instead of being swallowed.
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    Q_EMIT stepAsked(step);
}

void ReorderHandle::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    // Painted after the label, so that the ring lies over the icon.
    paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
}

} // namespace oravela

#include "moc_reorder_handle.cpp"
