/*
 * Tests each character of an edit with the caller's rule first and applies the length limit to
 * what is left, so dropped characters never count towards it.
 */
#include "core/utils/character_filter.h"

#include <algorithm>

namespace oravela {

CharacterFilter::CharacterFilter(Options options)
    : m_options(std::move(options))
{
}

bool CharacterFilter::canShow(QStringView text) const
{
    if (m_options.maxLength >= 0 && text.size() > m_options.maxLength)
        return false;
    return std::all_of(text.begin(), text.end(), [this](QChar c) { return m_options.accepts(c); });
}

TextEditValue CharacterFilter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    QString text;
    text.reserve(newValue.text.size());
    int caret = newValue.caret();
    // The caret steps back for each dropped character that stood before it: with digits only,
    // "1a2" with the caret at 3 gives "12" with the caret at 2.
    for (int i = 0; i < newValue.text.size(); ++i) {
        const QChar c = newValue.text.at(i);
        if (m_options.accepts(c))
            text.append(m_options.upperCase ? c.toUpper() : c);
        else if (i < newValue.caret())
            --caret;
    }
    // A text already over the limit can still be shortened, because only a result longer than the
    // old text counts as overflow.
    if (m_options.maxLength >= 0 && text.size() > m_options.maxLength && text.size() > oldValue.text.size()) {
        if (!m_options.cutOverflow)
            return oldValue;
        text.truncate(m_options.maxLength);
    }
    return TextEditValue::withCaret(text, caret);
}

} // namespace oravela
