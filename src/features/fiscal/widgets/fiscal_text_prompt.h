#pragma once

#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace oravela {

// One text asked in a small dialog: the recipient of an invoice, the name of a new emitter.
struct FiscalTextPrompt
{
    // ModalAnswers key; the answer is the text.
    QString answerKey;
    QString title;
    QString label;
    QString helper = {};
    QString text = {};
    QString confirmLabel;
    Qt::InputMethodHints hints = Qt::ImhNone;
};

// The trimmed text on confirm (or Enter); nothing when the dialog was closed otherwise.
QCoro::Task<std::optional<QString>> askFiscalText(QWidget* context, FiscalTextPrompt prompt);

} // namespace oravela
