/*
 * Works out what the automations page shows: the filter choices, the rows and paging after an
 * answer, the WhatsApp banner, and the texts and column count around the list. Nothing is kept
 * between calls; the caller hands in the rows it holds and gets a new set back. Missing fields
 * lead to fallbacks rather than errors, so a partial answer still gives something to show.
 */
#include "features/concierge/models/automation_page_rules.h"

#include "core/async/runs_on_threads.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace oravela {

namespace {

// The values are read as Latin-1, so they have to stay plain codes; text with accents belongs in
// the labels, which are already QString.
QList<AppSelectOption> optionsOf(const QString& allLabel, std::initializer_list<std::pair<const char*, QString>> rows)
{
    QList<AppSelectOption> options { AppSelectOption { QVariant(), allLabel } };
    for (const auto& [value, label] : rows)
        options.append(AppSelectOption { QString::fromLatin1(value), label });
    return options;
}

// Only exactly 1 takes the singular, so 0 gives "0 pessoas ficaram".
QString peopleLeft(qint64 count)
{
    return QString::number(count) + u' '
        + (count == 1 ? QStringLiteral("pessoa ficou") : QStringLiteral("pessoas ficaram"));
}

// Counts per flow in the key order of QJsonObject, which is sorted. For {"pos": 2, "pre": 1} with
// a label for "pos" alone, the result is "2 em Pós-execução, 1 em pre". No flows give an empty
// text.
QString stuckDetails(const QJsonObject& stuck, const QJsonObject& flowLabels)
{
    const QJsonObject byFlow = stuck.value(u"by_flow").toObject();
    QStringList parts;
    for (auto it = byFlow.begin(); it != byFlow.end(); ++it) {
        // A missing or null label falls back to the flow's code; an empty label is kept as it is.
        const QJsonValue label = flowLabels.value(it.key());
        const QString name = label.isUndefined() || label.isNull() ? it.key() : label.toVariant().toString();
        parts.append(QString::number(readInt(byFlow, it.key())) + QStringLiteral(" em ") + name);
    }
    return parts.join(QStringLiteral(", "));
}

// The records of a page's list, each into its own place from a few threads: thousands of rows arrive in one
// answer. An entry that is no record is left out.
JsonList recordsOf(const QJsonArray& entries)
{
    // Sized in full beforehand so that the threads only assign to existing places and never grow
    // the list.
    JsonList records(entries.size());
    // One char per entry rather than vector<bool>, which packs flags into shared bits: two threads
    // marking neighbouring entries would then race.
    std::vector<char> taken(std::size_t(entries.size()), 0);
    // The pointer is taken once, before the threads start, because non-const access to a QList may
    // detach it.
    QJsonObject* places = records.data();
    char* marks = taken.data();
    // The lambda borrows `entries` and writes into local buffers, so this relies on runOnThreads
    // returning only after every range is done, and on the ranges not overlapping.
    runOnThreads(entries.size(), [&entries, places, marks](qsizetype from, qsizetype to) {
        for (qsizetype index = from; index < to; ++index) {
            const QJsonValue entry = entries.at(index);
            if (entry.isObject()) {
                places[index] = entry.toObject();
                marks[index] = 1;
            }
        }
    });
    // With no gaps the list goes back without a second copy; an empty array also ends here.
    if (std::find(taken.cbegin(), taken.cend(), 0) == taken.cend())
        return records;
    // Closes the gaps in the original order: for an object, a number and an object the marks are
    // 1, 0, 1, and the two objects remain.
    JsonList kept;
    for (qsizetype index = 0; index < records.size(); ++index) {
        if (taken[std::size_t(index)])
            kept.append(records.at(index));
    }
    return kept;
}

} // namespace

QList<AppSelectOption> automationModuleOptions()
{
    return optionsOf(QStringLiteral("Todos os módulos"),
        { { "agenda", QStringLiteral("Agenda") }, { "atividades", QStringLiteral("Atividades") },
            { "crm", QStringLiteral("CRM") }, { "pacientes", QStringLiteral("Pacientes") },
            { "juridico", QStringLiteral("Jurídico") } });
}

// Each code here also has an entry in automationFlowIcon; a flow added only here would show the
// bolt.
QList<AppSelectOption> automationFlowOptions()
{
    return optionsOf(QStringLiteral("Todos os tipos"),
        { { "lembrete", QStringLiteral("Lembrete de consulta") },
            { "confirmacao", QStringLiteral("Confirmação de agendamento") },
            { "formulario", QStringLiteral("Formulário pré-consulta") }, { "pre", QStringLiteral("Pré-execução") },
            { "pos", QStringLiteral("Pós-execução") }, { "remarket", QStringLiteral("Remarket") },
            { "avaliacao", QStringLiteral("Avaliação pós-consulta") },
            { "acompanhamento", QStringLiteral("Acompanhamento pós-atendimento") },
            { "reaquecimento", QStringLiteral("Reaquecimento de leads") },
            { "orcamentos", QStringLiteral("Cobrança de orçamento") },
            { "termos", QStringLiteral("Termos e assinaturas") },
            { "execucao", QStringLiteral("Assinatura de execução") }, { "agent", QStringLiteral("Secretária IA") },
            { "cadastro", QStringLiteral("Link de cadastro") }, { "aniversario", QStringLiteral("Aniversário") },
            { "documentos", QStringLiteral("Envio de documentos") } });
}

// Any scope other than "history" gets the running list's choices. There "Não saiu" covers three
// statuses through one comma-joined value, while the history keeps "failed" as a choice of its
// own.
QList<AppSelectOption> automationStatusOptions(const QString& scope)
{
    if (scope == u"history")
        return optionsOf(QStringLiteral("Todos os status"),
            { { "sent", QStringLiteral("Enviada") }, { "failed", QStringLiteral("Falhou") },
                { "skipped", QStringLiteral("Não saiu") } });
    return optionsOf(QStringLiteral("Todos os status"),
        { { "scheduled", QStringLiteral("Vai sair") }, { "overdue", QStringLiteral("Atrasada") },
            { "waiting", QStringLiteral("Aguardando resposta") }, { "paused", QStringLiteral("Pausada") },
            { "missed,failed,skipped", QStringLiteral("Não saiu") }, { "disabled", QStringLiteral("Desligada") },
            { "no_phone", QStringLiteral("Sem telefone") } });
}

AutomationRows applyAutomationPage(const JsonList& held, ObjectWithRecords reply, bool append)
{
    AutomationRows result;
    const QJsonObject& answer = reply.object;
    // `reply` is taken by value so that its records can be moved out. `answer` stays usable
    // afterwards, since it refers to the other member.
    JsonList page = reply.records ? std::move(*reply.records) : recordsOf(answer.value(u"data").toArray());
    result.rows = append ? held + page : std::move(page);
    // Has to follow the joining of the rows, as the fallback counts them: 50 held plus 20 appended
    // give 70.
    result.total = readInt(answer, u"total", result.rows.size());
    result.currentPage = readInt(answer, u"current_page", 1);
    result.lastPage = readInt(answer, u"last_page", 1);
    return result;
}

std::optional<WhatsAppBannerText> whatsAppBannerText(
    const QJsonObject& whatsapp, const QJsonObject& stuck, const QJsonObject& flowLabels, const ClinicClock& clock)
{
    // A missing "connected" reads as false, so the banner then reports a disconnection.
    const bool connected = whatsapp.value(u"connected").toBool();
    const qint64 total = readInt(stuck, u"total");
    if (connected && total == 0)
        return std::nullopt;
    WhatsAppBannerText text { connected, {}, stuckDetails(stuck, flowLabels) };
    if (connected) {
        text.headline = QStringLiteral("WhatsApp conectado, mas ") + peopleLeft(total)
            + QStringLiteral(" sem mensagem nas últimas 24h por número desconectado.");
        return text;
    }
    text.headline = QStringLiteral("WhatsApp desconectado");
    // Without a readable time the headline just leaves the "desde" part out. With one and two
    // people waiting it reads "WhatsApp desconectado desde 03/05 14:20. 2 pessoas ficaram sem
    // mensagem desde então."
    if (const std::optional<QDateTime> since = serviceClinicTime(whatsapp.value(u"down_since"), clock))
        text.headline += QStringLiteral(" desde ") + since->toString(QStringLiteral("dd/MM HH:mm"));
    text.headline += QStringLiteral(". ");
    text.headline += total != 0 ? peopleLeft(total) + QStringLiteral(" sem mensagem desde então.")
                                : QStringLiteral("Nenhuma automação sai enquanto ficar assim.");
    return text;
}

QString automationContactName(const QJsonObject& item, const QString& fallback)
{
    // The order decides who is named. A missing patient reads as an empty object, and a patient
    // with an empty name is passed over in the same way.
    for (const QStringView key : { QStringView(u"patient"), QStringView(u"lead") }) {
        const QString name = readText(item.value(key).toObject(), u"name");
        if (!name.isEmpty())
            return name;
    }
    return fallback;
}

QString stopAutomationQuestion(const QJsonObject& item)
{
    return readText(item, u"flow_label") + QStringLiteral(" de ")
        + automationContactName(item, QStringLiteral("este contato"))
        + QStringLiteral(" para de mandar as próximas mensagens. O que já foi enviado continua na conversa.");
}

int automationCardColumns(int availableWidth, bool compact)
{
    if (compact)
        return 1;
    // Whole-number division drops the remainder: 1000 gives 3 columns. 300 gives 0, raised to 1,
    // and 1920 gives 6, cut to 4.
    return std::clamp(availableWidth / 320, 1, 4);
}

} // namespace oravela
