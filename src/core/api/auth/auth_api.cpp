/*
 * Turns each authentication, onboarding and legal call into one HTTP request and hands it to
 * m_api, whose task goes straight back to the caller. Most bodies are built with JsonBody and
 * posted through postJson. The sign-up body is instead written as text by OrderedJsonObject, so
 * that its key order survives, and goes out as raw bytes. Nothing from an answer is kept here: a
 * token in a login answer is the caller's to store.
 */
#include "core/api/auth/auth_api.h"

#include "core/api/area_provider.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace oravela {

namespace {

// A JSON object written key by key, so the keys go out in the order they were added (QJsonObject sorts
// them).
class OrderedJsonObject
{
public:
    // Writes the key whatever the value is, so an empty text goes out as "" rather than being left
    // out as in text().
    OrderedJsonObject& put(const QString& key, const QJsonValue& value) { return putRaw(key, valueText(value)); }
    // Leaves the key out when the value is absent or empty. A text of spaces counts as filled, so
    // callers trim first where blanks should not be sent.
    OrderedJsonObject& text(const QString& key, const std::optional<QString>& value)
    {
        if (value && !value->isEmpty())
            put(key, *value);
        return *this;
    }
    // `json` is pasted as it stands, so it must already be valid JSON text. A key added twice is
    // written twice, since nothing looks for an earlier one.
    OrderedJsonObject& putRaw(const QString& key, const QByteArray& json)
    {
        // The comma goes before each member but the first, so the list never starts or ends with
        // one.
        if (!m_members.isEmpty())
            m_members += ',';
        // The key passes through valueText as well, which gives it its quotes and escapes.
        m_members += valueText(key) + ':' + json;
        return *this;
    }
    bool isEmpty() const { return m_members.isEmpty(); }
    QByteArray toJson() const { return '{' + m_members + '}'; }

private:
    // QJsonDocument holds only an array or an object at its top level, so the value is wrapped in
    // a one-element array and the brackets are cut off: true becomes [true], 6 bytes, and mid(1,
    // 4) gives back true.
    static QByteArray valueText(const QJsonValue& value)
    {
        const QByteArray wrapped = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
        return wrapped.mid(1, wrapped.size() - 2);
    }

    // The members joined by commas, without the outer braces, which toJson() adds; it is empty
    // until the first key is written.
    QByteArray m_members;
};

// An absent value stays absent, while a text of spaces becomes an empty one, which
// OrderedJsonObject::text then leaves out.
std::optional<QString> trimmed(const std::optional<QString>& value)
{
    return value ? std::optional<QString>(value->trimmed()) : std::nullopt;
}

// Gives empty bytes, not "{}", when all parts are blank, which is how signupBody knows to leave
// the address out. With only the city " Recife " typed, the result is {"city":"Recife"}.
QByteArray addressBody(const SignupAddress& address)
{
    OrderedJsonObject body;
    body.text(QStringLiteral("cep"), address.cep.trimmed())
        .text(QStringLiteral("street"), address.street.trimmed())
        .text(QStringLiteral("number"), address.number.trimmed())
        .text(QStringLiteral("city"), address.city.trimmed())
        .text(QStringLiteral("state"), address.state.trimmed());
    return body.isEmpty() ? QByteArray() : body.toJson();
}

ApiRequest postJson(QString path, const QJsonObject& body) { return ApiRequest::post(std::move(path)).withBody(body); }

} // namespace

const Provider<AuthApi> authApiProvider { "authApiProvider", areaOnHttpClient<AuthApi> };

AuthApi::AuthApi(HttpClient& http)
    : m_api(http)
{
}

// The order of the calls is the order of the keys in the body, so moving a line changes what is
// sent. Fields added with put() are present even when empty; those added with text() vanish when
// empty. The names, email, passwords and phone go exactly as typed, while both documents and the
// address parts are trimmed.
QByteArray signupBody(const SignupFields& fields)
{
    OrderedJsonObject body;
    body.put(QStringLiteral("name"), fields.name)
        .put(QStringLiteral("clinic_name"), fields.clinicName)
        .put(QStringLiteral("email"), fields.email)
        .put(QStringLiteral("password"), fields.password)
        .put(QStringLiteral("password_confirmation"), fields.passwordConfirmation)
        .text(QStringLiteral("ref"), fields.ref)
        .text(QStringLiteral("ga_client_id"), fields.gaClientId)
        .text(QStringLiteral("utm_medium"), fields.utmMedium)
        .put(QStringLiteral("payer_type"), fields.payerType)
        .text(QStringLiteral("document"), fields.document.trimmed())
        .text(QStringLiteral("phone"), fields.phone);
    // The address is built apart and pasted as text, because passing it to put() would need a
    // QJsonObject, which sorts its keys.
    const QByteArray address = addressBody(fields.address);
    if (!address.isEmpty())
        body.putRaw(QStringLiteral("address"), address);
    body.text(QStringLiteral("responsible_document"), trimmed(fields.responsibleDocument));
    return body.toJson();
}

// Not a coroutine itself: the reference arguments are read into the body before the task is
// returned. The other methods here work the same way.
QCoro::Task<QJsonObject> AuthApi::login(const QString& email, const QString& password) const
{
    return m_api.fetchObject(postJson(apiPath({ u"auth", u"login" }),
        JsonBody().put(QStringLiteral("email"), email).put(QStringLiteral("password"), password)));
}

QCoro::Task<void> AuthApi::logout() const
{
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"auth", u"logout" })));
}

QCoro::Task<QJsonObject> AuthApi::me() const { return m_api.fetchObject(ApiRequest::get(apiPath({ u"auth", u"me" }))); }

QCoro::Task<JsonList> AuthApi::myTenants() const
{
    return m_api.fetchList(ApiRequest::get(apiPath({ u"auth", u"tenants" })), QStringLiteral("tenants"));
}

QCoro::Task<void> AuthApi::switchTenant(const QString& tenantId) const
{
    // The tenant goes as a segment of the path, and the request has no body.
    return m_api.fetchNothing(ApiRequest::post(apiPath({ u"auth", u"tenants", tenantId, u"switch" })));
}

QCoro::Task<QJsonObject> AuthApi::impersonate(const QString& linkToken) const
{
    return m_api.fetchObject(
        postJson(apiPath({ u"auth", u"impersonate" }), JsonBody().put(QStringLiteral("token"), linkToken)));
}

QCoro::Task<QJsonObject> AuthApi::registerAccount(const SignupFields& fields) const
{
    ApiRequest request = ApiRequest::post(apiPath({ u"auth", u"register" }));
    // The finished text goes as raw bytes, since withBody takes a QJsonObject and would lose the
    // key order. The content type is set by hand to mark those bytes as JSON.
    request.rawBody = signupBody(fields);
    request.rawContentType = QStringLiteral("application/json");
    return m_api.fetchObject(std::move(request));
}

QCoro::Task<QJsonObject> AuthApi::forgotPassword(const QString& email) const
{
    return m_api.fetchObject(
        postJson(apiPath({ u"auth", u"password", u"forgot" }), JsonBody().put(QStringLiteral("email"), email)));
}

QCoro::Task<QJsonObject> AuthApi::resetPassword(
    const QString& email, const QString& password, const QString& passwordConfirmation, const QString& token) const
{
    return m_api.fetchObject(postJson(apiPath({ u"auth", u"password", u"reset" }),
        JsonBody()
            .put(QStringLiteral("email"), email)
            .put(QStringLiteral("token"), token)
            .put(QStringLiteral("password"), password)
            .put(QStringLiteral("password_confirmation"), passwordConfirmation)));
}

QCoro::Task<QJsonObject> AuthApi::verifyEmail(const QString& email, const QString& token) const
{
    return m_api.fetchObject(postJson(apiPath({ u"auth", u"email", u"verify" }),
        JsonBody().put(QStringLiteral("email"), email).put(QStringLiteral("token"), token)));
}

QCoro::Task<QJsonObject> AuthApi::resendVerificationEmail(const QString& email) const
{
    return m_api.fetchObject(
        postJson(apiPath({ u"auth", u"email", u"resend" }), JsonBody().put(QStringLiteral("email"), email)));
}

QCoro::Task<QJsonObject> AuthApi::getGoogleConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"auth", u"google", u"config" })));
}

QCoro::Task<QJsonObject> AuthApi::getSignupConfig() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"auth", u"signup", u"config" })));
}

QCoro::Task<QJsonObject> AuthApi::completeOnboarding(const QString& clinicName) const
{
    // With an empty name the request is still posted, only without the clinic_name key.
    return m_api.fetchObject(
        postJson(apiPath({ u"onboarding", u"complete" }), JsonBody().text(QStringLiteral("clinic_name"), clinicName)));
}

QCoro::Task<QJsonObject> AuthApi::getLegalStatus() const
{
    return m_api.fetchObject(ApiRequest::get(apiPath({ u"legal", u"status" })));
}

QCoro::Task<QJsonObject> AuthApi::acceptLegalDocuments(const LegalAcceptance& acceptance) const
{
    // version_ids is present even with no ids, then as an empty array. The opt() keys go only when
    // given, so a marketing choice of false is sent while an unset one is left out.
    return m_api.fetchObject(postJson(apiPath({ u"legal", u"accept" }),
        JsonBody()
            .put(QStringLiteral("version_ids"), QJsonArray::fromStringList(acceptance.versionIds))
            .opt(QStringLiteral("marketing_version_id"), acceptance.marketingVersionId)
            .opt(QStringLiteral("marketing_opted_in"), acceptance.marketingOptedIn)
            .opt(QStringLiteral("contract_selfie_base64"), acceptance.contractSelfieBase64)
            .opt(QStringLiteral("contract_geo"),
                acceptance.contractGeo ? std::optional<QJsonValue>(*acceptance.contractGeo) : std::nullopt)));
}

QCoro::Task<QJsonObject> AuthApi::postponeLegalDocument(const QString& versionId) const
{
    return m_api.fetchObject(
        postJson(apiPath({ u"legal", u"postpone" }), JsonBody().put(QStringLiteral("version_id"), versionId)));
}

QCoro::Task<QJsonObject> AuthApi::updateMarketingConsent(bool optedIn, const QString& versionId) const
{
    // opted_in is written for both choices, so a withdrawn consent goes out as an explicit false.
    const QJsonObject body
        = JsonBody().put(QStringLiteral("version_id"), versionId).put(QStringLiteral("opted_in"), optedIn);
    return m_api.fetchObject(ApiRequest::patch(apiPath({ u"legal", u"marketing-consent" })).withBody(body));
}

} // namespace oravela
