#pragma once

#include "core/json/json_read.h"
#include "core/widgets/dialogs/app_form_dialog.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace oravela {

class AppDialog;
class AppFieldFrame;
class AppSelectField;
class SaveAction;
class SendInstancePicker;
struct AppSelectOption;

// How a document goes to the patient, as the sender confirmed it. Both channels may be set.
struct ConfigureSendResult
{
    std::optional<QString> email;
    std::optional<QString> whatsapp;
    // None: the service picks the clinic's WhatsApp number.
    std::optional<QString> whatsappInstanceId;
    // Store `email` on the patient's record (typed here, the record had none).
    bool saveEmail = false;
    std::optional<QString> message;
};

struct ConfigureSendInputs
{
    QString documentTitle;
    QString patientName;
    QString patientEmail;
    QString patientPhone;
    QString sendLabel = QStringLiteral("Enviar");
    std::optional<QString> channelsNote;
    // Given: the form offers "Imprimir".
    std::function<QCoro::Task<QByteArray>()> requestPdf;
    // True: the channel picker, then one channel's form with a message; false: the single form.
    bool chooseChannel = true;
    // Given: the message offers "Inserir Variável" and fills these values.
    std::optional<QHash<QString, QString>> variableTokens;
    // Given: the send button runs it inside the form, which closes only once it succeeded; a failure is shown
    // in the form with everything typed kept, and a retry after a lost answer sends under the same keys.
    // Without it the form only returns the choices.
    std::function<QCoro::Task<>(ConfigureSendResult)> send;
    // A refused `send` reads as the service's words, else this.
    QString sendFailureText = QStringLiteral("Falha ao enviar");
};

// Wires a form's send button. With `inputs.send` the form sends inside itself: the press runs it on what
// `chosen` answers through the returned save (`locked`: the controls besides the button that wait meanwhile;
// `settled` after each run, to put the form's looks back). Without it the press closes the form with the
// choice, and null is returned.
SaveAction* wireSendButton(AppDialog* form, QPushButton* sendButton, const ConfigureSendInputs& inputs,
    const QList<QWidget*>& locked, std::function<ConfigureSendResult()> chosen, std::function<void()> settled);

// The one form that confirms where a document goes: the patient's e-mail (typed here when the record has
// none, optionally stored), the WhatsApp number and the clinic's sending number. It sends only through
// `ConfigureSendInputs::send`.
class ConfigureSendDialog : public AppFormDialog
{
    Q_OBJECT

public:
    static inline const QString dialogKey = QStringLiteral("configureSend");

    ConfigureSendDialog(QWidget* context, ConfigureSendInputs inputs);

    ConfigureSendResult result() const;
    bool emailReady() const;
    QLineEdit* emailField() const { return m_emailEdit; }
    QCheckBox* saveEmailBox() const { return m_saveEmail; }
    QLabel* channelsNote() const { return m_note; }
    AppSelectField* instanceField() const;
    QPushButton* reconnectButton() const;
    QPushButton* sendButton() const { return m_send; }

    static bool looksLikeEmail(const QString& text);
    // The automatic choice first, then each connected number.
    static QList<AppSelectOption> instanceOptions(const JsonList& instances);

private:
    QString typedEmail() const;
    void addEmailField();
    void addWhatsAppFields();
    void refresh();
    QCoro::Task<> print();

    ConfigureSendInputs m_inputs;
    JsonList m_connected;
    bool m_printing = false;
    QLabel* m_note = nullptr;
    QLineEdit* m_emailEdit = nullptr;
    AppFieldFrame* m_emailFrame = nullptr;
    QCheckBox* m_saveEmail = nullptr;
    SendInstancePicker* m_instances = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_send = nullptr;
    SaveAction* m_sending = nullptr;
};

// The message sent with a document: what the clinic wrote for its documents flow, else the program's own
// greeting (builtInDocumentMessage), placeholders still unfilled.
QString documentSendMessage(const QJsonObject& outreachSettings);
QString builtInDocumentMessage();

// Opens the picker or the single form (`chooseChannel`); nullopt when cancelled. Tests answer it in
// advance with a ConfigureSendResult: `send` then runs with it at once, and its failure is told on `context`
// (nullopt).
QCoro::Task<std::optional<ConfigureSendResult>> showConfigureSendDialog(QWidget* context, ConfigureSendInputs inputs);

} // namespace oravela

Q_DECLARE_METATYPE(oravela::ConfigureSendResult)
