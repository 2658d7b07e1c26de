/*
 * Supplies the two filters for quantity fields: one judges character by character, the other
 * accepts or refuses the whole edited text.
 */
#include "features/stock/stock_input_formatters.h"

#include "core/utils/character_filter.h"

namespace oravela {

StockPatternFilter::StockPatternFilter(QRegularExpression pattern)
    : m_pattern(std::move(pattern))
{
}

TextEditValue StockPatternFilter::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    // match() searches anywhere in the text, so covering all of it depends on the pattern carrying
    // its own ^ and $.
    return m_pattern.match(newValue.text).hasMatch() ? newValue : oldValue;
}

bool StockPatternFilter::canShow(QStringView text) const { return m_pattern.match(text.toString()).hasMatch(); }

std::shared_ptr<InputFormatter> stockQuantityInputFormatter()
{
    // The limit of 128 keeps out digits of other scripts, which isDigit also accepts.
    static const std::shared_ptr<InputFormatter> filter = std::make_shared<CharacterFilter>(CharacterFilter::Options {
        .accepts = [](QChar c) { return c.isDigit() && c.unicode() < 128 ? true : c == u'.' || c == u','; } });
    return filter;
}

std::shared_ptr<InputFormatter> stockComponentQuantityFormatter()
{
    // Empty text matches, so the field can be cleared; "1,5" passes and "1,5," is refused.
    static const std::shared_ptr<InputFormatter> filter
        = std::make_shared<StockPatternFilter>(QRegularExpression(QStringLiteral("^[0-9]*[.,]?[0-9]*$")));
    return filter;
}

} // namespace oravela
