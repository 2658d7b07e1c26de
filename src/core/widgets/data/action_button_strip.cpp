/*
 * Places, paints and hit-tests a record's action buttons inside a rectangle the caller supplies.
 * No positions are stored: painting, clicks, tooltips and lookups by key each call layout()
 * afresh, so they agree only when given the same area and record. layout() relies on width() and
 * height(), which count just the actions shown for that record. Fonts and colours are looked up
 * when needed rather than kept in the strip.
 */
#include "core/widgets/data/action_button_strip.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace oravela {

namespace {

QFont labelFont() { return pixelFont(QGuiApplication::font(), 14, QFont::DemiBold); }

// The gap is added only once something precedes the button, so two icon buttons take 32 + 4 + 32 =
// 68 and a record showing none takes 0.
template <typename Shown> int stripWidth(const QList<RecordAction>& actions, Shown shown)
{
    int width = 0;
    for (const RecordAction& action : actions) {
        if (shown(action))
            width += (width == 0 ? 0 : ActionButtonStrip::gap) + ActionButtonStrip::buttonWidth(action);
    }
    return width;
}

template <typename Shown> int stackWidth(const QList<RecordAction>& actions, Shown shown)
{
    int width = 0;
    for (const RecordAction& action : actions) {
        if (shown(action))
            width = std::max(width, ActionButtonStrip::buttonWidth(action));
    }
    return width;
}

// A filled action without a label is drawn as a plain icon button.
bool isFilled(const RecordAction& action) { return action.filled && !action.label.isEmpty(); }

QColor inkOf(const RecordAction& action, bool enabled)
{
    const AppColorsExt& colors = appColors();
    // As the kit's filled buttons: the secondary colour with its own ink.
    if (isFilled(action))
        return enabled ? currentAccent().onSecondary : withOpacity(currentAccent().onSecondary, 0.7);
    // Danger wins over an action's own colour, which in turn wins over the defaults for icon and
    // labelled buttons.
    QColor ink = action.danger ? colors.danger : action.label.isEmpty() ? colors.inkSoft : currentAccent().primary;
    if (action.color.isValid() && !action.danger)
        ink = action.color;
    // This sets the alpha outright instead of scaling it, so a translucent custom colour also ends
    // at 0.35.
    if (!enabled)
        ink.setAlphaF(0.35f);
    return ink;
}

} // namespace

ActionButtonStrip::ActionButtonStrip(QList<RecordAction> actions, bool stacked)
    : m_actions(std::move(actions))
    , m_stacked(stacked)
{
}

int ActionButtonStrip::buttonWidth(const RecordAction& action)
{
    if (action.label.isEmpty())
        return buttonSize;
    // Measured in the font paint() draws with; the two must stay the same or labels no longer fit
    // their buttons. A label 40 wide gives 16 + 18 + 6 + 40 = 80.
    return 2 * labelPadding + iconSize + labelGap + QFontMetrics(labelFont()).horizontalAdvance(action.label);
}

int ActionButtonStrip::fullWidth() const
{
    if (m_stacked)
        return stackWidth(m_actions, [](const RecordAction&) { return true; });
    return stripWidth(m_actions, [](const RecordAction&) { return true; });
}

int ActionButtonStrip::width(const QJsonObject& record) const
{
    const auto shown = [&record](const RecordAction& action) { return action.isShownFor(record); };
    return m_stacked ? stackWidth(m_actions, shown) : stripWidth(m_actions, shown);
}

int ActionButtonStrip::height(const QJsonObject& record) const
{
    if (!m_stacked)
        return buttonSize;
    const auto shown = std::count_if(m_actions.cbegin(), m_actions.cend(),
        [&record](const RecordAction& action) { return action.isShownFor(record); });
    // Three stacked buttons take 3 * 32 + 2 * 4 = 104. Zero needs its own case, since the formula
    // would give -4.
    return shown == 0 ? 0 : int(shown) * buttonSize + int(shown - 1) * gap;
}

QList<ActionButtonStrip::Hit> ActionButtonStrip::layout(const QRect& area, const QJsonObject& record) const
{
    QList<Hit> placed;
    // QRect::right() is the last pixel inside, hence the + 1: in an area from 0, 200 wide, a strip
    // of 68 starts at 132 and ends on pixel 199. A strip wider than its area spills out on the
    // left.
    int left = area.right() + 1 - width(record);
    int top = area.top() + (area.height() - height(record)) / 2;
    for (const RecordAction& action : m_actions) {
        if (!action.isShownFor(record))
            continue;
        const int width = buttonWidth(action);
        // The hit points into m_actions, so it must not outlive that list.
        placed.append({ &action, QRect(left, top, width, buttonSize) });
        if (m_stacked)
            top += buttonSize + gap;
        else
            left += width + gap;
    }
    return placed;
}

std::optional<ActionButtonStrip::Hit> ActionButtonStrip::hitAt(
    const QRect& area, const QJsonObject& record, QPoint position) const
{
    for (const Hit& button : layout(area, record)) {
        // A disabled button gives no hit, just like the gaps between buttons.
        if (button.rect.contains(position) && button.action->isEnabledFor(record))
            return button;
    }
    return std::nullopt;
}

std::optional<QRect> ActionButtonStrip::rectOf(const QRect& area, const QJsonObject& record, const QString& key) const
{
    // Unlike hitAt(), this also finds disabled buttons; if a key occurs twice, the first one shown
    // wins.
    for (const Hit& button : layout(area, record)) {
        if (button.action->key == key)
            return button.rect;
    }
    return std::nullopt;
}

bool ActionButtonStrip::showToolTip(
    const QHelpEvent& event, QWidget* viewport, const QRect& area, const QJsonObject& record) const
{
    // Held in a local because the iterator found below points into it and is used until the end.
    const QList<Hit> buttons = layout(area, record);
    const auto button = std::find_if(
        buttons.cbegin(), buttons.cend(), [&event](const Hit& hit) { return hit.rect.contains(event.pos()); });
    // A disabled button shows its own text for the record; a position outside the buttons gives an
    // empty tip, which hides the one on screen.
    const QString tip = button == buttons.cend() ? QString()
        : button->action->isEnabledFor(record)   ? button->action->tooltip
                                                 : button->action->disabledTooltipOf(record);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    // The tip goes away once the mouse leaves the button.
    QToolTip::showText(event.globalPos(), tip, viewport, button->rect);
    return true;
}

void ActionButtonStrip::paint(
    QPainter& painter, const QRect& area, const QJsonObject& record, std::optional<QPoint> hover) const
{
    // Pen, brush, font and render hint change below; the matching restore() hands the painter back
    // as the caller had it.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (const Hit& button : layout(area, record)) {
        const bool enabled = button.action->isEnabledFor(record);
        const QColor ink = inkOf(*button.action, enabled);
        const bool labelled = !button.action->label.isEmpty();
        if (isFilled(*button.action)) {
            QColor fill = currentAccent().secondary;
            // Disabled is tested before hover, so a disabled filled button does not react to the
            // mouse.
            if (!enabled)
                fill.setAlphaF(0.35f);
            else if (hover && button.rect.contains(*hover))
                fill = fill.darker(110);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(button.rect, 8, 8);
        } else if (enabled && hover && button.rect.contains(*hover)) {
            // Unfilled buttons get a background only while hovered and enabled: their own ink at
            // 12 percent, round for an icon and rounded for a label.
            QColor tint = ink;
            tint.setAlphaF(0.12f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            if (labelled)
                painter.drawRoundedRect(button.rect, 8, 8);
            else
                painter.drawEllipse(button.rect);
        }
        // (32 - 18) / 2 = 7 centres the icon; a labelled button uses this only vertically and
        // starts its icon at labelPadding.
        constexpr int inset = (buttonSize - iconSize) / 2;
        const int iconLeft = labelled ? button.rect.left() + labelPadding : button.rect.left() + inset;
        const QRect icon(iconLeft, button.rect.top() + inset, iconSize, iconSize);
        painter.drawPixmap(icon, iconPixmap(button.action->icon, ink, iconSize, painter.device()->devicePixelRatioF()));
        if (labelled) {
            painter.setFont(labelFont());
            painter.setPen(ink);
            // Takes off the same parts buttonWidth() added: a button 80 wide loses 32 on the left
            // and 8 on the right, leaving the 40 its label measured.
            const QRect text = button.rect.adjusted(labelPadding + iconSize + labelGap, 0, -labelPadding, 0);
            painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft, button.action->label);
        }
    }
    painter.restore();
}

} // namespace oravela
