// The group picture chooser: what it reports for an icon, an image kept and an image uploaded (always as
// a JPEG), a refused upload, and the group dialogs waiting for a picture still on its way.

#include "core/api/api_call_log.h"
#include "core/api/api_request.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "features/team_chat/group_avatar_editor.h"
#include "features/team_chat/team_chat_conversations_controller.h"
#include "features/team_chat/widgets/team_chat_create_group_dialog.h"
#include "features/team_chat/widgets/team_chat_manage_group_dialog.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Tests emit the picker's signal or call the editor's setters, then compare the newest entry in
// reports with what the group should be saved with.
class GroupAvatarEditorTest : public ScreenTest
{
protected:
    // The listener is attached after the editor is built and shown, so the tests count on the
    // starting report coming later than that and wait for it. Three empty optionals describe a new
    // group.
    GroupAvatarEditor* showEditor(std::optional<QString> url, std::optional<QString> icon, std::optional<QString> color)
    {
        session();
        auto* editor = show(new GroupAvatarEditor(url, icon, color));
        QObject::connect(
            editor, &GroupAvatarEditor::changed, editor, [this](const QJsonObject& avatar) { reports.append(avatar); });
        return editor;
    }
    // A real encoded image rather than arbitrary bytes, since the editor has to decode it to turn
    // it into a JPEG. The .png name lets a test see that the extension changes too.
    static PickedFile pngFile()
    {
        QImage image(8, 8, QImage::Format_RGB32);
        // A QImage of a given size starts with uninitialised pixels, so it is filled before it is
        // encoded.
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return { bytes, QStringLiteral("logo.png") };
    }

    // In order of arrival: first() is the starting state, last() the current one. Both need a
    // non-empty list, hence the wait at the start of the tests that read it.
    QList<QJsonObject> reports;
};

} // namespace

TEST_F(GroupAvatarEditorTest, ANewGroupStartsOnTheDefaultIconAndReportsIt)
{
    GroupAvatarEditor* editor = showEditor(std::nullopt, std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    // Whole objects are compared, so an extra or missing key fails too. The file id has to be
    // there as an explicit null, not left out.
    EXPECT_EQ(reports.first(),
        (QJsonObject {
            { "stored_file_id", QJsonValue::Null }, { "avatar_icon", "group" }, { "avatar_color", "#6366F1" } }));
    // The report is made within the call, so the next line reads it without waiting.
    editor->chooseIcon("bolt");
    EXPECT_EQ(reports.last().value("avatar_icon"), "bolt");
}

TEST_F(GroupAvatarEditorTest, AnImageIsKeptUntilAnotherIsUploadedAsJpeg)
{
    GroupAvatarEditor* editor = showEditor(QStringLiteral("https://cdn.oravela.dev/g.png"), std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    EXPECT_TRUE(editor->isImageMode());
    // An empty object means that the picture stays as it is; it differs from the icon report,
    // which names all three keys.
    EXPECT_EQ(reports.last(), QJsonObject {});

    // Emitting the picker's own signal takes the place of a file dialog, which a test could not
    // answer.
    Q_EMIT editor->picker()->imageSelected(pngFile());
    // The last report stays empty while the upload runs, so the first one with content is the
    // uploaded picture.
    ASSERT_TRUE(waitUntil([&] { return !reports.last().isEmpty(); }));
    const auto uploads = service().requestsTo("POST", "/v1/files/upload");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_TRUE(uploads.front().body.contains("image/jpeg"));
    EXPECT_TRUE(uploads.front().body.contains("team_chat_avatar"));
    EXPECT_TRUE(uploads.front().body.contains("logo.jpg"));
    // These are the bytes a JPEG begins with: the content itself was converted, not just the type
    // and the file name.
    EXPECT_TRUE(uploads.front().body.contains(QByteArray("\xFF\xD8\xFF", 3)));
    EXPECT_TRUE(reports.last().value("stored_file_id").isString());
    EXPECT_TRUE(reports.last().value("avatar_icon").isNull());

    // No file means the picked image was taken away; the editor falls back to the group's earlier
    // picture and reports "unchanged" again.
    Q_EMIT editor->picker()->imageSelected(std::nullopt);
    EXPECT_EQ(reports.last(), QJsonObject {});
    editor->chooseMode(false);
    EXPECT_EQ(reports.last().value("avatar_icon"), "group");
    // Going to icon mode clears the uploaded file with an explicit null.
    EXPECT_TRUE(reports.last().value("stored_file_id").isNull());
}

TEST_F(GroupAvatarEditorTest, ARefusedUploadIsToldAndChangesNothing)
{
    GroupAvatarEditor* editor = showEditor(QStringLiteral("https://cdn.oravela.dev/g.png"), std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    // The refusal's own message has to appear after the editor's prefix in the notice awaited
    // below.
    service().replace(
        "POST", "/v1/files/upload", FakeAnswer::json(QJsonObject { { "message", "Arquivo grande." } }, 422));
    Q_EMIT editor->picker()->imageSelected(pngFile());
    ASSERT_TRUE(waitUntil([&] { return notices().contains("Erro ao enviar imagem: Arquivo grande."); }));
    EXPECT_FALSE(editor->isUploading());
    EXPECT_EQ(reports.last(), QJsonObject {});
}

TEST_F(GroupAvatarEditorTest, TheLatestImageWinsOverAnEarlierUploadAnsweringLate)
{
    using namespace std::chrono_literals;
    GroupAvatarEditor* editor = showEditor(QStringLiteral("https://cdn.oravela.dev/g.png"), std::nullopt, std::nullopt);
    ASSERT_TRUE(waitUntil([&] { return !reports.isEmpty(); }));
    // Numbers the answers, so that each upload gets its own id: sf-1, sf-2, sf-3.
    int uploaded = 0;
    service().replace("POST", "/v1/files/upload", [&uploaded](const RecordedRequest&) {
        ++uploaded;
        return FakeAnswer::json(
            QJsonObject { { "file", QJsonObject { { "id", QStringLiteral("sf-%1").arg(uploaded) } } } });
    });
    // The client has taken the answers in (the log records each one as it arrives).
    const auto answered = [this](qsizetype count) {
        // isUploading() cannot serve here, because it is already false after a removal while the
        // answer is still due. The log keeps earlier entries, so the counts asked for are running
        // totals: 1, then 3.
        const bool taken = waitUntil([this, count] {
            return scope().read(apiCallLogProvider).entries().filter(QStringLiteral("POST /v1/files/upload")).size()
                == count;
        });
        // Gives work queued behind the log entry a chance to run before the caller checks its
        // effect.
        QCoreApplication::processEvents();
        return taken;
    };

    // Removed while on its way: the late answer brings nothing back.
    service().injectFault("POST", "/v1/files/upload", { FakeFault::Kind::late, 300ms });
    Q_EMIT editor->picker()->imageSelected(pngFile());
    ASSERT_TRUE(editor->isUploading());
    Q_EMIT editor->picker()->imageSelected(std::nullopt);
    // Removing the image ends the wait at once, although the request is still under way.
    EXPECT_FALSE(editor->isUploading());
    ASSERT_TRUE(answered(1));
    EXPECT_EQ(reports.last(), QJsonObject {});
    EXPECT_FALSE(editor->isUploading());

    // A second image picked while the first uploads: the first's late answer neither replaces it nor ends the wait.
    service().injectFault("POST", "/v1/files/upload", { FakeFault::Kind::late, 300ms });
    Q_EMIT editor->picker()->imageSelected(pngFile());
    Q_EMIT editor->picker()->imageSelected(pngFile());
    ASSERT_TRUE(answered(3));
    EXPECT_FALSE(editor->isUploading());
    // The two picks are uploads 2 and 3; sf-2 here would mean that the late answer had won.
    EXPECT_EQ(reports.last().value("stored_file_id"), QStringLiteral("sf-3"));
}

TEST_F(GroupAvatarEditorTest, TheGroupDialogsWaitForAPictureStillUploading)
{
    using namespace std::chrono_literals;
    session();
    service().injectFault("POST", "/v1/files/upload", { FakeFault::Kind::late, 400ms });
    auto* create = new TeamChatCreateGroupDialog(&window());
    create->show();
    create->nameField()->insert(QStringLiteral("Recepção"));
    // Checked before the upload, so that the disabled button further down can be put down to the
    // upload alone.
    ASSERT_TRUE(create->createButton()->isEnabled());
    create->avatarEditor()->chooseMode(true);
    Q_EMIT create->avatarEditor()->picker()->imageSelected(pngFile());
    ASSERT_TRUE(create->avatarEditor()->isUploading());
    EXPECT_FALSE(create->createButton()->isEnabled());
    // Looked up by object name, which must match the one the editor gives this widget.
    const auto* sending = create->avatarEditor()->findChild<QWidget*>(QStringLiteral("groupAvatarSending"));
    ASSERT_TRUE(sending && sending->isVisible());
    EXPECT_TRUE(shows(const_cast<QWidget*>(sending), QStringLiteral("Enviando…")));
    const auto* spinner = sending->findChild<BusySpinner*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isTurning());
    EXPECT_EQ(spinner->width(), 16);
    ASSERT_TRUE(waitUntil([create] { return !create->avatarEditor()->isUploading(); }));
    EXPECT_FALSE(sending->isVisible()) << "the spinner goes with the upload";
    ASSERT_TRUE(create->createButton()->isEnabled());
    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    ASSERT_TRUE(
        waitUntil([this] { return !service().requestsTo("POST", "/v1/team-chat/conversations/groups").empty(); }));
    const QJsonObject sent
        = QJsonDocument::fromJson(service().requestsTo("POST", "/v1/team-chat/conversations/groups").front().body)
              .object();
    // The id from the late upload has reached the request that creates the group.
    EXPECT_TRUE(sent.value("stored_file_id").isString());
    delete create;

    TeamChatConversationsController& conversations = scope().read(teamChatConversationsProvider);
    // The dialog gets just an id, so the conversations are loaded first; the filled name field
    // shows that it found the group.
    waitForTask(conversations.refresh());
    auto* manage = new TeamChatManageGroupDialog(&window(), QStringLiteral("tc3"));
    manage->show();
    ASSERT_FALSE(manage->nameField()->text().isEmpty());
    EXPECT_TRUE(manage->saveNameButton()->isEnabled());
    // A name of nothing but spaces counts as empty.
    manage->nameField()->setText(QStringLiteral("   "));
    EXPECT_FALSE(manage->saveNameButton()->isEnabled());
    manage->nameField()->setText(QStringLiteral("Plantão"));
    manage->avatarEditor()->chooseMode(true);
    Q_EMIT manage->avatarEditor()->picker()->imageSelected(pngFile());
    EXPECT_FALSE(manage->saveNameButton()->isEnabled());
    ASSERT_TRUE(waitUntil([manage] { return !manage->avatarEditor()->isUploading(); }));
    // The name was valid throughout, so it was the upload that held the button back.
    EXPECT_TRUE(manage->saveNameButton()->isEnabled());
    delete manage;
}
