/*
 * Makes the pieces dashboard cards are built from: the padded surface with its column, text
 * labels, icon rows, a link button and a painted pill. A card takes a frame from fillDashboardCard
 * or fillWithDashboardCard, adds its widgets to the frame's column and ends with
 * finishDashboardCard, which hands over the content widget when a separate one was made. Title,
 * muted text and kicker start from dashboardText and differ in font or colour. The pill's
 * measuring and painting share one font helper and the same paddings, so room reserved with
 * dashboardPillSize fits what paintDashboardPill draws.
 */
#include "features/dashboard/widgets/dashboard_card_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/foundation/own_text_color.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace oravela {

AppSurfaceCard* makeDashboardCard(QWidget* parent)
{
    auto* card = new AppSurfaceCard(parent);
    card->setPadding({ 16, 16, 16, 16 });
    return card;
}

DashboardCardFrame fillWithDashboardCard(QWidget* owner, int spacing)
{
    // The owner must have no layout yet: a QWidget keeps its first one. Without margins the card
    // reaches the owner's edges.
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* card = new AppSurfaceCard(owner);
    outer->addWidget(card);
    return fillDashboardCard(card, spacing);
}

DashboardCardFrame fillDashboardCard(AppSurfaceCard* card, int spacing)
{
    card->setPadding({ 16, 16, 16, 16 });
    DashboardCardFrame frame;
    frame.card = card;
    // The card's own padded column holds the content, laid out as in a widget of its own without one more
    // widget to style, show and lay out.
    if (auto* column = qobject_cast<QVBoxLayout*>(card->layout()); column && !card->content()) {
        frame.content = card;
        frame.column = column;
    } else {
        // A card that already holds content, or whose layout is no vertical box, gets a separate
        // widget; it enters the card's layout only through finishDashboardCard.
        frame.content = new QWidget(card);
        frame.column = new QVBoxLayout(frame.content);
        frame.column->setContentsMargins(0, 0, 0, 0);
    }
    frame.column->setSpacing(spacing);
    return frame;
}

void finishDashboardCard(const DashboardCardFrame& frame)
{
    // Content equal to the card marks the direct column, where the widgets already sit in place;
    // setting it would make the card its own content.
    if (frame.content != frame.card)
        frame.card->setContent(frame.content);
}

void addDashboardRows(const DashboardCardFrame& frame, QWidget* rows, bool fillHeight)
{
    if (!fillHeight) {
        rows->setParent(frame.content);
        frame.column->addWidget(rows);
        return;
    }
    auto* scroll = new QScrollArea(frame.content);
    scroll->setFrameShape(QFrame::NoFrame);
    // Resizable, the rows follow the viewport's width; the stretch of 1 below gives the scroll
    // area the height left in the column.
    scroll->setWidgetResizable(true);
    scroll->setWidget(rows);
    frame.column->addWidget(scroll, 1);
}

QLabel* dashboardText(const QString& text, QWidget* parent) { return new MeasuredWrapLabel(text, parent); }

QLabel* dashboardTitle(const QString& text, QWidget* parent)
{
    QLabel* label = dashboardText(text, parent);
    QFont font = scaledFont(label->font(), 1.15);
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

QLabel* dashboardMuted(const QString& text, QWidget* parent)
{
    QLabel* label = dashboardText(text, parent);
    setOwnTextColor(label, appColors().inkMuted);
    return label;
}

namespace {

// The sheet's pill: weight 600, 8 px of padding at the sides and 1 px above and below, corners of 9 px.
constexpr int pillPaddingX = 8;
constexpr int pillPaddingY = 1;
constexpr qreal pillRadius = 9;

QFont dashboardPillFont(const QFont& font)
{
    QFont bold = font;
    bold.setWeight(QFont::DemiBold);
    return bold;
}

} // namespace

QSize dashboardPillSize(const QFont& font, const QString& text)
{
    const QFontMetrics metrics(dashboardPillFont(font));
    // With no wrap flag the text keeps its natural width inside the large box. A text of 20 by 14
    // px with an x of 7 px gives a pill of 43 by 16.
    const QSize textSize = metrics.boundingRect(0, 0, 2000, 2000, Qt::AlignLeft, text).size();
    // The sheet gives the label a frame, and a framed label keeps an x's width of indent in its size (half of it
    // before its text).
    return textSize + QSize(2 * pillPaddingX + metrics.horizontalAdvance(u'x'), 2 * pillPaddingY);
}

void paintDashboardPill(QPainter& painter, const QRect& rect, const QFont& font, const QString& text,
    const QColor& textColor, const QColor& fill)
{
    painter.save();
    const QRectF box(rect);
    // A low box gets half-circle ends: at 12 px high the radius is 6, not 9.
    const qreal radius = std::min({ pillRadius, box.width() / 2, box.height() / 2 });
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    painter.setRenderHint(QPainter::Antialiasing);
    // The colours as the sheet reads them, "#AARRGGBB" and "#RRGGBB": eight bits a channel.
    painter.fillPath(path, QColor(fill.name(QColor::HexArgb)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    const QFont bold = dashboardPillFont(font);
    painter.setFont(bold);
    // name() without a format drops the alpha, so the text is painted opaque while the fill above
    // keeps its transparency.
    painter.setPen(QColor(textColor.name()));
    // Whole-number half: an x of 7 px gives 3, so the text starts 11 px from the left edge.
    const int indent = QFontMetrics(bold).horizontalAdvance(u'x') / 2;
    painter.drawText(rect.adjusted(pillPaddingX + indent, pillPaddingY, -pillPaddingX, -pillPaddingY),
        Qt::AlignLeft | Qt::AlignVCenter, text);
    painter.restore();
}

QLabel* dashboardIcon(const QString& iconName, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setPixmap(iconPixmap(iconName, color, size));
    // Pinned to a square, so that a layout can neither stretch nor squeeze the icon.
    label->setFixedSize(size, size);
    return label;
}

QLabel* dashboardKicker(const QString& iconName, const QString& text, QWidget* parent, QHBoxLayout*& row)
{
    // The row has no parent until the caller adds it to a layout, while its labels already belong
    // to `parent`.
    row = new QHBoxLayout;
    row->setSpacing(6);
    row->addWidget(dashboardIcon(iconName, appColors().gold600, 16, parent));
    QLabel* label = dashboardMuted(text, parent);
    QFont font = scaledFont(label->font(), 0.9);
    font.setBold(true);
    label->setFont(font);
    row->addWidget(label, 1);
    return label;
}

QPushButton* dashboardLinkButton(const QString& text, QWidget* parent)
{
    QPushButton* link = makeTextButton(text, parent);
    QFont font = link->font();
    font.setUnderline(true);
    link->setFont(font);
    return link;
}

} // namespace oravela
