/*
 * Lays out a list row and paints its hover, press and focus looks behind the child widgets. A
 * change of hover runs the animation, which moves m_fill between 0 and 1 and repaints at each
 * step; paintEvent() turns that value into the opacity of the fill. setClickable() decides whether
 * the row takes presses and focus.
 */
#include "core/widgets/data/app_interactive_list_row.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QBoxLayout>
#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

AppInteractiveListRow::AppInteractiveListRow(QWidget* title, QWidget* trailing, QWidget* parent)
    : PressableWidget(parent)
    , m_row(new QHBoxLayout(this))
    , m_text(new QVBoxLayout)
    , m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("appInteractiveListRow"));
    m_row->setContentsMargins(0, 8, 0, 8);
    m_row->setSpacing(0);
    m_text->setSpacing(4);
    // Works on a copy of the title's own font, so its family and weight are kept and only the size
    // changes.
    QFont large = title->font();
    large.setPixelSize(16);
    title->setFont(large);
    m_text->addWidget(title);
    // The stretch gives the text column the spare width and so pushes the trailing widget to the
    // right edge.
    m_row->addLayout(m_text, 1);
    m_row->addSpacing(8);
    // The trailing widget may be null; the title may not, as its font is read above.
    if (trailing)
        m_row->addWidget(trailing, 0, Qt::AlignTop);
    m_animation->setDuration(180);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_fill = value.toDouble();
        update();
    });
}

void AppInteractiveListRow::setLeading(QWidget* leading)
{
    delete m_leading;
    m_leading = leading;
    m_row->insertWidget(0, leading, 0, Qt::AlignTop);
    m_row->insertSpacing(1, 12);
}

void AppInteractiveListRow::setSubtitle(QWidget* subtitle)
{
    QFont small = subtitle->font();
    small.setPixelSize(12);
    subtitle->setFont(small);
    subtitle->setProperty("textRole", QStringLiteral("muted"));
    m_text->addWidget(subtitle);
}

void AppInteractiveListRow::setPadding(const QMargins& padding) { m_row->setContentsMargins(padding); }

void AppInteractiveListRow::setClickable(bool clickable)
{
    m_clickable = clickable;
    setCursor(clickable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A row that opens something is a stop of the Tab chain; Enter or Space open it as a click does.
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    if (!clickable)
        setHovered(false);
}

void AppInteractiveListRow::hoverChanged()
{
    // Starts from the fill reached so far, not from an end value. If the mouse leaves at 0.4, the
    // row fades from 0.4 to 0 without a jump.
    m_animation->stop();
    m_animation->setStartValue(m_fill);
    m_animation->setEndValue(isHovered() ? 1.0 : 0.0);
    m_animation->start();
}

void AppInteractiveListRow::paintEvent(QPaintEvent*)
{
    const bool focused = m_clickable && hasFocus();
    // A row at rest paints nothing and leaves its background visible.
    if (m_fill <= 0 && !isPressed() && !focused)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Halfway through the fade, at 0.5, the opacity is 0.275. A press replaces this fill instead
    // of adding to it, and a row that is only focused gets a fill of opacity 0 under its ring.
    QColor fill = withOpacity(appColors().borderSoft, 0.55 * m_fill);
    if (isPressed())
        fill = withOpacity(currentAccent().primary, 0.08);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 6, 6);
    if (focused)
        paintFocusRing(painter, *this, QRectF(rect()), 6, currentAccent().focus);
}

} // namespace oravela

#include "moc_app_interactive_list_row.cpp"
