#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// Health insurer settings calls: the insurers and each one's price table (one price per procedure).
class InsurerSettingsApi final
{
public:
    explicit InsurerSettingsApi(HttpClient& http);

    QCoro::Task<JsonList> getHealthInsurers() const;
    QCoro::Task<QJsonObject> createHealthInsurer(const QJsonObject& insurer) const;
    QCoro::Task<QJsonObject> updateHealthInsurer(const QString& insurerId, const QJsonObject& insurer) const;
    QCoro::Task<void> deleteHealthInsurer(const QString& insurerId) const;

    QCoro::Task<JsonList> getHealthInsurerPrices(const QString& insurerId) const;
    // Creates or replaces the price of one procedure.
    QCoro::Task<QJsonObject> saveHealthInsurerPrice(
        const QString& insurerId, const QString& procedureId, const QJsonObject& price) const;
    QCoro::Task<void> deleteHealthInsurerPrice(const QString& insurerId, const QString& procedureId) const;

private:
    ApiCaller m_api;
};

extern const Provider<InsurerSettingsApi> insurerSettingsApiProvider;

} // namespace oravela
