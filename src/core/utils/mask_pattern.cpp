/*
 * Fills digit masks and tells beforehand whether a text fits one. Filling looks only at the digits
 * of the text, so the fit test is what notices a character that filling would drop.
 */
#include "core/utils/mask_pattern.h"

namespace oravela {

namespace {
constexpr QChar kSlot = u'0';
}

QString digitsOf(QStringView text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            digits.append(c);
    }
    return digits;
}

QString fillMaskPattern(QStringView pattern, QStringView text)
{
    const QString digits = digitsOf(text);
    QString out;
    qsizetype next = 0;
    for (const QChar p : pattern) {
        if (next >= digits.size())
            break;
        out.append(p == kSlot ? digits.at(next++) : p);
    }
    return out;
}

int maskSlotCount(QStringView pattern) { return int(pattern.count(kSlot)); }

bool fitsMaskPattern(QStringView pattern, QStringView text)
{
    // Literals are accepted wherever they stand, not matched by position: "1/2" fits "00/00/0000",
    // though filling gives "12".
    int digits = 0;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9')
            ++digits;
        else if (c != u' ' && (c == kSlot || !pattern.contains(c)))
            return false;
    }
    return digits <= maskSlotCount(pattern);
}

} // namespace oravela
