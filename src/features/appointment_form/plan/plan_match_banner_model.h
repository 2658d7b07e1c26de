#pragma once

#include "features/appointment_form/plan/plan_coverage.h"
#include "features/appointment_form/plan/plan_link.h"
#include "features/appointment_form/plan/plan_session_rules.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace oravela {

// One plan session this booking consumes.
struct PlanMatchBannerLine
{
    QString label {};
    SessionPosition position {};
    std::optional<PlanBadge> badge {};
    std::optional<QString> early {};
};

// What the strip above the tabs says about the plan sessions of this booking.
struct PlanMatchBannerModel
{
    QString title {};
    BadgeTone accent = BadgeTone::success;
    QList<PlanBadge> extras {};
    bool linked = false;
    // What "Vincular ao plano" / "Cobrar avulso" toggles; none without a match or link.
    std::optional<QJsonObject> actionTarget {};
    QList<PlanMatchBannerLine> lines {};
    QStringList endingPlans {};
};

// True when the marked sessions of the plan are all the sessions it still needs.
bool planClosedByBooking(const QJsonObject& plan, const QList<PlanItemRef>& marked);

// `activityItemIds` are the plan items booked as further activities of the visit.
std::optional<PlanMatchBannerModel> planMatchBanner(const PlanCoverage& coverage, const PlanLink& link, bool editing,
    const PlanDayContext& day, const QStringList& activityItemIds = {});

} // namespace oravela
