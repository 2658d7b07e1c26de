/*
 * Edits a concierge configuration in a modal form and hands back a new one, or nothing when it is
 * dismissed. The constructor fills the fields from the given config, with wording and variables
 * taken from a ConciergeDialogCopy so that the same form can serve another use. Most values stay
 * in their widgets until commit() validates them and chosen() collects them; the channels are
 * tracked in m_channels as the boxes change. Nothing is sent to a server here: storing the result
 * is up to the caller of showLegalConciergeDialog().
 */
#include "features/terms_settings/legal_concierge_dialog.h"

#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/contract_variable_button.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/text_insertion.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/terms_settings/widgets/concierge_charges_block.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Makes a text box of fixed height: the given number of lines plus 16 pixels for frame and
// margins. Four lines at a line spacing of 17 give 84 pixels; longer text scrolls.
QPlainTextEdit* textArea(const QString& text, const QString& hint, int lines)
{
    auto* field = new QPlainTextEdit(text);
    field->setPlaceholderText(hint);
    // Tab moves on to the next field instead of putting a tab character in the text.
    field->setTabChangesFocus(true);
    field->setFixedHeight(lines * field->fontMetrics().lineSpacing() + 16);
    trackCursorPlacement(field);
    return field;
}

QFrame* divider()
{
    auto* line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

// The wording for contract signing, built on the first call and shared afterwards. The names in
// double braces are plain text to this dialog: it inserts them and returns them without filling
// them in.
const ConciergeDialogCopy& ConciergeDialogCopy::contractSigning()
{
    static const ConciergeDialogCopy copy {
        .title = QStringLiteral("Zurodivir Jurídica"),
        .description
        = QStringLiteral("Envia o documento para assinatura automaticamente pelos canais marcados em Ajustes."),
        .messageHint
        = QStringLiteral("Ex.: {{periodo_dia}}, {{nome_paciente}}! Assine o {{titulo_documento}}: {{link_assinatura}}"),
        .messageNote = QStringLiteral(
            "O mesmo texto vale para e-mail e WhatsApp — os canais são os marcados na sub-aba Ajustes."),
        .followUpDescription
        = QStringLiteral("Cobra a assinatura automaticamente enquanto o paciente não assina nem responde."),
        .waitLabel = QStringLiteral("Se não assinar em:"),
        .waitAction = QStringLiteral("a Zurodivir IA cobra a assinatura"),
        .taskToggleLabel = QStringLiteral("Criar tarefa se não assinar"),
        .taskDescription = QStringLiteral(
            "Abre uma tarefa quando as cobranças terminam sem assinatura. A tarefa vem com o atalho para a ficha do "
            "paciente, na aba Jurídico, com o documento pendente destacado."),
        .taskTitleHint = QStringLiteral("Ex.: {{nome_paciente}} não assinou o {{titulo_documento}}"),
        .variables = {
            { QStringLiteral("Nome do Paciente"), QStringLiteral("{{nome_paciente}}") },
            { QStringLiteral("Primeiro Nome do Paciente"), QStringLiteral("{{primeiro_nome}}") },
            { QStringLiteral("Pronome de Tratamento"), QStringLiteral("{{pronome_tratamento}}") },
            { QStringLiteral("Nome do Profissional"), QStringLiteral("{{nome_profissional}}") },
            { QStringLiteral("Título do Documento"), QStringLiteral("{{titulo_documento}}") },
            { QStringLiteral("Link de Assinatura"), QStringLiteral("{{link_assinatura}}") },
            { QStringLiteral("Período do Dia"), QStringLiteral("{{periodo_dia}}") },
        },
        .showChannels = true,
    };
    return copy;
}

// The title is read for the base class before copy is moved from, as bases are initialised first.
// m_message and m_channels then read m_copy and m_config, not the emptied parameters, so the class
// must declare those two ahead of them.
LegalConciergeDialog::LegalConciergeDialog(
    QWidget* context, LegalConciergeConfig config, const JsonList& members, ConciergeDialogCopy copy)
    : AppFormDialog(context, copy.title, FormDialogSizing { .requestedWidth = 760 })
    , m_copy(std::move(copy))
    , m_config(std::move(config))
    , m_enabled(nullptr)
    , m_message(textArea(m_config.message, m_copy.messageHint, 4))
    , m_followUp(nullptr)
    , m_channels(m_config.followUpChannels)
{
    setObjectName(QStringLiteral("legalConciergeDialog"));
    auto* active = new AppSwitchRow(QStringLiteral("Ativa"), m_copy.description, nullptr);
    m_enabled = active->toggle();
    m_enabled->setObjectName(QStringLiteral("legalConciergeEnabled"));
    m_enabled->setChecked(m_config.enabled);
    fields()->addFullWidthField(active);
    m_message->setObjectName(QStringLiteral("legalConciergeMessage"));
    fields()->addFullWidthField(
        withVariables(new AppFieldFrame(QStringLiteral("Texto de envio"), m_message), m_message));
    fields()->addFullWidthField(makeWrappedLabel(m_copy.messageNote, nullptr, "caption"));
    fields()->addFullWidthField(divider());
    auto* followUp
        = new AppSwitchRow(QStringLiteral("Follow-up Inteligente com IA"), m_copy.followUpDescription, nullptr);
    m_followUp = followUp->toggle();
    m_followUp->setObjectName(QStringLiteral("legalConciergeFollowUp"));
    m_followUp->setChecked(m_config.followUpEnabled);
    fields()->addFullWidthField(followUp);

    m_followUpBlock = new QWidget;
    auto* block = new QVBoxLayout(m_followUpBlock);
    block->setContentsMargins(0, 0, 0, 0);
    block->setSpacing(12);
    // Without the choice the channels stay as they were read.
    if (m_copy.showChannels)
        block->addWidget(channelsRow());
    m_attempts = new ConciergeChargesBlock(chargesSetup(), m_followUpBlock);
    block->addWidget(m_attempts);
    block->addWidget(taskBlock(members));
    // The switch got its value before the connection below exists, so the starting visibility has
    // to be set by hand. Hiding the block does not clear it: chosen() still reads its fields, and
    // switching follow-up off keeps the texts and waiting times.
    m_followUpBlock->setVisible(m_config.followUpEnabled);
    connect(m_followUp, &AppSwitch::toggled, m_followUpBlock, &QWidget::setVisible);
    fields()->addFullWidthField(m_followUpBlock);

    auto* cancel = makeTextButton(QStringLiteral("Cancelar"));
    auto* save = makeFilledButton(QStringLiteral("Salvar"));
    save->setObjectName(QStringLiteral("legalConciergeSave"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(save, &QPushButton::clicked, this, &LegalConciergeDialog::commit);
    setActions({ cancel, save });
}

// The field, then its "Inserir Variável" button under it.
QWidget* LegalConciergeDialog::withVariables(AppFieldFrame* frame, QPlainTextEdit* field) const
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(frame);
    column->addWidget(new ContractVariableButton(field, m_copy.variables, holder), 0, Qt::AlignLeft);
    return holder;
}

// Translates the config into what the charges block takes. The two numbers go over as text because
// they are edited in text fields; chosen() turns them back into numbers.
ConciergeChargesSetup LegalConciergeDialog::chargesSetup() const
{
    ConciergeChargesSetup setup;
    setup.waitLabel = m_copy.waitLabel;
    setup.waitAction = m_copy.waitAction;
    setup.waitText = QString::number(m_config.initialWaitValue);
    setup.waitUnit = m_config.initialWaitUnit;
    setup.attempts = m_config.attempts;
    setup.maxAttempts = LegalConciergeConfig::maxAttempts;
    setup.intervalText = QString::number(m_config.intervalValue);
    setup.intervalUnit = m_config.intervalUnit;
    setup.storedMessages = m_config.followUpMessages;
    setup.variables = m_copy.variables;
    return setup;
}

// Offers the two charging channels, ticked according to m_channels. Each box gets its state before
// it is connected, so building the row does not run channelToggled().
QWidget* LegalConciergeDialog::channelsRow()
{
    auto* row = new QWidget;
    auto* column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(makeWrappedLabel(QStringLiteral("Cobrar por"), row, "subtitle"));
    auto* boxes = new QHBoxLayout;
    const std::pair<const char*, QString> channels[]
        = { { "WhatsApp", QStringLiteral("whatsapp") }, { "E-mail", QStringLiteral("email") } };
    for (const auto& [label, channel] : channels) {
        auto* box = new QCheckBox(QString::fromUtf8(label), row);
        box->setObjectName(QStringLiteral("legalChannel-") + channel);
        box->setChecked(m_channels.contains(channel));
        // The channel name is copied into the lambda because the array it comes from is gone once
        // this method returns.
        connect(box, &QCheckBox::toggled, this, [this, box, channel = channel] { channelToggled(box, channel); });
        boxes->addWidget(box);
    }
    boxes->addStretch(1);
    column->addLayout(boxes);
    return row;
}

// At least one channel always stays: clearing the last one ticks it again.
void LegalConciergeDialog::channelToggled(QCheckBox* box, const QString& channel)
{
    if (box->isChecked()) {
        // Checked first so that a channel is never listed twice.
        if (!m_channels.contains(channel))
            m_channels.append(channel);
        return;
    }
    // From WhatsApp and e-mail, clearing WhatsApp leaves e-mail. Clearing e-mail as well finds a
    // single entry, so the list stays as it is and the code below restores the tick.
    if (m_channels.size() > 1) {
        m_channels.removeAll(channel);
        return;
    }
    // Stops the tick set below from sending toggled and calling this method again from within
    // itself.
    const QSignalBlocker quiet(box);
    box->setChecked(true);
}

// Builds the switch for creating a task, with the title and assignee fields that show while it is
// on. It runs during construction, and chosen() relies on the pointers it sets.
QWidget* LegalConciergeDialog::taskBlock(const JsonList& members)
{
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    auto* task = new AppSwitchRow(m_copy.taskToggleLabel, m_copy.taskDescription, holder);
    m_createTask = task->toggle();
    m_createTask->setObjectName(QStringLiteral("legalConciergeTask"));
    m_createTask->setChecked(m_config.createTask);
    column->addWidget(task);
    m_taskFields = new QWidget(holder);
    auto* taskColumn = new QVBoxLayout(m_taskFields);
    taskColumn->setContentsMargins(0, 0, 0, 0);
    m_taskTitle = textArea(m_config.taskTitle, m_copy.taskTitleHint, 1);
    m_taskTitle->setObjectName(QStringLiteral("legalConciergeTaskTitle"));
    taskColumn->addWidget(
        withVariables(new AppFieldFrame(QStringLiteral("Título da tarefa"), m_taskTitle), m_taskTitle));
    m_assignee = new AppSelectField(QStringLiteral("Delegar para"), m_taskFields);
    m_assignee->setObjectName(QStringLiteral("legalConciergeAssignee"));
    // The options come before the value so that the stored assignee can be found among them. A
    // config without an assignee selects the null value, labelled as unassigned.
    m_assignee->setOptions(memberSelectOptions(members, unassignedTaskLabel(members)));
    m_assignee->setValue(m_config.taskAssigneeId ? QVariant(*m_config.taskAssigneeId) : QVariant());
    taskColumn->addWidget(m_assignee);
    m_taskFields->setVisible(m_config.createTask);
    connect(m_createTask, &AppSwitch::toggled, m_taskFields, &QWidget::setVisible);
    column->addWidget(m_taskFields);
    return holder;
}

// Starts from a default config rather than from m_config, so a field added to LegalConciergeConfig
// has to be filled here too, or its value is lost on each confirmation. Parts that are switched
// off are collected as well, which keeps their contents for later.
LegalConciergeConfig LegalConciergeDialog::chosen() const
{
    LegalConciergeConfig config;
    config.enabled = m_enabled->isChecked();
    config.message = m_message->toPlainText();
    config.followUpEnabled = m_followUp->isChecked();
    // Text that does not read as a whole number falls back to 24, in whichever unit is selected.
    config.initialWaitValue = followUpWholeNumber(m_attempts->waitField()->text()).value_or(24);
    config.initialWaitUnit = m_attempts->waitUnit();
    // Holds the count between 1 and the maximum, so 0 would become 1.
    config.attempts = std::clamp(m_attempts->attemptCount(), 1, LegalConciergeConfig::maxAttempts);
    config.intervalValue = followUpWholeNumber(m_attempts->intervalField()->text()).value_or(24);
    config.intervalUnit = m_attempts->intervalUnit();
    config.followUpMessages = m_attempts->messages();
    config.followUpChannels = m_channels;
    config.createTask = m_createTask->isChecked();
    config.taskTitle = m_taskTitle->toPlainText();
    const QVariant assignee = m_assignee->value();
    // A null value means that nobody was picked and is kept as an absent id, distinct from an
    // empty string.
    config.taskAssigneeId = assignee.isNull() ? std::nullopt : std::optional(assignee.toString());
    return config;
}

// A failed validation keeps the dialog open and scrolls to the first field with an error.
// Otherwise the config travels as a QVariant, which showLegalConciergeDialog() unpacks.
void LegalConciergeDialog::commit()
{
    if (!validateAndScrollToFirstError(this))
        return;
    closeWith(QVariant::fromValue(chosen()));
}

// Waits until the dialog closes. Cancelling, or an answer of another type, gives nullopt, so a
// caller can tell a dismissal from a confirmation without changes, which returns a full config.
QCoro::Task<std::optional<LegalConciergeConfig>> showLegalConciergeDialog(
    QWidget* context, LegalConciergeConfig config, JsonList members, ConciergeDialogCopy copy)
{
    auto* dialog = new LegalConciergeDialog(context, std::move(config), members, std::move(copy));
    const std::optional<QVariant> answer = co_await runAppDialog(dialog, LegalConciergeDialog::dialogKey);
    if (!answer || !answer->canConvert<LegalConciergeConfig>())
        co_return std::nullopt;
    co_return answer->value<LegalConciergeConfig>();
}

} // namespace oravela

#include "moc_legal_concierge_dialog.cpp"
