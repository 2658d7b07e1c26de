/*
 * Shows and edits the CRM side of a WhatsApp contact: a form that creates a lead when there is
 * none, otherwise the lead with its stage, its other funnels and its diary. Answers from the API
 * go into m_held, and redraw() rebuilds the whole body from there, so the widgets keep no state of
 * their own. load() fills m_held; the write coroutines wrap their request in setBusy(true) and
 * setBusy(false), which also redraw. The section may be destroyed during any wait, so coroutines
 * copy what they need first and check a QPointer before they touch members again.
 */
#include "features/whatsapp/widgets/whatsapp_crm_section.h"

#include "core/api/crm/crm_api.h"
#include "core/api/crm_funnel/crm_funnel_api.h"
#include "core/api/retried_write.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/permissions.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/app_select_option.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/fields/text_area_lines.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/plain_button_text.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/select/app_select_field.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace oravela {

namespace {

// Names and notes come from outside the program. With the plain format a note such as "<b>oi</b>"
// shows its characters instead of being rendered as markup.
QLabel* whatsAppCrmText(const QString& text, const QString& style)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setStyleSheet(style);
    return label;
}

// The lead on its way: a thin bar that runs without an end.
QProgressBar* whatsAppCrmProgressLine()
{
    auto* bar = new QProgressBar;
    bar->setObjectName(QStringLiteral("whatsAppCrmLoading"));
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    bar->setFixedHeight(3);
    return bar;
}

QString whatsAppCrmMuted() { return QStringLiteral("font-size: 12px; color: %1;").arg(appColors().inkMuted.name()); }

// The option's value is the stage id as a string, the same form that jsonIdAsString gives
// elsewhere, so values and ids compare directly. A stage without a readable id gets an empty
// value.
QList<AppSelectOption> whatsAppStageOptions(const JsonList& stages)
{
    QList<AppSelectOption> options;
    for (const QJsonObject& stage : stages)
        options.append({ jsonIdAsString(stage.value(u"id")).value_or(QString()), stage.value(u"name").toString() });
    return options;
}

// Answers false for a missing id, so callers may dereference the id once this returned true.
bool whatsAppHasStage(const JsonList& stages, const std::optional<QString>& id)
{
    return id && recordWithId(stages, id).has_value();
}

// A diary line: when and by whom, then what was written.
QWidget* whatsAppDiaryEntry(const QJsonObject& entry, const ClinicClock& clock)
{
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 2, 0, 2);
    column->setSpacing(0);
    QStringList head;
    if (const std::optional<QDateTime> at = serviceClinicTime(entry.value(u"created_at"), clock))
        head.append(at->toString(QStringLiteral("dd/MM/yyyy HH:mm")));
    // A missing user or name ends up as an empty string, so the head may hold the time and the
    // author joined by " · ", just one of them, or nothing. In the last case no head label is
    // added.
    const QString author = entry.value(u"user").toObject().value(u"name").toString().trimmed();
    if (!author.isEmpty())
        head.append(author);
    if (!head.isEmpty())
        column->addWidget(whatsAppCrmText(head.join(QStringLiteral(" · ")), whatsAppCrmMuted()));
    column->addWidget(whatsAppCrmText(entry.value(u"content").toString(), QStringLiteral("font-size: 12px;")));
    return box;
}

// A funnel without a "stages" array gives an empty list, which the callers take to mean that it
// offers no stage to pick.
JsonList whatsAppStagesOf(const QJsonObject& funnel)
{
    JsonList stages;
    for (const QJsonValue& stage : funnel.value(u"stages").toArray())
        stages.append(stage.toObject());
    return stages;
}

std::optional<QJsonObject> whatsAppFunnelById(const JsonList& funnels, const std::optional<QString>& id)
{
    return id ? recordWithId(funnels, id) : std::nullopt;
}

// Decides whether the controls that write are offered or enabled. The value last drawn is kept in
// m_canWrite, so that a session change can be compared with it.
bool whatsAppCrmCanWrite()
{
    return hasTenantPermission(readProvider(authProvider).user(), QStringLiteral("crm.write"));
}

// A funnel of any other kind, or without one, is treated as a patient funnel by the code below.
bool whatsAppIsLeadFunnel(const QJsonObject& funnel) { return funnel.value(u"kind").toString() == u"lead"; }

bool whatsAppAnyLeadFunnel(const JsonList& funnels)
{
    return std::any_of(funnels.cbegin(), funnels.cend(), whatsAppIsLeadFunnel);
}

// One of the load's requests: its answer, or none when it failed.
template <typename T> QCoro::Task<std::optional<T>> whatsAppCrmAnswer(QCoro::Task<T> request)
{
    try {
        // Failures of every type end here, so load() can await its requests one after another
        // without a try of its own, and one failure does not lose the other answers.
        co_return co_await std::move(request);
    } catch (...) {
        co_return std::nullopt;
    }
}

// The lead funnel without stages: told as such, without any prefix of the program's own.
class WhatsAppNoStages : public std::exception
{
public:
    // createLead() reads this back with QString::fromUtf8, so the text has to stay UTF-8. It is
    // appended to the notice as it stands.
    const char* what() const noexcept override { return "O funil de leads não tem etapas."; }
};

} // namespace

// What has to outlive a redraw, since redraw() throws the widgets away. A new load clears the lead
// and its interactions at once, but leaves the choices, the note draft and the created id alone.
struct WhatsAppCrmSection::Held
{
    JsonList stages;
    // The funnels as the API lists them for this lead and patient: each may carry its "stages"
    // and, where the contact is already in it, a "card" object.
    JsonList memberships;
    // No value stands for the default "Funil de leads" option, whose stages are in the stages
    // field above; otherwise it is the id of one of the memberships.
    std::optional<QString> chosenFunnel;
    // Empty while a load runs, when there is no lead and when reading it failed; redraw() tells
    // these apart with leadId() and m_loading.
    std::optional<QJsonObject> lead;
    JsonList interactions;
    std::optional<QString> chosenStage;
    // The lead made here, used until the host passes an id through setArgs().
    std::optional<QString> createdLeadId;
    // The note being written survives the redraws around a save (and stays after a failed one).
    QString noteDraft;
    // The draft is emptied once its note is stored: what was typed meanwhile would go with it.
    bool noteSaving = false;
    // The same lead asked again after a lost answer is its retry: one lead, whatever the clicks.
    RetriedWrite<QJsonObject> leadWrites;
};

WhatsAppCrmSection::WhatsAppCrmSection(Args args, QWidget* parent)
    : QWidget(parent)
    , m_args(std::move(args))
    , m_held(std::make_unique<Held>())
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("whatsAppCrmSection"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    m_column->addWidget(whatsAppCrmText(QStringLiteral("CRM"),
        QStringLiteral("font-size: 11px; letter-spacing: 0.6px; color: %1;").arg(appColors().inkMuted.name())));
    // A right given or taken meanwhile shows at once; other session changes leave the section (and its focus).
    connect(&readProvider(authProvider), &AuthNotifier::changed, this, [this] {
        // Comparing with the value last drawn keeps unrelated session changes from rebuilding the
        // body, which would take the focus and cursor out of the note field.
        if (whatsAppCrmCanWrite() != m_canWrite)
            redraw();
    });
    load();
}

// Defined here because destroying m_held needs the complete Held type, which exists in this source
// file.
WhatsAppCrmSection::~WhatsAppCrmSection() = default;

// Takes the host's new values and reloads when the lead or patient differs. A lead created here is
// the exception: after creating lead "42" the host passes "42" where it had none, which equals
// createdLeadId, so no second load starts beside the one createLead() runs.
void WhatsAppCrmSection::setArgs(Args args)
{
    // Compared before m_args is overwritten. Losing the lead id counts as another lead, even if
    // one was created here.
    const bool otherLead = args.leadId != m_args.leadId && (!args.leadId || args.leadId != m_held->createdLeadId);
    const bool reload = otherLead || args.patientId != m_args.patientId;
    m_args = std::move(args);
    if (reload)
        load();
}

// The host's id wins over the one created here. Both load() and redraw() go by this, so the
// section leaves the creation form as soon as either is known.
std::optional<QString> WhatsAppCrmSection::leadId() const
{
    return m_args.leadId ? m_args.leadId : m_held->createdLeadId;
}

QCoro::Task<> WhatsAppCrmSection::load()
{
    // Each load takes a new number, and its answers count only while that number is the latest. If
    // load 1 is still waiting when load 2 starts, the ticket reads 2 and the answers of load 1 are
    // dropped, whichever comes back first.
    const quint64 ticket = ++m_loadTicket;
    const std::optional<QString> lead = leadId();
    const std::optional<QString> patient = m_args.patientId;
    m_held->lead.reset();
    m_held->interactions.clear();
    // Without a lead there is nothing to wait for on screen, so the creation form is drawn right
    // away and gains its funnels and stages when the answers come.
    m_loading = lead.has_value();
    redraw();
    QPointer<WhatsAppCrmSection> self(this);
    // All leave at once; the section waits for the slowest, and a failed one only empties its part.
    QCoro::Task<std::optional<JsonList>> stagesAsked
        = whatsAppCrmAnswer(readProvider(crmFunnelApiProvider).getCrmStages(true));
    QCoro::Task<std::optional<JsonList>> membershipsAsked
        = whatsAppCrmAnswer(readProvider(crmFunnelApiProvider).getCrmFunnelMemberships(lead, patient));
    // The lead's own requests exist only when there is a lead, hence the optional tasks; they are
    // awaited below under the same condition.
    std::optional<QCoro::Task<std::optional<QJsonObject>>> recordAsked;
    std::optional<QCoro::Task<std::optional<JsonList>>> interactionsAsked;
    if (lead) {
        recordAsked.emplace(whatsAppCrmAnswer(readProvider(crmApiProvider).getCrmLead(*lead)));
        interactionsAsked.emplace(whatsAppCrmAnswer(readProvider(crmApiProvider).getCrmLeadInteractions(*lead)));
    }
    auto stagesAnswer = co_await std::move(stagesAsked);
    const JsonList stages = stagesAnswer.value_or(JsonList());
    auto membershipsAnswer = co_await std::move(membershipsAsked);
    const JsonList memberships = membershipsAnswer.value_or(JsonList());
    std::optional<QJsonObject> record;
    JsonList interactions;
    if (recordAsked) {
        auto recordAnswer = co_await std::move(*recordAsked);
        record = std::move(recordAnswer);
    }
    if (interactionsAsked) {
        auto interactionsAnswer = co_await std::move(*interactionsAsked);
        interactions = interactionsAnswer.value_or(JsonList());
    }
    // The one check after all the waits, and nothing before it touches a member. The order
    // matters: m_loadTicket may be read only once self is known to be alive.
    if (!self || ticket != m_loadTicket)
        co_return;
    m_held->stages = stages;
    m_held->memberships = memberships;
    m_held->lead = record;
    m_held->interactions = interactions;
    m_loading = false;
    redraw();
}

// Disabling the controls is done by drawing them again, since the builders read m_busy. Callers
// change m_held first, so setBusy(false) also brings the result of a write on screen.
void WhatsAppCrmSection::setBusy(bool busy)
{
    m_busy = busy;
    redraw();
}

// Replaces the body with the one that fits the state: no lead, lead loading, lead unreadable, lead
// shown. The checks run in that order because the later ones assume a lead id, and buildLead()
// dereferences m_held->lead.
void WhatsAppCrmSection::redraw()
{
    if (m_body) {
        m_body->hide();
        m_body->setParent(nullptr);
        // A redraw often starts inside a signal of a widget in this very body, such as a select's
        // valueChanged or the button's clicked. Deleting it at once would destroy the sender while
        // it is still emitting, so it is hidden, detached and deleted later.
        m_body->deleteLater();
    }
    m_canWrite = whatsAppCrmCanWrite();
    const bool canWrite = m_canWrite;
    if (!leadId())
        m_body = buildNewLead(canWrite);
    else if (m_loading)
        m_body = whatsAppCrmProgressLine();
    else if (!m_held->lead)
        m_body = buildLeadMissing(canWrite);
    else
        m_body = buildLead(canWrite);
    m_column->addWidget(m_body);
    m_body->show();
}

// The form reads its choices from m_held and writes them back there, where createLead() picks them
// up. Without the write right only the text and the patient's funnels remain.
QWidget* WhatsAppCrmSection::buildNewLead(bool canWrite)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(
        whatsAppCrmText(QStringLiteral("Este contato ainda não está no funil de leads."), whatsAppCrmMuted()));
    if (!canWrite) {
        addExtraFunnels(column, canWrite);
        return body;
    }
    QList<AppSelectOption> funnelOptions;
    for (const QJsonObject& funnel : m_held->memberships) {
        if (whatsAppIsLeadFunnel(funnel))
            funnelOptions.append(
                { jsonIdAsString(funnel.value(u"id")).value_or(QString()), funnel.value(u"name").toString() });
    }
    if (!funnelOptions.isEmpty()) {
        // The empty QVariant is the default choice and turns back into "no chosen funnel" in the
        // handler below.
        funnelOptions.prepend({ QVariant(), QStringLiteral("Funil de leads") });
        auto* funnel = new AppSelectField(QStringLiteral("Funil"), body);
        funnel->setObjectName(QStringLiteral("whatsAppCrmNewFunnel"));
        funnel->setOptions(funnelOptions);
        funnel->setValue(m_held->chosenFunnel ? QVariant(*m_held->chosenFunnel) : QVariant());
        funnel->setEnabled(!m_busy);
        connect(funnel, &AppSelectField::valueChanged, this, [this](const QVariant& value) {
            m_held->chosenFunnel = value.isNull() ? std::nullopt : std::optional<QString>(value.toString());
            // Stage ids belong to one funnel, so the stage picked for the former funnel is
            // dropped, and the redraw offers the stages of the new one.
            m_held->chosenStage.reset();
            redraw();
        });
        column->addWidget(funnel);
    }
    // A chosen id that is no longer among the memberships finds nothing; the offered list is then
    // empty and the stage field is left out.
    const std::optional<QJsonObject> chosenFunnel = whatsAppFunnelById(m_held->memberships, m_held->chosenFunnel);
    const JsonList offered = !m_held->chosenFunnel ? m_held->stages
        : chosenFunnel                             ? whatsAppStagesOf(*chosenFunnel)
                                                   : JsonList();
    if (!offered.isEmpty()) {
        auto* stage = new AppSelectField(QStringLiteral("Etapa"), body);
        stage->setObjectName(QStringLiteral("whatsAppCrmNewStage"));
        stage->setOptions(whatsAppStageOptions(offered));
        const bool known = whatsAppHasStage(offered, m_held->chosenStage);
        // With no valid choice the first stage is displayed. createLead() falls back to the first
        // stage too when the lead goes to the default funnel. The list is not empty here, so
        // constFirst() is valid.
        stage->setValue(known ? *m_held->chosenStage : stage->options().constFirst().value);
        stage->setEnabled(!m_busy);
        connect(stage, &AppSelectField::valueChanged, this,
            [this](const QVariant& value) { m_held->chosenStage = value.toString(); });
        column->addWidget(stage);
    }
    QPushButton* create = makeOutlinedButton(QStringLiteral("Criar lead"), body);
    create->setIcon(QIcon(iconPixmap(u"person_add_alt", appColors().sage900, 18)));
    create->setEnabled(!m_busy);
    (new BusyButtonIcon(create, appColors().sage900))->setBusy(m_busy);
    connect(create, &QPushButton::clicked, this, [this] { createLead(); });
    column->addWidget(create);
    addExtraFunnels(column, canWrite);
    return body;
}

// The lead could not be read: the linked patient's funnels still show.
QWidget* WhatsAppCrmSection::buildLeadMissing(bool canWrite)
{
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(whatsAppCrmText(QStringLiteral("Não foi possível carregar o lead."), whatsAppCrmMuted()));
    addExtraFunnels(column, canWrite);
    return body;
}

QWidget* WhatsAppCrmSection::buildLead(bool canWrite)
{
    const QJsonObject lead = *m_held->lead;
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    const QString name = lead.value(u"name").toString().trimmed();
    column->addWidget(
        whatsAppCrmText(name.isEmpty() ? QStringLiteral("Lead") : name, QStringLiteral("font-weight: 600;")));
    auto* stage
        = new AppSelectField(whatsAppAnyLeadFunnel(m_held->memberships) ? QStringLiteral("Etapa no Funil de leads")
                                                                        : QStringLiteral("Etapa"),
            body);
    stage->setObjectName(QStringLiteral("whatsAppCrmStage"));
    stage->setOptions(whatsAppStageOptions(m_held->stages));
    const std::optional<QString> current = jsonIdAsString(lead.value(u"stage_id"));
    // A stage id that the loaded stages do not contain leaves the field without a value rather
    // than showing a wrong stage.
    stage->setValue(whatsAppHasStage(m_held->stages, current) ? QVariant(*current) : QVariant());
    stage->setEnabled(canWrite && !m_busy);
    connect(stage, &AppSelectField::valueChanged, this, [this](const QVariant& value) { moveTo(value.toString()); });
    column->addWidget(stage);
    addExtraFunnels(column, canWrite);
    column->addWidget(whatsAppCrmText(QStringLiteral("Observações"), QStringLiteral("font-weight: 600;")));
    if (canWrite) {
        auto* note = new QPlainTextEdit(body);
        note->setObjectName(QStringLiteral("whatsAppCrmNote"));
        note->setPlaceholderText(QStringLiteral("Escreva uma observação"));
        keepTextAreaLines(note, 1, 4);
        // Filled before textChanged is connected, so restoring the draft does not run the handler.
        // From then on each edit goes to noteDraft, which is what the next redraw restores.
        note->setPlainText(m_held->noteDraft);
        note->setReadOnly(m_held->noteSaving);
        connect(note, &QPlainTextEdit::textChanged, this, [this, note] { m_held->noteDraft = note->toPlainText(); });
        auto* save = new AppIconButton(AppIconKind::send, QStringLiteral("Salvar observação"), body);
        save->setObjectName(QStringLiteral("whatsAppCrmSaveNote"));
        save->setEnabled(!m_busy);
        // The text is passed as a value of its own, because addNote() redraws at once and the
        // field it came from goes away.
        connect(save, &QAbstractButton::clicked, this, [this, note] { addNote(note->toPlainText()); });
        auto* noteRow = new QHBoxLayout;
        noteRow->addWidget(note, 1);
        noteRow->addWidget(save, 0, Qt::AlignBottom);
        column->addLayout(noteRow);
    }
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const QString notes = lead.value(u"notes").toString().trimmed();
    if (m_held->interactions.isEmpty() && notes.isEmpty())
        column->addWidget(whatsAppCrmText(QStringLiteral("Nenhuma observação ainda."), whatsAppCrmMuted()));
    for (const QJsonObject& entry : m_held->interactions)
        column->addWidget(whatsAppDiaryEntry(entry, clock));
    // The lead's own notes field is shown as a last diary entry, dated with the lead's creation
    // and without an author.
    if (!notes.isEmpty())
        column->addWidget(whatsAppDiaryEntry(
            QJsonObject { { "content", lead.value(u"notes") }, { "created_at", lead.value(u"created_at") } }, clock));
    return body;
}

// Reads the stages afresh, creates the lead, tells the host, adds the card of a chosen extra
// funnel and then loads the new lead. The values taken from m_args come first, as locals, so a
// request already under way is carried through even when the section is gone.
QCoro::Task<> WhatsAppCrmSection::createLead()
{
    QPointer<WhatsAppCrmSection> self(this);
    const QString contact = m_args.contactName.trimmed();
    const std::optional<QString> phone = m_args.phone;
    const std::function<QCoro::Task<>(QString)> tell = m_args.onLeadCreated;
    const QPointer<QWidget> window(this->window());
    setBusy(true);
    try {
        QCoro::Task<JsonList> asking = readProvider(crmFunnelApiProvider).getCrmStages(true);
        const JsonList stages = co_await std::move(asking);
        if (stages.isEmpty())
            throw WhatsAppNoStages();
        const std::optional<QString> chosen = self ? m_held->chosenStage : std::nullopt;
        const std::optional<QJsonObject> target
            = self ? whatsAppFunnelById(m_held->memberships, m_held->chosenFunnel) : std::nullopt;
        // The lead itself takes a stage of the default funnel. With an extra funnel chosen, say
        // "7" at stage "31", the lead gets the first default stage, and "31" goes on the card for
        // funnel "7" further down. A chosen stage that the fresh list lacks also gives way to the
        // first one.
        const QString stage = !target && whatsAppHasStage(stages, chosen)
            ? *chosen
            : jsonIdAsString(stages.constFirst().value(u"id")).value_or(QString());
        QJsonObject body { { "name",
                               !contact.isEmpty() ? contact : phone.value_or(QStringLiteral("Contato do WhatsApp")) },
            { "source", "WhatsApp" }, { "stage_id", stage } };
        if (phone) {
            body.insert(QStringLiteral("phone"), *phone);
            body.insert(QStringLiteral("whatsapp"), *phone);
        }
        QJsonObject attempt = body;
        // The funnel is not part of the request body, yet it belongs to what identifies the try:
        // the same contact sent to another funnel is a different attempt.
        attempt.insert(QStringLiteral("funnel"), target ? target->value(u"id") : QJsonValue());
        // Declared outside the block so that the task outlives the guard: the request is made
        // while the guard exists, and the guard is gone before the coroutine waits for the answer.
        std::optional<QCoro::Task<QJsonObject>> creating;
        {
            // The funnel card sent after the answer belongs to the same try and keeps its key too.
            std::optional<WriteActionGuard> keys;
            if (self)
                keys.emplace(m_held->leadWrites.begin(attempt));
            creating.emplace(readProvider(crmApiProvider).createCrmLead(body));
        }
        QJsonObject answer;
        try {
            auto awaitedAnswer = co_await std::move(*creating);
            answer = std::move(awaitedAnswer);
        } catch (...) {
            if (self)
                m_held->leadWrites.failed(attempt, std::current_exception());
            throw;
        }
        // Accepts both shapes of answer: the lead wrapped under "lead", or the lead as the answer
        // itself.
        const QJsonObject lead = answer.value(u"lead").isObject() ? answer.value(u"lead").toObject() : answer;
        const QString id = jsonIdAsString(lead.value(u"id")).value_or(QString());
        if (self)
            m_held->createdLeadId = id;
        // The host learns of the lead as soon as it exists, so a failing card cannot leave it unlinked.
        QCoro::Task<> telling = tell(id);
        co_await std::move(telling);
        std::exception_ptr cardFailure;
        if (target) {
            try {
                const CrmFunnelCardTarget card { .leadId = id, .stageId = chosen };
                const QString funnelId = jsonIdAsString(target->value(u"id")).value_or(QString());
                QCoro::Task<ApiResponse> adding = readProvider(crmFunnelApiProvider).addCrmFunnelCard(funnelId, card);
                co_await std::move(adding);
            } catch (...) {
                // Kept instead of thrown, because the lead already exists: it is loaded first, and
                // the failure is rethrown afterwards to reach the notice below.
                cardFailure = std::current_exception();
            }
        }
        // Unless the host has meanwhile shown another lead, the new one is read once.
        if (self && (!m_args.leadId || m_args.leadId == id))
            load();
        if (cardFailure)
            std::rethrow_exception(cardFailure);
    } catch (const WhatsAppNoStages& empty) {
        if (self)
            AppNotice::error(this, QStringLiteral("Não foi possível criar o lead: ") + QString::fromUtf8(empty.what()));
    } catch (...) {
        // The host may have redrawn the panel once told of the lead: the window still hears of a failed card.
        if (QWidget* shownOn = self ? static_cast<QWidget*>(this) : window.data())
            AppNotice::error(
                shownOn, errorNotice(QStringLiteral("Não foi possível criar o lead"), std::current_exception()));
    }
    if (self)
        setBusy(false);
}

// Picking the stage the lead already has sends nothing. After a failure the held lead still has
// its old stage, so the closing redraw puts the field back to it.
QCoro::Task<> WhatsAppCrmSection::moveTo(QString stageId)
{
    if (!m_held->lead || jsonIdAsString(m_held->lead->value(u"stage_id")) == stageId)
        co_return;
    QPointer<WhatsAppCrmSection> self(this);
    const QString id = jsonIdAsString(m_held->lead->value(u"id")).value_or(QString());
    setBusy(true);
    try {
        QCoro::Task<QJsonObject> moving = readProvider(crmApiProvider).moveCrmLead(id, 0, stageId);
        const QJsonObject answer = co_await std::move(moving);
        // The held lead is replaced when the answer carries one, and the redraw then shows its
        // stage.
        if (self && answer.value(u"lead").isObject())
            m_held->lead = answer.value(u"lead").toObject();
    } catch (...) {
        if (self)
            AppNotice::error(
                this, errorNotice(QStringLiteral("Não foi possível mudar a etapa"), std::current_exception()));
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> WhatsAppCrmSection::addNote(QString text)
{
    const QString content = text.trimmed();
    if (!m_held->lead || content.isEmpty())
        co_return;
    QPointer<WhatsAppCrmSection> self(this);
    const QString id = jsonIdAsString(m_held->lead->value(u"id")).value_or(QString());
    // Set before setBusy(), whose redraw builds the note field read-only from it.
    m_held->noteSaving = true;
    setBusy(true);
    try {
        const QJsonObject interaction { { "type", "note" }, { "content", content } };
        // The lead id and the text together identify the send, so the same words written to
        // another lead count as a different note.
        const QByteArray sent = unansweredSendContent({ id, content });
        // The lambda refers to locals by reference; they live in this coroutine's frame, which
        // lasts until the answer is awaited below.
        QCoro::Task<QJsonObject> saving = m_noteSends.send<QJsonObject>(
            sent, [&] { return readProvider(crmApiProvider).createCrmLeadInteraction(id, interaction); });
        const QJsonObject answer = co_await std::move(saving);
        if (self) {
            m_held->noteDraft.clear();
            // Put in front, so the new note heads the diary without another load.
            m_held->interactions.prepend(
                answer.value(u"interaction").isObject() ? answer.value(u"interaction").toObject() : answer);
        }
    } catch (...) {
        if (self)
            AppNotice::error(
                this, errorNotice(QStringLiteral("Não foi possível salvar a observação"), std::current_exception()));
    }
    if (!self)
        co_return;
    m_held->noteSaving = false;
    setBusy(false);
}

// Adds a stage field for each funnel the contact has a card in, and one button whose menu lists
// the funnels it can still join. Without the write right the fields stay visible but disabled, and
// the button is left out.
void WhatsAppCrmSection::addExtraFunnels(QVBoxLayout* column, bool canWrite)
{
    if (m_loading)
        return;
    const bool forLead = m_held->lead.has_value();
    const bool forPatient = m_args.patientId.has_value();
    QList<QJsonObject> joinable;
    for (const QJsonObject& funnel : m_held->memberships) {
        const bool leadKind = whatsAppIsLeadFunnel(funnel);
        // Lead funnels need a loaded lead and the others a linked patient. For a contact with a
        // patient but no lead, the lead funnels are skipped here and offered by buildNewLead()
        // instead.
        if (!(leadKind ? forLead : forPatient))
            continue;
        const JsonList stages = whatsAppStagesOf(funnel);
        if (!funnel.value(u"card").isObject()) {
            // A funnel without stages has nowhere to put a card, so it is not offered.
            if (!stages.isEmpty())
                joinable.append(funnel);
            continue;
        }
        const QJsonObject card = funnel.value(u"card").toObject();
        const QString name = funnel.value(u"name").toString().trimmed();
        auto* select = new AppSelectField(name.isEmpty() ? QStringLiteral("Funil") : name);
        select->setObjectName(QStringLiteral("whatsAppCrmFunnelCard"));
        select->setOptions(whatsAppStageOptions(stages));
        const std::optional<QString> current = jsonIdAsString(card.value(u"stage_id"));
        select->setValue(current ? QVariant(*current) : QVariant());
        select->setEnabled(canWrite && !m_busy);
        // The card is captured by value, as a reload replaces the memberships it came from.
        connect(select, &AppSelectField::valueChanged, this,
            [this, card](const QVariant& value) { moveCard(card, value.toString()); });
        column->addWidget(select);
    }
    if (!canWrite || joinable.isEmpty())
        return;
    const QString title = QStringLiteral("Adicionar a outro funil");
    QPushButton* add = makeOutlinedButton(title);
    add->setIcon(QIcon(iconPixmap(u"add", appColors().sage900, 18)));
    add->setObjectName(QStringLiteral("whatsAppCrmAddToFunnel"));
    add->setToolTip(title);
    add->setEnabled(!m_busy);
    // setMenu() does not take ownership, so the menu is made a child of the button and goes with
    // it.
    auto* menu = new QMenu(add);
    for (const QJsonObject& funnel : joinable) {
        QAction* action = menu->addAction(plainButtonText(funnel.value(u"name").toString()));
        connect(action, &QAction::triggered, this, [this, funnel] { addToFunnel(funnel); });
    }
    add->setMenu(menu);
    column->addWidget(add, 0, Qt::AlignLeft);
}

// Refreshes the memberships alone and leaves drawing to the caller. A failure is passed on to the
// awaiting coroutine.
QCoro::Task<> WhatsAppCrmSection::reloadFunnels()
{
    QPointer<WhatsAppCrmSection> self(this);
    QCoro::Task<JsonList> asking
        = readProvider(crmFunnelApiProvider).getCrmFunnelMemberships(leadId(), m_args.patientId);
    const JsonList memberships = co_await std::move(asking);
    if (self)
        m_held->memberships = memberships;
}

QCoro::Task<> WhatsAppCrmSection::moveCard(QJsonObject card, QString stageId)
{
    if (jsonIdAsString(card.value(u"stage_id")) == stageId)
        co_return;
    const QString id = jsonIdAsString(card.value(u"id")).value_or(QString());
    QCoro::Task<> writing
        = writeCard([id, stageId] { return readProvider(crmFunnelApiProvider).moveCrmFunnelCard(id, stageId); },
            QStringLiteral("Não foi possível mudar a etapa"));
    co_await std::move(writing);
}

// The card is tied to either the lead or the patient, by the kind of the funnel, and the other id
// stays empty.
QCoro::Task<> WhatsAppCrmSection::addToFunnel(QJsonObject funnel)
{
    CrmFunnelCardTarget target;
    if (whatsAppIsLeadFunnel(funnel))
        target.leadId = leadId();
    else
        target.patientId = m_args.patientId;
    const QString id = jsonIdAsString(funnel.value(u"id")).value_or(QString());
    // Funnel, lead and patient identify the send: lead "42" joining funnel "7" gives {"7", "42",
    // ""}, so the same choice repeated has the same content.
    const QByteArray content
        = unansweredSendContent({ id, target.leadId.value_or(QString()), target.patientId.value_or(QString()) });
    QCoro::Task<> writing = writeCard(
        [sends = m_cardSends, content, id, target] {
            return sends.send<ApiResponse>(
                content, [&] { return readProvider(crmFunnelApiProvider).addCrmFunnelCard(id, target); });
        },
        QStringLiteral("Não foi possível adicionar ao funil"));
    co_await std::move(writing);
}

// The shared path of the card writes: busy, send, read the funnels again, and show a failure under
// the caller's text. The function is taken by value and so stays in the coroutine's frame, with
// everything it captured, while its request runs.
QCoro::Task<> WhatsAppCrmSection::writeCard(std::function<QCoro::Task<ApiResponse>()> write, QString failure)
{
    QPointer<WhatsAppCrmSection> self(this);
    setBusy(true);
    try {
        QCoro::Task<ApiResponse> sending = write();
        co_await std::move(sending);
        // The funnels are read again only for a section that still exists, since reloadFunnels()
        // reads its members at once.
        if (self) {
            QCoro::Task<> reloading = reloadFunnels();
            co_await std::move(reloading);
        }
    } catch (...) {
        if (self)
            AppNotice::error(this, errorNotice(failure, std::current_exception()));
    }
    if (self)
        setBusy(false);
}

} // namespace oravela

#include "moc_whatsapp_crm_section.cpp"
