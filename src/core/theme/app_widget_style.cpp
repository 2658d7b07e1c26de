/*
 * Paints text input boxes, check boxes and radio buttons in the theme's colours and leaves every
 * other primitive to Fusion. drawPrimitive gathers the enabled and focus state from the style
 * option and the widget, and the error and pill marks from widget properties; inputOutline turns
 * that state into a border, which paintInputBox strokes. The style keeps no colours of its own:
 * they are looked up at each paint, so a repaint after a theme change is enough. Polishing a
 * widget also passes it to the label and line edit helpers.
 */
#include "core/theme/app_widget_style.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/line_edit_start.h"
#include "core/theme/plain_text_labels.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

namespace oravela {

namespace {

// Subclasses such as QTextBrowser match too; a null widget gives false.
bool isTextArea(const QWidget* widget)
{
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

// A property that was never set reads as false, and a primitive may be drawn without a widget.
bool hasError(const QWidget* widget) { return widget && widget->property("error").toBool(); }

// A check box in the theme's colours: an empty box stays visible on the surface, a ticked one is filled.
void paintCheckIndicator(QPainter* painter, const QStyleOption* option, bool focused)
{
    const AppColorsExt& colors = appColors();
    // The accent palette has to match the colour set in force, so it is chosen by comparing that
    // set with the dark one.
    const AccentPalette& accent = colors == AppColorsExt::dark() ? AccentPalette::dark() : AccentPalette::light();
    const bool enabled = option->state.testFlag(QStyle::State_Enabled);
    const bool on = option->state.testFlag(QStyle::State_On);
    const bool partly = option->state.testFlag(QStyle::State_NoChange);
    // The box stays square and centred in whatever rectangle it gets: 20 by 16 gives a 16 px box,
    // 2 px in from the left.
    const int side = std::min(option->rect.width(), option->rect.height());
    QRectF box(0, 0, side, side);
    box.moveCenter(QRectF(option->rect).center());
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Focus wins over the ticked colour for the edge; the fill still shows the tick state.
    QColor edge = focused ? accent.focus : (on || partly ? accent.primary : colors.inkMuted);
    QColor fill = on || partly ? accent.primary : colors.surface;
    if (!enabled) {
        edge.setAlphaF(0.45f);
        // Only an accent fill fades when disabled; an empty box keeps its opaque surface fill.
        fill.setAlphaF(on || partly ? 0.45f : 1.0f);
    }
    painter->setPen(QPen(edge, 1.5));
    painter->setBrush(fill);
    painter->drawRoundedRect(box.adjusted(0.75, 0.75, -0.75, -0.75), 3, 3);
    // The mark scales with the box: at 16 px the stroke is 2 px wide and the tick runs from (4,
    // 8.3) through (6.9, 11.2) to (12.2, 5.1).
    painter->setPen(QPen(accent.onPrimary, side / 8.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (on) {
        const QPointF mark[] = { { box.left() + side * 0.25, box.top() + side * 0.52 },
            { box.left() + side * 0.43, box.top() + side * 0.70 },
            { box.left() + side * 0.76, box.top() + side * 0.32 } };
        painter->drawPolyline(mark, 3);
    } else if (partly) {
        painter->drawLine(
            QPointF(box.left() + side * 0.28, box.center().y()), QPointF(box.right() - side * 0.28, box.center().y()));
    }
    painter->restore();
}

// A radio button's ring, filled with a dot when chosen: the base style's ring was lost against the surface.
void paintRadioIndicator(QPainter* painter, const QStyleOption* option, bool focused)
{
    const AppColorsExt& colors = appColors();
    const AccentPalette& accent = colors == AppColorsExt::dark() ? AccentPalette::dark() : AccentPalette::light();
    const bool enabled = option->state.testFlag(QStyle::State_Enabled);
    const bool on = option->state.testFlag(QStyle::State_On);
    const qreal side = std::min(option->rect.width(), option->rect.height());
    QRectF ring(0, 0, side, side);
    ring.moveCenter(QRectF(option->rect).center());
    QColor edge = focused ? accent.focus : (on ? accent.primary : colors.inkMuted);
    QColor dot = accent.primary;
    if (!enabled) {
        edge.setAlphaF(0.45f);
        dot.setAlphaF(0.45f);
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(edge, 1.5));
    painter->setBrush(colors.surface);
    painter->drawEllipse(ring.adjusted(0.75, 0.75, -0.75, -0.75));
    if (on) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(dot);
        // At 16 px the inset is about 4.5 px on each side, which leaves a dot about 7 px across.
        const qreal inset = side * 0.28;
        painter->drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}

} // namespace

// The order of the tests sets the precedence: disabled hides an error, and an error keeps its
// colour under focus, where only the width grows from 1.5 to 2.
InputOutline inputOutline(bool enabled, bool focused, bool error)
{
    const AppColorsExt& colors = appColors();
    if (!enabled) {
        QColor faded = colors.border;
        faded.setAlphaF(0.55f);
        return { faded, 1.5 };
    }
    if (error)
        return { colors.danger, focused ? 2.0 : 1.5 };
    if (focused) {
        const AccentPalette& accent = colors == AppColorsExt::dark() ? AccentPalette::dark() : AccentPalette::light();
        return { accent.focus, 2.0 };
    }
    return { colors.border, 1.5 };
}

namespace {

// A field marked "pill" has fully round ends; the others the program's 8 px corners.
qreal inputRadius(const QWidget* widget, const QRectF& rect)
{
    // Half the height makes the ends semicircles: a pill 36 px high gets a radius of 18.
    return widget && widget->property("pill").toBool() ? rect.height() / 2 : 8;
}

} // namespace

void paintInputBox(QPainter* painter, const QRectF& rect, const InputOutline& outline, const QColor& fill, qreal radius)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline.color, outline.width));
    painter->setBrush(fill);
    // A pen is centred on its path, so moving the path in by half the width keeps the whole stroke
    // inside the rectangle: 0.75 px for a 1.5 px border.
    const qreal inset = outline.width / 2;
    painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius, radius);
    painter->restore();
}

AppWidgetStyle::AppWidgetStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

// This can run more than once for the same widget, so whatever is added here must bear repetition,
// as keepPrefilledTextAtStart does by marking the edits it already watches.
void AppWidgetStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    keepLabelPlain(widget);
    keepPrefilledTextAtStart(widget);
}

void AppWidgetStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool enabled = option->state.testFlag(State_Enabled);
    // Either source is enough, so the focused border also shows when the option lacks the focus
    // flag.
    const bool focused = option->state.testFlag(State_HasFocus) || (widget && widget->hasFocus());
    switch (element) {
    case PE_PanelLineEdit:
        // A line edit without a frame lies inside another control (spin box, combo box), which draws the box.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0) {
            paintInputBox(painter, option->rect, inputOutline(enabled, focused, hasError(widget)),
                option->palette.color(QPalette::Base), inputRadius(widget, option->rect));
            return;
        }
        break;
    case PE_FrameLineEdit:
        // Just the border is asked for here; a transparent fill keeps what is already painted
        // underneath.
        paintInputBox(painter, option->rect, inputOutline(enabled, focused, hasError(widget)), Qt::transparent,
            inputRadius(widget, option->rect));
        return;
    case PE_Frame:
        // Many other widgets draw PE_Frame as well; those keep the base style's frame.
        if (isTextArea(widget)) {
            paintInputBox(painter, option->rect, inputOutline(enabled, focused, hasError(widget)),
                option->palette.color(QPalette::Base), inputRadius(widget, option->rect));
            return;
        }
        break;
    case PE_IndicatorCheckBox:
        // In an item view the widget is the view itself, so its focus would otherwise ring the
        // check box of every row.
        paintCheckIndicator(painter, option, focused && widget && !qobject_cast<const QAbstractItemView*>(widget));
        return;
    case PE_IndicatorRadioButton:
        paintRadioIndicator(painter, option, focused && widget && !qobject_cast<const QAbstractItemView*>(widget));
        return;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace oravela

#include "moc_app_widget_style.cpp"
