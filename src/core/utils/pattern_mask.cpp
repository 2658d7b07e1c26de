#include "core/utils/pattern_mask.h"

#include "core/utils/mask_pattern.h"

#include <algorithm>

namespace oravela {

namespace {

// The stretch of the old text an edit replaced, and the text inserted in its place. It starts where the
// two texts stop agreeing (no later than the old selection) and covers the old selection.
struct ReplacedStretch
{
    int start = 0;
    int oldEnd = 0;
    QString inserted;
};

ReplacedStretch replacedStretch(const TextEditValue& before, const TextEditValue& after)
{
    const QString& oldText = before.text;
    const QString& newText = after.text;
    int prefix = 0;
    while (prefix < oldText.size() && prefix < newText.size() && oldText.at(prefix) == newText.at(prefix))
        ++prefix;
    const int selectionStart = std::clamp(std::min(before.selectionStart, before.selectionEnd), 0, int(oldText.size()));
    const int selectionEnd = std::clamp(std::max(before.selectionStart, before.selectionEnd), 0, int(oldText.size()));
    const int start = std::min(prefix, selectionStart);
    const int maxSuffix = std::min(int(oldText.size()) - std::max(start, selectionEnd), int(newText.size()) - start);
    int suffix = 0;
    while (suffix < maxSuffix && oldText.at(oldText.size() - 1 - suffix) == newText.at(newText.size() - 1 - suffix))
        ++suffix;
    const int oldEnd = int(oldText.size()) - suffix;
    return { start, oldEnd, newText.mid(start, newText.size() - suffix - start) };
}

int digitCountBefore(const QString& text, int position)
{
    return int(digitsOf(QStringView(text).left(position)).size());
}

// Where the caret stands after `digits` digits of the masked text.
int positionAfterDigits(const QString& text, int digits)
{
    if (digits <= 0)
        return 0;
    int passed = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i).isDigit() && ++passed == digits)
            return i + 1;
    }
    return int(text.size());
}

} // namespace

PatternMask::PatternMask(QString pattern, const QString& initialText)
    : m_pattern(std::move(pattern))
{
    if (!initialText.isEmpty())
        resetTo(initialText);
}

QString PatternMask::maskText(QStringView raw) const { return fillMaskPattern(m_pattern, raw); }

bool PatternMask::canShow(QStringView text) const { return fitsMaskPattern(m_pattern, text); }

QString PatternMask::resetTo(QStringView text)
{
    m_raw = digitsOf(text).left(maskSlotCount(m_pattern));
    m_shown = maskText(m_raw);
    return m_shown;
}

void PatternMask::takeInputFrom(const QString& fieldText)
{
    if (fieldText.isEmpty())
        m_raw.clear();
    else if (fieldText != m_shown)
        resetTo(fieldText);
}

TextEditValue PatternMask::formatEdit(const TextEditValue& oldValue, const TextEditValue& newValue)
{
    takeInputFrom(oldValue.text);
    const ReplacedStretch stretch = replacedStretch(oldValue, newValue);
    // Positions in the old text map to the remembered digits by the digits standing before them.
    const int rawStart = std::min(digitCountBefore(oldValue.text, stretch.start), int(m_raw.size()));
    const int rawEnd = std::clamp(digitCountBefore(oldValue.text, stretch.oldEnd), rawStart, int(m_raw.size()));
    const QString inserted = digitsOf(stretch.inserted);

    QString raw = m_raw;
    raw.replace(rawStart, rawEnd - rawStart, inserted);
    const int capacity = maskSlotCount(m_pattern);
    const int keptInserted = std::max(0, std::min(int(inserted.size()), capacity - rawStart));
    m_raw = raw.left(capacity);
    m_shown = maskText(m_raw);

    if (keptInserted > 0)
        return TextEditValue::withCaret(m_shown, positionAfterDigits(m_shown, rawStart + keptInserted));
    // Nothing new landed (a deletion, or typing into a full field): the caret stays where the edit began.
    return TextEditValue::withCaret(m_shown, std::min(stretch.start, int(m_shown.size())));
}

} // namespace oravela
