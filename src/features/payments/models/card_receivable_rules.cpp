#include "features/payments/models/card_receivable_rules.h"

#include "core/async/runs_on_threads.h"
#include "core/time/service_instant.h"
#include "core/utils/money_rules.h"
#include "core/utils/money_text.h"
#include "domain/financial/financial_entry.h"

namespace oravela {

QString receivableDay(const QJsonValue& value)
{
    const std::optional<QDate> day = parseServiceDate(value);
    return day ? financialDateText(*day) : QStringLiteral("—");
}

JsonList cardReceivablesOf(const QJsonObject& answer) { return readList(answer, u"card_receivables"); }

QString receivableInstallment(const QJsonObject& receivable)
{
    // The newer key wins whenever it is present, even if its value cannot be read; the older one
    // is used only without it. {"installment": 2, "installments": 3} gives "2/3", and a record
    // with none of the keys gives "0/0".
    const auto part = [&receivable](QStringView key, QStringView older) {
        return jsonWholePart(receivable.value(receivable.contains(key) ? key : older)).value_or(0);
    };
    return QStringLiteral("%1/%2")
        .arg(part(u"installment_number", u"installment"))
        .arg(part(u"installments_total", u"installments"));
}

bool isPendingReceivable(const QJsonObject& receivable) { return readText(receivable, u"status") == u"pending"; }

// The settled statuses are tested first, so a receivable already paid never shows as late,
// whatever is_late says. Any other status ends as late or "A receber", while a tick needs exactly
// "pending".
std::pair<QString, BadgeTone> receivableSituation(const QJsonObject& receivable)
{
    const QString status = readText(receivable, u"status");
    if (status == u"received")
        return { QStringLiteral("Recebido ") + receivableDay(receivable.value(u"received_at")), BadgeTone::success };
    if (status == u"anticipated")
        return { QStringLiteral("Antecipado ") + receivableDay(receivable.value(u"received_at")), BadgeTone::success };
    if (receivable.value(u"is_late").toBool())
        return { QStringLiteral("Atrasado"), BadgeTone::danger };
    return { QStringLiteral("A receber"), BadgeTone::gold };
}

qint64 receivablesNetCents(const JsonList& receivables)
{
    qint64 total = 0;
    for (const QJsonObject& receivable : receivables)
        total = addCentsHeld(total, financialCents(receivable, u"net_cents"));
    return total;
}

QString receivableMachineId(const QJsonObject& receivable)
{
    const QJsonObject machine = readMap(receivable, u"card_machine");
    // The nested machine wins over the flat field. If that map has content but no readable id, the
    // result is empty and card_machine_id is not tried.
    return jsonIdAsString(machine.isEmpty() ? receivable.value(u"card_machine_id") : machine.value(u"id"))
        .value_or(QString());
}

QString receivableMachineName(const QJsonObject& receivable)
{
    const QJsonObject machine = readMap(receivable, u"card_machine");
    const QString name = machine.isEmpty() ? readText(receivable, u"card_machine_name") : readText(machine, u"name");
    return name.isEmpty() ? QStringLiteral("—") : name;
}

namespace {

using MachineList = QList<std::pair<QString, QString>>;

// The machines of `machines` not in `seen` yet, added to `into` in their order.
void addNewMachines(MachineList& into, QSet<QString>& seen, const MachineList& machines)
{
    for (const auto& machine : machines) {
        // The first name met for an id stays. Runs with machines A, B and then B, C join to A, B,
        // C.
        if (!seen.contains(machine.first)) {
            seen.insert(machine.first);
            into.append(machine);
        }
    }
}

} // namespace

QList<std::pair<QString, QString>> receivableMachines(const JsonList& receivables)
{
    // Thousands of instalments, each read for its machine: in runs on several threads, each run's machines by
    // first appearance, joined in the runs' order.
    const std::vector<MachineList> runs = readInRuns(receivables.size(), [&receivables](qsizetype from, qsizetype to) {
        // Local to the run, so the threads share only the list they read and need no lock.
        MachineList machines;
        QSet<QString> seen;
        for (qsizetype at = from; at < to; ++at) {
            const QJsonObject& receivable = receivables.at(at);
            const QString id = receivableMachineId(receivable);
            // A receivable without a machine id gives no option in the filter; it is listed only
            // while no machine is picked.
            if (!id.isEmpty() && !seen.contains(id)) {
                seen.insert(id);
                machines.append({ id, receivableMachineName(receivable) });
            }
        }
        return machines;
    });
    MachineList machines;
    QSet<QString> seen;
    for (const MachineList& run : runs)
        addNewMachines(machines, seen, run);
    return machines;
}

qint64 pendingReceivablesNetCents(const JsonList& receivables)
{
    const std::vector<qint64> runs = readInRuns(receivables.size(), [&receivables](qsizetype from, qsizetype to) {
        // Each run adds up its own total and the totals are added after all runs returned: 5000
        // and 3000 cents give 8000.
        qint64 total = 0;
        for (qsizetype at = from; at < to; ++at) {
            if (isPendingReceivable(receivables.at(at)))
                total = addCentsHeld(total, financialCents(receivables.at(at), u"net_cents"));
        }
        return total;
    });
    qint64 total = 0;
    for (const qint64 run : runs)
        total = addCentsHeld(total, run);
    return total;
}

JsonList chosenPendingReceivables(const JsonList& items, const QSet<QString>& chosen)
{
    // With nothing ticked the records need not be read, which matters because the section asks on
    // every redraw.
    if (chosen.isEmpty())
        return {};
    JsonList kept;
    for (const QJsonObject& receivable : items) {
        // Both tests are needed: an id can stay ticked after a reload brings its receivable back
        // as settled.
        if (isPendingReceivable(receivable)
            && chosen.contains(jsonIdAsString(receivable.value(u"id")).value_or(QString())))
            kept.append(receivable);
    }
    return kept;
}

QString receivedLine(int count, qint64 netCents)
{
    // The count picks singular or plural: 2 and 8000 give "2 repasses caíram na conta: R$ 80,00
    // líquido."
    return QStringLiteral("%1 %2 na conta: %3 líquido.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("repasse caiu") : QStringLiteral("repasses caíram"), formatCents(netCents));
}

QString anticipationLine(int count, qint64 netCents)
{
    return QStringLiteral("%1 %2 com %3 líquido previsto. Informe quanto caiu na conta: a diferença vira a taxa da "
                          "antecipação, lançada em despesas.")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("repasse") : QStringLiteral("repasses"), formatCents(netCents));
}

QString anticipationFeeLine(qint64 netCents, qint64 landedCents)
{
    // Expected 10000 and landed 9650 cents give a fee of 350. Landed 10050 gives -50, so the text
    // asks to check the amount. Equal amounts give a fee of zero, which is shown as such.
    const qint64 fee = netCents - landedCents;
    return fee < 0 ? QStringLiteral("O valor que caiu passa do líquido previsto. Confira.")
                   : QStringLiteral("Taxa da antecipação: ") + formatCents(fee);
}

// The upper limit matches the warning above: what is refused for being too high is what would make
// the fee negative. Landing exactly the net is allowed; zero is not, so a net of 0 allows nothing.
bool anticipationAllowed(qint64 netCents, qint64 landedCents) { return landedCents > 0 && landedCents <= netCents; }

} // namespace oravela
