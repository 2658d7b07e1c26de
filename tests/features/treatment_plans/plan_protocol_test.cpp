// The weekly protocol: where an item's sessions may go (recurrence, spacing), what is visible and saved,
// the checks before leaving the step, and how splitting a line hands its weeks on.

#include "features/treatment_plans/models/plan_composition_edits.h"
#include "features/treatment_plans/models/plan_frequency.h"
#include "features/treatment_plans/models/plan_protocol.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

PlanCatalogues protocolCatalogues()
{
    // The ids are numbers here while a line holds its procedure's id as text, "7"; the labels in
    // the messages below show that the two are matched all the same.
    PlanCatalogues catalogues;
    catalogues.procedures = { QJsonObject { { "id", 7 }, { "label", "Limpeza" }, { "active", true } },
        QJsonObject { { "id", 8 }, { "label", "Toxina" }, { "active", true } } };
    return catalogues;
}

// A plan of `months` months with one line of `quantity` sessions of the procedure, placed in `weeks`.
PlanFormState protocolPlan(
    const QString& unit, int duration, int quantity, const QString& frequency, const QList<int>& weeks = {})
{
    PlanFormState state;
    state.durationUnit = unit;
    state.durationText = QString::number(duration);
    // The first line added gets local id 1, and the tests rely on that when they write
    // state.item(1) or pass 1 as the line.
    const int id = addPlanItem(state);
    state.item(id)->procedureId = QStringLiteral("7");
    state.item(id)->quantityText = QString::number(quantity);
    state.item(id)->frequency = frequency;
    for (const int week : weeks)
        state.entries.append(PlanProtocolEntry::at(id, week));
    return state;
}

QStringList protocolWeekLabels(const PlanFormState& state, const QList<int>& weeks)
{
    QStringList labels;
    for (const int week : weeks)
        labels.append(planWeekLabel(state, week));
    return labels;
}

} // namespace

TEST(PlanProtocolPlacement, RecurrenceSlotsFollowTheFrequencyToTheEndOfThePlan)
{
    // A month counts as four weeks. "placed" lists the weeks already taken and "at" the one the
    // rhythm starts from; slots are offered until the quantity is reached or the plan ends.
    const struct
    {
        const char* name;
        QString unit;
        int duration;
        int quantity;
        QString frequency;
        QList<int> placed;
        int at;
        QList<int> freeWeeks;
    } cases[] = {
        { "weekly, four sessions, placed in week 1", "months", 2, 4, "weekly", { 1 }, 1, { 2, 3, 4 } },
        { "monthly from week 2: only week 6 fits", "months", 2, 4, "monthly", { 2 }, 2, { 6 } },
        { "quarterly in twelve weeks: none", "months", 3, 2, "quarterly", { 1 }, 1, {} },
        // Week 5 is taken: the rhythm goes on at 7, not at the next free week.
        { "an occupied week is skipped", "months", 3, 4, "biweekly", { 1, 5 }, 1, { 3, 7 } },
        { "quantity already reached", "months", 2, 2, "weekly", { 1, 2 }, 1, {} },
        { "weeks layout", "weeks", 6, 3, "biweekly", { 2 }, 2, { 4, 6 } },
        // An entry beyond a shortened duration does not count towards the quantity.
        { "hidden entries are not placed", "months", 1, 3, "weekly", { 1, 7 }, 1, { 2, 3 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlanFormState state = protocolPlan(c.unit, c.duration, c.quantity, c.frequency, c.placed);
        // Turns an absolute week into the month and week that the function takes: week 6 is month
        // 2, week 2.
        const PlanProtocolEntry at = PlanProtocolEntry::at(1, c.at);
        // The interval is an optional dereferenced without a check, so the table may hold only
        // frequencies that have one.
        EXPECT_EQ(
            planRecurrenceSlots(state, 1, at.month, at.week, *planFrequencyIntervalWeeks(c.frequency)), c.freeWeeks);
    }
}

TEST(PlanProtocolPlacement, TheOfferNamesTheFirstSixWeeksAndCountsTheRest)
{
    const PlanFormState state = protocolPlan("months", 3, 9, "weekly", { 1 });
    // Nine sessions with one placed leave eight, in weeks 2 to 9, and all of them fit in the
    // twelve weeks.
    const QList<int> freeWeeks = planRecurrenceSlots(state, 1, 1, 1, 1);
    EXPECT_EQ(freeWeeks.size(), 8);
    EXPECT_EQ(protocolWeekLabels(state, { 7 }), QStringList { "2º mês · Semana 3" });
    // Weeks 2 to 7 are named, and 8 and 9 become "mais 2". The question still counts all 8 missing
    // sessions.
    EXPECT_EQ(planRecurrenceQuestion(state, "Limpeza", *state.item(1), 1, freeWeeks),
        QStringLiteral("\"Limpeza\" é semanal e ainda faltam 8 de 9. Posso posicionar uma a cada 1 semana em: "
                       "1º mês · Semana 2, 1º mês · Semana 3, 1º mês · Semana 4, 2º mês · Semana 1, 2º mês · "
                       "Semana 2, 2º mês · Semana 3 e mais 2."));
}

TEST(PlanProtocolPlacement, SpacingBelowTheFrequencyIsWarnedOncePerLine)
{
    const PlanCatalogues catalogues = protocolCatalogues();
    PlanFormState twice = protocolPlan("months", 2, 2, "weekly", { 3, 3 });
    // Two entries in the same week are 0 weeks apart, which is a real gap and differs from having
    // no neighbour.
    EXPECT_EQ(planNearestGap(twice, 1, 1, 3), 0);
    EXPECT_EQ(planProtocolSpacingWarnings(twice, catalogues),
        QStringList { "\"Limpeza\": duas vezes na mesma semana é inferior à frequência semanal (a cada 1 semana)." });
    // Weeks 3 and 4 are closer still, but the line gets one warning, and it names the 2 weeks
    // between the first pair, 1 and 3.
    const PlanFormState monthly = protocolPlan("months", 3, 3, "monthly", { 1, 3, 4 });
    EXPECT_EQ(planProtocolSpacingWarnings(monthly, catalogues),
        QStringList { "\"Limpeza\": intervalo de 2 semanas é inferior à frequência mensal (a cada 4 semanas)." });
    // A line with the frequency "single" has no interval to fall short of, even with both entries
    // in one week.
    EXPECT_TRUE(planProtocolSpacingWarnings(protocolPlan("months", 3, 3, "single", { 1, 1 }), catalogues).isEmpty());
    // A lone entry has nothing to be measured against, so the optional is empty.
    EXPECT_FALSE(planNearestGap(protocolPlan("months", 1, 1, "weekly", { 2 }), 1, 1, 2).has_value());
}

TEST(PlanProtocolPlacement, PlacedCountsMustMatchTheQuantityOrBeZero)
{
    const PlanCatalogues catalogues = protocolCatalogues();
    // Too few and too many get different advice. The second message also says how many to take
    // off: 5 placed less a quantity of 4 is 1.
    EXPECT_EQ(planProtocolValidationError(protocolPlan("months", 3, 4, "weekly", { 1, 2 }), catalogues),
        QStringLiteral("No Cronograma, \"Limpeza\" está 2 de 4 vezes. Posicione todas as 4 ou remova-o do cronograma "
                       "(aí vale a frequência escolhida na Composição)."));
    EXPECT_EQ(planProtocolValidationError(protocolPlan("months", 3, 4, "weekly", { 1, 2, 3, 4, 5 }), catalogues),
        QStringLiteral("No Cronograma, \"Limpeza\" está marcado 5 vezes, mas a quantidade na Composição é 4. Tire 1 "
                       "marcação no x da semana ou aumente a quantidade."));
    // A name with a percent sign and a digit is written as it is, not read as a place for the counts.
    PlanCatalogues percent = catalogues;
    percent.procedures.first().insert(QStringLiteral("label"), QStringLiteral("Peeling 30%2"));
    EXPECT_EQ(planProtocolValidationError(protocolPlan("months", 3, 4, "weekly", { 1, 2 }), percent),
        QStringLiteral("No Cronograma, \"Peeling 30%2\" está 2 de 4 vezes. Posicione todas as 4 ou remova-o do "
                       "cronograma (aí vale a frequência escolhida na Composição)."));
    // Nothing placed is accepted, because the frequency chosen for the line then applies.
    EXPECT_FALSE(planProtocolValidationError(protocolPlan("months", 3, 4, "weekly"), catalogues));
    EXPECT_FALSE(planProtocolValidationError(protocolPlan("months", 3, 2, "weekly", { 1, 2 }), catalogues));
    // A quantity of "0" counts as one.
    PlanFormState zero = protocolPlan("months", 3, 1, "single", { 1 });
    zero.item(1)->quantityText = QStringLiteral("0");
    EXPECT_FALSE(planProtocolValidationError(zero, catalogues));
}

TEST(PlanProtocolPlacement, AShorterDurationHidesEntriesWithoutLosingThem)
{
    PlanFormState state = protocolPlan("months", 3, 3, "monthly", { 1, 5, 9 });
    // One month is four weeks, so of weeks 1, 5 and 9 the first alone is counted and saved. The
    // others stay in state.entries, which is why going back to three months counts 3 again.
    state.durationText = QStringLiteral("1");
    EXPECT_EQ(planPlacedCount(state, 1), 1);
    EXPECT_EQ(buildPlanProtocolEntries(state).size(), 1);
    state.durationText = QStringLiteral("3");
    EXPECT_EQ(planPlacedCount(state, 1), 3);
    // In weeks the rows still save as months of four weeks: week 6 is month 2, week 2.
    PlanFormState weeks = protocolPlan("weeks", 6, 1, "single", { 6 });
    // "item" is 0, the line's position among those saved, and not its local id, which is 1.
    EXPECT_EQ(
        buildPlanProtocolEntries(weeks), (QJsonArray { QJsonObject { { "month", 2 }, { "week", 2 }, { "item", 0 } } }));
    EXPECT_EQ(planWeekLabel(weeks, 6), "Semana 6");
    PlanFormState days = protocolPlan("days", 5, 1, "single");
    // Five days make a single week, and its label names the days.
    EXPECT_EQ(planProtocolWeeks(days), 1);
    EXPECT_EQ(planWeekLabel(days, 1), "Dias 1 a 5");
}

TEST(PlanProtocolPlacement, SavedEntriesNameTheirLineAmongTheReferencedOnes)
{
    PlanFormState state = protocolPlan("months", 2, 1, "single", { 1 });
    // This line gets no procedure, which is what makes it unreferenced.
    const int unreferenced = addPlanItem(state);
    const int toxin = addPlanItem(state);
    // Moved to the front so that positions and saved indexes differ: the toxin line is third in
    // the list but second among the lines with a procedure. Local ids do not change with the move.
    state.items.move(state.indexOfItem(unreferenced), 0);
    state.item(toxin)->procedureId = QStringLiteral("8");
    PlanProtocolEntry own = PlanProtocolEntry::at(toxin, 6);
    own.note = QStringLiteral("em jejum");
    own.supplies = JsonList { QJsonObject { { "stock_item_id", "si1" }, { "quantity", 2 } } };
    state.entries.append(own);
    state.entries.append(PlanProtocolEntry::at(unreferenced, 2));
    const QJsonArray saved = buildPlanProtocolEntries(state);
    // Three entries are in the state, and the one of the line without a procedure is not saved.
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[1].toObject().value("item").toInt(), 1);
    EXPECT_EQ(saved[1].toObject().value("note").toString(), "em jejum");
    EXPECT_TRUE(saved[1].toObject().value("supplies").isArray());
    // The key changes when a week changes, and only then.
    const QString key = planProtocolKey(state);
    // The last entry belongs to the line without a procedure, so moving it does not touch the key.
    // The first belongs to a saved line, and moving that one does.
    state.entries.last().week = 3;
    EXPECT_EQ(planProtocolKey(state), key);
    state.entries.first().week = 2;
    EXPECT_NE(planProtocolKey(state), key);
}

TEST(PlanProtocolPlacement, SplittingALineHandsItsWeeksOnInOrder)
{
    // The weeks are given out of order, so handing them on in order of entry would give the first
    // line week 5 and not week 1.
    PlanFormState state = protocolPlan("months", 3, 3, "monthly", { 5, 1, 9 });
    state.item(1)->supplies = JsonList { QJsonObject { { "stock_item_id", "si1" } } };
    // A quantity of 3 becomes three lines of 1, each with one of the weeks and with the supplies
    // of the line it came from.
    duplicatePlanItem(state, 1);
    ASSERT_EQ(state.items.size(), 3);
    EXPECT_EQ(state.items[0].quantityText, "1");
    EXPECT_TRUE(state.items[2].supplies.has_value());
    // Captures the state by reference and so reads it as it is at the call. A line without an
    // entry gives -1, which is no valid week.
    const auto weekOf = [&state](int localId) {
        for (const PlanProtocolEntry& entry : state.entries) {
            if (entry.itemLocalId == localId)
                return entry.absoluteWeek();
        }
        return -1;
    };
    EXPECT_EQ(weekOf(state.items[0].localId), 1);
    EXPECT_EQ(weekOf(state.items[1].localId), 5);
    EXPECT_EQ(weekOf(state.items[2].localId), 9);
    // Removing a line takes its entries along, so two of the three remain and none points to a
    // missing line.
    removePlanItem(state, state.items[1].localId);
    EXPECT_EQ(state.entries.size(), 2);
}

TEST(PlanProtocolPlacement, CopyingAWeekSkipsLinesAlreadyComplete)
{
    PlanFormState state = protocolPlan("months", 2, 1, "single", { 2 });
    // Holds copies of the entries, since planEntriesAt gives indexes into a list that is passed on
    // for changing below.
    QList<PlanProtocolEntry> sources;
    for (const int index : planEntriesAt(state, 1, 2))
        sources.append(state.entries.at(index));
    int notFitting = 0;
    for (const int week : { 3, 4, 5 }) {
        const PlanProtocolEntry at = PlanProtocolEntry::at(1, week);
        // The line's quantity is 1 and week 2 already uses it, so each of the three weeks turns
        // the copy away and the sum comes to 3.
        notFitting += copyPlanEntriesInto(state, sources, at.month, at.week);
    }
    EXPECT_EQ(state.entries.size(), 1);
    // The message counts all three destinations although none of them took the entry, and the
    // second sentence tells how many copies did not fit.
    EXPECT_EQ(planDuplicateResult(3, notFitting, "Semana 2"),
        std::pair(QStringLiteral("Semana 2 duplicado em 3 destinos. 3 itens não couberam: a quantidade da "
                                 "composição já está completa."),
            true));
}
