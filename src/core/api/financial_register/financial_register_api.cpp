/*
 * Turns the calls on categories, bank accounts and card machines into requests whose path starts
 * with "financial" and a register's segment. The public methods pick that segment and, for lists,
 * the key the records stand under; the private list, create, update and remove choose the HTTP
 * verb, build the request and give it to m_api. Seeding is the exception and builds its own
 * request. No method awaits anything itself: the caller gets the task that m_api returned.
 */
#include "core/api/financial_register/financial_register_api.h"

#include "core/api/area_provider.h"

namespace oravela {

const Provider<FinancialRegisterApi> financialRegisterApiProvider { "financialRegisterApiProvider",
    areaOnHttpClient<FinancialRegisterApi> };

FinancialRegisterApi::FinancialRegisterApi(HttpClient& http)
    : m_api(http)
{
}

QCoro::Task<JsonList> FinancialRegisterApi::getFinancialCategories() const
{
    return list(u"categories", QStringLiteral("categories"));
}

QCoro::Task<QJsonObject> FinancialRegisterApi::createFinancialCategory(const QJsonObject& category) const
{
    return create(u"categories", category);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::updateFinancialCategory(
    const QString& categoryId, const QJsonObject& category) const
{
    return update(u"categories", categoryId, category);
}

QCoro::Task<void> FinancialRegisterApi::deleteFinancialCategory(const QString& categoryId) const
{
    return remove(u"categories", categoryId);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::seedDefaultFinancialCategories() const
{
    // Goes out without a body, so the caller has no say in which categories come. "seed-defaults"
    // stands where update and remove put a category's id; the POST verb keeps the two apart.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", u"categories", u"seed-defaults" })));
}

QCoro::Task<JsonList> FinancialRegisterApi::getBankAccounts(bool activeOnly) const
{
    // The path writes the name with a hyphen and the answer's key with an underscore, which is why
    // list takes them as two arguments.
    return list(u"bank-accounts", QStringLiteral("bank_accounts"), activeOnly);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::createBankAccount(const QJsonObject& account) const
{
    return create(u"bank-accounts", account);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::updateBankAccount(
    const QString& accountId, const QJsonObject& account) const
{
    return update(u"bank-accounts", accountId, account);
}

QCoro::Task<void> FinancialRegisterApi::deleteBankAccount(const QString& accountId) const
{
    return remove(u"bank-accounts", accountId);
}

QCoro::Task<JsonList> FinancialRegisterApi::getCardMachines(bool activeOnly) const
{
    return list(u"card-machines", QStringLiteral("card_machines"), activeOnly);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::createCardMachine(const QJsonObject& machine) const
{
    return create(u"card-machines", machine);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::updateCardMachine(
    const QString& machineId, const QJsonObject& machine) const
{
    return update(u"card-machines", machineId, machine);
}

QCoro::Task<void> FinancialRegisterApi::deleteCardMachine(const QString& machineId) const
{
    return remove(u"card-machines", machineId);
}

QCoro::Task<JsonList> FinancialRegisterApi::list(QStringView segment, const QString& key, bool activeOnly) const
{
    // A false flag becomes an absent value and not the word false. So getCardMachines(true) asks
    // with active_only=true, while getCardMachines() and the categories, which never pass the
    // flag, ask without it.
    const std::optional<bool> onlyActive = activeOnly ? std::optional(true) : std::nullopt;
    return m_api.fetchList(
        ApiRequest::get(apiPath({ u"financial", segment })).withQuery(ApiQuery().word("active_only", onlyActive)), key);
}

QCoro::Task<QJsonObject> FinancialRegisterApi::create(QStringView segment, const QJsonObject& record) const
{
    // The record goes as the body just as it came: no field is checked or added on the way, here
    // or in update.
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"financial", segment })).withBody(record));
}

QCoro::Task<QJsonObject> FinancialRegisterApi::update(
    QStringView segment, const QString& id, const QJsonObject& record) const
{
    return m_api.fetchObject(ApiRequest::put(apiPath({ u"financial", segment, id })).withBody(record));
}

QCoro::Task<void> FinancialRegisterApi::remove(QStringView segment, const QString& id) const
{
    // fetchNothing gives the caller no value, so a finished task is the whole result of a delete.
    return m_api.fetchNothing(ApiRequest::del(apiPath({ u"financial", segment, id })));
}

} // namespace oravela
