/*
 * Runs a two-step send form: a picker with two channel cards, then one form page whose rows depend
 * on the chosen channel. The channel string drives it all: choose sets it and switches page, title
 * and buttons, refresh derives errors and the send button from it, and result reads it to fill
 * either the e-mail or the WhatsApp part. The button itself is wired by wireSendButton, which
 * either closes with the result or runs the send while the form stays open. Meanwhile the clinic's
 * default message loads in the background and replaces the built-in text if the user has not
 * edited it.
 */
#include "features/patient_documents/channel_send_dialog.h"

#include "core/api/patient/patient_api.h"
#include "core/api/request_owner.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_length.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_variable_menu.h"
#include "features/documents/message_variables.h"
#include "features/patient_documents/widgets/send_instance_picker.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

namespace oravela {

namespace {

QLineEdit* fixedLine(const QString& text)
{
    auto* line = new QLineEdit(text);
    line->setReadOnly(true);
    return line;
}

} // namespace

ChannelSendDialog::ChannelSendDialog(QWidget* context, ConfigureSendInputs inputs)
    : AppFormDialog(context, QStringLiteral("Enviar ") + inputs.documentTitle, Sizing { 760, 1100 })
    , m_inputs(std::move(inputs))
{
    setObjectName(QStringLiteral("channelSendDialog"));
    // Trimmed once before the pages are built, so a contact of blanks counts as missing everywhere
    // and emailChanged compares like with like.
    m_inputs.patientEmail = m_inputs.patientEmail.trimmed();
    m_inputs.patientPhone = m_inputs.patientPhone.trimmed();
    m_pages = new QStackedWidget;
    // The order fixes the page numbers used by choose: 0 is the picker, 1 the form.
    m_pages->addWidget(buildPicker());
    m_pages->addWidget(buildForm());
    fields()->addFullWidthField(m_pages);

    m_back = makeTextButton(QStringLiteral("Voltar"), this);
    m_back->setIcon(themedIcon(u"arrow_back", appColors().inkSoft));
    connect(m_back, &QPushButton::clicked, this, [this] { choose(QString()); });
    QPushButton* cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    connect(cancel, &QPushButton::clicked, this, &ChannelSendDialog::reject);
    m_send = makeFilledButton(QStringLiteral("Enviar"), this);
    m_send->setIcon(themedIcon(u"send", Qt::white));
    setActions({ m_back, cancel, m_send });
    // The save puts back the label it first saw; this button's label follows the channel.
    m_sending = wireSendButton(
        this, m_send, m_inputs, { m_back, cancel, m_pages }, [this] { return result(); },
        [this] { choose(m_channel); });
    // Must come after the pages, the buttons and m_sending are set, because choose and refresh
    // touch them. The empty channel opens the picker.
    choose(QString());
    // Not awaited: the form can be used at once with the built-in message.
    loadDefaultMessage();
}

AppSelectField* ChannelSendDialog::instanceField() const { return m_instances->field(); }

QPushButton* ChannelSendDialog::reconnectButton() const { return m_instances->reconnectButton(); }

QWidget* ChannelSendDialog::buildPicker()
{
    auto* picker = new QWidget;
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    const bool hasPhone = !m_inputs.patientPhone.isEmpty();
    m_whatsAppCard = new AppChoiceCard(AppIconKind::chat, QStringLiteral("WhatsApp"),
        hasPhone ? AppMasks::formatPhone(m_inputs.patientPhone) : QStringLiteral("Paciente sem WhatsApp"), picker);
    m_emailCard = new AppChoiceCard(AppIconKind::mail, QStringLiteral("E-mail"),
        m_inputs.patientEmail.isEmpty() ? QStringLiteral("Informe o e-mail na próxima") : m_inputs.patientEmail,
        picker);
    // The card is marked unavailable, yet its click handler still covers this case and explains
    // how to go on.
    m_whatsAppCard->setUnavailable(!hasPhone);
    row->addWidget(m_whatsAppCard, 1);
    row->addWidget(m_emailCard, 1);
    connect(m_whatsAppCard, &QAbstractButton::clicked, this, [this, hasPhone] {
        if (hasPhone)
            choose(QStringLiteral("whatsapp"));
        else
            AppNotice::info(this,
                QStringLiteral("Este paciente está sem celular na ficha. Cadastre o WhatsApp dele em Editar cadastro "
                               "ou envie por e-mail."));
    });
    connect(m_emailCard, &QAbstractButton::clicked, this, [this] { choose(QStringLiteral("email")); });
    return picker;
}

// Builds both channels' rows at once and leaves it to choose to show one of them. Text typed in
// the e-mail or message field therefore survives a trip back to the picker.
QWidget* ChannelSendDialog::buildForm()
{
    auto* form = new QWidget;
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    auto* who = new QHBoxLayout;
    who->addWidget(new AppFieldFrame(QStringLiteral("Paciente"), fixedLine(m_inputs.patientName)));
    who->addWidget(new AppFieldFrame(QStringLiteral("Documento"), fixedLine(m_inputs.documentTitle)));
    column->addLayout(who);

    // The record's address is set before textChanged is connected below. This matters because
    // refresh uses m_send, which the constructor creates only after this page.
    m_email = new QLineEdit(m_inputs.patientEmail);
    m_email->setObjectName(QStringLiteral("channelSendEmail"));
    m_email->setPlaceholderText(QStringLiteral("paciente@exemplo.com.br"));
    m_emailFrame = new AppFieldFrame(QStringLiteral("Enviar para"), m_email);
    m_emailFrame->setHelperText(m_inputs.patientEmail.isEmpty()
            ? QStringLiteral("Paciente sem e-mail na ficha")
            : QStringLiteral("E-mail da ficha — pode trocar só para este envio"));
    m_saveEmail = new QCheckBox(QStringLiteral("Salvar este e-mail na ficha do paciente"));
    m_saveEmail->setChecked(true);
    m_emailRow = new QWidget;
    auto* emailColumn = new QVBoxLayout(m_emailRow);
    emailColumn->setContentsMargins(0, 0, 0, 0);
    emailColumn->addWidget(m_emailFrame);
    emailColumn->addWidget(m_saveEmail);
    column->addWidget(m_emailRow);
    connect(m_email, &QLineEdit::textChanged, this, &ChannelSendDialog::refresh);

    const bool hasPhone = !m_inputs.patientPhone.isEmpty();
    auto* phoneFrame = new AppFieldFrame(QStringLiteral("WhatsApp do paciente"),
        fixedLine(hasPhone ? m_inputs.patientPhone : QStringLiteral("Não cadastrado")));
    if (!hasPhone)
        phoneFrame->setErrorText(QStringLiteral("Paciente não possui WhatsApp cadastrado"));
    m_phoneRow = new QWidget;
    auto* phoneColumn = new QVBoxLayout(m_phoneRow);
    phoneColumn->setContentsMargins(0, 0, 0, 0);
    phoneColumn->addWidget(phoneFrame);
    m_instances = new SendInstancePicker(QStringLiteral("Enviar pelo WhatsApp da clínica"), this, m_phoneRow);
    m_instances->field()->setObjectName(QStringLiteral("channelSendInstance"));
    phoneColumn->addWidget(m_instances);
    column->addWidget(m_phoneRow);

    // Stands in until the clinic's own text arrives, and stays if that request fails.
    m_message = new QPlainTextEdit(builtInDocumentMessage());
    m_message->setObjectName(QStringLiteral("channelSendMessage"));
    keepTextAreaLength(m_message, 1000);
    keepTextAreaLines(m_message, 3, 6);
    m_message->setPlaceholderText(QStringLiteral("Olá, segue em anexo o documento…"));
    auto* messageFrame = new AppFieldFrame(QStringLiteral("Mensagem"), m_message);
    messageFrame->setHelperText(
        QStringLiteral("Vai junto com o PDF. O texto padrão fica em Configurações do prontuário, aba Envios."));
    column->addWidget(messageFrame);
    // Typing and inserting a variable mark the text as the user's; the default arriving does not.
    connect(m_message, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText leaves the document unmodified while edits set the flag, which is how this
        // tells the two apart. Once set, m_messageTouched is not cleared again.
        if (m_message->document()->isModified())
            m_messageTouched = true;
    });
    // Without variable tokens there is nothing to offer, so the insert button is left out.
    if (m_inputs.variableTokens)
        column->addWidget(
            new TextVariableButton(m_message, m_inputs.variableTokens, QStringLiteral("Inserir Variável")), 0,
            Qt::AlignLeft);
    return form;
}

// Takes "email", "whatsapp" or an empty string for the picker, and brings the whole dialog in line
// with it. It may be called again with the current channel, as the end of a save does to restore
// the button's label.
void ChannelSendDialog::choose(const QString& channel)
{
    m_channel = channel;
    const bool email = channel == u"email";
    m_pages->setCurrentIndex(channel.isEmpty() ? 0 : 1);
    dialogTitle()->setText(channel.isEmpty() ? QStringLiteral("Enviar ") + m_inputs.documentTitle
            : email                          ? QStringLiteral("Enviar por e-mail")
                                             : QStringLiteral("Enviar por WhatsApp"));
    m_emailRow->setVisible(email);
    m_phoneRow->setVisible(channel == u"whatsapp");
    m_back->setVisible(!channel.isEmpty());
    m_send->setVisible(!channel.isEmpty());
    m_send->setText(email ? QStringLiteral("Enviar por e-mail") : QStringLiteral("Enviar pelo WhatsApp"));
    // Recomputed on each switch, since the two channels have different conditions for sending.
    refresh();
    // The form is taller than the picker: the dialog takes its new height.
    if (isVisible())
        updateSizing();
    // Only an empty address needs typing first. The focus is deferred to the event loop, after the
    // page switch has been handled.
    if (email && m_inputs.patientEmail.isEmpty())
        QTimer::singleShot(0, m_email, qOverload<>(&QWidget::setFocus));
}

QString ChannelSendDialog::typedEmail() const { return m_email->text().trimmed(); }

bool ChannelSendDialog::emailChanged() const
{
    return !typedEmail().isEmpty() && typedEmail() != m_inputs.patientEmail;
}

void ChannelSendDialog::refresh()
{
    const QString typed = typedEmail();
    const bool valid = ConfigureSendDialog::looksLikeEmail(typed);
    m_emailFrame->setErrorText(!typed.isEmpty() && !valid ? QStringLiteral("Digite um e-mail válido") : QString());
    // The offer to save makes sense only for an address the record does not hold yet.
    m_saveEmail->setVisible(emailChanged());
    // m_sending is null until the constructor has wired the button, and stays null when the caller
    // gave no send function.
    const bool sending = m_sending && m_sending->isSaving();
    // E-mail needs a well-formed address and WhatsApp a phone on record. A running send keeps the
    // button off even if the user edits the address meanwhile.
    m_send->setEnabled(!sending && (m_channel == u"email" ? valid : !m_inputs.patientPhone.isEmpty()));
}

std::optional<QString> ChannelSendDialog::resolvedMessage() const
{
    const QString text = m_message->toPlainText().trimmed();
    // A cleared message is reported as no message at all, not as an empty string.
    if (text.isEmpty())
        return std::nullopt;
    // A copy, so adding the title below leaves the caller's tokens as they were. Missing tokens
    // start from an empty set.
    VariableValues values = m_inputs.variableTokens.value_or(VariableValues {});
    // The title shown in the dialog wins over a caller's value of the same key.
    values.insert(QStringLiteral("titulo_documento"), m_inputs.documentTitle);
    return fillMessageVariables(text, values);
}

// Fills one channel and leaves the other's fields at their defaults. An empty channel would take
// the WhatsApp branch, but the send button is hidden while the picker shows.
ConfigureSendResult ChannelSendDialog::result() const
{
    ConfigureSendResult chosen;
    if (m_channel == u"email") {
        chosen.email = typedEmail();
        // The box keeps its checked state while hidden, so emailChanged is tested again here;
        // otherwise an unchanged address would be reported for saving.
        chosen.saveEmail = emailChanged() && m_saveEmail->isChecked();
    } else {
        chosen.whatsapp = m_inputs.patientPhone;
        chosen.whatsappInstanceId = m_instances->chosenInstanceId();
    }
    chosen.message = resolvedMessage();
    return chosen;
}

// The clinic's configured text, unless the user already wrote their own.
QCoro::Task<> ChannelSendDialog::loadDefaultMessage()
{
    // The user may close the dialog during the request. After the co_await no member may be
    // touched before this pointer is tested.
    QPointer<ChannelSendDialog> self(this);
    // The optional lets the task outlive the block below, while the owner guard ends with it. The
    // guard is thus in force just while the request is started, not across the suspension.
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientApiProvider).getPatientOutreachSettings());
    }
    QJsonObject flows;
    try {
        auto awaitedFlows = co_await std::move(*task);
        flows = std::move(awaitedFlows);
    } catch (...) {
        // A failed load is silent on purpose of the flow: the built-in message is already in the
        // field and can be sent.
        co_return;
    }
    // The order of the tests matters, as m_messageTouched belongs to the dialog that self proves
    // alive. Text the user edited during the request is kept.
    if (self && !m_messageTouched)
        m_message->setPlainText(documentSendMessage(flows));
}

} // namespace oravela

#include "moc_channel_send_dialog.cpp"
