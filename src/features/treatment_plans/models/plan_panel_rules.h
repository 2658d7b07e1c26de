#pragma once

#include "core/json/json_read.h"
#include "core/navigation/permissions.h"
#include "core/theme/badge_tone.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace oravela {

// What the patient's plans tab decides from a stored plan and the signed-in user, widget-free.

bool planIsQuote(const QJsonObject& plan);
bool planIsApproved(const QJsonObject& plan);
// Not approved and not a draft.
bool planAwaitingApproval(const QJsonObject& plan);
// Active, approved and with a weekly protocol.
bool planCanScheduleWhole(const QJsonObject& plan);
// Active, approved, no protocol, a line with sessions to book, and the agenda module on.
bool planCanBookSessions(const QJsonObject& plan, const UserMap& user);
bool planHoldsStockItems(const QJsonObject& plan);

// "treatment_plans." + action by the shell's rule: without a list only owners and admins; "create" and
// "update" also through ".write"; "approve" and "delete" only by name.
bool planUserCan(const UserMap& user, const QString& action);

// What the signed-in user may do on the tab's plans.
struct PlanRights
{
    bool create = false;
    bool update = false;
    bool approve = false;
    bool remove = false;
    bool seesMoney = false;
};
PlanRights planRightsOf(const UserMap& user);

// The card menu of a plan: value and label, in order.
QList<std::pair<QString, QString>> planCardMenuEntries(const QJsonObject& plan, const PlanRights& rights);

// The quotes (or the treatments) of the tab, or its trash, holding `search` in the title or the status label,
// newest first.
JsonList shownPatientPlans(const JsonList& plans, bool quotes, bool trash, const QString& search);
int planQuoteCount(const JsonList& plans);

QString planBudgetStatusLabel(const std::optional<QString>& status);
BadgeTone planBudgetStatusTone(const std::optional<QString>& status);
// "dd/MM/yyyy" of `approved_at` (else `created_at`) on the clinic's clock, and "Venda: " + seller.
QString planCardSubtitle(const QJsonObject& plan);
// "Início …" (or "Início: aguardando a primeira sessão" once approved) · "Previsão de término …".
QString planTimeline(const QJsonObject& plan);
// "Excluído em dd/MM/yyyy por …".
QString planTrashLine(const QJsonObject& plan);

// The statuses a plan may be given: "draft" only for a draft, then active, completed, interrupted, cancelled.
QList<std::pair<QString, QString>> planStatusChoices(const QString& current);
// The question about a plan's open charges when it stops; none without charges.
std::optional<QString> planOpenChargesQuestion(const QJsonObject& plan);
QString planStatusUpdatedNotice(qint64 cancelledReceivables);

// The PDF a plan exports: its preview title, the base of its file name, the layout asked and whether the
// prices are asked first.
struct PlanExportVariant
{
    QString title;
    QString downloadTitle;
    std::optional<QString> layout;
    bool askPrices = false;
};
PlanExportVariant planExportVariant(const QJsonObject& plan, bool internal, bool userSeesMoney);

} // namespace oravela
