/*
 * Moves files to and from storage and keeps editor drafts, through one ApiCaller. A presigned
 * upload takes three steps in fixed order: ask the service for a ticket, PUT the bytes to the
 * address it names, then confirm; uploadStoredFile runs all three. uploadStoredFileViaApi instead
 * sends the bytes to the service in one multipart request. Downloads and presigned PUTs go to
 * absolute addresses, which are checked before a request is built. Drafts are addressed by context
 * and scope together.
 */
#include "core/api/file/file_api.h"

#include "core/api/area_provider.h"
#include "core/api/request_failure.h"
#include "core/config/build_config.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace oravela {

namespace {

const QString invalidUpload = QStringLiteral("Resposta de upload inválida.");

QString draftsPath() { return apiPath({ u"editor-drafts" }); }

// Saving, deleting and dismissing send this pair in the body, while fetchEditorDraft sends it in
// the query. The names must agree in both places, or a saved draft would not be found again.
QJsonObject draftKey(const QString& context, const QString& scope)
{
    return JsonBody().put(QStringLiteral("context"), context).put(QStringLiteral("scope"), scope).toObject();
}

// Values that are not strings go through QVariant, so the number 42 is sent as "42" rather than as
// empty text.
QByteArray headerText(const QJsonValue& value)
{
    return value.isString() ? value.toString().toUtf8() : value.toVariant().toString().toUtf8();
}

// Reads file.id from the reply of a multipart upload. A missing level converts to an empty object,
// so the single check on the id also covers a reply without "file".
QString storedFileIdOf(const QJsonValue& body)
{
    const std::optional<QString> id = jsonIdAsString(body.toObject().value(u"file").toObject().value(u"id"));
    if (!id)
        throw PlainFailure(invalidUpload);
    return *id;
}

// The co_return is never reached, but it makes this function a coroutine. The exception is
// therefore stored in the task and appears when the caller awaits it, as other upload failures do,
// instead of being thrown at the call. The two refusals below work the same way.
QCoro::Task<QString> failedUpload(QString message)
{
    throw PlainFailure(std::move(message));
    co_return QString();
}

QCoro::Task<void> refusedPresignedUpload()
{
    throw PlainFailure(QStringLiteral("O endereço de envio do arquivo não é seguro."));
    co_return;
}

QCoro::Task<QByteArray> refusedDownload()
{
    throw PlainFailure(QStringLiteral("URL de download inválida."));
    co_return QByteArray();
}

} // namespace

const Provider<FileApi> fileApiProvider { "fileApiProvider", areaOnHttpClient<FileApi> };

FileApi::FileApi(HttpClient& http)
    : m_api(http)
{
}

// For "image/png" and 10 bytes, {"Host": "s", "x-a": ["1", "2"], "x-b": []} gives x-a: 1,
// Content-Type: image/png and content-length: 10.
QList<QPair<QByteArray, QByteArray>> presignedUploadHeaders(
    const QJsonObject& headers, const QString& mimeType, qsizetype size)
{
    QList<QPair<QByteArray, QByteArray>> result;
    for (auto it = headers.constBegin(); it != headers.constEnd(); ++it) {
        const QJsonValue value = it.value();
        // HTTP header names ignore letter case, so "Host" and "host" must both be dropped here.
        if (it.key().compare(u"host", Qt::CaseInsensitive) == 0 || value.isNull() || value.isUndefined())
            continue;
        // An empty list holds no value to send.
        if (value.isArray() && value.toArray().isEmpty())
            continue;
        result.append({ it.key().toUtf8(), headerText(value.isArray() ? value.toArray().first() : value) });
    }
    result.append({ "Content-Type", mimeType.toUtf8() });
    result.append({ "content-length", QByteArray::number(size) });
    return result;
}

// Spaces around the text are ignored, and each parameter needs a name and an equals sign:
// "text/plain; charset=utf-8" passes, while "image" and "text/plain;" do not.
bool isValidMimeType(const QString& mimeType)
{
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9!#$&^_.+\\-]+/[A-Za-z0-9!#$&^_.+\\-]+(\\s*;\\s*[^=;\\s]+=[^;]*)*$"));
    return pattern.match(mimeType.trimmed()).hasMatch();
}

QCoro::Task<QJsonObject> FileApi::createStoredFileUploadUrl(const QString& mimeType, const QString& fileName,
    const QString& resourceType, qint64 sizeBytes, const std::optional<QString>& resourceId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"files", u"upload-url" }))
                                 .withBody(JsonBody()
                                               .put(QStringLiteral("original_name"), fileName)
                                               .put(QStringLiteral("mime_type"), mimeType)
                                               .put(QStringLiteral("resource_type"), resourceType)
                                               .opt(QStringLiteral("resource_id"), resourceId)
                                               .put(QStringLiteral("size_bytes"), sizeBytes)
                                               .toObject()));
}

QCoro::Task<void> FileApi::uploadToPresignedUrl(const QByteArray& bytes, const QJsonObject& headers,
    const QString& mimeType, const QString& url, UploadProgress progress) const
{
    // The check must stay ahead of everything else, since the bytes go straight to this address.
    // This method is not a coroutine itself, so it returns a failing task to report the refusal.
    if (!isAllowedApiOrigin(QUrl(url)))
        return refusedPresignedUpload();
    // The path stays empty because absoluteUrl carries the whole destination.
    ApiRequest request = ApiRequest::put(QString());
    request.channel = ApiChannel::Presigned;
    request.absoluteUrl = QUrl(url);
    request.rawBody = bytes;
    request.rawContentType = mimeType;
    request.headers = presignedUploadHeaders(headers, mimeType, bytes.size());
    // The body may take minutes on a slow line; reaching the storage and its answer once it has all do not.
    request.options = CallOptions { std::chrono::seconds(15), std::chrono::seconds(300), std::chrono::seconds(60),
        ResponseKind::Bytes };
    request.uploadProgress = std::move(progress);
    return m_api.fetchNothing(std::move(request));
}

QCoro::Task<QByteArray> FileApi::downloadFromAddress(const QString& url) const
{
    if (!isAllowedApiOrigin(QUrl(url)))
        return refusedDownload();
    ApiRequest request = ApiRequest::get(QString());
    request.channel = ApiChannel::Presigned;
    request.absoluteUrl = QUrl(url);
    // The PDF call options are used for downloads of whatever file type.
    request.options = CallOptions::pdf();
    return m_api.fetchBytes(std::move(request));
}

QCoro::Task<QJsonObject> FileApi::completeStoredFileUpload(const QString& storedFileId) const
{
    return m_api.fetchObject(ApiRequest::post(apiPath({ u"files", storedFileId, u"complete" })));
}

// The arguments are taken by value because this coroutine suspends at each co_await; references
// could outlive the caller's objects before the PUT starts.
QCoro::Task<QString> FileApi::uploadStoredFile(QByteArray bytes, QString fileName, QString mimeType,
    QString resourceType, std::optional<QString> resourceId, UploadProgress progress) const
{
    // The size announced here and the content-length of the PUT both come from the same bytes, so
    // the two agree.
    const QJsonObject ticket
        = co_await createStoredFileUploadUrl(mimeType, fileName, resourceType, bytes.size(), resourceId);
    const QJsonValue file = ticket.value(u"file");
    const std::optional<QString> id = jsonIdAsString(file.toObject().value(u"id"));
    const QJsonValue uploadUrl = ticket.value(u"upload_url");
    const QJsonValue headers = ticket.value(u"headers");
    // The whole ticket is checked before the PUT, so an incomplete one sends no bytes.
    if (!file.isObject() || !id || !uploadUrl.isString() || !headers.isObject())
        throw PlainFailure(invalidUpload);
    const QJsonObject uploadHeaders = headers.toObject();
    const QString uploadAddress = uploadUrl.toString();
    co_await uploadToPresignedUrl(bytes, uploadHeaders, mimeType, uploadAddress, std::move(progress));
    // Reached only when the PUT succeeded, since a failure there leaves the coroutine by
    // exception. The id is thus handed out after confirmation, and a broken upload is never
    // confirmed.
    co_await completeStoredFileUpload(*id);
    co_return *id;
}

QCoro::Task<QString> FileApi::uploadStoredFileViaApi(
    const QByteArray& bytes, const QString& fileName, const QString& mimeType, const QString& resourceType) const
{
    if (!isValidMimeType(mimeType))
        return failedUpload(QStringLiteral("Tipo de arquivo inválido: %1").arg(mimeType));
    MultipartForm form;
    // isValidMimeType judges the trimmed text, so the trimmed text is also what must go into the
    // form.
    form.file({ QStringLiteral("file"), bytes, fileName, mimeType.trimmed() });
    form.field(QStringLiteral("resource_type"), resourceType);
    return m_api.fetchMapped<QString>(
        ApiRequest::post(apiPath({ u"files", u"upload" })).withForm(std::move(form)), storedFileIdOf);
}

QCoro::Task<QJsonObject> FileApi::getStoredFileDownloadUrl(
    const QString& storedFileId, bool attachment, bool original) const
{
    return m_api.fetchObject(
        ApiRequest::get(apiPath({ u"files", storedFileId, u"download-url" }))
            .withQuery(
                ApiQuery().flag(QStringLiteral("attachment"), attachment).flag(QStringLiteral("original"), original)));
}

QCoro::Task<QJsonObject> FileApi::getFilesStorageConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"files", u"config" })));
}

// The result is optional so that a missing draft can be told apart from a draft that is an empty
// object.
QCoro::Task<std::optional<QJsonObject>> FileApi::fetchEditorDraft(const QString& context, const QString& scope) const
{
    return m_api.fetchOptionalNested(
        ApiRequest::get(draftsPath())
            .withQuery(ApiQuery().add(QStringLiteral("context"), context).add(QStringLiteral("scope"), scope)),
        QStringLiteral("draft"));
}

QCoro::Task<void> FileApi::saveEditorDraft(
    const QString& context, const QJsonObject& payload, const QString& scope) const
{
    return m_api.fetchNothing(
        ApiRequest::put(draftsPath())
            .withBody(JsonBody(draftKey(context, scope)).put(QStringLiteral("payload"), payload).toObject()));
}

QCoro::Task<void> FileApi::deleteEditorDraft(const QString& context, const QString& scope) const
{
    return m_api.fetchNothing(ApiRequest::del(draftsPath()).withBody(draftKey(context, scope)));
}

QCoro::Task<void> FileApi::dismissEditorDraft(const QString& context, const QString& scope) const
{
    return m_api.fetchNothing(
        ApiRequest::post(apiPath({ u"editor-drafts", u"dismiss" })).withBody(draftKey(context, scope)));
}

} // namespace oravela
