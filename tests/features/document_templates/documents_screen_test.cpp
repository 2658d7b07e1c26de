// The templates explorer as a user meets it over the demo clinic: places, kinds and folders browsed, the
// search, templates moved one by one, by dropping and several at once, duplicated, thrown away, restored
// and deleted for good, folders named and deleted, and late list answers dropped.

#include "core/diagnostics/error_message.h"
#include "core/theme/app_theme.h"
#include "core/widgets/buttons/app_create_button.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/select/app_chip_select.h"
#include "features/document_folders/document_drag.h"
#include "features/document_folders/document_folder_tree.h"
#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_folders/document_library_tile.h"
#include "features/document_folders/name_prompt.h"
#include "features/document_templates/document_templates_settings_tabs.h"
#include "features/document_templates/screens/documents_screen.h"
#include "features/document_templates/widgets/template_editor_pane.h"
#include "features/document_templates/widgets/template_kind_filters.h"
#include "features/document_templates/widgets/template_library_operations.h"
#include "features/document_templates/widgets/template_list_model.h"
#include "features/document_templates/widgets/template_row_list.h"
#include "features/documents/document_form_screen.h"
#include "features/documents/document_template_import_dialog.h"
#include "features/documents/topic_template_editor.h"
#include "features/patient_documents/document_viewers_dialog.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/settings_tab_registry.h"

#include "lost_answers.h"
#include "restyle_counter.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDropEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

// Runs the templates explorer against the fake service and its demo store. The helpers act as a
// user does, with clicks, keys and drops, then wait for the loads to end. The tests judge the
// result in three places: the widgets shown, `screen->state()` and the requests the service
// recorded. Dialogs are either opened for real or answered ahead through `answers()`, whose answer
// must be queued before the click that asks for it.
class DocumentsScreenTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // At this width the editor stands beside the list. Tests for other widths resize again
        // before they open the screen or while it is shown.
        resizeWindow(1366, 768);
        session();
    }

    // Shows a new screen and returns it once loaded and laid out. A test may call it repeatedly;
    // `screen` then points to the newest one. A load that never ends is recorded as a failure, but
    // the screen is still returned.
    DocumentsScreen* open()
    {
        screen = show(new DocumentsScreen);
        EXPECT_TRUE(waitUntil([this] { return settled(); }));
        settleLayouts();
        return screen;
    }
    // Three loads are watched: the screen's own, the list object's and the list request the screen
    // tracks. With one of them left out, a test could read rows while an answer is still on its
    // way.
    bool settled() const { return !screen->isLoading() && !screen->list().isLoading() && !screen->isLoadingList(); }
    // This returns at once when nothing is loading, so it suits actions that start their load
    // right away. Where the load may start later, tests wait for the expected result in the same
    // condition. A timeout ends this helper, not the test that called it.
    void waitSettled()
    {
        ASSERT_TRUE(waitUntil([this] { return settled(); }));
    }
    // The explorer as the settings page's "documentos" tab, loaded.
    bool openSettingsTab()
    {
        // The registry is the test's own and holds just the tabs registered here, so the settings
        // page has nothing to show but what this feature brings.
        auto tabs = std::make_shared<SettingsTabRegistry>();
        registerDocumentTemplatesSettingsTabs(*tabs);
        SettingsRouteInputs inputs;
        inputs.tab = QStringLiteral("documentos");
        auto* settings = show(new SettingsScreen(inputs, tabs));
        // The order of the two waits matters: the first one also assigns `screen`, which
        // `settled()` dereferences. The second runs only if the explorer was found.
        return waitUntil([&] { return (screen = settings->findChild<DocumentsScreen*>()) != nullptr; })
            && waitUntil([this] { return settled(); });
    }

    // The live templates' list, or null.
    TemplateRowList* templateList() const { return screen->tree()->findChild<TemplateRowList*>(); }
    // The live templates listed, by title.
    QStringList rowTitles() const
    {
        QStringList titles = listedTitles(templateList());
        // Sorted, so that comparisons state which templates are listed and do not depend on the
        // order the service gives.
        titles.sort();
        return titles;
    }
    // The live template listed with this title; invalid when none is.
    QModelIndex row(const QString& title) const { return listedItem(templateList(), title); }
    // Clicks the middle of the template's row, as a user would.
    bool clickRow(const QString& title) { return clickListed(templateList(), title); }
    // `name` is the object name that tells trashed folders ("trashedFolderRow") from trashed
    // templates ("trashedTemplateRow"). Hidden tiles are skipped, because a tile can still exist
    // as a child without being shown.
    QList<DocumentLibraryTile*> trashRows(const QString& name) const
    {
        QList<DocumentLibraryTile*> found;
        for (auto* tile : screen->tree()->tileParent()->findChildren<DocumentLibraryTile*>(name)) {
            if (tile->isVisible())
                found.append(tile);
        }
        return found;
    }
    QStringList trashTitles(const QString& name) const
    {
        QStringList titles;
        for (DocumentLibraryTile* tile : trashRows(name))
            titles.append(tile->title());
        titles.sort();
        return titles;
    }
    // The first visible row with this title, or null. Tests also use the null as proof that a row
    // has left the trash, so a missing row is no failure here.
    DocumentLibraryTile* trashRow(const QString& title, const QString& name) const
    {
        for (DocumentLibraryTile* tile : trashRows(name)) {
            if (tile->title() == title)
                return tile;
        }
        return nullptr;
    }
    // The template `title` clicked: its editor once loaded, or null.
    // The certificate template retitled, its save's answer lost on the way.
    bool retitleWithALostSave()
    {
        open();
        openKind(4);
        DocumentFormScreen* form = openFormOf("Atestado de repouso (modelo)");
        if (!form)
            return false;
        retype(form->titleField(), "Atestado de repouso (revisto)");
        // The fake stores the new title and then drops the answer. The service and the screen
        // therefore disagree from here on, which is the state the callers need.
        service().injectFault("PUT", "/v1/documents/108", FakeFault { FakeFault::Kind::dropAfterWork });
        QTest::mouseClick(findNamed<QPushButton>(form, "documentSave"), Qt::LeftButton);
        // The notice is the sign that the screen has learnt of the lost answer. The editor stays
        // open with its text, so leaving it afterwards brings up the question about unsaved
        // changes.
        if (!noticeStartingWith(ErrorTexts::unconfirmed))
            return false;
        waitSettled();
        return true;
    }
    // Clicks the row and waits for a document form that has finished loading. The result is null
    // when the row is not listed, the wait runs out or the template opens in another kind of
    // editor, such as the topic one.
    DocumentFormScreen* openFormOf(const QString& title)
    {
        if (!clickRow(title))
            return nullptr;
        DocumentFormScreen* form = nullptr;
        const bool loaded = waitUntil([&] {
            // The editor is read again on each poll, since the pane may put another one in place
            // while the wait runs.
            form = qobject_cast<DocumentFormScreen*>(screen->editorPane()->editor());
            return form && !form->isLoading();
        });
        return loaded ? form : nullptr;
    }
    QStringList folderNames() const
    {
        QStringList names;
        for (DocumentLibraryTile* tile : screen->tree()->folderTiles())
            names.append(tile->title());
        return names;
    }
    DocumentLibraryTile* folderTile(const QString& name) const
    {
        for (DocumentLibraryTile* tile : screen->tree()->folderTiles()) {
            if (tile->title() == name)
                return tile;
        }
        return nullptr;
    }
    // Clicks the middle of the tab on the inner `QTabBar`, so the change goes through the same
    // signals as a user's click and can be refused. A refused change leaves nothing loading and
    // the wait ends at once.
    void tapTab(AppTabBar* bar, int index)
    {
        QTabBar* tabs = bar->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
        waitSettled();
    }
    // Positions used in the tests: 0 is "prescricao", 1 "exames", 4 "atestado" and 6 the history
    // kind. A reordering of the tabs would silently point these tests at other kinds.
    void openKind(int index) { tapTab(screen->kindFilters()->kindTabs(), index); }
    // A title that is not listed gives an invalid index, whose data is an empty value. The result
    // is then an empty string and a `contains` check on it fails normally.
    QString subtitleOf(const QString& title) const
    {
        return row(title).data(DocumentLibraryRowDelegate::SubtitleRole).toString();
    }
    // Clicks the row's menu button and chooses the entry.
    bool chooseRowEntry(const QString& title, const QString& entry)
    {
        const QModelIndex index = row(title);
        if (!index.isValid()) {
            ADD_FAILURE() << "no template row " << title.toStdString();
            return false;
        }
        // The menu button is painted by the row delegate and is no widget of its own. Its
        // rectangle is asked from the delegate and the click goes to the list's viewport at that
        // point.
        const QRect button = templateList()->rowDelegate()->menuButtonRect(index);
        return chooseMenuEntry(templateList()->viewport(), button.center(), entry);
    }
    // "Nova pasta" pressed, `name` typed and "Salvar" clicked: the dialog's name field, or null.
    QLineEdit* saveNewFolderName(const QString& name)
    {
        QTest::mouseClick(screen->tree()->newFolderButton(), Qt::LeftButton);
        AppFormDialog* dialog = nullptr;
        if (!waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }))
            return nullptr;
        auto* field = dialog->findChild<QLineEdit*>("documentNameField");
        if (!field)
            return nullptr;
        type(field, name);
        // The field is returned so that the test can go on looking at the dialog, which stays open
        // when saving fails. The pointer is good only as long as that dialog exists.
        return click(dialog, "Salvar") ? field : nullptr;
    }
    // A copy of the newest list request, so later requests do not change it. At least one must
    // have been sent, because `back()` on an empty list is undefined.
    RecordedRequest lastList() { return service().requestsTo("GET", "/v1/documents").back(); }
    // Matches the beginning only, since a notice may carry details after its fixed text. It looks
    // through the notices that `notices()` gives and not just the last, so an earlier one with the
    // same start also counts.
    bool noticeStartingWith(const QString& text)
    {
        return waitUntil([&] {
            const QStringList shown = notices();
            return std::any_of(shown.cbegin(), shown.cend(), [&](const QString& n) { return n.startsWith(text); });
        });
    }
    // A drag of `item` entering `tile`: whether the tile would take it.
    static bool takes(DocumentLibraryTile* tile, const DocumentDragItem& item)
    {
        QMimeData* mime = documentDragMime(item);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &enter);
        const bool taken = tile->isDropHighlighted();
        // The leave event ends the drag, so the highlight of one case cannot be read as the answer
        // of the next one on the same tile.
        QDragLeaveEvent leave;
        QApplication::sendEvent(tile, &leave);
        // Drag events hold a plain pointer to the mime data and do not own it. It is deleted only
        // after the last event has been delivered.
        delete mime;
        return taken;
    }
    // Sends the enter event a real drag begins with, then the drop, whether or not the tile
    // accepted the first. This is how a drop on a refusing tile can be tested: the tile itself has
    // to ignore it.
    static void dropOn(DocumentLibraryTile* tile, const DocumentDragItem& item)
    {
        QMimeData* mime = documentDragMime(item);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(tile, &drop);
        delete mime;
    }

    // A `QPointer` turns null when the screen is destroyed, so a screen that is gone is never
    // reached through a dangling pointer.
    QPointer<DocumentsScreen> screen;
};

TEST_F(DocumentsScreenTest, ItsPartsAreStyledOnlyWhereTheyShow)
{
    // The theme is read before the counter exists, so whatever its first read sets off is not
    // counted against the screen.
    scope().read(appThemeProvider);
    const RestyleCounter counter;
    screen = show(new DocumentsScreen(screenParent()));
    ASSERT_TRUE(waitUntil([this] { return settled(); }));
    settleLayouts();
    // Left as they are: the search's chips, made before the bar takes them, and the template list's scroll
    // bars, under the list's own sheet.
    const auto knownElsewhere = [](const QWidget* widget) {
        // Qt places a scroll area's bars inside a container widget. The list is therefore the
        // grandparent of its scroll bar, and both levels have to be checked for null on the way
        // up.
        const QWidget* parent = widget->parentWidget();
        return qobject_cast<const AppChipSelect*>(widget)
            || (qobject_cast<const QScrollBar*>(widget) && parent && parent->parentWidget()
                && qobject_cast<const TemplateRowList*>(parent->parentWidget()));
    };
    const QStringList moved = counter.namesInside(screen, knownElsewhere);
    EXPECT_TRUE(moved.isEmpty()) << moved.join(u' ').toStdString();
    // Makes sure a bar that was expected to show really does; an empty result from a screen that
    // shows nothing would prove little.
    EXPECT_TRUE(screen->findChild<FilterBar*>(QStringLiteral("templateSearchBar"))->isVisible());
}

TEST_F(DocumentsScreenTest, EachKindOpensItsFolderAndAsksForItsOwnTemplates)
{
    open();
    // The first kind opens in its own system folder without any click, and the list request must
    // name that same folder.
    EXPECT_EQ(screen->state().folderId, "f-receitas");
    RecordedRequest list = lastList();
    EXPECT_EQ(list.queryValue("folder_id"), "f-receitas");
    EXPECT_EQ(list.queryValue("template_kind"), "text");
    // The parameter has to be present and empty. `queryValue` alone would not tell an empty value
    // from a missing one, so both checks are needed.
    EXPECT_TRUE(list.query.hasQueryItem("patient_id"));
    EXPECT_TRUE(list.queryValue("patient_id").isEmpty());
    EXPECT_EQ(folderNames(), QStringList { "Dermatologia" });
    // The folder does hold a template, but a topic one. The text mode lists nothing here, and the
    // switch below brings up "Dor lombar".
    EXPECT_TRUE(rowTitles().isEmpty());
    EXPECT_EQ(screen->tree()->emptyLabel()->text(), "Nenhum modelo nesta pasta.");

    // "Tópico" asks for the topic templates.
    ASSERT_TRUE(click(screen, "Tópico"));
    waitSettled();
    EXPECT_EQ(lastList().queryValue("template_kind"), "topic");
    ASSERT_EQ(rowTitles(), QStringList { "Dor lombar" });
    EXPECT_TRUE(subtitleOf("Dor lombar").contains("Prescrição · Tópico · Publicado"));

    // Other kinds send no template kind; "Histórico" has its own system folder.
    openKind(6);
    EXPECT_EQ(screen->state().folderId, "f-historico");
    EXPECT_FALSE(lastList().query.hasQueryItem("template_kind"));
    // The second place changes the kind, the folder and the list together, with no kind tab
    // tapped.
    tapTab(screen->kindFilters()->placeTabs(), 1);
    EXPECT_EQ(screen->state().kind().slug, "triagem");
    EXPECT_EQ(screen->state().folderId, "f-triagem");
    EXPECT_EQ(rowTitles(), QStringList { "Triagem de enfermagem" });

    // "Atualizar" with the top level open goes back to the kind's folder.
    screen->selectFolder("__root__");
    waitSettled();
    // "__root__" is a name used inside the screen. On the wire the top level is an empty
    // `folder_id`, which differs from leaving it out, as a search does.
    EXPECT_TRUE(lastList().query.hasQueryItem("folder_id"));
    EXPECT_TRUE(lastList().queryValue("folder_id").isEmpty());
    QTest::mouseClick(findNamed<QWidget>(screen, "templateRefreshButton"), Qt::LeftButton);
    // The folder is part of the condition because the screen may still look settled in the moment
    // before the refresh begins.
    ASSERT_TRUE(waitUntil([this] { return settled() && screen->state().folderId == "f-triagem"; }));
}

TEST_F(DocumentsScreenTest, PlacesModesAndTheImportCarryTheirOwnMarks)
{
    open();
    AppTabBar* places = screen->kindFilters()->placeTabs();
    EXPECT_EQ(places->tabIconKind(0), AppIconKind::assignmentOutlined);
    EXPECT_EQ(places->tabIconName(1), QStringLiteral("event_available"));
    // The segments come in the order text mode, then topic mode, and the table below is matched to
    // them by position.
    const QList<QWidget*> modes = screen->kindFilters()->topicSwitch()->segments();
    ASSERT_EQ(modes.size(), 2);
    const struct
    {
        const char* label;
        AppIconKind icon;
        const char* tip;
    } cases[] = {
        { "Livre", AppIconKind::edit, "Modelos de texto, do formato Livre" },
        { "Tópico", AppIconKind::checklist, "Modelos que preenchem os campos do formato Tópico" },
    };
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cases[i].label);
        const auto* segment = qobject_cast<SegmentButton*>(modes.at(i));
        ASSERT_TRUE(segment);
        EXPECT_EQ(segment->icon(), cases[i].icon);
        // The tips hold accented letters, so the literals are decoded as UTF-8 before the
        // comparison.
        EXPECT_EQ(segment->toolTip(), QString::fromUtf8(cases[i].tip));
    }
    const auto* import = findNamed<AppCreateButton>(screen, "templateImportButton");
    ASSERT_TRUE(import);
    EXPECT_EQ(import->leadingIcon(), AppIconKind::autoAwesome);
    grabToPng(screen, "documents_screen_marks");
}

TEST_F(DocumentsScreenTest, ASearchSpansEveryFolderAndSaysWhereEachTemplateLies)
{
    open();
    openKind(4);
    FilterBarSearchField* field = screen->searchBar()->searchField();
    type(field, "termo");
    // The text is typed first and the search is then sent with Return. The checks look at the last
    // list request once the answer is in.
    QTest::keyClick(field, Qt::Key_Return);
    waitSettled();
    RecordedRequest list = lastList();
    EXPECT_EQ(list.queryValue("q"), "termo");
    EXPECT_EQ(list.queryValue("search_in"), "both");
    // A folder left in the request would limit the search to it, and a template kind would hide
    // part of the results. Neither may be sent, even though a folder was open when the search
    // began.
    EXPECT_FALSE(list.query.hasQueryItem("folder_id"));
    EXPECT_FALSE(list.query.hasQueryItem("template_kind"));
    EXPECT_EQ(rowTitles(), QStringList { "Termo de consentimento (rascunho)" });
    EXPECT_TRUE(subtitleOf("Termo de consentimento (rascunho)").contains("Atestado · Rascunho · em Atestados"));

    const auto lists = [this] { return service().requestsTo("GET", "/v1/documents").size(); };
    // The count is taken before the scope changes, so that exactly one new request can be
    // demanded: a search repeated twice would fail as well as one not repeated.
    const std::size_t before = lists();
    auto* scope = screen->searchBar()->findChild<AppChipSelect*>();
    ASSERT_NE(scope, nullptr);
    ASSERT_TRUE(chooseOption(scope, "Só no título"));
    waitSettled();
    EXPECT_EQ(lists(), before + 1);
    EXPECT_EQ(lastList().queryValue("search_in"), "title");

    // Without a search the scope reloads nothing; the status filter does.
    screen->selectFolder(screen->state().folderId);
    waitSettled();
    const std::size_t browsing = lists();
    ASSERT_TRUE(chooseOption(scope, "Só no conteúdo"));
    // Gives a wrongly queued reload the chance to run before the count is compared; without it the
    // check could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(lists(), browsing);
    // The chips come in the order scope, then status, and the status is taken by position.
    const QList<AppChipSelect*> chips = screen->searchBar()->findChildren<AppChipSelect*>();
    ASSERT_EQ(chips.size(), 2);
    ASSERT_TRUE(chooseOption(chips.at(1), "Rascunho"));
    waitSettled();
    EXPECT_EQ(lastList().queryValue("status"), "draft");
    EXPECT_EQ(rowTitles(), QStringList { "Termo de consentimento (rascunho)" });
    // One template listed: no selection bar.
    EXPECT_EQ(button(screen, "Selecionar vários"), nullptr);

    // Tapping the kind shown starts it clean, in its own folder.
    screen->selectFolder("__root__");
    waitSettled();
    // The tab tapped is already the current one, for which `QTabBar` emits no `currentChanged`.
    // The reset must therefore come from the click itself, and it has to drop the status filter
    // along with the folder.
    openKind(4);
    EXPECT_EQ(screen->state().folderId, "f-atestados");
    EXPECT_FALSE(screen->state().status.has_value());
    EXPECT_FALSE(lastList().query.hasQueryItem("status"));
    EXPECT_TRUE(waitUntil([this] { return button(screen, "Selecionar vários") != nullptr; }));
}

TEST_F(DocumentsScreenTest, TemplatesImportedFromAPdfAreCountedAndEverythingIsReadAgain)
{
    open();
    // The count of folder reads is the measure of a full reload. It must stay the same when the
    // dialog is left and grow once templates were created.
    const std::size_t folderReads = service().requestsTo("GET", "/v1/document-folders").size();
    // Left with nothing created: nothing is read again.
    answers().answerNext(DocumentTemplateImportDialog::dialogKey, std::nullopt);
    ASSERT_TRUE(click(screen, "Importar de PDF"));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(DocumentTemplateImportDialog::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("GET", "/v1/document-folders").size(), folderReads);
    // The dialog answers with the number of templates created, and the notice below has to repeat
    // that number in its text.
    answers().answerNext(DocumentTemplateImportDialog::dialogKey, 2);
    ASSERT_TRUE(click(screen, "Importar de PDF"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("2 modelos criados a partir do PDF."); }));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/document-folders").size() > folderReads; }));
}

TEST_F(DocumentsScreenTest, ATemplateMovesThroughItsMenuOrByBeingDroppedOnAFolder)
{
    open();
    openKind(4);
    ASSERT_EQ(rowTitles(),
        (QStringList { "Atestado de repouso (modelo)", "Orientações pós-procedimento (PDF)",
            "Termo de consentimento (rascunho)" }));
    // The move dialog is first left without a choice: the template must stay where it is and no
    // request may go out.
    answers().answerNext(TemplateLibraryOperations::moveDialogKey, std::nullopt);
    ASSERT_TRUE(chooseRowEntry("Atestado de repouso (modelo)", "Mover para…"));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(TemplateLibraryOperations::moveDialogKey); }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/108").empty());

    answers().answerNext(TemplateLibraryOperations::moveDialogKey, QStringLiteral("f-clinica"));
    ASSERT_TRUE(chooseRowEntry("Atestado de repouso (modelo)", "Mover para…"));
    // Waiting for the row to go as well as for the loads avoids reading the old list before the
    // move has started.
    ASSERT_TRUE(waitUntil([this] { return settled() && !row("Atestado de repouso (modelo)").isValid(); }));
    const auto moved = service().requestsTo("PUT", "/v1/documents/108");
    ASSERT_EQ(moved.size(), 1u);
    // The whole body is compared, not just one value: a move sends the folder alone, so it cannot
    // overwrite the title or other data of the template.
    EXPECT_EQ(moved.front().json().toObject(), (QJsonObject { { "folder_id", "f-clinica" } }));

    // At the top level: dropped on a folder; "Raiz (sem pasta)" sends null.
    screen->selectFolder("__root__");
    waitSettled();
    ASSERT_TRUE(row("Declaração de comparecimento").isValid());
    DocumentLibraryTile* clinic = folderTile("Clínica geral");
    ASSERT_NE(clinic, nullptr);
    // The second value of the dragged item says whether it is a folder; false means 106 is a
    // template.
    dropOn(clinic, { QStringLiteral("106"), false });
    ASSERT_TRUE(waitUntil([this] { return settled() && !row("Declaração de comparecimento").isValid(); }));
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/documents/106").front().json().toObject().value("folder_id"), "f-clinica");
    screen->selectFolder("f-clinica");
    waitSettled();
    answers().answerNext(TemplateLibraryOperations::moveDialogKey, QStringLiteral("__root__"));
    ASSERT_TRUE(chooseRowEntry("Declaração de comparecimento", "Mover para…"));
    // The first of the two requests came from the drop, the second from the menu, which is why the
    // check below reads the last one.
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("PUT", "/v1/documents/106").size() == 2; }));
    // `isNull` is false for a key that is absent, so this proves that `folder_id` was sent with
    // null and not merely left out.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/106").back().json().toObject().value("folder_id").isNull());
}

TEST_F(DocumentsScreenTest, TheDestinationDialogListsEveryFolderAndMarksTheTemplatesOwn)
{
    open();
    openKind(4);
    // No answer is queued this time, so the real dialog opens and its buttons can be read.
    ASSERT_TRUE(chooseRowEntry("Atestado de repouso (modelo)", "Mover para…"));
    AppFormDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    QStringList places;
    // The state is joined to the text, so one list tells both which folders are offered and which
    // are switched off. The template's present folder is shown but cannot be chosen.
    for (auto* place : dialog->findChildren<QPushButton*>("documentFolderMoveTarget"))
        places.append(place->toolTip() + (place->isEnabled() ? "" : " [off]"));
    EXPECT_EQ(places.first(), "Raiz (sem pasta)");
    EXPECT_TRUE(places.contains("Atestados (atual) [off]"));
    EXPECT_TRUE(places.contains("Triagem"));
    EXPECT_TRUE(places.contains("Cirurgia plástica"));
    // This folder lies in the trash of the demo data, so it is no place to move to.
    EXPECT_FALSE(places.contains("Modelos antigos"));
    settleLayouts();
    grabToPng(dialog, "templates_destination_dialog");
    ASSERT_TRUE(click(dialog, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/108").empty());

    // In selection mode, marks in two folders have no current place.
    screen->selectFolder("__root__");
    waitSettled();
    // A search from the top level lists templates of different folders together, which browsing
    // one folder cannot do. One mark then lies at the top level and the other in "Atestados".
    type(screen->searchBar()->searchField(), "o");
    QTest::keyClick(screen->searchBar()->searchField(), Qt::Key_Return);
    waitSettled();
    ASSERT_TRUE(click(screen, "Selecionar vários"));
    ASSERT_TRUE(clickRow("Declaração de comparecimento"));
    ASSERT_TRUE(clickRow("Atestado de repouso (modelo)"));
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "2 marcados"); }));
    settleLayouts();
    grabToPng(&window(), "templates_explorer_picking_1366");
    ASSERT_TRUE(click(screen, "Mover para…"));
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(dialog, "Mover 2 modelos para…"));
    // With two different origins no place is the current one for both, so even "Atestados" and the
    // top level must be open to choice.
    for (auto* place : dialog->findChildren<QPushButton*>("documentFolderMoveTarget"))
        EXPECT_TRUE(place->isEnabled()) << place->toolTip().toStdString();
    ASSERT_TRUE(click(dialog, "Cancelar"));
}

TEST_F(DocumentsScreenTest, FolderDropsTheMoveDialogWouldNeverOfferAreRefused)
{
    open();
    // The tiles needed as sources and targets lie at the top level, so it has to be open before
    // they are looked up.
    screen->selectFolder("__root__");
    waitSettled();
    DocumentLibraryTile* clinic = folderTile("Clínica geral");
    DocumentLibraryTile* board = folderTile("Diretoria");
    DocumentLibraryTile* triage = folderTile("Triagem");
    ASSERT_TRUE(clinic && board && triage);
    // Each case gives the target tile, the dragged item and whether the tile takes it. In the
    // item, true marks a folder. The triage folder takes template 106 but refuses the folder
    // "f-diretoria", so the rule depends on what is dragged and not on the target alone.
    const struct
    {
        const char* name;
        DocumentLibraryTile* target;
        DocumentDragItem item;
        bool taken;
    } cases[] = {
        { "an ordinary folder onto another", clinic, { "f-diretoria", true }, true },
        { "a template onto a system folder", triage, { "106", false }, true },
        // Four levels below "Clínica geral" already: under "Diretoria" it would be five.
        { "past four levels", board, { "f-clinica", true }, false },
        { "a system folder", clinic, { "f-receitas", true }, false },
        { "into the triage's folder", triage, { "f-diretoria", true }, false },
        { "onto itself", clinic, { "f-clinica", true }, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(takes(c.target, c.item), c.taken) << c.name;
    // A refused drop sends nothing even when it lands.
    dropOn(board, { QStringLiteral("f-clinica"), true });
    dropOn(clinic, { QStringLiteral("f-receitas"), true });
    // Any request started by the refused drops gets the chance to leave before the empty lists are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/document-folders/f-clinica").empty());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/document-folders/f-receitas").empty());
    // Searching lists the subfolders too: a folder never goes into its own branch.
    type(screen->searchBar()->searchField(), "pós");
    QTest::keyClick(screen->searchBar()->searchField(), Qt::Key_Return);
    waitSettled();
    DocumentLibraryTile* postop = folderTile("Pós-operatório");
    ASSERT_NE(postop, nullptr);
    EXPECT_FALSE(takes(postop, { "f-clinica", true }));
}

TEST_F(DocumentsScreenTest, SeveralMarkedTemplatesMoveOneByOneAndAFailureKeepsTheSelection)
{
    open();
    openKind(4);
    ASSERT_TRUE(click(screen, "Selecionar vários"));
    ASSERT_TRUE(waitUntil([this] { return screen->state().picking; }));
    EXPECT_TRUE(shows(screen, "Marque os modelos"));
    ASSERT_TRUE(clickRow("Termo de consentimento (rascunho)"));
    ASSERT_TRUE(clickRow("Atestado de repouso (modelo)"));
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "2 marcados"); }));
    // Two of the three listed templates are marked, hence the middle state: neither none nor the
    // full list.
    EXPECT_EQ(findNamed<QCheckBox>(screen, "templatePickAll")->checkState(), Qt::PartiallyChecked);

    // The second move fails: the first stays moved, the selection stays on.
    int tries = 0;
    // Replacing the answer also replaces the fake's own work. The second try must therefore write
    // the new folder to the store itself, or the reloaded list would still show 108 in its old
    // place.
    service().replace("PUT", "/v1/documents/108", [this, &tries](const RecordedRequest& r) {
        if (++tries == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503);
        devService().store().update("documents", "108", { { "folder_id", r.json().toObject().value("folder_id") } });
        return FakeAnswer::json(QJsonObject { { "document", QJsonObject { { "id", 108 } } } });
    });
    // One answer serves the whole batch: the destination is asked once and then used for each
    // marked template in turn.
    answers().answerNext(TemplateLibraryOperations::moveDialogKey, QStringLiteral("f-clinica"));
    ASSERT_TRUE(click(screen, "Mover para…"));
    ASSERT_TRUE(noticeStartingWith("Erro ao mover documento: "));
    waitSettled();
    // Template 104 was moved before 108 failed and is not sent again, so one request is the right
    // number even after the failure.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/documents/104").size(), 1u);
    EXPECT_TRUE(screen->state().picking);
    // Both marks stay, including that of 104, which has already left the folder. The user can try
    // again without marking anew.
    EXPECT_EQ(screen->state().picked, (QSet<QString> { "104", "108" }));
    EXPECT_EQ(rowTitles(), (QStringList { "Atestado de repouso (modelo)", "Orientações pós-procedimento (PDF)" }));

    // Every listed template marked, then moved: two requests, one notice, the selection over.
    QTest::mouseClick(findNamed<QCheckBox>(screen, "templatePickAll"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "2 marcados"); }));
    answers().answerNext(TemplateLibraryOperations::moveDialogKey, QStringLiteral("f-clinica"));
    ASSERT_TRUE(click(screen, "Mover para…"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("2 modelos movidos."); }));
    waitSettled();
    EXPECT_FALSE(screen->state().picking);
    EXPECT_TRUE(rowTitles().isEmpty());
    EXPECT_EQ(
        service().requestsTo("PUT", "/v1/documents/105").front().json().toObject().value("folder_id"), "f-clinica");
}

TEST_F(DocumentsScreenTest, ATemplateGoesToTheTrashComesBackOrGoesForGood)
{
    open();
    openKind(4);
    // The template is opened first, so that its deletion also has an editor to close.
    ASSERT_TRUE(clickRow("Atestado de repouso (modelo)"));
    ASSERT_TRUE(waitUntil([this] { return screen->editorPane()->key() == "108"; }));
    EXPECT_TRUE(row("Atestado de repouso (modelo)").data(DocumentLibraryRowDelegate::SelectedRole).toBool());
    // True confirms the question, false turns it down. Each answer serves one question, so it is
    // queued anew before each deletion.
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseRowEntry("Atestado de repouso (modelo)", "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Documento movido para a lixeira."); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/108").size(), 1u);
    EXPECT_FALSE(screen->state().editorOpen);
    waitSettled();
    EXPECT_FALSE(row("Atestado de repouso (modelo)").isValid());

    screen->selectFolder("__root__");
    waitSettled();
    QTest::mouseClick(screen->tree()->trashTile(), Qt::LeftButton);
    waitSettled();
    // The trash is the same list request with `trashed` set to "only". The search bar must be
    // hidden there.
    EXPECT_EQ(lastList().queryValue("trashed"), "only");
    EXPECT_FALSE(screen->searchBar()->isVisible());
    EXPECT_EQ(trashTitles("trashedFolderRow"), QStringList { "Modelos antigos" });
    EXPECT_EQ(trashTitles("trashedTemplateRow"),
        (QStringList { "Atestado de repouso (modelo)", "Modelo antigo de receita", "Termo antigo" }));

    ASSERT_TRUE(click(trashRow("Atestado de repouso (modelo)", "trashedTemplateRow"), "Restaurar"));
    // The row's absence is what is waited for, because the tile may still be shown for a moment
    // after the click.
    ASSERT_TRUE(
        waitUntil([this] { return settled() && !trashRow("Atestado de repouso (modelo)", "trashedTemplateRow"); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents/108/restore").size(), 1u);

    // "Excluir definitivamente" asks first; "Cancelar" sends nothing.
    const auto forGood = [this](const QString& title) {
        QTest::mouseClick(
            trashRow(title, "trashedTemplateRow")->findChild<QWidget*>("trashDeleteForGood"), Qt::LeftButton);
    };
    const auto* eraseButton
        = trashRow("Modelo antigo de receita", "trashedTemplateRow")->findChild<AppIconButton*>("trashDeleteForGood");
    ASSERT_TRUE(eraseButton);
    EXPECT_EQ(eraseButton->iconName(), QStringLiteral("delete_forever"));
    answers().answerNext(confirmDialogKey, false);
    forGood("Modelo antigo de receita");
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(confirmDialogKey); }));
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/documents/107/force").empty());
    answers().answerNext(confirmDialogKey, true);
    forGood("Modelo antigo de receita");
    ASSERT_TRUE(waitUntil([this] { return settled() && !trashRow("Modelo antigo de receita", "trashedTemplateRow"); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/107/force").size(), 1u);
    // Looks in the store itself: a row missing from the screen would not prove that the template
    // is gone for good.
    EXPECT_FALSE(devService().store().find("documents", "107").has_value());

    // A restored folder comes back with its template, at the top level.
    ASSERT_TRUE(click(trashRow("Modelos antigos", "trashedFolderRow"), "Restaurar"));
    ASSERT_TRUE(waitUntil([this] { return settled() && trashTitles("trashedFolderRow").isEmpty(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-folders/f-antigos/restore").size(), 1u);
    screen->selectFolder("__root__");
    waitSettled();
    EXPECT_TRUE(folderNames().contains("Modelos antigos"));
}

TEST_F(DocumentsScreenTest, TrashRowsOfferOnlyWhatTheUserMayDo)
{
    // Restoring needs the write permission and deleting for good needs the delete permission. Each
    // case is checked for what it must offer and for what it must leave out.
    const struct
    {
        const char* name;
        QJsonArray permissions;
        bool restore;
        bool forGood;
    } cases[] = {
        { "delete only", { "documents.delete" }, false, true },
        { "write only", { "documents.write" }, true, false },
        { "neither", {}, false, false },
    };
    for (const auto& c : cases) {
        // The user is changed before the screen is opened, so each round builds a screen with the
        // permissions of its own case.
        changeUser({ { "role", "member" }, { "permissions", c.permissions } });
        open();
        screen->selectFolder("__trash__");
        waitSettled();
        DocumentLibraryTile* trashed = trashRow("Modelo antigo de receita", "trashedTemplateRow");
        ASSERT_NE(trashed, nullptr) << c.name;
        EXPECT_EQ(button(trashed, "Restaurar") != nullptr, c.restore) << c.name;
        EXPECT_EQ(trashed->findChild<QWidget*>("trashDeleteForGood") != nullptr, c.forGood) << c.name;
        // The button for a new template depends on the write permission just as restoring does, so
        // the same column gives the expected value.
        EXPECT_EQ(findNamed<QWidget>(screen, "templateNewButton") != nullptr, c.restore) << c.name;
    }
}

TEST_F(DocumentsScreenTest, ADuplicateKeepsTheSourcesViewersAndOpensInItsOwnEditor)
{
    // The source is restricted in the store before the screen loads it. Its one viewer, user 1, is
    // what the copy must receive in a request of its own.
    devService().store().update("documents", "108", { { "restricted", true }, { "viewer_ids", QJsonArray { 1 } } });
    open();
    openKind(4);
    ASSERT_TRUE(chooseRowEntry("Atestado de repouso (modelo)", "Duplicar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Modelo duplicado. Edite e salve."); }));
    const auto created = service().requestsTo("POST", "/v1/documents");
    ASSERT_EQ(created.size(), 1u);
    const QJsonObject body = created.front().json().toObject();
    EXPECT_EQ(body.value("title"), "Atestado de repouso (modelo) (cópia)");
    EXPECT_EQ(body.value("folder_id"), "f-atestados");
    EXPECT_EQ(body.value("document_type_id"), "dt-atestado");
    waitSettled();
    const QModelIndex copy = row("Atestado de repouso (modelo) (cópia)");
    ASSERT_TRUE(copy.isValid());
    // The service gives the copy its id, so the test reads it from the new row and builds the
    // address of the viewers request from it.
    const QString copyId = copy.data(TemplateListModel::IdRole).toString();
    const auto shared = service().requestsTo("PUT", "/v1/documents/" + copyId + "/viewers");
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared.front().json().toObject().value("user_ids"), (QJsonArray { 1 }));
    // The editor must hold the copy and not the source, or the next edit would change the original
    // template.
    EXPECT_EQ(screen->editorPane()->key(), copyId);
    EXPECT_NE(qobject_cast<DocumentFormScreen*>(screen->editorPane()->editor()), nullptr);

    // Viewers that cannot be read: the copy is made all the same, and the notice says so.
    service().replace("GET", "/v1/documents/104/viewers", FakeAnswer::json(QJsonObject {}, 500));
    ASSERT_TRUE(chooseRowEntry("Termo de consentimento (rascunho)", "Duplicar"));
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains("Modelo duplicado, mas não consegui copiar quem pode ver: confira na cópia.");
    }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").size(), 2u);

    // A topic template's copy opens in the topic editor.
    openKind(0);
    ASSERT_TRUE(click(screen, "Tópico"));
    waitSettled();
    ASSERT_TRUE(chooseRowEntry("Dor lombar", "Duplicar"));
    ASSERT_TRUE(
        waitUntil([this] { return qobject_cast<TopicTemplateEditor*>(screen->editorPane()->editor()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").back().json().toObject().value("template_type"), "topic");
}

// A copy or a trashing whose answer was lost may have been made: said so, the list read again shows it, and
// "Duplicar" pressed again resends the copy under its key, so the service keeps one.
TEST_F(DocumentsScreenTest, AnswersLostOnTheWayAreToldAsUnknownAndTheListIsReadAgain)
{
    open();
    openKind(4);
    const QString source = QStringLiteral("Atestado de repouso (modelo)");
    const QString copyTitle = source + QStringLiteral(" (cópia)");
    // The copy is created in the store and its answer is dropped. The screen cannot tell this from
    // a request that never arrived.
    service().injectFault("POST", "/v1/documents", FakeFault { FakeFault::Kind::dropAfterWork });
    const std::size_t listsBefore = service().requestsTo("GET", "/v1/documents").size();
    ASSERT_TRUE(chooseRowEntry(source, "Duplicar"));
    ASSERT_TRUE(noticeStartingWith(ErrorTexts::unconfirmed));
    // A message that the copy failed would be wrong, since it exists. Joining the notices lets one
    // check search them together.
    EXPECT_FALSE(notices().join('|').contains("Erro ao duplicar modelo"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/documents").size() > listsBefore; }));
    waitSettled();
    ASSERT_TRUE(row(copyTitle).isValid());

    // This press repeats the request under the key of the lost one and gets the existing copy
    // back. The next press follows a confirmed answer, so it uses a new key and makes a real
    // second copy.
    ASSERT_TRUE(chooseRowEntry(source, "Duplicar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Modelo duplicado. Edite e salve."); }));
    waitSettled();
    ASSERT_TRUE(chooseRowEntry(source, "Duplicar"));
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("POST", "/v1/documents").size() == 3u; }));
    waitSettled();
    // The three requests carry keys in the pattern K1, K1, K2. The first two stand for one copy,
    // so the store ends up with 2 and not 3.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", "/v1/documents"))));
    int copies = 0;
    // Counted in the store, which shows what was really created, whatever the list on the screen
    // holds at this moment.
    for (const QJsonValue& document : devService().store().all("documents"))
        copies += document.toObject().value("title").toString() == copyTitle ? 1 : 0;
    EXPECT_EQ(copies, 2);

    // The trashing of a template whose answer was lost: not told as done nor as refused; the list shows it gone.
    service().injectFault("DELETE", "/v1/documents/108", FakeFault { FakeFault::Kind::dropAfterWork });
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseRowEntry(source, "Excluir"));
    ASSERT_TRUE(waitUntil([this] { return !row("Atestado de repouso (modelo)").isValid() && settled(); }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/108").size(), 1u);
    EXPECT_FALSE(notices().contains("Documento movido para a lixeira."));
    EXPECT_FALSE(notices().join('|').contains("Erro ao excluir documento"));
}

// A template whose save got no answer may be stored: the editor left for another template has the list read
// again, which shows the stored title.
TEST_F(DocumentsScreenTest, AnEditorLeftAfterALostSaveHasTheListReadAgain)
{
    ASSERT_TRUE(retitleWithALostSave());
    // Counted after the lost save has settled, so a rise can only come from leaving the editor.
    const std::size_t listsBefore = service().requestsTo("GET", "/v1/documents").size();
    // True leaves the editor and gives up its text. The form still counts as unsaved because its
    // save was never confirmed.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    ASSERT_TRUE(clickRow("Termo de consentimento (rascunho)"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/documents").size() > listsBefore; }));
    waitSettled();
    EXPECT_TRUE(row("Atestado de repouso (revisto)").isValid());
    EXPECT_FALSE(row("Atestado de repouso (modelo)").isValid());
}

// After a lost save on one template and a switch to another, that other one closed untouched asks nothing and
// has the list read again, and closed after its own save reads it once more.
TEST_F(DocumentsScreenTest, ATemplateOpenedAfterALostSaveElsewhereClosesAndSavesWithItsOwnReloads)
{
    ASSERT_TRUE(retitleWithALostSave());
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    DocumentFormScreen* second = openFormOf("Termo de consentimento (rascunho)");
    ASSERT_TRUE(second);
    // Leaving the first editor sets off a reload. It must be over before requests are counted, or
    // it would be taken for the one that closing brings.
    waitSettled();
    // The one queued answer was used up by the switch. The second editor has no answer waiting, so
    // a question from it would show as a real dialog further down.
    EXPECT_FALSE(answers().hasPending(UnsavedChangesPopScope::dialogKey));

    const auto closeButtonOf = [](QWidget* form) -> QToolButton* {
        // The button is found by its tooltip, and the visibility check passes over one that exists
        // but is not shown.
        for (QToolButton* tool : form->findChildren<QToolButton*>())
            if (tool->toolTip() == "Fechar" && tool->isVisible())
                return tool;
        return nullptr;
    };
    const auto lists = [this] { return service().requestsTo("GET", "/v1/documents").size(); };
    std::size_t before = lists();
    QToolButton* close = closeButtonOf(second);
    ASSERT_TRUE(close);
    QTest::mouseClick(close, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !screen->state().editorOpen; }));
    ASSERT_TRUE(waitUntil([&] { return lists() > before; }));
    // Nothing was changed in this editor, so closing it must not ask about unsaved changes.
    EXPECT_EQ(visibleDialog<QDialog>(), nullptr);
    waitSettled();

    DocumentFormScreen* again = openFormOf("Termo de consentimento (rascunho)");
    ASSERT_TRUE(again);
    retype(again->titleField(), "Termo de consentimento (revisto)");
    // Taken anew just before saving, since the close above has already added its own reload.
    before = lists();
    QTest::mouseClick(findNamed<QPushButton>(again, "documentSave"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !screen->state().editorOpen; }));
    waitSettled();
    // Exactly one more: the confirmed save has the list read once, and the save lost earlier on
    // the other template must not add a second reading.
    EXPECT_EQ(lists(), before + 1);
    EXPECT_TRUE(row("Termo de consentimento (revisto)").isValid());
}

// "Restaurar" is off while its restore travels: a second press sends nothing more.
TEST_F(DocumentsScreenTest, ASecondPressOfRestoreWhileTheFirstTravelsSendsNothing)
{
    open();
    screen->selectFolder("__root__");
    waitSettled();
    QTest::mouseClick(screen->tree()->trashTile(), Qt::LeftButton);
    waitSettled();
    DocumentLibraryTile* trashed = trashRow("Modelo antigo de receita", "trashedTemplateRow");
    ASSERT_TRUE(trashed);
    QAbstractButton* restore = button(trashed, "Restaurar");
    ASSERT_TRUE(restore);
    // The two clicks follow each other with no wait between them, so the second lands while the
    // first request is on its way. The button must be switched off within the first click; doing
    // it when the answer arrives would be too late.
    QTest::mouseClick(restore, Qt::LeftButton);
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return settled() && !trashRow("Modelo antigo de receita", "trashedTemplateRow"); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents/107/restore").size(), 1u);
}

TEST_F(DocumentsScreenTest, UnsavedTextIsAskedAboutBeforeAnotherKindTakesThePane)
{
    open();
    openKind(4);
    DocumentFormScreen* form = openFormOf("Atestado de repouso (modelo)");
    ASSERT_TRUE(form);
    retype(form->titleField(), "Atestado de repouso (revisto)");
    // False means stay: the form keeps its text and the change of kind is dropped.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    openKind(0);
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->state().kind().slug, "atestado");
    // The tab bar has to return to the kind still shown. Otherwise its highlighted tab and the
    // list below would disagree.
    EXPECT_EQ(screen->kindFilters()->kindTabs()->currentIndex(), 4);
    // The same form object must still be there. A new one for the same template would have lost
    // the typed title.
    EXPECT_EQ(screen->editorPane()->editor(), form);
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    openKind(0);
    ASSERT_TRUE(waitUntil([this] { return screen->state().kind().slug == "prescricao"; }));
    EXPECT_FALSE(screen->state().editorOpen);

    // The same for a topic template's name.
    ASSERT_TRUE(click(screen, "Tópico"));
    waitSettled();
    ASSERT_TRUE(clickRow("Dor lombar"));
    TopicTemplateEditor* topic = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        topic = qobject_cast<TopicTemplateEditor*>(screen->editorPane()->editor());
        // Waits for the loading to end before typing, because a late answer could overwrite the
        // text and leave nothing unsaved.
        return topic && !topic->isLoading();
    }));
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    retype(topic->nameField(), "Dor lombar (revisto)");
    openKind(1);
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(screen->state().kind().slug, "prescricao");
    EXPECT_EQ(screen->editorPane()->editor(), topic);
}

TEST_F(DocumentsScreenTest, TheFolderNameStaysInItsDialogUntilTheFolderIsCreated)
{
    open();
    screen->selectFolder("__root__");
    waitSettled();
    int tries = 0;
    // The first try is refused as a duplicate name and the second is stored. The replaced handler
    // has to create the folder itself, or the list read afterwards would not show it.
    service().replace("POST", "/v1/document-folders", [this, &tries](const RecordedRequest& r) {
        if (++tries == 1)
            return FakeAnswer::json(QJsonObject { { "message", "Já existe uma pasta com esse nome." } }, 422);
        const QJsonObject folder = devService().store().create("document_folders",
            { { "name", r.json().toObject().value("name") }, { "parent_id", QJsonValue() }, { "is_system", false } });
        return FakeAnswer::json(QJsonObject { { "folder", folder } }, 201);
    });
    // The spaces around the name are deliberate: they must stay in the field after the refusal but
    // be gone from the name that is sent.
    QLineEdit* field = saveNewFolderName("  Contratos ");
    ASSERT_NE(field, nullptr);
    QWidget* dialog = field->window();
    ASSERT_TRUE(noticeStartingWith("Erro ao criar pasta: Já existe uma pasta com esse nome."));
    // The field is off while the request is under way. Being on again shows that the dialog has
    // taken in the refusal and can be used once more.
    ASSERT_TRUE(waitUntil([&] { return field->isEnabled(); }));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(field->text(), "  Contratos ");
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([this] { return folderNames().contains("Contratos"); }));
    EXPECT_EQ(visibleDialog<AppFormDialog>(), nullptr);
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-folders").back().json().toObject().value("name"), "Contratos");

    // Renaming keeps the old name in the field; a saved "Quem pode ver" reads everything again.
    answers().answerNext(namePromptKey, QStringLiteral("Contratos assinados"));
    // Unlike the painted template rows, a folder tile has a real tool button for its menu, so the
    // entry is chosen on that widget.
    ASSERT_TRUE(chooseMenuEntry(
        folderTile("Contratos")->findChild<QToolButton*>(QStringLiteral("documentFolderMenu")), "Renomear"));
    ASSERT_TRUE(waitUntil([this] { return folderNames().contains("Contratos assinados"); }));
    // Document types are not touched by viewers of a folder, so a new reading of them shows that
    // the whole screen was loaded again.
    const std::size_t typeReads = service().requestsTo("GET", "/v1/document-types").size();
    answers().answerNext(DocumentViewersDialog::dialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(
        folderTile("Clínica geral")->findChild<QToolButton*>(QStringLiteral("documentFolderMenu")), "Quem pode ver"));
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("GET", "/v1/document-types").size() > typeReads; }));
}

// A folder whose answer was lost may exist: the name dialog left then still has the folders read again.
TEST_F(DocumentsScreenTest, AFolderDialogLeftAfterALostAnswerReadsTheFoldersAgain)
{
    open();
    screen->selectFolder("__root__");
    waitSettled();
    // The folder is created and the answer is lost. The dialog stays open with the outcome
    // unknown, and the tree behind it does not yet show the folder.
    service().injectFault("POST", "/v1/document-folders", FakeFault { FakeFault::Kind::dropAfterWork });
    QLineEdit* field = saveNewFolderName("Laudos novos");
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(noticeStartingWith(ErrorTexts::unconfirmed));
    ASSERT_TRUE(waitUntil([&] { return field->isEnabled(); }));
    EXPECT_FALSE(folderNames().contains("Laudos novos"));
    ASSERT_TRUE(click(field->window(), "Cancelar"));
    ASSERT_TRUE(waitUntil([this] { return folderNames().contains("Laudos novos"); }));
    // Still one request: the folder came into view by reading the list again and not by creating
    // it a second time.
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-folders").size(), 1u);
}

TEST_F(DocumentsScreenTest, DeletingTheOpenFolderReturnsToTheKindsFolder)
{
    open();
    DocumentLibraryTile* derma = folderTile("Dermatologia");
    ASSERT_NE(derma, nullptr);
    QTest::mouseClick(derma, Qt::LeftButton);
    waitSettled();
    EXPECT_EQ(screen->state().folderId, "f-dermato");
    EXPECT_TRUE(screen->tree()->backButton()->isEnabled());
    // An open folder does not list itself among its subfolders. Searching for its name brings up
    // its tile, whose menu is needed to delete it while it is open.
    type(screen->searchBar()->searchField(), "derma");
    QTest::keyClick(screen->searchBar()->searchField(), Qt::Key_Return);
    waitSettled();
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(
        folderTile("Dermatologia")->findChild<QToolButton*>(QStringLiteral("documentFolderMenu")), "Excluir"));
    // The deleted folder cannot stay open, so the screen falls back to the system folder of the
    // kind shown.
    ASSERT_TRUE(waitUntil([this] { return settled() && screen->state().folderId == "f-receitas"; }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/document-folders/f-dermato").size(), 1u);
    EXPECT_FALSE(folderNames().contains("Dermatologia"));
}

TEST_F(DocumentsScreenTest, ALateListAnswerNeverReplacesANewerOne)
{
    service().replace("GET", "/v1/documents", [](const RecordedRequest& r) {
        // The folder in the request decides the speed. "Atestados" answers 300 ms late with
        // "Atrasado"; any other folder answers at once with "Novo".
        const bool slow = r.queryValue("folder_id") == u"f-atestados";
        FakeAnswer answer = FakeAnswer::json(QJsonObject { { "documents",
            QJsonArray { QJsonObject { { "id", slow ? 1 : 2 }, { "title", slow ? "Atrasado" : "Novo" } } } } });
        return slow ? answer.after(300ms) : answer;
    });
    open();
    QTabBar* kinds = screen->kindFilters()->kindTabs()->tabBar();
    // The tabs are clicked directly because `openKind` waits for the loads. That would let the
    // slow answer arrive before the second click, and the two would never overlap.
    QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(4).center());
    QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(1).center());
    ASSERT_TRUE(waitUntil([this] { return settled() && rowTitles() == QStringList { "Novo" }; }));
    // An inverted wait: it succeeds if the list ever changes, so false is the good result. Its 800
    // ms are longer than the 300 ms delay, which gives the late answer time to arrive.
    EXPECT_FALSE(waitUntil([this] { return rowTitles() != QStringList { "Novo" }; }, 800ms));
    EXPECT_EQ(screen->state().kind().slug, "exames");
}

TEST_F(DocumentsScreenTest, AFailedFirstLoadShowsTheErrorWithARetry)
{
    service().replace("GET", "/v1/document-folders", FakeAnswer::json(QJsonObject { { "message", "Falhou" } }, 500));
    // `open()` is not used because it expects a normal load. Here the end of the wait is the
    // page's error state.
    screen = show(new DocumentsScreen);
    ASSERT_TRUE(waitUntil([this] { return screen->page()->status() == PageStatus::error; }));
    EXPECT_TRUE(shows(screen, "Não foi possível carregar os documentos."));
    // The list depends on the folders, so it must not be asked for when they could not be read.
    EXPECT_TRUE(service().requestsTo("GET", "/v1/documents").empty());
}

TEST_F(DocumentsScreenTest, OnANarrowPageTheEditorIsASecondPage)
{
    // Set before the screen is opened, since the check on the missing title header is about a page
    // that starts out narrow.
    resizeWindow(900, 700);
    open();
    EXPECT_FALSE(screen->isWide());
    EXPECT_FALSE(screen->narrowTabs()->isVisible());
    // Opened narrow, the page has no title header: its buttons lead the page, each shown once.
    EXPECT_EQ(screen->page()->header(), nullptr);
    auto* narrowHeader = findNamed<QWidget>(screen, "templateNarrowHeader");
    ASSERT_NE(narrowHeader, nullptr);
    EXPECT_TRUE(narrowHeader->isVisible());
    // Several buttons may carry the same name, one for each layout. Exactly one of them may be
    // visible, and it must be the one inside the narrow header.
    for (const char* name : { "templateNewButton", "templateRefreshButton" }) {
        QList<QWidget*> shown;
        for (QWidget* button : screen->findChildren<QWidget*>(QString::fromLatin1(name))) {
            if (button->isVisible())
                shown.append(button);
        }
        ASSERT_EQ(shown.size(), 1) << name;
        EXPECT_TRUE(narrowHeader->isAncestorOf(shown.front())) << name;
    }
    openKind(4);
    ASSERT_TRUE(clickRow("Atestado de repouso (modelo)"));
    ASSERT_TRUE(waitUntil([this] { return screen->editorPane()->isVisible() && screen->narrowTabs()->isVisible(); }));
    auto* form = qobject_cast<DocumentFormScreen*>(screen->editorPane()->editor());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(waitUntil([form] { return !form->isLoading(); }));
    grabToPng(&window(), "templates_explorer_narrow_editor");
    // The form is untouched, so it leaves without a question. The list takes the page back and the
    // tabs between list and editor disappear.
    form->requestLeave();
    ASSERT_TRUE(waitUntil([this] { return screen->tree()->isVisible() && !screen->narrowTabs()->isVisible(); }));
    EXPECT_FALSE(screen->state().editorOpen);
}

TEST_F(DocumentsScreenTest, TheSettingsTabShowsTheExplorerAtBothWindowSizes)
{
    ASSERT_TRUE(openSettingsTab());
    openKind(4);
    ASSERT_TRUE(clickRow("Termo de consentimento (rascunho)"));
    ASSERT_TRUE(waitUntil([this] {
        auto* form = qobject_cast<DocumentFormScreen*>(screen->editorPane()->editor());
        return form && !form->isLoading();
    }));
    settleLayouts();
    grabToPng(&window(), "templates_explorer_settings_1366");
    // The open screen is resized with a template in the editor, so the change of layout is tested
    // with content on both sides.
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "templates_explorer_settings_1024");
    screen->selectFolder("__trash__");
    waitSettled();
    settleLayouts();
    grabToPng(&window(), "templates_explorer_trash_1024");
    EXPECT_TRUE(screen->editorPane()->isVisible());
}

TEST_F(DocumentsScreenTest, NovoModeloInTheSettingsTabOpensAnEmptyEditorBesideTheList)
{
    ASSERT_TRUE(openSettingsTab());
    QAbstractButton* create = nullptr;
    // More than one button can have this name, and a click on a hidden one would not be what a
    // user does. The visible one is kept.
    for (auto* button : screen->findChildren<QAbstractButton*>(QStringLiteral("templateNewButton"))) {
        if (button->isVisible())
            create = button;
    }
    ASSERT_NE(create, nullptr);
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] {
        auto* form = qobject_cast<DocumentFormScreen*>(screen->editorPane()->editor());
        // Being visible is part of the condition: an editor that is loaded but hidden would not
        // show that it opens beside the list.
        return form && form->isVisible() && !form->isLoading();
    }));
    EXPECT_TRUE(screen->state().editorOpen);
    EXPECT_TRUE(shows(screen->editorPane(), "Novo documento"));
    EXPECT_TRUE(screen->tree()->isVisible());
}

} // namespace

namespace {

TEST_F(DocumentsScreenTest, MarksSurviveAReloadAndTheMenuActsOnTheTemplateItWasOpenedFor)
{
    open();
    openKind(4);
    ASSERT_TRUE(click(screen, "Selecionar vários"));
    ASSERT_TRUE(clickRow("Termo de consentimento (rascunho)"));
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "1 marcado"); }));
    // Clicking the check box itself marks as clicking the row does.
    const QModelIndex pdf = row("Orientações pós-procedimento (PDF)");
    QPoint box = templateList()->visualRect(pdf).topLeft() + QPoint(12, 0);
    // The point lies 12 pixels in from the row's left edge, at half its height. The check below
    // confirms that this is the check box, so a change of layout fails there and does not quietly
    // test a click on the row.
    box.setY(templateList()->visualRect(pdf).center().y());
    ASSERT_EQ(templateList()->rowDelegate()->partAt(pdf, box), DocumentLibraryRowDelegate::Part::check);
    QTest::mouseClick(templateList()->viewport(), Qt::LeftButton, {}, box);
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "2 marcados"); }));
    // A reload replaces the rows while the marks are kept as ids, so they have to be applied again
    // to the new rows.
    screen->loadList();
    waitSettled();
    // The check box and the selected look come from two roles and must agree, so both are read.
    // The row is looked up by title each time because a reload makes older indexes stale.
    const auto checked = [this](const QString& title) {
        return row(title).data(Qt::CheckStateRole).toInt() == Qt::Checked
            && row(title).data(DocumentLibraryRowDelegate::SelectedRole).toBool();
    };
    EXPECT_TRUE(checked("Termo de consentimento (rascunho)"));
    EXPECT_TRUE(checked("Orientações pós-procedimento (PDF)"));
    EXPECT_FALSE(checked("Atestado de repouso (modelo)"));
    ASSERT_TRUE(clickRow("Termo de consentimento (rascunho)"));
    ASSERT_TRUE(waitUntil([this] { return shows(screen, "1 marcado"); }));
    EXPECT_FALSE(row("Termo de consentimento (rascunho)").data(DocumentLibraryRowDelegate::SelectedRole).toBool());
    QTest::mouseClick(findNamed<QWidget>(screen, "templatePickBar")->findChild<AppIconButton*>(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !screen->state().picking; }));
    // Outside selection mode the role gives no value at all, which differs from "unchecked": the
    // row then has no check box.
    EXPECT_FALSE(row("Orientações pós-procedimento (PDF)").data(Qt::CheckStateRole).isValid());

    // The menu of "Atestado" stays open while a reload moves the rows under it.
    const QModelIndex before = row("Atestado de repouso (modelo)");
    // The number is copied now, because the index itself may no longer be valid after the reload.
    const int rowBefore = before.row();
    QTest::mouseClick(
        templateList()->viewport(), Qt::LeftButton, {}, templateList()->rowDelegate()->menuButtonRect(before).center());
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    // Taking 104 out of the folder behind the screen's back shortens the list and shifts the rows.
    // The check after the reload makes sure that the row in question really moved.
    devService().store().update("documents", "104", { { "folder_id", "f-clinica" } });
    screen->loadList();
    waitSettled();
    ASSERT_NE(row("Atestado de repouso (modelo)").row(), rowBefore);
    QAction* moveEntry = nullptr;
    for (QAction* action : menu->actions()) {
        if (action->text() == "Mover para…")
            moveEntry = action;
    }
    ASSERT_NE(moveEntry, nullptr);
    answers().answerNext(TemplateLibraryOperations::moveDialogKey, QStringLiteral("f-clinica"));
    menu->close();
    // The entry is triggered directly after the menu is closed, which runs its action without
    // depending on where the menu stands on the screen.
    moveEntry->trigger();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/documents/108").empty(); }));
    // Template 105 is the other one left in the folder. A menu that remembered a row number in
    // place of the template could have moved it by mistake.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/105").empty());
}

TEST_F(DocumentsScreenTest, TheKeyboardWalksTheTemplatesOpensMarksAndReachesTheMenu)
{
    // Made before the screen opens, so the first load has them. With the three demo templates they
    // give 33 rows, and the two-digit numbers from 00 to 29 keep the titles in order when sorted
    // as text.
    for (int i = 0; i < 30; ++i)
        devService().store().create("documents",
            { { "title", QStringLiteral("Atestado extra %1").arg(i, 2, 10, QChar(u'0')) },
                { "document_type", "template" }, { "document_type_id", "dt-atestado" }, { "folder_id", "f-atestados" },
                { "patient_id", QJsonValue() }, { "status", "published" } });
    resizeWindow(1024, 700);
    open();
    openKind(4);
    TemplateRowList* list = templateList();
    ASSERT_EQ(list->model()->rowCount(), 33);
    // As tall as its rows: the explorer's page scrolls, never the list.
    EXPECT_EQ(list->height(), list->viewport()->height());
    // At 42 pixels or more for each of the 33 rows the list is at least 1386 pixels tall, about
    // twice the window's height. The page therefore has to scroll to show the last row.
    EXPECT_GE(list->height(), 33 * 42);
    list->setFocus(Qt::TabFocusReason);
    // Taking the focus by Tab must already make a row current, otherwise the keys below would have
    // nothing to start from.
    ASSERT_TRUE(list->currentIndex().isValid());
    QTest::keyClick(list, Qt::Key_End);
    const QModelIndex last = list->model()->index(32, 0);
    ASSERT_EQ(list->currentIndex(), last);
    QCoreApplication::processEvents();
    auto* page = screen->tree()->findChild<QScrollArea*>("documentFolderTreeList");
    ASSERT_NE(page, nullptr);
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
    // The row's rectangle is in the coordinates of the list's viewport. It is mapped to the page's
    // viewport, because the page does the scrolling and decides what can be seen.
    const QRect shown(
        list->viewport()->mapTo(page->viewport(), list->visualRect(last).topLeft()), list->visualRect(last).size());
    EXPECT_TRUE(page->viewport()->rect().contains(shown)) << "the last row is scrolled into sight";

    settleLayouts();
    grabToPng(&window(), "templates_explorer_keyboard_1024");
    QTest::keyClick(list, Qt::Key_Return);
    // Return must open the row the keys had reached, so the id in the editor is compared with that
    // of the last row.
    const QString lastId = last.data(TemplateListModel::IdRole).toString();
    ASSERT_TRUE(waitUntil([&] { return screen->editorPane()->key() == lastId; }));

    QTest::keyClick(list, Qt::Key_Home);
    // Shift+F10 is the usual key for a context menu. It has to open the menu of the current row,
    // which Home has just made the first one.
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    // The texts are copied before the menu closes, so the comparison no longer needs the menu or
    // its actions.
    menu->close();
    EXPECT_EQ(entries, (QStringList { "Abrir", "Mover para…", "Duplicar", "Excluir" }));

    ASSERT_TRUE(click(screen, "Selecionar vários"));
    ASSERT_TRUE(waitUntil([this] { return screen->state().picking; }));
    // The click on the button for selecting may have taken the focus, so it is given back to the
    // list before more keys are sent.
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    // In selection mode Space marks the current row. The check goes by the id of the first row,
    // since marks are kept by id and not by position.
    QTest::keyClick(list, Qt::Key_Space);
    const QString firstId = list->model()->index(0, 0).data(TemplateListModel::IdRole).toString();
    ASSERT_TRUE(waitUntil([&] { return screen->state().picked.contains(firstId); }));
}

} // namespace
