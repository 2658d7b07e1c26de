#include "core/widgets/fields/input_formatter_binding.h"

#include <QLineEdit>
#include <QValidator>

namespace oravela {

namespace {

// The line edit asks its validator about every new text before showing it; this one answers with the
// formatted text. It remembers what the field showed (text and selection) before each edit, since the
// formatters work on the difference, and the last text the program gave it.
class FormatterValidator : public QValidator
{
public:
    FormatterValidator(QLineEdit* edit, std::shared_ptr<InputFormatter> formatter)
        : QValidator(edit)
        , m_edit(edit)
        , m_formatter(std::move(formatter))
        , m_shown(TextEditValue::withCaretAtEnd(edit->text()))
    {
        connect(edit, &QLineEdit::cursorPositionChanged, this, &FormatterValidator::rememberSelection);
        connect(edit, &QLineEdit::selectionChanged, this, &FormatterValidator::rememberSelection);
    }

    State validate(QString& input, int& position) const override
    {
        if (input == m_shown.text)
            return Acceptable;
        // setText empties the field's undo history before asking; a key, a paste or a deletion adds to it.
        const bool given = !m_edit->isUndoAvailable();
        const TextEditValue result
            = formatFieldEdit(*m_formatter, m_shown, TextEditValue::withCaret(input, position), given);
        if (given) {
            m_given = input;
            m_givenShown = result.text;
        }
        input = result.text;
        position = result.caret();
        m_shown = TextEditValue::withCaret(result.text, result.caret());
        return Acceptable;
    }

    QString valueFor(const QString& shown) const
    {
        return shown == m_givenShown ? m_given : m_formatter->storedText(shown);
    }
    bool edited(const QString& shown) const { return shown != m_givenShown; }

private:
    void rememberSelection()
    {
        if (m_edit->text() != m_shown.text)
            return;
        if (m_edit->hasSelectedText()) {
            m_shown.selectionStart = m_edit->selectionStart();
            m_shown.selectionEnd = m_edit->selectionEnd();
        } else {
            m_shown.selectionStart = m_shown.selectionEnd = m_edit->cursorPosition();
        }
    }

    QLineEdit* m_edit;
    std::shared_ptr<InputFormatter> m_formatter;
    mutable TextEditValue m_shown;
    mutable QString m_given;
    mutable QString m_givenShown;
};

const FormatterValidator* formatterOf(const QLineEdit* edit)
{
    return dynamic_cast<const FormatterValidator*>(edit->validator());
}

} // namespace

void installInputFormatter(QLineEdit* edit, std::shared_ptr<InputFormatter> formatter)
{
    const QString text = edit->text();
    edit->clear();
    if (auto* previous = formatterOf(edit))
        delete previous;
    edit->setValidator(new FormatterValidator(edit, std::move(formatter)));
    // Whatever the field held is formatted at once, as a given text.
    edit->setText(text);
}

void setMaskedText(QLineEdit* edit, const QString& text)
{
    // Emptying first makes the new text arrive like a paste into an empty field.
    edit->clear();
    edit->setText(text);
    // A field the user is in goes on at the end; any other shows the start of its value.
    if (edit->hasFocus())
        edit->end(false);
}

QString formattedFieldValue(const QLineEdit* edit)
{
    const FormatterValidator* formatter = formatterOf(edit);
    return formatter ? formatter->valueFor(edit->text()) : edit->text();
}

bool formattedFieldEdited(const QLineEdit* edit)
{
    const FormatterValidator* formatter = formatterOf(edit);
    return formatter && formatter->edited(edit->text());
}

} // namespace oravela
