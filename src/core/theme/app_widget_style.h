#pragma once

#include <QColor>
#include <QProxyStyle>

namespace oravela {

// The border of a text input in a state of the theme.
struct InputOutline
{
    QColor color;
    qreal width = 1.5;
};

// Normal and error borders are 1.5 px, focused ones 2 px; a disabled input's border is faded to 55 %.
InputOutline inputOutline(bool enabled, bool focused, bool error);

// Draws an input's border inside `rect` with the theme's 8 px corners (or `radius`), filled with `fill`.
void paintInputBox(
    QPainter* painter, const QRectF& rect, const InputOutline& outline, const QColor& fill, qreal radius = 8);

// Fusion, with the theme's text inputs: line edits and multi-line text fields get their fill and border
// here, since a style sheet can only draw whole-pixel borders. The style sheet still gives them their
// paddings, heights and text colours. Every label it polishes shows plain text unless it asked for the
// program's own markup (plain_text_labels.h), and every line edit the start of a text the program put in it
// (line_edit_start.h).
class AppWidgetStyle : public QProxyStyle
{
    Q_OBJECT

public:
    AppWidgetStyle();

    using QProxyStyle::polish;
    void polish(QWidget* widget) override;

    void drawPrimitive(
        PrimitiveElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
};

} // namespace oravela
