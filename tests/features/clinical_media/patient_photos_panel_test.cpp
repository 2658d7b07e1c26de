// A patient's clinical photos driven as a user would against the development service (Maria, patient 1:
// photos loose and in nested folders, a system folder, a restricted one and one in the trash).

#include "core/async/while_alive.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/fields/app_date_picker.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/network_image_cache.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_media/models/clinical_photo_gallery.h"
#include "features/clinical_media/patient_photos_panel.h"
#include "features/clinical_media/widgets/clinical_photo_compare_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_folder_sheet.h"
#include "features/clinical_media/widgets/clinical_photo_folder_trash_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_upload_dialog.h"
#include "features/clinical_media/widgets/clinical_photo_zoom_view.h"
#include "features/patient_record/screens/patient_detail_screen.h"

#include "chosen_file_picker.h"
#include "hurried_deletion.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The real path of patient 1's photos, used to look up requests the service recorded and to build
// the paths of single photos.
const QString photosPath = QStringLiteral("/v1/patients/1/clinical-photos");
// The same address as a route pattern. Handlers and faults for photos are mostly registered under
// it, and "/{item}" is added for a single photo.
const QString photoRoute = QStringLiteral("/v1/patients/{id}/clinical-photos");

// What the photo tests share: a window, a session, a file picker that hands over prepared files,
// and helpers that find folders, tiles and menus the way a user sees them. Photo tiles are painted
// by a list view and are not widgets, so they are clicked by position, while folders are real
// buttons found by their text.
class PatientPhotosPanelTest : public ScreenTest
{
protected:
    // "Permissão" of the folder named `folder`, once its dialog shows the team to choose from.
    static AppFormDialog* openViewersOf(PatientPhotosPanel* panel, const QString& folder)
    {
        // A null result means the menu or its entry was not there, or that the dialog did not
        // finish loading. The callers assert on it before going on.
        if (!chooseMenuEntry(folderMenu(panel, folder), QStringLiteral("Permissão")))
            return nullptr;
        AppFormDialog* dialog = nullptr;
        // The dialog opens before the team has been read. Waiting for the sentence that comes with
        // the choices keeps a test from pressing "Salvar" too early.
        const bool shown = waitUntil([&dialog] {
            return (dialog = visibleDialog<AppFormDialog>())
                && shows(dialog,
                    QStringLiteral("Só quem está marcado vê, além de quem criou a pasta e da direção da clínica."));
        });
        return shown ? dialog : nullptr;
    }

    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        // Replaces the system's file dialog, which a test could not drive. The factory passes
        // m_paths when it runs, so tests add their files before they open the panel.
        // SafeFilePicker stays in between, so its handling of the files is exercised too.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_paths));
        });
        session();
    }

    // The folder's button shows that the folders have arrived. EXPECT is used because the function
    // returns a value, so a failed wait is recorded and the panel is still returned. By default
    // the user has all three rights.
    PatientPhotosPanel* open(ClinicalPhotoRights rights = { true, true, true })
    {
        auto* panel = show(new PatientPhotosPanel(QStringLiteral("1"), rights));
        EXPECT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Tratamento facial")) != nullptr; }));
        return panel;
    }

    void preparePhotos(int count)
    {
        for (int index = 0; index < count; ++index) {
            QImage image(30, 20, QImage::Format_RGB32);
            // Steps of 60 degrees of hue give each file a colour of its own: 0 for the first, 60
            // for the second, 240 for the fifth. Hues end at 359, so the formula serves up to six
            // photos.
            image.fill(QColor::fromHsv(index * 60, 200, 200));
            // The names count from 1. The files live in the fixture's temporary folder and
            // disappear with it.
            m_paths.append(m_folder.filePath(QStringLiteral("foto-%1.png").arg(index + 1)));
            image.save(m_paths.last());
        }
    }

    // The upload dialog opened from the panel, its photos chosen once the pick button reads `chosen`.
    static ClinicalPhotoUploadDialog* uploadWithPhotosChosen(PatientPhotosPanel* panel, const QString& chosen)
    {
        // The checks run in order and stop at the first that fails: dialog there, pick button
        // pressed, then its text changed to `chosen`, which shows that the files have been taken
        // in. Any failure gives null.
        QTest::mouseClick(findNamed<QAbstractButton>(panel, QStringLiteral("clinicalPhotoUpload")), Qt::LeftButton);
        auto* dialog = visibleDialog<ClinicalPhotoUploadDialog>();
        if (!dialog || !click(dialog, QStringLiteral("Selecionar fotos"))
            || !waitUntil([dialog, chosen] { return button(dialog, chosen) != nullptr; }))
            return nullptr;
        return dialog;
    }

    // Records the photo as the service would.
    FakeAnswer recordPhoto(const RecordedRequest& request)
    {
        // The body does not name the patient, who is in the path, so the id is added before
        // storing. Storing the photo, rather than just answering 201, makes it appear when the
        // gallery loads again.
        QJsonObject photo = request.json().toObject();
        photo.insert(QStringLiteral("patient_id"), 1);
        return FakeAnswer::json(
            QJsonObject { { "photo", devService().store().create(QStringLiteral("clinical_photos"), photo) } }, 201);
    }

    // findChild also returns a hidden view, so the grid is found while the list is the one shown.
    static QListView* grid(PatientPhotosPanel* panel)
    {
        return panel->findChild<QListView*>(QStringLiteral("clinicalPhotoGrid"));
    }

    // Clicks the tile of the visible photo at `row`: its round mark, its menu or its middle.
    static void clickTile(PatientPhotosPanel* panel, int row, const char* where)
    {
        QListView* view = grid(panel);
        // visualRect gives a tile's place from the last layout. After a folder change or a resize
        // it could be the old place, and the click would land elsewhere.
        settleLayouts();
        const QRect rect = view->visualRect(view->model()->index(row, 0));
        // The mark is 18 pixels in from the top left corner and the menu 16 pixels in from the top
        // right. Any other word, such as "body", means the middle. QByteArray compares the
        // letters, where two char pointers would compare addresses.
        const QPoint at = QByteArray(where) == "mark" ? rect.topLeft() + QPoint(18, 18)
            : QByteArray(where) == "menu"             ? rect.topRight() + QPoint(-16, 16)
                                                      : rect.center();
        // Sent to the viewport, because visualRect is in the viewport's coordinates and that is
        // the widget which receives a list view's mouse events.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    }

    // Opens the tile's menu with a real click, then runs the entry with exactly the given text. It
    // returns false when the menu does not open or has no such entry.
    static bool chooseTileMenu(PatientPhotosPanel* panel, int row, const QString& entry)
    {
        clickTile(panel, row, "menu");
        QMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == entry) {
                // The menu is closed first, so a dialog opened by the action does not come up
                // while a popup still holds the mouse and keyboard.
                menu->close();
                action->trigger();
                return true;
            }
        }
        return false;
    }

    static QToolButton* folderMenu(PatientPhotosPanel* panel, const QString& folder)
    {
        // A folder's name and its menu button share one row widget, so the menu is reached through
        // the name's parent. For a folder not on screen the result is null.
        QAbstractButton* name = button(panel, folder);
        return name ? name->parentWidget()->findChild<QToolButton*>(QStringLiteral("clinicalPhotoFolderMenu"))
                    : nullptr;
    }

    // Ids in the order shown, as text, so one comparison checks both which photos are visible and
    // how they are sorted. A photo without an id gives an empty string and does not drop out of
    // the list.
    static QStringList visibleIds(const PatientPhotosPanel* panel)
    {
        QStringList ids;
        for (const QJsonObject& photo : panel->visiblePhotos())
            ids.append(jsonIdAsString(photo.value(u"id")).value_or(QString()));
        return ids;
    }

    // Whether the images of the visible photos arrived, so a picture shows them.
    static bool imagesArrived(const PatientPhotosPanel* panel)
    {
        // Looks each picture up in the shared image cache by its download address. With no visible
        // photos there is nothing to wait for and the answer is true at once.
        for (const QJsonObject& photo : panel->visiblePhotos()) {
            if (!currentImageCache()->imageFor(QUrl(photo.value(u"download_url").toString())))
                return false;
        }
        return true;
    }

    // Counts the uploads that reached the service, the refused and failed ones included.
    int created() { return int(service().requestsTo("POST", photosPath).size()); }

    // Removes itself and the pictures in it when the fixture is destroyed, after each test.
    QTemporaryDir m_folder;
    // The files the replaced picker hands over when the user would be choosing some.
    QStringList m_paths;
};

// Icon buttons carry no text, so they are told apart by their tooltip. Returns the first visible
// match, or null when the action is not offered.
QAbstractButton* iconButton(QWidget* root, const QString& tooltip)
{
    for (QAbstractButton* candidate : root->findChildren<QAbstractButton*>()) {
        if (candidate->toolTip() == tooltip && candidate->isVisible())
            return candidate;
    }
    return nullptr;
}

// The tree is narrow: a long folder name takes a second line rather than an ellipsis.
static void expectFolderNamesWhole(QWidget* panel)
{
    // The heights and positions checked below depend on the wrapping the layout chose for the
    // current width, so pending layouts are finished first.
    settleLayouts();
    auto* tree = panel->findChild<QWidget*>(QStringLiteral("clinicalPhotoFolderTree"));
    ASSERT_NE(tree, nullptr);
    QList<const ElidedLabel*> names;
    for (const ElidedLabel* name : tree->findChildren<ElidedLabel*>()) {
        // A folder's name is an ElidedLabel directly inside a push button. Other elided labels in
        // the tree are left out by that.
        if (name->isVisible() && qobject_cast<QPushButton*>(name->parentWidget()))
            names.append(name);
    }
    // "Soltas" and the four folders that are not in the trash. The exact count also keeps the loop
    // from passing on an empty list.
    ASSERT_EQ(names.size(), 5);
    for (const ElidedLabel* name : names) {
        SCOPED_TRACE(name->text().toStdString());
        // Two levels up: the label's parent is the button, and the button's parent is the row.
        const QWidget* row = name->parentWidget()->parentWidget();
        // The label puts its full text in a tooltip when it had to shorten it, so an empty tooltip
        // means the name fits.
        EXPECT_TRUE(name->toolTip().isEmpty()) << "cut with an ellipsis";
        EXPECT_GE(name->height(), name->sizeHint().height()) << "every line it takes is shown";
        // The label's rectangle is brought into the row's coordinates before comparing. A second
        // line that hung out below the row would be cut off though the label itself is tall
        // enough.
        EXPECT_TRUE(row->rect().contains(QRect(name->mapTo(row, QPoint()), name->size())));
    }
}

// One long walk through the gallery: tree, subfolder, sorting, date filter and list. Each part
// starts from the state the one before it left.
TEST_F(PatientPhotosPanelTest, ShowsTheFolderTreeAndOneFolderAtATime)
{
    PatientPhotosPanel* panel = open();
    for (const char* folder :
        { "Soltas", "Tratamento facial", "Testa", "Documentos digitalizados", "Corporal (restrita)" })
        EXPECT_NE(button(panel, QString::fromUtf8(folder)), nullptr) << folder;
    EXPECT_EQ(button(panel, QStringLiteral("Pasta antiga")), nullptr) << "a trashed folder";
    // Goes from the folder's name to its row and reads the picture of the icon beside it. It
    // relies on the loop above having shown that the folder is there.
    const auto rowIcon = [panel](const char* name) {
        return button(panel, QString::fromUtf8(name))
            ->parentWidget()
            ->findChild<QLabel*>(QStringLiteral("clinicalPhotoFolderIcon"))
            ->pixmap()
            .toImage();
    };
    // Compared pixel by pixel with the icon drawn again in the same colour and size, so a wrong
    // icon, tint or size all fail.
    EXPECT_EQ(rowIcon("Testa"), iconPixmap(u"folder", appColors().inkSoft, 18).toImage()) << "a folder";
    EXPECT_EQ(rowIcon("Soltas"), iconPixmap(u"folder_open", appColors().inkSoft, 18).toImage())
        << "the loose photos: an open folder";
    EXPECT_NE(rowIcon("Soltas"), rowIcon("Testa"));
    expectFolderNamesWhole(panel);
    EXPECT_EQ(visibleIds(panel), (QStringList { "5806", "5805" })) << "the loose photos, newest first";

    ASSERT_TRUE(click(panel, QStringLiteral("Tratamento facial")));
    // "Testa" lies inside this folder, and its photos are not mixed into the parent's list.
    EXPECT_EQ(visibleIds(panel), (QStringList { "5802", "5801" })) << "not the subfolder's photos";
    const QList<QLabel*> sizeIcons = panel->findChildren<QLabel*>(QStringLiteral("clinicalPhotoTileSizeIcon"));
    EXPECT_TRUE(std::any_of(sizeIcons.begin(), sizeIcons.end(), [](const QLabel* icon) { return icon->isVisible(); }))
        << "the grid's size slider comes after an icon and \"Tamanho\"";
    // The button's text tells the order in force. Pressing it turns the order round, so 5801, the
    // older one, now comes first.
    ASSERT_TRUE(click(panel, QStringLiteral("Mais recentes primeiro")));
    EXPECT_EQ(visibleIds(panel), (QStringList { "5801", "5802" }));
    // The pictures arrive after the list does. Without the wait the screenshot could show empty
    // tiles.
    EXPECT_TRUE(waitUntil([panel] { return imagesArrived(panel); }));
    grabToPng(&window(), QStringLiteral("clinical_photos_1366"));

    // From the newer photo's day on: only it; then from the day after: the folder is empty "with filters".
    const QDate newer = *clinicalPhotoDay(panel->visiblePhotos().last());
    QTest::mouseClick(iconButton(panel, QStringLiteral("Filtrar por data")), Qt::LeftButton);
    // The date picker takes its answer from the queue when "De" is pressed, so the answer has to
    // be there before the click.
    answers().answerNext(datePickerKey, newer);
    ASSERT_TRUE(click(panel, QStringLiteral("De")));
    // The chosen day counts as inside the filter, otherwise the photo taken on that day would be
    // hidden too.
    EXPECT_EQ(visibleIds(panel), (QStringList { "5802" }));
    answers().answerNext(datePickerKey, newer.addDays(1));
    // Once a start is chosen, the button shows it after "De", so it has to be looked for under its
    // new text. One day later than the newest photo leaves none.
    ASSERT_TRUE(click(panel, QStringLiteral("De ") + newer.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(shows(panel, QStringLiteral("Nenhuma foto em \"Tratamento facial\" com os filtros atuais")));
    ASSERT_TRUE(click(panel, QStringLiteral("Limpar filtro")));
    // Clearing the filter brings both photos back and keeps the folder open.
    EXPECT_EQ(visibleIds(panel).size(), 2);

    resizeWindow(1024, 700);
    // Checked again because a narrower window changes how the names wrap and so how high the rows
    // must be.
    expectFolderNamesWhole(panel);
    ASSERT_TRUE(click(panel, QStringLiteral("Soltas")));
    QTest::mouseClick(iconButton(panel, QStringLiteral("Ver em lista")), Qt::LeftButton);
    EXPECT_TRUE(panel->findChild<QListView*>(QStringLiteral("clinicalPhotoList"))->isVisible());
    EXPECT_TRUE(waitUntil([panel] { return imagesArrived(panel); }));
    grabToPng(&window(), QStringLiteral("clinical_photos_list_1024"));
}

TEST_F(PatientPhotosPanelTest, AMobileWindowChoosesFoldersInASheet)
{
    // The window is made narrow before the panel is shown, so this starts in the mobile layout
    // rather than switching into it. The change while running is checked at the end.
    resizeWindow(480, 800);
    auto* panel = show(new PatientPhotosPanel(QStringLiteral("1"), { true, true, true }));
    auto* folderButton = panel->findChild<QPushButton*>(QStringLiteral("clinicalPhotoFolderButton"));
    ASSERT_TRUE(folderButton);
    // The button names the open folder and its number of photos, so its text also shows that
    // loading is over.
    ASSERT_TRUE(waitUntil([folderButton] { return folderButton->text() == u"Pasta: Soltas (2)"; }));
    EXPECT_TRUE(folderButton->isVisible());
    EXPECT_EQ(button(panel, QStringLiteral("Tratamento facial")), nullptr) << "no tree beside the gallery";
    // Opens the sheet and returns it, or null after a recorded failure. The sheet closes with each
    // choice, so it has to be opened and found again for the second use.
    const auto openSheet = [folderButton] {
        QTest::mouseClick(folderButton, Qt::LeftButton);
        ClinicalPhotoFolderSheet* sheet = nullptr;
        EXPECT_TRUE(waitUntil([&sheet] { return (sheet = visibleDialog<ClinicalPhotoFolderSheet>()) != nullptr; }));
        return sheet;
    };

    ClinicalPhotoFolderSheet* sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The sheet may take a share of the window's height at most. Rounding down matches a height in
    // whole pixels.
    EXPECT_LE(sheet->height(), int(window().height() * ClinicalPhotoFolderSheet::heightShare));
    EXPECT_EQ(sheet->frameGeometry().bottom(), window().frameGeometry().bottom()) << "along the window's bottom edge";
    grabToPng(&window(), QStringLiteral("clinical_photos_mobile_480"));
    grabToPng(sheet, QStringLiteral("clinical_photos_sheet_480"));
    ASSERT_TRUE(click(sheet, QStringLiteral("Tratamento facial")));
    EXPECT_TRUE(waitUntil([] { return !visibleDialog<ClinicalPhotoFolderSheet>(); })) << "the choice closes the sheet";
    // The sheet changes the same open folder as the tree does, so the gallery and the button's
    // text follow.
    EXPECT_EQ(visibleIds(panel), (QStringList { "5802", "5801" }));
    EXPECT_EQ(folderButton->text(), QStringLiteral("Pasta: Tratamento facial (2)"));

    sheet = openSheet();
    ASSERT_TRUE(sheet);
    // The trash is reached from within the sheet, which has to close for it: the two are not shown
    // on top of each other.
    QTest::mouseClick(iconButton(sheet, QStringLiteral("Lixeira de pastas")), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([] { return visibleDialog<ClinicalPhotoFolderTrashDialog>() != nullptr; }));
    EXPECT_FALSE(visibleDialog<ClinicalPhotoFolderSheet>());
    visibleDialog<ClinicalPhotoFolderTrashDialog>()->reject();

    // Widening the running window takes the button away and puts the tree back, without the panel
    // being made anew.
    resizeWindow(1024, 700);
    EXPECT_TRUE(waitUntil([folderButton] { return !folderButton->isVisible(); }));
    EXPECT_NE(button(panel, QStringLiteral("Tratamento facial")), nullptr) << "the tree is back beside the gallery";
}

TEST_F(PatientPhotosPanelTest, ADoubleClickOnATilesMarkPicksItOnce)
{
    PatientPhotosPanel* panel = open();
    ASSERT_TRUE(click(panel, QStringLiteral("Tratamento facial")));
    QListView* view = grid(panel);
    settleLayouts();
    const QRect tile = view->visualRect(view->model()->index(0, 0));
    // A double click brings two presses on the same mark. Taken as two clicks they would pick the
    // photo and let it go again, ending with nothing selected.
    doubleClickAt(view->viewport(), tile.topLeft() + QPoint(18, 18));
    ASSERT_TRUE(waitUntil([panel] { return panel->selection().size() == 1; })) << "picked, not picked and let go";
    // The next click is a click of its own again.
    clickTile(panel, 0, "mark");
    EXPECT_TRUE(waitUntil([panel] { return panel->selection().isEmpty(); }));
}

// Goes through the comparison from picking the photos to moving the dividing line with the
// keyboard. The later steps need the dialog and the pair chosen at the start.
TEST_F(PatientPhotosPanelTest, ComparesTwoSelectedPhotosOlderAsBefore)
{
    PatientPhotosPanel* panel = open();
    ASSERT_TRUE(click(panel, QStringLiteral("Tratamento facial")));
    clickTile(panel, 0, "mark");
    EXPECT_TRUE(waitUntil([panel] { return panel->selection().size() == 1; }));
    EXPECT_NE(panel->findChild<AppBadge*>(), nullptr);
    // The badge counts the picked photos, here in the singular.
    EXPECT_EQ(panel->findChild<AppBadge*>()->label(), u"1 selecionada");
    // With one photo picked there is nothing to compare it with, so pressing the button explains
    // how to pick two and opens no dialog.
    ASSERT_TRUE(click(panel, QStringLiteral("Comparar")));
    EXPECT_TRUE(notices().contains(
        QStringLiteral("Toque no círculo de 2 fotos (no canto de cada uma) para comparar o antes e o depois.")));

    // In selection mode a tap on the photo picks it too.
    clickTile(panel, 1, "body");
    // The selection keeps the order of picking: 5802 first, then 5801.
    ASSERT_EQ(panel->selection(), (QStringList { "5802", "5801" }));
    // The grid shows the newest first, so row 1 holds the older photo, the one picked second.
    const QString olderDay = clinicalPhotoDay(panel->visiblePhotos().at(1))->toString(QStringLiteral("dd/MM/yyyy"));
    ASSERT_TRUE(click(panel, QStringLiteral("Comparar")));
    auto* dialog = visibleDialog<ClinicalPhotoCompareDialog>();
    ASSERT_NE(dialog, nullptr);
    // The older photo is "Antes" although it was picked last, so the dates decide the sides and
    // not the order of the clicks.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Antes · ") + olderDay + QStringLiteral(" · Face")));
    // The two modes wear the columns and the layers.
    EXPECT_EQ(button(dialog, QStringLiteral("Lado a lado"))->property("iconName").toString(), "view_column");
    EXPECT_EQ(button(dialog, QString::fromUtf8("Sobreposição"))->property("iconName").toString(), "layers");
    EXPECT_TRUE(waitUntil([panel] { return imagesArrived(panel); }));
    grabToPng(dialog, QStringLiteral("clinical_photos_compare"));

    // The wheel over the left side zooms the right one too while in step; not once the switch is off.
    const auto wheel = [](QWidget* view, int delta) {
        QWheelEvent event(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    };
    wheel(dialog->leftView(), 120);
    EXPECT_EQ(dialog->rightView()->zoom(), dialog->leftView()->zoom());
    // One notch enlarges by a tenth. m11 is the horizontal scale of the view's transform, compared
    // with a tolerance because it is floating point.
    EXPECT_NEAR(dialog->rightView()->zoom().m11(), 1.1, 1e-9);
    dialog->findChild<AppSwitch*>(QStringLiteral("clinicalPhotoSyncZoom"))->click();
    wheel(dialog->leftView(), 120);
    // The left side goes from 1.1 to 1.1 × 1.1 = 1.21. The right one stays at 1.1: switching off
    // stops the following but does not reset it.
    EXPECT_NEAR(dialog->leftView()->zoom().m11(), 1.21, 1e-9);
    EXPECT_NEAR(dialog->rightView()->zoom().m11(), 1.1, 1e-9);

    ASSERT_TRUE(click(dialog, QStringLiteral("Inverter")));
    // After the swap the same older photo is called "Depois". The captions belong to the sides and
    // no longer follow the dates.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Depois · ") + olderDay + QStringLiteral(" · Face")));
    ASSERT_TRUE(click(dialog, QStringLiteral("Sobreposição")));
    ClinicalPhotoZoomView* overlay = dialog->overlayView();
    settleLayouts();
    // The line between the two photos starts in the middle. The split is a share of the width,
    // from 0 at the left edge to 1 at the right.
    EXPECT_DOUBLE_EQ(overlay->split(), 0.5);
    // The captions float over the lower corners of the photos: "Antes" at the left, "Depois" at the right.
    auto* before = findNamed<QLabel>(overlay, "clinicalPhotoOverlayLeftCaption");
    auto* after = findNamed<QLabel>(overlay, "clinicalPhotoOverlayRightCaption");
    ASSERT_TRUE(before && after);
    EXPECT_TRUE(before->text().startsWith(QStringLiteral("Antes"))) << before->text().toStdString();
    EXPECT_TRUE(after->text().startsWith(QStringLiteral("Depois"))) << after->text().toStdString();
    // QRect::bottom() is the last pixel inside the rectangle, so a margin of 12 pixels gives
    // height - 12 - 1, that is height - 13. The wait lets the captions reach their place after the
    // change of mode.
    ASSERT_TRUE(waitUntil([&] { return before->geometry().bottom() == overlay->height() - 13; }));
    EXPECT_EQ(before->x(), 12);
    // The same sum across: 12 pixels from the right edge make the last column width - 13.
    EXPECT_EQ(after->geometry().right(), overlay->width() - 13);
    EXPECT_EQ(after->geometry().bottom(), overlay->height() - 13);
    grabToPng(dialog, QStringLiteral("clinical_photos_overlay"));
    const QPoint handle = overlay->handleRect().center();
    QTest::mousePress(overlay, Qt::LeftButton, {}, handle);
    // Dragged far beyond the left edge on purpose: the split has to stop at 0 and not turn
    // negative.
    QTest::mouseMove(overlay, QPoint(-500, handle.y()));
    QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(-500, handle.y()));
    EXPECT_DOUBLE_EQ(overlay->split(), 0.0);
    // At a split of 0 a handle centred on the line would be half outside. It is moved in instead,
    // so it can still be grabbed.
    EXPECT_EQ(overlay->handleRect().left(), 0) << "the handle stays inside the view";
    // From the keyboard: Tab reaches the line, the arrows move it, a ring shows where the focus is.
    dialog->activateWindow();
    // Keyboard focus moves between the widgets of the active window, so the dialog is made active
    // before Tab is tried.
    QApplication::setActiveWindow(dialog);
    overlay->clearFocus(); // the drag above gave it the focus; Tab comes to it from elsewhere
    ASSERT_TRUE(tabTo(dialog, overlay));
    QTest::keyClick(overlay, Qt::Key_Left);
    EXPECT_DOUBLE_EQ(overlay->split(), 0.0) << "not past the edge";
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(overlay, Qt::Key_Right);
    // Each arrow key moves the line by 0.05, so three steps from 0 give 0.15. The step to the left
    // just before had no effect that would have to be made up for.
    EXPECT_NEAR(overlay->split(), 0.15, 1e-9);
    EXPECT_TRUE(showsFocus(overlay));
    grabToPng(dialog, QStringLiteral("clinical_photos_overlay_focused"));
    dialog->close();
}

TEST_F(PatientPhotosPanelTest, UploadsFivePhotosAndGoesOnFromTheOneThatFailed)
{
    // The handler below runs while the test waits, in the same process, so it can write to these
    // locals and look at the dialog on screen.
    int attempts = 0;
    QStringList sendLabels;
    bool turning = true;
    service().replace("POST", photoRoute, [this, &attempts, &sendLabels, &turning](const RecordedRequest& request) {
        // What the send button says while each photo is on its way.
        if (auto* send = qobject_cast<QPushButton*>(
                visibleDialog<ClinicalPhotoUploadDialog>()->findChild<QWidget*>("clinicalPhotoUploadSend"))) {
            sendLabels.append(send->text());
            const auto* busy = send->findChild<BusyButtonIcon*>();
            // Stays true just as long as the ring was turning at each request so far. A single
            // miss makes it false for good.
            turning = turning && busy && busy->isBusy();
        }
        // The third upload fails, so two photos are recorded before it and two have not been tried
        // yet.
        if (++attempts == 3)
            return FakeAnswer::json(QJsonObject { { "message", "Armazenamento indisponível." } }, 503);
        return recordPhoto(request);
    });
    preparePhotos(5);
    PatientPhotosPanel* panel = open();
    QTest::mouseClick(findNamed<QAbstractButton>(panel, QStringLiteral("clinicalPhotoUpload")), Qt::LeftButton);
    auto* dialog = visibleDialog<ClinicalPhotoUploadDialog>();
    ASSERT_NE(dialog, nullptr);
    // Pressed with nothing chosen, the button gives a hint and sends no request. The dialog stays
    // open for the steps that follow.
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    EXPECT_TRUE(notices().contains(QStringLiteral("Selecione ao menos uma foto.")));
    EXPECT_EQ(created(), 0);

    ASSERT_TRUE(click(dialog, QStringLiteral("Selecionar fotos")));
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("5 fotos selecionadas")) != nullptr; }));
    // The spaces around the text are there to be trimmed, as the check of the sent bodies shows.
    type(dialog->findChild<QWidget*>(QStringLiteral("clinicalPhotoDescription")), QStringLiteral("  Pós-sessão  "));
    settleLayouts();
    grabToPng(dialog, QStringLiteral("clinical_photos_upload"));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(QStringLiteral("Erro ao enviar fotos")).isEmpty(); }));
    EXPECT_TRUE(dialog->isVisible());
    // The upload goes one photo at a time and stops at the first failure: the fourth and fifth
    // were not sent.
    EXPECT_EQ(attempts, 3);
    // The number counts photos already finished, so it reads 0 while the first is on its way and 2
    // while the third is.
    EXPECT_EQ(sendLabels, QStringList({ "Enviando 0/5…", "Enviando 1/5…", "Enviando 2/5…" }));
    EXPECT_TRUE(turning) << "a small ring turns in place of the upload icon while sending";

    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    // A QPointer turns null when its object is destroyed, so this waits until the dialog is really
    // gone and not merely hidden.
    ASSERT_TRUE(waitUntil([dialog = QPointer(dialog)] { return !dialog; }));
    // Three requests before the failure and three after it, for photos 3, 4 and 5. Sending all
    // five again would have made eight.
    EXPECT_EQ(attempts, 6) << "the two photos recorded before the failure are not sent again";
    // The date comes from the clinic's clock, as the panel's does, so the test does not depend on
    // the time zone of the machine.
    const QString today = readProvider(clinicClockProvider).today().toString(Qt::ISODate);
    // Goes over all six requests, the failed one included: the retry has to carry the same date
    // and description as the first try.
    for (const RecordedRequest& request : service().requestsTo("POST", photosPath)) {
        const QJsonObject body = request.json().toObject();
        EXPECT_EQ(body.value(u"photo_date").toString(), today);
        EXPECT_EQ(body.value(u"description").toString(), u"Pós-sessão");
        EXPECT_FALSE(body.contains(u"folder_id")) << "\"Soltas\" sends no folder";
    }
    // Two loose photos were there before and five were added, which makes seven.
    EXPECT_TRUE(waitUntil([panel] { return panel->visiblePhotos().size() == 7; }));
}

// Giving up after a failure part-way still shows the photos already recorded, so they are not sent again.
TEST_F(PatientPhotosPanelTest, CancellingAfterAFailurePartWayShowsThePhotosAlreadyRecorded)
{
    int attempts = 0;
    service().replace("POST", photoRoute, [this, &attempts](const RecordedRequest& request) {
        // The second of the three photos fails, so one is recorded, one fails and the third is not
        // tried.
        if (++attempts == 2)
            return FakeAnswer::json(QJsonObject { { "message", "Armazenamento indisponível." } }, 503);
        return recordPhoto(request);
    });
    preparePhotos(3);
    PatientPhotosPanel* panel = open();
    const qsizetype before = panel->visiblePhotos().size();
    auto* dialog = uploadWithPhotosChosen(panel, QStringLiteral("3 fotos selecionadas"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(QStringLiteral("Erro ao enviar fotos")).isEmpty(); }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([dialog = QPointer(dialog)] { return !dialog; }));
    // The dialog was cancelled, yet the gallery loads again because something had been stored. One
    // more than before: the failed photo is not shown as if it were there.
    EXPECT_TRUE(waitUntil([panel, before] { return panel->visiblePhotos().size() == before + 1; }))
        << "the one photo recorded before the failure";
    // Cancelling ends the upload: no request goes out for the photos that were left.
    EXPECT_EQ(attempts, 2);
}

// A photo recorded whose answer was lost on its way back is sent again under its key, so it is recorded once.
TEST_F(PatientPhotosPanelTest, APhotoWhoseAnswerWasLostIsRecordedOnceOnRetry)
{
    preparePhotos(2);
    PatientPhotosPanel* panel = open();
    // Counted in the service's own store, which tells whether a photo was recorded twice even
    // where the gallery would not show it.
    const qsizetype stored = devService().store().all(QStringLiteral("clinical_photos")).size();
    // The first upload is stored, but its answer does not come back. To the dialog this looks like
    // a request that may or may not have worked.
    service().injectFault("POST", photoRoute, FakeFault { FakeFault::Kind::dropAfterWork });
    auto* dialog = uploadWithPhotosChosen(panel, QStringLiteral("2 fotos selecionadas"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    // The answer was lost: the notice says the outcome is not known.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(tellsOfLostAnswer(notices().last())) << notices().last().toStdString();
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([dialog = QPointer(dialog)] { return !dialog; }));

    const auto sent = service().requestsTo("POST", photosPath);
    // Three requests for two photos: the first photo, the first again, then the second.
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(sent[0].header("Idempotency-Key"), sent[1].header("Idempotency-Key")) << "the lost one, again";
    // A key stands for one photo. If the second photo reused it, the service would answer with the
    // first one's result and the second would be lost.
    EXPECT_NE(sent[1].header("Idempotency-Key"), sent[2].header("Idempotency-Key")) << "the next photo";
    // Two more than before in spite of three requests, because the repeated key let the service
    // recognise the first photo.
    EXPECT_EQ(devService().store().all(QStringLiteral("clinical_photos")).size(), stored + 2);
}

// A photo the service refused is not stored: sent again, it is a new photo with a key of its own (the key of
// the refusal would be answered with the refusal again).
TEST_F(PatientPhotosPanelTest, ARefusedPhotoIsSentAgainUnderANewKey)
{
    preparePhotos(1);
    PatientPhotosPanel* panel = open();
    // The counter is shared with the handler, which therefore keeps it alive for as long as it is
    // registered itself.
    auto creates = std::make_shared<int>(0);
    service().replace("POST", photoRoute, [creates](const RecordedRequest&) {
        // The first upload is refused with 422, a definite answer, in contrast to a lost one: the
        // service says that nothing was stored.
        return ++*creates == 1 ? FakeAnswer::json(QJsonObject { { "message", "Pasta inválida." } }, 422)
                               : FakeAnswer::json(QJsonObject { { "id", "9001" } }, 201);
    });
    auto* dialog = uploadWithPhotosChosen(panel, QStringLiteral("1 foto selecionada"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    // The notices are joined so that the service's own reason is found wherever it stands in the
    // message.
    ASSERT_TRUE(waitUntil([this] { return notices().join(u' ').contains(QStringLiteral("Pasta inválida.")); }))
        << notices().join(" | ").toStdString();
    // While sending, the button shows its progress instead. The second press has to wait until it
    // reads "Enviar" again.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Enviar")) != nullptr; }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([dialog = QPointer(dialog)] { return !dialog; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("POST", photosPath));
    ASSERT_EQ(keys.size(), 2);
    EXPECT_NE(keys.at(0), keys.at(1));
}

// A photo just sent is shown with its picture, fetched from where the service's answer says it is stored.
TEST_F(PatientPhotosPanelTest, AFreshlyUploadedPhotoIsShown)
{
    m_paths.append(m_folder.filePath(QStringLiteral("nova.png")));
    QImage green(40, 40, QImage::Format_RGB32);
    green.fill(QColor(20, 200, 40));
    // Asserted because a file that was not written would make the upload fail later for a reason
    // hard to trace back to here.
    ASSERT_TRUE(green.save(m_paths.last()));
    PatientPhotosPanel* panel = open();
    const qsizetype before = panel->visiblePhotos().size();
    auto* dialog = uploadWithPhotosChosen(panel, QStringLiteral("1 foto selecionada"));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(click(dialog, QStringLiteral("Enviar")));
    ASSERT_TRUE(waitUntil([panel, before] { return panel->visiblePhotos().size() == before + 1; }));
    // Two waits, as two things happen in turn: the new photo joins the list, then its picture is
    // fetched.
    ASSERT_TRUE(waitUntil([panel] { return imagesArrived(panel); }));
    // "Soltas" lists the newest first: today's photo.
    const std::optional<QImage> picture
        = currentImageCache()->imageFor(QUrl(panel->visiblePhotos().first().value(u"download_url").toString()));
    // Checks the picture in the cache before the painting is looked at, so a failed download and a
    // failed drawing are told apart.
    ASSERT_TRUE(picture && !picture->isNull());
    // The tile paints it: green where the newest photo stands.
    settleLayouts();
    QListView* view = grid(panel);
    // The viewport is drawn into an image and read back, which tests what the user sees and not
    // what the model holds.
    const QImage shown = view->viewport()->grab().toImage();
    const QPoint middle = view->visualRect(view->model()->index(0, 0)).center();
    // The picture was filled with red 20 and green 200. The limits of 150 and 80 leave room for
    // small changes in scaling while still ruling out a grey placeholder.
    EXPECT_GT(shown.pixelColor(middle).green(), 150) << "the newest photo's picture";
    EXPECT_LT(shown.pixelColor(middle).red(), 80);
    grabToPng(&window(), QStringLiteral("clinical_photos_uploaded"));
}

// Moves a photo into "Testa", deletes that folder while it is open and brings it back from the
// trash. The service's state carries over from step to step.
TEST_F(PatientPhotosPanelTest, MovesAPhotoAndTrashesAndRestoresAFolder)
{
    PatientPhotosPanel* panel = open();
    ASSERT_TRUE(chooseTileMenu(panel, 0, QStringLiteral("Mover para…")));
    AppFormDialog* picker = nullptr;
    ASSERT_TRUE(waitUntil([&picker] { return (picker = visibleDialog<AppFormDialog>()) != nullptr; }));
    ASSERT_TRUE(chooseOption(picker->findChild<AppSelectField*>(), QStringLiteral("Testa")));
    ASSERT_TRUE(click(picker, QStringLiteral("Mover")));
    // One of the two loose photos has left, without the test asking for a new load.
    ASSERT_TRUE(waitUntil([panel] { return panel->visiblePhotos().size() == 1; }));
    const auto moves = service().requestsTo("PUT", photosPath + QStringLiteral("/5806"));
    ASSERT_EQ(moves.size(), 1U);
    // The whole body is compared, so a move that also sent other fields, and could overwrite them,
    // would fail. The id of "Testa" goes out as text.
    EXPECT_EQ(moves.front().json().toObject(), (QJsonObject { { "folder_id", "5802" } }));

    // Deleting the open folder opens the loose photos; its photos go up to its parent.
    ASSERT_TRUE(click(panel, QStringLiteral("Testa")));
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(folderMenu(panel, QStringLiteral("Testa")), QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Testa")) == nullptr; }));
    // No folder id means the loose photos. Keeping the deleted folder's id would leave the gallery
    // on a folder that no longer exists.
    EXPECT_EQ(panel->openFolderId(), std::nullopt);
    // The mode in the query tells the service what becomes of the contents: here the photos move
    // up and are not deleted with the folder.
    EXPECT_EQ(service()
                  .requestsTo("DELETE", QStringLiteral("/v1/patients/1/clinical-photo-folders/5802"))
                  .front()
                  .queryValue(QStringLiteral("mode")),
        u"move-to-parent");

    QTest::mouseClick(iconButton(panel, QStringLiteral("Lixeira de pastas")), Qt::LeftButton);
    ClinicalPhotoFolderTrashDialog* trash = nullptr;
    // Waits for the row as well as the dialog, because the dialog opens before its list has been
    // read.
    ASSERT_TRUE(waitUntil([&trash] {
        return (trash = visibleDialog<ClinicalPhotoFolderTrashDialog>()) && shows(trash, QStringLiteral("Testa"));
    }));
    EXPECT_TRUE(shows(trash, QStringLiteral("Pasta antiga")));
    grabToPng(trash, QStringLiteral("clinical_photos_trash"));
    ASSERT_TRUE(click(trash, QStringLiteral("Restaurar")));
    // Two rows have a "Restaurar", and the wait for "Testa" to leave shows which of them was
    // pressed. restored() tells the panel that something changed, so that it knows to read its
    // folders again.
    ASSERT_TRUE(waitUntil([trash] { return trash->restored() && !shows(trash, QStringLiteral("Testa")); }));
    ASSERT_TRUE(click(trash, QStringLiteral("Fechar")));
    ASSERT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Testa")) != nullptr; }));
    // The folder that was in the trash from the start was not restored along with the other.
    EXPECT_EQ(button(panel, QStringLiteral("Pasta antiga")), nullptr);
}

// A second click on "Restaurar" while the first travels would restore the folder twice and tell the
// refusal of the second after the success of the first.
TEST_F(PatientPhotosPanelTest, RestoringAFolderTakesNoSecondClick)
{
    using namespace std::chrono_literals;
    PatientPhotosPanel* panel = open();
    QTest::mouseClick(iconButton(panel, QStringLiteral("Lixeira de pastas")), Qt::LeftButton);
    ClinicalPhotoFolderTrashDialog* trash = nullptr;
    ASSERT_TRUE(waitUntil([&trash] {
        return (trash = visibleDialog<ClinicalPhotoFolderTrashDialog>())
            && shows(trash, QStringLiteral("Pasta antiga"));
    }));
    const QString restorePath = QStringLiteral("/v1/patients/1/clinical-photo-folders/5805/restore");
    // Held long enough that a loaded machine still checks the row while the restore travels.
    service().injectFault("POST", restorePath, { FakeFault::Kind::late, 4s });
    ASSERT_TRUE(click(trash, QStringLiteral("Restaurar")));
    // The row is checked once the service has received the request. Before that the test could be
    // looking at a button whose restore had not started.
    ASSERT_TRUE(waitUntil([this, &restorePath] { return !service().requestsTo("POST", restorePath).empty(); }));
    ASSERT_NE(button(trash, QStringLiteral("Restaurar")), nullptr);
    // The button stays in sight but is disabled while the restore travels, so the click after it
    // has no effect.
    EXPECT_FALSE(button(trash, QStringLiteral("Restaurar"))->isEnabled());
    ASSERT_TRUE(click(trash, QStringLiteral("Restaurar")));

    // Ends at success or at the first notice, so a refusal would be seen too. A second restore
    // would show in the count that follows.
    ASSERT_TRUE(waitUntil([this, trash] { return trash->restored() || !notices().isEmpty(); }));
    EXPECT_EQ(service().requestsTo("POST", restorePath).size(), 1U);
    ASSERT_TRUE(click(trash, QStringLiteral("Fechar")));
}

// A trash that could not be read says so and offers another try, rather than reading as empty; its rows
// are ruled apart.
TEST_F(PatientPhotosPanelTest, AnUnreadTrashSaysSoAndReadsAgain)
{
    PatientPhotosPanel* panel = open();
    const QString foldersRoute = QStringLiteral("/v1/patients/{id}/clinical-photo-folders");
    // Replaced after the panel has loaded. The panel and its trash read the same route, so doing
    // it earlier would make the panel fail and not the trash.
    service().replace("GET", foldersRoute, FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 500));
    QTest::mouseClick(iconButton(panel, QStringLiteral("Lixeira de pastas")), Qt::LeftButton);
    ClinicalPhotoFolderTrashDialog* trash = nullptr;
    ASSERT_TRUE(waitUntil([&trash] {
        return (trash = visibleDialog<ClinicalPhotoFolderTrashDialog>())
            && trash->findChild<ErrorState*>(QStringLiteral("clinicalPhotoFolderTrashFailure"));
    }));
    EXPECT_EQ(trash->findChild<ErrorState*>(QStringLiteral("clinicalPhotoFolderTrashFailure"))->message(),
        u"Não consegui carregar a lixeira.");
    // An empty trash has a sentence of its own, which must not appear when nothing is known about
    // the contents.
    EXPECT_FALSE(shows(trash, QStringLiteral("Nenhuma pasta na lixeira.")));
    EXPECT_TRUE(notices().contains(QStringLiteral("Não consegui carregar a lixeira.")));

    // Two folders with names of their own, so the rows that appear are known to come from the
    // second read.
    service().replace("GET", foldersRoute,
        FakeAnswer::json(QJsonObject { { "folders",
            QJsonArray { QJsonObject { { "id", "71" }, { "name", "Antes" } },
                QJsonObject { { "id", "72" }, { "name", "Depois" } } } } }));
    ASSERT_TRUE(click(trash, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(waitUntil([trash] { return shows(trash, QStringLiteral("Depois")); }));
    EXPECT_TRUE(shows(trash, QStringLiteral("Antes")));
    // The failure is removed once the read succeeds, so the rows and the error are not shown
    // together.
    EXPECT_EQ(trash->findChild<ErrorState*>(QStringLiteral("clinicalPhotoFolderTrashFailure")), nullptr);
    EXPECT_EQ(trash->findChildren<DividerLine*>().size(), 1) << "one rule between the two rows";
    auto* scroll = trash->findChild<QScrollArea*>();
    // The area is at least as high as its contents want to be, so two rows need no scrolling.
    EXPECT_GE(scroll->height(), scroll->widget()->sizeHint().height()) << "both rows in sight, none cut off";
    grabToPng(trash, QStringLiteral("clinical_photos_trash_two"));
    ASSERT_TRUE(click(trash, QStringLiteral("Fechar")));
}

// Tab reaches the rows' "Restaurar" before "Fechar", also once a restore drew the rows again; a restore pressed
// from the keyboard leaves the focus on what is left.
TEST_F(PatientPhotosPanelTest, TabReachesTheTrashRowsBeforeFechar)
{
    // The service is played by two handlers that share a flag: the restore sets it, and the list
    // then leaves out the first folder.
    const QJsonObject before { { "id", "71" }, { "name", "Antes" } };
    const QJsonObject after { { "id", "72" }, { "name", "Depois" } };
    auto restored = std::make_shared<bool>(false);
    service().replace("GET", QStringLiteral("/v1/patients/{id}/clinical-photo-folders"),
        [before, after, restored](const RecordedRequest&) {
            return FakeAnswer::json(
                QJsonObject { { "folders", *restored ? QJsonArray { after } : QJsonArray { before, after } } });
        });
    service().replace("POST", QStringLiteral("/v1/patients/{id}/clinical-photo-folders/{folder}/restore"),
        [restored](const RecordedRequest&) {
            *restored = true;
            return FakeAnswer::json(QJsonObject {});
        });
    // The trash is opened over a plain widget, without the photo panel, so the tab stops found are
    // those of the dialog alone.
    auto* host = show(new QWidget);
    // The result, whether anything was restored, is not needed here, so the callback does nothing.
    whileAlive(host, showClinicalPhotoFolderTrash(host, QStringLiteral("1")), [](bool) {});
    ClinicalPhotoFolderTrashDialog* trash = nullptr;
    ASSERT_TRUE(waitUntil([&trash] {
        return (trash = visibleDialog<ClinicalPhotoFolderTrashDialog>()) && shows(trash, QStringLiteral("Depois"));
    }));
    // Looked up again at each call, because the rows are drawn anew after a restore and the old
    // buttons do not survive it.
    const auto restoreButtons = [trash] {
        QList<QWidget*> buttons;
        for (QPushButton* candidate : trash->findChildren<QPushButton*>(QStringLiteral("clinicalPhotoFolderRestore")))
            if (candidate->isVisible())
                buttons.append(candidate);
        return buttons;
    };
    // Walks the tab stops from the start and compares positions. indexOf gives -1 for a widget Tab
    // does not reach, which counts as a failure here. Returning an AssertionResult puts the reason
    // into the message.
    const auto rowsBeforeFechar = [&]() -> ::testing::AssertionResult {
        const QList<QWidget*> stops = tabStopsFromStart(trash);
        const qsizetype close = stops.indexOf(button(trash, QStringLiteral("Fechar")));
        for (QWidget* restore : restoreButtons()) {
            const qsizetype at = stops.indexOf(restore);
            if (at < 0 || close < 0 || at > close)
                return ::testing::AssertionFailure() << "a \"Restaurar\" comes after \"Fechar\" or not at all";
        }
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(rowsBeforeFechar());
    ASSERT_EQ(restoreButtons().size(), 2);
    ASSERT_TRUE(tabTo(trash, restoreButtons().first()));
    // Sent to the widget that holds the focus, not to the button directly, so it also proves that
    // Tab had really arrived there.
    QTest::keyClick(trash->focusWidget(), Qt::Key_Space);
    ASSERT_TRUE(waitUntil([trash] { return trash->restored() && !shows(trash, QStringLiteral("Antes")); }));
    // The remaining button is disabled while the list is being handled, and a disabled widget
    // cannot take the focus, so the test waits for it.
    ASSERT_TRUE(waitUntil([&] { return restoreButtons().size() == 1 && restoreButtons().first()->isEnabled(); }));
    // The button that was pressed is gone with its row. Without care the focus would fall out of
    // the list and the keyboard user would have to start over.
    EXPECT_EQ(trash->focusWidget(), restoreButtons().first()) << "the focus stays in the list";
    EXPECT_TRUE(rowsBeforeFechar()) << "after the rows were drawn again";
    ASSERT_TRUE(click(trash, QStringLiteral("Fechar")));
}

TEST_F(PatientPhotosPanelTest, APartialDeleteReloadsAndSaysHowMany)
{
    int deletes = 0;
    service().replace("DELETE", photoRoute + QStringLiteral("/{item}"), [this, &deletes](const RecordedRequest& r) {
        // The first deletion works, the second is refused because the photo is in use. The first
        // really removes the photo from the store, so the next load shows the true state.
        if (++deletes == 2)
            return FakeAnswer::json(QJsonObject { { "message", "Foto em uso." } }, 409);
        devService().store().remove(QStringLiteral("clinical_photos"), r.params.value(QStringLiteral("item")));
        return FakeAnswer::empty(204);
    });
    PatientPhotosPanel* panel = open();
    // One loose photo and then two from another folder: the selection is kept when the folder
    // changes, which gives three.
    clickTile(panel, 0, "mark");
    ASSERT_TRUE(click(panel, QStringLiteral("Tratamento facial")));
    clickTile(panel, 0, "mark");
    clickTile(panel, 1, "mark");
    ASSERT_EQ(panel->selection().size(), 3);
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(panel, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(QStringLiteral("Erro ao excluir")).isEmpty(); }));
    EXPECT_EQ(deletes, 2) << "the third is not attempted";
    // The message counts what was done out of what was asked: one of three.
    EXPECT_TRUE(notices().filter(QStringLiteral("Erro ao excluir")).front().contains(u"1 de 3"));
    EXPECT_TRUE(waitUntil([panel] { return panel->selection().isEmpty(); })) << "the gallery loaded again";
    // The photo deleted was the first one picked, a loose one. The open folder still has both of
    // its photos.
    EXPECT_EQ(panel->visiblePhotos().size(), 2);
}

// "Excluir" pressed again while the photos are being deleted asks nothing and deletes nothing twice, for the
// selection, for one photo's menu and for a folder.
TEST_F(PatientPhotosPanelTest, SelectedPhotosBeingDeletedAreNotDeletedAgain)
{
    PatientPhotosPanel* panel = open();
    ASSERT_FALSE(panel->visiblePhotos().isEmpty());
    // The id is read from the gallery and not written down, so the path expected later belongs to
    // the tile that is clicked.
    const QString id = jsonIdAsString(panel->visiblePhotos().at(0).value(u"id")).value_or(QString());
    clickTile(panel, 0, "mark");
    ASSERT_EQ(panel->selection(), QStringList { id });
    // The press goes through the button of the selection bar. The helper gets a way to press, the
    // notices and the path, and does the counting.
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [panel] { return click(panel, QStringLiteral("Excluir")); }, photosPath + u'/' + id });
}

TEST_F(PatientPhotosPanelTest, APhotoBeingDeletedFromItsMenuIsNotDeletedAgain)
{
    PatientPhotosPanel* panel = open();
    ASSERT_FALSE(panel->visiblePhotos().isEmpty());
    const QString id = jsonIdAsString(panel->visiblePhotos().at(0).value(u"id")).value_or(QString());
    // The same guard reached by another way: nothing is selected, and the deletion starts from the
    // tile's own menu, opened anew at each press.
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [panel] { return chooseTileMenu(panel, 0, QStringLiteral("Excluir")); }, photosPath + u'/' + id });
}

TEST_F(PatientPhotosPanelTest, AFolderBeingDeletedIsNotDeletedAgain)
{
    PatientPhotosPanel* panel = open();
    // The folder is looked up at each press, because the tree may have been drawn again in
    // between. 5802 is "Testa".
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [panel] { return chooseMenuEntry(folderMenu(panel, QStringLiteral("Testa")), QStringLiteral("Excluir")); },
        QStringLiteral("/v1/patients/1/clinical-photo-folders/5802") });
}

// A deletion whose answer was lost may be done: it is told as unconfirmed and the gallery shows what is left.
TEST_F(PatientPhotosPanelTest, ADeletionWhoseAnswerWasLostIsToldUnconfirmedAndReloads)
{
    PatientPhotosPanel* panel = open();
    const qsizetype before = panel->visiblePhotos().size();
    ASSERT_GT(before, 0);
    // The fault is set for two requests, one for the deletion of the selection and one for the
    // deletion from the menu further down.
    service().injectFault("DELETE", photoRoute + QStringLiteral("/{item}"), { FakeFault::Kind::dropAfterWork }, 2);
    clickTile(panel, 0, "mark");
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(click(panel, QStringLiteral("Excluir")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty() && tellsOfLostAnswer(notices().last()); }));
    // One photo fewer although the panel was told nothing of the outcome: it has read the gallery
    // again instead of trusting what it had.
    EXPECT_TRUE(waitUntil([panel, before] { return panel->visiblePhotos().size() == before - 1; }))
        << "the photo the service deleted is gone from the gallery";
    // The one photo's own menu too.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseTileMenu(panel, 0, QStringLiteral("Excluir")));
    // Counted from the start, so both deletions were carried out and both were followed by a new
    // read.
    EXPECT_TRUE(waitUntil([panel, before] { return panel->visiblePhotos().size() == before - 2; }));
}

// Two things decide about uploading: the user's right and the clinic's storage switch, which the
// panel asks the service for. The table goes through their combinations, with a fresh panel for
// each.
TEST_F(PatientPhotosPanelTest, TheStorageSwitchAndTheRightToAdd)
{
    struct Case
    {
        const char* name;
        ClinicalPhotoRights rights;
        // Empty means that the test sets no answer of its own for this case.
        std::optional<FakeAnswer> config;
        bool asksConfig;
        bool uploadEnabled;
    };
    // The order counts. An answer set for one case is not taken back for the next, so the plain
    // case comes first, and the last one, also without an answer, does not ask at all.
    const Case cases[] = {
        { "switch on", { true, true, true }, std::nullopt, true, true },
        { "switch off", { true, true, true }, FakeAnswer::json(QJsonObject { { "enabled", false } }), true, false },
        { "switch request failing: unknown, uploads allowed", { true, true, true },
            FakeAnswer::json(QJsonObject { { "message", "x" } }, 500), true, true },
        { "without the right to add", { true, false, true }, std::nullopt, false, false },
    };
    for (const Case& c : cases) {
        // The requests of the panel before are forgotten, so the check below sees whether this one
        // asked for the switch.
        service().clearRequests();
        if (c.config)
            service().replace("GET", QStringLiteral("/v1/files/config"), *c.config);
        PatientPhotosPanel* panel = open(c.rights);
        EXPECT_EQ(visibleIds(panel).size(), 2) << c.name;
        EXPECT_EQ(!service().requestsTo("GET", QStringLiteral("/v1/files/config")).empty(), c.asksConfig) << c.name;
        auto* upload = findNamed<QAbstractButton>(panel, QStringLiteral("clinicalPhotoUpload"));
        // A missing button and a disabled one both count as not possible, which is why the pointer
        // is tested first.
        EXPECT_EQ(upload && upload->isEnabled(), c.uploadEnabled) << c.name;
        if (upload) {
            auto* create = qobject_cast<AppCreateButton*>(upload);
            ASSERT_TRUE(create) << c.name;
            EXPECT_EQ(create->leadingIcon(), AppIconKind::upload) << c.name;
        }
        // Creating folders depends on the right to add and not on the switch: with storage off it
        // is still offered.
        EXPECT_EQ(iconButton(panel, QStringLiteral("Nova pasta")) != nullptr, c.rights.canAdd) << c.name;
        // A failing switch request does not concern the photos, so it must not be told as a
        // failure to load them.
        EXPECT_TRUE(notices().filter(QStringLiteral("Erro ao carregar fotos")).isEmpty()) << c.name;
        // An empty gallery offers the upload in its empty place only when uploads can work.
        QTest::mouseClick(iconButton(panel, QStringLiteral("Filtrar por data")), Qt::LeftButton);
        // A day far in the future leaves no photo, which empties the gallery without changing the
        // data.
        answers().answerNext(datePickerKey, QDate(2099, 1, 1));
        ASSERT_TRUE(click(panel, QStringLiteral("De")));
        ASSERT_TRUE(shows(panel, QStringLiteral("Nenhuma foto em \"Soltas\" com os filtros atuais")));
        EXPECT_EQ(findNamed<QLabel>(panel, QStringLiteral("clinicalPhotoEmptyIcon"))->pixmap().toImage(),
            iconPixmap(u"photo_library", appColors().inkMuted, 48).toImage())
            << c.name;
        const auto uploads = panel->findChildren<QAbstractButton*>();
        const auto shown = std::count_if(uploads.begin(), uploads.end(),
            [](const QAbstractButton* b) { return b->isVisible() && b->text() == u"Enviar fotos"; });
        // Counted with the visible buttons: two when uploading works, the one at the top and the
        // one in the empty place; one when the switch is off, as the disabled one at the top
        // stays; none without the right.
        EXPECT_EQ(shown, c.rights.canAdd ? (c.uploadEnabled ? 2 : 1) : 0) << c.name;
    }
}

// A first load that fails shows its reason and a retry, not an empty gallery that reads as "no photos".
TEST_F(PatientPhotosPanelTest, AFailedFirstLoadSaysWhyAndLoadsAgainOnRetry)
{
    bool failing = true;
    service().replace("GET", QStringLiteral("/v1/patients/1/clinical-photos"), [&failing](const RecordedRequest&) {
        if (failing)
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 503);
        // The photo has no download address, so the panel also has to show an entry that has no
        // picture to fetch.
        const QJsonObject photo { { "id", "77" }, { "photo_date", "2024-05-02" } };
        return FakeAnswer::json(QJsonObject { { "photos", QJsonArray { photo } } });
    });
    // open() would wait for the folder tree; this test waits for the error instead.
    auto* panel = show(new PatientPhotosPanel(QStringLiteral("1"), { true, true, true }));
    auto* error = findNamed<ErrorState>(panel, QStringLiteral("clinicalPhotoLoadError"));
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(waitUntil([error] { return error->isVisible(); }));
    EXPECT_TRUE(error->message().contains(QStringLiteral("Fora do ar."))) << error->message().toStdString();
    EXPECT_FALSE(shows(panel, QStringLiteral("Nenhuma foto neste prontuário")));
    // With nothing loaded no upload is offered, neither at the top nor in the empty place.
    EXPECT_EQ(button(panel, QStringLiteral("Enviar fotos")), nullptr);

    failing = false;
    error->retryButton()->click();
    ASSERT_TRUE(waitUntil([panel] { return panel->visiblePhotos().size() == 1; }));
    // The error makes way for the gallery once the photos are there.
    EXPECT_FALSE(error->isVisible());
}

TEST_F(PatientPhotosPanelTest, AFailedLoadKeepsWhatIsShownAndSaysSo)
{
    PatientPhotosPanel* panel = open();
    // A folder other than the first is opened, so the checks at the end can tell a kept place from
    // one reset to the loose photos.
    ASSERT_TRUE(click(panel, QStringLiteral("Corporal (restrita)")));
    service().replace("GET", photoRoute, FakeAnswer::json(QJsonObject { { "message", "Fora do ar." } }, 500));
    // Loads again on a panel that already has data. In contrast to a first load, there is
    // something worth keeping, so the failure becomes a notice and does not replace the gallery.
    panel->load();
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(QStringLiteral("Erro ao carregar fotos")).isEmpty(); }));
    EXPECT_EQ(visibleIds(panel), (QStringList { "5808" }));
    EXPECT_EQ(panel->openFolderId(), QStringLiteral("5804"));
}

} // namespace

namespace {

TEST_F(PatientPhotosPanelTest, AFolderNameIsKeptUntilItIsSaved)
{
    int attempts = 0;
    service().replace("POST", QStringLiteral("/v1/patients/{id}/clinical-photo-folders"),
        [this, &attempts](const RecordedRequest& request) {
            // The first try is answered with an error. The second is stored in the service, so
            // that the tree can show the folder after it has been read again.
            if (++attempts == 1)
                return FakeAnswer::json(QJsonObject { { "message", "Tente mais tarde." } }, 503);
            const QJsonObject folder = devService().store().create(QStringLiteral("clinical_photo_folders"),
                QJsonObject { { "patient_id", 1 }, { "name", request.json().toObject().value(u"name") },
                    { "parent_id", QJsonValue() } });
            return FakeAnswer::json(QJsonObject { { "folder", folder } }, 201);
        });
    PatientPhotosPanel* panel = open();
    QTest::mouseClick(iconButton(panel, QStringLiteral("Nova pasta")), Qt::LeftButton);
    AppFormDialog* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&prompt] { return (prompt = visibleDialog<AppFormDialog>()) != nullptr; }));
    auto* edit = prompt->findChild<QLineEdit*>();
    // Spaces alone count as no name. The prompt closes as if it had been left, and the service is
    // not asked.
    type(edit, QStringLiteral("   "));
    ASSERT_TRUE(click(prompt, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    EXPECT_TRUE(service().requestsTo("POST", QStringLiteral("/v1/patients/1/clinical-photo-folders")).empty())
        << "a blank name sends nothing";

    QTest::mouseClick(iconButton(panel, QStringLiteral("Nova pasta")), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&prompt] { return (prompt = visibleDialog<AppFormDialog>()) != nullptr; }));
    edit = prompt->findChild<QLineEdit*>();
    type(edit, QStringLiteral("  Pós-operatório "));
    // Return does the same as "Salvar", so this failing try goes through the keyboard and the next
    // one through the button.
    QTest::keyClick(edit, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return !notices().filter(QStringLiteral("Erro ao criar pasta")).isEmpty(); }));
    EXPECT_TRUE(prompt->isVisible());
    // The text stays as typed, spaces included: trimming happens to what is sent and not to what
    // is in the field.
    EXPECT_EQ(edit->text(), u"  Pós-operatório ");
    ASSERT_TRUE(click(prompt, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Pós-operatório")) != nullptr; }));
    // back() is the latest request, the one that worked. The name has lost its spaces, and no
    // parent is sent for a folder made at the top.
    EXPECT_EQ(service().requestsTo("POST", QStringLiteral("/v1/patients/1/clinical-photo-folders")).back().json(),
        QJsonObject({ { "name", "Pós-operatório" } }));
}

// A new folder whose answer was lost may be stored: leaving the prompt still shows it in the tree.
TEST_F(PatientPhotosPanelTest, ANewFolderWhoseAnswerWasLostShowsOnceThePromptIsLeft)
{
    PatientPhotosPanel* panel = open();
    service().injectFault(
        "POST", QStringLiteral("/v1/patients/{id}/clinical-photo-folders"), { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(iconButton(panel, QStringLiteral("Nova pasta")), Qt::LeftButton);
    AppFormDialog* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&prompt] { return (prompt = visibleDialog<AppFormDialog>()) != nullptr; }));
    type(prompt->findChild<QLineEdit*>(), QStringLiteral("Retorno"));
    ASSERT_TRUE(click(prompt, QStringLiteral("Salvar")));
    // The prompt stays open after a lost answer. What follows is the user giving up, which is
    // where the folder could be missed.
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty() && tellsOfLostAnswer(notices().last()); }));
    ASSERT_TRUE(click(prompt, QStringLiteral("Cancelar")));
    // "Cancelar" does not mean that nothing happened: after an unconfirmed save the panel reads
    // its folders again.
    EXPECT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Retorno")) != nullptr; }));
}

// A restore whose answer was lost may be done: the trash and then the tree are read again.
TEST_F(PatientPhotosPanelTest, ARestoreWhoseAnswerWasLostReadsTheTrashAndTheTreeAgain)
{
    PatientPhotosPanel* panel = open();
    service().injectFault("POST", QStringLiteral("/v1/patients/{id}/clinical-photo-folders/{item}/restore"),
        { FakeFault::Kind::dropAfterWork });
    QTest::mouseClick(iconButton(panel, QStringLiteral("Lixeira de pastas")), Qt::LeftButton);
    ClinicalPhotoFolderTrashDialog* trash = nullptr;
    ASSERT_TRUE(waitUntil([&trash] {
        return (trash = visibleDialog<ClinicalPhotoFolderTrashDialog>())
            && shows(trash, QStringLiteral("Pasta antiga"));
    }));
    ASSERT_TRUE(click(trash, QStringLiteral("Restaurar")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty() && tellsOfLostAnswer(notices().last()); }));
    // The row leaves although no success was reported, so it was the new read of the trash that
    // took it away.
    ASSERT_TRUE(waitUntil([trash] { return !shows(trash, QStringLiteral("Pasta antiga")); }));
    ASSERT_TRUE(click(trash, QStringLiteral("Fechar")));
    // The trash passes the possible change on when it closes, and the panel then shows the folder
    // in the tree.
    EXPECT_TRUE(waitUntil([panel] { return button(panel, QStringLiteral("Pasta antiga")) != nullptr; }));
}

// Saves one folder's list as it is, then opens another one's while the team cannot be read, tries
// again and leaves without saving.
TEST_F(PatientPhotosPanelTest, WhoMaySeeAFolder)
{
    PatientPhotosPanel* panel = open();
    AppFormDialog* dialog = openViewersOf(panel, QStringLiteral("Corporal (restrita)"));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->dialogTitle()->text(), u"Quem pode ver \"Corporal (restrita)\"");
    grabToPng(dialog, QStringLiteral("clinical_photos_viewers"));
    // Saved without a change, so the list sent is the one that was loaded: user 2, who may see the
    // folder already. A list that was not filled in beforehand would take that right away.
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    const auto saves
        = service().requestsTo("PUT", QStringLiteral("/v1/patients/1/clinical-photo-folders/5804/viewers"));
    ASSERT_EQ(saves.size(), 1U);
    EXPECT_EQ(saves.front().json().toObject().value(u"user_ids").toArray(), QJsonArray({ 2 }));

    // Without the team, nothing can be saved; "Cancelar" still leaves.
    service().replace("GET", QStringLiteral("/v1/access/members"), FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(chooseMenuEntry(folderMenu(panel, QStringLiteral("Tratamento facial")), QStringLiteral("Permissão")));
    ASSERT_TRUE(waitUntil([&dialog] {
        return (dialog = visibleDialog<AppFormDialog>())
            && shows(dialog, QStringLiteral("Não consegui carregar a equipe. Tente de novo."));
    }));
    // Saving a list that was not loaded could wipe the one the service has, so the button is
    // disabled.
    EXPECT_FALSE(button(dialog, QStringLiteral("Salvar"))->isEnabled());
    // Another try reads the team again; a member without a name is still listed.
    service().replace("GET", QStringLiteral("/v1/access/members"),
        FakeAnswer::json(
            QJsonObject { { "members", QJsonArray { QJsonObject { { "id", 9 }, { "name", QJsonValue::Null } } } } }));
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    // Checked right after the click and without a wait: the spinner has to appear with the click,
    // before the answer can be there.
    EXPECT_TRUE(dialog->findChild<BusySpinner*>()->isVisible()) << "a spinner while the team is read";
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Salvar"))->isEnabled(); }));
    EXPECT_FALSE(dialog->findChild<BusySpinner*>()->isVisible());
    EXPECT_FALSE(shows(dialog, QStringLiteral("Não consegui carregar a equipe. Tente de novo.")));
    auto* chips = dialog->findChild<AppMultiChipSelect*>();
    ASSERT_NE(chips, nullptr);
    ASSERT_EQ(chips->options().size(), 1);
    // The member has a null name. A replacement text is shown, because an empty chip could not be
    // recognised or chosen.
    EXPECT_EQ(chips->options().first().label, u"Sem nome");
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    // 5801 is "Tratamento facial", the folder of this second dialog: neither the failed read nor
    // leaving it sent anything.
    EXPECT_EQ(
        service().requestsTo("PUT", QStringLiteral("/v1/patients/1/clinical-photo-folders/5801/viewers")).size(), 0U);
}

// A list whose answer was lost may be stored: the dialog stays, says so, and its retry sends the same key.
TEST_F(PatientPhotosPanelTest, WhoMaySeeAFolderWhoseAnswerIsLostStaysOpenAndRetriesUnderItsKey)
{
    PatientPhotosPanel* panel = open();
    AppFormDialog* dialog = openViewersOf(panel, QStringLiteral("Corporal (restrita)"));
    ASSERT_NE(dialog, nullptr);
    const QString viewersPath = QStringLiteral("/v1/patients/1/clinical-photo-folders/5804/viewers");
    service().injectFault("PUT", viewersPath, { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // Told as unconfirmed and not as failed, since the service did store the list and just its
    // answer was lost.
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << notices().join(" | ").toStdString();
    EXPECT_TRUE(notices().filter(QStringLiteral("Não consegui salvar")).isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", viewersPath));
    ASSERT_EQ(keys.size(), 2);
    // Two missing keys would be equal as well, so it is checked first that there is one.
    EXPECT_FALSE(keys.front().isEmpty());
    EXPECT_EQ(keys.back(), keys.front());
}

// Left after a list whose answer was lost, the folder's lock may have changed: the panel reads its folders again.
TEST_F(PatientPhotosPanelTest, WhoMaySeeAFolderLeftAfterALostAnswerHasTheFoldersReadAgain)
{
    PatientPhotosPanel* panel = open();
    AppFormDialog* dialog = openViewersOf(panel, QStringLiteral("Corporal (restrita)"));
    ASSERT_NE(dialog, nullptr);
    service().injectFault("PUT", QStringLiteral("/v1/patients/1/clinical-photo-folders/5804/viewers"),
        { FakeFault::Kind::dropAfterWork });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The dialog cannot be left while it is saving. "Cancelar" is enabled again once the lost
    // answer has been dealt with.
    ASSERT_TRUE(waitUntil([dialog] { return button(dialog, QStringLiteral("Cancelar"))->isEnabled(); }));
    const QString folders = QStringLiteral("/v1/patients/1/clinical-photo-folders");
    // Counted before leaving, so the new read has to come from the cancelling.
    const size_t reads = service().requestsTo("GET", folders).size();
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    EXPECT_TRUE(waitUntil([&] { return service().requestsTo("GET", folders).size() > reads; }));
}

// The list goes out as it stood at "Salvar": a choice changed while it travels would be closed away unsaved.
TEST_F(PatientPhotosPanelTest, WhoMaySeeAFolderTakesNoChoiceWhileItIsSaving)
{
    using namespace std::chrono_literals;
    PatientPhotosPanel* panel = open();
    AppFormDialog* dialog = openViewersOf(panel, QStringLiteral("Corporal (restrita)"));
    ASSERT_NE(dialog, nullptr);
    const QString viewersPath = QStringLiteral("/v1/patients/1/clinical-photo-folders/5804/viewers");
    // The answer is held back for four seconds, which gives the checks below time to run while the
    // save is still under way.
    service().injectFault("PUT", viewersPath, { FakeFault::Kind::late, 4s });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    // Once the service has the request, the list has been sent and a later choice can no longer be
    // part of it.
    ASSERT_TRUE(waitUntil([this, &viewersPath] { return !service().requestsTo("PUT", viewersPath).empty(); }));

    auto* chips = dialog->findChild<AppMultiChipSelect*>();
    ASSERT_NE(chips, nullptr);
    EXPECT_FALSE(chips->isEnabled());
    QTest::mouseClick(chips, Qt::LeftButton);
    // Not just the look: a click on the disabled field does not open its list of choices.
    EXPECT_EQ(chips->openPanel(), nullptr);

    QPointer<AppFormDialog> alive(dialog);
    // Waits for the late answer to be handled, so the save does not run on into the end of the
    // test. Any of the three signs will do, as the outcome is not what is tested.
    EXPECT_TRUE(waitUntil([this, alive] { return alive.isNull() || !alive->isVisible() || !notices().isEmpty(); }));
    // Deleting through the QPointer does nothing when the dialog is already gone.
    delete alive.data();
}

// Escape or the window's close while the list travels would leave without saying whether it was stored.
TEST_F(PatientPhotosPanelTest, WhoMaySeeAFolderCannotBeLeftWhileItIsSaving)
{
    using namespace std::chrono_literals;
    PatientPhotosPanel* panel = open();
    AppFormDialog* dialog = openViewersOf(panel, QStringLiteral("Corporal (restrita)"));
    ASSERT_NE(dialog, nullptr);
    // If the dialog did close too early it could be destroyed, and using the plain pointer would
    // crash. Through the QPointer the check fails with its message.
    const QPointer<AppFormDialog> alive(dialog);
    const QString viewersPath = QStringLiteral("/v1/patients/1/clinical-photo-folders/5804/viewers");
    service().injectFault("PUT", viewersPath, { FakeFault::Kind::late, 4s });
    ASSERT_TRUE(click(dialog, QStringLiteral("Salvar")));
    ASSERT_TRUE(waitUntil([this, &viewersPath] { return !service().requestsTo("PUT", viewersPath).empty(); }));

    QTest::keyClick(dialog, Qt::Key_Escape);
    ASSERT_TRUE(alive && alive->isVisible()) << "Escape left while the list was saved";
    // The second way out, the window's own close, takes another path than Escape, so it is tried
    // separately.
    dialog->close();
    ASSERT_TRUE(alive && alive->isVisible()) << "the window's close left while the list was saved";
    // The attempts to leave were refused and not put off or left hanging: the dialog closes by
    // itself when the answer comes, after a single request.
    ASSERT_TRUE(waitUntil([alive] { return !alive || !alive->isVisible(); })) << "closes once stored";
    EXPECT_EQ(service().requestsTo("PUT", viewersPath).size(), 1U);
}

// The painted tiles and rows are reached from the keyboard: the current one is marked, Space picks a tile,
// Enter opens a photo and the menu key opens its menu.
TEST_F(PatientPhotosPanelTest, PhotosArePickedOpenedAndActedOnFromTheKeyboard)
{
    PatientPhotosPanel* panel = open();
    ASSERT_TRUE(click(panel, QStringLiteral("Tratamento facial")));
    QListView* tiles = grid(panel);
    // Keys act on the view's current tile, so both photos have to be there before the focus is
    // given.
    ASSERT_TRUE(waitUntil([tiles] { return tiles->isVisible() && tiles->model()->rowCount() == 2; }));
    // The reason says that Tab brought the focus, as a keyboard user would come, and not a click.
    tiles->setFocus(Qt::TabFocusReason);
    // On receiving the focus the view picks a current tile by itself. Without one, Space and Enter
    // would have nothing to act on.
    ASSERT_TRUE(waitUntil([tiles] { return tiles->currentIndex().isValid(); }));
    EXPECT_TRUE(showsFocus(tiles)) << "the tile under the keyboard is marked";
    grabToPng(panel, QStringLiteral("clinical_photos_keyboard"));
    QTest::keyClick(tiles, Qt::Key_Space);
    ASSERT_EQ(panel->selection().size(), 1);
    // To the second tile and pick it. If picking the first had drawn the grid anew and lost the
    // place, this would pick the wrong tile or none.
    QTest::keyClick(tiles, Qt::Key_Right);
    QTest::keyClick(tiles, Qt::Key_Space);
    ASSERT_EQ(panel->selection().size(), 2) << "the keyboard's place stays after a pick";
    // Undoes both in reverse: Space lets the second go, Left returns to the first, and Space lets
    // that go too. The selection is then empty, and Enter opens a photo further down.
    QTest::keyClick(tiles, Qt::Key_Space);
    QTest::keyClick(tiles, Qt::Key_Left);
    QTest::keyClick(tiles, Qt::Key_Space);
    ASSERT_TRUE(panel->selection().isEmpty());

    // Shift+F10 is the usual key for a context menu on keyboards without a menu key.
    QTest::keyClick(tiles, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu, panel] {
        menu = panel->findChild<QMenu*>(QStringLiteral("clinicalPhotoMenu"));
        return menu && menu->isVisible();
    }));
    EXPECT_FALSE(menu->actions().isEmpty());
    menu->close();

    QTest::keyClick(tiles, Qt::Key_Return);
    ImageViewerDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&viewer] { return (viewer = visibleDialog<ImageViewerDialog>()) != nullptr; }));
    // The keyboard's place is back on the first tile, so the viewer opens with that one.
    EXPECT_EQ(viewer->currentIndex(), 0);
    viewer->close();
}

TEST_F(PatientPhotosPanelTest, TheLargeViewerStepsThroughTheVisiblePhotos)
{
    PatientPhotosPanel* panel = open();
    ASSERT_TRUE(click(panel, QStringLiteral("Tratamento facial")));
    // The second of two photos is opened, so the viewer starts at its end and the way back can be
    // tried first.
    clickTile(panel, 1, "body");
    ImageViewerDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&viewer] { return (viewer = visibleDialog<ImageViewerDialog>()) != nullptr; }));
    EXPECT_EQ(viewer->count(), 2);
    EXPECT_EQ(viewer->currentIndex(), 1);
    const auto* title = viewer->findChild<ElidedLabel*>();
    ASSERT_NE(title, nullptr);
    // The title and the band below come from the same functions as in the app, given the visible
    // photos. The texts are therefore checked to belong to the right photo and not for their
    // wording.
    EXPECT_EQ(title->text(), clinicalPhotoDetails(panel->visiblePhotos().at(1)));
    EXPECT_TRUE(panel->selection().isEmpty()) << "a click outside selection mode opens, it does not pick";
    ASSERT_NE(viewer->footer(), nullptr);
    EXPECT_EQ(viewer->footer()->text(), clinicalPhotoLightboxBand(panel->visiblePhotos(), 1));
    // The position is counted from 1 for the reader, while the index starts at 0: index 1 of 2
    // reads "2/2".
    EXPECT_TRUE(viewer->footer()->text().startsWith(QStringLiteral("2/2")));
    auto* previous = viewer->findChild<QWidget*>(QStringLiteral("imageViewerPrevious"));
    ASSERT_NE(previous, nullptr);
    EXPECT_EQ(previous->toolTip(), QStringLiteral("Foto anterior"));
    EXPECT_EQ(
        viewer->findChild<QWidget*>(QStringLiteral("imageViewerNext"))->toolTip(), QStringLiteral("Próxima foto"));
    auto* next = viewer->findChild<QWidget*>(QStringLiteral("imageViewerNext"));
    // Opened on the last photo: only the way back.
    EXPECT_TRUE(previous->isVisible());
    EXPECT_FALSE(next->isVisible());
    QTest::mouseClick(previous, Qt::LeftButton);
    ASSERT_EQ(viewer->currentIndex(), 0);
    // After one step back index 0 reads "1/2", so the band is built anew with each photo.
    EXPECT_TRUE(viewer->footer()->text().startsWith(QStringLiteral("1/2"))) << "the band follows the step";
    EXPECT_FALSE(previous->isVisible()) << "the first photo has nothing before it";
    EXPECT_TRUE(next->isVisible());
    // The button is hidden at this end, but the arrow key still arrives. It must neither go below
    // 0 nor jump round to the last photo.
    QTest::keyClick(viewer, Qt::Key_Left);
    EXPECT_EQ(viewer->currentIndex(), 0) << "the keys stop at the ends too";
    viewer->close();
}

} // namespace

namespace {

TEST_F(PatientPhotosPanelTest, ThePatientRecordPageShowsThePhotosInItsTab)
{
    // The second argument names the tab to open, so the page starts on the photos without a click.
    auto* screen = show(new PatientDetailScreen(QStringLiteral("1"), QStringLiteral("fotos"), {}));
    PatientPhotosPanel* panel = nullptr;
    // The panel is looked for at each try, because the page may create it after its own loading.
    // The folder's button then shows that the panel has loaded too.
    ASSERT_TRUE(waitUntil([screen, &panel] {
        panel = screen->findChild<PatientPhotosPanel*>();
        return panel && button(panel, QStringLiteral("Tratamento facial"));
    }));
    // Here the rights come from the page and the session, where the other tests pass them in by
    // hand.
    EXPECT_NE(iconButton(panel, QStringLiteral("Nova pasta")), nullptr) << "the demo owner may add";
    EXPECT_NE(iconButton(panel, QStringLiteral("Lixeira de pastas")), nullptr) << "and edit";
}

} // namespace
