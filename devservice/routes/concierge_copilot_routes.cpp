// The demo copilot: its catalogue of operations, a chat that answers by keywords (how many patients, a
// report, a deletion that waits for "sim, pode"), the reports as CSV or PDF, and the switches of
// `concierge/copilot_switches.json` (`denied_user_ids` answer 403, `rate_limited` 429, `not_configured` 503).

#include "csv_field.h"
#include "demo_files.h"
#include "dev_context.h"
#include "routes/routes.h"

#include <QJsonArray>

namespace oravela::dev {

namespace {

const QString switchesKey = QStringLiteral("copilot_switches");
const QString reportsKey = QStringLiteral("copilot_reports");

// The switches are the single record with id "1". When it is absent the result is an empty object,
// so every switch reads as off: no denied ids, and `toBool()` gives false.
QJsonObject copilotSwitches(const DemoStore& store)
{
    return store.find(switchesKey, QStringLiteral("1")).value_or(QJsonObject());
}

// An empty optional means the caller may go on; otherwise the caller returns the contained 403 as
// its own answer.
std::optional<FakeAnswer> copilotRefusal(const DemoStore& store, const QJsonObject& user)
{
    // The comparison is between JSON values, so type counts: a listed number 7 does not match a
    // user id held as the string "7".
    if (copilotSwitches(store).value("denied_user_ids").toArray().contains(user.value("id")))
        return FakeAnswer::json(QJsonObject { { "code", "copilot_permission_denied" },
                                    { "message", QStringLiteral("Seu perfil não pode usar o Copiloto.") } },
            403);
    return std::nullopt;
}

struct CopilotAsk
{
    QString message;
    QStringList attachments;
};

CopilotAsk readAsk(const RecordedRequest& r)
{
    // Without multipart parts the body is read as JSON. A missing or non-string `message` becomes
    // an empty string, which the chat route refuses.
    if (r.parts.isEmpty())
        return { r.json().toObject().value("message").toString().trimmed(), {} };
    CopilotAsk ask;
    for (const auto& part : r.parts) {
        // The name is tested first, so a part called `message` is text even if it carries a file
        // name. If several arrive, the last one wins. Of the other parts only the file name is
        // kept, not the content.
        if (part.name == u"message")
            ask.message = QString::fromUtf8(part.body).trimmed();
        else if (!part.fileName.isEmpty())
            ask.attachments.append(part.fileName);
    }
    return ask;
}

QJsonObject action(const char* operation, const char* kind)
{
    return QJsonObject { { "operacao", operation }, { "tipo", kind }, { "ok", true } };
}

// Builds the answer from this one message alone; no earlier turn is looked up and the store is
// only read. The tests run in order and the first match returns, so moving one changes which
// answer a mixed sentence gets.
QJsonObject copilotReply(const DemoStore& store, const CopilotAsk& ask)
{
    // Lower-casing lets "Sim, pode" match, but the two confirmations are compared whole: "não
    // apague" is not "não" and falls through to the `apague` branch.
    const QString text = ask.message.toLower();
    QString reply;
    // This prefix is put before whichever answer is chosen below. The two-argument `arg` fills
    // both places in one pass, so a file name containing "%1" stays as it is.
    if (!ask.attachments.isEmpty())
        reply = QStringLiteral("Recebi %1: %2.\n\n")
                    .arg(ask.attachments.size() == 1 ? QStringLiteral("o anexo") : QStringLiteral("os anexos"),
                        ask.attachments.join(QStringLiteral(", ")));
    if (text == u"sim, pode")
        return { { "reply", QString(reply + QStringLiteral("Pronto: **excluí** o cadastro pedido.")) },
            { "actions", QJsonArray { action("patients.destroy", "destructive") } } };
    if (text == u"não")
        return { { "reply", QString(reply + QStringLiteral("Tudo bem, não alterei nada.")) } };
    // Tested before the report keywords, so "apague o relatório" asks for authorisation instead of
    // returning reports. It sends `pending` and no `actions`, as nothing has been carried out.
    if (text.contains(u"apague"))
        return { { "reply",
                     QString(reply + QStringLiteral("Posso fazer isso, mas preciso da sua autorização antes.")) },
            { "pending", QJsonObject { { "operacao", "patients.destroy" }, { "tipo", "destructive" } } } };
    if (text.contains(u"relatório") || text.contains(u"relatorio"))
        return { { "reply",
                     QString(reply
                         + QStringLiteral("## Orçamentos em aberto\n\nSegue o relatório com os **35** orçamentos.")) },
            { "reports", store.all(reportsKey) }, { "actions", QJsonArray { action("budgets.report", "read") } } };
    if (text.contains(u"quantos pacientes"))
        return {
            { "reply",
                QString(reply
                    + QStringLiteral("Você tem **%1** pacientes cadastrados.").arg(store.all("patients").size())) },
            { "actions", QJsonArray { action("patients.index", "read") } }
        };
    // The fallback quotes `ask.message`, not the lower-cased `text`, so the user sees their own
    // capitals.
    return { { "reply",
        QString(reply
            + QStringLiteral("Entendi o pedido: \"%1\".\n\n- Posso consultar, cadastrar e alterar.")
                  .arg(ask.message)) } };
}

// The header line is written even when there are no rows. Cells are expected to be strings:
// `toString()` turns a JSON number into an empty string.
QByteArray reportCsv(const QJsonObject& report)
{
    QByteArray csv;
    QStringList header;
    for (const QJsonValue& column : report.value("columns").toArray())
        header.append(column.toString());
    csv += header.join(u',').toUtf8() + '\n';
    for (const QJsonValue& row : report.value("rows").toArray()) {
        QList<QByteArray> fields;
        for (const QJsonValue& cell : row.toArray())
            fields.append(csvField(cell.toString()));
        csv += fields.join(',') + '\n';
    }
    return csv;
}

} // namespace

void registerConciergeCopilotRoutes(DevContext& context)
{
    context.useArea(QStringLiteral("concierge"));
    // The handlers keep this reference and use it on later requests, so the store must outlive
    // them.
    DemoStore& store = context.store();
    context.onAuthed(
        "GET", "/v1/concierge/copilot/operations", [&store](const RecordedRequest&, const QJsonObject& user) {
            if (std::optional<FakeAnswer> refused = copilotRefusal(store, user))
                return *refused;
            const QJsonArray operations = store.all(QStringLiteral("copilot_operations"));
            return FakeAnswer::json(QJsonObject { { "total", operations.size() }, { "operations", operations } });
        });
    context.onAuthed("POST", "/v1/concierge/copilot/chat", [&store](const RecordedRequest& r, const QJsonObject& user) {
        if (std::optional<FakeAnswer> refused = copilotRefusal(store, user))
            return *refused;
        // Switches are read anew on each request. Denial has already been checked, and 503 comes
        // before 429, so with both switches on the client gets 503.
        const QJsonObject switches = copilotSwitches(store);
        if (switches.value("not_configured").toBool())
            return FakeAnswer::json(QJsonObject { { "code", "concierge_copilot_not_configured" } }, 503);
        if (switches.value("rate_limited").toBool())
            return FakeAnswer::json(QJsonObject { { "code", "too_many_requests" } }, 429);
        const CopilotAsk ask = readAsk(r);
        // Attachments alone are not enough: a request with files but a blank message is refused
        // here.
        if (ask.message.isEmpty())
            return DevContext::unprocessable(QStringLiteral("Escreva o pedido."));
        return FakeAnswer::json(copilotReply(store, ask));
    });
    context.onAuthed(
        "GET", "/v1/concierge/copilot/reports/{id}", [&store](const RecordedRequest& r, const QJsonObject&) {
            const std::optional<QJsonObject> report = store.find(reportsKey, r.params.value("id"));
            if (!report)
                return DevContext::notFound();
            // Only the exact value "csv" selects CSV; a missing or different `format` gives the
            // PDF, which receives just the title, not the rows.
            if (r.queryValue("format") == u"csv")
                return FakeAnswer::text(reportCsv(*report), 200, "text/csv; charset=utf-8");
            return pdfAnswer(report->value("title").toString());
        });
}

} // namespace oravela::dev
