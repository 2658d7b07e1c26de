// The chat window's composer beyond plain text: mentions picked from the team (detection, picking,
// conversion to markup at sending, restored after a failed send), photos and voice messages.

#include "core/audio/audio_capture.h"
#include "core/audio/voice_note_recording_bar.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/conversation/conversation_composer.h"
#include "core/widgets/conversation/message_bubble_delegate.h"
#include "core/widgets/conversation/message_thread_model.h"
#include "core/widgets/conversation/message_thread_view.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "features/team_chat/models/team_chat_mentions.h"
#include "features/team_chat/models/team_chat_photo.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/team_chat_dock.h"
#include "features/team_chat/team_chat_dock_controller.h"
#include "features/team_chat/widgets/chat_window.h"
#include "features/team_chat/widgets/team_chat_mention_picker.h"

#include "chosen_file_picker.h"
#include "dev_context.h"
#include "fake_cameras.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "stand_in_audio_capture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QHelpEvent>
#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The id is taken as a raw JSON value so that a case can pass a number or a string; the candidates
// test needs both kinds.
QJsonObject member(const QJsonValue& id, const QString& name) { return { { "id", id }, { "name", name } }; }

// The tooltip the thread shows while the pointer rests at `point` of its viewport.
QString tooltipAt(MessageThreadView* view, QPoint point)
{
    // The event goes to the viewport, not to the view, because `point` is in viewport coordinates.
    // sendEvent delivers it before returning, so the tooltip's state can be read on the next line.
    // An empty result means that no tooltip is showing.
    QHelpEvent help(QEvent::ToolTip, point, view->viewport()->mapToGlobal(point));
    QApplication::sendEvent(view->viewport(), &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

// Two kinds of "nothing" are told apart here. A lone "@" gives an optional holding an empty query,
// so a mention has begun and has no letters yet; std::nullopt means that no mention is being typed
// at the end of the text.
TEST(TeamChatMentionsTest, TheQueryIsTheWordAfterAFreeStandingAt)
{
    struct Case
    {
        const char* before;
        std::optional<QString> query;
    };
    // The "@" counts at the start of the text, after a space or after a line break, but not glued
    // to a word, which keeps "ana@clinica" an e-mail-like text. Whatever ends the word ends the
    // query too: "oi @ana" would give "ana", while the same text with a space behind it gives
    // none.
    const QList<Case> cases {
        { "@", QString() },
        { "@Bru", QStringLiteral("Bru") },
        { "oi @an", QStringLiteral("an") },
        { "linha\n@ca", QStringLiteral("ca") },
        { "ana@clinica", std::nullopt },
        { "oi @ana ", std::nullopt },
        // A line break ends the word as a space does.
        { "oi @ana\n", std::nullopt },
        { "oi @ana@", std::nullopt },
        { "sem arroba", std::nullopt },
    };
    for (const Case& item : cases)
        EXPECT_EQ(mentionQuery(QString::fromUtf8(item.before)), item.query) << item.before;
}

TEST(TeamChatMentionsTest, CandidatesFoldAccentsStopAtSixAndNeedANumericId)
{
    // All three names match "ange" once case and accents are folded, so the names alone do not
    // decide the result. The second member has the string "2" as id and drops out for that reason,
    // which leaves the first and the third, in the order of the list.
    JsonList members { member(1, QStringLiteral("Ângela Souza")), member("2", QStringLiteral("Angelo Texto")),
        member(3, QStringLiteral("ANGELICA")) };
    // Eight more members with ids 10 to 17 make eleven in all, ten of them with a numeric id. The
    // empty query below therefore has more matches than the limit, and only six come back.
    for (int i = 0; i < 8; ++i)
        members.append(member(10 + i, QStringLiteral("Membro %1").arg(i)));
    const JsonList found = mentionCandidates(members, QStringLiteral("ange"));
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found.at(0).value(u"name").toString(), "Ângela Souza");
    EXPECT_EQ(found.at(1).value(u"name").toString(), "ANGELICA");
    EXPECT_EQ(mentionCandidates(members, QString()).size(), 6);
}

TEST(TeamChatMentionsTest, InsertingReplacesOnlyTheQueryBeforeTheCursor)
{
    // Cursor 6 stands right after "@Br", with "xyz" behind it. The three characters from position
    // 3 give way to "@Bruno Costa " with its closing space, 13 characters, so the cursor lands at
    // 3 + 13 = 16 and "xyz fim" follows untouched.
    const std::optional<MentionInsertion> middle
        = insertMention(QStringLiteral("oi @Brxyz fim"), 6, QStringLiteral("Br"), QStringLiteral("Bruno Costa"), 2);
    ASSERT_TRUE(middle);
    EXPECT_EQ(middle->text, "oi @Bruno Costa xyz fim");
    EXPECT_EQ(middle->cursor, 16);
    EXPECT_EQ(middle->mention, (PendingMention { QStringLiteral("@Bruno Costa"), QStringLiteral("Bruno Costa"), 2 }));
    // The query stands before the cursor but has no "@" in front of it, so there is nothing to
    // replace and no insertion comes back.
    EXPECT_FALSE(insertMention(QStringLiteral("oi Br"), 5, QStringLiteral("Br"), QStringLiteral("Bruno"), 2));
}

// A picked mention is held as its visible label plus the user's id, and only sending joins the
// two. The label in the text is what ties them together, so a label the user has deleted leaves
// its entry without effect, and a label typed by hand has no id to be given.
TEST(TeamChatMentionsTest, ResolvingTurnsPickedMentionsIntoMarkup)
{
    const PendingMention ana { QStringLiteral("@Ana"), QStringLiteral("Ana"), 1 };
    const PendingMention anaLima { QStringLiteral("@Ana Lima"), QStringLiteral("Ana Lima"), 4 };
    struct Case
    {
        const char* name;
        QString text;
        QList<PendingMention> pending;
        QString expected;
    };
    // "@Ana" is also the beginning of "@Ana Lima". Replacing the short label wherever it occurs
    // would give "@[Ana](1) Lima" and mention the wrong person, so the pair is tried in both
    // orders, of the text and of the picks.
    const QList<Case> cases {
        { "overlapping labels, shorter first", QStringLiteral("@Ana e @Ana Lima"), { ana, anaLima },
            QStringLiteral("@[Ana](1) e @[Ana Lima](4)") },
        { "overlapping labels, longer first", QStringLiteral("@Ana Lima e @Ana"), { anaLima, ana },
            QStringLiteral("@[Ana Lima](4) e @[Ana](1)") },
        { "picked twice, present twice", QStringLiteral("@Ana @Ana"), { ana, ana },
            QStringLiteral("@[Ana](1) @[Ana](1)") },
        { "picked twice, present once", QStringLiteral("só @Ana"), { ana, ana }, QStringLiteral("só @[Ana](1)") },
        { "deleted mention", QStringLiteral("nada aqui"), { ana }, QStringLiteral("nada aqui") },
        { "typed by hand without picking", QStringLiteral("@Carla"), {}, QStringLiteral("@Carla") },
    };
    for (const Case& item : cases)
        EXPECT_EQ(resolveMentions(item.text, item.pending), item.expected) << item.name;
}

namespace {

class TeamChatComposerTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // The overrides must be in place before openGeneral() builds the dock and its window. The
        // factory gets the fixture's microphone, so a test can change the next take while the
        // window is already open.
        scope().overrideWith(audioCaptureFactoryProvider,
            [this](ProviderScope&) { return std::make_unique<StandInAudioCaptureFactory>(microphone); });
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        // SafeFilePicker stays in the path and only the picker beneath it is replaced. Tests write
        // `picked` again after the window is open and expect the next choice to follow the new
        // list.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        session();
    }
    // A picture of that size written under `name` in the test's folder, to be picked next.
    void pickPicture(const QString& name, QSize size, bool transparent)
    {
        // Transparency decides the format that is sent. An alpha of 100 keeps the picture a PNG,
        // while an opaque one becomes a JPEG: "recibo.jpg" made transparent goes out as
        // "recibo.png", and opaque "quadro.png" as "quadro.jpg".
        QImage image(size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        image.fill(transparent ? QColor(10, 20, 30, 100) : QColor(200, 40, 40));
        const QString path = files.filePath(name);
        // The bytes are PNG whatever the extension of `name` says, so a test can give a file a
        // name that contradicts its content. If saving fails, the helper returns here and `picked`
        // keeps its former value.
        ASSERT_TRUE(image.save(path, "PNG"));
        picked = { path };
    }
    void failMediaMessages()
    {
        // The setting is written into the service's store and nothing here takes it back, so it
        // holds for the rest of the test. Call it after the sends that are meant to succeed.
        devService().store().update(QStringLiteral("team_chat_demo_settings"), QStringLiteral("1"),
            QJsonObject { { "failing_media_upload", true } });
    }
    // The list is in order of arrival, so back() is the latest upload. Wait for the message that
    // follows an upload before calling back(), since the list is empty until then.
    std::vector<RecordedRequest> uploads() { return service().requestsTo("POST", "/v1/files/upload-url"); }

    // Opens the "tcg" conversation and returns its window once it is visible. The thread may still
    // be loading at that point, so a test that needs the buttons enabled has to wait for that
    // itself. Failures are reported with EXPECT because gtest's ASSERT works only in functions
    // returning void.
    ChatWindow* openGeneral()
    {
        auto* page = show(new QWidget);
        resizeWindow(1366, 768);
        // The page owns the dock as its parent. The window is resized first because the dock
        // copies the page's rectangle at this moment.
        auto* dock = new TeamChatDock(page);
        dock->setGeometry(page->rect());
        dock->show();
        TeamChatConversationsController& conversations = scope().read(teamChatConversationsProvider);
        conversations.ensureStarted();
        // Members have to be there before a test types "@", since the mention picker offers names
        // from the team.
        EXPECT_TRUE(waitUntil([&] { return !conversations.members().isEmpty() && !conversations.loading(); }));
        scope().read(teamChatDockProvider).open(QStringLiteral("tcg"));
        ChatWindow* window = nullptr;
        // The dock may not have the window yet on the first tries, so the lookup is repeated and
        // the last result is kept in `window` for the caller.
        EXPECT_TRUE(waitUntil([&] { return (window = dock->windowOf(QStringLiteral("tcg"))) && window->isVisible(); }));
        return window;
    }
    // An empty string stands for "no message posted yet" as well as for a message without text, so
    // waiting for a non-empty body works only for text messages.
    QString lastSentBody()
    {
        const auto sent = service().requestsTo("POST", "/v1/team-chat/conversations/tcg/messages");
        return sent.empty() ? QString() : sent.back().json().toObject().value(u"body").toString();
    }

    // Time in the composer moves only when a test advances this clock, which lets a five-minute
    // recording pass at once.
    ManualClock clock;
    StandInMicrophone microphone;
    // Full paths of the files that the next choice returns; pickPicture() replaces the whole list.
    QStringList picked;
    // Pictures are written here, and the folder goes away with the fixture.
    QTemporaryDir files;
};

} // namespace

TEST_F(TeamChatComposerTest, MentionsPickedFromThePickerAreSentAsMarkup)
{
    ChatWindow* window = openGeneral();
    QPlainTextEdit* editor = window->composer()->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("@"));
    ASSERT_TRUE(window->mentionPicker()->isVisible());
    EXPECT_EQ(window->mentionPicker()->names(), (QStringList { "Bruno Costa", "Carla Mendes" }));
    grabToPng(&this->window(), "team_chat_mention_picker");
    // The letters join the "@" already typed, so the query becomes "bru" and the list narrows
    // without regard to case.
    QTest::keyClicks(editor, QStringLiteral("bru"));
    EXPECT_EQ(window->mentionPicker()->names(), QStringList { "Bruno Costa" });
    // Picking swaps "@bru" for the full name and a space. That space ends the word, so there is no
    // query any more and the picker closes.
    ASSERT_TRUE(window->mentionPicker()->pick(QStringLiteral("Bruno Costa")));
    EXPECT_EQ(editor->toPlainText(), "@Bruno Costa ");
    EXPECT_FALSE(window->mentionPicker()->isVisible());
    QTest::keyClicks(editor, QStringLiteral("e @CAR"));
    ASSERT_TRUE(window->mentionPicker()->pick(QStringLiteral("Carla Mendes")));
    QTest::keyClicks(editor, QStringLiteral("vejam"));
    EXPECT_EQ(editor->toPlainText(), "@Bruno Costa e @Carla Mendes vejam");
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !lastSentBody().isEmpty(); }));
    // The field showed plain names until now; the ids 2 and 3 come from the two picks. The list of
    // pending mentions must be empty afterwards, or a later message with the same name would
    // inherit them.
    EXPECT_EQ(lastSentBody(), "@[Bruno Costa](2) e @[Carla Mendes](3) vejam");
    EXPECT_TRUE(window->pendingMentions().isEmpty());

    // Without a mouse: back from the field to the rows, down to Carla, Enter picks her.
    QTest::keyClicks(editor, QStringLiteral("Oi @"));
    ASSERT_TRUE(window->mentionPicker()->isVisible());
    // Each Backtab goes to whichever widget has the focus by then. The limit of eight steps turns
    // a broken focus chain into a failed assertion below instead of an endless loop.
    for (int step = 0; step < 8 && QApplication::focusWidget() != window->mentionPicker()->list(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), window->mentionPicker()->list());
    // The first row, Bruno, is current when the list gets the focus, so a single Down reaches
    // Carla.
    QTest::keyClick(window->mentionPicker()->list(), Qt::Key_Down);
    grabToPng(&this->window(), "team_chat_mention_picker_keyboard");
    QTest::keyClick(window->mentionPicker()->list(), Qt::Key_Return);
    EXPECT_EQ(editor->toPlainText(), "Oi @Carla Mendes ");
    EXPECT_TRUE(editor->hasFocus());
    EXPECT_FALSE(window->mentionPicker()->isVisible());
}

// The chat's row: the photo button with a camera, the microphone as a button of its own before the field,
// "Enviar" always there; a blank field sends nothing, and while a send runs the three buttons rest.
TEST_F(TeamChatComposerTest, TheComposerRowOffersPhotoVoiceAndSendSideBySide)
{
    using namespace std::chrono_literals;
    ChatWindow* window = openGeneral();
    auto* attach = window->findChild<AppIconButton*>(QStringLiteral("composerAttach"));
    auto* mic = window->findChild<AppIconButton*>(QStringLiteral("composerMic"));
    auto* send = window->findChild<AppIconButton*>(QStringLiteral("composerSend"));
    ASSERT_TRUE(attach && mic && send);
    EXPECT_EQ(attach->iconKind(), AppIconKind::camera);
    EXPECT_EQ(mic->toolTip(), QString::fromUtf8("Gravar áudio"));
    QPlainTextEdit* editor = window->composer()->editor();
    EXPECT_TRUE(mic->isVisible());
    // The send button is not disabled for a blank field; the check for blank text happens when it
    // is pressed, as the click on three spaces shows.
    EXPECT_TRUE(send->isVisible() && send->isEnabled()) << "a blank field leaves \"Enviar\" pressable";
    EXPECT_LT(attach->x(), mic->x());
    EXPECT_LT(mic->x(), editor->x());
    EXPECT_LT(editor->x(), send->x());
    QTest::keyClicks(editor, QStringLiteral("   "));
    QTest::mouseClick(send, Qt::LeftButton);
    EXPECT_EQ(editor->toPlainText(), u"   ") << "nothing sent, the spaces stay";

    // The answer is held back for three seconds so that the sending state lasts long enough to be
    // seen and its disabled buttons checked.
    service().injectFault("POST", "/v1/team-chat/conversations/{id}/messages", { FakeFault::Kind::late, 3000ms });
    editor->clear();
    QTest::keyClicks(editor, QStringLiteral("oi"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return window->composer()->isSending(); }));
    EXPECT_FALSE(mic->isEnabled());
    EXPECT_FALSE(attach->isEnabled());
    EXPECT_FALSE(send->isEnabled());
    grabToPng(&this->window(), "team_chat_composer_sending");
    ASSERT_TRUE(waitUntil([&] { return !window->composer()->isSending(); }));
    EXPECT_TRUE(mic->isEnabled());
    EXPECT_EQ(lastSentBody(), u"oi");
}

TEST_F(TeamChatComposerTest, AFailedSendGivesBackTheReadableTextAndItsMentions)
{
    ChatWindow* window = openGeneral();
    // The message endpoint now answers 500 with an error text, which makes this a definite
    // failure, unlike the lost answer in the next test.
    service().replace("POST", "/v1/team-chat/conversations/{id}/messages",
        FakeAnswer::json(QJsonObject { { "error", "Falhou" } }, 500));
    QPlainTextEdit* editor = window->composer()->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("oi @Ca"));
    ASSERT_TRUE(window->mentionPicker()->pick(QStringLiteral("Carla Mendes")));
    QTest::keyClick(editor, Qt::Key_Return);
    // Picking left a space after the name, so the field read "oi @Carla Mendes " before sending.
    // The text awaited here has no such space, so the wait cannot be met by the field as it was
    // before Return.
    ASSERT_TRUE(waitUntil([&] { return editor->toPlainText() == u"oi @Carla Mendes"; }));
    // The mention has to come back along with the text. With the text alone, a second attempt
    // would send "@Carla Mendes" as plain words instead of "@[Carla Mendes](3)".
    ASSERT_EQ(window->pendingMentions().size(), 1);
    EXPECT_EQ(window->pendingMentions().first().userId, 3);
}

// The service stored the message and its answer was lost on the way back: the notice says the
// result is unknown, not that the send failed, the text comes back, and sending it again is the same send.
TEST_F(TeamChatComposerTest, AMessageSentAgainAfterALostAnswerIsStoredOnce)
{
    ChatWindow* window = openGeneral();
    // The callback builds the answer for a stored message, and `count` makes its id differ from
    // one stored message to the next. The shared counter tells how many were stored, which is not
    // the same as how many requests came in.
    const std::shared_ptr<int> stored = storeLosingAnswers(service(), "POST",
        QStringLiteral("/v1/team-chat/conversations/{id}/messages"), [](const RecordedRequest& request, int count) {
            return QJsonObject { { "chat_message",
                QJsonObject { { "id", QStringLiteral("kept-%1").arg(count) }, { "conversation_id", "tcg" },
                    { "user_id", 1 }, { "body", request.json().toObject().value(u"body") },
                    { "created_at", "2026-12-16T14:29:00Z" } } } };
        });
    const auto posts = [this] { return service().requestsTo("POST", "/v1/team-chat/conversations/tcg/messages"); };
    QPlainTextEdit* editor = window->composer()->editor();
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("Sala 2 liberada"));
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return editor->toPlainText() == u"Sala 2 liberada"; }));
    // The field reads the same before sending and after the text is given back, so the notice is
    // the firm sign that the first attempt has ended.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    EXPECT_FALSE(notices().join(u'|').contains(u"Erro ao enviar")) << "a lost answer is no failure";

    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 2 && editor->toPlainText().isEmpty(); }));
    // Two requests arrived but one message was stored, because both carried the same idempotency
    // key.
    EXPECT_EQ(*stored, 1);
    const QList<QByteArray> keys = idempotencyKeys(posts());
    // Two missing keys would also compare equal, so the first one is checked for content before
    // the comparison.
    EXPECT_FALSE(keys.at(0).isEmpty());
    EXPECT_EQ(keys.at(0), keys.at(1));
}

TEST(TeamChatPhotoTest, ThePhotosTypeFollowsTheNameOfWhatIsWritten)
{
    struct Case
    {
        const char* name;
        const char* mime;
    };
    // Only the last extension counts, in either case, and anything other than PNG or WebP in this
    // list falls back to JPEG: "x.png.jpg" is a JPEG, and so is a name without an extension.
    for (const Case& item :
        { Case { "FOTO.PNG", "image/png" }, Case { "photo.heic", "image/jpeg" }, Case { "quadro.webp", "image/webp" },
            Case { "sem-extensao", "image/jpeg" }, Case { "x.png.jpg", "image/jpeg" } })
        EXPECT_EQ(teamChatImageMime(QString::fromUtf8(item.name)), item.mime) << item.name;

    // The longer side is brought down to 1920 and the other follows in proportion: 1000 × 1920 /
    // 3000 = 640.
    QImage wide(3000, 1000, QImage::Format_RGB32);
    wide.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    wide.save(&buffer, "PNG");
    // A PNG named like a PNG without transparency is written, and sent, as JPEG.
    const std::optional<TeamChatPhoto> photo = prepareTeamChatPhoto(png, QStringLiteral("FOTO.PNG"));
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->fileName, "FOTO.jpg");
    EXPECT_EQ(photo->mimeType, "image/jpeg");
    EXPECT_EQ(QImage::fromData(photo->bytes).size(), QSize(1920, 640));
    // Bytes that do not decode as a picture yield no photo, whatever the name promises.
    EXPECT_FALSE(prepareTeamChatPhoto(QByteArray("not a picture"), QStringLiteral("a.jpg")));
}

TEST_F(TeamChatComposerTest, APhotoIsFittedUploadedWithTheTypeOfItsBytesAndSent)
{
    ChatWindow* window = openGeneral();
    // The name says JPEG while the content is a transparent PNG. Both the name and the type of the
    // upload must follow the bytes that are sent, hence "recibo.png" below.
    pickPicture(QStringLiteral("recibo.jpg"), QSize(2400, 2400), true);
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("composerAttach")), Qt::LeftButton);
    const auto posts = [this] { return service().requestsTo("POST", "/v1/team-chat/conversations/tcg/messages"); };
    // The message refers to the uploaded file by `stored_file_id`, so once it has arrived the
    // upload request is there to be read.
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1; }));
    const QJsonObject upload = uploads().back().json().toObject();
    EXPECT_EQ(upload.value(u"original_name"), "recibo.png");
    EXPECT_EQ(upload.value(u"mime_type"), "image/png");
    EXPECT_EQ(upload.value(u"resource_type"), "team_chat_media");
    EXPECT_FALSE(posts().front().json().toObject().value(u"stored_file_id").toString().isEmpty());
    // The photo shows in the thread from the address the service answered.
    ASSERT_TRUE(waitUntil([window] {
        const JsonList& shown = window->thread()->thread().messages();
        return !shown.isEmpty() && shown.last().value(u"attachment").toObject().value(u"kind").toString() == u"image";
    }));

    grabToPng(&this->window(), "team_chat_photo_sent");

    // From here on the service refuses the media, and the notice joins the composer's own words
    // with the reason given by the service.
    failMediaMessages();
    pickPicture(QStringLiteral("outra.png"), QSize(40, 40), false);
    QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("composerAttach")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Erro ao enviar a foto: Não foi possível receber o arquivo."); }));
}

TEST_F(TeamChatComposerTest, WithACameraThePhotoCanBeTakenAndIsSentAsAJpeg)
{
    // The cameras have to be known before the window is opened. With one present, the photo button
    // offers a menu with taking and choosing; without one, as in the test before, a click goes
    // straight to choosing a file.
    FakeCameraDevices cameras(scope());
    ChatWindow* window = openGeneral();
    auto* attach = qobject_cast<QAbstractButton*>(window->findChild<QWidget*>(QStringLiteral("composerAttach")));
    ASSERT_TRUE(attach);
    ASSERT_TRUE(waitUntil([attach] { return attach->isEnabled(); })); // the window comes up before its thread
    ASSERT_TRUE(chooseMenuEntry(attach, QStringLiteral("Tirar foto")));
    ASSERT_TRUE(takePictureInCameraDialog());
    const auto posts = [this] { return service().requestsTo("POST", "/v1/team-chat/conversations/tcg/messages"); };
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1; }));
    const QJsonObject upload = uploads().back().json().toObject();
    EXPECT_EQ(upload.value(u"original_name"), "foto.jpg");
    EXPECT_EQ(upload.value(u"mime_type"), "image/jpeg");

    // The service has the message; the composer takes another once it has read the answer.
    ASSERT_TRUE(waitUntil([attach] { return attach->isEnabled(); }));
    pickPicture(QStringLiteral("quadro.png"), QSize(40, 40), false);
    ASSERT_TRUE(waitUntil([attach] { return attach->isEnabled(); })) << "the first photo's send has ended";
    ASSERT_TRUE(chooseMenuEntry(attach, QStringLiteral("Escolher foto")));
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 2; }));
    // The small picture is opaque, so it is converted although it was chosen as a PNG, and its
    // extension changes with it.
    EXPECT_EQ(uploads().back().json().toObject().value(u"original_name"), "quadro.jpg");
}

TEST_F(TeamChatComposerTest, APhotoThatCannotBeLoadedSaysSoInTheBubbleAndInTheViewer)
{
    const QString missing = service().origin().toString() + QStringLiteral("/v1/files/sumiu.png");
    // The message is put into the store before the window opens, so it comes in with the
    // conversation's first load.
    devService().store().create("team_chat_messages",
        QJsonObject { { "conversation_id", "tcg" }, { "user_id", 2 }, { "body", "" },
            { "created_at", devService().store().clock().nowText() },
            { "attachment", QJsonObject { { "kind", "image" }, { "url", missing } } } });
    ChatWindow* window = openGeneral();
    MessageThreadView* view = window->thread();
    const MessageThreadModel& thread = view->thread();
    ASSERT_TRUE(waitUntil([&] { return thread.rowCount() > 0 && thread.contentAt(thread.rowCount() - 1).media; }));
    const int row = thread.rowCount() - 1;
    EXPECT_EQ(thread.contentAt(row).media->unavailableText, "Foto indisponível");
    // The cache gives no value while nothing is known about the address and a null image once
    // loading has failed. Waiting for the null image makes sure the bubble is checked in its
    // failed state and not while still loading.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QImage> image = currentImageCache()->imageFor(QUrl(missing));
        return image && image->isNull();
    }));
    settleLayouts();
    grabToPng(&this->window(), "team_chat_photo_unavailable");

    const QModelIndex index = thread.index(row);
    view->scrollTo(index);
    settleLayouts();
    // The geometry is relative to the row, so the row's visualRect corner has to be added to get a
    // point in the viewport. It is taken after scrolling and settling, since either can move the
    // row.
    const MessageBubbleGeometry at = view->bubbles().geometryOf(thread.contentAt(row), view->bubbles().rowWidth());
    // The photo's 220 × 165 box stays (narrowed to the bubble's room), the words inside it.
    EXPECT_LE(at.media.width(), 220);
    EXPECT_GT(at.media.width(), 150);
    // The height follows the width at 220 to 165, for example 150 at a width of 200; one pixel is
    // allowed for rounding.
    EXPECT_NEAR(at.media.height(), at.media.width() * 165 / 220, 1);
    EXPECT_EQ(tooltipAt(view, view->visualRect(index).topLeft() + at.media.center()), "Ver foto");
    // A photo that failed to load still opens the viewer, which then shows the message in place of
    // the picture.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).topLeft() + at.media.center());
    QWidget* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        // The viewer is looked up by name among all widgets of the application, and has to be
        // visible, so one that is hidden does not count.
        for (QWidget* widget : QApplication::allWidgets()) {
            if (widget->objectName() == u"teamChatPhotoViewer" && widget->isVisible())
                viewer = widget;
        }
        return viewer != nullptr;
    }));
    const auto* message = findNamed<QLabel>(viewer, QStringLiteral("imageViewerMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), "Foto indisponível. Feche e abra de novo.");
    const auto* download = findNamed<QPushButton>(viewer, QStringLiteral("teamChatPhotoDownload"));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->property("variant"), "tonal");
    // Icons have no useful equality, so both are drawn at 18 px and compared as images, which
    // checks shape and colour together.
    EXPECT_EQ(download->icon().pixmap(18).toImage(),
        themedIcon(u"download", currentAccent().onSecondaryContainer).pixmap(18).toImage());
    // Under the picture, at the right: "Baixar foto", 8 px, then "Fechar", which closes the viewer.
    auto* close = findNamed<QPushButton>(viewer, QStringLiteral("teamChatPhotoClose"));
    ASSERT_TRUE(close);
    EXPECT_TRUE(isTextButton(close));
    settleLayouts();
    // Positions are mapped to the viewer first because x() and y() are relative to each widget's
    // own parent.
    EXPECT_GE(download->mapTo(viewer, QPoint()).y(), message->mapTo(viewer, QPoint(0, message->height())).y());
    // Mapping the point at width() gives the first pixel past the download button, so the
    // difference is exactly the gap.
    EXPECT_EQ(close->mapTo(viewer, QPoint()).x() - download->mapTo(viewer, QPoint(download->width(), 0)).x(), 8);
    grabDialogToPng(viewer, "team_chat_photo_viewer_unavailable");
    // Closing may delete the viewer or merely hide it. The QPointer turns null on deletion, so
    // both outcomes can be checked without touching a dead widget.
    QPointer<QWidget> shownViewer(viewer);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !shownViewer || !shownViewer->isVisible(); }));
}

TEST_F(TeamChatComposerTest, VoiceMessagesAreSentCancelledOrToldWhyNot)
{
    ChatWindow* window = openGeneral();
    // Presses the microphone and returns the bar once it is really recording. The result has to be
    // taken anew for each recording, because a finished or cancelled bar is deleted.
    const auto record = [&] {
        QTest::mouseClick(window->findChild<QWidget*>(QStringLiteral("composerMic")), Qt::LeftButton);
        VoiceNoteRecordingBar* bar = window->recordingBar();
        EXPECT_TRUE(bar && waitUntil([bar] { return bar->phase() == VoiceNoteRecordingBar::Phase::recording; }));
        return bar;
    };
    const auto posts
        = [this] { return service().requestsTo("POST", "/v1/team-chat/conversations/tcg/messages").size(); };

    VoiceNoteRecordingBar* bar = record();
    ASSERT_TRUE(bar);
    // The bar leads with a filled dot in the error colour.
    const auto* dot = bar->findChild<QLabel*>(QStringLiteral("voiceNoteRecordingDot"));
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->size(), QSize(16, 16));
    const QImage drawn = dot->pixmap().toImage();
    EXPECT_EQ(drawn.pixelColor(drawn.width() / 2, drawn.height() / 2).rgb(), appColors().danger.rgb());
    const QAbstractButton* cancel = button(bar, QStringLiteral("Cancelar"));
    const QAbstractButton* send = button(bar, QStringLiteral("Enviar áudio"));
    ASSERT_TRUE(cancel && send);
    settleLayouts();
    // QRect::right() is the last pixel inside the rectangle, hence the extra 1: a button from 100
    // to 179 followed by one at 184 leaves 184 - 179 - 1 = 4.
    EXPECT_EQ(send->x() - cancel->geometry().right() - 1, 4);
    clock.advance(std::chrono::seconds(65));
    EXPECT_TRUE(shows(bar, QStringLiteral("Gravando 1:05 de 5:00")));
    // The take is sized at 8,000 bytes for each second advanced, 520,000 here, and has to be set
    // before the recording is finished.
    microphone.nextTake = QByteArray(65 * 8000, 'v');
    ASSERT_TRUE(click(bar, QStringLiteral("Enviar áudio")));
    ASSERT_TRUE(waitUntil([&] { return posts() == 1 && !window->recordingBar(); }));
    const QJsonObject upload = uploads().back().json().toObject();
    EXPECT_TRUE(upload.value(u"original_name").toString().startsWith(u"audio"));
    // The voice message's bubble names its download.
    MessageThreadView* view = window->thread();
    ASSERT_TRUE(waitUntil([view] {
        const MessageThreadModel& shown = view->thread();
        return shown.rowCount() > 0 && shown.contentAt(shown.rowCount() - 1).media;
    }));
    settleLayouts();
    const QModelIndex voiceRow = view->thread().index(view->thread().rowCount() - 1);
    view->scrollTo(voiceRow);
    settleLayouts();
    const MessageBubbleGeometry voiceAt
        = view->bubbles().geometryOf(view->thread().contentAt(voiceRow.row()), view->bubbles().rowWidth());
    EXPECT_EQ(tooltipAt(view, view->visualRect(voiceRow).topLeft() + voiceAt.downloadButton.center()), "Baixar áudio");
    EXPECT_EQ(upload.value(u"resource_type"), "team_chat_media");

    bar = record();
    ASSERT_TRUE(click(bar, QStringLiteral("Cancelar")));
    // The bar is put away at once (and deleted later).
    ASSERT_TRUE(waitUntil([&] { return !window->composer()->replacement(); }));
    // The count still stands at the one message from before, so cancelling sent nothing.
    EXPECT_EQ(posts(), 1u);

    // Reaching 5:00 sends by itself, once.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    microphone.nextTake = QByteArray(300 * 8000, 'v');
    bar = record();
    // The bar may be deleted while the test waits for the automatic send, so it is watched through
    // a QPointer and finish() is called only if it still exists.
    QPointer<VoiceNoteRecordingBar> limited(bar);
    clock.advance(std::chrono::seconds(300));
    ASSERT_TRUE(waitUntil([&] { return posts() == 2; }));
    // "Enviar áudio" coming right after the limit sends nothing more.
    if (limited)
        limited->finish();
    ASSERT_TRUE(waitUntil([&] { return !window->composer()->replacement(); }));
    EXPECT_EQ(posts(), 2u);

    // An empty take stands for a microphone that caught nothing: the user gets a notice and the
    // count stays at two.
    microphone.nextTake.clear();
    // Qt carries out deleteLater() only when deferred deletions are processed. Forcing that here,
    // as before the other recordings, destroys the old bar before a new one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bar = record();
    ASSERT_TRUE(click(bar, QStringLiteral("Enviar áudio")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Não captei áudio. Fale mais perto do microfone."); }));
    EXPECT_EQ(posts(), 2u);

    // Short but not empty, so it gets past the check for a silent recording and reaches the
    // upload, which is what has to fail this time.
    microphone.nextTake = QByteArray(4000, 'v');
    failMediaMessages();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bar = record();
    ASSERT_TRUE(click(bar, QStringLiteral("Enviar áudio")));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"Erro ao enviar o áudio: Não foi possível receber o arquivo."); }));
    // The composer's row comes back after a failed send too, so the user is not left with a dead
    // recording bar.
    ASSERT_TRUE(waitUntil([&] { return !window->composer()->replacement(); }));
}
