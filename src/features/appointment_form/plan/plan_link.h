#pragma once

#include "core/json/json_read.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace oravela {

// A further stock item of the linked plan that this appointment consumes.
struct PlanItemLink
{
    QString planId {};
    QString itemId {};
    QString label = QStringLiteral("Insumo");
    std::optional<QString> stockItemId {};
    std::optional<QString> unit {};

    bool operator==(const PlanItemLink&) const = default;
};

// Which plan and plan items this appointment is a session of.
struct PlanLink
{
    std::optional<QString> planId {};
    std::optional<QString> planItemId {};
    bool stockLinkMode = false;
    QList<PlanItemLink> extraItems {};

    bool operator==(const PlanLink&) const = default;
    bool isExtraStockItem(const QString& itemId) const;
    // Ids of the main item and the extra items, in order (a repeated id stays repeated).
    QStringList markedItemIds() const;
};

PlanItemLink planItemLinkFrom(const QString& planId, const QJsonObject& item);
// The extra entry for a stock link stepping down: read from the patient's plans when the item is there.
PlanItemLink extraStockEntryFor(const JsonList& plans, const QString& planId, const QString& itemId);

// Ticks the match's plan, or unticks it when it is the linked one.
void toggleLinkPlan(PlanLink& link, const QJsonObject& match);

// What ticking or unticking a pending item did, for the tab to carry out.
struct PlanItemOutcome
{
    enum class Kind {
        ignored,
        unlinkedMain,
        unlinkedExtra,
        linkedStock,
        addedExtraStock,
        otherPlanRefused,
        needsActivity,
    };
    Kind kind = Kind::ignored;
    // Set for the stock items whose supply leaves or joins the appointment.
    std::optional<QJsonObject> stockItem {};
    std::optional<QString> notice {};
};

// Applies a tick on a stock item, or an untick on a linked one; a service or category item answers
// needsActivity and is finished by linkPlanService once its activity is known.
PlanItemOutcome applyPlanItem(PlanLink& link, const QJsonObject& plan, const QJsonObject& item);
// Makes the service item the main link; a stock link steps down to the first extra item. Answers the
// same-plan notice when the stock link belongs to another plan (nothing changes then).
std::optional<QString> linkPlanService(
    PlanLink& link, const JsonList& plans, const QString& planId, const QString& itemId);

// The catalogue activities of a category sold in a plan.
JsonList planCategoryCandidates(const JsonList& procedures, const QString& categoryId);

// Forgets the link on a patient change, or keeps a stock link on an activity change.
void resetPlanLink(PlanLink& link, bool keepStockLink);

// The plan keys of the appointment body; money follows the link elsewhere.
// The link an edited appointment holds: a supply item linked as such, and the further supply items it uses.
PlanLink planLinkOfAppointment(
    const std::optional<QString>& planId, const std::optional<QString>& planItemId, const QJsonObject& appointment);
void insertPlanLinkPayload(QJsonObject& payload, const PlanLink& link);

} // namespace oravela
