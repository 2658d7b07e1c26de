// The patient avatar and link: the photo when it loads, the letter otherwise, no request anywhere but the
// photo's own address, enlarging only on a real photo, and the link opening the record through the router.

#include "core/routing/app_router.h"
#include "core/routing/patient_paths.h"
#include "core/widgets/data/patient_avatar.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/data/patient_photo_dialog.h"
#include "core/widgets/files/zoomable_image_view.h"
#include "core/widgets/foundation/network_image_cache.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "service_fixture.h"
#include "wait_for.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// An 8 x 8 picture in plain red: the tests below recognise the photo by that colour at the
// avatar's middle, and the viewer by that size.
QByteArray pngBytes()
{
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

class PatientAvatarTest : public ServiceTest
{
protected:
    // Photo addresses start at the fake service's own origin, so each fetch is recorded there and
    // can be counted.
    QString photoAt(const QString& path) { return service().origin().toString() + path; }
};

TEST_F(PatientAvatarTest, LetterWithoutAPhotoAndNothingSentAnywhere)
{
    // The first name has leading spaces and a small letter and still gives "A". The second has
    // only "name", and its address made of spaces counts as no address. With no name at all the
    // letter is "?".
    const struct
    {
        QJsonObject patient;
        const char* letter;
    } cases[] = {
        { QJsonObject { { "id", 7 }, { "full_name", "  ana souza" }, { "gender", "female" } }, "A" },
        { QJsonObject { { "name", "Émile" }, { "photo_url", "   " } }, "É" },
        { QJsonObject {}, "?" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.letter);
        // The avatar comes back as a plain pointer with no parent, so the test has to own it.
        std::unique_ptr<PatientAvatar> avatar(PatientAvatar::fromMap(c.patient, 20, true));
        EXPECT_EQ(avatar->letter(), QString::fromUtf8(c.letter));
        EXPECT_EQ(avatar->source(), PatientAvatar::Source::letter);
        EXPECT_FALSE(avatar->offersEnlarge());
        EXPECT_EQ(avatar->focusPolicy(), Qt::NoFocus) << "a letter is no Tab stop";
        EXPECT_EQ(avatar->grab().size(), QSize(40, 40));
    }
    // Lets events already queued by building and grabbing the avatars run before the list of
    // requests is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requests().empty());
}

TEST_F(PatientAvatarTest, PhotoWhenItLoadsLetterWhenItFails)
{
    service().on("GET", "/photos/ana.png", FakeAnswer::text(pngBytes(), 200, "image/png"));
    service().on("GET", "/photos/missing.png", FakeAnswer::text("no", 404));
    PatientAvatar avatar(QStringLiteral("Ana"), photoAt("/photos/ana.png"), 20, true);
    ASSERT_TRUE(waitUntil([&] { return avatar.source() == PatientAvatar::Source::photo; }));
    EXPECT_TRUE(avatar.offersEnlarge());
    EXPECT_EQ(avatar.toolTip(), QStringLiteral("Ver foto ampliada"));

    avatar.setPatient(QStringLiteral("Ana"), photoAt("/photos/missing.png"));
    // The avatar answers "letter" both while an address loads and after it fails, so its source
    // cannot tell that the address was tried. The request seen by the service can.
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/photos/missing.png").size() == 1; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(avatar.source(), PatientAvatar::Source::letter);
    EXPECT_FALSE(avatar.offersEnlarge());
    EXPECT_TRUE(avatar.toolTip().isEmpty());
    for (const RecordedRequest& request : service().requests())
        EXPECT_TRUE(request.path.startsWith(QStringLiteral("/photos/"))) << request.path.toStdString();
}

TEST_F(PatientAvatarTest, OldPhotoStaysWhileTheNewAddressLoads)
{
    service().on("GET", "/photos/ana.png", FakeAnswer::text(pngBytes(), 200, "image/png"));
    service().on("GET", "/photos/slow.png", FakeAnswer::hanging());
    service().on("GET", "/photos/missing.png", FakeAnswer::text("no", 404));
    PatientAvatar avatar(QStringLiteral("Ana"), photoAt("/photos/ana.png"), 20);
    ASSERT_TRUE(waitUntil([&] { return avatar.source() == PatientAvatar::Source::photo; }));
    // The centre of a 40 x 40 avatar (radius 20): red when the photo is drawn, another colour when
    // the letter is.
    const QPoint middle(20, 20);
    EXPECT_EQ(avatar.grab().toImage().pixelColor(middle), QColor(Qt::red));

    avatar.setPatient(QStringLiteral("Ana"), photoAt("/photos/slow.png"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/photos/slow.png").size() == 1; }));
    // While an address loads, source() and the drawing differ on purpose: source() speaks of the
    // new address, the pixels still show the last photo.
    EXPECT_EQ(avatar.source(), PatientAvatar::Source::letter) << "the new photo is not known yet";
    EXPECT_EQ(avatar.grab().toImage().pixelColor(middle), QColor(Qt::red)) << "no blink to the letter";

    avatar.setPatient(QStringLiteral("Ana"), QString());
    EXPECT_NE(avatar.grab().toImage().pixelColor(middle), QColor(Qt::red)) << "no address: the letter at once";

    // An address that failed lately gets no new answer: the letter at once, not the old photo for good.
    avatar.setPatient(QStringLiteral("Ana"), photoAt("/photos/missing.png"));
    // The cache answers nothing while an address is unknown or on the way, and a null image once
    // it has failed. Waiting for the null image matters: without it, the last step below could
    // meet an address still loading, for which the old photo rightly stays.
    ASSERT_TRUE(waitUntil([&] {
        const std::optional<QImage> known = currentImageCache()->imageFor(QUrl(photoAt("/photos/missing.png")));
        return known && known->isNull();
    }));
    // Puts the red photo back, at once because the cache still has it, so that the next change has
    // an old photo it could wrongly keep.
    avatar.setPatient(QStringLiteral("Ana"), photoAt("/photos/ana.png"));
    EXPECT_EQ(avatar.grab().toImage().pixelColor(middle), QColor(Qt::red));
    avatar.setPatient(QStringLiteral("Ana"), photoAt("/photos/missing.png"));
    EXPECT_NE(avatar.grab().toImage().pixelColor(middle), QColor(Qt::red));
}

// The avatar hands out no pointer to the dialog it opens, so it is looked for among the top-level
// windows. Hidden ones are skipped, as a closed dialog may not be deleted yet. Null means none is
// open, which the waits rely on.
PatientPhotoDialog* openPhotoDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<PatientPhotoDialog*>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

TEST_F(PatientAvatarTest, ClickedPhotoOpensAtItsOwnSizeZoomsAndClosesOnAClickNotADrag)
{
    service().on("GET", "/photos/ana.png", FakeAnswer::text(pngBytes(), 200, "image/png"));
    PatientAvatar avatar(QStringLiteral("Ana"), photoAt("/photos/ana.png"), 20, true);
    avatar.show();
    ASSERT_TRUE(waitUntil([&] { return avatar.offersEnlarge(); }));
    // A bitmap cursor is one drawn from a pixmap, not a standard shape. The label below only
    // enlarges it for the screenshot.
    EXPECT_EQ(avatar.cursor().shape(), Qt::BitmapCursor);
    QLabel magnifier;
    magnifier.setPixmap(avatar.cursor().pixmap().scaled(96, 96));
    grabToPng(&magnifier, QStringLiteral("patient_avatar_enlarge_cursor"));

    QTest::mouseClick(&avatar, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return openPhotoDialog() != nullptr; }));
    // Closing may delete the dialog, so a guarded pointer is kept: the check after the click
    // accepts either a deleted dialog or a hidden one.
    QPointer<PatientPhotoDialog> dialog = openPhotoDialog();
    ASSERT_NE(dialog->view(), nullptr);
    EXPECT_EQ(dialog->view()->imageSize(), QSize(8, 8));
    // A photo of 8 x 8 pixels opens at zoom 1, not stretched to fill the view.
    EXPECT_DOUBLE_EQ(dialog->view()->zoom(), 1.0);
    grabDialogToPng(dialog, QStringLiteral("patient_photo_viewer"));
    dialog->view()->zoomBy(2);
    EXPECT_DOUBLE_EQ(dialog->view()->zoom(), 2.0);

    QWidget* photo = dialog->view()->viewport();
    const QPoint middle = photo->rect().center();
    QTest::mousePress(photo, Qt::LeftButton, {}, middle);
    // The release lands past the distance at which Qt takes a press for a drag: with a distance of
    // 10, 15 pixels to the right. The dialog must stay open after it, while the click that
    // follows, pressed and released at one point, closes it.
    QTest::mouseRelease(photo, Qt::LeftButton, {}, middle + QPoint(QApplication::startDragDistance() + 5, 0));
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(photo, Qt::LeftButton, {}, middle);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());

    // From the keyboard: the photo is a Tab stop and Enter opens it as a click does.
    EXPECT_EQ(avatar.focusPolicy(), Qt::StrongFocus);
    QTest::keyClick(&avatar, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([] { return openPhotoDialog() != nullptr; }));
    // Closes the dialog so that no later search of the top-level windows finds it.
    openPhotoDialog()->accept();
}

TEST_F(PatientAvatarTest, PhotoThatCannotBeOpenedSaysSo)
{
    service().on("GET", "/photos/missing.png", FakeAnswer::text("no", 404));
    PatientPhotoDialog dialog(nullptr, QUrl(photoAt("/photos/missing.png")));
    // No events run between the constructor and these checks, so the dialog has to settle on its
    // message while it is being built.
    EXPECT_EQ(dialog.view(), nullptr);
    const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.front()->text(), QStringLiteral("Não foi possível abrir a foto."));
    EXPECT_EQ(dialog.layout()->contentsMargins(), QMargins(24, 24, 24, 24));
}

TEST(PatientLinkTest, UnderlinedOnlyWithAColour)
{
    EXPECT_FALSE(openPatientRecordInNewTab(QStringLiteral("42")));
    PatientLink plain(QStringLiteral("Paciente"), std::nullopt, {});
    EXPECT_FALSE(plain.font().underline());
    PatientLink coloured(QStringLiteral("Ana"), QStringLiteral("42"), { QColor(Qt::blue) });
    EXPECT_TRUE(coloured.font().underline());
}

class PatientLinkClickTest : public ScreenTest
{
};

TEST_F(PatientLinkClickTest, ClickOrKeyOpensTheRecordThatRoutingNames)
{
    // What the link is given and what the router must show afterwards. A case without a key is a
    // mouse click.
    struct Case
    {
        const char* name;
        // No value means the link leads nowhere. The id "a/b" holds a slash, which must not split
        // the path; the expected location comes from the same function that routing uses.
        std::optional<QString> patientId;
        bool push;
        QString location;
        // How many pages the stack gains: 1 when the record goes over the page, 0 when it takes
        // its place or nothing opens.
        qsizetype stackGrowth;
        Qt::Key key = Qt::Key_unknown;
    };
    const QString start = QStringLiteral("/pacientes");
    const Case cases[] = {
        { "replaces the page", QStringLiteral("a/b"), false, patientRecordPath(QStringLiteral("a/b")), 0 },
        { "over the page", QStringLiteral("42"), true, patientRecordPath(QStringLiteral("42")), 1 },
        { "no id, no link", std::nullopt, false, start, 0 },
        { "Enter on the focused link", QStringLiteral("42"), false, patientRecordPath(QStringLiteral("42")), 0,
            Qt::Key_Return },
        { "Space on the focused link", QStringLiteral("42"), true, patientRecordPath(QStringLiteral("42")), 1,
            Qt::Key_Space },
        { "no id takes no key", std::nullopt, false, start, 0, Qt::Key_Return },
    };
    session();
    AppRouter& router = readProvider(appRouterProvider);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        router.go(start);
        // Taken after going back to the start page, so the difference at the end is due to the
        // link alone and not to earlier cases.
        const qsizetype before = router.stack().size();
        PatientLink::Options options;
        options.push = c.push;
        auto* link = show(new PatientLink(QStringLiteral("Ana"), c.patientId, options));
        if (c.key == Qt::Key_unknown) {
            QTest::mouseClick(link, Qt::LeftButton);
        } else {
            // Only a link with an id is a Tab stop. The key is sent straight to the widget even
            // when it cannot take focus by Tab, so the case without an id shows that the link
            // itself ignores Enter.
            EXPECT_EQ(link->focusPolicy() == Qt::StrongFocus, c.patientId.has_value());
            link->setFocus(Qt::TabFocusReason);
            QTest::keyClick(link, c.key);
        }
        EXPECT_EQ(router.current().location(), c.location);
        EXPECT_EQ(router.stack().size() - before, c.stackGrowth);
    }
}

} // namespace
