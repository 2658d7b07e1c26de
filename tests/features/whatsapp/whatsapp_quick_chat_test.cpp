// The WhatsApp quick chat against the development service: the patient's latest conversation, the first
// message that opens a conversation, text typed while a message travels, a load that failed (nothing is
// sent, no second conversation) and a send the service refused.

#include "core/diagnostics/error_message.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/theme/plain_text_labels.h"
#include "core/widgets/dialogs/open_dialogs_observer.h"
#include "core/widgets/foundation/app_icons.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/whatsapp/models/whatsapp_quick_chat_rules.h"
#include "features/whatsapp/whatsapp_quick_chat_dialog.h"
#include "features/whatsapp/widgets/whatsapp_quick_chat_bubble.h"

#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Runs the dialog against the fixture's service and checks both sides of it: what the dialog shows
// and which requests the service recorded. A test opens the dialog through open() or
// openForPatient(), which return once the load has ended, then sends and counts the POSTs. Tests
// that need another answer replace the route before opening, because the load begins with the
// dialog. The choice of conversation, the texts and the page address are plain functions, tested
// without a window. One rule runs through the tests: a patient gets at most one new conversation,
// whatever fails on the way.
class WhatsAppQuickChatTest : public ScreenTest
{
protected:
    // Returns the dialog with its load finished, whether it succeeded or failed: loading() turns
    // false in both cases, and the failed-load test relies on that. The dialog gets the fixture's
    // window as its parent, so Qt deletes it with the window if nothing closes it earlier.
    WhatsAppQuickChatDialog* open(WhatsAppQuickChatTarget target)
    {
        session();
        auto* dialog = new WhatsAppQuickChatDialog(&window(), std::move(target));
        // The qualified name reaches the show() that comes from QDialog, even where the dialog's
        // own class declares another one. It returns at once, unlike exec(), so the test keeps
        // control.
        dialog->QDialog::show();
        EXPECT_TRUE(waitUntil([dialog] { return !dialog->loading(); }));
        return dialog;
    }

    // The initial message goes in as part of the target. Left out, it is a null string and the
    // composer starts without a draft.
    WhatsAppQuickChatDialog* openForPatient(const QString& patientId, const QString& initialMessage = {})
    {
        WhatsAppQuickChatTarget target;
        target.patientId = patientId;
        target.title = QStringLiteral("Paciente de teste");
        target.initialMessage = initialMessage;
        return open(std::move(target));
    }

    // Replaces whatever the composer holds, then clicks send and waits until sending() is false.
    // That also happens after a refused send, so callers check the outcome themselves.
    void sendText(WhatsAppQuickChatDialog* dialog, const QString& text)
    {
        // Without this, a draft or the text kept after a failed send could end up in the same
        // message.
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"))->clear();
        type(dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer")), text);
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend")), Qt::LeftButton);
        EXPECT_TRUE(waitUntil([dialog] { return !dialog->sending(); }));
    }

    // Counts only requests to this exact path. Posting a message goes to a longer path under it
    // and does not count, which is why a test can expect one message and zero conversations.
    std::size_t conversationsCreated() { return service().requestsTo("POST", "/v1/atendimento/conversations").size(); }
};

// The date is a QJsonValue rather than text so that a row can also carry a null date.
QJsonObject quickChatConversation(const char* id, const char* patientId, const QJsonValue& updatedAt)
{
    return QJsonObject { { "id", id }, { "patient_id", patientId }, { "updated_at", updatedAt } };
}

} // namespace

TEST(WhatsAppQuickChatRules, PicksThePatientsLatestConversationByInstant)
{
    const JsonList conversations {
        quickChatConversation("older", "7", "2026-03-01T12:00:00Z"),
        // Later as an instant, earlier as text: the offset puts it at 13:30 UTC.
        quickChatConversation("later", "7", "2026-03-01T10:30:00-03:00"),
        quickChatConversation("unknown", "7", QJsonValue::Null),
        quickChatConversation("other", "8", "2026-03-09T12:00:00Z"),
    };
    // Patient 8 has the latest row of the list, so a rule that ignored the patient would answer
    // "other". Comparing the dates as text would answer "older", because "12:00" sorts after
    // "10:30".
    EXPECT_EQ(latestPatientConversationId(conversations, QStringLiteral("7")), u"later");
    // A conversation without a date loses to a dated one, but it is still found when it is the
    // patient's sole conversation. Otherwise the next message would open a second one.
    EXPECT_EQ(latestPatientConversationId({ conversations.at(2) }, QStringLiteral("7")), u"unknown");
    // No row for the patient gives nullopt, not an empty id.
    EXPECT_EQ(latestPatientConversationId(conversations, QStringLiteral("9")), std::nullopt);
}

TEST(WhatsAppQuickChatRules, MessagesNumbersAndAddresses)
{
    // A body of nothing but spaces counts as no text, so the stored file decides what the bubble
    // says.
    EXPECT_EQ(quickChatMessageText(QJsonObject { { "body", "  " }, { "stored_file_id", "f1" } }), u"Anexo");
    EXPECT_EQ(quickChatMessageText(QJsonObject { { "body", "" } }), QString());
    // A date that can't be read gives an empty time, the same as a missing one, and the unreadable
    // text is not shown.
    EXPECT_EQ(quickChatMessageTime(QJsonObject { { "created_at", "ontem" } }), QString());
    EXPECT_EQ(quickChatMessageTime(QJsonObject {}), QString());
    // The sender is the clinic's connected number and the recipient the patient's. Spaces around a
    // number are removed.
    const QuickChatNumbers numbers
        = quickChatNumbers(QJsonObject { { "whatsapp_instance", QJsonObject { { "phone", " 551133334444 " } } },
            { "patient", QJsonObject { { "phone", "5511999990000" } } } });
    EXPECT_EQ(numbers.sender, u"551133334444");
    EXPECT_EQ(numbers.recipient, u"5511999990000");
    JsonList many;
    // One message more than the limit: bodies "0" to "30". The oldest, "0", has to go, so the
    // first one shown is "1" and the newest stay.
    for (int index = 0; index < 31; ++index)
        many.append(QJsonObject { { "body", QString::number(index) } });
    const JsonList shown = quickChatShownMessages(many);
    ASSERT_EQ(shown.size(), quickChatMessageLimit);
    EXPECT_EQ(shown.first().value(u"body").toString(), u"1");
    EXPECT_EQ(quickChatFullModuleLocation(std::nullopt), u"/whatsapp");
    // An unescaped "&" would end the value at "a" and start another query parameter, so it is
    // written as %26.
    EXPECT_EQ(quickChatFullModuleLocation(QStringLiteral("a&b")), u"/whatsapp?patient=a%26b");
}

// The load takes two requests: the list narrowed to the channel and the patient, then one page of
// messages of the conversation chosen from it. The send must reuse that conversation and open
// none.
TEST_F(WhatsAppQuickChatTest, ShowsThePatientsConversationAndSendsIntoIt)
{
    WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("1"));
    const auto lists = service().requestsTo("GET", "/v1/atendimento/conversations");
    // An ASSERT, because front() on an empty list would be undefined behaviour. The same guard
    // stands before the other front() calls.
    ASSERT_EQ(lists.size(), 1U);
    EXPECT_EQ(lists.front().queryValue("channel"), u"whatsapp");
    EXPECT_EQ(lists.front().queryValue("patient_id"), u"1");
    const auto pages = service().requestsTo("GET", "/v1/atendimento/conversations/c1/messages");
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_EQ(pages.front().queryValue("limit"), u"30");
    // Opening the chat counts as reading it, so the page request itself asks for the messages to
    // be marked as read.
    EXPECT_EQ(pages.front().queryValue("mark_read"), u"1");
    EXPECT_TRUE(shows(dialog, QStringLiteral("Bom dia! Tenho consulta na quinta às 10h.")));
    // Each number on one line after its arrow, cut with "…" rather than wrapped.
    QStringList numbers;
    // Both numbers share one object name. findChildren returns them in the order of the widget
    // tree, so the expected list also fixes that the sender comes first.
    for (const ElidedLabel* number : dialog->findChildren<ElidedLabel*>(QStringLiteral("whatsAppQuickChatNumber")))
        numbers.append(number->text());
    EXPECT_EQ(numbers, (QStringList { "Envia: +55 11 3333-4444", "Recebe: +55 11 98888-7777" }));
    QList<QImage> arrows;
    // The arrow is the first QLabel under the number's own parent. The pictures are compared as
    // QImage because QPixmap has no comparison of its contents.
    for (const ElidedLabel* number : dialog->findChildren<ElidedLabel*>(QStringLiteral("whatsAppQuickChatNumber")))
        arrows.append(number->parentWidget()->findChild<QLabel*>()->pixmap().toImage());
    EXPECT_EQ(arrows,
        (QList<QImage> { iconPixmap(u"north_east", appColors().inkMuted, 12).toImage(),
            iconPixmap(u"south_west", appColors().inkMuted, 12).toImage() }));
    const auto* sendButton = dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend"));
    EXPECT_EQ(sendButton->property("variant").toString(), "filled");
    EXPECT_EQ(sendButton->toolTip(), "Enviar");
    // The button shows no words, so its tooltip is what tells the user what it does.
    EXPECT_TRUE(sendButton->text().isEmpty());
    // The field is one line high, and that line is not cut by its padding.
    const auto* composer = dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"));
    // The document keeps its margin above and below the text, hence twice. With a line spacing of
    // 16 and a margin of 4, one line needs 24 pixels, and the two checks below accept a height
    // from 24 to 39.
    const int oneLine = composer->fontMetrics().lineSpacing() + 2 * int(composer->document()->documentMargin());
    EXPECT_GE(composer->viewport()->height(), oneLine);
    EXPECT_LT(composer->viewport()->height(), oneLine + composer->fontMetrics().lineSpacing());
    EXPECT_FALSE(composer->verticalScrollBar()->isVisible());

    // The spaces around the text are there to be removed: the posted body below is the trimmed
    // text.
    sendText(dialog, QStringLiteral("  Até quinta!  "));
    const auto posts = service().requestsTo("POST", "/v1/atendimento/conversations/c1/messages");
    ASSERT_EQ(posts.size(), 1U);
    // Compares the whole object, so an extra field in the body fails the test as well as a missing
    // one.
    EXPECT_EQ(posts.front().json().toObject(), (QJsonObject { { "direction", "out" }, { "body", "Até quinta!" } }));
    EXPECT_EQ(conversationsCreated(), 0U);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Até quinta!")));
    EXPECT_TRUE(
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"))->toPlainText().isEmpty());
    grabToPng(dialog, "whatsapp_quick_chat_light");
}

TEST_F(WhatsAppQuickChatTest, TheFirstMessageOpensOneConversationForThePatient)
{
    WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("2"), QStringLiteral("Olá, José!"));
    // Patient 2 has no conversation yet, so the load ends in the empty state, which is not an
    // error.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Nenhuma mensagem ainda.\nEnvie a primeira abaixo.")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("WhatsApp")));
    EXPECT_EQ(
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"))->toPlainText(), u"Olá, José!");
    EXPECT_EQ(conversationsCreated(), 0U) << "the initial message waits for the user";
    grabToPng(dialog, "whatsapp_quick_chat_empty");

    // Clicks the button directly, because sendText() would clear the initial message that this
    // test wants to send.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend")), Qt::LeftButton);
    // Two conditions: the send has ended and the dialog has kept the id of the new conversation.
    // The id is read through the optional further down, so it has to be there.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->sending() && dialog->conversationId(); }));
    const auto created = service().requestsTo("POST", "/v1/atendimento/conversations");
    ASSERT_EQ(created.size(), 1U);
    EXPECT_EQ(created.front().json().toObject(), (QJsonObject { { "channel", "whatsapp" }, { "patient_id", "2" } }));
    // Copied before the second send, so that the count below proves both messages went to the
    // conversation opened first.
    const QString conversation = *dialog->conversationId();
    sendText(dialog, QStringLiteral("Segunda mensagem"));
    EXPECT_EQ(conversationsCreated(), 1U);
    // One post for the initial message and one for the second, both under the same conversation.
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations/" + conversation + "/messages").size(), 2U);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Segunda mensagem")));
}

TEST_F(WhatsAppQuickChatTest, WhatIsTypedWhileAMessageTravelsStaysForTheNextOne)
{
    WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("1"));
    auto* composer = dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"));
    type(composer, QStringLiteral("Até quinta!"));
    // Return sends the message, while Shift+Return further down adds a line break to the text.
    QTest::keyClick(composer, Qt::Key_Return);
    // sending() is already true when the key click returns, before the service could answer. That
    // leaves a window in which the test can type more.
    ASSERT_TRUE(dialog->sending());
    const auto* sendButton = dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend"));
    // With the button disabled, a second click can't send the same text again while the first is
    // on its way.
    EXPECT_FALSE(sendButton->isEnabled());
    EXPECT_TRUE(sendButton->findChild<BusyButtonIcon*>()->isBusy()) << "the icon turns while the message travels";
    // Typed before the service answers: the answer needs the event loop.
    QTest::keyClick(composer, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(composer, QStringLiteral("Leve os exames"));
    // The answer arrives in here, while the wait runs the event loop.
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->sending(); }));
    const auto posts = service().requestsTo("POST", "/v1/atendimento/conversations/c1/messages");
    ASSERT_EQ(posts.size(), 1U);
    EXPECT_EQ(posts.front().json().toObject().value(u"body").toString(), u"Até quinta!");
    EXPECT_TRUE(shows(dialog, QStringLiteral("Até quinta!")));
    // When the answer came, the composer held "Até quinta!", a line break and "Leve os exames".
    // The sent text and the break after it are removed, and the rest stays. Clearing the whole
    // field would lose it.
    EXPECT_EQ(composer->toPlainText(), u"Leve os exames") << "only what was sent leaves the composer";
}

// A patient's message, or a number the service sends, is shown as it was written: no tag is drawn and no
// picture it names is read.
TEST_F(WhatsAppQuickChatTest, BodiesAndNumbersAreShownAsTheirPlainText)
{
    // Read as rich text, this would lose its tags on screen and make the label load the picture
    // from the path.
    const QString hostile = QStringLiteral("<b>negrito</b><img src=\"/etc/hostname\">");
    const QJsonObject conversation { { "id", "c1" }, { "patient_id", "1" }, { "channel", "whatsapp" },
        { "phone", "<i>5511</i>" }, { "whatsapp_instance", QJsonObject { { "phone", "<u>5511</u>" } } } };
    // Replaced before the dialog opens, since the list is requested as it loads. The list and the
    // message page carry the same conversation, so the tagged numbers arrive whichever answer the
    // dialog reads them from.
    service().replace("GET", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "conversations", QJsonArray { conversation } } }));
    service().replace("GET", "/v1/atendimento/conversations/{id}/messages",
        FakeAnswer::json(QJsonObject { { "conversation", conversation },
            { "messages",
                QJsonArray { QJsonObject { { "id", "m1" }, { "direction", "in" }, { "body", hostile },
                    { "created_at", "2026-12-16T13:00:00Z" } } } },
            { "has_more", false } }));
    WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("1"));
    EXPECT_TRUE(shows(dialog, hostile));
    // This conversation has no patient object, so the recipient comes from its own "phone". The
    // tagged value is shown unchanged.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Recebe: <i>5511</i>")));
    int outside = 0;
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (!label->text().contains(u'<'))
            continue;
        // Counts the labels checked. Without the count, the loop would also pass if it had found
        // no label with a tag.
        ++outside;
        EXPECT_FALSE(rendersMarkup(label)) << label->text().toStdString();
    }
    // The body; the numbers are drawn by the kit's elided label, which lays out no markup.
    EXPECT_EQ(outside, 1);
    // Plain from the start, not only once the style polishes it: a bubble measured before it is shown
    // lays out no markup either.
    WhatsAppQuickChatBubble bubble(QJsonObject { { "body", hostile } });
    const auto* body = bubble.findChild<QLabel*>(QStringLiteral("whatsAppQuickChatText"));
    ASSERT_NE(body, nullptr);
    // The default, Qt::AutoText, would guess from the content and take this body for rich text.
    EXPECT_EQ(body->textFormat(), Qt::PlainText);
    EXPECT_FALSE(rendersMarkup(body));

    // A file without text: the attachment clip before "Anexo".
    WhatsAppQuickChatBubble file(QJsonObject { { "body", "" }, { "stored_file_id", "f1" } });
    QList<QImage> pictures;
    for (const QLabel* label : file.findChildren<QLabel*>()) {
        // The text label has no picture and gives a null pixmap. Skipping it leaves just the
        // icons.
        if (!label->pixmap().isNull())
            pictures.append(label->pixmap().toImage());
    }
    // Comparing the whole list also proves that there is one picture and no more.
    EXPECT_EQ(pictures, QList<QImage> { appIconPixmap(AppIconKind::attachFile, appColors().inkMuted, 14).toImage() });
    EXPECT_EQ(file.findChild<QLabel*>(QStringLiteral("whatsAppQuickChatText"))->text(), "Anexo");
}

TEST_F(WhatsAppQuickChatTest, AfterAFailedLoadNothingIsSentUntilTheRetryLoads)
{
    int calls = 0;
    service().replace("GET", "/v1/atendimento/conversations", [&calls](const RecordedRequest&) {
        // The first request for the list fails with a 500 and later ones find conversation c1, so
        // the same route serves both the failed load and the retry.
        if (++calls == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500);
        return FakeAnswer::json(QJsonObject { { "conversations",
            QJsonArray { QJsonObject { { "id", "c1" }, { "patient_id", "1" }, { "channel", "whatsapp" } } } } });
    });
    // The initial message gives the composer something to send. With an empty one, the missing
    // requests below would prove nothing.
    WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("1"), QStringLiteral("Oi"));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Não foi possível carregar a conversa.")));
    EXPECT_FALSE(dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend"))->isEnabled());
    // The retry, drawn after the load failed, is reached where it stands: above the composer.
    const QString order = outOfTabOrder(tabStopsFrom(buttonWithTip(dialog, QStringLiteral("Abrir conversa completa"))),
        { button(dialog, QStringLiteral("Tentar novamente")),
            dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer")) });
    // An empty result means the stops come in the expected order. Otherwise the text says what was
    // out of place.
    EXPECT_TRUE(order.isEmpty()) << order.toStdString();
    // Tries the two ways that don't pass through the disabled button: the Return key and a direct
    // call to send(). While the load has failed, the dialog can't know whether the patient already
    // has a conversation, so both must do nothing.
    QTest::keyClick(dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer")), Qt::Key_Return);
    dialog->send();
    EXPECT_EQ(conversationsCreated(), 0U) << "a failed load must not lead to a second conversation";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/atendimento/conversations/c1/messages").empty());

    // The retry asks for the list again and this time gets c1, whose messages come from the
    // service's own answer.
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->loading(); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Bom dia! Tenho consulta na quinta às 10h.")));
    // "Oi" is still in the composer after the failure and the retry, so Return alone is enough to
    // send it, now into c1.
    QTest::keyClick(dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer")), Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/atendimento/conversations/c1/messages").empty(); }));
    EXPECT_EQ(conversationsCreated(), 0U);
}

TEST_F(WhatsAppQuickChatTest, ARefusedSendKeepsTheTextAndOnlyReportsTheReason)
{
    // The refusal carries a message for the user next to its code, and the notice expected below
    // is that message word for word.
    service().replace("POST", "/v1/atendimento/conversations/{id}/messages",
        FakeAnswer::json(
            QJsonObject { { "code", "whatsapp_not_connected" },
                { "message", "O WhatsApp da clínica está desconectado." }, { "fallback_number", "5511988887777" } },
            422));
    WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("1"));
    // Counted before the send because the conversation already has messages. The same count
    // afterwards shows that the refused text left no bubble behind.
    const qsizetype bubbles = dialog->findChildren<QWidget*>(QStringLiteral("whatsAppQuickChatBubble")).size();
    sendText(dialog, QStringLiteral("Confirmado?"));
    // Waits for the notice separately, since the end of the send does not prove that the notice is
    // already on screen. If it never comes, the failure lists the notices that were there.
    EXPECT_TRUE(waitUntil([dialog] {
        return noticesOn(*dialog).contains(QStringLiteral("O WhatsApp da clínica está desconectado."));
    })) << noticesOn(*dialog).join(u'|').toStdString();
    EXPECT_EQ(
        dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"))->toPlainText(), u"Confirmado?");
    // The text is kept and the button works again, so the user can retry without typing it a
    // second time.
    EXPECT_TRUE(dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend"))->isEnabled());
    EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("whatsAppQuickChatBubble")).size(), bubbles);
}

// The first message opens the patient's conversation and then posts the text; whichever answer is lost, the
// text stays with the unconfirmed notice and sending it again makes one conversation and one message.
TEST_F(WhatsAppQuickChatTest, AMessageSentAgainAfterALostAnswerMakesOneConversationAndOneMessage)
{
    // Says how many answers get lost on each of the two writes. Either case loses exactly one, so
    // one repeated send is enough to finish.
    struct Case
    {
        const char* name;
        int createsLost;
        int messagesLost;
    };
    for (const Case& item : { Case { "conversation's answer lost", 1, 0 }, Case { "message's answer lost", 0, 1 } }) {
        SCOPED_TRACE(item.name);
        // Both rounds share one service. Without this, the second would also count the requests of
        // the first.
        service().clearRequests();
        // The number behind the pointer counts conversations stored, not requests received: when
        // the first answer is lost two requests arrive, yet it has to end at 1.
        const std::shared_ptr<int> conversations = storeLosingAnswers(
            service(), "POST", QStringLiteral("/v1/atendimento/conversations"),
            [](const RecordedRequest&, int count) {
                return QJsonObject { { "conversation", QJsonObject { { "id", QStringLiteral("qc%1").arg(count) } } } };
            },
            item.createsLost);
        const std::shared_ptr<int> messages = storeLosingAnswers(
            service(), "POST", QStringLiteral("/v1/atendimento/conversations/{id}/messages"),
            [](const RecordedRequest& request, int count) {
                // Gives the posted body back, so the bubble shown after the send holds the text
                // that was sent.
                return QJsonObject { { "message",
                    QJsonObject { { "id", QStringLiteral("qm%1").arg(count) }, { "direction", "out" },
                        { "body", request.json().toObject().value(u"body") } } } };
            },
            item.messagesLost);
        WhatsAppQuickChatDialog* dialog = openForPatient(QStringLiteral("2"), QStringLiteral("Olá, José!"));
        auto* send = dialog->findChild<QPushButton*>(QStringLiteral("whatsAppQuickChatSend"));
        QTest::mouseClick(send, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->sending(); }));
        // A lost answer does not tell whether the service stored the write, so the notice says it
        // is unconfirmed rather than refused.
        ASSERT_TRUE(waitUntil([dialog] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }));
        EXPECT_EQ(dialog->findChild<QPlainTextEdit*>(QStringLiteral("whatsAppQuickChatComposer"))->toPlainText(),
            u"Olá, José!");
        // Sends again without touching the composer. The text is the same, and so the repeated
        // write can go under the same key.
        QTest::mouseClick(send, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([dialog] { return !dialog->sending() && dialog->conversationId(); }));
        EXPECT_EQ(*conversations, 1);
        EXPECT_EQ(*messages, 1);
        // Each write went under one key, however many times it went.
        const QList<QByteArray> opens = idempotencyKeys(service().requestsTo("POST", "/v1/atendimento/conversations"));
        const QList<QByteArray> posts = idempotencyKeys(
            service().requestsTo("POST", "/v1/atendimento/conversations/" + *dialog->conversationId() + "/messages"));
        // Three requests in both cases: two for the conversation and one for the message when the
        // conversation's answer is lost, one and two when the message's is.
        EXPECT_EQ(opens.size() + posts.size(), 3);
        for (const QList<QByteArray>& keys : { opens, posts })
            EXPECT_EQ(QSet<QByteArray>(keys.cbegin(), keys.cend()).size(), 1);
        EXPECT_EQ(dialog->findChildren<QWidget*>(QStringLiteral("whatsAppQuickChatBubble")).size(), 1);
        // Closed and deleted within the round, so the next case starts with a dialog of its own
        // instead of opening one over this.
        dialog->close();
        dialog->deleteLater();
    }
}

// Leaving for the full page closes the chat and every dialog it was opened over.
TEST_F(WhatsAppQuickChatTest, TheFullPageOpensForThePatientOrPlain)
{
    // The router's view answers the observer, as in the program.
    readProvider(openDialogsObserverProvider).setNavigator(&window(), [](const QString& location) {
        // Hands the location to the router, whose current location is what leaveFor() returns.
        readProvider(appRouterProvider).go(location);
    });
    // Stacks the chat on another modal dialog, clicks the button for the full page and returns the
    // location the router ended at.
    const auto leaveFor = [this](WhatsAppQuickChatTarget target) {
        auto* below = new QDialog(&window());
        below->setModal(true);
        below->show();
        // A QPointer turns null when its dialog is deleted. The checks below can then accept both
        // outcomes of closing, deleted or hidden, without touching a deleted object.
        const QPointer<QDialog> underneath(below);
        WhatsAppQuickChatDialog* dialog = open(std::move(target));
        const QPointer<WhatsAppQuickChatDialog> alive(dialog);
        QAbstractButton* full = nullptr;
        for (auto* candidate : dialog->findChildren<QAbstractButton*>())
            if (candidate->toolTip() == u"Abrir conversa completa")
                full = candidate;
        // EXPECT and a separate test for null, because the ASSERT macros return without a value
        // and this lambda returns a location.
        EXPECT_TRUE(full);
        if (full)
            QTest::mouseClick(full, Qt::LeftButton);
        EXPECT_TRUE(!alive || !alive->isVisible());
        EXPECT_TRUE(!underneath || !underneath->isVisible()) << "the dialog it was opened over closes too";
        return readProvider(appRouterProvider).current().location();
    };
    WhatsAppQuickChatTarget patient;
    patient.patientId = QStringLiteral("1");
    EXPECT_EQ(leaveFor(patient), u"/whatsapp?patient=1");
    WhatsAppQuickChatTarget conversation;
    conversation.conversationId = QStringLiteral("c1");
    // Conversation c1 belongs to patient 1, yet the address names no patient: it follows the
    // target the chat was opened with, not the conversation it loaded.
    EXPECT_EQ(leaveFor(conversation), u"/whatsapp");
}
