/*
 * Turns the route table and the settings tabs into addresses to visit, each with a name fit for a
 * file. The ":" segments of a route are filled from fixed demo tables, chosen by the parameter's
 * name, then by the whole pattern or its first segment.
 */
#include "grab_locations.h"

#include "core/navigation/settings_tab_catalogue.h"
#include "core/routing/route_location.h"
#include "core/routing/route_table.h"

#include <QHash>

namespace oravela::grabs {

namespace {

// The demo record each pattern's ":id" names; a pattern not listed takes "1".
const QHash<QString, QString>& demoIdsByPattern()
{
    // The keys must equal the route table's patterns letter for letter; a pattern changed there
    // falls back to "1" without notice.
    static const QHash<QString, QString> ids {
        { QStringLiteral("/perfil/:id"), QStringLiteral("2") },
        { QStringLiteral("/assinaturas/:id"), QStringLiteral("sig-1") },
        { QStringLiteral("/marketing/nps/:id"), QStringLiteral("n1") },
        { QStringLiteral("/academia/:id"), QStringLiteral("primeiros-passos") },
        { QStringLiteral("/marketing/landing-pages/:id/builder"), QStringLiteral("lp1") },
        { QStringLiteral("/configuracoes/modelos-impressao/:id/editor"), QStringLiteral("501") },
        { QStringLiteral("/pagar/:id"), QStringLiteral("demo-link") },
    };
    return ids;
}

// The demo value of the public pages' tokens, slugs and hashes, by the route's first segment.
const QHash<QString, QString>& demoTokensByRoute()
{
    static const QHash<QString, QString> tokens {
        { QStringLiteral("pesquisa"), QStringLiteral("demo-pesquisa") },
        { QStringLiteral("convite"), QStringLiteral("demo-convite") },
        { QStringLiteral("autocadastro"), QStringLiteral("demo-link") },
        { QStringLiteral("farmacia"), QStringLiteral("demo-farmaceutico") },
        { QStringLiteral("verificar"), QStringLiteral("VF7K2M9Q") },
        { QStringLiteral("v"), QStringLiteral("VF7K2M9Q") },
        { QStringLiteral("lp"), QStringLiteral("clareamento-verao") },
        { QStringLiteral("f"), QStringLiteral("anamnese inicial") },
    };
    return tokens;
}

QString demoValue(const QString& pattern, const QString& parameter)
{
    if (parameter == u"id")
        return demoIdsByPattern().value(pattern, QStringLiteral("1"));
    if (parameter == u"patientId" || parameter == u"budgetId")
        return QStringLiteral("1");
    // The leading slash makes section 0 empty, so section 1 is the first name: a pattern starting
    // with "/convite/" gives "convite", hence "demo-convite".
    const QString first = pattern.section(u'/', 1, 1);
    return demoTokensByRoute().value(first, QStringLiteral("demo"));
}

QString filledPattern(const QString& pattern)
{
    // "/perfil/:id" splits into "", "perfil" and ":id"; the last becomes "2", and joining puts the
    // leading slash back: "/perfil/2". Values are encoded because one may hold a character such as
    // the space in "anamnese inicial".
    QStringList segments = pattern.split(u'/');
    for (QString& segment : segments) {
        if (segment.startsWith(u':'))
            segment = encodePathSegment(demoValue(pattern, segment.mid(1)));
    }
    return segments.join(u'/');
}

} // namespace

QList<GrabLocation> routeLocations()
{
    QList<GrabLocation> locations;
    for (const RouteDefinition& route : appRouteTable()) {
        if (route.screen.isEmpty())
            continue;
        // The name comes from the pattern, not from the filled address, so it does not change with
        // the demo records: "/perfil/:id" is named "perfil-id".
        locations.append({ pictureSlug(route.pattern), filledPattern(route.pattern) });
    }
    return locations;
}

QList<GrabLocation> settingsTabLocations(const UserMap& user)
{
    QList<GrabLocation> locations;
    for (const SettingsTab& tab : visibleSettingsTabs(user)) {
        locations.append(
            { QStringLiteral("configuracoes-") + tab.slug, QStringLiteral("/configuracoes?tab=") + tab.slug });
    }
    return locations;
}

QString pictureSlug(const QString& text)
{
    QString slug;
    // Form KD splits an accented letter into its base letter and a combining mark. The mark is
    // dropped without a dash, so "Sessões" gives "sessoes" and not "sesso-es". Other characters
    // become one dash per run, and none at the start.
    for (const QChar c : text.normalized(QString::NormalizationForm_KD)) {
        if (c.isLetterOrNumber() && c.unicode() < 128)
            slug.append(c.toLower());
        else if (!slug.isEmpty() && !slug.endsWith(u'-') && c.category() != QChar::Mark_NonSpacing)
            slug.append(u'-');
    }
    while (slug.endsWith(u'-'))
        slug.chop(1);
    // The pattern "/" leaves nothing, hence the fallback name.
    return slug.isEmpty() ? QStringLiteral("raiz") : slug.left(60);
}

} // namespace oravela::grabs
