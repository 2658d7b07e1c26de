#pragma once

#include "core/widgets/notices/collapsible_banner.h"
#include "features/appointment_form/plan/additional_plan_coverage.h"
#include "features/appointment_form/plan/plan_match_banner_model.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace oravela {

// The strip above the form's tabs telling which plan sessions this booking consumes.
class PlanCoverageBanner : public QWidget
{
    Q_OBJECT

public:
    explicit PlanCoverageBanner(QWidget* parent = nullptr);

    void showModel(const std::optional<PlanMatchBannerModel>& model);
    CollapsibleBanner* banner() const { return m_banner; }
    QString title() const;
    // Further activities sold in a plan but booked outside it; none hides that banner.
    void showAdditional(const QList<CoveredAdditional>& covered);
    CollapsibleBanner* additionalBanner() const { return m_additional; }

Q_SIGNALS:
    // "Vincular ao plano" or "Cobrar avulso" on this target.
    void linkToggleRequested(const QJsonObject& target);
    // "Usar o plano" on a further activity.
    void additionalLinkRequested(const CoveredAdditional& entry);

private:
    QList<QWidget*> details(const PlanMatchBannerModel& model);

    QVBoxLayout* m_layout;
    QPointer<CollapsibleBanner> m_banner;
    bool m_expanded = false;
    QPointer<CollapsibleBanner> m_additional;
    bool m_additionalExpanded = false;
};

} // namespace oravela
