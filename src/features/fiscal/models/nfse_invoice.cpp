#include "features/fiscal/models/nfse_invoice.h"

#include "core/async/runs_on_threads.h"
#include "core/json/json_read.h"
#include "core/time/service_instant.h"
#include "features/fiscal/models/fiscal_json.h"

#include <QJsonArray>

#include <algorithm>
#include <array>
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

// The keys read as a text or nothing, each into its field; a download address the record does not give is
// its viewing one, filled once every key has been read.
const std::array<std::pair<QLatin1StringView, std::optional<QString> NfseInvoice::*>, 7> nfseTextKeys { {
    { QLatin1StringView("verification_code"), &NfseInvoice::verificationCode },
    { QLatin1StringView("service_description"), &NfseInvoice::serviceDescription },
    { QLatin1StringView("error_message"), &NfseInvoice::errorMessage },
    { QLatin1StringView("xml_url"), &NfseInvoice::xmlUrl },
    { QLatin1StringView("pdf_url"), &NfseInvoice::pdfUrl },
    { QLatin1StringView("pdf_download_url"), &NfseInvoice::pdfDownloadUrl },
    { QLatin1StringView("xml_download_url"), &NfseInvoice::xmlDownloadUrl },
} };

enum class NfseKey {
    id,
    status,
    patientId,
    nfseNumber,
    amountCents,
    issRate,
    netAmountCents,
    issuedAt,
    createdAt,
    author,
    patient,
    other
};

const std::array<std::pair<QLatin1StringView, NfseKey>, 11> nfseKeys { {
    { QLatin1StringView("id"), NfseKey::id },
    { QLatin1StringView("status"), NfseKey::status },
    { QLatin1StringView("patient_id"), NfseKey::patientId },
    { QLatin1StringView("nfse_number"), NfseKey::nfseNumber },
    { QLatin1StringView("amount_cents"), NfseKey::amountCents },
    { QLatin1StringView("iss_rate"), NfseKey::issRate },
    { QLatin1StringView("net_amount_cents"), NfseKey::netAmountCents },
    { QLatin1StringView("issued_at"), NfseKey::issuedAt },
    { QLatin1StringView("created_at"), NfseKey::createdAt },
    { QLatin1StringView("author"), NfseKey::author },
    { QLatin1StringView("patient"), NfseKey::patient },
} };

bool nfseIsTextKey(QLatin1StringView key)
{
    return std::any_of(
        nfseTextKeys.cbegin(), nfseTextKeys.cend(), [key](const auto& entry) { return entry.first == key; });
}

template <typename Key> NfseKey nfseKeyOf(const Key& key)
{
    for (const auto& [name, field] : nfseKeys) {
        if (key == name)
            return field;
    }
    return NfseKey::other;
}

// One key of a record into the invoice; the patient's map is kept for the end, when its contacts are read.
// `Key` is the record's key as QJsonObject gives it or as it stands in the answer.
template <typename Key>
void nfseRead(NfseInvoice& invoice, QJsonValue& patient, const Key& key, const QJsonValue& value)
{
    for (const auto& [name, field] : nfseTextKeys) {
        if (key == name) {
            invoice.*field = fiscalTextOrNull(value, name);
            return;
        }
    }
    switch (nfseKeyOf(key)) {
    case NfseKey::id:
        invoice.id = jsonIdAsString(value).value_or(QString());
        break;
    case NfseKey::status:
        invoice.status = nfseStatusFromApi(fiscalTextOrNull(value, u"status"));
        break;
    case NfseKey::patientId:
        invoice.patientId = jsonIdAsString(value);
        break;
    case NfseKey::nfseNumber:
        invoice.nfseNumber = jsonIdAsString(value);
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
    case NfseKey::issuedAt:
        invoice.issuedAt = parseServiceInstant(value);
        break;
    case NfseKey::createdAt:
        invoice.createdAt = parseServiceInstant(value);
        break;
    case NfseKey::author:
        invoice.author = FiscalPartyRef::maybeFrom(value);
        break;
    case NfseKey::patient:
        patient = value;
        break;
    case NfseKey::other:
        break;
    }
}

constexpr qsizetype nfseSmallestRun = 500;
constexpr qsizetype nfseMostRuns = 8;
// Short runs taken in turn: a thread the machine is slow to start holds back only the run it took.
constexpr qsizetype nfseRunsPerThread = 3;

// The records of [from, to) read into their own places; an item that is no record leaves its place unread.
void nfseInvoicesInto(const QJsonArray& items, qsizetype from, qsizetype to, NfseInvoice* places, char* read)
{
    for (qsizetype index = from; index < to; ++index) {
        const QJsonValue item = items.at(index);
        if (item.isObject()) {
            places[index] = NfseInvoice::fromJson(item.toObject());
            read[index] = 1;
        }
    }
}

// Records read in place are objects every one.
void nfseInvoicesInto(const JsonRecordViews& items, qsizetype from, qsizetype to, NfseInvoice* places, char* read)
{
    for (qsizetype index = from; index < to; ++index) {
        places[index] = NfseInvoice::fromJson(items.at(index));
        read[index] = 1;
    }
}

void nfseInvoicesInto(const JsonList& items, qsizetype from, qsizetype to, NfseInvoice* places, char* read)
{
    for (qsizetype index = from; index < to; ++index) {
        places[index] = NfseInvoice::fromJson(items.at(index));
        read[index] = 1;
    }
}

// Thousands of invoices are read in runs on several threads, each into its places of the one list: an
// invoice is large, and lists of runs joined afterwards touched and moved every one of them again. A run
// that throws fails the list.
template <typename Items> QList<NfseInvoice> nfseInvoicesOf(const Items& items)
{
    QList<NfseInvoice> invoices(items.size());
    std::vector<char> read(std::size_t(items.size()), 0);
    NfseInvoice* places = invoices.data();
    char* marks = read.data();
    // Each run answers its length: the runs' answers are written from several threads at once, which a
    // vector of bits would not allow.
    const auto readRun = [&items, places, marks](qsizetype from, qsizetype to) {
        nfseInvoicesInto(items, from, to, places, marks);
        return to - from;
    };
    readInTurns(items.size(), readRun, nfseSmallestRun, nfseMostRuns, nfseRunsPerThread);
    // Items that are no records are skipped, as the places they held.
    if (std::find(read.cbegin(), read.cend(), 0) != read.cend()) {
        qsizetype kept = 0;
        for (qsizetype index = 0; index < invoices.size(); ++index) {
            if (!read[std::size_t(index)])
                continue;
            if (kept != index)
                places[kept] = std::move(places[index]);
            ++kept;
        }
        invoices.resize(kept);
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

namespace {

// What the walk over a record's keys leaves to its end.
void nfseFinish(NfseInvoice& invoice, const QJsonValue& patient)
{
    if (!invoice.pdfDownloadUrl)
        invoice.pdfDownloadUrl = invoice.pdfUrl;
    if (!invoice.xmlDownloadUrl)
        invoice.xmlDownloadUrl = invoice.xmlUrl;
    if (patient.isObject()) {
        const QJsonObject map = patient.toObject();
        invoice.patientEmail = fiscalTextOrNull(map, u"email");
        invoice.patientWhatsapp = jsonIdAsString(map.value(u"whatsapp"));
        invoice.patient = FiscalPartyRef::maybeFrom(patient);
    }
}

} // namespace

NfseInvoice NfseInvoice::fromJson(const QJsonObject& record)
{
    // One walk over the record's keys: thousands of invoices arrive in one answer, and a lookup per field
    // costs several times as much.
    NfseInvoice invoice;
    QJsonValue patient;
    for (auto entry = record.constBegin(); entry != record.constEnd(); ++entry)
        nfseRead(invoice, patient, entry.key(), entry.value());
    nfseFinish(invoice, patient);
    return invoice;
}

NfseInvoice NfseInvoice::fromJson(const JsonView& record)
{
    // Keys beyond ASCII name no field: read as Latin-1 they match none either.
    NfseInvoice invoice;
    QJsonValue patient;
    record.forEachMember([&](std::string_view key, const JsonView& value) {
        const QLatin1StringView name(key.data(), qsizetype(key.size()));
        if (nfseKeyOf(name) != NfseKey::other || nfseIsTextKey(name))
            nfseRead(invoice, patient, name, value.toJsonValue());
    });
    nfseFinish(invoice, patient);
    return invoice;
}

QList<NfseInvoice> NfseInvoice::listFrom(const QJsonValue& value) { return nfseInvoicesOf(value.toArray()); }

QList<NfseInvoice> NfseInvoice::listFromRecords(const JsonList& records) { return nfseInvoicesOf(records); }

QList<NfseInvoice> NfseInvoice::listFromRecordsInSight(const JsonRecords& records)
{
    return nfseInvoicesOf(records.views());
}

} // namespace oravela
