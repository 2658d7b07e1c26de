/*
 * Decides which weeks a plan spans and which entries fall inside them, saves those entries, checks
 * them against the line quantities and plans copies and recurrences. Weeks are compared as
 * absolute weeks, counted from 1 with four to a month. planProtocolWeeks gives the limit and
 * planEntryVisible applies it; counting, saving and validation go through that rule, while the
 * spacing checks and the search for occupied weeks also see entries beyond the limit. Only
 * copyPlanEntriesInto changes the state. The messages are written in Portuguese for the user.
 */
#include "features/treatment_plans/models/plan_protocol.h"

#include "core/utils/plural_text.h"
#include "features/treatment_plans/models/plan_frequency.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace oravela {

namespace {

// Hidden entries are included and repeated weeks are kept, in the order of state.entries. The
// spacing functions depend on the repeats to notice two entries in one week.
QList<int> planOccupiedWeeks(const PlanFormState& state, int localId)
{
    QList<int> weeks;
    for (const PlanProtocolEntry& entry : state.entries) {
        if (entry.itemLocalId == localId)
            weeks.append(entry.absoluteWeek());
    }
    return weeks;
}

QString planQuoted(const QString& text) { return u'"' + text + u'"'; }

} // namespace

// A plan in days has a single row however long it is: 10 days give 1, and so does 1 day. Three
// months give 12.
int planProtocolWeeks(const PlanFormState& state)
{
    const int value = state.durationValue();
    if (state.durationInDays())
        return value > 0 ? 1 : 0;
    if (state.durationInWeeks())
        return value;
    return value * 4;
}

bool planEntryVisible(const PlanFormState& state, const PlanProtocolEntry& entry)
{
    return entry.absoluteWeek() <= planProtocolWeeks(state);
}

int planPlacedCount(const PlanFormState& state, int localId)
{
    return int(std::count_if(state.entries.begin(), state.entries.end(), [&](const PlanProtocolEntry& entry) {
        return entry.itemLocalId == localId && planEntryVisible(state, entry);
    }));
}

// Answers indexes, not copies, so they hold only until state.entries is inserted into, removed
// from or reordered.
QList<int> planEntriesAt(const PlanFormState& state, int month, int week)
{
    QList<int> found;
    for (int index = 0; index < state.entries.size(); ++index) {
        const PlanProtocolEntry& entry = state.entries.at(index);
        if (entry.month == month && entry.week == week)
            found.append(index);
    }
    return found;
}

QString planDaysLabel(const PlanFormState& state)
{
    const int value = state.durationValue();
    return value <= 1 ? QStringLiteral("Dia 1") : QStringLiteral("Dias 1 a %1").arg(value);
}

QString planWeekLabel(const PlanFormState& state, int absoluteWeek)
{
    if (state.durationInDays())
        return planDaysLabel(state);
    if (state.durationInWeeks())
        return QStringLiteral("Semana %1").arg(absoluteWeek);
    // The line id 0 is a filler; only the month and week of the result are read. Absolute week 6
    // gives month 2, week 2.
    const PlanProtocolEntry position = PlanProtocolEntry::at(0, absoluteWeek);
    return QStringLiteral("%1º mês · Semana %2").arg(position.month).arg(position.week);
}

QJsonArray buildPlanProtocolEntries(const PlanFormState& state)
{
    const QList<const PlanCompositionItem*> referenced = state.referencedItems();
    QJsonArray saved;
    for (const PlanProtocolEntry& entry : state.entries) {
        if (!planEntryVisible(state, entry))
            continue;
        const auto found = std::find_if(referenced.begin(), referenced.end(),
            [&entry](const PlanCompositionItem* line) { return line->localId == entry.itemLocalId; });
        if (found == referenced.end())
            continue;
        QJsonObject map { { "month", entry.month }, { "week", entry.week },
            { "item", int(std::distance(referenced.begin(), found)) } };
        if (entry.note)
            map.insert(QStringLiteral("note"), *entry.note);
        // A week's own materials are written only for a service line with a procedure; on other
        // lines they stay in the state but are left out of the save.
        if (entry.supplies && (*found)->mode == planServiceMode && (*found)->procedureId)
            map.insert(QStringLiteral("supplies"), toJsonArray(*entry.supplies));
        saved.append(map);
    }
    return saved;
}

// The entries keep the order of state.entries, so the same placements in another order give
// another key. Edits to hidden entries do not change it.
QString planProtocolKey(const PlanFormState& state)
{
    const QJsonObject key { { "unit", state.durationUnit }, { "value", state.durationValue() },
        { "entries", buildPlanProtocolEntries(state) } };
    return QString::fromUtf8(QJsonDocument(key).toJson(QJsonDocument::Compact));
}

// Stops at the first line that is out of order. A line placed 0 times passes, since its frequency
// from the composition then applies. With a quantity of 4, 3 placed gives the first message, and 5
// placed gives the second, which asks to take 1 away.
std::optional<QString> planProtocolValidationError(const PlanFormState& state, const PlanCatalogues& catalogues)
{
    for (const PlanCompositionItem* line : state.referencedItems()) {
        const int placed = planPlacedCount(state, line->localId);
        const int quantity = line->quantity();
        const QString label = planQuoted(planItemLabel(catalogues, *line));
        // The texts go in through a single arg call, so a percent sign with a digit inside a label
        // is not taken for a marker.
        if (placed > 0 && placed < quantity)
            return QStringLiteral("No Cronograma, %1 está %2 de %3 vezes. Posicione todas as %3 ou remova-o do "
                                  "cronograma (aí vale a frequência escolhida na Composição).")
                .arg(label, QString::number(placed), QString::number(quantity));
        if (placed > quantity)
            return QStringLiteral("No Cronograma, %1 está marcado %2 vezes, mas a quantidade na Composição é %3. "
                                  "Tire %4 no x da semana ou aumente a quantidade.")
                .arg(label, QString::number(placed), QString::number(quantity),
                    countedText(placed - quantity, QStringLiteral("marcação"), QStringLiteral("marcações")));
    }
    return std::nullopt;
}

// The target week should lie within the plan, because room is measured on visible entries. The
// sources must be a separate list, not state.entries itself, since appending while looping over it
// would break the loop.
int copyPlanEntriesInto(PlanFormState& state, const QList<PlanProtocolEntry>& sources, int month, int week)
{
    int notFitting = 0;
    for (const PlanProtocolEntry& source : sources) {
        const PlanCompositionItem* line = state.item(source.itemLocalId);
        if (!line)
            continue;
        // The count is taken again for each source, so copies just made use up room. With a
        // quantity of 4 and 3 placed, two sources of that line give one copy and one that does not
        // fit.
        if (planPlacedCount(state, line->localId) >= line->quantity()) {
            ++notFitting;
            continue;
        }
        // The copy keeps the note and the week's own supplies; only its position changes.
        PlanProtocolEntry copy = source;
        copy.month = month;
        copy.week = week;
        state.entries.append(copy);
    }
    return notFitting;
}

std::pair<QString, bool> planDuplicateResult(int targets, int notFitting, const QString& sourceLabel)
{
    QString text = QStringLiteral("%1 duplicado em %2.")
                       .arg(sourceLabel, countedText(targets, QStringLiteral("destino"), QStringLiteral("destinos")));
    if (notFitting > 0)
        text += QStringLiteral(" %1: a quantidade da composição já está completa.")
                    .arg(countedText(
                        notFitting, QStringLiteral("item não coube"), QStringLiteral("itens não couberam")));
    return { text, notFitting > 0 };
}

// With a quantity of 4, weeks 2 and 6 held and an interval of 2 from month 1, week 2, two
// placements are wanted. Week 4 is free, 6 is skipped and 8 is free, so the answer is 4 and 8.
// Nothing is placed here; the state stays as it was.
QList<int> planRecurrenceSlots(const PlanFormState& state, int localId, int month, int week, int interval)
{
    const PlanCompositionItem* line = state.item(localId);
    // An interval below 1 would never move the candidate forward to the last week.
    if (!line || interval < 1)
        return {};
    const QList<int> occupied = planOccupiedWeeks(state, localId);
    // Only visible entries lower the number wanted, while the occupied weeks include hidden ones.
    // A line already placed in full gives 0 or less and the loop does not start.
    int wanted = line->quantity() - planPlacedCount(state, localId);
    const int last = planProtocolWeeks(state);
    QList<int> freeWeeks;
    for (int candidate = (month - 1) * 4 + week + interval; candidate <= last && wanted > 0; candidate += interval) {
        if (occupied.contains(candidate))
            continue;
        freeWeeks.append(candidate);
        --wanted;
    }
    return freeWeeks;
}

QString planRecurrenceQuestion(const PlanFormState& state, const QString& label, const PlanCompositionItem& item,
    int interval, const QList<int>& freeWeeks)
{
    QStringList labels;
    // At most six weeks are named, to keep the question short; with 9 free weeks the text ends
    // with " e mais 3". The number still missing comes from the quantity, so it can be larger than
    // the weeks offered.
    for (int index = 0; index < std::min<qsizetype>(freeWeeks.size(), 6); ++index)
        labels.append(planWeekLabel(state, freeWeeks.at(index)));
    QString text = planQuoted(label)
        + QStringLiteral(" é %1 e ainda %2 %3 de %4. Posso posicionar uma a cada %5 em: %6")
              .arg(planFrequencyLabel(item.frequency).toLower())
              .arg(pluralWord(item.quantity() - planPlacedCount(state, item.localId), QStringLiteral("falta"),
                  QStringLiteral("faltam")))
              .arg(item.quantity() - planPlacedCount(state, item.localId))
              .arg(item.quantity())
              .arg(countedText(interval, QStringLiteral("semana"), QStringLiteral("semanas")))
              .arg(labels.join(QStringLiteral(", ")));
    if (freeWeeks.size() > 6)
        text += QStringLiteral(" e mais %1").arg(freeWeeks.size() - 6);
    return text + u'.';
}

std::optional<int> planNearestGap(const PlanFormState& state, int localId, int month, int week)
{
    QList<int> weeks = planOccupiedWeeks(state, localId);
    const int own = (month - 1) * 4 + week;
    // Removes one occurrence only: the entry being checked. A second entry in the same week stays
    // and gives a gap of 0. From week 5, others in weeks 2 and 9 give 3; with no others the answer
    // is none.
    weeks.removeOne(own);
    std::optional<int> nearest;
    for (const int other : weeks) {
        const int gap = std::abs(other - own);
        if (!nearest || gap < *nearest)
            nearest = gap;
    }
    return nearest;
}

QString planSpacingWarningText(const QString& label, const QString& frequency, int gap, int interval)
{
    const QString distance = gap == 0
        ? QStringLiteral("duas vezes na mesma semana")
        : QStringLiteral("intervalo de %1").arg(countedText(gap, QStringLiteral("semana"), QStringLiteral("semanas")));
    return planQuoted(label) + QStringLiteral(": ") + distance
        + QStringLiteral(" é inferior à frequência %1 (a cada %2).")
              .arg(frequency.toLower(), countedText(interval, QStringLiteral("semana"), QStringLiteral("semanas")));
}

QStringList planProtocolSpacingWarnings(const PlanFormState& state, const PlanCatalogues& catalogues)
{
    QStringList warnings;
    for (const PlanCompositionItem* line : state.referencedItems()) {
        const std::optional<int> interval = planFrequencyIntervalWeeks(line->frequency);
        if (!interval)
            continue;
        QList<int> weeks = planOccupiedWeeks(state, line->localId);
        // Entries are stored in the order they were added, so they are sorted before neighbours
        // are compared. Weeks 7, 1 and 5 with an interval of 4 become 1, 5, 7: the gap of 4 is
        // fine, the gap of 2 warns.
        std::sort(weeks.begin(), weeks.end());
        for (int index = 1; index < weeks.size(); ++index) {
            const int gap = weeks.at(index) - weeks.at(index - 1);
            if (gap < *interval) {
                warnings.append(planSpacingWarningText(
                    planItemLabel(catalogues, *line), planFrequencyLabel(line->frequency), gap, *interval));
                // The warning reports the first short gap in week order, which need not be the
                // smallest.
                break;
            }
        }
    }
    return warnings;
}

} // namespace oravela
