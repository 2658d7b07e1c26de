#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// Filters of the invoice list; each goes only when not empty.
struct FiscalInvoiceFilter
{
    std::optional<QString> status = std::nullopt;
    std::optional<QString> q = std::nullopt;
    std::optional<QString> dateFrom = std::nullopt; // "yyyy-MM-dd"
    std::optional<QString> patientId = std::nullopt;
};

// A digital certificate for issuing: the .pfx/.p12 file in Base64 and its password as typed. Both are
// secrets: they travel only in the body, which the call log never keeps.
struct FiscalCertificate
{
    QString pfxBase64 = {};
    QString password = {};
};

// Service invoices: the list and its actions, issuing, fiscal settings, status and integration, and the
// issuing companies with their registration at the invoice provider and their certificates.
class FiscalApi final
{
public:
    explicit FiscalApi(HttpClient& http);

    // The whole answer; the invoices stand under "invoices".
    QCoro::Task<QJsonObject> getFiscalInvoices(const FiscalInvoiceFilter& filter = {}) const;
    // The same answer with its "invoices" in sight (see JsonRecords), read on a thread of its own with the UI
    // thread free meanwhile: the fiscal page asks before it is made.
    QCoro::Task<ObjectWithRecordsInSight> getFiscalInvoicesInSight(const FiscalInvoiceFilter& filter) const;
    QCoro::Task<QJsonObject> getFiscalSettings() const;
    QCoro::Task<QJsonObject> updateFiscalSettings(const QJsonObject& settings) const;
    QCoro::Task<QJsonObject> getFiscalStatus() const;
    QCoro::Task<QJsonObject> getFiscalIntegration() const;

    // The companies stand under "emissores", a new one under "emissor".
    QCoro::Task<QJsonObject> getFiscalEmissores() const;
    QCoro::Task<QJsonObject> getFiscalEmissor(const QString& emissorId) const;
    QCoro::Task<QJsonObject> createFiscalEmissor(const QString& name) const;
    QCoro::Task<QJsonObject> updateFiscalEmissor(const QString& emissorId, const QJsonObject& emissor) const;
    QCoro::Task<void> deleteFiscalEmissor(const QString& emissorId) const;
    QCoro::Task<QJsonObject> setDefaultFiscalEmissor(const QString& emissorId) const;

    // Registers the clinic's single company, or one issuing company, at the invoice provider.
    QCoro::Task<QJsonObject> createFiscalEmpresa() const;
    QCoro::Task<QJsonObject> createFiscalEmpresaForEmissor(const QString& emissorId) const;
    QCoro::Task<QJsonObject> uploadFiscalCertificate(const FiscalCertificate& certificate) const;
    QCoro::Task<QJsonObject> uploadFiscalCertificateForEmissor(
        const QString& emissorId, const FiscalCertificate& certificate) const;

    QCoro::Task<QJsonObject> emitFiscalNfse(const QJsonObject& invoice) const;
    QCoro::Task<QJsonObject> syncFiscalInvoice(const QString& invoiceId) const;
    QCoro::Task<QJsonObject> syncPendingFiscalInvoices() const;
    // `channel` is "email" or "whatsapp", `to` the address or number.
    QCoro::Task<QJsonObject> sendFiscalInvoice(
        const QString& invoiceId, const QString& channel, const QString& to) const;
    // A draft that was never issued.
    QCoro::Task<QJsonObject> discardFiscalInvoice(const QString& invoiceId) const;
    // Sends the drafts for issuing.
    QCoro::Task<QJsonObject> approveFiscalInvoices(const QStringList& invoiceIds) const;
    QCoro::Task<QJsonObject> cancelFiscalInvoice(const QString& invoiceId, const QString& reason) const;
    QCoro::Task<QJsonObject> resendFiscalInvoicesEmail(const QStringList& invoiceIds) const;

private:
    ApiCaller m_api;
};

extern const Provider<FiscalApi> fiscalApiProvider;

} // namespace oravela
