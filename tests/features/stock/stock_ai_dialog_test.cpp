// The stock assistant as a manager uses it: the findings with their tables, questions and answers, saved
// conversations, and the rules that keep an answer in the conversation it was asked in.

#include "core/api/request_failure.h"
#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/stock/models/stock_ai_chat.h"
#include "features/stock/widgets/stock_ai_dialog.h"

#include "cut_texts.h"
#include "screenshot.h"
#include "stock_screen_fixture.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextFragment>

#include <memory>

using namespace oravela;
using namespace oravela::tests;

// Tests the chat's rules first on StockAiChat and the text functions alone, then through the
// dialog with the fake service answering. In StockAiChat the question returned by ask() is handed
// back to answered() or failed(), which is how a reply is matched to the conversation it was asked
// in. The dialog tests start from an assistant whose findings have loaded, and put new answers on
// a route before the action that calls it. Where order matters, answers get chosen delays, and a
// slower answer marks the moment by which a late one has arrived.
TEST(StockAiChat, AnAnswerLandsOnlyInTheConversationItWasAskedIn)
{
    StockAiChat chat;
    EXPECT_FALSE(chat.ask("   ")) << "blanks send nothing";
    EXPECT_TRUE(chat.messages().isEmpty());

    // The returned question is the ticket for its answer: it holds the trimmed text and the
    // conversation it was asked in, none for the first one.
    const std::optional<StockAiQuestion> first = chat.ask("  Quanto tenho de luva?  ");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->text, u"Quanto tenho de luva?");
    EXPECT_FALSE(first->conversationId);
    // The first question is still unanswered, so this one is refused and leaves nothing behind.
    EXPECT_FALSE(chat.ask("outra")) << "one question at a time";
    chat.answered(*first, QJsonObject { { "reply", "Dez caixas." }, { "conversation_id", "c9" } });
    EXPECT_EQ(chat.conversationId(), u"c9");
    EXPECT_EQ(chat.messages().last(), (StockAiMessage { "assistant", "Dez caixas." }));

    const std::optional<StockAiQuestion> second = chat.ask("E de máscara?");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->conversationId, u"c9") << "the conversation goes along";
    // Opening another conversation while the second question is pending replaces the messages and
    // must also end the wait; otherwise isSending() would block the next question. The three
    // entries lack a content or a role in turn, to fix the defaults checked below.
    chat.opened("cv1",
        { QJsonObject { { "role", "user" }, { "content", "Oi" } }, QJsonObject { { "role", "system" } },
            QJsonObject { { "content", "Sem papel" } } });
    // The question was asked in "c9" but "cv1" is open now: neither the reply nor its id may land
    // here, so the message count stays at 3.
    chat.answered(*second, QJsonObject { { "reply", "Tarde demais" }, { "conversation_id", "c9" } });
    EXPECT_FALSE(chat.isSending());
    EXPECT_EQ(chat.conversationId(), u"cv1") << "a late answer names no conversation";
    ASSERT_EQ(chat.messages().size(), 3);
    EXPECT_FALSE(chat.messages()[1].isMine()) << "every role but user is the assistant's";
    EXPECT_EQ(chat.messages()[1].content, u"");
    EXPECT_EQ(chat.messages()[2].role, u"assistant") << "an absent role counts as the assistant's";

    const std::optional<StockAiQuestion> third = chat.ask("Mais?");
    // Starting anew while the third question is pending empties the chat; the failure that follows
    // belongs to "cv1" and must not put an error into the empty chat.
    chat.startNew();
    chat.failed(*third, "Erro ao consultar a IA.");
    EXPECT_TRUE(chat.messages().isEmpty()) << "nor does a late failure";

    const std::optional<StockAiQuestion> fourth = chat.ask("Sem conversa?");
    chat.answered(*fourth, QJsonObject { { "reply", "Ok" } });
    EXPECT_FALSE(chat.conversationId()) << "no id: the next question starts a new conversation";

    chat.opened("cv1", {});
    // The return value tells whether the open conversation was the one removed: "cv2" leaves the
    // chat alone, while "cv1" clears its id.
    EXPECT_FALSE(chat.removed("cv2"));
    EXPECT_EQ(chat.conversationId(), u"cv1");
    EXPECT_TRUE(chat.removed("cv1"));
    EXPECT_FALSE(chat.conversationId());
}

TEST(StockAiChat, InsightsFailuresAndTimes)
{
    // Three names are known; an unknown name, a null and a number all fall back to "warning", so a
    // finding is neither lost nor shown as fine.
    const std::pair<QJsonValue, QString> severities[] = { { "critical", "critical" }, { "ok", "ok" },
        { "warning", "warning" }, { "info", "warning" }, { QJsonValue(), "warning" }, { 3, "warning" } };
    for (const auto& [severity, shown] : severities)
        EXPECT_EQ(stockInsightSeverity(QJsonObject { { "severity", severity } }), shown);

    // An absent value and a null both become a dash, and a whole number is written without
    // decimals.
    const std::pair<QJsonValue, QString> cells[] = { { QJsonValue(QJsonValue::Undefined), "—" }, { QJsonValue(), "—" },
        { "L-1", "L-1" }, { 12, "12" }, { 2.5, "2.5" }, { true, "true" } };
    for (const auto& [value, text] : cells)
        EXPECT_EQ(stockInsightCellText(value), text);

    // QJsonObject keeps its keys sorted, so the labels come out as item, lote, qtd whatever order
    // they are written in.
    const QJsonObject columns { { "item", "Item" }, { "lote", "Lote" }, { "qtd", 7 } };
    EXPECT_FALSE(stockInsightTable(QJsonObject { { "columns", columns } })) << "no rows, no table";
    EXPECT_FALSE(stockInsightTable(QJsonObject { { "columns", columns }, { "rows", QJsonArray {} } }));
    // Here the rows are present and the columns are empty: a table needs both.
    EXPECT_FALSE(stockInsightTable(QJsonObject { { "columns", QJsonObject {} }, { "rows", QJsonArray { 1 } } }));
    const std::optional<StockInsightTable> table = stockInsightTable(QJsonObject { { "columns", columns },
        { "rows", QJsonArray { QJsonObject { { "item", "Luva" }, { "lote", QJsonValue() }, { "qtd", 3 } } } } });
    ASSERT_TRUE(table);
    EXPECT_EQ(table->labels, QStringList({ "Item", "Lote", "7" })) << "a label that is not text becomes text";
    // The first column is left out of the compact line, which joins the remaining "label: value"
    // pairs; the null lot shows its dash here too.
    EXPECT_EQ(stockInsightCompactDetails(*table, table->rows.first()), u"Lote: — · 7: 3");

    const ApiRequest request = ApiRequest::post(QStringLiteral("/v1/stock/ai/ask"));
    // The service's own message is used trimmed when it has text. A blank message, a body that is
    // not an object and a time-out share the general text, and an error that is no request failure
    // gets a different one.
    const std::pair<std::exception_ptr, QString> failures[] = {
        { std::make_exception_ptr(RequestFailure(request, 503, QJsonObject { { "message", "  Fora do ar  " } }, {})),
            "Fora do ar" },
        { std::make_exception_ptr(RequestFailure(request, 503, QJsonObject { { "message", "  " } }, {})),
            "Não consegui responder agora. Tente novamente." },
        { std::make_exception_ptr(RequestFailure(request, 502, QJsonValue("texto"), {})),
            "Não consegui responder agora. Tente novamente." },
        { std::make_exception_ptr(RequestFailure(RequestFailure::Kind::ReceiveTimeout, request, 0)),
            "Não consegui responder agora. Tente novamente." },
        { std::make_exception_ptr(std::runtime_error("x")), "Erro ao consultar a IA." },
    };
    for (const auto& [error, text] : failures)
        EXPECT_EQ(stockAiFailureText(error), text);

    ClinicClock clock;
    // Three hours behind UTC, 01:30 on 1 March becomes 22:30 on 28 February, so both the day and
    // the month change.
    clock.setOffsetMinutes(-180);
    EXPECT_EQ(
        stockAiConversationWhen(QJsonObject { { "last_message_at", "2026-03-01T01:30:00Z" } }, clock), u"28/02 22:30")
        << "the clinic's day, not the UTC one";
    // A date that cannot be read gives an empty text, the same as an absent one.
    EXPECT_EQ(stockAiConversationWhen(QJsonObject { { "last_message_at", "ontem" } }, clock), u"");
    EXPECT_EQ(stockAiConversationWhen(QJsonObject {}, clock), u"");
}

namespace {

// Shared steps for the dialog tests: opening the assistant with its findings loaded, reading what
// the chat shows, and making the simulated service fail a question on demand.
class StockAiDialogTest : public StockScreenTest
{
protected:
    // Returns null, with the failure already recorded, when the dialog does not appear; callers
    // therefore check the pointer before using it. Waiting for a known finding means that the
    // first insights request has been answered before a test replaces that route.
    StockAiDialog* openAssistant()
    {
        StockScreen* screen = open();
        EXPECT_TRUE(click(screen, "Revezazu DE"));
        StockAiDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<StockAiDialog>()) != nullptr; }));
        if (dialog) {
            EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Falta prevista em 7 dias"); }));
        }
        return dialog;
    }

    // The plain text of each answer on screen. Failure texts appear as answers too, so tests look
    // for them here as well.
    static QStringList answers(StockAiDialog* dialog)
    {
        QStringList texts;
        for (RichContentPreview* answer : dialog->findChildren<RichContentPreview*>("stockAiAnswer"))
            texts.append(answer->document()->toPlainText());
        return texts;
    }

    // Walks each fragment of each text block, because a picture in a QTextDocument is a fragment
    // with an image format and would not show in the plain text as a link or a name.
    static bool hasImage(const RichContentPreview* answer)
    {
        for (QTextBlock block = answer->document()->begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                if (it.fragment().charFormat().isImageFormat())
                    return true;
            }
        }
        return false;
    }

    // The history row of the conversation with this title; null when none is shown.
    static QWidget* conversationRow(StockAiDialog* dialog, const QString& title)
    {
        // Compares the label's full text, so a title that is cut on screen is still found. Hidden
        // rows are skipped, which makes null mean "not visible" as well as "not there".
        for (QWidget* row : dialog->findChildren<QWidget*>("stockAiConversation")) {
            const ElidedLabel* label = row->findChild<ElidedLabel*>();
            if (row->isVisible() && label && label->text() == title)
                return row;
        }
        return nullptr;
    }

    // Changes a record in the simulated service's store rather than the route, so the ask request
    // still runs through its usual handler. The switch holds until it is set again.
    void switchAsk(bool fail, const QString& message)
    {
        devService().store().update(QStringLiteral("stock_demo_switches"), QStringLiteral("assistant"),
            { { "fail_ask", fail }, { "message", message } });
    }
};

} // namespace

TEST_F(StockAiDialogTest, InsightsShowTheirSeverityAndTablesAndRecalculatingKeepsTheNewest)
{
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(dialog->findChild<QWidget*>("stockInsight-critical"), nullptr);
    EXPECT_NE(dialog->findChild<QWidget*>("stockInsight-warning"), nullptr);
    // The colour is compared up to its last comma, which leaves the opacity free to change.
    const QColor gold = appColors().gold600;
    EXPECT_TRUE(dialog->findChild<QWidget*>("stockInsight-warning")
                    ->styleSheet()
                    .contains(QStringLiteral("rgba(%1,%2,%3,").arg(gold.red()).arg(gold.green()).arg(gold.blue())))
        << "a warning in the dark gold";
    EXPECT_NE(dialog->findChild<QWidget*>("stockInsight-ok"), nullptr);
    // Three severities are on screen but just two tables, the finding without rows being the one
    // that has none.
    const QList<QTableWidget*> tables = dialog->findChildren<QTableWidget*>("stockInsightTable");
    ASSERT_EQ(tables.size(), 2) << "the finding without rows has no table";
    EXPECT_EQ(tables[0]->horizontalHeaderItem(0)->text(), u"Item");
    EXPECT_EQ(tables[0]->item(1, 1)->text(), u"—") << "a null lot";
    EXPECT_EQ(tables[1]->item(0, 1)->text(), u"12");

    // Counts the requests from here on, since the one made at opening is already answered. The
    // first takes 400 ms and the second answers at once, so the older reply arrives last.
    int asked = 0;
    service().replace("GET", "/v1/stock/ai/insights", [&asked](const RecordedRequest&) {
        ++asked;
        const QJsonArray insights { QJsonObject { { "title", asked == 1 ? "Resposta antiga" : "Resposta nova" } } };
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "insights", insights } });
        return asked == 1 ? answer.after(std::chrono::milliseconds(400)) : answer;
    });
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Recalcular")) << "enabled with findings on screen";
    // The second click waits until the first request has reached the service; otherwise the two
    // could not be told apart by their order.
    ASSERT_TRUE(waitUntil([&] { return asked == 1; }));
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Recalcular"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Resposta nova"); }));
    // An answer slower than the old one's marks when the old one has surely arrived.
    service().replace("GET", "/v1/stock/ai/conversations/{id}",
        FakeAnswer::json(QJsonObject { { "conversation", QJsonObject { { "messages", QJsonArray {} } } } })
            .after(std::chrono::milliseconds(1200)));
    // This takes 1200 ms against the old answer's 400 ms, and the tab turns to the chat when the
    // answer is in. Going back to the findings then shows what the late reply has left there.
    dialog->openConversation("cv1");
    ASSERT_TRUE(waitUntil([&] { return dialog->currentTab() == 1; }));
    ASSERT_TRUE(click(dialog, "Insights"));
    EXPECT_TRUE(shows(dialog, "Resposta nova"));
    EXPECT_FALSE(shows(dialog, "Resposta antiga")) << "the older request's late answer is dropped";

    // A failed calculation takes the earlier findings away, so old results are not read as current
    // ones.
    service().replace("GET", "/v1/stock/ai/insights", FakeAnswer::json(QJsonObject { { "message", "quebrou" } }, 500));
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Recalcular"));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Não foi possível calcular os insights agora."); }));
    EXPECT_FALSE(shows(dialog, "Resposta nova"));
    // An empty list is a good result with its own text and must also clear the error shown before
    // it.
    service().replace("GET", "/v1/stock/ai/insights", FakeAnswer::json(QJsonObject { { "insights", QJsonArray {} } }));
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Recalcular"));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Nada a corrigir por aqui"); }));
}

TEST_F(StockAiDialogTest, OnANarrowWindowTablesBecomeListsAndTheHistoryIsGone)
{
    // The window is narrowed before the assistant opens, so this covers a dialog that starts out
    // narrow, not one that is resized while open.
    resizeWindow(640, 700);
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->findChildren<QTableWidget*>("stockInsightTable").isEmpty());
    // The two findings that have tables in a wide window appear as lists here, with no table left
    // beside them.
    EXPECT_EQ(dialog->findChildren<QWidget*>("stockInsightList").size(), 2);
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "Lote: — · Validade: 30/01"); }));
    ASSERT_TRUE(click(dialog, "Conversar"));
    // clickTip() finds no button to press, and its false result is the evidence that the toggle is
    // missing.
    EXPECT_FALSE(StockScreenTest::clickTip(dialog, "Esconder histórico")) << "no toggle";
    EXPECT_FALSE(shows(dialog, "O que comprar este mês?")) << "no history panel";
}

TEST_F(StockAiDialogTest, AskingShowsTheAnswerSafelyAndContinuesTheConversation)
{
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Conversar"));
    EXPECT_TRUE(
        shows(dialog, "Pergunte em linguagem natural — a resposta vem dos seus próprios lançamentos de estoque."));
    type(dialog->questionField(), "  ");
    QTest::keyClick(dialog->questionField(), Qt::Key_Return);
    EXPECT_TRUE(dialog->chat().messages().isEmpty()) << "blanks send nothing";

    // The draft shows that a suggestion sends its own text: the field is emptied and "rascunho" is
    // not part of the question.
    type(dialog->questionField(), "rascunho");
    ASSERT_TRUE(click(dialog, "Quais insumos não duram os próximos 30 dias?"));
    EXPECT_TRUE(dialog->questionField()->toPlainText().isEmpty()) << "the chip clears the field";
    ASSERT_TRUE(waitUntil([&] { return answers(dialog).size() == 1; }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/stock/ai/ask").back().json().toObject();
    // Comparing the whole body also proves that a first question carries no conversation id.
    EXPECT_EQ(sent, (QJsonObject { { "question", "Quais insumos não duram os próximos 30 dias?" } }));
    const QString answer = answers(dialog).first();
    EXPECT_TRUE(answer.contains(u"Reposição")) << answer.toStdString();
    // The tags have to appear as characters in the plain text; if they were interpreted, they
    // would be gone from it and only the bold words would remain.
    EXPECT_TRUE(answer.contains(u"<b>sem HTML</b>")) << "raw HTML is shown, not obeyed";
    EXPECT_FALSE(hasImage(dialog->findChild<RichContentPreview*>("stockAiAnswer"))) << "no picture is fetched";
    // Kept to check that the follow-up question is sent under the id this answer brought.
    const std::optional<QString> conversation = dialog->chat().conversationId();
    ASSERT_TRUE(conversation);
    // One conversation was stored from the start and the question created the second, which
    // appears once the list has been read anew.
    EXPECT_TRUE(waitUntil([&] { return dialog->conversations().size() == 2; })) << "the history is read again";

    // Shift+Enter breaks the line; the field grows with it and Enter sends the whole question.
    grabToPng(dialog, QStringLiteral("stock_ai_chat_answered"));
    type(dialog->questionField(), "E a lidocaína?");
    // Measured with one line of text, before the line break, as the base for the growth checked
    // below.
    const int oneLine = dialog->questionField()->height();
    QTest::keyClick(dialog->questionField(), Qt::Key_Return, Qt::ShiftModifier);
    type(dialog->questionField(), "E a luva?");
    EXPECT_TRUE(waitUntil([&] { return dialog->questionField()->height() > oneLine; }));
    QTest::keyClick(dialog->questionField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return answers(dialog).size() == 2; }));
    const QJsonObject followUp = service().requestsTo("POST", "/v1/stock/ai/ask").back().json().toObject();
    // Both lines arrive as one question with the break between them, so Shift+Enter did not send
    // the first line by itself.
    EXPECT_EQ(followUp.value("question").toString(), QStringLiteral("E a lidocaína?\nE a luva?"));
    EXPECT_EQ(followUp.value("conversation_id"), *conversation);

    // A message with text is shown as it came, while one made of blanks gives the general text
    // instead of an empty bubble.
    const std::pair<QString, QString> failures[]
        = { { "O assistente está indisponível no momento.", "O assistente está indisponível no momento." },
              { "   ", "Não consegui responder agora. Tente novamente." } };
    for (const auto& [message, shown] : failures) {
        switchAsk(true, message);
        type(dialog->questionField(), "De novo?");
        QTest::keyClick(dialog->questionField(), Qt::Key_Return);
        // Sending ends before the bubble is sure to be drawn, so the text needs a wait of its own.
        ASSERT_TRUE(waitUntil([&] { return !dialog->chat().isSending(); }));
        EXPECT_TRUE(waitUntil([&] { return answers(dialog).contains(shown); })) << shown.toStdString();
    }
}

// A question the assistant kept whose answer was lost is told as unknown; asked again, it goes under its first
// key, and the history holds one conversation for it.
TEST_F(StockAiDialogTest, AQuestionAskedAgainAfterALostAnswerIsKeptOnce)
{
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    // Waits for the first reading of the history, so that the count of 2 at the end can be put
    // down to the question.
    ASSERT_TRUE(waitUntil([&] { return dialog->conversations().size() == 1; }));
    ASSERT_TRUE(click(dialog, "Conversar"));
    // The request is carried out and its reply is then lost, so the service holds the question
    // while the dialog cannot know that it does.
    service().injectFault("POST", "/v1/stock/ai/ask", { FakeFault::Kind::dropAfterWork });
    type(dialog->questionField(), "Quanto tenho de luva?");
    QTest::keyClick(dialog->questionField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog->chat().isSending(); }));
    EXPECT_TRUE(waitUntil([&] { return answers(dialog).contains(ErrorTexts::unconfirmedSave); }));

    // The text has to be the same as before: this is the repeat that goes out under the first key.
    type(dialog->questionField(), "Quanto tenho de luva?");
    QTest::keyClick(dialog->questionField(), Qt::Key_Return);
    // The end of sending alone would also fit a second failure; the conversation id proves that an
    // answer came.
    ASSERT_TRUE(waitUntil([&] { return !dialog->chat().isSending() && dialog->chat().conversationId(); }));
    const auto asked = service().requestsTo("POST", "/v1/stock/ai/ask");
    ASSERT_EQ(asked.size(), 2u);
    // The equal keys let the service recognise the repeat, which is why the history grows from 1
    // to 2 and not to 3.
    EXPECT_EQ(asked.at(0).header("Idempotency-Key"), asked.at(1).header("Idempotency-Key"));
    EXPECT_TRUE(waitUntil([&] { return dialog->conversations().size() == 2; }));
    EXPECT_EQ(dialog->conversations().size(), 2) << "one conversation for the question asked twice";
}

TEST_F(StockAiDialogTest, OldConversationsOpenAndDeleteFromTheHistory)
{
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->conversations().size() == 1; }));
    ASSERT_TRUE(click(dialog, "Conversar"));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "O que comprar este mês?"); }));
    QWidget* row = dialog->findChild<QWidget*>("stockAiConversation");
    ASSERT_NE(row, nullptr);
    // The row is there at once but its conversation has to be fetched, so the id and the messages
    // are waited for separately.
    clickWidget(row);
    ASSERT_TRUE(waitUntil([&] { return dialog->chat().conversationId() == u"cv1"; }));
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "O que preciso comprar este mês?"); }));
    EXPECT_EQ(answers(dialog).size(), 1);

    // Hiding the panel removes the title from view and the button then offers the opposite; the
    // conversation list itself is not read through the screen here.
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Esconder histórico"));
    EXPECT_FALSE(shows(dialog, "O que comprar este mês?"));
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Mostrar histórico"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "O que comprar este mês?"); }));

    // The refused delete comes first, while there is still a conversation to keep: it must leave a
    // notice and the open chat unchanged.
    service().replace("DELETE", "/v1/stock/ai/conversations/{id}", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains("Erro ao excluir a conversa."); }));
    EXPECT_EQ(dialog->chat().conversationId(), u"cv1") << "nothing else changes";
    service().replace("DELETE", "/v1/stock/ai/conversations/{id}", FakeAnswer::empty());
    // The refused delete is already on record, so the check below compares with this count instead
    // of expecting a single request.
    const std::size_t deletes = service().requestsTo("DELETE", "/v1/stock/ai/conversations/cv1").size();
    // A double click asks once.
    ASSERT_TRUE(waitUntil([&] { return StockScreenTest::clickTip(dialog, "Excluir"); }));
    // This second click falls before the first delete is answered. It lands on the button, yet the
    // count may rise by just one.
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return dialog->conversations().isEmpty(); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/stock/ai/conversations/cv1").size(), deletes + 1);
    // The deleted conversation was the open one, so the chat loses its id and returns to its
    // suggestions; staying on it would send the next question to a conversation that is gone.
    EXPECT_FALSE(dialog->chat().conversationId());
    EXPECT_TRUE(
        waitUntil([&] { return shows(dialog, "Suas conversas aparecem aqui e ficam guardadas por 30 dias."); }));
    EXPECT_TRUE(waitUntil([&] { return button(dialog, "Quais insumos não duram os próximos 30 dias?") != nullptr; }))
        << "the empty chat again";
}

TEST_F(StockAiDialogTest, ALongConversationTitleEndsInAnEllipsisOnItsSecondLine)
{
    const QString title = QStringLiteral("Quanto gastei com luvas, seringas, anestésicos e fios de sutura nos "
                                         "últimos três meses em cada uma das unidades da clínica?");
    // Stored before the assistant opens, so that the first reading of the history already includes
    // it.
    devService().store().create("stock_ai_conversations", { { "id", "cv9" }, { "title", title } });
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Conversar"));
    ASSERT_TRUE(waitUntil([&] { return conversationRow(dialog, title) != nullptr; }));
    // The label's height means nothing until the layouts have run, so they are settled before it
    // is measured.
    settleLayouts();
    const auto* label = conversationRow(dialog, title)->findChild<ElidedLabel*>();
    EXPECT_TRUE(cutsItsText(label)) << "cut with \"…\", the whole title in its tooltip";
    // Together the two limits leave room for two lines only: with a line spacing of 15 the height
    // has to be above 15 and below 45.
    EXPECT_LT(label->height(), 3 * label->fontMetrics().lineSpacing()) << "never a third line";
    EXPECT_GT(label->height(), label->fontMetrics().lineSpacing()) << "two lines before the cut";
    grabToPng(dialog, "stock_ai_history_long_title");
}

// Opening a conversation shows nothing until its answer, so the user may move on meanwhile; the late answer
// of a conversation left behind then changes nothing.
TEST_F(StockAiDialogTest, ALateConversationDoesNotReplaceWhatTheUserTurnedTo)
{
    const QJsonArray gloves { QJsonObject { { "role", "user" }, { "content", "Quanto gastei com luvas?" } },
        QJsonObject { { "role", "assistant" }, { "content", "R$ 320,00 no mês." } } };
    // The second conversation has messages of its own, which makes it visible on screen which of
    // the two is open.
    devService().store().create(
        "stock_ai_conversations", { { "id", "cv2" }, { "title", "Gastos com luvas" }, { "messages", gloves } });
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Conversar"));
    ASSERT_TRUE(waitUntil([&] { return conversationRow(dialog, "Gastos com luvas") != nullptr; }));
    // The month's conversation answers late; slower answers (a failed delete, the question's reply) mark when
    // it has surely arrived.
    service().replace("GET", "/v1/stock/ai/conversations/{id}", [this](const RecordedRequest& request) {
        const QString id = request.params.value("id");
        const std::optional<QJsonObject> stored = devService().store().find("stock_ai_conversations", id);
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "conversation", stored.value_or(QJsonObject {}) } });
        return id == u"cv1" ? answer.after(std::chrono::milliseconds(400)) : answer;
    });
    // The delete fails on purpose: its notice appears after 1200 ms, well past the 400 ms of
    // "cv1", and nothing has been taken away by then.
    service().replace("DELETE", "/v1/stock/ai/conversations/{id}",
        FakeAnswer::json(QJsonObject {}, 500).after(std::chrono::milliseconds(1200)));

    // The two clicks follow each other without a wait, so both requests are under way together.
    clickWidget(conversationRow(dialog, "O que comprar este mês?"));
    clickWidget(conversationRow(dialog, "Gastos com luvas"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "Quanto gastei com luvas?"); }));
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Excluir"));
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains("Erro ao excluir a conversa."); }));
    EXPECT_EQ(dialog->chat().conversationId(), u"cv2") << "the conversation clicked last stays";
    EXPECT_FALSE(shows(dialog, "O que preciso comprar este mês?"));

    service().replace("POST", "/v1/stock/ai/ask",
        FakeAnswer::json(QJsonObject { { "conversation_id", "cv2" }, { "reply", "Vinte caixas." } })
            .after(std::chrono::milliseconds(1200)));
    // The same race with a question in place of a second row: the user asks while "cv1" is still
    // loading, and its answer comes in before the reply, which takes 1200 ms.
    clickWidget(conversationRow(dialog, "O que comprar este mês?"));
    type(dialog->questionField(), "E de máscara?");
    QTest::keyClick(dialog->questionField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return !dialog->chat().isSending(); }));
    // The question was asked in "cv2" and its reply belongs there; had the late conversation been
    // opened meanwhile, the reply would have been dropped.
    EXPECT_EQ(dialog->chat().conversationId(), u"cv2");
    // The chat drawn again with the reply shows its new bubbles at the loop's next turn.
    EXPECT_TRUE(waitUntil([&] { return shows(dialog, "E de máscara?"); })) << "the question asked stays";
    EXPECT_TRUE(answers(dialog).contains("Vinte caixas.")) << "and so does its reply";
    EXPECT_FALSE(shows(dialog, "O que preciso comprar este mês?"));
    EXPECT_EQ(dialog->currentTab(), 1);
}

// The history read at opening may answer after the one read once a question was answered: the older list never
// takes the new conversation away.
TEST_F(StockAiDialogTest, AnOlderHistoryNeverReplacesTheOneReadAfterAnAnswer)
{
    using namespace std::chrono_literals;
    const QJsonObject month { { "id", "cv1" }, { "title", "O que comprar este mês?" } };
    const QJsonObject asked { { "id", "cv7" }, { "title", "Luvas" } };
    // Shared and captured by value, so copies of the handler keep one count between them.
    const auto reads = std::make_shared<int>(0);
    service().replace("GET", "/v1/stock/ai/conversations", [reads, month, asked](const RecordedRequest&) {
        // The first reading holds the month's conversation alone and takes 1500 ms; later readings
        // hold both and answer at once. The short list therefore arrives after the full one.
        if (++*reads == 1)
            return FakeAnswer::json(QJsonObject { { "conversations", QJsonArray { month } } }).after(1500ms);
        return FakeAnswer::json(QJsonObject { { "conversations", QJsonArray { asked, month } } });
    });
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, "Conversar"));
    type(dialog->questionField(), "Quanto tenho de luva?");
    QTest::keyClick(dialog->questionField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return answers(dialog).size() == 1; }));
    // Two entries can only come from a later reading, the one made after the answer.
    ASSERT_TRUE(waitUntil([&] { return dialog->conversations().size() == 2; }));
    // Past the older reading's arrival, the newer history still stands.
    EXPECT_FALSE(waitUntil([&] { return dialog->conversations().size() != 2; }, 2500ms));
}

// The history rows and the suggestions are made after the question field; the keyboard still walks them in the
// order they show, and what it pressed (a suggestion, a history row) leaves it where the next step is.
TEST_F(StockAiDialogTest, TheKeyboardWalksTheChatInItsOrderAndLandsWhereItGoesOn)
{
    StockAiDialog* dialog = openAssistant();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(waitUntil([&] { return dialog->conversations().size() == 1; }));
    ASSERT_TRUE(click(dialog, "Conversar"));
    ASSERT_TRUE(waitUntil([&] { return shows(dialog, "O que comprar este mês?"); }));
    settleLayouts();
    // Gives an empty name when nothing has the focus or the focused widget is hidden, so a stop on
    // something the user cannot see does not pass for a named one.
    const auto focusedName = [] {
        const QWidget* focused = QApplication::focusWidget();
        return focused && focused->isVisible() ? focused->objectName() : QString();
    };
    dialog->findChild<AppTabChip*>()->setFocus(Qt::TabFocusReason);
    QStringList walked;
    // Each step notes the focused widget before moving on. The limit of 14 ends the walk if the
    // question field is never reached, and the failure message then lists the names passed.
    for (int step = 0; step < 14 && !walked.contains(u"stockAiQuestion"); ++step) {
        walked.append(focusedName());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    walked.append(focusedName());
    // indexOf() gives -1 for a name that was not met. With the row known to be at 0 or later, the
    // two comparisons also fail if the suggestion or the question is missing.
    const qsizetype row = walked.indexOf(QStringLiteral("stockAiConversation"));
    const qsizetype suggestion = walked.indexOf(QStringLiteral("stockAiSuggestion"));
    const qsizetype question = walked.indexOf(QStringLiteral("stockAiQuestion"));
    ASSERT_GE(row, 0) << walked.join(u',').toStdString();
    EXPECT_LT(row, suggestion) << "the history at the left comes first";
    EXPECT_LT(suggestion, question) << "the suggestions stand above the question field";

    // The row has to be a real button for the keyboard to press it; the cast gives null if it is
    // not.
    auto* conversation = qobject_cast<QAbstractButton*>(conversationRow(dialog, "O que comprar este mês?"));
    ASSERT_NE(conversation, nullptr);
    conversation->setFocus(Qt::TabFocusReason);
    QTest::keyClick(conversation, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return dialog->chat().conversationId() == u"cv1"; }));
    // Checked by name and by its "current" property rather than by the old pointer, so the test
    // holds even if the rows are made anew when the conversation opens.
    EXPECT_TRUE(waitUntil([&] {
        const QWidget* focused = QApplication::focusWidget();
        return focusedName() == u"stockAiConversation" && focused->property("current").toBool();
    })) << "the opened conversation's row keeps the keyboard";

    // The suggestions belong to an empty chat, so a new conversation is needed to bring them back
    // after "cv1".
    ASSERT_TRUE(StockScreenTest::clickTip(dialog, "Nova conversa"));
    QAbstractButton* first = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        first = dialog->findChild<QPushButton*>(QStringLiteral("stockAiSuggestion"));
        return first && first->isVisible();
    }));
    first->setFocus(Qt::TabFocusReason);
    // Sending takes the suggestions off the empty chat, so the focus must move on to the question
    // field or the keyboard would be left on a button that is no longer there.
    QTest::keyClick(first, Qt::Key_Space);
    EXPECT_TRUE(waitUntil([&] { return focusedName() == u"stockAiQuestion"; }))
        << "a suggestion sent from the keyboard hands it to the question field";
}
