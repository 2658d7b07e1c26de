/*
 * Reads a patient's linked conversations and the groups on offer, and draws the scrolled content
 * anew from the members whenever they change. load(), unlink() and the select's handler update the
 * state, the choice or the error texts and then call redraw(), which replaces the content and sets
 * the buttons. Saving goes through m_saveAction, and its running state locks the controls. show()
 * wraps all this in a coroutine that gives the caller a bool. m_changed remembers an unlink, so
 * leaving through "Cancelar" or by opening a conversation still reports it.
 */
#include "features/patient_record/widgets/patient_reminder_group_dialog.h"

#include "core/api/error_texts.h"
#include "core/api/inbox/inbox_api.h"
#include "core/api/patient_record/patient_record_api.h"
#include "core/api/request_failure.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/routing/route_location.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/data/status_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/dialogs/dialog_metrics.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/tab_chain.h"
#include "core/widgets/page/empty_state.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/loading_state.h"
#include "core/widgets/select/app_select_field.h"

#include <QColor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela {

namespace {

QLabel* reminderGroupText(const QString& text, QWidget* parent, const QString& role = {})
{
    auto* label = new QLabel(text, parent);
    // The patient's name and the service's refusals come through here too: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!role.isEmpty())
        label->setProperty("textRole", role);
    return label;
}

// Built on reminderGroupText() so that the patient's name, which is drawn as a heading, keeps the
// plain text format.
QLabel* reminderGroupHeading(const QString& text, QWidget* parent)
{
    QLabel* label = reminderGroupText(text, parent);
    QFont font = label->font();
    font.setWeight(QFont::DemiBold);
    label->setFont(font);
    return label;
}

// 403 is HTTP's Forbidden. load() words that refusal apart from other failures, which share one
// general message.
bool reminderGroupForbidden(std::exception_ptr error) { return failureStatus(error) == 403; }

} // namespace

PatientReminderGroupDialog::PatientReminderGroupDialog(QWidget* context, QString patientId, QString patientName)
    : AppDialog(dialogParentFor(context))
    , m_patientId(std::move(patientId))
    , m_patientName(std::move(patientName))
{
    const QString title = QStringLiteral("WhatsApp do paciente");
    setObjectName(QStringLiteral("patientReminderGroupDialog"));
    setWindowTitle(title);
    setFixedWidth(int(DialogMetrics::dialogWidth(context, 560)));
    setMinimumHeight(520);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(12);
    m_title = new AppDialogTitle(title, this);
    m_title->setNamedIcon(QStringLiteral("groups"), appColors().sage600);
    m_title->setCloseAction([this] { closeWith(false); });
    column->addWidget(m_title);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the word-wrapped texts reflow inside the fixed
    // dialog width.
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    column->addWidget(m_scroll, 1);
    m_cancel = makeTextButton(QStringLiteral("Cancelar"), this);
    m_save = makeFilledButton(QStringLiteral("Salvar"), this);
    m_saveAction = new SaveAction(this, m_save, QStringLiteral("Não foi possível salvar o grupo"));
    // A request failure may bring a message of its own. Any other exception gets the fallback,
    // which keeps its raw wording out of the dialog.
    m_saveAction->setFailureWording([](std::exception_ptr error) {
        const QString fallback = QStringLiteral("Não foi possível salvar o grupo. Tente novamente.");
        return isRequestFailure(error) ? messageFromError(error, fallback) : fallback;
    });
    m_saveAction->lockWhileSaving({ m_cancel });
    // An unlink is written at once and is not undone here: only the unsaved choice is dropped, and
    // the caller still hears of the unlink.
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(m_changed); });
    connect(m_save, &QPushButton::clicked, this, &PatientReminderGroupDialog::save);
    // The rows' buttons and the choice wait while the save runs.
    connect(m_saveAction, &SaveAction::savingChanged, this, &PatientReminderGroupDialog::redraw);
    column->addWidget(new DialogActions({ m_cancel, m_save }, this));
    // This comes last because load() redraws before it waits, and redraw() uses the scroll area,
    // the title, both buttons and m_saveAction. Called earlier, saving() would follow a null
    // pointer.
    load();
}

// Runs at opening, on a retry, from "Atualizar grupos" and after an unlink. It leaves
// m_actionError alone, so the warning about an unlink with an unknown outcome still shows above
// the buttons once the fresh list is drawn.
void PatientReminderGroupDialog::load()
{
    m_loading = true;
    m_loadError.reset();
    redraw();
    // The request is started inside the inner scope so that the owner guard covers its start and
    // is gone before the wait. The optional keeps the task beyond those braces, and it is then
    // moved out exactly once.
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        task.emplace(readProvider(patientRecordApiProvider).getPatientReminderGroup(m_patientId));
    }
    whileAlive(
        this, std::move(*task),
        [this](const QJsonObject& record) {
            // Cleared before redraw(), because buildContent() tests m_loading first and would
            // otherwise go on drawing the loading state.
            m_loading = false;
            // An answer without a groups array counts as a failed load and leaves m_state as it
            // was. An empty array is a valid answer and leads to the "Nenhum grupo disponível"
            // state.
            if (!record.value(u"groups").isArray()) {
                m_loadError = QStringLiteral("Não foi possível carregar os grupos. Tente novamente.");
            } else {
                m_state = readReminderGroupState(record);
                // The choice starts again from the group the service holds, so a reload drops a
                // pick that was not saved.
                m_selectedId = m_state.currentId;
            }
            redraw();
        },
        [this](std::exception_ptr error) {
            m_loading = false;
            m_loadError = reminderGroupForbidden(error)
                ? QStringLiteral("Você não tem permissão para consultar os grupos deste paciente.")
                : QStringLiteral("Não foi possível carregar os grupos. Tente novamente.");
            redraw();
        });
}

// Decides both whether "Salvar" is enabled and whether save() goes ahead. The loading and error
// checks matter because m_state may still hold an earlier answer while a reload runs or after it
// failed.
bool PatientReminderGroupDialog::canSave() const
{
    return !m_loading && !m_loadError && m_state.canUpdate && !saving()
        && reminderGroupHasChanges(m_state, m_selectedId);
}

void PatientReminderGroupDialog::redrawActions()
{
    m_cancel->setEnabled(!saving());
    // During a save the button is left to m_saveAction. When savingChanged brings a redraw with
    // saving() false, canSave() decides again.
    if (!saving())
        m_save->setEnabled(canSave());
    m_title->setShowCloseButton(!saving());
    // There is no select while the loading or error state is drawn.
    if (m_select)
        m_select->setEnabled(m_state.canUpdate && !saving());
}

void PatientReminderGroupDialog::redraw()
{
    // A group chosen from the keyboard draws the content anew: the keyboard stays on the select.
    const QString focused = focusedPartOf(m_scroll->widget());
    // The old content may hold the control whose signal led here: it goes after the event.
    if (QWidget* old = m_scroll->takeWidget())
        old->deleteLater();
    // The old select goes away with the old content, and buildContent() makes a new one only when
    // there is data to show. Without this reset, redrawActions() could reach a widget that is due
    // for deletion.
    m_select = nullptr;
    QWidget* content = buildContent();
    m_scroll->setWidget(content);
    // The rows sit on the dialog's own surface: setWidget() fills the content with the window colour.
    content->setAutoFillBackground(false);
    // The new rows are read where they stand, above "Cancelar" and "Salvar".
    keepTabStopsInPlace(m_scroll);
    redrawActions();
    // Comes after redrawActions(), which may disable the new select: a disabled widget cannot hold
    // the keyboard focus.
    refocusPart(content, focused);
}

QWidget* PatientReminderGroupDialog::buildContent()
{
    // Made without a parent, since QScrollArea::setWidget() takes ownership of it in redraw().
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    column->addWidget(reminderGroupHeading(m_patientName, content));
    // Loading wins over an error, and an error over the data, so the two sections read m_state
    // only after a load that succeeded.
    if (m_loading) {
        column->addWidget(new LoadingState(content));
    } else if (m_loadError) {
        auto* error = new ErrorState(*m_loadError, content);
        connect(error, &ErrorState::retryRequested, this, &PatientReminderGroupDialog::load);
        column->addWidget(error);
    } else {
        addLinkedSection(content);
        addGroupSection(content);
    }
    column->addStretch();
    return content;
}

void PatientReminderGroupDialog::addLinkedSection(QWidget* content)
{
    // The cast holds because buildContent() gives the content a QVBoxLayout before it calls either
    // section.
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addWidget(reminderGroupHeading(QStringLiteral("Conversas ligadas"), content));
    for (const QJsonObject& conversation : m_state.linked) {
        // The id is turned into text so that it can be compared with currentId and m_unlinkingId,
        // and each click handler keeps its own copy after the loop has moved on.
        const QString id = jsonIdAsString(conversation.value(u"id")).value_or(QString());
        // Compared with a JSON true, so a missing flag, a null or the number 1 all count as a
        // contact. The archived flag below is read the same way.
        const bool group = conversation.value(u"is_group") == QJsonValue(true);
        auto* row = new QWidget(content);
        row->setObjectName(QStringLiteral("reminderLinkedRow"));
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* icon = new QLabel(row);
        icon->setPixmap(iconPixmap(group ? u"groups" : u"account_circle", appColors().inkMuted, 20));
        line->addWidget(icon);
        auto* texts = new QVBoxLayout;
        // One line: a long group name is cut rather than pushing the row's buttons away.
        auto* label = new ElidedLabel(reminderConversationLabel(conversation), row);
        label->setObjectName(QStringLiteral("reminderLinkedLabel"));
        texts->addWidget(label);
        auto* badges = new QHBoxLayout;
        badges->addWidget(
            new StatusBadge(group ? QStringLiteral("Grupo") : QStringLiteral("Contato"), BadgeTone::neutral));
        // The badge marks the group the service holds, not the pick in the select, so an unsaved
        // choice does not move it.
        if (m_state.currentId && id == *m_state.currentId)
            badges->addWidget(new StatusBadge(QStringLiteral("Recebe os lembretes"), BadgeTone::success));
        if (conversation.value(u"archived") == QJsonValue(true))
            badges->addWidget(new StatusBadge(QStringLiteral("Arquivada"), BadgeTone::neutral));
        badges->addStretch();
        texts->addLayout(badges);
        line->addLayout(texts, 1);
        QPushButton* open = makeTextButton(QStringLiteral("Abrir"), row);
        connect(open, &QPushButton::clicked, this, [this, id] { openConversation(id); });
        line->addWidget(open);
        if (m_state.canUpdate) {
            // One unlink runs at a time. With rows A and B and A being unlinked, both buttons are
            // disabled but only A shows the busy icon.
            const bool busy = m_unlinkingId && *m_unlinkingId == id;
            QPushButton* unlinkButton = makeTextButton(QStringLiteral("Desvincular"), row);
            unlinkButton->setObjectName(QStringLiteral("reminderUnlink"));
            unlinkButton->setEnabled(!m_unlinkingId && !saving());
            if (busy)
                (new BusyButtonIcon(unlinkButton, appColors().sage600, BusyButtonIcon::Place::label))->setBusy(true);
            connect(unlinkButton, &QPushButton::clicked, this, [this, id] { unlink(id); });
            line->addWidget(unlinkButton);
        }
        column->addWidget(row);
    }
    if (m_state.linked.isEmpty())
        column->addWidget(reminderGroupText(QStringLiteral("Nenhum contato ou grupo ligado ainda. Na tela do WhatsApp, "
                                                           "abra a conversa ou o grupo e use Vincular paciente."),
            content, QStringLiteral("muted")));
    column->addWidget(new DividerLine(content));
}

void PatientReminderGroupDialog::addGroupSection(QWidget* content)
{
    auto* column = static_cast<QVBoxLayout*>(content->layout());
    column->addWidget(reminderGroupHeading(QStringLiteral("Grupo que recebe os lembretes"), content));
    column->addWidget(
        reminderGroupText(QStringLiteral("Escolha o grupo que recebe os lembretes deste paciente. O número "
                                         "da clínica precisa participar do grupo."),
            content));
    if (m_state.unavailable)
        column->addWidget(reminderGroupText(
            QStringLiteral(
                "O grupo salvo não está disponível nesta unidade ou deixou de ser válido. Escolha outro grupo "
                "ou salve Sem grupo para remover a escolha anterior."),
            content));
    // The select is still drawn below this state, with "Sem grupo" as its one option.
    if (m_state.groups.isEmpty()) {
        auto* empty = new EmptyState(QStringLiteral("Nenhum grupo disponível"),
            QStringLiteral("Adicione o número da clínica ao grupo no WhatsApp e atualize a lista."),
            PageStateIconKind::inbox, content);
        empty->setIconName(QStringLiteral("groups"));
        QPushButton* refresh = makeOutlinedButton(QStringLiteral("Atualizar grupos"));
        refresh->setIcon(themedIcon(u"refresh", appColors().sage600));
        connect(refresh, &QPushButton::clicked, this, &PatientReminderGroupDialog::load);
        empty->setAction(refresh);
        column->addWidget(empty);
    }
    if (!m_state.canUpdate)
        column->addWidget(reminderGroupText(QStringLiteral("Você pode consultar o grupo. Para alterá-lo, precisa de "
                                                           "permissão para editar pacientes e conversas."),
            content, QStringLiteral("muted")));
    m_select = new AppSelectField(QStringLiteral("Grupo do paciente"), content);
    m_select->setObjectName(QStringLiteral("patient-reminder-group"));
    // An invalid QVariant stands for no group, here and in setValue() below. The handler turns it
    // back into nullopt.
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Sem grupo") } };
    std::optional<QJsonObject> selected;
    for (const QJsonObject& group : m_state.groups) {
        const QString id = jsonIdAsString(group.value(u"id")).value_or(QString());
        options.append({ id, reminderGroupOptionLabel(group) });
        // The first match is kept if an id comes twice. When the chosen id is not in the list,
        // selected stays empty and the hint about a disconnected group is not shown.
        if (m_selectedId && id == *m_selectedId && !selected)
            selected = group;
    }
    m_select->setOptions(options);
    // Set before the signal is connected, so a change announced by the field cannot start a redraw
    // while this content is still being built.
    m_select->setValue(m_selectedId ? QVariant(*m_selectedId) : QVariant());
    connect(m_select, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_selectedId = value.isNull() || !value.isValid() ? std::nullopt : std::optional(value.toString());
        // A new choice clears the message of an earlier unlink, since redraw() would otherwise
        // show it again.
        m_actionError.reset();
        redraw();
    });
    column->addWidget(m_select);
    // Anything but a JSON true counts as disconnected, so a group without the flag gets the hint
    // too. The hint does not block saving.
    if (selected && selected->value(u"connected") != QJsonValue(true))
        column->addWidget(reminderGroupText(QStringLiteral("O WhatsApp deste grupo está desconectado. O grupo pode ser "
                                                           "salvo, mas só receberá lembretes depois da reconexão."),
            content));
    column->addWidget(reminderGroupText(
        QStringLiteral("A escolha não ativa nenhum envio. Nas mensagens automáticas, selecione Grupo do paciente. Sem "
                       "grupo disponível, o lembrete não é enviado para o WhatsApp individual."),
        content, QStringLiteral("muted")));
    if (m_actionError) {
        QLabel* error = reminderGroupText(*m_actionError, content);
        error->setObjectName(QStringLiteral("reminderGroupActionError"));
        // An outcome not known is a warning, not a refusal.
        const QColor tone = m_actionUnknown ? appColors().gold600 : appColors().danger;
        error->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
        column->addWidget(error);
    }
}

bool PatientReminderGroupDialog::saving() const { return m_saveAction->isSaving(); }

void PatientReminderGroupDialog::save()
{
    // Asks the button's own rule again, so a call during a save, or with nothing changed, starts
    // no request.
    if (!canSave())
        return;
    m_actionError.reset();
    // The work carries copies of the id and the choice and nothing of the dialog, so it does not
    // read members that may change or go away. An empty choice is passed on as nullopt, and the
    // answer is discarded because no state is taken from it.
    m_saveAction->run([patientId = m_patientId, selected = m_selectedId] {
        return discardValue(readProvider(patientRecordApiProvider).updatePatientReminderGroup(patientId, selected));
    });
}

// Writes at once, without waiting for "Salvar". The row stays in the list until the service has
// answered and the list is read again.
void PatientReminderGroupDialog::unlink(const QString& conversationId)
{
    m_unlinkingId = conversationId;
    m_actionError.reset();
    // Shows the busy row before the request starts. conversationId refers to the copy in the
    // clicked button's handler. redraw() retires that button with deleteLater(), so the reference
    // still holds for the request below.
    redraw();
    std::optional<QCoro::Task<QJsonObject>> task;
    {
        const RequestOwnerGuard owner(this);
        // The JSON null in patient_id is what detaches the conversation from the patient.
        task.emplace(
            readProvider(inboxApiProvider)
                .updateAtendimentoConversation(conversationId, QJsonObject { { "patient_id", QJsonValue::Null } }));
    }
    whileAlive(
        this, std::move(*task),
        [this](const QJsonObject&) {
            m_unlinkingId.reset();
            m_changed = true;
            load();
        },
        [this](std::exception_ptr error) {
            m_unlinkingId.reset();
            m_actionError = writeFailureText(error, QStringLiteral("Não foi possível desvincular. Tente novamente."));
            m_actionUnknown = isOutcomeUnknown(error);
            // A failure with a known outcome is taken to have changed nothing, so the list on
            // screen stands and only the message is added.
            if (!m_actionUnknown) {
                redraw();
                return;
            }
            // It may be unlinked already: the list read again shows what the service holds.
            m_changed = true;
            load();
        });
}

void PatientReminderGroupDialog::openConversation(const QString& conversationId)
{
    // The router is fetched first and the dialog closed before go(), so the dialog does not stay
    // over the page being opened. The id is encoded so that a character such as & or # cannot
    // break the query.
    AppRouter& router = readProvider(appRouterProvider);
    closeWith(m_changed);
    router.go(QStringLiteral("/whatsapp?conversation=") + encodeQueryComponent(conversationId));
}

QCoro::Task<bool> PatientReminderGroupDialog::show(QWidget* context, QString patientId, QString patientName)
{
    auto task = runAppDialog(
        new PatientReminderGroupDialog(context, std::move(patientId), std::move(patientName)), dialogKey);
    const std::optional<QVariant> closed = co_await std::move(task);
    // A dialog that closed without a value leaves closed empty, which answers false.
    co_return closed && closed->toBool();
}

} // namespace oravela

#include "moc_patient_reminder_group_dialog.cpp"
