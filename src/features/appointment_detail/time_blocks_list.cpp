/*
 * Shows the dated blocks of one owner and carries changes to the agenda API. The work runs in
 * coroutines: load() fetches, keeps the answer in m_blocks and redraws, while create() and edit()
 * open the block dialog, hand it a save callback and read the list again afterwards. redraw()
 * rebuilds the whole body from m_loading, m_error and m_blocks, so a changed flag shows once it
 * has run. The widget can be destroyed during an await, so these three hold a QPointer to it and
 * test that before they touch a member again.
 */
#include "features/appointment_detail/time_blocks_list.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/lost_answer_note.h"
#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/app_notice.h"
#include "domain/appointments/appointment_detail_rules.h"
#include "domain/appointments/service_instants.h"
#include "features/appointment_detail/block_conflicts.h"
#include "features/appointment_detail/block_time_dialog.h"
#include "features/appointment_detail/time_block_creation.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace oravela {

namespace {

// A block without a pattern, or with a pattern of another type, yields an empty or different value
// here and counts as not weekly.
bool isWeekly(const QJsonObject& block)
{
    return block.value(u"recurrence_pattern").toObject().value(u"type")
        == QJsonValue(QStringLiteral("weekdays_in_range"));
}

// Turns "2024-03-05" into "05/03/2024". Text that does not read as an ISO date gives an empty
// string, which blockLine() takes as a missing end of the range.
QString dayText(const QString& isoDay)
{
    const QDate day = QDate::fromString(isoDay, Qt::ISODate);
    return day.isValid() ? day.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

bool isProfessional(const TimeBlocksOwner& owner) { return owner.kind == TimeBlocksOwner::Kind::professional; }

// Not a coroutine itself: it picks the request by the owner's kind and hands on the API's task for
// load() to await.
QCoro::Task<JsonList> ownerBlocks(const TimeBlocksOwner& owner)
{
    const AgendaApi& agenda = readProvider(agendaApiProvider);
    if (owner.kind == TimeBlocksOwner::Kind::room)
        return agenda.getAgendaTimeBlocksForRoom(owner.name);
    return agenda.getAgendaTimeBlocksForProfessional(owner.name);
}

// The block dialog on the clinic's day, with the owner chosen.
BlockTimeInputs blockInputs(const TimeBlocksOwner& owner)
{
    BlockTimeInputs inputs;
    inputs.day = readProvider(clinicClockProvider).today();
    // A room's block offers that one room and leaves members and default time as BlockTimeInputs
    // has them; the professional's branch below fills these in.
    if (owner.kind == TimeBlocksOwner::Kind::room) {
        inputs.roomNames = { owner.name };
        inputs.initialRoom = owner.name;
        return inputs;
    }
    inputs.roomNames = owner.roomNames;
    inputs.defaultTime = QStringLiteral("08:00");
    inputs.members = { QJsonObject { { "name", owner.name } } };
    inputs.initialProfessional = owner.name;
    return inputs;
}

// Sends the payloads in order under the same id; the first failure ends the loop and reaches the
// caller. The parameters are taken by value because the coroutine outlives the call that started
// it.
QCoro::Task<> updateBlocks(QString id, QList<QJsonObject> payloads)
{
    for (const QJsonObject& payload : std::as_const(payloads)) {
        auto update = readProvider(agendaApiProvider).updateAgendaTimeBlock(id, payload);
        co_await std::move(update);
    }
}

// New blocks, sent one after the other once the user saw what lies underneath. A block of this list is
// known by its place in the dialog (they all block the same owner). Once some were stored a failure shows
// them in the list and says how many; the dialog stays open for the rest either way.
QCoro::Task<> createBlocks(QPointer<QWidget> host, TimeBlocksOwner owner, std::shared_ptr<TimeBlockCreation> done,
    std::function<void()> reread, QList<QJsonObject> payloads)
{
    for (QJsonObject& payload : payloads) {
        // A room's block belongs to that room whatever the dialog held.
        if (owner.kind == TimeBlocksOwner::Kind::room)
            payload.insert(QStringLiteral("room"), owner.name);
    }
    // Compared after the room was put in: `created` holds payloads that already carry it, so an
    // earlier comparison would miss them and send stored blocks again.
    const QList<QJsonObject> missing = done->missing(payloads);
    auto check = confirmBlockConflicts(host, missing);
    const bool go = co_await std::move(check);
    // A refused conflict check ends the save as cancelled, before anything was sent in this try.
    if (!go)
        throw SaveCancelled();
    try {
        for (int i = 0; i < payloads.size(); ++i) {
            // Stored blocks are skipped by place instead of looping over `missing`, so a block
            // keeps its name between tries. With the first of three stored, the next try sends
            // names "1" and "2", the same ones they had before.
            if (!missing.contains(payloads.at(i)))
                continue;
            auto create = createTimeBlock(done, QString::number(i), payloads.at(i));
            co_await std::move(create);
        }
    } catch (...) {
        // `created` also counts earlier tries. If it is empty the error goes on unchanged; with
        // one block stored before and one now, out of three, the notice says 2 of 3.
        if (done->created.isEmpty())
            throw;
        if (host) {
            reread();
            AppNotice::show(
                host, partialTimeBlocksMessage(done->created.size(), payloads.size(), std::current_exception()));
        }
        // The notice above has told the reason, so the error is replaced by a cancellation instead
        // of being passed on.
        throw SaveCancelled();
    }
}

// Made outside the coroutines that open the dialog: a lambda built inside a co_await expression is not
// destroyed reliably by the compiler in use.
// `lost` is set when a save's answer was lost: the blocks are read again even if the dialog is then left.
BlockTimeSave creationSave(QWidget* host, const TimeBlocksOwner& owner, std::shared_ptr<TimeBlockCreation> done,
    std::function<void()> reread, std::shared_ptr<bool> lost)
{
    // The callback runs after this function has returned, so it holds copies and shared pointers;
    // the host is a QPointer because it may be gone by then.
    return [host = QPointer<QWidget>(host), owner, done, reread, lost](QList<QJsonObject> payloads) {
        return notingLostAnswer(createBlocks(host, owner, done, reread, std::move(payloads)), lost);
    };
}

// Counterpart of creationSave() for an existing block: the id is fixed when the dialog opens and
// goes with whatever payloads it hands back.
BlockTimeSave updateSave(const QString& id, std::shared_ptr<bool> lost)
{
    return [id, lost](
               QList<QJsonObject> payloads) { return notingLostAnswer(updateBlocks(id, std::move(payloads)), lost); };
}

} // namespace

// The button's text depends on m_owner, which is declared before m_create and so is initialised
// first; keep that order in the class.
TimeBlocksList::TimeBlocksList(TimeBlocksOwner owner, QWidget* parent)
    : QWidget(parent)
    , m_owner(std::move(owner))
    , m_create(new AppCreateButton(m_owner.kind == TimeBlocksOwner::Kind::room ? QStringLiteral("Novo bloqueio")
                                                                               : QStringLiteral("Novo Bloqueio"),
          AppIconKind::add, AppCreateButtonStyle::tonal))
    , m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("timeBlocksList"));
    // Trimmed before the test below, so a name of blanks counts as no name, and requests carry the
    // name without outer spaces.
    m_owner.name = m_owner.name.trimmed();
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(8);
    // A professional not saved yet has no name for blocks to go by.
    if (isProfessional(m_owner) && m_owner.name.isEmpty()) {
        // The button was made without a parent. It gets one here too, so the widget owns it and
        // createButton() still returns a live button, though hidden.
        m_create->setParent(this);
        m_create->hide();
        auto* ask = new QLabel(QStringLiteral("Informe o nome do profissional para configurar bloqueios."), this);
        ask->setObjectName(QStringLiteral("timeBlocksNoName"));
        ask->setTextFormat(Qt::PlainText);
        ask->setWordWrap(true);
        ask->setAlignment(Qt::AlignCenter);
        m_column->addWidget(ask);
        m_column->addStretch(1);
        return;
    }
    auto* header = new QHBoxLayout;
    auto* intro = new QLabel(m_owner.kind == TimeBlocksOwner::Kind::room
            ? QStringLiteral("Bloqueios temporários da sala (almoço, fechado, pausa, manutenção…).")
            : QStringLiteral("Bloqueios para datas específicas (férias, feriados, compromissos únicos)."),
        this);
    intro->setWordWrap(true);
    intro->setProperty(
        "textRole", m_owner.kind == TimeBlocksOwner::Kind::room ? QStringLiteral("small") : QStringLiteral("muted"));
    header->addWidget(intro, 1);
    m_create->setParent(this);
    m_create->setObjectName(QStringLiteral("timeBlocksCreate"));
    connect(m_create, &QAbstractButton::clicked, this, &TimeBlocksList::openNew);
    header->addWidget(m_create);
    m_column->addLayout(header);
    m_slot = new QVBoxLayout;
    m_column->addLayout(m_slot);
    m_column->addStretch(1);
    // Must come last: load() runs up to its first await during this call, and its redraw() already
    // needs m_slot to put the spinner in.
    load();
}

// Reads the owner's blocks and shows the outcome. Callers drop the task; the coroutine still runs
// to its end, and failures are turned into text or a notice here.
QCoro::Task<> TimeBlocksList::load()
{
    QPointer<TimeBlocksList> self(this);
    // Reads may overlap (a change reads the list again): only the latest one's answer is shown.
    const int round = ++m_loadRound;
    // A professional's list read again stays on screen meanwhile.
    m_loading = !isProfessional(m_owner) || m_blocks.isEmpty();
    m_reading = true;
    m_error.clear();
    redraw();
    try {
        auto task = ownerBlocks(m_owner);
        JsonList blocks = co_await std::move(task);
        // `self` is tested first, since m_loadRound belongs to the widget. If round 2 started
        // while round 1 was waiting, round 1 stops here and leaves the flags alone: they now
        // describe round 2.
        if (!self || round != m_loadRound)
            co_return;
        m_blocks = std::move(blocks);
        m_loaded = true;
    } catch (...) {
        // A failure of an outdated read is dropped in the same way, so it cannot cover the newer
        // answer.
        if (!self || round != m_loadRound)
            co_return;
        const std::exception_ptr failure = std::current_exception();
        const QString prefix = isProfessional(m_owner) ? QStringLiteral("Erro ao carregar")
                                                       : QStringLiteral("Erro ao carregar bloqueios");
        // A 403 gets a plain sentence about permission; other failures go through errorNotice()
        // with the prefix for this kind of owner.
        const QString told = failureStatus(failure) == 403 ? QStringLiteral("Você não tem permissão para ver a agenda.")
                                                           : errorNotice(prefix, failure);
        // A room's list already read stays and a notice tells; a list never read says why, with a retry.
        if (m_loaded && !isProfessional(m_owner))
            AppNotice::show(this, told);
        else
            m_error = told;
    }
    // Reached by the latest round alone, after success or failure. Both flags must be down before
    // redraw(), which derives from them what to show and whether it can be clicked.
    m_loading = false;
    m_reading = false;
    redraw();
}

// Replaces the whole body. The old one is hidden at once but deleted later, because the call may
// come from inside it: the retry button's click runs load(), which redraws while that button is
// still emitting its signal.
void TimeBlocksList::redraw()
{
    if (m_body) {
        m_slot->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    auto* column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    if (m_loading) {
        auto* spinner = new BusySpinner(24, appColors().sage600, m_body);
        spinner->setObjectName(QStringLiteral("timeBlocksLoading"));
        // An error goes before the cards. A professional's failed second read therefore shows its
        // message in place of the old list, while a room's leaves m_error empty and keeps its
        // cards.
        column->addWidget(spinner, 0, Qt::AlignCenter);
    } else if (!m_error.isEmpty() || m_blocks.isEmpty()) {
        const QString none = isProfessional(m_owner) ? QStringLiteral("Nenhum bloqueio pontual.")
                                                     : QStringLiteral("Nenhum bloqueio cadastrado.");
        auto* text = new QLabel(m_error.isEmpty() ? none : m_error, m_body);
        text->setObjectName(QStringLiteral("timeBlocksMessage"));
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        text->setAlignment(Qt::AlignCenter);
        column->addWidget(text);
        if (!m_error.isEmpty() && !isProfessional(m_owner)) {
            QPushButton* retry = makeTextButton(QStringLiteral("Tentar novamente"), m_body);
            retry->setObjectName(QStringLiteral("timeBlocksRetry"));
            connect(retry, &QPushButton::clicked, this, [this] { load(); });
            column->addWidget(retry, 0, Qt::AlignCenter);
        }
    } else {
        for (const QJsonObject& block : std::as_const(m_blocks))
            column->addWidget(card(block));
    }
    // Nothing else starts while a block is removed, nor from cards kept on screen while the list is read
    // again: they may name a block that is gone.
    const bool idle = !m_busy && !m_reading;
    m_body->setEnabled(idle);
    m_create->setEnabled(idle);
    m_slot->addWidget(m_body);
    m_body->setVisible(true);
}

// Builds for example "05/03/2024 • 08:00 - 09:30", or "01/03/2024 a 31/03/2024 • 08:00 - 09:30"
// for a repeat. The times need both ends; if one does not read, neither is shown.
QString TimeBlocksList::blockLine(const QJsonObject& block)
{
    const ClinicClock& clock = readProvider(clinicClockProvider);
    const std::optional<QDateTime> start = clinicTimeOf(clock, block, u"starts_at");
    const std::optional<QDateTime> end = clinicTimeOf(clock, block, u"ends_at");
    const QString times = start && end
        ? start->toString(QStringLiteral("HH:mm")) + QStringLiteral(" - ") + end->toString(QStringLiteral("HH:mm"))
        : QString();
    const QJsonValue pattern = block.value(u"recurrence_pattern");
    // A repeat takes its dates from the pattern, not from starts_at. The range needs both days,
    // otherwise it is left empty.
    if (block.value(u"is_recurring").toBool() && pattern.isObject()) {
        const QString from = dayText(pattern.toObject().value(u"start_date").toString());
        const QString to = dayText(pattern.toObject().value(u"end_date").toString());
        const QString range = from.isEmpty() || to.isEmpty() ? QString() : from + QStringLiteral(" a ") + to;
        return times.isEmpty() ? range : range + QStringLiteral(" • ") + times;
    }
    // The day comes from the start on the clinic's clock, so it agrees with the hours beside it.
    const QString day = start ? start->toString(QStringLiteral("dd/MM/yyyy")) : QString();
    return day + QStringLiteral(" • ") + times;
}

// Builds one card inside the current m_body, so redraw() must have made the new body before it
// calls this.
QWidget* TimeBlocksList::card(const QJsonObject& block)
{
    auto* card = new AppSurfaceCard(m_body);
    card->setObjectName(QStringLiteral("timeBlockCard"));
    card->setTappable(true);
    auto* content = new QWidget;
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel(content);
    icon->setObjectName(QStringLiteral("timeBlockIcon"));
    // The icon and the badge below follow different tests: a repeat that is not weekly has the
    // "block" icon together with the "Período" badge.
    const QString iconName = isWeekly(block) ? QStringLiteral("repeat") : QStringLiteral("block");
    icon->setProperty("iconName", iconName);
    icon->setPixmap(iconPixmap(iconName, appColors().danger, 20));
    row->addWidget(icon, 0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    auto* titleRow = new QHBoxLayout;
    const QString reason = readText(block, u"reason").trimmed();
    auto* title = new QLabel(reason.isEmpty() ? QStringLiteral("Bloqueio") : reason, content);
    card->setAccessibleName(title->text());
    // The reason is free text. A QLabel guesses the format by default and would render a reason
    // that looks like markup.
    title->setTextFormat(Qt::PlainText);
    titleRow->addWidget(title);
    if (block.value(u"is_recurring").toBool())
        titleRow->addWidget(new AppBadge(isWeekly(block) ? QStringLiteral("Recorrente") : QStringLiteral("Período"),
            BadgeTone::neutral, {}, content));
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    auto* line = new QLabel(blockLine(block), content);
    line->setTextFormat(Qt::PlainText);
    line->setProperty("textRole", QStringLiteral("muted"));
    texts->addWidget(line);
    if (isProfessional(m_owner)) {
        const std::optional<QString> creator
            = createdByLabel(block, u"created_by_name", u"created_at", readProvider(clinicClockProvider));
        if (creator) {
            auto* by = new QLabel(QStringLiteral("Bloqueado por ") + *creator, content);
            by->setObjectName(QStringLiteral("timeBlockCreator"));
            by->setTextFormat(Qt::PlainText);
            by->setProperty("textRole", QStringLiteral("muted"));
            texts->addWidget(by);
        }
    }
    row->addLayout(texts, 1);
    card->setContent(content);
    // The block is copied into the handler, so a click does not depend on m_blocks, which a later
    // read replaces.
    connect(card, &AppSurfaceCard::clicked, this, [this, block] { openBlock(block); });
    return card;
}

// Starts the coroutine and drops its task. That loses no error, since create() catches what the
// dialog throws.
void TimeBlocksList::openNew() { create(); }

void TimeBlocksList::openBlock(const QJsonObject& block) { edit(block); }

QCoro::Task<> TimeBlocksList::create()
{
    QPointer<TimeBlocksList> self(this);
    BlockTimeInputs inputs = blockInputs(m_owner);
    const auto lost = std::make_shared<bool>(false);
    // Lives as long as this dialog: its tries share the stored blocks and their keys, and the next
    // dialog starts with none.
    const auto done = std::make_shared<TimeBlockCreation>();
    try {
        // Called from the save while the dialog is still open, so the list behind it already shows
        // the blocks stored so far.
        const auto reread = [self] {
            if (self)
                self->load();
        };
        auto dialog = BlockTimeDialog::show(this, std::move(inputs), creationSave(this, m_owner, done, reread, lost));
        const auto payloads = co_await std::move(dialog);
        // Blocks stored before a failure are in the list even when the dialog is then left.
        if (self && (payloads || *lost || !done->created.isEmpty()))
            load();
    } catch (...) {
        if (self) {
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao criar bloqueio"), std::current_exception()));
            if (*lost)
                load();
        }
    }
}

// Takes the block by value: the coroutine goes on after openBlock() has returned and its reference
// may have ended.
QCoro::Task<> TimeBlocksList::edit(QJsonObject block)
{
    QPointer<TimeBlocksList> self(this);
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    BlockTimeInputs inputs = blockInputs(m_owner);
    inputs.existingBlock = block;
    const auto lost = std::make_shared<bool>(false);
    try {
        auto dialog = BlockTimeDialog::show(this, std::move(inputs), updateSave(id, lost));
        const auto result = co_await std::move(dialog);
        // Left without a result, but an update's answer was lost: the change may be stored, so the
        // list is read. The next test then returns, which keeps this to one read.
        if (self && *lost && (!result || result->isEmpty()))
            load();
        if (!self || !result || result->isEmpty())
            co_return;
        // Updates were sent by the save callback; a removal comes back as a marked payload and is
        // carried out here.
        if (result->first().value(u"_action") == QJsonValue(QStringLiteral("delete"))) {
            // The flag takes effect through redraw(), which disables the cards and the create
            // button until the removal has ended.
            m_busy = true;
            redraw();
            auto removal = readProvider(agendaApiProvider).deleteAgendaTimeBlock(id);
            co_await std::move(removal);
        }
        if (self) {
            // Cleared before load(): its first redraw stays disabled through m_reading, and the
            // last one enables the cards again.
            m_busy = false;
            load();
        }
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (self) {
            m_busy = false;
            // Brings the cards back to use after a failed removal, even when no new read follows.
            redraw();
            AppNotice::info(this, errorNotice(QStringLiteral("Erro ao salvar bloqueio"), error));
            // A removal whose answer was lost may be done: the list shows whether the block is still there.
            if (isOutcomeUnknown(error))
                load();
        }
    }
}

} // namespace oravela

#include "moc_time_blocks_list.cpp"
