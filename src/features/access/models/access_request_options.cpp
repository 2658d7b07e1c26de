/*
 * Fixed key and label lists for the access request choices, and the lookup from a stored key to
 * its label. The lists are built once on first use and handed out by reference, while
 * accessDurationOptionsFor gives a copy of its own that it may shorten.
 */
#include "features/access/models/access_request_options.h"

namespace oravela {

const AccessRequestOptions& accessLevelOptions()
{
    static const AccessRequestOptions options {
        { QStringLiteral("ver"), QStringLiteral("Apenas ver (leitura)") },
        { QStringLiteral("escrever"), QStringLiteral("Escrever (inserir e editar)") },
        { QStringLiteral("completo"), QStringLiteral("Completo (inserir, editar e excluir)") },
    };
    return options;
}

const AccessRequestOptions& accessDurationOptions()
{
    static const AccessRequestOptions options {
        { QStringLiteral("hour"), QStringLiteral("1 hora") },
        { QStringLiteral("day"), QStringLiteral("1 dia") },
        { QStringLiteral("lifetime"), QStringLiteral("Vitalício (definitivo)") },
    };
    return options;
}

AccessRequestOptions accessDurationOptionsFor(const QString& moduleKey)
{
    AccessRequestOptions options = accessDurationOptions();
    // Relies on "lifetime" being the last entry of accessDurationOptions(); a duration added after
    // it would be dropped in its place.
    if (moduleKey == accessReleaseModuleKey)
        options.removeLast();
    return options;
}

QString accessRequestLabelFor(const AccessRequestOptions& options, const QString& key)
{
    for (const auto& [value, label] : options) {
        if (value == key)
            return label;
    }
    return key;
}

} // namespace oravela
