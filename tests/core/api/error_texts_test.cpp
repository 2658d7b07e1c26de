// The texts of failed requests: the service's message, the texts by kind and status, notice cleaning and
// the PDF error texts.

#include "core/api/error_texts.h"
#include "core/api/request_failure.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;
using Kind = RequestFailure::Kind;

namespace {

// An undefined body stands for an answer that came without JSON, which differs from a JSON null.
// The empty last argument is the raw bytes; BytesResponseTexts builds its failures by hand because
// it has to fill them.
RequestFailure answered(int status, const QJsonValue& body = QJsonValue::Undefined)
{
    return RequestFailure(ApiRequest {}, status, body, {});
}

// Carries a kind but no status and no body, so the text chosen for it can depend on the kind
// alone.
RequestFailure unanswered(Kind kind) { return RequestFailure(kind, ApiRequest {}); }

// Builds a body without a "code" field. That matters for 5xx answers, where friendlyRequestMessage
// shows the service's text in the row that has a code and hides it in the row that has none.
QJsonObject message(const QString& text) { return QJsonObject { { QStringLiteral("message"), text } }; }

} // namespace

TEST(ErrorTexts, ServiceMessageFromErrorBody)
{
    struct Case
    {
        const char* name;
        QJsonValue body;
        // An empty optional means that the body holds nothing fit to show and the caller has to
        // choose its own text. An empty string would be a different result, which is why the
        // "empty message" row expects nullopt.
        std::optional<QString> expected;
    };
    // The top-level message is one of the generic validation texts, so the useful sentence sits
    // inside "errors" and has to win although both are present.
    const QJsonObject fieldList { { "message", "The given data was invalid." },
        { "errors", QJsonObject { { "email", QJsonArray { "O e-mail é obrigatório." } } } } };
    // QJsonObject keeps its keys sorted, so "a" with its empty list is met before "b". Stopping at
    // the first field would find nothing. "b" also holds a bare string instead of a list, and both
    // shapes have to be read.
    const QJsonObject emptyThenText { { "errors", QJsonObject { { "a", QJsonArray {} }, { "b", "Nome curto." } } } };
    const Case cases[] = {
        { "field list beats generic message", fieldList, QStringLiteral("O e-mail é obrigatório.") },
        { "empty list skipped, text taken", emptyThenText, QStringLiteral("Nome curto.") },
        { "plain message", message("Paciente já existe."), QStringLiteral("Paciente já existe.") },
        { "generic server text", message("Bad Gateway"), std::nullopt },
        { "generic validation text", message("Os dados fornecidos são inválidos."), std::nullopt },
        { "empty message", message(""), std::nullopt },
        { "not an object", QJsonValue(QStringLiteral("<html>")), std::nullopt },
        { "absent", QJsonValue::Undefined, std::nullopt },
    };
    for (const Case& c : cases) {
        // The expectations below don't stop the loop, so several rows can fail in one run; the
        // trace tells which row each failure belongs to.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageFromApiResponse(c.body), c.expected);
    }
}

// The two families side by side: friendlyRequestMessage (what a failure says anywhere) and
// messageFromRequestError (what screens build notices from).
TEST(ErrorTexts, FailureTextsByKindAndStatus)
{
    struct Case
    {
        const char* name;
        RequestFailure failure;
        QString friendly;
        // Both texts stand in one row because the families differ on purpose: a change that makes
        // them equal for some status breaks that row.
        QString forScreens;
    };
    // This generic sentence is treated differently by the two families. For a 422,
    // friendlyRequestMessage passes it on as it is, while messageFromRequestError drops it, as
    // messageFromApiResponse does, and answers "Verifique os dados informados."
    const QJsonObject validation { { "message", "Os dados fornecidos são inválidos." } };
    // The rows with a body show whose text wins. For a 404, friendlyRequestMessage keeps its fixed
    // text even when the service says "Paciente não encontrado.", while messageFromRequestError
    // shows that sentence. For a 500 with "Falha ao gerar." and no code, the first stays with the
    // general server text and the second shows the message; the 503 with the code "maint" lets
    // both show it. The three time-outs share one pair of texts, but a connection error gets a
    // longer text for screens.
    const Case cases[] = {
        { "connect time-out", unanswered(Kind::ConnectionTimeout),
            "Sem conexão com o servidor. Verifique sua internet.", "A API demorou para responder. Tente novamente." },
        { "send time-out", unanswered(Kind::SendTimeout), "Sem conexão com o servidor. Verifique sua internet.",
            "A API demorou para responder. Tente novamente." },
        { "receive time-out", unanswered(Kind::ReceiveTimeout), "Sem conexão com o servidor. Verifique sua internet.",
            "A API demorou para responder. Tente novamente." },
        { "connection error", unanswered(Kind::ConnectionError), "Sem conexão com o servidor. Verifique sua internet.",
            "Sem conexão com o servidor. Confira a internet e tente de novo; se continuar, tente por outra rede (os "
            "dados do celular, por exemplo)." },
        { "cancelled", unanswered(Kind::Cancelled), "Não foi possível concluir a operação. Tente novamente.",
            "Não foi possível completar a operação." },
        { "401", answered(401, message("Unauthenticated.")), "Sua sessão expirou. Entre novamente.",
            "Sessão expirada. Entre novamente." },
        { "401 without body", answered(401), "Sua sessão expirou. Entre novamente.",
            "Sessão expirada. Entre novamente." },
        { "403 without body", answered(403), "Você não tem permissão para realizar esta ação.",
            "Você não tem permissão para esta ação." },
        { "404 English message", answered(404, message("Not found")), "Registro não encontrado.",
            "Registro não encontrado." },
        { "404 own message", answered(404, message("Paciente não encontrado.")), "Registro não encontrado.",
            "Paciente não encontrado." },
        { "422 generic validation", answered(422, validation), "Os dados fornecidos são inválidos.",
            "Verifique os dados informados." },
        { "422 without body", answered(422), "Alguns campos são inválidos. Revise e tente novamente.",
            "Verifique os dados informados." },
        { "429 Too Many", answered(429, message("Too Many Attempts.")),
            "Muitas tentativas. Aguarde um instante e tente novamente.",
            "Muitas tentativas. Aguarde um instante e tente novamente." },
        { "400 without body", answered(400), "Não foi possível concluir a operação. Tente novamente.",
            "Não foi possível completar a operação." },
        { "500 message without code", answered(500, message("Falha ao gerar.")),
            "Erro no servidor. Tente novamente em instantes.", "Falha ao gerar." },
        { "503 message with code",
            answered(503, QJsonObject { { "message", "Manutenção até 14h." }, { "code", "maint" } }),
            "Manutenção até 14h.", "Manutenção até 14h." },
        { "502 generic", answered(502, message("Bad Gateway")), "Erro no servidor. Tente novamente em instantes.",
            "Erro no servidor. Tente novamente em instantes." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(friendlyRequestMessage(c.failure), c.friendly);
        // The exception's own what() has to give the same sentence, so code that catches a plain
        // std::exception still gets readable text. It is UTF-8, hence the explicit conversion for
        // the accented letters.
        EXPECT_EQ(QString::fromUtf8(c.failure.what()), c.friendly);
        EXPECT_EQ(messageFromRequestError(c.failure), c.forScreens);
    }
}

TEST(ErrorTexts, FallbackReplacesOnlyGeneralTexts)
{
    const QString fallback = QStringLiteral("Não foi possível montar o cronograma.");
    // With no service message, the 401 would read "Sessão expirada. Entre novamente."; a given
    // fallback takes the place of even that text.
    EXPECT_EQ(messageFromRequestError(answered(401), fallback), fallback);
    EXPECT_EQ(messageFromRequestError(answered(422), fallback), fallback);
    EXPECT_EQ(messageFromRequestError(answered(409), fallback), fallback);
    EXPECT_EQ(messageFromRequestError(unanswered(Kind::Other), fallback), fallback);
    // The 403 and the 500 keep their own texts, since these tell the user the cause, which the
    // fallback sentence about the failed action would hide.
    EXPECT_EQ(
        messageFromRequestError(answered(403), fallback), QStringLiteral("Você não tem permissão para esta ação."));
    EXPECT_EQ(messageFromRequestError(answered(500), fallback),
        QStringLiteral("Erro no servidor. Tente novamente em instantes."));
    // The same 422 gave way to the fallback above when it had no body. A usable service message
    // ranks before the fallback, so the order is service message, then fallback, then general
    // text.
    EXPECT_EQ(
        messageFromRequestError(answered(422, message("CPF inválido.")), fallback), QStringLiteral("CPF inválido."));
}

TEST(ErrorTexts, LocalizeServerErrorBodyReplacesOnlyGeneric5xxMessages)
{
    // The body is changed in place. The second field is there to prove that just "message" is
    // replaced and the rest of the object survives.
    RequestFailure badGateway = answered(502, QJsonObject { { "message", "Bad Gateway" }, { "trace", "x" } });
    localizeServerErrorBody(badGateway);
    EXPECT_EQ(badGateway.body().toObject().value("message").toString(),
        QStringLiteral("Erro no servidor. Tente novamente em instantes."));
    EXPECT_EQ(badGateway.body().toObject().value("trace").toString(), QStringLiteral("x"));

    // A 5xx status alone is no reason to replace the text: this message is specific, so it stays.
    RequestFailure specific = answered(500, message("Falha ao gerar."));
    localizeServerErrorBody(specific);
    EXPECT_EQ(specific.body().toObject().value("message").toString(), QStringLiteral("Falha ao gerar."));

    // The reverse case: the text is a generic server phrase, but the status is below 500, so the
    // body stays untouched. Both conditions, a 5xx status and a generic message, have to hold.
    RequestFailure clientError = answered(404, message("Server Error"));
    localizeServerErrorBody(clientError);
    EXPECT_EQ(clientError.body().toObject().value("message").toString(), QStringLiteral("Server Error"));
}

TEST(ErrorTexts, NoticeTextCleansRawFailureDumps)
{
    // The dumps come from describe() itself instead of being typed in, so the cleaning is tested
    // against the format that failures really produce. If that format changes and
    // friendlyNoticeText doesn't follow, the first three rows fail.
    const QString dump500 = answered(500).describe();
    const QString dumpTimeout = unanswered(Kind::ReceiveTimeout).describe();
    struct Case
    {
        QString text;
        QString expected;
    };
    // Only the dump is replaced and the words before it stay. A colon before the dump is kept, but
    // none is added: "Erro ao salvar" with three spaces ends with one space before the reason. A
    // dump whose content can't be recognised gives the general text, and a notice without a dump
    // comes back unchanged.
    const Case cases[] = {
        { "Erro ao carregar conversas: " + dump500,
            "Erro ao carregar conversas: Erro no servidor. Tente novamente em instantes." },
        { "Erro ao salvar   " + dumpTimeout, "Erro ao salvar A API demorou para responder. Tente novamente." },
        { dump500, "Erro no servidor. Tente novamente em instantes." },
        { "RequestFailure [something odd]", "Não foi possível completar a operação." },
        { "Paciente salvo.", "Paciente salvo." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(friendlyNoticeText(c.text), c.expected);
    }
}

TEST(ErrorTexts, NoticesJoinContextAndReason)
{
    // The parameter is taken by value as auto, so make_exception_ptr stores the exact type of each
    // error. Passing a common base type here would slice the error and lose the type by which
    // errorNotice chooses its wording.
    const auto notice = [](auto error) {
        return errorNotice(QStringLiteral("Erro ao carregar conversas"), std::make_exception_ptr(error));
    };
    EXPECT_EQ(
        notice(answered(403)), QStringLiteral("Erro ao carregar conversas: Você não tem permissão para esta ação."));
    // A PlainFailure has no status, just text. The reason is found by cleaning the dump inside
    // that text, so it ends in the same sentence that a 502 without a message gives directly.
    EXPECT_EQ(notice(PlainFailure(answered(502).describe())),
        QStringLiteral("Erro ao carregar conversas: Erro no servidor. Tente novamente em instantes."));
    // The text of this error names a JSON field and is meant for developers, so a fixed sentence
    // replaces it in the notice.
    EXPECT_EQ(notice(ResponseTypeError(QStringLiteral("Resposta inesperada: \"resposta\" não é um objeto."))),
        QStringLiteral("Erro ao carregar conversas: O servidor enviou uma resposta que não pôde ser lida. Tente "
                       "novamente em instantes."));
}

TEST(ErrorTexts, BytesResponseTexts)
{
    ApiRequest pdf;
    pdf.options = CallOptions::pdf();
    // A request for bytes gets its error body as bytes too, so the JSON body stays undefined and a
    // message has to be parsed out of the raw answer.
    const auto bytesFailure = [&pdf](int status, const QByteArray& body) {
        return RequestFailure(pdf, status, QJsonValue::Undefined, body);
    };
    const QString unavailable = QStringLiteral("Pré-visualização em PDF indisponível: a API precisa ser atualizada. "
                                               "Rode scripts\\deploy.cmd api e tente novamente.");
    struct Case
    {
        const char* name;
        RequestFailure failure;
        QString expected;
    };
    // A message in the bytes is shown when it is a sentence for users, as with the 500. The two
    // 405 rows carry the same route error as JSON and as HTML, and both have to lead to the text
    // about updating the API, as does a 404 with nothing in it. The last row has a normal JSON
    // body and no bytes, so the function also has to look there.
    const Case cases[] = {
        { "JSON message in bytes", bytesFailure(500, R"({"message":"Modelo sem conteúdo."})"), "Modelo sem conteúdo." },
        { "route missing, as JSON",
            bytesFailure(405, R"({"message":"The POST method is not supported for route preview-pdf."})"),
            unavailable },
        { "route missing, as HTML",
            bytesFailure(405, "<h1>The POST method is not supported for route api/preview-pdf</h1>"), unavailable },
        { "404 with empty body", bytesFailure(404, ""), unavailable },
        { "JSON request with message", answered(500, message("Sem modelo.")), "Sem modelo." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(messageFromBytesResponse(c.failure), c.expected);
    }
    // Without a message the transport's description stays, and notices word it by its cause.
    const struct
    {
        const char* name;
        RequestFailure failure;
        QString shown;
    } described[] = {
        { "time-out", RequestFailure(Kind::ConnectionTimeout, pdf), "A API demorou para responder. Tente novamente." },
        { "500 with empty body", bytesFailure(500, ""), "Erro no servidor. Tente novamente em instantes." },
        { "403 with empty body", bytesFailure(403, ""), "Você não tem permissão para esta ação." },
        { "400 with empty body", bytesFailure(400, ""), "Não foi possível completar a operação." },
    };
    for (const auto& c : described) {
        SCOPED_TRACE(c.name);
        // Two steps are checked together: messageFromBytesResponse returns the description, and
        // userText() turns it into the sentence. A 400 with an empty body ends in the general
        // text, unlike the empty 404 above, which counts as a missing route.
        EXPECT_EQ(PlainFailure(messageFromBytesResponse(c.failure)).userText(), c.shown);
    }
}

// A service message reaches the user only as a sentence for users: the whole text is read, so a database
// state, a constraint or column name, a path with its line, a stack frame or an English error phrase makes
// it fall back to the program's own Portuguese text, also behind a Portuguese first word.
TEST(ErrorTexts, OnlyRealSentencesForUsersPassFromTheService)
{
    struct Case
    {
        const char* text;
        bool shown;
    };
    const Case cases[] = {
        { "CPF inválido.", true },
        { "Paciente já existe.", true },
        { "Já existe um agendamento neste horário: escolha outro.", true },
        { "Consulta marcada para 16/12/2026 às 15:30.", true },
        { "O e-mail ana_souza@clinica.com.br já está em uso.", true },
        { "Erro na linha 3 da planilha: a data está vazia.", true },
        { "Profissional de folga nesse dia.", true },
        { "Limite do plano atingido (Google Agenda).", true },
        { "Erro ao gravar: duplicate key value violates unique constraint \"patients_pkey\"", false },
        { "Erro ao gravar: duplicate key value", false },
        { "Não foi possível salvar: null value in column \"birth_date\"", false },
        { "SQLSTATE[23000]: Integrity constraint violation", false },
        { "Falha: SQLSTATE[23505] unique_violation", false },
        { "ERROR:  relation \"appointments\" does not exist", false },
        { "Falha em patient_id", false },
        { "Erro em /var/www/app/Http/Controllers/PatientController.php:214", false },
        { "Erro interno em C:\\inetpub\\api\\index.js", false },
        { "Falha ao gerar (PdfService.ts:88)", false },
        { "Erro ao salvar\n#0 /srv/api/vendor/laravel/framework/src/Query.php(42)", false },
        { "Falha ao salvar at com.oravela.api.PatientService.save(PatientService.java:51)", false },
        { "Erro: File \"/srv/app/views.py\", line 12, in save", false },
        { "Falha: TypeError: cannot read properties of undefined", false },
        { "Erro ao salvar: App\\Models\\Patient not saved", false },
        { "Erro ao salvar: Not found", false },
        { "Erro ao processar pedido: connection refused by the server", false },
        { "Cadastro recusado: this field is required", false },
        { "Too Many Attempts.", false },
        { "Dados inválidos: {\"emails\":[\"ana@x.dev\"],\"confirmation_id\":\"cf1\"}", false },
        { "Veja em https://ajuda.oravela.dev/pagamentos/pix_automatico como ativar.", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        // Here just the presence of a message is compared; the comparisons below also prove that
        // an accepted text arrives unchanged.
        const std::optional<QString> shown = messageFromApiResponse(message(text));
        EXPECT_EQ(shown.has_value(), c.shown);
        // Whatever is not shown gives way to the program's own text for the status.
        EXPECT_EQ(messageFromRequestError(answered(409, message(text))),
            c.shown ? text : QStringLiteral("Não foi possível completar a operação."));
        // The same body goes through the other family, whose general text has a different wording.
        // A text refused by one has to be refused by both.
        EXPECT_EQ(friendlyRequestMessage(answered(409, message(text))),
            c.shown ? text : QStringLiteral("Não foi possível concluir a operação. Tente novamente."));
    }
}
