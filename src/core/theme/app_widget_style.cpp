#include "core/theme/app_widget_style.h"

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTextEdit>

namespace oravela {

namespace {

bool isTextArea(const QWidget* widget)
{
    return qobject_cast<const QTextEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget);
}

bool hasError(const QWidget* widget) { return widget && widget->property("error").toBool(); }

} // namespace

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

void paintInputBox(QPainter* painter, const QRectF& rect, const InputOutline& outline, const QColor& fill)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(outline.color, outline.width));
    painter->setBrush(fill);
    const qreal inset = outline.width / 2;
    painter->drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), 8, 8);
    painter->restore();
}

AppWidgetStyle::AppWidgetStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
}

void AppWidgetStyle::polish(QWidget* widget)
{
    QProxyStyle::polish(widget);
    keepLabelPlain(widget);
}

void AppWidgetStyle::drawPrimitive(
    PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const bool enabled = option->state.testFlag(State_Enabled);
    const bool focused = option->state.testFlag(State_HasFocus) || (widget && widget->hasFocus());
    switch (element) {
    case PE_PanelLineEdit:
        // A line edit without a frame lies inside another control (spin box, combo box), which draws the box.
        if (const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option); frame && frame->lineWidth > 0) {
            paintInputBox(painter, option->rect, inputOutline(enabled, focused, hasError(widget)),
                option->palette.color(QPalette::Base));
            return;
        }
        break;
    case PE_FrameLineEdit:
        paintInputBox(painter, option->rect, inputOutline(enabled, focused, hasError(widget)), Qt::transparent);
        return;
    case PE_Frame:
        if (isTextArea(widget)) {
            paintInputBox(painter, option->rect, inputOutline(enabled, focused, hasError(widget)),
                option->palette.color(QPalette::Base));
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

} // namespace oravela

#include "moc_app_widget_style.cpp"
