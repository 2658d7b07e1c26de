#include "core/auth/oauth_callbacks.h"

#include <QRandomGenerator>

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

OAuthCallbackResult OAuthCallbacks::receive(OAuthProvider provider, const QUrl& address)
{
    const std::optional<QHash<QString, QString>> read = oauthCallbackParams(address, provider);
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
    result.success = !code.isEmpty() && error.isEmpty();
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
