/*
 * Keeps the link between a booking and a treatment plan: one main plan item plus a list of extra
 * stock items. The functions change the PlanLink they are given and report the result as an
 * outcome or a notice, leaving display to the caller. stockLinkMode tells whether the main item is
 * a stock item or a service, and decides what happens to it when a service is linked or the link
 * is reset. planLinkOfAppointment rebuilds the link from a stored appointment, and
 * insertPlanLinkPayload writes it back out.
 */
#include "features/appointment_form/plan/plan_link.h"

#include "features/appointment_form/plan/plan_coverage.h"

#include <QJsonArray>

#include <algorithm>

namespace oravela {

namespace {

const QString planLinkSamePlanNotice = QStringLiteral("Os insumos extras precisam ser do mesmo plano.");

void planLinkClear(PlanLink& link) { link = PlanLink {}; }

// Makes the oldest extra the main item: with main A and extras B and C, B becomes main and C stays
// extra. The list must not be empty, because takeFirst needs an element; both callers rule that
// out first.
void planLinkPromoteFirstExtra(PlanLink& link)
{
    const PlanItemLink first = link.extraItems.takeFirst();
    link.planId = first.planId;
    link.planItemId = first.itemId;
    // The promoted entry comes from the stock extras, so the link has to count as a stock link
    // from here on.
    link.stockLinkMode = true;
}

} // namespace

bool PlanLink::isExtraStockItem(const QString& itemId) const
{
    // An empty id never matches, although planItemLinkFrom can store one for an item without an
    // id.
    return !itemId.isEmpty()
        && std::ranges::any_of(extraItems, [&itemId](const PlanItemLink& extra) { return extra.itemId == itemId; });
}

QStringList PlanLink::markedItemIds() const
{
    // The main item comes first, followed by the extras in their stored order.
    QStringList ids;
    if (planItemId)
        ids.append(*planItemId);
    for (const PlanItemLink& extra : extraItems)
        ids.append(extra.itemId);
    return ids;
}

PlanItemLink planItemLinkFrom(const QString& planId, const QJsonObject& item)
{
    return PlanItemLink { .planId = planId,
        .itemId = jsonIdAsString(item.value("id")).value_or(QString()),
        .label = readText(item, u"label").isEmpty() ? QStringLiteral("Insumo") : readText(item, u"label"),
        .stockItemId = jsonIdAsString(item.value("stock_item_id")),
        .unit = readOptionalText(item, u"unit") };
}

PlanItemLink extraStockEntryFor(const JsonList& plans, const QString& planId, const QString& itemId)
{
    for (const QJsonObject& plan : plans) {
        if (jsonIdAsString(plan.value("id")) != planId)
            continue;
        for (const QJsonObject& item : pendingItemsOf(plan)) {
            if (jsonIdAsString(item.value("id")) == itemId)
                return planItemLinkFrom(planId, item);
        }
    }
    // When the item is no longer among the plan's pending ones, an entry with just the two ids is
    // returned, so the caller can still keep the item linked.
    return PlanItemLink { .planId = planId, .itemId = itemId };
}

void toggleLinkPlan(PlanLink& link, const QJsonObject& match)
{
    const std::optional<QString> planId = jsonIdAsString(match.value("treatment_plan_id"));
    // Choosing the linked plan again unlinks it, extras included. The first test stops two missing
    // ids from counting as the same plan.
    if (link.planId && link.planId == planId) {
        planLinkClear(link);
        return;
    }
    // Assigning a whole new link also drops the extras and the stock mode of the previous plan.
    link = PlanLink { .planId = planId, .planItemId = jsonIdAsString(match.value("next_item_id")) };
}

PlanItemOutcome applyPlanItem(PlanLink& link, const QJsonObject& plan, const QJsonObject& item)
{
    using Kind = PlanItemOutcome::Kind;
    const std::optional<QString> planId = jsonIdAsString(plan.value("id"));
    const std::optional<QString> itemId = jsonIdAsString(item.value("id"));
    if (!planId || !itemId)
        return {};
    // The two unlink cases come before the mode check, so choosing a marked item again removes it
    // whatever its mode. Removing the main item keeps the booking linked as long as an extra can
    // take its place.
    if (link.planItemId == itemId) {
        if (link.extraItems.isEmpty())
            planLinkClear(link);
        else
            planLinkPromoteFirstExtra(link);
        return { Kind::unlinkedMain, item };
    }
    if (link.isExtraStockItem(*itemId)) {
        link.extraItems.removeIf([&itemId](const PlanItemLink& extra) { return extra.itemId == *itemId; });
        return { Kind::unlinkedExtra, item };
    }
    // An item without a mode counts as a service. The link stays untouched here, since a service
    // is linked through linkPlanService.
    if (readText(item, u"item_mode", QStringLiteral("service")) != u"stock")
        return { Kind::needsActivity };
    // The first stock item becomes the main one. Later ones from the same plan become extras, and
    // one from another plan is refused with the link unchanged.
    if (!link.planItemId) {
        link = PlanLink { .planId = planId, .planItemId = itemId, .stockLinkMode = true };
        return { Kind::linkedStock, item,
            QStringLiteral(
                "Sessão vinculada. Escolha a atividade na aba Geral — o insumo acompanha qualquer atividade.") };
    }
    if (!link.planId || link.planId == planId) {
        link.extraItems.append(planItemLinkFrom(*planId, item));
        return { Kind::addedExtraStock, item, QStringLiteral("Insumo adicionado a este agendamento.") };
    }
    return { Kind::otherPlanRefused, std::nullopt, planLinkSamePlanNotice };
}

std::optional<QString> linkPlanService(
    PlanLink& link, const JsonList& plans, const QString& planId, const QString& itemId)
{
    // A main stock item gives way to the service and moves to the front of the extras: main A with
    // extra B, then service S, gives main S with extras A and B. The plan check comes first, so a
    // refusal leaves the link as it was.
    if (link.stockLinkMode && link.planItemId) {
        if (link.planId && link.planId != planId)
            return planLinkSamePlanNotice;
        link.extraItems.prepend(extraStockEntryFor(plans, link.planId.value_or(planId), *link.planItemId));
    }
    link.planId = planId;
    link.planItemId = itemId;
    link.stockLinkMode = false;
    return std::nullopt;
}

JsonList planCategoryCandidates(const JsonList& procedures, const QString& categoryId)
{
    JsonList candidates;
    for (const QJsonObject& procedure : procedures) {
        // A procedure belongs to the category through its single id or its list of ids. The
        // combined test adds it once even when both match.
        const bool inCategory = jsonIdAsString(procedure.value("category_id")) == categoryId
            || std::ranges::any_of(readArray(procedure, u"category_ids"),
                [&categoryId](const QJsonValue& id) { return jsonIdAsString(id) == categoryId; });
        if (inCategory)
            candidates.append(procedure);
    }
    return candidates;
}

void resetPlanLink(PlanLink& link, bool keepStockLink)
{
    // With keepStockLink set, a main stock item stays as it is, and a main service is replaced by
    // the first extra. Main S with extras A and B becomes main A with extra B. With nothing of
    // stock to keep, the whole link is cleared.
    if (!keepStockLink || (!link.stockLinkMode && link.extraItems.isEmpty()))
        planLinkClear(link);
    else if (!link.stockLinkMode)
        planLinkPromoteFirstExtra(link);
}

PlanLink planLinkOfAppointment(
    const std::optional<QString>& planId, const std::optional<QString>& planItemId, const QJsonObject& appointment)
{
    PlanLink link { .planId = planId, .planItemId = planItemId };
    // A missing mode compares unequal to "stock", so the main item is then treated as a service.
    link.stockLinkMode = appointment.value(u"linked_plan_item_mode") == QJsonValue(QStringLiteral("stock"));
    // Entries that are not text or are empty are skipped. The appointment gives only ids here, so
    // each extra gets the general label and no stock item or unit.
    for (const QJsonValue& id : appointment.value(u"additional_plan_item_ids").toArray()) {
        if (id.isString() && !id.toString().isEmpty())
            link.extraItems.append(PlanItemLink {
                .planId = planId.value_or(QString()), .itemId = id.toString(), .label = QStringLiteral("Insumo") });
    }
    return link;
}

void insertPlanLinkPayload(QJsonObject& payload, const PlanLink& link)
{
    // Both keys are written even without a plan, as null and false. The item, financial status and
    // extras are added only when a plan is linked.
    payload.insert("treatment_plan_id", link.planId ? QJsonValue(*link.planId) : QJsonValue(QJsonValue::Null));
    payload.insert("is_plan_session", link.planId.has_value());
    if (!link.planId)
        return;
    payload.insert("treatment_plan_item_id", link.planItemId ? QJsonValue(*link.planItemId) : QJsonValue::Null);
    // insert replaces an existing value, so a linked plan overrides any financial status already
    // in the payload.
    payload.insert("financial_status", "incluso_plano");
    QJsonArray extras;
    for (const PlanItemLink& extra : link.extraItems)
        extras.append(extra.itemId);
    // The list is written even when empty, so a linked booking without extras sends an empty
    // array.
    payload.insert("additional_plan_item_ids", extras);
}

} // namespace oravela
