// The automations list's rules without widgets: filter choices, paging, the WhatsApp banner's words, the stop
// question and the card columns.

#include "core/time/clinic_clock.h"
#include "features/concierge/models/automation_page_rules.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Flattens each option to "value=label", with "-" for a null value, so one list comparison checks
// order, values and labels together. An empty but non-null value would read "=label" and so fail
// where "-" is expected.
QStringList valuesOf(const QList<AppSelectOption>& options)
{
    QStringList values;
    for (const AppSelectOption& option : options)
        values.append((option.value.isNull() ? QStringLiteral("-") : option.value.toString()) + u'=' + option.label);
    return values;
}

// The ids restart at run:0 on every call, so pages built here share ids. The "data" array goes in
// last and replaces one that extra might carry.
QJsonObject pageOf(int rows, const QJsonObject& extra)
{
    QJsonArray data;
    for (int i = 0; i < rows; ++i)
        data.append(QJsonObject { { "id", QStringLiteral("run:%1").arg(i) } });
    QJsonObject reply = extra;
    reply.insert("data", data);
    return reply;
}

// With no records beside the object, the rows have to come from its "data" array.
ObjectWithRecords answerOf(const QJsonObject& reply) { return ObjectWithRecords { reply, std::nullopt }; }

} // namespace

TEST(AutomationPageRules, StatusChoicesFollowTheScope)
{
    EXPECT_EQ(valuesOf(automationStatusOptions("history")),
        QStringList({ "-=Todos os status", "sent=Enviada", "failed=Falhou", "skipped=Não saiu" }));
    // An empty or unknown scope gets the running list's choices. "Não saiu" is one choice there
    // whose value carries three statuses joined by commas, while the history lists "failed" and
    // "skipped" apart.
    for (const char* scope : { "running", "", "other" })
        EXPECT_EQ(valuesOf(automationStatusOptions(scope)),
            QStringList({ "-=Todos os status", "scheduled=Vai sair", "overdue=Atrasada", "waiting=Aguardando resposta",
                "paused=Pausada", "missed,failed,skipped=Não saiu", "disabled=Desligada", "no_phone=Sem telefone" }))
            << scope;
    EXPECT_EQ(valuesOf(automationModuleOptions()).first(), QStringLiteral("-=Todos os módulos"));
    // Only the number of choices and the last one are pinned, so adding a flow means changing the
    // count here.
    EXPECT_EQ(automationFlowOptions().size(), 17);
    EXPECT_EQ(valuesOf(automationFlowOptions()).last(), QStringLiteral("documentos=Envio de documentos"));
}

TEST(AutomationPageRules, APageReplacesOrFollowsTheHeldRows)
{
    // Two held rows, run:0 and run:1, which the cases either replace or extend. Appending another
    // run:0 must give three rows, so rows with the same id are not merged.
    const JsonList held
        = applyAutomationPage({}, answerOf(pageOf(2, { { "total", 3 }, { "last_page", 2 } })), false).rows;
    const struct
    {
        const char* name;
        QJsonObject reply;
        bool append;
        qsizetype rows;
        // Without a total, the count of rows after the page is applied stands in: 2 held plus 1
        // appended gives 3, and a reload with 1 row gives 1. A missing current or last page reads
        // as 1.
        qint64 total, current, last;
        // More pages are told by the page numbers, not by the total: 90 records with no last page
        // still means nothing more to load.
        bool more;
    } cases[] = {
        { "whole reply", pageOf(1, { { "total", 3 }, { "current_page", 2 }, { "last_page", 2 } }), true, 3, 3, 2, 2,
            false },
        { "no total counts the held rows", pageOf(1, {}), true, 3, 3, 1, 1, false },
        { "no total on a reload", pageOf(1, {}), false, 1, 1, 1, 1, false },
        { "no last page hides more", pageOf(1, { { "total", 90 }, { "current_page", 1 } }), false, 1, 90, 1, 1, false },
        { "more to come", pageOf(1, { { "total", 90 }, { "last_page", 2 } }), false, 1, 90, 1, 2, true },
        { "no data", QJsonObject { { "total", 0 } }, false, 0, 0, 1, 1, false },
    };
    for (const auto& c : cases) {
        const AutomationRows result = applyAutomationPage(held, answerOf(c.reply), c.append);
        EXPECT_EQ(result.rows.size(), c.rows) << c.name;
        EXPECT_EQ(result.total, c.total) << c.name;
        EXPECT_EQ(result.currentPage, c.current) << c.name;
        EXPECT_EQ(result.lastPage, c.last) << c.name;
        EXPECT_EQ(result.hasMore(), c.more) << c.name;
    }
    // Appending keeps what was shown above the new rows.
    const AutomationRows appended = applyAutomationPage(held, answerOf(pageOf(1, {})), true);
    EXPECT_EQ(appended.rows.mid(0, 2), held);
}

TEST(AutomationPageRules, RecordsReadApartAreTheRowsAndTheAnswerStillGivesThePaging)
{
    const JsonList held { QJsonObject { { "id", "held" } } };
    const JsonList records { QJsonObject { { "id", "run:1" } }, QJsonObject { { "id", "run:2" } } };
    // The answer's object lacks "data" once its records came apart; a stray one there is not read again.
    const QJsonObject rest { { "total", 9 }, { "current_page", 2 }, { "last_page", 3 },
        { "data", QJsonArray { QJsonObject { { "id", "stray" } } } } };
    for (const bool append : { false, true }) {
        const AutomationRows result = applyAutomationPage(held, ObjectWithRecords { rest, records }, append);
        EXPECT_EQ(result.rows, append ? held + records : records) << append;
        EXPECT_EQ(result.total, 9) << append;
        EXPECT_EQ(result.currentPage, 2) << append;
        // Page 2 of 3 leaves one to load, and these numbers come from the object although the rows
        // came beside it.
        EXPECT_TRUE(result.hasMore()) << append;
    }
    // Without a total the rows held count, records included.
    const QJsonObject bare;
    EXPECT_EQ(applyAutomationPage(held, ObjectWithRecords { bare, records }, true).total, 3);
}

TEST(AutomationPageRules, ALongPageKeepsItsRecordsInOrderWithoutWhatIsNoRecord)
{
    // Long enough to be read in several runs; the entries that are no records fall in every run.
    QJsonArray data;
    QStringList expected;
    for (int i = 0; i < 5000; ++i) {
        // Every seventh entry, from 3 on (3, 10, 17 and so forth), is a bare number that must be
        // skipped. The ids keep the loop's index, so a correct result goes from run:2 straight to
        // run:4 and a lost or misplaced record shows in the comparison.
        if (i % 7 == 3) {
            data.append(i);
            continue;
        }
        data.append(QJsonObject { { "id", QStringLiteral("run:%1").arg(i) } });
        expected.append(QStringLiteral("run:%1").arg(i));
    }
    const JsonList held { QJsonObject { { "id", "held" } } };
    for (const bool append : { false, true }) {
        const AutomationRows result = applyAutomationPage(held, answerOf(QJsonObject { { "data", data } }), append);
        QStringList ids;
        for (const QJsonObject& row : result.rows)
            ids.append(row.value(u"id").toString());
        EXPECT_EQ(ids, append ? QStringList { "held" } + expected : expected) << append;
    }
}

TEST(AutomationPageRules, TheBannerSaysWhoWasLeftWithoutAMessage)
{
    ClinicClock clock;
    // Three hours behind UTC turns 02:30 on 10 March into 23:30 on 9 March, the "09/03 23:30" of
    // the headline below.
    clock.setOffsetMinutes(-180);
    // Only one flow has a label. The key "pos" has none, so the details are expected to fall back
    // to the key itself: "1 em pos".
    const QJsonObject labels { { "lembrete", "Lembrete" } };
    const QJsonObject on { { "connected", true } };
    // 02:30 UTC is still the day before on the clinic's clock.
    const QJsonObject off { { "connected", false }, { "down_since", "2026-03-10T02:30:00Z" } };
    const struct
    {
        const char* name;
        QJsonObject whatsapp, stuck;
        // No headline means no banner at all, the case when WhatsApp is connected and nobody was
        // left out. Empty details mean a banner without the list by flow.
        std::optional<QString> headline;
        QString details;
    } cases[] = {
        { "connected, nobody", on, QJsonObject { { "total", 0 } }, std::nullopt, {} },
        { "connected, no stuck map", on, {}, std::nullopt, {} },
        { "connected, one", on, QJsonObject { { "total", 1 }, { "by_flow", QJsonObject { { "lembrete", 1 } } } },
            "WhatsApp conectado, mas 1 pessoa ficou sem mensagem nas últimas 24h por número desconectado.",
            "1 em Lembrete" },
        { "connected, two", on,
            QJsonObject { { "total", 2 }, { "by_flow", QJsonObject { { "lembrete", 1 }, { "pos", 1 } } } },
            "WhatsApp conectado, mas 2 pessoas ficaram sem mensagem nas últimas 24h por número desconectado.",
            "1 em Lembrete, 1 em pos" },
        { "down, nobody, no time", QJsonObject { { "connected", false } }, {},
            "WhatsApp desconectado. Nenhuma automação sai enquanto ficar assim.", {} },
        { "down since, three", off, QJsonObject { { "total", 3 } },
            "WhatsApp desconectado desde 09/03 23:30. 3 pessoas ficaram sem mensagem desde então.", {} },
        { "down, unreadable time", QJsonObject { { "connected", false }, { "down_since", "ontem" } },
            QJsonObject { { "total", 1 } }, "WhatsApp desconectado. 1 pessoa ficou sem mensagem desde então.", {} },
    };
    // A time that can't be read, such as "ontem", is left out of the headline, yet the count of
    // people keeps its "desde então".
    for (const auto& c : cases) {
        const std::optional<WhatsAppBannerText> text = whatsAppBannerText(c.whatsapp, c.stuck, labels, clock);
        // An assertion rather than an expectation, since the lines below dereference both
        // optionals.
        ASSERT_EQ(text.has_value(), c.headline.has_value()) << c.name;
        if (!text)
            continue;
        EXPECT_EQ(text->headline, *c.headline) << c.name;
        EXPECT_EQ(text->details, c.details) << c.name;
        EXPECT_EQ(text->connected, c.whatsapp.value(u"connected").toBool()) << c.name;
    }
}

TEST(AutomationPageRules, TheStopQuestionNamesThePatientElseTheLead)
{
    const QJsonObject patient { { "name", "Ana Lima" } };
    const QJsonObject lead { { "name", "Bruno (lead)" } };
    const struct
    {
        QJsonObject item;
        // A patient without a name counts as no patient, so the lead's name is used. With neither,
        // the question says "este contato".
        QString contact;
    } cases[] = {
        { { { "patient", patient }, { "lead", lead } }, "Ana Lima" },
        { { { "patient", QJsonObject { { "id", "7" } } }, { "lead", lead } }, "Bruno (lead)" },
        { { { "lead", lead } }, "Bruno (lead)" },
        { {}, "este contato" },
    };
    for (const auto& c : cases) {
        // The case is const, so a copy takes the flow label. The label is the same in all cases,
        // which leaves the contact as the one part that varies.
        QJsonObject item = c.item;
        item.insert("flow_label", "Lembrete de consulta");
        EXPECT_EQ(stopAutomationQuestion(item),
            "Lembrete de consulta de " + c.contact
                + " para de mandar as próximas mensagens. O que já foi enviado continua na conversa.");
    }
}

TEST(AutomationPageRules, CardColumnsFitTheWidth)
{
    const struct
    {
        int width;
        bool compact;
        // The count stays between 1 and 4: 1400 and 2400 both give 4, while 639 and 200 both give
        // 1. Compact forces a single column even at 1400, a width that otherwise fits 4.
        int columns;
    } cases[] = { { 1000, false, 3 }, { 1400, false, 4 }, { 2400, false, 4 }, { 639, false, 1 }, { 200, false, 1 },
        { 1400, true, 1 } };
    for (const auto& c : cases)
        EXPECT_EQ(automationCardColumns(c.width, c.compact), c.columns) << c.width;
}
