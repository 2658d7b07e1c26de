#pragma once

#include <QColor>
#include <QString>

class QFont;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QPainter;
class QRect;
class QSize;
class QVBoxLayout;
class QWidget;

namespace oravela {

class AppSurfaceCard;

// The small pieces every dashboard card is made of.
AppSurfaceCard* makeDashboardCard(QWidget* parent);
// A dashboard card filling `owner`, and the column its content is built in (`spacing` apart, the parent of its
// widgets `content`); the caller ends with finishDashboardCard once it is built.
struct DashboardCardFrame
{
    AppSurfaceCard* card = nullptr;
    QWidget* content = nullptr;
    QVBoxLayout* column = nullptr;
};
DashboardCardFrame fillWithDashboardCard(QWidget* owner, int spacing = 12);
// The same for a card class that is the card itself: one widget fewer to style, show and lay out.
DashboardCardFrame fillDashboardCard(AppSurfaceCard* card, int spacing = 12);
void finishDashboardCard(const DashboardCardFrame& frame);
// Puts `rows` at the end of the frame's column: in a scroll area taking the rest of a card that fills its
// cell's height, else as they are.
void addDashboardRows(const DashboardCardFrame& frame, QWidget* rows, bool fillHeight);
// A wrapped plain text that remembers its measures (the kit's MeasuredWrapLabel): the grid's nested layouts ask each
// card's texts for their sizes at many widths while the page opens.
QLabel* dashboardText(const QString& text, QWidget* parent);
QLabel* dashboardTitle(const QString& text, QWidget* parent);
QLabel* dashboardMuted(const QString& text, QWidget* parent);
// A one-line rounded count as a label styled by the sheet "color; background; border-radius: 9px; padding: 1px
// 8px; font-weight: 600" drew it, painted by a widget that holds it: its size for a widget font of `font`, and its
// drawing in `rect` (as tall as the pill's row, like the label that filled its row's height).
QSize dashboardPillSize(const QFont& font, const QString& text);
void paintDashboardPill(QPainter& painter, const QRect& rect, const QFont& font, const QString& text,
    const QColor& textColor, const QColor& fill);
QLabel* dashboardIcon(const QString& iconName, const QColor& color, int size, QWidget* parent);
// A card's small bold heading with its icon, as a new row (`row`) the caller places.
QLabel* dashboardKicker(const QString& iconName, const QString& text, QWidget* parent, QHBoxLayout*& row);
// A text button drawn as an underlined link.
QPushButton* dashboardLinkButton(const QString& text, QWidget* parent);

} // namespace oravela
