/*
 * Reads the loosely typed JSON of a post-visit and turns it into the states, labels and badges to
 * show. The functions keep no state and build on one another: outputOf feeds isPending and
 * hasFailed, and viewOf combines the three into one view. Flags count as set only when they are a
 * JSON true, and missing texts fall back to a default or are left out.
 */
#include "features/post_visit/models/post_visit_rules.h"

#include "core/time/service_instant.h"
#include "core/utils/money_text.h"

#include <QStringList>

namespace oravela::post_visit {

// Gives none for a missing record and also for an `output` that is null or not an object, so
// callers need just one check.
std::optional<QJsonObject> outputOf(const std::optional<QJsonObject>& record)
{
    if (!record || !record->value(u"output").isObject())
        return std::nullopt;
    return record->value(u"output").toObject();
}

// Both waiting and running count as pending; without an output the status is empty and the answer
// is false.
bool isPending(const std::optional<QJsonObject>& record)
{
    const std::optional<QJsonObject> output = outputOf(record);
    const QString status = output ? output->value(u"status").toString() : QString();
    return status == u"pending" || status == u"running";
}

bool hasFailed(const std::optional<QJsonObject>& record)
{
    const std::optional<QJsonObject> output = outputOf(record);
    return output && output->value(u"status").toString() == u"failed";
}

// A record already at hand wins over loadFailed, so a failed reload does not replace it with the
// error view. A record without output, or with a pending or failed one, gives intro; an output
// with another status, even an unknown one, gives ready.
PostVisitView viewOf(const std::optional<QJsonObject>& record, bool loadFailed)
{
    if (!record)
        return loadFailed ? PostVisitView::error : PostVisitView::loading;
    if (outputOf(record) && !hasFailed(record) && !isPending(record))
        return PostVisitView::ready;
    return PostVisitView::intro;
}

// Compared with a JSON true: a missing field, the number 1 or the text "true" all count as no.
bool canPrepare(const QJsonObject& record) { return record.value(u"can_prepare") == QJsonValue(true); }

JsonList prescriptions(const QJsonObject& record) { return readList(record, u"prescriptions"); }

bool isSigned(const QJsonObject& prescription) { return prescription.value(u"signed") == QJsonValue(true); }

// Keeps the record's order. A prescription without a `signed` field counts as unsigned.
JsonList unsignedPrescriptions(const QJsonObject& record)
{
    JsonList pending;
    for (const QJsonObject& prescription : prescriptions(record))
        if (!isSigned(prescription))
            pending.append(prescription);
    return pending;
}

bool offerSignAfterPrescriptionSave(const QJsonObject& prescription)
{
    return prescription.value(u"id").isString() && !isSigned(prescription);
}

QString signAllLabel(int unsignedCount)
{
    return unsignedCount == 1 ? QStringLiteral("Assinar a receita e enviar")
                              : QStringLiteral("Assinar todas as receitas e enviar");
}

QString prescriptionsTitle(int count)
{
    return count == 1 ? QStringLiteral("Receita") : QStringLiteral("%1 receitas").arg(count);
}

QString medicationLine(const QJsonObject& medication)
{
    const QString line = medication.value(u"name").toString() + u' ' + medication.value(u"dosage").toString();
    // Trimming removes the joining space when the name or the dosage is missing.
    return line.trimmed();
}

// A price sent as text gives none, while 0 is a real price and is kept.
std::optional<qint64> centsOf(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return jsonWholePart(value);
}

QString planItemLine(const QJsonObject& item)
{
    // Sessions without a usable number are shown as "0x".
    QString line = item.value(u"description").toString() + QStringLiteral(" · ")
        + QString::number(jsonWholePart(item.value(u"sessions")).value_or(0)) + u'x';
    if (const std::optional<qint64> price = centsOf(item.value(u"price_amount_cents")))
        line += QStringLiteral(" · ") + formatCents(*price) + QStringLiteral(" cada");
    return line;
}

// A contract without a status counts as a draft.
QString contractStatus(const QJsonObject& contract)
{
    const QString status = contract.value(u"status").toString();
    return status.isEmpty() ? QStringLiteral("draft") : status;
}

ContractBadge contractBadge(const QJsonObject& contract)
{
    const QString status = contractStatus(contract);
    if (status == u"signed")
        return { QStringLiteral("Assinado"), BadgeTone::success };
    if (status == u"pending")
        return { QStringLiteral("Enviado para assinatura"), BadgeTone::info };
    if (status == u"refused")
        return { QStringLiteral("Recusado"), BadgeTone::danger };
    if (status == u"cancelled")
        return { QStringLiteral("Cancelado"), BadgeTone::neutral };
    // Takes drafts and also any status not handled above, so a new status appears as "Rascunho"
    // until it gets its own case.
    return { QStringLiteral("Rascunho"), BadgeTone::gold };
}

QString sendingPhone(const QJsonObject& patient)
{
    const QString whatsapp = patient.value(u"whatsapp").toString().trimmed();
    return whatsapp.isEmpty() ? patient.value(u"phone").toString().trimmed() : whatsapp;
}

// Two unsigned prescriptions and a quote, recorded on 5 March, give "Pós-consulta de 05/03: 2
// receitas para assinar, orçamento para aprovar." Without a readable date the " de dd/MM" part is
// left out.
QString describe(const QJsonObject& summary)
{
    QStringList parts;
    const qint64 prescriptions = jsonWholePart(summary.value(u"unsigned_prescriptions")).value_or(0);
    if (prescriptions == 1)
        parts.append(QStringLiteral("1 receita para assinar"));
    else if (prescriptions > 1)
        parts.append(QStringLiteral("%1 receitas para assinar").arg(prescriptions));
    if (summary.value(u"quote") == QJsonValue(true))
        parts.append(QStringLiteral("orçamento para aprovar"));
    if (summary.value(u"contract_draft") == QJsonValue(true))
        parts.append(QStringLiteral("contrato para enviar"));
    QString text = QStringLiteral("Pós-consulta");
    // The day the consultation was recorded, on the clinic's calendar.
    if (const std::optional<QDateTime> at = serviceClinicTime(summary.value(u"recorded_at")))
        text += QStringLiteral(" de ") + at->toString(u"dd/MM");
    return text + QStringLiteral(": ") + parts.join(QStringLiteral(", ")) + u'.';
}

} // namespace oravela::post_visit
