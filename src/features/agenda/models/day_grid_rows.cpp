/*
 * Turns one day's appointments and blocks into the ordered rows of the day grid. buildDayGridRows
 * prepares the schedule and its slots, fills one DayGridTables in three passes (packages, records
 * per slot, spans), then walks the slots and appends rows for those not hidden under a longer
 * item. The passes must run in that order, since each span depends on the package ends and on what
 * starts in each slot. After the passes the tables are only read.
 */
#include "features/agenda/models/day_grid_rows.h"

#include "core/time/clinic_clock.h"
#include "core/time/service_instant.h"
#include "domain/appointments/clinic_time_memo.h"
#include "domain/appointments/service_instants.h"
#include "features/agenda/models/agenda_grouping.h"

#include <QSet>

#include <algorithm>

namespace oravela {

namespace {

// A gap after the slot's appointments gets its own free row only from this many minutes up.
constexpr int dayGridMinimumRemainderMinutes = 5;

// Everything a build derives once: slotTimes, packages, spans and the rows covered by longer items.
struct DayGridTables
{
    AgendaScheduleSettings settings;
    QList<QTime> slotTimes;
    // Record id to package key; a record outside any package has no entry.
    QHash<QString, QString> groupKeys;
    // Package key to its members from allAppointments, sorted by start, including those the grid
    // does not show.
    QHash<QString, JsonList> packageMembers;
    // How many members of each package are among the appointments shown; this decides whether a
    // package is collapsed.
    QHash<QString, int> visibleCounts;
    // Record id to the end of its package chain, kept only where a single row stands for the
    // package.
    QHash<QString, QString> chainEnds;
    QHash<QString, int> rowSpans;
    // Keyed by slot index, unlike rowSpans, which is keyed by record id.
    QHash<int, int> blockSpans;
    // Slot indexes that produce no rows because a longer item above covers them.
    QSet<int> hidden;
    // The records starting in each slot, in the order given: found once instead of once per slot.
    QHash<int, JsonList> appointmentsBySlot;
    QHash<int, JsonList> blocksBySlot;
    // Not owned. buildDayGridRows sets it before the first clinicTime call, and it must outlive
    // the tables.
    ClinicTimeMemo* times = nullptr;

    std::optional<QDateTime> clinicTime(const QJsonObject& record, QStringView key) const
    {
        return times->timeOf(record, key);
    }
};

DayGridRow dayGridPlainRow(
    DayGridRowKind kind, int index, const QString& label, const QJsonObject& record, int span, bool odd)
{
    DayGridRow row;
    row.kind = kind;
    row.slotIndex = index;
    row.label = label;
    row.record = record;
    row.span = span;
    row.oddHour = odd;
    return row;
}

// Slots are half-open: with a 30-minute interval, 10:29 belongs to the 10:00 slot and 10:30 to the
// next. A minute outside every slot gives -1, which callers treat as "no row".
int dayGridSlotOf(const DayGridTables& tables, int minute)
{
    const int interval = tables.settings.intervalMinutes;
    for (qsizetype i = 0; i < tables.slotTimes.size(); ++i) {
        const int start = tables.slotTimes[i].hour() * 60 + tables.slotTimes[i].minute();
        if (start <= minute && minute < start + interval)
            return int(i);
    }
    return -1;
}

// Rounds the duration up to whole slots: at 30 minutes, 50 gives (50+29)/30 = 2 and 61 gives 3. A
// missing, equal or earlier end still takes one slot. The interval must be at least 1, which
// buildDayGridRows checks first.
int dayGridSpan(const std::optional<QDateTime>& start, const std::optional<QDateTime>& end, int interval)
{
    if (!start || !end)
        return 1;
    const qint64 minutes = wholeMinutesBetween(*start, *end);
    return minutes > 0 ? int((minutes + interval - 1) / interval) : 1;
}

// The chain end wins over the record's own ends_at, so a row standing for a package reaches to the
// end of the chain.
std::optional<QDateTime> dayGridEndOf(const DayGridTables& tables, const QJsonObject& appointment)
{
    const auto chain = tables.chainEnds.constFind(agendaRecordId(appointment));
    if (chain != tables.chainEnds.cend())
        return parseServiceInstant(*chain);
    return parseServiceInstant(appointment.value(u"ends_at"));
}

// Groups over allAppointments but counts visibility over appointments, so members left out of the
// grid still add to the package's total and chain end.
void dayGridPackageTables(DayGridTables& tables, const DayGridInput& input, const ClinicClock& clock)
{
    tables.groupKeys = agendaGroupKeys(input.allAppointments, clock, input.perColumn);
    for (const QJsonObject& record : input.allAppointments) {
        if (const auto key = tables.groupKeys.constFind(agendaRecordId(record)); key != tables.groupKeys.cend())
            tables.packageMembers[*key].append(record);
    }
    for (JsonList& members : tables.packageMembers)
        members = sortedByStart(members);
    for (const QJsonObject& record : input.appointments) {
        if (const auto key = tables.groupKeys.constFind(agendaRecordId(record)); key != tables.groupKeys.cend())
            ++tables.visibleCounts[*key];
    }
    for (const QJsonObject& record : input.appointments) {
        const QString id = agendaRecordId(record);
        const auto key = tables.groupKeys.constFind(id);
        // With two or more members visible, each has its own row and keeps its own end; only a
        // lone visible member takes the chain end.
        if (key == tables.groupKeys.cend() || tables.visibleCounts.value(*key) > 1)
            continue;
        if (const auto end = packageChainEnd(record, tables.packageMembers.value(*key)))
            tables.chainEnds.insert(id, *end);
    }
}

int dayGridStartSlot(const DayGridTables& tables, const QJsonObject& record)
{
    const auto start = tables.clinicTime(record, u"starts_at");
    return start ? dayGridSlotOf(tables, minuteOfDay(*start)) : -1;
}

// A record whose start is unreadable or outside the slots is left out here and so gets no row.
void dayGridSlotTables(DayGridTables& tables, const DayGridInput& input)
{
    for (const QJsonObject& record : input.appointments) {
        if (const int slot = dayGridStartSlot(tables, record); slot >= 0)
            tables.appointmentsBySlot[slot].append(record);
    }
    for (const QJsonObject& block : input.blocks) {
        if (const int slot = dayGridStartSlot(tables, block); slot >= 0)
            tables.blocksBySlot[slot].append(block);
    }
}

void dayGridSpanTables(DayGridTables& tables, const DayGridInput& input, const ClinicClock& clock)
{
    const int interval = tables.settings.intervalMinutes;
    // Slots that must stay visible even under a longer item. They are collected before anything is
    // hidden, because hiding a slot with its own appointment would drop that appointment. Blocks
    // that do not close the row for everyone do not count, so a slot holding just such notes can
    // be hidden.
    QSet<int> ownContent;
    for (auto slot = tables.appointmentsBySlot.cbegin(); slot != tables.appointmentsBySlot.cend(); ++slot)
        ownContent.insert(slot.key());
    for (auto slot = tables.blocksBySlot.cbegin(); slot != tables.blocksBySlot.cend(); ++slot) {
        if (std::any_of(slot->cbegin(), slot->cend(),
                [&input](const QJsonObject& block) { return dayGridBlocksEveryone(block, input); }))
            ownContent.insert(slot.key());
    }
    // The starting slot itself stays: slot 4 with span 3 hides 5 and 6. The size check stops a
    // span that runs past the last slot.
    const auto hideBelow = [&](int slot, int span) {
        for (int row = slot + 1; row < slot + span && row < tables.slotTimes.size(); ++row) {
            if (!ownContent.contains(row))
                tables.hidden.insert(row);
        }
    };
    for (const QJsonObject& record : input.appointments) {
        const auto start = tables.clinicTime(record, u"starts_at");
        const int slot = start ? dayGridSlotOf(tables, minuteOfDay(*start)) : -1;
        if (slot < 0)
            continue;
        const auto end = dayGridEndOf(tables, record);
        // The span is cut to the slots left: in a grid of 10, slot 8 takes at most 2. As slot is a
        // valid index here, the upper bound is at least 1, as std::clamp needs.
        const int span = std::clamp(dayGridSpan(start, end ? std::optional(clock.at(*end)) : std::nullopt, interval), 1,
            int(tables.slotTimes.size()) - slot);
        tables.rowSpans.insert(agendaRecordId(record), span);
        hideBelow(slot, span);
    }
    for (const QJsonObject& block : input.blocks) {
        if (!dayGridBlocksEveryone(block, input))
            continue;
        const auto start = tables.clinicTime(block, u"starts_at");
        const int slot = start ? dayGridSlotOf(tables, minuteOfDay(*start)) : -1;
        if (slot < 0)
            continue;
        const int span = dayGridSpan(start, tables.clinicTime(block, u"ends_at"), interval);
        tables.blockSpans.insert(slot, span);
        hideBelow(slot, span);
    }
}

// Leaves slotIndex and oddHour for the caller to fill in.
DayGridRow dayGridAppointmentRow(const DayGridTables& tables, const DayGridInput& input, const QJsonObject& record,
    const QString& slotLabel, const ClinicClock& clock)
{
    DayGridRow row;
    row.kind = DayGridRowKind::appointment;
    row.record = record;
    const auto start = tables.clinicTime(record, u"starts_at");
    // Shows the real start, not the slot's: an appointment at 10:10 in the 10:00 slot reads 10:10.
    row.label = start ? start->toString(QStringLiteral("HH:mm")) : slotLabel;
    row.span = tables.rowSpans.value(agendaRecordId(record), 1);
    row.endInstant = dayGridEndOf(tables, record);
    if (const auto instant = parseServiceInstant(record.value(u"starts_at")); instant && row.endInstant) {
        const qint64 minutes = wholeMinutesBetween(*instant, *row.endInstant);
        // An end before the start leaves the duration unset, which also suppresses the end label
        // below.
        if (minutes >= 0)
            row.durationMinutes = minutes;
    }
    const auto key = tables.groupKeys.constFind(agendaRecordId(record));
    if (key != tables.groupKeys.cend()) {
        row.packageMembers = tables.packageMembers.value(*key);
        row.collapsed = tables.visibleCounts.value(*key) <= 1;
    }
    // collapsed is true by default, also for rows outside a package, so the member count is needed
    // to tell a real package.
    const bool collapsedPackage = row.collapsed && row.packageMembers.size() > 1;
    // Exactly 60 minutes gets no end label, 61 does; a collapsed package gets one whatever its
    // length. A set duration implies a set endInstant, so the dereference has a value.
    if (row.durationMinutes && (collapsedPackage || *row.durationMinutes > 60))
        row.endLabel = QStringLiteral("até ") + clock.at(*row.endInstant).toString(QStringLiteral("HH:mm"));
    row.accent = appointmentCardColor(record, input.roomColors, input.serviceColors);
    return row;
}

// Appends, in this order, the slot's notes, then its appointments or a single blocked or free row,
// and last a free row for time left after the appointments.
void appendDayGridSlot(QList<DayGridRow>& rows, const DayGridTables& tables, const DayGridInput& input, int index,
    const ClinicClock& clock)
{
    const QTime slot = tables.slotTimes[index];
    const int slotStart = slot.hour() * 60 + slot.minute();
    const int interval = tables.settings.intervalMinutes;
    const QString label = slot.toString(QStringLiteral("HH:mm"));
    const JsonList appointments = sortedByStart(tables.appointmentsBySlot.value(index));
    std::optional<QJsonObject> slotBlock;
    JsonList notes;
    for (const QJsonObject& block : tables.blocksBySlot.value(index)) {
        if (!dayGridBlocksEveryone(block, input))
            notes.append(block);
        else if (!slotBlock)
            slotBlock = block;
    }
    // Appointments take precedence over a block: the block is demoted to a note so that the booked
    // rows still show.
    if (slotBlock && !appointments.isEmpty())
        notes.append(*slotBlock);
    const bool odd = slot.hour() % 2 == 1;
    for (const QJsonObject& block : notes)
        rows.append(dayGridPlainRow(DayGridRowKind::note, index, label, block, 1, odd));
    if (appointments.isEmpty()) {
        if (slotBlock)
            rows.append(dayGridPlainRow(
                DayGridRowKind::blocked, index, label, *slotBlock, tables.blockSpans.value(index, 1), odd));
        else
            rows.append(dayGridPlainRow(DayGridRowKind::free, index, label, {}, 1, odd));
        return;
    }
    int latest = slotStart;
    int widest = 1;
    for (const QJsonObject& record : appointments) {
        DayGridRow row = dayGridAppointmentRow(tables, input, record, label, clock);
        row.slotIndex = index;
        row.oddHour = odd;
        if (row.endInstant) {
            const QDateTime end = clock.at(*row.endInstant);
            // An end on a later day counts as minute 1440. Read as a plain time of day, midnight
            // would be minute 0 and look earlier than the start.
            const int endMinute = end.date() > clock.at(*parseServiceInstant(record.value(u"starts_at"))).date()
                ? 24 * 60
                : minuteOfDay(end);
            latest = std::max(latest, endMinute);
        }
        widest = std::max(widest, row.span);
        rows.append(row);
    }
    // For a slot at 10:00 (600) with 30-minute steps, an appointment of 50 minutes has span 2 and
    // ends at 650: 600+60-650 leaves 10, so a free row labelled 10:50 follows. Ending at 10:57
    // leaves 3 and adds none. Without a known end, latest stays at slotStart and nothing is added;
    // 1440 is excluded because QTime has no 24:00.
    if (latest > slotStart && slotStart + widest * interval - latest >= dayGridMinimumRemainderMinutes
        && latest < 24 * 60)
        rows.append(dayGridPlainRow(DayGridRowKind::free, index,
            QTime(latest / 60, latest % 60).toString(QStringLiteral("HH:mm")), {}, 1, odd));
}

} // namespace

// A block naming neither professional nor room closes the row for all. If a professional is named,
// the room is ignored and the answer is whether the grid shows a single professional; the name
// itself is not compared here. A block with just a room needs a room filter equal to it.
bool dayGridBlocksEveryone(const QJsonObject& block, const DayGridInput& input)
{
    const QString professional = readText(block, u"professional_name").trimmed();
    const QString room = readText(block, u"room").trimmed();
    if (professional.isEmpty() && room.isEmpty())
        return true;
    if (!professional.isEmpty())
        return !input.allProfessionals;
    return input.roomFilter && room == input.roomFilter->trimmed();
}

// The second of five members reads "2/5" when expanded, and a collapsed package of five reads "5".
// A row outside a package has no members and would read "0".
QString dayGridBadgeText(const DayGridRow& row)
{
    const qsizetype total = row.packageMembers.size();
    if (row.collapsed)
        return QString::number(total);
    const auto own = std::find_if(row.packageMembers.cbegin(), row.packageMembers.cend(),
        [&row](const QJsonObject& member) { return agendaRecordId(member) == agendaRecordId(row.record); });
    return QStringLiteral("%1/%2").arg(own - row.packageMembers.cbegin() + 1).arg(total);
}

QString dayGridBadgeMark(const DayGridRow& row)
{
    return row.collapsed ? QStringLiteral("layers") : QStringLiteral("link");
}

QList<DayGridRow> buildDayGridRows(const DayGridInput& input, const ClinicClock& clock, ClinicTimeMemo* times)
{
    // Serves this call when the caller passes no memo; it must live as long as tables, which keeps
    // a pointer to one of the two.
    ClinicTimeMemo ownTimes(clock);
    DayGridTables tables;
    tables.times = times ? times : &ownTimes;
    // The tables work from these settings, not input.settings, so slot times and interval always
    // belong together.
    tables.settings = agendaScheduleCovering(input.settings, input.appointments + input.blocks, clock);
    tables.slotTimes = buildAgendaTimeSlots(tables.settings);
    // Stops before the passes, since the span calculation divides by the interval.
    if (tables.settings.intervalMinutes < 1)
        return {};
    dayGridPackageTables(tables, input, clock);
    dayGridSlotTables(tables, input);
    dayGridSpanTables(tables, input, clock);
    QList<DayGridRow> rows;
    for (int i = 0; i < tables.slotTimes.size(); ++i) {
        if (!tables.hidden.contains(i))
            appendDayGridSlot(rows, tables, input, i, clock);
    }
    return rows;
}

} // namespace oravela
