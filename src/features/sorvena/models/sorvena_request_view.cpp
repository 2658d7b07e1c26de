/*
 * Turns a request's JSON record into the Portuguese texts, badges and buttons of its card, and a
 * clinic's record into its subtitle. The functions keep no state between calls and read the record
 * afresh each time. Most of them branch on the same few readings: whether the request is the
 * clinic's own, whether this clinic accepted it, its status and its kind. A line with nothing to
 * say comes back as an empty string, which lets the caller leave it out.
 */
#include "features/sorvena/models/sorvena_request_view.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "core/utils/app_masks.h"
#include "core/utils/whatsapp_click_to_chat.h"
#include "features/sorvena/models/sorvena_fees.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

bool sorvenaTrue(const QJsonObject& record, QStringView key) { return record.value(key).toBool(false); }

// A missing key and an explicit null count the same; 0, false and an empty string count as
// present.
bool sorvenaPresent(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    return !value.isUndefined() && !value.isNull();
}

// Joins the non-empty fields in the order of the keys, so a blank one leaves no stray separator:
// an empty neighborhood, city "Santos" and state "SP" give "Santos, SP". The key "phone" is the
// one that gets formatted, whichever record it comes from.
QString sorvenaJoined(const QJsonObject& record, std::initializer_list<QStringView> keys, const QString& separator)
{
    QStringList parts;
    for (QStringView key : keys) {
        const QString text = readText(record, key).trimmed();
        if (!text.isEmpty())
            parts.append(key == u"phone" ? AppMasks::formatPhone(text) : text);
    }
    return parts.join(separator);
}

// A rating as the service wrote it ("4.5", "5").
QString sorvenaNumberText(const QJsonValue& value)
{
    // The 'g' format drops trailing zeros, so 5.0 reads "5"; a value that arrives as a string is
    // passed on as it stands.
    return value.isDouble() ? QString::number(value.toDouble(), 'g', 10) : value.toVariant().toString();
}

// The clinic on the other side of an accepted request: for one's own request the clinic that
// accepted it, for a request accepted here the one that asked. A request that is neither, or whose
// record lacks that object, gives none, and so no contact line.
std::optional<QJsonObject> sorvenaCounterpart(const QJsonObject& request)
{
    if (sorvenaIsMine(request) && request.value(u"accepted_by").isObject())
        return request.value(u"accepted_by").toObject();
    if (!sorvenaIsMine(request) && sorvenaAcceptedByMe(request) && request.value(u"requester").isObject())
        return request.value(u"requester").toObject();
    return std::nullopt;
}

// The number is glued straight onto `many`, so that text must begin with a space; `one` is a whole
// sentence with its own "1". Zero and negative counts give an empty line.
QString sorvenaSharedLine(qint64 count, const QString& one, const QString& many)
{
    if (count <= 0)
        return {};
    return count == 1 ? one : QString::number(count) + many;
}

qint64 sorvenaCount(const QJsonObject& request, QStringView key)
{
    return jsonWholePart(request.value(key)).value_or(0);
}

} // namespace

bool sorvenaIsMine(const QJsonObject& request) { return sorvenaTrue(request, u"is_mine"); }
bool sorvenaAcceptedByMe(const QJsonObject& request) { return sorvenaTrue(request, u"accepted_by_me"); }

// A missing or empty status counts as open, so such a request still gets the buttons of an open
// one in sorvenaCardActions.
QString sorvenaStatus(const QJsonObject& request)
{
    const QString status = request.value(u"status").toString();
    return status.isEmpty() ? QStringLiteral("open") : status;
}

bool sorvenaIsReferral(const QJsonObject& request) { return request.value(u"kind").toString() == u"patient"; }

// Gives an empty string when the record has no usable id; the screen uses this value both as the
// key of running actions and in its calls.
QString sorvenaRequestId(const QJsonObject& request)
{
    return jsonIdAsString(request.value(u"id")).value_or(QString());
}

SorvenaBadge sorvenaKindBadge(const QJsonObject& request)
{
    return sorvenaIsReferral(request) ? SorvenaBadge { QStringLiteral("Paciente"), BadgeTone::info }
                                      : SorvenaBadge { QStringLiteral("Material"), BadgeTone::gold };
}

SorvenaBadge sorvenaStatusBadge(const QJsonObject& request)
{
    const QString status = sorvenaStatus(request);
    if (status == u"accepted")
        return { QStringLiteral("Aceito"), BadgeTone::sage };
    if (status == u"completed")
        return { QStringLiteral("Feito"), BadgeTone::success };
    if (status == u"cancelled")
        return { QStringLiteral("Cancelado"), BadgeTone::neutral };
    // Anything not matched above lands here, an unknown status as well as "open". The buttons are
    // stricter: accept and cancel need exactly "open".
    return { QStringLiteral("Aguardando"), BadgeTone::gold };
}

QString sorvenaMoneyLine(const QJsonObject& request)
{
    const QJsonValue payout = request.value(u"payout_cents");
    if (!sorvenaIsMine(request))
        return QStringLiteral("Você recebe ") + sorvenaMoney(payout);
    // The total is read from the record, not added up here. With a payout of 10000 and a fee of
    // 500, the first amount is whatever total_cents holds. Without a fee the total is not read and
    // the payout alone is shown.
    if (sorvenaCount(request, u"fee_cents") > 0)
        return QStringLiteral("Você paga %1 (%2 para a clínica + %3 de taxa)")
            .arg(sorvenaMoney(request.value(u"total_cents")), sorvenaMoney(payout),
                sorvenaMoney(request.value(u"fee_cents")));
    return QStringLiteral("Você paga ") + sorvenaMoney(payout);
}

// The order of the appends is the order on the card. Lines about who asked differ by side: another
// clinic's request names the person and the clinic, one's own only the person.
QStringList sorvenaDetailLines(const QJsonObject& request)
{
    const bool mine = sorvenaIsMine(request);
    QStringList lines;
    if (sorvenaIsReferral(request) && request.value(u"patient").isObject())
        lines.append(QStringLiteral("Paciente: ") + readText(request.value(u"patient").toObject(), u"full_name"));
    if (!sorvenaIsReferral(request) && sorvenaPresent(request, u"quantity"))
        lines.append(QStringLiteral("Quantidade: ") + sorvenaNumberText(request.value(u"quantity")));
    if (const QString place = sorvenaJoined(request, { u"neighborhood", u"city", u"state" }, QStringLiteral(", "));
        !place.isEmpty())
        lines.append(QStringLiteral("Onde: ") + place);
    // A date that cannot be parsed drops the line, just as a missing one does.
    if (const std::optional<QDate> day = parseServiceDate(request.value(u"desired_date")))
        lines.append(QStringLiteral("Data desejada: ") + day->toString(QStringLiteral("dd/MM/yyyy")));
    if (!mine && request.value(u"requester").isObject()) {
        QJsonObject names = request.value(u"requester").toObject();
        // The person's name sits on the request and the clinic's name on the requester, so both
        // are put in one local copy for sorvenaJoined to read; the request itself is unchanged. If
        // requested_by is missing, inserting the undefined value adds no key and the clinic's name
        // stands alone.
        names.insert(QStringLiteral("requested_by"), request.value(u"requested_by"));
        lines.append(
            QStringLiteral("Pedido por: ") + sorvenaJoined(names, { u"requested_by", u"name" }, QStringLiteral(", ")));
    }
    if (mine && sorvenaPresent(request, u"requested_by"))
        lines.append(QStringLiteral("Pedido por: ") + readText(request, u"requested_by"));
    if (mine && request.value(u"target").isObject())
        lines.append(QStringLiteral("Só para: ") + readText(request.value(u"target").toObject(), u"name"));
    if (mine && request.value(u"accepted_by").isObject())
        lines.append(QStringLiteral("Aceito por: ") + readText(request.value(u"accepted_by").toObject(), u"name"));
    return lines;
}

QString sorvenaSharedExamsLine(const QJsonObject& request)
{
    // Once the record carries the exams themselves, the count line gives way to them. The records
    // line below follows the same rule.
    if (!request.value(u"shared_attachments").toArray().isEmpty())
        return {};
    return sorvenaSharedLine(sorvenaCount(request, u"shared_attachments_count"),
        QStringLiteral("1 exame do prontuário vai junto, abre depois de aceitar"),
        QStringLiteral(" exames do prontuário vão junto, abrem depois de aceitar"));
}

QString sorvenaSharedRecordsLine(const QJsonObject& request)
{
    if (!request.value(u"shared_records").toArray().isEmpty())
        return {};
    return sorvenaSharedLine(sorvenaCount(request, u"shared_records_count"),
        QStringLiteral("1 registro do prontuário vai junto, abre depois de aceitar"),
        QStringLiteral(" registros do prontuário vão junto, abrem depois de aceitar"));
}

QString sorvenaSettlementLine(const QJsonObject& request)
{
    // The presence of settled_at is the whole test; its value is not read. The side then decides
    // between charged and credited.
    if (!sorvenaPresent(request, u"settled_at"))
        return {};
    return sorvenaIsMine(request) ? QStringLiteral("Cobrado na sua próxima fatura do Oravela")
                                  : QStringLiteral("Valor creditado na sua próxima fatura do Oravela");
}

QString sorvenaContactLine(const QJsonObject& request)
{
    const std::optional<QJsonObject> other = sorvenaCounterpart(request);
    if (!other)
        return {};
    const QString contact = sorvenaJoined(*other, { u"phone", u"email", u"address" }, QStringLiteral(" · "));
    return contact.isEmpty() ? QString() : QStringLiteral("Contato: ") + contact;
}

QString sorvenaRatingsLine(const QJsonObject& request)
{
    QStringList parts;
    const std::pair<QStringView, QString> ratings[] = { { u"my_rating", QStringLiteral("Sua nota: ") },
        { u"their_rating", QStringLiteral("Nota da outra clínica: ") },
        { u"patient_rating", QStringLiteral("Nota do paciente: ") } };
    // Each rating is shown on its own when present, so the line may hold one to three parts, such
    // as "Sua nota: 5/5 · Nota do paciente: 4.5/5".
    for (const auto& [key, label] : ratings) {
        if (sorvenaPresent(request, key))
            parts.append(label + sorvenaNumberText(request.value(key)) + QStringLiteral("/5"));
    }
    return parts.join(QStringLiteral(" · "));
}

// Builds the buttons in display order, each under its own condition, so several can appear
// together. For example, one's own completed request without my_rating gets "rate", and also
// "open_patient" if it is a referral with a patient id. The last flag of each entry is
// offWhileBusy: true for the actions that change the request, false for those that only open or
// share something.
QList<SorvenaCardAction> sorvenaCardActions(const QJsonObject& request)
{
    const bool mine = sorvenaIsMine(request);
    const bool acceptedByMe = sorvenaAcceptedByMe(request);
    const QString status = sorvenaStatus(request);
    QList<SorvenaCardAction> actions;
    if (!mine && status == u"open")
        actions.append({ QStringLiteral("accept"), QStringLiteral("Aceitar"), QStringLiteral("check"),
            SorvenaButtonLook::filled, true });
    if (acceptedByMe && status == u"accepted")
        actions.append({ QStringLiteral("complete"), QStringLiteral("Marcar como feito"), QStringLiteral("done_all"),
            SorvenaButtonLook::tonal, true });
    // Either side may rate, but once: a stored my_rating removes the button. The label names the
    // other side.
    if (status == u"completed" && (mine || acceptedByMe) && !sorvenaPresent(request, u"my_rating"))
        actions.append({ QStringLiteral("rate"),
            mine ? QStringLiteral("Avaliar quem atendeu") : QStringLiteral("Avaliar quem pediu"),
            QStringLiteral("star"), SorvenaButtonLook::tonal, true });
    // Depends on the link alone, not on the status or the side.
    if (sorvenaPresent(request, u"patient_rating_url"))
        actions.append({ QStringLiteral("rating_link"), QStringLiteral("Pedir a avaliação do paciente"),
            QStringLiteral("send"), SorvenaButtonLook::text, false });
    if (mine && status == u"open")
        actions.append(
            { QStringLiteral("cancel"), QStringLiteral("Cancelar pedido"), QString(), SorvenaButtonLook::text, true });
    if (const qsizetype records = request.value(u"shared_records").toArray().size(); records > 0)
        actions.append({ QStringLiteral("records"), QStringLiteral("Prontuário enviado (%1)").arg(records),
            QStringLiteral("description"), SorvenaButtonLook::text, false });
    // The patient id must be readable as an id, and the clinic must be one of the two sides; a
    // clinic that merely sees the open request gets no such button.
    if (sorvenaIsReferral(request) && jsonIdAsString(request.value(u"patient_id")).has_value()
        && (mine || acceptedByMe))
        actions.append({ QStringLiteral("open_patient"), QStringLiteral("Abrir ficha"), QStringLiteral("person"),
            SorvenaButtonLook::text, false });
    return actions;
}

QString sorvenaRatingWhatsAppLink(const QJsonObject& patient, const QString& ratingUrl)
{
    const QString phone = readText(patient, u"phone");
    if (phone.trimmed().isEmpty())
        return {};
    static const QRegularExpression notDigit(QStringLiteral("[^0-9]"));
    // The country code falls back to +55, then everything but digits is removed from the joined
    // text: "+55" and "(11) 90000-0000" become "5511900000000". The code must come first, before
    // the clean-up, because it brings its own plus sign.
    QString number = readText(patient, u"phone_country_code", QStringLiteral("+55")) + phone;
    number.remove(notDigit);
    return whatsappClickToChatAddress(
        number, QStringLiteral("Oi! Conta pra gente como foi o seu atendimento: ") + ratingUrl);
}

QString sorvenaAcceptMessage(const QJsonObject& request)
{
    return QStringLiteral("Você recebe ") + sorvenaMoney(request.value(u"payout_cents")) + QStringLiteral(". ")
        + (sorvenaIsReferral(request)
                ? QStringLiteral("O paciente entra no seu cadastro e a clínica que pediu é avisada.")
                : QStringLiteral("A clínica que pediu é avisada e vocês combinam a entrega."));
}

QString sorvenaClinicSubtitle(const QJsonObject& clinic)
{
    QStringList parts;
    if (const QString place = sorvenaJoined(clinic, { u"neighborhood", u"city", u"state" }, QStringLiteral(", "));
        !place.isEmpty())
        parts.append(place);
    // The two ratings are independent, so a clinic may show either, both or none. A
    // provider_rating of 4.5 with a count of 12 reads "Atendimento 4.5/5 (12)".
    if (sorvenaPresent(clinic, u"provider_rating"))
        parts.append(QStringLiteral("Atendimento %1/5 (%2)")
                         .arg(sorvenaNumberText(clinic.value(u"provider_rating")),
                             sorvenaNumberText(clinic.value(u"provider_rating_count"))));
    if (sorvenaPresent(clinic, u"requester_rating"))
        parts.append(QStringLiteral("Como parceira %1/5 (%2)")
                         .arg(sorvenaNumberText(clinic.value(u"requester_rating")),
                             sorvenaNumberText(clinic.value(u"requester_rating_count"))));
    return parts.join(QStringLiteral(" · "));
}

} // namespace oravela
