/*
 * Turns the service's JSON records of instalments, session groups and stock lots into the texts,
 * badges and yes/no answers the dashboard shows. The functions keep no state of their own and read
 * each record afresh, with a fallback text or a zero where a field is missing. The instalment
 * functions agree on two signs: a "cancelled" status takes an instalment out, and a text in
 * "paid_at" means it is paid.
 */
#include "features/treatment_plans/models/plan_dashboard_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/money_text.h"
#include "core/utils/payment_methods.h"
#include "features/stock/stock_numbers.h"

#include <QDateTime>

#include <algorithm>

namespace oravela {

namespace {

// serviceClinicTime reads the value first and parseServiceDate only when that gives none; a value
// neither can read becomes a dash.
QString planDashboardDay(const QJsonValue& value)
{
    if (const std::optional<QDateTime> at = serviceClinicTime(value))
        return at->toString(QStringLiteral("dd/MM/yyyy"));
    const std::optional<QDate> day = parseServiceDate(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

} // namespace

QString planEntryMethodLabel(const std::optional<QString>& key)
{
    if (!key || key->isEmpty())
        return QStringLiteral("—");
    static const QList<std::pair<QString, QString>> labels { { QStringLiteral("pix"), QStringLiteral("Pix") },
        { QStringLiteral("cash"), QStringLiteral("Dinheiro") },
        { QStringLiteral("credit_card"), QStringLiteral("Cartão de crédito") },
        { QStringLiteral("debit_card"), QStringLiteral("Cartão de débito") },
        { QStringLiteral("bank_slip"), QStringLiteral("Boleto") },
        { QStringLiteral("transfer"), QStringLiteral("Transferência") },
        { QStringLiteral("other"), QStringLiteral("Outro") } };
    for (const auto& [method, label] : labels) {
        if (method == *key)
            return label;
    }
    // Keys outside the table go to the program's own payment labels, and one unknown there too is
    // shown as it came.
    return paymentMethodLabel(key).value_or(*key);
}

QString planPaymentMethodsSummary(const JsonList& installments)
{
    QStringList labels;
    for (const QJsonObject& installment : installments) {
        const std::optional<QString> method = readOptionalText(installment, u"method");
        if (readText(installment, u"status") == u"cancelled" || !method || method->isEmpty())
            continue;
        const QString label = planEntryMethodLabel(method);
        // Duplicates are dropped by label rather than by key, so two keys that share a label are
        // shown once.
        if (!labels.contains(label))
            labels.append(label);
    }
    return labels.join(QStringLiteral(" + "));
}

std::pair<QString, BadgeTone> planInstallmentBadge(const QJsonObject& installment, bool pricesHidden)
{
    const QString status = readText(installment, u"status");
    const bool paid = installment.value(u"paid_at").isString();
    // Cancelled and in review are settled before payment is looked at, so a "paid_at" on such an
    // instalment does not change its badge.
    if (status == u"cancelled")
        return { QStringLiteral("Cancelada"), BadgeTone::neutral };
    if (status == u"in_review")
        return { QStringLiteral("Em análise"), BadgeTone::sage };
    // The tone follows "paid_at" even for a partial payment: "Parcial" is in the success tone with
    // that date and gold without it.
    const BadgeTone tone = paid ? BadgeTone::success : BadgeTone::gold;
    if (status == u"partial")
        return { QStringLiteral("Parcial ")
                + moneyFromCents(readInt(installment, u"paid_amount_cents"), {}, pricesHidden),
            tone };
    return { paid ? QStringLiteral("Pago") : QStringLiteral("A pagar"), tone };
}

bool planInstallmentReceivable(const QJsonObject& installment)
{
    // A "partial" instalment without "paid_at" passes, so the rest of it can still be received.
    return jsonIdAsString(installment.value(u"id")) && readText(installment, u"status") != u"cancelled"
        && !installment.value(u"paid_at").isString();
}

QString planGroupKey(const QJsonObject& group)
{
    // Only the first session is looked at; when it has no readable id the label serves, so two
    // such groups with the same label get the same key.
    const JsonList sessions = readList(group, u"sessions");
    if (!sessions.isEmpty()) {
        if (const std::optional<QString> id = jsonIdAsString(sessions.first().value(u"id")))
            return *id;
    }
    return readText(group, u"label", QStringLiteral("Item"));
}

qint64 planDeliverableUnits(const QJsonObject& group)
{
    const std::optional<qint64> count = jsonIdAsInt(group.value(u"deliverable"));
    // The whole part is taken only when the count does not read as an integer. A count neither can
    // read gives 0, and a negative one is raised to 0.
    const qint64 units = count ? *count : jsonWholePart(group.value(u"deliverable")).value_or(0);
    return std::max<qint64>(units, 0);
}

JsonList planDeliverableGroups(const JsonList& groups)
{
    JsonList deliverable;
    for (const QJsonObject& group : groups) {
        // A group owed less than one whole unit is left out, as is one without a stock item id to
        // deliver from.
        if (readText(group, u"item_mode") == u"stock" && planDeliverableUnits(group) > 0
            && jsonIdAsString(group.value(u"stock_item_id")))
            deliverable.append(group);
    }
    return deliverable;
}

QString planSessionLine(const QJsonObject& group, const QJsonObject& session)
{
    const bool product = readText(group, u"item_mode") == u"stock";
    // A missing status counts as "unscheduled", which shares the last branch below with any status
    // not named there.
    QString status = readText(session, u"status", QStringLiteral("unscheduled"));
    QString label;
    if (status == u"executed")
        label = product ? QStringLiteral("Entregue") : QStringLiteral("Realizada");
    else if (status == u"scheduled")
        label = QStringLiteral("Agendada");
    else if (status == u"cancelled")
        label = QStringLiteral("Cancelada");
    else
        label = product ? QStringLiteral("A entregar") : QStringLiteral("Sem agendamento");
    // Null is tested before the number is read, so a session without one shows a dash instead of a
    // made-up figure.
    const QJsonValue number = session.value(u"number");
    QString line = (product ? QStringLiteral("Unidade ") : QStringLiteral("Sessão "))
        + (number.isUndefined() || number.isNull() ? QStringLiteral("—")
                                                   : QString::number(readInt(session, u"number")));
    line += u' ' + label;
    // The execution date wins over the scheduled one whatever the status says; with neither, the
    // line has no date.
    const QJsonValue when = session.contains(u"executed_at") && !session.value(u"executed_at").isNull()
        ? session.value(u"executed_at")
        : session.value(u"scheduled_for");
    if (!when.isUndefined() && !when.isNull())
        line += QStringLiteral(" em ") + planDashboardDay(when);
    const QString performed = readText(session, u"performed").trimmed();
    if (!performed.isEmpty())
        line += QStringLiteral(" · ") + performed;
    return line;
}

QString planLotLabel(const QJsonObject& lot)
{
    QStringList parts { readText(lot, u"batch_number", QStringLiteral("Sem número")) };
    if (const std::optional<QDate> expiry = parseServiceDate(lot.value(u"expiry_date")))
        parts.append(QStringLiteral("val. ") + expiry->toString(QStringLiteral("dd/MM/yyyy")));
    const QJsonValue quantity = lot.value(u"quantity");
    // Only a missing or null quantity is skipped; a lot with 0 left still shows its figure.
    if (!quantity.isUndefined() && !quantity.isNull())
        parts.append(formatStockQuantity(quantity) + QStringLiteral(" disp."));
    if (planLotIsDefault(lot))
        parts.append(QStringLiteral("padrão"));
    return parts.join(QStringLiteral(" · "));
}

bool planLotIsDefault(const QJsonObject& lot)
{
    // Only a JSON true counts: the number 1 or the text "true" does not make a lot the default.
    return lot.value(u"is_default") == QJsonValue(true) || lot.value(u"is_deduction_default") == QJsonValue(true);
}

} // namespace oravela
