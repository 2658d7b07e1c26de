// The clinic's Instagram accounts: a login started with the user name and password (the password is read
// and dropped, never stored), a login that asks for a confirmation code on its first status read ("123456"
// is accepted, any other refused) and one for the user "erro" that ends in "error" with a reason. The list
// says whether the channel is offered (`instagram_available` of `inbox_demo_settings.json`, on unless off).

#include "dev_context.h"
#include "routes/routes.h"

namespace oravela::dev {

namespace {

const QString accounts = QStringLiteral("instagram_accounts");

bool instagramAvailable(const DemoStore& store)
{
    const auto settings = store.find(QStringLiteral("inbox_demo_settings"), QStringLiteral("1"));
    return !settings || settings->value(u"instagram_available") != QJsonValue(false);
}

FakeAnswer accountAnswer(const QJsonObject& account)
{
    return FakeAnswer::json(QJsonObject { { "account", account } });
}

// A running login moves on at its first status read: the code is asked for, or the demo's failing user ends.
QJsonObject advanced(DemoStore& store, const QJsonObject& account)
{
    if (account.value(u"status").toString() != u"logging_in")
        return account;
    const QString id = DemoStore::idText(account.value(u"id"));
    const QJsonObject changes = account.value(u"username").toString() == u"erro"
        ? QJsonObject { { "status", "error" }, { "error", "Usuário ou senha do Instagram incorretos." } }
        : QJsonObject { { "status", "code_required" } };
    return store.update(accounts, id, changes).value_or(account);
}

} // namespace

void registerInstagramRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    const QString list = QStringLiteral("/v1/atendimento/instagram");
    context.overAuthed("GET", list, [&store](const RecordedRequest&, const QJsonObject&) {
        return FakeAnswer::json(
            QJsonObject { { "available", instagramAvailable(store) }, { "accounts", store.all(accounts) } });
    });
    context.onAuthed("POST", list, [&store](const RecordedRequest& request, const QJsonObject&) {
        const QJsonObject body = request.json().toObject();
        const QString username = body.value(u"username").toString().trimmed();
        if (!instagramAvailable(store))
            return DevContext::unprocessable(QStringLiteral("O Instagram ainda não está disponível."));
        if (username.isEmpty() || body.value(u"password").toString().isEmpty())
            return DevContext::unprocessable(QStringLiteral("Informe o usuário e a senha do Instagram."));
        return accountAnswer(
            store.create(accounts, QJsonObject { { "username", username }, { "status", "logging_in" } }));
    });
    const QString one = QStringLiteral("/v1/atendimento/instagram/{id}");
    context.overAuthed("GET", one, [&store](const RecordedRequest& request, const QJsonObject&) {
        const auto account = store.find(accounts, request.params.value(QStringLiteral("id")));
        return account ? accountAnswer(advanced(store, *account)) : DevContext::notFound();
    });
    context.onAuthed(
        "POST", one + QStringLiteral("/code"), [&store](const RecordedRequest& request, const QJsonObject&) {
            const QString id = request.params.value(QStringLiteral("id"));
            const auto account = store.find(accounts, id);
            if (!account)
                return DevContext::notFound();
            if (account->value(u"status").toString() != u"code_required")
                return DevContext::unprocessable(QStringLiteral("Este login não está esperando um código."));
            if (request.json().toObject().value(u"code").toString() != u"123456")
                return DevContext::unprocessable(QStringLiteral("Código de confirmação inválido."));
            return accountAnswer(*store.update(accounts, id, QJsonObject { { "status", "connected" } }));
        });
}

} // namespace oravela::dev
