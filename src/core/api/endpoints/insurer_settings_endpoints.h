#pragma once

#include "core/api/api_client_base.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// Health insurer settings endpoints: the insurers and each one's price table (one price per procedure).
class InsurerSettingsEndpoints : public virtual ApiClientBase
{
public:
    QCoro::Task<JsonList> getHealthInsurers() const;
    QCoro::Task<QJsonObject> createHealthInsurer(const QJsonObject& insurer) const;
    QCoro::Task<QJsonObject> updateHealthInsurer(const QString& insurerId, const QJsonObject& insurer) const;
    QCoro::Task<void> deleteHealthInsurer(const QString& insurerId) const;

    QCoro::Task<JsonList> getHealthInsurerPrices(const QString& insurerId) const;
    // Creates or replaces the price of one procedure.
    QCoro::Task<QJsonObject> saveHealthInsurerPrice(
        const QString& insurerId, const QString& procedureId, const QJsonObject& price) const;
    QCoro::Task<void> deleteHealthInsurerPrice(const QString& insurerId, const QString& procedureId) const;
};

} // namespace oravela
