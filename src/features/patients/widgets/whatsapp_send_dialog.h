#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace oravela {

// The number and the message of a registration link the program knows no patient for, before the
// WhatsApp page opens on them.
class WhatsAppSendDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("registrationWhatsAppSend");

    struct Answer
    {
        QString message; // trimmed
        QString phone; // as typed, with the mask's characters
    };

    WhatsAppSendDialog(QWidget* context, const std::optional<QString>& phoneDigits, const QString& message);

    QLineEdit* phoneField() const { return m_phone; }
    QPlainTextEdit* messageField() const { return m_message; }
    QPushButton* submitButton() const { return m_submit; }

    // nullopt when cancelled or dismissed.
    static QCoro::Task<std::optional<Answer>> ask(
        QWidget* context, std::optional<QString> phoneDigits, QString message);

private:
    bool canSubmit() const;
    void submit();

    QLineEdit* m_phone = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_submit = nullptr;
};

} // namespace oravela
