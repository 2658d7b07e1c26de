// The branding section against the development service: colour choices written one at a time with the
// last one kept, a refused colour put back, the logo uploaded from a chosen file, and a record without its
// id offering no brand images.

#include "core//widgets/color/color_swatch_button.h"
#include "core/api/unit/unit_api.h"
#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/field_affix.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/files/file_picker.h"
#include "core/widgets/files/image_upload_actions_panel.h"
#include "core/widgets/files/safe_file_picker.h"
#include "features/settings/widgets/brand_asset_picker.h"
#include "features/settings/widgets/brand_color_picker.h"
#include "features/settings/widgets/brand_image_box.h"
#include "features/settings/widgets/clinic_branding_section.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QElapsedTimer>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Chooses one file, always the same.
class BrandingTestPicker : public FilePicker
{
public:
    // The path is fixed when the picker is made: a test wanting another file needs another picker.
    explicit BrandingTestPicker(QString path)
        : m_path(std::move(path))
    {
    }
    // The parent and the options are ignored, so no window opens and no filter is applied. The
    // answer is always a list of one path, never an empty optional.
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override
    {
        co_return QStringList { m_path };
    }

private:
    QString m_path;
};

class BrandingTest : public ScreenTest
{
protected:
    // The order matters: the base is set up before its scope is used, the image is on disk before
    // anything can choose it, and the picker is replaced before the session starts.
    void SetUp() override
    {
        ScreenTest::SetUp();
        m_logo = m_folder.filePath(QStringLiteral("logo.png"));
        // A real image, since the upload reads the file. A QImage made from a size starts with
        // undefined pixels, hence the fill.
        QImage image(40, 20, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        image.save(m_logo);
        // Only the innermost choice is replaced: SafeFilePicker still wraps it, so a chosen file
        // passes through the same wrapper class. The path is read when the provider is built, by
        // which time m_logo is set.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<BrandingTestPicker>(m_logo));
        });
        session();
    }

    // Returns once the section has loaded. Whatever a test wants the first load to meet, such as a
    // replaced GET answer, has to be set before this call. The wait uses EXPECT because
    // GoogleTest's ASSERT macros return without a value and do not compile in a function that
    // returns one.
    ClinicBrandingSection* openSection()
    {
        auto* section = show(new ClinicBrandingSection);
        EXPECT_TRUE(waitUntil([section] { return !section->isLoading(); }));
        return section;
    }

    // Asks the service anew at each call, so the tests compare with what was stored and not with
    // what the section shows. A missing key comes back as undefined, for which isNull() is false:
    // a check for null passes only when the service really holds a null.
    QJsonObject storedOrganization()
    {
        return waitForTask(api().units().getOrganization()).value(u"organization").toObject();
    }

    // Matches the tool tip letter by letter, capitals included, so the colour has to be written as
    // the swatch writes it: "#2563eb", not "#2563EB". Gives null when no swatch has it.
    static ColorSwatchButton* swatch(ClinicBrandingSection* section, const char* hex)
    {
        for (ColorSwatchButton* button : section->colorPicker()->swatches()) {
            if (button->toolTip() == QLatin1String(hex))
                return button;
        }
        return nullptr;
    }

    // The folder and the logo in it are removed with the fixture, so each test writes its own
    // file.
    QTemporaryDir m_folder;
    QString m_logo;
};

} // namespace

TEST_F(BrandingTest, QuickColourChoicesWriteOneAtATimeAndTheLastStays)
{
    ClinicBrandingSection* section = openSection();
    EXPECT_EQ(section->brandColor(), QStringLiteral("#0F766E"));
    EXPECT_EQ(section->colorPicker()->hexField()->text(), u"0F766E") << "capitals as stored";
    grabToPng(&window(), "branding_section");

    // Each write is answered late, and the arrival of each is noted.
    QElapsedTimer since;
    since.start();
    std::vector<qint64> arrivals;
    std::vector<QJsonValue> sent;
    // Notes the time and colour as each request arrives, then holds the answer back for 800 ms. It
    // writes to this test's local lists by reference, so they must outlive its use.
    service().replace("PUT", "/v1/settings/organization", [&](const RecordedRequest& request) {
        arrivals.push_back(since.elapsed());
        sent.push_back(request.json().toObject().value(u"settings").toObject().value(u"brand_color"));
        return FakeAnswer::json(QJsonObject { { "organization", QJsonObject() } })
            .after(std::chrono::milliseconds(800));
    });
    // Three choices while the first write waits: "#2563eb" leaves at once, "#7c3aed" is held back,
    // and "#db2777" takes its place before the answer comes. Two writes leave for three clicks.
    QTest::mouseClick(swatch(section, "#2563eb"), Qt::LeftButton);
    QTest::mouseClick(swatch(section, "#7c3aed"), Qt::LeftButton);
    QTest::mouseClick(swatch(section, "#db2777"), Qt::LeftButton);
    EXPECT_EQ(section->brandColor(), QStringLiteral("#db2777")) << "shown at once";
    // Satisfied when the second request arrives, not when it is answered: its answer is still to
    // come when the test goes on, so the next choice is made over a write not yet finished.
    ASSERT_TRUE(waitUntil([&] { return sent.size() == 2; }));
    EXPECT_EQ(sent.at(0), QJsonValue(QStringLiteral("#2563eb")));
    EXPECT_EQ(sent.at(1), QJsonValue(QStringLiteral("#db2777"))) << "only the newest choice follows";
    EXPECT_GE(arrivals.at(1) - arrivals.at(0), 800) << "the second write waited for the first answer";

    // A refused write puts back the colour the service accepted last, with a notice.
    service().replace(
        "PUT", "/v1/settings/organization", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    QTest::mouseClick(section->colorPicker()->noColorButton(), Qt::LeftButton);
    EXPECT_FALSE(section->brandColor()) << "no colour shown at once";
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().startsWith(QStringLiteral("Erro ao salvar cor: ")));
    // Back to "#db2777", the last colour accepted, and not to "#0F766E", with which the section
    // opened. The field shows it without its mark.
    EXPECT_EQ(section->brandColor(), QStringLiteral("#db2777"));
    EXPECT_EQ(section->colorPicker()->hexField()->text(), u"db2777");
    grabToPng(&window(), "branding_section_palette_chosen");
}

TEST_F(BrandingTest, TheHexFieldSavesSixDigitsAndClearsWithNone)
{
    ClinicBrandingSection* section = openSection();
    QLineEdit* hex = section->colorPicker()->hexField();
    auto* frame = qobject_cast<AppFieldFrame*>(hex->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->label(), u"Hex");
    auto* prefix = hex->findChild<FieldAffix*>();
    ASSERT_TRUE(prefix);
    EXPECT_EQ(prefix->text(), u"#") << "the mark sits inside the field, outside its text";
    // Five digits are not a colour yet. The "F" typed next makes it six and "12AB3F" is saved in
    // small letters as "#12ab3f"; the "z" is not taken.
    retype(hex, QStringLiteral("12AB3"));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/settings/organization").empty()) << "five digits save nothing";
    type(hex, QStringLiteral("Fz"));
    EXPECT_EQ(hex->text(), u"12ab3f") << "no letter past f, no seventh character; shown as chosen";
    // The save is not tied to the key press, so the stored record is read again until the colour
    // is there. It holds the "#" that the field leaves out of its text.
    ASSERT_TRUE(waitUntil([this] {
        return storedOrganization().value(u"settings").toObject().value(u"brand_color") == QStringLiteral("#12ab3f");
    }));
    // Emptying the field is a choice of no colour, unlike stopping at five digits: a null has to
    // reach the record, and a key merely missing would not end the wait.
    hex->selectAll();
    QTest::keyClick(hex, Qt::Key_Backspace);
    ASSERT_TRUE(waitUntil(
        [this] { return storedOrganization().value(u"settings").toObject().value(u"brand_color").isNull(); }));
    EXPECT_FALSE(section->brandColor());
}

TEST_F(BrandingTest, AChosenLogoIsUploadedAndShownFromTheService)
{
    ClinicBrandingSection* section = openSection();
    // The answer is queued before the click, because the click opens the panel that takes it;
    // queued afterwards, there would be none for the panel to find.
    answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
    QTest::mouseClick(section->logoBox()->picker(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Logo da clínica atualizada")); }));
    const auto attached = service().requestsTo("POST", "/v1/settings/organization/logo");
    ASSERT_EQ(attached.size(), 1u);
    // The logo goes in two steps: the file is uploaded first, and this request then attaches it by
    // the id it was stored under. An empty id would mean nothing was attached.
    EXPECT_FALSE(attached.front().json().toObject().value(u"stored_file_id").toString().isEmpty());
    const QString url = storedOrganization().value(u"logo_url").toString();
    EXPECT_TRUE(url.contains(u"/dev-storage/"));
    // The box has to show the address the service gave, not the local file that was chosen.
    EXPECT_EQ(section->logoBox()->url(), url);
    EXPECT_FALSE(section->logoBox()->isBusy());

    // The same click leads to the removal when the panel is answered with "remove"; the stored
    // address becomes null and the box's one empty.
    answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("remove"));
    QTest::mouseClick(section->logoBox()->picker(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Logo da clínica removida")); }));
    EXPECT_TRUE(storedOrganization().value(u"logo_url").isNull());
    EXPECT_TRUE(section->logoBox()->url().isEmpty());
}

TEST_F(BrandingTest, WithoutTheOrganisationsIdNoBrandImageIsOffered)
{
    // Replaced before the section opens, as the record is read on loading. It has a name but
    // neither id nor settings, which is also why no brand colour is expected at the end.
    service().replace("GET", "/v1/settings/organization",
        FakeAnswer::json(QJsonObject { { "organization", QJsonObject { { "name", "Sem id" } } } }));
    ClinicBrandingSection* section = openSection();
    EXPECT_FALSE(section->findChild<BrandAssetPicker*>());
    answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
    QTest::mouseClick(section->logoBox()->picker(), Qt::LeftButton);
    // Waits until the queued answer has been taken, which shows that the panel did open and a
    // choice was made. Without it, the checks below that nothing was sent would pass before
    // anything had happened.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(ImageUploadActionsPanel::dialogKey); }));
    EXPECT_TRUE(service().requestsTo("POST", "/v1/files/upload-url").empty()) << "no logo sent";
    EXPECT_NE(section->logoBox()->picker()->preview(), AppImageUploadPicker::Preview::file)
        << "a logo that was not sent is not shown as the clinic's";
    EXPECT_FALSE(section->brandColor());
}

TEST_F(BrandingTest, TheIconIsUploadedByItsOwnPicker)
{
    ClinicBrandingSection* section = openSection();
    // Found by its object name, as other pickers of this type may be in the section; the logo has
    // its own box and is reached through logoBox().
    auto* icon = section->findChild<BrandAssetPicker*>(QStringLiteral("brandAssetPicker_icon"));
    ASSERT_TRUE(icon);
    answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
    QTest::mouseClick(icon->box()->picker(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Imagem atualizada")); }));
    const auto uploads = service().requestsTo("POST", "/v1/files/upload-url");
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(uploads.front().json().toObject().value(u"resource_type").toString(), u"tenant_icon");
    // toString() gives an empty text for a JSON number, so this also proves that the id was sent
    // as the text "1" and not as the number 1.
    EXPECT_EQ(uploads.front().json().toObject().value(u"resource_id").toString(), u"1") << "the id read as text";
    EXPECT_FALSE(storedOrganization().value(u"icon_url").toString().isEmpty());
    EXPECT_FALSE(icon->box()->url().isEmpty());
}

// The box showed the chosen file as if it were the clinic's after the service refused it.
TEST_F(BrandingTest, ARefusedUploadShowsTheStoredImageAgain)
{
    // Only the attaching is refused, for the logo and the icon alike. The upload before it still
    // succeeds, so the refusal comes when the chosen file has already been sent.
    service().replace(
        "POST", "/v1/settings/organization/logo", FakeAnswer::json(QJsonObject { { "message", "Recusada" } }, 500));
    service().replace("POST", "/v1/settings/organization/brand/icon",
        FakeAnswer::json(QJsonObject { { "message", "Recusada" } }, 500));
    ClinicBrandingSection* section = openSection();
    auto* icon = section->findChild<BrandAssetPicker*>(QStringLiteral("brandAssetPicker_icon"));
    ASSERT_TRUE(icon);
    const std::pair<BrandImageBox*, const char*> boxes[] = { { section->logoBox(), "/v1/settings/organization/logo" },
        { icon->box(), "/v1/settings/organization/brand/icon" } };
    for (const auto& [box, attach] : boxes) {
        // Read before the choice, so the comparison afterwards holds whether the box had an image
        // or was empty.
        const QString stored = box->url();
        answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
        QTest::mouseClick(box->picker(), Qt::LeftButton);
        // Both conditions are needed: a box is also not busy before its upload has begun, and the
        // request alone says nothing about whether the refusal has been handled.
        ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", attach).size() == 1 && !box->isBusy(); }))
            << attach;
        EXPECT_TRUE(notices().contains(QStringLiteral("Recusada")));
        EXPECT_EQ(box->url(), stored);
        EXPECT_NE(box->picker()->preview(), AppImageUploadPicker::Preview::file) << "the refused file is not shown";
        EXPECT_FALSE(box->picker()->selectedFile());
    }
}

// A logo or icon whose answer was lost may be the clinic's now: said as unknown, and the box shows what the
// record holds once read again.
TEST_F(BrandingTest, AnUploadWhoseAnswerWasLostShowsWhatTheRecordHolds)
{
    // The fault loses the answer but not the work: the service keeps the image, as checked below,
    // and the section cannot know it.
    service().injectFault("POST", "/v1/settings/organization/logo", FakeFault {});
    service().injectFault("POST", "/v1/settings/organization/brand/icon", FakeFault {});
    ClinicBrandingSection* section = openSection();
    auto* icon = section->findChild<BrandAssetPicker*>(QStringLiteral("brandAssetPicker_icon"));
    ASSERT_TRUE(icon);
    const std::pair<BrandImageBox*, const char*> boxes[]
        = { { section->logoBox(), "logo_url" }, { icon->box(), "icon_url" } };
    // Both boxes give the same notice, so it is counted: one after the logo, two after the icon.
    // Merely looking for the text would pass on the second turn because of the first.
    qsizetype told = 0;
    for (const auto& [box, key] : boxes) {
        SCOPED_TRACE(key);
        answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
        QTest::mouseClick(box->picker(), Qt::LeftButton);
        ++told;
        ASSERT_TRUE(waitUntil([this, told] { return notices().count(ErrorTexts::unconfirmedSave) == told; }))
            << "not told as a failure";
        const QString stored = storedOrganization().value(QLatin1String(key)).toString();
        ASSERT_FALSE(stored.isEmpty()) << "the service kept the image";
        // The record is read again after the notice, so the address may come a little later and is
        // waited for.
        EXPECT_TRUE(waitUntil([box, stored] { return box->url() == stored; }));
        EXPECT_FALSE(box->isBusy());
    }
}
