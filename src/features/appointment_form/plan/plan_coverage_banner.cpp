/*
 * Shows up to two collapsible banners in one strip: showModel fills the upper one for the
 * booking's plan match, showAdditional the lower one for further activities. Either call discards
 * its own banner and builds a new one, while the expanded flags live in this widget and so outlast
 * the rebuild. The strip is visible while at least one banner exists. Buttons and the switch
 * change no link themselves; they emit signals carrying the target or entry they were built with.
 */
#include "features/appointment_form/plan/plan_coverage_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "features/appointment_form/plan/plan_widget_parts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// An early booking's warning under its line: the hourglass in the gold accent, then the message.
QWidget* earlyLine(const QString& message, QWidget* parent)
{
    auto* row = new QWidget(parent);
    row->setObjectName(QStringLiteral("planEarlyLine"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    auto* icon = new QLabel(row);
    icon->setPixmap(iconPixmap(u"hourglass", planToneColor(BadgeTone::gold), 14));
    // Top alignment keeps the hourglass beside the first line when the message takes several.
    layout->addWidget(icon, 0, Qt::AlignTop);
    QLabel* text = planText(message, row);
    text->setProperty("textRole", QStringLiteral("caption"));
    layout->addWidget(text, 1);
    return row;
}

} // namespace

PlanCoverageBanner::PlanCoverageBanner(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planCoverageBanner"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    // The strip starts hidden and takes no room in the form until one of the two show methods has
    // something to display.
    setVisible(false);
}

// Without a match banner the title is an empty string.
QString PlanCoverageBanner::title() const { return m_banner ? m_banner->shownTitle() : QString(); }

void PlanCoverageBanner::showModel(const std::optional<PlanMatchBannerModel>& model)
{
    // The banner's own button may have asked for this redraw: it goes once its signal returned.
    if (m_banner) {
        m_banner->hide();
        // Deletion waits for the event loop, so the banner is hidden now and the pointer cleared
        // by hand. Otherwise the old banner would still count as present in title() and in the
        // visibility test of showAdditional.
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    // An empty model must not hide the strip while the banner for further activities is still
    // shown.
    setVisible(model.has_value() || m_additional);
    if (!model)
        return;
    const QColor accent = planToneColor(model->accent);
    QColor background = accent;
    // Fill and border are the accent itself at 8% and 35% opacity, so a new accent recolours the
    // whole banner.
    background.setAlphaF(0.08f);
    QColor border = accent;
    border.setAlphaF(0.35f);
    QList<QWidget*> actions;
    for (const PlanBadge& extra : model->extras) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        addPlanBadge(row, extra, holder, extra.icon);
        actions.append(holder);
    }
    // Only a model with a target gets the link button here and the matching switch row in
    // details(). Both emit the same signal with the same target, and the listener decides which
    // way the link turns.
    if (model->actionTarget) {
        QPushButton* action
            = makeTextButton(model->linked ? QStringLiteral("Cobrar avulso") : QStringLiteral("Vincular ao plano"));
        // The target is captured by value because the model is only a reference for the length of
        // this call, while the button can be clicked much later.
        connect(action, &QPushButton::clicked, this,
            [this, target = *model->actionTarget] { Q_EMIT linkToggleRequested(target); });
        actions.append(action);
    }
    m_banner = new CollapsibleBanner(model->title,
        CollapsibleBannerLook { .foreground = accent,
            .background = background,
            .border = border,
            .margin = QMargins(0, 0, 0, 8),
            .iconName = QStringLiteral("workspace_premium") },
        actions, details(*model), this);
    // The new banner takes over the state the user left the previous one in, so a redraw does not
    // fold it shut.
    m_banner->setExpanded(m_expanded);
    // The banner only asks to be toggled. The flag is flipped first and then passed back, which
    // keeps m_expanded equal to what is shown.
    connect(m_banner, &CollapsibleBanner::toggleRequested, this, [this] {
        m_expanded = !m_expanded;
        m_banner->setExpanded(m_expanded);
    });
    // Index 0 keeps this banner above the one for further activities, whichever of them was built
    // last.
    m_layout->insertWidget(0, m_banner);
    // A child added to a parent that is already visible stays hidden until it is shown explicitly.
    m_banner->show();
}

void PlanCoverageBanner::showAdditional(const QList<CoveredAdditional>& covered)
{
    if (m_additional) {
        // As in showModel, the "Usar o plano" button inside this banner may have caused the call,
        // so the banner must outlive the signal being delivered.
        m_additional->hide();
        m_additional->deleteLater();
        m_additional = nullptr;
    }
    setVisible(m_banner || !covered.isEmpty());
    if (covered.isEmpty())
        return;
    const QColor accent = appColors().gold600;
    QColor background = accent;
    background.setAlphaF(0.08f);
    QColor border = accent;
    border.setAlphaF(0.35f);
    QList<QWidget*> lines;
    // Each covered activity adds two entries in a row, its explanation and then its button, so two
    // activities give four lines.
    for (const CoveredAdditional& entry : covered) {
        QLabel* sold = planText(QStringLiteral("%1 está vendida no plano %2 — vincular deixa a sessão inclusa, sem "
                                               "cobrança própria.")
                                    .arg(entry.label, entry.planTitle),
            nullptr);
        sold->setProperty("textRole", QStringLiteral("caption"));
        lines.append(sold);
        QPushButton* use = makeTextButton(QStringLiteral("Usar o plano"));
        // Each button holds its own copy of the entry, so it still names the right activity after
        // the caller's list is gone.
        connect(use, &QPushButton::clicked, this, [this, entry] { Q_EMIT additionalLinkRequested(entry); });
        lines.append(use);
    }
    m_additional = new CollapsibleBanner(additionalCoverageTitle(covered),
        CollapsibleBannerLook { .foreground = accent,
            .background = background,
            .border = border,
            .margin = QMargins(0, 0, 0, 8),
            .iconName = QStringLiteral("workspace_premium") },
        {}, lines, this);
    m_additional->setObjectName(QStringLiteral("additionalCoverageBanner"));
    m_additional->setExpanded(m_additionalExpanded);
    connect(m_additional, &CollapsibleBanner::toggleRequested, this, [this] {
        m_additionalExpanded = !m_additionalExpanded;
        m_additional->setExpanded(m_additionalExpanded);
    });
    m_layout->addWidget(m_additional);
    m_additional->show();
}

// Builds the banner's body from top to bottom: one block per session line, then the notices for
// plans that end with this booking, then the separate charge switch.
QList<QWidget*> PlanCoverageBanner::details(const PlanMatchBannerModel& model)
{
    const AppColorsExt& colors = appColors();
    QList<QWidget*> lines;
    for (const PlanMatchBannerLine& line : model.lines) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        // The text and badge share a row inside a column, which leaves room for the early warning
        // to sit below them at full width.
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        row->addWidget(planText(
            QStringLiteral("%1 · sessão %2 de %3").arg(line.label).arg(line.position.n).arg(line.position.total),
            holder, {}, true));
        if (line.badge)
            addPlanBadge(row, *line.badge, holder);
        // The stretch takes the spare width, keeping text and badge together at the left.
        row->addStretch(1);
        if (line.early)
            column->addWidget(earlyLine(*line.early, holder));
        lines.append(holder);
    }
    for (const QString& plan : model.endingPlans) {
        QLabel* ending
            = planText(QStringLiteral("Com esta, todas as sessões do plano %1 estão marcadas: o plano termina "
                                      "nesta etapa.")
                           .arg(plan),
                nullptr, colors.danger, true);
        ending->setProperty("textRole", QStringLiteral("caption"));
        lines.append(ending);
    }
    if (model.actionTarget) {
        auto* row = new QWidget;
        row->setObjectName(QStringLiteral("planSeparateChargeRow"));
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(planText(QStringLiteral("Cobrar avulso (fora do plano)"), row), 1);
        auto* separate = new AppSwitch(row);
        separate->setAccessibleName(QStringLiteral("Cobrar avulso (fora do plano)"));
        // The switch is the inverse of the link: on means charged separately, off means linked to
        // the plan. It is set before the signal is connected, so building a row for an unlinked
        // booking does not itself request a change.
        separate->setChecked(!model.linked);
        connect(separate, &AppSwitch::toggled, this,
            [this, target = *model.actionTarget] { Q_EMIT linkToggleRequested(target); });
        layout->addWidget(separate);
        lines.append(row);
    }
    return lines;
}

} // namespace oravela

#include "moc_plan_coverage_banner.cpp"
