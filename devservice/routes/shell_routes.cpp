/*
 * Answers the shell's sidebar-preference and quick-slot requests, each with a GET and a PUT.
 * Registration first writes the module flags of users "1" and "2" into the demo store. The choices
 * themselves stay out of the store: the four handlers share one ShellPreferences object, keyed by
 * the text of the user's id, and a GET falls back to defaults until that user's first PUT. They
 * last as long as the handlers do.
 */
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString usersCollection = QStringLiteral("users");

// Every module of the navigation switched on: the demo owner sees the whole shell.
QJsonObject allModules()
{
    QJsonObject modules;
    for (const char* key : { "dashboard", "relatorios", "pacientes", "agenda", "tarefas", "crm", "whatsapp",
             "automacoes", "financeiro", "fiscal", "indicacoes", "estoque", "ponto", "meu_perfil", "roadmap",
             "configuracoes", "documentos", "planos", "assinaturas", "marketing", "atendimento", "academia",
             "gestao_acesso", "concierge", "juridico", "impressao" })
        modules.insert(QString::fromLatin1(key), true);
    return modules;
}

// The reception account reached through the support link sees the front-desk modules only, so the locked
// entries and the refusal page can be seen in the demo.
QJsonObject receptionModules()
{
    // Starts from the full set and overwrites six of its 26 entries, so a locked module stays
    // present with the value false instead of being absent.
    QJsonObject modules = allModules();
    for (const char* key : { "financeiro", "fiscal", "relatorios", "configuracoes", "roadmap", "estoque" })
        modules.insert(QString::fromLatin1(key), false);
    return modules;
}

// The user's menu preferences and quick slots, per user id.
struct ShellPreferences
{
    QHash<QString, QJsonObject> sidebar;
    QHash<QString, QJsonArray> quickSlots;
};

// Gives one text key whether the id is stored as a string or as a number: "2" and 2 both become
// "2". A missing id becomes "0".
QString userIdOf(const QJsonObject& user)
{
    const QJsonValue id = user.value(u"id");
    return id.isString() ? id.toString() : QString::number(id.toInteger());
}

} // namespace

void registerShellRoutes(DevContext& context)
{
    DemoStore& store = context.store();
    store.update(usersCollection, QStringLiteral("1"), QJsonObject { { QStringLiteral("modules"), allModules() } });
    store.update(usersCollection, QStringLiteral("2"),
        QJsonObject { { QStringLiteral("modules"), receptionModules() },
            { QStringLiteral("permissions"),
                QJsonArray { QStringLiteral("patients.view"), QStringLiteral("agenda.write"),
                    QStringLiteral("ponto.read") } } });

    // The handlers outlive this function, so each holds a shared pointer that keeps the
    // preferences alive.
    auto preferences = std::make_shared<ShellPreferences>();
    context.onAuthed("GET", QStringLiteral("/v1/sidebar-preferences"),
        [preferences](const RecordedRequest&, const QJsonObject& user) {
            return FakeAnswer::json(preferences->sidebar.value(userIdOf(user),
                QJsonObject {
                    { QStringLiteral("items"), QJsonArray {} }, { QStringLiteral("hidden"), QJsonArray {} } }));
        });
    context.onAuthed("PUT", QStringLiteral("/v1/sidebar-preferences"),
        [preferences](const RecordedRequest& request, const QJsonObject& user) {
            // Rebuilds the object from the two known lists: other keys are dropped, and a missing
            // or non-array list is saved as empty.
            const QJsonObject body = request.json().toObject();
            const QJsonObject saved { { QStringLiteral("items"), body.value(u"items").toArray() },
                { QStringLiteral("hidden"), body.value(u"hidden").toArray() } };
            preferences->sidebar.insert(userIdOf(user), saved);
            return FakeAnswer::json(saved);
        });
    context.onAuthed(
        "GET", QStringLiteral("/v1/quick-slots"), [preferences](const RecordedRequest&, const QJsonObject& user) {
            // The default fills two slots and leaves the third as null.
            return FakeAnswer::json(QJsonObject { { QStringLiteral("slots"),
                preferences->quickSlots.value(userIdOf(user),
                    QJsonArray { QStringLiteral("/agenda"), QStringLiteral("/pacientes"), QJsonValue::Null }) } });
        });
    context.onAuthed("PUT", QStringLiteral("/v1/quick-slots"),
        [preferences](const RecordedRequest& request, const QJsonObject& user) {
            // A body without `slots` saves an empty array, which from then on wins over the
            // default above.
            const QJsonArray chosen = request.json().toObject().value(u"slots").toArray();
            preferences->quickSlots.insert(userIdOf(user), chosen);
            return FakeAnswer::json(QJsonObject { { QStringLiteral("slots"), chosen } });
        });
}

} // namespace oravela::dev
