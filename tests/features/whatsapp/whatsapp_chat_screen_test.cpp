// The WhatsApp page against the development service, time moved by hand: the address that opens a patient's
// conversation (and its draft), the filters as the service gets them, paging, a late thread for a conversation
// left meanwhile, the poll and its pause, archiving a service refuses, the composer's keys, refused, lost and
// interrupted sends, an attachment and a voice note, opening and saving a file, and the layouts by width.

#include "core/audio/audio_capture.h"
#include "core/audio/voice_note_recording_bar.h"
#include "core/desktop/desktop_service.h"
#include "core/diagnostics/error_message.h"
#include "core/json/json_read.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/app_lifecycle.h"
#include "core/state/provider_scope.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/conversation/conversation_list_model.h"
#include "core/widgets/conversation/conversation_list_view.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "features/whatsapp/models/whatsapp_chat_rules.h"
#include "features/whatsapp/screens/whatsapp_chat_screen.h"
#include "features/whatsapp/screens/whatsapp_message_sender.h"
#include "features/whatsapp/whatsapp_qr_dialog.h"
#include "features/whatsapp/widgets/whatsapp_chat_empty_state.h"
#include "features/whatsapp/widgets/whatsapp_chat_panel.h"
#include "features/whatsapp/widgets/whatsapp_conversation_pane.h"
#include "features/whatsapp/widgets/whatsapp_new_conversation_dialog.h"

#include "answered.h"
#include "chosen_file_picker.h"
#include "dev_context.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// A window the test hides and shows.
class WhatsAppTestLifecycle final : public AppLifecycle
{
public:
    // Hiding is a plain write to `background` with no announcement, so a poll that comes due has
    // to ask here before it sends anything. Coming back is announced, through comeBack().
    bool inBackground() const override { return background; }
    // The flag is cleared before the announcement: a listener that asks inBackground() while it is
    // being told would otherwise still read true and stay quiet.
    void comeBack()
    {
        background = false;
        announceShownAgain();
    }
    bool background = false;
};

// The tests steer the page through the members at the bottom: `clock` moves the app's time,
// `lifecycle.background` hides the window, `picked` decides what the file picker returns,
// `desktop` records what was opened and `downloads` points into a temporary folder. Requests go to
// the development service of the base class, which also records them, so most tests act on the
// widgets and then read both the page's state and the recorded requests.
class WhatsAppChatScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The lambda captures `this` and builds the factory when the provider is asked for it,
        // around the fixture's own `microphone`. The voice note test sets that member's next take
        // while a recording is already running.
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWithValue<AppLifecycle>(appLifecycleProvider, lifecycle);
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        // `picked` is empty here and is filled later by the tests; the picture test even changes
        // it three times with the same screen open. The listed files still pass through
        // SafeFilePicker, so its rules apply to them as they do to a user's choice.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        // 1366 px is past the 1100 px at which the patient panel docks, so a test starts in the
        // wide layout with list and chat side by side. Tests about narrow pages resize by
        // themselves.
        resizeWindow(1366, 768);
        session();
    }

    // Makes a new screen at each call and waits for its first load to end, not for a conversation:
    // a test whose route opens one waits for the selection and its messages itself. The route is
    // taken by value, so the caller can change its own copy and use it again. A load that does not
    // end is recorded with EXPECT, as gtest's ASSERT cannot be used in a function that returns a
    // value.
    WhatsAppChatScreen* open(WhatsAppChatRoute route = {})
    {
        auto* screen = show(new WhatsAppChatScreen(std::move(route)));
        EXPECT_TRUE(waitUntil([screen] { return !screen->state().isLoading(); }));
        return screen;
    }

    // Gives the list reads alone; the reads of a thread have a longer path and are counted apart.
    // The vector is a copy made at the time of the call, so a wait has to call this again to see
    // newer requests. front() is the page's first read and back() its latest.
    std::vector<RecordedRequest> lists() { return service().requestsTo("GET", "/v1/atendimento/conversations"); }

    // The list's filter chip with that label, when it shows.
    static ConversationFilterChip* listChip(WhatsAppConversationPane* pane, const QString& label)
    {
        // A chip that exists but is hidden is passed over, so a null result means that the user
        // could not tap it now. Callers check for null before they click.
        for (auto* chip : pane->findChildren<ConversationFilterChip*>()) {
            if (chip->text() == label && chip->isVisible())
                return chip;
        }
        return nullptr;
    }

    // Searches what was loaded, not what the list shows, so a conversation hidden by the team
    // filter is found too. The result is a copy, and empty when the id is not among the loaded
    // ones; a caller that dereferences it at once relies on the demo data holding that id in the
    // first hundred.
    static std::optional<QJsonObject> conversationOf(WhatsAppChatScreen* screen, const QString& id)
    {
        for (const QJsonObject& conversation : screen->state().conversations()) {
            if (conversation.value(u"id").toString() == id)
                return conversation;
        }
        return std::nullopt;
    }

    // Opens a conversation by clicking its row.
    static bool openConversation(WhatsAppChatScreen* screen, const QString& title)
    {
        // A row that is not listed fails here at once instead of running into the wait below.
        if (!clickListed(screen->conversationPane()->list(), title))
            return false;
        // When another conversation was open before the click, selected() is true from the start,
        // and it is the loading flag that holds this wait until the new thread has arrived. Tests
        // that need to act while a thread is still on its way call selectConversation() directly
        // instead.
        return waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); });
    }

    static ConversationComposer* composer(WhatsAppChatScreen* screen) { return screen->chatPanel()->composer(); }

    static void typeInComposer(WhatsAppChatScreen* screen, const QString& text)
    {
        // The text goes in at the cursor and replaces nothing, which lets a test write a message
        // in two halves around a line break. A test that wants an empty composer clears it first.
        composer(screen)->editor()->setFocus();
        type(composer(screen)->editor(), text);
    }

    static void pressEnter(WhatsAppChatScreen* screen, Qt::KeyboardModifiers modifiers = {})
    {
        // The key goes to the editor inside the composer, where the user's focus would be. With
        // Shift it breaks the line, without a modifier it sends.
        QTest::keyClick(composer(screen)->editor(), Qt::Key_Return, modifiers);
    }

    static QStringList shownBodies(WhatsAppChatScreen* screen)
    {
        // Reads the display text of the model, which is not the raw body: a message sent as "linha
        // *dois*" is found here as "linha dois". Rows run from oldest to newest, so back() is the
        // latest message.
        const MessageThreadModel& thread = screen->chatPanel()->thread()->thread();
        QStringList bodies;
        for (int row = 0; row < thread.rowCount(); ++row)
            bodies.append(thread.index(row).data().toString());
        return bodies;
    }

    // Clicks a part of the bubble of a message (scrolled into view first).
    static bool clickBubble(WhatsAppChatScreen* screen, const QString& messageId, MessageBubbleHit::Part part)
    {
        MessageThreadView* view = screen->chatPanel()->thread();
        const MessageThreadModel& thread = view->thread();
        for (int row = 0; row < thread.rowCount(); ++row) {
            const QModelIndex index = thread.index(row);
            // Messages are found by id because rows move as others arrive. An id that is in no row
            // ends in false after the loop.
            if (index.data(MessageThreadModel::IdRole).toString() != messageId)
                continue;
            view->scrollTo(index);
            // A bubble being drawn asks for its file's address; its buttons answer once it is known.
            const QString file = thread.contentAt(row).media ? thread.contentAt(row).media->storedFileId : QString();
            // The layout pass lets the bubble be drawn, and drawing is what starts the request for
            // the address. Waiting before it could find nothing loading and go on while the
            // buttons have no room yet.
            settleLayouts();
            if (!waitUntil([view, file] { return !view->media().isLoading(file); }))
                return false;
            // Worked out after the wait, since the two buttons have an empty rectangle until the
            // address is known, and a click on the centre of an empty rectangle would miss.
            const MessageBubbleGeometry at
                = view->bubbles().geometryOf(thread.contentAt(row), view->bubbles().rowWidth());
            // Part::download picks the download button and every other part falls to the open
            // button, so a new part needs its own case here.
            const QRect target = part == MessageBubbleHit::Part::download ? at.downloadButton : at.openButton;
            // The geometry is relative to its row, while the mouse event wants viewport
            // coordinates; the row's top left corner, read after the scrolling, makes up the
            // difference.
            const QPoint point = view->visualRect(index).topLeft() + target.center();
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, point);
            return true;
        }
        return false;
    }

    // Changes one key of the service's settings row and leaves the others. It acts on requests
    // made from then on, also with a screen already open: the archive and attachment tests switch
    // it between two tries on the same page.
    void demoSwitch(const char* key, bool on)
    {
        devService().store().update(
            QStringLiteral("whatsapp_demo_settings"), QStringLiteral("1"), { { QString::fromLatin1(key), on } });
    }

    // Stands still until a test calls advance(). The five second poll, the recording's timer and
    // the delay of the patient search run on it. Answers delayed with after() do not: they arrive
    // while waitUntil() waits, with no advance().
    ManualClock clock;
    WhatsAppTestLifecycle lifecycle;
    StandInMicrophone microphone;
    RecordingDesktopService desktop;
    // Has to be declared before `downloads`, whose initialiser reads its path: members are built
    // in the order of declaration. The same folder also holds the files that the tests attach.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    QStringList picked;
};

} // namespace

// The address carries a patient, a phone and a draft at once. The page posts a conversation for
// the patient, opens it and then fills the composer. Only the patient goes into the request: a
// conversation tied to a patient needs no phone of its own, so the two are not sent together.
TEST_F(WhatsAppChatScreenTest, APatientsAddressCreatesTheConversationOpensItAndFillsTheDraft)
{
    WhatsAppChatRoute route;
    route.patient = QStringLiteral("2");
    route.phone = QStringLiteral("11999998888");
    route.draft = QStringLiteral("Olá, José! Tudo bem?");
    WhatsAppChatScreen* screen = open(route);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); }));
    const auto created = service().requestsTo("POST", "/v1/atendimento/conversations");
    ASSERT_EQ(created.size(), 1U);
    EXPECT_EQ(created.front().json().toObject(), (QJsonObject { { "channel", "whatsapp" }, { "patient_id", "2" } }))
        << "the phone beside a patient is not sent";
    EXPECT_EQ(screen->state().selected()->value(u"patient").toObject().value(u"full_name"), "José Carlos Pereira");
    // Waited for by itself, as the end of the thread's load does not promise that the draft is
    // already in the composer.
    ASSERT_TRUE(waitUntil([screen] { return composer(screen)->text() == u"Olá, José! Tudo bem?"; }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Nenhuma mensagem ainda")));

    WhatsAppChatRoute draftOnly;
    draftOnly.draft = QStringLiteral("Só o rascunho");
    WhatsAppChatScreen* other = open(draftOnly);
    EXPECT_FALSE(other->state().selected());
    EXPECT_TRUE(composer(other)->text().isEmpty()) << "a draft alone has nowhere to go";
    // The service's record spans both screens, so a count still at one shows that the second
    // address, with its draft alone, posted nothing.
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations").size(), 1U);
}

// The conversation a patient's address made may exist though the answer was lost: that is said as
// unconfirmed, the list is read again, and the same address opened again finds it rather than making another.
TEST_F(WhatsAppChatScreenTest, APatientsConversationWhoseAnswerWasLostIsFoundWhenTheAddressOpensAgain)
{
    WhatsAppChatRoute route;
    route.patient = QStringLiteral("2");
    // The fault lets the service do its work and then drops the answer, so the conversation exists
    // while the page cannot know it. It is set before open() because the address is followed as
    // part of opening the screen.
    service().injectFault("POST", "/v1/atendimento/conversations", { FakeFault::Kind::dropAfterWork });
    const size_t reads = service().requestsTo("GET", "/v1/atendimento/conversations").size();
    WhatsAppChatScreen* screen = open(route);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(u"Erro ao abrir conversa."));
    ASSERT_TRUE(waitUntil([&] {
        return std::any_of(screen->state().conversations().cbegin(), screen->state().conversations().cend(),
            [](const QJsonObject& shown) { return jsonIdAsString(shown.value(u"patient_id")) == u"2"; });
    })) << "the list read again holds the conversation made";
    // The screen reads the list once to load and once more after the lost answer. With `reads` at
    // 0 the count has to reach 2, so the bound is `reads + 1` exceeded, not merely `reads`.
    EXPECT_GT(service().requestsTo("GET", "/v1/atendimento/conversations").size(), reads + 1);

    // A second screen with the same address. It selects the patient's conversation while the count
    // of posts stays at one, so it was found and not created.
    WhatsAppChatScreen* again = open(route);
    ASSERT_TRUE(waitUntil([again] { return again->state().selected() && !again->state().isLoadingMessages(); }));
    EXPECT_EQ(jsonIdAsString(again->state().selected()->value(u"patient_id")), u"2");
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations").size(), 1U) << "none made twice";
}

TEST_F(WhatsAppChatScreenTest, AnAddressNamingAConversationOpensItWithTheMessagesAskedBesideTheList)
{
    // Counts the thread reads of one conversation over every screen of the test, so numbers
    // further down include what the first screen asked.
    const auto reads = [this](const char* id) {
        return service().requestsTo("GET", QStringLiteral("/v1/atendimento/conversations/%1/messages").arg(id)).size();
    };
    WhatsAppChatRoute route;
    route.conversation = QStringLiteral("wa001");
    WhatsAppChatScreen* screen = open(route);
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selected() && !screen->state().isLoadingMessages(); }));
    EXPECT_EQ(screen->state().selectedId(), u"wa001");
    EXPECT_TRUE(shownBodies(screen).contains(u"Qualquer dúvida, estamos por aqui."));
    // The messages are requested together with the list and the opening uses that answer. A count
    // of 2 here would mean that the opening had asked for them again.
    EXPECT_EQ(reads("wa001"), 1U) << "the opening takes the messages asked with the load";
    grabToPng(&window(), "whatsapp_chat_addressed");
    // The early request also marks the conversation as read: opening by address has to clear the
    // unread mark although no second read follows.
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/atendimento/conversations/wa001/messages").front().queryValue("mark_read"),
        u"1");

    // An address whose conversation cannot be opened leaves its messages unused: the next opening asks its own.
    route.conversation = QStringLiteral("wa404");
    WhatsAppChatScreen* unknown = open(route);
    // The page asks for the conversation by its id, and the wait ends when that request was made.
    // The layout pass then gives the answer room to arrive before the test checks that nothing was
    // selected.
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("GET", "/v1/atendimento/conversations/wa404").empty(); }));
    settleLayouts();
    EXPECT_FALSE(unknown->state().selected());
    ASSERT_TRUE(openConversation(unknown, QStringLiteral("Ana Beatriz Souza")));
    // One read from the first screen plus one for this click. Had the page kept the messages meant
    // for wa404 and used them for the next opening, the count would have stayed at 1 and the wrong
    // thread would show.
    EXPECT_EQ(reads("wa001"), 2U);
    EXPECT_EQ(unknown->state().selectedId(), u"wa001");
    EXPECT_TRUE(shownBodies(unknown).contains(u"Qualquer dúvida, estamos por aqui."));
}

// A new address opens its conversation on the page already shown, also while a full load (a change of unit) runs.
TEST_F(WhatsAppChatScreenTest, ANewAddressOpensItsConversationAlsoDuringAFullLoad)
{
    WhatsAppChatRoute route;
    route.conversation = QStringLiteral("wa001");
    WhatsAppChatScreen* screen = open(route);
    // Waits for the id and not just for a selection: from the second address on, a conversation is
    // already selected, and a looser wait would pass on the old one.
    const auto opened = [screen](const char* id) {
        return waitUntil([screen, id] {
            return screen->state().selectedId() == QString::fromLatin1(id) && !screen->state().isLoadingMessages();
        });
    };
    ASSERT_TRUE(opened("wa001"));
    route.conversation = QStringLiteral("wa002");
    screen->state().takeRoute(route);
    ASSERT_TRUE(opened("wa002"));

    screen->state().load();
    // Makes sure that the load is still running when the next address arrives. Without this check
    // the test could pass without the overlap it is about.
    ASSERT_TRUE(screen->state().isLoading());
    route.conversation = QStringLiteral("wa003");
    screen->state().takeRoute(route);
    ASSERT_TRUE(opened("wa003"));
    EXPECT_FALSE(screen->state().isLoading());
}

TEST_F(WhatsAppChatScreenTest, TheFiltersReachTheServiceAsItsKeys)
{
    // Renamed before the page opens, so that the name the page reads already has its "&". The menu
    // further down looks for it.
    devService().store().update(
        QStringLiteral("whatsapp_teams"), QStringLiteral("tm2"), { { "name", "Comercial & Pós-venda" } });
    WhatsAppChatScreen* screen = open();
    WhatsAppConversationPane* pane = screen->conversationPane();
    // The first read of the page, before a chip is tapped: it already names the channel and the
    // page size.
    const auto first = lists().front();
    EXPECT_EQ(first.queryValue("channel"), u"whatsapp");
    EXPECT_EQ(first.queryValue("limit"), u"100");
    const auto chipNamed = [pane](const QString& label) { return listChip(pane, label); };
    // The taps build on each other, so the order of the rows matters. "Fechadas" replaces the
    // status of "Abertas", and "Não lidas" drops the status. "Minhas" comes after "Arquivadas" and
    // keeps archived=1 beside assigned_to=1, and "Todas" then returns to archived=0 but leaves
    // assigned_to=1 in place. Moving a row changes the query expected of those after it.
    const struct
    {
        const char* chip;
        const char* query;
    } cases[] = {
        { "Abertas", "archived=0&channel=whatsapp&limit=100&status=open" },
        { "Fechadas", "archived=0&channel=whatsapp&limit=100&status=closed" },
        { "Não lidas", "archived=0&channel=whatsapp&limit=100&unread=1" },
        { "Arquivadas", "archived=1&channel=whatsapp&limit=100" },
        { "Minhas", "archived=1&assigned_to=1&channel=whatsapp&limit=100" },
        { "Todas", "archived=0&assigned_to=1&channel=whatsapp&limit=100" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chip);
        const std::size_t before = lists().size();
        ConversationFilterChip* chip = chipNamed(QString::fromUtf8(c.chip));
        ASSERT_TRUE(chip);
        QTest::mouseClick(chip, Qt::LeftButton);
        // The chosen look glides in rather than jumping.
        EXPECT_LT(chip->chosenLook(), 1.0);
        EXPECT_TRUE(waitUntil([chip] { return chip->chosenLook() == 1.0; }));
        // Both halves are needed: the refreshing flag can be down before the click has led to a
        // request, and a new request in the record does not mean that its answer was handled.
        ASSERT_TRUE(waitUntil([&] { return lists().size() > before && !screen->state().isRefreshingList(); }));
        QStringList keys;
        // The stamp is left out because it comes from an earlier answer and cannot be written down
        // in the table. Sorting the pairs makes the comparison independent of the order in which
        // the page adds them.
        for (const auto& [key, value] : lists().back().queryItems()) {
            if (key != u"stamp")
                keys.append(key + u'=' + value);
        }
        keys.sort();
        EXPECT_EQ(keys.join(u'&'), QString::fromUtf8(c.query));
    }
    // "Não lidas" then "Arquivadas": the archived list asks for no unread filter.
    WhatsAppChatFilters filters = whatsAppChipTapped(screen->state().filters(), WhatsAppListChip::unread);
    filters = whatsAppChipTapped(filters, WhatsAppListChip::archived);
    EXPECT_FALSE(filters.unreadOnly);
    const std::size_t before = lists().size();
    // The team is chosen in the contact menu, its name shown as written (an "&" is no shortcut mark there).
    QAbstractButton* contact = buttonWithTip(pane, QStringLiteral("Filtrar por equipe ou tipo de contato"));
    ASSERT_NE(contact, nullptr);
    QTest::mouseClick(contact, Qt::LeftButton);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QAction* commercial = nullptr;
    for (QAction* action : menu->actions()) {
        // iconText() is the entry's text with its shortcut marks taken out: "&&" becomes "&" and a
        // single "&" disappears. The name is therefore found only if the menu doubled the sign; a
        // plain "&" would leave two spaces and no match.
        if (action->iconText() == u"Comercial & Pós-venda")
            commercial = action;
    }
    ASSERT_NE(commercial, nullptr);
    // Triggering the action from code does not close the popup, so the menu is closed by hand;
    // left open, it would keep taking the mouse and keyboard input.
    commercial->trigger();
    menu->close();
    EXPECT_EQ(screen->state().filters().team, QStringLiteral("tm2"));
    // Gives a request that was wrongly started the chance to be recorded before the count is
    // compared; without it the check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(lists().size(), before) << "the team filters the loaded list";
    grabToPng(&window(), "whatsapp_chat_filters");
}

// Typing alone asks nothing; the next load the user asks for searches what the field holds, Enter or not.
TEST_F(WhatsAppChatScreenTest, ASearchTypedWithoutEnterGoesWithTheNextChipTapped)
{
    WhatsAppChatScreen* screen = open();
    WhatsAppConversationPane* pane = screen->conversationPane();
    auto* search = pane->findChild<QLineEdit*>(QStringLiteral("whatsAppSearch"));
    ASSERT_NE(search, nullptr);
    const std::size_t before = lists().size();
    search->setFocus();
    // The spaces around the name are deliberate: the query further down is expected to carry "Ana"
    // without them.
    type(search, QStringLiteral(" Ana "));
    QCoreApplication::processEvents();
    EXPECT_EQ(lists().size(), before) << "typing alone loads nothing";
    // From here on this name hides the fixture's open(), so another screen cannot be opened below
    // without renaming it.
    ConversationFilterChip* open = listChip(pane, QStringLiteral("Abertas"));
    ASSERT_NE(open, nullptr);
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return lists().size() > before && !screen->state().isRefreshingList(); }));
    EXPECT_EQ(lists().back().queryValue("q"), u"Ana");
    EXPECT_EQ(lists().back().queryValue("status"), u"open");
}

TEST_F(WhatsAppChatScreenTest, ScrollingToTheSpinnerRowAsksForTheNextHundred)
{
    WhatsAppChatScreen* screen = open();
    ConversationListView* list = screen->conversationPane()->list();
    // The first load asks for 100 and the demo holds more, so the list ends in the spinner row and
    // the count is shown with a "+", as the total is not known yet.
    ASSERT_TRUE(list->conversations().hasMore());
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("whatsAppCount"))->text().endsWith(u'+'));
    // Scrolling to the end brings the spinner row into view, and that is what asks for more. The
    // page asks for the list again with a limit of 200 rather than for a second part, so the
    // answer replaces the first hundred. As fewer than 200 come back, nothing more is expected.
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    ASSERT_TRUE(waitUntil([this] { return lists().back().queryValue("limit") == u"200"; }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoadingMore(); }));
    EXPECT_GT(screen->state().conversations().size(), 100);
    EXPECT_FALSE(list->conversations().hasMore()) << "the demo holds fewer than 200";
}

TEST_F(WhatsAppChatScreenTest, AThreadAnsweredAfterAnotherConversationWasOpenedChangesNothing)
{
    // Builds a whole thread answer with one incoming message whose id is made from the
    // conversation's, so the two threads share no message id.
    const auto thread = [](const QString& conversation, const QString& body) {
        QJsonObject message { { "direction", "in" }, { "created_at", "2026-12-16T14:00:00Z" } };
        message.insert(QStringLiteral("id"), QString(conversation + QStringLiteral("-m")));
        message.insert(QStringLiteral("body"), body);
        return QJsonObject { { "conversation", QJsonObject { { "id", conversation }, { "status", "open" } } },
            { "messages", QJsonArray { message } } };
    };
    // The delays set the order: wa001 answers after 150 ms and wa002 after 500 ms. The thread that
    // was left therefore arrives while the other is still loading, the moment at which it could be
    // taken for the open one.
    service().replace("GET", "/v1/atendimento/conversations/{id}/messages",
        std::function<FakeAnswer(const RecordedRequest&)>([thread](const RecordedRequest& request) {
            if (request.params.value("id") == u"wa001")
                return FakeAnswer::json(thread("wa001", "mensagem da Ana")).after(150ms);
            return FakeAnswer::json(thread("wa002", "mensagem de outro paciente")).after(500ms);
        }));
    WhatsAppChatScreen* screen = open();
    QStringList seen;
    // Collects the bodies at each change of the messages. The end state alone proves little: a
    // stray thread shown for some 350 ms would have been replaced by the time the last check runs.
    QObject::connect(&screen->state(), &WhatsAppChatState::messagesChanged, screen, [&seen, screen] {
        for (const QJsonObject& message : screen->state().messages())
            seen.append(message.value(u"body").toString());
    });
    // Selected through the state because openConversation() would wait for the thread, and the
    // test has to leave before it arrives. The wait below makes sure that the request is really on
    // its way before the second selection.
    screen->state().selectConversation(*conversationOf(screen, "wa001"));
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("GET", "/v1/atendimento/conversations/wa001/messages").empty(); }));
    screen->state().selectConversation(*conversationOf(screen, "wa002"));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoadingMessages(); }));
    EXPECT_EQ(screen->state().selectedId(), u"wa002");
    EXPECT_EQ(shownBodies(screen), QStringList { "mensagem de outro paciente" });
    EXPECT_FALSE(seen.contains(u"mensagem da Ana")) << "the late thread never showed under the other conversation";
}

TEST_F(WhatsAppChatScreenTest, PollsEveryFiveSecondsAndNotWhileHidden)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    const auto threadReads
        = [this] { return service().requestsTo("GET", "/v1/atendimento/conversations/wa001/messages").size(); };
    const std::size_t listsBefore = lists().size();
    const std::size_t threadsBefore = threadReads();
    // One period of the poll. It reads the list once and the open thread once, and the thread's
    // read marks the messages as read, as the user has them on screen.
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([&] { return threadReads() > threadsBefore; }));
    EXPECT_EQ(lists().size(), listsBefore + 1);
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/atendimento/conversations/wa001/messages").back().queryValue("mark_read"),
        u"1");
    // The poll has to be over before the window is hidden: its requests still arriving would
    // otherwise be counted as asked while hidden.
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isPolling(); }));
    // The thread's pictures may still be on their way (their address, then the file): those are not asked by a
    // poll, and on a busy machine they arrive after the hiding.
    const auto asked = [this] {
        return std::count_if(service().requests().begin(), service().requests().end(), [](const RecordedRequest& r) {
            return !r.path.startsWith(u"/dev-storage/") && !r.path.endsWith(u"/download-url");
        });
    };
    const auto answered = asked();

    // Just the flag changes, with no announcement. The 15 seconds that follow are three periods of
    // the poll, so a page that did not look at the flag would have asked three times.
    lifecycle.background = true;
    clock.advance(15s);
    QCoreApplication::processEvents();
    EXPECT_EQ(lists().size(), listsBefore + 1) << "a hidden window asks nothing";
    EXPECT_EQ(asked(), answered);
    lifecycle.comeBack();
    // Showing the window polls without the clock being moved. The count is one poll before the
    // hiding plus one now: the three periods that passed meanwhile are not made up for.
    ASSERT_TRUE(waitUntil([&] { return lists().size() == listsBefore + 2; })) << "showing the window polls at once";
}

// The same entry is chosen twice with the service's switch changed in between. The page cannot
// take the mere answer as success: in the first half the conversation has to stay open with an
// error, in the second it leaves the page.
TEST_F(WhatsAppChatScreenTest, AnArchiveTheServiceIgnoresKeepsTheConversationOpen)
{
    demoSwitch("archive_unsupported", true);
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    ASSERT_TRUE(chooseMenuEntry(screen->chatPanel()->menuButton(), QStringLiteral("Arquivar conversa")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().back(),
        QStringLiteral(
            "Erro ao arquivar conversa: A API ainda não suporta arquivamento. Aguarde o deploy da API e tente "
            "novamente."));
    EXPECT_EQ(screen->state().selectedId(), u"wa001");
    EXPECT_EQ(service().requestsTo("PUT", "/v1/atendimento/conversations/wa001").back().json().toObject(),
        (QJsonObject { { "archived", true } }));

    demoSwitch("archive_unsupported", false);
    ASSERT_TRUE(chooseMenuEntry(screen->chatPanel()->menuButton(), QStringLiteral("Arquivar conversa")));
    // Waits for this very text, as the error of the first half is still in the list of notices and
    // a wait for any notice would end at once.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Conversa arquivada"); }));
    EXPECT_FALSE(screen->state().selected()) << "an archived conversation leaves the page";
}

TEST_F(WhatsAppChatScreenTest, EnterSendsAndShiftEnterBreaksTheLine)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    const auto posts = [this] { return service().requestsTo("POST", "/v1/atendimento/conversations/wa001/messages"); };
    // Enter on an empty composer and then on three blanks: neither sends, and the second also
    // leaves the blanks as they were, so the key is swallowed and does not fall through to the
    // editor as a line break.
    pressEnter(screen);
    typeInComposer(screen, QStringLiteral("   "));
    pressEnter(screen);
    QCoreApplication::processEvents();
    EXPECT_TRUE(posts().empty()) << "nothing to send";
    EXPECT_EQ(composer(screen)->text(), u"   ") << "and no line break either";
    // Typing adds to what stands there, so the three blanks would otherwise lead the message and
    // spoil the comparison of its text.
    composer(screen)->clear();
    typeInComposer(screen, QStringLiteral("Linha um"));
    pressEnter(screen, Qt::ShiftModifier);
    typeInComposer(screen, QStringLiteral("linha *dois*"));
    EXPECT_EQ(composer(screen)->text(), u"Linha um\nlinha *dois*");
    pressEnter(screen);
    // The request is recorded before its answer is handled. The composer and the new bubble are
    // settled only once the sender is idle too.
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1 && !screen->chatPanel()->sender().isSending(); }));
    // The body goes out with the user's line break and asterisks as typed. The bubble checked
    // below shows the same text with the asterisks taken out.
    EXPECT_EQ(posts().front().json().toObject(),
        (QJsonObject { { "direction", "out" }, { "body", "Linha um\nlinha *dois*" } }));
    EXPECT_TRUE(composer(screen)->text().isEmpty());
    EXPECT_EQ(shownBodies(screen).back(), u"Linha um\nlinha dois") << "shown once the service returned it";
    grabToPng(&window(), "whatsapp_chat_sent");
}

TEST_F(WhatsAppChatScreenTest, ARefusedSendPutsTheTrimmedTextBackInTheServicesWords)
{
    demoSwitch("refuse_sending", true);
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    // Remembered to show that a refused message leaves no bubble behind: the number of messages
    // has to be the same at the end.
    const qsizetype shown = screen->state().messages().size();
    typeInComposer(screen, QStringLiteral("  Confirmado!  "));
    pressEnter(screen);
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(
        notices().back(), QStringLiteral("O número da clínica está desconectado. Reconecte o WhatsApp para enviar."));
    ASSERT_TRUE(waitUntil([screen] { return !screen->chatPanel()->sender().isSending(); }));
    // The text comes back without the blanks typed around it, ready to be sent again with Enter.
    EXPECT_EQ(composer(screen)->text(), u"Confirmado!");
    EXPECT_EQ(screen->state().messages().size(), shown);
}

// The service stored the message and its answer was lost: the text comes back with the unconfirmed notice, and
// sending it again is the same send, so the patient gets it once; the next message is a send of its own.
TEST_F(WhatsAppChatScreenTest, AMessageSentAgainAfterALostAnswerIsStoredOnce)
{
    // The helper keeps each new message and loses answers, and the lambda builds what is kept,
    // with the running number in its id (kept-1, kept-2). `stored` counts the messages kept, which
    // can be fewer than the requests received: that difference is what the test measures.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/atendimento/conversations/{id}/messages"), [](const RecordedRequest& request, int count) {
            return QJsonObject { { "message",
                QJsonObject { { "id", QStringLiteral("kept-%1").arg(count) }, { "direction", "out" },
                    { "body", request.json().toObject().value(u"body") },
                    { "created_at", "2026-12-16T14:29:00Z" } } } };
        });
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    const auto posts = [this] { return service().requestsTo("POST", "/v1/atendimento/conversations/wa001/messages"); };
    // Compares with an exact count, so a page that sent again by itself would go past the number
    // and the wait would fail.
    const auto sent = [&](std::size_t count) {
        return waitUntil([&] { return posts().size() == count && !screen->chatPanel()->sender().isSending(); });
    };
    typeInComposer(screen, QStringLiteral("Confirmado para amanhã"));
    pressEnter(screen);
    ASSERT_TRUE(sent(1));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao enviar")) << "a lost answer is no failure";
    EXPECT_EQ(composer(screen)->text(), u"Confirmado para amanhã");

    pressEnter(screen);
    ASSERT_TRUE(sent(2));
    EXPECT_EQ(*stored, 1) << "the retry met the first send";
    const QList<QByteArray> keys = idempotencyKeys(posts());
    // Checked first, because two requests without a key would also be equal and the next line
    // would then prove nothing.
    EXPECT_FALSE(keys.at(0).isEmpty());
    EXPECT_EQ(keys.at(0), keys.at(1));
    EXPECT_EQ(shownBodies(screen).count(u"Confirmado para amanhã"), 1);
    EXPECT_TRUE(composer(screen)->text().isEmpty());

    // The same words once more, after the send before it was answered. The numbers go: first
    // request, 1 stored; second with the same key, still 1; third with a new key, 2. The key
    // therefore belongs to a send and not to its text, and has to be dropped once the send is
    // confirmed.
    typeInComposer(screen, QStringLiteral("Confirmado para amanhã"));
    pressEnter(screen);
    ASSERT_TRUE(sent(3));
    EXPECT_EQ(*stored, 2) << "once answered, the same words are a new message";
    EXPECT_NE(idempotencyKeys(posts()).at(2), keys.at(0));
}

TEST_F(WhatsAppChatScreenTest, ASendThatEndsAfterTheUserMovedOnStaysWithItsConversation)
{
    // The answer takes 300 ms and names the conversation it was sent to, which leaves time to open
    // another one before it arrives.
    const auto delayed = [this](const RecordedRequest& request) {
        const QJsonObject message { { "id", "late-1" }, { "direction", "out" }, { "body", "Para a Ana" },
            { "conversation_id", request.params.value("id") }, { "created_at", "2026-12-16T14:29:00Z" } };
        return FakeAnswer::json(QJsonObject { { "message", message } }, 201).after(300ms);
    };
    service().replace("POST", "/v1/atendimento/conversations/{id}/messages",
        std::function<FakeAnswer(const RecordedRequest&)>(delayed));
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    typeInComposer(screen, QStringLiteral("Para a Ana"));
    pressEnter(screen);
    // The test moves on only when the request has left; otherwise it would check a send that had
    // not started under the first conversation.
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/atendimento/conversations/wa001/messages").empty(); }));
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Maria Aparecida da Silva")));
    // The send goes on after the change of conversation. The checks come after its end, since
    // before it no stray bubble could have appeared anyway.
    ASSERT_TRUE(waitUntil([screen] { return !screen->chatPanel()->sender().isSending(); }));
    EXPECT_EQ(screen->state().selectedId(), u"c1");
    EXPECT_FALSE(shownBodies(screen).contains(u"Para a Ana")) << "no stray bubble in the other conversation";
}

TEST_F(WhatsAppChatScreenTest, ARefusedAttachmentPutsItsCaptionBack)
{
    const QString pdf = folder.filePath(QStringLiteral("orcamento.pdf"));
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n%%EOF\n");
    // Closing writes the bytes out. The file has to be complete before the picker offers it, as it
    // is read for the upload.
    file.close();
    picked = QStringList { pdf };
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    const auto posts = [this] { return service().requestsTo("POST", "/v1/atendimento/conversations/wa001/messages"); };
    typeInComposer(screen, QStringLiteral("Segue o orçamento"));
    // The file is uploaded first and the message then names it by its stored id. What stands in
    // the composer at the click goes along as the body, which is why the caption is typed before.
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("composerAttach")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1 && !screen->chatPanel()->sender().isSending(); }));
    const QJsonObject sent = posts().front().json().toObject();
    EXPECT_EQ(sent.value(u"body"), "Segue o orçamento");
    const QString fileId = sent.value(u"stored_file_id").toString();
    EXPECT_FALSE(fileId.isEmpty());
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").back().json().toObject().value(u"resource_type"),
        "whatsapp_media");
    // An empty and a null QString compare as equal, so this waits for a real id on the last
    // message and not just for the key to be there.
    ASSERT_TRUE(waitUntil(
        [screen] { return screen->state().messages().last().value(u"stored_file_id").toString() != QString(); }));
    EXPECT_TRUE(composer(screen)->text().isEmpty());

    // Switched on after the first file went through, so the second message is the one refused and
    // its caption has to return to the composer.
    demoSwitch("refuse_sending", true);
    typeInComposer(screen, QStringLiteral("Versão corrigida"));
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("composerAttach")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 2 && !screen->chatPanel()->sender().isSending(); }));
    EXPECT_EQ(composer(screen)->text(), u"Versão corrigida") << "the caption comes back";
    EXPECT_TRUE(
        notices().contains(QStringLiteral("O número da clínica está desconectado. Reconecte o WhatsApp para enviar.")));
}

// A picture stands as a spinner, then a 160 x 120 box while it loads, then keeps its own proportions within 260 x 260.
TEST_F(WhatsAppChatScreenTest, ASentPictureKeepsItsShapeWithinItsBox)
{
    struct Case
    {
        QSize picture;
        QSize shown;
    };
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    MessageThreadView* view = screen->chatPanel()->thread();
    const MessageThreadModel& thread = view->thread();
    // Worked out anew at each call from the last row, because the size of a bubble changes as its
    // address and its bytes arrive. Empty when there is no row or when the last message has no
    // file.
    const auto lastGeometry = [&] {
        const int row = thread.rowCount() - 1;
        return row >= 0 && thread.contentAt(row).media
            ? std::optional(view->bubbles().geometryOf(thread.contentAt(row), view->bubbles().rowWidth()))
            : std::nullopt;
    };
    const auto lastMedia = [&] {
        const std::optional<MessageBubbleGeometry> at = lastGeometry();
        return at ? at->media.size() : QSize();
    };
    // "Abrir" and "Baixar" take their room only once there is an address to act on.
    bool roomBesideTheSpinner = false;
    // A picture is shrunk to fit and never enlarged. 800 x 400 is scaled by 260/800 to 260 x 130;
    // 300 x 900 is scaled by 260/900, which gives 86.67 and is cut to 86 x 260; 120 x 90 fits
    // already and stays. The three widths differ, which also keeps the file names apart.
    for (const Case& c : { Case { QSize(800, 400), QSize(260, 130) }, Case { QSize(300, 900), QSize(86, 260) },
             Case { QSize(120, 90), QSize(120, 90) } }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(c.picture.width()).arg(c.picture.height()).toStdString());
        const QString path = folder.filePath(QStringLiteral("foto-%1.png").arg(c.picture.width()));
        QImage image(c.picture, QImage::Format_RGB32);
        image.fill(QColor(40, 120, 200));
        ASSERT_TRUE(image.save(path, "PNG"));
        picked = QStringList { path };
        // The pictures pile up in the same thread, so the count is taken anew for each. Once it
        // has grown, the last row is the picture just sent.
        const qsizetype before = thread.rowCount();
        QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("composerAttach")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return thread.rowCount() > before; }));
        QList<QSize> seen;
        // Runs at each look of the wait and notes a size only when it differs from the last one. A
        // stage that passes between two looks is missed, so the loop below checks that the sizes
        // seen were allowed ones and does not demand that both were seen.
        ASSERT_TRUE(waitUntil([&] {
            const QSize now = lastMedia();
            if (now.isValid() && (seen.isEmpty() || seen.last() != now))
                seen.append(now);
            // 36 x 36 is the spinner. Room for the buttons at that stage would make the bubble
            // jump once the address arrives, so one sighting is remembered over all three
            // pictures.
            if (now == QSize(36, 36) && !lastGeometry()->openButton.isEmpty())
                roomBesideTheSpinner = true;
            return now == c.shown;
        })) << "shown "
            << lastMedia().width() << "x" << lastMedia().height();
        // A spinner while the address is asked, then the box while the bytes come.
        for (const QSize& earlier : seen.mid(0, seen.size() - 1))
            EXPECT_TRUE(earlier == QSize(160, 120) || earlier == QSize(36, 36))
                << earlier.width() << "x" << earlier.height();
        EXPECT_FALSE(lastGeometry()->openButton.isEmpty());
        settleLayouts();
        if (c.picture.width() == 800)
            grabToPng(&window(), "whatsapp_chat_picture");
    }
    EXPECT_FALSE(roomBesideTheSpinner);
}

TEST_F(WhatsAppChatScreenTest, AVoiceNoteIsRecordedUploadedAndSent)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    QTest::mouseClick(screen->findChild<QWidget*>(QStringLiteral("composerMic")), Qt::LeftButton);
    VoiceNoteRecordingBar* bar = screen->chatPanel()->recordingBar();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(waitUntil([bar] { return bar->phase() == VoiceNoteRecordingBar::Phase::recording; }));
    // The recording's time is read from the app's clock, so four seconds pass at once and the text
    // is exact.
    clock.advance(4s);
    EXPECT_TRUE(shows(bar, QStringLiteral("Gravando 0:04 de 5:00")));
    grabToPng(&window(), "whatsapp_chat_recording");
    // What the recording will hand over when it ends; set before the click on the send button,
    // which ends it.
    microphone.nextTake = QByteArray(4000, 'v');
    ASSERT_TRUE(click(bar, QStringLiteral("Enviar áudio")));
    const auto posts = [this] { return service().requestsTo("POST", "/v1/atendimento/conversations/wa001/messages"); };
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1; }));
    const QJsonObject upload = service().requestsTo("POST", "/v1/files/upload-url").back().json().toObject();
    EXPECT_EQ(upload.value(u"original_name"), "audio.m4a");
    EXPECT_EQ(upload.value(u"mime_type"), "audio/mp4");
    EXPECT_EQ(upload.value(u"resource_type"), "whatsapp_media");
    const QJsonObject sent = posts().front().json().toObject();
    // The key has to be absent and not merely empty: a voice note takes no caption.
    EXPECT_FALSE(sent.contains(u"body"));
    EXPECT_FALSE(sent.value(u"stored_file_id").toString().isEmpty());
    ASSERT_TRUE(waitUntil([screen] { return !screen->chatPanel()->recordingBar(); })) << "the bar closes after sending";
}

TEST_F(WhatsAppChatScreenTest, OpeningAndSavingAFileGoOnlyThroughSafeAddresses)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    // Saving goes to the fixture's temporary folder through the overridden downloads folder, which
    // makes it possible to look for the file by its name.
    ASSERT_TRUE(clickBubble(screen, QStringLiteral("wal0246"), MessageBubbleHit::Part::download));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Anexo salvo em Downloads."); }))
        << notices().join(u" | ").toStdString();
    const QStringList saved = QDir(folder.path()).entryList(QDir::Files);
    EXPECT_TRUE(saved.contains(u"orcamento-clareamento.pdf")) << saved.join(u", ").toStdString();

    ASSERT_TRUE(clickBubble(screen, QStringLiteral("wal0246"), MessageBubbleHit::Part::open));
    ASSERT_TRUE(waitUntil([this] { return !desktop.opened.isEmpty(); }));
    EXPECT_TRUE(desktop.opened.back().path().startsWith(u"/dev-storage/"));

    // From here the service gives an http address on another host, which the page has to refuse
    // with a notice.
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "http://arquivos.example.net/orcamento.pdf" } }));
    // Leaving the conversation and coming back loads the thread anew, so that the bubble asks for
    // the address again and gets the replaced answer instead of using the one it already had.
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Maria Aparecida da Silva")));
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    const qsizetype before = desktop.opened.size();
    ASSERT_TRUE(clickBubble(screen, QStringLiteral("wal0246"), MessageBubbleHit::Part::open));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"URL do anexo inválida."); }));
    // Compared with the count from just before the click, as the first, accepted opening is still
    // recorded.
    EXPECT_EQ(desktop.opened.size(), before) << "a foreign address never reaches the browser";
}

TEST_F(WhatsAppChatScreenTest, TheLayoutFollowsTheWidth)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    // The rows stand on both sides of the limits at 720 and 1100 px. The list's widths match two
    // fifths of the room, cut down: 720 gives 288 and 1099 gives 439. With the panel and a 1 px
    // divider taken off, 1100 leaves 799 and gives 319, and 1366 leaves 1065 and gives 426. At
    // 1100 the chat is back to 480 px and compact again, though the window is wider than at 1099.
    const struct
    {
        int width;
        bool listShown;
        int listWidth;
        bool compact;
        bool wide;
    } cases[] = { { 719, false, 0, true, false }, { 720, true, 288, true, false }, { 1099, true, 439, false, false },
        // From 1100 px the patient panel docks beside the chat: 300 px and its divider leave the room.
        { 1100, true, 319, true, true }, { 1366, true, 426, false, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        resizeWindow(c.width, 720);
        settleLayouts();
        EXPECT_EQ(screen->conversationPane()->isVisible(), c.listShown);
        if (c.listShown) {
            EXPECT_EQ(screen->conversationPane()->width(), c.listWidth);
        }
        EXPECT_EQ(screen->chatPanel()->isCompact(), c.compact);
        EXPECT_EQ(screen->isWideLayout(), c.wide);
        EXPECT_TRUE(screen->chatPanel()->isVisible());
        // The patient button stands with the chips: in the header, or in the strip under it.
        QPushButton* patient = screen->chatPanel()->patientButton();
        EXPECT_TRUE(patient->isVisible());
        EXPECT_EQ(patient->text(), QStringLiteral("Paciente"));
        EXPECT_FALSE(patient->icon().isNull());
        // Both have to sit in the same parent, so moving one of them between header and strip
        // without the other fails here.
        EXPECT_EQ(patient->parentWidget(), screen->chatPanel()->stateChip()->parentWidget());
        grabToPng(&window(), QStringLiteral("whatsapp_chat_%1").arg(c.width));
    }
    // Back to the single column with a conversation open. The back button clears the selection,
    // and that is what brings the list in again.
    resizeWindow(719, 720);
    settleLayouts();
    QTest::mouseClick(findNamed<QWidget>(screen, QStringLiteral("whatsAppBack")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([screen] { return screen->conversationPane()->isVisible(); }));
    EXPECT_FALSE(screen->state().selected());
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "whatsapp_chat_1024_empty");
}

TEST_F(WhatsAppChatScreenTest, TheHeaderMenuListsItsEntriesInOrderAndTheSendingNumber)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    WhatsAppChatPanel* panel = screen->chatPanel();
    auto* via = findNamed<ElidedLabel>(panel, QStringLiteral("whatsAppSendingVia"));
    EXPECT_TRUE(via->text().startsWith(u"Enviando via "));
    const QList<QLabel*> marks = via->parentWidget()->findChildren<QLabel*>();
    // Accepts any label of the line that holds a picture, wherever it stands among the labels.
    EXPECT_TRUE(std::any_of(marks.cbegin(), marks.cend(), [](const QLabel* mark) { return !mark->pixmap().isNull(); }))
        << "the line starts with its SIM card";
    QTest::mouseClick(panel->menuButton(), Qt::LeftButton);
    // An open menu is the active popup of the application, so it is found without knowing its
    // name. The cast gives null if another kind of popup is open.
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QStringList entries;
    for (const QAction* action : menu->actions())
        entries.append(action->text());
    // The lists are compared in order, so a new entry has to be added here at its place.
    EXPECT_EQ(entries,
        (QStringList { QStringLiteral("Fechar conversa"), QStringLiteral("Marcar como não lida"),
            QStringLiteral("Arquivar conversa"), QStringLiteral("Retomar Atendente IA") }));
    EXPECT_FALSE(menu->actions().back()->icon().isNull());
    grabToPng(&window(), "whatsapp_chat_menu");
    menu->close();
}

// The chat is made when first opened: it must come up in the layout the width already asked for.
TEST_F(WhatsAppChatScreenTest, AConversationFirstOpenedOnANarrowPageShowsItAloneWithAWayBack)
{
    // Resized before the screen exists, unlike in the test of the widths: the chat panel is made
    // at the first opening, when no change of width follows that could correct its layout.
    resizeWindow(719, 720);
    WhatsAppChatScreen* screen = open();
    settleLayouts();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    settleLayouts();
    EXPECT_FALSE(screen->conversationPane()->isVisible());
    EXPECT_TRUE(screen->chatPanel()->isVisible());
    EXPECT_TRUE(screen->chatPanel()->isCompact());
    EXPECT_TRUE(findNamed<QWidget>(screen, QStringLiteral("whatsAppBack"))->isVisible());
}

TEST_F(WhatsAppChatScreenTest, TheNewConversationDialogSendsTheRecipientItChose)
{
    WhatsAppChatScreen* screen = open();
    WhatsAppChatFilters filtered = screen->state().filters();
    // The list is filtered to the number w3 before the dialog opens. The dialog takes it over as
    // the sending number, which the request checked at the end has to carry.
    filtered.instance = QStringLiteral("w3");
    screen->state().setFilters(filtered);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isRefreshingList(); }));
    QTest::mouseClick(findNamed<QWidget>(screen, QStringLiteral("whatsAppCreateButton")), Qt::LeftButton);
    WhatsAppNewConversationDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<WhatsAppNewConversationDialog>()) != nullptr; }));
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "no patient chosen yet";

    // The newest search fills the list, whatever order the answers come in.
    service().replace(
        "GET", "/v1/patients", std::function<FakeAnswer(const RecordedRequest&)>([](const RecordedRequest& r) {
            const QString q = r.queryValue("q");
            const QJsonObject patient { { "id", q == u"Jos" ? 2 : 1 },
                { "full_name", q == u"Jos" ? "José Carlos Pereira" : "Maria Aparecida da Silva" },
                { "phone", "(11) 98174-1422" } };
            return FakeAnswer::json(QJsonObject { { "patients", QJsonArray { patient } } })
                .after(q == u"Jos" ? 50ms : 400ms);
        }));
    type(dialog->searchField(), QStringLiteral("Jo"));
    // The search goes out after a pause measured on the app's clock. Moving it between the two
    // texts makes them two requests; typed without that step they could become one.
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/patients").empty(); }));
    type(dialog->searchField(), QStringLiteral("s"));
    clock.advance(350ms);
    ASSERT_TRUE(waitUntil([dialog] { return !dialog->isSearching(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients").back().queryValue("fields"), u"list");
    ASSERT_EQ(dialog->results().size(), 1);
    EXPECT_EQ(dialog->results().first().value(u"full_name"), "José Carlos Pereira");
    // Waits until both searches were answered. Checking before that would pass even if the older
    // answer were to overwrite the list a moment later.
    ASSERT_TRUE(waitUntilAnswered(service(), "GET", QStringLiteral("/v1/patients"), 2)) << "the older answer came";
    ASSERT_EQ(dialog->results().size(), 1);
    EXPECT_EQ(dialog->results().first().value(u"full_name"), "José Carlos Pereira") << "the older answer came later";
    // Each row: the initial on its circle, the name over the phone; the modes with their icons.
    auto* rows = findNamed<QListWidget>(dialog, QStringLiteral("whatsAppPatientResults"));
    ASSERT_EQ(rows->count(), 1);
    EXPECT_EQ(rows->item(0)->text(), QStringLiteral("José Carlos Pereira\n(11) 98174-1422"));
    EXPECT_FALSE(rows->item(0)->icon().isNull());
    std::vector<std::optional<AppIconKind>> modeIcons;
    // The cast is unchecked and relies on the bar being built of SegmentButton alone; another kind
    // of segment would need a checked cast here.
    for (QWidget* segment : findNamed<AppSegmentedBar>(dialog, QStringLiteral("whatsAppRecipientMode"))->segments())
        modeIcons.push_back(static_cast<SegmentButton*>(segment)->icon());
    EXPECT_EQ(modeIcons, (std::vector<std::optional<AppIconKind>> { AppIconKind::person, AppIconKind::call }));
    grabToPng(dialog, "whatsapp_new_conversation_search");
    // The keyboard chooses too: Tab from the search reaches the rows, Enter takes the current one.
    QTest::keyClick(dialog->searchField(), Qt::Key_Tab);
    ASSERT_TRUE(waitUntil([rows] { return rows->hasFocus(); }));
    QTest::keyClick(rows, Qt::Key_Down);
    // Enter is also the usual key for a dialog's default button. Here the row has to take it, so
    // the dialog stays open and no conversation is posted.
    QTest::keyClick(rows, Qt::Key_Return);
    ASSERT_TRUE(waitUntil(
        [dialog] { return findNamed<QWidget>(dialog, QStringLiteral("whatsAppChosenPatient"))->isVisible(); }));
    EXPECT_EQ(
        findNamed<QWidget>(dialog, QStringLiteral("whatsAppChosenPatient"))->findChildren<QLabel*>().at(1)->text(),
        u"José Carlos Pereira");
    EXPECT_TRUE(dialog->isVisible()) << "Enter on a row chooses it and creates nothing yet";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/atendimento/conversations").empty());

    // Changing the mode leaves the chosen patient behind: the request at the end carries the phone
    // and no patient_id.
    ASSERT_TRUE(click(dialog, QStringLiteral("Número")));
    // The button follows the number of digits: nine keep it off, the tenth turns it on.
    // "1199998887" is then shown as "(11) 9999-8887", two digits of area code and four plus four,
    // while the request sends the bare digits.
    type(dialog->phoneField(), QStringLiteral("119999888"));
    EXPECT_FALSE(dialog->submitButton()->isEnabled()) << "nine digits are not a phone";
    type(dialog->phoneField(), QStringLiteral("7"));
    EXPECT_EQ(dialog->phoneField()->text(), u"(11) 9999-8887") << "ten digits in the landline form";
    EXPECT_TRUE(dialog->submitButton()->isEnabled());
    type(dialog->subjectField(), QStringLiteral("  Dúvida sobre a consulta  "));
    // Three seconds of delay leave time to look at the dialog while the request is under way.
    service().replace("POST", "/v1/atendimento/conversations",
        FakeAnswer::json(QJsonObject { { "conversation",
                             QJsonObject { { "id", "novo-1" }, { "channel", "whatsapp" }, { "status", "open" },
                                 { "phone", "1199998887" }, { "whatsapp_instance_id", "w3" } } } },
            201)
            .after(3000ms));
    dialog->submitButton()->click();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/atendimento/conversations").empty(); }));
    EXPECT_FALSE(dialog->dialogTitle()->closeButton()->isEnabled()) << "the title's close waits for the answer";
    // Closing by Escape ends in reject() as well, so it has to be refused like the title's button
    // until the answer is in; otherwise the created conversation would come back to a closed
    // dialog.
    dialog->reject();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(service().requestsTo("POST", "/v1/atendimento/conversations").back().json().toObject(),
        (QJsonObject { { "channel", "whatsapp" }, { "subject", "Dúvida sobre a consulta" },
            { "whatsapp_instance_id", "w3" }, { "phone", "1199998887" } }));
    ASSERT_TRUE(waitUntil([screen] { return screen->state().selectedId() == u"novo-1"; }));
    EXPECT_EQ(screen->state().filters().instance, u"w3") << "created on the chosen number, the filter stays";
}

TEST_F(WhatsAppChatScreenTest, TheBottomBarSaysWhyNothingCanBeWritten)
{
    WhatsAppChatScreen* screen = open();
    const auto bottomShows = [screen](const QString& text) { return shows(screen->chatPanel(), text); };
    // A conversation of the number whose session dropped.
    std::optional<QJsonObject> disconnected;
    // Looks for an open conversation of w2, because a closed or archived one would put another
    // reason in the bar and hide the one tested here.
    for (const QJsonObject& conversation : screen->state().conversations()) {
        if (conversation.value(u"whatsapp_instance_id").toString() == u"w2"
            && conversation.value(u"status").toString() == u"open") {
            disconnected = conversation;
            break;
        }
    }
    ASSERT_TRUE(disconnected);
    screen->state().selectConversation(*disconnected);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isLoadingMessages(); }));
    // The search by text can return a button that is hidden, so its visibility is checked as well.
    const auto barButton = [screen](const QString& text) {
        QAbstractButton* found = button(screen->chatPanel(), text);
        return found && found->isVisible();
    };
    ASSERT_TRUE(waitUntil([&] { return barButton(QStringLiteral("WhatsApp desconectado — reconectar agora")); }));
    grabToPng(&window(), "whatsapp_chat_reconnect");
    // The answer is laid ready before the click, so the pairing dialog counts as accepted and the
    // test need not work through it.
    answers().answerNext(WhatsAppQrDialog::dialogKey, true);
    const auto statusReads
        = [this] { return service().requestsTo("GET", "/v1/whatsapp/instances/w2/connection-status").size(); };
    // The status may have been read while the page loaded. Only a read after this count shows that
    // the accepted pairing led to a new check.
    const std::size_t before = statusReads();
    ASSERT_TRUE(click(screen->chatPanel(), QStringLiteral("WhatsApp desconectado — reconectar agora")));
    ASSERT_TRUE(waitUntil([&] { return statusReads() > before; })) << "a pairing checks the numbers again";

    // The archive chip asks the service for another list. The wait needs the list to be filled as
    // well, since its first conversation is opened next.
    WhatsAppChatFilters archived = whatsAppChipTapped(screen->state().filters(), WhatsAppListChip::archived);
    screen->state().setFilters(archived);
    ASSERT_TRUE(waitUntil(
        [screen] { return !screen->state().isRefreshingList() && !screen->state().conversations().isEmpty(); }));
    screen->state().selectConversation(screen->state().conversations().first());
    ASSERT_TRUE(waitUntil([&] { return bottomShows(QStringLiteral("Conversa arquivada")); }));
    EXPECT_TRUE(barButton(QStringLiteral("Desarquivar")));
    EXPECT_EQ(screen->chatPanel()->stateChip()->text(), u"Arquivada");
    EXPECT_FALSE(screen->chatPanel()->stateChip()->isEnabled());
    grabToPng(&window(), "whatsapp_chat_archived");

    // Leaves the user the right to see the page but not to write. The filter then goes back to
    // "Todas", as the conversation opened next is not in the archive.
    changeUser({ { "permissions", QJsonArray { "whatsapp.view" } }, { "role", "staff" } });
    screen->state().setFilters(whatsAppChipTapped(screen->state().filters(), WhatsAppListChip::all));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isRefreshingList(); }));
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    EXPECT_FALSE(screen->findChild<QWidget*>(QStringLiteral("whatsAppChatBottom"))->isVisible())
        << "a user who may not write sees no bar at all";
    changeUser({ { "permissions", QJsonArray { "whatsapp.view", "whatsapp.write" } } });
    EXPECT_TRUE(waitUntil([screen] {
        return screen->findChild<QWidget*>(QStringLiteral("whatsAppChatBottom"))->isVisible();
    })) << "the right to write, given while the conversation is open, brings the bar without reopening it";
}

TEST_F(WhatsAppChatScreenTest, TheStripAndTheEmptyChatAreaFollowTheNumbersOnceLoaded)
{
    // Both keep one look while the first load travels behind the loading face; once it ends they say what the
    // numbers' answer told.
    const QJsonObject connected { { "id", "w1" }, { "name", "Recepção" }, { "provider", "meta" },
        { "status", "connected" }, { "phone", "1133334444" } };
    QJsonObject dropped = connected;
    dropped.insert("status", "disconnected");
    // `strip` is empty where the strip must stay hidden. The strip and the empty area do not
    // follow the same rule: with one number of two down the strip asks to connect while the empty
    // area still invites a new conversation, since one number can send.
    struct Case
    {
        const char* name;
        FakeAnswer instances;
        std::optional<QString> strip;
        QString title;
        QString text;
        QString button;
    };
    const std::vector<Case> cases {
        { "connected", FakeAnswer::json(QJsonObject { { "instances", QJsonArray { connected } } }), std::nullopt,
            "Selecione uma conversa", "ou crie uma nova para começar", "Nova conversa" },
        { "dropped", FakeAnswer::json(QJsonObject { { "instances", QJsonArray { connected, dropped } } }),
            QStringLiteral("WhatsApp desconectado. Toque para conectar."), "Selecione uma conversa",
            "ou crie uma nova para começar", "Nova conversa" },
        { "none", FakeAnswer::json(QJsonObject { { "instances", QJsonArray() } }),
            QStringLiteral("Nenhum número de WhatsApp cadastrado. Toque para configurar."),
            "Nenhum número de WhatsApp cadastrado", "Cadastre um número nas configurações para começar",
            "Configurar WhatsApp" },
        { "refused", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500),
            QStringLiteral("Não deu para conferir o número. Toque para abrir a configuração."),
            "Não deu para conferir o número", "A configuração do WhatsApp continua em Configurações",
            "Configurar WhatsApp" },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        // Replaced before the screen is opened, because the numbers are read during its first
        // load. Each case uses a screen of its own.
        service().replace("GET", "/v1/whatsapp/instances", each.instances);
        WhatsAppChatScreen* screen = open();
        auto* strip = screen->findChild<QWidget*>(QStringLiteral("whatsAppDisconnectedStrip"));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->isVisible(), each.strip.has_value());
        if (each.strip) {
            EXPECT_TRUE(shows(strip, *each.strip));
        }
        EXPECT_TRUE(shows(screen->emptyState(), each.title));
        EXPECT_TRUE(shows(screen->emptyState(), each.text));
        EXPECT_TRUE(button(screen->emptyState(), each.button));
    }
}

TEST_F(WhatsAppChatScreenTest, TheStatusLineSaysHowTheNumbersStandAndLeadsToTheirSettingsWhenAmiss)
{
    // Numbers paired by other means than a QR code, so no status pass changes what the list read.
    const QJsonObject up { { "id", "w1" }, { "name", "Recepção" }, { "provider", "meta" }, { "status", "connected" } };
    QJsonObject failing = up;
    failing.insert("delivery_failing", true);
    QJsonObject down = up;
    down.insert("id", "w2");
    down.insert("status", "disconnected");
    const QColor green = QColor::fromRgba(0xFF00A884);
    const QColor red = QColor::fromRgba(0xFFE5484D);
    const QColor amber = QColor::fromRgba(0xFFFFB347);
    struct Case
    {
        const char* name;
        FakeAnswer instances;
        QString label;
        std::optional<QColor> dot;
        bool amiss;
        bool strip;
    };
    const auto listing = [](QJsonArray instances) {
        return FakeAnswer::json(QJsonObject { { "instances", instances } });
    };
    // A number whose delivery fails still counts as connected: with another one down the label
    // says "1 de 2 conectadas". For the dot the failure weighs more, so the same case is red and
    // not amber. Failing delivery alone brings no strip, whereas a number down, none at all or a
    // failed read does. In all cases but the first the line leads to the settings.
    const std::vector<Case> cases {
        { "connected", listing({ up }), "Conectado", green, false, false },
        { "failing", listing({ failing }), QStringLiteral("Entrega falhando · reparear"), red, true, false },
        { "down", listing({ down }), "Desconectado", amber, true, true },
        { "one of two", listing({ up, down }), "1 de 2 conectadas", amber, true, true },
        { "failing of two", listing({ failing, down }), "1 de 2 conectadas", red, true, true },
        { "none", listing({}), QStringLiteral("Sem número configurado"), std::nullopt, true, true },
        { "refused", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500),
            QStringLiteral("Número não conferido"), std::nullopt, true, true },
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        service().replace("GET", "/v1/whatsapp/instances", each.instances);
        WhatsAppChatScreen* screen = open();
        auto* line = screen->findChild<QWidget*>(QStringLiteral("whatsAppStatusLine"));
        ASSERT_TRUE(line);
        EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("whatsAppStatusText"))->text(), each.label);
        if (each.dot) {
            // The dot is a small picture in a label. Its middle pixel is read because the edge of
            // a round dot is blended with the background. Should the line get a second picture,
            // the last one found would count.
            QColor drawn;
            for (const QLabel* label : line->findChildren<QLabel*>()) {
                if (!label->pixmap().isNull()) {
                    const QImage image = label->pixmap().toImage();
                    drawn = image.pixelColor(image.width() / 2, image.height() / 2);
                }
            }
            // name() gives the colour without its alpha, so the comparison is about red, green and
            // blue. A case without a dot is not checked for its absence.
            EXPECT_EQ(drawn.name(), each.dot->name());
        }
        EXPECT_EQ(screen->findChild<QWidget*>(QStringLiteral("whatsAppDisconnectedStrip"))->isVisible(), each.strip);
        // Created after the page has loaded, so it counts what the click causes and nothing before
        // it.
        QSignalSpy navigated(screen, &WhatsAppChatScreen::navigationRequested);
        QTest::mouseClick(line, Qt::LeftButton);
        EXPECT_EQ(navigated.size(), each.amiss ? 1 : 0);
        // The second condition keeps front() from being called on an empty list when the
        // expectation above has already failed.
        if (each.amiss && !navigated.isEmpty()) {
            EXPECT_EQ(navigated.front().front().toString(), u"/configuracoes?tab=whatsapp");
        }
    }
}

// The lines the mouse taps are Tab stops too: the disconnection strip, the status line while it leads to the
// settings, and the header's number, each showing the focus and answering Enter or Space.
TEST_F(WhatsAppChatScreenTest, TheStripTheStatusLineAndTheNumberAnswerTheKeyboard)
{
    // Both numbers have the provider "meta", for which no QR code is offered. The strip therefore
    // leads to the settings, like the status line, and no pairing dialog opens.
    const QJsonObject up { { "id", "w1" }, { "name", "Recepção" }, { "provider", "meta" }, { "status", "connected" },
        { "phone", "1133334444" } };
    QJsonObject down = up;
    down.insert("id", "w2");
    down.insert("status", "disconnected");
    service().replace(
        "GET", "/v1/whatsapp/instances", FakeAnswer::json(QJsonObject { { "instances", QJsonArray { up, down } } }));
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    auto* strip = screen->findChild<QWidget*>(QStringLiteral("whatsAppDisconnectedStrip"));
    auto* line = screen->findChild<QWidget*>(QStringLiteral("whatsAppStatusLine"));
    auto* phone = screen->findChild<QWidget*>(QStringLiteral("whatsAppHeaderPhone"));
    ASSERT_TRUE(strip && line && phone);
    ASSERT_TRUE(phone->isVisible());
    QWidget* patient = screen->chatPanel()->patientButton();
    QWidget* state = screen->chatPanel()->stateChip();
    ASSERT_TRUE(patient->isVisible() && state->isVisible());
    const QList<QWidget*> stops = tabStops(&window());
    for (QWidget* control : { strip, line, phone, patient, state }) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_TRUE(stops.contains(control)) << "Tab reaches it";
        EXPECT_TRUE(showsFocus(control));
    }
    grabToPng(&window(), "whatsapp_chat_number_focused");
    QSignalSpy navigated(screen, &WhatsAppChatScreen::navigationRequested);
    line->setFocus(Qt::TabFocusReason);
    grabToPng(&window(), "whatsapp_chat_status_focused");
    QTest::keyClick(line, Qt::Key_Return);
    strip->setFocus(Qt::TabFocusReason);
    QTest::keyClick(strip, Qt::Key_Space);
    // One request from the status line by Enter and one from the strip by Space, both caught by
    // the same spy.
    ASSERT_EQ(navigated.size(), 2) << "both lead to the settings (no QR-paired number is down)";
    phone->setFocus(Qt::TabFocusReason);
    QTest::keyClick(phone, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Número copiado")); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), phone->findChildren<QLabel*>().front()->text())
        << "the number as shown";
}

TEST_F(WhatsAppChatScreenTest, AnUnchangedPollRedrawsNothing)
{
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(openConversation(screen, QStringLiteral("Ana Beatriz Souza")));
    // The first poll is left out of the measurement; the spies are set up after it, so what they
    // count belongs to the second poll alone.
    clock.advance(5s);
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isPolling(); }));
    QSignalSpy listResets(&screen->conversationPane()->list()->conversations(), &QAbstractItemModel::modelReset);
    QSignalSpy listChanges(&screen->conversationPane()->list()->conversations(), &QAbstractItemModel::dataChanged);
    QSignalSpy threadChanges(&screen->chatPanel()->thread()->thread(), &QAbstractItemModel::dataChanged);
    QSignalSpy threadResets(&screen->chatPanel()->thread()->thread(), &QAbstractItemModel::modelReset);
    QSignalSpy messages(&screen->state(), &WhatsAppChatState::messagesChanged);
    const std::size_t requests = service().requests().size();
    clock.advance(5s);
    // A poll makes two requests, one for the list and one for the thread. Waiting for both makes
    // sure that the poll took place; without this the zero further down could mean that nothing
    // was asked.
    ASSERT_TRUE(waitUntil([&] { return service().requests().size() >= requests + 2; }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->state().isPolling(); }));
    // The list read carries the stamp of an earlier answer, which lets the service tell whether
    // something has changed since.
    EXPECT_EQ(service().requestsTo("GET", "/v1/atendimento/conversations").back().queryValue("stamp").isEmpty(), false);
    // Resets and changes of both models and the state's own signal are added up, so one signal
    // from any of the five is enough to fail.
    EXPECT_EQ(listResets.size() + listChanges.size() + threadChanges.size() + threadResets.size() + messages.size(), 0)
        << "an unchanged answer changes no row";
}

TEST_F(WhatsAppChatScreenTest, EachTeamShowsTheRowsItsRecordsName)
{
    // The teams are numbered as the list is decoded: the rows of each choice are those the records name, in
    // their order, with their chips.
    WhatsAppChatScreen* screen = open();
    ASSERT_TRUE(screen->state().filters().team) << "the user's own team at first";
    const ConversationListModel& list = screen->conversationPane()->list()->conversations();
    // The user's own team, no team at all and then each team the page knows. The size checked
    // below requires at least two teams, so that there is a difference to see.
    std::vector<std::optional<QString>> choices { screen->state().filters().team, std::nullopt };
    for (const QJsonObject& team : screen->state().teams())
        choices.push_back(jsonIdAsString(team.value(u"id")));
    ASSERT_GE(choices.size(), 4U);
    for (const std::optional<QString>& team : choices) {
        SCOPED_TRACE(team.value_or(QStringLiteral("every team")).toStdString());
        WhatsAppChatFilters filters = screen->state().filters();
        filters.team = team;
        // No wait follows: the team is applied to the conversations already loaded, so the list
        // has to be right as soon as the call returns.
        screen->state().setFilters(filters);
        // The expected rows come from the rule applied to the records themselves, while the list
        // works with the numbers given to the teams at decoding. A wrong number shows up as a
        // difference between the two.
        const JsonList expected
            = whatsAppVisibleConversations(screen->state().conversations(), filters, screen->state().teams());
        // Asserted before the loop, as at(row) on a list of another length would run past its end.
        ASSERT_EQ(list.conversationCount(), expected.size());
        for (int row = 0; row < int(expected.size()); ++row) {
            EXPECT_EQ(list.conversationAt(row), expected.at(row));
            EXPECT_EQ(list.hasChipsAt(row), whatsAppHasContactChips(expected.at(row)));
        }
    }
}

TEST_F(WhatsAppChatScreenTest, ARowChangedInPlaceIsShownAsItNowIs)
{
    // The rows' pass reads bytes made while the list was decoded: a conversation changed on the page after
    // that is read again, so a closed one leaves "Todas" and a tagged one gets its chips' line.
    WhatsAppChatScreen* screen = open();
    // Without a team filter the pass reads nothing but those bytes.
    WhatsAppChatFilters everyTeam = screen->state().filters();
    everyTeam.team.reset();
    screen->state().setFilters(everyTeam);
    // Has three results: nothing when the conversation is not shown, false when it is shown
    // without chips and true when it is shown with them.
    const auto shown = [screen](const QString& id) -> std::optional<bool> {
        const WhatsAppVisibleRows rows = screen->state().visibleRows();
        for (qsizetype row = 0; row < rows.conversations.size(); ++row) {
            if (rows.conversations.at(row).value(u"id").toString() == id)
                return rows.chips.at(std::size_t(row)) != 0;
        }
        return std::nullopt;
    };
    QStringList plain;
    for (const QJsonObject& conversation : screen->state().conversations()) {
        const QString id = conversation.value(u"id").toString();
        // An empty optional does not equal false, so hidden conversations are passed over here and
        // only rows shown without chips are collected.
        if (shown(id) == false)
            plain.append(id);
    }
    ASSERT_GE(plain.size(), 2) << "two shown rows without chips";
    // Merges the named keys into the conversation with that id. The first change should remove its
    // row, the second should add the line of chips to its own; both were decoded before, so an
    // answer taken from the old bytes would show neither.
    screen->state().mergeConversationKeys(QJsonObject { { "id", plain.at(0) }, { "status", "closed" } });
    screen->state().mergeConversationKeys(QJsonObject { { "id", plain.at(1) },
        { "tags", QJsonArray { QJsonObject { { "name", "Retorno" }, { "color", "#2E7D32" } } } } });
    EXPECT_EQ(shown(plain.at(0)), std::nullopt);
    EXPECT_EQ(shown(plain.at(1)), true);
    const ConversationListModel& list = screen->conversationPane()->list()->conversations();
    // Looked up by id after the changes, because the row that left may have stood above this one
    // and moved it up.
    const std::optional<int> tagged = list.rowOfId(plain.at(1));
    ASSERT_TRUE(tagged);
    EXPECT_TRUE(list.hasChipsAt(*tagged));
    EXPECT_FALSE(list.rowOfId(plain.at(0)));
}
