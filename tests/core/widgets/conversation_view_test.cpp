// The kit's conversation view on made-up records: the composer's keys and sending lock, the open
// conversation's tickets, a thread that takes only its own conversation's answers and keeps the reader's
// place when older messages come in front (also while hidden), rows as tall as their bubbles at any width, bubbles
// laid out anew when their text changes, and a list
// whose equal or merely changed answers rebuild nothing, whose rows keep a preview on one line and, drawn again
// after their texts or fonts changed, show what a fresh list shows.

#include "core/conversation/open_conversation.h"
#include "core/rich_text/whatsapp_markup.h"
#include "core/widgets/conversation/bubble_text_bound.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/conversation/conversation_tile_delegate.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/conversation/tile_line_cache.h"

#include "kit_test.h"
#include "screenshot.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include <atomic>
#include <memory>

using namespace oravela;
using oravela::tests::KitTest;

namespace {

using ConversationViewTest = KitTest;

// Ids and bodies come from the running number alone, so lists whose ranges overlap hold equal
// records there. (100, 100) gives m100 to m199, and (50, 150) gives m50 to m199: the second list
// is the first with fifty records put in front. The tests below build their older and newer
// answers on this.
JsonList conversationViewMessages(int first, int count)
{
    JsonList messages;
    for (int i = first; i < first + count; ++i)
        messages.append(QJsonObject { { "id", QStringLiteral("m%1").arg(i) },
            { "body", QStringLiteral("Mensagem %1 com algum texto para ocupar a linha").arg(i) } });
    return messages;
}

// The side of a bubble comes from its place in the list, not from its record. A message keeps its
// side only while an even number of records comes in front of it, as with the 50, 40 and 2 that
// the tests here prepend; an odd number would flip the whole thread.
MessageBubbleAdapter conversationViewBubbles()
{
    return [](const JsonList& messages, qsizetype index) {
        MessageBubbleContent bubble;
        bubble.id = messages.at(index).value(u"id").toString();
        bubble.outgoing = index % 2 == 0;
        bubble.text = { { messages.at(index).value(u"body").toString(), MarkupSpan::Style::plain } };
        bubble.timeText = QStringLiteral("10:00");
        return bubble;
    };
}

QCoro::Task<QString> conversationViewNoAddress(QString) { co_return QString(); }

// A record without a "chips" key reads as false and makes a plain row. The tile itself is given no
// chips here, so in the tests that use this adapter unchanged a taller row can only come from the
// answer of hasChips, not from the tile's content.
ConversationListAdapter conversationViewTiles()
{
    return { .id = [](const QJsonObject& c) { return c.value(u"id").toString(); },
        .tile =
            [](const QJsonObject& c) {
                ConversationTileContent tile;
                tile.id = c.value(u"id").toString();
                tile.title = c.value(u"title").toString();
                return tile;
            },
        .hasChips = [](const QJsonObject& c) { return c.value(u"chips").toBool(); } };
}

} // namespace

TEST_F(ConversationViewTest, EnterSendsShiftAndTheKeypadBreakTheLineAndASendLocksIt)
{
    auto* composer = place(new ConversationComposer());
    QSignalSpy sends(composer, &ConversationComposer::sendRequested);
    QPlainTextEdit* editor = composer->editor();
    editor->setFocus();
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(sends.size(), 0) << "nothing typed";
    // The microphone and the send button take turns: with no text the microphone shows, and once
    // "oi" is typed the send button does. isVisibleTo asks whether the button would show if the
    // composer did, so the check doesn't depend on the window being on screen.
    EXPECT_TRUE(composer->findChild<QWidget*>(QStringLiteral("composerMic"))->isVisibleTo(composer));
    QTest::keyClicks(editor, QStringLiteral("oi"));
    EXPECT_TRUE(composer->findChild<QWidget*>(QStringLiteral("composerSend"))->isVisibleTo(composer));
    // Two different ways to break the line, one after the other: Shift with Return, then Enter on
    // the keypad. Each adds one line break and sends nothing, which is why the text expected below
    // has two of them between "oi" and "tudo bem".
    QTest::keyClick(editor, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(editor, Qt::Key_Enter, Qt::KeypadModifier);
    QTest::keyClicks(editor, QStringLiteral("tudo bem"));
    EXPECT_EQ(composer->text(), u"oi\n\ntudo bem");
    EXPECT_EQ(sends.size(), 0);
    // A plain Return asks for one send and leaves the text where it is. The composer doesn't empty
    // itself on the request, so the text is still there if the send fails; clearing it is up to
    // whoever handles the signal.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(sends.size(), 1);
    EXPECT_EQ(composer->text(), u"oi\n\ntudo bem") << "Enter never breaks the line";
    // The text is still in the field, so the Return that follows would send it a second time if
    // the lock didn't hold. With an empty field the check would pass for the wrong reason.
    composer->setSending(true);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(sends.size(), 1) << "no second send while one runs";
    EXPECT_FALSE(composer->findChild<QWidget*>(QStringLiteral("composerAttach"))->isEnabled());
    composer->setSending(false);
    auto* bar = new QWidget;
    composer->setReplacement(bar);
    EXPECT_EQ(composer->replacement(), bar);
    composer->setReplacement(nullptr);
    EXPECT_FALSE(composer->replacement());
}

// The field draws its placeholder wrapped at its width: on a narrow card (a team chat window) the field grows
// to show every line of it, and typing brings it back to the lines typed.
TEST_F(ConversationViewTest, AnEmptyFieldIsTallEnoughForItsWholePlaceholder)
{
    ConversationComposerOptions options;
    options.placeholder = QStringLiteral("Mensagem… (@ para citar)");
    auto* composer = place(new ConversationComposer(options));
    QPlainTextEdit* editor = composer->editor();
    // Works out the height the wrapped placeholder needs, apart from the composer's own sizing.
    // The document margin is taken off the width the text may use and added to the height; the
    // 10'000 is only a height large enough not to limit the wrapped text. It is a lambda because
    // the viewport's width must be read again after each resize.
    const auto placeholderHeight = [editor] {
        const int margin = int(editor->document()->documentMargin());
        const QRect room(0, 0, editor->viewport()->width() - margin, 10'000);
        return editor->fontMetrics().boundingRect(room, Qt::TextWordWrap, editor->placeholderText()).height() + margin;
    };
    // From wide to narrow, so the field has to grow along the way. The loop ends at 220, and the
    // height kept after it is therefore that of the narrowest card, the one the typed text is
    // compared with.
    for (const int width : { 1000, 320, 220 }) {
        resizeWindow(width);
        // The field's new height is laid out on the next pass, after the one that gave it its width.
        for (int pass = 0; pass < 2; ++pass)
            QCoreApplication::processEvents();
        EXPECT_GE(editor->viewport()->height(), placeholderHeight()) << width << " px wide";
    }
    const int narrowHeight = editor->height();
    editor->setPlainText(QStringLiteral("oi"));
    QCoreApplication::processEvents();
    EXPECT_LT(editor->height(), narrowHeight) << "one short line typed";
    // A placeholder that fits on one line keeps the field at one line, as tall as a short text.
    const int oneLine = editor->height();
    // Clearing the text brings the placeholder back, now with room for it on one line. The
    // expected height was measured with "oi" at the narrow width, so this also shows that the
    // field doesn't keep the height it had grown to there.
    resizeWindow(1000);
    editor->clear();
    QCoreApplication::processEvents();
    EXPECT_EQ(editor->height(), oneLine);
}

TEST_F(ConversationViewTest, AnAnswerCountsOnlyForTheOpeningItWasAskedUnder)
{
    // A ticket stands for one opening, not for one conversation. The first ticket for "a" ends
    // when "b" opens and stays ended when "a" is opened again, so an answer asked for under the
    // first opening can't be taken for one of the third, although the id matches.
    OpenConversation open;
    const OpenConversation::Ticket first = open.open(QStringLiteral("a"));
    EXPECT_TRUE(open.isCurrent(QStringLiteral("a"), first));
    const OpenConversation::Ticket second = open.open(QStringLiteral("b"));
    EXPECT_FALSE(open.isCurrent(QStringLiteral("a"), first));
    EXPECT_TRUE(open.isCurrent(QStringLiteral("b"), second));
    open.open(QStringLiteral("a"));
    EXPECT_FALSE(open.isCurrent(QStringLiteral("a"), first)) << "a later opening of A asks again itself";
    open.close();
    EXPECT_FALSE(open.id());
}

TEST_F(ConversationViewTest, AThreadTakesOnlyItsOwnAnswersAndKeepsThePlace)
{
    auto* view = place(new MessageThreadView(conversationViewBubbles(), conversationViewNoAddress, {}));
    resizeWindow(700, 500);
    // The thread holds m100 to m199, which leaves room in the numbering for older records in front
    // and newer ones behind. The checks further down count on exactly these hundred rows.
    view->showThread(QStringLiteral("a"), conversationViewMessages(100, 100));
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isAtNewest()) << "opened at the newest message";
    MessageThreadModel& thread = view->thread();
    EXPECT_FALSE(view->refresh(QStringLiteral("b"), conversationViewMessages(1, 3), true));
    EXPECT_EQ(thread.rowCount(), 100) << "an answer for another conversation is dropped";

    // The spy is set up after the thread was first shown, so it counts only what the later
    // refreshes do. Its count has to stay at zero through all of them: a model reset would throw
    // away the view's indexes and with them the reader's place.
    QSignalSpy resets(&thread, &QAbstractItemModel::modelReset);
    EXPECT_EQ(
        thread.refresh(QStringLiteral("a"), conversationViewMessages(100, 100)), MessageThreadModel::Change::none);
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // The reader's place is the row 30 pixels below the top edge, kept as its id and its exact
    // top. The row number wouldn't do, since it changes as soon as something goes in front; the id
    // finds the same message again and the top shows a shift of even one pixel.
    const QModelIndex top = view->indexAt(QPoint(view->viewport()->width() / 2, 30));
    const QString topId = top.data(MessageThreadModel::IdRole).toString();
    const int topY = view->visualRect(top).top();
    // This puts a row of its own above the messages, which is why the count after the refresh is
    // 151 for 150 messages. The place was noted before this call, so neither the extra row nor the
    // fifty older messages may move it.
    view->setOlder(true, false);
    ASSERT_TRUE(view->refresh(QStringLiteral("a"), conversationViewMessages(50, 150), false));
    EXPECT_EQ(resets.size(), 0) << "older messages go in front, nothing is rebuilt";
    EXPECT_EQ(thread.rowCount(), 151);
    const QModelIndex again = view->indexAt(QPoint(view->viewport()->width() / 2, 30));
    EXPECT_EQ(again.data(MessageThreadModel::IdRole).toString(), topId);
    EXPECT_EQ(view->visualRect(again).top(), topY) << "the reader's place stays";

    // m50 to m201: the front is the same as before and two messages are new at the end. The reader
    // is halfway up the thread, so the view must not follow them down; with the extra row on top
    // the count is 153.
    view->refresh(QStringLiteral("a"), conversationViewMessages(50, 152), false);
    EXPECT_EQ(thread.rowCount(), 153);
    EXPECT_EQ(
        view->indexAt(QPoint(view->viewport()->width() / 2, 30)).data(MessageThreadModel::IdRole).toString(), topId)
        << "new messages at the end do not move a reader who is up the thread";
    EXPECT_EQ(resets.size(), 0);
}

namespace {

// Every row in view is as tall as its bubble laid out for the width shown.
void expectRowsInViewFitTheirBubbles(const MessageThreadView& view)
{
    const MessageThreadModel& thread = view.thread();
    // The row for older messages sits at index 0 when it is there, and it has no bubble to compare
    // with. Measuring starts behind it.
    for (int row = thread.hasOlderRow() ? 1 : 0; row < thread.rowCount(); ++row) {
        const QRect shown = view.visualRect(thread.index(row));
        // Rows outside the viewport are left out because their heights may still be estimates; a
        // row has to be exact only once some part of it can be seen. Rows cut by the top or the
        // bottom edge do count.
        if (shown.bottom() < 0 || shown.top() >= view.viewport()->height())
            continue;
        const int laid = view.bubbles().geometryOf(thread.contentAt(row), view.viewport()->width()).height;
        // The assert leaves only this helper, not the test that called it. It stops at the first
        // wrong row, because one wrong height says enough and the rows after it would only repeat
        // the message.
        ASSERT_EQ(shown.height(), laid) << "row " << row;
    }
}

// Every row is as tall as its bubble once it comes into view, whether the thread was filled while hidden
// or the window changed width (narrow rows wrap more, so kept heights must not leak across): the rows in
// view now, then each page of the thread from its top to its newest end.
void expectRowsFitTheirBubbles(MessageThreadView& view)
{
    expectRowsInViewFitTheirBubbles(view);
    QScrollBar* bar = view.verticalScrollBar();
    bar->setValue(0);
    // Goes down page by page and reads the maximum anew each round, since measuring the rows that
    // come in can change the length of the thread. setValue stops at the maximum, so the last step
    // lands there and ends the loop. The view is left at its newest end, and the callers rely on
    // that.
    for (;;) {
        expectRowsInViewFitTheirBubbles(view);
        if (bar->value() >= bar->maximum())
            return;
        bar->setValue(bar->value() + bar->pageStep());
    }
}

} // namespace

TEST_F(ConversationViewTest, AThreadFilledWhileHiddenOrResizedFitsItsBubblesAndKeepsThePlace)
{
    auto* view = place(new MessageThreadView(conversationViewBubbles(), conversationViewNoAddress, {}));
    // The view is hidden before it gets its messages, so they arrive while nothing can be painted.
    // The opening at the newest message then has to happen when the view is shown.
    view->hide();
    view->showThread(QStringLiteral("a"), conversationViewMessages(100, 100));
    view->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(view->isAtNewest()) << "a thread filled while hidden opens at its newest message";
    expectRowsFitTheirBubbles(*view);
    // What the window takes up beside the view stays the same at each width, so the width to wait
    // for is the window's less this. Without that wait the rows might be checked against a layout
    // still made for the width before.
    const int margins = m_window.width() - view->width();
    for (const int width : { 1300, 700, 420, 380, 260, 1000 }) {
        SCOPED_TRACE(width);
        resizeWindow(width);
        QTRY_COMPARE(view->width(), width - margins);
        // The check before this one left the scroll bar at its end, in the first round as in the
        // later ones. A view that stood at the newest message has to stay there when the wrapping
        // at the new width makes the thread longer or shorter.
        EXPECT_TRUE(view->isAtNewest());
        expectRowsFitTheirBubbles(*view);
    }

    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    // Looks the row up anew on each call. After the refresh other rows have come in front, so an
    // index kept from before would not show which message now lies under that point.
    const auto topRow = [view] { return view->indexAt(QPoint(view->viewport()->width() / 2, 30)); };
    const QString topId = topRow().data(MessageThreadModel::IdRole).toString();
    const int topY = view->visualRect(topRow()).top();
    view->hide();
    view->setOlder(true, false);
    // m50 to m201 against m100 to m199: fifty messages in front and two at the end in one answer,
    // on top of the row for older messages. A view that only handled growth at one end would lose
    // the place here.
    ASSERT_TRUE(view->refresh(QStringLiteral("a"), conversationViewMessages(50, 152), false));
    view->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(topRow().data(MessageThreadModel::IdRole).toString(), topId)
        << "older and newer messages that came while hidden do not move the reader";
    EXPECT_EQ(view->visualRect(topRow()).top(), topY);
    expectRowsFitTheirBubbles(*view);
}

namespace {

// Texts of one to several lines, which a guess from their length alone gets wrong now and then.
JsonList conversationViewUnevenMessages(int count)
{
    static const QStringList bodies { QStringLiteral("Ok"),
        QStringLiteral("Bom dia, gostaria de saber se a consulta de amanhã continua marcada para as dez horas, "
                       "porque talvez eu precise chegar um pouco mais tarde por causa do trânsito."),
        QStringLiteral("Linha um\nLinha dois\nLinha três\n\nLinha cinco"),
        QStringLiteral("WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW"),
        QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii") };
    JsonList messages;
    // The i / 3 shifts the order now and then, so the five texts don't simply come round in turn.
    // The first ones are 0, 2, 4, 2, 4, 1: short, many-lined and long bubbles in uneven order,
    // which keeps wrong guesses of height from evening out. The "u" in the ids keeps them apart
    // from the "m" ids put in front later.
    for (int i = 0; i < count; ++i)
        messages.append(QJsonObject {
            { "id", QStringLiteral("u%1").arg(i) }, { "body", bodies.at((i * 7 + i / 3) % bodies.size()) } });
    return messages;
}

} // namespace

TEST_F(ConversationViewTest, AThreadOnAStackPageOpensAtTheNewestAndComesBackWhereTheReaderWas)
{
    // A stack sizes the page it shows as it shows it: the thread gets its size just before its show.
    auto* stack = place(new QStackedWidget());
    // An empty page goes in first and stays the current one, so the thread's page is hidden while
    // it is filled. Only the change to index 1 further down shows it and gives it its size.
    stack->addWidget(new QWidget);
    auto* view = new MessageThreadView(conversationViewBubbles(), conversationViewNoAddress, {});
    stack->addWidget(view);
    resizeWindow(700, 500);
    QCoreApplication::processEvents();
    view->showThread(QStringLiteral("a"), conversationViewUnevenMessages(600));
    stack->setCurrentIndex(1);
    QCoreApplication::processEvents();
    const MessageThreadModel& thread = view->thread();
    EXPECT_TRUE(view->isAtNewest());
    // Two limits hold the newest bubble to the bottom edge: it may not reach below the viewport,
    // and it may not end 8 pixels or more above it. The first fails if the last rows were guessed
    // too short and the view stopped early, the second if it scrolled too far.
    const QRect newest = view->visualRect(thread.index(thread.rowCount() - 1));
    EXPECT_LE(newest.bottom(), view->viewport()->height()) << "the newest bubble shows whole";
    EXPECT_GT(newest.bottom(), view->viewport()->height() - 8);
    expectRowsInViewFitTheirBubbles(*view);

    // Up the thread, another page meanwhile while older messages come in front and the window narrows, and
    // back.
    QScrollBar* bar = view->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    const auto topRow = [view] { return view->indexAt(QPoint(view->viewport()->width() / 2, 1)); };
    const QString topId = topRow().data(MessageThreadModel::IdRole).toString();
    const int topY = view->visualRect(topRow()).top();
    // The order matters: the page is hidden first, then the window narrows, then the older
    // messages come. Both the new wrapping and the new rows reach a view that can't be seen, and
    // its place has to hold through both when it is shown again.
    stack->setCurrentIndex(0);
    resizeWindow(560, 500);
    QCoreApplication::processEvents();
    // Forty records with "m" ids in front of the thread's own messages, which are taken from the
    // model itself so that the old part is equal to what is shown. The same message then stands
    // forty rows lower in the list, yet must be at the same height on the screen.
    JsonList longer = conversationViewMessages(0, 40);
    longer.append(view->thread().messages());
    ASSERT_TRUE(view->refresh(QStringLiteral("a"), longer, false));
    stack->setCurrentIndex(1);
    QCoreApplication::processEvents();
    EXPECT_EQ(topRow().data(MessageThreadModel::IdRole).toString(), topId);
    EXPECT_EQ(view->visualRect(topRow()).top(), topY);
    expectRowsInViewFitTheirBubbles(*view);
}

TEST_F(ConversationViewTest, BubblesMeasuredAsTheyComeIntoViewShowWholeAndKeepTheReadersPlace)
{
    auto* view = place(new MessageThreadView(conversationViewBubbles(), conversationViewNoAddress, {}));
    resizeWindow(700, 500);
    view->showThread(QStringLiteral("a"), conversationViewUnevenMessages(600));
    QCoreApplication::processEvents();
    const MessageThreadModel& thread = view->thread();
    EXPECT_TRUE(view->isAtNewest()) << "opened at the newest message";
    const QRect newest = view->visualRect(thread.index(thread.rowCount() - 1));
    EXPECT_LE(newest.bottom(), view->viewport()->height()) << "the newest bubble shows whole";
    EXPECT_GT(newest.bottom(), view->viewport()->height() - 8);
    expectRowsInViewFitTheirBubbles(*view);

    // Wheel steps up and down: what the reader saw stays where the step put it while the rows coming in are
    // measured.
    QScrollBar* bar = view->verticalScrollBar();
    // The steps are in pixels, negative for up. Their sum stays below zero all the way, with -444
    // after three and -572 at the end, so the steps down don't run into the end of the thread,
    // where the bar would stop short and the comparison would fail.
    for (const int step : { -72, -72, -300, 72, -500, 300 }) {
        SCOPED_TRACE(step);
        const QModelIndex middle = view->indexAt(QPoint(view->viewport()->width() / 2, view->viewport()->height() / 2));
        const int middleTop = view->visualRect(middle).top();
        bar->setValue(bar->value() + step);
        // The row moves against the bar by exactly the step: with a step of -72, a row whose top
        // was at 200 must be at 272. If rows above it turn out taller or shorter than estimated
        // when they come in, the view has to take up the difference so that the reader doesn't see
        // a jump.
        EXPECT_EQ(view->visualRect(middle).top(), middleTop - step);
        expectRowsInViewFitTheirBubbles(*view);
    }

    // Row 40 of 600 lies far above the rows seen so far, so the way to it rests on estimated
    // heights. The view must still land so that the whole bubble is inside the viewport once the
    // rows around it are measured. No row for older messages is there, so u40 is at index 40.
    ASSERT_TRUE(view->scrollToMessage(QStringLiteral("u40")));
    const QRect asked = view->visualRect(thread.index(40));
    EXPECT_GE(asked.top(), 0) << "a message scrolled to far up the thread shows whole";
    EXPECT_LE(asked.bottom(), view->viewport()->height());
    expectRowsInViewFitTheirBubbles(*view);

    // The end is reached over some turns of the event loop, hence the checks that wait. The bar
    // has to arrive at its maximum as that stands after the last rows are measured, not at the one
    // it had when the scroll began.
    view->scrollToNewest();
    QTRY_VERIFY(view->isAtNewest());
    QTRY_COMPARE(bar->value(), bar->maximum());
    expectRowsFitTheirBubbles(*view);
}

namespace {

// Bubbles with the service's markup and deletion, for texts that change under the same message.
MessageBubbleAdapter conversationViewMarkedBubbles()
{
    // The text goes through the markup parser, so the same words can come back with another style,
    // and a record can be marked as deleted while its body stays equal. Comparing the plain body
    // alone would miss both changes.
    return [](const JsonList& messages, qsizetype index) {
        const QJsonObject& message = messages.at(index);
        MessageBubbleContent bubble;
        bubble.id = message.value(u"id").toString();
        bubble.text = whatsAppMarkdownSpans(message.value(u"body").toString());
        bubble.revoked = message.value(u"revoked").toBool();
        bubble.timeText = QStringLiteral("10:00");
        return bubble;
    };
}

} // namespace

// Laid-out texts are kept for the paints after a measure: a message whose text, markup or deletion changes
// is laid out as it is now, like a delegate that never saw it before would.
TEST_F(ConversationViewTest, ABubbleWhoseTextChangesIsLaidOutAsItIsNow)
{
    const QString shortText = QStringLiteral("Bom dia, tudo bem?");
    const struct
    {
        const char* name;
        QJsonObject after;
    } cases[] = {
        { "a longer text",
            { { "body",
                QStringLiteral("Bom dia! Sua consulta está confirmada para amanhã às 10h, "
                               "traga os exames e chegue quinze minutos antes.") } } },
        { "other words of the same length", { { "body", QStringLiteral("Boa tarde, e você?!") } } },
        { "the same words in bold", { { "body", QStringLiteral("*Bom dia, tudo bem?*") } } },
        { "the same text deleted", { { "body", shortText }, { "revoked", true } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = place(new MessageThreadView(conversationViewMarkedBubbles(), conversationViewNoAddress, {}));
        resizeWindow(700, 500);
        JsonList messages { QJsonObject { { "id", "m1" }, { "body", shortText } } };
        view->showThread(QStringLiteral("a"), messages);
        QCoreApplication::processEvents();
        // The event loop runs before the change so that the first text is really laid out and
        // kept. Without that there would be nothing old to show by mistake, and the case would
        // prove nothing.
        QTest::qWait(0);
        QJsonObject changed = c.after;
        // The changed record keeps the id m1. The view has to notice the new content under a known
        // id, and can't take it for another message.
        changed.insert(QStringLiteral("id"), QStringLiteral("m1"));
        messages[0] = changed;
        ASSERT_TRUE(view->refresh(QStringLiteral("a"), messages, false));
        QCoreApplication::processEvents();
        view->viewport()->repaint();
        const MessageThreadModel& thread = view->thread();
        // The reference is a second delegate on the same model that has never measured the old
        // text, so nothing kept from before can slip into it. Both are asked for the same content
        // at the same width; a difference means the view's own delegate answered from an older
        // layout.
        const MessageBubbleDelegate fresh(thread, view->media(), {});
        const int width = view->viewport()->width();
        const MessageBubbleGeometry now = view->bubbles().geometryOf(thread.contentAt(0), width);
        const MessageBubbleGeometry expected = fresh.geometryOf(thread.contentAt(0), width);
        EXPECT_EQ(now.text, expected.text);
        EXPECT_EQ(view->visualRect(thread.index(0)).height(), expected.height);
        delete view;
    }
}

TEST_F(ConversationViewTest, IdsAreReadWhenAskedAndFollowEachNewOrder)
{
    int reads = 0;
    ConversationListAdapter adapter = conversationViewTiles();
    // The capture copies the adapter's first id function before the assignment replaces it.
    // Capturing the adapter itself and calling its id would make the counter call itself without
    // end.
    adapter.id = [&reads, id = adapter.id](const QJsonObject& c) {
        ++reads;
        return id(c);
    };
    ConversationListModel model(adapter);
    JsonList rows;
    for (int i = 0; i < 500; ++i)
        rows.append(QJsonObject { { "id", QStringLiteral("r%1").arg(i) } });
    model.setConversations(rows, false);
    EXPECT_EQ(reads, 0) << "a first list reads no id before one is asked";
    model.setSelectedId(QStringLiteral("r2"));
    EXPECT_TRUE(model.isSelected(2));
    // r2 is the third row, so a search from the top needs only a few reads. The limit of 10 leaves
    // some slack, but fails a model that reads all 500 ids to find one.
    EXPECT_LT(reads, 10) << "finding a row reads only the ids up to it";
    // Same count, same heights, another order: every id asked must be the new row's.
    JsonList swapped = rows;
    // r0 and r2 change places while the count and the row heights stay the same, so neither tells
    // that the order is new. Ids remembered by row number must be dropped all the same, or row 2
    // would still answer as r2 and stay selected.
    std::swap(swapped[0], swapped[2]);
    model.setConversations(swapped, false);
    EXPECT_TRUE(model.isSelected(0));
    EXPECT_FALSE(model.isSelected(2));
    EXPECT_EQ(model.rowOfId(QStringLiteral("r0")), 2);
    EXPECT_EQ(model.data(model.index(2), ConversationListModel::IdRole).toString(), u"r0");
    EXPECT_EQ(model.rowOfId(QStringLiteral("r500")), std::nullopt);
}

TEST_F(ConversationViewTest, AThreadFilledFromNothingTellsItsIdsAndTakesEachLaterChange)
{
    using Change = MessageThreadModel::Change;
    MessageThreadModel thread(conversationViewBubbles());
    thread.showThread(QStringLiteral("a"), {});
    const auto idAt = [&thread](int row) { return thread.data(thread.index(row), MessageThreadModel::IdRole); };
    // Starting from an empty thread: m100 to m102 count as appended, then m103 and m104 are added
    // behind, then m98 and m99 go in front, then the same list again changes nothing. m1 and m2
    // share no message with what is shown, so they replace it. Each step depends on the one before
    // it, so their order can't be changed.
    const struct
    {
        int first;
        int count;
        Change change;
    } steps[] = {
        { 100, 3, Change::appended },
        { 100, 5, Change::appended },
        { 98, 7, Change::prepended },
        { 98, 7, Change::none },
        { 1, 2, Change::replaced },
    };
    for (const auto& step : steps) {
        EXPECT_EQ(thread.refresh(QStringLiteral("a"), conversationViewMessages(step.first, step.count)), step.change)
            << step.first << "+" << step.count;
        ASSERT_EQ(thread.rowCount(), step.count);
        EXPECT_EQ(idAt(0).toString(), QStringLiteral("m%1").arg(step.first));
        EXPECT_EQ(idAt(step.count - 1).toString(), QStringLiteral("m%1").arg(step.first + step.count - 1));
    }
}

TEST_F(ConversationViewTest, AnEqualListChangesNothingAndAChangedRowOnlyItself)
{
    ConversationListModel model(conversationViewTiles());
    const JsonList first { QJsonObject { { "id", "a" }, { "title", "Ana" } },
        QJsonObject { { "id", "b" }, { "title", "Bia" } } };
    EXPECT_TRUE(model.setConversations(first, true));
    EXPECT_EQ(model.rowCount(), 3) << "with the row for more";
    EXPECT_TRUE(model.isMoreRow(2));
    // The spies start after the first fill, whose changes are not what is counted here. From then
    // on, an equal list must send nothing, and a new title must send one dataChanged for row 1 and
    // no reset.
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);
    EXPECT_FALSE(model.setConversations(first, true));
    JsonList renamed = first;
    renamed[1] = QJsonObject { { "id", "b" }, { "title", "Beatriz" } };
    EXPECT_TRUE(model.setConversations(renamed, true));
    EXPECT_EQ(resets.size(), 0);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.front().at(0).toModelIndex().row(), 1);
    EXPECT_EQ(model.tileAt(1).title, u"Beatriz");
    model.setSelectedId(QStringLiteral("b"));
    EXPECT_TRUE(model.isSelected(1));
    JsonList chips = renamed;
    // Only the chips flag of the first row changes, but it makes the row taller, so a repaint of
    // the row isn't enough. The same call drops the row for more, which takes the count from 3 to
    // 2. The selection of "b" has to survive the reset.
    chips[0].insert("chips", true);
    model.setConversations(chips, false);
    EXPECT_EQ(resets.size(), 1) << "a row that grows a line lays the list out again";
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_TRUE(model.isSelected(1)) << "the selection follows the id";
}

TEST_F(ConversationViewTest, EveryRowOfALongListIsAsTallAsItsOwnChips)
{
    // Thousands of rows are read in runs on several threads; the rows at their seams keep their own lines.
    auto* list = place(new ConversationListView(conversationViewTiles(), ConversationListLook {}));
    JsonList conversations;
    // Each seventh row has chips, and so do 999, 1999, 2999 and 3999, none of which is a multiple
    // of seven. The rows right after these four are plain, so a flag that slips by one row near a
    // thousand shows up as a wrong height on one side or the other.
    for (int i = 0; i < 4321; ++i)
        conversations.append(QJsonObject { { "id", QString::number(i) }, { "chips", i % 7 == 0 || i % 1000 == 999 } });
    list->setConversations(conversations, false);
    const ConversationListModel& model = list->conversations();
    ASSERT_EQ(model.rowCount(), 4321);
    // Row 1 stands for the plain rows and row 0, a multiple of seven, for those with chips. They
    // must differ first, or the loop below would pass for a list that gives all its rows one
    // height.
    const int plain = list->sizeHintForRow(1);
    const int withChips = list->sizeHintForRow(0);
    EXPECT_GT(withChips, plain);
    for (int row = 0; row < model.rowCount(); ++row) {
        const bool chips = row % 7 == 0 || row % 1000 == 999;
        ASSERT_EQ(list->sizeHintForRow(row), chips ? withChips : plain) << row;
    }
}

TEST_F(ConversationViewTest, RowsAllWithOrAllWithoutChipsAreSizedWithoutReadingTheirRecords)
{
    for (const bool chips : { true, false }) {
        SCOPED_TRACE(chips ? "every row has chips" : "no row has chips");
        // The counter is atomic because rows may be read on several threads. It is shared because
        // the view gets the adapter with this function in it, and the count must still exist for
        // as long as some copy of the function does.
        auto reads = std::make_shared<std::atomic<int>>(0);
        ConversationListAdapter adapter = conversationViewTiles();
        adapter.hasChips = [reads, chips](const QJsonObject&) {
            ++*reads;
            return chips;
        };
        // This tells the answer for the whole list ahead of time, so hasChips need not be called
        // for a single row. The function still gives the same answer, so the heights alone would
        // not show whether it was used; the count of reads does.
        adapter.chipsOnEveryRow = chips;
        auto* list = place(new ConversationListView(adapter, ConversationListLook {}));
        JsonList conversations;
        for (int i = 0; i < 2500; ++i)
            conversations.append(QJsonObject { { "id", QString::number(i) } });
        list->setConversations(conversations, false);
        EXPECT_EQ(reads->load(), 0);
        const int tall = ConversationTileDelegate::rowHeight + (chips ? ConversationTileDelegate::chipsLineHeight : 0);
        for (const int row : { 0, 1, 1249, 2499 })
            EXPECT_EQ(list->sizeHintForRow(row), tall) << row;
    }
}

TEST_F(ConversationViewTest, ARowSpansTheListsViewportAtEveryWidthAndTheMoreRowIsShort)
{
    ConversationListView list(conversationViewTiles(), ConversationListLook {});
    list.setConversations({ QJsonObject { { "id", "a" } }, QJsonObject { { "id", "b" }, { "chips", true } } }, true);
    list.show();
    const ConversationListModel& model = list.conversations();
    ASSERT_EQ(model.rowCount(), 3);
    for (const int width : { 420, 300 }) {
        list.resize(width, 500);
        QStyleOptionViewItem option;
        // The delegate takes the row's width from the widget in the option, so the list has to be
        // set there. The hint must match the viewport and not the list, whose own width may
        // include a frame or a scroll bar.
        option.widget = &list;
        for (const int row : { 0, 1, 2 }) {
            const QSize hint = list.itemDelegate()->sizeHint(option, model.index(row));
            EXPECT_EQ(hint.width(), list.viewport()->width()) << width << " row " << row;
            if (row == 2) {
                EXPECT_EQ(hint.height(), ConversationTileDelegate::moreRowHeight);
            }
        }
    }
}

TEST_F(ConversationViewTest, APreviewWithLineBreaksIsDrawnOnTheRowsOneLine)
{
    ConversationListAdapter adapter = conversationViewTiles();
    adapter.tile = [](const QJsonObject& c) {
        ConversationTileContent tile;
        tile.id = c.value(u"id").toString();
        tile.title = c.value(u"title").toString();
        tile.preview = c.value(u"preview").toString();
        tile.timeLabel = QStringLiteral("09:30");
        return tile;
    };
    auto* list = place(new ConversationListView(adapter, ConversationListLook {}));
    // One list is used for all the pictures, so they share size and font and can be compared pixel
    // by pixel. The layout is forced before the grab so that the picture shows the records just
    // set.
    const auto drawn = [list](const QString& preview) {
        list->setConversations({ QJsonObject { { "id", "a" }, { "title", "Ana" }, { "preview", preview } } }, false);
        list->doItemsLayout();
        return list->viewport()->grab().toImage();
    };
    const QImage spaced = drawn(QStringLiteral("Bom dia, tudo bem?"));
    // This comes first for a reason: if previews weren't drawn at all, the comparison after it
    // would hold as well and prove nothing. The line break there stands just where the other text
    // has a blank, so the two must give the same pixels.
    EXPECT_NE(spaced, drawn(QString())) << "the preview is drawn";
    EXPECT_EQ(drawn(QStringLiteral("Bom dia,\ntudo bem?")), spaced);
}

TEST_F(ConversationViewTest, ARowDrawnAgainAfterItsTextsOrItsFontChangedShowsWhatAFreshListShows)
{
    ConversationListAdapter adapter = conversationViewTiles();
    adapter.tile = [](const QJsonObject& c) {
        ConversationTileContent tile;
        tile.id = c.value(u"id").toString();
        tile.title = c.value(u"title").toString();
        tile.preview = c.value(u"preview").toString();
        tile.owner = c.value(u"owner").toString();
        tile.timeLabel = QStringLiteral("09:30");
        tile.unreadCount = c.value(u"unread").toInt();
        tile.countText = QStringLiteral("12 msg");
        tile.statusText = c.value(u"status").toString();
        tile.chips = { { c.value(u"chip").toString(), QColor(0x2E7D32) } };
        return tile;
    };
    const QJsonObject before { { "id", "a" }, { "title", "Ana Lima" }, { "preview", "Posso remarcar?" },
        { "owner", "Bia" }, { "unread", 0 }, { "status", "Aberta" }, { "chip", "Retorno" }, { "chips", true } };
    // Changes one field of a copy and leaves the rest as it was, so each case shows whether that
    // single field is noticed. "chips" stays true in all of them, which keeps the row's height and
    // lets the list update the row without laying everything out again.
    const auto with = [&before](const char* key, const QJsonValue& value) {
        QJsonObject changed = before;
        changed.insert(QLatin1String(key), value);
        return changed;
    };
    const QString longTitle = QStringLiteral("Ana Maria de Souza Lima Pereira Araújo Simões da Costa e Silva");
    const struct
    {
        const char* name;
        QJsonObject after;
    } cases[] = {
        { "a title cut to its room", with("title", longTitle) },
        { "another preview", with("preview", "Obrigada, até amanhã.") },
        { "another owner", with("owner", "Carla") },
        { "unread messages", with("unread", 4) },
        { "another status", with("status", "Fechada") },
        { "another chip", with("chip", "Novo") },
    };
    const auto drawn = [](ConversationListView* list) {
        list->doItemsLayout();
        return list->viewport()->grab().toImage();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* list = place(new ConversationListView(adapter, ConversationListLook {}));
        list->resize(420, 300);
        list->setConversations({ before }, false);
        // The list is drawn once with the old record before it gets the new one, so that its lines
        // are already shaped and kept. The fresh list only ever sees the new record. Without this
        // first drawing the two would be in the same state and the comparison would be empty.
        const QImage first = drawn(list);
        list->setConversations({ c.after }, false);
        auto* fresh = place(new ConversationListView(adapter, ConversationListLook {}));
        fresh->resize(420, 300);
        fresh->setConversations({ c.after }, false);
        const QImage again = drawn(list);
        EXPECT_NE(again, first) << "the change shows";
        EXPECT_EQ(again, drawn(fresh));
    }
    // The row's fonts follow the painter's: a line shaped in the font before is not drawn in the new one.
    auto* list = place(new ConversationListView(adapter, ConversationListLook {}));
    list->setConversations({ before }, false);
    // Calls the delegate directly on an image, with a font set on the painter, because painting
    // through the list would use the list's own font. The white fill gives both pictures the same
    // ground, so a difference can only come from what the delegate draws.
    const auto painted = [list](QAbstractItemDelegate* delegate, const QFont& font) {
        QImage image(420, 100, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.setFont(font);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 420, 94);
        option.widget = list;
        delegate->paint(&painter, option, list->model()->index(0, 0));
        return image;
    };
    QFont italic = list->font();
    italic.setItalic(true);
    // Upright goes first so that its shaped lines are already kept when the italic row is asked
    // for. The list's font itself never changes, only the painter's, so a cache that looked at
    // texts alone would draw the upright lines again. The fresh delegate further down draws italic
    // only, and is the measure.
    const QImage upright = painted(list->itemDelegate(), list->font());
    const QImage slanted = painted(list->itemDelegate(), italic);
    EXPECT_NE(slanted, upright);
    auto* fresh = place(new ConversationListView(adapter, ConversationListLook {}));
    fresh->setConversations({ before }, false);
    EXPECT_EQ(slanted, painted(fresh->itemDelegate(), italic));
}

TEST_F(ConversationViewTest, ALineIsCutToItsRoomAsTheFontsMetricsCutIt)
{
    // Texts that fit are not cut, those that do not end in an ellipsis; the room a text just fills, one pixel
    // short of it, none and less than none; a text of length variants.
    const TileTextFont font(QFont(), 13, QFont::Normal);
    const QString text = QStringLiteral("Posso remarcar minha consulta para sexta?");
    const int fits = qCeil(font.metrics.horizontalAdvance(text));
    // The character 0x9c parts a longer form of a text from a shorter one, and Qt's eliding takes
    // the first form that fits the room. At 1000 that is the full name; in a narrow room it may be
    // the short one. The cache has to follow this rather than cut the raw text.
    const QString variants = QStringLiteral("Maria Araújo de Souza") + QChar(0x9c) + QStringLiteral("Maria");
    const struct
    {
        QString text;
        int room;
    } cases[] = {
        { text, TileLineCache::whole },
        { text, 1000 },
        { text, fits },
        { text, fits - 1 },
        { text, 60 },
        { text, 0 },
        { text, -5 },
        { QString(), 40 },
        { QStringLiteral("Ana"), 0 },
        { variants, 1000 },
        { variants, 60 },
    };
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    // One cache serves all the cases, and the same text comes back with six rooms in turn. A line
    // kept for one room must not be handed out for another: after the uncut text, the room one
    // pixel too small still has to give the cut one.
    TileLineCache lines;
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 in %2").arg(c.text).arg(c.room).toStdString());
        // The value for "whole" means no cutting, so it must not reach the metrics as a width.
        // Rooms below zero are raised to zero, so -5 must give the same line as 0. The advance
        // checked below is that of the cut text, not of the text passed in.
        const QString expected = c.room == TileLineCache::whole
            ? c.text
            : font.metrics.elidedText(c.text, Qt::ElideRight, std::max(0, c.room));
        const TileLineCache::Line& line = lines.line(painter, c.text, font, 0, c.room);
        EXPECT_EQ(line.text, expected);
        EXPECT_EQ(line.advance, font.metrics.horizontalAdvance(expected));
    }
}

namespace {

MessageBubbleAdapter conversationViewRichOrPlainBubbles()
{
    // A record in these tests carries either "body" or "html"; the key it lacks reads as an empty
    // text. One adapter can thus feed plain and rich bubbles through the same view.
    return [](const JsonList& messages, qsizetype index) {
        const QJsonObject& message = messages.at(index);
        MessageBubbleContent bubble;
        bubble.id = message.value(u"id").toString();
        bubble.text = { { message.value(u"body").toString(), MarkupSpan::Style::plain } };
        bubble.richHtml = message.value(u"html").toString();
        bubble.timeText = QStringLiteral("10:00");
        return bubble;
    };
}

// Clicks the middle of a part of the first bubble, in the viewport's coordinates.
void clickBubblePart(MessageThreadView* view, const QRect& part)
{
    // The parts of a bubble's geometry are measured from the top left corner of its row, while the
    // mouse needs viewport coordinates. The row's corner is added for that, and it has to be read
    // at the moment of the click, since scrolling moves it.
    const QRect row = view->visualRect(view->thread().index(0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, part.center() + row.topLeft());
}

} // namespace

// What a bubble lays out at once is bounded: a long text shows its start and "Ver mais", each press more of
// it; a word far longer than a line still wraps, and a link in it still opens whole.
TEST_F(ConversationViewTest, ALongTextIsFoldedBehindVerMaisAndAnUnbrokenWordWraps)
{
    const QString link = QStringLiteral("https://clinica.example/") + QString(300, u'x');
    const struct
    {
        const char* name;
        QJsonObject message;
    } cases[] = {
        { "many words", { { "body", QStringLiteral("palavra ").repeated(20000) } } },
        { "one unbroken word", { { "body", QString(200000, u'a') } } },
        { "rich text",
            { { "html", QString(QStringLiteral("<p><b>negrito</b> ") + QString(200000, u'b') + u"</p>") } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* view = place(new MessageThreadView(conversationViewRichOrPlainBubbles(), conversationViewNoAddress, {}));
        resizeWindow(700, 500);
        QJsonObject message = c.message;
        message.insert(QStringLiteral("id"), QStringLiteral("m1"));
        view->showThread(QStringLiteral("a"), { message });
        QCoreApplication::processEvents();
        const MessageBubbleDelegate& bubbles = view->bubbles();
        const int width = view->viewport()->width();
        const MessageBubbleGeometry folded = bubbles.geometryOf(view->thread().contentAt(0), width);
        // Stops the test here if there is no button, since the click further down needs its place.
        // The row's height is compared both before and after the press, because the view has to
        // lay the row out again when the bubble grows, not just draw more text in the old space.
        ASSERT_FALSE(folded.more.isNull());
        EXPECT_LE(folded.text.width(), MessageBubbleDelegate::maxBubbleWidth);
        EXPECT_LT(folded.text.height(), 1200) << "a thousand characters or so, not all of them";
        EXPECT_EQ(view->visualRect(view->thread().index(0)).height(), folded.height);
        clickBubblePart(view, folded.more);
        QCoreApplication::processEvents();
        const MessageBubbleGeometry more = bubbles.geometryOf(view->thread().contentAt(0), width);
        EXPECT_GT(more.text.height(), 2 * folded.text.height());
        EXPECT_EQ(view->visualRect(view->thread().index(0)).height(), more.height);
        delete view;
    }

    auto* view = place(new MessageThreadView(conversationViewRichOrPlainBubbles(), conversationViewNoAddress, {}));
    const JsonList shown { QJsonObject { { "id", "m0" }, { "body", QStringLiteral("palavra ").repeated(2000) } },
        QJsonObject { { "id", "m1" }, { "body", QString("veja " + link + " hoje") } } };
    view->showThread(QStringLiteral("a"), shown);
    for (const QSize window : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(window.width(), window.height());
        QCoreApplication::processEvents();
        oravela::tests::grabToPng(&m_window, QStringLiteral("bubble_folded_%1").arg(window.width()));
    }
    resizeWindow(700, 500);
    // The same conversation is shown again with the link's message alone, so that it stands in row
    // 0, where the geometry and the clicks below look for it.
    view->showThread(
        QStringLiteral("a"), { QJsonObject { { "id", "m1" }, { "body", QString("veja " + link + " hoje") } } });
    QCoreApplication::processEvents();
    const MessageBubbleGeometry at = view->bubbles().geometryOf(view->thread().contentAt(0), view->viewport()->width());
    EXPECT_TRUE(at.more.isNull());
    EXPECT_GT(at.text.height(), 3 * QFontMetrics(QFont()).height()) << "the long address wraps over lines";
    QSignalSpy opened(&view->bubbles(), &MessageBubbleDelegate::linkActivated);
    const QRect row = view->visualRect(view->thread().index(0));
    // The link is hit twice: near the top, past the word in front of it, and at the left edge
    // halfway down, on a line where it goes on. Both must open the full address as it was written,
    // with no trace of the places where it was broken for wrapping.
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, QPoint(at.text.left() + 80, at.text.top() + 8) + row.topLeft());
    QTest::mouseClick(
        view->viewport(), Qt::LeftButton, {}, QPoint(at.text.left() + 10, at.text.center().y()) + row.topLeft());
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened.at(0).first().toString(), link);
    EXPECT_EQ(opened.at(1).first().toString(), link);
    delete view;
}

// A rich bubble reads no picture its HTML names: it takes no room and nothing is fetched.
TEST_F(ConversationViewTest, ARichBubbleOpensNoPictureItNames)
{
    auto* view = place(new MessageThreadView(conversationViewRichOrPlainBubbles(), conversationViewNoAddress, {}));
    resizeWindow(700, 500);
    // The first message is the measure: the same paragraph with no picture. The second names a
    // local path and a size of 200 by 200, so any room kept for it would show in the height; the
    // third names a path on another machine. All three must come out equally tall.
    const JsonList messages { QJsonObject { { "id", "m1" }, { "html", "<p>a</p>" } },
        QJsonObject { { "id", "m2" }, { "html", "<p>a</p><img src=\"/etc/hostname\" width=\"200\" height=\"200\">" } },
        QJsonObject { { "id", "m3" }, { "html", "<p>a</p><img src=\"//servidor/compartilhado/x.png\">" } } };
    view->showThread(QStringLiteral("a"), messages);
    const int width = view->viewport()->width();
    const int plain = view->bubbles().geometryOf(view->thread().contentAt(0), width).text.height();
    for (int row = 1; row < 3; ++row)
        EXPECT_EQ(view->bubbles().geometryOf(view->thread().contentAt(row), width).text.height(), plain) << row;
    delete view;
}

TEST(BubbleTextBound, WhatABubbleShowsOfALongText)
{
    // The zero-width space lets a line wrap at its place and draws nothing. It makes the shown
    // text longer than the source, though, so positions have to be mapped between the two.
    const QChar zeroWidth(0x200B);
    const FoldedHtml empties = foldedBubbleHtml(QStringLiteral("<li></li>").repeated(100000), 1500);
    EXPECT_TRUE(empties.folded) << "tags count too: empty items lay out line after line";
    EXPECT_LT(empties.html.size(), 1500 * 10);
    // The limit is 5 but the string is 14 characters long and comes back uncut, so an entity can't
    // be counted by its written length. The line after it holds ampersands that begin no entity;
    // they must stay exactly as they are.
    EXPECT_EQ(foldedBubbleHtml(QStringLiteral("<b>a&amp;b</b>"), 5).html, u"<b>a&amp;b</b>");
    EXPECT_EQ(foldedBubbleHtml(QStringLiteral("a&b;c&&"), 100).html, u"a&b;c&&");
    const FoldedHtml word = foldedBubbleHtml("<p>" + QString(100, u'a') + "</p>", 1000);
    EXPECT_FALSE(word.folded);
    // The break goes in after 64 characters: 64 and 36 make up the 100 letters. The limit of 1000
    // isn't reached, so the word is broken but not folded; the two are separate steps.
    EXPECT_EQ(word.html, "<p>" + QString(64, u'a') + zeroWidth + QString(36, u'a') + "</p>");

    // 130 letters, a blank and a "y" make 132 characters with breaks before positions 64 and 128.
    // A place moves on by the number of breaks at or before it: 0 stays 0, 64 becomes 65, and 131,
    // the "y", becomes 133.
    const BrokenRuns broken = brokenLongRuns(QString(130, u'x') + u" y");
    EXPECT_EQ(broken.breaks, (std::vector<qsizetype> { 64, 128 }));
    EXPECT_EQ(broken.text.count(zeroWidth), 2);
    EXPECT_EQ(broken.placeOf(0), 0);
    EXPECT_EQ(broken.placeOf(64), 65);
    EXPECT_EQ(broken.placeOf(131), 133);
    EXPECT_EQ(brokenLongRuns(QStringLiteral("palavras curtas")).text, u"palavras curtas");

    const QList<MarkupSpan> spans { { QStringLiteral("Olá "), MarkupSpan::Style::bold },
        { QStringLiteral("palavra ").repeated(500), MarkupSpan::Style::plain } };
    // The limit holds for all spans together. The bold one uses 4 of the 1500, which leaves 1496
    // for the plain one out of its 4000 characters. The ellipsis is a third span of its own, so
    // the cut doesn't change the text or the style of the spans before it.
    const FoldedSpans folded = foldedMarkupSpans(spans, 1500);
    ASSERT_TRUE(folded.folded);
    ASSERT_EQ(folded.spans.size(), 3);
    EXPECT_EQ(folded.spans.at(0), spans.at(0));
    EXPECT_TRUE(folded.spans.at(1).text.endsWith(u' ')) << "cut at a blank";
    EXPECT_LE(folded.spans.at(1).text.size(), 1500 - 4);
    EXPECT_EQ(folded.spans.at(2).text, u"…");
    // The same 4004 characters fit under 10000, so nothing is folded and no ellipsis may be added.
    EXPECT_FALSE(foldedMarkupSpans(spans, 10000).folded);
    EXPECT_EQ(BubbleTextBound::shownAfter(0), BubbleTextBound::foldedLength);
    EXPECT_EQ(BubbleTextBound::shownAfter(2), 16 * BubbleTextBound::foldedLength);
}
