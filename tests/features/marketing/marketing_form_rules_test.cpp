// The marketing forms' rules without widgets: one reader of a question's absent keys, the builder's check
// and what it saves, the answers the public page sends, the list's filter and order, the follow-up summary,
// and the texts of the imports and exports.

#include "features/marketing/marketing_form_concierge.h"
#include "features/marketing/models/marketing_form_answers.h"
#include "features/marketing/models/marketing_form_checks.h"
#include "features/marketing/models/marketing_form_draft.h"
#include "features/marketing/models/marketing_form_fields.h"
#include "features/marketing/models/marketing_form_templates.h"
#include "features/marketing/models/marketing_record_list.h"
#include "features/marketing/models/marketing_record_list_state.h"
#include "features/marketing/models/marketing_responses.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// A literal with a syntax error, or one that holds an array, gives an empty object and no failure,
// so a typo in a test's JSON shows up as missing keys.
QJsonObject rulesJson(const char* text) { return QJsonDocument::fromJson(QByteArray(text)).object(); }

// The list counterpart of rulesJson: a literal that is not an array gives no questions.
JsonList rulesQuestions(const char* text) { return toJsonList(QJsonDocument::fromJson(QByteArray(text)).array()); }

} // namespace

TEST(MarketingQuestionReader, AbsentKeysReadTheSameEverywhere)
{
    const MarketingQuestion bare = readMarketingQuestion({});
    EXPECT_EQ(bare.type, u"text");
    EXPECT_FALSE(bare.required) << "a question stored without `required` is optional";
    EXPECT_EQ(bare.min, 1);
    EXPECT_EQ(bare.max, 10);
    EXPECT_EQ(bare.label, QString());
    EXPECT_TRUE(bare.options.isEmpty());

    // Neither bound is stored, so the defaults 1 and 10 apply; both ends are included, which makes
    // ten values.
    const MarketingQuestion scale = readMarketingQuestion(rulesJson(R"({"field_type":"scale","label":"Dor"})"));
    EXPECT_EQ(scale.scaleValues(), (QList<int> { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }));
    EXPECT_EQ(scale.shownLabel(), u"Dor");

    const MarketingQuestion reversed
        = readMarketingQuestion(rulesJson(R"({"field_type":"scale","min":7,"max":3,"required":true})"));
    EXPECT_TRUE(reversed.scaleValues().isEmpty());
    EXPECT_TRUE(
        readMarketingQuestion(rulesJson(R"({"field_type":"scale","min":0,"max":100000})")).scaleValues().isEmpty())
        << "a span no one can draw gives no chips rather than a hundred thousand";

    // Options that are not strings are turned into text and kept in place, so 5 and true stay
    // selectable. With no label, only the required mark is left to show.
    const MarketingQuestion choice
        = readMarketingQuestion(rulesJson(R"({"field_type":"radio","options":["A",5,true],"required":true})"));
    EXPECT_EQ(choice.options, (QStringList { "A", "5", "true" }));
    EXPECT_EQ(choice.shownLabel(), u" *");
    EXPECT_EQ(
        readMarketingQuestion(rulesJson(R"({"field_type":"section","label":"Saúde","required":true})")).shownLabel(),
        u"Saúde")
        << "a section never shows the required mark";
}

TEST(MarketingFieldTypes, FourteenKeysInTheBuildersOrderWithTheirFamilies)
{
    QStringList keys;
    for (const MarketingFieldType& type : marketingFieldTypes())
        keys.append(type.key);
    // The comparison covers order as well as content: moving a type in the builder's list fails
    // here.
    EXPECT_EQ(keys,
        (QStringList { "text", "textarea", "email", "phone", "cpf", "number", "date", "time", "radio", "checkbox",
            "select", "scale", "yesno", "section" }));
    // These eight keys and the three choices below leave scale, yesno and section outside both
    // families.
    for (const char* textLike : { "text", "email", "phone", "textarea", "cpf", "number", "date", "time" })
        EXPECT_TRUE(isMarketingTextLike(QString::fromLatin1(textLike))) << textLike;
    for (const char* choice : { "radio", "select", "checkbox" })
        EXPECT_TRUE(isMarketingChoice(QString::fromLatin1(choice))) << choice;
    EXPECT_FALSE(isMarketingChoice(QStringLiteral("scale")));
    EXPECT_FALSE(isMarketingTextLike(QStringLiteral("yesno")));
}

TEST(MarketingFormCheck, NamesTheFirstQuestionToFix)
{
    // Question numbers in the messages start at 1 and count sections: with "Nome", "Saúde" and a
    // blank section, the blank one is question 3. A text or option made of spaces counts as empty,
    // so the options " " and "" are the same as none.
    const struct
    {
        const char* name;
        // For a scale, an absent bound takes its default and passes, while an explicit null or 3.5
        // is refused. The minimum must be strictly below the maximum, so 5 to 5 fails too, and 21
        // values is the limit, as in 0 to 20.
        const char* questions;
        // A null message marks a form that may be saved.
        const char* message;
    } cases[] = {
        { "  ", R"([{"label":"a"}])", "O nome do formulário é obrigatório." },
        { "Anamnese", "[]", "Adicione pelo menos uma pergunta." },
        { "Anamnese",
            R"([{"label":"Nome"},{"field_type":"section","label":"Saúde"},{"field_type":"section","label":" "}])",
            "Escreva o texto da pergunta 3." },
        { "Anamnese", R"([{"label":"Nome"},{"field_type":"select","label":"Origem","options":[" ",""]}])",
            "Escreva as opções de resposta da pergunta 2." },
        { "Anamnese", R"([{"field_type":"checkbox","label":"Áreas"}])",
            "Escreva as opções de resposta da pergunta 1." },
        { "Anamnese", R"([{"label":"Nome"},{"field_type":"scale","label":"Dor","min":7,"max":3}])",
            "Na pergunta 2, a nota mínima precisa ser menor que a máxima." },
        { "Anamnese", R"([{"field_type":"scale","label":"Dor","min":5,"max":5}])",
            "Na pergunta 1, a nota mínima precisa ser menor que a máxima." },
        { "Anamnese", R"([{"field_type":"scale","label":"Dor","min":0,"max":100000}])",
            "Na pergunta 1, a escala pode ter no máximo 21 notas." },
        { "Anamnese", R"([{"field_type":"scale","label":"Dor","min":null,"max":10}])",
            "Escreva as notas mínima e máxima da pergunta 1 com números inteiros." },
        { "Anamnese", R"([{"field_type":"scale","label":"Dor","min":3.5}])",
            "Escreva as notas mínima e máxima da pergunta 1 com números inteiros." },
        { "Anamnese", R"([{"field_type":"scale","label":"Dor"}])", nullptr },
        { "Anamnese", R"([{"field_type":"radio","label":"Período","options":["Manhã"]},{"label":"Obs."}])", nullptr },
    };
    for (const auto& c : cases) {
        const std::optional<QString> error
            = marketingFormRequiredFieldError(rulesQuestions(c.questions), QString::fromUtf8(c.name));
        SCOPED_TRACE(c.questions);
        // The text of an absent error is never read: gtest evaluates what is streamed after an
        // EXPECT only when that EXPECT fails.
        if (c.message)
            EXPECT_EQ(error.value_or(QStringLiteral("(none)")), QString::fromUtf8(c.message));
        else
            EXPECT_FALSE(error) << error->toStdString();
    }
}

TEST(MarketingFormDraft, SavesPositionsInTheNewOrderAndKeepsWhatTheCardDoesNotWrite)
{
    // The stored positions 9, 9 and 0 disagree with the array on purpose. The draft follows the
    // array order, A, B, C; sorting by position would have put C first.
    MarketingFormDraft draft(rulesJson(R"({"id":"f1","name":"Anamnese","status":"archived","integrate_crm":true,
        "concierge":{"enabled":true,"followup_enabled":true,"followup_attempts":3},
        "fields":[{"label":"A","position":9,"x_service":1},{"label":"B","position":9},{"label":"C","position":0}]})"));
    EXPECT_EQ(draft.status, u"archived");
    // C moves up one place and the list becomes A, C, B. The next two moves would push the first
    // question above the top and the last below the end, so they change nothing.
    draft.moveQuestion(2, -1);
    draft.moveQuestion(0, -1);
    draft.moveQuestion(2, 1);
    // The copy goes in right after its original, giving A, A, C, B.
    draft.duplicateQuestion(0);
    const QJsonObject body = draft.body();
    QStringList labels;
    QList<int> positions;
    for (const QJsonValue& field : body.value(u"fields").toArray()) {
        labels.append(field.toObject().value(u"label").toString());
        positions.append(field.toObject().value(u"position").toInt());
    }
    EXPECT_EQ(labels, (QStringList { "A", "A", "C", "B" }));
    // Positions are written afresh from the place in the list, so the copy does not repeat the
    // position of its original.
    EXPECT_EQ(positions, (QList<int> { 0, 1, 2, 3 }));
    EXPECT_EQ(body.value(u"fields").toArray().at(1).toObject().value(u"x_service"), QJsonValue(1))
        << "an untouched question keeps the keys the service added, in its copy too";
    EXPECT_EQ(body.value(u"concierge").toObject(),
        rulesJson(R"({"enabled":true,"followup_enabled":true,"followup_attempts":3})"))
        << "the follow-up settings go back as they came";
    // The key, not the index, identifies the question just added: here it is the copy at index 1.
    EXPECT_EQ(draft.lastAdded(), draft.questions().at(1).key);

    // The template is picked by its place in the list, so reordering the templates breaks the
    // lines that follow. Applying it replaces the name and the questions.
    draft.applyTemplate(marketingFormTemplates().at(3).toForm());
    EXPECT_EQ(draft.name, u"Pesquisa de satisfação");
    EXPECT_EQ(draft.status, u"archived") << "a template leaves status, CRM and follow-up as they were";
    EXPECT_TRUE(draft.integrateCrm);
    const QJsonObject scale = draft.questionMaps().first();
    EXPECT_EQ(scale.value(u"min"), QJsonValue(0));
    EXPECT_EQ(scale.value(u"min_label"), QJsonValue("Ruim"));
    EXPECT_EQ(draft.body().value(u"concierge").toObject().value(u"followup_attempts"), QJsonValue(3));
}

TEST(MarketingFormDraft, ANewFormStartsPublishedAndANewQuestionRequired)
{
    MarketingFormDraft draft;
    // The checks run in a fixed order, name, then number of questions, then each question's
    // content, so every step below uncovers the next message.
    EXPECT_EQ(draft.saveError(), u"O nome do formulário é obrigatório.");
    draft.name = QStringLiteral("  Captação  ");
    EXPECT_EQ(draft.saveError(), u"Adicione pelo menos uma pergunta.");
    draft.addQuestion();
    // A new question writes required as true explicitly, because a question without the key is
    // read as optional.
    EXPECT_EQ(
        draft.questionMaps().first(), rulesJson(R"({"field_type":"text","label":"","required":true,"position":0})"));
    EXPECT_EQ(draft.saveError(), u"Escreva o texto da pergunta 1.");
    // body() does not depend on the check: it is built here while saveError() still reports a
    // missing text. A caller has to ask saveError() first.
    const QJsonObject body = draft.body();
    EXPECT_EQ(body.value(u"status"), QJsonValue("published"));
    // The spaces around the name are dropped in the body, though the draft was given them.
    EXPECT_EQ(body.value(u"name"), QJsonValue("Captação"));
    // toObject() gives an empty object for an absent key as well, so this accepts either form.
    EXPECT_EQ(body.value(u"concierge").toObject(), QJsonObject());

    // A fields value that is not a list reads as no questions.
    MarketingFormDraft notAList(rulesJson(R"({"name":"X","fields":"nada"})"));
    EXPECT_EQ(notAList.saveError(), u"Adicione pelo menos uma pergunta.");
}

TEST(MarketingFormAnswers, IndexedFromTheListSectionsCountedBlanksLeftOut)
{
    const JsonList fields = indexedMarketingFields(QJsonDocument::fromJson(R"([
        {"field_type":"section","label":"Dados"},
        {"label":"Nome"},
        {"field_type":"checkbox","label":"Áreas","options":["A","B"]},
        {"label":"Obs."},
        {"field_type":"section","label":"Fim"}])")
                                                       .array());
    // The index is the place in the whole list, sections included: "Nome" is the first question
    // that can be answered, yet its index is 1.
    EXPECT_EQ(fields.at(1).value(u"field_index"), QJsonValue(1));
    // Ticked options keep the order of ticking, not the order of the question's options. Unticking
    // B and ticking it again moves it to the end, so B, A becomes A, B.
    QStringList ticked = toggledMarketingChoice({}, QStringLiteral("B"), true);
    ticked = toggledMarketingChoice(ticked, QStringLiteral("A"), true);
    EXPECT_EQ(ticked, (QStringList { "B", "A" }));
    EXPECT_EQ(
        toggledMarketingChoice(toggledMarketingChoice(ticked, QStringLiteral("B"), false), QStringLiteral("B"), true),
        (QStringList { "A", "B" }));
    // Each index has an entry, so whatever is missing from the answers was dropped for another
    // reason: 0 and 4 are sections, even though they have text, and 3 is only spaces. The value at
    // 1 keeps its outer spaces.
    const QHash<int, QString> typed { { 0, "seção" }, { 1, " Maria " }, { 2, ticked.join(QStringLiteral(", ")) },
        { 3, "   " }, { 4, "x" } };
    const QJsonArray answers = collectMarketingAnswers(fields,
        [&typed](int index) { return typed.contains(index) ? std::optional(typed.value(index)) : std::nullopt; });
    EXPECT_EQ(answers,
        QJsonDocument::fromJson(R"([{"field_index":1,"value":" Maria "},{"field_index":2,"value":"B, A"}])").array());

    // An absent token leaves its key out of the body, while the answers key is sent even when the
    // list is empty.
    EXPECT_EQ(marketingSubmitBody({}, std::nullopt, std::nullopt), rulesJson(R"({"answers":[]})"));
    EXPECT_EQ(marketingSubmitBody({}, std::nullopt, QString()), rulesJson(R"({"answers":[],"patient_token":""})"))
        << "a link with an empty `p` still sends it";
    EXPECT_EQ(marketingSubmitBody({}, QStringLiteral("t"), QStringLiteral("abc")),
        rulesJson(R"({"answers":[],"captcha_token":"t","patient_token":"abc"})"));
}

TEST(MarketingRecordList, SearchesLabelsFiltersStatusAndSortsNewestFirst)
{
    // The sort date is updated_at, with created_at used when it is absent or unreadable. "Novo"
    // leads by its December update despite the oldest creation date; "Data ruim" cannot use
    // "ontem" and sorts by June, ahead of January. A record with no date comes last.
    const JsonList forms = rulesQuestions(R"([
        {"id":"1","name":"Antigo","created_at":"2026-01-01T10:00:00Z","status":"published"},
        {"id":"2","name":"Sem data"},
        {"id":"3","name":"Novo","updated_at":"2026-12-01T10:00:00Z","created_at":"2025-01-01T00:00:00Z","status":"draft","public_slug":"novo-LINK"},
        {"id":"4","name":"Data ruim","updated_at":"ontem","created_at":"2026-06-01T00:00:00Z","status":"archived"}])");
    MarketingListFilter filter;
    filter.searchKeys = { QStringLiteral("name"), QStringLiteral("description"), QStringLiteral("public_slug") };
    filter.labels = { QStringLiteral("Recebendo respostas"), QStringLiteral("Arquivado"), QStringLiteral("Pausado") };
    // Captures the filter by reference, so each call applies the changes made since the last one.
    const auto names = [&forms, &filter] {
        QStringList shown;
        for (const QJsonObject& form : filteredMarketingRecords(forms, filter))
            shown.append(readText(form, u"name"));
        return shown;
    };
    EXPECT_EQ(names(), (QStringList { "Novo", "Data ruim", "Antigo", "Sem data" }));
    // The search ignores case and also looks at the status label, which is not among searchKeys.
    // "Novo" matches because draft is shown as "Pausado".
    filter.search = QStringLiteral("pausado");
    EXPECT_EQ(names(), (QStringList { "Novo", "Sem data" })) << "an absent status reads as paused in the search";
    filter.search.clear();
    filter.status = QStringLiteral("draft");
    EXPECT_EQ(names(), (QStringList { "Novo" })) << "but the status filter compares the key itself";
    filter.status.reset();
    // Found through public_slug alone, whose text is "novo-LINK".
    filter.search = QStringLiteral("link");
    EXPECT_EQ(names(), (QStringList { "Novo" }));
    EXPECT_TRUE(filter.isActive());

    // The slash ending the base and the one opening the path become a single slash; the next check
    // gets the same result from a base without one.
    EXPECT_EQ(marketingPublicLink(
                  QStringLiteral("https://app.test/"), QStringLiteral("/f/"), QStringLiteral("anamnese inicial")),
        u"https://app.test/f/anamnese%20inicial");
    EXPECT_EQ(marketingPublicLink(QStringLiteral("https://app.test"), QStringLiteral("/f/"), QStringLiteral("a/b?c")),
        u"https://app.test/f/a%2Fb%3Fc")
        << "a slug is one segment: it adds no path and no query";
    // Keys come out sorted, so fields precedes id, and a line break inside a value stays escaped.
    // The text has an indent of two spaces and no final line break, unlike Qt's own indented
    // output with four spaces and one.
    EXPECT_EQ(marketingRecordJson(rulesJson(R"({"id":"1","fields":[{"label":"a\nb"}]})")),
        QStringLiteral("{\n  \"fields\": [\n    {\n      \"label\": \"a\\nb\"\n    }\n  ],\n  \"id\": \"1\"\n}"));
}

TEST(MarketingRecordListState, AConfirmedSwitchOutlivesALoadBegunBeforeIt)
{
    MarketingRecordListState state;
    // Each load gets a ticket, which takeLoad needs back to tell whether the answer is still
    // wanted.
    const auto first = state.beginLoad();
    ASSERT_TRUE(state.takeLoad(first, rulesQuestions(R"([{"id":"1","status":"published"}])")));
    ASSERT_TRUE(state.beginToggle(QStringLiteral("1")));
    EXPECT_FALSE(state.beginToggle(QStringLiteral("1"))) << "a second change of the same form waits";
    // This load must begin before confirmStatus: its answer was asked for while the form was still
    // published.
    const auto older = state.beginLoad();
    // The confirmed status is written into the held record at once, with no new load.
    state.confirmStatus(QStringLiteral("1"), QStringLiteral("draft"));
    state.endToggle(QStringLiteral("1"));
    EXPECT_EQ(readText(state.records().first(), u"status"), u"draft");
    // The older answer is accepted, as no later load has begun; only the status of the switched
    // form is held at draft.
    ASSERT_TRUE(state.takeLoad(older, rulesQuestions(R"([{"id":"1","status":"published"}])")));
    EXPECT_EQ(readText(state.records().first(), u"status"), u"draft") << "the older load does not undo the switch";
    const auto newer = state.beginLoad();
    ASSERT_TRUE(state.takeLoad(newer, rulesQuestions(R"([{"id":"1","status":"archived"}])")));
    EXPECT_EQ(readText(state.records().first(), u"status"), u"archived") << "a load begun after it knows better";
    // Beginning a second load makes the first ticket worthless, even when its answer arrives
    // first. The current one is taken although its list is empty.
    const auto stale = state.beginLoad();
    const auto current = state.beginLoad();
    EXPECT_FALSE(state.takeLoad(stale, {}));
    EXPECT_TRUE(state.takeLoad(current, {}));
}

TEST(MarketingConcierge, ReadOnlyFromAMapAndSummedUpInOneLine)
{
    EXPECT_EQ(marketingFormConcierge(QJsonValue()), QJsonObject());
    // A concierge that is an array reads as no settings, the same as an absent one.
    EXPECT_EQ(marketingFormConcierge(rulesJson(R"({"concierge":[1]})")), QJsonObject());
    EXPECT_EQ(marketingFormConcierge(rulesJson(R"({"concierge":{"enabled":true}})")), rulesJson(R"({"enabled":true})"));
    // The defaults are one attempt, 24 hours and WhatsApp. Without followup_attempts the number of
    // messages counts, so three messages give 3, and 9 attempts are cut to 5. An interval may be
    // the text "1" or come from followup_interval_hours, and a channel list with only "sms" falls
    // back to WhatsApp. Enabled must be a real true: 1 reads as off.
    const struct
    {
        const char* concierge;
        const char* summary;
    } cases[] = {
        { "{}", "Desligada — nenhum envio automático." },
        { R"({"enabled":1})", "Desligada — nenhum envio automático." },
        { R"({"enabled":true})", "Envia o texto configurado, sem cobrança automática." },
        { R"({"enabled":true,"followup_enabled":true})", "Cobra 1 vez por WhatsApp, a cada 24 horas." },
        { R"({"enabled":true,"followup_enabled":true,"followup_attempts":2,"followup_interval_value":2,
             "followup_interval_unit":"days","followup_channels":["whatsapp","email"]})",
            "Cobra 2 vezes por WhatsApp e e-mail, a cada 2 dias." },
        { R"({"enabled":true,"followup_enabled":true,"followup_messages":["a","b","c"],"followup_interval_hours":1,
             "followup_channels":["sms"]})",
            "Cobra 3 vezes por WhatsApp, a cada 1 hora." },
        { R"({"enabled":true,"followup_enabled":true,"followup_attempts":9,"followup_interval_value":"1",
             "followup_interval_unit":"days","followup_channels":["email"]})",
            "Cobra 5 vezes por e-mail, a cada 1 dia." },
    };
    for (const auto& c : cases)
        EXPECT_EQ(marketingConciergeSummary(rulesJson(c.concierge)), QString::fromUtf8(c.summary)) << c.concierge;
}

TEST(MarketingResponseTexts, ImportExportAndGoogleNotices)
{
    // The count picks singular or plural for each part separately, and the part about skipped
    // answers is left out when there are none.
    const struct
    {
        const char* reply;
        const char* notice;
    } imports[] = {
        { R"({"imported":1,"skipped":1})", "1 resposta importada, 1 ignorada (repetida ou sem resposta)." },
        { "{}", "0 respostas importadas." },
        { R"({"imported":3,"skipped":2,"unmatched_columns":["Foto","Horário"]})",
            "3 respostas importadas, 2 ignoradas (repetida ou sem resposta). Coluna sem campo aqui: Foto, Horário." },
    };
    for (const auto& c : imports)
        EXPECT_EQ(marketingImportNotice(rulesJson(c.reply)), QString::fromUtf8(c.notice)) << c.reply;
    // A number sent as text is counted too.
    EXPECT_EQ(marketingImportedCount(rulesJson(R"({"imported":"2"})")), 2);
    // The count is taken from total, not from the rows of the CSV: the text "x" is still reported
    // as 4 answers.
    EXPECT_EQ(marketingExportNotice(QStringLiteral("Anamnese"), rulesJson(R"({"csv":"x","total":4})")),
        u"CSV de \"Anamnese\" copiado (4 respostas). Cole em uma planilha.");
    EXPECT_EQ(
        marketingExportNotice(QStringLiteral("A"), {}), u"CSV de \"A\" copiado (0 respostas). Cole em uma planilha.");
    // Here the imported count is the length of fields, and skipped is a list of names; in the
    // replies about answers both are numbers.
    EXPECT_EQ(marketingGoogleImportNotice(rulesJson(R"({"fields":[{}],"skipped":["Foto","Grade"]})")),
        u"1 pergunta importada. Ficaram de fora: Foto, Grade.");
    EXPECT_EQ(marketingGoogleImportNotice({}), u"0 perguntas importadas.");
}

TEST(MarketingResponseTexts, TheCopiedCsvRunsNoFormula)
{
    // Output cells are separated by semicolons, whichever separator came in, and rows end in a
    // plain line feed. An apostrophe goes before =, +, - or @ at the start of a cell. Quotes stay
    // where a semicolon, quote, tab or line break needs them, so "a, b" loses its own. Blank lines
    // are dropped.
    const struct
    {
        // In a quoted cell, each piece after a tab or line break is treated like a cell start, and
        // a tab in that place gets an apostrophe as well: two tabs and @y become three marked
        // pieces. A line break inside the cell keeps its form, \r\n included.
        const char* csv;
        const char* copied;
    } cases[] = {
        { "Nome,Resposta\nAna,\"=HYPERLINK(\"\"https://x\"\";\"\"y\"\")\"\n",
            "Nome;Resposta\nAna;\"'=HYPERLINK(\"\"https://x\"\";\"\"y\"\")\"\n" },
        { "A;B\r\n+1;-2\r\n@x;\"linha\nquebrada\"\r\n", "A;B\n'+1;'-2\n'@x;\"linha\nquebrada\"\n" },
        { "Nome,Obs\nJo,\"a, b\"\n\n", "Nome;Obs\nJo;a, b\n" },
        // A paste may cut a cell at its tabs and line breaks: no piece starts a formula either.
        { "Nome,Resposta\nAna,\"x\t=cmd|' /C calc'!A0\"\n", "Nome;Resposta\nAna;\"x\t'=cmd|' /C calc'!A0\"\n" },
        { "A;B\nx;\"linha\n+1\r\n-2\"\n", "A;B\nx;\"linha\n'+1\r\n'-2\"\n" },
        { "A;B\nx;\"\t\t@y\"\n", "A;B\nx;\"'\t'\t'@y\"\n" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(neutralizedMarketingCsv(QString::fromUtf8(c.csv)), QString::fromUtf8(c.copied)) << c.csv;
}
