#include "features/fiscal/models/nfse_invoice.h"

#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "features/fiscal/models/fiscal_json.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
#include <future>
#include <utility>
#include <vector>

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

std::optional<double> nfseIssRate(const QJsonValue& value)
{
    if (value.isDouble())
        return value.toDouble();
    if (!value.isString())
        return std::nullopt;
    const std::optional<double> rate = fiscalDecimalFromText(value.toString());
    if (!rate)
        throw FiscalRecordError(QStringLiteral("iss_rate"));
    return rate;
}

std::optional<qint64> nfseCents(const QJsonValue& value)
{
    if (!value.isDouble() && !value.isString())
        return std::nullopt;
    return jsonIdAsInt(value);
}

enum class NfseKey {
    id,
    status,
    patientId,
    nfseNumber,
    verificationCode,
    serviceDescription,
    amountCents,
    issRate,
    netAmountCents,
    errorMessage,
    xmlUrl,
    pdfUrl,
    pdfDownloadUrl,
    xmlDownloadUrl,
    patient,
    issuedAt,
    createdAt,
    author,
    other,
};

const std::array<std::pair<QLatin1StringView, NfseKey>, 18> nfseKeys { {
    { QLatin1StringView("id"), NfseKey::id },
    { QLatin1StringView("status"), NfseKey::status },
    { QLatin1StringView("patient_id"), NfseKey::patientId },
    { QLatin1StringView("nfse_number"), NfseKey::nfseNumber },
    { QLatin1StringView("verification_code"), NfseKey::verificationCode },
    { QLatin1StringView("service_description"), NfseKey::serviceDescription },
    { QLatin1StringView("amount_cents"), NfseKey::amountCents },
    { QLatin1StringView("iss_rate"), NfseKey::issRate },
    { QLatin1StringView("net_amount_cents"), NfseKey::netAmountCents },
    { QLatin1StringView("error_message"), NfseKey::errorMessage },
    { QLatin1StringView("xml_url"), NfseKey::xmlUrl },
    { QLatin1StringView("pdf_url"), NfseKey::pdfUrl },
    { QLatin1StringView("pdf_download_url"), NfseKey::pdfDownloadUrl },
    { QLatin1StringView("xml_download_url"), NfseKey::xmlDownloadUrl },
    { QLatin1StringView("patient"), NfseKey::patient },
    { QLatin1StringView("issued_at"), NfseKey::issuedAt },
    { QLatin1StringView("created_at"), NfseKey::createdAt },
    { QLatin1StringView("author"), NfseKey::author },
} };

NfseKey nfseKeyOf(const QString& key)
{
    for (const auto& [name, field] : nfseKeys) {
        if (key == name)
            return field;
    }
    return NfseKey::other;
}

// What a record's keys fill of an invoice; a download address the record does not give is its viewing one,
// and the patient's contacts come from its map, both once every key has been read.
struct NfseInvoiceReading
{
    NfseInvoice invoice;
    std::optional<QString> pdfDownloadUrl;
    std::optional<QString> xmlDownloadUrl;
    QJsonValue patient;
};

void nfseRead(NfseInvoiceReading& reading, NfseKey field, const QJsonValue& value, const QString& key)
{
    NfseInvoice& invoice = reading.invoice;
    switch (field) {
    case NfseKey::id:
        invoice.id = jsonIdAsString(value).value_or(QString());
        break;
    case NfseKey::status:
        invoice.status = nfseStatusFromApi(fiscalTextOrNull(value, key));
        break;
    case NfseKey::patientId:
        invoice.patientId = jsonIdAsString(value);
        break;
    case NfseKey::nfseNumber:
        invoice.nfseNumber = jsonIdAsString(value);
        break;
    case NfseKey::verificationCode:
        invoice.verificationCode = fiscalTextOrNull(value, key);
        break;
    case NfseKey::serviceDescription:
        invoice.serviceDescription = fiscalTextOrNull(value, key);
        break;
    case NfseKey::amountCents:
        invoice.amountCents = nfseCents(value);
        break;
    case NfseKey::issRate:
        invoice.issRate = nfseIssRate(value);
        break;
    case NfseKey::netAmountCents:
        invoice.netAmountCents = nfseCents(value);
        break;
    case NfseKey::errorMessage:
        invoice.errorMessage = fiscalTextOrNull(value, key);
        break;
    case NfseKey::xmlUrl:
        invoice.xmlUrl = fiscalTextOrNull(value, key);
        break;
    case NfseKey::pdfUrl:
        invoice.pdfUrl = fiscalTextOrNull(value, key);
        break;
    case NfseKey::pdfDownloadUrl:
        reading.pdfDownloadUrl = fiscalTextOrNull(value, key);
        break;
    case NfseKey::xmlDownloadUrl:
        reading.xmlDownloadUrl = fiscalTextOrNull(value, key);
        break;
    case NfseKey::patient:
        reading.patient = value;
        break;
    case NfseKey::issuedAt:
        invoice.issuedAt = nfseInstant(value);
        break;
    case NfseKey::createdAt:
        invoice.createdAt = nfseInstant(value);
        break;
    case NfseKey::author:
        invoice.author = FiscalPartyRef::maybeFrom(value);
        break;
    case NfseKey::other:
        break;
    }
}

constexpr qsizetype nfseItemsPerPiece = 500;
constexpr qsizetype nfseMostPieces = 4;

QList<NfseInvoice> nfseInvoicesIn(const QJsonArray& items, qsizetype from, qsizetype to)
{
    QList<NfseInvoice> invoices;
    for (qsizetype index = from; index < to; ++index) {
        const QJsonValue item = items.at(index);
        if (item.isObject())
            invoices.append(NfseInvoice::fromJson(item.toObject()));
    }
    return invoices;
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
    // One walk over the record's keys: thousands of invoices arrive in one answer, and a lookup per field
    // costs several times as much.
    NfseInvoiceReading reading;
    for (auto entry = record.constBegin(); entry != record.constEnd(); ++entry) {
        const QString key = entry.key();
        nfseRead(reading, nfseKeyOf(key), entry.value(), key);
    }
    NfseInvoice& invoice = reading.invoice;
    invoice.pdfDownloadUrl = reading.pdfDownloadUrl ? reading.pdfDownloadUrl : invoice.pdfUrl;
    invoice.xmlDownloadUrl = reading.xmlDownloadUrl ? reading.xmlDownloadUrl : invoice.xmlUrl;
    if (reading.patient.isObject()) {
        const QJsonObject patient = reading.patient.toObject();
        invoice.patientEmail = fiscalTextOrNull(patient, u"email");
        invoice.patientWhatsapp = jsonIdAsString(patient.value(u"whatsapp"));
        invoice.patient = FiscalPartyRef::maybeFrom(reading.patient);
    }
    return std::move(reading.invoice);
}

QList<NfseInvoice> NfseInvoice::listFrom(const QJsonValue& value)
{
    const QJsonArray items = value.toArray();
    const qsizetype pieces = std::clamp(items.size() / nfseItemsPerPiece, qsizetype(1), nfseMostPieces);
    if (pieces == 1)
        return nfseInvoicesIn(items, 0, items.size());
    // Thousands of invoices are read in pieces, the first here and the others on threads of their own; a piece
    // that throws fails the list.
    const qsizetype step = (items.size() + pieces - 1) / pieces;
    std::vector<std::future<QList<NfseInvoice>>> others;
    for (qsizetype from = step; from < items.size(); from += step)
        others.push_back(std::async(
            std::launch::async, nfseInvoicesIn, std::cref(items), from, std::min(items.size(), from + step)));
    QList<NfseInvoice> invoices = nfseInvoicesIn(items, 0, step);
    invoices.reserve(items.size());
    for (std::future<QList<NfseInvoice>>& piece : others)
        invoices.append(piece.get());
    return invoices;
}

} // namespace oravela
