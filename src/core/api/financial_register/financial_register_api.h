#pragma once

#include "core/api/api_caller.h"
#include "core/state/provider.h"

#include <QJsonObject>
#include <QString>

namespace oravela {

// The registers money is classified with: income and expense categories, bank accounts and card machines.
// Bodies are the screen's maps.
class FinancialRegisterApi final
{
public:
    explicit FinancialRegisterApi(HttpClient& http);

    QCoro::Task<JsonList> getFinancialCategories() const;
    QCoro::Task<QJsonObject> createFinancialCategory(const QJsonObject& category) const;
    // Also reorders the categories.
    QCoro::Task<QJsonObject> updateFinancialCategory(const QString& categoryId, const QJsonObject& category) const;
    QCoro::Task<void> deleteFinancialCategory(const QString& categoryId) const;
    // The service creates its default categories.
    QCoro::Task<QJsonObject> seedDefaultFinancialCategories() const;

    // `activeOnly` goes as the word true, and only when asked for.
    QCoro::Task<JsonList> getBankAccounts(bool activeOnly = false) const;
    QCoro::Task<QJsonObject> createBankAccount(const QJsonObject& account) const;
    QCoro::Task<QJsonObject> updateBankAccount(const QString& accountId, const QJsonObject& account) const;
    QCoro::Task<void> deleteBankAccount(const QString& accountId) const;

    QCoro::Task<JsonList> getCardMachines(bool activeOnly = false) const;
    QCoro::Task<QJsonObject> createCardMachine(const QJsonObject& machine) const;
    QCoro::Task<QJsonObject> updateCardMachine(const QString& machineId, const QJsonObject& machine) const;
    QCoro::Task<void> deleteCardMachine(const QString& machineId) const;

private:
    QCoro::Task<JsonList> list(QStringView segment, const QString& key, bool activeOnly = false) const;
    QCoro::Task<QJsonObject> create(QStringView segment, const QJsonObject& record) const;
    QCoro::Task<QJsonObject> update(QStringView segment, const QString& id, const QJsonObject& record) const;
    QCoro::Task<void> remove(QStringView segment, const QString& id) const;

    ApiCaller m_api;
};

extern const Provider<FinancialRegisterApi> financialRegisterApiProvider;

} // namespace oravela
