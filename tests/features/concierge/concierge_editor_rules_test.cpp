// The rules behind the automation editor: the timing unit choices of each moment, whole-number fields, the
// variable menus and the agenda's general confirmation rule.

#include "features/concierge/models/concierge_editor_rules.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The lookup's result is unwrapped without a check, so each key passed here must name an existing
// moment.
ConciergeMomentDef momentOf(const QString& key) { return conciergeMomentByKey(key).value(); }

// Flattens each option to "value=label", such as "days=dias antes", so one list comparison checks
// the stored values, the shown labels and their order together.
QStringList labelsOf(const QList<ConciergeUnitOption>& options)
{
    QStringList labels;
    for (const ConciergeUnitOption& option : options)
        labels.append(option.value + u'=' + option.label);
    return labels;
}

} // namespace

TEST(ConciergeEditorRules, EachMomentOffersItsUnitsInItsDirection)
{
    // The first option of a row matters, since it is also the fallback for an unknown unit.
    // "formulario" may go out on either side of its event, so its values carry the direction after
    // a colon; the other moments have a fixed direction and a bare unit.
    const struct
    {
        const char* moment;
        QStringList options;
    } cases[] = {
        { "confirmacao", { "hours=horas antes", "days=dias antes", "weeks=semanas antes" } },
        { "pre", { "hours=horas antes", "minutes=minutos antes", "days=dias antes", "weeks=semanas antes" } },
        { "pos", { "hours=horas depois", "days=dias depois", "weeks=semanas depois" } },
        { "remarket", { "days=dias depois", "weeks=semanas depois", "months=meses depois" } },
        { "formulario",
            { "hours:before=horas antes", "hours:after=horas depois", "days:before=dias antes",
                "days:after=dias depois", "weeks:before=semanas antes", "weeks:after=semanas depois" } },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(labelsOf(conciergeUnitOptions(momentOf(QString::fromLatin1(entry.moment)))), entry.options)
            << entry.moment;
}

TEST(ConciergeEditorRules, TheUnitChoiceCarriesTheFormDirectionAndFallsBackToTheMomentsFirstUnit)
{
    const ConciergeMomentDef form = momentOf(QStringLiteral("formulario"));
    // The combined choice "days:after" is split into unit and direction when applied, and
    // conciergeUnitValue joins the two again, so the menu can show what is stored.
    ConciergeAutomation automation = ConciergeAutomation::blank(form, 1);
    applyConciergeUnit(automation, QStringLiteral("days:after"));
    EXPECT_EQ(automation.offsetUnit, u"days");
    EXPECT_EQ(automation.direction, u"after");
    EXPECT_EQ(conciergeUnitValue(automation, form), u"days:after");
    applyConciergeUnit(automation, QString());
    EXPECT_EQ(automation.offsetUnit, u"days") << "a cleared choice changes nothing";

    // The same automation is now read against another moment. "minutes" is not among the days,
    // weeks and months of "remarket", so the answer is its first unit, "days".
    const ConciergeMomentDef remarket = momentOf(QStringLiteral("remarket"));
    automation.offsetUnit = QStringLiteral("minutes");
    EXPECT_EQ(conciergeUnitValue(automation, remarket), u"days") << "a unit the moment does not offer";
    EXPECT_EQ(conciergeOffsetLabel(form), u"Quando");
    EXPECT_EQ(conciergeOffsetLabel(momentOf(QStringLiteral("confirmacao"))), u"Antecedência");
    EXPECT_EQ(conciergeOffsetLabel(remarket), u"Depois de");
}

TEST(ConciergeEditorRules, OnlyDigitsAreAWholeNumber)
{
    // Surrounding spaces are dropped, while a sign, a comma or a trailing word refuses the whole
    // text. "0" is a value, distinct from no number. 9999999999 would fit in a qint64 and is still
    // refused, so the accepted range is narrower than the return type.
    const struct
    {
        const char* text;
        std::optional<qint64> value;
    } cases[] = {
        { "2", 2 },
        { " 12 ", 12 },
        { "0", 0 },
        { "2 dias", std::nullopt },
        { "1,5", std::nullopt },
        { "-1", std::nullopt },
        { "", std::nullopt },
        { "9999999999", std::nullopt },
    };
    for (const auto& entry : cases)
        EXPECT_EQ(readWholeNumber(QString::fromUtf8(entry.text)), entry.value) << entry.text;
}

TEST(ConciergeEditorRules, TheMenuPutsTheCallersVariablesFirstAndKeepsLabelsUnique)
{
    const QList<ConciergeVariable> standard = conciergeMenuVariables({});
    ASSERT_EQ(standard.size(), 11);
    EXPECT_EQ(standard.first().token, u"{primeiro_nome}");
    EXPECT_EQ(standard.last().label, u"Atividade");

    // The form contributes two variables and the added "Clínica" repeats a standard label. With
    // the 11 standard ones that makes 14 entries, and the repeated label is merged into one,
    // leaving 13.
    QList<ConciergeVariable> extra = conciergeFormVariables();
    extra.append({ QStringLiteral("Clínica"), QStringLiteral("{outra}") });
    const QList<ConciergeVariable> menu = conciergeMenuVariables(extra);
    ASSERT_EQ(menu.size(), 13);
    EXPECT_EQ(menu.at(0).token, u"{link_formulario}");
    EXPECT_EQ(menu.at(1).token, u"{formulario}");
    EXPECT_EQ(menu.at(2), (ConciergeVariable { QStringLiteral("Clínica"), QStringLiteral("{clinica}") }))
        << "the caller's place, the concierge's token";
}

TEST(ConciergeEditorRules, TheGeneralRuleIsTheFirstActiveConfirmationAskingForAnAnswer)
{
    // Each of the first three rules misses exactly one condition: the first asks for no answer,
    // the second is a reminder, the third is inactive. "r4" meets all three, so dropping any one
    // check would pick an earlier rule.
    const JsonList rules {
        QJsonObject { { "type", "confirmation" }, { "requires_response", false }, { "is_active", true } },
        QJsonObject { { "type", "reminder" }, { "requires_response", true }, { "is_active", true } },
        QJsonObject { { "type", "confirmation" }, { "requires_response", true }, { "is_active", false } },
        QJsonObject { { "id", "r4" }, { "type", "confirmation" }, { "requires_response", true }, { "is_active", true },
            { "changes_status", true }, { "one_per_day", true }, { "merge_day_messages", true } },
    };
    const std::optional<QJsonObject> rule = generalConfirmationRule(rules);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->value(u"id").toString(), u"r4");
    // Just the start of the notice is compared, so the wording after it may change freely. The
    // part on joining the day's messages reflects one_per_day and merge_day_messages, both true in
    // "r4".
    EXPECT_TRUE(generalConfirmationNotice(*rule).startsWith(QStringLiteral(
        "Alterar status na agenda (sim) e uma confirmação por dia (sim, a IA junta as mensagens do dia)")));
    // Without the fourth rule nothing qualifies, and the result is empty instead of a near match.
    EXPECT_FALSE(generalConfirmationRule(JsonList(rules.begin(), rules.begin() + 3)));
}
