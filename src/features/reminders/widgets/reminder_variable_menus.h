#pragma once

#include <QString>

#include <functional>

class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QWidget;

namespace oravela {

// Puts `text` at the cursor of `field` (over a selection), or at the end of a field the user never
// placed a cursor in, and leaves the cursor right after it.
void insertReminderText(QPlainTextEdit* field, const QString& text);

// "Inserir variável": the placeholders of the reminder messages; `withLink` is asked each time it opens.
QPushButton* makeReminderVariableButton(QPlainTextEdit* field, std::function<bool()> withLink, QWidget* parent);
// "Inserir emoji": twenty emojis for a follow-up message.
QToolButton* makeReminderEmojiButton(QPlainTextEdit* field, QWidget* parent);

} // namespace oravela
