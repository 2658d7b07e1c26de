#include "features/appointment_form/plan/plan_coverage_banner.h"

#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/notices/collapsible_banner.h"
#include "features/appointment_form/plan/plan_widget_parts.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

PlanCoverageBanner::PlanCoverageBanner(QWidget* parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("planCoverageBanner"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    setVisible(false);
}

QString PlanCoverageBanner::title() const { return m_banner ? m_banner->shownTitle() : QString(); }

void PlanCoverageBanner::showModel(const std::optional<PlanMatchBannerModel>& model)
{
    // The banner's own button may have asked for this redraw: it goes once its signal returned.
    if (m_banner) {
        m_banner->hide();
        m_banner->deleteLater();
        m_banner = nullptr;
    }
    setVisible(model.has_value() || m_additional);
    if (!model)
        return;
    const QColor accent = planToneColor(model->accent);
    QColor background = accent;
    background.setAlphaF(0.08f);
    QColor border = accent;
    border.setAlphaF(0.35f);
    QList<QWidget*> actions;
    for (const PlanBadge& extra : model->extras) {
        auto* holder = new QWidget;
        auto* row = new QHBoxLayout(holder);
        row->setContentsMargins(0, 0, 0, 0);
        addPlanBadge(row, extra, holder);
        actions.append(holder);
    }
    if (model->actionTarget) {
        QPushButton* action
            = makeTextButton(model->linked ? QStringLiteral("Cobrar avulso") : QStringLiteral("Vincular ao plano"));
        connect(action, &QPushButton::clicked, this,
            [this, target = *model->actionTarget] { Q_EMIT linkToggleRequested(target); });
        actions.append(action);
    }
    m_banner = new CollapsibleBanner(model->title,
        CollapsibleBannerLook { .icon = AppIconKind::check,
            .foreground = accent,
            .background = background,
            .border = border,
            .margin = QMargins(0, 0, 0, 8) },
        actions, details(*model), this);
    m_banner->setExpanded(m_expanded);
    connect(m_banner, &CollapsibleBanner::toggleRequested, this, [this] {
        m_expanded = !m_expanded;
        m_banner->setExpanded(m_expanded);
    });
    m_layout->insertWidget(0, m_banner);
    m_banner->show();
}

void PlanCoverageBanner::showAdditional(const QList<CoveredAdditional>& covered)
{
    if (m_additional) {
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
    for (const CoveredAdditional& entry : covered) {
        lines.append(planText(QStringLiteral("%1 está vendida no plano %2 — vincular deixa a sessão inclusa, sem "
                                             "cobrança própria.")
                                  .arg(entry.label, entry.planTitle),
            nullptr));
        QPushButton* use = makeTextButton(QStringLiteral("Usar o plano"));
        connect(use, &QPushButton::clicked, this, [this, entry] { Q_EMIT additionalLinkRequested(entry); });
        lines.append(use);
    }
    m_additional = new CollapsibleBanner(additionalCoverageTitle(covered),
        CollapsibleBannerLook { .icon = AppIconKind::check,
            .foreground = accent,
            .background = background,
            .border = border,
            .margin = QMargins(0, 0, 0, 8) },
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

QList<QWidget*> PlanCoverageBanner::details(const PlanMatchBannerModel& model)
{
    const AppColorsExt& colors = appColors();
    QList<QWidget*> lines;
    for (const PlanMatchBannerLine& line : model.lines) {
        auto* holder = new QWidget;
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        auto* row = new QHBoxLayout;
        column->addLayout(row);
        row->addWidget(planText(
            QStringLiteral("%1 · sessão %2 de %3").arg(line.label).arg(line.position.n).arg(line.position.total),
            holder, {}, true));
        if (line.badge)
            addPlanBadge(row, *line.badge, holder);
        row->addStretch(1);
        if (line.early)
            column->addWidget(planText(*line.early, holder, colors.gold600));
        lines.append(holder);
    }
    for (const QString& plan : model.endingPlans) {
        lines.append(planText(QStringLiteral("Com esta, todas as sessões do plano %1 estão marcadas: o plano termina "
                                             "nesta etapa.")
                                  .arg(plan),
            nullptr, colors.danger, true));
    }
    if (model.actionTarget) {
        auto* separate = new QCheckBox(QStringLiteral("Cobrar avulso (fora do plano)"));
        separate->setChecked(!model.linked);
        connect(separate, &QCheckBox::toggled, this,
            [this, target = *model.actionTarget] { Q_EMIT linkToggleRequested(target); });
        lines.append(separate);
    }
    return lines;
}

} // namespace oravela

#include "moc_plan_coverage_banner.cpp"
