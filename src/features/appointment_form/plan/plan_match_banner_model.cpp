/*
 * Builds the model of the strip above the tabs from the coverage answer, the current link and the
 * day of the appointment. The marked item ids are first resolved to pending plan items, then each
 * one becomes a line with its session position, badge and early warning. The title, accent and
 * extra badges are derived from those lines, so they have to be filled first. When no marked item
 * is found, the title falls back to the plan that matches the chosen activity.
 */
#include "features/appointment_form/plan/plan_match_banner_model.h"

#include <algorithm>

namespace oravela {

namespace {

QString planBannerPlanId(const QJsonObject& plan) { return jsonIdAsString(plan.value("id")).value_or(QString()); }

// The linked plan wins over the first match, so that the strip speaks of the plan the booking
// belongs to when several cover the activity.
std::optional<QJsonObject> planBannerReferenceMatch(const JsonList& matches, const std::optional<QString>& planId)
{
    if (matches.isEmpty())
        return std::nullopt;
    const auto linked = std::ranges::find_if(matches, [&planId](const QJsonObject& match) {
        return planId && jsonIdAsString(match.value("treatment_plan_id")) == planId;
    });
    return linked != matches.end() ? *linked : matches.first();
}

QString planBannerMatchTitle(const QJsonObject& match, bool linked)
{
    const QString next = readText(match, u"next_item_label").trimmed();
    const QString covered = next.isEmpty() ? QStringLiteral("Coberto") : next + QStringLiteral(" coberto");
    return covered + QStringLiteral(" pelo plano ")
        + readText(match, u"title", QStringLiteral("Plano de acompanhamento"))
        + (linked ? QString() : QStringLiteral(" · cobrando avulso"));
}

} // namespace

// Adds up the remaining sessions of the pending items and compares them with the marked sessions
// of the same plan. With items that still need 2 and 1, the sum is 3 and three marks close the
// plan. The lower bound of 1 keeps a plan with nothing pending from counting as closed by 0 marks.
bool planClosedByBooking(const QJsonObject& plan, const QList<PlanItemRef>& marked)
{
    qint64 needed = 0;
    for (const QJsonObject& item : pendingItemsOf(plan))
        needed += readInt(item, u"remaining", 1);
    const auto count = std::ranges::count_if(
        marked, [&plan](const PlanItemRef& ref) { return planBannerPlanId(ref.plan) == planBannerPlanId(plan); });
    return needed >= 1 && count >= needed;
}

std::optional<PlanMatchBannerModel> planMatchBanner(const PlanCoverage& coverage, const PlanLink& link, bool editing,
    const PlanDayContext& day, const QStringList& activityItemIds)
{
    QStringList ids = link.markedItemIds();
    // The main item is taken off the front here and put back below, so that the further activities
    // can stand between it and the extra stock items.
    if (link.planItemId)
        ids.remove(0);
    ids = (link.planItemId ? QStringList { *link.planItemId } : QStringList()) + activityItemIds + ids;
    QList<PlanItemRef> marked;
    for (const QString& id : ids) {
        // Ids that are not pending in the loaded plans drop out, while a repeated id yields one
        // line per repetition.
        if (const std::optional<PlanItemRef> found = findPendingPlanItem(coverage.plans, id))
            marked.append(*found);
    }
    if (coverage.matches.isEmpty() && marked.isEmpty())
        return std::nullopt;
    PlanMatchBannerModel model;
    model.linked = link.planId.has_value();
    const std::optional<QJsonObject> reference = planBannerReferenceMatch(coverage.matches, link.planId);
    // A linked plan is targeted by its own id, so the link can be undone even when the coverage no
    // longer lists that plan as a match.
    model.actionTarget
        = model.linked ? std::optional(QJsonObject { { "treatment_plan_id", *link.planId } }) : reference;
    for (const PlanItemRef& ref : marked) {
        const bool editingThis = editing && jsonIdAsString(ref.item.value("id")) == link.planItemId;
        const SessionPosition position = markedSessionPosition(ref.item, editingThis);
        model.lines.append({ readText(ref.item, u"label", QStringLiteral("Atividade")), position,
            lastSessionsBadge(position), earlyScheduleMessage(ref.item, day) });
        const QString title = readText(ref.plan, u"title", QStringLiteral("Plano"));
        if (planClosedByBooking(ref.plan, marked) && !model.endingPlans.contains(title))
            model.endingPlans.append(title);
    }
    // An item sold as a single session would be at 1/1 from the start, so it does not count as a
    // last session.
    const bool last = std::ranges::any_of(model.lines, [](const PlanMatchBannerLine& line) {
        return line.position.n >= line.position.total && line.position.total > 1;
    });
    const bool stretch = std::ranges::any_of(model.lines, [](const auto& line) { return line.badge.has_value(); });
    const bool early = std::ranges::any_of(model.lines, [](const auto& line) { return line.early.has_value(); });
    if (!model.lines.isEmpty()) {
        QStringList parts;
        for (const PlanMatchBannerLine& line : model.lines)
            parts.append(QStringLiteral("%1 %2/%3").arg(line.label).arg(line.position.n).arg(line.position.total));
        model.title = parts.join(QStringLiteral(" · "));
    } else {
        // The reference is set here: without lines nothing was marked, and the early return above
        // then guarantees a match.
        model.title = planBannerMatchTitle(*reference, model.linked);
    }
    const bool ends = !model.endingPlans.isEmpty();
    model.accent = ends || last ? BadgeTone::danger : (stretch || early ? BadgeTone::gold : BadgeTone::success);
    if (ends)
        model.extras.append({ QStringLiteral("Fim do plano"), BadgeTone::danger, QStringLiteral("flag") });
    else if (last)
        model.extras.append({ QStringLiteral("Última sessão"), BadgeTone::danger });
    else if (stretch)
        model.extras.append({ QStringLiteral("Reta final"), BadgeTone::gold });
    // Stands outside the chain above, so it can join one of those badges.
    if (early)
        model.extras.append({ QStringLiteral("Antes do previsto"), BadgeTone::gold, QStringLiteral("hourglass") });
    return model;
}

} // namespace oravela
