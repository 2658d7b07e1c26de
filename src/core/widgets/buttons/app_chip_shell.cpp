/*
 * Draws a pill-shaped button with an optional icon on either side of its label, in colours picked
 * by style. leadingSize, labelFont and padding settle the measures from the explicit settings, the
 * button form and the style; sizeHint and paintEvent both go through them, so the room asked for
 * matches what is painted. Painting lays down the background first, then the icons, which narrow
 * the content rectangle, and last the label in what remains.
 */
#include "core/widgets/buttons/app_chip_shell.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/enter_key_click.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace oravela {

AppChipShell::AppChipShell(AppCreateButtonStyle style, QWidget* parent)
    : QAbstractButton(parent)
    , m_style(style)
{
    setObjectName(QStringLiteral("appChipShell"));
    setCursor(Qt::PointingHandCursor);
    // Focus comes by keyboard and not by click, so the focus shade painted below does not linger
    // after a mouse press.
    setFocusPolicy(Qt::TabFocus);
    // Enter as well as Space: the tab chips of the same rows take both.
    new EnterKeyClick(this);
    // The chip may be squeezed below its hint, down to minimumSizeHint, but does not stretch to
    // fill a row.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setFont(labelFont());
}

QColor AppChipShell::settingsSurface() { return blendColor(appColors().surface, appColors().ink, 0.10); }

QColor AppChipShell::settingsBorder() { return blendColor(appColors().border, appColors().ink, 0.22); }

QColor AppChipShell::reportBorder() { return blendColor(appColors().blue50, appColors().blue500, 0.38); }

ChipColors AppChipShell::colors(AppCreateButtonStyle style, bool disabled)
{
    const AppColorsExt& c = appColors();
    const QColor onSecondary = currentAccent().onSecondary;
    switch (style) {
    case AppCreateButtonStyle::primary:
        // The empty third colour is invalid, which paintBackground takes as no border.
        return { disabled ? c.gold200 : c.gold500, disabled ? c.inkMuted : onSecondary, {} };
    case AppCreateButtonStyle::tonal:
        return { c.sage50, disabled ? c.inkMuted : c.sage800, c.border };
    case AppCreateButtonStyle::accent:
        return { disabled ? c.sage100 : c.sage600, disabled ? c.inkMuted : onSecondary, {} };
    case AppCreateButtonStyle::report:
        return { c.blue50, disabled ? c.inkMuted : c.blue700, reportBorder() };
    case AppCreateButtonStyle::settings:
        return { settingsSurface(), disabled ? c.inkMuted : c.inkSoft, settingsBorder() };
    }
    // Reached just for a value that none of the cases lists.
    return {};
}

void AppChipShell::setLeadingIcon(std::optional<AppIconKind> icon, int size)
{
    // An empty optional removes the icon; a size of zero or less leaves the choice to
    // leadingSize().
    m_leading = icon;
    m_leadingSize = size;
    updateGeometry();
    update();
}

void AppChipShell::setLeadingIconColor(const QColor& color)
{
    m_leadingColor = color;
    update();
}

void AppChipShell::setTrailingIcon(std::optional<AppIconKind> icon, int size)
{
    m_trailing = icon;
    m_trailingSize = size;
    updateGeometry();
    update();
}

void AppChipShell::setPadding(const QMargins& padding)
{
    m_padding = padding;
    updateGeometry();
}

void AppChipShell::setGap(int gap)
{
    m_gap = gap;
    updateGeometry();
}

void AppChipShell::setButtonForm(bool buttonForm)
{
    m_buttonForm = buttonForm;
    // After the flag, as labelFont() reads it.
    setFont(labelFont());
    updateGeometry();
    update();
}

int AppChipShell::leadingSize() const
{
    if (m_leadingSize > 0)
        return m_leadingSize;
    if (m_buttonForm)
        return 18;
    return isReport() ? 17 : 14;
}

QFont AppChipShell::labelFont() const
{
    QFont font = QAbstractButton::font();
    // The family comes from the widget's font; size and weight are set here. A report chip is 14
    // bold, any button form 14 demi-bold, other chips 12 demi-bold.
    font.setPixelSize(isReport() || m_buttonForm ? 14 : 12);
    font.setWeight(isReport() && !m_buttonForm ? QFont::Bold : QFont::DemiBold);
    return font;
}

QMargins AppChipShell::padding() const
{
    // Explicit padding wins, then the button form, then the style.
    if (m_padding)
        return *m_padding;
    if (m_buttonForm)
        return { 16, 11, 24, 11 };
    return isReport() ? QMargins(16, 8, 16, 8) : QMargins(12, 6, 12, 6);
}

QSize AppChipShell::sizeHint() const
{
    const QFontMetrics metrics(labelFont());
    int width = 0;
    int height = metrics.height();
    if (m_leading) {
        width += leadingSize();
        height = std::max(height, leadingSize());
    }
    if (!text().isEmpty())
        // Rounded up from the fractional advance: the rounded integer one can fall short of what the
        // painter needs, and the label would be elided with no room missing.
        width += (m_leading ? m_gap : 0) + int(std::ceil(QFontMetricsF(labelFont()).horizontalAdvance(text())));
    if (m_trailing) {
        // The 4 is the gap before the trailing icon, taken off again in paintEvent. A label 40
        // wide with a 16 pixel trailing icon needs 40 + 4 + 16 = 60, and 84 with side padding of
        // 12.
        width += 4 + m_trailingSize;
        height = std::max(height, m_trailingSize);
    }
    const QMargins pad = padding();
    return { width + pad.left() + pad.right(), height + pad.top() + pad.bottom() };
}

QSize AppChipShell::minimumSizeHint() const
{
    const QSize hint = sizeHint();
    // Leaves 48 pixels for the content, so a long label is cut rather than forcing the row wider.
    // With side padding of 12, a hint of 200 may shrink to 72, while a hint of 50 stays 50.
    return { std::min(hint.width(), padding().left() + padding().right() + 48), hint.height() };
}

void AppChipShell::paintBackground(QPainter& painter, const QRectF& pill, const ChipColors& colors) const
{
    const AppColorsExt& c = appColors();
    QBrush brush(colors.background);
    // The gradient is for enabled chips of these two styles; disabled ones and the button form
    // stay flat.
    if (isEnabled() && !m_buttonForm && (isReport() || m_style == AppCreateButtonStyle::settings)) {
        QLinearGradient gradient(pill.topLeft(), pill.bottomLeft());
        if (isReport()) {
            gradient.setColorAt(0, blendColor(c.blue50, c.surface, 0.60));
            gradient.setColorAt(0.5, c.blue50);
            gradient.setColorAt(1, blendColor(c.blue50, c.blue500, 0.28));
        } else {
            gradient.setColorAt(0, blendColor(settingsSurface(), c.surface, 0.70));
            gradient.setColorAt(0.5, settingsSurface());
            gradient.setColorAt(1, blendColor(c.surface, c.ink, 0.20));
        }
        brush = QBrush(gradient);
    }
    // The tonal style has a border as a chip but loses it in button form.
    const bool bordered = colors.border.isValid() && !(m_buttonForm && m_style == AppCreateButtonStyle::tonal);
    painter.setPen(bordered ? QPen(colors.border, 1) : Qt::NoPen);
    painter.setBrush(brush);
    const double radius = pill.height() / 2;
    painter.drawRoundedRect(pill, radius, radius);
    // A second pill in the label's colour shades the first: 6 % when hovered or focused, 12 % when
    // pressed.
    if (isEnabled() && (m_hovered || isDown() || hasFocus())) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(withOpacity(colors.foreground, isDown() ? 0.12 : 0.06));
        painter.drawRoundedRect(pill, radius, radius);
    }
}

void AppChipShell::paintEvent(QPaintEvent*)
{
    // The class name is needed here, as the new variable hides the function of the same name.
    ChipColors colors = AppChipShell::colors(m_style, !isEnabled());
    // The full-size accent button reads white in either theme; only the chip follows the on-secondary colour.
    if (m_buttonForm && m_style == AppCreateButtonStyle::accent && isEnabled())
        colors.foreground = QColor(Qt::white);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    paintBackground(painter, pill, colors);

    const QMargins pad = padding();
    QRect content = rect().marginsRemoved(pad);
    // The leading icon's own colour applies while the chip is enabled; disabled, it turns muted
    // with the label.
    if (m_leading) {
        const int size = leadingSize();
        painter.drawPixmap(QRect(content.left(), (height() - size) / 2, size, size),
            appIconPixmap(
                *m_leading, m_leadingColor.isValid() && isEnabled() ? m_leadingColor : colors.foreground, size));
        content.setLeft(content.left() + size + (text().isEmpty() ? 0 : m_gap));
    }
    if (m_trailing) {
        // QRect::right() is the last pixel inside, hence the + 1. For content from 12 to 71 and a
        // 16 pixel icon, the icon starts at 56.
        painter.drawPixmap(QRect(content.right() + 1 - m_trailingSize, (height() - m_trailingSize) / 2, m_trailingSize,
                               m_trailingSize),
            appIconPixmap(*m_trailing, colors.foreground, m_trailingSize));
        // In the same example the label now ends at pixel 51, four pixels short of the icon.
        content.setRight(content.right() - m_trailingSize - 4);
    }
    // The label is cut with an ellipsis when the layout gave less than the hint.
    if (!text().isEmpty()) {
        painter.setFont(labelFont());
        painter.setPen(colors.foreground);
        painter.drawText(content, Qt::AlignVCenter | Qt::AlignLeft,
            painter.fontMetrics().elidedText(text(), Qt::ElideRight, content.width()));
    }
}

void AppChipShell::enterEvent(QEnterEvent* event)
{
    m_hovered = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AppChipShell::leaveEvent(QEvent* event)
{
    m_hovered = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AppChipShell::changeEvent(QEvent* event)
{
    QAbstractButton::changeEvent(event);
    // The label font is derived from the widget's own, so a new family or style can change the
    // width the chip needs.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        updateGeometry();
}

} // namespace oravela

#include "moc_app_chip_shell.cpp"
