#include "core/utils/search_fold.h"

#include <algorithm>

namespace oravela {

namespace {

char16_t foldLowerCase(char16_t c)
{
    switch (c) {
    case u'á':
    case u'à':
    case u'â':
    case u'ã':
    case u'ä':
        return u'a';
    case u'é':
    case u'è':
    case u'ê':
    case u'ë':
        return u'e';
    case u'í':
    case u'ì':
    case u'î':
    case u'ï':
        return u'i';
    case u'ó':
    case u'ò':
    case u'ô':
    case u'õ':
    case u'ö':
        return u'o';
    case u'ú':
    case u'ù':
    case u'û':
    case u'ü':
        return u'u';
    case u'ç':
        return u'c';
    case u'ñ':
        return u'n';
    default:
        return c;
    }
}

} // namespace

QString foldSearchText(QStringView text)
{
    // A letter typed as its base and a combining accent ("e" + U+0301) becomes the one letter first; no
    // text without a code unit from U+0300 on changes under composition.
    const bool mayCompose = std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x300; });
    const QString composed = mayCompose ? text.toString().normalized(QString::NormalizationForm_C) : text.toString();
    const QString lower = composed.toLower();
    QString folded;
    folded.reserve(lower.size());
    for (const QChar c : lower) {
        // Plain ASCII is the common case; only letters past it can be one of the 24. A mark left over (stacked
        // accents, or one lower case adds to "İ") goes too, so that folding a folded text changes nothing.
        if (c.unicode() < 0xC0)
            folded += c;
        else if (!c.isMark())
            folded += QChar(foldLowerCase(c.unicode()));
    }
    return folded;
}

} // namespace oravela
