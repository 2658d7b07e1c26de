#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace oravela {

// TISS guides and batches, TUSS terms and ANS operators, and the clinic's health insurers.
class TissApi final
{
public:
    explicit TissApi(HttpClient& http);

    QCoro::Task<JsonList> getHealthInsurerOptions() const;

    // The appointment's guide, or nullopt when it has none yet.
    QCoro::Task<std::optional<QJsonObject>> getAppointmentTissGuide(const QString& appointmentId) const;
    // Creates or changes the guide.
    QCoro::Task<QJsonObject> updateAppointmentTissGuide(const QString& appointmentId, const QJsonObject& record) const;
    QCoro::Task<QByteArray> getAppointmentTissGuidePdf(const QString& appointmentId) const;

    QCoro::Task<JsonList> getTissGuides(const std::optional<QString>& status = {},
        const std::optional<QDate>& from = {}, const std::optional<QDate>& to = {}) const;
    QCoro::Task<QJsonObject> getTissSummary(
        const std::optional<QDate>& from = {}, const std::optional<QDate>& to = {}) const;

    QCoro::Task<JsonList> getTissBatches() const;
    QCoro::Task<QJsonObject> getTissBatch(const QString& batchId) const;
    QCoro::Task<QJsonObject> createTissBatch(const QString& healthInsurerId, const QStringList& guideIds) const;
    QCoro::Task<QJsonObject> markTissBatchSent(
        const QString& batchId, const QDate& sentAt, const std::optional<QString>& protocolNumber = {}) const;
    // Records the insurer's answer to a batch, guide by guide.
    QCoro::Task<QJsonObject> registerTissBatchReturn(
        const QString& batchId, const QDate& paidAt, const JsonList& guideResults) const;
    // Undoes a batch; its guides become free again.
    QCoro::Task<void> deleteTissBatch(const QString& batchId) const;

    // TUSS terms of one table ("22" procedures, "24" CBO occupations, "38" refusal reasons).
    QCoro::Task<JsonList> getTissTerms(
        const QString& search, const QString& table, std::optional<qint64> limit = {}) const;
    QCoro::Task<JsonList> searchAnsOperators(const QString& search) const;

private:
    ApiCaller m_api;
};

extern const Provider<TissApi> tissApiProvider;

} // namespace oravela
