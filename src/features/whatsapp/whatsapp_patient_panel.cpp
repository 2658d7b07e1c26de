/*
 * Shows the patient behind a WhatsApp conversation in one scrolling column: the patient's body on
 * top, the conversation's block below. The host passes data and callbacks as args and renews them
 * through setArgs, which redraws only the half that changed. The body is filled by load, which
 * sends four requests together and lets only the newest round count. Owner and team choices go
 * through writers that store them by way of the host and return to the host's value on failure.
 * Linking and unlinking run through handOver, which locks their buttons meanwhile.
 */
#include "features/whatsapp/whatsapp_patient_panel.h"

#include "core/api/latest_value_writer.h"
#include "core/api/patient/patient_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_failure.h"
#include "core/api/treatment_plan/treatment_plan_api.h"
#include "core/auth/auth_notifier.h"
#include "core/navigation/permissions.h"
#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/whatsapp/whatsapp_panel_hooks.h"
#include "features/whatsapp/widgets/whatsapp_crm_section.h"
#include "features/whatsapp/widgets/whatsapp_owner_field.h"
#include "features/whatsapp/widgets/whatsapp_patient_sections.h"
#include "features/whatsapp/widgets/whatsapp_tags_section.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

// One of the panel's requests: its answer, or none when it failed.
template <typename T> QCoro::Task<std::optional<T>> whatsAppPanelAnswer(QCoro::Task<T> request)
{
    try {
        co_return co_await std::move(request);
    } catch (...) {
        // An empty answer stands for the failure, so one failed request does not stop the others.
        // It is load that decides which missing answer matters.
        co_return std::nullopt;
    }
}

// A change the host reports as not taken, as a failure for the writer; the host has told the user already.
template <typename T> QCoro::Task<> whatsAppPanelStore(std::function<QCoro::Task<bool>(T)> store, T value)
{
    // The callback is a by-value parameter, so the coroutine's frame keeps it alive during the
    // wait even when setArgs replaces the panel's own. An empty callback counts as a change not
    // taken, since calling it would throw std::bad_function_call.
    bool taken = false;
    if (store) {
        QCoro::Task<bool> storing = store(std::move(value));
        taken = co_await std::move(storing);
    }
    if (!taken)
        throw PlainFailure(QStringLiteral("Erro ao atualizar a conversa"));
}

// Used both to create the CRM section and to update it, so the two ways cannot pass different sets
// of values.
WhatsAppCrmSection::Args whatsAppCrmArgs(const WhatsAppPatientPanelArgs& args)
{
    return { .patientId = args.patientId,
        .leadId = args.leadId,
        .contactName = args.contactName,
        .phone = args.phone,
        .onLeadCreated = args.onLeadCreated };
}

bool whatsAppPanelMayViewCrm() { return canViewModule(readProvider(authProvider).user(), QStringLiteral("crm")); }

QLabel* whatsAppCentredText(const QString& text, const QString& style)
{
    // Made without a parent; the column it is added to gives it one.
    auto* label = new MeasuredWrapLabel(text, nullptr);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(style);
    return label;
}

} // namespace

// The answers of one round of load, each empty until it arrives or when its request failed.
// Without the patient the panel shows an error; without one of the others it only lacks what that
// answer feeds.
struct WhatsAppPatientPanel::Loaded
{
    std::optional<QJsonObject> patient;
    std::optional<QJsonObject> summary;
    std::optional<JsonList> appointments;
    std::optional<QJsonObject> quotes;
};

// The order of the last steps matters: the column with its stretch and both writers must exist
// before the first redrawConversationBlock, which inserts above the stretch and reads the values
// the writers show.
WhatsAppPatientPanel::WhatsAppPatientPanel(WhatsAppPatientPanelArgs args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_loaded(std::make_unique<Loaded>())
{
    setObjectName(QStringLiteral("whatsAppPatientPanel"));
    // A QWidget subclass paints the background of its style sheet only with this attribute set.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#whatsAppPatientPanel { background: %1; }").arg(appColors().surface.name()));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(0, 0, 0, 0);
    frame->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->setContentsMargins(16, 8, 8, 8);
    auto* title = new QLabel(QStringLiteral("Dados do paciente"), this);
    title->setStyleSheet(QStringLiteral("font-size: 15px; font-weight: 600;"));
    header->addWidget(title, 1);
    m_close = new AppIconButton(AppIconKind::close, QStringLiteral("Fechar painel"), this, 20, 36);
    m_close->setObjectName(QStringLiteral("whatsAppPanelClose"));
    m_close->setEnabled(bool(m_args.onClose));
    // The callback is read from m_args at the click, so one renewed by setArgs works without a new
    // connection.
    connect(m_close, &QAbstractButton::clicked, this, [this] {
        if (m_args.onClose)
            m_args.onClose();
    });
    header->addWidget(m_close);
    frame->addLayout(header);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().border.name()));
    frame->addWidget(divider);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* content = new QWidget(scroll);
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(16, 12, 16, 16);
    m_column->setSpacing(16);
    // This stretch stays the last item of the column: it holds short content at the top, and the
    // conversation block is placed relative to it.
    m_column->addStretch();
    scroll->setWidget(content);
    frame->addWidget(scroll, 1);
    makeWriters();
    redrawConversationBlock();
    // The lead block comes or goes with the user's access to the CRM; other session changes leave the block.
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, [this] {
        if (whatsAppPanelMayViewCrm() != m_mayViewCrm)
            redrawConversationBlock();
    });
    // The task is not kept. A QCoro task starts when called and runs on without its handle, so
    // load itself has to notice that the panel is gone or that a newer load has begun.
    load();
}

// Defined here, where Loaded is complete, because unique_ptr needs the whole type to delete it.
WhatsAppPatientPanel::~WhatsAppPatientPanel() = default;

// Gives each writer its starting value and three callbacks: store a choice through the host, show
// a value in the field, and recover from a failure. They read m_args when they run, so they use
// the host's latest callbacks and values.
void WhatsAppPatientPanel::makeWriters()
{
    m_ownerWriter = std::make_unique<LatestValueWriter<std::optional<qint64>>>(
        this, m_args.assignedTo,
        [this](std::optional<qint64> owner) { return whatsAppPanelStore(m_args.onAssignedToChanged, owner); },
        [this](const std::optional<qint64>& owner) {
            // The field exists only while the host accepts owner changes, so there may be nothing
            // to update.
            if (m_ownerField)
                m_ownerField->setOwner(owner);
        },
        // Back on what the host holds now, which a poll may have changed since the choice.
        [this](std::exception_ptr) { m_ownerWriter->reset(m_args.assignedTo); });
    m_teamWriter = std::make_unique<LatestValueWriter<std::optional<QString>>>(
        this, m_args.teamId,
        [this](std::optional<QString> team) {
            // The host's callback takes a plain string, so having no team is passed on as an empty
            // one.
            const QString chosen = team.value_or(QString());
            return whatsAppPanelStore(m_args.onTeamChanged, chosen);
        },
        [this](const std::optional<QString>& team) {
            // No team becomes a null QVariant, which the select's own change handler does not take
            // for a choice.
            if (m_teamSelect)
                m_teamSelect->setValue(team ? QVariant(*team) : QVariant());
        },
        [this](std::exception_ptr) { m_teamWriter->reset(m_args.teamId); });
}

void WhatsAppPatientPanel::setArgs(WhatsAppPatientPanelArgs args)
{
    // Every comparison is made before m_args is overwritten below. Callbacks are compared only by
    // whether they are set, because two std::function objects cannot be compared with each other.
    const bool patientChanged = args.patientId != m_args.patientId;
    // The patient's part shows only the patient and which link buttons are offered: a poll that changed
    // the conversation alone leaves it, with the focus on its buttons.
    const bool bodyChanged = patientChanged || bool(args.onLinkPatient) != bool(m_args.onLinkPatient)
        || bool(args.onUnlinkPatient) != bool(m_args.onUnlinkPatient);
    // The owner field and the tags section belong to one conversation's state: rebuilt only when what they
    // show changes, so a poll does not ask for the members again or cut a tag change short.
    const bool blockChanged = args.conversationId != m_args.conversationId || args.assignedTo != m_args.assignedTo
        || args.teamId != m_args.teamId || args.tags != m_args.tags || args.teams != m_args.teams
        || args.leadId != m_args.leadId || bool(args.onLeadCreated) != bool(m_args.onLeadCreated)
        || bool(args.onAssignedToChanged) != bool(m_args.onAssignedToChanged)
        || bool(args.onTagsChanged) != bool(m_args.onTagsChanged)
        || bool(args.onTeamChanged) != bool(m_args.onTeamChanged);
    const bool conversationChanged = args.conversationId != m_args.conversationId;
    m_args = std::move(args);
    // The header is not part of either redrawn half, so its button has to be updated here.
    m_close->setEnabled(bool(m_args.onClose));
    // A change on its way stays on screen until the service answers it.
    if (conversationChanged || !m_ownerWriter->isWriting())
        m_ownerWriter->reset(m_args.assignedTo);
    // Owner and team are held back separately: with team "2" being stored and the host still on
    // "1", a poll leaves "2" shown but lets a new owner through. Both resets come before the
    // redraw, which takes its values from the writers.
    if (conversationChanged || !m_teamWriter->isWriting())
        m_teamWriter->reset(m_args.teamId);
    // The contact's name and phone are not among the compared values, so a block that stays still
    // has to hand them to its CRM section.
    if (blockChanged)
        redrawConversationBlock();
    else if (m_crmSection)
        m_crmSection->setArgs(whatsAppCrmArgs(m_args));
    // load redraws the body itself, both at its start and at its end, so a new patient needs no
    // separate redraw.
    if (patientChanged)
        load();
    else if (bodyChanged)
        redrawBody();
}

// Starts over for the current patient: drops the old answers, shows the loading list, and draws
// the result once all four requests have ended. Runs at construction, on a change of patient and
// on retry.
QCoro::Task<> WhatsAppPatientPanel::load()
{
    // If load runs twice in a row with tickets 4 and 5, the answers to 4 find m_loadTicket at 5
    // and are dropped, even when they arrive last.
    const quint64 ticket = ++m_loadTicket;
    *m_loaded = Loaded {};
    m_failed = false;
    m_loading = m_args.patientId.has_value();
    redrawBody();
    // The ticket has moved on already, so unlinking also discards answers still on their way for
    // the former patient.
    if (!m_args.patientId)
        co_return;
    // The panel can be destroyed during any of the waits. Until this pointer is tested, the code
    // after them touches only locals.
    QPointer<WhatsAppPatientPanel> self(this);
    // Copied because setArgs may replace m_args while the requests run.
    const QString id = *m_args.patientId;
    // All four leave at once; the panel waits for the slowest.
    QCoro::Task<std::optional<QJsonObject>> patient
        = whatsAppPanelAnswer(readProvider(patientApiProvider).getPatient(id));
    QCoro::Task<std::optional<QJsonObject>> summary
        = whatsAppPanelAnswer(readProvider(patientRecordApiProvider).getPatientFinancialSummary(id));
    QCoro::Task<std::optional<JsonList>> appointments
        = whatsAppPanelAnswer(readProvider(patientRecordApiProvider).getPatientAppointments(id));
    QCoro::Task<std::optional<QJsonObject>> quotes
        = whatsAppPanelAnswer(readProvider(treatmentPlanApiProvider).getPatientOpenQuotes(id));
    // Gathered in a local, so a round that was overtaken never writes into m_loaded.
    Loaded loaded;
    auto awaitedPatient = co_await std::move(patient);
    loaded.patient = std::move(awaitedPatient);
    auto awaitedSummary = co_await std::move(summary);
    loaded.summary = std::move(awaitedSummary);
    auto awaitedAppointments = co_await std::move(appointments);
    loaded.appointments = std::move(awaitedAppointments);
    auto awaitedQuotes = co_await std::move(quotes);
    loaded.quotes = std::move(awaitedQuotes);
    // Another patient was asked for meanwhile: only the newest answers count.
    if (!self || ticket != m_loadTicket)
        co_return;
    *m_loaded = std::move(loaded);
    // Only the patient decides: with the other three answers missing the body is still drawn,
    // without their sections.
    m_failed = !m_loaded->patient.has_value();
    m_loading = false;
    redrawBody();
}

// Replaces the body according to the state, tested in a fixed order: no patient, loading, failed,
// loaded. buildLinked is therefore reached only when the patient's answer is there.
void WhatsAppPatientPanel::redrawBody()
{
    if (m_body) {
        // Out of the tree at once (a search for the panel's parts never meets the old one), deleted later
        // (its button may be the sender of the click that redraws).
        m_body->hide();
        m_body->setParent(nullptr);
        m_body->deleteLater();
    }
    if (!m_args.patientId) {
        m_body = buildUnlinked();
    } else if (m_loading) {
        m_body = LoadingState::list(5, true);
    } else if (m_failed) {
        auto* error = new ErrorState(QStringLiteral("Não foi possível carregar os dados do paciente."));
        // Retrying sends all four requests again under a new ticket, not only the one that failed.
        connect(error, &ErrorState::retryRequested, this, [this] { load(); });
        m_body = error;
    } else {
        m_body = buildLinked();
    }
    // A name the built widget already has is kept; only a nameless one gets the general name.
    m_body->setObjectName(m_body->objectName().isEmpty() ? QStringLiteral("whatsAppPanelBody") : m_body->objectName());
    // Index 0 keeps the patient above the conversation block, although the constructor draws that
    // block first.
    m_column->insertWidget(0, m_body);
    m_body->show();
}

// Puts together the sections whose answers arrived. A failed request leaves its section out
// altogether, so the user does not mistake the failure for a patient without appointments or
// debts.
QWidget* WhatsAppPatientPanel::buildLinked()
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QJsonObject patient = m_loaded->patient.value_or(QJsonObject());
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    for (QWidget* alert : whatsAppPatientAlerts(patient, m_loaded->summary))
        column->addWidget(alert);
    column->addWidget(whatsAppIdentitySection(patient, clock));
    if (m_loaded->appointments)
        column->addWidget(whatsAppUpcomingSection(*m_loaded->appointments, clock));
    if (m_loaded->summary) {
        for (QWidget* section : whatsAppMoneySections(*m_loaded->summary))
            column->addWidget(section);
    }
    if (m_loaded->quotes) {
        // An answer can arrive and still give no section, in which case nothing is added.
        if (QWidget* quotes = whatsAppOpenQuotesSection(*m_loaded->quotes))
            column->addWidget(quotes);
    }
    QPushButton* record = makeOutlinedButton(QStringLiteral("Abrir prontuário"), body);
    record->setIcon(QIcon(iconPixmap(u"folder_shared", appColors().sage900, 18)));
    // The id is captured by value, so the button opens the record of the patient it was drawn for.
    // Without a readable id the click does nothing.
    const std::optional<QString> id = jsonIdAsString(patient.value(u"id"));
    connect(record, &QPushButton::clicked, this, [id] {
        if (id)
            readProvider(appRouterProvider).push(patientRecordPath(*id));
    });
    column->addWidget(record);
    column->addWidget(buildCreateTaskButton(
        QJsonObject { { "id", patient.value(u"id") }, { "full_name", patient.value(u"full_name") } }, body));
    if (QWidget* buttons = buildLinkButtons())
        column->addWidget(buttons);
    return body;
}

// Returns null when the host allows neither change, so that no empty line takes up spacing in the
// column.
QWidget* WhatsAppPatientPanel::buildLinkButtons()
{
    if (!m_args.onLinkPatient && !m_args.onUnlinkPatient)
        return nullptr;
    auto* line = new QWidget;
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch();
    const WhatsAppPanelHooks& hooks = readProvider(whatsAppPanelHooksProvider);
    // Changing the patient needs both the host's callback and the application's picker; unlinking
    // needs only the host.
    if (m_args.onLinkPatient && hooks.pickPatient) {
        QPushButton* change = makeTextButton(QStringLiteral("Trocar paciente"), line);
        // The busy flag is read just once, while drawing. handOver redraws the body when it sets
        // and when it clears the flag, and that is what locks and unlocks these buttons.
        change->setEnabled(!m_busy);
        connect(change, &QPushButton::clicked, this, [this] { pickAndLink(); });
        row->addWidget(change);
    }
    if (m_args.onUnlinkPatient) {
        QPushButton* unlinkButton = makeTextButton(QStringLiteral("Desvincular"), line);
        unlinkButton->setEnabled(!m_busy);
        connect(unlinkButton, &QPushButton::clicked, this, [this] { unlink(); });
        row->addWidget(unlinkButton);
    }
    row->addStretch();
    return line;
}

QWidget* WhatsAppPatientPanel::buildUnlinked()
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 8, 0, 0);
    column->setSpacing(10);
    auto* icon = new QLabel(body);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(iconPixmap(u"person_search", appColors().inkMuted, 48));
    column->addWidget(icon);
    column->addWidget(
        whatsAppCentredText(QStringLiteral("Esta conversa não está ligada a nenhum paciente. Um paciente pode "
                                           "ter vários contatos e grupos ligados."),
            QString()));
    column->addWidget(whatsAppCentredText(QStringLiteral("Vincule para ver consultas, pagamentos e planos aqui."),
        QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name())));
    // Each link button needs two things: a host that accepts a link, and an application that
    // supplies the picker or the form. Where one is missing the button is left out, not disabled.
    const WhatsAppPanelHooks& hooks = readProvider(whatsAppPanelHooksProvider);
    if (m_args.onLinkPatient && hooks.pickPatient) {
        QPushButton* link = makeFilledButton(QStringLiteral("Vincular paciente"), body);
        link->setIcon(QIcon(iconPixmap(u"link", Qt::white, 18)));
        link->setEnabled(!m_busy);
        (new BusyButtonIcon(link, Qt::white))->setBusy(m_busy);
        connect(link, &QPushButton::clicked, this, [this] { pickAndLink(); });
        column->addWidget(link);
    }
    if (m_args.onLinkPatient && hooks.registerPatient) {
        QPushButton* create = makeOutlinedButton(QStringLiteral("Cadastrar novo paciente"), body);
        create->setIcon(QIcon(iconPixmap(u"person_add_alt", appColors().sage900, 18)));
        create->setEnabled(!m_busy);
        connect(create, &QPushButton::clicked, this, [this] { createAndLink(); });
        column->addWidget(create);
    }
    // No patient is known here, so the task carries only the way back to the conversation.
    if (QWidget* task = buildCreateTaskButton(std::nullopt, body))
        column->addWidget(task);
    return body;
}

// A task about this conversation, leading back to it from the task board.
QWidget* WhatsAppPatientPanel::buildCreateTaskButton(const std::optional<QJsonObject>& patient, QWidget* parent)
{
    if (!readProvider(whatsAppPanelHooksProvider).createTask)
        return nullptr;
    QPushButton* task = makeOutlinedButton(QStringLiteral("Criar tarefa"), parent);
    task->setObjectName(QStringLiteral("whatsapp-panel-create-task"));
    task->setIcon(QIcon(iconPixmap(u"add_task", appColors().sage900, 18)));
    connect(task, &QPushButton::clicked, this, [this, patient] {
        // The address is taken at the click, so the task leads back to where the user is then and
        // not to where the panel was built. An empty address gives no origin.
        const QString location = readProvider(appRouterProvider).current().location();
        std::optional<QJsonObject> origin;
        if (!location.isEmpty())
            origin = QJsonObject { { "route", location }, { "label", QStringLiteral("Conversa do WhatsApp") } };
        if (const auto& create = readProvider(whatsAppPanelHooksProvider).createTask)
            create(this, patient, origin);
    });
    return task;
}

// Rebuilds the owner, team, tags and CRM parts together. Sections worth keeping are detached from
// the old block first, because deleting the block deletes its children; then the new block is
// filled and put in the column.
void WhatsAppPatientPanel::redrawConversationBlock()
{
    // The tags section of the same conversation moves to the new block; its busy state and the change it
    // waits for go with it.
    QPointer<WhatsAppTagsSection> kept;
    // Kept only for the same conversation and while the host still takes tag changes. Otherwise
    // the section stays in the old block and is deleted with it.
    if (m_tagsSection && m_args.onTagsChanged && m_args.conversationId == m_tagsSection->conversationId()) {
        kept = m_tagsSection;
        kept->setParent(nullptr);
    }
    m_tagsSection = nullptr;
    QPointer<WhatsAppCrmSection> keptCrm;
    // The conversation noted when the section was last placed tells whether it still belongs to
    // the one shown.
    if (m_crmSection && m_crmConversationId == m_args.conversationId) {
        keptCrm = m_crmSection;
        keptCrm->setParent(nullptr);
    }
    m_crmSection = nullptr;
    if (m_conversationBlock) {
        // Out of the tree at once (a search for the panel's parts never meets the old one), deleted later
        // (its button may be the sender of the click that redraws).
        m_conversationBlock->hide();
        m_conversationBlock->setParent(nullptr);
        m_conversationBlock->deleteLater();
    }
    // Cleared by hand because the old widgets live on until the event loop deletes them, and the
    // writers would go on updating them.
    m_ownerField = nullptr;
    m_teamSelect = nullptr;
    auto* block = new QWidget;
    block->setObjectName(QStringLiteral("whatsAppConversationBlock"));
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (m_args.onAssignedToChanged) {
        m_ownerField = new WhatsAppOwnerField(m_args.assignedTo, m_args.assignedName,
            [this](std::optional<qint64> owner) { m_ownerWriter->choose(owner); });
        // The writer's value takes precedence over the host's, which is still the old one while a
        // choice is being stored.
        m_ownerField->setOwner(m_ownerWriter->shown());
        column->addWidget(m_ownerField);
    }
    if (m_args.onTeamChanged && !m_args.teams.isEmpty())
        column->addWidget(buildTeamSelect());
    if (m_args.onTagsChanged && m_args.conversationId) {
        // A kept section receives the host's current tags and callback; a new one is made only
        // when there was none to keep.
        if (kept)
            kept->setTags(m_args.tags, m_args.onTagsChanged);
        else
            kept = new WhatsAppTagsSection(*m_args.conversationId, m_args.tags, m_args.onTagsChanged);
        m_tagsSection = kept;
        column->addWidget(whatsAppPanelSection(QStringLiteral("Etiquetas"), { kept }));
        // setParent hides a widget, so a kept section has to be shown again in its new place.
        kept->show();
        kept = nullptr;
    }
    // Remembered for the session handler, which redraws the block only when the answer differs
    // from this one.
    m_mayViewCrm = whatsAppPanelMayViewCrm();
    if (m_args.onLeadCreated && m_mayViewCrm) {
        auto* divider = new QFrame(block);
        divider->setFrameShape(QFrame::HLine);
        divider->setStyleSheet(QStringLiteral("color: %1;").arg(appColors().border.name()));
        column->addWidget(divider);
        if (keptCrm)
            keptCrm->setArgs(whatsAppCrmArgs(m_args));
        else
            keptCrm = new WhatsAppCrmSection(whatsAppCrmArgs(m_args));
        m_crmSection = keptCrm;
        m_crmConversationId = m_args.conversationId;
        column->addWidget(keptCrm);
        keptCrm->show();
        keptCrm = nullptr;
    }
    // Still set only when the lead part is no longer offered. The section lost its parent above,
    // so nothing else would delete it.
    if (keptCrm)
        keptCrm->deleteLater();
    m_conversationBlock = block;
    // The last item is the stretch. With body and stretch in the column count() is 2 and the block
    // goes in at 1, between them; at the first draw count() is 1 and it goes in at 0.
    m_column->insertWidget(m_column->count() - 1, block);
    block->show();
}

QWidget* WhatsAppPatientPanel::buildTeamSelect()
{
    m_teamSelect = new AppSelectField(QStringLiteral("Equipe"));
    m_teamSelect->setObjectName(QStringLiteral("whatsAppPanelTeam"));
    auto* icon = new QLabel(m_teamSelect);
    icon->setObjectName(QStringLiteral("whatsAppPanelTeamIcon"));
    icon->setPixmap(iconPixmap(u"groups", appColors().inkMuted, 20));
    m_teamSelect->setLeadingIcon(icon);
    QList<AppSelectOption> options;
    // A team without a readable id gets an empty value, which the handler below does not accept as
    // a choice.
    for (const QJsonObject& entry : m_args.teams)
        options.append({ jsonIdAsString(entry.value(u"id")).value_or(QString()), entry.value(u"name").toString() });
    m_teamSelect->setOptions(options);
    const std::optional<QString>& shown = m_teamWriter->shown();
    m_teamSelect->setValue(shown ? QVariant(*shown) : QVariant());
    // Connected after the first setValue, so filling the field does not look like a choice by the
    // user.
    connect(m_teamSelect, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        const QString chosen = value.toString();
        // A null or empty value, or the team already shown, is not a new choice and starts no
        // store.
        if (!value.isNull() && !chosen.isEmpty() && chosen != m_teamWriter->shown())
            m_teamWriter->choose(chosen);
    });
    return m_teamSelect;
}

// Runs one linking or unlinking step of the host with the body's buttons locked. The step is a
// by-value parameter, so the coroutine's frame keeps it, with the callback and patient it
// captured, until the host has finished.
QCoro::Task<> WhatsAppPatientPanel::handOver(std::function<QCoro::Task<>()> step)
{
    QPointer<WhatsAppPatientPanel> self(this);
    m_busy = true;
    redrawBody();
    try {
        QCoro::Task<> handing = step();
        co_await std::move(handing);
    } catch (...) {
        // The host reports its own failures.
    }
    // The panel may have been destroyed while the host worked, and everything below uses its
    // members.
    if (!self)
        co_return;
    // Reached after a failed step as well, since the catch falls through; otherwise the buttons
    // would stay locked.
    m_busy = false;
    redrawBody();
}

QCoro::Task<> WhatsAppPatientPanel::pickAndLink()
{
    QPointer<WhatsAppPatientPanel> self(this);
    const WhatsAppPanelHooks& hooks = readProvider(whatsAppPanelHooksProvider);
    if (!hooks.pickPatient)
        co_return;
    QCoro::Task<std::optional<QJsonObject>> picking = hooks.pickPatient(this);
    const std::optional<QJsonObject> patient = co_await std::move(picking);
    // Nothing is linked when the panel is gone, when the picker was closed without a choice, or
    // when the host withdrew its callback while the picker was open.
    if (!self || !patient || !m_args.onLinkPatient)
        co_return;
    // The callback and the patient are copied into the step, because setArgs may replace m_args
    // while it runs.
    const std::function<QCoro::Task<>()> step
        = [link = m_args.onLinkPatient, chosen = *patient] { return link(chosen); };
    co_await handOver(step);
}

QCoro::Task<> WhatsAppPatientPanel::createAndLink()
{
    QPointer<WhatsAppPatientPanel> self(this);
    const WhatsAppPanelHooks& hooks = readProvider(whatsAppPanelHooksProvider);
    if (!hooks.registerPatient)
        co_return;
    // The form starts with the contact's name and phone as they are at the click; an unknown phone
    // is passed as an empty string.
    QCoro::Task<std::optional<QString>> creating
        = hooks.registerPatient(this, m_args.contactName, m_args.phone.value_or(QString()));
    const std::optional<QString> id = co_await std::move(creating);
    if (!self || !id || !m_args.onLinkPatient)
        co_return;
    // The form returns only an id, so the host gets an object with nothing but "id", whereas
    // pickAndLink passes on the picker's whole object.
    const std::function<QCoro::Task<>()> step
        = [link = m_args.onLinkPatient, created = QJsonObject { { "id", *id } }] { return link(created); };
    co_await handOver(step);
}

QCoro::Task<> WhatsAppPatientPanel::unlink()
{
    if (!m_args.onUnlinkPatient)
        co_return;
    // Copied first, since a successful unlink may lead the host to call setArgs and replace the
    // callback while it is still running.
    const std::function<QCoro::Task<>()> step = m_args.onUnlinkPatient;
    co_await handOver(step);
}

} // namespace oravela

#include "moc_whatsapp_patient_panel.cpp"
