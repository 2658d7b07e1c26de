/*
 * Derives what a patient's plans tab shows and allows from a stored plan and the signed-in user.
 * Small predicates on the plan (quote, approved, awaiting approval) are the base on which the
 * booking rules, menu, texts and export choice are built, so changing one of them moves several
 * results at once. Rights are worked out into a PlanRights value and handed to the menu, which
 * does not look at the user itself. Every function reads its arguments and returns a new value,
 * with no state kept between calls except a constant label table.
 */
#include "features/treatment_plans/models/plan_panel_rules.h"

#include "core/time/clinic_time.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "features/treatment_plans/models/plan_list_rules.h"
#include "features/treatment_plans/utils/plan_schedule.h"
#include "features/treatment_plans/utils/treatment_plan_labels.h"

#include <QJsonArray>

namespace oravela {

namespace {

// For values that are instants, such as approval or deletion: the day is the one on the clinic's
// clock. Days stored as plain dates go through planWrittenDay instead, where no clock may shift
// them.
QString planClinicDay(const QJsonValue& instant)
{
    const std::optional<QDateTime> at = parseServiceInstant(instant);
    return at ? clinicTimeOfInstant(*at).toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Written as given, no zone moves it (the timeline's days).
QString planWrittenDay(const QJsonValue& value)
{
    const std::optional<QDate> day = parseServiceDate(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

} // namespace

// Only a JSON true makes a quote. An absent field, null, the number 1 or the text "true" all leave
// the plan among the treatments.
bool planIsQuote(const QJsonObject& plan) { return plan.value(u"is_quote") == QJsonValue(true); }

// Approval is the presence of `approved_at`, not its content: the value is not parsed here, so
// even an unreadable one counts as approved.
bool planIsApproved(const QJsonObject& plan)
{
    const QJsonValue approved = plan.value(u"approved_at");
    return !approved.isUndefined() && !approved.isNull();
}

// The other statuses make no difference: a cancelled plan that never got `approved_at` also counts
// as awaiting approval.
bool planAwaitingApproval(const QJsonObject& plan)
{
    return !planIsApproved(plan) && readText(plan, u"status") != u"draft";
}

bool planCanScheduleWhole(const QJsonObject& plan)
{
    // Once the status is known to be "active" it cannot be "draft", so "not awaiting approval"
    // comes down to "approved" here.
    return readText(plan, u"status") == u"active" && !planAwaitingApproval(plan) && planHasSchedule(plan);
}

bool planCanBookSessions(const QJsonObject& plan, const UserMap& user)
{
    // The test on planHasSchedule is the reverse of the one in planCanScheduleWhole, so the two
    // are never true for the same plan: it is booked either whole or by sessions.
    return readText(plan, u"status") == u"active" && !planAwaitingApproval(plan) && !planHasSchedule(plan)
        && planHasSessionsToBook(plan) && canViewModule(user, QStringLiteral("agenda"));
}

// One item with a stock id is enough and ends the search. A null id counts as no id, and a plan
// without items gives false.
bool planHoldsStockItems(const QJsonObject& plan)
{
    for (const QJsonObject& item : readList(plan, u"items")) {
        if (!item.value(u"stock_item_id").isNull() && !item.value(u"stock_item_id").isUndefined())
            return true;
    }
    return false;
}

bool planUserCan(const UserMap& user, const QString& action)
{
    // Plans keep a rule of their own: no list allows everything, and ".write" grants all but reading and deleting.
    const QJsonValue permissions = user ? user->value(u"permissions") : QJsonValue();
    if (!permissions.isArray())
        return true;
    const QJsonArray granted = permissions.toArray();
    // The exact name is looked for first, so an action granted by name passes before the wider
    // ".write" is considered.
    if (granted.contains(QJsonValue(QStringLiteral("treatment_plans.") + action)))
        return true;
    // These two need their own entry: a list holding just "treatment_plans.write" passes "update"
    // but refuses "delete".
    if (action == u"read" || action == u"delete")
        return false;
    return granted.contains(QJsonValue(QStringLiteral("treatment_plans.write")));
}

// The four actions go through planUserCan, while `seesMoney` follows the separate rule of
// userSeesValues, which is given an empty map when there is no user.
PlanRights planRightsOf(const UserMap& user)
{
    return { .create = planUserCan(user, QStringLiteral("create")),
        .update = planUserCan(user, QStringLiteral("update")),
        .approve = planUserCan(user, QStringLiteral("approve")),
        .remove = planUserCan(user, QStringLiteral("delete")),
        .seesMoney = userSeesValues(user.value_or(QJsonObject {})) };
}

// The first text of each pair is the key of the entry and the second its label. Both PDF entries
// are added whatever the rights, and the schedule one depends on the plan alone; the rest need the
// matching right.
QList<std::pair<QString, QString>> planCardMenuEntries(const QJsonObject& plan, const PlanRights& rights)
{
    QList<std::pair<QString, QString>> entries;
    if (rights.update)
        entries.append({ QStringLiteral("edit"), QStringLiteral("Editar plano") });
    entries.append({ QStringLiteral("pdf"),
        planAwaitingApproval(plan) ? QStringLiteral("Exportar orçamento (PDF)")
                                   : QStringLiteral("Exportar informe (PDF)") });
    entries.append(
        { QStringLiteral("pdf_internal"), QStringLiteral("Imprimir controle interno (medicações e lotes)") });
    if (planHasSchedule(plan))
        entries.append({ QStringLiteral("schedule"), QStringLiteral("Baixar cronograma semana a semana (PDF)") });
    if (rights.update)
        entries.append({ QStringLiteral("status"), QStringLiteral("Alterar status") });
    if (rights.create)
        entries.append({ QStringLiteral("template"), QStringLiteral("Salvar como modelo") });
    if (rights.remove)
        entries.append({ QStringLiteral("delete"), QStringLiteral("Excluir plano") });
    return entries;
}

JsonList shownPatientPlans(const JsonList& plans, bool quotes, bool trash, const QString& search)
{
    const QString wanted = search.trimmed().toLower();
    JsonList shown;
    for (const QJsonObject& plan : plans) {
        // The trash mixes quotes and treatments, so `quotes` has no effect when `trash` is set.
        // The caller passes the right list: nothing here checks whether a plan was deleted.
        if (!trash && planIsQuote(plan) != quotes)
            continue;
        // A plan is dropped only when both its title and its status label miss the text. A blank
        // search skips the test and keeps the plan.
        if (!wanted.isEmpty() && !readText(plan, u"title").toLower().contains(wanted)
            && !planStatusLabel(readOptionalText(plan, u"status")).toLower().contains(wanted))
            continue;
        shown.append(plan);
    }
    return newestPlansFirst(shown);
}

// Counts over the list as given, without the search of shownPatientPlans.
int planQuoteCount(const JsonList& plans)
{
    return int(std::count_if(plans.begin(), plans.end(), [](const QJsonObject& plan) { return planIsQuote(plan); }));
}

// No status gives a dash, while a key outside the table is returned as stored, so a new status
// shows its raw key instead of vanishing.
QString planBudgetStatusLabel(const std::optional<QString>& status)
{
    if (!status)
        return QStringLiteral("—");
    static const QList<std::pair<QString, QString>> labels { { QStringLiteral("pending"), QStringLiteral("Pendente") },
        { QStringLiteral("approved"), QStringLiteral("Aprovado") },
        { QStringLiteral("in_progress"), QStringLiteral("Em andamento") },
        { QStringLiteral("paid"), QStringLiteral("Pago") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") } };
    for (const auto& [key, label] : labels) {
        if (key == *status)
            return label;
    }
    return *status;
}

BadgeTone planBudgetStatusTone(const std::optional<QString>& status)
{
    // An empty optional is unequal to any text, so a missing status falls through to neutral,
    // together with "pending" and keys not named here.
    if (status == u"approved")
        return BadgeTone::sage;
    if (status == u"in_progress")
        return BadgeTone::info;
    if (status == u"paid")
        return BadgeTone::success;
    if (status == u"cancelled")
        return BadgeTone::danger;
    return BadgeTone::neutral;
}

QString planCardSubtitle(const QJsonObject& plan)
{
    QStringList parts;
    // The field is chosen by approval, not by whether it can be read: an approved plan with an
    // unreadable `approved_at` shows no day rather than its creation day.
    const QString day = planClinicDay(planIsApproved(plan) ? plan.value(u"approved_at") : plan.value(u"created_at"));
    if (!day.isEmpty())
        parts.append(day);
    const QString seller = readText(readMap(plan, u"sold_by"), u"name");
    if (!seller.isEmpty())
        parts.append(QStringLiteral("Venda: ") + seller);
    return parts.join(QStringLiteral(" · "));
}

QString planTimeline(const QJsonObject& plan)
{
    QStringList parts;
    // A start day wins over the waiting text, which appears only for an approved plan without a
    // readable start. A plan not yet approved and without a start says nothing about it.
    if (const QString start = planWrittenDay(plan.value(u"started_at")); !start.isEmpty())
        parts.append(QStringLiteral("Início ") + start);
    else if (planIsApproved(plan))
        parts.append(QStringLiteral("Início: aguardando a primeira sessão"));
    if (const QString end = planWrittenDay(plan.value(u"expected_end_at")); !end.isEmpty())
        parts.append(QStringLiteral("Previsão de término ") + end);
    return parts.join(QStringLiteral(" · "));
}

QString planTrashLine(const QJsonObject& plan)
{
    QStringList parts;
    if (const QString day = planClinicDay(plan.value(u"deleted_at")); !day.isEmpty())
        parts.append(QStringLiteral("Excluído em ") + day);
    if (const QString who = readText(plan, u"deleted_by").trimmed(); !who.isEmpty())
        parts.append(QStringLiteral("por ") + who);
    // Joined by a blank, so that the two halves read as one sentence. Either can stand alone when
    // the other is missing.
    return parts.join(u' ');
}

QList<std::pair<QString, QString>> planStatusChoices(const QString& current)
{
    QList<std::pair<QString, QString>> choices;
    // Draft is offered only while the plan is one, so a plan that has left it cannot be put back.
    // The other four are offered whatever the current status, which may be among them.
    if (current == u"draft")
        choices.append({ QStringLiteral("draft"), QStringLiteral("Rascunho") });
    choices.append({ { QStringLiteral("active"), QStringLiteral("Ativo") },
        { QStringLiteral("completed"), QStringLiteral("Concluído") },
        { QStringLiteral("interrupted"), QStringLiteral("Interrompido") },
        { QStringLiteral("cancelled"), QStringLiteral("Cancelado") } });
    return choices;
}

std::optional<QString> planOpenChargesQuestion(const QJsonObject& plan)
{
    const qint64 count = readInt(plan, u"open_receivables_count");
    if (count <= 0)
        return std::nullopt;
    const QJsonValue cents = plan.value(u"open_receivables_cents");
    // A missing amount leaves the brackets out, whereas a stored zero is still printed. With 3
    // charges and no amount the text begins "Este plano tem 3 cobranças em aberto no financeiro."
    const QString money = cents.isUndefined() || cents.isNull()
        ? QString()
        : QStringLiteral(" (%1)").arg(formatCents(readInt(plan, u"open_receivables_cents")));
    if (count == 1)
        return QStringLiteral("Este plano tem 1 cobrança em aberto no financeiro%1. O que fazer com ela?").arg(money);
    return QStringLiteral("Este plano tem %1 cobranças em aberto no financeiro%2. O que fazer com elas?")
        .arg(count)
        .arg(money);
}

// One charge needs a sentence of its own because noun and participle change with the number. Zero
// or less gives the plain notice.
QString planStatusUpdatedNotice(qint64 cancelledReceivables)
{
    if (cancelledReceivables <= 0)
        return QStringLiteral("Status atualizado.");
    if (cancelledReceivables == 1)
        return QStringLiteral("Status atualizado. 1 cobrança cancelada no financeiro.");
    return QStringLiteral("Status atualizado. %1 cobranças canceladas no financeiro.").arg(cancelledReceivables);
}

PlanExportVariant planExportVariant(const QJsonObject& plan, bool internal, bool userSeesMoney)
{
    const QString title = readText(plan, u"title").trimmed();
    // A blank title falls back to "plano", so neither the preview title nor the file name ends in
    // an empty name.
    const QString name = title.isEmpty() ? QStringLiteral("plano") : title;
    // Tested before approval: the internal sheet is the same for approved and unapproved plans,
    // names its layout and never asks about prices.
    if (internal)
        return { QStringLiteral("Controle interno — ") + name, QStringLiteral("controle interno ") + name,
            QStringLiteral("internal"), false };
    if (planIsApproved(plan))
        return { QStringLiteral("Informe — ") + name, QStringLiteral("informe ") + name, std::nullopt, false };
    // Only this case can ask about prices, and only for a user who may see money. Like the
    // approved one it leaves the layout unset.
    return { QStringLiteral("Orçamento — ") + name, QStringLiteral("orcamento ") + name, std::nullopt, userSeesMoney };
}

} // namespace oravela
