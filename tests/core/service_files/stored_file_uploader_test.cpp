/*
 * Drives the upload of a stored file against a fake HTTP service: a POST asks for a ticket, a PUT
 * sends the bytes to the address in that ticket, and a second POST confirms the file by its id.
 * The upload tests script the answers first, then run the upload to its end and compare the
 * recorded requests by position, so request 0 is the ticket and request 1 the PUT. Tests that loop
 * over rows share one service and clear its recording before each row. The type lookups and the
 * local file read need no service.
 */
#include "core/api/error_texts.h"
#include "core/service_files/stored_file_uploader.h"

#include "../api/api_test_helpers.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

class StoredFileUploaderTest : public ServiceTest
{
protected:
    FileApi& files() { return scope().read(fileApiProvider); }

    // The id given here, sf-1, comes back as the upload's result and forms the path of the
    // confirmation, so a test that uses this ticket has to script /v1/files/sf-1/complete.
    void serveTicket(const QString& uploadUrl)
    {
        service().on("POST", "/v1/files/upload-url",
            FakeAnswer::json(
                QJsonObject { { "upload_url", uploadUrl }, { "headers", QJsonObject { { "x-amz-acl", "private" } } },
                    { "file", QJsonObject { { "id", "sf-1" } } } }));
    }
    // Leads back to the fake service, so the PUT lands in the same recording as the API calls and
    // their order can be compared.
    QString storageUrl() { return service().origin().toString() + QStringLiteral("/storage/obj-1"); }
    // One string for each request in order of arrival, such as "PUT /storage/obj-1", so a single
    // comparison catches a missing, extra or misplaced request.
    QStringList sentPaths()
    {
        QStringList paths;
        for (const RecordedRequest& request : service().requests())
            paths.append(QString::fromLatin1(request.method) + u' ' + request.path);
        return paths;
    }
};

} // namespace

TEST(StoredFileMimeType, ByExtensionAnyCase)
{
    // Only the part after the last dot decides, so a.b.docx is a docx. A name without a dot is
    // looked up whole: "pdf" is found, while "semponto" gets the generic type, as does the
    // unlisted txt.
    const QList<QPair<QString, QString>> cases { { "Laudo.PDF", "application/pdf" }, { "foto.jpeg", "image/jpeg" },
        { "a.b.docx", "application/vnd.openxmlformats-officedocument.wordprocessingml.document" },
        { "voz.m4a", "audio/mp4" }, { "notas.txt", "application/octet-stream" },
        { "semponto", "application/octet-stream" }, { "pdf", "application/pdf" } };
    for (const auto& [name, type] : cases)
        EXPECT_EQ(storedFileMimeType(name), type) << name.toStdString();
    // The second argument is the answer when the extension is not an accepted image type. The svg,
    // heic and pdf names all get it, although the general lookup knows pdf; WEBP is accepted and
    // overrides it.
    EXPECT_EQ(storedImageMimeType("logo.svg", "image/png"), QStringLiteral("image/png"));
    EXPECT_EQ(storedImageMimeType("foto.heic", "image/jpeg"), QStringLiteral("image/jpeg"));
    EXPECT_EQ(storedImageMimeType("foto.WEBP", "image/png"), QStringLiteral("image/webp"));
    EXPECT_EQ(storedImageMimeType("laudo.pdf", "image/png"), QStringLiteral("image/png"));
}

TEST_F(StoredFileUploaderTest, PickedFileGoesThroughTicketPutAndConfirmationWithProgress)
{
    serveTicket(storageUrl());
    service().on("PUT", "/storage/obj-1", FakeAnswer::empty(200));
    service().on("POST", "/v1/files/sf-1/complete", FakeAnswer::json(QJsonObject {}));
    // Starting at -1 tells a callback that never ran from one that reported 0 bytes.
    qint64 mostSent = -1;
    qint64 total = -1;
    const auto progress = [&](qint64 sent, qint64 of) {
        mostSent = std::max(mostSent, sent);
        total = std::max(total, of);
    };

    // The callback holds references to the two counters above, so the upload has to finish inside
    // this test; waitForTask sees to that.
    auto upload = uploadStoredFile(files(), "Laudo.PDF", QByteArray("%PDF-1.7"), "patient_attachment", progress);
    EXPECT_EQ(waitForTask(std::move(upload)), QStringLiteral("sf-1"));

    EXPECT_EQ(sentPaths(),
        (QStringList { "POST /v1/files/upload-url", "PUT /storage/obj-1", "POST /v1/files/sf-1/complete" }));
    // The size is that of the bytes passed in: "%PDF-1.7" has 8 characters. The progress checks
    // below expect the same 8.
    EXPECT_EQ(service().requests().at(0).json().toObject(),
        (QJsonObject { { "original_name", "Laudo.PDF" }, { "mime_type", "application/pdf" },
            { "resource_type", "patient_attachment" }, { "size_bytes", 8 } }));
    // The headers of the ticket have to be repeated on the PUT.
    EXPECT_EQ(service().requests().at(1).header("x-amz-acl"), "private");
    EXPECT_EQ(service().requests().at(1).body, "%PDF-1.7");
    EXPECT_EQ(mostSent, 8);
    EXPECT_EQ(total, 8);
}

TEST_F(StoredFileUploaderTest, ImageUploadersNameAndTypeNamelessImages)
{
    serveTicket(storageUrl());
    service().on("PUT", "/storage/obj-1", FakeAnswer::empty(200));
    service().on("POST", "/v1/files/sf-1/complete", FakeAnswer::json(QJsonObject {}));
    // The uploaders take different arguments, so each row wraps its call in a function. The ticket
    // is compared as a whole object, so a key too many fails as well: resource_id may appear for
    // the logo only.
    struct Case
    {
        std::function<QCoro::Task<QString>(FileApi&)> upload;
        QJsonObject ticket;
    };
    // A given name is kept even when its type is not accepted: marca.svg is announced as
    // image/png. An empty name is replaced by one that fits the uploader, such as avatar.jpg with
    // image/jpeg.
    const QList<Case> cases {
        { [](FileApi& api) {
             return uploadClinicLogoFile(api, PickedFile { "PNG", "marca.svg" }, "c-7");
         },
            { { "original_name", "marca.svg" }, { "mime_type", "image/png" }, { "resource_type", "tenant_logo" },
                { "resource_id", "c-7" }, { "size_bytes", 3 } } },
        { [](FileApi& api) {
             return uploadProfileAvatarFile(api, PickedFile { "JPG", "" });
         },
            { { "original_name", "avatar.jpg" }, { "mime_type", "image/jpeg" }, { "resource_type", "user_avatar" },
                { "size_bytes", 3 } } },
        { [](FileApi& api) {
             // Empty contents are still uploaded: the ticket announces 0 bytes and a PUT with an
             // empty body follows. Contents that could not be read are a different case, refused
             // in the failure table below.
             return uploadPrintTemplateImage(api, PickedFile { "", "" });
         },
            { { "original_name", "print-image.png" }, { "mime_type", "image/png" },
                { "resource_type", "print_template" }, { "size_bytes", 0 } } },
    };
    for (const Case& row : cases) {
        // The routes stay scripted for the next row; only the recording is emptied, so that
        // positions 0 and 1 mean this row's requests.
        service().clearRequests();
        EXPECT_EQ(waitForTask(row.upload(files())), QStringLiteral("sf-1"));
        EXPECT_EQ(service().requests().at(0).json().toObject(), row.ticket);
        EXPECT_EQ(service().requests().at(1).body.size(), row.ticket.value("size_bytes").toInt());
    }
}

TEST_F(StoredFileUploaderTest, FailuresStopTheSequenceWithTheirText)
{
    // The field "sent" lists the requests made up to and including the one that failed. Both
    // statuses are scripted for every row, even where the sequence stops before reaching them.
    struct Case
    {
        const char* name;
        std::optional<QByteArray> bytes;
        QJsonValue ticket; // null: the ticket request fails
        int putStatus;
        int completeStatus;
        QStringList sent;
        QString text; // empty: any readable text
    };
    const QString storage = storageUrl();
    const QJsonObject headers { { "x", "y" } };
    const QJsonObject file { { "id", "sf-1" } };
    // The rows follow the sequence, from failing before any request to failing at the last one.
    // The {} ticket of the first row is a null value too, but its failing answer is never asked
    // for, since nothing may be sent without bytes.
    const QList<Case> cases {
        { "bytes not read", std::nullopt, {}, 200, 200, {}, "Não foi possível ler o conteúdo do arquivo selecionado." },
        { "ticket fails", QByteArray("a"), QJsonValue::Null, 200, 200, { "POST /v1/files/upload-url" }, {} },
        { "ticket without address", QByteArray("a"), QJsonObject { { "headers", headers }, { "file", file } }, 200, 200,
            { "POST /v1/files/upload-url" }, "Resposta de upload inválida." },
        { "ticket without file", QByteArray("a"), QJsonObject { { "upload_url", storage }, { "headers", headers } },
            200, 200, { "POST /v1/files/upload-url" }, "Resposta de upload inválida." },
        { "address not https", QByteArray("a"),
            QJsonObject { { "upload_url", "http://storage.example/obj-1" }, { "headers", headers }, { "file", file } },
            200, 200, { "POST /v1/files/upload-url" }, "O endereço de envio do arquivo não é seguro." },
        { "put fails", QByteArray("a"),
            QJsonObject { { "upload_url", storage }, { "headers", headers }, { "file", file } }, 403, 200,
            { "POST /v1/files/upload-url", "PUT /storage/obj-1" }, {} },
        { "confirmation fails", QByteArray("a"),
            QJsonObject { { "upload_url", storage }, { "headers", headers }, { "file", file } }, 200, 500,
            { "POST /v1/files/upload-url", "PUT /storage/obj-1", "POST /v1/files/sf-1/complete" }, {} },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        service().clearRequests();
        const FakeAnswer ticket = row.ticket.isNull() ? FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500)
                                                      : FakeAnswer::json(row.ticket);
        // Each row scripts the same three routes again, so the answer of the row before has to be
        // replaced.
        service().replace("POST", "/v1/files/upload-url", ticket);
        service().replace("PUT", "/storage/obj-1", FakeAnswer::text("denied", row.putStatus));
        service().replace("POST", "/v1/files/sf-1/complete", FakeAnswer::json(QJsonObject {}, row.completeStatus));

        const QString text = messageFromError(errorOf(uploadStoredFile(files(), "a.txt", row.bytes, "signature")));
        // Rows without a fixed text fail through an HTTP status, and for them it is enough that
        // the user gets some message.
        if (row.text.isEmpty())
            EXPECT_FALSE(text.isEmpty());
        else
            EXPECT_EQ(text, row.text);
        EXPECT_EQ(sentPaths(), row.sent);
    }
}

TEST(ReadLocalFileBytes, ReadsOrFailsWithTheSystemReason)
{
    QTemporaryDir folder;
    QFile file(folder.filePath("a.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("abc");
    // Closing writes out what QFile still buffers; without it the read below could find fewer than
    // three bytes.
    file.close();
    EXPECT_EQ(waitForTask(readLocalFileBytes(file.fileName())), QByteArray("abc"));
    // The wording depends on the system, so only its presence is checked.
    EXPECT_FALSE(messageFromError(errorOf(readLocalFileBytes(folder.filePath("nada.bin")))).isEmpty());
}

} // namespace oravela::tests
