// The image box as a user meets it: choosing a file through the (fake) file dialog, the refusals of a
// renamed non-image and of an oversize file with their notice, a large picture scaled down, removal that
// leaves the caller's stored image on show, a disabled box, and the storage banner.

#include "core/async/while_alive.h"
#include "core/theme/app_colors.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/files/image_upload_actions_panel.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/notices/storage_upload_banner.h"

#include "fake_cameras.h"
#include "keyboard_focus.h"
#include "kit_test.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QBuffer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Stands in for the desktop's file dialog: it shows nothing and answers at once with one path. It
// holds that path by reference, so a single instance keeps up with each file a test prepares
// later.
class ImageFilePicker : public FilePicker
{
public:
    explicit ImageFilePicker(const QString& path)
        : m_path(path)
    {
    }
    // Gives exactly one path whatever the options ask for. The path is read when the task runs,
    // not when the picker was made, so nextFile() has to come before the box opens its actions.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override
    {
        co_return QStringList { m_path };
    }

private:
    // Bound to the fixture's m_nextPath. A copy would freeze the path as it stood when the
    // provider built the picker, and every later choice would return that old file.
    const QString& m_path;
};

// Encodes a plain one-colour picture of the given size as PNG bytes, wholly in memory. Tests pick
// the size to land above or below the box's scaling limit.
QByteArray imageUploadPng(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A new QImage holds uninitialised pixels; filling it makes the encoded bytes the same on each
    // run.
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Drives a real AppImageUploadPicker with only the dialogs replaced. A test writes a file with
// nextFile(), runs choose() to pass through the action panel and the file picker, then reads what
// the box told its caller from selections. Both of the box's signals end up in that one list, so
// its size and order record the whole exchange.
class ImageUploadPickerTest : public KitTest
{
protected:
    ImageUploadPickerTest()
    {
        // The fake is wrapped in the real SafeFilePicker, so the code between the dialog and the
        // box still runs in these tests.
        m_scope.overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ImageFilePicker>(m_nextPath));
        });
    }

    // The next file the user "chooses" holds these bytes under this name.
    void nextFile(const QString& name, const QByteArray& bytes)
    {
        // Reusing a name overwrites the earlier file, since WriteOnly truncates it. A failed
        // ASSERT here returns from this helper only; the calling test carries on with its failure
        // recorded.
        m_nextPath = m_folder.filePath(name);
        QFile file(m_nextPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
    }

    // Places a box with the given stored address and records its signals. A removal is stored as
    // an empty entry, the same form as an imageSelected that carries no file, so the list alone
    // does not tell the two apart.
    AppImageUploadPicker* picker(const QString& storedUrl = {})
    {
        auto* box = place(new AppImageUploadPicker({ storedUrl, std::nullopt, QStringLiteral("Nenhuma logo"),
            QStringLiteral("Logo da clínica. Toque para alterar.") }));
        // The box is also the connection's context object, so the link ends with the box.
        QObject::connect(box, &AppImageUploadPicker::imageSelected, box,
            [this](const std::optional<PickedFile>& file) { selections.push_back(file); });
        QObject::connect(box, &AppImageUploadPicker::imageRemoved, box, [this] { selections.push_back(std::nullopt); });
        return box;
    }

    // Takes one action from start to end. The panel's answer must be queued before openActions()
    // starts, because the panel asks for it while the task runs; waiting for the task lets the
    // caller check results straight away.
    void choose(AppImageUploadPicker* box, const char* action)
    {
        answers().answerNext(ImageUploadActionsPanel::dialogKey, QString::fromLatin1(action));
        waitForTask(box->openActions());
    }

    // What the box reported, oldest first. It is not cleared between steps, so the counts in a
    // test add up over all its choices.
    std::vector<std::optional<PickedFile>> selections;
    QString m_nextPath;
};

TEST_F(ImageUploadPickerTest, RefusesWhatIsNotAnImageOrTooBig)
{
    QByteArray oversize = imageUploadPng(QSize(10, 10));
    // The limit's worth of zero bytes goes behind a valid 10×10 PNG, so the file exceeds the limit
    // by exactly the PNG's own length. It still starts as a real image, which leaves its size as
    // the reason for refusal.
    oversize.append(QByteArray(AppImageUploadPicker::maxFileBytes, '\0'));
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* notice;
    } cases[] = {
        { "laudo.png", QByteArray("%PDF-1.7 não é imagem"),
            "Erro ao selecionar imagem: o arquivo escolhido não é uma imagem." },
        { "logo.jpg", QByteArray("\xFF\xD8\xFF\xE0 cortado"),
            "Erro ao selecionar imagem: o arquivo escolhido não é uma imagem." },
        { "enorme.png", oversize, "Erro ao selecionar imagem: a imagem passa de 20 MB. Escolha um arquivo menor." },
    };
    // One box serves all three cases, which also shows that a refusal leaves it ready for the next
    // choice.
    auto* box = picker();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nextFile(QString::fromLatin1(c.name), c.bytes);
        choose(box, "gallery");
        const QStringList notices = noticesOn(*m_page);
        // Must stop the test when no notice came, because last() on an empty list is undefined.
        // The last one is compared since notices from earlier cases may still be on the page.
        ASSERT_FALSE(notices.isEmpty());
        EXPECT_EQ(notices.last(), QString::fromUtf8(c.notice));
        EXPECT_TRUE(selections.empty());
        EXPECT_EQ(box->preview(), AppImageUploadPicker::Preview::placeholder);
    }
}

TEST_F(ImageUploadPickerTest, TakesAnImageScalingALargeOneDown)
{
    auto* box = picker();
    // The longer side is brought to 2000 and the other follows: 2000 / 2500 = 0.8, and 1000 × 0.8
    // = 800. The scaled picture is also renamed from .png to .jpg.
    nextFile(QStringLiteral("fachada.png"), imageUploadPng(QSize(2500, 1000)));
    choose(box, "gallery");
    ASSERT_EQ(selections.size(), 1u);
    ASSERT_TRUE(selections.front().has_value());
    EXPECT_EQ(QImage::fromData(selections.front()->bytes).size(), QSize(2000, 800));
    EXPECT_EQ(selections.front()->fileName, QStringLiteral("fachada.jpg"));
    EXPECT_EQ(box->preview(), AppImageUploadPicker::Preview::file);

    // A picture within the limit passes through untouched: the same bytes and the same name, with
    // no new encoding.
    const QByteArray small = imageUploadPng(QSize(300, 120));
    nextFile(QStringLiteral("logo.png"), small);
    choose(box, "gallery");
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections.back()->bytes, small);
    EXPECT_EQ(selections.back()->fileName, QStringLiteral("logo.png"));
}

TEST_F(ImageUploadPickerTest, RemovalTellsTheCallerAndKeepsItsStoredImage)
{
    // An address of blanks only does not count as an image, yet the preview state is still stored.
    // The two answers are separate, so one cannot replace the other.
    auto* box = picker(QStringLiteral("   "));
    EXPECT_FALSE(box->hasImage());
    EXPECT_EQ(box->preview(), AppImageUploadPicker::Preview::stored);

    box->setStoredUrl(QStringLiteral("http://127.0.0.1:9/logo.png"));
    nextFile(QStringLiteral("logo.png"), imageUploadPng(QSize(40, 40)));
    choose(box, "gallery");
    choose(box, "remove");
    // The gallery choice gives entry 0. The removal gives entries 1 and 2, both empty: one from
    // imageSelected without a file and one from imageRemoved.
    ASSERT_EQ(selections.size(), 3u);
    EXPECT_FALSE(selections.at(1).has_value());
    EXPECT_FALSE(selections.at(2).has_value());
    // Only the picked file is dropped. The stored address belongs to the caller and stays until
    // setStoredUrl() changes it, so the box still has an image.
    EXPECT_EQ(box->preview(), AppImageUploadPicker::Preview::stored);
    EXPECT_TRUE(box->hasImage());
}

TEST_F(ImageUploadPickerTest, DisabledBoxOffersNothing)
{
    auto* box = picker();
    box->setEnabled(false);
    // This answer serves as a trap: if the click opened the panel, the answer would be used up.
    // Finding it still pending after the events are processed shows that nothing was asked.
    answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
    QTest::mouseClick(box, Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers().hasPending(ImageUploadActionsPanel::dialogKey));
    EXPECT_TRUE(box->accessibleName().isEmpty());
    EXPECT_EQ(box->focusPolicy(), Qt::NoFocus);
}

// The box is a Tab stop that shows the keyboard's ring, and Enter (either key) or Space opens its actions.
TEST_F(ImageUploadPickerTest, TheBoxIsReachedAndOpenedFromTheKeyboard)
{
    // Placed ahead of the box to give the Tab key a starting point outside it.
    auto* before = place(new QPushButton(QStringLiteral("Antes")));
    auto* box = picker();
    EXPECT_EQ(box->focusPolicy(), Qt::StrongFocus);
    box->window()->activateWindow();
    // Keyboard focus works only in the active window, so the test stops here if activation fails.
    ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
    before->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(tabTo(box->window(), box, 5));
    EXPECT_TRUE(showsFocus(box)) << "the focus ring is drawn";
    grabToPng(box, QStringLiteral("image_upload_picker_focused"));
    for (const Qt::Key key : { Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space }) {
        SCOPED_TRACE(key);
        // Each key needs its own answer, as the previous round used up the last one. The panel
        // opens after the key event returns, so the test waits for the answer to be taken.
        answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("none"));
        // Qt reports the keypad's Enter as Key_Enter with the keypad modifier, whereas the main
        // key is Key_Return.
        QTest::keyClick(box, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_TRUE(waitUntil([&] { return !answers().hasPending(ImageUploadActionsPanel::dialogKey); }));
    }
}

// "Tirar foto" comes only where the caller offers the camera and only while one is plugged in; the photo
// taken is selected like a picked file, and a camera that fails says why.
TEST_F(ImageUploadPickerTest, TheCameraIsOfferedWhereAskedAndWhilePresent)
{
    FakeCameraDevices cameras(m_scope, FakeCameraDevices::fakeCameraPicture(QSize(2400, 1800)));
    // Opens the real panel, notes whether it has the camera button, then dismisses it. No answer
    // may be queued beforehand, or the panel would not stay open to be inspected. It uses EXPECT
    // and a null check because ASSERT cannot be used in a function that returns a value.
    const auto offered = [](AppImageUploadPicker* box) {
        whileAlive(box, box->openActions(), [] {});
        ImageUploadActionsPanel* panel = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (panel = visibleDialog<ImageUploadActionsPanel>()) != nullptr; }));
        const bool camera = panel && button(panel, QStringLiteral("Tirar foto"));
        if (panel)
            panel->reject();
        return camera;
    };
    EXPECT_FALSE(offered(picker())) << "the camera is off unless the caller asks";
    {
        // The gallery entry carries the photo-library glyph, not the placeholder's single image.
        whileAlive(m_page, picker()->openActions(), [] {});
        ImageUploadActionsPanel* panel = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (panel = visibleDialog<ImageUploadActionsPanel>()) != nullptr; }));
        QAbstractButton* gallery = button(panel, QStringLiteral("Escolher da galeria"));
        ASSERT_NE(gallery, nullptr);
        // QIcon has no equality operator, so the icons are compared by the pixels they draw at one
        // size.
        const auto drawn = [](const QIcon& icon) { return icon.pixmap(20).toImage(); };
        EXPECT_EQ(drawn(gallery->icon()), drawn(themedIcon(u"photo_library", appColors().ink)));
        EXPECT_NE(drawn(gallery->icon()), drawn(themedIcon(u"image", appColors().ink)));
        panel->reject();
    }

    ImageUploadSettings settings { {}, std::nullopt, QStringLiteral("Foto do item (opcional)"),
        QStringLiteral("Imagem. Toque para alterar.") };
    settings.camera = true;
    auto* box = place(new AppImageUploadPicker(settings));
    QObject::connect(box, &AppImageUploadPicker::imageSelected, box,
        [this](const std::optional<PickedFile>& file) { selections.push_back(file); });
    EXPECT_TRUE(offered(box));
    // The panel is answered from the queue, but the camera dialog that follows is worked by hand
    // through takePictureInCameraDialog().
    answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("camera"));
    whileAlive(box, box->openActions(), [] {});
    ASSERT_TRUE(takePictureInCameraDialog());
    ASSERT_TRUE(waitUntil([&] { return !selections.empty(); }));
    ASSERT_TRUE(selections.front().has_value());
    EXPECT_EQ(selections.front()->fileName, QStringLiteral("foto.jpg"));
    // A photo is scaled like a picked file: 2000 / 2400 × 1800 = 1500.
    EXPECT_EQ(QImage::fromData(selections.front()->bytes, "JPEG").size(), QSize(2000, 1500));
    EXPECT_EQ(box->preview(), AppImageUploadPicker::Preview::file);

    whileAlive(box, box->openActions(), [] {});
    ImageUploadActionsPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (panel = visibleDialog<ImageUploadActionsPanel>()) != nullptr; }));
    ASSERT_TRUE(click(panel, QStringLiteral("Tirar foto")));
    // The source exists only once the camera dialog has taken hold of the camera, so the failure
    // cannot be sent before this wait ends.
    ASSERT_TRUE(waitUntil([&] { return cameras.heldSource() != nullptr; }));
    cameras.heldSource()->fail(QStringLiteral("a câmera está em uso por outro programa."));
    ASSERT_TRUE(waitUntil([&] {
        return noticesOn(*m_page).contains(
            QStringLiteral("Erro ao selecionar imagem: a câmera está em uso por outro programa."));
    }));
    // Still just the first photo: a failed camera reports a notice and no selection.
    EXPECT_EQ(selections.size(), 1u);

    // The box still has settings.camera set, so the missing entry comes from the absent device
    // alone.
    cameras.unplugAll();
    EXPECT_FALSE(offered(box));
}

TEST_F(ImageUploadPickerTest, StorageBannerOnlyWhenStorageIsMissing)
{
    // Availability has three states. Only a known false shows the banner; an empty value, meaning
    // not known, keeps it hidden just as true does.
    for (const auto& [available, shown] : { std::pair { std::optional<bool>(false), true },
             std::pair { std::optional<bool>(true), false }, std::pair { std::optional<bool>(), false } }) {
        auto* banner = place(new StorageUploadBanner(available));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(banner->isVisible(), shown);
    }
    // Made before it has a parent (as the pages build it, then lay it out): it waits for one instead of
    // opening as a window of its own for a moment.
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    auto* early = new StorageUploadBanner(false);
    EXPECT_FALSE(early->isVisible()) << "a bar of its own on the desktop";
    // The layout gives the banner its parent, holder, which then owns it. It becomes visible when
    // holder is shown.
    column->addWidget(early);
    holder.show();
    EXPECT_TRUE(early->isVisible());
    // Changing availability on a banner already laid out hides and shows it in place.
    early->setAvailable(true);
    EXPECT_FALSE(early->isVisible());
    early->setAvailable(false);
    EXPECT_TRUE(early->isVisible());
}

} // namespace
