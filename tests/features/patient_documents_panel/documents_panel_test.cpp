// The documents panel as a user meets it over the demo clinic: the template library with its folders and
// trash, a template inserted with its variables, the draft kept for its own user, folders changed, tags
// managed, and a document generated.

#include "core/api/error_texts.h"
#include "core/async/while_alive.h"
#include "core/auth/auth_notifier.h"
#include "core/diagnostics/error_message.h"
#include "core/navigation/session_identity.h"
#include "core/rich_text/rich_text_content.h"
#include "core/state/session_end_notifier.h"
#include "core/storage/editor_draft.h"
#include "core/storage/preferences.h"
#include "core/theme/accent_palette.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/dialogs/app_choice_card.h"
#include "core/widgets/dialogs/app_choice_dialog.h"
#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/dialogs/app_dialog_title.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/icon_registry.h"
#include "core/widgets/foundation/kit_colors.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "features/document_folders/document_folder_tree.h"
#include "features/document_folders/document_library_row_list.h"
#include "features/document_folders/document_library_row_model.h"
#include "features/document_folders/document_library_tile.h"
#include "features/document_folders/name_prompt.h"
#include "features/documents/document_form_screen.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/prescription_medications_composer.h"
#include "features/patient_documents/document_viewers_dialog.h"
#include "features/patient_documents_panel/document_repeat_request.h"
#include "features/patient_documents_panel/models/document_library_cache.h"
#include "features/patient_documents_panel/models/documents_panel_state.h"
#include "features/patient_documents_panel/widgets/composer_actions.h"
#include "features/patient_documents_panel/widgets/document_composer.h"
#include "features/patient_documents_panel/widgets/document_generation.h"
#include "features/patient_documents_panel/widgets/document_library_pane.h"
#include "features/patient_documents_panel/widgets/document_signing.h"
#include "features/patient_documents_panel/widgets/document_tag_picker.h"
#include "features/patient_documents_panel/widgets/document_tags.h"
#include "features/patient_documents_panel/widgets/memed_embed_panel.h"
#include "features/patient_documents_panel/widgets/patient_document_history.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"
#include "features/patient_documents_panel/widgets/prescription_modes.h"
#include "features/prescriptions/memed_prescription_view.h"
#include "features/profile/memed_account_dialog.h"

#include "answered.h"
#include "documents_panel_fixture.h"
#include "hurried_deletion.h"
#include "keyboard_focus.h"
#include "lost_answers.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDropEvent>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

QJsonObject demoPatient(const QString& name = QStringLiteral("Ana Beatriz Souza"))
{
    return demoDocumentsPatient(name);
}

class DocumentsPanelTest : public DocumentsPanelFixture
{
protected:
    PatientDocumentsPanel* open(const QString& kind, QJsonObject patient = demoPatient(), bool canCreate = true,
        std::function<QWidget*(QWidget*)> historyView = {})
    {
        PatientDocumentsPanelInputs inputs;
        inputs.historyView = std::move(historyView);
        inputs.onHistoryChanged = [this] { ++historyChanges; };
        inputs.patientId = QStringLiteral("3");
        inputs.patient = std::move(patient);
        inputs.canCreate = canCreate;
        inputs.canDelete = true;
        inputs.kind = kind;
        openPanel(std::move(inputs));
        settleLayouts();
        return panel;
    }

    DocumentLibraryPane* library() const { return panel->library(); }
    DocumentComposer* composer() const { return panel->composer(); }
    DocumentFolderTree* tree() const { return library()->tree(); }

    DocumentLibraryRowList* modelList() const { return library()->modelList(); }
    // The live templates listed, then the trash's tiles, by title.
    QStringList tileTitles() const
    {
        QStringList titles = listedTitles(modelList());
        for (DocumentLibraryTile* tile : library()->tiles())
            titles.append(tile->title());
        return titles;
    }
    QStringList folderNames() const
    {
        QStringList names;
        for (auto* tile : tree()->folderTiles())
            names.append(tile->title());
        return names;
    }
    DocumentLibraryTile* folderTile(const QString& name) const
    {
        for (DocumentLibraryTile* tile : tree()->folderTiles()) {
            if (tile->title() == name)
                return tile;
        }
        return nullptr;
    }
    // The live template listed with this title; invalid when none is.
    QModelIndex modelRow(const QString& title) const { return listedItem(modelList(), title); }
    bool clickModel(const QString& title) { return clickListed(modelList(), title); }
    DocumentLibraryTile* trashTile(const QString& title) const
    {
        for (DocumentLibraryTile* tile : library()->tiles()) {
            if (tile->title() == title)
                return tile;
        }
        return nullptr;
    }
    bool listSettled() const { return !library()->list().isLoading(); }
    void openFolder(const QString& name)
    {
        DocumentLibraryTile* tile = folderTile(name);
        ASSERT_NE(tile, nullptr) << name.toStdString();
        QTest::mouseClick(tile, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    }
    // Who signs: nobody; the final preview closed; the draft kept.
    void answerUnsignedGeneration()
    {
        answers().answerNext(AppChoiceDialog::dialogKey, int(SignPath::none));
        answers().answerNext(DocumentPrintPreviewDialog::dialogKey, std::nullopt);
        answers().answerNext(DocumentGeneration::draftExitKey, QStringLiteral("keepDraft"));
    }
    // The history's tag filter opened: its "Gerenciar tags" entry, or none.
    AppManageEntry* openHistoryTagsManageEntry()
    {
        panel->modeTabs()->setCurrentIndex(1);
        auto* filter = panel->findChild<AppChipSelect*>("historyTagFilter");
        if (!filter)
            return nullptr;
        filter->open();
        AppSelectSearchMenu* menu = nullptr;
        if (!waitUntil([&menu] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }))
            return nullptr;
        return menu->findChild<AppManageEntry*>();
    }
    // The first Memed address is answered after `wait`; every later one (the full page's) is held for ever.
    // Gives how many were asked.
    std::shared_ptr<int> answerTheMemedAddressOnce(std::chrono::milliseconds wait)
    {
        session();
        auto asked = std::make_shared<int>(0);
        service().replace(
            "POST", "/v1/patients/{id}/prescriptions/memed-session", [asked, wait](const RecordedRequest&) {
                return (*asked)++ == 0
                    ? FakeAnswer::json(QJsonObject { { "url", "https://memed.oravela.dev/prescricao/nova" } })
                          .after(wait)
                    : FakeAnswer::hanging();
            });
        return asked;
    }
    // A Memed panel of patient 3, shown short of room; `justChosen` lets it open the full page by itself.
    static std::unique_ptr<MemedEmbedPanel> showShortMemedPanel(bool justChosen)
    {
        auto memed = std::make_unique<MemedEmbedPanel>(QStringLiteral("3"), justChosen, [] {});
        memed->resize(800, MemedEmbedPanel::roomyFrom - 180);
        memed->show();
        return memed;
    }
    // A "laudo" draft written over the saved document 880.
    void storeDraftOverDocument880()
    {
        const QString key = EditorDraft::storageKey(userAndClinicKey(session().user()), "patient_document_3:laudo");
        EditorDraft::save(scope().read(preferencesProvider), key,
            { QJsonObject { { "title", "Laudo revisto" },
                  { "body_delta", QJsonArray { QJsonObject { { "insert", "Texto do rascunho\n" } } } },
                  { "tag_ids", QJsonArray {} }, { "open_doc_id", "880" } },
                1 });
    }
    // Drags `item` onto the folder tile named `name`; false when no such tile is listed.
    bool dropOnFolder(const QString& name, const DocumentDragItem& item)
    {
        DocumentLibraryTile* target = folderTile(name);
        if (!target)
            return false;
        QMimeData* mime = documentDragMime(item);
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        QApplication::sendEvent(target, &drop);
        delete mime;
        return true;
    }
    int historyChanges = 0;
};

TEST_F(DocumentsPanelTest, OpensInItsKindsFolderBrowsesSearchesAndShowsTheTrash)
{
    open("atestado");
    EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::wideCreate);
    EXPECT_EQ(library()->selectedFolderId(), "f-atestados");
    EXPECT_EQ(tileTitles(),
        (QStringList { "Termo de consentimento (rascunho)", "Orientações pós-procedimento (PDF)",
            "Atestado de repouso (modelo)" }));
    grabToPng(&window(), "documents_panel_1366");
    resizeWindow(1024, 700);
    settleLayouts();
    grabToPng(&window(), "documents_panel_1024");
    resizeWindow(1366, 768);
    settleLayouts();
    // Back at the top level the kind folders, the tree and the trash show; the restricted folder has its lock.
    QTest::mouseClick(tree()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return library()->selectedFolderId() == "__root__" && listSettled(); }));
    EXPECT_TRUE(folderNames().contains("Clínica geral"));
    EXPECT_TRUE(folderNames().contains("Diretoria"));
    EXPECT_FALSE(folderNames().contains("Modelos antigos"));
    EXPECT_TRUE(tree()->trashTile()->isVisible());
    EXPECT_EQ(tileTitles(), (QStringList { "Declaração de comparecimento" }));
    openFolder("Clínica geral");
    openFolder("Adultos");
    openFolder("Pós-operatório");
    EXPECT_EQ(folderNames(), QStringList { "Cirurgia plástica" });
    EXPECT_TRUE(tree()->newFolderButton()->isEnabled());

    // A search looks in every folder and clearing it goes back to the folder.
    type(library()->searchBar()->searchField(), "orientações");
    clock.advance(std::chrono::milliseconds(FilterBar::searchDelayMs));
    ASSERT_TRUE(waitUntil([this] { return library()->searchQuery() == "orientações" && listSettled(); }));
    EXPECT_EQ(tileTitles(), (QStringList { "Orientações pós-procedimento (PDF)", "Orientações de retorno" }));
    const auto searched = service().requestsTo("GET", "/v1/documents");
    EXPECT_EQ(searched.back().query.queryItemValue("q", QUrl::FullyDecoded), "orientações");
    EXPECT_FALSE(searched.back().query.hasQueryItem("folder_id"));
    Q_EMIT library()->searchBar()->clearRequested();
    ASSERT_TRUE(waitUntil([this] { return library()->searchQuery().isEmpty() && listSettled(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/documents").back().query.queryItemValue("folder_id"), "f-posop");

    library()->selectFolder("__trash__");
    ASSERT_TRUE(waitUntil([this] { return listSettled() && !library()->tiles().isEmpty(); }));
    EXPECT_FALSE(library()->searchBar()->isVisible());
    EXPECT_TRUE(tileTitles().contains("Modelos antigos"));
    EXPECT_TRUE(tileTitles().contains("Termo antigo"));
    EXPECT_TRUE(tileTitles().contains("Modelo antigo de receita"));
    resizeWindow(1024, 700);
    settleLayouts();
    EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::wideCreate);
    grabToPng(&window(), "documents_panel_trash_1024");
    // Restoring the folder brings it (and what was trashed with it) back.
    DocumentLibraryTile* trashed = trashTile("Modelos antigos");
    ASSERT_NE(trashed, nullptr);
    // A second press while the first restore is on its way sends nothing more.
    QAbstractButton* restore = button(trashed, "Restaurar");
    ASSERT_NE(restore, nullptr);
    QTest::mouseClick(restore, Qt::LeftButton);
    EXPECT_FALSE(restore->isEnabled());
    QTest::mouseClick(restore, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return listSettled() && !tileTitles().contains("Modelos antigos"); }))
        << notices().join(" | ").toStdString() << tileTitles().join(",").toStdString()
        << service().requestsTo("POST", "/v1/document-folders/f-antigos/restore").size();
    EXPECT_FALSE(tileTitles().contains("Termo antigo"));
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-folders/f-antigos/restore").size(), 1u);
    bool restored = false;
    for (const QJsonObject& folder : panel->state()->folders())
        restored = restored || folder.value("id") == QJsonValue("f-antigos");
    EXPECT_TRUE(restored);
}

// A template's row: a click or Enter inserts it, "Ver / editar modelo" opens it, the menu key offers both;
// without the right to create, the row only opens the template.
TEST_F(DocumentsPanelTest, ATemplatesRowInsertsOrOpensItByMouseOrKeyboard)
{
    using Delegate = DocumentLibraryRowDelegate;
    open("atestado");
    const QString title = QStringLiteral("Atestado de repouso (modelo)");
    const QModelIndex row = modelRow(title);
    ASSERT_TRUE(row.isValid());
    EXPECT_EQ(row.data(Delegate::ButtonsRole).toStringList(),
        (QStringList { DocumentLibraryPane::viewButton, DocumentLibraryPane::insertButton }));
    EXPECT_EQ(row.data(Qt::ToolTipRole).toString(), title);
    // The list mixes types: each row says its own.
    EXPECT_EQ(row.data(Delegate::SubtitleRole).toString(), "Atestado");
    const QPoint view = modelList()->rowDelegate()->buttonRect(row, DocumentLibraryPane::viewButton).center();
    QHelpEvent help(QEvent::ToolTip, view, modelList()->viewport()->mapToGlobal(view));
    QApplication::sendEvent(modelList()->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), "Ver / editar modelo");
    QToolTip::hideText();

    answers().answerNext(DocumentLibraryPane::templateDialogKey, std::nullopt);
    QTest::mouseClick(modelList()->viewport(), Qt::LeftButton, {}, view);
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(DocumentLibraryPane::templateDialogKey); }));
    EXPECT_EQ(bodyText(), "");

    modelList()->setFocus(Qt::TabFocusReason);
    modelList()->setCurrentIndex(modelRow(title));
    QTest::keyClick(modelList(), Qt::Key_F10, Qt::ShiftModifier);
    QMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&menu] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
    QStringList entries;
    for (QAction* action : menu->actions())
        entries.append(action->text());
    menu->close();
    EXPECT_EQ(entries, (QStringList { "Ver / editar modelo", "Inserir no editor" }));
    QTest::keyClick(modelList(), Qt::Key_Return);
    ASSERT_TRUE(noticeShown("Modelo \"Atestado de repouso (modelo)\" inserido no editor."));

    open("atestado", demoPatient(), false);
    const QModelIndex readOnly = modelRow(title);
    ASSERT_TRUE(readOnly.isValid());
    EXPECT_EQ(readOnly.data(Delegate::ButtonsRole).toStringList(), QStringList { DocumentLibraryPane::viewButton });
    answers().answerNext(DocumentLibraryPane::templateDialogKey, std::nullopt);
    ASSERT_TRUE(clickModel(title));
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(DocumentLibraryPane::templateDialogKey); }));
    EXPECT_EQ(bodyText(), "");
}

TEST_F(DocumentsPanelTest, SixPanelsWithinAMinuteReadTheLibraryOnceAndAnotherUserReadsItAgain)
{
    for (const char* kind : { "atestado", "dieta", "laudo" })
        open(kind);
    EXPECT_EQ(service().requestsTo("GET", "/v1/document-folders").size(), 1u);
    EXPECT_EQ(service().requestsTo("GET", "/v1/document-types").size(), 1u);
    clock.advance(DocumentLibraryCache::freshFor);
    open("outros");
    EXPECT_EQ(service().requestsTo("GET", "/v1/document-folders").size(), 2u);
    // A new session never starts from the folders the previous user was shown: the next user's own come.
    scope().read(sessionEndProvider).announce(SessionEnd::signedOut);
    changeUser({ { "id", 2 }, { "role", "staff" }, { "permissions", QJsonArray { "medical_records.write" } } });
    service().replace("GET", "/v1/document-folders",
        FakeAnswer::json(QJsonObject { { "folders",
            QJsonArray { QJsonObject { { "id", "f-atestados" }, { "name", "Atestados" }, { "is_system", true },
                { "icon", "system-doc-atestado" } } } } }));
    open("atestado");
    EXPECT_EQ(service().requestsTo("GET", "/v1/document-folders").size(), 3u);
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    EXPECT_FALSE(folderNames().contains("Diretoria"));
}

TEST_F(DocumentsPanelTest, ATemplateGoesInWithItsVariablesAsPlainText)
{
    open("dieta", demoPatient(QStringLiteral("Ana <b>Souza</b> <a href=\"https://x.example\">link</a>")));
    EXPECT_EQ(library()->selectedFolderId(), "f-dieta");
    ASSERT_TRUE(clickModel("Dieta hipossódica"));
    ASSERT_TRUE(noticeShown("Modelo \"Dieta hipossódica\" inserido no editor."));
    EXPECT_TRUE(
        bodyText().startsWith("Orientação alimentar para Ana <b>Souza</b> <a href=\"https://x.example\">link</a>:"))
        << bodyText().toStdString();
    for (const QJsonValue& op : composer()->body()->document().toJson())
        EXPECT_FALSE(op.toObject().value("attributes").toObject().contains("link"));
    // A dieta has a standard title: the title field stays as it was.
    EXPECT_EQ(composer()->titleField()->text(), "");
    EXPECT_TRUE(composer()->titleField()->placeholderText().startsWith("Em branco: Dieta - Ana <b>Souza</b>"));
    // However narrow the field, its tooltip shows the whole hint, the name's markup as written: tooltips draw
    // plain text, so the tip is the hint itself (escaped markup would show its entities).
    EXPECT_EQ(composer()->titleField()->toolTip(), composer()->titleField()->placeholderText());
    grabToPng(&window(), "documents_panel_inserted_1366");

    // Generated untitled: the service names it; the composer empties and the history shows it.
    answerUnsignedGeneration();
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/documents").empty(); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/documents").front().json().toObject();
    EXPECT_FALSE(sent.contains("title"));
    EXPECT_EQ(sent.value("document_type_id").toString(), "dt-dieta");
    EXPECT_EQ(sent.value("status").toString(), "draft");
    EXPECT_EQ(sent.value("professional_user_id").toInt(), 1);
    ASSERT_TRUE(waitUntil([this] { return !composer()->isSaving(); }));
    EXPECT_EQ(bodyText(), "");
    const JsonList shown = panel->ownHistory()->documents().value().value_or(JsonList {});
    EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [](const QJsonObject& document) {
        return document.value("title").toString() == "Dieta - Ana Beatriz Souza 161226";
    }));
}

TEST_F(DocumentsPanelTest, ATemplateOfAnotherTabAsksWhereTheDocumentIsFiled)
{
    open("outros");
    library()->selectFolder("f-atestados");
    ASSERT_TRUE(waitUntil([this] { return listSettled() && modelRow("Atestado de repouso (modelo)").isValid(); }));
    ASSERT_TRUE(clickModel("Atestado de repouso (modelo)"));
    ASSERT_TRUE(waitUntil([this] { return !bodyText().isEmpty(); }));
    // "outros" has no standard title: the template's fills the blank field.
    EXPECT_EQ(composer()->titleField()->text(), "Atestado de repouso (modelo)");
    // The question says where the document goes, offers both tabs and a way out; cancelling saves nothing
    // and keeps the text.
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    AppChoiceDialog* question = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (question = visibleDialog<AppChoiceDialog>()) != nullptr; }));
    EXPECT_EQ(question->windowTitle(), "Este modelo é de Atestado");
    auto* text = question->findChild<QLabel*>("appChoiceText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), "Você está na aba Outros, e o documento fica salvo na aba em que é gerado.");
    ASSERT_EQ(question->cards().size(), 2);
    EXPECT_EQ(question->cards().at(0)->text(), "Salvar em Atestado");
    EXPECT_EQ(question->cards().at(1)->text(), "Salvar em Outros mesmo");
    grabToPng(question, "documents_panel_model_tab_question");
    ASSERT_TRUE(click(question, "Cancelar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppChoiceDialog>() == nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/documents").empty());
    EXPECT_FALSE(bodyText().isEmpty());
    answers().answerNext(AppChoiceDialog::dialogKey, QStringLiteral("other"));
    answerUnsignedGeneration();
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/documents").empty(); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents").front().json().toObject().value("document_type_id"),
        QJsonValue("dt-atestado"));
}

// A draft written over a saved document reads that document first and opens it with the draft's text on top;
// what the user types meanwhile stays.
TEST_F(DocumentsPanelTest, ADraftReopensItsDocumentUnlessTheUserTypedMeanwhile)
{
    bool typeWhileReading = true;
    int reads = 0;
    service().replace("GET", "/v1/documents/880", [this, &typeWhileReading, &reads](const RecordedRequest&) {
        // The user starts writing while the answer is on its way.
        if (panel && typeWhileReading)
            composer()->titleField()->setText(QStringLiteral("Meu laudo"));
        ++reads;
        return FakeAnswer::json(QJsonObject {
            { "document", QJsonObject { { "id", 880 }, { "title", "Laudo salvo" }, { "body", "Texto salvo" } } } });
    });
    storeDraftOverDocument880();
    open("laudo");
    ASSERT_TRUE(waitUntil([&reads] { return reads == 1; }));
    EXPECT_FALSE(
        waitUntil([this] { return composer()->titleField()->text() != "Meu laudo"; }, std::chrono::milliseconds(1500)))
        << composer()->titleField()->text().toStdString();
    EXPECT_FALSE(notices().contains("Recuperei o texto que você tinha começado"));
    EXPECT_FALSE(composer()->openDocument().has_value());

    // Closed, the panel keeps what was typed; the draft over the document is stored again.
    delete panel;
    typeWhileReading = false;
    storeDraftOverDocument880();
    open("laudo");
    ASSERT_TRUE(noticeShown("Recuperei o texto que você tinha começado"));
    EXPECT_EQ(composer()->titleField()->text(), "Laudo revisto");
    EXPECT_EQ(bodyText(), "Texto do rascunho");
    ASSERT_TRUE(composer()->openDocument().has_value());
    EXPECT_EQ(composer()->openDocument()->value("id").toInt(), 880);
}

// "Salvar" on a reopened document whose answer was lost says it is unconfirmed; the text stays unsaved.
TEST_F(DocumentsPanelTest, ASaveOfTheOpenDocumentWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    service().replace("GET", "/v1/documents/880",
        FakeAnswer::json(QJsonObject {
            { "document", QJsonObject { { "id", 880 }, { "title", "Laudo salvo" }, { "body", "Texto salvo" } } } }));
    service().replace(
        "PUT", "/v1/documents/880", FakeAnswer::json(QJsonObject { { "document", QJsonObject { { "id", 880 } } } }));
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("PUT", "/v1/documents/880", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    storeDraftOverDocument880();
    open("laudo");
    ASSERT_TRUE(waitUntil([this] { return composer()->openDocument().has_value(); }));
    AppIconButton* save = nullptr;
    for (AppIconButton* button :
        composer()->findChild<QWidget*>("openDocumentHeader")->findChildren<AppIconButton*>()) {
        if (button->toolTip() == "Salvar")
            save = button;
    }
    ASSERT_NE(save, nullptr);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Não foi possível salvar o documento."));
    EXPECT_FALSE(notices().contains("Documento salvo."));
    EXPECT_TRUE(composer()->hasUnsavedText());
    ASSERT_TRUE(waitUntil([save] { return save->isEnabled(); }));
    // Saved again unchanged, it is the same update: the service meets the first one.
    service().clearFaults();
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(noticeShown("Documento salvo."));
    const QList<QByteArray> keys = idempotencyKeys(service().requestsTo("PUT", "/v1/documents/880"));
    ASSERT_GE(keys.size(), 2);
    for (const QByteArray& key : keys)
        EXPECT_EQ(key, keys.front());
}

TEST_F(DocumentsPanelTest, TheDraftComesBackToItsUserOnlyAndEmptyingTheTextDropsIt)
{
    open("laudo");
    retype(composer()->titleField(), "Laudo de pele");
    type(composer()->findChild<RichTextEditor*>("documentBodyEditor")->textEdit(), "Sem lesões.");
    delete panel;
    QCoreApplication::processEvents();

    open("laudo");
    ASSERT_TRUE(noticeShown("Recuperei o texto que você tinha começado"));
    EXPECT_EQ(composer()->titleField()->text(), "Laudo de pele");
    EXPECT_EQ(bodyText(), "Sem lesões.");
    // Another kind of the same patient keeps its own.
    open("atestado");
    EXPECT_EQ(bodyText(), "");

    // Another user at this computer is not offered it (the service keeps its copy per user too).
    const QJsonObject owner = *session().user();
    changeUser({ { "id", 990001 } });
    service().replace("GET", "/v1/editor-drafts", FakeAnswer::json(QJsonObject { { "draft", QJsonValue() } }));
    open("laudo");
    QCoreApplication::processEvents();
    EXPECT_EQ(bodyText(), "");
    EXPECT_EQ(composer()->titleField()->text(), "");
    delete panel;
    changeUser({ { "id", owner.value("id") } });
    open("laudo");
    EXPECT_EQ(bodyText(), "Sem lesões.");
}

TEST_F(DocumentsPanelTest, FoldersAreMadeMovedAndDeletedAndAFailedRefreshSaysTheChangeWasMade)
{
    open("outros");
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    answers().answerNext(namePromptKey, QStringLiteral("  Contratos  "));
    QTest::mouseClick(tree()->newFolderButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return folderNames().contains("Contratos"); }));
    EXPECT_EQ(service().requestsTo("POST", "/v1/document-folders").front().json().toObject(),
        (QJsonObject { { "name", "Contratos" } }));

    // A template dropped on a folder leaves the list.
    ASSERT_TRUE(modelRow("Declaração de comparecimento").isValid());
    DocumentLibraryTile* target = folderTile("Contratos");
    QMimeData* mime = documentDragMime({ QStringLiteral("106"), false });
    QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    EXPECT_TRUE(target->isDropHighlighted());
    QApplication::sendEvent(target, &drop);
    delete mime;
    ASSERT_TRUE(waitUntil([this] { return listSettled() && !modelRow("Declaração de comparecimento").isValid(); }));
    const auto filed = service().requestsTo("PUT", "/v1/documents/106");
    ASSERT_EQ(filed.size(), 1u);
    EXPECT_TRUE(filed.front().json().toObject().value("folder_id").isString());

    // A saved choice of who sees a folder reads the folders again, so its lock follows.
    const auto foldersRead = service().requestsTo("GET", "/v1/document-folders").size();
    answers().answerNext(DocumentViewersDialog::dialogKey, true);
    ASSERT_TRUE(
        chooseMenuEntry(folderTile("Contratos")->findChild<QToolButton*>("documentFolderMenu"), "Quem pode ver"));
    // The full reload finds the top level open and goes back to the kind's own folder.
    ASSERT_TRUE(waitUntil([&] {
        return service().requestsTo("GET", "/v1/document-folders").size() > foldersRead
            && library()->selectedFolderId() == "f-outros" && listSettled();
    }));
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    target = folderTile("Contratos");
    ASSERT_NE(target, nullptr);

    // A folder moved through its menu; the refresh after it fails, and the notice says it moved all the same.
    service().replace(
        "GET", "/v1/document-folders", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    QToolButton* menu = target->findChild<QToolButton*>("documentFolderMenu");
    answers().answerNext(DocumentFolderTree::moveDialogKey, QStringLiteral("f-clinica"));
    ASSERT_TRUE(chooseMenuEntry(menu, "Mover para…"));
    ASSERT_TRUE(waitUntil([this] {
        const QStringList shown = notices();
        return std::any_of(shown.cbegin(), shown.cend(), [](const QString& text) {
            return text.startsWith("Pasta movida, mas não foi possível atualizar a lista de pastas");
        });
    })) << notices().join(" | ").toStdString();
    const auto moved = service().requestsTo(
        "PUT", QStringLiteral("/v1/document-folders/%1").arg(target->property("folderId").toString()));
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved.front().json().toObject().value("parent_id").toString(), "f-clinica");

    // Deleting asks first; "Cancelar" sends nothing.
    answers().answerNext(confirmDialogKey, false);
    DocumentLibraryTile* dietas = folderTile("Clínica geral");
    ASSERT_NE(dietas, nullptr);
    ASSERT_TRUE(chooseMenuEntry(dietas->findChild<QToolButton*>("documentFolderMenu"), "Excluir"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/document-folders/f-clinica").empty());
}

// A folder deletion whose answer was lost is told as unconfirmed, and the folders read again show it gone.
TEST_F(DocumentsPanelTest, AFolderDeletionWhoseAnswerWasLostShowsWhatTheServiceDid)
{
    open("outros");
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled() && folderTile("Clínica geral") != nullptr; }));
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("DELETE", "/v1/document-folders/f-clinica", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    answers().answerNext(confirmDialogKey, true);
    ASSERT_TRUE(chooseMenuEntry(folderTile("Clínica geral")->findChild<QToolButton*>("documentFolderMenu"), "Excluir"));
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Erro ao excluir pasta"));
    ASSERT_TRUE(waitUntil([this] { return !folderNames().contains("Clínica geral"); }))
        << folderNames().join(",").toStdString();

    // A template dropped on a folder whose answer was lost: the list read again shows it gone from here.
    ASSERT_TRUE(waitUntil([this] { return listSettled() && modelRow("Declaração de comparecimento").isValid(); }));
    service().injectFault("PUT", "/v1/documents/106", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    const int lostBefore = newestNotice();
    ASSERT_TRUE(dropOnFolder("Diretoria", { QStringLiteral("106"), false }));
    ASSERT_TRUE(waitUntil([&] {
        const QStringList since = noticesSince(lostBefore);
        return std::any_of(since.cbegin(), since.cend(), [](const QString& text) { return tellsOfLostAnswer(text); });
    })) << notices().join(" | ").toStdString();
    EXPECT_TRUE(waitUntil([this] { return listSettled() && !modelRow("Declaração de comparecimento").isValid(); }));
}

// A new template whose answer was lost may be stored: the dialog left without another try, the list is read
// again and shows it, and nothing says it was created.
TEST_F(DocumentsPanelTest, ATemplateDialogLeftAfterALostAnswerReadsTheListAgain)
{
    open("outros");
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    library()->newModel();
    DocumentFormScreen* form = nullptr;
    ASSERT_TRUE(waitUntil([&form] {
        auto* dialog = visibleDialog<AppDialog>();
        form = dialog ? dialog->findChild<DocumentFormScreen*>() : nullptr;
        return form && !form->isLoading();
    }));
    const QString title = QStringLiteral("Declaração de acompanhante");
    retype(form->titleField(), title);
    form->body()->replaceText(0, 0, QStringLiteral("Declaro que acompanhou o paciente.\n"));
    service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork });
    form->save();
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([form] { return !form->isSaving(); }));
    EXPECT_FALSE(modelRow(title).isValid());
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    form->requestLeave();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return listSettled() && modelRow(title).isValid(); }));
    EXPECT_FALSE(notices().contains("Documento criado"));
}

// A template filed, a folder moved or restored: the answer may come after the record was closed.
TEST_F(DocumentsPanelTest, AnAnswerAfterThePanelClosedTouchesNothing)
{
    open("outros");
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled() && modelRow("Declaração de comparecimento").isValid(); }));
    service().replace("PUT", "/v1/documents/{id}",
        FakeAnswer::json(QJsonObject { { "document", QJsonObject { { "id", "106" } } } })
            .after(std::chrono::milliseconds(30)));
    ASSERT_TRUE(dropOnFolder("Clínica geral", { QStringLiteral("106"), false }));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/documents/106").empty(); }));
    const auto listsRead = service().requestsTo("GET", "/v1/documents").size();
    delete panel;
    // The late answer is taken without reloading the list of a panel that is gone.
    ASSERT_TRUE(waitUntilAnswered(service(), "PUT", QStringLiteral("/v1/documents/106")));
    EXPECT_EQ(service().requestsTo("GET", "/v1/documents").size(), listsRead);
}

TEST_F(DocumentsPanelTest, SystemFoldersNeitherMoveNorTakeFolders)
{
    open("outros");
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    DocumentLibraryTile* triage = folderTile("Triagem");
    ASSERT_NE(triage, nullptr);
    QMimeData* mime = documentDragMime({ QStringLiteral("f-clinica"), true });
    QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(triage, &enter);
    EXPECT_FALSE(triage->isDropHighlighted());
    delete mime;
    EXPECT_EQ(menuEntriesOf(folderTile("Receitas")->findChild<QToolButton*>("documentFolderMenu")),
        (QStringList { "Nova subpasta", "Pasta de sistema(off)" }));
}

// Tab reaches the folders and the trash, and Enter opens them as a click does.
TEST_F(DocumentsPanelTest, FoldersAndTheTrashOpenFromTheKeyboard)
{
    open("outros");
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    DocumentLibraryTile* clinic = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (clinic = folderTile("Clínica geral")) && clinic->isVisible(); }));
    ASSERT_TRUE(tabTo(&window(), clinic));
    EXPECT_TRUE(showsFocus(clinic));
    grabToPng(library(), "documents_folder_focus");
    QTest::keyClick(clinic, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([this] { return library()->selectedFolderId() == "f-clinica" && listSettled(); }));
    QTest::mouseClick(tree()->backButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return library()->selectedFolderId() == "__root__" && listSettled(); }));
    QWidget* trash = tree()->trashTile();
    ASSERT_TRUE(waitUntil([trash] { return trash->isVisible(); }));
    ASSERT_TRUE(tabTo(&window(), trash));
    QTest::keyClick(trash, Qt::Key_Space);
    ASSERT_TRUE(waitUntil([this] { return library()->selectedFolderId() == "__trash__" && listSettled(); }));

    // The move dialog's destinations are reached by Tab, show it, and take Space.
    library()->selectFolder("__root__");
    ASSERT_TRUE(waitUntil([&] { return listSettled() && (clinic = folderTile("Diretoria")) && clinic->isVisible(); }));
    ASSERT_TRUE(chooseMenuEntry(clinic->findChild<QToolButton*>("documentFolderMenu"), "Mover para…"));
    AppFormDialog* move = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (move = visibleDialog<AppFormDialog>()) != nullptr; }));
    QAbstractButton* destination = nullptr;
    for (QAbstractButton* row : move->findChildren<QAbstractButton*>("documentFolderMoveTarget")) {
        if (row->isEnabled() && !destination)
            destination = row;
    }
    ASSERT_NE(destination, nullptr);
    move->activateWindow();
    QApplication::setActiveWindow(move);
    ASSERT_TRUE(tabTo(move, destination));
    EXPECT_TRUE(showsFocus(destination)) << "the destination under the keyboard is marked";
    const QString folderId = clinic->property("folderId").toString();
    QTest::keyClick(destination, Qt::Key_Space);
    ASSERT_TRUE(waitUntil(
        [&] { return !service().requestsTo("PUT", QStringLiteral("/v1/document-folders/%1").arg(folderId)).empty(); }));
}

// Tags are chosen from the keyboard: Space on a chip marks it and the keyboard stays there for the next key.
TEST_F(DocumentsPanelTest, ATagChipTakesSpaceAndKeepsTheKeyboard)
{
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    const auto chips = [this] { return composer()->tagPicker()->findChildren<AppTabChip*>("documentTagChip"); };
    ASSERT_EQ(chips().size(), 2);
    const QPointer<AppTabChip> first = chips().front();
    first->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(waitUntil([first] { return first->hasFocus(); }));
    QTest::keyClick(first, Qt::Key_Space);
    ASSERT_EQ(composer()->tagPicker()->selectedIds().size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(first) << "the chip pressed stays";
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_EQ(focused, first.data()) << "the chip pressed keeps the keyboard";
    EXPECT_TRUE(first->isSelected());
    QTest::keyClick(focused, Qt::Key_Space);
    EXPECT_TRUE(composer()->tagPicker()->selectedIds().isEmpty());
    EXPECT_FALSE(first->isSelected());
}

TEST_F(DocumentsPanelTest, TagsAreManagedAndADeletedTagLeavesTheDocument)
{
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    composer()->tagPicker()->toggle(QStringLiteral("5521"));
    EXPECT_EQ(composer()->tagPicker()->selectedIds(), QStringList { "5521" });
    answers().answerNext(namePromptKey, QStringLiteral("Vegano"));
    QTest::mouseClick(composer()->findChild<QWidget*>("documentTagsManage"), Qt::LeftButton);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    grabToPng(dialog, "documents_tags_dialog");
    ASSERT_TRUE(click(dialog, "Nova tag"));
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 3; }));
    const QJsonObject created
        = service().requestsTo("POST", "/v1/settings/medical-record-tags").front().json().toObject();
    EXPECT_EQ(created.value("document_type_id").toString(), "dt-dieta");
    EXPECT_EQ(created.value("record_type").toString(), "document");
    // A refused rename is told in one fixed sentence, without the service's words.
    service().replace("PUT", "/v1/settings/medical-record-tags/{id}",
        FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 503));
    QWidget* renamedRow = nullptr;
    ASSERT_TRUE(waitUntil([dialog, &renamedRow] {
        const auto rows = dialog->findChildren<QWidget*>("documentTagRow");
        renamedRow = rows.isEmpty() ? nullptr : rows.first();
        return renamedRow != nullptr && renamedRow->isVisible();
    }));
    for (AppIconButton* candidate : renamedRow->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == "Renomear") {
            answers().answerNext(namePromptKey, QStringLiteral("Outra"));
            QTest::mouseClick(candidate, Qt::LeftButton);
        }
    }
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não foi possível renomear a tag."); }))
        << notices().join(" | ").toStdString();
    // "Excluir" asks first.
    answers().answerNext(confirmDialogKey, true);
    // A layout shows the redrawn rows a turn after they are added.
    QWidget* row = nullptr;
    ASSERT_TRUE(waitUntil([dialog, &row] {
        for (QWidget* candidate : dialog->findChildren<QWidget*>("documentTagRow")) {
            if (shows(candidate, "Alimentação"))
                row = candidate;
        }
        return row != nullptr;
    }));
    AppIconButton* remove = nullptr;
    for (AppIconButton* candidate : row->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == "Excluir")
            remove = candidate;
    }
    ASSERT_NE(remove, nullptr);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }))
        << notices().join(" | ").toStdString()
        << service().requestsTo("DELETE", "/v1/settings/medical-record-tags/5521").size()
        << service().requestsTo("GET", "/v1/settings/medical-record-tags").size() << panel->state()->tags().size();
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/medical-record-tags/5521").size(), 1u);
    EXPECT_TRUE(composer()->tagPicker()->selectedIds().isEmpty());
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
    QCoreApplication::processEvents();
}

// Tab walks the manager as it reads, top to bottom: each tag's buttons, then "Nova tag" and "Fechar", also
// once the rows were drawn again after a new tag.
TEST_F(DocumentsPanelTest, TheTagManagerIsWalkedInTheOrderItReads)
{
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    QTest::mouseClick(composer()->findChild<QWidget*>("documentTagsManage"), Qt::LeftButton);
    QPointer<QWidget> dialog;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    const auto walkedInOrder = [&dialog](int rows) {
        QList<QWidget*> rowButtons;
        for (QWidget* row : dialog->findChildren<QWidget*>("documentTagRow")) {
            if (!row->isVisible())
                continue;
            for (AppIconButton* button : row->findChildren<AppIconButton*>())
                rowButtons.append(button);
        }
        if (rowButtons.size() != 2 * rows)
            return false;
        QAbstractButton* add = nullptr;
        for (QAbstractButton* candidate : dialog->findChildren<QAbstractButton*>()) {
            if (candidate->text() == "Nova tag")
                add = candidate;
        }
        // From the title's close button, the dialog's first stop, round the dialog as Tab goes in it.
        QList<QWidget*> stops;
        dialog->findChild<AppDialogTitle*>()->closeButton()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 60; ++i) {
            QWidget* focused = dialog->focusWidget();
            if (!focused || stops.contains(focused))
                break;
            stops.append(focused);
            QTest::keyClick(focused, Qt::Key_Tab);
        }
        const qsizetype addAt = stops.indexOf(add);
        return addAt >= 0 && std::all_of(rowButtons.cbegin(), rowButtons.cend(), [&](QWidget* button) {
            const qsizetype at = stops.indexOf(button);
            return at >= 0 && at < addAt;
        });
    };
    EXPECT_TRUE(waitUntil([&] { return walkedInOrder(2); }));
    answers().answerNext(namePromptKey, QStringLiteral("Vegano"));
    ASSERT_TRUE(click(dialog, "Nova tag"));
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return walkedInOrder(3); }));
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
}

// A tag's "Excluir" pressed again while its deletion travels asks and sends nothing; the button shows it under way.
TEST_F(DocumentsPanelTest, ATagDeletionOnItsWayIsNotSentTwice)
{
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    QTest::mouseClick(composer()->findChild<QWidget*>("documentTagsManage"), Qt::LeftButton);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    const auto removeButton = [dialog]() -> AppIconButton* {
        for (QWidget* row : dialog->findChildren<QWidget*>("documentTagRow")) {
            for (AppIconButton* candidate : row->findChildren<AppIconButton*>()) {
                if (shows(row, "Alimentação") && candidate->toolTip() == "Excluir" && candidate->isVisible())
                    return candidate;
            }
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return removeButton() != nullptr; }));
    pressDeleteInAHurry({ service(), answers(), [this] { return notices(); },
        [&] {
            AppIconButton* remove = removeButton();
            if (!remove)
                return false;
            QTest::mouseClick(remove, Qt::LeftButton);
            return true;
        },
        "/v1/settings/medical-record-tags/5521",
        [&] {
            AppIconButton* remove = removeButton();
            return remove && !remove->isEnabled();
        } });
}

// A deletion whose answer was lost is told as unconfirmed, not as refused; the list is read again and the
// document being written keeps its tag.
TEST_F(DocumentsPanelTest, ATagDeletionWhoseAnswerWasLostIsToldAsUnconfirmed)
{
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    composer()->tagPicker()->toggle(QStringLiteral("5521"));
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault(
        "DELETE", "/v1/settings/medical-record-tags/{id}", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    const auto tagReads = [this] { return service().requestsTo("GET", "/v1/settings/medical-record-tags").size(); };
    const std::size_t readsBefore = tagReads();
    QTest::mouseClick(composer()->findChild<QWidget*>("documentTagsManage"), Qt::LeftButton);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    AppIconButton* remove = nullptr;
    ASSERT_TRUE(waitUntil([dialog, &remove] {
        for (QWidget* row : dialog->findChildren<QWidget*>("documentTagRow")) {
            for (AppIconButton* candidate : row->findChildren<AppIconButton*>()) {
                if (shows(row, "Alimentação") && candidate->toolTip() == "Excluir")
                    remove = candidate;
            }
        }
        return remove != nullptr && remove->isVisible();
    }));
    answers().answerNext(confirmDialogKey, true);
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("Não foi possível excluir a tag."));
    ASSERT_TRUE(waitUntil([&] { return tagReads() > readsBefore; }));
    EXPECT_EQ(composer()->tagPicker()->selectedIds(), QStringList { "5521" });
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
}

// A new tag or a rename whose answer was lost may be stored: the name dialog left then has the tags read
// again, so the manager and the pickers show what the service holds.
TEST_F(DocumentsPanelTest, ATagNameLeftAfterALostAnswerHasTheTagsReadAgain)
{
    struct Case
    {
        const char* name;
        const char* method;
        const char* route;
        const char* button;
        const char* typed;
    };
    const Case cases[] = {
        { "create", "POST", "/v1/settings/medical-record-tags", "Nova tag", "Vegano" },
        { "rename", "PUT", "/v1/settings/medical-record-tags/{id}", "Renomear", "Nutrição" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open("dieta");
        ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() >= 2; }));
        QTest::mouseClick(composer()->findChild<QWidget*>("documentTagsManage"), Qt::LeftButton);
        QPointer<QWidget> manager;
        ASSERT_TRUE(waitUntil([&manager] { return (manager = visibleDialog<AppFormDialog>()) != nullptr; }));
        QAbstractButton* opener = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            opener = nullptr;
            for (QAbstractButton* candidate : manager->findChildren<QAbstractButton*>()) {
                const bool named = candidate->text() == c.button || candidate->toolTip() == c.button;
                if (named && candidate->isVisible() && !opener)
                    opener = candidate;
            }
            return opener != nullptr;
        }));
        // Twice: the client sends a request once more on a kept connection that closed under it.
        service().injectFault(c.method, c.route, FakeFault { FakeFault::Kind::dropAfterWork }, 2);
        QTest::mouseClick(opener, Qt::LeftButton);
        QLineEdit* field = nullptr;
        ASSERT_TRUE(waitUntil([&field] {
            field = nullptr;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == "documentNamePrompt" && widget->isVisible())
                    field = widget->findChild<QLineEdit*>("documentNameField");
            }
            return field != nullptr;
        }));
        const QPointer<QWidget> prompt(field->window());
        field->selectAll();
        type(field, QString::fromUtf8(c.typed));
        const auto tagReads = [this] { return service().requestsTo("GET", "/v1/settings/medical-record-tags").size(); };
        const std::size_t readsBefore = tagReads();
        const int noticesBefore = newestNotice();
        QTest::mouseClick(prompt->findChild<QPushButton*>("documentNameSave"), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] {
            const QStringList told = noticesSince(noticesBefore);
            return std::any_of(told.cbegin(), told.cend(), [](const QString& text) { return tellsOfLostAnswer(text); });
        })) << notices().join(" | ").toStdString();
        ASSERT_TRUE(waitUntil([&] { return prompt && prompt->findChild<QLineEdit*>()->isEnabled(); }));
        ASSERT_TRUE(click(prompt, "Cancelar"));
        ASSERT_TRUE(waitUntil([&] { return tagReads() > readsBefore; }));
        EXPECT_TRUE(waitUntil([&] {
            for (const QJsonObject& tag : panel->state()->tags()) {
                if (tag.value("name").toString() == QString::fromUtf8(c.typed))
                    return true;
            }
            return false;
        }));
        ASSERT_TRUE(click(manager, "Fechar"));
        ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
        service().clearFaults();
    }
}

// Managing the clinic's tags takes "settings.write", from the composer's chip as from the lists' filters.
TEST_F(DocumentsPanelTest, WithoutTheRightToManageTagsNoEntryOpensTheManager)
{
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "medical_records.write" } } });
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    auto* chip = composer()->findChild<QWidget*>("documentTagsManage");
    ASSERT_NE(chip, nullptr);
    EXPECT_FALSE(chip->isEnabled());
    AppManageEntry* entry = openHistoryTagsManageEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->isEnabled());
    visibleDialog<AppSelectSearchMenu>()->close();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppSelectSearchMenu>() == nullptr; }));
}

// The manager opened from the history's tag filter deletes for the document being written too.
TEST_F(DocumentsPanelTest, ATagDeletedFromTheHistorysFilterLeavesTheDocumentBeingWritten)
{
    open("dieta");
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 2; }));
    composer()->tagPicker()->toggle(QStringLiteral("5521"));
    AppManageEntry* entry = openHistoryTagsManageEntry();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->text(), "Gerenciar tags");
    entry->click();
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<AppFormDialog>()) != nullptr; }));
    QWidget* row = nullptr;
    ASSERT_TRUE(waitUntil([dialog, &row] {
        for (QWidget* candidate : dialog->findChildren<QWidget*>("documentTagRow")) {
            if (shows(candidate, "Alimentação"))
                row = candidate;
        }
        return row != nullptr;
    }));
    answers().answerNext(confirmDialogKey, true);
    for (AppIconButton* candidate : row->findChildren<AppIconButton*>()) {
        if (candidate->toolTip() == "Excluir")
            QTest::mouseClick(candidate, Qt::LeftButton);
    }
    ASSERT_TRUE(waitUntil([this] { return panel->state()->tags().size() == 1; }));
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/settings/medical-record-tags/5521").size(), 1u);
    EXPECT_TRUE(composer()->tagPicker()->selectedIds().isEmpty()) << "a deleted tag is not sent with the document";
    ASSERT_TRUE(click(dialog, "Fechar"));
    ASSERT_TRUE(waitUntil([] { return visibleDialog<AppFormDialog>() == nullptr; }));
}

// A history that could not be read says so and offers another try, rather than reading as an empty one.
TEST_F(DocumentsPanelTest, AHistoryThatFailedToLoadSaysSoAndLoadsAgainOnRetry)
{
    bool historyDown = true;
    service().replace("GET", "/v1/documents", [&historyDown](const RecordedRequest& request) {
        if (request.query.queryItemValue("patient_id").isEmpty())
            return FakeAnswer::json(QJsonObject { { "documents", QJsonArray {} } });
        if (historyDown)
            return FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 503);
        const QJsonObject document { { "id", 77 }, { "title", "Plano alimentar de março" }, { "status", "final" },
            { "created_at", "2026-12-20T13:00:00Z" } };
        return FakeAnswer::json(QJsonObject { { "documents", QJsonArray { document } } });
    });
    open("dieta");
    panel->modeTabs()->setCurrentIndex(1);
    settleLayouts();
    PatientDocumentHistory* history = panel->ownHistory();
    const auto shownFailure = [history]() -> ErrorState* {
        for (ErrorState* failure : history->findChildren<ErrorState*>()) {
            if (failure->isVisible())
                return failure;
        }
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return shownFailure() != nullptr; }));
    grabToPng(&window(), "documents_panel_history_failed");
    EXPECT_TRUE(shows(history, "Não foi possível carregar os documentos do paciente."));
    EXPECT_FALSE(shows(history, "Nenhum documento salvo para este paciente."));

    historyDown = false;
    QTest::mouseClick(shownFailure()->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([history] { return history->menuOf("77") != nullptr; }));
    EXPECT_TRUE(shows(history, "Plano alimentar de março"));
    EXPECT_FALSE(shows(history, "Não foi possível carregar os documentos do paciente."));
}

// "Continuar escrevendo" brings the draft's title, tags and professional back; the draft leaves the history only
// once the new document was created.
TEST_F(DocumentsPanelTest, AContinuedDraftStaysInTheHistoryUntilTheNewDocumentIsCreated)
{
    open("dieta");
    panel->modeTabs()->setCurrentIndex(1);
    settleLayouts();
    EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::history);
    PatientDocumentHistory* history = panel->ownHistory();
    ASSERT_TRUE(waitUntil([history] { return history->menuOf("5") != nullptr; }));
    EXPECT_TRUE(shows(history, "Plano alimentar (rascunho)"));
    QStringList badges;
    for (AppBadge* badge : history->findChildren<AppBadge*>())
        badges.append(badge->label());
    EXPECT_TRUE(badges.contains("Rascunho"));
    EXPECT_TRUE(badges.contains("Alimentação"));
    EXPECT_TRUE(badges.contains("Não assinado"));
    grabToPng(&window(), "documents_panel_history_1366");
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("5"), "Continuar escrevendo"));
    ASSERT_TRUE(noticeShown("Rascunho de volta no editor. Ele sai do histórico quando o novo documento for gerado."));
    EXPECT_EQ(panel->modeTabs()->currentIndex(), 0);
    EXPECT_EQ(bodyText(), "Café da manhã: frutas e aveia.");
    EXPECT_EQ(composer()->titleField()->text(), "Plano alimentar (rascunho)");
    EXPECT_EQ(composer()->tagPicker()->selectedIds(), QStringList { "5521" });
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/documents/5").empty());

    // A failed creation keeps both the text and the draft.
    service().replace("POST", "/v1/documents",
        FakeAnswer::json(QJsonObject { { "message", "Serviço fora do ar" } }, 503)
            .after(std::chrono::milliseconds(3000)));
    answerUnsignedGeneration();
    QPushButton* generate = composer()->generateButton();
    const QString label = generate->text();
    const QImage restingIcon = generate->icon().pixmap(18, 18).toImage();
    QTest::mouseClick(generate, Qt::LeftButton);
    // On its way, the button keeps its label and its mark turns into an arc, as every save button does.
    ASSERT_TRUE(waitUntil([this] { return composer()->isSaving(); }));
    EXPECT_FALSE(generate->isEnabled());
    EXPECT_EQ(generate->text(), label);
    EXPECT_FALSE(generate->icon().isNull());
    grabToPng(&window(), "documents_panel_generating_1366");
    ASSERT_TRUE(noticeShown("Erro ao salvar: Serviço fora do ar")) << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([this] { return !composer()->isSaving(); }));
    EXPECT_EQ(generate->icon().pixmap(18, 18).toImage(), restingIcon) << "its own mark comes back";
    EXPECT_EQ(bodyText(), "Café da manhã: frutas e aveia.");
    EXPECT_TRUE(service().requestsTo("DELETE", "/v1/documents/5").empty());

    service().replace("POST", "/v1/documents",
        FakeAnswer::json(QJsonObject { { "document", QJsonObject { { "id", 990 }, { "status", "draft" } } } }, 201));
    answerUnsignedGeneration();
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return service().requestsTo("DELETE", "/v1/documents/5").size() == 1; }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/documents").back().json().toObject();
    EXPECT_EQ(sent.value("title").toString(), "Plano alimentar (rascunho)");
    EXPECT_EQ(sent.value("tag_ids").toArray(), QJsonArray { "5521" });
    EXPECT_EQ(sent.value("professional_user_id").toInt(), 1);
    ASSERT_TRUE(waitUntil([this] { return !composer()->isSaving(); }));
    EXPECT_EQ(bodyText(), "");
    EXPECT_GE(historyChanges, 1);
}

// A creation whose answer was lost may be stored: said as unknown, the history read again, the text kept.
TEST_F(DocumentsPanelTest, ACreationWhoseAnswerWasLostHasTheHistoryReadAgain)
{
    open("dieta");
    composer()->body()->replaceText(0, 0, QStringLiteral("Café da manhã: frutas.\n"));
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("POST", "/v1/documents", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    answerUnsignedGeneration();
    const int changesBefore = historyChanges;
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    ASSERT_TRUE(waitUntil([&] { return historyChanges > changesBefore && !composer()->isSaving(); }));
    EXPECT_TRUE(bodyText().startsWith("Café da manhã: frutas."));
}

// The continued draft's removal after the new document lost its answer: not said to be still there (it may
// be gone); the history read next shows what the service did.
TEST_F(DocumentsPanelTest, AContinuedDraftWhoseRemovalLostItsAnswerIsNotSaidToStay)
{
    open("dieta");
    panel->modeTabs()->setCurrentIndex(1);
    PatientDocumentHistory* history = panel->ownHistory();
    ASSERT_TRUE(waitUntil([history] { return history->menuOf("5") != nullptr; }));
    ASSERT_TRUE(chooseMenuEntry(history->menuOf("5"), "Continuar escrevendo"));
    ASSERT_TRUE(noticeShown("Rascunho de volta no editor. Ele sai do histórico quando o novo documento for gerado."));
    // Twice: the client sends a request once more on a kept connection that closed under it.
    service().injectFault("DELETE", "/v1/documents/5", FakeFault { FakeFault::Kind::dropAfterWork }, 2);
    answerUnsignedGeneration();
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(lostAnswerTold()) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains("O rascunho anterior continua no histórico."));
    EXPECT_TRUE(waitUntil([history] { return history->documents().hasValue() && history->menuOf("5") == nullptr; }));
}

TEST_F(DocumentsPanelTest, BelowNineHundredPixelsTheLibraryAndTheEditorAreTwoTabs)
{
    resizeWindow(899, 700);
    open("laudo");
    EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::narrow);
    EXPECT_EQ(panel->narrowTabs()->currentIndex(), 0);
    grabToPng(&window(), "documents_panel_899");
    ASSERT_TRUE(clickModel("Laudo padrão"));
    ASSERT_TRUE(waitUntil([this] { return panel->narrowTabs()->currentIndex() == 1; }));
    // "{{idade}}" has no value for this patient: it is filled with nothing rather than left as written.
    EXPECT_TRUE(bodyText().startsWith("Laudo de Ana Beatriz Souza,")) << bodyText().toStdString();
    settleLayouts();
    grabToPng(&window(), "documents_panel_899_editor");
    resizeWindow(900, 700);
    settleLayouts();
    EXPECT_EQ(panel->arrangement(), PatientDocumentsPanel::Arrangement::wideCreate);
}

// The exams of the record are the history of "exames": built again after each generated document, and
// their repeat requests reach the composer.
TEST_F(DocumentsPanelTest, TheHostsHistoryIsBuiltAgainAfterAChangeAndAsksForRepeats)
{
    int built = 0;
    QPointer<QLabel> view;
    open("exames", demoPatient(), true, [&built, &view](QWidget* parent) {
        ++built;
        view = new QLabel(QStringLiteral("exames do paciente"), parent);
        return view.data();
    });
    EXPECT_EQ(built, 1);
    EXPECT_EQ(panel->ownHistory(), nullptr);
    EXPECT_TRUE(service().requestsTo("GET", "/v1/documents").size() == 1u);
    ASSERT_TRUE(requestDocumentRepeat(view, QJsonObject { { "id", 102 } }));
    ASSERT_TRUE(noticeShown("Pedido copiado para o editor. Ajuste o título e a data e gere o novo."));
    EXPECT_TRUE(bodyText().startsWith("Solicito: hemograma completo")) << bodyText().toStdString();
    answerUnsignedGeneration();
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    // Once after the creation, once more when the generation ends.
    ASSERT_TRUE(waitUntil([&built] { return built == 3; }));
    EXPECT_EQ(historyChanges, 2);
    EXPECT_FALSE(requestDocumentRepeat(&window(), QJsonObject { { "id", 102 } }));
}

TEST_F(DocumentsPanelTest, APrescriptionInFreeTextAsksItsKindAndSendsItsText)
{
    // The prescriptions' writes belong to the prescriptions module's routes; this stands in for them.
    service().replace("POST", "/v1/patients/{id}/prescriptions",
        FakeAnswer::json(QJsonObject { { "prescription", QJsonObject { { "id", "rx-1" }, { "type", "controlled" } } },
                             { "sncr_warning", "" } },
            201));
    open("prescricao", demoPatient(), true,
        [](QWidget* parent) { return new QLabel(QStringLiteral("receitas"), parent); });
    EXPECT_FALSE(composer()->professionalField()->isVisible());
    ASSERT_TRUE(requestPrescriptionRepeat(panel->hostHistory(),
        QJsonObject { { "medications",
            QJsonArray { QJsonObject { { "name", "Dipirona 500 mg" }, { "dosage", "1 comprimido" } } } } }));
    EXPECT_EQ(bodyText(), "Dipirona 500 mg: 1 comprimido");
    answers().answerNext(AppChoiceDialog::dialogKey, std::nullopt);
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(service().requestsTo("POST", "/v1/patients/3/prescriptions").empty());
    QPushButton* generate = composer()->generateButton();
    const auto drawn = [](const QIcon& icon) { return icon.pixmap(18, 18).toImage(); };
    EXPECT_EQ(drawn(generate->icon()), drawn(themedIcon(u"description", currentAccent().onSecondary)));
    auto* busy = generate->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->isBusy());
    answers().answerNext(AppChoiceDialog::dialogKey, true);
    answerUnsignedGeneration();
    using namespace std::chrono_literals;
    service().injectFault("POST", "/v1/patients/3/prescriptions", { FakeFault::Kind::late, 3000ms });
    QTest::mouseClick(generate, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([busy] { return busy->isBusy(); })) << "the icon turns into the spinner while saving";
    EXPECT_FALSE(generate->isEnabled());
    grabToPng(composer(), "documents_composer_generating");
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/patients/3/prescriptions").empty(); }));
    ASSERT_TRUE(waitUntil([busy] { return !busy->isBusy(); }));
    EXPECT_EQ(drawn(generate->icon()), drawn(themedIcon(u"description", currentAccent().onSecondary)));
    const QJsonObject sent = service().requestsTo("POST", "/v1/patients/3/prescriptions").front().json().toObject();
    EXPECT_EQ(sent.value("type").toString(), "controlled");
    EXPECT_EQ(sent.value("instructions").toString(), "Dipirona 500 mg: 1 comprimido");
    EXPECT_TRUE(sent.value("medications").toArray().isEmpty());
    EXPECT_TRUE(noticeShown("Receita criada."));
}

// A prescription whose answer was lost is said as unknown; generating the same text again is the retry, so
// the service keeps one prescription. A changed text is a new prescription.
TEST_F(DocumentsPanelTest, APrescriptionGeneratedAgainAfterALostAnswerIsStoredOnce)
{
    const std::shared_ptr<int> stored = storeLosingAnswers(
        service(), "POST", QStringLiteral("/v1/patients/{id}/prescriptions"), [](const RecordedRequest&, int count) {
            return QJsonObject { { "prescription", QJsonObject { { "id", QStringLiteral("rx-%1").arg(count) } } },
                { "sncr_warning", "" } };
        });
    open("prescricao", demoPatient(), true,
        [](QWidget* parent) { return new QLabel(QStringLiteral("receitas"), parent); });
    ASSERT_TRUE(requestPrescriptionRepeat(panel->hostHistory(),
        QJsonObject { { "medications", QJsonArray { QJsonObject { { "name", "Dipirona 500 mg" } } } } }));
    const auto generateAs = [this](bool controlled) {
        answers().answerNext(AppChoiceDialog::dialogKey, controlled);
        answerUnsignedGeneration();
        QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    };
    const auto posts = [this] { return service().requestsTo("POST", "/v1/patients/3/prescriptions"); };
    generateAs(false);
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 1u && !composer()->isSaving(); }));
    ASSERT_TRUE(noticeShown(ErrorTexts::unconfirmedSave)) << notices().join(" | ").toStdString();
    EXPECT_FALSE(notices().contains(QStringLiteral("Receita criada.")));
    EXPECT_EQ(bodyText(), "Dipirona 500 mg");
    generateAs(false);
    ASSERT_TRUE(noticeShown("Receita criada."));
    EXPECT_EQ(*stored, 1);
    requestPrescriptionRepeat(panel->hostHistory(),
        QJsonObject { { "medications", QJsonArray { QJsonObject { { "name", "Dipirona 500 mg" } } } } });
    generateAs(false);
    ASSERT_TRUE(waitUntil([&] { return posts().size() == 3u && !composer()->isSaving(); }));
    EXPECT_EQ(*stored, 2) << "the same text written again later is another prescription";
    const QList<QByteArray> keys = idempotencyKeys(posts());
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys.at(0), keys.at(1));
    EXPECT_NE(keys.at(1), keys.at(2));
}

// "Tópico" writes the prescription in lines: a topic template fills them, a text template brings the
// composer back to "Livre", and the lines are what is sent.
TEST_F(DocumentsPanelTest, APrescriptionInLinesTakesTopicTemplatesAndSendsItsMedications)
{
    service().replace("POST", "/v1/patients/{id}/prescriptions",
        FakeAnswer::json(
            QJsonObject { { "prescription", QJsonObject { { "id", "rx-2" } } }, { "sncr_warning", "Sem SNCR." } },
            201));
    open("prescricao", demoPatient(), true,
        [](QWidget* parent) { return new QLabel(QStringLiteral("receitas"), parent); });
    PrescriptionModes* modes = composer()->modes();
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->mode(), PrescriptionModes::Mode::free);
    modes->setMode(PrescriptionModes::Mode::assisted);
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/documents").back().query.queryItemValue("template_kind"), "topic");
    EXPECT_EQ(readProvider(preferencesProvider).text(prescriptionComposerModeKey), "assisted");
    ASSERT_TRUE(waitUntil([this] { return modelRow("Dor lombar").isValid(); }));
    EXPECT_EQ(modelRow("Dor lombar").data(DocumentLibraryRowDelegate::ButtonsRole).toStringList(),
        (QStringList { DocumentLibraryPane::viewButton, DocumentLibraryPane::launchButton }));
    ASSERT_TRUE(clickModel("Dor lombar"));
    ASSERT_TRUE(noticeShown("Modelo \"Dor lombar\" lançado na receita."));
    EXPECT_FALSE(modes->namedMedications().isEmpty());
    EXPECT_TRUE(composer()->findChild<QPushButton*>("saveTopicModel")->isEnabled());
    grabToPng(&window(), "documents_panel_topic_1366");
    answers().answerNext(AppChoiceDialog::dialogKey, false);
    answerUnsignedGeneration();
    QTest::mouseClick(composer()->generateButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/patients/3/prescriptions").empty(); }));
    const QJsonObject sent = service().requestsTo("POST", "/v1/patients/3/prescriptions").front().json().toObject();
    EXPECT_EQ(sent.value("instructions").toString(), "");
    EXPECT_FALSE(sent.contains("instructions_delta"));
    EXPECT_EQ(sent.value("medications").toArray().first().toObject().value("name").toString(), "Dipirona 500 mg");
    ASSERT_TRUE(noticeShown("Sem SNCR. Conecte em Meu perfil > Anvisa (SNCR)."));
    // A text template in "Tópico" goes back to "Livre".
    library()->selectFolder("f-dermato");
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    modes->setMode(PrescriptionModes::Mode::assisted);
    ASSERT_TRUE(waitUntil([this] { return listSettled(); }));
    ASSERT_TRUE(requestPrescriptionRepeat(panel->hostHistory(), QJsonObject { { "instructions", "Protetor solar." } }));
    ASSERT_TRUE(noticeShown("Voltei para o formato livre: modelo é texto."));
    EXPECT_EQ(modes->mode(), PrescriptionModes::Mode::free);
}

// A topic template goes into the lines: from "Livre" the composer shows "Tópico"; the assistant, which shows
// the lines beside it, stays.
TEST_F(DocumentsPanelTest, ATopicTemplateKeepsTheAssistantAndLeavesFreeTextForTopic)
{
    open("prescricao", demoPatient(), true,
        [](QWidget* parent) { return new QLabel(QStringLiteral("receitas"), parent); });
    PrescriptionModes* modes = composer()->modes();
    ASSERT_NE(modes, nullptr);
    const QJsonObject topic { { "id", "t-9" }, { "title", "Dor lombar" }, { "template_type", "topic" },
        { "medications", QJsonArray { QJsonObject { { "name", "Dipirona 500 mg" } } } } };
    struct Case
    {
        PrescriptionModes::Mode before;
        PrescriptionModes::Mode after;
    };
    for (const Case& c : { Case { PrescriptionModes::Mode::ai, PrescriptionModes::Mode::ai },
             Case { PrescriptionModes::Mode::free, PrescriptionModes::Mode::assisted } }) {
        modes->medications()->clear();
        modes->setMode(c.before);
        EXPECT_TRUE(waitForTask(composer()->actions()->insertModel(topic)));
        EXPECT_EQ(modes->mode(), c.after);
        EXPECT_EQ(modes->namedMedications().size(), 1);
    }
}

// The outside e-prescription page opens only through the service-link check, and says when nothing opened.
TEST_F(DocumentsPanelTest, TheOutsidePrescriptionPageOpensInTheBrowserOrSaysWhy)
{
    open("prescricao", demoPatient(), true,
        [](QWidget* parent) { return new QLabel(QStringLiteral("receitas"), parent); });
    composer()->modes()->setMode(PrescriptionModes::Mode::memed);
    auto* memed = composer()->findChild<MemedEmbedPanel*>();
    ASSERT_NE(memed, nullptr);
    ASSERT_TRUE(waitUntil([memed] { return memed->address().has_value(); }));
    EXPECT_FALSE(composer()->generateButton()->isVisible());
    EXPECT_EQ(*memed->address(), "https://memed.oravela.dev/prescricao/nova");
    // An address the service-link check refuses never reaches the browser, and the user hears so.
    service().replace("POST", "/v1/patients/{id}/prescriptions/memed-session",
        FakeAnswer::json(QJsonObject { { "url", "javascript:alert(1)" } }));
    whileAlive(memed, memed->start(), [] {});
    ASSERT_TRUE(waitUntil([memed] { return memed->address() == "javascript:alert(1)"; }));
    ASSERT_TRUE(waitUntil([memed] { return memed->view() && memed->view()->isVisible(); }));
    QTest::mouseClick(memed->view()->openButton(), Qt::LeftButton);
    ASSERT_TRUE(noticeShown("Não foi possível abrir este endereço no navegador."));
    service().replace("POST", "/v1/patients/{id}/prescriptions/memed-session",
        FakeAnswer::json(
            QJsonObject { { "code", "memed_incomplete_profile" }, { "missing_fields", QJsonArray { "cpf" } } }, 422));
    whileAlive(memed, memed->start(), [] {});
    // The prescriber account's dialog opens for the data the outside service still needs; behind it the panel
    // says nothing failed yet.
    MemedAccountDialog* account = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (account = visibleDialog<MemedAccountDialog>()) != nullptr; }));
    EXPECT_FALSE(memed->message().has_value());
    EXPECT_FALSE(memed->address().has_value());
    account->forceReject();
    ASSERT_TRUE(waitUntil([memed] { return memed->message() == "Conta Memed não vinculada."; }));
    auto* retry = memed->findChild<QPushButton*>(QStringLiteral("memedRetry"));
    ASSERT_NE(retry, nullptr);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->text(), QStringLiteral("Tentar novamente"));
    EXPECT_FALSE(retry->icon().isNull());
    EXPECT_FALSE(memed->findChild<QPushButton*>(QStringLiteral("memedFullScreen"))->icon().isNull());
    // A saved account tries again at once, and the page opens without a message in between.
    auto calls = std::make_shared<int>(0);
    service().replace("POST", "/v1/patients/{id}/prescriptions/memed-session", [calls](const RecordedRequest&) {
        if ((*calls)++ == 0)
            return FakeAnswer::json(QJsonObject { { "code", "memed_unavailable" } }, 422);
        return FakeAnswer::json(QJsonObject { { "url", "https://memed.oravela.dev/prescricao/nova" } });
    });
    answers().answerNext(MemedAccountDialog::dialogKey, true);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([memed] { return memed->address().has_value(); }));
    EXPECT_EQ(*calls, 2);
    EXPECT_FALSE(memed->message().has_value());
}

// Tab walks the composer as it reads, top to bottom (the report's mode switch above the title first), also
// through what is made after the page around it was built (the tag chips once the tags are read, the Memed page
// once chosen or remembered), and only then what follows the panel; every widget stays in the window's one chain.
TEST_F(DocumentsPanelTest, TheComposerIsWalkedInTheOrderItReads)
{
    const auto firstStop = [](QWidget* root) -> QWidget* {
        for (QWidget* child : root ? root->findChildren<QWidget*>() : QList<QWidget*> {}) {
            if ((child->focusPolicy() & Qt::TabFocus) && child->isVisible())
                return child;
        }
        return nullptr;
    };
    const auto memedPage = [firstStop](DocumentComposer* composer) -> QList<QWidget*> {
        auto* memed = composer->findChild<MemedEmbedPanel*>();
        if (!memed || !waitUntil([memed] { return memed->view() && memed->view()->isVisible(); }))
            return {};
        return { firstStop(composer->modes()->switchBar()), memed->view()->openButton(), memed->view()->doneButton() };
    };
    struct Case
    {
        const char* name;
        const char* kind;
        // Chooses what the case shows and answers the stops in the order they read.
        std::function<QList<QWidget*>(DocumentComposer*)> show;
        QString storedMode = {};
    };
    const Case cases[] = {
        { "tags", "dieta",
            [](DocumentComposer* composer) -> QList<QWidget*> {
                QWidget* chip = composer->tagPicker()->findChild<QWidget*>("documentTagChip");
                return { composer->titleField(), chip, composer->findChild<QWidget*>("documentVariableMenu"),
                    composer->findChild<QPushButton*>("composerClear"), composer->generateButton() };
            } },
        { "report switch", "laudo",
            [firstStop](DocumentComposer* composer) -> QList<QWidget*> {
                QWidget* chip = composer->tagPicker()->findChild<QWidget*>("documentTagChip");
                return { firstStop(composer->reportModes()->switchBar()), composer->titleField(), chip,
                    composer->findChild<QPushButton*>("composerClear"), composer->generateButton() };
            } },
        { "memed chosen", "prescricao",
            [memedPage](DocumentComposer* composer) {
                composer->modes()->setMode(PrescriptionModes::Mode::memed);
                return memedPage(composer);
            } },
        { "memed remembered", "prescricao", memedPage, QStringLiteral("memed") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.storedMode.isEmpty())
            (void)scope().read(preferencesProvider).setValue(prescriptionComposerModeKey, c.storedMode);
        open(c.kind, demoPatient(), true, [](QWidget* parent) { return new QLabel(QStringLiteral("lista"), parent); });
        auto* later = new QPushButton(QStringLiteral("Depois"), host);
        host->layout()->addWidget(later);
        later->show();
        // The tags are read again after the page was built: their chips are made anew.
        const QPointer<QWidget> oldManage = composer()->tagPicker()->findChild<QWidget*>("documentTagsManage");
        ASSERT_FALSE(oldManage.isNull());
        whileAlive(panel, document_tags::reload(panel->state()), [] {});
        ASSERT_TRUE(waitUntil([&] {
            const QWidget* manage = composer()->tagPicker()->findChild<QWidget*>("documentTagsManage");
            return !oldManage && manage;
        }));
        QList<QWidget*> expected = c.show(composer());
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_FALSE(expected.contains(nullptr));
        expected.append(later);
        const QWidget* cutOut = widgetOutOfTabChain(&window());
        EXPECT_EQ(cutOut, nullptr) << (cutOut ? describe(cutOut) : QString()).toStdString()
                                   << " fell out of the window's Tab chain";
        expected.first()->setFocus(Qt::TabFocusReason);
        QList<QWidget*> walked;
        for (int i = 0; i < 120 && !walked.contains(later); ++i) {
            QWidget* focused = window().focusWidget();
            if (focused && !walked.contains(focused))
                walked.append(focused);
            QTest::keyClick(focused ? focused : &window(), Qt::Key_Tab);
        }
        qsizetype previous = -1;
        for (QWidget* stop : expected) {
            const qsizetype at = walked.indexOf(stop);
            EXPECT_GT(at, previous) << describe(stop).toStdString() << " comes in its place";
            previous = std::max(previous, at);
        }
        delete later;
    }
}

// The address of a mode just chosen comes while the user looks at another tab: nothing opens over that tab;
// the full page opens by itself once the panel is shown again.
TEST_F(DocumentsPanelTest, AMemedAddressThatComesWhileThePanelIsHiddenWaitsForItToBeShown)
{
    using namespace std::chrono_literals;
    const QString path = QStringLiteral("/v1/patients/3/prescriptions/memed-session");
    answerTheMemedAddressOnce(3500ms);
    std::unique_ptr<MemedEmbedPanel> panel = showShortMemedPanel(true);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 1u; }));
    panel->hide();
    ASSERT_TRUE(waitUntil([&] { return panel->address().has_value(); }));
    EXPECT_FALSE(waitUntil([&] { return service().requestsTo("POST", path).size() > 1u; }, 1s))
        << "no full page over another tab";
    EXPECT_EQ(visibleDialog<QDialog>(), nullptr);

    panel->show();
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 2u; }))
        << "shown again, the full page opens by itself";
    auto* full = panel->findChild<QPushButton*>(QStringLiteral("memedFullScreen"));
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(waitUntil([full] { return full->isVisible(); }));
}

// Short of room, a panel of a mode just chosen opens the full page once by itself, and a press while that page
// is asked for opens no second one; the view shows once there is room, with no new address, and shrinking again
// opens nothing. A panel of a mode restored from the preference never opens the page by itself.
TEST_F(DocumentsPanelTest, AShortMemedPanelOpensTheFullPageOnceByItself)
{
    using namespace std::chrono_literals;
    const QString path = QStringLiteral("/v1/patients/3/prescriptions/memed-session");
    // The panel's own address comes; the full page's is held, so its opening stays under way.
    const std::shared_ptr<int> asked = answerTheMemedAddressOnce(0ms);
    std::unique_ptr<MemedEmbedPanel> panel = showShortMemedPanel(true);
    ASSERT_TRUE(waitUntil([&] { return service().requestsTo("POST", path).size() == 2u; }))
        << "the address, then the full page opened by itself";
    auto* full = panel->findChild<QPushButton*>(QStringLiteral("memedFullScreen"));
    ASSERT_NE(full, nullptr);
    ASSERT_TRUE(waitUntil([full] { return full->isVisible(); }));
    EXPECT_FALSE(full->isEnabled()) << "off while the full page is asked for";
    QTest::mouseClick(full, Qt::LeftButton);
    EXPECT_FALSE(waitUntil([&] { return service().requestsTo("POST", path).size() > 2u; }, 500ms))
        << "a press meanwhile asks for no second page";

    panel->resize(800, MemedEmbedPanel::roomyFrom);
    ASSERT_TRUE(waitUntil([&] { return panel->view() && panel->view()->isVisible(); }));
    panel->resize(800, MemedEmbedPanel::roomyFrom - 1);
    ASSERT_TRUE(waitUntil([full] { return full->isVisible(); }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("POST", path).size(), 2u) << "no new address, and no second opening by itself";
    panel.reset();

    const std::size_t before = service().requestsTo("POST", path).size();
    *asked = 0;
    std::unique_ptr<MemedEmbedPanel> restored = showShortMemedPanel(false);
    auto* button = restored->findChild<QPushButton*>(QStringLiteral("memedFullScreen"));
    ASSERT_TRUE(waitUntil([button] { return button->isVisible(); }));
    settleLayouts();
    EXPECT_EQ(service().requestsTo("POST", path).size(), before + 1) << "only its address";
    EXPECT_TRUE(button->isEnabled());
}

} // namespace
