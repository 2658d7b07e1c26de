/*
 * Turns typed arguments into the parts of an API request: path, query, JSON body, multipart form
 * and headers. The builders return themselves, so calls chain, and an adder given an absent
 * optional returns the builder unchanged. The conditional adders end in add() for a query and
 * put() for a body, so those two decide how repeated keys behave. Path segments are encoded while
 * the path is built, whereas query items stay as plain text until toUrlQuery().
 */
#include "core/api/api_request.h"

#include <QJsonDocument>
#include <QUrl>

#include <algorithm>

namespace oravela {

QByteArray verbName(HttpVerb verb)
{
    switch (verb) {
    case HttpVerb::Get:
        return "GET";
    case HttpVerb::Post:
        return "POST";
    case HttpVerb::Put:
        return "PUT";
    case HttpVerb::Patch:
        return "PATCH";
    case HttpVerb::Delete:
        return "DELETE";
    }
    // Reached only by a value that matches no enumerator, such as one cast from an integer.
    return "GET";
}

// Works on the UTF-8 form, so "a/b é" becomes "a%2Fb%20%C3%A9". Percent-encoding leaves dots
// alone, hence the extra step that turns ".." into "%2E%2E". It must come after the encoding, or
// its own "%" would be encoded again.
QString encodePathSegment(QStringView segment)
{
    QByteArray encoded = QUrl::toPercentEncoding(segment.toString());
    // "." and ".." would be dot segments; the client refuses to send them, and empty or blank values too
    // (see HttpClient::transmit).
    if (encoded == "." || encoded == "..")
        encoded.replace(".", "%2E");
    return QString::fromLatin1(encoded);
}

// The segments "appointments" and "a/b" give "/v1/appointments/a%2Fb". Pass segments unencoded,
// since an encoded one would be encoded twice. An empty segment still adds its slash.
QString apiPath(std::initializer_list<QStringView> segments)
{
    QString path = QStringLiteral("/v1");
    for (const QStringView segment : segments) {
        path += u'/';
        path += encodePathSegment(segment);
    }
    return path;
}

// The same path for a list whose length is known only at run time.
QString apiPath(const QStringList& segments)
{
    QString path = QStringLiteral("/v1");
    for (const QString& segment : segments) {
        path += u'/';
        path += encodePathSegment(segment);
    }
    return path;
}

ApiQuery& ApiQuery::add(const QString& key, const QString& value)
{
    m_items.append({ key, value });
    return *this;
}

ApiQuery& ApiQuery::add(const QString& key, qint64 value) { return add(key, QString::number(value)); }

ApiQuery& ApiQuery::opt(const QString& key, const std::optional<QString>& value)
{
    return value ? add(key, *value) : *this;
}

ApiQuery& ApiQuery::opt(const QString& key, const std::optional<qint64>& value)
{
    return value ? add(key, *value) : *this;
}

ApiQuery& ApiQuery::opt(const QString& key, const std::optional<double>& value)
{
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is sent as 0.3, not
    // 0.30000000000000004.
    return value ? add(key, QString::number(*value, 'g', 15)) : *this;
}

ApiQuery& ApiQuery::text(const QString& key, const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? add(key, *value) : *this;
}

// The receiver cannot tell false from absent here; use word() or bit() where that difference
// matters.
ApiQuery& ApiQuery::flag(const QString& key, std::optional<bool> value)
{
    return value.value_or(false) ? add(key, QStringLiteral("1")) : *this;
}

ApiQuery& ApiQuery::word(const QString& key, std::optional<bool> value)
{
    return value ? add(key, *value ? QStringLiteral("true") : QStringLiteral("false")) : *this;
}

ApiQuery& ApiQuery::bit(const QString& key, std::optional<bool> value)
{
    return value ? add(key, *value ? QStringLiteral("1") : QStringLiteral("0")) : *this;
}

// Values "a" and "b" under "ids" become two items, both with the key "ids[]", in list order.
ApiQuery& ApiQuery::list(const QString& key, const QStringList& values)
{
    for (const QString& value : values)
        add(key + QStringLiteral("[]"), value);
    return *this;
}

// Elements must hold no comma of their own, because the joined text does not mark where one ends.
ApiQuery& ApiQuery::joined(const QString& key, const QStringList& values)
{
    return values.isEmpty() ? *this : add(key, values.join(u','));
}

ApiQuery& ApiQuery::date(const QString& key, const std::optional<QDate>& value)
{
    // An invalid date would format as empty text, so it is treated as absent.
    return value && value->isValid() ? add(key, value->toString(QStringLiteral("yyyy-MM-dd"))) : *this;
}

QUrlQuery ApiQuery::toUrlQuery() const
{
    QUrlQuery query;
    // addQueryItem appends and never replaces, so the repeated keys made by list() all survive.
    for (const auto& [key, value] : m_items) {
        // Encode fully so "+", "&", "=" and "#" in a value stay data.
        query.addQueryItem(
            QString::fromLatin1(QUrl::toPercentEncoding(key)), QString::fromLatin1(QUrl::toPercentEncoding(value)));
    }
    return query;
}

// Starts from existing keys; a later put() of the same key overwrites the one from the base.
JsonBody::JsonBody(QJsonObject base)
    : m_object(std::move(base))
{
}

JsonBody& JsonBody::put(const QString& key, const QJsonValue& value)
{
    // Insertion replaces, so the last value for a key wins, unlike ApiQuery::add(), which keeps
    // both.
    m_object.insert(key, value);
    return *this;
}

JsonBody& JsonBody::opt(const QString& key, const std::optional<QString>& value)
{
    return value ? put(key, *value) : *this;
}

JsonBody& JsonBody::opt(const QString& key, const std::optional<qint64>& value)
{
    return value ? put(key, *value) : *this;
}

JsonBody& JsonBody::opt(const QString& key, const std::optional<double>& value)
{
    return value ? put(key, *value) : *this;
}

JsonBody& JsonBody::opt(const QString& key, const std::optional<bool>& value)
{
    return value ? put(key, *value) : *this;
}

// Separates three cases: no value leaves the key out, JSON null sends it as null, and anything
// else sends the value itself.
JsonBody& JsonBody::opt(const QString& key, const std::optional<QJsonValue>& value)
{
    return value ? put(key, *value) : *this;
}

JsonBody& JsonBody::text(const QString& key, const std::optional<QString>& value)
{
    return value && !value->isEmpty() ? put(key, *value) : *this;
}

JsonBody& JsonBody::map(const QString& key, const QJsonObject& value)
{
    return value.isEmpty() ? *this : put(key, value);
}

JsonBody& JsonBody::date(const QString& key, const std::optional<QDate>& value)
{
    return value && value->isValid() ? put(key, value->toString(QStringLiteral("yyyy-MM-dd"))) : *this;
}

// An empty list gives an empty JSON array, not null.
QJsonArray integerArray(const QList<qint64>& values)
{
    QJsonArray array;
    for (const qint64 value : values)
        array.append(value);
    return array;
}

MultipartForm& MultipartForm::field(const QString& name, const QString& value)
{
    fields.append({ name, value });
    return *this;
}

MultipartForm& MultipartForm::file(MultipartFile part)
{
    files.append(std::move(part));
    return *this;
}

MultipartForm& MultipartForm::addFiles(const QString& name, const QList<PickedFile>& picked)
{
    for (const PickedFile& one : picked)
        file({ name, one.bytes, one.fileName, {} });
    return *this;
}

MultipartForm patientRegistrationBody(const QJsonObject& answers,
    const QList<QPair<QString, PickedFile>>& customFieldFiles, const std::optional<PickedFile>& identityDocument)
{
    MultipartForm form;
    // toJson() returns UTF-8 bytes, so they must be read back as UTF-8 to keep accented letters.
    form.field(QStringLiteral("payload"), QString::fromUtf8(QJsonDocument(answers).toJson(QJsonDocument::Compact)));
    for (const auto& [key, file] : customFieldFiles)
        form.file({ QStringLiteral("custom_field_files[") + key + u']', file.bytes, file.fileName, {} });
    if (identityDocument)
        form.file({ QStringLiteral("identity_document"), identityDocument->bytes, identityDocument->fileName, {} });
    return form;
}

ApiRequest& ApiRequest::setHeader(const QByteArray& name, const QByteArray& value)
{
    // Drops every match, because withHeader() appends without checking and may have left
    // duplicates. Exactly one header of this name remains, at the end of the list.
    headers.removeIf([&name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
    headers.append({ name, value });
    return *this;
}

// Returns the first match. An empty result can also mean a header set to an empty value;
// hasHeader() tells the two apart.
QByteArray ApiRequest::header(const QByteArray& name) const
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

bool ApiRequest::hasHeader(const QByteArray& name) const
{
    return std::any_of(headers.cbegin(), headers.cend(),
        [&name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

ApiRequest& ApiRequest::asPublic()
{
    // The call keeps its time-outs: a public page must not wait without end for a service that went silent.
    channel = ApiChannel::Public;
    return *this;
}

ApiRequest& ApiRequest::asPharmacy(QString token)
{
    channel = ApiChannel::Pharmacy;
    bearerToken = std::move(token);
    return *this;
}

} // namespace oravela
