#include "features/agenda/screens/agenda_block_actions.h"

#include "core/api/agenda/agenda_api.h"
#include "core/api/error_texts.h"
#include "core/json/json_read.h"
#include "core/state/provider_scope.h"
#include "core/widgets/notices/app_notice.h"
#include "core/widgets/scope/unit_write_prompt.h"
#include "features/agenda/screens/agenda_screen.h"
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

AgendaBlockActions::AgendaBlockActions(AgendaScreen* screen)
    : QObject(screen)
    , m_screen(screen)
{
}

QCoro::Task<> AgendaBlockActions::handleBlockTap(QJsonObject block)
{
    QPointer<AgendaScreen> screen = m_screen;
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    if (!screen || id.isEmpty())
        co_return;
    const QString source = readText(block, u"source");
    if (source == u"google_calendar") {
        const QString who = readText(block, u"professional_name", QStringLiteral("quem conectou"));
        AppNotice::show(screen,
            QStringLiteral("Compromisso da agenda do Google de ") + who
                + QString::fromUtf8(". Para mudar, é no próprio Google."));
        co_return;
    }
    if (source == u"room_schedule") {
        AppNotice::show(screen,
            QString::fromUtf8("Bloqueio do horário da sala \"") + readText(block, u"room")
                + QString::fromUtf8("\". Edite em Configurações > Equipe > Salas."));
        co_return;
    }
    AgendaBlockInputs inputs { .day = screen->position().date,
        .members = screen->reference().members,
        .professionalNames = screen->professionalOptions(),
        .roomNames = screen->roomOptions(),
        .existingBlock = block,
        .schedule = screen->schedule() };
    auto dialog = AgendaBlockDialog::show(screen, std::move(inputs));
    const auto result = co_await std::move(dialog);
    if (!screen || !result || result->isEmpty())
        co_return;
    if (result->first().value(u"_action") == QJsonValue(QStringLiteral("delete"))) {
        auto removal = deleteBlock(block);
        co_await std::move(removal);
        co_return;
    }
    try {
        auto update = readProvider(agendaApiProvider).updateAgendaTimeBlock(id, result->first());
        co_await std::move(update);
        if (!screen)
            co_return;
        screen->loadAppointments();
        AppNotice::show(screen, QStringLiteral("Bloqueio atualizado"));
    } catch (...) {
        if (screen)
            AppNotice::show(
                screen, errorNotice(QStringLiteral("Erro ao atualizar bloqueio"), std::current_exception()));
    }
}

QCoro::Task<> AgendaBlockActions::deleteBlock(QJsonObject block)
{
    QPointer<AgendaScreen> screen = m_screen;
    const QString id = jsonIdAsString(block.value(u"id")).value_or(QString());
    if (!screen || id.isEmpty())
        co_return;
    auto ask = askAgendaBlockRemoval(screen, block);
    const std::optional<AgendaBlockRemoval> answer = co_await std::move(ask);
    if (!screen || !answer)
        co_return;
    const QDate occurrence = QDate::fromString(readText(block, u"occurrence_date").left(10), Qt::ISODate);
    const bool oneDay = *answer == AgendaBlockRemoval::oneDay && occurrence.isValid();
    try {
        const AgendaApi& api = readProvider(agendaApiProvider);
        auto removal = oneDay ? api.createAgendaTimeBlockException(id, occurrence) : api.deleteAgendaTimeBlock(id);
        co_await std::move(removal);
        if (!screen)
            co_return;
        screen->loadAppointments();
        AppNotice::show(
            screen, oneDay ? QString::fromUtf8("Ocorrência removida") : QStringLiteral("Bloqueio removido"));
    } catch (...) {
        if (screen)
            AppNotice::show(screen, errorNotice(QStringLiteral("Erro ao remover bloqueio"), std::current_exception()));
    }
}

QCoro::Task<bool> AgendaBlockActions::ensureMembers()
{
    QPointer<AgendaScreen> screen = m_screen;
    if (screen && screen->reference().members.isEmpty()) {
        auto reload = screen->reloadReference();
        co_await std::move(reload);
    }
    co_return !screen.isNull();
}

QCoro::Task<> AgendaBlockActions::openBlockDialog(
    std::optional<QString> professional, std::optional<QString> room, QString time, std::optional<QDate> day)
{
    QPointer<AgendaScreen> screen = m_screen;
    auto prompt = promptUnitSelectionForWrite(screen, QStringLiteral("bloquear um horário"));
    const bool writable = co_await std::move(prompt);
    if (!writable || !screen)
        co_return;
    auto members = ensureMembers();
    const bool ready = co_await std::move(members);
    if (!ready || !screen)
        co_return;
    AgendaBlockInputs inputs { .day = day.value_or(screen->position().date),
        .members = screen->reference().members,
        .professionalNames = screen->professionalOptions(),
        .roomNames = screen->roomOptions(),
        .defaultTime = time,
        .initialProfessional = professional,
        .initialRoom = room,
        .schedule = screen->schedule() };
    auto dialog = AgendaBlockDialog::show(screen, std::move(inputs));
    const auto payloads = co_await std::move(dialog);
    if (!screen || !payloads || payloads->isEmpty())
        co_return;
    auto check = confirmAgendaBlockConflicts(screen, *payloads);
    const bool go = co_await std::move(check);
    if (!go || !screen)
        co_return;
    try {
        auto create = readProvider(agendaApiProvider).createAgendaTimeBlock(withConflictsSeen(payloads->first()));
        co_await std::move(create);
        if (!screen)
            co_return;
        screen->loadAppointments();
        AppNotice::show(screen, QString::fromUtf8("Horário bloqueado"));
    } catch (...) {
        if (screen)
            AppNotice::show(
                screen, errorNotice(QString::fromUtf8("Erro ao bloquear horário"), std::current_exception()));
    }
}

QCoro::Task<> AgendaBlockActions::openBulkBlockDialog()
{
    QPointer<AgendaScreen> screen = m_screen;
    auto prompt = promptUnitSelectionForWrite(screen, QString::fromUtf8("bloquear horários"));
    const bool writable = co_await std::move(prompt);
    if (!writable || !screen)
        co_return;
    auto members = ensureMembers();
    const bool ready = co_await std::move(members);
    if (!ready || !screen)
        co_return;
    QStringList names = screen->professionalOptions();
    for (const QString& name : screen->reference().agendaProfessionalNames) {
        if (!names.contains(name))
            names.append(name);
    }
    // Plain code-unit order, as the chips list them.
    std::sort(names.begin(), names.end());
    AgendaBlockInputs inputs { .day = screen->position().date,
        .professionalNames = names,
        .roomNames = screen->roomOptions(),
        .schedule = screen->schedule(),
        .several = true };
    auto dialog = AgendaBlockDialog::show(screen, std::move(inputs));
    const auto payloads = co_await std::move(dialog);
    if (!screen || !payloads || payloads->isEmpty())
        co_return;
    auto check = confirmAgendaBlockConflicts(screen, *payloads);
    const bool go = co_await std::move(check);
    if (!go || !screen)
        co_return;
    qsizetype created = 0;
    try {
        // One at a time, in order: a failure leaves the earlier blocks created and says so.
        for (const QJsonObject& payload : *payloads) {
            auto create = readProvider(agendaApiProvider).createAgendaTimeBlock(withConflictsSeen(payload));
            co_await std::move(create);
            if (!screen)
                co_return;
            ++created;
        }
        screen->loadAppointments();
        AppNotice::show(screen,
            payloads->size() == 1 ? QStringLiteral("Bloqueio criado")
                                  : QString::number(payloads->size()) + QStringLiteral(" bloqueios criados"));
    } catch (...) {
        if (!screen)
            co_return;
        // The blocks created before the failure are real: show them and say how many.
        if (created > 0)
            screen->loadAppointments();
        const QString context = created > 0 ? QStringLiteral("%1 de %2 bloqueios criados; erro ao bloquear o seguinte")
                                                  .arg(created)
                                                  .arg(payloads->size())
                                            : QStringLiteral("Erro ao bloquear");
        AppNotice::show(screen, errorNotice(context, std::current_exception()));
    }
}

} // namespace oravela

#include "moc_agenda_block_actions.cpp"
