#include "core/api/multipart_body.h"

#include <QUuid>

namespace oravela {

namespace {

// A name inside a quoted header parameter: quotes and line breaks are percent-encoded, as browsers do, so a
// file name can never end the parameter or start another header.
QByteArray multipartQuoted(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22");
    bytes.replace('\r', "%0D");
    bytes.replace('\n', "%0A");
    return bytes;
}

void multipartPart(QByteArray& out, const QByteArray& boundary, const QByteArray& disposition, const QString& mimeType,
    const QByteArray& body)
{
    out += "--" + boundary + "\r\nContent-Disposition: form-data; " + disposition + "\r\n";
    if (!mimeType.isEmpty())
        out += "Content-Type: " + mimeType.toLatin1() + "\r\n";
    out += "\r\n" + body + "\r\n";
}

} // namespace

MultipartBody encodeMultipart(const MultipartForm& form, QByteArray boundary)
{
    if (boundary.isEmpty())
        boundary = "oravela-" + QUuid::createUuid().toByteArray(QUuid::Id128);
    MultipartBody body;
    body.contentType = "multipart/form-data; boundary=" + boundary;
    for (const auto& [name, value] : form.fields)
        multipartPart(body.bytes, boundary, "name=\"" + multipartQuoted(name) + '"', QString(), value.toUtf8());
    for (const MultipartFile& file : form.files) {
        const QByteArray disposition
            = "name=\"" + multipartQuoted(file.field) + "\"; filename=\"" + multipartQuoted(file.fileName) + '"';
        multipartPart(body.bytes, boundary, disposition, file.mimeType, file.bytes);
    }
    body.bytes += "--" + boundary + "--\r\n";
    return body;
}

} // namespace oravela
