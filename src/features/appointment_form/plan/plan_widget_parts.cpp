/*
 * Builds the small labels, badges, wrapping rows and progress bars that the plan cards are made
 * of, coloured from the app theme. Each builder parents its widgets to the one passed in.
 */
#include "features/appointment_form/plan/plan_widget_parts.h"

#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

namespace oravela {

QLabel* planText(const QString& text, QWidget* parent, const QColor& color, bool bold)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    QString style;
    // An invalid colour, the default, adds no rule, so the label keeps the colour it inherits.
    if (color.isValid())
        style += QStringLiteral("color: %1;").arg(color.name());
    if (bold)
        style += QStringLiteral("font-weight: 600;");
    label->setStyleSheet(style);
    return label;
}

QColor planToneColor(BadgeTone tone)
{
    const AppColorsExt& colors = appColors();
    switch (tone) {
    case BadgeTone::success:
        return colors.success;
    case BadgeTone::info:
        return colors.info;
    case BadgeTone::gold:
        return colors.gold600;
    case BadgeTone::danger:
        return colors.danger;
    case BadgeTone::sage:
        return colors.sage600;
    case BadgeTone::neutral:
        // Neutral leaves the switch for the muted ink below, which also catches a tone without a
        // case.
        break;
    }
    return colors.inkMuted;
}

AppBadge* addPlanBadge(QLayout* row, const PlanBadge& badge, QWidget* parent, const QString& icon)
{
    const QIcon shown = icon.isEmpty() ? QIcon() : themedIcon(icon, badgeColors(badge.tone).text);
    auto* shownBadge = new AppBadge(badge.label, badge.tone, shown, parent);
    // A QIcon does not tell its registry name, so the name is kept on the badge.
    shownBadge->setProperty("icon", icon);
    row->addWidget(shownBadge);
    return shownBadge;
}

// Callers add their parts to the returned layout, not to `into`, which only receives the holder
// widget.
QLayout* planWrapRow(QWidget* parent, QLayout* into)
{
    auto* holder = new QWidget(parent);
    into->addWidget(holder);
    return new FlowLayout(holder, 8, 4);
}

QWidget* planProgressRow(double fraction, const QString& text, QWidget* parent, int barWidth, int barHeight)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    auto* bar = new QProgressBar(row);
    bar->setRange(0, 1000);
    // In thousandths, cut down: 0.375 gives 375. QProgressBar ignores a value outside its range,
    // so `fraction` must stay within 0 to 1.
    bar->setValue(static_cast<int>(fraction * 1000));
    bar->setTextVisible(false);
    bar->setFixedHeight(barHeight);
    if (barWidth > 0)
        bar->setFixedWidth(barWidth);
    const AppColorsExt& colors = appColors();
    bar->setStyleSheet(QStringLiteral("QProgressBar { background: %1; border: none; border-radius: %3px; }"
                                      "QProgressBar::chunk { background: %2; border-radius: %3px; }")
                           .arg(colors.borderSoft.name(), colors.success.name())
                           .arg(barHeight / 2));
    // Without a fixed width the bar takes the spare room; with one, the stretch at the end does.
    layout->addWidget(bar, barWidth > 0 ? 0 : 1);
    auto* label = planText(text, row, colors.inkMuted);
    // planText turns wrapping on, which would break this short text beside a stretching bar.
    label->setWordWrap(false);
    layout->addWidget(label);
    if (barWidth > 0)
        layout->addStretch(1);
    return row;
}

} // namespace oravela
