/*
 * Holds the one-page send form, the wiring of the send button that both send forms share, and the
 * coroutine that picks a form and returns its answer. Contacts on record are shown read-only, and
 * a missing e-mail gets an input field instead. Each change passes through refresh, which works
 * out the note and the buttons from the contacts and from any send or print under way; result then
 * builds the answer from the same contacts. When the caller supplies a send function the form
 * performs it, otherwise the form just closes with the choice. An answer prepared in advance skips
 * the form and sends directly.
 */
#include "features/patient_documents/configure_send_dialog.h"

#include "core/api/request_failure.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/pdf/pdf_file_actions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/patient_documents/channel_send_dialog.h"
#include "features/patient_documents/widgets/send_instance_picker.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>

namespace oravela {

namespace {

// The icon is optional; an empty name leaves the line bare.
QLineEdit* readOnlyLine(const QString& text, QStringView iconName = {})
{
    auto* line = new QLineEdit(text);
    line->setReadOnly(true);
    if (!iconName.isEmpty())
        line->addAction(themedIcon(iconName, appColors().inkSoft), QLineEdit::LeadingPosition);
    return line;
}

// Labels an instance by name, with its phone when there is one: "Recepção" and "1199" give
// "Recepção (1199)". A missing name reads "Instância".
AppSelectOption instanceOption(const QJsonObject& instance)
{
    QString label = instance.value(u"name").toString(QStringLiteral("Instância"));
    const QString phone = instance.value(u"phone").toString();
    if (!phone.isEmpty())
        label += QStringLiteral(" (") + phone + u')';
    return { jsonIdAsString(instance.value(u"id")).value_or(QString()), label };
}

// The service's own words; a refusal without any reads as the flow's sentence.
QString sendFailureNotice(const QString& fallback, std::exception_ptr error)
{
    return isRequestFailure(error) ? messageFromError(error, fallback) : requestFailureNotice(fallback, error);
}

} // namespace

// Connects the send button in one of two ways and returns the action, or null when there is no
// send function. Callers must therefore test the returned pointer before asking whether a save is
// running. `settled` is called when saving ends, and only in the mode with a send function.
SaveAction* wireSendButton(AppDialog* form, QPushButton* sendButton, const ConfigureSendInputs& inputs,
    const QList<QWidget*>& locked, std::function<ConfigureSendResult()> chosen, std::function<void()> settled)
{
    // With nothing to run, the click closes the form with the choice and the caller does the
    // sending.
    if (!inputs.send) {
        QObject::connect(sendButton, &QPushButton::clicked, form,
            [form, chosen = std::move(chosen)] { form->closeWith(QVariant::fromValue(chosen())); });
        return nullptr;
    }
    auto* action = new SaveAction(form, sendButton, inputs.sendFailureText);
    action->lockWhileSaving(locked);
    // `inputs` is a reference that need not outlive this call, so the handlers here capture copies
    // of the text and the send function.
    action->setFailureWording(
        [fallback = inputs.sendFailureText](std::exception_ptr error) { return sendFailureNotice(fallback, error); });
    QObject::connect(sendButton, &QPushButton::clicked, form, [action, send = inputs.send, chosen = std::move(chosen)] {
        // Read once per click. The same snapshot goes to the send function and into the answer, so
        // later changes in the fields cannot make the two differ.
        const ConfigureSendResult result = chosen();
        action->run([send, result] { return send(result); }, QVariant::fromValue(result));
    });
    QObject::connect(action, &SaveAction::savingChanged, form, [settled = std::move(settled)](bool saving) {
        // The signal also fires when saving starts; only its end lets the form refresh its own
        // state.
        if (!saving && settled)
            settled();
    });
    return action;
}

// Offers the automatic choice first, as an invalid QVariant, then the instances whose status is
// "connected". One connected and one disconnected instance give two options; with none connected
// the automatic one remains.
QList<AppSelectOption> ConfigureSendDialog::instanceOptions(const JsonList& instances)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Automática (padrão da clínica)") } };
    for (const QJsonObject& instance : instances) {
        if (instance.value(u"status").toString() == u"connected")
            options.append(instanceOption(instance));
    }
    return options;
}

bool ConfigureSendDialog::looksLikeEmail(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^\\S+@\\S+\\.\\S+$"));
    return pattern.match(text).hasMatch();
}

ConfigureSendDialog::ConfigureSendDialog(QWidget* context, ConfigureSendInputs inputs)
    : AppFormDialog(context, QStringLiteral("Configurar envio"), Sizing { 760, 1100 })
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("configureSendDialog"));
    // Trimmed before any field is built, since emptiness of these two decides which fields exist.
    m_inputs.patientEmail = m_inputs.patientEmail.trimmed();
    m_inputs.patientPhone = m_inputs.patientPhone.trimmed();
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("configureSendNote"));
    m_note->setWordWrap(true);
    fields()->addFullWidthField(m_note);
    fields()->addFieldRow({ new AppFieldFrame(QStringLiteral("Paciente"), readOnlyLine(m_inputs.patientName)),
        new AppFieldFrame(QStringLiteral("Documento"), readOnlyLine(m_inputs.documentTitle)) });
    addEmailField();
    addWhatsAppFields();

    QList<QPushButton*> actions;
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &ConfigureSendDialog::reject);
    actions.append(cancel);
    // Printing is offered only when the caller can supply the PDF; otherwise m_print stays null
    // and refresh skips it.
    if (m_inputs.requestPdf) {
        m_print = makeOutlinedButton(QStringLiteral("Imprimir"), this);
        m_print->setIcon(themedIcon(u"print", appColors().sage700));
        connect(m_print, &QPushButton::clicked, this, [this] { print(); });
        actions.append(m_print);
    }
    m_send = makeFilledButton(m_inputs.sendLabel, this);
    m_send->setIcon(themedIcon(u"send", Qt::white));
    m_send->setObjectName(QStringLiteral("configureSendButton"));
    actions.append(m_send);
    setActions(actions);
    m_sending = wireSendButton(
        this, m_send, m_inputs, { cancel, m_print, fields() }, [this] { return result(); }, [this] { refresh(); });
    // The first refresh needs m_note and m_send to exist, so it closes the constructor. It sets
    // the opening note and button states.
    refresh();
}

// Null when the patient has no phone, because the picker is then not created.
AppSelectField* ConfigureSendDialog::instanceField() const { return m_instances ? m_instances->field() : nullptr; }

QPushButton* ConfigureSendDialog::reconnectButton() const
{
    return m_instances ? m_instances->reconnectButton() : nullptr;
}

// Either shows the address on record and returns, or creates the input, its frame and the save box
// together. The three pointers are thus all set or all null, which lets refresh test m_emailEdit
// alone.
void ConfigureSendDialog::addEmailField()
{
    if (!m_inputs.patientEmail.isEmpty()) {
        fields()->addFullWidthField(
            new AppFieldFrame(QStringLiteral("E-mail do paciente"), readOnlyLine(m_inputs.patientEmail, u"mail")));
        return;
    }
    m_emailEdit = new QLineEdit;
    m_emailEdit->setObjectName(QStringLiteral("configureSendEmail"));
    m_emailEdit->setPlaceholderText(QStringLiteral("paciente@exemplo.com.br"));
    m_emailFrame = new AppFieldFrame(QStringLiteral("Enviar para qual e-mail?"), m_emailEdit);
    m_emailFrame->setHelperText(QStringLiteral("Paciente sem e-mail na ficha"));
    fields()->addFullWidthField(m_emailFrame);
    m_saveEmail = new QCheckBox(QStringLiteral("Salvar este e-mail na ficha do paciente"));
    m_saveEmail->setChecked(true);
    fields()->addFullWidthField(m_saveEmail);
    connect(m_emailEdit, &QLineEdit::textChanged, this, &ConfigureSendDialog::refresh);
}

void ConfigureSendDialog::addWhatsAppFields()
{
    const bool hasPhone = !m_inputs.patientPhone.isEmpty();
    QLineEdit* phone = readOnlyLine(hasPhone ? m_inputs.patientPhone : QStringLiteral("Não cadastrado"), u"chat");
    phone->setObjectName(QStringLiteral("configureSendPhone"));
    auto* phoneFrame = new AppFieldFrame(QStringLiteral("WhatsApp do paciente"), phone);
    if (!hasPhone)
        phoneFrame->setErrorText(QStringLiteral("Paciente não possui WhatsApp cadastrado"));
    fields()->addFullWidthField(phoneFrame);
    // An instance to send from has no use without a phone to send to; m_instances stays null.
    if (!hasPhone)
        return;
    m_instances = new SendInstancePicker(QStringLiteral("Instância WhatsApp para envio"), this);
    m_instances->field()->setObjectName(QStringLiteral("configureSendInstance"));
    fields()->addFullWidthField(m_instances);
}

QString ConfigureSendDialog::typedEmail() const { return m_emailEdit ? m_emailEdit->text().trimmed() : QString(); }

// An address on record is taken as it is; the shape check applies to typed text only.
bool ConfigureSendDialog::emailReady() const
{
    return !m_inputs.patientEmail.isEmpty() || looksLikeEmail(typedEmail());
}

// Derives the whole visible state from the contacts and the two busy flags, so it can be called at
// any time after construction. One usable contact is enough to send: a phone with a half-typed
// address still enables the button, and the note then names WhatsApp alone.
void ConfigureSendDialog::refresh()
{
    const bool hasPhone = !m_inputs.patientPhone.isEmpty();
    const bool ready = emailReady();
    QString note;
    // The caller's own note replaces the channel sentences, but not the request for a contact when
    // there is none.
    if (m_inputs.channelsNote && (ready || hasPhone))
        note = *m_inputs.channelsNote;
    else if (ready && hasPhone)
        note = QStringLiteral("O documento será enviado por e-mail e WhatsApp automaticamente.");
    else if (ready)
        note = QStringLiteral("O documento será enviado por e-mail.");
    else if (hasPhone)
        note = QStringLiteral("O documento será enviado por WhatsApp.");
    else
        note = QStringLiteral("Digite um e-mail abaixo, ou cadastre um contato na ficha do paciente, para enviar.");
    m_note->setText(note);
    m_note->setProperty("textRole", ready || hasPhone ? QStringLiteral("muted") : QStringLiteral("danger"));
    // A changed property does not restyle a widget by itself; polishing applies the style again
    // for the new textRole.
    m_note->style()->polish(m_note);
    if (m_emailEdit) {
        const QString typed = typedEmail();
        m_emailFrame->setErrorText(
            !typed.isEmpty() && !looksLikeEmail(typed) ? QStringLiteral("Digite um e-mail válido") : QString());
        m_saveEmail->setVisible(!typed.isEmpty());
    }
    // m_sending is still null during the first refresh if no send function was given, and for the
    // life of such a form.
    const bool sending = m_sending && m_sending->isSaving();
    m_send->setEnabled((ready || hasPhone) && !sending);
    // Printing is blocked by its own loading as well as by a send, whereas loading a PDF does not
    // block sending.
    if (m_print)
        m_print->setEnabled(!m_printing && !sending);
    if (m_print)
        m_print->setText(m_printing ? QStringLiteral("Imprimindo…") : QStringLiteral("Imprimir"));
}

// Sends over each channel that has a usable contact. An address that fails the shape check is left
// out, so a phone plus "ana@" yields a WhatsApp-only result.
ConfigureSendResult ConfigureSendDialog::result() const
{
    ConfigureSendResult chosen;
    if (!m_inputs.patientEmail.isEmpty())
        chosen.email = m_inputs.patientEmail;
    else if (looksLikeEmail(typedEmail()))
        chosen.email = typedEmail();
    if (!m_inputs.patientPhone.isEmpty())
        chosen.whatsapp = m_inputs.patientPhone;
    if (m_instances)
        chosen.whatsappInstanceId = m_instances->chosenInstanceId();
    // The box exists only without an address on record, so the pointer is tested first. It starts
    // checked, hence the shape check: an unfinished address must not be marked for saving.
    chosen.saveEmail
        = m_saveEmail && m_inputs.patientEmail.isEmpty() && looksLikeEmail(typedEmail()) && m_saveEmail->isChecked();
    return chosen;
}

// Fetches the PDF, then hands it to the printing service. The busy state covers the fetch; the
// printing itself is started without being awaited and reports its own failure.
QCoro::Task<> ConfigureSendDialog::print()
{
    // A second call while the first is loading does nothing.
    if (m_printing || !m_inputs.requestPdf)
        co_return;
    QPointer<ConfigureSendDialog> self(this);
    m_printing = true;
    refresh();
    std::exception_ptr failure;
    QByteArray bytes;
    try {
        QCoro::Task<QByteArray> loading = m_inputs.requestPdf();
        auto awaitedBytes = co_await std::move(loading);
        bytes = std::move(awaitedBytes);
    } catch (...) {
        // Kept for later, because the dialog may be gone by now and must be tested before a notice
        // is shown on it.
        failure = std::current_exception();
    }
    // The dialog was closed during the fetch: no member may be touched, and the bytes are dropped.
    if (!self)
        co_return;
    if (failure)
        AppNotice::error(this, errorNotice(QStringLiteral("Não foi possível imprimir"), failure));
    else
        whileAlive(
            this, readProvider(pdfFileActionsProvider).printPdfBytes(bytes), [] {},
            [self](std::exception_ptr error) {
                if (self)
                    AppNotice::error(self, errorNotice(QStringLiteral("Não foi possível imprimir"), error));
            });
    // Reached after success and failure alike, so the button comes back in both cases.
    m_printing = false;
    refresh();
}

namespace {

// A choice given in advance: the sends run at once, without the form, and a failure is told where the form
// would have opened.
QCoro::Task<std::optional<ConfigureSendResult>> sendPrepared(
    QWidget* context, ConfigureSendInputs inputs, ConfigureSendResult chosen)
{
    // The context widget can be destroyed while the send runs; the notices below are then skipped
    // but the result is still returned.
    const QPointer<QWidget> guard(context);
    std::exception_ptr failure;
    try {
        QCoro::Task<> sending = inputs.send(chosen);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return chosen;
    // When it is not known whether the send took effect, a warning says so instead of claiming a
    // failure. Both cases return nullopt.
    if (guard && isOutcomeUnknown(failure))
        AppNotice::warning(guard, unconfirmedSaveText(failure));
    else if (guard)
        AppNotice::error(guard, sendFailureNotice(inputs.sendFailureText, failure));
    co_return std::nullopt;
}

// Maps a cancel, or an answer of another type, to nullopt. Used for prepared answers and for those
// from the form.
std::optional<ConfigureSendResult> chosenOf(const std::optional<QVariant>& answer)
{
    if (!answer || !answer->canConvert<ConfigureSendResult>())
        return std::nullopt;
    return answer->value<ConfigureSendResult>();
}

} // namespace

QCoro::Task<std::optional<ConfigureSendResult>> showConfigureSendDialog(QWidget* context, ConfigureSendInputs inputs)
{
    // Chosen before `inputs` is moved into a form, and used both to look up a prepared answer and
    // to run the dialog.
    const QString key = inputs.chooseChannel ? ChannelSendDialog::dialogKey : ConfigureSendDialog::dialogKey;
    if (inputs.send) {
        // Two levels of optional: the outer tells whether an answer was prepared, the inner is
        // empty when that answer is a cancel. A prepared cancel returns without sending.
        if (const std::optional<std::optional<QVariant>> prepared = takeModalAnswer(key)) {
            const std::optional<ConfigureSendResult> chosen = chosenOf(*prepared);
            if (!chosen)
                co_return std::nullopt;
            QCoro::Task<std::optional<ConfigureSendResult>> sending = sendPrepared(context, std::move(inputs), *chosen);
            auto sent = co_await std::move(sending);
            co_return sent;
        }
    }
    AppDialog* form = nullptr;
    if (inputs.chooseChannel)
        form = new ChannelSendDialog(context, std::move(inputs));
    else
        form = new ConfigureSendDialog(context, std::move(inputs));
    QCoro::Task<std::optional<QVariant>> dialog = runAppDialog(form, key);
    const std::optional<QVariant> answer = co_await std::move(dialog);
    // If the form had a send function, the sending was its work; without one, the caller gets the
    // choice and sends itself.
    co_return chosenOf(answer);
}

// The placeholders stay in the text for the user to see and edit; the channel form fills them when
// its result is built.
QString builtInDocumentMessage()
{
    return QStringLiteral(
        "Olá {{primeiro_nome}}! Segue o documento {{titulo_documento}} enviado por {{nome_clinica}}.");
}

// Reads documentos, config, message from the settings and trims it: a message of " Oi " gives
// "Oi". Blank text falls back to the built-in message, so the field is not emptied by settings
// without one.
QString documentSendMessage(const QJsonObject& outreachSettings)
{
    const QString message
        = readText(readMap(readMap(outreachSettings, u"documentos"), u"config"), u"message").trimmed();
    return message.isEmpty() ? builtInDocumentMessage() : message;
}

} // namespace oravela

#include "moc_configure_send_dialog.cpp"
