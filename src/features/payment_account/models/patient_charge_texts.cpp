/*
 * Maps a patient charge's JSON to the texts, icon names and timeline rows shown for it, without
 * keeping any state. Labels and icons pass through the same normaliser, so they agree on what an
 * unknown billing type is. The timeline at the end combines the date, label and attempt-wording
 * helpers into rows. Missing values mostly become a default text rather than an error.
 */
#include "features/payment_account/models/patient_charge_texts.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"

namespace oravela {

namespace {

QString knownBillingType(const QJsonValue& type)
{
    // toString() gives empty text for a value that is not a string, so null, a number or an absent
    // key ends as "pix", just like an unknown word.
    const QString text = type.toString();
    if (text == u"boleto" || text == u"credit_card" || text == u"link")
        return text;
    return QStringLiteral("pix");
}

} // namespace

QString billingTypeFromEntry(const std::optional<QString>& paymentMethod)
{
    // An empty optional compares unequal to each text, so an entry without a payment method passes
    // both tests and ends as "pix".
    if (paymentMethod == u"boleto")
        return QStringLiteral("boleto");
    if (paymentMethod == u"credit_card" || paymentMethod == u"debit_card")
        return QStringLiteral("credit_card");
    return QStringLiteral("pix");
}

QString billingLabel(const QJsonValue& type)
{
    const QString known = knownBillingType(type);
    if (known == u"boleto")
        return QStringLiteral("Boleto");
    if (known == u"credit_card")
        return QStringLiteral("Cartão");
    if (known == u"link")
        return QStringLiteral("Link de pagamento");
    return QStringLiteral("Pix");
}

QString billingIconName(const QJsonValue& type)
{
    const QString known = knownBillingType(type);
    if (known == u"boleto")
        return QStringLiteral("description");
    if (known == u"credit_card")
        return QStringLiteral("credit_card");
    if (known == u"link")
        return QStringLiteral("link");
    return QStringLiteral("pix");
}

QString chargeMoney(const QJsonValue& cents) { return formatCents(jsonWholePart(cents).value_or(0)); }

QString chargeDateText(const QJsonValue& value)
{
    const std::optional<QDate> day = serviceClinicDay(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("-");
}

QString chargeDateTimeText(const QJsonValue& value)
{
    // The instant is tried first because it carries a time. A date alone falls through to the
    // second parser and is printed without hours, so no invented midnight appears.
    if (const std::optional<QDateTime> at = serviceClinicTime(value))
        return at->toString(QStringLiteral("dd/MM/yy HH:mm"));
    const std::optional<QDate> day = parseServiceDate(value);
    return day ? day->toString(QStringLiteral("dd/MM/yy")) : QStringLiteral("-");
}

QString chargeStatus(const QJsonObject& charge) { return readText(charge, u"status", QStringLiteral("pending")); }

bool isWebAddress(const QString& text) { return text.startsWith(u"http"); }

QString chargeAmountLine(const QJsonObject& charge)
{
    QString line = chargeMoney(charge.value(u"amount_cents"));
    // An absent count reads as 1 and, like 0 or a negative number, adds nothing after the amount.
    const qint64 installments = jsonWholePart(charge.value(u"installment_count")).value_or(1);
    if (installments > 1)
        line += QStringLiteral(" · ") + QString::number(installments) + QStringLiteral(" parcelas");
    return line;
}

QString collectionSummaryLine(const QJsonObject& charge)
{
    QString line = billingLabel(charge.value(u"billing_type")) + QStringLiteral(" · ")
        + chargeMoney(charge.value(u"amount_cents"));
    // contains() is true for a key that holds null, so null needs its own test; without it the
    // line would end in "desde -".
    if (charge.contains(u"created_at") && !charge.value(u"created_at").isNull())
        line += QStringLiteral(" · desde ") + chargeDateText(charge.value(u"created_at"));
    return line;
}

QString collectionNextLine(const QJsonObject& dunning)
{
    // The pause is tested before `next`, so a paused collection that still has a planned step
    // reads as paused.
    if (dunning.value(u"paused").toBool())
        return QStringLiteral("Pausada: a IA não vai cobrar de novo até você retomar.");
    const QJsonValue next = dunning.value(u"next");
    if (!next.isObject())
        return QStringLiteral("Sem próxima ação programada — a régua desta conta já terminou.");
    const QJsonObject step = next.toObject();
    return QStringLiteral("Próxima ação: ") + readText(step, u"label") + QStringLiteral(" em ")
        + chargeDateTimeText(step.value(u"at")) + QStringLiteral(".");
}

QString dunningTimelineAction(const QString& action)
{
    if (action == u"retry")
        return QStringLiteral("Reemissão automática");
    if (action == u"reminder")
        return QStringLiteral("Lembrete ao paciente");
    if (action == u"auto_card")
        return QStringLiteral("Débito no cartão salvo");
    // An action without wording here is shown as the service's own code rather than hidden; the
    // history wording inherits this.
    return action;
}

QString dunningHistoryAction(const QString& action)
{
    // Only the reminder differs in the history, so new wording added to the timeline function
    // reaches both places.
    return action == u"reminder" ? QStringLiteral("Lembrete") : dunningTimelineAction(action);
}

QString dunningTimelineStatus(const QString& status)
{
    if (status == u"success")
        return QStringLiteral("Feito");
    if (status == u"failed")
        return QStringLiteral("Falhou");
    if (status == u"skipped")
        return QStringLiteral("Ignorado");
    return status;
}

QString dunningHistoryStatus(const QString& status)
{
    // Only success is worded differently: "failed" reads "Falhou" in both places.
    return status == u"success" ? QStringLiteral("OK") : dunningTimelineStatus(status);
}

QList<DunningTimelineRow> dunningTimeline(const QJsonObject& charge)
{
    QList<DunningTimelineRow> rows;
    // The creation row is added without any condition, so the list is never empty; a charge
    // without `created_at` shows "-" as its date.
    rows.append({ chargeDateTimeText(charge.value(u"created_at")),
        QStringLiteral("Cobrança criada (") + billingLabel(charge.value(u"billing_type")) + QStringLiteral(")"),
        QStringLiteral("Feito") });
    const JsonList logs = readList(charge, u"dunning_logs");
    // Walking backwards gives newest first only if the logs arrive oldest first; nothing here
    // sorts them by `created_at`.
    for (auto log = logs.crbegin(); log != logs.crend(); ++log) {
        QString text = dunningTimelineAction(readText(*log, u"action"));
        if (const QString message = readText(*log, u"message"); !message.isEmpty())
            text += QStringLiteral(" — ") + message;
        rows.append(
            { chargeDateTimeText(log->value(u"created_at")), text, dunningTimelineStatus(readText(*log, u"status")) });
    }
    const QJsonObject dunning = readMap(charge, u"dunning");
    const bool paused = dunning.value(u"paused").toBool();
    bool first = true;
    for (const QJsonObject& step : readList(dunning, u"steps")) {
        if (readText(step, u"status") != u"scheduled")
            continue;
        // Steps with another status are skipped without clearing `first`. For steps that are done,
        // scheduled and scheduled, the second reads "Próxima" and the third "Agendada"; when
        // paused, both read "Agendada".
        rows.append({ chargeDateTimeText(step.value(u"at")), readText(step, u"label", QStringLiteral("Recobrança")),
            first && !paused ? QStringLiteral("Próxima") : QStringLiteral("Agendada") });
        first = false;
    }
    return rows;
}

} // namespace oravela
