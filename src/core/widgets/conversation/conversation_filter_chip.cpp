/*
 * Draws the chip from one number, m_look, that blends border, fill, icon and label between the
 * plain and the chosen colours. setSelected moves that number, at once or through an animation
 * whose steps repaint the chip, and paintEvent only reads it. A click does not select the chip by
 * itself: the owner has to call setSelected. The spinner is a child made on the first busy call
 * and merely hidden afterwards.
 */
#include "core/widgets/conversation/conversation_filter_chip.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/motion_preference.h"

#include <QPainter>
#include <QVariantAnimation>

namespace oravela {

namespace {

constexpr int filterChipIconSize = 14;
constexpr int filterChipHeight = 30;
constexpr int filterChipGlideMs = 150;

} // namespace

ConversationFilterChip::ConversationFilterChip(const QString& label, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    // The keyboard can reach the chip, but a click does not take the focus from another field.
    setFocusPolicy(Qt::TabFocus);
    setAccessibleName(label);
    m_glide = new QVariantAnimation(this);
    m_glide->setDuration(filterChipGlideMs);
    connect(m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_look = value.toDouble();
        update();
    });
}

void ConversationFilterChip::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Stopped first, or a glide still running would overwrite a look set at once below.
    m_glide->stop();
    const double target = selected ? 1.0 : 0.0;
    // Hidden or held still, the chip takes its new look at once.
    if (motionReduced() || !isVisible()) {
        m_look = target;
    } else {
        // Starting from the present look avoids a jump: a chip deselected at 0.4 glides from 0.4
        // to 0.
        m_glide->setStartValue(m_look);
        m_glide->setEndValue(target);
        m_glide->start();
    }
    updateGeometry();
    update();
}

void ConversationFilterChip::setAccent(const QColor& accent)
{
    m_accent = accent;
    update();
}

void ConversationFilterChip::setIconName(const QString& name)
{
    m_iconName = name;
    updateGeometry();
    update();
}

void ConversationFilterChip::setBusy(bool busy)
{
    if (busy && !m_spinner)
        m_spinner = new BusySpinner(filterChipIconSize, accent(), this);
    if (!m_spinner)
        return;
    // The same spot where paintEvent puts the icon: 12 px in and, at a height of 30, (30 - 14) / 2
    // = 8 px down.
    m_spinner->move(12, (height() - filterChipIconSize) / 2);
    m_spinner->setVisible(busy);
    update();
}

// isHidden reads the chip's own setting, so a busy chip on a page not on screen still counts as
// busy.
bool ConversationFilterChip::isBusy() const { return m_spinner && !m_spinner->isHidden(); }

QColor ConversationFilterChip::accent() const { return m_accent.isValid() ? m_accent : currentAccent().primary; }

QFont ConversationFilterChip::labelFont() const
{
    QFont font = this->font();
    font.setPixelSize(12);
    // Semibold for both looks, so choosing a chip does not move its neighbours.
    font.setWeight(QFont::DemiBold);
    return font;
}

QSize ConversationFilterChip::sizeHint() const
{
    // An icon takes 14 + 4 px. A label 50 px wide needs 50 + 24 = 74 px, or 92 with an icon.
    const int icon = m_iconName.isEmpty() ? 0 : filterChipIconSize + 4;
    return { QFontMetrics(labelFont()).horizontalAdvance(text()) + icon + 24, filterChipHeight };
}

void ConversationFilterChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px border on whole pixels, which keeps it sharp.
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor color = accent();
    const AppColorsExt& colors = appColors();
    painter.setPen(QPen(blendColor(colors.border, color, m_look), 1));
    QColor fill = withOpacity(color, 0.15 * m_look);
    // The hover and focus tint belongs to the plain look at rest; any share of the accent replaces
    // it.
    if (m_look == 0 && (m_hovered || hasFocus()))
        fill = withOpacity(colors.ink, 0.05);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, 10, 10);
    int x = 12;
    if (!m_iconName.isEmpty()) {
        const QColor iconColor = blendColor(colors.inkMuted, color, m_look);
        if (!isBusy())
            painter.drawPixmap(
                x, (height() - filterChipIconSize) / 2, iconPixmap(m_iconName, iconColor, filterChipIconSize));
        // The icon's room is kept while busy, so the label does not shift.
        x += filterChipIconSize + 4;
    }
    QFont font = labelFont();
    // The lighter weight is only drawn: sizeHint measures the semibold one, so the width stays
    // put.
    if (m_look < 0.5)
        font.setWeight(QFont::Normal);
    painter.setFont(font);
    painter.setPen(blendColor(colors.inkSoft, color, m_look));
    painter.drawText(QRect(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void ConversationFilterChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void ConversationFilterChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_conversation_filter_chip.cpp"
