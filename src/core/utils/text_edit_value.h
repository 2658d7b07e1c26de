#pragma once

#include <QString>

#include <algorithm>

namespace oravela {

// A text field's text with its selection; a caret is a collapsed selection. Input formatters turn the
// value after a user's edit into the value the field shows.
struct TextEditValue
{
    QString text;
    int selectionStart = 0;
    int selectionEnd = 0;

    static TextEditValue withCaret(QString text, int caret)
    {
        const int clamped = std::clamp(caret, 0, int(text.size()));
        return { std::move(text), clamped, clamped };
    }
    static TextEditValue withCaretAtEnd(QString text)
    {
        const int end = int(text.size());
        return { std::move(text), end, end };
    }
    int caret() const { return selectionEnd; }

    bool operator==(const TextEditValue&) const = default;
};

} // namespace oravela
