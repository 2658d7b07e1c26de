// The print template builder as a manager uses it against the development service: an A5 landscape sheet
// with a header image built by hand and saved, the header hidden and shown again without losing its image,
// the preview leading to the tab of what was tapped, the layout following the window's width, the checks
// before a save and the failures around it, a save that travels with the editor locked; then the sheet's
// geometry in numbers.

#include "core/diagnostics/error_message.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/app_image_upload_picker.h"
#include "core/widgets/files/image_upload_actions_panel.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/notices/storage_upload_banner.h"
#include "core/widgets/select/app_select_field.h"
#include "features/print_templates/screens/print_template_builder_screen.h"
#include "features/print_templates/widgets/layout_controls.h"
#include "features/print_templates/widgets/preview_sheet.h"
#include "features/print_templates/widgets/print_template_live_preview.h"
#include "features/print_templates/widgets/print_template_tabs.h"

#include "chosen_file_picker.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QtMath>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Works the builder screen through its real controls and compares three views of one layout: the
// values in screen->layout(), the blocks drawn by the preview and the bodies sent to the service.
// The fixture swaps the file picker for one that answers with an image written to a temporary
// folder, so header images go through the normal upload. openBuilder() comes first in each screen
// test; part() then finds controls by object name, and savedBody() saves and returns what was
// sent. The tests at the end skip the screen and measure or paint a PreviewSheet directly.
class PrintTemplateBuilderTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The path is read when the picker is made, not here, so it may be filled in further down.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(m_imagePath));
        });
        // 400 by 100 pixels gives a height to width ratio of 0.25, the value the header test
        // expects.
        QImage image(QSize(400, 100), QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        m_imagePath = m_folder.filePath(QStringLiteral("cabecalho.png"));
        image.save(m_imagePath, "PNG");
    }

    // Loading also ends when it fails, so this returns for a template that cannot be opened too;
    // loadError() tells the difference.
    PrintTemplateBuilderScreen* openBuilder(const QString& id)
    {
        session();
        resizeWindow(1366, 768);
        auto* screen = show(new PrintTemplateBuilderScreen(id));
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }

    // A missing control is reported under its object name, which a bare null pointer would not
    // show.
    template <typename T> static T* part(QWidget* root, const QString& name)
    {
        T* found = findNamed<T>(root, name);
        EXPECT_TRUE(found) << name.toStdString();
        return found;
    }

    // The answer is queued before the panel opens, because openActions() asks its question at once
    // and the task ends only when it has one.
    void pickHeader(PrintTemplateBuilderScreen* screen)
    {
        answers().answerNext(ImageUploadActionsPanel::dialogKey, QStringLiteral("gallery"));
        waitForTask(part<AppImageUploadPicker>(screen, QStringLiteral("image_header_image"))->openActions());
    }

    // The count is the total of saves to this template in the test so far, not those of this call:
    // a third save passes 3. Waiting for isSaving() to end as well keeps the next click from
    // falling into a save still under way. The newest body is returned, or an empty object if none
    // was sent.
    QJsonObject savedBody(PrintTemplateBuilderScreen* screen, const QString& id, std::size_t count)
    {
        screen->saveButton()->click();
        const QString path = QStringLiteral("/v1/settings/print-templates/") + id;
        EXPECT_TRUE(
            waitUntil([&] { return service().requestsTo("PUT", path).size() == count && !screen->isSaving(); }));
        const auto puts = service().requestsTo("PUT", path);
        return puts.empty() ? QJsonObject() : puts.back().json().toObject();
    }

    // Names the blocks the preview draws now, so a test can tell whether a band is on the sheet.
    static QStringList sections(PrintTemplateBuilderScreen* screen)
    {
        QStringList names;
        for (const PreviewBlock& block : screen->preview()->blocks())
            names.append(block.section);
        return names;
    }

    // The folder lives as long as the fixture and is removed with it, so the image is there for
    // the whole test.
    QTemporaryDir m_folder;
    QString m_imagePath;
};

} // namespace

TEST_F(PrintTemplateBuilderTest, AManagerBuildsAnA5LandscapeSheetWithAHeaderImage)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("501"));
    ASSERT_TRUE(screen->tabs());
    // A template that loaded can be saved straight away, before anything is edited.
    EXPECT_TRUE(screen->saveButton()->isEnabled());
    ASSERT_TRUE(chooseOption(
        part<AppSelectField>(screen, QStringLiteral("select_paper_size")), QStringLiteral("A5 (meia folha)")));
    ASSERT_TRUE(
        chooseOption(part<AppSelectField>(screen, QStringLiteral("select_orientation")), QStringLiteral("Paisagem")));
    // A5 on its side is 595 by 420 points, a ratio of about 1.417. The ratio is compared, not the
    // size, because the size depends on the room the preview has.
    const QSizeF sheet = screen->preview()->sheetPixels();
    EXPECT_NEAR(sheet.width() / sheet.height(), 595.0 / 420.0, 0.01) << "the preview follows at once";

    EXPECT_FALSE(sections(screen).contains(u"header_image"));
    // The band needs both its switch and an image: after this press only the first is there, and
    // after pickHeader() both are.
    part<QAbstractButton>(screen, QStringLiteral("flag_show_header_image"))->click();
    EXPECT_FALSE(sections(screen).contains(u"header_image")) << "no band without an image";
    pickHeader(screen);
    EXPECT_TRUE(sections(screen).contains(u"header_image"));
    // The ratio is optional, so it is checked before it is read.
    ASSERT_TRUE(screen->previewImages().headerRatio);
    EXPECT_DOUBLE_EQ(*screen->previewImages().headerRatio, 0.25);
    grabToPng(&window(), "print_template_builder_1366");

    const QJsonObject first = savedBody(screen, QStringLiteral("501"), 1);
    EXPECT_EQ(first.value(u"paper_size").toString(), u"a5");
    EXPECT_EQ(first.value(u"orientation").toString(), u"landscape");
    const QJsonObject options = first.value(u"options").toObject();
    EXPECT_TRUE(options.value(u"show_header_image").toBool());
    // Kept to compare with the later saves, which must carry the same id.
    const QString headerId = options.value(u"header_image_stored_file_id").toString();
    EXPECT_FALSE(headerId.isEmpty()) << "uploaded before the save";
    EXPECT_TRUE(options.value(u"show_patient_qr").toBool()) << "what the manager did not touch stays";
    EXPECT_TRUE(notices().contains(QStringLiteral("Modelo salvo")));

    // Hidden, the image is kept; shown again, it comes back without a new upload.
    part<QAbstractButton>(screen, QStringLiteral("flag_show_header_image"))->click();
    // The switch and the image id are separate options, so turning the first off must leave the
    // second in the body.
    const QJsonObject hidden = savedBody(screen, QStringLiteral("501"), 2);
    EXPECT_FALSE(hidden.value(u"options").toObject().value(u"show_header_image").toBool());
    EXPECT_EQ(hidden.value(u"options").toObject().value(u"header_image_stored_file_id").toString(), headerId);
    part<QAbstractButton>(screen, QStringLiteral("flag_show_header_image"))->click();
    EXPECT_TRUE(sections(screen).contains(u"header_image"));
    const QJsonObject shown = savedBody(screen, QStringLiteral("501"), 3);
    EXPECT_EQ(shown.value(u"options").toObject().value(u"header_image_stored_file_id").toString(), headerId);
    // Three saves, one upload: the image already stored is sent by its id from then on.
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload-url").size(), 1u) << "uploaded once";
}

TEST_F(PrintTemplateBuilderTest, TappingThePreviewOpensTheTabOfWhatWasTapped)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("501"));
    // Each row gives the block to tap, the tab that must open and the group to bring into view.
    // Tapping "qr", for one, opens tab 2 at the "validation" group.
    const struct
    {
        const char* section;
        int tab;
        const char* anchor;
    } cases[] = { { "title", 2, "date_title" }, { "body", 0, "adjust" }, { "clinic_data", 1, "clinic_data" },
        { "page_number", 3, "page_number" }, { "qr", 2, "validation" } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        // Stays empty if the preview draws no such block, and the assertion below then stops the
        // test before a pointless click.
        QRectF rect;
        for (const PreviewBlock& block : screen->preview()->blocks()) {
            if (block.section == QLatin1String(c.section))
                rect = block.rect;
        }
        ASSERT_FALSE(rect.isEmpty());
        // The blocks' rectangles are in the preview's own coordinates, so the centre can be
        // clicked without mapping.
        QTest::mouseClick(screen->preview(), Qt::LeftButton, {}, rect.center().toPoint());
        EXPECT_EQ(screen->tabs()->currentTab(), c.tab);
        QWidget* anchor = screen->tabs()->anchor(QString::fromLatin1(c.anchor));
        ASSERT_TRUE(anchor);
        QScrollArea* scroll = screen->tabs()->scrollOf(c.tab);
        // The tab being open is not enough: the group's top edge must lie within the visible part
        // of the scroll area. One pixel above the edge is let through for rounding.
        const int top = anchor->mapTo(scroll->viewport(), QPoint(0, 0)).y();
        EXPECT_GE(top, -1);
        EXPECT_LT(top, scroll->viewport()->height());
    }
}

TEST_F(PrintTemplateBuilderTest, ThePanelsSitSideBySideFrom900PixelsWide)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("4410"));
    // 900 and 899 lie on either side of the limit, and the last width shows that the panels also
    // go back side by side.
    for (const auto& [width, side] : { std::pair(900, true), std::pair(899, false), std::pair(1366, true) }) {
        resizeWindow(width, 700);
        settleLayouts();
        EXPECT_EQ(screen->isSideBySide(), side) << width;
    }
    resizeWindow(1024, 700);
    grabToPng(&window(), "print_template_builder_1024");
    // The tick boxes are items 160 wide in a row that wraps at the panel's width: two beside the preview,
    // more once the panel has the window's width.
    screen->tabs()->setCurrentTab(2);
    // Counts the ticks that share the y position of the first one, after the layouts have settled.
    const auto ticksOnFirstRow = [screen] {
        settleLayouts();
        int shown = 0;
        for (const char* key : { "patient_name", "patient_cpf", "patient_rg", "patient_dob" }) {
            auto* tick = findNamed<QWidget>(screen, QStringLiteral("flag_") + QLatin1String(key));
            EXPECT_EQ(tick->width(), 160) << key;
            // The patient name is the first item, so its y marks the first row and it counts
            // itself.
            shown += tick->y() == findNamed<QWidget>(screen, QStringLiteral("flag_patient_name"))->y() ? 1 : 0;
        }
        return shown;
    };
    // At 1024 the preview still takes its share, and the panel has room for two items of 160.
    EXPECT_EQ(ticksOnFirstRow(), 2);
    // A press anywhere on the item flips it, past the end of its label too.
    auto* rg = findNamed<QCheckBox>(screen, QStringLiteral("flag_patient_rg"));
    const bool before = screen->layout().flag(QStringLiteral("patient_rg"));
    // The click lands 4 px from the right edge, where the label has ended. The second click puts
    // the flag back as it was.
    QTest::mouseClick(rg, Qt::LeftButton, {}, QPoint(rg->width() - 4, rg->height() / 2));
    EXPECT_NE(screen->layout().flag(QStringLiteral("patient_rg")), before);
    QTest::mouseClick(rg, Qt::LeftButton, {}, QPoint(rg->width() - 4, rg->height() / 2));
    EXPECT_EQ(screen->layout().flag(QStringLiteral("patient_rg")), before);
    // At 899 the panels are no longer side by side, and the panel has room for all four items, 640
    // px together.
    resizeWindow(899, 700);
    EXPECT_EQ(ticksOnFirstRow(), 4);
    grabToPng(&window(), "print_template_builder_ticks_899");
    screen->tabs()->setCurrentTab(0);
    grabToPng(&window(), "print_template_builder_899");
}

// A line spacing the select does not offer (1.4, from another version) is named in the field and saved back as
// it was, instead of an empty field.
TEST_F(PrintTemplateBuilderTest, AnUnofferedLineSpacingIsShownAndKept)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("503"));
    auto* spacing = part<AppSelectField>(screen, QStringLiteral("select_line_height"));
    ASSERT_TRUE(spacing);
    QString shown;
    // The label is looked up by the field's value. If no option carried that value, the text would
    // stay empty and the comparison would fail.
    for (const AppSelectOption& option : spacing->options()) {
        if (option.value == spacing->value())
            shown = option.label;
    }
    EXPECT_EQ(shown, QStringLiteral("1,4 linha"));
    // Saved with no edit, so the value in the body is the one that was loaded.
    const QJsonObject body = savedBody(screen, QStringLiteral("503"), 1);
    EXPECT_DOUBLE_EQ(body.value(u"line_height").toDouble(), 1.4);
}

TEST_F(PrintTemplateBuilderTest, ControlsFollowTheirRulesBeforeTheyReachTheLayout)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("501"));
    // Unset sizes show what the sheet uses; moving them sets them.
    EXPECT_EQ(
        part<QLabel>(screen, QStringLiteral("caption_title_font_size"))->text(), u"Tamanho da letra do título: 16 pt");
    EXPECT_EQ(
        part<QLabel>(screen, QStringLiteral("caption_header_font_size"))->text(), u"Tamanho da letra dos dados: 10 pt");
    // The slider counts stops, not points: stop 10 is stored as a size of 18.
    part<QSlider>(screen, QStringLiteral("slider_title_font_size"))->setValue(10);
    EXPECT_EQ(screen->layout().number(QStringLiteral("title_font_size")), 18);

    auto* top = part<QLineEdit>(screen, QStringLiteral("margin_top"));
    // The rows run in order on one field. "abc" is no number and leaves the 15 from the row before
    // it, so moving that row changes what it should expect.
    const struct
    {
        const char* typed;
        int margin;
    } margins[] = { { "15", 15 }, { "abc", 15 }, { "-5", -5 }, { "0", 0 }, { "61", 61 }, { "250", 250 } };
    // Any whole number is taken as typed, so what the field shows is what a save sends.
    for (const auto& m : margins) {
        retype(top, QString::fromLatin1(m.typed));
        EXPECT_EQ(screen->layout().marginTop, m.margin) << m.typed;
    }
    // The name and the margins are the kit's labelled fields, as the wristband form's name is.
    for (const char* field : { "templateName", "margin_top", "margin_right" }) {
        // Climbs from the line edit through its parents until it meets a labelled frame; a null at
        // the end means there is none.
        QWidget* frame = part<QLineEdit>(screen, QString::fromLatin1(field));
        while (frame && !qobject_cast<AppFieldFrame*>(frame))
            frame = frame->parentWidget();
        EXPECT_TRUE(frame) << field;
    }
    // Each group title carries its mark before the capitalised label.
    for (const char* anchor : { "adjust", "header_image", "clinic_data", "identification", "date_title", "validation",
             "page_number", "footer_clinic", "footer_image" }) {
        auto* mark
            = screen->tabs()->anchor(QString::fromLatin1(anchor))->findChild<QLabel*>(QStringLiteral("groupIcon"));
        EXPECT_TRUE(mark && !mark->pixmap().isNull()) << anchor;
    }
    // Opacity stops are not whole multiples of the step.
    EXPECT_EQ(LayoutControls::sliderStops({ 2, 100, 5 }), 19);
    EXPECT_EQ(LayoutControls::sliderValue({ 2, 100, 5 }, 4), 23);
    // Dragging the thumb shows what it would store in a bubble over it.
    auto* opacity = part<QSlider>(screen, QStringLiteral("slider_watermark_opacity"));
    // Marking the thumb as held makes the move count as a drag, which is when the bubble shows. It
    // is let go before the stored value is checked.
    opacity->setSliderDown(true);
    opacity->setSliderPosition(4);
    EXPECT_EQ(QToolTip::text(), u"23%");
    opacity->setSliderDown(false);
    EXPECT_EQ(screen->layout().number(QStringLiteral("watermark_opacity")), 23);
    // A bubble left open could be taken for one that a later check expects.
    QToolTip::hideText();

    // The QR position stays in view with its switch off, worded for signed documents.
    part<QAbstractButton>(screen, QStringLiteral("flag_show_patient_qr"))->click();
    EXPECT_EQ(part<AppSelectField>(screen, QStringLiteral("select_qr_position"))->frame()->label(),
        u"QR Code do documento assinado aparece em");
    // isHidden() looks at the field's own state. isVisible() would also be false just because
    // another tab is in front.
    EXPECT_FALSE(part<AppSelectField>(screen, QStringLiteral("select_qr_position"))->isHidden());
    // Here it is the tick's parent that is hidden, so the parent is the one to ask.
    EXPECT_TRUE(part<QWidget>(screen, QStringLiteral("flag_qr_verification_text"))->parentWidget()->isHidden());
}

TEST_F(PrintTemplateBuilderTest, AClickOnAHelpIconShowsItsTextAMomentLater)
{
    // The clock is put in place before the screen is opened, so the builder's delays run on it and
    // move only with advance().
    ManualClock clock;
    scope().overrideWithValue<AppClock>(appClockProvider, clock);
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("501"));
    screen->tabs()->setCurrentTab(1);
    // A click flips a flag, so each one is pressed only if it is off; pressing blindly could turn
    // off what has to be on.
    if (!screen->layout().flag(QStringLiteral("show_clinic_data")))
        part<QAbstractButton>(screen, QStringLiteral("flag_show_clinic_data"))->click();
    if (!screen->layout().flag(QStringLiteral("clinic_logo")))
        part<QAbstractButton>(screen, QStringLiteral("flag_clinic_logo"))->click();
    // The logo's own label carries its help as an icon, as the groups and the tab bar do.
    const QString helps[] = {
        QStringLiteral("Se ficar vazio, o modelo usa a logo cadastrada na identidade da clínica (Configurações > "
                       "Instituição)."),
        QStringLiteral("A prévia mostra a folha com dados de exemplo e reflete cada opção na hora. O corpo real de "
                       "cada documento entra automaticamente na impressão. As opções só valem no PDF depois de "
                       "clicar em Salvar."),
    };
    for (const QString& help : helps) {
        SCOPED_TRACE(help.left(20).toStdString());
        QAbstractButton* info = nullptr;
        // The help icons all have the same object name, so the one wanted is found by its text.
        for (QAbstractButton* candidate : screen->findChildren<QAbstractButton*>(QStringLiteral("helpIcon")))
            if (candidate->toolTip() == help)
                info = candidate;
        ASSERT_NE(info, nullptr);
        // Nothing shows 150 ms after the click, and the next 50 ms bring it to 200, when the text
        // appears. Both sides are checked, so a help that opens at once fails too.
        info->click();
        clock.advance(std::chrono::milliseconds(150));
        // The text is compared as well, since some other tooltip being visible is no failure.
        EXPECT_FALSE(QToolTip::isVisible() && QToolTip::text() == help);
        clock.advance(std::chrono::milliseconds(50));
        EXPECT_TRUE(waitUntil([&] { return QToolTip::isVisible() && QToolTip::text() == help; }));
        QToolTip::hideText();
    }
}

TEST_F(PrintTemplateBuilderTest, ASaveIsRefusedOrFailsWithoutLosingTheEdits)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("4410"));
    // A name of spaces alone counts as empty and gets the same refusal as no name.
    retype(part<QLineEdit>(screen, QStringLiteral("templateName")), QStringLiteral("   "));
    screen->saveButton()->click();
    EXPECT_TRUE(notices().contains(QStringLiteral("Informe o nome do modelo")));
    // A valid name is typed so that the next save gets past that check and reaches the service.
    retype(part<QLineEdit>(screen, QStringLiteral("templateName")), QStringLiteral("Atestado novo"));

    // The path holds {id}, so the failure applies whichever template is saved.
    service().replace(
        "PUT", "/v1/settings/print-templates/{id}", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    screen->saveButton()->click();
    // Only the start of the notice is compared, as the reason comes after it.
    ASSERT_TRUE(waitUntil([&] {
        const QStringList shown = notices();
        return std::any_of(
            shown.cbegin(), shown.cend(), [](const QString& n) { return n.startsWith(u"Erro ao salvar: "); });
    }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->isSaving(); }));
    // The new name is still in the layout and the button works, so the manager can try again
    // without typing anything twice.
    EXPECT_EQ(screen->layout().name, u"Atestado novo");
    EXPECT_TRUE(screen->saveButton()->isEnabled());
}

// A save whose answer was lost may be stored: it is told as unknown, and "Salvar" again repeats its upload and
// its write under the keys they had, so the service neither stores the image twice nor applies the save twice.
TEST_F(PrintTemplateBuilderTest, ASaveWhoseAnswerWasLostIsRepeatedUnderItsKeys)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("501"));
    part<QAbstractButton>(screen, QStringLiteral("flag_show_header_image"))->click();
    pickHeader(screen);
    const QString path = QStringLiteral("/v1/settings/print-templates/501");
    // The fault is on the template's PUT alone: the image upload before it gets its answer, and
    // the service stores the template before the connection drops.
    service().injectFault("PUT", path, { FakeFault::Kind::dropAfterWork });
    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    ASSERT_TRUE(waitUntil([screen] { return !screen->isSaving(); }));
    const QStringList told = notices();
    // Telling it as an error would say the save was refused, which nobody knows at this point.
    EXPECT_FALSE(std::any_of(told.cbegin(), told.cend(), [](const QString& n) {
        return n.startsWith(u"Erro ao salvar");
    })) << "no refusal was heard";
    // The picked file has to stay, because the next save starts again from its upload.
    EXPECT_TRUE(screen->layout().imageOf(QStringLiteral("header_image")).picked) << "the picked image stays";

    screen->saveButton()->click();
    ASSERT_TRUE(waitUntil([&] { return notices().contains(QStringLiteral("Modelo salvo")); }));
    const auto puts = service().requestsTo("PUT", path);
    // The second save sends the template again, but under the first one's key, by which the
    // service can tell a repeat from a new save.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_FALSE(puts.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(puts.at(0).header("Idempotency-Key"), puts.at(1).header("Idempotency-Key"));
    // Equal bodies also show that the repeated upload ended in the same stored file; a new file id
    // would make them differ.
    EXPECT_EQ(puts.at(0).json(), puts.at(1).json()) << "the same image id both times";
    const auto tickets = service().requestsTo("POST", "/v1/files/upload-url");
    // The upload is asked for twice as well, again under one key.
    ASSERT_EQ(tickets.size(), 2u);
    EXPECT_EQ(tickets.at(0).header("Idempotency-Key"), tickets.at(1).header("Idempotency-Key"));
}

TEST_F(PrintTemplateBuilderTest, WhileASaveTravelsNothingChangesAndTheBuilderCannotBeLeft)
{
    using namespace std::chrono_literals;
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("501"));
    // Set up before the save, so it counts each request to leave from here to the end of the test.
    const QSignalSpy left(screen, &PrintTemplateBuilderScreen::navigationRequested);
    auto* qr = part<QAbstractButton>(screen, QStringLiteral("flag_show_patient_qr"));
    auto* name = part<QLineEdit>(screen, QStringLiteral("templateName"));
    // This is the name as loaded, taken before the test types over it; the layout must still hold
    // it after the save.
    const QString typed = name->text();
    ASSERT_TRUE(screen->layout().flag(QStringLiteral("show_patient_qr")));
    // Held long, so that a stalled machine cannot end the save before the presses below.
    service().injectFault("PUT", "/v1/settings/print-templates/501", { FakeFault::Kind::late, 5s });
    screen->saveButton()->click();
    // Checked straight after the click, because the lock has to be there before anything else can
    // be pressed.
    ASSERT_TRUE(screen->isSaving());
    // The button turns a spinner in place of its text while the save travels.
    EXPECT_TRUE(screen->saveButton()->text().isEmpty());
    auto* spinner = screen->saveButton()->findChild<BusySpinner*>();
    ASSERT_TRUE(spinner);
    EXPECT_TRUE(spinner->isTurning());
    // Three attempts while the save is held: flip a switch, type a name and close the builder.
    // None may have an effect, now or once the save ends.
    qr->click();
    retype(name, QStringLiteral("Mudado durante o envio"));
    part<QAbstractButton>(screen, QStringLiteral("builderClose"))->click();
    EXPECT_EQ(left.count(), 0) << "left while the save was on its way";

    ASSERT_TRUE(waitUntil([screen] { return !screen->isSaving(); }));
    EXPECT_TRUE(notices().contains(QStringLiteral("Modelo salvo")));
    EXPECT_EQ(screen->saveButton()->text(), u"Salvar");
    EXPECT_FALSE(spinner->isVisible());
    // What the switch shows is what the next save sends.
    EXPECT_EQ(qr->isChecked(), screen->layout().flag(QStringLiteral("show_patient_qr")));
    EXPECT_TRUE(screen->layout().flag(QStringLiteral("show_patient_qr")));
    EXPECT_EQ(screen->layout().name, typed);
    EXPECT_TRUE(qr->isEnabled());
    // The same press now leaves, which proves that the count of 0 above came from the lock and not
    // from a button that does nothing.
    part<QAbstractButton>(screen, QStringLiteral("builderClose"))->click();
    EXPECT_EQ(left.count(), 1);
}

TEST_F(PrintTemplateBuilderTest, ALoadThatFailsShowsWhyAndOffersNoSave)
{
    // The first case asks for a template that does not exist; the second opens one that does while
    // the storage settings cannot be read. The second must come last, because its replaced answer
    // stays in force and would fail the first case for the wrong reason.
    const struct
    {
        const char* id;
        bool storageFails;
    } cases[] = { { "999999", false }, { "501", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        if (c.storageFails)
            service().replace("GET", "/v1/files/config", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
        PrintTemplateBuilderScreen* screen = openBuilder(QString::fromLatin1(c.id));
        EXPECT_EQ(screen->loadError(), QStringLiteral("Não foi possível abrir o editor de modelos."));
        EXPECT_TRUE(shows(screen, QStringLiteral("Não foi possível abrir o editor de modelos.")));
        EXPECT_FALSE(screen->saveButton()->isEnabled());
    }
}

TEST_F(PrintTemplateBuilderTest, WithoutFileStorageTheImagesStayClosed)
{
    // An answer saying that storage is off is not a failure: the builder opens, unlike when this
    // request itself fails.
    service().replace("GET", "/v1/files/config", FakeAnswer::json(QJsonObject { { "enabled", false } }));
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("504"));
    EXPECT_FALSE(screen->storageEnabled());
    // One banner for each place of the sheet that can hold an image.
    EXPECT_EQ(screen->findChildren<StorageUploadBanner*>().size(), 3);
    EXPECT_FALSE(part<AppImageUploadPicker>(screen, QStringLiteral("image_header_image"))->isEnabled());
    // The pickers are closed, yet the save still carries the image the template already had;
    // leaving the id out would lose it.
    const QJsonObject body = savedBody(screen, QStringLiteral("504"), 1);
    EXPECT_EQ(body.value(u"options").toObject().value(u"footer_image_stored_file_id").toString(), u"4401-footer");
}

TEST_F(PrintTemplateBuilderTest, AWristbandTemplateEditsOnlyItsNameAndDefault)
{
    PrintTemplateBuilderScreen* screen = openBuilder(QStringLiteral("502"));
    // This kind has no layout tabs, so code that reaches for tabs() has to expect null.
    EXPECT_FALSE(screen->tabs());
    EXPECT_TRUE(shows(screen, QStringLiteral("Editar pulseira")));
    EXPECT_TRUE(shows(screen, QStringLiteral("Editor visual disponível apenas no navegador.")));
    // The default is an on/off setting: a switch, not a toggled button.
    auto* isDefault = part<AppSwitch>(screen, QStringLiteral("templateDefault"));
    EXPECT_FALSE(isDefault->isChecked());
    isDefault->click();
    const QJsonObject body = savedBody(screen, QStringLiteral("502"), 1);
    // The whole body is compared, so any layout value sent along with these three would fail the
    // test.
    EXPECT_EQ(body,
        QJsonObject(
            { { "name", "Pulseira de identificação" }, { "template_type", "wristband" }, { "is_default", true } }));
}

TEST(PrintPreviewSheet, PageAndBandSizesFollowTheTemplate)
{
    PrintTemplateLayout layout;
    const PrintPreviewImages none;
    // The sheet's width is kept between 200 and 900: 1000 of room gives 900, and 150 still gives
    // 200.
    EXPECT_DOUBLE_EQ(PreviewSheet(layout, none, 1000).sheetPixels().width(), 900);
    EXPECT_DOUBLE_EQ(PreviewSheet(layout, none, 150).sheetPixels().width(), 200);
    layout.paperSize = QStringLiteral("a5");
    layout.orientation = QStringLiteral("landscape");
    const PreviewSheet landscape(layout, none, 619);
    // Sizes in pixels are page points times the scale, so 595 by 420 must hold whatever scale the
    // given width leads to.
    EXPECT_DOUBLE_EQ(landscape.sheetPixels().width(), 595 * landscape.scale());
    EXPECT_DOUBLE_EQ(landscape.sheetPixels().height(), 420 * landscape.scale());
    // "letter" has no size of its own here and gets the 595 by 842 of an upright A4 page.
    EXPECT_EQ(PreviewSheet::pageSize(QStringLiteral("letter"), QStringLiteral("portrait")), QSizeF(595, 842));

    PrintTemplateLayout bands;
    bands.setValue(QStringLiteral("header_image_align"), QStringLiteral("full"));
    bands.setFlag(QStringLiteral("header_image_keep_ratio"), true);
    bands.setValue(QStringLiteral("footer_image_height_pct"), 250);
    PrintPreviewImages ratio;
    // At full width a ratio of 0.5 asks for 595 * 0.5 = 297.5 points. The limit of 90 mm is 90 /
    // 25.4 * 72 = 255.1 points, so the limit decides. The band is measured in page points, before
    // any scaling.
    ratio.headerRatio = 0.5;
    const PreviewSheet sheet(bands, ratio, 600);
    EXPECT_NEAR(sheet.headerBandHeight(), 255.1, 0.05) << "capped at 90 mm";
    // 250 is cut to 200 %, which gives 80, so a footer at 100 % is 40 high.
    EXPECT_DOUBLE_EQ(sheet.footerBandHeight(), 80) << "the height is capped at 200 %";
}

// The validation row of the content's end: the seal leads with its shield and the QR block holds a QR symbol
// filling its frame, not a plain square.
TEST(PrintPreviewSheet, TheSealShowsItsShieldAndTheQrBlockItsSymbol)
{
    PrintTemplateLayout layout;
    layout.setFlag(QStringLiteral("show_signature_seal"), true);
    layout.setFlag(QStringLiteral("show_patient_qr"), true);
    const PrintPreviewImages none;
    const PreviewSheet sheet(layout, none, 1024);
    // The image is a little taller than the sheet, so nothing at its lower end is cut off.
    QImage page(1024, qCeil(sheet.sheetPixels().height()) + 32, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    // One call to run() both paints the sheet and returns where each block went, so the rectangles
    // fit the pixels checked below.
    QList<PreviewBlock> blocks = PreviewSheet(layout, none, 1024).run(QPointF(0, 0), &painter);
    // Painting is ended before the image's pixels are read.
    painter.end();
    // Gives the first block of that section, or an empty rectangle if it was not drawn, which the
    // assertions below catch.
    const auto blockOf = [&blocks](const QString& section) {
        for (const PreviewBlock& block : blocks) {
            if (block.section == section)
                return block.rect;
        }
        return QRectF();
    };
    // Counts the pixels darker than a grey of 200. Rounding inwards keeps to pixels that lie
    // wholly inside the area, so a line just outside it does not count.
    const auto inked = [&page](const QRectF& area) {
        int dark = 0;
        for (int y = qCeil(area.top()); y < qFloor(area.bottom()); ++y) {
            for (int x = qCeil(area.left()); x < qFloor(area.right()); ++x)
                dark += qGray(page.pixel(x, y)) < 200 ? 1 : 0;
        }
        return dark;
    };
    // The offsets below are in sheet units and are multiplied by the scale to land on the right
    // pixels.
    const double s = sheet.scale();
    const QRectF seal = blockOf(QStringLiteral("seal"));
    ASSERT_FALSE(seal.isEmpty());
    // Looks into a square of 12 units near the seal's left edge, where the shield is drawn.
    EXPECT_GT(inked(QRectF(seal.left() + 6 * s, seal.top() + 5 * s, 12 * s, 12 * s)), 10) << "the shield";
    // The strip checked runs from 3 to 8 units inside the left edge, so it misses the frame's own
    // line, and an empty frame leaves it without ink.
    const QRectF qr = blockOf(QStringLiteral("qr"));
    ASSERT_FALSE(qr.isEmpty());
    // The symbol reaches near the frame (40 of 44): the band just inside it holds ink.
    EXPECT_GT(inked(QRectF(qr.left() + 3 * s, qr.top() + 3 * s, 5 * s, 38 * s)), 10) << "the QR symbol";
}

// An inline identification line writes each label in bold before its plain value.
TEST(PrintPreviewSheet, AnInlineLineWritesItsLabelsInBold)
{
    PrintTemplateLayout layout;
    // The inline form and the single patient field make the line start with one known label,
    // "Paciente: ".
    layout.setValue(QStringLiteral("identification_layout"), QStringLiteral("inline"));
    layout.setFlag(QStringLiteral("show_patient_data"), true);
    layout.setFlag(QStringLiteral("patient_name"), true);
    const PrintPreviewImages none;
    PreviewSheet sheet(layout, none, 1024);
    const QSize size(1024, qCeil(sheet.sheetPixels().height()));
    QImage page(size, QImage::Format_ARGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    QRectF line;
    // Paints the sheet and picks out the identification line's rectangle on the way; it stays
    // empty if the line was not drawn.
    for (const PreviewBlock& block : sheet.run(QPointF(0, 0), &painter)) {
        if (block.section == u"identification")
            line = block.rect;
    }
    painter.end();
    ASSERT_FALSE(line.isEmpty());
    // The label alone, in bold, where the sheet writes it.
    const double s = sheet.scale();
    // The font must match the sheet's in family, pixel size and weight, as the comparison is made
    // pixel by pixel.
    QFont bold(layout.fontFamily);
    bold.setPixelSize(qRound(9.5 * s));
    bold.setWeight(QFont::Bold);
    const QString label = QStringLiteral("Paciente: ");
    // The second image has the same size and background, so a point has the same coordinates in
    // both.
    QImage expected(size, QImage::Format_ARGB32);
    expected.fill(Qt::white);
    QPainter reference(&expected);
    reference.setFont(bold);
    reference.setPen(QColor(55, 55, 55));
    // The text box starts 4 units below the block's top and is 9.5 * 1.4 = 13.3 units high. With
    // centred text, another height would shift the letters and every comparison with them.
    const QRectF at(line.left(), line.top() + 4 * s, line.width(), 9.5 * 1.4 * s);
    reference.drawText(at, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, label);
    reference.end();
    // Measured without the trailing space and rounded down, so the comparison ends before the
    // patient's name begins; the name is not in the reference.
    const int labelWidth = qFloor(QFontMetricsF(bold).horizontalAdvance(QStringLiteral("Paciente:")));
    int differing = 0;
    for (int y = qFloor(at.top()); y < qCeil(at.bottom()); ++y) {
        // Past the margin guide's line at the left margin.
        for (int x = qFloor(at.left()) + 2; x < qFloor(at.left()) + labelWidth; ++x)
            differing += page.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    }
    // Not one pixel may differ: a label in normal weight, another grey or a shifted position would
    // each show up here.
    EXPECT_EQ(differing, 0);
}
