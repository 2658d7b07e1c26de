#include "features/fiscal/models/nfse_invoice.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "features/fiscal/models/fiscal_json.h"

#include <QJsonArray>

#include <array>

namespace oravela {

namespace {

struct NfseStatusLook
{
    NfseStatus status;
    const char* apiText;
    const char* label;
    BadgeTone tone;
};

const std::array<NfseStatusLook, 7> nfseStatusLooks { {
    { NfseStatus::draft, "draft", "Pré-pronta", BadgeTone::info },
    { NfseStatus::issued, "issued", "Emitida", BadgeTone::success },
    { NfseStatus::pending, "pending", "Processando", BadgeTone::gold },
    { NfseStatus::cancelled, "cancelled", "Cancelada", BadgeTone::neutral },
    { NfseStatus::error, "error", "Erro", BadgeTone::danger },
    { NfseStatus::pendingCancel, "pending_cancel", "Cancelamento pendente", BadgeTone::gold },
    { NfseStatus::unknown, "unknown", "Desconhecido", BadgeTone::neutral },
} };

const NfseStatusLook& nfseStatusLook(NfseStatus status) { return nfseStatusLooks.at(std::size_t(status)); }

// A non-empty text read as an instant; anything else (or a text that does not read) is none.
std::optional<QDateTime> nfseInstant(const QJsonValue& value)
{
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return parseServiceInstant(value);
}

std::optional<double> nfseIssRate(const QJsonObject& record)
{
    const QJsonValue value = record.value(u"iss_rate");
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    const std::optional<double> rate = fiscalDecimalFromText(value.toString());
    if (!rate)
        throw FiscalRecordError(QStringLiteral("iss_rate"));
    return rate;
}

std::optional<qint64> nfseCents(const QJsonObject& record, QStringView key)
{
    const QJsonValue value = record.value(key);
    if (!value.isDouble() && !value.isString())
        return std::nullopt;
    return jsonIdAsInt(value);
}

std::optional<QString> nfseDownload(const QJsonObject& record, QStringView key, const std::optional<QString>& view)
{
    const std::optional<QString> own = fiscalTextOrNull(record, key);
    return own ? own : view;
}

} // namespace

NfseStatus nfseStatusFromApi(const std::optional<QString>& text)
{
    if (text) {
        for (const NfseStatusLook& look : nfseStatusLooks) {
            if (look.status != NfseStatus::unknown && *text == QLatin1String(look.apiText))
                return look.status;
        }
    }
    return NfseStatus::unknown;
}

QString nfseStatusApiText(NfseStatus status) { return QString::fromLatin1(nfseStatusLook(status).apiText); }

QString nfseStatusLabel(NfseStatus status) { return QString::fromUtf8(nfseStatusLook(status).label); }

BadgeTone nfseStatusTone(NfseStatus status) { return nfseStatusLook(status).tone; }

QList<NfseStatus> nfseFilterStatuses()
{
    return { NfseStatus::draft, NfseStatus::issued, NfseStatus::pending, NfseStatus::cancelled,
        NfseStatus::pendingCancel, NfseStatus::error };
}

std::optional<FiscalPartyRef> FiscalPartyRef::maybeFrom(const QJsonValue& value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject party = value.toObject();
    for (const QStringView key : { QStringView(u"full_name"), QStringView(u"name"), QStringView(u"label") }) {
        const std::optional<QString> name = fiscalTextOrNull(party, key);
        if (!name)
            continue;
        if (name->isEmpty())
            return std::nullopt;
        return FiscalPartyRef { *name };
    }
    return std::nullopt;
}

NfseInvoice NfseInvoice::fromJson(const QJsonObject& record)
{
    NfseInvoice invoice;
    invoice.id = jsonIdAsString(record.value(u"id")).value_or(QString());
    invoice.status = nfseStatusFromApi(fiscalTextOrNull(record, u"status"));
    invoice.patientId = jsonIdAsString(record.value(u"patient_id"));
    invoice.nfseNumber = jsonIdAsString(record.value(u"nfse_number"));
    invoice.verificationCode = fiscalTextOrNull(record, u"verification_code");
    invoice.serviceDescription = fiscalTextOrNull(record, u"service_description");
    invoice.amountCents = nfseCents(record, u"amount_cents");
    invoice.issRate = nfseIssRate(record);
    invoice.netAmountCents = nfseCents(record, u"net_amount_cents");
    invoice.errorMessage = fiscalTextOrNull(record, u"error_message");
    invoice.xmlUrl = fiscalTextOrNull(record, u"xml_url");
    invoice.pdfUrl = fiscalTextOrNull(record, u"pdf_url");
    invoice.pdfDownloadUrl = nfseDownload(record, u"pdf_download_url", invoice.pdfUrl);
    invoice.xmlDownloadUrl = nfseDownload(record, u"xml_download_url", invoice.xmlUrl);
    const QJsonValue patient = record.value(u"patient");
    if (patient.isObject()) {
        invoice.patientEmail = fiscalTextOrNull(patient.toObject(), u"email");
        invoice.patientWhatsapp = jsonIdAsString(patient.toObject().value(u"whatsapp"));
    }
    invoice.issuedAt = nfseInstant(record.value(u"issued_at"));
    invoice.createdAt = nfseInstant(record.value(u"created_at"));
    invoice.patient = FiscalPartyRef::maybeFrom(patient);
    invoice.author = FiscalPartyRef::maybeFrom(record.value(u"author"));
    return invoice;
}

QList<NfseInvoice> NfseInvoice::listFrom(const QJsonValue& value)
{
    QList<NfseInvoice> invoices;
    for (const QJsonValue& item : value.toArray()) {
        if (item.isObject())
            invoices.append(fromJson(item.toObject()));
    }
    return invoices;
}

} // namespace oravela
