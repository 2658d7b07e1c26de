#include "features/agenda/screens/agenda_block_actions.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/api/lost_answer_note.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/time/service_instant.h"
#include "core/widgets/dialogs/save_action.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/widgets/agenda_block_removal_dialog.h"
#include "features/appointment_detail/block_conflicts.h"
#include "features/appointment_detail/block_time_dialog.h"
#include "features/appointment_detail/time_block_creation.h"

#include <QPointer>
#include <QScopeGuard>

#include <algorithm>
#include <memory>

namespace oravela {

namespace {

// The edit of a tapped block, sent from its dialog.
QCoro::Task<> agendaBlocksUpdate(QString id, QList<QJsonObject> payloads)
{
    auto update = readProvider(agendaApiProvider).updateAgendaTimeBlock(id, payloads.first());
    co_await std::move(update);
}

// A block of the agenda's dialog is known by whom it blocks.
QString agendaBlockTarget(const QJsonObject& payload)
{
    return readText(payload, u"professional_name") + u'\n' + readText(payload, u"room");
}

// New blocks, sent from their dialog: the question when appointments lie underneath, then one block after
// the other, in order. Once some were stored a failure shows them on the page and says how many; the
// dialog stays open for the rest either way.
QCoro::Task<> agendaBlocksCreate(QPointer<QWidget> host, QPointer<AgendaPageState> state,
    std::shared_ptr<TimeBlockCreation> done, QList<QJsonObject> payloads)
{
    const QList<QJsonObject> missing = done->missing(payloads);
    auto check = confirmBlockConflicts(host, missing, state ? state->reference().members : JsonList {});
    const bool go = co_await std::move(check);
    if (!go)
        throw SaveCancelled();
    try {
        for (const QJsonObject& payload : missing) {
            auto create = createTimeBlock(done, agendaBlockTarget(payload), payload);
            co_await std::move(create);
        }
    } catch (...) {
        if (done->created.isEmpty())
            throw;
        if (state)
            state->load();
        if (host)
            AppNotice::show(
                host, partialTimeBlocksMessage(done->created.size(), payloads.size(), std::current_exception()));
        throw SaveCancelled();
    }
}

// Tells a failure that reached the flow; one the dialog called off or already told stays silent.
void agendaBlocksTellFailure(QWidget* host, const QString& context, std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const SaveCancelled&) {
        return;
    } catch (...) {
    }
    AppNotice::show(host, errorNotice(context, error));
}

// What the dialog opens with on `day`, the names offered drawn from the page.
BlockTimeInputs agendaBlocksInputs(const AgendaPageState& state, const QDate& day)
{
    return BlockTimeInputs { .day = day,
        .members = state.reference().members,
        .professionalNames = agendaProfessionalOptions(state),
        .roomNames = agendaRoomOptions(state),
        .schedule = state.schedule() };
}

// The dialog chooses among the members: a page opened without them reads them again first.
QCoro::Task<> agendaBlocksEnsureMembers(QPointer<AgendaPageState> state)
{
    if (state && state->reference().members.isEmpty()) {
        auto reload = state->reloadReference();
        co_await std::move(reload);
    }
}

// `lost` is set when a save's answer was lost: the day is read again even if the dialog is then left.
BlockTimeSave agendaBlocksCreation(const AgendaPageContext& page, std::shared_ptr<bool> lost)
{
    return [host = page.host, state = page.state, created = std::make_shared<TimeBlockCreation>(), lost](
               QList<QJsonObject> payloads) {
        return notingLostAnswer(agendaBlocksCreate(host, state, created, std::move(payloads)), lost);
    };
}

BlockTimeSave agendaBlocksEdit(const QString& id, std::shared_ptr<bool> lost)
{
    return [id, lost](QList<QJsonObject> payloads) {
        return notingLostAnswer(agendaBlocksUpdate(id, std::move(payloads)), lost);
    };
}

// A dialog left after a lost answer may have stored its work: the day shows what the service holds.
void agendaBlocksReadAfterLoss(const AgendaPageContext& page, const std::shared_ptr<bool>& lost)
{
    if (*lost && page.isAlive())
        page.state->load();
}

// Before a block is made: the unit to write in (in the all-units scope) and the professionals to offer.
// Answers whether to go on with the page still there.
QCoro::Task<bool> agendaBlocksReadyToCreate(AgendaPageContext page, QString purpose)
{
    if (!page.isAlive())
        co_return false;
    auto prompt = promptUnitSelectionForWrite(page.host, purpose);
    const bool writable = co_await std::move(prompt);
    if (!writable || !page.isAlive())
        co_return false;
    auto members = agendaBlocksEnsureMembers(page.state);
    co_await std::move(members);
    co_return page.isAlive();
}

// The blocks made through the dialog, stored and the page reloaded; nothing when the dialog was left, the page
// went or the save failed (which is told with `failure`).
QCoro::Task<std::optional<QList<QJsonObject>>> agendaBlocksCreateThroughDialog(
    AgendaPageContext page, BlockTimeInputs inputs, QString failure)
{
    const auto lost = std::make_shared<bool>(false);
    try {
        auto dialog = BlockTimeDialog::show(page.host, std::move(inputs), agendaBlocksCreation(page, lost));
        std::optional<QList<QJsonObject>> payloads = co_await std::move(dialog);
        if (!page.isAlive() || !payloads || payloads->isEmpty()) {
            agendaBlocksReadAfterLoss(page, lost);
            co_return std::nullopt;
        }
        page.state->load();
        co_return payloads;
    } catch (...) {
        if (page.isAlive())
            agendaBlocksTellFailure(page.host, failure, std::current_exception());
    }
    co_return std::nullopt;
}

} // namespace

AgendaBlockActions::AgendaBlockActions(AgendaPageContext page, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
{
}

QCoro::Task<> AgendaBlockActions::handleBlockTap(QJsonObject block)
{
    const AgendaPageContext page = m_page;
    const QPointer<QWidget> host = page.host;
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    if (!page.isAlive() || id.isEmpty() || m_removing.contains(id))
        co_return;
    const QString source = readText(block, u"source");
    if (source == u"google_calendar") {
        const QString who = readText(block, u"professional_name", QStringLiteral("quem conectou"));
        AppNotice::show(host,
            QStringLiteral("Compromisso da agenda do Google de ") + who
                + QString::fromUtf8(". Para mudar, é no próprio Google."));
        co_return;
    }
    if (source == u"room_schedule") {
        AppNotice::show(host,
            QString::fromUtf8("Bloqueio do horário da sala \"") + readText(block, u"room")
                + QString::fromUtf8("\". Edite em Configurações > Equipe > Salas."));
        co_return;
    }
    QPointer<AgendaBlockActions> self(this);
    BlockTimeInputs inputs = agendaBlocksInputs(*page.state, page.state->query().position.date);
    inputs.existingBlock = block;
    const auto lost = std::make_shared<bool>(false);
    try {
        auto dialog = BlockTimeDialog::show(host, std::move(inputs), agendaBlocksEdit(id, lost));
        const auto result = co_await std::move(dialog);
        if (!page.isAlive() || !result || result->isEmpty()) {
            agendaBlocksReadAfterLoss(page, lost);
            co_return;
        }
        if (result->first().value(u"_action") == QJsonValue(QStringLiteral("delete"))) {
            if (!self)
                co_return;
            auto removal = deleteBlock(block);
            co_await std::move(removal);
            co_return;
        }
        page.state->load();
        AppNotice::show(host, QStringLiteral("Bloqueio atualizado"));
    } catch (...) {
        if (page.isAlive())
            agendaBlocksTellFailure(host, QStringLiteral("Erro ao atualizar bloqueio"), std::current_exception());
    }
}

QCoro::Task<> AgendaBlockActions::deleteBlock(QJsonObject block)
{
    const AgendaPageContext page = m_page;
    const QPointer<QWidget> host = page.host;
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    if (!page.isAlive() || id.isEmpty())
        co_return;
    auto ask = askAgendaBlockRemoval(host, block);
    const std::optional<AgendaBlockRemoval> answer = co_await std::move(ask);
    if (!page.isAlive() || !answer)
        co_return;
    const std::optional<QDate> occurrence = parseServiceDate(block.value(u"occurrence_date"));
    const bool oneDay = *answer == AgendaBlockRemoval::oneDay && occurrence;
    if (m_removing.contains(id))
        co_return;
    QPointer<AgendaBlockActions> self(this);
    m_removing.insert(id);
    const auto removing = qScopeGuard([self, id] {
        if (self)
            self->m_removing.remove(id);
    });
    try {
        const AgendaApi& api = readProvider(agendaApiProvider);
        auto removal = oneDay ? api.createAgendaTimeBlockException(id, *occurrence) : api.deleteAgendaTimeBlock(id);
        co_await std::move(removal);
        if (!page.isAlive())
            co_return;
        page.state->load();
        AppNotice::show(host, oneDay ? QString::fromUtf8("Ocorrência removida") : QStringLiteral("Bloqueio removido"));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        // A removal whose answer was lost may be done: the day read again shows whether the block is gone.
        if (page.isAlive() && isOutcomeUnknown(error))
            page.state->load();
        if (page.isAlive())
            AppNotice::show(host, errorNotice(QStringLiteral("Erro ao remover bloqueio"), error));
    }
}

auto AgendaBlockActions::openingGuard()
{
    m_opening = true;
    return qScopeGuard([self = QPointer<AgendaBlockActions>(this)] {
        if (self)
            self->m_opening = false;
    });
}

QCoro::Task<> AgendaBlockActions::openBlockDialog(
    std::optional<QString> professional, std::optional<QString> room, QString time, std::optional<QDate> day)
{
    if (m_opening)
        co_return;
    const auto opening = openingGuard();
    const AgendaPageContext page = m_page;
    auto ready = agendaBlocksReadyToCreate(page, QStringLiteral("bloquear um horário"));
    const bool go = co_await std::move(ready);
    if (!go)
        co_return;
    BlockTimeInputs inputs = agendaBlocksInputs(*page.state, day.value_or(page.state->query().position.date));
    inputs.defaultTime = time;
    inputs.initialProfessional = professional;
    inputs.initialRoom = room;
    auto create
        = agendaBlocksCreateThroughDialog(page, std::move(inputs), QString::fromUtf8("Erro ao bloquear horário"));
    const std::optional<QList<QJsonObject>> made = co_await std::move(create);
    if (made)
        AppNotice::show(page.host, QString::fromUtf8("Horário bloqueado"));
}

QCoro::Task<> AgendaBlockActions::openBulkBlockDialog()
{
    if (m_opening)
        co_return;
    const auto opening = openingGuard();
    const AgendaPageContext page = m_page;
    auto ready = agendaBlocksReadyToCreate(page, QString::fromUtf8("bloquear horários"));
    const bool go = co_await std::move(ready);
    if (!go)
        co_return;
    BlockTimeInputs inputs = agendaBlocksInputs(*page.state, page.state->query().position.date);
    for (const QString& name : page.state->reference().agendaProfessionalNames) {
        if (!inputs.professionalNames.contains(name))
            inputs.professionalNames.append(name);
    }
    // Plain code-unit order, as the chips list them.
    std::sort(inputs.professionalNames.begin(), inputs.professionalNames.end());
    // Several at once offer every name; no member list narrows them.
    inputs.members.clear();
    inputs.several = true;
    auto create = agendaBlocksCreateThroughDialog(page, std::move(inputs), QStringLiteral("Erro ao bloquear"));
    const std::optional<QList<QJsonObject>> made = co_await std::move(create);
    if (made)
        AppNotice::show(page.host,
            made->size() == 1 ? QStringLiteral("Bloqueio criado")
                              : QString::number(made->size()) + QStringLiteral(" bloqueios criados"));
}

} // namespace oravela

#include "moc_agenda_block_actions.cpp"
