/*
 * Paints an appointment's status as a rounded pill and, when changeable, lets the user pick
 * another. The free functions hold the measuring, colouring and painting, so painted rows can use
 * them without a widget; the chip feeds them its status text, colour and arrow flag. A click or
 * key opens the status menu, whose choice is passed on through statusChanged. The chip's own
 * status stays as constructed.
 */
#include "features/appointment_detail/widgets/agenda_status_chip.h"

#include "core/theme/app_colors.h"
#include "core/theme/hex_color.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "domain/appointments/appointment_status.h"
#include "features/appointment_detail/widgets/agenda_status_menu.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace oravela {

namespace {

constexpr int statusChipArrowSize = 16;

// Above the usual 4.5:1: a painted row lays its own tint under the pill as well.
constexpr double agendaPillTextContrast = 7.0;

QFont statusChipFont(const QFont& font)
{
    QFont chip = scaledFont(font, 0.85);
    chip.setWeight(QFont::DemiBold);
    return chip;
}

// Contrast ratio as WCAG defines it, the same in either order of arguments: black on white gives
// 1.05 / 0.05 = 21, equal colours give 1.
double statusChipContrast(const QColor& a, const QColor& b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

QColor agendaStatusPillText(const QColor& color, const QColor& surface)
{
    // On a light surface the status colour is used as it is, without a contrast test.
    if (relativeLuminance(surface) > 0.5)
        return color;
    // The pill's own tint lies under the text.
    const QColor under = QColor::fromRgbF(surface.redF() * 0.88 + color.redF() * 0.12,
        surface.greenF() * 0.88 + color.greenF() * 0.12, surface.blueF() * 0.88 + color.blueF() * 0.12);
    QColor text = color.toHsl();
    // Raises the lightness in steps of 0.05 and keeps hue and saturation, so the status stays
    // recognisable. A grey reports hue -1, taken as 0; with no saturation the hue has no effect.
    while (statusChipContrast(text, under) < agendaPillTextContrast && text.lightnessF() < 0.95)
        text = QColor::fromHslF(
            std::max(0.0f, text.hslHueF()), text.hslSaturationF(), std::min(0.95, text.lightnessF() + 0.05));
    return text.toRgb();
}

// A 60 px label needs 74 px, or 94 with the arrow. Painting insets the text by 6 px a side, so 2
// px are left over and rounding does not elide a label that fits.
int agendaStatusPillWidth(const QFont& font, const QString& label, bool arrow)
{
    const int arrowRoom = arrow ? statusChipArrowSize + 4 : 0;
    return QFontMetrics(statusChipFont(font)).horizontalAdvance(label) + 14 + arrowRoom;
}

void paintAgendaStatusPill(QPainter& painter, const QRectF& rect, const QString& label, QColor color, bool arrow)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = color;
    // Must match the 0.12 and 0.88 mix in agendaStatusPillText(), which works out the contrast
    // against this tint.
    fill.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(rect, rect.height() / 2, rect.height() / 2);
    painter.setFont(statusChipFont(painter.font()));
    color = agendaStatusPillText(color, appColors().surface);
    painter.setPen(color);
    // The arrow's side gives up 20 px: 16 for the picture and 4 for the margin at the edge.
    QRectF textRect = rect.adjusted(6, 0, arrow ? -statusChipArrowSize - 4 : -6, 0);
    painter.drawText(
        textRect, Qt::AlignCenter, painter.fontMetrics().elidedText(label, Qt::ElideRight, int(textRect.width())));
    if (arrow) {
        const QPointF at(rect.right() - statusChipArrowSize - 4, rect.center().y() - statusChipArrowSize / 2.0);
        painter.drawPixmap(at, iconPixmap(u"keyboard_arrow_down", color, statusChipArrowSize));
    }
    painter.restore();
}

AgendaStatusChip::AgendaStatusChip(const std::optional<QString>& status, QWidget* parent)
    : QWidget(parent)
    , m_status(status)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void AgendaStatusChip::setCompact(bool compact)
{
    m_compact = compact;
    // sizeHint() depends on the text and the arrow, and the size policy is Fixed, so the layout
    // has to be told to ask again.
    updateGeometry();
    update();
}

void AgendaStatusChip::setShowArrow(bool showArrow)
{
    m_showArrow = showArrow;
    updateGeometry();
    update();
}

void AgendaStatusChip::setChangeable(bool changeable)
{
    m_changeable = changeable;
    setCursor(changeable ? Qt::PointingHandCursor : Qt::ArrowCursor);
    setFocusPolicy(changeable ? Qt::StrongFocus : Qt::NoFocus);
    setToolTip(changeable ? QStringLiteral("Trocar status") : QString());
    updateGeometry();
    update();
}

QString AgendaStatusChip::text() const
{
    return m_compact ? agendaStatusShortLabel(m_status) : agendaStatusLabel(m_status);
}

bool AgendaStatusChip::showsArrow() const { return m_changeable && m_showArrow && !m_compact; }

QSize AgendaStatusChip::sizeHint() const
{
    const QFontMetrics metrics(statusChipFont(font()));
    return { agendaStatusPillWidth(font(), text(), showsArrow()), metrics.height() + 8 };
}

void AgendaStatusChip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QColor color = QColor::fromRgba(agendaStatusColor(m_status));
    paintAgendaStatusPill(painter, rect(), text(), color, showsArrow());
    if (hasFocus())
        paintFocusRing(painter, *this, QRectF(rect()), height() / 2.0, color);
}

void AgendaStatusChip::mouseReleaseEvent(QMouseEvent* event)
{
    // The release must fall inside the chip, so dragging off it before letting go cancels the
    // click.
    if (!m_changeable || event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    openMenu();
}

void AgendaStatusChip::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (m_changeable && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        openMenu();
        return;
    }
    // Keys not used here go to the base class, which leaves them to the parent widgets.
    QWidget::keyPressEvent(event);
}

void AgendaStatusChip::openMenu()
{
    auto* menu = AgendaStatusMenu::openBelow(this, rect(), m_status);
    connect(menu, &AgendaStatusMenu::statusSelected, this, &AgendaStatusChip::statusChanged);
}

} // namespace oravela

#include "moc_agenda_status_chip.cpp"
