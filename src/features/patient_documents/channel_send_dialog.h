#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "features/patient_documents/configure_send_dialog.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;

namespace oravela {

class AppChoiceCard;
class AppFieldFrame;
class AppSelectField;
class SaveAction;
class SendInstancePicker;

// The send confirmation that first asks for the channel (WhatsApp or e-mail), then shows that channel's
// form with the accompanying message. It sends only through `ConfigureSendInputs::send`.
class ChannelSendDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("channelSend");

    ChannelSendDialog(QWidget* context, ConfigureSendInputs inputs);

    ConfigureSendResult result() const;
    // Empty while the picker shows.
    QString channel() const { return m_channel; }
    AppChoiceCard* whatsAppCard() const { return m_whatsAppCard; }
    AppChoiceCard* emailCard() const { return m_emailCard; }
    QLineEdit* emailField() const { return m_email; }
    QCheckBox* saveEmailBox() const { return m_saveEmail; }
    QPlainTextEdit* messageField() const { return m_message; }
    AppSelectField* instanceField() const;
    QPushButton* reconnectButton() const;
    QPushButton* sendButton() const { return m_send; }

private:
    QWidget* buildPicker();
    QWidget* buildForm();
    void choose(const QString& channel);
    void refresh();
    QString typedEmail() const;
    bool emailChanged() const;
    std::optional<QString> resolvedMessage() const;
    QCoro::Task<> loadDefaultMessage();

    ConfigureSendInputs m_inputs;
    QString m_channel;
    // The user typed in the message: a late default no longer replaces it.
    bool m_messageTouched = false;
    QStackedWidget* m_pages = nullptr;
    AppChoiceCard* m_whatsAppCard = nullptr;
    AppChoiceCard* m_emailCard = nullptr;
    QWidget* m_emailRow = nullptr;
    AppFieldFrame* m_emailFrame = nullptr;
    QLineEdit* m_email = nullptr;
    QCheckBox* m_saveEmail = nullptr;
    QWidget* m_phoneRow = nullptr;
    SendInstancePicker* m_instances = nullptr;
    QPlainTextEdit* m_message = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_send = nullptr;
    SaveAction* m_sending = nullptr;
};

} // namespace oravela
