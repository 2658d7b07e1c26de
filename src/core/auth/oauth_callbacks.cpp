#include "core/auth/oauth_callbacks.h"

#include "core/auth/callback_query.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <algorithm>

namespace oravela {

const Provider<OAuthCallbacks> oauthCallbacksProvider { "oauthCallbacksProvider",
    [](ProviderScope&) { return std::make_unique<OAuthCallbacks>(); } };

namespace {

// Compares every character, so the time taken says nothing about how much of a guess was right.
bool oauthSameState(const QString& issued, const QString& given)
{
    if (issued.isEmpty() || issued.size() != given.size())
        return false;
    char16_t difference = 0;
    for (qsizetype i = 0; i < issued.size(); ++i)
        difference |= issued.at(i).unicode() ^ given.at(i).unicode();
    return difference == 0;
}

// An authorization code is a short token of visible characters: anything longer, or holding an invisible
// format mark (a bidi override, a zero-width joiner), is no code of the provider's.
bool isPlausibleOAuthCode(const QString& code)
{
    constexpr qsizetype longestOAuthCode = 2048;
    if (code.isEmpty() || code.size() > longestOAuthCode)
        return false;
    return std::none_of(code.cbegin(), code.cend(),
        [](QChar c) { return c.category() == QChar::Other_Format || c.category() == QChar::Other_Control; });
}

} // namespace

QString OAuthCallbacks::issueState(OAuthProvider provider)
{
    QByteArray bytes(24, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
    const QString state
        = QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    m_issued.insert(int(provider), state);
    return state;
}

QUrl OAuthCallbacks::withIssuedState(OAuthProvider provider, const QUrl& authorization)
{
    const std::optional<QHash<QString, QString>> query = readCallbackQuery(authorization.query(QUrl::FullyEncoded));
    const QString carried = query ? query->value(QStringLiteral("state")) : QString();
    if (!carried.isEmpty()) {
        m_issued.insert(int(provider), carried);
        return authorization;
    }
    QUrlQuery withState(authorization);
    withState.removeAllQueryItems(QStringLiteral("state"));
    withState.addQueryItem(QStringLiteral("state"), issueState(provider));
    QUrl address = authorization;
    address.setQuery(withState);
    return address;
}

OAuthCallbackResult OAuthCallbacks::receive(OAuthProvider provider, const QUrl& address)
{
    // The certificate providers glue their own query behind ours; the scheduler's answer is read as it comes.
    const std::optional<QHash<QString, QString>> read = provider == OAuthProvider::postiz
        ? readCallbackQuery(address.query(QUrl::FullyEncoded))
        : oauthCallbackParams(address);
    OAuthCallbackResult result;
    result.provider = provider;
    // A query that cannot be read as one answer is no answer: the issued state keeps waiting.
    if (read && read->contains(QStringLiteral("state")))
        result.state = read->value(QStringLiteral("state"));
    if (!read || !result.state || !oauthSameState(m_issued.value(int(provider)), *result.state)) {
        result.error = stateMismatch;
        return result;
    }
    const QHash<QString, QString>& params = *read;
    m_issued.remove(int(provider));
    const QString code = params.value(QStringLiteral("code"));
    const QString error = params.value(QStringLiteral("error"));
    const QString description = params.value(QStringLiteral("error_description"));
    // An error wins over a code sent with it.
    result.success = isPlausibleOAuthCode(code) && error.isEmpty();
    if (result.success)
        result.code = code;
    else if (!error.isEmpty())
        result.error = description.isEmpty() ? error : description;
    else
        result.error = QStringLiteral("Código de autorização não recebido");
    m_results.insert(int(provider), result);
    notifyChanged();
    return result;
}

std::optional<OAuthCallbackResult> OAuthCallbacks::lastResult(OAuthProvider provider) const
{
    const auto found = m_results.find(int(provider));
    return found == m_results.end() ? std::nullopt : std::optional(*found);
}

} // namespace oravela

#include "moc_oauth_callbacks.cpp"
