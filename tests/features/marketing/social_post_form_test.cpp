// The social post form: its rules (networks of providers, video names, hashtags, the body it sends) and the
// form on the posts page as a user drives it against the development service: AI text, a picture cropped
// 4:5 in "Sépia", a video, media reordered, a refused save that keeps everything, the schedule on the
// clinic's clock, and the form without the scheduler.

#include "core/diagnostics/error_message.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_picker_field.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/select/app_select_field.h"
#include "features/marketing/models/media_picture.h"
#include "features/marketing/models/social_media_list.h"
#include "features/marketing/models/social_post_draft.h"
#include "features/marketing/screens/social_posts_screen.h"
#include "features/marketing/social/media_crop_dialog.h"
#include "features/marketing/social/social_media_strip.h"
#include "features/marketing/social/social_media_tile.h"
#include "features/marketing/social/social_post_form_dialog.h"

#include "chosen_file_picker.h"
#include "dev_context.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QDropEvent>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Four channels for the draft tests. Two of them reduce to instagram, once by the "-standalone"
// provider and once by a capitalised one, so a network met twice can be seen to be listed once.
// The youtube one reduces to no network. The id 3 is a number on purpose: the tests look it up as
// "3", so ids have to be compared as text.
JsonList channels()
{
    return { QJsonObject { { "id", "c1" }, { "provider", "instagram-standalone" } },
        QJsonObject { { "id", "c2" }, { "provider", "youtube" } },
        QJsonObject { { "id", 3 }, { "provider", "Instagram" } },
        QJsonObject { { "id", "c4" }, { "provider", "linkedin-page" } } };
}

TEST(SocialPostDraftTest, ProvidersVideoNamesAndHashtags)
{
    // Matching ignores case and drops suffixes such as "-page" and "-standalone"; "twitter" comes
    // out as "x". A provider the form has no network for gives an empty string, and so does an
    // empty name.
    const struct
    {
        const char* provider;
        const char* network;
    } providers[] = { { "instagram", "instagram" }, { "Instagram-Standalone", "instagram" }, { "facebook", "facebook" },
        { "linkedin-page", "linkedin" }, { "LINKEDIN", "linkedin" }, { "tiktok", "tiktok" }, { "twitter", "x" },
        { "X", "x" }, { "youtube", "" }, { "", "" } };
    for (const auto& c : providers) {
        SCOPED_TRACE(c.provider);
        EXPECT_EQ(socialNetworkOfProvider(QString::fromUtf8(c.provider)), QString::fromUtf8(c.network));
    }
    // Only the last extension of the last path part counts, in any case. "photo.mp4.jpg" is
    // therefore a picture, and so is "videos.mp4\capa.png", where ".mp4" belongs to the folder and
    // the backslash must be taken as a separator. "mp4" has no dot, so it has no extension at all.
    const struct
    {
        const char* name;
        bool video;
    } names[] = { { "Clip.MP4", true }, { "a.webm", true }, { "C:\\fotos\\tour.mov", true }, { "photo.mp4.jpg", false },
        { "videos.mp4\\capa.png", false }, { "mp4", false } };
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isSocialVideoFile(QString::fromUtf8(c.name)), c.video);
    }
    // Any run of blanks or tabs separates words, and blanks at the ends give no empty entries.
    // "bem" is kept without a "#": splitting does not add one.
    EXPECT_EQ(splitSocialHashtags(QStringLiteral("  #saude   bem\t#sorriso  ")),
        (QStringList { "#saude", "bem", "#sorriso" }));
    EXPECT_TRUE(splitSocialHashtags(QStringLiteral("   ")).isEmpty());
    // Tags arrive bare from the service and gain their "#" here, joined by one space. An empty
    // list gives empty text; QString compares null and empty as equal, so this check does not tell
    // them apart.
    EXPECT_EQ(generatedHashtagsText(QJsonObject { { "hashtags", QJsonArray { "saude", "bem" } } }), u"#saude #bem");
    EXPECT_EQ(generatedHashtagsText(QJsonObject { { "hashtags", QJsonArray() } }), QString());
    // Each network once, in the channels' order; youtube and an unknown id give none.
    EXPECT_EQ(socialChannelNetworks(channels(), { "c4", "3", "c1", "c2", "gone" }),
        (QStringList { "instagram", "linkedin" }));
    EXPECT_TRUE(socialChannelNetworks(channels(), { "c2" }).isEmpty());
}

TEST(SocialPostDraftTest, TheBodyFromAStoredPost)
{
    // A stored post with the irregular values the draft must cope with: blanks around the text, a
    // tag without "#", a network that has no chip, a numeric channel id, an unknown key in a media
    // item and a media entry that is a bare string.
    const QJsonObject post { { "content", "  Oi  " }, { "hashtags", QJsonArray { "#a", "b" } },
        { "networks", QJsonArray { "instagram", "youtube" } }, { "target_channel_ids", QJsonArray { "c2", 3 } },
        { "media_urls", QJsonArray { QJsonObject { { "path", "https://x/1.png" }, { "extra", 7 } }, "solto.png" } },
        { "status", "draft" }, { "scheduled_at", "2025-03-10T21:00:00Z" } };
    SocialPostDraft draft = SocialPostDraft::fromPost(post);
    EXPECT_EQ(draft.hashtags, u"#a b");
    // "solto.png" is not an object, so it is left out and one of the two media entries remains.
    EXPECT_EQ(draft.media.size(), 1);
    ASSERT_TRUE(draft.schedule);
    // The first argument says whether the scheduler is connected. Without it the stored networks
    // are sent as they are and the channel ids are emptied; with it the ids are sent and the
    // networks are worked out from them.
    const QJsonObject offline = draft.body(false, channels());
    EXPECT_EQ(offline.value(u"content").toString(), u"Oi");
    // A draft sends no schedule, though it keeps one; a network with no chip goes back as it was.
    EXPECT_TRUE(offline.value(u"scheduled_at").isNull());
    EXPECT_EQ(offline.value(u"networks").toArray(), (QJsonArray { "instagram", "youtube" }));
    EXPECT_EQ(offline.value(u"target_channel_ids").toArray(), QJsonArray());
    // The unknown key "extra" returns with the item: media objects travel whole, so fields this
    // form knows nothing about are not lost by an edit.
    EXPECT_EQ(offline.value(u"media_urls").toArray(),
        (QJsonArray { QJsonObject { { "path", "https://x/1.png" }, { "extra", 7 } } }));
    // Ids leave as text, so 3 becomes "3". The networks now follow from the channels alone: c2 is
    // youtube and gives none, "3" gives instagram, and the stored "youtube" is gone.
    const QJsonObject online = draft.body(true, channels());
    EXPECT_EQ(online.value(u"target_channel_ids").toArray(), (QJsonArray { "c2", "3" }));
    EXPECT_EQ(online.value(u"networks").toArray(), (QJsonArray { "instagram" }));
    // Changing the status alone is enough for the date kept since fromPost to be sent, now written
    // in UTC with milliseconds.
    draft.status = QStringLiteral("scheduled");
    EXPECT_EQ(draft.body(true, channels()).value(u"scheduled_at").toString(), u"2025-03-10T21:00:00.000Z");
    EXPECT_FALSE(draft.problem());
    draft.schedule.reset();
    EXPECT_EQ(draft.problem(), u"Escolha a data de agendamento.");
    // Both the text and the date are missing at this point, and the text is the one reported:
    // problem() gives a single message and checks the content first. Blanks and line breaks count
    // as no content.
    draft.content = QStringLiteral(" \n ");
    EXPECT_EQ(draft.problem(), u"Escreva o conteúdo do post.");
    // Choosing again appends, so "a" goes from first to last. The list thus keeps the order of
    // choice, which is the order in which the channel ids are later sent.
    QStringList chosen { "a", "b" };
    setChosen(chosen, QStringLiteral("a"), false);
    setChosen(chosen, QStringLiteral("a"), true);
    EXPECT_EQ(chosen, (QStringList { "b", "a" }));
}

TEST(SocialMediaListTest, MovesKeepEveryItem)
{
    const auto paths = [](const SocialMediaList& list) {
        QStringList shown;
        for (const QJsonObject& item : list.items())
            shown.append(item.value(u"path").toString());
        return shown;
    };
    SocialMediaList list(
        { QJsonObject { { "path", "a" } }, QJsonObject { { "path", "b" } }, QJsonObject { { "path", "c" } } });
    // The second argument is the index the item ends up at, not the row it is inserted before, as
    // in Qt's own row moves. Moving 0 to 2 in a, b, c gives b, c, a, and moving 2 to 0 undoes it.
    EXPECT_TRUE(list.moveItem(0, 2));
    EXPECT_EQ(paths(list), (QStringList { "b", "c", "a" }));
    EXPECT_TRUE(list.moveItem(2, 0));
    EXPECT_EQ(paths(list), (QStringList { "a", "b", "c" }));
    EXPECT_TRUE(list.moveItem(1, 2));
    EXPECT_EQ(paths(list), (QStringList { "a", "c", "b" }));
    // With three items the last valid index is 2, so 3 is refused, and so is a move onto the same
    // place. Both answer false and the list keeps its three items.
    EXPECT_FALSE(list.moveItem(0, 3));
    EXPECT_FALSE(list.moveItem(1, 1));
    EXPECT_EQ(list.rowCount(), 3);
    // The bytes handed over with an item are given back for a picture only. The video at index 3
    // answers empty although bytes came with it, while the picture at index 4 answers its own.
    list.append(QJsonObject { { "path", "v" }, { "type", "video" } }, "bytes");
    list.append(QJsonObject { { "path", "p" } }, "png");
    EXPECT_TRUE(list.uploadedPicture(3).isEmpty());
    EXPECT_EQ(list.uploadedPicture(4), "png");
}

// Shared ground for the tests that drive the form on the posts page: a file picker that answers
// from a list, helpers to open the page and its form, and access to the requests the service
// received.
class SocialPostFormTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Only the innermost picker is replaced, by one that hands over the paths in `picked`, so
        // no system file dialog has to be driven. The SafeFilePicker around it is the real one.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(picked));
        });
        resizeWindow(1366, 768);
        session();
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
        // directory to write its files in.
        ASSERT_TRUE(files.isValid());
    }

    // Several tests end with the form still open, one of them with a generation that never
    // finishes. Dialogs are closed and waited for before the base class takes its own part down.
    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // Waits for the posts and for the scheduler's configuration, because the form offers channels
    // or plain networks depending on the latter. A helper that returns a value cannot use ASSERT,
    // so a timeout is recorded as a failure and the screen is returned all the same.
    SocialPostsScreen* open()
    {
        auto* screen = show(new SocialPostsScreen);
        EXPECT_TRUE(waitUntil(
            [screen] { return screen->posts().status() == LoadStatus::ready && screen->postizConfig().has_value(); }));
        return screen;
    }

    // Waits for the form to show and returns null if it does not come in time, so callers assert
    // the result before using it.
    static SocialPostFormDialog* form()
    {
        SocialPostFormDialog* dialog = nullptr;
        waitUntil([&dialog] { return (dialog = visibleDialog<SocialPostFormDialog>()) != nullptr; });
        return dialog;
    }

    // Opens "Editar" from the menu of the first card whose shown text contains `content`; the text
    // passed must therefore belong to one card only. Null means that no card matched, that the
    // entry could not be chosen or that the form did not show.
    SocialPostFormDialog* editing(SocialPostsScreen* screen, const QString& content)
    {
        for (QWidget* card : screen->cards()) {
            if (!shownTexts(card).join(u' ').contains(content))
                continue;
            auto* actions = findNamed<QAbstractButton>(card, QStringLiteral("socialPostActions"));
            if (!chooseMenuEntry(actions, QStringLiteral("Editar")))
                return nullptr;
            return form();
        }
        return nullptr;
    }

    // Writes a file with these bytes and makes it the one the picker hands over. The choice stands
    // until the next call, so a test can add the same file twice without picking it again.
    QString pick(const QString& name, const QByteArray& bytes)
    {
        const QString path = files.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        picked = { path };
        return path;
    }

    // The label must match exactly and the chip must be visible; a hidden chip with the same text
    // is passed over.
    static ConversationFilterChip* chip(QWidget* root, const QString& label)
    {
        for (auto* chip : root->findChildren<ConversationFilterChip*>()) {
            if (chip->text() == label && chip->isVisible())
                return chip;
        }
        return nullptr;
    }

    // Body of the newest request to this address, or an empty object if there was none. An empty
    // object also lacks every key, so a check that a key is absent means something only after
    // waiting for the notice that the save went through.
    QJsonObject lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        return sent.empty() ? QJsonObject() : sent.back().json().toObject();
    }

    // Lives as long as the test object and removes its files when destroyed.
    QTemporaryDir files;
    QStringList picked;
};

TEST_F(SocialPostFormTest, ANewPostWithAiTextAnEditedPictureAndAVideoSurvivesARefusedSave)
{
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    SocialPostFormDialog* dialog = form();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Novo post")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Publicar em")));
    // LinkedIn is clicked before Instagram on purpose. The channel ids must keep this order,
    // ending as ch_li, ch_ig, while the networks follow the channels' order and come out as
    // instagram, linkedin.
    QTest::mouseClick(chip(dialog, QStringLiteral("LinkedIn · Clínica Sorriso")), Qt::LeftButton);
    QTest::mouseClick(chip(dialog, QStringLiteral("Instagram · @clinicasorriso")), Qt::LeftButton);
    // A channel without a name repeats its platform where the name would stand.
    EXPECT_TRUE(chip(dialog, QStringLiteral("Facebook · Facebook")));

    // The answer is queued before the click, since the click is what asks for the brief. The
    // blanks around it must be gone from the request checked below.
    answers().answerNext(socialPostBriefKey, QStringLiteral("  Clareamento em dezembro "));
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar com IA")));
    auto* content = findNamed<QPlainTextEdit>(dialog, QStringLiteral("socialPostContent"));
    auto* hashtags = findNamed<QLineEdit>(dialog, QStringLiteral("socialPostHashtags"));
    ASSERT_TRUE(waitUntil([content] { return content->toPlainText().contains(u"Clareamento em dezembro"); }));
    EXPECT_EQ(hashtags->text(), u"#saude #bem");
    const QJsonObject asked = lastBody("POST", "/v1/marketing/social-posts/generate");
    EXPECT_EQ(asked.value(u"brief").toString(), u"Clareamento em dezembro");
    EXPECT_EQ(asked.value(u"networks").toArray(), (QJsonArray { "instagram", "linkedin" }));

    // A picture goes through the crop dialog and leaves as PNG under its picked name.
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(QColor(200, 120, 40));
    pick(QStringLiteral("consultorio.jpg"), mediaPng(photo));
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar")));
    MediaCropDialog* crop = nullptr;
    ASSERT_TRUE(waitUntil([&crop] { return (crop = visibleDialog<MediaCropDialog>()) != nullptr; }));
    QTest::mouseClick(chip(crop, QStringLiteral("4:5")), Qt::LeftButton);
    ASSERT_TRUE(click(crop, QStringLiteral("Avançar")));
    ASSERT_TRUE(waitUntil([crop] { return crop->isAdjusting(); }));
    QTest::mouseClick(chip(crop, QStringLiteral("Sépia")), Qt::LeftButton);
    ASSERT_TRUE(click(crop, QStringLiteral("Concluir")));
    // The item's arrival and the end of the upload are both waited for: the add tile is disabled
    // during an upload, so the next "Adicionar" needs it free.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->media()->rowCount() == 1 && !dialog->isUploading(); }));
    const auto uploads = service().requestsTo("POST", "/v1/marketing/postiz/upload");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads[0].parts.size(), 1);
    EXPECT_EQ(uploads[0].parts[0].name, u"file");
    // The base name is kept and the extension follows the bytes, which are PNG after the crop
    // whatever was picked.
    EXPECT_EQ(uploads[0].parts[0].fileName, u"consultorio.png");
    const QImage sent = QImage::fromData(uploads[0].parts[0].body);
    // The tallest 4:5 frame in 300 x 200 is 200 high and 200 * 4 / 5 = 160 wide. At its centre the
    // usual sepia weights turn (200, 120, 40) into red 78.6 + 92.3 + 7.6 = 178, green 69.8 + 82.3
    // + 6.7 = 159 and blue 54.4 + 64.1 + 5.2 = 124.
    EXPECT_EQ(sent.size(), QSize(160, 200));
    EXPECT_EQ(sent.pixelColor(80, 100), QColor(178, 159, 124));

    // A video is uploaded as picked, with no crop.
    pick(QStringLiteral("Tour.MP4"), QByteArray("fake video bytes"));
    // The upper-case extension alone marks the file as a video, since its bytes are no real one.
    // The name must reach the service unchanged, capitals included.
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->media()->rowCount() == 2 && !dialog->isUploading(); }));
    EXPECT_FALSE(visibleDialog<MediaCropDialog>());
    EXPECT_EQ(service().requestsTo("POST", "/v1/marketing/postiz/upload").back().parts[0].fileName, u"Tour.MP4");
    EXPECT_TRUE(shows(dialog, QStringLiteral("Arraste para reordenar. A primeira é a capa.")));
    // Both addresses are noted before anything moves; from here on the items are told apart by
    // them, not by their position.
    const QString picturePath = dialog->media()->items()[0].value(u"path").toString();
    const QString videoPath = dialog->media()->items()[1].value(u"path").toString();
    // The video becomes the cover with its "move left" arrow.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->mediaStrip()->tiles().size() == 2; }));
    QTest::mouseClick(
        findNamed<QAbstractButton>(dialog->mediaStrip()->tiles()[1], QStringLiteral("socialMediaEarlier")),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog, videoPath] {
        return dialog->media()->items()[0].value(u"path") == videoPath && dialog->mediaStrip()->tiles().size() == 2;
    }));

    // Dropping the cover on the last tile's place makes it the last, the other keeping its order.
    {
        // The drag events are sent straight to the widget that holds the tiles, since a real drag
        // needs the system's own drag loop. The data is the dragged tile's index as text, here
        // "0", and the point is the centre of tile 1. A tile's geometry is given in its parent's
        // coordinates, which are the ones this widget expects.
        QWidget* row = dialog->mediaStrip()->tiles()[0]->parentWidget();
        QMimeData mime;
        mime.setData(SocialMediaTile::dragFormat, "0");
        const QPoint onLast = dialog->mediaStrip()->tiles()[1]->geometry().center();
        QDragEnterEvent enter(onLast, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(onLast, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(row, &drop);
        EXPECT_TRUE(drop.isAccepted());
    }
    ASSERT_TRUE(waitUntil([dialog, picturePath] {
        return dialog->media()->items()[0].value(u"path") == picturePath && dialog->mediaStrip()->tiles().size() == 2;
    }));
    // After the drop the picture is first. Its "move right" arrow puts the video back in front, so
    // the saved order differs from the order of upload and the body checked at the end proves that
    // the reordering was sent.
    QTest::mouseClick(findNamed<QAbstractButton>(dialog->mediaStrip()->tiles()[0], QStringLiteral("socialMediaLater")),
        Qt::LeftButton);
    ASSERT_TRUE(waitUntil([dialog, videoPath] { return dialog->media()->items()[0].value(u"path") == videoPath; }));

    // The service refuses the first save: the form stays with everything in it.
    bool refuse = true;
    service().replace(
        "POST", QStringLiteral("/v1/marketing/social-posts"), [this, &refuse](const RecordedRequest& request) {
            if (refuse)
                return FakeAnswer::json(QJsonObject { { "detail", "falhou" } }, 500);
            return FakeAnswer::json(
                devService().store().create(QStringLiteral("social_posts"), request.json().toObject()), 201);
        });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Não foi possível salvar o post."); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(content->toPlainText().contains(u"Clareamento em dezembro"));
    EXPECT_EQ(dialog->media()->rowCount(), 2);
    refuse = false;
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post criado."); }));
    ASSERT_TRUE(waitUntil([screen] { return screen->cards().size() == 5; }));
    // The newest request is the accepted save, not the refused one. It still carries the text's
    // tags, both channels and both media, so nothing was lost between the two tries.
    const QJsonObject body = lastBody("POST", "/v1/marketing/social-posts");
    EXPECT_EQ(body.value(u"hashtags").toArray(), (QJsonArray { "#saude", "#bem" }));
    EXPECT_EQ(body.value(u"status").toString(), u"draft");
    EXPECT_TRUE(body.value(u"scheduled_at").isNull());
    EXPECT_EQ(body.value(u"target_channel_ids").toArray(), (QJsonArray { "ch_li", "ch_ig" }));
    EXPECT_EQ(body.value(u"networks").toArray(), (QJsonArray { "instagram", "linkedin" }));
    const QJsonArray media = body.value(u"media_urls").toArray();
    ASSERT_EQ(media.size(), 2);
    EXPECT_EQ(media[0].toObject().value(u"path").toString(), videoPath);
    EXPECT_EQ(media[1].toObject().value(u"path").toString(), picturePath);
}

TEST_F(SocialPostFormTest, TheFormChecksItselfAndSchedulesOnTheClinicClock)
{
    // Written to the store before the page opens, so the first load already has it. The clinic is
    // three hours behind UTC, which makes 21:00Z the 18:00 expected in the field.
    devService().store().update(QStringLiteral("social_posts"), QStringLiteral("sp1"),
        QJsonObject { { "scheduled_at", "2025-03-10T21:00:00Z" } });
    // 23:30 on the 1st at the clinic is already the 2nd in UTC.
    readProvider(clinicClockProvider).setInstantSource([] {
        return QDateTime(QDate(2025, 12, 2), QTime(2, 30), Qt::UTC);
    });
    SocialPostsScreen* screen = open();
    SocialPostFormDialog* dialog = editing(screen, QStringLiteral("Sorria sem medo"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Editar post")));
    auto* schedule = findNamed<AppPickerField>(dialog, QStringLiteral("socialPostSchedule"));
    EXPECT_EQ(schedule->valueText(), u"10/03/2025 18:00");
    // The stored picture is fetched by its address on the service, not read from this computer.
    const QList<RemoteImageThumbnail*> thumbnails = dialog->findChildren<RemoteImageThumbnail*>();
    ASSERT_EQ(thumbnails.size(), 1);
    EXPECT_EQ(thumbnails[0]->url().path(), u"/dev-storage/demo-photo-1");
    EXPECT_FALSE(thumbnails[0]->url().isLocalFile());

    auto* content = findNamed<QPlainTextEdit>(dialog, QStringLiteral("socialPostContent"));
    // Emptied and retyped with the keyboard, so the field changes the way it does for a user. The
    // same field is typed in again after the refusal, which shows that the form stayed usable.
    content->selectAll();
    QTest::keyClick(content, Qt::Key_Delete);
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(u"Escreva o conteúdo do post."); }));
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClicks(content, QStringLiteral("Sorria sem medo, de novo"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post atualizado."); }));
    EXPECT_FALSE(lastBody("PUT", "/v1/marketing/social-posts/sp1").contains(u"scheduled_at"))
        << "an untouched schedule is not sent again";
    // The stored value is still the one without milliseconds. Had the form sent its date again, it
    // would have been written as "21:00:00.000Z".
    EXPECT_EQ(devService().store().find(QStringLiteral("social_posts"), QStringLiteral("sp1"))->value(u"scheduled_at"),
        QJsonValue(QStringLiteral("2025-03-10T21:00:00Z")));

    // A scheduled post without a date is told in the form; the day picked gets 18:00 when the time is dismissed.
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    dialog = form();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(findNamed<QPlainTextEdit>(dialog, QStringLiteral("socialPostContent")), QStringLiteral("Natal"));
    schedule = findNamed<AppPickerField>(dialog, QStringLiteral("socialPostSchedule"));
    EXPECT_FALSE(schedule->isVisible());
    // The schedule is hidden for a draft and shows once the status is "Agendado". It starts
    // without a value, which is what the save below is refused for.
    ASSERT_TRUE(chooseOption(
        findNamed<AppSelectField>(dialog, QStringLiteral("socialPostStatus")), QStringLiteral("Agendado")));
    ASSERT_TRUE(schedule->isVisible());
    EXPECT_FALSE(schedule->hasValue());
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    EXPECT_TRUE(waitUntil([this] { return notices().contains(u"Escolha a data de agendamento."); }));
    EXPECT_TRUE(dialog->isVisible());
    // The picker opens on the clinic's tomorrow and offers the days from its today, not the UTC day's.
    QTest::mouseClick(schedule->box(), Qt::LeftButton);
    QCalendarWidget* calendar = nullptr;
    // The form is a QDialog too, so it is passed as the one to leave out; otherwise it could be
    // found in place of the picker.
    ASSERT_TRUE(waitUntil([&calendar, dialog] {
        QDialog* picker = visibleDialog<QDialog>({ dialog });
        calendar = picker ? picker->findChild<QCalendarWidget*>() : nullptr;
        return calendar != nullptr;
    }));
    // The fixed instant, 02:30Z on 2 December, is 23:30 on the 1st at the clinic. The range thus
    // runs from 1 December to the same day a year later, with the 2nd selected; counted in UTC,
    // each date would fall a day later.
    EXPECT_EQ(calendar->minimumDate(), QDate(2025, 12, 1));
    EXPECT_EQ(calendar->maximumDate(), QDate(2026, 12, 1));
    EXPECT_EQ(calendar->selectedDate(), QDate(2025, 12, 2));
    // Dismissed, it changes nothing.
    qobject_cast<QDialog*>(calendar->window())->reject();
    ASSERT_TRUE(waitUntil([dialog] { return visibleDialog<QDialog>({ dialog }) == nullptr; }));
    EXPECT_FALSE(schedule->hasValue());
    // One click asks twice, first for the day and then for the time, so two answers are queued.
    // The empty one stands for a time picker that was dismissed.
    answers().answerNext(datePickerKey, QDate(2025, 12, 24));
    answers().answerNext(timePickerKey, std::nullopt);
    QTest::mouseClick(schedule->box(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([schedule] { return schedule->valueText() == u"24/12/2025 18:00"; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post criado."); }));
    const QJsonObject created = lastBody("POST", "/v1/marketing/social-posts");
    // 18:00 at the clinic plus three hours is 21:00 in UTC.
    EXPECT_EQ(created.value(u"scheduled_at").toString(), u"2025-12-24T21:00:00.000Z");
    EXPECT_EQ(created.value(u"status").toString(), u"scheduled");
    readProvider(clinicClockProvider).setInstantSource({});
}

// A post whose save answer was lost may be stored: said as unknown, and once the form is left the list is
// read again, without "Post criado.".
TEST_F(SocialPostFormTest, APostLeftAfterALostAnswerIsListedOnceRead)
{
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    SocialPostFormDialog* dialog = form();
    ASSERT_TRUE(dialog);
    QTest::keyClicks(
        findNamed<QPlainTextEdit>(dialog, QStringLiteral("socialPostContent")), QStringLiteral("Semana do sorriso"));
    // The service stores the post and then drops the connection without answering, so the form
    // cannot know whether the save worked.
    service().injectFault("POST", "/v1/marketing/social-posts", { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_EQ(visibleDialog<SocialPostFormDialog>(), dialog) << "the text stays for another try";
    // The button is looked up inside the wait and tested for null first, and it is pressed only
    // once enabled.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, "Cancelar") && button(dialog, "Cancelar")->isEnabled(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([screen] {
        const QList<QWidget*> cards = screen->cards();
        return std::any_of(cards.begin(), cards.end(),
            [](QWidget* card) { return shownTexts(card).join(u' ').contains(u"Semana do sorriso"); });
    })) << "the post the service stored is listed";
    EXPECT_FALSE(notices().contains(u"Post criado."));
}

TEST_F(SocialPostFormTest, UploadsHoldTheSaveAndTheirRefusalIsTold)
{
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    SocialPostFormDialog* dialog = form();
    ASSERT_TRUE(dialog);
    bool hold = true;
    // The flag is read at each request: the first upload is left without an answer, the second
    // gets the refusal at once.
    service().replace("POST", QStringLiteral("/v1/marketing/postiz/upload"), [&hold](const RecordedRequest&) {
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "message", "Arquivo grande demais." } }, 422);
        answer.hang = hold;
        return answer;
    });
    // A video goes straight to the upload, so no crop dialog stands between the click and the
    // state checked here.
    pick(QStringLiteral("clip.webm"), QByteArray("video"));
    EXPECT_EQ(dialog->mediaStrip()->addTile()->property("iconName").toString(), u"add_photo_alternate");
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isUploading(); }));
    EXPECT_EQ(dialog->mediaStrip()->addTile()->text(), u"Enviando…");
    EXPECT_FALSE(dialog->mediaStrip()->addTile()->isEnabled());
    // A save at this moment would leave without the file still on its way, so the button is closed
    // until the upload ends.
    EXPECT_FALSE(findNamed<QPushButton>(dialog, QStringLiteral("socialPostSave"))->isEnabled());
    // The form must be able to close with its upload still unanswered.
    dialog->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<SocialPostFormDialog>(); }));

    hold = false;
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    dialog = form();
    ASSERT_TRUE(dialog);
    // No new pick is needed: clip.webm is still the chosen file. The new form can add it at once,
    // not being held by the upload the closed one left behind.
    ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Arquivo grande demais."); }));
    // A refused file leaves no item behind and the save opens again. The notice shown is the
    // service's own message.
    EXPECT_EQ(dialog->media()->rowCount(), 0);
    EXPECT_TRUE(findNamed<QPushButton>(dialog, QStringLiteral("socialPostSave"))->isEnabled());
}

TEST_F(SocialPostFormTest, WithoutTheSchedulerTheNetworksAreChosenAndMediaGoBackUntouched)
{
    // Done before the page opens, because the form takes its shape from the configuration loaded
    // with it.
    devService().store().update(QStringLiteral("postiz_config"), QStringLiteral("1"),
        QJsonObject { { "connected", false }, { "channels", QJsonArray() } });
    SocialPostsScreen* screen = open();
    SocialPostFormDialog* dialog = editing(screen, QStringLiteral("nova sala"));
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(shows(dialog, QStringLiteral("Redes")));
    // Without the scheduler there is no strip at all and mediaStrip() returns null, so code using
    // it has to check first.
    EXPECT_FALSE(dialog->mediaStrip());
    QStringList offered;
    for (ConversationFilterChip* chip : dialog->destinationChips())
        offered.append(chip->text());
    EXPECT_EQ(offered, (QStringList { "Instagram", "Facebook", "LinkedIn", "TikTok", "X" }));
    QTest::mouseClick(chip(dialog, QStringLiteral("Facebook")), Qt::LeftButton);
    // An empty brief must send nothing. That is checked only after the save has gone through,
    // which leaves a stray request the time to show up.
    answers().answerNext(socialPostBriefKey, QString());
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar com IA")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(u"Post atualizado."); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/marketing/social-posts/generate").empty());
    const QJsonObject body = lastBody("PUT", "/v1/marketing/social-posts/sp3");
    EXPECT_EQ(body.value(u"networks").toArray(), (QJsonArray { "facebook" }));
    EXPECT_EQ(body.value(u"target_channel_ids").toArray(), QJsonArray());
    EXPECT_FALSE(body.contains(u"media_urls")) << "untouched media are not sent again";
    // The body had no media, and the stored post still has both with the video's type intact:
    // leaving the key out means "unchanged", not "none".
    const QJsonArray media = devService()
                                 .store()
                                 .find(QStringLiteral("social_posts"), QStringLiteral("sp3"))
                                 ->value(u"media_urls")
                                 .toArray();
    ASSERT_EQ(media.size(), 2);
    EXPECT_EQ(media[1].toObject().value(u"type").toString(), u"video");
}

TEST_F(SocialPostFormTest, AFailedGenerationKeepsTheTextAndSaysWhy)
{
    // This record makes the development service refuse to generate. It is set before the button is
    // pressed, and the refusal must leave the typed text alone.
    devService().store().update(QStringLiteral("marketing_demo_switches"), QStringLiteral("social_generate"),
        QJsonObject { { "refuse", true } });
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    SocialPostFormDialog* dialog = form();
    ASSERT_TRUE(dialog);
    auto* content = findNamed<QPlainTextEdit>(dialog, QStringLiteral("socialPostContent"));
    QTest::keyClicks(content, QStringLiteral("Meu rascunho"));
    answers().answerNext(socialPostBriefKey, QStringLiteral("Promoção"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar com IA")));
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains(u"A IA está indisponível no momento. Tente em alguns minutos."); }));
    EXPECT_EQ(content->toPlainText(), u"Meu rascunho");
    // Failure must also end the busy state, or the user could not try again.
    EXPECT_FALSE(dialog->isGenerating());
    EXPECT_TRUE(button(dialog, QStringLiteral("Gerar com IA"))->isEnabled());
}

TEST_F(SocialPostFormTest, WhileTheAiWritesItsButtonTurnsAndCannotBePressedAgain)
{
    // An answer that never comes keeps the form in its busy state, so each check below can be made
    // without racing the end of the request.
    service().replace("POST", "/v1/marketing/social-posts/generate", FakeAnswer::hanging());
    SocialPostsScreen* screen = open();
    ASSERT_TRUE(click(screen, QStringLiteral("Novo post")));
    SocialPostFormDialog* dialog = form();
    ASSERT_TRUE(dialog);
    answers().answerNext(socialPostBriefKey, QStringLiteral("Promoção"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Gerar com IA")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->isGenerating(); }));
    // The label changes while it works, so the button is looked up by its new text.
    QAbstractButton* generating = button(dialog, QStringLiteral("Gerando…"));
    ASSERT_TRUE(generating);
    EXPECT_FALSE(generating->isEnabled());
    ASSERT_TRUE(generating->findChild<BusyButtonIcon*>());
    EXPECT_TRUE(generating->findChild<BusyButtonIcon*>()->isBusy()) << "a turning arc in place of the sparkle";
    grabToPng(dialog, "social_post_generating");
    // Saving stays possible during a generation, unlike during an upload, which closes it.
    EXPECT_TRUE(button(dialog, QStringLiteral("Salvar"))->isEnabled());
    // The text it writes replaces the post's and its hashtags: nothing can be typed there meanwhile to be lost.
    EXPECT_TRUE(findNamed<QPlainTextEdit>(dialog, QStringLiteral("socialPostContent"))->isReadOnly());
    EXPECT_TRUE(findNamed<QLineEdit>(dialog, QStringLiteral("socialPostHashtags"))->isReadOnly());
}

TEST_F(SocialPostFormTest, TheFormAndTheCropDialogFitTheSmallestWindowInBothThemes)
{
    SocialPostsScreen* screen = open();
    // Wide windows lay hashtags and status side by side.
    SocialPostFormDialog* wide = editing(screen, QStringLiteral("Sorria sem medo"));
    ASSERT_TRUE(wide);
    // Still at the 1366 x 768 set in SetUp; the window is made smaller only after this form is
    // closed.
    grabDialogToPng(wide, QStringLiteral("social_post_form_1366"));
    EXPECT_TRUE(wide->fields()->twoColumns());
    wide->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<SocialPostFormDialog>(); }));
    resizeWindow(1024, 700);
    for (const ThemeMode mode : { ThemeMode::light, ThemeMode::dark }) {
        const QString theme = mode == ThemeMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        // The theme is switched before the form opens, so each picture shows dialogs built under
        // it.
        readProvider(themeModeProvider).set(mode);
        SocialPostFormDialog* dialog = editing(screen, QStringLiteral("nova sala"));
        ASSERT_TRUE(dialog);
        grabDialogToPng(dialog, QStringLiteral("social_post_form_1024_") + theme);
        // A dialog is a window of its own, so its geometry is in screen coordinates. Taking off
        // the main window's position lets it be compared with a rectangle that starts at zero.
        EXPECT_TRUE(QRect(QPoint(), window().size()).contains(dialog->geometry().translated(-window().pos())));
        auto* save = findNamed<QPushButton>(dialog, QStringLiteral("socialPostSave"));
        EXPECT_TRUE(save->isVisible());
        // The bottom edge of "Salvar", measured in the dialog's coordinates, must not fall below
        // the dialog; a button can count as visible and still be cut off.
        EXPECT_LE(save->mapTo(dialog, QPoint(save->width(), save->height())).y(), dialog->height());
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(QColor(90, 140, 200));
        pick(QStringLiteral("sala.png"), mediaPng(photo));
        ASSERT_TRUE(click(dialog, QStringLiteral("Adicionar")));
        MediaCropDialog* crop = nullptr;
        ASSERT_TRUE(waitUntil([&crop] { return (crop = visibleDialog<MediaCropDialog>()) != nullptr; }));
        grabDialogToPng(crop, QStringLiteral("media_crop_1024_") + theme);
        // At most 680 of the window's 700 pixels, so at least 20 are left over.
        EXPECT_LE(crop->height(), 680);
        ASSERT_TRUE(click(crop, QStringLiteral("Avançar")));
        ASSERT_TRUE(waitUntil([crop] { return crop->isAdjusting(); }));
        grabDialogToPng(crop, QStringLiteral("media_adjust_1024_") + theme);
        EXPECT_TRUE(button(crop, QStringLiteral("Concluir"))->isVisible());
        // The crop dialog lies over the form, so it is dismissed first and waited for before the
        // form is closed.
        crop->reject();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<MediaCropDialog>(); }));
        dialog->reject();
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<SocialPostFormDialog>(); }));
    }
    readProvider(themeModeProvider).set(ThemeMode::light);
}

} // namespace
