#pragma once

#include "core/widgets/dialogs/app_dialog.h"

#include <optional>

class QLineEdit;
class QPushButton;

namespace oravela {

// Asks for the patient's WhatsApp number when the record has none; answers its digits.
class AskWhatsappNumberDialog : public AppDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("askWhatsappNumber");

    explicit AskWhatsappNumberDialog(QWidget* context);

    static QCoro::Task<std::optional<QString>> show(QWidget* context);

private:
    bool canSubmit() const;

    QLineEdit* m_phone = nullptr;
    QPushButton* m_continue = nullptr;
};

} // namespace oravela
