/*
 * Decides what the schedule of receivables and payables shows: which rows pass the filters, in
 * what order, which can be ticked, and where their actions and links lead. Rows are handled as
 * indexes into the batch, and the vectors of keys and of values read earlier run parallel to it,
 * so they must come from the same batch in the same order. Sorting tries the cheapest way first,
 * the due ranks, then plain due numbers, then the shared table order, and each step leaves the
 * indexes untouched when it gives up. Selection is a set of entry ids passed in and returned
 * changed, not kept here.
 */
#include "features/financial/models/financial_schedule_rules.h"

#include "core/routing/patient_paths.h"
#include "core/routing/route_location.h"
#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "core/utils/table_sort.h"
#include "domain/financial/financial_entry.h"

#include <QSet>
#include <QVariant>

#include <algorithm>
#include <limits>
#include <numeric>
#include <vector>

namespace oravela {

namespace {

// An empty text counts as absent, so callers have a single case to test.
std::optional<QString> nonEmptyText(const QJsonObject& entry, QStringView key)
{
    const std::optional<QString> text = readOptionalText(entry, key);
    return text && !text->isEmpty() ? text : std::nullopt;
}

std::optional<QString> nonEmptyId(const QJsonValue& value)
{
    const std::optional<QString> id = jsonIdAsString(value);
    return id && !id->isEmpty() ? id : std::nullopt;
}

// A text field as readText takes it: a text, or a number written as an id.
QString scheduleFieldText(const QJsonValue& value)
{
    if (value.isString())
        return value.toString();
    return value.isDouble() ? jsonIdAsString(value).value_or(QString()) : QString();
}

// The supplier stands in only when the patient is blank after trimming. The trimmed name is what
// the person filter compares.
std::optional<QString> schedulePersonFrom(const QString& patient, const QString& supplier)
{
    QString person = patient.trimmed();
    if (person.isEmpty())
        person = supplier.trimmed();
    return person.isEmpty() ? std::nullopt : std::optional<QString>(person);
}

// `search`: the filter's search, lower-cased.
bool scheduleRowKept(const ScheduleEntryKeys& keys, const ScheduleFilters& filters, const QString& search, QDate today)
{
    if (!search.isEmpty() && !keys.searchText.contains(search))
        return false;
    // Compared as optionals: a row without a person or category never matches a chosen one.
    if (filters.person && keys.person != filters.person)
        return false;
    if (filters.categoryId && keys.categoryId != filters.categoryId)
        return false;
    if (filters.paymentMethod && keys.paymentMethod != *filters.paymentMethod)
        return false;
    // The label depends on `today`, so the same row can pass on one day and not on the next. It is
    // worked out last, after the plain comparisons have dropped what they can.
    return !filters.statusLabel || keys.fields.statusLabel(today) == *filters.statusLabel;
}

// Handed a text or a date, the shared sort key would first try to read it as a number: a due day goes in as
// its number (the milliseconds the shared key would take for it); what reads as neither is left to the
// shared key.
QVariant scheduleDueSortValue(const QJsonValue& value)
{
    if (const std::optional<double> msecs = scheduleDueKey(value).msecs)
        return *msecs;
    return value.toVariant();
}

QVariant scheduleSortValue(const QJsonObject& entry, ScheduleSortKey key, QDate today)
{
    switch (key) {
    case ScheduleSortKey::description:
        return entry.value(u"description").toVariant();
    case ScheduleSortKey::people: {
        const QJsonValue patient = entry.value(u"patient_name");
        // Only an absent or null patient gives way to the supplier here; an empty text stays as
        // the sort value.
        return (patient.isUndefined() || patient.isNull() ? entry.value(u"supplier") : patient).toVariant();
    }
    case ScheduleSortKey::category:
        return readMap(entry, u"category").value(u"name").toVariant();
    case ScheduleSortKey::amount:
        return entry.value(u"amount_cents").toVariant();
    case ScheduleSortKey::status:
        // Sorts by the label the user reads and not by the status code, so the order depends on
        // `today` as the label does.
        return effectiveStatusLabel(entry, today);
    case ScheduleSortKey::dueDate:
        break;
    }
    return scheduleDueSortValue(entry.value(u"due_date"));
}

// Each row's sort value is read once and the sort moves positions, not the values: a key holding a text or
// a date is dear to move. The comparison is the shared table order.
void sortByTableOrder(const JsonList& entries, std::vector<qsizetype>& indexes, const ScheduleSort& sort, QDate today)
{
    std::vector<TableSortKey> values;
    values.reserve(indexes.size());
    for (const qsizetype index : indexes)
        values.emplace_back(scheduleSortValue(entries.at(index), sort.key, today));
    // Holds places within `values`, not entry indexes; the loop further down translates them back
    // through `indexes`.
    std::vector<std::size_t> order(indexes.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    // Descending tests for the opposite sign and does not reverse an ascending result, so equal
    // rows keep their incoming order in both directions.
    std::stable_sort(order.begin(), order.end(), [&values, &sort](std::size_t a, std::size_t b) {
        const int sign = values[a].compare(values[b]);
        return sort.ascending ? sign < 0 : sign > 0;
    });
    std::vector<qsizetype> sorted;
    sorted.reserve(indexes.size());
    for (const std::size_t position : order)
        sorted.push_back(indexes[position]);
    indexes = std::move(sorted);
}

// Due dates are days or instants nearly always: they sort as plain numbers, in the table order (absent
// last when ascending, first when descending). False, leaving `indexes` as they were, when a row's due
// date reads as neither.
template <typename DueOf> bool sortedByDueMsecs(std::vector<qsizetype>& indexes, bool ascending, DueOf dueOf)
{
    // Absent is the greatest value, so descending order is the exact reverse comparison. One plain number per
    // row, negated to descend, with the row's place after it: equal moments keep their order either way, so
    // the plain sort gives the stable order without its merging.
    constexpr double absent = std::numeric_limits<double>::infinity();
    std::vector<std::pair<double, qsizetype>> keyed;
    keyed.reserve(indexes.size());
    for (const qsizetype index : indexes) {
        const ScheduleDueKey due = dueOf(index);
        if (due.unread)
            return false;
        const double msecs = due.msecs.value_or(absent);
        // The index breaks ties, which matches the incoming order because visibleScheduleIndexes
        // fills `indexes` in ascending order. For dues 5, 3, 5 descending, the pairs are (-5, 0),
        // (-3, 1), (-5, 2) and the result is 0, 2, 1.
        keyed.emplace_back(ascending ? msecs : -msecs, index);
    }
    // A batch the service sends in due order is already in place.
    if (!std::is_sorted(keyed.begin(), keyed.end()))
        std::sort(keyed.begin(), keyed.end());
    for (std::size_t position = 0; position < keyed.size(); ++position)
        indexes[position] = keyed[position].second;
    return true;
}
// The rows in their batch's due order, by the ranks read with it: false when a row has none (or two share one,
// read with different batches).
bool orderedByDueRank(std::vector<qsizetype>& indexes, const std::vector<ScheduleRangeEntry>& read)
{
    // Stays -1 when there are no rows; the table below is then empty and the function succeeds
    // with nothing to do.
    qsizetype most = -1;
    for (const qsizetype index : indexes) {
        const qsizetype rank = read.at(std::size_t(index)).dueRank;
        if (rank < 0)
            return false;
        most = std::max(most, rank);
    }
    // One slot per rank makes this a single pass without comparisons. Ranks of filtered-out rows
    // stay at -1 and are skipped: rows 0, 1, 2 with ranks 2, 0, 5 come out as 1, 0, 2.
    std::vector<qsizetype> byRank(std::size_t(most + 1), -1);
    for (const qsizetype index : indexes) {
        qsizetype& slot = byRank[std::size_t(read.at(std::size_t(index)).dueRank)];
        if (slot >= 0)
            return false;
        slot = index;
    }
    // Writing starts only after every rank has been checked, so a false result leaves `indexes`
    // intact for the next way of sorting.
    std::size_t position = 0;
    for (const qsizetype index : byRank) {
        if (index >= 0)
            indexes[position++] = index;
    }
    return true;
}

// The people of the rows in name order, by the ranks read with their batch; none when a row's person has none.
std::optional<QStringList> rankedSchedulePeople(const std::vector<ScheduleRangeEntry>& read)
{
    int most = -1;
    for (const ScheduleRangeEntry& entry : read) {
        // Only a row that names a person needs a rank; rows without one are passed over.
        if (entry.person && entry.personRank < 0)
            return std::nullopt;
        most = std::max(most, entry.personRank);
    }
    // Rows of the same person share a rank and so a slot, which removes repeats without a set.
    // This relies on one rank standing for one person throughout `read`. The pointers refer into
    // `read` and the names are copied out before returning.
    std::vector<const QString*> byRank(std::size_t(most + 1), nullptr);
    for (const ScheduleRangeEntry& entry : read) {
        if (entry.person)
            byRank[std::size_t(entry.personRank)] = &*entry.person;
    }
    QStringList people;
    for (const QString* person : byRank) {
        if (person)
            people.append(*person);
    }
    return people;
}

QStringList sortedSchedulePeople(const QSet<QString>& seen)
{
    QStringList people(seen.begin(), seen.end());
    // A set has no order of its own, so the names are sorted here. QString compares by character
    // code: capitals come before small letters, and accented letters after the plain ones.
    std::sort(people.begin(), people.end());
    return people;
}

} // namespace

// The search is not trimmed, so a single space already counts as a filter.
bool ScheduleFilters::any() const { return !search.isEmpty() || activeChoices() > 0; }

// Counts the chosen filters without the search text, which `any` tests on its own.
int ScheduleFilters::activeChoices() const
{
    return int(person.has_value()) + int(categoryId.has_value()) + int(paymentMethod.has_value())
        + int(statusLabel.has_value());
}

// Clicking the current column turns its direction; another column starts ascending whatever the
// direction was before.
ScheduleSort ScheduleSort::toggled(ScheduleSortKey clicked) const
{
    if (clicked == key)
        return { key, !ascending };
    return { clicked, true };
}

// The name must come out the same as the person in scheduleEntryKeys: options are built from this
// function, and the filter compares them with those keys exactly.
std::optional<QString> schedulePersonOf(const QJsonObject& entry)
{
    // Read for every entry of a batch: Latin-1 keys are the cheaper lookups (see financialEntryStatus). The
    // supplier is read only for a row that names no patient.
    const QString patient = scheduleFieldText(entry.value(QLatin1StringView("patient_name"))).trimmed();
    if (!patient.isEmpty())
        return patient;
    return schedulePersonFrom({}, scheduleFieldText(entry.value(QLatin1StringView("supplier"))));
}

// Gives one set of keys per entry, in the entries' order, since the rows are looked up by
// position. The search text joins description, patient and supplier with spaces and is lower-cased
// once here, so a search such as "limpeza ana" can match across the end of one field and the start
// of the next.
std::vector<ScheduleEntryKeys> scheduleEntryKeys(const JsonList& entries)
{
    std::vector<ScheduleEntryKeys> keys;
    keys.reserve(std::size_t(entries.size()));
    for (const QJsonObject& entry : entries) {
        const QString patient = readText(entry, u"patient_name");
        const QString supplier = readText(entry, u"supplier");
        keys.push_back(
            { readFinancialEntryFields(entry), financialEntryId(entry), schedulePersonFrom(patient, supplier),
                (readText(entry, u"description") + u' ' + patient + u' ' + supplier).toLower(),
                jsonIdAsString(entry.value(u"category_id")), readText(entry, u"payment_method") });
    }
    return keys;
}

JsonList visibleScheduleRows(
    const JsonList& entries, const ScheduleFilters& filters, const ScheduleSort& sort, QDate today)
{
    // The keys cost a pass over the whole batch and are read only when a filter will look at them.
    const std::vector<ScheduleEntryKeys> keys
        = filters.any() ? scheduleEntryKeys(entries) : std::vector<ScheduleEntryKeys>();
    JsonList rows;
    for (const qsizetype index : visibleScheduleIndexes(entries, keys, filters, sort, today))
        rows.append(entries.at(index));
    return rows;
}

std::vector<qsizetype> visibleScheduleIndexes(const JsonList& entries, const std::vector<ScheduleEntryKeys>& keys,
    const ScheduleFilters& filters, const ScheduleSort& sort, QDate today)
{
    return visibleScheduleIndexes(entries, {}, keys, filters, sort, today);
}

// `keys` may be empty only while no filter is set; with one, it needs an element for each entry,
// because `at` throws past the end. `read` is optional: a vector of another size is ignored and
// the due dates are read from the JSON.
std::vector<qsizetype> visibleScheduleIndexes(const JsonList& entries, const std::vector<ScheduleRangeEntry>& read,
    const std::vector<ScheduleEntryKeys>& keys, const ScheduleFilters& filters, const ScheduleSort& sort, QDate today)
{
    const bool filtered = filters.any();
    // Lower-cased once for the whole pass, to match the text held in the keys.
    const QString search = filters.search.toLower();
    std::vector<qsizetype> indexes;
    indexes.reserve(std::size_t(entries.size()));
    for (qsizetype index = 0; index < entries.size(); ++index) {
        if (!filtered || scheduleRowKept(keys.at(std::size_t(index)), filters, search, today))
            indexes.push_back(index);
    }
    const bool wasRead = read.size() == std::size_t(entries.size());
    const auto dueOf = [&entries, &read, wasRead](qsizetype index) {
        return wasRead ? read.at(std::size_t(index)).due : scheduleDueKey(entries.at(index).value(u"due_date"));
    };
    // Ranks serve the ascending order only. They are distinct even for rows due at the same
    // moment, so reading them backwards would also turn those rows around, while a descending sort
    // keeps them in place.
    if (sort.key == ScheduleSortKey::dueDate && sort.ascending && wasRead && orderedByDueRank(indexes, read))
        return indexes;
    // The due sort runs inside the condition: when it succeeds the rows are already in order, and
    // when a due date reads as neither day nor instant the table order takes over.
    if (sort.key != ScheduleSortKey::dueDate || !sortedByDueMsecs(indexes, sort.ascending, dueOf))
        sortByTableOrder(entries, indexes, sort, today);
    return indexes;
}

QStringList schedulePersonOptions(const JsonList& entries)
{
    // Thousands of rows name a few hundred people.
    QSet<QString> seen;
    for (const QJsonObject& entry : entries) {
        if (const std::optional<QString> person = schedulePersonOf(entry))
            seen.insert(*person);
    }
    return sortedSchedulePeople(seen);
}

// The ranks spare the sorting of names. When a named row has no rank, the names are gathered and
// sorted as for unread entries.
QStringList schedulePersonOptions(const std::vector<ScheduleRangeEntry>& read)
{
    if (std::optional<QStringList> ranked = rankedSchedulePeople(read))
        return *std::move(ranked);
    QSet<QString> seen;
    for (const ScheduleRangeEntry& entry : read) {
        if (entry.person)
            seen.insert(*entry.person);
    }
    return sortedSchedulePeople(seen);
}

bool isSelectableScheduleRow(const QJsonObject& entry)
{
    return isSelectableScheduleRow(financialEntryStatus(entry), financialEntryId(entry));
}

// Selection is kept by id, so a row without one cannot be ticked; callers rely on this when they
// dereference the id of a selectable row. Any status other than the three refused here, an unknown
// one included, can be ticked.
bool isSelectableScheduleRow(const QString& status, const std::optional<QString>& id)
{
    return id.has_value() && status != u"paid" && status != u"in_review" && status != u"cancelled";
}

// Applies to receivables only: the amount reads as 0 while the entry still waits for payment, in
// whole or in part.
bool isUnpricedScheduleRow(const QJsonObject& entry, bool isIncome)
{
    const QString status = financialEntryStatus(entry);
    return isIncome && financialAmountCents(entry) == 0 && (status == u"pending" || status == u"partial");
}

Qt::CheckState scheduleHeaderCheckState(const JsonList& visibleRows, const QSet<QString>& selected)
{
    // Every row passed in is visible here, so the index list simply counts up. The empty keys make
    // scheduleTickState read status and id from the JSON.
    std::vector<qsizetype> all(std::size_t(visibleRows.size()));
    std::iota(all.begin(), all.end(), qsizetype(0));
    return scheduleTickState(visibleRows, {}, all, selected).state;
}

// Counts the visible rows that can be ticked and how many of them are. With 3 such rows, 2 ticked
// gives a partial box and 3 a checked one. The second value of the result tells whether there is
// any row to tick at all, which an unticked box alone would not show. Ticked ids outside the
// visible rows play no part.
ScheduleTickState scheduleTickState(const JsonList& entries, const std::vector<ScheduleEntryKeys>& keys,
    const std::vector<qsizetype>& visible, const QSet<QString>& selected)
{
    // Empty keys mean they were not read; otherwise they must cover every index in `visible`.
    const bool read = !keys.empty();
    int open = 0;
    int ticked = 0;
    for (const qsizetype index : visible) {
        const QString status
            = read ? keys.at(std::size_t(index)).fields.status : financialEntryStatus(entries.at(index));
        const std::optional<QString> id = read ? keys.at(std::size_t(index)).id : financialEntryId(entries.at(index));
        if (!isSelectableScheduleRow(status, id))
            continue;
        ++open;
        ticked += selected.contains(*id) ? 1 : 0;
        // With nothing ticked the box is unticked: one open row is all there is left to know.
        if (selected.isEmpty())
            break;
    }
    // Also the way out after the early stop above, where one open row was counted and none ticked.
    if (open == 0 || ticked == 0)
        return { Qt::Unchecked, open > 0 };
    return { ticked == open ? Qt::Checked : Qt::PartiallyChecked, true };
}

// Works on the visible selectable rows and leaves other ticked ids alone. With a and b visible and
// a and c ticked, the first click gives a, b, c; the next finds a and b both ticked and leaves c.
QSet<QString> scheduleToggledAll(const JsonList& visibleRows, const QSet<QString>& selected)
{
    QSet<QString> open;
    for (const QJsonObject& entry : visibleRows) {
        if (isSelectableScheduleRow(entry))
            open.insert(*financialEntryId(entry));
    }
    QSet<QString> result = selected;
    const bool allTicked = !open.isEmpty()
        && std::all_of(open.cbegin(), open.cend(), [&selected](const QString& id) { return selected.contains(id); });
    if (allTicked)
        result.subtract(open);
    else
        result.unite(open);
    return result;
}

// Works on a copy, so the caller's set is unchanged. Adding an id already there or removing a
// missing one has no effect.
QSet<QString> scheduleWithSelected(const QSet<QString>& selected, const QString& id, bool ticked)
{
    QSet<QString> result = selected;
    if (ticked)
        result.insert(id);
    else
        result.remove(id);
    return result;
}

// Every status but paid and cancelled leads to the pay action, in review and unknown ones
// included. Charging also needs a patient id, so an entry without a patient does not offer it even
// when the page does.
ScheduleRowActions scheduleRowActions(const QJsonObject& entry, bool chargeOffered, bool receiptOffered)
{
    const QString status = financialEntryStatus(entry);
    if (status == u"paid")
        return { receiptOffered ? SchedulePrimaryAction::receipt : SchedulePrimaryAction::none, true, false };
    if (status == u"cancelled")
        return {};
    const bool charge = chargeOffered && nonEmptyId(entry.value(u"patient_id")).has_value();
    return { SchedulePrimaryAction::pay, false, charge };
}

QList<ScheduleMenuItem> scheduleMenuItems(bool canDelete, const QList<ScheduleMenuItem>& pageItems)
{
    QList<ScheduleMenuItem> items { { QStringLiteral("Editar"), scheduleEditValue } };
    if (canDelete)
        items.append({ QStringLiteral("Excluir"), scheduleDeleteValue });
    if (!pageItems.isEmpty()) {
        // An item without label or value stands between the common items and the page's own. It is
        // added only when page items follow, so the menu does not end on it.
        items.append(ScheduleMenuItem {});
        items.append(pageItems);
    }
    return items;
}

// A row without a patient has no record to open. With one, the route goes to the record's
// financial tab, and the entry's id is added when it has one.
std::optional<QString> schedulePatientRoute(const QJsonObject& entry)
{
    const std::optional<QString> patientId = nonEmptyId(entry.value(u"patient_id"));
    if (!patientId)
        return std::nullopt;
    QString route = patientRecordPath(*patientId) + QStringLiteral("?tab=financeiro");
    if (const std::optional<QString> entryId = financialEntryId(entry))
        route += QStringLiteral("&entry=") + encodeQueryComponent(*entryId);
    return route;
}

// A plan needs both ids, since its page lies under the patient, and it wins over an appointment.
// The appointment's path is left empty here.
ScheduleOrigin scheduleOriginOf(const QJsonObject& entry)
{
    const std::optional<QString> patientId = nonEmptyId(entry.value(u"patient_id"));
    const std::optional<QString> planId = nonEmptyId(entry.value(u"treatment_plan_id"));
    if (patientId && planId) {
        return { ScheduleOrigin::Kind::plan, patientPlansTabPath(*patientId, planId),
            QStringLiteral("Abrir o plano de tratamento") };
    }
    if (nonEmptyId(readMap(entry, u"appointment").value(u"id")))
        return { ScheduleOrigin::Kind::appointment, {}, QStringLiteral("Ver o agendamento") };
    return {};
}

// A code without a label is shown as it came, so a new status still reads as something; no status
// gives an empty text.
QString appointmentStatusText(const std::optional<QString>& status)
{
    static const QList<std::pair<QString, QString>> labels { { "scheduled", "Agendado" }, { "confirmed", "Confirmado" },
        { "in_progress", "Em atendimento" }, { "completed", "Realizado" }, { "cancelled", "Cancelado" },
        { "no_show", "Faltou" } };
    for (const auto& [code, label] : labels) {
        if (status == code)
            return label;
    }
    return status.value_or(QString());
}

// The day and the status are each optional, and the line holds those it finds, joined by a dot.
// With neither there is no line, even when the appointment has an id.
std::optional<ScheduleAppointmentLine> scheduleAppointmentLine(const QJsonObject& entry, const ClinicClock& clock)
{
    const QJsonValue value = entry.value(u"appointment");
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject appointment = value.toObject();
    const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock);
    QStringList parts;
    if (start)
        parts.append(financialShortDateText(start->date()));
    const std::optional<QString> status = nonEmptyText(appointment, u"status");
    if (status)
        parts.append(appointmentStatusText(status));
    if (parts.isEmpty())
        return std::nullopt;
    ScheduleAppointmentLine line { parts.join(QStringLiteral(" · ")), std::nullopt };
    // The link needs the appointment's id; a line without it is plain text. The day is passed on
    // only when the start could be read.
    if (const std::optional<QString> id = nonEmptyId(appointment.value(u"id")))
        line.route = scheduleAgendaRoute(*id, start ? std::optional<QDate>(start->date()) : std::nullopt);
    return line;
}

// The id is the one thing required, because the route is built on it. Everything else has a
// placeholder, so the sheet can be shown with the day, status or description missing.
std::optional<ScheduleAppointmentSheet> scheduleAppointmentSheet(const QJsonObject& entry, const ClinicClock& clock)
{
    const QJsonObject appointment = readMap(entry, u"appointment");
    const std::optional<QString> id = nonEmptyId(appointment.value(u"id"));
    if (!id)
        return std::nullopt;
    const std::optional<QDateTime> start = serviceClinicTime(appointment.value(u"starts_at"), clock);
    const std::optional<QString> status = nonEmptyText(appointment, u"status");
    const bool completed = status == u"completed";
    const std::optional<QString> patientId = nonEmptyId(entry.value(u"patient_id"));
    ScheduleAppointmentSheet sheet;
    sheet.description
        = readText(entry, u"description").isEmpty() ? QStringLiteral("—") : readText(entry, u"description");
    sheet.when = start ? start->toString(u"dd/MM/yyyy · HH:mm") : QStringLiteral("Sem data");
    sheet.statusLabel = status ? appointmentStatusText(status) : QStringLiteral("—");
    sheet.hint = completed ? QStringLiteral("Abrir o procedimento na ficha do paciente")
                           : QStringLiteral("Abrir o dia na agenda");
    // A completed appointment of a known patient opens the procedures tab of the record. Any
    // other, a completed one without a patient included, opens the agenda.
    if (completed && patientId) {
        sheet.route = patientRecordPath(*patientId) + QStringLiteral("?tab=procedimentos&appointment=")
            + encodeQueryComponent(*id);
    } else {
        sheet.route = scheduleAgendaRoute(*id, start ? std::optional<QDate>(start->date()) : std::nullopt);
    }
    return sheet;
}

// Gives for example "/agenda?appointment=42&date=2024-03-05"; without a day the date key is left
// out entirely.
QString scheduleAgendaRoute(const QString& appointmentId, const std::optional<QDate>& day)
{
    QString route = QStringLiteral("/agenda?appointment=") + encodeQueryComponent(appointmentId);
    if (day)
        route += QStringLiteral("&date=") + day->toString(Qt::ISODate);
    return route;
}

} // namespace oravela
