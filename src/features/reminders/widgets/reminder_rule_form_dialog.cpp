/*
 * Edits an automatic reminder rule, new or stored. m_draft is the shared state: switches, selects
 * and response cards write into it as they change, while typed texts and follow-ups stay in their
 * widgets until draft() copies them. refresh() carries the draft back to the controls and settles
 * what is visible and enabled. The constructor builds the controls, refreshes, takes the m_opened
 * snapshot and then starts loading instances and members. save() checks draft() and, for a stored
 * rule, sends the entries that differ from m_opened.
 */
#include "features/reminders/widgets/reminder_rule_form_dialog.h"

#include "core/api/access_member/access_member_api.h"
#include "core/api/agenda/agenda_api.h"
#include "core/api/whatsapp/whatsapp_api.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/json/json_changes.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/badge_tone.h"
#include "core/utils/member_options.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/forms/follow_up_attempts_editor.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/layout_items.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/stay_open_menu.h"
#include "features/reminders/models/reminder_variables.h"
#include "features/reminders/widgets/reminder_advance_dialog.h"
#include "features/reminders/widgets/reminder_rule_basics.h"
#include "features/reminders/widgets/reminder_variable_menus.h"
#include "features/whatsapp/whatsapp_settings_dialog.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace oravela {

namespace {

// Tab moves to the next field instead of entering a tab character. The height stays between two
// and five text lines plus 18 px: with a line spacing of 16 that is 50 to 98.
QPlainTextEdit* ruleTextArea(const QString& text, const QString& hint, QWidget* parent)
{
    auto* edit = new QPlainTextEdit(text, parent);
    edit->setTabChangesFocus(true);
    edit->setPlaceholderText(hint);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setMinimumHeight(line * 2 + 18);
    edit->setMaximumHeight(line * 5 + 18);
    return edit;
}

// Adding the toggle to this layout makes the row its parent, which refresh() relies on when it
// hides a row through parentWidget(). The title label must be created before the note, because
// ruleSwitchNote() takes the second label it finds.
QWidget* ruleSwitchRow(AppSwitch* toggle, const QString& label, const QString& note, QWidget* parent)
{
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* text = new QVBoxLayout;
    auto* title = new QLabel(label, row);
    title->setTextFormat(Qt::PlainText);
    text->addWidget(title);
    // Without a note no second label exists, and ruleSwitchNote() would return null for such a
    // row.
    if (!note.isEmpty()) {
        auto* muted = new QLabel(note, row);
        muted->setTextFormat(Qt::PlainText);
        muted->setWordWrap(true);
        muted->setProperty("textRole", QStringLiteral("muted"));
        text->addWidget(muted);
    }
    layout->addLayout(text, 1);
    layout->addWidget(toggle, 0, Qt::AlignTop);
    return row;
}

// The muted line under a switch's title, made by ruleSwitchRow.
QLabel* ruleSwitchNote(QWidget* row) { return row->findChildren<QLabel*>().value(1); }

// Made without a parent; the layout it is added to adopts it. Plain text format keeps the wording
// from being read as markup.
QLabel* ruleMutedLine(const QString& name)
{
    auto* line = new QLabel;
    line->setObjectName(name);
    line->setTextFormat(Qt::PlainText);
    line->setWordWrap(true);
    line->setProperty("textRole", QStringLiteral("muted"));
    return line;
}

// The state is set before the toggle is returned, so handlers connected later are not called for
// the initial value.
AppSwitch* ruleSwitch(bool on, const QString& key, QWidget* parent)
{
    auto* toggle = new AppSwitch(parent);
    toggle->setObjectName(key);
    toggle->setChecked(on);
    return toggle;
}

// Takes the first non-empty text among the three keys: an empty name with a filled phone shows the
// phone, and with none of them the generic word is used.
QString instanceLabel(const QJsonObject& instance)
{
    for (const char* key : { "name", "phone", "phone_number" }) {
        const QString text = instance.value(QLatin1String(key)).toString();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("Instância");
}

// The link state is passed as a function and not as a bool, so that the variable menus of the
// attempts can ask for its present value after the switch has changed.
FollowUpAttemptsEditorOptions followUpOptions(std::function<bool()> withLink)
{
    FollowUpAttemptsEditorOptions options;
    options.decorateAttempt = [withLink](QPlainTextEdit* field, QVBoxLayout* body) {
        auto* menus = new QHBoxLayout;
        menus->addWidget(makeReminderEmojiButton(field, nullptr));
        menus->addWidget(makeReminderVariableButton(field, withLink, nullptr));
        menus->addStretch(1);
        body->addLayout(menus);
    };
    options.keyPrefix = QStringLiteral("reminder-followup");
    options.waitSuffix = QStringLiteral("a IA entra em contato");
    options.waitNote = QStringLiteral("Tempo de espera até a 1ª cobrança, contado do envio da mensagem.");
    options.attemptsTitle = QStringLiteral("Tentativas Automáticas");
    options.attemptsIcon = QStringLiteral("timer");
    options.messagesIcon = QStringLiteral("chat");
    options.pluralCountWord = QStringLiteral("vezes, no intervalo de");
    options.dividers = true;
    options.planText = reminderChargePlanText;
    return options;
}

} // namespace

// The base class is built first and reads rule before m_rule moves from it. The other members are
// built in their order of declaration, so m_rule and m_draft must be declared ahead of the widgets
// that read them here. A new rule starts from a draft made of an empty object.
ReminderRuleFormDialog::ReminderRuleFormDialog(QWidget* context, std::optional<QJsonObject> rule)
    : AppFormDialog(context, rule ? QStringLiteral("Editar Mensagem") : QStringLiteral("Nova Mensagem Automática"),
        Sizing { .baseWidth = 640, .cap = 1100 })
    , m_rule(std::move(rule))
    , m_draft(ReminderRuleDraft::fromRule(m_rule.value_or(QJsonObject())))
    , m_name(new QPlainTextEdit(m_draft.name))
    , m_trigger(new QLineEdit(m_draft.triggerValue))
    , m_unit(new AppSelectField(QStringLiteral("Unidade")))
    , m_time(new AppTimeField(QStringLiteral("Horário")))
    , m_instance(new AppSelectField(QStringLiteral("Instância WhatsApp")))
    , m_recipient(new AppSelectField(QStringLiteral("Enviar para")))
    , m_link(ruleSwitch(m_draft.includeConfirmationLink, QStringLiteral("reminder-confirmation-link"), nullptr))
    , m_message(ruleTextArea(m_draft.message, QStringLiteral("Digite a mensagem..."), nullptr))
    , m_changesStatus(ruleSwitch(m_draft.changesStatus, QStringLiteral("reminder-changes-status"), nullptr))
    , m_onePerDay(ruleSwitch(m_draft.onePerDay, QStringLiteral("reminder-one-per-day"), nullptr))
    , m_smart(ruleSwitch(m_draft.requiresResponse, QStringLiteral("reminder-smart-response"), nullptr))
    , m_smartNote(new QLabel)
    , m_followUps(new FollowUpAttemptsEditor(followUpOptions([this] { return m_draft.includeConfirmationLink; })))
    , m_responseCards(new QWidget)
    , m_cancel(makeTextButton(QStringLiteral("Cancelar")))
    , m_submit(makeFilledButton(m_rule ? QStringLiteral("Salvar") : QStringLiteral("Criar")))
    , m_saveAction(new SaveAction(this, m_submit, QStringLiteral("Não foi possível salvar a regra")))
{
    setObjectName(QStringLiteral("reminderRuleForm"));
    dialogTitle()->setNamedIcon(QStringLiteral("chat"), currentAccent().primary);
    m_submit->setObjectName(QStringLiteral("reminderRuleSave"));
    buildBasics();
    buildResponse();
    // Set before the connection below, so filling the editor does not trigger the notice check;
    // refresh() runs that check once everything exists.
    m_followUps->setState(m_draft.followUps);
    connect(m_followUps, &FollowUpAttemptsEditor::changed, this, &ReminderRuleFormDialog::updateConsultaNotice);
    connect(m_cancel, &QPushButton::clicked, this, [this] { closeWith(false); });
    connect(m_submit, &QPushButton::clicked, this, &ReminderRuleFormDialog::save);
    // What is typed or switched while the rule travels would be closed away unsent.
    m_saveAction->lockWhileSaving({ m_cancel, m_smart, m_link, m_recipient, m_changesStatus, m_mergeDay, m_instance,
        m_name, m_trigger, m_unit, m_time, m_advance, m_professionals, m_messageVariables, m_message, m_onePerDay,
        m_followUps, m_responseCards });
    m_saveAction->setFailureWording(
        [](std::exception_ptr) { return QStringLiteral("Não foi possível salvar a regra. Tente novamente."); });
    setActions({ m_cancel, m_submit });
    // The lock lifts every control at the end of a save; the rule's own states come back over it.
    connect(m_saveAction, &SaveAction::savingChanged, this, &ReminderRuleFormDialog::refresh);
    // Comes before the snapshot because it may correct the draft, switching off the reply request
    // where that is not supported.
    refresh();
    // Taken before loadOptions(), whose answer can clear an instance id that is no longer listed.
    // The snapshot must hold the rule as opened, not as adjusted by the lists.
    m_opened = openedBody();
    loadOptions();
}

// The controls get their starting values before their change signals are connected. A handler
// firing halfway would call refresh(), which uses widgets that are created later here and in
// buildResponse().
void ReminderRuleFormDialog::buildBasics()
{
    m_name->setObjectName(QStringLiteral("reminder-name"));
    m_name->setPlaceholderText(QStringLiteral("Ex: Lembrete 1 dia antes"));
    m_name->setTabChangesFocus(true);
    keepTextAreaLines(m_name, 1, 5);
    m_trigger->setObjectName(QStringLiteral("reminder-trigger-value"));
    // This is a hint for on-screen keyboards and not a validator, so other characters can still be
    // typed. draft() passes the text on as it stands.
    m_trigger->setInputMethodHints(Qt::ImhDigitsOnly);
    m_unit->setObjectName(QStringLiteral("reminder-trigger-unit"));
    m_unit->setOptions({ { QStringLiteral("days"), QStringLiteral("dias antes") },
        { QStringLiteral("hours"), QStringLiteral("horas antes") },
        { QStringLiteral("minutes"), QStringLiteral("minutos antes") },
        { QStringLiteral("seconds"), QStringLiteral("segundos antes") } });
    m_unit->setValue(m_draft.triggerUnit);
    m_time->edit()->setObjectName(QStringLiteral("reminder-send-time"));
    m_time->setText(m_draft.sendAtTime);
    m_time->setHint(QStringLiteral("08:00"));
    // Connected after setText() for the same reason: at this point m_advance and the notes do not
    // exist yet. Typing a time changes the helper text under the field, which refresh() rewrites.
    connect(m_time->edit(), &QLineEdit::textChanged, this, &ReminderRuleFormDialog::refresh);
    m_instance->setObjectName(QStringLiteral("reminder-instance"));
    m_instance->setPlaceholder(QStringLiteral("Selecione uma instância"));
    // The permission is read once, while the form is built.
    m_instance->setManage(AppSelectManage { [this] { manageWhatsApp(); },
        hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("whatsapp.write")),
        QStringLiteral("Gerenciar WhatsApp") });
    // The title and the advance are bare editors and get a frame for their label. The other three
    // fields were constructed with labels and go in directly. ReminderRuleBasics becomes the
    // parent of all five.
    fields()->addFullWidthField(new ReminderRuleBasics({ .title = new AppFieldFrame(QStringLiteral("Título"), m_name),
        .advance = new AppFieldFrame(QStringLiteral("Antecedência"), m_trigger),
        .unit = m_unit,
        .time = m_time,
        .instance = m_instance }));
    m_advance = makeTextButton(QStringLiteral("Ajustes de antecedência"));
    m_advance->setObjectName(QStringLiteral("reminder-advance-settings"));
    m_advance->setIcon(themedIcon(u"event_repeat", currentAccent().primary));
    connect(m_advance, &QPushButton::clicked, this, &ReminderRuleFormDialog::openAdvance);
    // refresh() shows and hides this button through its parentWidget(), so it needs a holder of
    // its own. Placed straight into a shared parent, it would take the neighbouring fields with
    // it.
    fields()->addFullWidthField(atLineStart(m_advance));
    buildProfessionals();
    m_recipient->setObjectName(QStringLiteral("reminder-recipient-mode"));
    m_recipient->setOptions({ { QStringLiteral("individual"), QStringLiteral("WhatsApp do paciente") },
        { QStringLiteral("patient_group"), QStringLiteral("Grupo do paciente") },
        { QStringLiteral("patient_group_or_individual"),
            QStringLiteral("Grupo do paciente quando houver, senão o WhatsApp dele") } });
    m_recipient->setValue(m_draft.recipientMode);
    fields()->addFullWidthField(m_recipient);
    m_groupNote = ruleMutedLine(QStringLiteral("reminderGroupNote"));
    fields()->addFullWidthField(m_groupNote);
    fields()->addFullWidthField(ruleSwitchRow(m_link, QStringLiteral("Link para confirmar ou cancelar"),
        QStringLiteral("Inclui um link para cada agendamento. Se não usar a variável na mensagem, o link é "
                       "acrescentado ao final."),
        nullptr));
    m_message->setObjectName(QStringLiteral("reminder-message"));
    // The menu asks for the link state through the function, so it follows the switch after this
    // point.
    m_messageVariables = makeReminderVariableButton(
        m_message, [this] { return m_draft.includeConfirmationLink; }, nullptr);
    // The variable menu stands beside the field's label.
    auto* messageHead = new QWidget;
    auto* messageHeadRow = new QHBoxLayout(messageHead);
    messageHeadRow->setContentsMargins(0, 0, 0, 0);
    auto* messageLabel = new QLabel(QStringLiteral("Mensagem"), messageHead);
    messageLabel->setObjectName(QStringLiteral("reminderMessageLabel"));
    // The buddy ties this separate label to the text area, whose own frame below is given an empty
    // label to avoid showing the word twice.
    messageLabel->setBuddy(m_message);
    messageHeadRow->addWidget(messageLabel);
    messageHeadRow->addWidget(m_messageVariables);
    messageHeadRow->addStretch(1);
    fields()->addFullWidthField(messageHead);
    // Names the text area for assistive technology, as its visible label stands outside its frame.
    m_message->setAccessibleName(QStringLiteral("Mensagem"));
    fields()->addFullWidthField(new AppFieldFrame(QString(), m_message));
    // A tinted box: the information mark before the text.
    m_consultaBox = new QFrame;
    m_consultaBox->setObjectName(QStringLiteral("reminderConsultaBox"));
    m_consultaBox->setProperty("appCard", true);
    auto* consultaRow = new QHBoxLayout(m_consultaBox);
    consultaRow->setContentsMargins(12, 10, 12, 10);
    auto* info = new QLabel(m_consultaBox);
    info->setObjectName(QStringLiteral("reminderConsultaMark"));
    info->setPixmap(iconPixmap(u"info_outline", currentAccent().primary, 18));
    consultaRow->addWidget(info, 0, Qt::AlignTop);
    m_consultaNotice = makeWrappedLabel(
        QStringLiteral("Esta mensagem não fala em consulta, mas as cobranças ainda falam. Elas têm texto próprio, em "
                       "\"Cobrar quem não responder\" aqui embaixo. A variável Serviço escreve o nome do "
                       "procedimento de cada agendamento."),
        m_consultaBox, "muted");
    m_consultaNotice->setObjectName(QStringLiteral("reminderConsultaNotice"));
    consultaRow->addWidget(m_consultaNotice, 1);
    fields()->addFullWidthField(m_consultaBox);
    auto* priority = ruleMutedLine(QStringLiteral("reminderPriorityNote"));
    priority->setText(QStringLiteral("A mensagem própria da atividade tem prioridade. Atividade com confirmação "
                                     "Desativada não recebe; em Geral da Agenda, usa esta mensagem."));
    fields()->addFullWidthField(priority);
    // Typing in the message runs the notice check alone, since no other control depends on the
    // message text.
    connect(m_message, &QPlainTextEdit::textChanged, this, &ReminderRuleFormDialog::updateConsultaNotice);
    // A null value leaves the unit as it was. Leaving days clears the four advance flags for good:
    // going from days to hours and back to days finds them all off.
    connect(m_unit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (value.isNull())
            return;
        m_draft.triggerUnit = value.toString();
        // Anticipation only applies to day-based rules.
        if (m_draft.triggerUnit != u"days")
            m_draft.skipWeekend = m_draft.weekendAlsoEve = m_draft.nationalHolidays = m_draft.clinicHolidays = false;
        refresh();
    });
    // A null value keeps the stored mode, and the refresh still brings the dependent controls in
    // line with it.
    connect(m_recipient, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        if (!value.isNull())
            m_draft.recipientMode = value.toString();
        refresh();
    });
    // Null is the value of the "Padrão (conectada)" entry and is stored as no instance. No refresh
    // follows, because no other control depends on the choice.
    connect(m_instance, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_draft.whatsappInstanceId = value.isNull() ? std::nullopt : std::optional(value.toString());
    });
    // Turning the link on also turns on the status change, and refresh() then shows that switch on
    // and locked. Turning the link off unlocks it but leaves it on.
    connect(m_link, &AppSwitch::toggled, this, [this](bool on) {
        m_draft.includeConfirmationLink = on;
        if (on)
            m_draft.changesStatus = true;
        refresh();
    });
}

void ReminderRuleFormDialog::buildProfessionals()
{
    m_professionalsRow = new QWidget;
    m_professionalsRow->setObjectName(QStringLiteral("reminder-professionals"));
    auto* row = new QHBoxLayout(m_professionalsRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(makeWrappedLabel(QStringLiteral("Enviar para a agenda de"), m_professionalsRow));
    m_professionals = makeOutlinedButton(QStringLiteral("Todos"), m_professionalsRow);
    m_professionals->setObjectName(QStringLiteral("reminder-professionals-button"));
    m_professionals->setIcon(themedIcon(u"people", currentAccent().primary));
    row->addWidget(m_professionals, 1);
    // Several agendas are ticked in one visit: the menu stays open and its ticks follow the selection.
    auto* menu = new StayOpenMenu(m_professionals);
    connect(m_professionals, &QPushButton::clicked, menu,
        [this, menu] { menu->popup(m_professionals->mapToGlobal(QPoint(0, m_professionals->height()))); });
    // The entries are made at each opening, because m_members is still empty when the form is
    // built and may be replaced by a later load.
    connect(menu, &QMenu::aboutToShow, this, [this, menu] {
        menu->clear();
        // The entries are disabled during a save as well, so the selection cannot be changed from
        // the menu while the rule is being written.
        const bool enabled = !m_saveAction->isSaving();
        // Choosing everyone empties the list. The ticks are set again by hand because the menu
        // stays open and is not rebuilt after a click.
        auto* all = menu->addAction(QStringLiteral("Todos"), this, [this, menu] {
            m_draft.professionalIds.clear();
            redrawProfessionals();
            tickProfessionals(menu);
        });
        all->setCheckable(true);
        all->setEnabled(enabled);
        menu->addSeparator();
        for (const ReminderProfessional& professional : reminderProfessionals(m_members)) {
            auto* entry = menu->addAction(
                plainButtonText(professional.label), this, [this, menu, id = professional.id](bool on) {
                    if (on && !m_draft.professionalIds.contains(id))
                        m_draft.professionalIds.append(id);
                    if (!on)
                        m_draft.professionalIds.removeAll(id);
                    redrawProfessionals();
                    tickProfessionals(menu);
                });
            entry->setCheckable(true);
            entry->setData(professional.id);
            entry->setEnabled(enabled);
        }
        tickProfessionals(menu);
    });
    fields()->addFullWidthField(m_professionalsRow);
    redrawProfessionals();
}

void ReminderRuleFormDialog::tickProfessionals(QMenu* menu) const
{
    for (QAction* action : menu->actions()) {
        if (!action->isCheckable())
            continue;
        const QVariant id = action->data();
        action->setChecked(
            id.isValid() ? m_draft.professionalIds.contains(id.toLongLong()) : m_draft.professionalIds.isEmpty());
    }
}

// The row is hidden while there is nobody to choose from, as before the members arrive. The button
// text is cut at 360 px and the tooltip holds the full label.
void ReminderRuleFormDialog::redrawProfessionals()
{
    const QList<ReminderProfessional> professionals = reminderProfessionals(m_members);
    m_professionalsRow->setVisible(!professionals.isEmpty());
    const QString label = reminderProfessionalsLabel(professionals, m_draft.professionalIds);
    m_professionals->setText(plainButtonText(m_professionals->fontMetrics().elidedText(label, Qt::ElideRight, 360)));
    m_professionals->setToolTip(label);
}

// Builds the follow-up card, the switches on what a reply does and the three response cards. Texts
// that depend on the link or the recipient are left for refreshTexts(), so the wording given here
// for those notes is temporary.
void ReminderRuleFormDialog::buildResponse()
{
    m_smartNote->setWordWrap(true);
    m_smartNote->setProperty("textRole", QStringLiteral("muted"));
    auto* card = new QFrame;
    card->setProperty("appCard", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    auto* head = new QHBoxLayout;
    auto* robot = new QLabel;
    robot->setObjectName(QStringLiteral("reminderSmartMark"));
    robot->setPixmap(iconPixmap(u"smart_toy", currentAccent().primary, 20));
    head->addWidget(robot, 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    auto* title = new QLabel(QStringLiteral("Cobrar quem não responder"));
    title->setProperty("textRole", QStringLiteral("subtitle"));
    QFont semiBold = title->font();
    semiBold.setWeight(QFont::DemiBold);
    title->setFont(semiBold);
    titleRow->addWidget(title);
    auto* sparkle = new QLabel;
    sparkle->setObjectName(QStringLiteral("reminderSmartSparkle"));
    sparkle->setPixmap(iconPixmap(u"auto_awesome", currentAccent().primary, 14));
    titleRow->addWidget(sparkle);
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    titles->addWidget(m_smartNote);
    head->addLayout(titles, 1);
    head->addWidget(m_smart, 0, Qt::AlignTop);
    column->addLayout(head);
    column->addWidget(m_followUps);
    fields()->addFullWidthField(card);
    // The follow-up editor and the merge row depend on this switch, so the whole form is
    // refreshed.
    connect(m_smart, &AppSwitch::toggled, this, [this](bool on) {
        m_draft.requiresResponse = on;
        refresh();
    });
    // The section's header: the conversation mark in the primary colour before the title.
    auto* header = new QWidget;
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(0, 0, 0, 0);
    auto* mark = new QLabel(header);
    mark->setObjectName(QStringLiteral("reminderResponseMark"));
    mark->setPixmap(iconPixmap(u"forum", currentAccent().primary, 18));
    headerRow->addWidget(mark);
    m_responseTitle = new QLabel(header);
    m_responseTitle->setTextFormat(Qt::PlainText);
    m_responseTitle->setObjectName(QStringLiteral("reminderResponseTitle"));
    m_responseTitle->setProperty("textRole", QStringLiteral("subtitle"));
    m_responseTitle->setFont(semiBold);
    headerRow->addWidget(m_responseTitle, 1);
    fields()->addFullWidthField(header);
    m_responseNote = ruleMutedLine(QStringLiteral("reminderResponseNote"));
    fields()->addFullWidthField(m_responseNote);
    QWidget* changes = ruleSwitchRow(m_changesStatus, QStringLiteral("Alterar status automaticamente na agenda"),
        QStringLiteral("Sim deixa confirmado. Não cancela e libera o horário."), nullptr);
    // Kept because refreshTexts() rewrites this note according to the link switch.
    m_changesNote = ruleSwitchNote(changes);
    fields()->addFullWidthField(changes);
    QWidget* onePerDay = ruleSwitchRow(m_onePerDay, QStringLiteral("Uma confirmação por dia, não por agendamento"),
        QStringLiteral("Paciente com vários horários no mesmo dia recebe uma mensagem só."), nullptr);
    m_onePerDayNote = ruleSwitchNote(onePerDay);
    fields()->addFullWidthField(onePerDay);
    m_mergeDay = ruleSwitch(m_draft.mergeDayMessages, QStringLiteral("reminder-merge-day-messages"), nullptr);
    // The row is kept as well as the switch, because the title and note must hide together with
    // it.
    m_mergeRow = ruleSwitchRow(m_mergeDay, QStringLiteral("Juntar as mensagens das atividades do dia (IA)"),
        QStringLiteral("Se as atividades do dia têm mensagens diferentes, a IA escreve uma só com o que cada uma tem "
                       "de importante. Com todas iguais, vai a mensagem do primeiro horário."),
        nullptr);
    fields()->addFullWidthField(m_mergeRow);
    // Stored without a refresh, as no other control depends on it.
    connect(m_changesStatus, &AppSwitch::toggled, this, [this](bool on) { m_draft.changesStatus = on; });
    // The merge row is offered only while this is on, hence the refresh.
    connect(m_onePerDay, &AppSwitch::toggled, this, [this](bool on) {
        m_draft.onePerDay = on;
        refresh();
    });
    connect(m_mergeDay, &AppSwitch::toggled, this, [this](bool on) { m_draft.mergeDayMessages = on; });
    auto* cards = new QVBoxLayout(m_responseCards);
    cards->setContentsMargins(0, 0, 0, 0);
    // Each card receives the addresses of its own three draft fields and writes to them directly.
    cards->addWidget(responseCard({ QStringLiteral("Paciente confirmou"), u"sentiment_satisfied", BadgeTone::success },
        &m_draft.notifyOnConfirm, &m_draft.confirmTitle, &m_draft.confirmUserId));
    cards->addWidget(
        responseCard({ QStringLiteral("Paciente não confirmou"), u"sentiment_dissatisfied", BadgeTone::danger },
            &m_draft.notifyOnCancel, &m_draft.cancelTitle, &m_draft.cancelUserId));
    cards->addWidget(responseCard({ QStringLiteral("Resposta indeterminada"), u"help_outline", BadgeTone::neutral },
        &m_draft.createTaskOnUnknown, &m_draft.unknownTitle, &m_draft.unknownUserId));
    fields()->addFullWidthField(m_responseCards);
}

// The three pointers must stay valid as long as the card, since its handlers keep them and write
// through them. The callers pass fields of m_draft, so the dialog holds both and the edits need no
// later collecting.
QWidget* ReminderRuleFormDialog::responseCard(
    const ResponseCardLook& look, bool* on, QString* taskTitle, std::optional<qint64>* user)
{
    // The tone's colour frames the card faintly and tints its head band.
    const QColor tone = badgeColors(look.tone).text;
    // Turns the tone into a style sheet colour with the given opacity: a tone of 200, 30, 30 at
    // 0.12 becomes "rgba(200, 30, 30, 0.12)".
    const auto rgba = [&tone](double alpha) {
        return QStringLiteral("rgba(%1, %2, %3, %4)").arg(tone.red()).arg(tone.green()).arg(tone.blue()).arg(alpha);
    };
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("reminderResponseCard"));
    // The object name in the selector keeps the border on the card itself. QLabel derives from
    // QFrame, so a plain QFrame rule would frame the labels inside too.
    card->setStyleSheet(
        QStringLiteral("QFrame#reminderResponseCard { border: 1px solid %1; border-radius: 6px; }").arg(rgba(0.45)));
    auto* outer = new QVBoxLayout(card);
    // One pixel on each side keeps the band off the card's border. The band's upper corners use a
    // radius of 5, the card's 6 less that pixel.
    outer->setContentsMargins(1, 1, 1, 1);
    outer->setSpacing(0);
    auto* band = new QFrame(card);
    band->setObjectName(QStringLiteral("reminderResponseBand"));
    band->setStyleSheet(QStringLiteral("QFrame#reminderResponseBand { background: %1; border-top-left-radius: 5px; "
                                       "border-top-right-radius: 5px; }")
                            .arg(rgba(0.12)));
    auto* bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(12, 8, 12, 8);
    auto* mark = new QLabel(band);
    mark->setPixmap(iconPixmap(look.icon, tone, 18));
    bandRow->addWidget(mark);
    auto* heading = new QLabel(look.title, band);
    heading->setObjectName(QStringLiteral("reminderResponseCardTitle"));
    heading->setTextFormat(Qt::PlainText);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    bandRow->addWidget(heading, 1);
    outer->addWidget(band);
    auto* inner = new QWidget(card);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(12, 8, 12, 12);
    outer->addWidget(inner);
    auto* toggle = ruleSwitch(*on, {}, card);
    column->addWidget(ruleSwitchRow(toggle, QStringLiteral("Notificar a equipe (criar tarefa)"), {}, card));
    auto* body = new QWidget(card);
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    auto* titleEdit = ruleTextArea(*taskTitle, {}, body);
    bodyColumn->addWidget(new AppFieldFrame(QStringLiteral("Título da tarefa"), titleEdit, body));
    auto* delegate = new AppSelectField(QStringLiteral("Delegar para"), body);
    delegate->setObjectName(QStringLiteral("reminder-delegate"));
    delegate->setPlaceholder(QStringLiteral("Selecione o usuário a ser notificado"));
    bodyColumn->addWidget(delegate);
    column->addWidget(body);
    // Set by hand, because the toggle got its state before the handler below was connected.
    body->setVisible(*on);
    // With body as the context object, the connection ends when body is destroyed and the handler
    // cannot reach a deleted widget.
    connect(toggle, &AppSwitch::toggled, body, [on, body](bool checked) {
        *on = checked;
        body->setVisible(checked);
    });
    connect(titleEdit, &QPlainTextEdit::textChanged, body,
        [taskTitle, titleEdit] { *taskTitle = titleEdit->toPlainText(); });
    // The unassigned entry has a null value and is stored as no user.
    connect(delegate, &AppSelectField::valueChanged, body, [user](const QVariant& value) {
        *user = value.isNull() ? std::nullopt : std::optional<qint64>(value.toLongLong());
    });
    // The members fill it when they arrive.
    delegate->setOptions({ { QVariant(), unassignedTaskLabel(m_members) } });
    // The stored user is set though the list holds just the unassigned entry so far.
    // applyOptions() takes the field's value over when it fills in the members.
    delegate->setValue(*user ? QVariant(**user) : QVariant());
    return card;
}

// Reads the instances and the members, independently of each other: if one fails, the other is
// still applied. The counter marks the newest reading, so when a second starts before the first
// has answered, reading 1 no longer equals m_optionsReading 2 and is dropped.
void ReminderRuleFormDialog::loadOptions()
{
    QPointer<ReminderRuleFormDialog> self(this);
    const int reading = ++m_optionsReading;
    // The coroutine lambda captures nothing and gets the guarded pointer as a parameter, which
    // lives in its frame until both answers are in.
    [](QPointer<ReminderRuleFormDialog> dialog, int reading) -> QCoro::Task<> {
        JsonList instances;
        JsonList members;
        bool instancesLoaded = true;
        // Both requests are started before either is awaited, so their waiting times overlap
        // instead of adding up.
        auto instancesTask = readProvider(whatsAppApiProvider).getWhatsAppInstances();
        auto membersTask = readProvider(accessMemberApiProvider).getMembers();
        try {
            auto awaitedInstances = co_await std::move(instancesTask);
            instances = std::move(awaitedInstances);
        } catch (...) {
            // A failure must be told apart from an empty list, because applyOptions() drops the
            // stored instance when a loaded list lacks it.
            instancesLoaded = false;
        }
        try {
            auto awaitedMembers = co_await std::move(membersTask);
            members = std::move(awaitedMembers);
        } catch (...) {
            // Failed members simply leave the list empty, which hides the row of agendas.
            members.clear();
        }
        if (dialog && dialog->m_optionsReading == reading)
            dialog->applyOptions(std::move(instances), instancesLoaded, std::move(members));
    }(self, reading);
}

// The lists are read again when the settings dialog ends, since the instances may have changed
// there.
void ReminderRuleFormDialog::manageWhatsApp()
{
    whileAlive(this, showWhatsAppSettingsDialog(this), [this] { loadOptions(); });
}

// Fills the selects from a finished reading and may run more than once, after the form opens and
// again after the WhatsApp settings. What the user has chosen by then must survive, so current
// values are put back over the new options.
void ReminderRuleFormDialog::applyOptions(JsonList instances, bool instancesLoaded, JsonList members)
{
    QList<AppSelectOption> options { { QVariant(), QStringLiteral("Padrão (conectada)") } };
    bool found = false;
    for (const QJsonObject& instance : instances) {
        // The id is turned into text because the draft keeps it as text, whichever JSON type the
        // list uses.
        const QString id = jsonIdAsString(instance.value(u"id")).value_or(QString());
        found = found || (m_draft.whatsappInstanceId && id == *m_draft.whatsappInstanceId);
        options.append({ id, instanceLabel(instance) });
    }
    // Only a list that did load may say the stored number is gone; a failed load keeps it.
    if (instancesLoaded && !found)
        m_draft.whatsappInstanceId.reset();
    m_instance->setOptions(options);
    // Set after the options, from the draft as it now stands: a cleared id selects the default
    // entry.
    m_instance->setValue(m_draft.whatsappInstanceId ? QVariant(*m_draft.whatsappInstanceId) : QVariant());
    m_members = std::move(members);
    // The members must be in place first, as the row's visibility and label are worked out from
    // m_members.
    redrawProfessionals();
    // The delegate fields are found by object name because responseCard() keeps no pointer to
    // them.
    for (auto* delegate : findChildren<AppSelectField*>(QStringLiteral("reminder-delegate"))) {
        // Read before the options are replaced and put back afterwards, so a user picked in the
        // card is kept.
        const QVariant value = delegate->value();
        delegate->setOptions(memberSelectOptionsInt(m_members, unassignedTaskLabel(m_members)));
        delegate->setValue(value);
    }
}

// Brings the controls in line with the draft; handlers change the draft first and then call this.
// It can be entered again through a toggled handler when setChecked() changes a switch, but the
// draft already agrees by then, so the nested pass settles without going further.
void ReminderRuleFormDialog::refresh()
{
    const bool days = m_draft.triggerUnit == u"days";
    m_time->setVisible(days);
    m_advance->parentWidget()->setVisible(days);
    const bool smartSupported = m_draft.supportsSmartResponse();
    // This works one way: when the recipient or link later allows replies again, the request stays
    // off until the user turns it on.
    if (!smartSupported)
        m_draft.requiresResponse = false;
    m_smart->setChecked(m_draft.requiresResponse);
    // The saving state is asked here too, because refresh() also runs when a save begins and would
    // otherwise unlock the switch in the middle of it.
    m_smart->setEnabled(smartSupported && !m_saveAction->isSaving());
    m_smartNote->setText(smartSupported
            ? QStringLiteral("A IA escreve de novo para quem não respondeu, no ritmo definido abaixo")
            : QStringLiteral("Disponível apenas para WhatsApp individual sem link de confirmação. Grupo e link usam o "
                             "envio comum de lembretes."));
    m_followUps->setVisible(m_draft.requiresResponse);
    m_changesStatus->setChecked(m_draft.changesStatus);
    // The link always updates the appointment.
    m_changesStatus->setEnabled(!m_draft.includeConfirmationLink && !m_saveAction->isSaving());
    // The parent is the row made by ruleSwitchRow(), so title and note go with the switch. A rule
    // with a link keeps the row visible, though locked.
    m_changesStatus->parentWidget()->setVisible(smartSupported || m_draft.includeConfirmationLink);
    m_responseCards->setVisible(smartSupported);
    refreshTexts(smartSupported);
    updateConsultaNotice();
}

// The lines that follow who receives the message, the link and the time typed.
void ReminderRuleFormDialog::refreshTexts(bool smartSupported)
{
    const bool link = m_draft.includeConfirmationLink;
    const bool group = m_draft.recipientMode == u"patient_group";
    const bool groupOrOwn = m_draft.recipientMode == u"patient_group_or_individual";
    // The time is read from the field itself, because m_draft.sendAtTime is not updated while
    // typing. Spaces alone count as empty.
    m_time->setHelperText(m_time->text().trimmed().isEmpty() ? QStringLiteral("Vazio: sai na hora da consulta")
                                                             : QStringLiteral("Todas do dia saem nesse horário"),
        2);
    // A group message leaves from the clinic's connected number: the number chosen is kept but not offered.
    m_instance->setEnabled(!group && !m_saveAction->isSaving());
    m_groupNote->setVisible(group || groupOrOwn);
    const QString groupText = QStringLiteral(
        "O grupo de cada paciente é escolhido na ficha dele: Pacientes, abra o paciente e clique em WhatsApp do "
        "paciente, no topo da ficha. O número da clínica precisa participar do grupo. ");
    m_groupNote->setText(groupText
        + (group ? QStringLiteral("Paciente sem grupo escolhido não recebe este lembrete, nem no WhatsApp individual.")
                 : QStringLiteral("Paciente sem grupo escolhido recebe no WhatsApp dele. Se o grupo escolhido estiver "
                                  "desconectado, o lembrete não sai e o motivo aparece no acompanhamento.")));
    // The link is asked before the group, so a group rule with a link is described by its link.
    m_responseTitle->setText(link ? QStringLiteral("Resposta pelo link")
            : group               ? QStringLiteral("Respostas no grupo")
                                  : QStringLiteral("Comportamento da Resposta"));
    // The cases are tried in order: smart replies, then the link, and the group text for what
    // remains.
    m_responseNote->setText(smartSupported
            ? QStringLiteral("Vale para as duas: a resposta à mensagem e a resposta à cobrança do follow-up.")
            : link
            ? QStringLiteral("O link atualiza a agenda e envia somente o aviso padrão de cancelamento ao "
                             "profissional. Tarefas de resposta não são criadas.")
            : QStringLiteral("As respostas no grupo precisam ser acompanhadas pela clínica. Este lembrete não lê "
                             "mensagens nem altera a agenda ou cria tarefas a partir delas."));
    m_changesNote->setText(link ? QStringLiteral("Confirmar ou cancelar pelo link sempre atualiza o agendamento.")
                                : QStringLiteral("Sim deixa confirmado. Não cancela e libera o horário."));
    m_onePerDayNote->setText(link ? QStringLiteral("Paciente com vários horários no mesmo dia recebe uma mensagem só, "
                                                   "com um link para cada agendamento.")
                                  : QStringLiteral("Paciente com vários horários no mesmo dia recebe uma mensagem só. "
                                                   "Para citar todos, use a variável \"Todos os horários do dia\""));
    // Hiding the row does not clear the merge choice in the draft, so it is back as it was when
    // the row returns.
    m_mergeRow->setVisible(m_draft.onePerDay && smartSupported && m_draft.requiresResponse);
}

// Reads the live message and follow-up texts, since m_draft does not follow typing. Before the box
// has been built the call does nothing.
void ReminderRuleFormDialog::updateConsultaNotice()
{
    if (m_consultaBox) {
        m_consultaBox->setVisible(
            chargeStillSaysConsulta(m_draft.requiresResponse, m_message->toPlainText(), m_followUps->state().messages));
    }
}

void ReminderRuleFormDialog::openAdvance()
{
    // These values are matched by position and are all bools, so a swapped pair would compile
    // unnoticed. The order must stay that of the fields in ReminderAdvanceOptions.
    const ReminderAdvanceOptions options { m_draft.skipWeekend, m_draft.weekendAlsoEve, m_draft.nationalHolidays,
        m_draft.clinicHolidays };
    QPointer<ReminderRuleFormDialog> self(this);
    [](QPointer<ReminderRuleFormDialog> form, ReminderAdvanceOptions options, bool hasTime) -> QCoro::Task<> {
        const auto chosen = co_await showReminderAdvanceDialog(form.data(), options, hasTime);
        // No result means the dialog was cancelled, and the draft keeps its earlier choices.
        if (!form || !chosen)
            co_return;
        form->m_draft.skipWeekend = chosen->skipWeekend;
        form->m_draft.weekendAlsoEve = chosen->weekendAlsoEve;
        form->m_draft.nationalHolidays = chosen->nationalHolidays;
        form->m_draft.clinicHolidays = chosen->clinicHolidays;
    }(self, options, draft().sendAtTimeWritten().has_value());
}

// Gives save() its basis for comparison: the body the form would write on opening, overlaid with
// the stored values. If the form writes a as false and b as 1 while the rule holds just a as true,
// the snapshot has a true and b 1. An untouched save then differs in a alone.
QJsonObject ReminderRuleFormDialog::openedBody() const
{
    QJsonObject opened = reminderRuleBody(draft());
    if (!m_rule)
        return opened;
    // A key the rule holds counts as held: one the form corrects (a reply asked of a link rule) goes out even
    // untouched, one it only defaults stays unwritten until the user changes it.
    const QStringList keys = opened.keys();
    // Keys the rule holds but the form does not write are left out, so they cannot appear as
    // changes.
    for (const QString& key : keys) {
        if (m_rule->contains(key))
            opened.insert(key, m_rule->value(key));
    }
    return opened;
}

// Returns a copy of m_draft with the typed fields and follow-ups filled in from their widgets.
// m_draft itself keeps the texts it was opened with, so code that needs what is on screen must
// call this.
ReminderRuleDraft ReminderRuleFormDialog::draft() const
{
    ReminderRuleDraft draft = m_draft;
    draft.name = m_name->toPlainText();
    draft.triggerValue = m_trigger->text();
    draft.sendAtTime = m_time->text();
    draft.message = m_message->toPlainText();
    draft.followUps = m_followUps->state();
    return draft;
}

void ReminderRuleFormDialog::save()
{
    const ReminderRuleDraft current = draft();
    // A draft with a problem stops here with a notice: nothing is sent and the form stays open for
    // correction.
    if (const auto problem = reminderRuleProblem(current)) {
        AppNotice::error(this, *problem);
        return;
    }
    const std::optional<QString> id = m_rule ? jsonIdAsString(m_rule->value(u"id")) : std::optional<QString>();
    const bool existing = m_rule.has_value();
    // A stored rule takes only what the user changed: the keys the form derives or defaults stay as stored.
    const QJsonObject body = existing ? changedEntries(m_opened, reminderRuleBody(current)) : reminderRuleBody(current);
    // The body is captured by value, so the request carries exactly what was checked above,
    // whatever happens to the fields afterwards.
    m_saveAction->run([body, id, existing]() -> QCoro::Task<> {
        auto& agenda = readProvider(agendaApiProvider);
        if (existing) {
            // Nothing changed in a stored rule: the action finishes without a request and without
            // an error.
            if (body.isEmpty())
                co_return;
            const QString ruleId = id.value_or(QString());
            co_await agenda.updateReminderRule(ruleId, body);
        } else {
            co_await agenda.createReminderRule(body);
        }
    });
}

std::shared_ptr<const bool> ReminderRuleFormDialog::answerLost() const { return m_saveAction->answerLost(); }

// Opens the form and returns how it ended. A context that is already gone counts as left, with no
// dialog created.
QCoro::Task<FormDialogEnd> showReminderRuleForm(QPointer<QWidget> context, std::optional<QJsonObject> rule)
{
    if (!context)
        co_return FormDialogEnd::left;
    auto* dialog = new ReminderRuleFormDialog(context, std::move(rule));
    // Fetched before the dialog runs. The shared pointer keeps the flag readable even if the
    // dialog is destroyed before the result is worked out, and the raw dialog pointer is not used
    // after the wait.
    const std::shared_ptr<const bool> lost = dialog->answerLost();
    QCoro::Task<FormDialogEnd> running = runFormDialog(dialog, ReminderRuleFormDialog::dialogKey, lost);
    const FormDialogEnd end = co_await std::move(running);
    co_return end;
}

} // namespace oravela

#include "moc_reminder_rule_form_dialog.cpp"
