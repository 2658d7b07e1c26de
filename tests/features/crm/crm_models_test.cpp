// The CRM's readers and rules without widgets: numbers, the value range, statuses and menus, masks, the
// conversation mark, the reply suggestion's source and what the editor, the call and an interaction send.

#include "core/time/clinic_clock.h"
#include "core/utils/app_masks.h"
#include "features/crm/crm_format.h"
#include "features/crm/crm_status_badge.h"
#include "features/crm/models/crm_interactions.h"
#include "features/crm/models/crm_lead_edit.h"
#include "features/crm/models/crm_lead_menus.h"
#include "features/crm/models/crm_lead_row_lines.h"
#include "features/crm/models/crm_leads_query.h"
#include "features/crm/models/crm_patient_leads_state.h"
#include "features/crm/models/crm_value_range.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Keeps the entries' order, so comparing the result with a plain list checks which entries are
// offered and where they stand. Labels are left out of the comparison.
QStringList crmMenuValues(const QList<CrmMenuEntry>& entries)
{
    QStringList values;
    for (const CrmMenuEntry& entry : entries)
        values.append(entry.value);
    return values;
}

} // namespace

// A number passes through and a text is trimmed, with either a comma or a dot as its decimal mark:
// "1500,5" gives 1500.5. A text holding both marks, such as "1.234,56", is refused rather than
// guessed at. Booleans and arrays are not coerced, and "inf" is refused although Qt's own
// text-to-double conversion accepts it.
TEST(CrmFormat, JsonNumAsDoubleReadsNumbersAndCommaTextsOnly)
{
    const struct
    {
        // Null and Undefined are separate rows because a key sent as null and a key that is absent
        // reach the reader as different QJsonValue kinds. Both must end as no number, never as 0.
        QJsonValue value;
        std::optional<double> expected;
    } cases[] = {
        { 1500, 1500.0 },
        { "1500,5", 1500.5 },
        { "  12.5 ", 12.5 },
        { "1.234,56", std::nullopt },
        { "", std::nullopt },
        { "abc", std::nullopt },
        { true, std::nullopt },
        { QJsonArray { 1 }, std::nullopt },
        { QJsonValue::Null, std::nullopt },
        { QJsonValue(QJsonValue::Undefined), std::nullopt },
        { "inf", std::nullopt },
    };
    int row = 0;
    for (const auto& c : cases) {
        // The rows have no name to print, so a failure is traced by its position counted from 0:
        // trace 3 is "1.234,56".
        SCOPED_TRACE(row++);
        EXPECT_EQ(jsonNumAsDouble(c.value), c.expected);
    }
}

TEST(CrmFormat, ValuesBecomeCentsAndOnlyPositiveOnesAreShown)
{
    EXPECT_EQ(crmValueCents(QJsonValue("1500,50")), 150050);
    // 0.1 + 0.2 is 0.30000000000000004 as a double. The result must be exactly 30 cents, so the
    // conversion has to absorb that remainder.
    EXPECT_EQ(crmValueCents(QJsonValue(0.1 + 0.2)), 30) << "no binary remainder reaches the cents";
    const struct
    {
        QJsonValue value;
        // Empty means that no amount is shown. Zero and negative values fall there together with
        // null. The shown texts hold a no-break space after "R$", so an ordinary space in an
        // expected text would fail the comparison.
        std::optional<QString> shown;
    } cases[] = {
        { 2500, QStringLiteral("R$\u00A02.500,00") },
        { "1500,50", QStringLiteral("R$\u00A01.500,50") },
        { 0, std::nullopt },
        { -10, std::nullopt },
        { QJsonValue::Null, std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(crmPositiveValueText(QJsonObject { { "value", c.value } }), c.shown);
}

TEST(CrmFormat, StageAndResponsibleFallBackToTheEmbeddedRecords)
{
    EXPECT_EQ(crmLeadStageId(QJsonObject { { "stage", QJsonObject { { "id", "s1" } } } }), u"s1");
    // With both present, the lead's own stage_id wins over the id inside the embedded stage. The
    // line before shows the embedded id used when stage_id is absent.
    EXPECT_EQ(crmLeadStageId(QJsonObject { { "stage_id", "s2" }, { "stage", QJsonObject { { "id", "s1" } } } }), u"s2");
    // Ids become text whether the service sends 7 or "7", so callers can compare them without
    // caring about the JSON kind.
    EXPECT_EQ(crmLeadResponsibleId(QJsonObject { { "assigned_user_id", 7 } }), u"7");
    EXPECT_EQ(crmLeadResponsibleId(QJsonObject { { "assigned_user_id", "7" } }), u"7");
    EXPECT_EQ(crmLeadResponsibleId(QJsonObject { { "assigned_user", QJsonObject { { "id", 9 } } } }), u"9");
    EXPECT_EQ(crmMemberIdAsInt(QStringLiteral("12")), 12);
    // A text without a number must come out as no value. Qt's toInt alone returns 0 on failure,
    // which would look like a real id.
    EXPECT_EQ(crmMemberIdAsInt(QStringLiteral("doze")), std::nullopt);
    EXPECT_EQ(crmLeadTitle(QJsonObject {}), u"Lead");
}

TEST(CrmFormat, StatusesDrawTheirBadgeAndUnknownOnesStillShow)
{
    // A missing status and "open" both draw no badge, so the callers have to test the optional
    // before reading a label or tone from it.
    EXPECT_FALSE(crmStatusLook(std::nullopt));
    EXPECT_FALSE(crmStatusLook(QStringLiteral("open")));
    EXPECT_EQ(crmStatusLook(QStringLiteral("won"))->label, u"Ganho");
    EXPECT_EQ(crmStatusLook(QStringLiteral("won"))->tone, BadgeTone::success);
    EXPECT_EQ(crmStatusLook(QStringLiteral("lost"))->tone, BadgeTone::danger);
    // An optional holding an empty text is not the same as no status. It still gets a badge, with
    // the open label and the danger tone, which is why the missing case above cannot stand in for
    // it.
    const std::optional<CrmStatusLook> odd = crmStatusLook(QString());
    // Stops the test here if there is no look, since the next two lines read through the optional.
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->label, u"Em aberto");
    EXPECT_EQ(odd->tone, BadgeTone::danger);
}

// The status that the lead already has is left out of the menu, and a missing status counts as
// open: it offers "won" and "lost" but not "open". The compact form puts "interactions" first and
// changes nothing else.
TEST(CrmMenus, TheRowMenuOffersOnlyTheStatusChangesThatChangeSomething)
{
    const struct
    {
        const char* name;
        std::optional<QString> status;
        bool compact;
        QStringList values;
    } cases[] = {
        { "no status", std::nullopt, false, { "copy_json", "call", "won", "lost", "manage_tags", "delete" } },
        { "open", QStringLiteral("open"), false, { "copy_json", "call", "won", "lost", "manage_tags", "delete" } },
        { "won", QStringLiteral("won"), false, { "copy_json", "call", "lost", "open", "manage_tags", "delete" } },
        { "lost, compact", QStringLiteral("lost"), true,
            { "interactions", "copy_json", "call", "won", "open", "manage_tags", "delete" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crmMenuValues(crmLeadRowMenu(c.status, c.compact)), c.values);
    }
    // The bulk menu takes no status, so it lists all three changes together. The parentheses
    // around the QStringList are required: the preprocessor does not treat braces as grouping, so
    // the bare commas would split the macro's arguments.
    EXPECT_EQ(crmMenuValues(crmBulkMenu()),
        (QStringList {
            "whatsapp_dispatch", "move_stage", "assign", "won", "lost", "open", "add_tag", "remove_tag", "delete" }));
}

TEST(CrmMenus, CountsAndQuestionsNameTheSelection)
{
    EXPECT_EQ(crmSelectionCountText(1), u"1 selecionado");
    EXPECT_EQ(crmSelectionCountText(2), u"2 selecionados");
    EXPECT_EQ(crmBulkDeleteQuestion(3), u"Excluir 3 leads selecionados? Esta ação não pode ser desfeita.");
    // The two placeholders stay literal in the text, braces included, because they are shown to
    // the user as something to type.
    EXPECT_EQ(crmDispatchIntro(4, std::nullopt),
        u"Mensagem para 4 leads selecionados. Use {primeiro_nome} ou {nome} para personalizar.");
    // Given a tag, the intro speaks of everyone with that tag, and the count of 4 no longer
    // appears in its opening. The rest of the sentence is not compared here.
    EXPECT_TRUE(
        crmDispatchIntro(4, QStringLiteral("Quente")).startsWith(u"Mensagem para todos com a etiqueta \"Quente\": "));
}

// Characters before the last four become one asterisk apiece, so the length is kept: 13 digits
// give nine asterisks and "1234". A text of exactly four characters is masked whole, since showing
// its last four would show everything.
TEST(CrmMasks, SensitiveContactsShowTheirLastFourCharacters)
{
    const struct
    {
        const char* text;
        const char* masked;
    } cases[] = {
        { "5511912341234", "*********1234" },
        { "ana@x.br", "****x.br" },
        { "1234", "****" },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppMasks::maskSensitive(QString::fromUtf8(c.text)), QString::fromUtf8(c.masked));
    }
}

// A dot is read by what follows it. In "1.500" three digits follow, so it groups thousands and
// gives 1500, while in "1500.5" and "1.5" it is a decimal point. "1.234.5" fits neither reading
// and is refused, as is a text with two commas.
TEST(CrmValueRange, BoundsAreReadTheBrazilianWayAndNeverAsThousandths)
{
    const struct
    {
        const char* text;
        std::optional<double> value;
        // Separates a bound left blank from one that can't be read. Both carry no value, but blank
        // is valid and means no limit on that side, whereas "abc" is an input error.
        bool valid;
    } cases[] = {
        { "", std::nullopt, true },
        { "   ", std::nullopt, true },
        { "1500", 1500.0, true },
        { "1.500", 1500.0, true },
        { "1.500,00", 1500.0, true },
        { "1.500,50", 1500.5, true },
        { "1500,5", 1500.5, true },
        { "1500.5", 1500.5, true },
        { "12.345.678", 12345678.0, true },
        { "1.5", 1.5, true },
        { "1.234.5", std::nullopt, false },
        { "abc", std::nullopt, false },
        { "1,2,3", std::nullopt, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const CrmRangeBound bound = readCrmRangeBound(QString::fromUtf8(c.text));
        EXPECT_EQ(bound.value, c.value);
        EXPECT_EQ(bound.valid, c.valid);
    }
    // The text for the input field has two decimals, no currency sign and no thousands dot, unlike
    // the label texts below.
    EXPECT_EQ(crmRangeFieldText(1234.5), u"1234,50");
    EXPECT_EQ(crmRangeFieldText(99.9), u"99,90");
    EXPECT_EQ(crmRangeLabel({}), u"Faixa de valor");
    EXPECT_EQ(crmRangeLabel({ 100.0, std::nullopt }), u"A partir de R$\u00A0100,00");
    EXPECT_EQ(crmRangeLabel({ std::nullopt, 50.0 }), u"Até R$\u00A050,00");
    // A minimum above the maximum is neither swapped nor refused by the label: 900 and 100 appear
    // in the order they were given.
    EXPECT_EQ(crmRangeLabel({ 900.0, 100.0 }), u"R$\u00A0900,00 – R$\u00A0100,00") << "passed on as given";
}

TEST(CrmLeadsQuery, TheSortIsNoFilterAndTheTagGoesAsAList)
{
    CrmLeadsQuery query;
    EXPECT_FALSE(query.hasActiveFilters());
    // The sort is set together with real filters here. What proves that it does not count as a
    // filter is the pair of checks after clearFilters, where the sort is still "value" and no
    // filter is active.
    query.sort = QStringLiteral("value");
    query.tagId = QStringLiteral("ct1");
    query.range.max = 10.0;
    EXPECT_TRUE(query.hasActiveFilters());
    // The page holds one tag id, but the request takes a list, so a chosen tag goes out as a list
    // of one.
    EXPECT_EQ(query.filter().tags, QStringList { "ct1" });
    // Clears the tag and the range but must leave the sort alone, so that emptying the filters
    // does not reorder the user's list.
    query.clearFilters();
    EXPECT_FALSE(query.hasActiveFilters());
    EXPECT_EQ(query.filter().sort, u"value");
    EXPECT_FALSE(query.filter().maxValue);
}

TEST(CrmConversation, TheMarkSaysWhatIsNewAndFallsBackToOpening)
{
    // Wraps a conversation in an otherwise empty lead, because the function under test takes the
    // whole lead.
    const auto content = [](const QJsonValue& conversation) {
        return crmConversationSignalContent(QJsonObject { { "conversation", conversation } });
    };
    EXPECT_FALSE(crmConversationSignalContent(QJsonObject {}));
    // Without an unread_count the conversation counts as read: the mark still shows its last
    // message, trimmed, but has no badge.
    const auto quiet = content(QJsonObject { { "id", "c1" }, { "last_message", "  Oi  " } });
    ASSERT_TRUE(quiet);
    EXPECT_EQ(quiet->text, u"Oi");
    EXPECT_FALSE(quiet->unread);
    EXPECT_FALSE(quiet->badge);
    // A blank last message is treated like a missing one, so the mark invites the user to open the
    // conversation instead of showing nothing. The unread count still works independently of the
    // text, and 1 takes the singular "nova".
    const auto one = content(QJsonObject { { "id", "c1" }, { "unread_count", 1 }, { "last_message", "   " } });
    EXPECT_EQ(one->text, u"Abrir conversa");
    EXPECT_TRUE(one->unread);
    EXPECT_EQ(one->badge, u"1 nova");
    EXPECT_EQ(content(QJsonObject { { "id", "c1" }, { "unread_count", 12 } })->badge, u"12 novas");
}

TEST(CrmInteractions, TheSuggestionAnswersTheNewestContactWithText)
{
    // An Undefined date leaves the created_at key out altogether, which gives the undated
    // interactions that the last two cases need.
    const auto at = [](const char* content, const QJsonValue& created) {
        QJsonObject interaction { { "content", content } };
        if (!created.isUndefined())
            interaction.insert("created_at", created);
        return interaction;
    };
    // The source is the trimmed text of the latest dated interaction. A later entry takes over
    // only when it is strictly newer, so a tie keeps the first, and an undated one loses to a
    // dated one on either side of it. In "the newest" the winner sits in the middle, so taking
    // simply the first or the last entry would fail.
    const struct
    {
        const char* name;
        JsonList interactions;
        std::optional<QString> source;
    } cases[] = {
        { "none", {}, std::nullopt },
        { "blank texts never count", { at("   ", "2026-12-10T10:00:00Z") }, std::nullopt },
        { "the newest",
            { at("antiga", "2026-12-01T10:00:00Z"), at(" nova ", "2026-12-10T10:00:00Z"),
                at("meio", "2026-12-05T10:00:00Z") },
            QStringLiteral("nova") },
        { "a tie keeps the first", { at("primeira", "2026-12-10T10:00:00Z"), at("segunda", "2026-12-10T10:00:00Z") },
            QStringLiteral("primeira") },
        { "an undated one after a dated one stays out",
            { at("datada", "2026-12-10T10:00:00Z"), at("sem data", QJsonValue::Undefined) }, QStringLiteral("datada") },
        { "an undated first one gives way",
            { at("sem data", QJsonValue::Undefined), at("datada", "2026-01-01T00:00:00Z") }, QStringLiteral("datada") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(crmSuggestionSource(c.interactions), c.source);
    }
}

TEST(CrmInteractions, BodiesCarryOnlyWhatWasGiven)
{
    // A blank note is replaced by a text built from the call's result, so the stored call still
    // says what happened. The next check shows that a typed note takes its place entirely,
    // trimmed.
    EXPECT_EQ(crmCallBody(QStringLiteral("no_response"), QStringLiteral("   ")),
        (QJsonObject { { "type", "call" }, { "result", "no_response" }, { "content", "Ligação: Não atendeu" } }));
    EXPECT_EQ(crmCallBody(QStringLiteral("answered"), QStringLiteral(" Retorna amanhã ")).value(u"content").toString(),
        u"Retorna amanhã");
    // The type is never set in this test, so "note" in both bodies comes from the draft's default.
    CrmInteractionDraft draft;
    draft.content = QStringLiteral(" Ligou ");
    draft.nextActionDescription = QStringLiteral("Enviar orçamento");
    // Compares the whole object, which proves that the unset result, file and date are absent as
    // keys rather than sent as null or empty.
    EXPECT_EQ(crmInteractionBody(draft), (QJsonObject { { "type", "note" }, { "content", "Ligou" } }))
        << "what to do goes only with a date";
    // With a date present the same description now travels too. The date goes out as
    // year-month-day text.
    draft.nextActionDate = QDate(2026, 12, 20);
    draft.result = QStringLiteral("positive");
    draft.storedFileId = QStringLiteral("sf1");
    EXPECT_EQ(crmInteractionBody(draft),
        (QJsonObject { { "type", "note" }, { "content", "Ligou" }, { "stored_file_id", "sf1" },
            { "result", "positive" }, { "next_action_date", "2026-12-20" },
            { "next_action_description", "Enviar orçamento" } }));
    EXPECT_EQ(crmInteractionTypeLabel(QString()), u"—");
    // A type without a label of its own is shown as its raw code, while the empty one becomes a
    // dash.
    EXPECT_EQ(crmInteractionTypeLabel(QStringLiteral("sms")), u"sms");
    // The same code reads differently by context: "no_response" is "Sem resposta" as an
    // interaction's result but "Não atendeu" in a call's content.
    EXPECT_EQ(crmInteractionResultLabel(QStringLiteral("no_response")), u"Sem resposta");
}

TEST(CrmLeadEdit, OnlyWhatTheUserChangedOfTheResponsibleAndTheCloseDateIsSent)
{
    // The value "abc" and the date "31/12" are deliberately unreadable, so the form opens with
    // both fields blank while the lead still holds something in them.
    const QJsonObject lead { { "id", "l7" }, { "name", "Diego" }, { "assigned_user_id", 3 }, { "value", "abc" },
        { "expected_close_date", "31/12" }, { "status", "lost" }, { "lost_reason", "Preço" } };
    // This snapshot is the baseline that the update body is compared with. It must stay as it was
    // opened, so the edits go into a copy.
    const CrmLeadEditValues opened = crmLeadEditValues(lead);
    EXPECT_TRUE(opened.unreadableCloseDate);
    EXPECT_TRUE(opened.unreadableValue);
    CrmLeadEditValues edited = opened;
    edited.status = QStringLiteral("open");
    QJsonObject body = crmLeadUpdateBody(opened, edited);
    // An absent key means the service is told nothing about that field, which differs from null.
    // These three checks rely on that difference: nothing was touched, so nothing may be cleared.
    EXPECT_FALSE(body.contains(u"assigned_user_id")) << "a member list that failed never unassigns";
    EXPECT_FALSE(body.contains(u"expected_close_date")) << "an unreadable date is not erased";
    EXPECT_FALSE(body.contains(u"value")) << "an unreadable value is not erased";
    EXPECT_EQ(body.value(u"lost_reason").toString(), u"Preço") << "reopening still sends the reason";
    // Emptying the responsible is a real change from 3 to nobody, so it must go out as an explicit
    // null.
    edited.responsibleId.reset();
    edited.closeDate = QDate(2027, 1, 5);
    // The typed value may carry the currency sign and a thousands dot: this text is sent as the
    // number 1500.
    edited.valueText = QStringLiteral("R$\u00A01.500,00");
    body = crmLeadUpdateBody(opened, edited);
    // A missing key would read as Undefined, which is not equal to Null, so this also proves that
    // the key is in the body.
    EXPECT_EQ(body.value(u"assigned_user_id"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(body.value(u"expected_close_date").toString(), u"2027-01-05");
    EXPECT_EQ(body.value(u"value").toDouble(), 1500.0);
    const CrmLeadEditValues plain = crmLeadEditValues(QJsonObject { { "name", "Bia" }, { "value", 10 } });
    CrmLeadEditValues cleared = plain;
    // The original 10 was readable, so a blank text here means that the user erased it, and null
    // is sent. Compare the unreadable value above, where an untouched blank sends nothing.
    cleared.valueText.clear();
    EXPECT_EQ(crmLeadUpdateBody(plain, cleared).value(u"value"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(plain.status, u"open");
}

TEST(CrmFormat, QuoteSummariesNameTheStageAndTheAmount)
{
    EXPECT_EQ(crmQuoteSummary(QJsonObject { { "commercial_stage", "orcado" } }), u"Orçado");
    // A quote without a stage is named as open, and the cents are divided by 100: 150000 becomes
    // 1.500,00. The separator appears only when there is an amount, as the check before shows.
    EXPECT_EQ(crmQuoteSummary(QJsonObject { { "value_cents", 150000 } }), u"Em aberto · R$\u00A01.500,00");
    EXPECT_EQ(crmLeadRequiredFieldError(QStringLiteral("  ")), u"O nome do lead é obrigatório.");
    EXPECT_FALSE(crmLeadRequiredFieldError(QStringLiteral("Bia")));
}

// A line shows only for what the row would write in it: blank texts and values of another kind give none, a number
// shows its digits.
TEST(CrmRowLinesTest, ALineOnlyForWhatTheRowWrites)
{
    struct Case
    {
        QJsonObject lead;
        CrmLeadRowLines lines;
    };
    const QJsonObject conversation { { "id", "c1" } };
    // Fields not named in an expected set stay false. The phone is written as a double because its
    // 13 digits do not fit a 32-bit int. The last two cases set the needed shapes side by side: a
    // responsible or a conversation must be an object, not a text, and one entry in the tags is
    // enough even if it is empty.
    const QList<Case> cases {
        { {}, {} },
        { { { "email", "  " }, { "phone", "" }, { "source", QJsonValue() } }, {} },
        { { { "email", " a@b.com " }, { "phone", 5511912341234.0 }, { "source", "site" } },
            { .email = true, .phone = true, .origin = true } },
        { { { "phone", true }, { "source", QJsonArray { "site" } }, { "email", QJsonObject { { "a", "b" } } } }, {} },
        { { { "assigned_user", "Ana" }, { "tags", QJsonArray() }, { "conversation", "c1" } }, {} },
        { { { "assigned_user", QJsonObject { { "id", 1 } } }, { "tags", QJsonArray { QJsonObject() } },
              { "conversation", conversation } },
            { .responsible = true, .tags = true, .conversation = true } },
    };
    for (const Case& test : cases) {
        const CrmLeadRowLines lines = crmLeadRowLines(test.lead);
        // Turns the flags into a list so that a single comparison covers all six and a failure
        // prints them together.
        const auto shown = [](const CrmLeadRowLines& row) {
            return QList<bool> { row.email, row.phone, row.origin, row.responsible, row.tags, row.conversation };
        };
        EXPECT_EQ(shown(lines), shown(test.lines)) << QJsonDocument(test.lead).toJson(QJsonDocument::Compact).data();
    }
}

TEST(CrmRowLinesTest, ThousandsOfRowsReadInPiecesKeepEachRowsOwnLines)
{
    // Rows differ next to every piece's edge, so a piece read into its neighbour's rows shows.
    JsonList records;
    // The three divisors give neighbouring rows different lines: row 9 has just an email, while
    // row 10 has a date and a tag but no email. Row 3000, the last one, divides by 2, 3 and 5 and
    // so has all of them.
    for (int i = 0; i < 3001; ++i) {
        QJsonObject record { { "id", i } };
        if (i % 3 == 0)
            record.insert("email", QStringLiteral("r%1@exemplo.com.br").arg(i));
        if (i % 2 == 0)
            record.insert("created_at", "2026-12-01T12:00:00Z");
        if (i % 5 == 0)
            record.insert("tags", QJsonArray { QJsonObject { { "id", "t1" } } });
        records.append(record);
    }
    const std::vector<CrmLeadRowLines> leads = crmLeadRowLinesOf(records);
    const std::vector<CrmRegistrationRowLines> registrations = crmRegistrationRowLinesOf(records);
    // The sizes must match before the loop indexes both results by the record's position.
    ASSERT_EQ(leads.size(), size_t(records.size()));
    ASSERT_EQ(registrations.size(), size_t(records.size()));
    for (int i = 0; i < records.size(); ++i) {
        // ASSERT ends the test at the first wrong row. With EXPECT, one shifted piece could report
        // thousands of failures.
        ASSERT_EQ(leads[size_t(i)].email, i % 3 == 0) << i;
        ASSERT_EQ(leads[size_t(i)].tags, i % 5 == 0) << i;
        ASSERT_EQ(registrations[size_t(i)].contacts, i % 3 == 0) << i;
        ASSERT_EQ(registrations[size_t(i)].date, i % 2 == 0) << i;
    }
    // No records must give an empty result, with no row made up for an empty piece.
    EXPECT_TRUE(crmLeadRowLinesOf(JsonList()).empty());
}
