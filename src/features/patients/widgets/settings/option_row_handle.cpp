#include "features/patients/widgets/settings/option_row_handle.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QKeyEvent>
#include <QPainter>

namespace oravela {

OptionRowHandle::OptionRowHandle(const QString& entry, qsizetype index, QWidget* parent)
    : QLabel(parent)
    , m_index(index)
{
    setTextFormat(Qt::PlainText);
    setPixmap(iconPixmap(u"drag_indicator", appColors().inkMuted, 18, devicePixelRatioF()));
    setAlignment(Qt::AlignCenter);
    setFixedSize(26, 26);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Mover ") + entry);
}

void OptionRowHandle::keyPressEvent(QKeyEvent* event)
{
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int step = event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
    if (step == 0 || (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier)) {
        QLabel::keyPressEvent(event);
        return;
    }
    event->accept();
    emit moveAsked(m_index, m_index + step);
}

void OptionRowHandle::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
}

} // namespace oravela

#include "moc_option_row_handle.cpp"
