/*
 * Picks the wristbands out of the clinic's print templates and supplies what their list and
 * creation form need: order, shown name, default flag, name check and the body of a new template.
 */
#include "features/settings/models/wristband_templates.h"

#include <algorithm>

namespace oravela {

JsonList wristbandTemplatesOf(const JsonList& printTemplates)
{
    JsonList bands;
    for (const QJsonObject& printTemplate : printTemplates) {
        if (printTemplate.value(u"template_type") == QJsonValue(QStringLiteral("wristband")))
            bands.append(printTemplate);
    }
    // The stable sort keeps templates whose names differ only in letter case in the order they
    // came, so the list does not shuffle between loads of the same data.
    std::stable_sort(bands.begin(), bands.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return readText(a, u"name").toLower() < readText(b, u"name").toLower();
    });
    return bands;
}

bool wristbandIsDefault(const QJsonObject& printTemplate)
{
    return printTemplate.value(u"is_default") == QJsonValue(true);
}

QString wristbandShownName(const QJsonObject& printTemplate)
{
    return readOptionalText(printTemplate, u"name").value_or(QStringLiteral("—"));
}

// Trims the name but does not reject an empty one; wristbandNameRequiredError() is the check for
// that. Margins start at zero, and the band's size goes under "options".
QJsonObject newWristbandTemplateBody(const QString& name, bool first)
{
    return QJsonObject {
        { "name", name.trimmed() },
        { "template_type", "wristband" },
        { "paper_type", "branco" },
        { "orientation", "portrait" },
        { "font_family", "Arial" },
        { "font_size", 10 },
        { "margin_top", 0 },
        { "margin_bottom", 0 },
        { "margin_left", 0 },
        { "margin_right", 0 },
        { "is_default", first },
        { "options", QJsonObject { { "width_mm", 280 }, { "height_mm", 25 } } },
    };
}

std::optional<QString> wristbandNameRequiredError(const QString& text)
{
    if (text.trimmed().isEmpty())
        return QStringLiteral("O nome da pulseira é obrigatório.");
    return std::nullopt;
}

} // namespace oravela
