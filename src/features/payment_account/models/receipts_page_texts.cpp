/*
 * Builds the texts of the page's rows from the service's JSON records, with no state between
 * calls. Fields are read leniently: a missing or mistyped one becomes a fallback word, a dash or a
 * part left out, so an incomplete record still gives a usable row. Days pass through the
 * clinic-clock readers and amounts through `receiptsMoney`, which keeps the hiding of figures in
 * one place.
 */
#include "features/payment_account/models/receipts_page_texts.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/money_text.h"

#include <QJsonArray>
#include <QStringList>

namespace oravela {

namespace {

QString receiptsTextOr(const QJsonObject& record, QStringView key, const QString& fallback)
{
    const QJsonValue value = record.value(key);
    // Only a missing or non-text value takes the fallback; an empty text is returned as it is.
    return value.isString() ? value.toString() : fallback;
}

} // namespace

QString receiptsDateText(const QJsonValue& value)
{
    const std::optional<QDate> day = serviceClinicDay(value);
    return day ? day->toString(QStringLiteral("dd/MM/yyyy")) : QStringLiteral("—");
}

QString receiptsMoney(const QJsonValue& cents, bool hidden)
{
    return moneyFromCents(jsonWholePart(cents), QStringLiteral("—"), hidden);
}

QString openChargeTitle(const QJsonObject& charge)
{
    QString title = receiptsTextOr(charge, u"patient_name", QStringLiteral("Paciente"));
    // The empty fallback makes an absent description and an empty one alike, so neither leaves a
    // dangling separator.
    const QString description = receiptsTextOr(charge, u"description", {});
    if (!description.isEmpty())
        title += QStringLiteral(" · ") + description;
    return title;
}

QString openChargeNextLine(const QJsonObject& charge)
{
    const QJsonObject dunning = readMap(charge, u"dunning");
    // Wins over a next step the record may still carry.
    if (dunning.value(u"paused") == QJsonValue(true))
        return QStringLiteral("Pausada");
    const QJsonValue next = dunning.value(u"next");
    if (!next.isObject())
        return QStringLiteral("Sem próxima ação programada");
    const QJsonObject step = next.toObject();
    QString line = QStringLiteral("Próxima: ") + receiptsTextOr(step, u"label", QStringLiteral("ação da régua"));
    // A time that cannot be read is left out rather than shown as a wrong day.
    if (const std::optional<QDateTime> at = serviceClinicTime(step.value(u"at")))
        line += QStringLiteral(" em ") + at->toString(QStringLiteral("dd/MM/yyyy"));
    return line;
}

std::optional<QString> openChargeAddress(const QJsonObject& charge)
{
    const QJsonValue address = charge.value(u"hosted_url");
    // The prefix covers both http and https. The comparison is case-sensitive, so an address in
    // capitals gives none.
    if (!address.isString() || !address.toString().startsWith(u"http"))
        return std::nullopt;
    return address.toString();
}

QString upcomingChargesCount(const QJsonObject& day)
{
    // A missing or mistyped list reads as an empty array and gives "0 cobranças"; exactly one
    // charge takes the singular.
    const qsizetype count = day.value(u"charges").toArray().size();
    return QString::number(count) + (count == 1 ? QStringLiteral(" cobrança") : QStringLiteral(" cobranças"));
}

QString upcomingSubtitle(const QJsonObject& upcoming, bool hidden)
{
    // Decided by the days, not by the total: a total that comes without days is not shown.
    if (readList(upcoming, u"days").isEmpty())
        return QStringLiteral("Nada pendente de crédito.");
    return QStringLiteral("Já pago pelo paciente, ainda no prazo do gateway. Total: ")
        + receiptsMoney(upcoming.value(u"total_net_cents"), hidden);
}

QString transferTitle(const QJsonObject& transfer)
{
    const QJsonValue summary = transfer.value(u"bank_summary");
    if (!summary.isObject())
        return receiptsTextOr(transfer, u"operation_type", QStringLiteral("Transferência"));
    // Each part falls back on its own, so a summary with only the bank "X" reads "X · ag. — · c/c
    // —".
    const QJsonObject bank = summary.toObject();
    return receiptsTextOr(bank, u"bank", QStringLiteral("Banco")) + QStringLiteral(" · ag. ")
        + receiptsTextOr(bank, u"agency", QStringLiteral("—")) + QStringLiteral(" · c/c ")
        + receiptsTextOr(bank, u"account", QStringLiteral("—"));
}

QString transferDateText(const QJsonObject& transfer)
{
    const QJsonValue effective = transfer.value(u"effective_at");
    // Chosen by presence, not by readability: an `effective_at` that cannot be read shows "—" and
    // does not fall back to `created_at`.
    const bool hasEffective = !effective.isUndefined() && !effective.isNull();
    return receiptsDateText(hasEffective ? effective : transfer.value(u"created_at"));
}

bool splitNeedsAttention(const QJsonObject& split) { return split.value(u"needs_attention") == QJsonValue(true); }

QString splitDetailLine(const QJsonObject& split)
{
    QStringList parts;
    // The order of the keys is the order in the line; a value that is not text is skipped.
    for (const QStringView key : { QStringView(u"status_label"), QStringView(u"cancellation_reason_label") }) {
        if (const QJsonValue text = split.value(key); text.isString())
            parts.append(text.toString());
    }
    // A credit day that cannot be read is left out.
    if (const std::optional<QDate> day = serviceClinicDay(split.value(u"credit_date")))
        parts.append(QStringLiteral("crédito em ") + day->toString(QStringLiteral("dd/MM/yyyy")));
    // Joining the collected parts puts separators only between those present: a status and a day
    // without a reason give "status · crédito em …", and no parts give an empty text.
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
