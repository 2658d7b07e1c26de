/*
 * Builds the JSON record that goes with a support ticket and words its contents in Portuguese.
 * Values from the user and unit objects pass a check that drops absent and null ones, and the
 * description applies the same check, so a null entry gets no label. The two functions share no
 * state; the record's key names tie them together.
 */
#include "core/diagnostics/support_diagnostics.h"

#include "core/config/build_config.h"
#include "core/diagnostics/secret_redaction.h"

#include <QDateTime>
#include <QJsonArray>
#include <QLocale>

#include <cmath>

namespace oravela {

namespace {

// QJsonObject::value gives undefined for a missing key and null for a stored JSON null; both count
// as unknown, while an empty string counts as known.
bool isKnown(const QJsonValue& value) { return !value.isUndefined() && !value.isNull(); }

void putKnown(QJsonObject& record, const QString& key, const QJsonValue& value)
{
    if (isKnown(value))
        record.insert(key, value);
}

// A Portuguese system in Brazil gives "pt-BR"; without a territory code the language stands alone,
// with no trailing dash.
QString localeTag(const QLocale& locale)
{
    const QString language = QLocale::languageToCode(locale.language());
    const QString territory = QLocale::territoryToCode(locale.territory());
    return territory.isEmpty() ? language : language + u'-' + territory;
}

} // namespace

QJsonObject collectSupportDiagnostics(const QSizeF& windowSize, const QString& route,
    const std::optional<QJsonObject>& currentUnit, const std::optional<QJsonObject>& user,
    const QStringList& recentCalls)
{
    QJsonObject record { { QStringLiteral("route"), redactSecrets(route) } };
    if (user) {
        putKnown(record, QStringLiteral("user"), user->value(u"name"));
        putKnown(record, QStringLiteral("user_email"), user->value(u"email"));
        const QJsonValue tenant = user->value(u"tenant");
        // Only an object has a name to read; a tenant of another JSON type leaves the key out.
        if (tenant.isObject())
            putKnown(record, QStringLiteral("tenant"), tenant.toObject().value(u"name"));
    }
    if (currentUnit)
        putKnown(record, QStringLiteral("unit"), currentUnit->value(u"name"));
    record.insert(QStringLiteral("platform"), QStringLiteral("windows"));
    record.insert(QStringLiteral("release"), BuildConfig::releaseId());
    // The sides may be fractional, so each is rounded: 1279.6 by 720.2 becomes "1280x720".
    record.insert(QStringLiteral("screen"),
        QStringLiteral("%1x%2").arg(std::lround(windowSize.width())).arg(std::lround(windowSize.height())));
    record.insert(QStringLiteral("locale"), localeTag(QLocale::system()));
    record.insert(QStringLiteral("captured_at"),
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")));
    if (!recentCalls.isEmpty())
        record.insert(QStringLiteral("recent_calls"), QJsonArray::fromStringList(recentCalls));
    return record;
}

QString describeDiagnostics(const QJsonObject& record)
{
    const auto has = [&record](QStringView key) { return isKnown(record.value(key)); };
    QStringList labels;
    if (has(u"route"))
        labels.append(QStringLiteral("tela atual"));
    if (has(u"user"))
        labels.append(QStringLiteral("seu usuário"));
    if (has(u"tenant"))
        labels.append(QStringLiteral("clínica"));
    // Either key earns the one label, so a record with both does not list it twice.
    if (has(u"user_agent") || has(u"platform"))
        labels.append(QStringLiteral("navegador e sistema"));
    if (has(u"release") || has(u"app_version"))
        labels.append(QStringLiteral("versão do sistema"));
    if (has(u"recent_calls"))
        labels.append(QStringLiteral("últimas ações no servidor"));
    return labels.join(QStringLiteral(", "));
}

} // namespace oravela
