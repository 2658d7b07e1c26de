// The social inbox as a clinic uses it against the development service, time moved by hand: the filter
// chips and the search as the service gets them, the paused poll, an e-mail opened safely, a refused send
// retried with two quick clicks, an attachment that stays with its conversation and whose chip the poll
// keeps, assignment, tags and status from the header, the tag manager, the inbound address and the two
// layouts.

#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/marketing/screens/social_inbox_screen.h"
#include "features/marketing/social/social_chat_header.h"
#include "features/marketing/social/social_chat_panel.h"
#include "features/marketing/social/social_composer.h"
#include "features/marketing/social/social_inbound_email_dialog.h"
#include "features/marketing/social/social_inbox_state.h"
#include "features/marketing/social/social_tag_manager_dialog.h"

#include "chosen_file_picker.h"
#include "cut_texts.h"
#include "dev_context.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Lets a test say whether the window is in the background. The screen asks through inBackground(),
// so a change to the flag counts from the next time it asks.
class SocialTestLifecycle final : public AppLifecycle
{
public:
    bool inBackground() const override { return background; }
    bool background = false;
};

// Runs the inbox on a clock that moves only when a test advances it, so the 8-second poll and the
// search's 400 ms pause happen on demand. Answers from the service still take their own time,
// which is why the tests pair clock.advance() with waitUntil().
class SocialInboxScreenTest : public ScreenTest
{
protected:
    // The overrides are in place before a test makes its screen, so the screen picks up the manual
    // clock, the lifecycle flag and the recording desktop from the start.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        // The picker is made by a function, not handed over ready-made, and a test may fill picked
        // after the screen is open.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        resizeWindow(1366, 768);
        session();
    }

    // Dialogs a test left open are closed before the base class takes down the rest.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // The tag manager opened from the screen's tags button.
    static SocialTagManagerDialog* openTagManager(SocialInboxScreen* screen)
    {
        QTest::mouseClick(screen->tagsButton(), Qt::LeftButton);
        // An EXPECT, since the function has to return something. The callers stop the test
        // themselves when they get null.
        EXPECT_TRUE(waitUntil([] { return visibleDialog<SocialTagManagerDialog>() != nullptr; }));
        return visibleDialog<SocialTagManagerDialog>();
    }

    // The remove button of the manager's chip showing `name`, when there is one.
    static AppIconButton* tagRemover(SocialTagManagerDialog* dialog, const QString& name)
    {
        // The chips are searched anew on each call and matched by the text they show, because the
        // dialog lays them out again when the tags change.
        for (QWidget* chip : dialog->findChildren<QWidget*>(QStringLiteral("socialTagChip"))) {
            if (shows(chip, name))
                return chip->findChild<AppIconButton*>();
        }
        return nullptr;
    }

    // Waits for the tags as well as the list, since filter chips such as "Orçamento enviado" exist
    // only once the tags are known.
    SocialInboxScreen* open()
    {
        auto* screen = show(new SocialInboxScreen);
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading() && !screen->state().tags().isEmpty(); }));
        return screen;
    }

    // Requests for the list alone. Reads of a thread go to a longer path and are counted
    // separately.
    std::vector<RecordedRequest> lists() { return service().requestsTo("GET", "/v1/atendimento/conversations"); }

    // Selects the way a user does, with a click on the row, and returns false when the list has no
    // such conversation. The wait ends when the thread has stopped loading, which is also the case
    // after a failed read, so a true result does not promise any messages.
    static bool selectId(SocialInboxScreen* screen, const QString& id)
    {
        ConversationListView* list = screen->list();
        const std::optional<int> row = list->conversations().rowOfId(id);
        if (!row)
            return false;
        const QModelIndex index = list->model()->index(*row, 0);
        // The row has to be scrolled into sight first, or its rectangle would lie outside the
        // viewport and the click would miss it.
        list->scrollTo(index);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(index).center());
        return waitUntil([screen, id] {
            const auto& selected = screen->state().selected();
            return selected && selected->value(u"id").toString() == id && !screen->state().threadLoading();
        });
    }

    // Returns false when no chip has the label. Tests that count requests also wait for the count
    // itself and for the list to finish loading.
    static bool clickChip(SocialInboxScreen* screen, const QString& label)
    {
        ConversationFilterChip* chip = screen->chip(label);
        if (!chip)
            return false;
        QTest::mouseClick(chip, Qt::LeftButton);
        return waitUntil([screen] { return !screen->state().isLoading(); });
    }

    // The text goes in key by key and is added to what the editor already holds.
    static void typeInEditor(SocialInboxScreen* screen, const QString& text)
    {
        RichTextEdit* edit = screen->chat()->composer()->editor()->textEdit();
        edit->setFocus();
        QTest::keyClicks(edit, text);
    }

    // Empty once no message has the id. The tests use this to see a temporary message give way to
    // the stored one.
    static std::optional<QJsonObject> messageOf(SocialInboxScreen* screen, const QString& id)
    {
        for (const QJsonObject& message : screen->state().messages()) {
            if (message.value(u"id").toString() == id)
                return message;
        }
        return std::nullopt;
    }

    // Clicks the part of a message's bubble that `part` picks from its geometry.
    static bool clickBubble(
        SocialInboxScreen* screen, const QString& id, const std::function<QRect(const MessageBubbleGeometry&)>& part)
    {
        MessageThreadView* view = screen->chat()->thread();
        const MessageThreadModel& thread = view->thread();
        for (int row = 0; row < thread.rowCount(); ++row) {
            const QModelIndex index = thread.index(row);
            // Rows are matched by message id, so the caller need not know where in the thread the
            // message stands.
            if (index.data(MessageThreadModel::IdRole).toString() != id)
                continue;
            view->scrollTo(index);
            // The scroll has to settle before visualRect() is read, otherwise the click could land
            // where the bubble was.
            settleLayouts();
            // The geometry is measured from the row's own corner, so the row's position in the
            // viewport is added to get the point to click. A true result means that the message
            // was found, whether or not its bubble has the part asked for.
            const MessageBubbleGeometry at
                = view->bubbles().geometryOf(thread.contentAt(row), view->bubbles().rowWidth());
            QTest::mouseClick(
                view->viewport(), Qt::LeftButton, {}, view->visualRect(index).topLeft() + part(at).center());
            return true;
        }
        return false;
    }

    // Changes one key of the development service's settings while the screen is open, so a test
    // can have a send refused and the next one accepted.
    void demoSwitch(const char* key, bool on)
    {
        devService().store().update(
            QStringLiteral("whatsapp_demo_settings"), QStringLiteral("1"), { { QString::fromLatin1(key), on } });
    }

    ManualClock clock;
    SocialTestLifecycle lifecycle;
    RecordingDesktopService desktop;
    // A file of `size` bytes made in `folder`, the one the picker gives next.
    bool pickNewFile(const QTemporaryDir& folder, const QString& name, int size)
    {
        const QString file = folder.filePath(name);
        QFile out(file);
        // A write that fails or falls short returns false and leaves the picker's list untouched,
        // so the caller's ASSERT stops there.
        if (!out.open(QIODevice::WriteOnly) || out.write(QByteArray(size, 'x')) != size)
            return false;
        // The list is replaced, not extended, so the picker gives exactly this file. The file
        // itself is closed when out goes out of scope, before the caller clicks anything.
        picked = { file };
        return true;
    }

    QStringList picked;
};

} // namespace

TEST_F(SocialInboxScreenTest, TheChipsAndTheSearchReachTheServiceAsItsFilters)
{
    SocialInboxScreen* screen = open();
    EXPECT_FALSE(screen->state().conversations().isEmpty());
    // The channel chips wear the outlined shapes, WhatsApp its chat bubble.
    const struct
    {
        const char* chip;
        const char* icon;
    } marks[] = { { "WhatsApp", "chat" }, { "E-mail", "mail_outline" }, { "Telefone", "call_outlined" },
        { "Presencial", "person_outline" } };
    for (const auto& m : marks) {
        const ConversationFilterChip* chip = screen->chip(QString::fromUtf8(m.chip));
        ASSERT_TRUE(chip) << m.chip;
        EXPECT_EQ(chip->iconName(), QLatin1String(m.icon)) << m.chip;
    }
    grabToPng(screen, "social_inbox_channel_chips");
    // The rows build on each other, each pressing one more chip. A channel replaces the one before
    // it, so WhatsApp drops E-mail, and a second press on the same chip takes its filter off,
    // which gives the empty queries. The last three rows pile up tag, unanswered and status.
    const struct
    {
        const char* chip;
        const char* query;
    } cases[] = {
        { "E-mail", "channel=email" },
        { "WhatsApp", "channel=whatsapp" },
        { "WhatsApp", "" },
        { "Minhas", "assigned_to=1" },
        { "Minhas", "" },
        { "Orçamento enviado", "tag=tg_social_1" },
        { "Não respondidas", "tag=tg_social_1&unanswered=1" },
        { "Abertas", "status=open&tag=tg_social_1&unanswered=1" },
    };
    for (const auto& c : cases) {
        const std::size_t before = lists().size();
        ASSERT_TRUE(clickChip(screen, QString::fromUtf8(c.chip))) << c.chip;
        // The count must rise by exactly one, and the list must have loaded before the next chip
        // is pressed.
        ASSERT_TRUE(waitUntil([&] { return lists().size() == before + 1 && !screen->state().list().isLoading(); }))
            << c.chip;
        QStringList sent;
        // The stamp key is not one of the filters and is left out. The rest is sorted, so the
        // table does not depend on the order in which the query is written.
        for (const auto& [key, value] : lists().back().queryItems()) {
            if (key != u"stamp")
                sent << key + u'=' + value;
        }
        sent.sort();
        EXPECT_EQ(sent.join(u'&'), QString::fromUtf8(c.query)) << c.chip;
    }
    EXPECT_EQ(screen->state().conversations().size(), 1) << "only the open, unanswered e-mail with that tag";

    // From the keyboard: Space toggles the chip that has the focus, and the focus stays on it.
    ConversationFilterChip* minhas = screen->chip(QStringLiteral("Minhas"));
    ASSERT_TRUE(minhas);
    minhas->setFocus(Qt::TabFocusReason);
    const std::size_t beforeKey = lists().size();
    QTest::keyClick(minhas, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return lists().size() == beforeKey + 1 && !screen->state().list().isLoading(); }));
    EXPECT_TRUE(screen->state().filters().mine);
    // The chip is looked up by its label in each try, not through the old pointer, because the
    // chips may be made anew after the list loads. Whichever chip now stands there has to be
    // selected and hold the focus.
    ASSERT_TRUE(waitUntil([screen] {
        const ConversationFilterChip* now = screen->chip(QStringLiteral("Minhas"));
        return now && now->isSelected() && now->hasFocus();
    }));
    // The second press takes the filter off again, so the requests that follow carry no assignee.
    QTest::keyClick(screen->chip(QStringLiteral("Minhas")), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([&] { return lists().size() == beforeKey + 2 && !screen->state().list().isLoading(); }));
    EXPECT_FALSE(screen->state().filters().mine);

    // Three keys, one request: 400 ms after the last one.
    const std::size_t before = lists().size();
    FilterBarSearchField* search = screen->filterBar()->searchField();
    search->setFocus();
    QTest::keyClicks(search, QStringLiteral("mar"));
    // One millisecond short of the pause, so nothing may have been sent yet.
    clock.advance(399ms);
    EXPECT_EQ(lists().size(), before);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return lists().size() == before + 1; }));
    EXPECT_EQ(lists().back().queryValue("q"), u"mar");
    // Enter before the pause ends searches at once, and only once.
    QTest::keyClicks(search, QStringLiteral("ia"));
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return lists().size() == before + 2; }));
    EXPECT_EQ(lists().back().queryValue("q"), u"maria");
    // Lets the pause that the last keys started run out. Enter has to have cancelled it, or the
    // same search would go out a second time.
    clock.advance(400ms);
    settleLayouts();
    EXPECT_EQ(lists().size(), before + 2);

    ASSERT_TRUE(click(screen, QStringLiteral("Limpar filtros")));
    // Clearing sends one request for all the filters together, not one for each.
    ASSERT_TRUE(waitUntil([&] { return lists().size() == before + 3; }));
    EXPECT_EQ(lists().back().queryValue("q"), u"maria") << "clearing the filters keeps the search";
    EXPECT_FALSE(lists().back().queryItems().contains({ QStringLiteral("status"), QStringLiteral("open") }));
    EXPECT_FALSE(screen->state().filters().active());
}

// One tick reads both the list and the open thread, so each count is taken before the window is
// hidden and compared afterwards.
TEST_F(SocialInboxScreenTest, APausedWindowIsNotPolledAndAFilterChangeOutrunsAPoll)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc5")));
    const std::size_t listed = lists().size();
    const std::size_t threads = service().requestsTo("GET", "/v1/atendimento/conversations/sc5/messages").size();
    lifecycle.background = true;
    // A full poll interval passes in the background. Letting the events settle gives a wrongly
    // sent request the chance to show up in the count.
    clock.advance(8s);
    settleLayouts();
    EXPECT_EQ(lists().size(), listed) << "no poll while the window is hidden";
    lifecycle.background = false;
    clock.advance(8s);
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/atendimento/conversations/sc5/messages").size() == threads + 1;
    }));
    // One tick brought one read, so the interval missed in the background is not made up for.
    EXPECT_EQ(lists().size(), listed + 1);

    // A poll still on its way when the user picks a channel answers for the old filters: it is dropped.
    service().injectFault("GET", "/v1/atendimento/conversations", FakeFault { FakeFault::Kind::late, 500ms });
    clock.advance(8s);
    ASSERT_TRUE(screen->state().isPolling());
    ASSERT_TRUE(clickChip(screen, QStringLiteral("E-mail")));
    const auto onlyEmails = [screen] {
        const JsonList& shown = screen->state().conversations();
        return !shown.isEmpty() && std::all_of(shown.cbegin(), shown.cend(), [](const QJsonObject& conversation) {
            return conversation.value(u"channel").toString() == u"email";
        });
    };
    // The first wait sees the filtered list arrive and the second sees the late poll end. Only the
    // check after both can show that the old answer was dropped.
    ASSERT_TRUE(waitUntil(onlyEmails));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isPolling(); }));
    EXPECT_TRUE(onlyEmails()) << "the late poll did not bring the other channels back";
}

// A reload the user asked for tells its failure even when a poll tick comes while it travels.
TEST_F(SocialInboxScreenTest, AFailedReloadShowsItsErrorThoughAPollTickCameMeanwhile)
{
    SocialInboxScreen* screen = open();
    const std::size_t listed = lists().size();
    // The failure takes two seconds to arrive, which leaves room for the poll tick to fall in
    // between.
    service().replace("GET", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500).after(2000ms));
    ASSERT_TRUE(click(screen, QStringLiteral("Atualizar")));
    // The reload has to be on its way before the clock moves, or the tick would come first and the
    // test would prove nothing.
    ASSERT_TRUE(waitUntil([&] { return lists().size() == listed + 1; }));
    clock.advance(8s);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().hasFailed(); })) << "the reload's failure is shown";
    settleLayouts();
    EXPECT_TRUE(screen->findChild<ErrorState*>() && screen->findChild<ErrorState*>()->isVisible());
}

// The same message is checked in its bubble and in the full view that a click opens, since both
// draw its HTML.
TEST_F(SocialInboxScreenTest, AnEmailShowsItsTextWithoutScriptsOrRemotePictures)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    const std::optional<QJsonObject> mail = messageOf(screen, QStringLiteral("sm2"));
    ASSERT_TRUE(mail);
    const MessageThreadModel& thread = screen->chat()->thread()->thread();
    QString shown;
    for (int row = 0; row < thread.rowCount(); ++row) {
        if (thread.index(row).data(MessageThreadModel::IdRole).toString() == u"sm2")
            shown = thread.index(row).data().toString();
    }
    // Finding a word of the mail shows that its text has arrived, so the missing script is not
    // just the result of an empty bubble.
    EXPECT_TRUE(shown.contains(u"parcelamento"));
    EXPECT_FALSE(shown.contains(u"alert"));
    EXPECT_EQ(screen->chat()->header()->statusButton()->toolTip(), u"Fechar conversa");
    ASSERT_TRUE(clickBubble(screen, QStringLiteral("sm2"), [](const MessageBubbleGeometry& at) { return at.text; }));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() != nullptr; }));
    auto* view = visibleDialog<AppDialog>();
    EXPECT_EQ(view->objectName(), u"socialEmailView");
    auto* preview = view->findChild<RichContentPreview*>();
    ASSERT_TRUE(preview);
    const QString text = preview->document()->toPlainText();
    EXPECT_TRUE(text.contains(u"parcelamento"));
    EXPECT_FALSE(text.contains(u"alert"));
    grabDialogToPng(view, QStringLiteral("social_inbox_email"));
    // Showing the mail may lead to calls under the service's own API path only, and nothing may be
    // handed to the browser.
    for (const RecordedRequest& request : service().requests())
        EXPECT_TRUE(request.path.startsWith(u"/v1/")) << request.path.toStdString();
    EXPECT_TRUE(desktop.opened.isEmpty());
    view->reject();

    // The attachment's address is asked when it is clicked, and handed to the browser.
    ASSERT_TRUE(clickBubble(
        screen, QStringLiteral("sm1"), [](const MessageBubbleGeometry& at) { return at.attachments.value(0); }));
    // value(0) gives an empty rectangle when the bubble has no attachment, so a missing one ends
    // in this wait failing and not in an access outside the list.
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("GET", "/v1/files/sf_social_1/download-url").empty(); }));
}

// An e-mail's bubble keeps its bold words, and bubbles widen with the window up to three fifths of it.
TEST_F(SocialInboxScreenTest, AnEmailBubbleKeepsItsBoldAndWidensWithTheWindow)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    MessageThreadView* view = screen->chat()->thread();
    const MessageThreadModel& thread = view->thread();
    // Stays at −1 when the message is not in the thread, which the assertion after the loop
    // catches before row is used.
    int row = -1;
    for (int at = 0; at < thread.rowCount(); ++at) {
        if (thread.index(at).data(MessageThreadModel::IdRole).toString() == u"sm2")
            row = at;
    }
    ASSERT_GE(row, 0);
    const QList<MarkupSpan>& spans = thread.contentAt(row).text;
    // The bold piece must be this word exactly, with no neighbouring text or space drawn into it.
    EXPECT_TRUE(std::any_of(spans.cbegin(), spans.cend(), [](const MarkupSpan& span) {
        return span.style == MarkupSpan::Style::bold && span.text == QString::fromUtf8("orçamento");
    }));
    // Three fifths of the window is 819 px at 1366 and 614 px at 1024. The bubble must stay within
    // that and still be wider than the delegate's fixed maximum, which therefore does not bind
    // this e-mail.
    for (const int width : { 1366, 1024 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 768);
        // rowWidth() follows the view, so the new size has to reach it before the bubble is
        // measured.
        settleLayouts();
        const int bubble = view->bubbles().geometryOf(thread.contentAt(row), view->bubbles().rowWidth()).bubble.width();
        EXPECT_GT(bubble, MessageBubbleDelegate::maxBubbleWidth) << "a short e-mail fits on one or two lines";
        EXPECT_LE(bubble, window().width() * 3 / 5);
    }
}

TEST_F(SocialInboxScreenTest, ARefusedSendIsRetriedOnceThoughTheRetryIsClickedTwice)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc5")));
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc5/messages");
    demoSwitch("refuse_sending", true);
    typeInEditor(screen, QStringLiteral("Oi, Ana"));
    // Ctrl+Enter sends from the editor, without the button.
    QTest::keyClick(screen->chat()->composer()->editor()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] {
        // A message on its way is shown under the temporary id temp_0 and keeps it while it is
        // refused. The id disappears only when the service has stored the message.
        const auto message = messageOf(screen, QStringLiteral("temp_0"));
        return message && message->value(u"delivery_status").toString() == u"failed";
    }));
    EXPECT_EQ(service().requestsTo("POST", path).size(), 1U);
    EXPECT_EQ(service().requestsTo("POST", path).front().json().toObject().value(u"body").toString(), u"Oi, Ana");
    EXPECT_TRUE(waitUntil([this] {
        return notices().join(u'|').contains(u"Não foi possível enviar: O número da clínica está desconectado");
    }));
    EXPECT_EQ(RichTextEditor::plainTextFromController(*screen->chat()->composer()->editor()->controller()).trimmed(),
        QString())
        << "the text left with the message";
    EXPECT_EQ(screen->state().conversations().front().value(u"id").toString(), u"sc5")
        << "the conversation moved to the top";

    // The service accepts messages again before the retry, so the second POST can succeed.
    demoSwitch("refuse_sending", false);
    const auto retry = [](const MessageBubbleGeometry& at) { return at.footerAction; };
    ASSERT_TRUE(clickBubble(screen, QStringLiteral("temp_0"), retry));
    // Nothing waits for an answer between the two clicks, and the bubble must still be there for
    // the second. That click may not lead to another POST.
    ASSERT_TRUE(clickBubble(screen, QStringLiteral("temp_0"), retry));
    ASSERT_TRUE(waitUntil([&] { return !messageOf(screen, QStringLiteral("temp_0")); }));
    EXPECT_EQ(service().requestsTo("POST", path).size(), 2U) << "one refused send and one retry";
    EXPECT_EQ(screen->state().messages().back().value(u"body").toString(), u"Oi, Ana");

    // The poll's thread answer holds the sent message: it stays once, where it was.
    clock.advance(8s);
    ASSERT_TRUE(waitUntil([&] { return !screen->state().isSending(); }));
    settleLayouts();
    int copies = 0;
    // Counted by its text, because the message's id changed when the service stored it.
    for (const QJsonObject& message : screen->state().messages())
        copies += message.value(u"body").toString() == u"Oi, Ana" ? 1 : 0;
    EXPECT_EQ(copies, 1);
}

// While a message is on its way the send button turns its icon into a spinner and the bubble's mark is one too;
// both go back once the service has it.
TEST_F(SocialInboxScreenTest, AMessageOnItsWayShowsSpinnersOnTheButtonAndTheBubble)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc5")));
    // Three seconds on the way leave time to look at the button and the bubble while the message
    // is still being sent.
    service().injectFault("POST", "/v1/atendimento/conversations/sc5/messages",
        FakeFault { FakeFault::Kind::late, std::chrono::milliseconds(3000) });
    typeInEditor(screen, QStringLiteral("Confirmado"));
    QPushButton* send = screen->chat()->composer()->sendButton();
    // The same icon object is read before, during and after the send, so it has to switch its
    // state in place.
    auto* busy = send->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->isBusy());
    QTest::mouseClick(send, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().isSending(); }));
    EXPECT_TRUE(busy->isBusy());
    EXPECT_FALSE(send->isEnabled());
    // Reads the mark from the thread's model, which is what the bubble is painted from, and gives
    // nothing while the message has no row.
    const auto markOf = [screen](const QString& id) -> std::optional<MessageDeliveryMark> {
        const MessageThreadModel& thread = screen->chat()->thread()->thread();
        for (int row = 0; row < thread.rowCount(); ++row) {
            if (thread.index(row).data(MessageThreadModel::IdRole).toString() == id)
                return thread.contentAt(row).delivery;
        }
        return std::nullopt;
    };
    // The bubble may get its row a little after the state says it is sending, so the mark is
    // waited for before it is read.
    ASSERT_TRUE(waitUntil([&] { return markOf(QStringLiteral("temp_0")).has_value(); }));
    EXPECT_TRUE(markOf(QStringLiteral("temp_0"))->busy);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isSending(); }));
    EXPECT_FALSE(busy->isBusy());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_FALSE(messageOf(screen, QStringLiteral("temp_0")));
}

// The service stored the message and its answer was lost: the bubble waits for its confirmation with the
// unconfirmed notice, not as refused, and its retry is the same send, stored once.
TEST_F(SocialInboxScreenTest, AMessageRetriedAfterALostAnswerIsStoredOnce)
{
    // The service keeps each message and loses the answer. The shared counter tells how many
    // messages were stored, which can be fewer than the requests received: the test ends with two
    // POSTs and one stored message.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/atendimento/conversations/{id}/messages"), [](const RecordedRequest& request, int count) {
            return QJsonObject { { "message",
                QJsonObject { { "id", QStringLiteral("kept-%1").arg(count) }, { "direction", "out" },
                    { "body", request.json().toObject().value(u"body") }, { "sent_at", "2026-12-16T14:29:00Z" } } } };
        });
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc5")));
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc5/messages");
    typeInEditor(screen, QStringLiteral("Oi, Ana"));
    QTest::keyClick(screen->chat()->composer()->editor()->textEdit(), Qt::Key_Return, Qt::ControlModifier);
    // A refusal would read "failed" here. "unconfirmed" says that the outcome is not known, and
    // the two get different notices.
    ASSERT_TRUE(waitUntil([&] {
        const auto message = messageOf(screen, QStringLiteral("temp_0"));
        return message && message->value(u"delivery_status").toString() == u"unconfirmed";
    }));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().join(u'|').contains(u"Não foi possível enviar")) << "a lost answer is no refusal";

    ASSERT_TRUE(
        clickBubble(screen, QStringLiteral("temp_0"), [](const MessageBubbleGeometry& at) { return at.footerAction; }));
    ASSERT_TRUE(waitUntil([&] { return !messageOf(screen, QStringLiteral("temp_0")); }));
    EXPECT_EQ(*stored, 1);
    // The retry must carry the key of the first try, since that is how the service can tell it has
    // the message already.
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", path));
    ASSERT_EQ(keys.size(), 2);
    // Two missing keys would also be equal, so the first must not be empty.
    EXPECT_FALSE(keys.at(0).isEmpty());
    EXPECT_EQ(keys.at(0), keys.at(1));
}

// Moves between three conversations with one composer. What was picked and typed for sc1 must stay
// out of sight in sc2, stay out of what is sent there, and be back on return.
TEST_F(SocialInboxScreenTest, AnAttachmentAndADraftStayWithTheirConversation)
{
    SocialInboxScreen* screen = open();
    QTemporaryDir folder;
    ASSERT_TRUE(pickNewFile(folder, QStringLiteral("Exame.PDF"), 1500));

    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    // One pointer serves the whole test: the composer stays and only its contents change with the
    // conversation.
    SocialComposer* composer = screen->chat()->composer();
    EXPECT_TRUE(composer->attachButton()->isVisible());
    EXPECT_TRUE(composer->signatureBox()->isVisible());
    QTest::mouseClick(composer->attachButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().pending().size() == 1; }));
    const auto uploads = service().requestsTo("POST", "/v1/files/upload");
    ASSERT_EQ(uploads.size(), 1U);
    // The extension is in capitals, so the type in the upload shows that it is recognised in
    // either case.
    EXPECT_TRUE(uploads.front().body.contains("application/pdf"));
    ASSERT_TRUE(waitUntil([composer] { return composer->pendingChips()->isVisible(); }));
    typeInEditor(screen, QStringLiteral("rascunho da Maria"));

    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    settleLayouts();
    EXPECT_FALSE(composer->pendingChips()->isVisible()) << "Maria's file does not show in João's e-mail";
    EXPECT_TRUE(RichTextEditor::plainTextFromController(*composer->editor()->controller()).trimmed().isEmpty());
    // A real send from the second conversation while the first still has a file and a draft
    // waiting.
    typeInEditor(screen, QStringLiteral("Segue a segunda via."));
    QTest::mouseClick(composer->sendButton(), Qt::LeftButton);
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc2/messages");
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 1; }));
    const QJsonObject sent = service().requestsTo("POST", path).front().json().toObject();
    // The key itself has to be missing, not present with an empty list.
    EXPECT_FALSE(sent.contains(u"attachment_ids")) << "nothing picked for this conversation goes with it";
    EXPECT_EQ(sent.value(u"include_signature"), QJsonValue(true));
    EXPECT_TRUE(sent.value(u"body_html").toString().contains(u"Segue a segunda via."));

    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    settleLayouts();
    // Sending in the other conversation must not have used up or cleared what waits here.
    EXPECT_EQ(screen->state().pending().size(), 1);
    EXPECT_EQ(
        RichTextEditor::plainTextFromController(*composer->editor()->controller()).trimmed(), u"rascunho da Maria");

    // A phone conversation registers a message given by hand: no file, no signature.
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc3")));
    settleLayouts();
    EXPECT_FALSE(composer->attachButton()->isVisible());
    EXPECT_FALSE(composer->signatureBox()->isVisible());
    EXPECT_EQ(composer->editor()->options().placeholder, u"Registrar mensagem enviada (manual)");
}

// The poll reads the open thread again; a queued file's chip stays, and with it the keyboard on its remove
// button.
TEST_F(SocialInboxScreenTest, AQueuedFilesChipKeepsTheKeyboardThroughThePoll)
{
    SocialInboxScreen* screen = open();
    QTemporaryDir folder;
    ASSERT_TRUE(pickNewFile(folder, QStringLiteral("Raio-X.png"), 800));
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    SocialComposer* composer = screen->chat()->composer();
    QTest::mouseClick(composer->attachButton(), Qt::LeftButton);
    // The file counts as queued only when its upload has ended too, so the chip no longer changes
    // because of the upload.
    ASSERT_TRUE(
        waitUntil([screen] { return screen->state().pending().size() == 1 && !screen->state().isUploading(); }));
    // Finds the remove button as it is at this moment, by its tooltip, and passes over hidden
    // ones.
    const auto removeButton = [composer]() -> AppIconButton* {
        for (auto* candidate : composer->pendingChips()->findChildren<AppIconButton*>())
            if (candidate->toolTip() == u"Remover anexo" && candidate->isVisible())
                return candidate;
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return removeButton() != nullptr; }));
    // A QPointer turns null if the button is deleted. Should the poll build the chip anew, the
    // checks below see null and not a dangling pointer.
    const QPointer<AppIconButton> remove = removeButton();
    remove->setFocus(Qt::TabFocusReason);
    // Asks the window for its focus widget and not the button for hasFocus(), so the result does
    // not depend on the window being active.
    ASSERT_EQ(window().focusWidget(), remove.data());

    const QString thread = QStringLiteral("/v1/atendimento/conversations/sc1/messages");
    const std::size_t reads = service().requestsTo("GET", thread).size();
    clock.advance(8s);
    // The thread must have been read once more and the poll finished, so its answer has already
    // been applied when the button is compared.
    ASSERT_TRUE(waitUntil(
        [&] { return service().requestsTo("GET", thread).size() == reads + 1 && !screen->state().isPolling(); }));
    settleLayouts();
    // It has to be the same object, not just another button with the same tooltip, or a keyboard
    // user would lose their place.
    EXPECT_EQ(removeButton(), remove.data());
    EXPECT_EQ(window().focusWidget(), remove.data());

    ASSERT_FALSE(remove.isNull());
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().pending().isEmpty(); }));
    EXPECT_FALSE(composer->pendingChips()->isVisible());
}

// A member with a photo is shown by it in the assignment menu once it arrives; initials stand in meanwhile.
TEST_F(SocialInboxScreenTest, TheAssignmentMenuShowsTheMembersPhotos)
{
    // One plain colour all over, so a single pixel tells whether the photo or the initials are
    // drawn.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    // The picture comes from the test service's own origin, so the test needs no outside network.
    service().on("GET", "/fotos/rui.png", FakeAnswer::text(png, 200, "image/png"));
    const QString photo = service().origin().toString() + QStringLiteral("/fotos/rui.png");
    service().replace("GET", "/v1/access/members",
        FakeAnswer::json(QJsonObject { { "members",
            QJsonArray { QJsonObject { { "id", 7 }, { "name", "Rui Prado" }, { "avatar_url", photo } } } } }));
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    SocialChatHeader* header = screen->chat()->header();
    // The menu lists the members known when it opens, so they have to be loaded before the click.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().members().isEmpty(); }));
    QTest::mouseClick(header->assignButton(), Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    QAction* rui = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == u"Rui Prado")
            rui = action;
    }
    ASSERT_TRUE(rui);
    // The menu is already open when the photo arrives, so its entry has to change in place. The
    // pixel is the middle of a 20 px icon.
    EXPECT_TRUE(waitUntil([&] { return rui->icon().pixmap(20, 20).toImage().pixelColor(10, 10) == QColor(Qt::red); }))
        << "the photo replaces the initials";
    menu->close();
}

// Each change is waited for before the next, because what a menu entry or button does depends on
// the conversation as it now stands.
TEST_F(SocialInboxScreenTest, TheHeaderAssignsTagsAndClosesTheConversation)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    SocialChatHeader* header = screen->chat()->header();
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc2");

    ASSERT_TRUE(chooseMenuEntry(header->assignButton(), QStringLiteral("Atribuir a mim")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 1; }));
    // The whole body is compared, so the request may carry the assignee and nothing else.
    EXPECT_EQ(service().requestsTo("PUT", path).back().json().toObject(), (QJsonObject { { "assigned_to", 1 } }));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected()->value(u"assignee").isObject(); }));
    // Taking the assignee away is marked with a crossed-out person.
    QTest::mouseClick(header->assignButton(), Qt::LeftButton);
    QMenu* assignMenu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (assignMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    const QList<QAction*> entries = assignMenu->actions();
    const auto unassign = std::find_if(entries.cbegin(), entries.cend(),
        [](const QAction* action) { return action->text() == QString::fromUtf8("Remover atribuição"); });
    ASSERT_NE(unassign, entries.cend());
    EXPECT_EQ((*unassign)->property("iconName").toString(), u"person_off");
    // Closed before the next step, because chooseMenuEntry() gets the button and opens the menu
    // itself.
    assignMenu->close();
    ASSERT_TRUE(chooseMenuEntry(header->assignButton(), QStringLiteral("Remover atribuição")));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 2; }));
    // The assignee is taken away by sending an explicit null. A body without the key would not say
    // that anything should change.
    EXPECT_EQ(service().requestsTo("PUT", path).back().json().toObject(),
        (QJsonObject { { "assigned_to", QJsonValue::Null } }));

    // The same menu puts tags on and takes them off. "Reclamação" is on this conversation, so
    // choosing it sends a DELETE, while "Novo paciente" is not and sends a POST.
    ASSERT_TRUE(chooseMenuEntry(header->tagButton(), QStringLiteral("Reclamação")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", path + "/tags/tg_social_2").empty(); }));
    ASSERT_TRUE(chooseMenuEntry(header->tagButton(), QStringLiteral("Novo paciente")));
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("POST", path + "/tags").empty(); }));
    EXPECT_EQ(
        service().requestsTo("POST", path + "/tags").front().json().toObject().value(u"tag_definition_id").toString(),
        u"tg_social_3");
    // The state must show the new tag alone before it is chosen again, or the next choice would
    // start from the old tags.
    ASSERT_TRUE(waitUntil([screen] {
        const JsonList tags = readList(*screen->state().selected(), u"tags");
        return tags.size() == 1 && tags.front().value(u"id").toString() == u"tg_social_3";
    }));
    // Chosen again before its answer: the second choice would read the old tags and attach it twice.
    service().injectFault("DELETE", path + "/tags/tg_social_3", { FakeFault::Kind::late, 3000ms });
    ASSERT_TRUE(chooseMenuEntry(header->tagButton(), QStringLiteral("Novo paciente")));
    QTest::mouseClick(header->tagButton(), Qt::LeftButton);
    QMenu* tagMenu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (tagMenu = qobject_cast<QMenu*>(QApplication::activePopupWidget())); }));
    // Only the tag whose change is on its way is locked. The other entries stay usable.
    for (QAction* action : tagMenu->actions())
        EXPECT_EQ(action->isEnabled(), action->text() != u"Novo paciente") << action->text().toStdString();
    tagMenu->close();
    // A disabled entry cannot be chosen by hand, so the state is asked directly: it has to ignore
    // the second change by itself, whatever the menu shows.
    screen->state().toggleTag(QJsonObject { { "id", "tg_social_3" } });
    ASSERT_TRUE(waitUntil([screen] { return readList(*screen->state().selected(), u"tags").isEmpty(); }));
    EXPECT_EQ(service().requestsTo("DELETE", path + "/tags/tg_social_3").size(), 1u);
    EXPECT_EQ(service().requestsTo("POST", path + "/tags").size(), 1u) << "not attached again";

    QTest::mouseClick(header->statusButton(), Qt::LeftButton);
    // The third PUT on this path, after the two assignments above.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("PUT", path).size() == 3; }));
    EXPECT_EQ(service().requestsTo("PUT", path).back().json().toObject(), (QJsonObject { { "status", "closed" } }));
    ASSERT_TRUE(waitUntil([header] { return header->statusButton()->toolTip() == u"Reabrir conversa"; }));

    // From here on the service refuses changes to this conversation, so reopening it must fail.
    service().replace("PUT", path, FakeAnswer::json(QJsonObject { { "message", "Conversa bloqueada." } }, 422));
    QTest::mouseClick(header->statusButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao alterar status: "); }));
    EXPECT_EQ(header->statusButton()->toolTip(), u"Reabrir conversa") << "the conversation stays as it was";
    grabToPng(&window(), QStringLiteral("social_inbox_light"));
}

// A tag put on whose answer was lost may be on: the conversation is read again and its chips show it, so the
// next press takes it off rather than putting it on twice.
TEST_F(SocialInboxScreenTest, ATagWhoseAnswerWasLostShowsTheConversationReadAgain)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc2");
    const auto tagIds = [screen] {
        QStringList ids;
        for (const QJsonObject& tag : readList(*screen->state().selected(), u"tags"))
            ids.append(tag.value(u"id").toString());
        return ids;
    };
    // The tag must be off at the start, or finding it later would prove nothing.
    ASSERT_FALSE(tagIds().contains(u"tg_social_3"));
    // The service does the work and the connection drops before its answer, so the tag is on while
    // the client cannot know it.
    service().injectFault("POST", path + "/tags", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(chooseMenuEntry(screen->chat()->header()->tagButton(), QStringLiteral("Novo paciente")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return tagIds().contains(u"tg_social_3"); })) << "the tag the service put on shows";
    // The tag shows because the conversation was read again, not because the write was repeated.
    EXPECT_EQ(service().requestsTo("POST", path + "/tags").size(), 1u);
}

// The second click of a double click came before the first one's answer: it read the old status and sent the
// same change again, or with a quick answer between the clicks opened the conversation it had just closed.
TEST_F(SocialInboxScreenTest, ADoubleClickOnTheStatusButtonChangesTheStatusOnce)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    AppIconButton* status = screen->chat()->header()->statusButton();
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc2");
    const std::size_t listed = lists().size();
    QTest::mouseClick(status, Qt::LeftButton);
    // Checked right after the click with no wait in between, since the lock has to be there before
    // a second click can come.
    EXPECT_FALSE(status->isEnabled()) << "locked while the change is on its way";
    QTest::mouseClick(status, Qt::LeftButton);
    // Every change the service took reads the list again.
    ASSERT_TRUE(waitUntil([&] {
        // The wait follows the number of changes the service took and does not assume one. If two
        // had gone out, both would be finished before the count below is checked.
        const std::size_t changes = service().requestsTo("PUT", path).size();
        return changes > 0 && lists().size() >= listed + changes && !screen->state().list().isLoading()
            && status->isEnabled();
    }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("PUT", path).size(), 1U);
    // The conversation is closed, so it was not opened again by the second click.
    EXPECT_EQ(status->toolTip(), u"Reabrir conversa");
}

// A header change pressed again after its answer was lost goes under the key it first had, so the service does
// it once; the press after a definite answer is a new change. The lost answer is said as unknown and the
// conversations are read again.
TEST_F(SocialInboxScreenTest, AHeaderChangeWhoseAnswerWasLostGoesAgainUnderItsKey)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    SocialChatHeader* header = screen->chat()->header();
    const QString path = QStringLiteral("/v1/atendimento/conversations/sc2");
    // Each entry says which request to watch and how to press its control, so the same three
    // presses can be tried on the status and on a tag.
    const QList<PressedWrite> cases {
        { "status", "PUT", path,
            [header] {
                QTest::mouseClick(header->statusButton(), Qt::LeftButton);
                return true;
            } },
        { "tag", "POST", path + QStringLiteral("/tags"),
            [header] { return chooseMenuEntry(header->tagButton(), QStringLiteral("Novo paciente")); } },
    };
    for (const PressedWrite& write : cases) {
        SCOPED_TRACE(write.name);
        const QJsonObject kept = *screen->state().selected();
        // Answered, the conversation stays as it was, so each press sends the same change.
        auto calls = std::make_shared<int>(0);
        // The first call is dropped and the later ones are answered with the unchanged
        // conversation. That answer holds both a conversation and a tag list, so it fits the
        // status change as well as the tag.
        service().replace(write.method, write.path, [calls, kept](const RecordedRequest&) {
            return ++*calls == 1
                ? FakeAnswer::dropped()
                : FakeAnswer::json(QJsonObject { { "conversation", kept }, { "tags", QJsonArray {} } });
        });
        const int shown = newestNotice();
        // The first press loses its answer, the second repeats the change under the same key and
        // is answered, and the third is a new change with a new key.
        for (int press = 1; press <= 3; ++press) {
            const std::size_t listed = lists().size();
            // The status button is locked while a change travels, so a press before it is enabled
            // would be lost and the number of calls would not match.
            ASSERT_TRUE(waitUntil([header] { return header->statusButton()->isEnabled(); }));
            ASSERT_TRUE(write.press());
            // Every press has to be followed by a new read of the list, including the first, whose
            // result is unknown.
            ASSERT_TRUE(waitUntil([&] { return *calls == press && lists().size() > listed; }));
            ASSERT_TRUE(waitUntil([screen] { return !screen->state().list().isLoading(); }));
        }
        // Only notices newer than the ones before this round count, so the second case cannot pass
        // on the message of the first.
        EXPECT_EQ(noticesSince(shown).value(0), ErrorTexts::unconfirmedSave);
        EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo(write.method, write.path))));
    }
}

// A poll's thread read asked before a change from the header carries the conversation as it was then: its late
// answer keeps the messages but not that older state.
TEST_F(SocialInboxScreenTest, APollsLateThreadAnswerDoesNotUndoAHeaderChange)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    SocialChatHeader* header = screen->chat()->header();
    ASSERT_EQ(header->statusButton()->toolTip(), u"Fechar conversa");
    const QString thread = QStringLiteral("/v1/atendimento/conversations/sc2/messages");
    // A copy of the thread with the conversation still open, which the delayed poll will bring
    // back after the status has changed.
    const QJsonObject before { { "conversation", *screen->state().selected() },
        { "messages", toJsonArray(screen->state().messages()) } };
    // 600 ms is long enough for the status change to be answered while the poll is still
    // travelling.
    service().replace("GET", thread, FakeAnswer::json(before).after(std::chrono::milliseconds(600)));
    const std::size_t reads = service().requestsTo("GET", thread).size();
    clock.advance(8s);
    // The poll's request has to leave before the button is clicked, as the test is about a read
    // older than the change.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", thread).size() == reads + 1; }));

    QTest::mouseClick(header->statusButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([header] { return header->statusButton()->toolTip() == u"Reabrir conversa"; }));
    // If the poll had already ended, the older state would have arrived before the change and the
    // test would show nothing.
    ASSERT_TRUE(screen->state().isPolling()) << "the poll's read is still on its way";
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isPolling(); }));
    settleLayouts();
    EXPECT_EQ(readText(*screen->state().selected(), u"status"), u"closed");
    EXPECT_EQ(header->statusButton()->toolTip(), u"Reabrir conversa");
    // Only the older conversation is thrown away: the messages from the same answer still count.
    EXPECT_FALSE(screen->state().messages().isEmpty());
}

TEST_F(SocialInboxScreenTest, TheTagManagerCreatesAndDeletesAndTheChipsFollowWhenItCloses)
{
    SocialInboxScreen* screen = open();
    QTest::mouseClick(screen->tagsButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<SocialTagManagerDialog>() != nullptr; }));
    auto* dialog = visibleDialog<SocialTagManagerDialog>();
    const std::size_t tagsBefore = dialog->tags().size();
    settleLayouts();
    // Each colour button must have its full size and no part cut off by the dialog. A visible
    // region smaller than its rectangle would mean that it is clipped.
    for (const QPushButton* swatch : dialog->findChildren<QPushButton*>()) {
        if (swatch->objectName().startsWith(u"swatch_")) {
            EXPECT_EQ(swatch->size(), QSize(32, 32)) << swatch->objectName().toStdString();
            EXPECT_EQ(swatch->visibleRegion().boundingRect(), swatch->rect()) << swatch->objectName().toStdString();
        }
    }

    // A name made of spaces counts as empty, so no request may leave.
    dialog->nameField()->setText(QStringLiteral("   "));
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/atendimento/conversation-tags").empty());

    dialog->nameField()->setText(QStringLiteral("VIP"));
    // Here the tag is added with Return in the name field, while the blank name was tried with the
    // button.
    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("swatch_danger")), Qt::LeftButton);
    QTest::keyClick(dialog->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([dialog, tagsBefore] { return std::size_t(dialog->tags().size()) == tagsBefore + 1; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversation-tags").front().json().toObject(),
        (QJsonObject { { "name", "VIP" }, { "color", "danger" } }));
    // The new tag is added at the end of the list.
    EXPECT_EQ(dialog->tags().back().value(u"name").toString(), u"VIP");
    EXPECT_TRUE(dialog->nameField()->text().isEmpty());
    EXPECT_EQ(dialog->color(), u"danger") << "the colour stays chosen";
    grabDialogToPng(dialog, QStringLiteral("social_inbox_tags"));

    // The chips are laid out again after the addition and show a turn later.
    QWidget* reclamacao = nullptr;
    // The search is repeated until the chip is there, and the pointer is taken from the try that
    // found it, not from a layout that has since been replaced.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget* chip : dialog->findChildren<QWidget*>(QStringLiteral("socialTagChip"))) {
            if (shows(chip, QStringLiteral("Reclamação")))
                reclamacao = chip;
        }
        return reclamacao != nullptr;
    }));
    QTest::mouseClick(reclamacao->findChild<AppIconButton*>(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("DELETE", "/v1/atendimento/conversation-tags/tg_social_2").empty(); }));
    ASSERT_TRUE(waitUntil([dialog] { return !shows(dialog, QStringLiteral("Reclamação")); }));

    dialog->reject();
    // The new tag's chip is the sign that the inbox has taken over the changed tags, so the
    // deleted one can then be checked without a wait.
    ASSERT_TRUE(waitUntil([screen] { return screen->chip(QStringLiteral("VIP")) != nullptr; }));
    EXPECT_FALSE(screen->chip(QStringLiteral("Reclamação")));
}

// The name field stays open while a tag is created: what is typed meanwhile is the next tag, not cleared by the
// answer.
TEST_F(SocialInboxScreenTest, WhatIsTypedWhileATagIsCreatedStaysInTheField)
{
    SocialTagManagerDialog* dialog = openTagManager(open());
    ASSERT_TRUE(dialog);
    // The creation takes 3.5 seconds, which leaves time to type the next name before the answer.
    service().injectFault("POST", "/v1/atendimento/conversation-tags", { FakeFault::Kind::late, 3500ms });
    dialog->nameField()->setText(QStringLiteral("VIP"));
    QTest::mouseClick(dialog->addButton(), Qt::LeftButton);
    // The request must have left with "VIP" before the field is changed, otherwise the new text
    // could be what is sent.
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("POST", "/v1/atendimento/conversation-tags").empty(); }));
    EXPECT_FALSE(dialog->addButton()->isEnabled());
    dialog->nameField()->setText(QStringLiteral("Retorno"));
    // The add button is locked while the tag is being created, so its return marks the moment the
    // answer has been handled.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->addButton()->isEnabled(); }));
    EXPECT_EQ(dialog->tags().back().value(u"name").toString(), u"VIP");
    // The field is cleared after a creation only when it still holds the name that was sent.
    EXPECT_EQ(dialog->nameField()->text(), u"Retorno");
}

TEST_F(SocialInboxScreenTest, ATagIsDeletedOnceThoughRemoverIsClickedTwiceAndARefusalCanBeTriedAgain)
{
    SocialTagManagerDialog* dialog = openTagManager(open());
    ASSERT_TRUE(dialog);
    const auto removeOf = [dialog](const QString& name) { return tagRemover(dialog, name); };
    ASSERT_TRUE(waitUntil([&] { return removeOf(QStringLiteral("Reclamação")) != nullptr; }));

    const QString refused = QStringLiteral("/v1/atendimento/conversation-tags/tg_social_3");
    // Only this tag's deletion is refused. The one tried further down is answered as usual.
    service().replace("DELETE", refused, FakeAnswer::json(QJsonObject { { "message", "Tag em uso." } }, 422));
    AppIconButton* keep = removeOf(QStringLiteral("Novo paciente"));
    QTest::mouseClick(keep, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().join(u'|').contains(u"Erro ao excluir tag: "); }));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Novo paciente")));
    // The same button is still there and works again, so a refusal neither removes the chip nor
    // leaves it locked.
    EXPECT_TRUE(keep->isEnabled()) << "a refused deletion can be tried again";

    const QString path = QStringLiteral("/v1/atendimento/conversation-tags/tg_social_2");
    AppIconButton* remove = removeOf(QStringLiteral("Reclamação"));
    QTest::mouseClick(remove, Qt::LeftButton);
    // Follows the first click at once, before its answer can have removed the chip.
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog] { return !shows(dialog, QStringLiteral("Reclamação")); }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("DELETE", path).size(), 1U);
    // A second DELETE for a tag already gone could have brought another error, so the notice of
    // the refusal must be the only one.
    EXPECT_EQ(notices().join(u'|').count(u"Erro ao excluir tag: "), 1) << "only the refusal above was told";
}

// A tag deleted whose answer was lost may be gone: the chips follow the clinic's tags read again, so its
// remover is not offered for a tag the service no longer has.
TEST_F(SocialInboxScreenTest, ATagDeletionWhoseAnswerWasLostShowsTheTagsReadAgain)
{
    SocialTagManagerDialog* dialog = openTagManager(open());
    ASSERT_TRUE(dialog);
    const auto removeOf = [dialog](const QString& name) { return tagRemover(dialog, name); };
    ASSERT_TRUE(waitUntil([&] { return removeOf(QStringLiteral("Reclamação")) != nullptr; }));
    const std::size_t reads = service().requestsTo("GET", "/v1/atendimento/conversation-tags").size();
    // The tag is deleted in the service, but the dialog gets no answer saying so.
    service().injectFault(
        "DELETE", "/v1/atendimento/conversation-tags/tg_social_2", { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(removeOf(QStringLiteral("Reclamação")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    // Both have to hold: the tags were read again and the chip is gone. A chip removed without a
    // new read would be a guess about the service.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/atendimento/conversation-tags").size() > reads
            && !shows(dialog, QStringLiteral("Reclamação"));
    })) << "the tag the service deleted is no longer offered";
    // Another tag is still shown, so the chip did not vanish because the whole list did.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Novo paciente")));
}

TEST_F(SocialInboxScreenTest, TheInboundAddressOrWhyThereIsNone)
{
    SocialInboxScreen* screen = open();
    EXPECT_EQ(screen->inboundButton()->icon().name(), "alternate_email") << "an address, not a letter";
    for (const bool configured : { true, false }) {
        // Changed before the dialog opens, so that each round shows the state the setting has just
        // been given.
        devService().store().update(
            QStringLiteral("social_inbox_settings"), QStringLiteral("1"), { { "configured", configured } });
        QTest::mouseClick(screen->inboundButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([] { return visibleDialog<SocialInboundEmailDialog>() != nullptr; }));
        auto* dialog = visibleDialog<SocialInboundEmailDialog>();
        // This sentence is shown whether or not there is an address, so it marks the dialog as
        // loaded in both rounds.
        ASSERT_TRUE(waitUntil([dialog] {
            return shows(dialog,
                QStringLiteral("E-mails enviados para o endereço abaixo viram conversas nesta caixa de entrada."));
        }));
        settleLayouts();
        EXPECT_EQ(cutTextsUnder(dialog).join(u'\n').toStdString(), "") << "the wrapped lines have their height";
        // The address and the explanation exclude each other: exactly one of them is shown,
        // depending on the setting.
        EXPECT_EQ(shows(dialog, QStringLiteral("atendimento@entrada.clinica-demo.dev")), configured);
        EXPECT_EQ(shows(dialog,
                      QStringLiteral("O domínio de recebimento ainda não foi configurado. Fale com o suporte "
                                     "para ativar o canal de e-mail.")),
            !configured);
        for (const QLabel* line : dialog->findChildren<QLabel*>()) {
            SCOPED_TRACE(line->text().toStdString());
            EXPECT_TRUE(waitUntil([line] { return line->height() >= line->heightForWidth(line->width()); }))
                << "every line it wraps to is shown";
        }
        dialog->reject();
        // The dialog has to be gone before the next round, or the search there could find this
        // one.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<SocialInboundEmailDialog>() == nullptr; }));
    }
}

TEST_F(SocialInboxScreenTest, NarrowWindowsShowTheListOrTheConversation)
{
    SocialInboxScreen* screen = open();
    settleLayouts();
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_TRUE(screen->chat()->isVisible());
    // At 1366 px both panes are shown, so the back button has no use and stays hidden.
    EXPECT_GE(screen->list()->width(), 280);
    EXPECT_LE(screen->list()->width(), 360);
    EXPECT_FALSE(screen->chat()->header()->backButton()->isVisible());

    // 800 px leaves room for one pane. With nothing selected that is the list, and a selection
    // swaps it for the conversation.
    resizeWindow(800, 700);
    settleLayouts();
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_FALSE(screen->chat()->isVisible());
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc4")));
    settleLayouts();
    EXPECT_FALSE(screen->list()->isVisible());
    EXPECT_TRUE(screen->chat()->header()->backButton()->isVisible());
    grabToPng(&window(), QStringLiteral("social_inbox_narrow"));
    QTest::mouseClick(screen->chat()->header()->backButton(), Qt::LeftButton);
    settleLayouts();
    EXPECT_TRUE(screen->list()->isVisible());
    // Going back also drops the selection, which is what brings the list into view again.
    EXPECT_FALSE(screen->state().selected());
}

// The room the window's top bar and side menu leave the page at 1366×768 (menu open) and 1024×700 (menu
// folded): the list keeps several whole conversations in sight beside the open one, and the header its actions.
TEST_F(SocialInboxScreenTest, TheListShowsSeveralWholeRowsInThePagesRoom)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    struct Room
    {
        QSize size;
        int wholeRows;
    };
    // The numbers are lower limits: at least four whole rows in the larger room and three in the
    // smaller.
    for (const Room room : { Room { QSize(1142, 704), 4 }, Room { QSize(964, 636), 3 } }) {
        resizeWindow(room.size.width(), room.size.height());
        settleLayouts();
        SCOPED_TRACE(room.size.width());
        ConversationListView* list = screen->list();
        ASSERT_TRUE(list->isVisible());
        // Selecting a conversation may have scrolled the list, so the count starts from the top.
        list->scrollToTop();
        int whole = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            // A row cut off at the edge does not count: its whole rectangle must lie within the
            // viewport.
            if (list->viewport()->rect().contains(list->visualRect(list->model()->index(row, 0))))
                ++whole;
        }
        EXPECT_GE(whole, room.wholeRows);
        for (QPushButton* action : screen->findChildren<QPushButton*>()) {
            if (action->isVisible() && action->parentWidget()->objectName() == QStringLiteral("pageHeaderActions")) {
                // A header button whose visible region is smaller than its rectangle is partly
                // covered or pushed out of the page.
                EXPECT_EQ(action->visibleRegion().boundingRect(), action->rect()) << action->text().toStdString();
            }
        }
        grabToPng(&window(), QStringLiteral("social_inbox_room_%1").arg(room.size.width()));
    }
}

// The conversation side is made at the first selection, after the rest of the page: its controls still come
// right after the list when tabbing.
TEST_F(SocialInboxScreenTest, TheConversationsControlsFollowTheListInTheFocusOrder)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    QWidget* next = screen->list()->nextInFocusChain();
    // Passes over widgets that cannot take the focus. The focus chain is a ring, so coming back to
    // the list ends the loop when nothing else can.
    while (next != screen->list() && next->focusPolicy() == Qt::NoFocus)
        next = next->nextInFocusChain();
    EXPECT_TRUE(screen->chat()->isAncestorOf(next)) << next->metaObject()->className();
}

TEST_F(SocialInboxScreenTest, ASmallDarkWindowKeepsBothPanesAndEveryAction)
{
    // Size and theme are set before the screen is made, so it is built small and dark from the
    // start.
    resizeWindow(1024, 700);
    readProvider(themeModeProvider).set(ThemeMode::dark);
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    settleLayouts();
    EXPECT_TRUE(screen->list()->isVisible());
    EXPECT_TRUE(screen->chat()->isVisible());
    // The button sits deeper in the page, so its rectangle is moved into the screen's coordinates
    // before the two are compared.
    const QRect refresh(screen->refreshButton()->mapTo(screen, QPoint(0, 0)), screen->refreshButton()->size());
    EXPECT_TRUE(screen->rect().contains(refresh)) << "every header action fits a 1024 px window";
    EXPECT_TRUE(waitUntil([screen] {
        const ConversationFilterChip* chip = screen->chip(QStringLiteral("Orçamento enviado"));
        return chip && chip->isVisible() && chip->width() > 0;
    }));
    auto* reply = screen->findChild<RichTextEditor*>(QStringLiteral("socialEditor"));
    ASSERT_TRUE(reply);
    // The viewport is the area that really shows text, without the editor's frame.
    const QWidget* typing = reply->textEdit()->viewport();
    EXPECT_GE(typing->height(), 3 * reply->textEdit()->fontMetrics().lineSpacing()) << "three lines of the reply";
    const QWidget* thread = screen->chat()->thread();
    EXPECT_GE(thread->height(), 120) << "and the thread keeps room above it";
    grabToPng(&window(), QStringLiteral("social_inbox_dark"));
}

TEST_F(SocialInboxScreenTest, AFailedThreadOfANewSelectionShowsItsErrorNeverTheOldThread)
{
    SocialInboxScreen* screen = open();
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc1")));
    // Every try of the read fails (the client tries a read again by itself).
    service().injectFault("GET", "/v1/atendimento/conversations/sc2/messages", FakeFault {}, 10);
    // Still returns true although the read fails, because it waits for the loading to end and not
    // for messages.
    ASSERT_TRUE(selectId(screen, QStringLiteral("sc2")));
    SocialChatPanel* chat = screen->chat();
    ASSERT_TRUE(waitUntil([chat] { return chat->threadFace() == chat->threadError(); }));
    EXPECT_TRUE(screen->state().messages().isEmpty()) << "Maria's e-mails are not shown as João's";
    // The error is told in the conversation's own panel, so no notice may appear on top of it.
    EXPECT_TRUE(notices().isEmpty());

    // Faults that were not used up would make the retry fail as well, so they are removed first.
    service().clearFaults();
    QTest::mouseClick(chat->threadError()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().messages().isEmpty(); }));
    // The thread is now the one of sc2, and the panel has gone back from the error to the
    // messages.
    EXPECT_EQ(screen->state().messages().front().value(u"id").toString(), u"sm3");
    EXPECT_EQ(chat->threadFace(), chat->thread());
}
