#include "core/widgets/navigation/app_tab_chip.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/data/badge_pill.h"
#include "core/widgets/data/one_line_text.h"
#include "core/widgets/foundation/focus_ring.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/outlined_rounded_rect.h"

#include <QPainter>
#include <QTextLayout>

namespace oravela {

namespace {
constexpr int kChipHeight = 32;
constexpr int kIcon = 18;
} // namespace

AppTabChip::AppTabChip(const QString& label, bool selected, std::optional<AppIconKind> icon, QWidget* parent)
    : QAbstractButton(parent)
    , m_selected(selected)
    , m_icon(icon)
{
    setObjectName(QStringLiteral("appTabChip"));
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFocusPolicy(Qt::TabFocus);
    new EnterKeyClick(this);
    QFont chipFont = font();
    chipFont.setPixelSize(13);
    chipFont.setWeight(QFont::DemiBold);
    setFont(chipFont);
}

AppTabChip::~AppTabChip() = default;

void AppTabChip::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void AppTabChip::setIconName(const QString& name)
{
    m_iconName = name;
    updateGeometry();
    update();
}

void AppTabChip::setCount(std::optional<int> count)
{
    if (count == m_count)
        return;
    const bool resized = !m_count || !count || countText().size() != QString::number(*count).size();
    m_count = count;
    if (resized)
        updateGeometry();
    update();
}

QString AppTabChip::countText() const { return m_count ? QString::number(*m_count) : QString(); }

QSize AppTabChip::countSize() const { return m_count ? badgePill::size(font(), countText()) : QSize(); }

QSize AppTabChip::sizeHint() const
{
    const int leading = m_icon || !m_iconName.isEmpty() ? kIcon + 6 : 0;
    const int count = m_count ? 6 + countSize().width() : 0;
    return { 12 + leading + fontMetrics().horizontalAdvance(text()) + count + 12, kChipHeight };
}

void AppTabChip::paintEvent(QPaintEvent*)
{
    const AppColorsExt& colors = appColors();
    const AccentPalette& accent = currentAccent();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fill = m_selected ? accent.secondaryContainer : colors.surface;
    if (m_hovered || isDown())
        fill = blendColor(fill, colors.ink, isDown() ? 0.08 : 0.04);
    // A row of chips repaints them all at every frame of a page's change: two fills rather than a stroke, and
    // the label shaped once.
    paintOutlinedRoundedRect(painter, shape, 8, QPen(m_selected ? colors.gold200 : colors.border, 1), fill);
    paintFocusRing(painter, *this, QRectF(rect()), 8, accent.focus);
    const QColor foreground = m_selected ? accent.onSecondaryContainer : colors.inkSoft;
    int x = 12;
    if (m_icon) {
        painter.drawPixmap(QRect(x, (height() - kIcon) / 2, kIcon, kIcon), appIconPixmap(*m_icon, foreground, kIcon));
        x += kIcon + 6;
    } else if (!m_iconName.isEmpty()) {
        painter.drawPixmap(QRect(x, (height() - kIcon) / 2, kIcon, kIcon), iconPixmap(m_iconName, foreground, kIcon));
        x += kIcon + 6;
    }
    painter.setPen(foreground);
    int right = width() - 12;
    if (m_count) {
        const QSize size = countSize();
        const QRect badge(QPoint(right - size.width(), (height() - size.height()) / 2), size);
        badgePill::paint(
            painter, badge, countText(), badgeColors(m_selected ? BadgeTone::gold : BadgeTone::neutral), font());
        right = badge.left() - 6;
        painter.setPen(foreground);
    }
    const QRect area(x, 0, right - x, height());
    if (const QTextLayout* label = laidOutLabel())
        drawLaidOutLine(painter, area, Qt::AlignCenter, *label, label->lineAt(0));
    else
        painter.drawText(area, Qt::AlignCenter, text());
}

const QTextLayout* AppTabChip::laidOutLabel()
{
    if (needsFullTextLayout(text()))
        return nullptr;
    if (!m_label || m_laidText != text() || m_laidFont != font()) {
        m_laidText = text();
        m_laidFont = font();
        m_label = std::make_unique<QTextLayout>(m_laidText, m_laidFont, this);
        layOutOneLine(*m_label);
    }
    return m_label.get();
}

void AppTabChip::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppTabChip::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

} // namespace oravela

#include "moc_app_tab_chip.cpp"
