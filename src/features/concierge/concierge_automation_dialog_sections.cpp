// The follow-up card, the answer sections and saving of the automation editor.

#include "core/api/marketing/marketing_api.h"
#include "core/api/request_owner.h"
#include "core/async/while_alive.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/fields/app_switch_row.h"
#include "core/widgets/fields/app_time_field.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/flow_layout.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/wrapped_label.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_manage_dialog.h"
#include "core/widgets/select/app_select_field.h"
#include "features/concierge/concierge_automation_dialog.h"
#include "features/concierge/widgets/concierge_branch_editor.h"
#include "features/concierge/widgets/concierge_task_editor.h"
#include "features/marketing/marketing_screens.h"
#include "features/reminders/reminders_screens.h"
#include "features/whatsapp/whatsapp_settings_dialog.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace oravela {

namespace {

// QLabel guesses the format by default, so a text that looks like markup would be drawn as rich
// text. Fixing it to plain text shows the characters as they are.
QLabel* plainLabel(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QLabel* iconLabel(QStringView name, int size, QWidget* parent)
{
    auto* icon = new QLabel(parent);
    icon->setPixmap(iconPixmap(name, appColors().sage600, size));
    return icon;
}

// The keys "hours" and "days" are what the model stores and what addFollowUpTiming compares
// against, so they must change together; "Horas" and "Dias" are only shown. The caller connects
// valueChanged after this returns, so setting the first value here is never taken for an edit.
AppSelectField* hoursOrDays(const QString& name, const QString& unit, bool readOnly, QWidget* parent)
{
    auto* select = new AppSelectField({}, parent);
    select->setObjectName(name);
    select->setOptions(
        { { QStringLiteral("hours"), QStringLiteral("Horas") }, { QStringLiteral("days"), QStringLiteral("Dias") } });
    select->setValue(unit);
    select->setFixedWidth(120);
    select->setEnabled(!readOnly);
    return select;
}

QLabel* sectionLabel(const QString& text, QWidget* parent)
{
    auto* label = plainLabel(text, parent);
    label->setStyleSheet(QStringLiteral("font-weight: bold; margin-top: 6px; margin-bottom: 2px;"));
    return label;
}

// A day-based wait fires at a time of day; nothing is stored until one is typed.
AppTimeField* dayTime(const QString& name, std::optional<QString>* value, bool readOnly, QWidget* parent)
{
    auto* time = new AppTimeField(QStringLiteral("Horário"), parent);
    time->setObjectName(name);
    time->setFixedWidth(130);
    time->setHint(QStringLiteral("08:00"));
    time->setText(value->value_or(QString()));
    time->setEnabled(!readOnly);
    // Three outcomes for each edit: an emptied field clears the stored time, an accepted text
    // replaces it, and a text that validationMessage refuses leaves the last accepted time in
    // place. `value` points into the dialog's model, so it has to outlive the field.
    QObject::connect(time, &AppTimeField::textEdited, time, [value, time](const QString& text) {
        if (text.trimmed().isEmpty())
            value->reset();
        else if (!AppTimeField::validationMessage(text, false))
            *value = time->text();
    });
    return time;
}

} // namespace

// Which parts of the card exist is decided while it is built, from m_model.followUp. That is why
// the controls that change its shape write to the model first and then call redraw(), rather than
// showing or hiding widgets themselves.
QWidget* ConciergeAutomationDialog::followUpCard(QWidget* parent)
{
    ConciergeFollowUp& followUp = m_model.followUp;
    auto* card = new QFrame(parent);
    card->setObjectName(QStringLiteral("conciergeFollowUpCard"));
    // The rule names the card because QLabel is itself a QFrame: a bare QFrame rule would put the
    // border around the labels inside as well.
    card->setStyleSheet(QStringLiteral("QFrame#conciergeFollowUpCard { border: 1px solid %1; border-radius: 8px; }")
                            .arg(appColors().border.name()));
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 12, 12);
    auto* head = new QHBoxLayout;
    head->addWidget(iconLabel(u"smart_toy", 22, card), 0, Qt::AlignTop);
    auto* titles = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(4);
    auto* title = plainLabel(QStringLiteral("Cobrar quem não responder"), card);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    titleRow->addWidget(title);
    titleRow->addWidget(iconLabel(u"auto_awesome", 14, card));
    titleRow->addStretch(1);
    titles->addLayout(titleRow);
    titles->addWidget(makeWrappedLabel(m_request.moment.formMoment
            ? QStringLiteral("A IA cobra o preenchimento de quem não respondeu, no ritmo definido abaixo")
            : QStringLiteral("A IA escreve de novo para quem não respondeu, no ritmo definido abaixo"),
        card, "muted"));
    head->addLayout(titles, 1);
    auto* toggle = new AppSwitch(card);
    toggle->setObjectName(QStringLiteral("conciergeFollowUp"));
    toggle->setChecked(followUp.enabled);
    toggle->setEnabled(!m_request.viewOnly);
    connect(toggle, &AppSwitch::clicked, this, [this](bool on) {
        m_model.followUp.enabled = on;
        redraw();
    });
    head->addWidget(toggle, 0, Qt::AlignTop);
    column->addLayout(head);
    // With the follow-up off only the heading and its switch are drawn. The times, charges and
    // tasks stay in their members, so switching it on again shows them as they were, and
    // readNumbers() asks for no wait or interval meanwhile.
    if (!followUp.enabled)
        return card;
    column->addWidget(new DividerLine(card));
    addFollowUpTiming(column, card);
    addCharges(column, card);
    return card;
}

// The two amounts are edited as text in m_wait and m_interval and reach the model only through
// readNumbers(). Units, times of day and the number of attempts are written to the model as they
// change.
void ConciergeAutomationDialog::addFollowUpTiming(QVBoxLayout* column, QWidget* parent)
{
    ConciergeFollowUp& followUp = m_model.followUp;
    const bool ro = m_request.viewOnly;
    auto* waitRow = new QWidget(parent);
    auto* wait = new FlowLayout(waitRow, 8, 8);
    wait->setContentsMargins(0, 0, 0, 0);
    wait->addWidget(plainLabel(QStringLiteral("Se não responder em:"), waitRow));
    wait->addWidget(numberField(&m_wait, QStringLiteral("conciergeWait"), {}, m_waitError, 90, waitRow));
    auto* waitUnit = hoursOrDays(QStringLiteral("conciergeWaitUnit"), followUp.waitUnit, ro, waitRow);
    // A cleared choice counts as hours. The redraw is needed because the time of day field exists
    // only for days; the time itself stays in the model when the unit changes, so returning to
    // days shows it again.
    connect(waitUnit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
        m_model.followUp.waitUnit = value.isNull() ? QStringLiteral("hours") : value.toString();
        redraw();
    });
    wait->addWidget(waitUnit);
    if (followUp.waitUnit == u"days")
        wait->addWidget(dayTime(QStringLiteral("conciergeWaitTime"), &followUp.waitAtTime, ro, waitRow));
    wait->addWidget(plainLabel(QStringLiteral("a IA entra em contato"), waitRow));
    column->addWidget(waitRow);
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Tempo de espera até a 1ª cobrança, contado do envio da mensagem."), parent, "muted"));
    column->addWidget(new DividerLine(parent));
    auto* attemptsHead = new QHBoxLayout;
    attemptsHead->setSpacing(6);
    attemptsHead->addWidget(iconLabel(u"timer", 18, parent));
    auto* attemptsTitle = plainLabel(QStringLiteral("Tentativas Automáticas"), parent);
    attemptsTitle->setStyleSheet(QStringLiteral("font-weight: 600;"));
    attemptsHead->addWidget(attemptsTitle, 1);
    column->addLayout(attemptsHead);
    auto* countRow = new QWidget(parent);
    auto* count = new FlowLayout(countRow, 8, 8);
    count->setContentsMargins(0, 0, 0, 0);
    count->addWidget(plainLabel(QStringLiteral("Tentar por"), countRow));
    auto* attempts = new QSpinBox(countRow);
    attempts->setObjectName(QStringLiteral("conciergeAttempts"));
    attempts->setRange(1, 5);
    // A stored count outside the range is shown at the nearest limit, 0 as 1 and 9 as 5, without
    // touching the model; save() applies the same limits to what it stores. The value is set
    // before the signal is connected, so building the row cannot start another redraw.
    attempts->setValue(std::clamp(followUp.maxAttempts, 1, 5));
    attempts->setEnabled(!ro);
    // The order matters: syncCharges() works from the new count, and addCharges, which the redraw
    // leads to, draws no more charges than m_charges holds.
    connect(attempts, &QSpinBox::valueChanged, this, [this](int value) {
        m_model.followUp.maxAttempts = value;
        syncCharges();
        redraw();
    });
    count->addWidget(attempts);
    // A single attempt has nothing to space out, so the interval fields are left out.
    // readNumbers() follows the same rule and accepts any interval text while there is one
    // attempt.
    const bool once = attempts->value() == 1;
    count->addWidget(plainLabel(once ? QStringLiteral("vez") : QStringLiteral("vezes, no intervalo de"), countRow));
    if (!once) {
        count->addWidget(
            numberField(&m_interval, QStringLiteral("conciergeInterval"), {}, m_intervalError, 90, countRow));
        auto* unit = hoursOrDays(QStringLiteral("conciergeIntervalUnit"), followUp.intervalUnit, ro, countRow);
        connect(unit, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_model.followUp.intervalUnit = value.isNull() ? QStringLiteral("hours") : value.toString();
            redraw();
        });
        count->addWidget(unit);
        if (followUp.intervalUnit == u"days")
            count->addWidget(dayTime(QStringLiteral("conciergeIntervalTime"), &followUp.intervalAtTime, ro, countRow));
    }
    column->addWidget(countRow);
}

// Draws one editor for each attempt, then the two task editors. The editors work on the dialog's
// own drafts and setups, not on copies, so their edits survive a redraw that replaces the widgets.
void ConciergeAutomationDialog::addCharges(QVBoxLayout* column, QWidget* parent)
{
    const int shown = std::clamp(m_model.followUp.maxAttempts, 1, 5);
    // Both limits are needed: m_charges may be longer than the attempts, since it keeps the drafts
    // of hidden charges. With 5 drafts and 2 attempts, the first two are drawn and the other three
    // wait untouched.
    for (int index = 0; index < shown && index < m_charges.size(); ++index) {
        const std::shared_ptr<ConciergeMessageDraft> draft = m_charges.at(index);
        ConciergeMessageEditorInputs inputs;
        inputs.title = conciergeChargeTitle(index + 1);
        inputs.draft = draft;
        inputs.readOnly = m_request.viewOnly;
        inputs.variables = messageVariables();
        // Removing does nothing here because the number of charges follows the attempts field, not
        // the list.
        inputs.remove = [] {};
        // The draft is captured as a shared pointer, so the callback keeps holding the same
        // message even if m_charges changes after the editor was built.
        inputs.attach = [this, draft](ConciergeAttachmentKind kind) { attach(draft, kind); };
        inputs.changed = [this] { redraw(); };
        column->addWidget(new ConciergeMessageEditor(inputs, parent));
    }
    // The setup is edited inside the model, but the message text is kept apart in its own member.
    // save() copies that text into the setup, so a new task added here needs its line there too.
    const auto task = [this, column, parent](const QString& title, ConciergeTaskSetup* setup, QString* text) {
        column->addWidget(new ConciergeTaskEditor(
            { title, setup, text, m_request.members, m_request.viewOnly, [this] { redraw(); } }, parent));
    };
    task(QStringLiteral("Criar tarefa se não responder após todas as tentativas"), &m_model.followUp.task,
        &m_taskMessage);
    task(QStringLiteral("Criar tarefa quando o paciente responder"), &m_model.followUp.replyTask, &m_replyTaskMessage);
}

// Only for free answers; addConfirmation is the counterpart for confirmations. Both edit the same
// m_positive, m_negative and m_indeterminate, which save() copies into the model for either kind
// of moment.
void ConciergeAutomationDialog::addPostResponse(QVBoxLayout* column, QWidget* parent)
{
    column->addWidget(new DividerLine(parent));
    column->addWidget(sectionLabel(QStringLiteral("Quando o paciente responder"), parent));
    const auto option
        = [this, column, parent](const QString& title, const QString& note, const char* name, bool* value) {
              auto* row = new AppSwitchRow(title, note, parent);
              row->toggle()->setObjectName(QString::fromLatin1(name));
              row->toggle()->setChecked(*value);
              row->toggle()->setEnabled(!m_request.viewOnly);
              // `value` points to a field of m_model, which lives as long as the dialog. Both
              // switches redraw, though only the sentiment one changes what is below it.
              connect(row->toggle(), &AppSwitch::clicked, this, [this, value](bool on) {
                  *value = on;
                  redraw();
              });
              column->addWidget(row);
          };
    option(QStringLiteral("Salvar resumo da resposta na ficha do paciente"), {}, "conciergeSaveToRecord",
        &m_model.saveToRecord);
    option(QStringLiteral("Filtrar a resposta por sentimento (IA)"),
        QStringLiteral("A IA classifica a resposta e você define o que fazer em cada caso."), "conciergeSentiment",
        &m_model.sentimentEnabled);
    // Without the sentiment filter there are no cases to tell apart, so the branch editors are
    // left out. What was set in them stays in the members and comes back with the switch.
    if (!m_model.sentimentEnabled)
        return;
    const JsonList& members = m_request.members;
    const bool ro = m_request.viewOnly;
    column->addWidget(new ConciergeBranchEditor({ QStringLiteral("Resposta positiva"), &m_positive, members, ro, true,
                                                    BadgeTone::success, "sentiment_satisfied" },
        parent));
    column->addWidget(new ConciergeBranchEditor({ QStringLiteral("Resposta negativa"), &m_negative, members, ro, true,
                                                    BadgeTone::danger, "sentiment_dissatisfied" },
        parent));
    // The flag after `ro` is false for this branch alone. It follows the replyAllowed values that
    // save() writes: for a moment with free answers the indeterminate branch gets false, while in
    // addConfirmation all three get true.
    column->addWidget(new ConciergeBranchEditor({ QStringLiteral("Resposta indeterminada"), &m_indeterminate, members,
                                                    ro, false, BadgeTone::neutral, "help_outline" },
        parent));
}

void ConciergeAutomationDialog::addConfirmation(QVBoxLayout* column, QWidget* parent)
{
    const bool ro = m_request.viewOnly;
    column->addWidget(new DividerLine(parent));
    column->addWidget(sectionLabel(QStringLiteral("Comportamento da Resposta"), parent));
    column->addWidget(makeWrappedLabel(
        QStringLiteral("Vale para as duas: a resposta à mensagem e a resposta à cobrança do follow-up."), parent,
        "muted"));
    // A general rule takes the place of the two switches below: with one present the notice is
    // drawn and both are left out. While the rules are loading, or after a failed read with no
    // rule held, the switches are offered.
    if (m_generalRule)
        column->addWidget(generalNotice(parent));
    // The failure is shown beside the other controls instead of replacing them, so the rest of the
    // section can still be edited. The retry runs loadGeneral again.
    if (m_rulesStatus == LoadStatus::failed) {
        column->addWidget(loadFailure(QStringLiteral("Não foi possível ler a configuração geral da Agenda."),
            QStringLiteral("conciergeRulesRetry"), &ConciergeAutomationDialog::loadGeneral, parent));
    }
    const auto option
        = [this, column, parent, ro](const QString& title, const QString& note, const char* name, bool* value) {
              auto* row = new AppSwitchRow(title, note, parent);
              row->toggle()->setObjectName(QString::fromLatin1(name));
              row->toggle()->setChecked(*value);
              row->toggle()->setEnabled(!ro);
              // No redraw here, unlike in addPostResponse: neither switch decides which controls
              // are drawn.
              connect(row->toggle(), &AppSwitch::clicked, this, [value](bool on) { *value = on; });
              column->addWidget(row);
          };
    // This switch needs a second condition, since it makes sense only for moments whose answers
    // change an appointment's status.
    if (!m_generalRule && m_request.moment.updatesAppointmentStatus)
        option(QStringLiteral("Alterar status automaticamente na agenda"),
            QStringLiteral("Sim deixa confirmado. Não cancela e libera o horário."), "conciergeStatusUpdate",
            &m_model.updateAppointmentStatus);
    if (!m_generalRule)
        option(QStringLiteral("Uma confirmação por dia, não por agendamento"),
            QStringLiteral("Paciente com vários horários no mesmo dia recebe uma mensagem só. Para citar todos, use "
                           "a variável \"Todos os horários do dia\""),
            "conciergePerDay", &m_model.perDay);
    const JsonList& members = m_request.members;
    column->addWidget(new ConciergeBranchEditor({ QStringLiteral("Paciente confirmou"), &m_positive, members, ro, true,
                                                    BadgeTone::success, "sentiment_satisfied" },
        parent));
    column->addWidget(new ConciergeBranchEditor({ QStringLiteral("Paciente não confirmou"), &m_negative, members, ro,
                                                    true, BadgeTone::danger, "sentiment_dissatisfied" },
        parent));
    column->addWidget(new ConciergeBranchEditor({ QStringLiteral("Resposta indeterminada"), &m_indeterminate, members,
                                                    ro, true, BadgeTone::neutral, "help_outline" },
        parent));
}

// Reads m_generalRule without checking it, so it may be called only while a rule is held, as
// addConfirmation does.
QWidget* ConciergeAutomationDialog::generalNotice(QWidget* parent)
{
    auto* box = new QFrame(parent);
    box->setObjectName(QStringLiteral("conciergeGeneralNotice"));
    box->setStyleSheet(QStringLiteral("QFrame#conciergeGeneralNotice { background: %1; border-radius: 8px; }")
                           .arg(appColors().sage100.name()));
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    auto* icon = new QLabel(box);
    icon->setPixmap(iconPixmap(u"tune", appColors().sage600, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* text = makeWrappedLabel(generalConfirmationNotice(*m_generalRule), box);
    text->setObjectName(QStringLiteral("conciergeGeneralNoticeText"));
    texts->addWidget(text);
    auto* open = makeTextButton(QStringLiteral("Abrir configuração geral"), box);
    open->setObjectName(QStringLiteral("conciergeOpenGeneral"));
    connect(open, &QPushButton::clicked, this, &ConciergeAutomationDialog::openGeneralSettings);
    texts->addWidget(open, 0, Qt::AlignLeft);
    row->addLayout(texts, 1);
    return box;
}

// The settings pages open over the editor, which keeps its edits meanwhile (a page opened under a modal
// dialog could not be reached); what they may have changed is read again once they close.
void ConciergeAutomationDialog::manageForms()
{
    whileAlive(this, showAppManageDialog(this, createMarketingFormsTab(nullptr), 1100, 760), [this] {
        // The optional lets the task be created inside the inner block and awaited outside it. The
        // owner guard then covers only the call that starts the read, not the time spent waiting
        // for the answer.
        std::optional<QCoro::Task<JsonList>> reading;
        {
            const RequestOwnerGuard owner(this);
            reading.emplace(readProvider(marketingApiProvider).getMarketingForms());
        }
        // A failed read keeps the forms offered before, and says so.
        whileAlive(
            this, std::move(*reading),
            [this](JsonList forms) {
                m_request.forms = std::move(forms);
                redraw();
            },
            [this](std::exception_ptr) {
                AppNotice::info(this, QStringLiteral("Não foi possível ler os formulários de novo."));
            });
    });
}

void ConciergeAutomationDialog::manageInstances()
{
    whileAlive(this, showWhatsAppSettingsDialog(this), [this] { loadInstances(); });
}

// The agenda's rules over the editor; the notice keeps the rule it read (the page may be left unsaved).
void ConciergeAutomationDialog::openGeneralSettings()
{
    whileAlive(this, showAppManageDialog(this, createReminderRulesTab(nullptr), 1100, 760), [] {});
}

// Turns the three typed texts into numbers in two passes: all are checked first, and the model is
// written only when none has an error. A refused text therefore never leaves the model half
// updated.
bool ConciergeAutomationDialog::readNumbers()
{
    const ConciergeMomentDef& moment = m_request.moment;
    // The offset counts only when the moment is not automatic and the form is not sent on booking.
    // Otherwise its text is ignored and the stored offset stays.
    const bool timed = !conciergeIsAuto(m_model, moment) && !(moment.formMoment && m_model.onBooking);
    // An empty offset means 0, but a text that cannot be read gives no value and so an error. "2"
    // is stored as 2, blank as 0, and "abc" is refused.
    const std::optional<qint64> offset
        = m_offset.trimmed().isEmpty() ? std::optional<qint64>(0) : readWholeNumber(m_offset);
    m_offsetError = timed && !offset ? QStringLiteral("Use um número inteiro, como 2.") : QString();
    const ConciergeFollowUp& followUp = m_model.followUp;
    // Zero and negative numbers are treated like unreadable text: a wait of "0" gives the same
    // message as "abc".
    const auto positive = [](const QString& text) {
        const std::optional<qint64> value = readWholeNumber(text);
        return value && *value > 0 ? value : std::nullopt;
    };
    const std::optional<qint64> wait = positive(m_wait);
    const std::optional<qint64> interval = positive(m_interval);
    const QString wholeAboveZero = QStringLiteral("Use um número inteiro maior que zero.");
    // Only fields in use can raise an error, since one for a field not on screen would block
    // saving with nothing to correct. Assigning an empty text also clears the error of an earlier
    // try.
    m_waitError = followUp.enabled && !wait ? wholeAboveZero : QString();
    m_intervalError = followUp.enabled && followUp.maxAttempts > 1 && !interval ? wholeAboveZero : QString();
    if (!m_offsetError.isEmpty() || !m_waitError.isEmpty() || !m_intervalError.isEmpty())
        return false;
    // The offset surely holds a number here: a timed moment without one has already returned
    // false.
    if (timed)
        m_model.offsetValue = *offset;
    if (wait)
        m_model.followUp.waitValue = *wait;
    // An unused interval that cannot be read is skipped, not refused. With one attempt and "abc"
    // typed, intervalValue keeps what it had.
    if (interval)
        m_model.followUp.intervalValue = *interval;
    return true;
}

// Gathers what was edited outside the model, the texts, drafts and branches, into m_model and
// hands over a copy of it. Any field kept in a separate member has to be copied here or its edits
// are lost.
void ConciergeAutomationDialog::save()
{
    // Until the last upload has ended a draft may not yet have its attachment, so nothing is
    // gathered before then.
    if (m_uploads > 0)
        return;
    // The redraw shows the errors readNumbers() has just set; the dialog stays open with the typed
    // texts.
    if (!readNumbers()) {
        redraw();
        return;
    }
    const ConciergeMomentDef& moment = m_request.moment;
    m_model.name = m_name;
    m_model.autoInstruction = m_instruction;
    // The model still holds the messages it was opened with. Without clearing them the drafts
    // would be added after the old ones.
    m_model.messages.clear();
    for (const auto& draft : m_messages)
        m_model.messages.append(draft->toMessage());
    if (!moment.agendaConfirmation)
        m_model.useOrgTemplate = false;
    ConciergeFollowUp& followUp = m_model.followUp;
    // The attempts field limits only what it shows, so a count loaded out of range and never
    // touched is brought into 1 to 5 here, before it decides how many charges are stored.
    followUp.maxAttempts = std::clamp(followUp.maxAttempts, 1, 5);
    followUp.messages.clear();
    // Charges hidden by lowering the attempts are not stored: with 5 drafts and 2 attempts, two
    // messages are saved.
    for (int index = 0; index < followUp.maxAttempts && index < m_charges.size(); ++index)
        followUp.messages.append(m_charges.at(index)->toMessage());
    followUp.task.message = m_taskMessage;
    followUp.replyTask.message = m_replyTaskMessage;
    // For a moment without answer sections the branches in the model are left as they were loaded.
    if (moment.postResponses || moment.confirmationResponses) {
        m_model.positive = m_positive;
        m_model.negative = m_negative;
        m_model.indeterminate = m_indeterminate;
        // replyAllowed is set from the kind of moment whatever the branches held, so an
        // indeterminate answer may be replied to only where confirmations are handled.
        m_model.positive.replyAllowed = m_model.negative.replyAllowed = true;
        m_model.indeterminate.replyAllowed = moment.confirmationResponses;
    }
    // Set before closing, so whoever is waiting for the dialog finds the result in saved() as soon
    // as it ends.
    m_saved = m_model;
    closeWith(true);
}

} // namespace oravela
