/*
 * Prepares the texts and choices shown while a medication is typed: where a suggestion comes from,
 * its details in one line, and the options that fit a field. The functions keep no state between
 * calls and depend only on their arguments, so they can run again at each change of the text.
 */
#include "features/documents/models/medication_suggestions.h"

#include "core/json/json_read.h"
#include "core/utils/search_fold.h"

namespace oravela {

std::optional<QString> medicationSuggestionOrigin(const QJsonObject& suggestion)
{
    const qint64 count = jsonWholePart(suggestion.value(u"used_count")).value_or(0);
    const QString title = readText(suggestion, u"model_title").trimmed();
    const QString source = readText(suggestion, u"source");
    // A suggestion from a model or from the list is labelled whatever its count, whereas "mine"
    // and "clinic" need a positive one: "mine" with 3 gives "você, 3x", with 0 nothing.
    if (source == u"model")
        return title.isEmpty() ? QStringLiteral("do modelo") : QStringLiteral("modelo ") + title;
    if (source == u"list")
        return QStringLiteral("da lista da clínica");
    if (source == u"mine" && count > 0)
        return QStringLiteral("você, %1x").arg(count);
    if (source == u"clinic" && count > 0)
        return QStringLiteral("clínica, %1x").arg(count);
    return std::nullopt;
}

QString medicationSuggestionSubtitle(const QJsonObject& suggestion)
{
    QStringList parts;
    for (QStringView key : { u"dosage", u"presentation", u"frequency", u"duration" }) {
        // Blank and non-text values are dropped so that no separator is left hanging: "500 mg" and
        // "7 dias" alone give "500 mg · 7 dias".
        const QJsonValue value = suggestion.value(key);
        if (value.isString() && !value.toString().trimmed().isEmpty())
            parts.append(value.toString());
    }
    return parts.join(QStringLiteral(" · "));
}

QStringList medicationFieldOptions(
    const QStringList& options, const QString& text, const std::optional<QString>& picked)
{
    // While the text is still the option just picked, nothing is offered; the first edit brings
    // the options back.
    if (picked && text == *picked)
        return {};
    const QString folded = foldSearchText(text.trimmed());
    // A blank field offers everything, so the options can be browsed before typing.
    if (folded.isEmpty())
        return options;
    for (const QString& option : options) {
        if (option.toLower() == folded)
            return options;
    }
    QStringList matching;
    for (const QString& option : options) {
        // Both sides are folded and the text may sit anywhere in the option, so "oral" finds "via
        // oral". The options keep their order and spelling.
        if (foldSearchText(option).contains(folded))
            matching.append(option);
    }
    return matching;
}

// The line's own routes come first and keep their spelling, followed by the standard ones it
// lacks.
QStringList medicationRouteOptions(const QStringList& lineRoutes)
{
    static const QStringList standard { QStringLiteral("via oral"), QStringLiteral("via sublingual"),
        QStringLiteral("via intramuscular"), QStringLiteral("via endovenosa"), QStringLiteral("via subcutânea"),
        QStringLiteral("via tópica"), QStringLiteral("via inalatória"), QStringLiteral("via retal"),
        QStringLiteral("via vaginal") };
    QStringList routes = lineRoutes;
    for (const QString& route : standard) {
        // The standard routes are already in lower case, so only the line's side is lowered: "Via
        // Oral" keeps "via oral" from being added.
        const bool present = std::any_of(
            lineRoutes.begin(), lineRoutes.end(), [&route](const QString& own) { return own.toLower() == route; });
        if (!present)
            routes.append(route);
    }
    return routes;
}

} // namespace oravela
