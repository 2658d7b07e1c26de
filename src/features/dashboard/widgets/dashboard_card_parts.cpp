#include "features/dashboard/widgets/dashboard_card_parts.h"

#include "core/theme/app_colors.h"
#include "core/theme/pixel_font.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/foundation/wrapped_label.h"

#include <QLabel>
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
    auto* outer = new QVBoxLayout(owner);
    outer->setContentsMargins(0, 0, 0, 0);
    DashboardCardFrame frame;
    frame.card = makeDashboardCard(owner);
    outer->addWidget(frame.card);
    frame.content = new QWidget(frame.card);
    frame.column = new QVBoxLayout(frame.content);
    frame.column->setContentsMargins(0, 0, 0, 0);
    frame.column->setSpacing(spacing);
    return frame;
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
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, appColors().inkMuted);
    label->setPalette(palette);
    return label;
}

QLabel* dashboardPill(const QString& text, const QColor& textColor, const QColor& fill, QWidget* parent)
{
    QLabel* pill = makeWrappedLabel(text, parent);
    pill->setWordWrap(false);
    pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 9px; padding: 1px 8px; "
                                       "font-weight: 600; }")
                            .arg(textColor.name(), fill.name(QColor::HexArgb)));
    return pill;
}

QLabel* dashboardIcon(const QString& iconName, const QColor& color, int size, QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setPixmap(iconPixmap(iconName, color, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace oravela
