/*
 * Turns the raw JSON list of print templates into what a selection field shows and holds. A caller
 * narrows the list by mode first and gives that same list to the functions that settle the
 * selection and build the options, since an id counts as known only if it is in the list passed
 * in. No state is kept between calls. The remembersChoice flag must therefore agree between
 * adjustedSelection and options, or an empty selection could be left with no entry to stand for
 * it.
 */
#include "features/documents/models/print_template_choice.h"

#include <algorithm>

namespace oravela::print_template_choice {

namespace {

std::optional<QString> printTemplateIdOf(const QJsonObject& printTemplate)
{
    return jsonIdAsString(printTemplate.value(u"id"));
}

bool isWristbandTemplate(const QJsonObject& printTemplate)
{
    return readText(printTemplate, u"template_type") == u"wristband";
}

AppSelectOption clinicDefaultOption() { return AppSelectOption { QVariant(), QStringLiteral("Padrão da clínica") }; }

} // namespace

JsonList keptTemplates(const JsonList& all, bool wristband)
{
    JsonList kept;
    for (const QJsonObject& printTemplate : all) {
        if (isWristbandTemplate(printTemplate) == wristband)
            kept.append(printTemplate);
    }
    return kept;
}

std::optional<QString> clinicDefaultId(const JsonList& templates)
{
    if (templates.isEmpty())
        return std::nullopt;
    // Sorts a copy, so the caller's list keeps its order. With a favourite named "A" and a flagged
    // default named "B", "B" wins and the names are never compared; full ties keep their incoming
    // order.
    JsonList ordered = templates;
    std::stable_sort(ordered.begin(), ordered.end(), [](const QJsonObject& a, const QJsonObject& b) {
        const bool aDefault = a.value(u"is_default").toBool();
        const bool bDefault = b.value(u"is_default").toBool();
        if (aDefault != bDefault)
            return aDefault;
        const bool aFavourite = a.value(u"is_favorite").toBool();
        const bool bFavourite = b.value(u"is_favorite").toBool();
        if (aFavourite != bFavourite)
            return aFavourite;
        return readText(a, u"name") < readText(b, u"name");
    });
    return printTemplateIdOf(ordered.first());
}

std::optional<QString> adjustedSelection(
    const JsonList& templates, const std::optional<QString>& selected, bool remembersChoice)
{
    if (templates.isEmpty())
        return std::nullopt;
    if (templates.size() == 1)
        return printTemplateIdOf(templates.first());
    std::optional<QString> adjusted = selected;
    // An empty selection stops at the first test, so it can't match a template whose own id is
    // missing.
    const bool known = adjusted && std::any_of(templates.cbegin(), templates.cend(), [&adjusted](const QJsonObject& t) {
        return printTemplateIdOf(t) == adjusted;
    });
    if (!known)
        adjusted.reset();
    // Must follow the reset, so that a stale id also reaches the default. With ids 4 and 7 and "9"
    // selected, the result is the default when remembered and none otherwise.
    if (remembersChoice && !adjusted)
        adjusted = clinicDefaultId(templates);
    return adjusted;
}

QList<AppSelectOption> options(const JsonList& templates, bool remembersChoice)
{
    if (templates.isEmpty())
        return { clinicDefaultOption() };
    QList<AppSelectOption> result;
    // A lone template gets no empty entry beside it, because adjustedSelection always settles on
    // that template.
    if (templates.size() > 1 && !remembersChoice)
        result.append(clinicDefaultOption());
    for (const QJsonObject& printTemplate : templates) {
        QString label = readText(printTemplate, u"name", QStringLiteral("—"));
        if (label.isEmpty())
            label = QStringLiteral("—");
        if (printTemplate.value(u"is_default").toBool())
            label += QStringLiteral(" (padrão)");
        result.append(AppSelectOption { printTemplateIdOf(printTemplate).value_or(QString()), label });
    }
    return result;
}

QString memoryKey(const QString& kind) { return QStringLiteral("print_template_memory_v1:") + kind; }

} // namespace oravela::print_template_choice
