// The shared result helpers and request conventions every service area builds on, and the distinctive
// cases of the stored-file, editor-draft, notification and search calls.

#include "core/api/agenda/agenda_api.h"
#include "core/api/api_caller.h"
#include "core/api/cached_secure_storage.h"
#include "core/api/error_texts.h"
#include "core/api/file/file_api.h"
#include "core/api/notification/notification_api.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"

#include "api_areas.h"
#include "api_test_helpers.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QJsonArray>

#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace oravela;
using namespace oravela::tests;

namespace {

class EndpointTest : public ServiceTest
{
protected:
    const ApiCaller& caller()
    {
        if (!m_caller)
            m_caller.emplace(scope().read(httpClientProvider));
        return *m_caller;
    }
    FileApi& files() { return scope().read(fileApiProvider); }
    NotificationApi& notifications() { return scope().read(notificationApiProvider); }
    RecordedRequest last() { return *service().lastRequest(); }

private:
    std::optional<ApiCaller> m_caller;
};

} // namespace

TEST_F(EndpointTest, QueryConventions)
{
    service().on("GET", "/v1/q", FakeAnswer::json(QJsonObject {}));
    const ApiQuery query = ApiQuery()
                               .list("tags", {})
                               .list("appointment_ids", { "1", "2" })
                               .flag("unread", false)
                               .flag("archived_only", true)
                               .text("search", QString())
                               .date("from", QDate(2026, 3, 5))
                               .add("q", "a&b=c");
    waitForTask(caller().send(ApiRequest::get(apiPath({ u"q" })).withQuery(query)));
    const RecordedRequest request = last();
    EXPECT_EQ(request.queryItems(),
        (QList<QPair<QString, QString>> { { "appointment_ids[]", "1" }, { "appointment_ids[]", "2" },
            { "archived_only", "1" }, { "from", "2026-03-05" }, { "q", "a&b=c" } }));
}

TEST_F(EndpointTest, ResultShapes)
{
    service().on("GET", "/v1/lista", FakeAnswer::json(QJsonObject { { "items", QJsonArray { 1, 2 } } }));
    service().on("GET", "/v1/sem", FakeAnswer::json(QJsonObject {}));
    service().on("GET", "/v1/grupos",
        FakeAnswer::json(QJsonObject { { "a", QJsonArray { QJsonObject { { "id", 1 } } } }, { "b", QJsonArray {} } }));
    service().on("GET", "/v1/contagem", FakeAnswer::json(QJsonObject { { "n", 3.7 } }));

    // The shape is named for the log; users only read that the answer was unreadable.
    try {
        waitForTask(caller().fetchList(ApiRequest::get(apiPath({ u"lista" })), "items"));
        ADD_FAILURE() << "a list of numbers was read as records";
    } catch (const ResponseTypeError& error) {
        EXPECT_NE(error.message().indexOf("objeto"), -1);
        EXPECT_EQ(messageFromError(std::current_exception()), ErrorTexts::unreadableAnswer);
    }
    EXPECT_THROW(waitForTask(caller().fetchList(ApiRequest::get(apiPath({ u"sem" })), "items")), ResponseTypeError);
    EXPECT_TRUE(
        waitForTask(caller().fetchList(ApiRequest::get(apiPath({ u"sem" })), "items", Absent::IsEmpty)).isEmpty());
    EXPECT_EQ(waitForTask(caller().fetchTextOr(ApiRequest::get(apiPath({ u"sem" })), "message", "Registro enviado.")),
        QStringLiteral("Registro enviado."));
    EXPECT_TRUE(waitForTask(caller().fetchObjectOrEmpty(ApiRequest::get(apiPath({ u"sem" })), "settings")).isEmpty());
    // A map that may be absent still has to be a map: anything else is an unreadable answer, not an empty one.
    service().on("GET", "/v1/mapas",
        FakeAnswer::json(QJsonObject { { "nulo", QJsonValue::Null }, { "lista", QJsonArray { 1 } }, { "texto", "x" },
            { "mapa", QJsonObject { { "a", 1 } } } }));
    const auto mapUnder = [&](const char* key) {
        return waitForTask(caller().fetchObjectOrEmpty(ApiRequest::get(apiPath({ u"mapas" })), key));
    };
    EXPECT_TRUE(mapUnder("nulo").isEmpty());
    EXPECT_EQ(mapUnder("mapa").value("a").toInt(), 1);
    EXPECT_THROW(mapUnder("lista"), ResponseTypeError);
    EXPECT_THROW(mapUnder("texto"), ResponseTypeError);
    service().on("GET", "/v1/lista-solta", FakeAnswer::json(QJsonArray { QJsonObject {} }));
    EXPECT_THROW(waitForTask(caller().fetchObjectOrEmpty(ApiRequest::get(apiPath({ u"lista-solta" })), "settings")),
        ResponseTypeError);
    EXPECT_EQ(waitForTask(caller().fetchCount(ApiRequest::get(apiPath({ u"contagem" })), "n")), 3);
    // A count is read exactly up to the largest 64-bit integer; past it there is no count.
    service().on("GET", "/v1/contagens",
        FakeAnswer::json(QJsonObject { { "max", std::numeric_limits<qint64>::max() }, { "huge", 1e300 },
            { "huge_text", "-1e300" }, { "text", " 12 " } }));
    const std::pair<const char*, qint64> counts[]
        = { { "max", std::numeric_limits<qint64>::max() }, { "huge", 0 }, { "huge_text", 0 }, { "text", 12 } };
    for (const auto& [key, count] : counts)
        EXPECT_EQ(waitForTask(caller().fetchCount(ApiRequest::get(apiPath({ u"contagens" })), key)), count) << key;
    const QJsonObject lists = waitForTask(caller().fetchLists(ApiRequest::get(apiPath({ u"grupos" })), { "a", "b" }));
    EXPECT_EQ(lists.value("a").toArray().size(), 1);
    EXPECT_TRUE(lists.value("b").toArray().isEmpty());
}

// A list read apart comes out of the object as records; any other value under the key, and a failure's
// body, stay as the service sent them.
TEST_F(EndpointTest, RecordsReadApartLeaveTheRestOfTheObject)
{
    QJsonArray many;
    for (int i = 0; i < 6000; ++i)
        many.append(QJsonObject { { "id", i }, { "text", QStringLiteral("linha, \"%1\" ]},{").arg(i) } });
    const QJsonObject rows { { "rows", many }, { "stamp", "s1" } };
    service().on("GET", "/v1/linhas", FakeAnswer::json(rows));
    service().on("GET", "/v1/numeros", FakeAnswer::json(QJsonObject { { "rows", QJsonArray { 1, 2 } }, { "n", 2 } }));
    service().on("GET", "/v1/recusa", FakeAnswer::json(QJsonObject { { "rows", QJsonArray { QJsonObject() } } }, 422));

    const ObjectWithRecords read
        = waitForTask(caller().fetchObjectWithRecords(ApiRequest::get(apiPath({ u"linhas" })), "rows"));
    ASSERT_TRUE(read.records);
    EXPECT_EQ(*read.records, toJsonList(many));
    EXPECT_EQ(read.object, QJsonObject({ { "stamp", "s1" } }));
    EXPECT_EQ(waitForTask(caller().fetchList(ApiRequest::get(apiPath({ u"linhas" })), "rows")), toJsonList(many));

    const ObjectWithRecords numbers
        = waitForTask(caller().fetchObjectWithRecords(ApiRequest::get(apiPath({ u"numeros" })), "rows"));
    EXPECT_FALSE(numbers.records);
    EXPECT_EQ(numbers.object.value(u"rows"), QJsonArray({ 1, 2 }));

    const auto failure
        = requestFailureOf(caller().fetchObjectWithRecords(ApiRequest::get(apiPath({ u"recusa" })), "rows"));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->body().toObject().value(u"rows").toArray().size(), 1);
}

TEST_F(EndpointTest, ConflictWithObjectBodyIsAnAnswer)
{
    service().on("POST", "/v1/confirmar", FakeAnswer::json(QJsonObject { { "already_sent", true } }, 409));
    service().on("POST", "/v1/texto", FakeAnswer::text("conflict", 409));
    EXPECT_TRUE(waitForTask(caller().fetchObjectAcceptingConflict(ApiRequest::post(apiPath({ u"confirmar" }))))
                    .value("already_sent")
                    .toBool());
    const auto failure
        = requestFailureOf(caller().fetchObjectAcceptingConflict(ApiRequest::post(apiPath({ u"texto" }))));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->status(), 409);
}

TEST_F(EndpointTest, EmptyOrBlankIdsNeverLeave)
{
    // Without the id each of these would reach the whole collection (a delete of every record).
    service().on("*", "/v1/*", FakeAnswer::json(QJsonObject {}));
    using Call = std::function<std::exception_ptr(const ApiAreas&, const QString&)>;
    const std::vector<std::pair<const char*, Call>> calls {
        { "delete time block",
            [](const ApiAreas& api, const QString& id) { return errorOf(api.agenda().deleteAgendaTimeBlock(id)); } },
        { "update time block",
            [](const ApiAreas& api, const QString& id) {
                return errorOf(api.agenda().updateAgendaTimeBlock(id, QJsonObject {}));
            } },
        { "delete reminder rule",
            [](const ApiAreas& api, const QString& id) { return errorOf(api.agenda().deleteReminderRule(id)); } },
        { "delete temporary assignment",
            [](const ApiAreas& api, const QString& id) {
                return errorOf(api.agenda().deleteAgendaTemporaryAssignment(id));
            } },
        { "delete patient note",
            [](const ApiAreas& api, const QString& id) {
                return errorOf(api.patientRecords().deletePatientNote(QStringLiteral("5"), id));
            } },
        { "patient notes of no patient",
            [](const ApiAreas& api, const QString& id) { return errorOf(api.patientRecords().getPatientNotes(id)); } },
        { "get patient",
            [](const ApiAreas& api, const QString& id) { return errorOf(api.patients().getPatient(id)); } },
    };
    const ApiAreas api(scope());
    for (const auto& [name, call] : calls) {
        for (const QString& id : { QString(), QStringLiteral("  ") }) {
            SCOPED_TRACE(std::string(name) + " with \"" + id.toStdString() + '"');
            service().clearRequests();
            const std::exception_ptr error = call(api, id);
            ASSERT_TRUE(error);
            try {
                std::rethrow_exception(error);
            } catch (const RequestFailure& failure) {
                EXPECT_EQ(failure.kind(), RequestFailure::Kind::Other);
            } catch (...) {
                ADD_FAILURE() << "another error than a request failure";
            }
            EXPECT_TRUE(service().requests().empty());
        }
    }
}

TEST_F(EndpointTest, IdListsGoInSlicesOfAHundred)
{
    service().on("GET", "/v1/assinaturas", [](const RecordedRequest& request) {
        QJsonArray rows;
        for (const QString& id : request.queryValues("appointment_ids[]"))
            rows.append(QJsonObject { { "appointment_id", id } });
        return FakeAnswer::json(QJsonObject { { "signatures", rows } });
    });
    QStringList ids;
    for (int i = 0; i < 150; ++i)
        ids.append(QString::number(i));
    const auto request = [](const QStringList& slice) {
        return ApiRequest::get(apiPath({ u"assinaturas" })).withQuery(ApiQuery().list("appointment_ids", slice));
    };
    const JsonList rows = waitForTask(caller().fetchListInChunks(request, ids, "signatures"));
    ASSERT_EQ(service().requests().size(), 2u);
    EXPECT_EQ(service().requests()[0].queryValues("appointment_ids[]").size(), 100);
    EXPECT_EQ(service().requests()[1].queryValues("appointment_ids[]").size(), 50);
    ASSERT_EQ(rows.size(), 150);
    EXPECT_EQ(rows.last().value("appointment_id").toString(), QStringLiteral("149"));
    EXPECT_TRUE(waitForTask(caller().fetchListInChunks(request, {}, "signatures")).isEmpty());
    EXPECT_EQ(service().requests().size(), 2u);
}

TEST_F(EndpointTest, PdfFailuresBecomePlainTextsAndExportsPassThrough)
{
    service().on(
        "GET", "/v1/relatorio.pdf", FakeAnswer::json(QJsonObject { { "message", "Modelo sem conteúdo." } }, 500));
    service().on("GET", "/v1/ausente.pdf", FakeAnswer::empty(404));
    service().on("GET", "/v1/pronto.pdf", FakeAnswer::text("%PDF-1.7", 200, "application/pdf"));
    try {
        waitForTask(caller().fetchPdf(ApiRequest::get(apiPath({ u"relatorio.pdf" }))));
        ADD_FAILURE() << "no failure";
    } catch (const PlainFailure& failure) {
        EXPECT_EQ(failure.message(), QStringLiteral("Modelo sem conteúdo."));
    }
    const auto exportFailure = requestFailureOf(caller().fetchBytes(ApiRequest::get(apiPath({ u"relatorio.pdf" }))));
    ASSERT_TRUE(exportFailure);
    EXPECT_EQ(exportFailure->status(), 500);
    EXPECT_EQ(messageFromError(errorOf(caller().fetchPdf(ApiRequest::get(apiPath({ u"ausente.pdf" }))))),
        QStringLiteral("Pré-visualização em PDF indisponível: a API precisa ser atualizada. Rode "
                       "scripts\\deploy.cmd api e tente novamente."));
    EXPECT_EQ(waitForTask(caller().fetchPdf(ApiRequest::get(apiPath({ u"pronto.pdf" })))), QByteArray("%PDF-1.7"));
}

TEST(PresignedUpload, HeadersRule)
{
    const QJsonObject ticketHeaders { { "Host", "bucket.example" }, { "x-amz-acl", QJsonArray { "private" } },
        { "x-empty", QJsonArray {} }, { "x-null", QJsonValue::Null }, { "x-amz-meta-size", 5 } };
    const auto headers = presignedUploadHeaders(ticketHeaders, "image/png", 5);
    EXPECT_EQ(headers,
        (QList<QPair<QByteArray, QByteArray>> { { "x-amz-acl", "private" }, { "x-amz-meta-size", "5" },
            { "Content-Type", "image/png" }, { "content-length", "5" } }));
}

TEST_F(EndpointTest, PresignedUploadOfAStoredFile)
{
    const QString storage = service().origin().toString() + QStringLiteral("/storage/obj-1?sig=abc");
    service().on("POST", "/v1/files/upload-url",
        FakeAnswer::json(QJsonObject { { "upload_url", storage },
            { "headers",
                QJsonObject { { "host", "evil.example" }, { "x-amz-acl", QJsonArray { "private" } },
                    { "x-null", QJsonValue::Null } } },
            { "file", QJsonObject { { "id", 77 } } } }));
    service().on("PUT", "/storage/obj-1", FakeAnswer::empty(200));
    service().on("POST", "/v1/files/{id}/complete", FakeAnswer::json(QJsonObject { { "file", QJsonObject {} } }));
    secureStore().values.insert("auth_token", "tok");

    const QString id = waitForTask(files().uploadStoredFile("PNGDATA", "foto.png", "image/png", "user_avatar"));
    EXPECT_EQ(id, QStringLiteral("77"));

    const RecordedRequest ticket = service().requests().at(0);
    EXPECT_EQ(ticket.json().toObject(),
        (QJsonObject { { "original_name", "foto.png" }, { "mime_type", "image/png" },
            { "resource_type", "user_avatar" }, { "size_bytes", 7 } }));
    const RecordedRequest put = service().requests().at(1);
    EXPECT_EQ(put.method, "PUT");
    EXPECT_EQ(put.body, "PNGDATA");
    EXPECT_EQ(put.queryValue("sig"), QStringLiteral("abc"));
    EXPECT_EQ(put.header("x-amz-acl"), "private");
    EXPECT_EQ(put.header("Content-Type"), "image/png");
    EXPECT_EQ(put.header("Content-Length"), "7");
    EXPECT_NE(put.header("Host"), "evil.example");
    for (const QByteArray name : { "x-null", "Authorization", "X-Device-Key", "X-Client-Platform", "X-Tenant-ID" })
        EXPECT_FALSE(put.hasHeader(name)) << name.constData();
    EXPECT_EQ(service().requests().at(2).path, QStringLiteral("/v1/files/77/complete"));
}

TEST_F(EndpointTest, UploadTicketOrAnswerWithoutIdIsInvalid)
{
    service().on(
        "POST", "/v1/files/upload-url", FakeAnswer::json(QJsonObject { { "file", QJsonObject { { "id", "f" } } } }));
    EXPECT_EQ(messageFromError(errorOf(files().uploadStoredFile("x", "a.txt", "text/plain", "email_attachment"))),
        QStringLiteral("Resposta de upload inválida."));
    service().replace("POST", "/v1/files/upload-url",
        FakeAnswer::json(QJsonObject { { "upload_url", "http://x" }, { "headers", QJsonObject {} } }));
    EXPECT_EQ(messageFromError(errorOf(files().uploadStoredFile("x", "a.txt", "text/plain", "email_attachment"))),
        QStringLiteral("Resposta de upload inválida."));

    service().on("POST", "/v1/files/upload", FakeAnswer::json(QJsonObject { { "file", QJsonObject {} } }));
    EXPECT_EQ(messageFromError(errorOf(files().uploadStoredFileViaApi("x", "a.txt", "text/plain", "email_attachment"))),
        QStringLiteral("Resposta de upload inválida."));
    service().clearRequests();
    EXPECT_TRUE(errorOf(files().uploadStoredFileViaApi("x", "a.txt", "texto simples", "email_attachment")));
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(EndpointTest, StoredFileRequests)
{
    service().on("*", "/v1/files/*", FakeAnswer::json(QJsonObject { { "download_url", "http://x" } }));
    waitForTask(files().getStoredFileDownloadUrl("9"));
    EXPECT_TRUE(last().query.isEmpty());
    waitForTask(files().getStoredFileDownloadUrl("9", true, true));
    EXPECT_EQ(last().queryItems(), (QList<QPair<QString, QString>> { { "attachment", "1" }, { "original", "1" } }));
    waitForTask(files().createStoredFileUploadUrl("image/png", "a.png", "user_avatar", 10, QStringLiteral("5")));
    EXPECT_EQ(last().json().toObject().value("resource_id").toString(), QStringLiteral("5"));
}

TEST_F(EndpointTest, EditorDrafts)
{
    service().on("GET", "/v1/editor-drafts", [](const RecordedRequest& request) {
        return request.queryValue("scope") == u"vazio"
            ? FakeAnswer::json(QJsonObject { { "draft", QJsonValue::Null } })
            : FakeAnswer::json(
                QJsonObject { { "draft", QJsonObject { { "payload", QJsonObject { { "ops", QJsonArray {} } } } } } });
    });
    service().on("DELETE", "/v1/editor-drafts", FakeAnswer::empty(204));
    EXPECT_EQ(waitForTask(files().fetchEditorDraft("note", "vazio")), std::nullopt);
    const auto draft = waitForTask(files().fetchEditorDraft("note", "patient:1"));
    ASSERT_TRUE(draft);
    EXPECT_TRUE(draft->value("payload").isObject());
    EXPECT_EQ(
        last().queryItems(), (QList<QPair<QString, QString>> { { "context", "note" }, { "scope", "patient:1" } }));
    waitForTask(files().deleteEditorDraft("note", "patient:1"));
    EXPECT_EQ(last().method, "DELETE");
    EXPECT_EQ(last().json().toObject(), (QJsonObject { { "context", "note" }, { "scope", "patient:1" } }));
}

TEST_F(EndpointTest, NotificationListIsNormalized)
{
    service().on("GET", "/v1/notifications", FakeAnswer::json(QJsonObject { { "unread_count", QJsonValue::Null } }));
    const QJsonObject empty = waitForTask(notifications().getNotifications());
    EXPECT_EQ(empty, (QJsonObject { { "notifications", QJsonArray {} }, { "unread_count", 0 } }));
    EXPECT_EQ(last().queryValue("limit"), QStringLiteral("30"));

    const QJsonArray items { QJsonObject { { "id", 1 }, { "read_at", QJsonValue::Null } } };
    service().replace("GET", "/v1/notifications",
        FakeAnswer::json(QJsonObject { { "notifications", items }, { "unread_count", 4 }, { "extra", true } }));
    EXPECT_EQ(waitForTask(notifications().getNotifications()),
        (QJsonObject { { "notifications", items }, { "unread_count", 4 } }));
}

TEST_F(EndpointTest, ShellSignals)
{
    service().on("POST", "/v1/notifications/attention", FakeAnswer::empty(204));
    waitForTask(notifications().callAttention(12, "   "));
    EXPECT_EQ(last().json().toObject(), (QJsonObject { { "user_id", 12 } }));
    waitForTask(notifications().callAttention(12, "  Paciente chegou. "));
    EXPECT_EQ(last().json().toObject(), (QJsonObject { { "user_id", 12 }, { "message", "Paciente chegou." } }));

    service().on("GET", "/v1/in-app-survey", FakeAnswer::empty(204));
    EXPECT_EQ(waitForTask(notifications().getPendingInAppSurvey()), std::nullopt);
    service().replace("GET", "/v1/in-app-survey", FakeAnswer::json(QJsonObject { { "data", QJsonValue::Null } }));
    EXPECT_EQ(waitForTask(notifications().getPendingInAppSurvey()), std::nullopt);
    service().replace(
        "GET", "/v1/in-app-survey", FakeAnswer::json(QJsonObject { { "data", QJsonObject { { "id", "s1" } } } }));
    EXPECT_EQ(waitForTask(notifications().getPendingInAppSurvey())->value("id").toString(), QStringLiteral("s1"));

    service().on("GET", "/v1/app-review/signals", FakeAnswer::json(QJsonObject { { "patient_confirmations", 3.7 } }));
    EXPECT_EQ(waitForTask(notifications().getPatientConfirmationsCount()), 3);
    service().on("GET", "/v1/search", FakeAnswer::json(QJsonObject {}));
    EXPECT_TRUE(waitForTask(notifications().globalSearch("")).isEmpty());
    EXPECT_EQ(last().queryItems(), (QList<QPair<QString, QString>> { { "q", "" } }));

    service().on("POST", "/v1/presence/heartbeat", FakeAnswer::empty(204));
    waitForTask(notifications().sendPresenceHeartbeat("tablet", std::nullopt, -23.55, std::nullopt));
    EXPECT_EQ(last().json().toObject(), (QJsonObject { { "form_factor", "tablet" }, { "geo_latitude", -23.55 } }));
}
