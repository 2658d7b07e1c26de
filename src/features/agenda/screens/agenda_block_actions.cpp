#include "features/agenda/screens/agenda_block_actions.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "features/agenda/services/agenda_page_state.h"
#include "features/agenda/widgets/agenda_block_conflicts.h"
#include "features/agenda/widgets/agenda_block_dialog.h"
#include "features/agenda/widgets/agenda_block_removal_dialog.h"

#include <algorithm>

namespace oravela {

namespace {

QJsonObject withConflictsSeen(QJsonObject payload)
{
    payload.insert(QStringLiteral("ignore_conflicts"), true);
    return payload;
}

} // namespace

AgendaBlockActions::AgendaBlockActions(AgendaPageContext page, QObject* parent)
    : QObject(parent)
    , m_page(std::move(page))
{
}

AgendaBlockInputs AgendaBlockActions::blockInputs(const QDate& day) const
{
    const AgendaPageState& state = *m_page.state;
    return AgendaBlockInputs { .day = day,
        .members = state.reference().members,
        .professionalNames = agendaProfessionalOptions(state),
        .roomNames = agendaRoomOptions(state),
        .schedule = state.schedule() };
}

QCoro::Task<> AgendaBlockActions::handleBlockTap(QJsonObject block)
{
    QPointer<QWidget> host = m_page.host;
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    if (!m_page.isAlive() || id.isEmpty())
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
    AgendaBlockInputs inputs = blockInputs(m_page.state->query().position.date);
    inputs.existingBlock = block;
    auto dialog = AgendaBlockDialog::show(host, std::move(inputs));
    const auto result = co_await std::move(dialog);
    if (!m_page.isAlive() || !result || result->isEmpty())
        co_return;
    if (result->first().value(u"_action") == QJsonValue(QStringLiteral("delete"))) {
        auto removal = deleteBlock(block);
        co_await std::move(removal);
        co_return;
    }
    try {
        auto update = readProvider(agendaApiProvider).updateAgendaTimeBlock(id, result->first());
        co_await std::move(update);
        if (!m_page.isAlive())
            co_return;
        m_page.state->load();
        AppNotice::show(host, QStringLiteral("Bloqueio atualizado"));
    } catch (...) {
        if (m_page.isAlive())
            AppNotice::show(host, errorNotice(QStringLiteral("Erro ao atualizar bloqueio"), std::current_exception()));
    }
}

QCoro::Task<> AgendaBlockActions::deleteBlock(QJsonObject block)
{
    QPointer<QWidget> host = m_page.host;
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    if (!m_page.isAlive() || id.isEmpty())
        co_return;
    auto ask = askAgendaBlockRemoval(host, block);
    const std::optional<AgendaBlockRemoval> answer = co_await std::move(ask);
    if (!m_page.isAlive() || !answer)
        co_return;
    const QDate occurrence = QDate::fromString(readText(block, u"occurrence_date").left(10), Qt::ISODate);
    const bool oneDay = *answer == AgendaBlockRemoval::oneDay && occurrence.isValid();
    try {
        const AgendaApi& api = readProvider(agendaApiProvider);
        auto removal = oneDay ? api.createAgendaTimeBlockException(id, occurrence) : api.deleteAgendaTimeBlock(id);
        co_await std::move(removal);
        if (!m_page.isAlive())
            co_return;
        m_page.state->load();
        AppNotice::show(host, oneDay ? QString::fromUtf8("Ocorrência removida") : QStringLiteral("Bloqueio removido"));
    } catch (...) {
        if (m_page.isAlive())
            AppNotice::show(host, errorNotice(QStringLiteral("Erro ao remover bloqueio"), std::current_exception()));
    }
}

QCoro::Task<bool> AgendaBlockActions::ensureMembers()
{
    QPointer<AgendaPageState> state = m_page.state;
    if (state && state->reference().members.isEmpty()) {
        auto reload = state->reloadReference();
        co_await std::move(reload);
    }
    co_return m_page.isAlive();
}

QCoro::Task<> AgendaBlockActions::openBlockDialog(
    std::optional<QString> professional, std::optional<QString> room, QString time, std::optional<QDate> day)
{
    QPointer<QWidget> host = m_page.host;
    if (!m_page.isAlive())
        co_return;
    auto prompt = promptUnitSelectionForWrite(host, QStringLiteral("bloquear um horário"));
    const bool writable = co_await std::move(prompt);
    if (!writable || !m_page.isAlive())
        co_return;
    auto members = ensureMembers();
    const bool ready = co_await std::move(members);
    if (!ready || !m_page.isAlive())
        co_return;
    AgendaBlockInputs inputs = blockInputs(day.value_or(m_page.state->query().position.date));
    inputs.defaultTime = time;
    inputs.initialProfessional = professional;
    inputs.initialRoom = room;
    auto dialog = AgendaBlockDialog::show(host, std::move(inputs));
    const auto payloads = co_await std::move(dialog);
    if (!m_page.isAlive() || !payloads || payloads->isEmpty())
        co_return;
    auto check = confirmAgendaBlockConflicts(host, *payloads);
    const bool go = co_await std::move(check);
    if (!go || !m_page.isAlive())
        co_return;
    try {
        auto create = readProvider(agendaApiProvider).createAgendaTimeBlock(withConflictsSeen(payloads->first()));
        co_await std::move(create);
        if (!m_page.isAlive())
            co_return;
        m_page.state->load();
        AppNotice::show(host, QString::fromUtf8("Horário bloqueado"));
    } catch (...) {
        if (m_page.isAlive())
            AppNotice::show(host, errorNotice(QString::fromUtf8("Erro ao bloquear horário"), std::current_exception()));
    }
}

QCoro::Task<> AgendaBlockActions::openBulkBlockDialog()
{
    QPointer<QWidget> host = m_page.host;
    if (!m_page.isAlive())
        co_return;
    auto prompt = promptUnitSelectionForWrite(host, QString::fromUtf8("bloquear horários"));
    const bool writable = co_await std::move(prompt);
    if (!writable || !m_page.isAlive())
        co_return;
    auto members = ensureMembers();
    const bool ready = co_await std::move(members);
    if (!ready || !m_page.isAlive())
        co_return;
    AgendaBlockInputs inputs = blockInputs(m_page.state->query().position.date);
    for (const QString& name : m_page.state->reference().agendaProfessionalNames) {
        if (!inputs.professionalNames.contains(name))
            inputs.professionalNames.append(name);
    }
    // Plain code-unit order, as the chips list them.
    std::sort(inputs.professionalNames.begin(), inputs.professionalNames.end());
    // Several at once offer every name; no member list narrows them.
    inputs.members.clear();
    inputs.several = true;
    auto dialog = AgendaBlockDialog::show(host, std::move(inputs));
    const auto payloads = co_await std::move(dialog);
    if (!m_page.isAlive() || !payloads || payloads->isEmpty())
        co_return;
    auto check = confirmAgendaBlockConflicts(host, *payloads);
    const bool go = co_await std::move(check);
    if (!go || !m_page.isAlive())
        co_return;
    qsizetype created = 0;
    try {
        // One at a time, in order: a failure leaves the earlier blocks created and says so.
        for (const QJsonObject& payload : *payloads) {
            auto create = readProvider(agendaApiProvider).createAgendaTimeBlock(withConflictsSeen(payload));
            co_await std::move(create);
            if (!m_page.isAlive())
                co_return;
            ++created;
        }
        m_page.state->load();
        AppNotice::show(host,
            payloads->size() == 1 ? QStringLiteral("Bloqueio criado")
                                  : QString::number(payloads->size()) + QStringLiteral(" bloqueios criados"));
    } catch (...) {
        if (!m_page.isAlive())
            co_return;
        // The blocks created before the failure are real: show them and say how many.
        if (created > 0)
            m_page.state->load();
        const QString context = created > 0 ? QStringLiteral("%1 de %2 bloqueios criados; erro ao bloquear o seguinte")
                                                  .arg(created)
                                                  .arg(payloads->size())
                                            : QStringLiteral("Erro ao bloquear");
        AppNotice::show(host, errorNotice(context, std::current_exception()));
    }
}

} // namespace oravela

#include "moc_agenda_block_actions.cpp"
