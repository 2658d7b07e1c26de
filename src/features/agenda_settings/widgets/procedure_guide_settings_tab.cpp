/*
 * Edits the signature guide settings kept in the "termos" flow. A stacked widget holds a spinner,
 * an error page and the form; load fills the form, and redraw picks the page from m_loaded. save
 * compares what the fields show with m_opened, the snapshot of the last load or save, and that
 * decides whether a request goes out and which keys it changes. The form must exist before load
 * runs, because load and redraw use widgets that buildForm creates. The tab can be closed while a
 * request is pending, so load and save check a QPointer after awaiting.
 */
#include "features/agenda_settings/widgets/procedure_guide_settings_tab.h"

#include "core/api/concierge/concierge_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/utils/app_masks.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/form_validation.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/forms/follow_up_attempts_editor.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/agenda_settings/models/procedure_guide.h"
#include "features/whatsapp/whatsapp_settings_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace oravela {

namespace {

const QString placeholdersHelp = QStringLiteral("Use {primeiro_nome}, {nome}, {clinica} e {link}.");

// Picks the first flow whose "flow" key is exactly the text "termos". With no match the result is
// an empty object, and load and save both go on with it as a flow that stores nothing.
QJsonObject termsFlow(const JsonList& flows)
{
    for (const QJsonObject& flow : flows) {
        if (flow.value(u"flow") == QJsonValue(QStringLiteral("termos")))
            return flow;
    }
    return {};
}

// Serves load and save alike. A failed request throws through the co_await to the caller: load
// turns it into the error page, save into a notice.
QCoro::Task<QJsonObject> fetchTermsFlow()
{
    auto task = readProvider(conciergeApiProvider).getConciergeFlows();
    const JsonList flows = co_await std::move(task);
    co_return termsFlow(flows);
}

FollowUpAttemptsEditorOptions attemptsOptions()
{
    FollowUpAttemptsEditorOptions options;
    options.keyPrefix = QStringLiteral("guide");
    options.intervalLabel = QStringLiteral("no intervalo de");
    options.countRule = FollowUpCountRule::ignoreBelowOne;
    options.positiveNumberError = QStringLiteral("Use 1 ou mais.");
    options.blankAttemptError = QStringLiteral("Escreva a mensagem desta tentativa.");
    options.labelledAttemptFields = true;
    options.attemptHelper = placeholdersHelp;
    options.planText = procedure_guide::planText;
    return options;
}

} // namespace

// The pages are added in an order that redraw, load and save rely on by number: 0 is the spinner,
// 1 the error, 2 the form. Fields created here without a parent get one when buildForm lays them
// out. The task load returns is dropped, since a QCoro task starts at the call and goes on without
// being awaited.
ProcedureGuideSettingsTab::ProcedureGuideSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_pages(new QStackedWidget(this))
    , m_error(new ErrorState(QString(), m_pages))
    , m_send(new AppSwitch)
    , m_instance(new AppSelectField(QStringLiteral("Número que envia")))
    , m_message(new QPlainTextEdit)
    , m_followUp(new AppSwitch)
    , m_attempts(new FollowUpAttemptsEditor(attemptsOptions()))
    , m_task(new AppSwitch)
    , m_save(makeFilledButton(QStringLiteral("Salvar")))
{
    setObjectName(QStringLiteral("procedureGuideTab"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pages);
    auto* loading = new QWidget(m_pages);
    (new QVBoxLayout(loading))->addWidget(new BusySpinner(28, appColors().sage600, loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_error->setObjectName(QStringLiteral("procedureGuideLoadError"));
    connect(m_error, &ErrorState::retryRequested, this, [this] { load(); });
    m_pages->addWidget(m_error);
    m_pages->addWidget(buildForm());
    m_save->setEnabled(false);
    load();
}

// Lays out the fields made by the constructor and creates m_followUpBlock and m_saveBusy, which
// are null until then. The scroll area returned becomes page 2, where save looks for invalid
// fields.
QWidget* ProcedureGuideSettingsTab::buildForm()
{
    auto* scroll = new QScrollArea(m_pages);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* form = new QWidget(scroll);
    form->setObjectName(QStringLiteral("procedureGuideForm"));
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(12);
    m_send->setObjectName(QStringLiteral("guideSendOnExecution"));
    column->addWidget(makeSwitchWithTexts(m_send, QStringLiteral("Enviar a guia para assinatura ao concluir"),
        QStringLiteral("Ao executar o atendimento, o paciente recebe o link da guia no WhatsApp. Desligado, a guia só "
                       "sai quando alguém enviar à mão.")));
    m_instance->setObjectName(QStringLiteral("guideInstance"));
    m_instance->setManage(AppSelectManage { [this] { manageWhatsApp(); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write")),
        QStringLiteral("Gerenciar WhatsApp") });
    column->addWidget(m_instance);
    m_message->setObjectName(QStringLiteral("guideMessage"));
    m_message->setTabChangesFocus(true);
    keepTextAreaLines(m_message, 2, 5);
    auto* messageFrame = new AppFieldFrame(QStringLiteral("Mensagem de envio"), m_message);
    messageFrame->setHelperText(placeholdersHelp);
    column->addWidget(messageFrame);
    column->addWidget(new DividerLine(form));
    auto* charges = new QLabel(QStringLiteral("Cobrança"), form);
    charges->setProperty("textRole", QStringLiteral("subtitle"));
    column->addWidget(charges);
    m_followUp->setObjectName(QStringLiteral("guideFollowUp"));
    column->addWidget(makeSwitchWithTexts(m_followUp, QStringLiteral("Cobrar quem não assinou"),
        QStringLiteral("Reenvia o link enquanto a guia estiver pendente. Qualquer resposta do paciente encerra a "
                       "cobrança.")));
    m_followUpBlock = new QWidget(form);
    auto* block = new QVBoxLayout(m_followUpBlock);
    block->setContentsMargins(0, 0, 0, 0);
    m_attempts->setParent(m_followUpBlock);
    block->addWidget(m_attempts);
    m_task->setObjectName(QStringLiteral("guideCreateTask"));
    block->addWidget(makeSwitchWithTexts(m_task, QStringLiteral("Criar tarefa quando não responder"),
        QStringLiteral("Esgotadas as cobranças, abre uma tarefa para a equipe procurar o paciente.")));
    column->addWidget(m_followUpBlock);
    // Hiding the block does not clear its fields, so switching charging off and on again brings
    // back the attempts typed before.
    connect(m_followUp, &AppSwitch::toggled, m_followUpBlock, &QWidget::setVisible);
    m_save->setObjectName(QStringLiteral("guideSave"));
    m_save->setIcon(themedIcon(u"save", currentAccent().onSecondary));
    m_saveBusy = new BusyButtonIcon(m_save, currentAccent().onSecondary);
    connect(m_save, &QPushButton::clicked, this, [this] { save(); });
    column->addWidget(m_save, 0, Qt::AlignRight);
    column->addStretch(1);
    scroll->setWidget(form);
    return scroll;
}

// Waits for two answers and treats their failures differently: without the flow the error page
// shows, while without the numbers the form still opens. It runs at construction and again on a
// retry, going back to the spinner first.
QCoro::Task<> ProcedureGuideSettingsTab::load()
{
    QPointer<ProcedureGuideSettingsTab> self(this);
    m_pages->setCurrentIndex(0);
    std::optional<ProcedureGuideSettings> settings;
    try {
        auto flow = fetchTermsFlow();
        const auto loaded = co_await std::move(flow);
        settings = procedure_guide::read(loaded);
    } catch (...) {
    }
    if (!self)
        co_return;
    JsonList instances;
    try {
        auto task = readProvider(whatsAppApiProvider).getWhatsAppInstances();
        auto awaitedInstances = co_await std::move(task);
        instances = std::move(awaitedInstances);
    } catch (...) {
        // Only the default number is offered then.
    }
    if (!self)
        co_return;
    offerInstances(instances);
    m_loaded = settings.has_value();
    if (!settings) {
        m_error->setMessage(QStringLiteral("Não foi possível carregar a configuração da guia."));
    } else {
        m_send->setChecked(settings->sendOnExecution);
        m_instance->setValue(settings->instanceId ? QVariant(*settings->instanceId) : QVariant());
        m_message->setPlainText(settings->message);
        m_followUp->setChecked(settings->followUp);
        // Set here as well as through toggled, because a switch already in the loaded state may
        // not signal: with charging stored as off, the block could stay in sight.
        m_followUpBlock->setVisible(settings->followUp);
        m_task->setChecked(settings->createTask);
        m_attempts->setState(settings->attempts);
        // Taken from the fields, not from the loaded record, so whatever a widget makes of a value
        // counts as the starting point. Opening the tab and saving at once compares equal and
        // sends nothing.
        m_opened = procedure_guide::config(QJsonObject(), shownSettings());
    }
    redraw();
}

// Gathers the fields, unsaved edits included. load and save both turn the result into JSON through
// the same config call, which keeps their snapshots comparable. The null value of the default
// option becomes an absent instance id.
ProcedureGuideSettings ProcedureGuideSettingsTab::shownSettings() const
{
    const QVariant instance = m_instance->value();
    return ProcedureGuideSettings { m_send->isChecked(), m_message->toPlainText(),
        instance.isNull() ? std::nullopt : std::optional(instance.toString()), m_followUp->isChecked(),
        m_task->isChecked(), m_attempts->state() };
}

// Rebuilds the whole list, with the default option first even when no number came. A label falls
// back from the trimmed name to the formatted phone and then to a fixed word: a name of two blanks
// trims to nothing, so the phone is shown.
void ProcedureGuideSettingsTab::offerInstances(const JsonList& instances)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Padrão (conectado)") } };
    for (const QJsonObject& instance : instances) {
        QString label = readText(instance, u"name").trimmed();
        if (label.isEmpty())
            label = AppMasks::formatPhone(readText(instance, u"phone").trimmed());
        options.append({ jsonIdAsString(instance.value(u"id")).value_or(QString()),
            label.isEmpty() ? QStringLiteral("Instância") : label });
    }
    m_instance->setOptions(options);
}

// The numbers are managed over this dialog; once the user closes them the select offers what they hold now.
void ProcedureGuideSettingsTab::manageWhatsApp()
{
    whileAlive(this, showWhatsAppSettingsDialog(this), [this] {
        whileAlive(
            this, readProvider(whatsAppApiProvider).getWhatsAppInstances(),
            [this](JsonList instances) {
                // Replacing the options could lose the choice, so it is read before and set again
                // after.
                const QVariant chosen = m_instance->value();
                offerInstances(instances);
                m_instance->setValue(chosen);
            },
            // The numbers offered stay as they were.
            [](std::exception_ptr) {});
    });
}

// Returns at once before a successful load or while another save runs. When nothing was edited it
// gives the success notice without sending a request.
QCoro::Task<> ProcedureGuideSettingsTab::save()
{
    if (!m_loaded || m_saving)
        co_return;
    // With charging off its fields are out of sight, and what they hold is saved as 24 of their unit.
    if (m_followUp->isChecked() && !validateAndScrollToFirstError(m_pages->widget(2)))
        co_return;
    QPointer<ProcedureGuideSettingsTab> self(this);
    m_saving = true;
    redraw();
    // Only the keys the user changed: a default the tab shows for a key never stored is not written.
    const QJsonObject edited = procedure_guide::config(QJsonObject(), shownSettings());
    // Both snapshots are held from before the first await, because the fields stay editable while
    // the save runs.
    const QJsonObject opened = m_opened;
    try {
        if (edited != opened) {
            // Read again: another screen may have changed the flow's other keys since this tab loaded.
            auto fresh = fetchTermsFlow();
            const QJsonObject flow = co_await std::move(fresh);
            QJsonObject body;
            // If only the message went from "Oi" to "Olá", only its key differs between opened and
            // edited, and the other keys keep what the fresh read brought. A flow without a config
            // counts as an empty object.
            body.insert(QStringLiteral("config"), storedWithChanges(flow.value(u"config").toObject(), opened, edited));
            auto update = readProvider(conciergeApiProvider).updateConciergeFlow(QStringLiteral("termos"), body);
            co_await std::move(update);
        }
        // The new baseline is what was sent, not what the fields show now, so text typed during
        // the request still counts as a change for the next save. After a failure m_opened is left
        // alone and the same edits go out on the next try.
        if (self)
            m_opened = edited;
        if (self)
            AppNotice::info(this, QStringLiteral("Guia de procedimento salva."));
    } catch (...) {
        if (self)
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar"), std::current_exception()));
    }
    if (!self)
        co_return;
    m_saving = false;
    redraw();
}

// Derives the page, the button and the busy mark from m_loaded and m_saving alone. It writes to no
// field, so what is typed stays.
void ProcedureGuideSettingsTab::redraw()
{
    m_pages->setCurrentIndex(m_loaded ? 2 : 1);
    m_save->setEnabled(m_loaded && !m_saving);
    m_saveBusy->setBusy(m_saving);
}

} // namespace oravela

#include "moc_procedure_guide_settings_tab.cpp"
