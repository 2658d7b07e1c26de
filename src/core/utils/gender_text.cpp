/*
 * Reads the gender spellings through one lookup and builds the label from the key it gives. A
 * spelling added to the lookup is therefore labelled as well, with no second list to keep in step.
 */
#include "core/utils/gender_text.h"

namespace oravela {

std::optional<QString> genderKey(const QString& text)
{
    const QString code = text.trimmed().toLower();
    if (code == u"female" || code == u"f" || code == u"feminino")
        return QStringLiteral("female");
    if (code == u"male" || code == u"m" || code == u"masculino")
        return QStringLiteral("male");
    if (code == u"other" || code == u"o" || code == u"outro")
        return QStringLiteral("other");
    return std::nullopt;
}

QString genderLabel(const QString& text)
{
    // Tested before the lookup, which answers nothing for blank and unknown text alike; without
    // this a blank value would show the dash.
    if (text.trimmed().isEmpty())
        return {};
    const std::optional<QString> key = genderKey(text);
    if (key == u"female")
        return QStringLiteral("Feminino");
    if (key == u"male")
        return QStringLiteral("Masculino");
    if (key == u"other")
        return QStringLiteral("Outro");
    return QString::fromUtf8("—");
}

} // namespace oravela
