// The document template editor against the development service: loading, saving, who may see a template,
// the preview, minimising to the dock, deleting, and leaving with unsaved changes.

#include "core/api/document/document_api.h"
#include "core/desktop/desktop_service.h"
#include "core/rich_text/rich_text_controller.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_buttons.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/dialogs/unsaved_changes_pop_scope.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"
#include "core/widgets/rich_text/rich_text_toolbar.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_form_screen.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/documents/models/document_template_form.h"
#include "features/documents/widgets/document_attachment_tile.h"
#include "features/documents/widgets/document_viewers_area.h"

#include "recording_desktop.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

// Folders are sorted without regard to case, so "alfa" comes before "Beta", and a child follows
// its parent, indented by an em space. The folder without a name is shown as "Pasta" but stands
// before "alfa", so that label does not decide its place. The selected "sumida" is not in the list
// and is added last as "Pasta atual", which keeps the current value selectable.
TEST(DocumentTemplateForm, FolderOptionsAreATreeByName)
{
    const JsonList folders { { { "id", "b" }, { "name", "Beta" }, { "parent_id", QJsonValue::Null } },
        { { "id", "a" }, { "name", "alfa" }, { "parent_id", QJsonValue::Null } },
        { { "id", "a1" }, { "name", "Filha" }, { "parent_id", "a" } },
        { { "id", "x" }, { "parent_id", QJsonValue::Null } } };
    QStringList labels;
    for (const AppSelectOption& option : documentFolderOptions(folders, QStringLiteral("sumida")))
        labels.append(option.label);
    EXPECT_EQ(labels,
        (QStringList { "Raiz (sem pasta)", "Pasta", "alfa", QString(QChar(0x2003)) + "Filha", "Beta", "Pasta atual" }));
}

// The result has three meanings. No value means that no request is sent, an empty list opens the
// template to the whole clinic, and a list with ids restricts it to them. Confusing the first two
// would open a restricted template on an ordinary save.
TEST(DocumentTemplateForm, WritesViewersOnlyWhenTheyWereReadAndChanged)
{
    // Builds a state from what the form shows now and what was loaded, in the order read, whole,
    // ids, loaded whole, loaded ids. The cases below depend on that order.
    const auto state = [](bool read, bool whole, QSet<qint64> ids, bool loadedWhole, QSet<qint64> loadedIds) {
        DocumentTemplateState s;
        s.viewersRead = read;
        s.wholeClinic = whole;
        s.viewerIds = ids;
        s.loadedWholeClinic = loadedWhole;
        s.loadedViewerIds = loadedIds;
        return s;
    };
    const struct
    {
        const char* name;
        DocumentTemplateState state;
        bool isNew;
        // The signed-in user. Their id leads a written list, as in { 7, 3, 9 }, so they keep sight
        // of the template. Without it nothing is written, not even a change that opens the
        // template to all.
        std::optional<qint64> self;
        // For an existing template the list must have been read and must differ from the loaded
        // one. A new template has nothing to read, so "only me" gives { 7 } although viewersRead
        // is false, and the whole clinic gives no write at all.
        std::optional<QList<qint64>> written;
    } cases[] = {
        { "new, whole clinic", state(false, true, {}, false, {}), true, 7, std::nullopt },
        { "new, only me", state(false, false, {}, false, {}), true, 7, QList<qint64> { 7 } },
        { "existing, unchanged", state(true, false, { 3 }, false, { 3 }), false, 7, std::nullopt },
        { "existing, opened to all", state(true, true, {}, false, { 3 }), false, 7, QList<qint64> {} },
        { "existing, one more", state(true, false, { 3, 9 }, false, { 3 }), false, 7, QList<qint64> { 7, 3, 9 } },
        { "existing, never read", state(false, true, {}, false, {}), false, 7, std::nullopt },
        { "nobody signed in", state(true, true, {}, false, { 3 }), false, std::nullopt, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.viewersToWrite(c.isNew, c.self), c.written);
    }
}

namespace {

// Opens the editor embedded in a test window with a signed-in session. Saving and leaving are seen
// through the two counters, and what was sent through the requests the development service
// recorded.
class DocumentFormTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
    }

    // Embedded, the editor reports leaving through onClose, so no route is involved. The callbacks
    // just count: the screen stays alive after it "closes", and a test can go on using it.
    DocumentFormScreen* open(DocumentFormInputs inputs)
    {
        inputs.embedded = true;
        inputs.onClose = [this] { ++closed; };
        inputs.onSaved = [this] { ++saved; };
        auto* screen = show(new DocumentFormScreen(std::move(inputs)));
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
        return screen;
    }

    // For templates that exist. It returns once the members have been asked for, which does not
    // mean that the viewers have been applied; a test that depends on them waits for viewersRead
    // as well.
    DocumentFormScreen* openTemplate(const QString& id)
    {
        DocumentFormInputs inputs;
        inputs.documentId = id;
        DocumentFormScreen* screen = open(std::move(inputs));
        // Members and viewers come after the record.
        EXPECT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/access/members").empty(); }));
        settleLayouts();
        return screen;
    }

    // Gives the newest body sent to this path, or no value when nothing was sent. Wait for the
    // request before reading through the result without a check.
    std::optional<QJsonObject> lastBody(const QByteArray& method, const QString& path)
    {
        const auto sent = service().requestsTo(method, path);
        if (sent.empty())
            return std::nullopt;
        return QJsonDocument::fromJson(sent.back().body).object();
    }

    // Counts calls to onClose. Most saves wait for it, since the editor closes after the service
    // has answered.
    int closed = 0;
    // Counts calls to onSaved, which tells a save apart from other ways of closing, such as a
    // deletion.
    int saved = 0;
};

} // namespace

// Changes the title alone, then checks that the update still carries the type, the folder and the
// formatted text beside it.
TEST_F(DocumentFormTest, OpensATemplateAndSavesItWithoutTouchingItsViewers)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("101"));
    EXPECT_EQ(screen->titleField()->text(), QStringLiteral("Receita de protetor solar"));
    EXPECT_TRUE(screen->body()->plainText().contains(u"{{nome_paciente}}"));
    EXPECT_EQ(screen->folderField()->value(), QVariant(QStringLiteral("f-dermato")));
    EXPECT_EQ(screen->viewersArea()->summary(), QStringLiteral("Qualquer pessoa da clínica pode usar este modelo."));
    grabToPng(&window(), "document_form");
    retype(screen->titleField(), QStringLiteral("Receita de protetor solar FPS 50"));
    screen->save();
    // The update and the notice are checked after the editor has closed, when the whole save is
    // over.
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const std::optional<QJsonObject> body = lastBody("PUT", "/v1/documents/101");
    ASSERT_TRUE(body);
    EXPECT_EQ(body->value("title"), "Receita de protetor solar FPS 50");
    EXPECT_EQ(body->value("document_type"), "template");
    EXPECT_EQ(body->value("folder_id"), "f-dermato");
    EXPECT_TRUE(body->value("body_delta").isArray());
    // The viewers were not changed, so viewersToWrite gives no value and the save leaves their
    // list alone.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/101/viewers").empty());
    EXPECT_EQ(saved, 1);
    EXPECT_TRUE(notices().contains("Documento atualizado"));
}

TEST_F(DocumentFormTest, ClearingTheTextOfATemplateWithAFileSendsTheEmptiedText)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("105"));
    // The length counts the closing line break, so one less replaces all the text and keeps that
    // break. Writing something first makes the clearing a real edit, whatever the template held
    // before.
    screen->body()->replaceText(0, screen->body()->length() - 1, QStringLiteral("Texto provisório"));
    screen->body()->replaceText(0, screen->body()->length() - 1, QString());
    screen->save();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const std::optional<QJsonObject> body = lastBody("PUT", "/v1/documents/105");
    ASSERT_TRUE(body);
    // The empty text must be in the request. Leaving the field out would not tell the service that
    // the text was cleared.
    EXPECT_EQ(body->value("body"), "");
    EXPECT_TRUE(body->value("body_delta").isArray());
}

TEST_F(DocumentFormTest, ARestrictedTemplateStaysRestrictedThroughTheDockWhenViewersWereNeverRead)
{
    // The failing answer is set before the editor opens, because the viewers are asked for as part
    // of loading.
    service().replace("GET", "/v1/documents/102/viewers", FakeAnswer::json(QJsonObject {}, 500));
    DocumentFormScreen* screen = openTemplate(QStringLiteral("102"));
    EXPECT_TRUE(
        shows(screen, QStringLiteral("Não consegui carregar quem pode ver este modelo. Salvar não muda a lista.")));
    retype(screen->titleField(), QStringLiteral("Pedido de hemograma e TSH"));
    // Minimising hands the draft to the dock. It has to carry that the viewers were never read, or
    // the restored form would take its empty list for a real choice.
    screen->minimize();
    FloatingEditorDockController& dock = readProvider(floatingEditorDockProvider);
    ASSERT_EQ(dock.sessions().size(), 1);
    // The dock holds its own editor for the session, so the test goes on with that one and not
    // with the screen it opened first.
    auto* restored = qobject_cast<DocumentFormScreen*>(dock.sessions().first().view.data());
    ASSERT_TRUE(restored);
    // Placed in the test window, as the dock's view has to be shown somewhere before it is used.
    restored->setParent(&window());
    ASSERT_TRUE(waitUntil([restored] { return !restored->isLoading(); }));
    EXPECT_EQ(restored->titleField()->text(), QStringLiteral("Pedido de hemograma e TSH"));
    restored->save();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/documents/102").empty(); }));
    // A finished save takes the session out of the dock. Waiting for this lets the whole save run
    // before checking that no viewers were written.
    ASSERT_TRUE(waitUntil([&dock] { return dock.sessions().isEmpty(); }));
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/102/viewers").empty())
        << "a list never read must not open the template to the clinic";
}

TEST_F(DocumentFormTest, ARestoredDraftWritesViewersOnlyWhenTheyChanged)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("102"));
    // The request for members may be seen before the viewers are applied, so the test waits for
    // the flag itself. Minimising earlier would carry a draft whose list was not read.
    ASSERT_TRUE(waitUntil([screen] { return screen->state().viewersRead; }));
    EXPECT_FALSE(screen->state().wholeClinic);
    EXPECT_EQ(screen->viewersArea()->summary(),
        QStringLiteral("Você, a direção da clínica e mais 1 pessoa veem este modelo."));
    grabToPng(&window(), "document_form_restricted");
    screen->minimize();
    FloatingEditorDockController& dock = readProvider(floatingEditorDockProvider);
    auto* restored = qobject_cast<DocumentFormScreen*>(dock.sessions().first().view.data());
    ASSERT_TRUE(restored);
    restored->setParent(&window());
    ASSERT_TRUE(waitUntil([restored] { return !restored->isLoading(); }));
    // The template was loaded as restricted, so this click opens it to the whole clinic and makes
    // the state differ from what was loaded.
    restored->viewersArea()->wholeClinicSwitch()->click();
    restored->save();
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("PUT", "/v1/documents/102/viewers").empty(); }));
    // An empty list is how the service is told that everyone in the clinic may see the template.
    EXPECT_EQ(lastBody("PUT", "/v1/documents/102/viewers")->value("user_ids").toArray(), QJsonArray {});
}

TEST_F(DocumentFormTest, ANewTemplateNeedsATitleAndTextAndWritesViewersOnlyWhenRestricted)
{
    DocumentFormInputs inputs;
    inputs.folderId = QStringLiteral("f-exames");
    DocumentFormScreen* screen = open(std::move(inputs));
    // Spaces alone do not count as a title, for the save or for the preview.
    retype(screen->titleField(), QStringLiteral("   "));
    screen->save();
    EXPECT_TRUE(notices().contains("Preencha o título e o conteúdo do documento."));
    screen->preview();
    EXPECT_TRUE(notices().contains("Informe o título para pré-visualizar."));
    retype(screen->titleField(), QStringLiteral("Pedido de raio X"));
    // Inserts at the start, before the line break that an empty document already has.
    screen->body()->replaceText(0, 0, QStringLiteral("Raio X de tórax PA e perfil.\n"));
    // A new template starts open to the whole clinic, so one click restricts it to its author.
    screen->viewersArea()->wholeClinicSwitch()->click();
    EXPECT_EQ(screen->viewersArea()->summary(), QStringLiteral("Só você e a direção da clínica veem este modelo."));
    screen->save();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const std::optional<QJsonObject> created = lastBody("POST", "/v1/documents");
    ASSERT_TRUE(created);
    EXPECT_EQ(created->value("folder_id"), "f-exames");
    EXPECT_EQ(created->value("status"), "published");
    EXPECT_EQ(created->value("patient_id"), QJsonValue::Null);
    // The id comes from the service and is not known here, so the write is found by the end of its
    // path.
    std::vector<RecordedRequest> viewers;
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "PUT" && request.path.endsWith(u"/viewers"))
            viewers.push_back(request);
    }
    ASSERT_EQ(viewers.size(), 1u);
    // The signed-in user is the single viewer, as in the "only me" case of viewersToWrite.
    EXPECT_EQ(QJsonDocument::fromJson(viewers.front().body).object().value("user_ids").toArray(), QJsonArray { 1 });
    EXPECT_TRUE(notices().contains("Documento criado"));
}

// A new template whose answer was lost is sent again under its first key, so the service makes one; the
// viewers follow the template the retry was answered with.
TEST_F(DocumentFormTest, ACreateWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    DocumentFormScreen* screen = open(DocumentFormInputs {});
    retype(screen->titleField(), QStringLiteral("Pedido de ultrassom"));
    screen->body()->replaceText(0, 0, QStringLiteral("Ultrassom de abdome total.\n"));
    // Restricts the template, so that there is a viewers request to follow the creation.
    screen->viewersArea()->wholeClinicSwitch()->click();
    // The service does the work and then drops the answer: the template exists, but the editor
    // cannot know it.
    service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork });
    screen->save();
    // Both conditions are needed. Before the request goes out the editor may not be saving yet,
    // and that moment must not pass for the end of the save.
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("POST", "/v1/documents").empty() && !screen->isSaving(); }));
    // The form stays open without a success notice, so the user can try again.
    EXPECT_EQ(closed, 0);
    EXPECT_FALSE(notices().join(u'|').contains(u"Documento criado"));
    screen->save();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const auto created = service().requestsTo("POST", "/v1/documents");
    ASSERT_EQ(created.size(), 2u);
    // Checked first, because two missing keys would also be equal to each other.
    EXPECT_FALSE(created.at(0).header("Idempotency-Key").isEmpty());
    EXPECT_EQ(created.at(0).header("Idempotency-Key"), created.at(1).header("Idempotency-Key"));
    int viewerWrites = 0;
    for (const RecordedRequest& request : service().requests())
        viewerWrites += request.method == "PUT" && request.path.endsWith(u"/viewers") ? 1 : 0;
    // Counted over both attempts. The first had no answer and so no id to write viewers for; the
    // second writes them once.
    EXPECT_EQ(viewerWrites, 1);
    EXPECT_TRUE(notices().contains("Documento criado"));
}

// Edited after its creation lost its answer, the template is still made once: the creation goes again under
// its first key and the new text follows as the update of the template the service made.
TEST_F(DocumentFormTest, ATemplateEditedAfterItsCreationLostItsAnswerIsMadeOnce)
{
    DocumentFormScreen* screen = open(DocumentFormInputs {});
    retype(screen->titleField(), QStringLiteral("Pedido de exame"));
    screen->body()->replaceText(0, 0, QStringLiteral("Hemograma completo.\n"));
    service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork });
    screen->save();
    ASSERT_TRUE(
        waitUntil([&] { return !service().requestsTo("POST", "/v1/documents").empty() && !screen->isSaving(); }));
    // Edited between the two attempts, so the form now differs from what was first sent. The
    // requests should run: creation with "Pedido de exame", the same creation again, then an
    // update with "Pedido de exames".
    retype(screen->titleField(), QStringLiteral("Pedido de exames"));
    screen->save();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const auto created = service().requestsTo("POST", "/v1/documents");
    ASSERT_EQ(created.size(), 2u);
    // The same key lets the service recognise the creation and answer with the template it already
    // made.
    EXPECT_EQ(created.at(0).header("Idempotency-Key"), created.at(1).header("Idempotency-Key"));
    EXPECT_EQ(created.at(1).json().toObject().value(u"title").toString(), u"Pedido de exame")
        << "sent again as first sent, so the service answers with the template it made";
    std::vector<RecordedRequest> edits;
    // Viewers go under the same path and with the same method, so they are left out of the count
    // of text updates.
    for (const RecordedRequest& request : service().requests()) {
        if (request.method == "PUT" && request.path.startsWith(u"/v1/documents/")
            && !request.path.endsWith(u"/viewers"))
            edits.push_back(request);
    }
    ASSERT_EQ(edits.size(), 1u) << "the edited text follows as an update";
    EXPECT_EQ(edits.front().json().toObject().value(u"title").toString(), u"Pedido de exames");
    EXPECT_TRUE(notices().contains("Documento criado"));
}

// Opened by its address, the editor is a page: the page's loading state until the template came, then its
// header with the tools in their order over the form; the save turns a ring in its button, and leaving with no
// page to go back to lands on the templates.
TEST_F(DocumentFormTest, ByItsAddressTheEditorIsAPageThatShowsItsLoadAndItsSave)
{
    // The real record is read before its answer is replaced, so the delayed answer carries the
    // same data.
    const QJsonObject stored = waitForTask(readProvider(documentApiProvider).getDocument(QStringLiteral("101")));
    // The delay leaves time to see the loading state. The delayed answer to PUT below does the
    // same for the ring in the button.
    service().replace("GET", "/v1/documents/101",
        FakeAnswer::json(QJsonObject { { "document", stored } }).after(std::chrono::milliseconds(3000)));
    service().replace(
        "PUT", "/v1/documents/101", FakeAnswer::json(QJsonObject {}).after(std::chrono::milliseconds(3000)));
    AppRouter& router = readProvider(appRouterProvider);
    // Gives the router a known place to start from, so that the move after the save can be seen.
    router.go(QStringLiteral("/dashboard"));
    DocumentFormInputs inputs;
    inputs.documentId = QStringLiteral("101");
    // Not embedded and without callbacks, so leaving goes through the router. The open helper is
    // no use here: it sets embedded and returns after the loading that this test watches.
    auto* screen = show(new DocumentFormScreen(std::move(inputs)));
    auto* page = screen->findChild<PageScaffold*>();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status(), PageStatus::loading);
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    EXPECT_EQ(page->status(), PageStatus::data);
    EXPECT_EQ(screen->titleField()->text(), QStringLiteral("Receita de protetor solar"));
    auto* header = qobject_cast<PageHeader*>(page->header());
    ASSERT_TRUE(header);
    EXPECT_TRUE(shows(header, QStringLiteral("Editar documento")));
    QStringList tools;
    // The tools are compared in the order they are found in the header, so adding or moving one
    // changes this list.
    for (const QToolButton* tool : header->findChildren<QToolButton*>())
        tools.append(tool->toolTip());
    EXPECT_EQ(tools,
        QStringList({ "Voltar", "Minimizar — continue navegando e volte quando quiser", "Pré-visualizar impressão",
            "Excluir documento" }));
    grabToPng(&window(), "document_form_page");
    auto* saveButton = screen->findChild<QPushButton*>(QStringLiteral("documentSave"));
    ASSERT_TRUE(saveButton);
    ASSERT_TRUE(click(screen, QStringLiteral("Salvar alterações")));
    auto* ring = saveButton->findChild<BusyButtonIcon*>();
    // The ring and the disabled button are checked without waiting, since both must be there as
    // soon as the click is handled.
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isBusy());
    EXPECT_FALSE(saveButton->isEnabled());
    ASSERT_TRUE(waitUntil([&router] { return router.current().location() != u"/dashboard"; }));
    EXPECT_EQ(router.current().location(), "/configuracoes?tab=documentos");
    EXPECT_TRUE(notices().contains("Documento atualizado"));
    // One request for one click, with the button disabled while the answer was on its way.
    EXPECT_EQ(service().requestsTo("PUT", "/v1/documents/101").size(), 1u);
}

// Embedded, the editor shows only its spinner while the template is read: no header, no form to type into.
TEST_F(DocumentFormTest, EmbeddedWhileTheTemplateLoadsOnlyTheSpinnerShows)
{
    const QJsonObject stored = waitForTask(readProvider(documentApiProvider).getDocument(QStringLiteral("101")));
    service().replace("GET", "/v1/documents/101",
        FakeAnswer::json(QJsonObject { { "document", stored } }).after(std::chrono::milliseconds(3000)));
    DocumentFormInputs inputs;
    inputs.documentId = QStringLiteral("101");
    inputs.embedded = true;
    // Shown directly, because the open helper would return after the spinner had gone.
    auto* screen = show(new DocumentFormScreen(std::move(inputs)));
    ASSERT_TRUE(screen->isLoading());
    EXPECT_TRUE(screen->findChild<BusySpinner*>()->isVisible());
    EXPECT_FALSE(shows(screen, QStringLiteral("Editar documento")));
    // The field exists from the start but is hidden, so nothing can be typed that the loaded
    // record would then replace.
    EXPECT_FALSE(screen->titleField()->isVisible());
    ASSERT_TRUE(waitUntil([screen] { return !screen->isLoading(); }));
    EXPECT_TRUE(shows(screen, QStringLiteral("Editar documento")));
    EXPECT_EQ(screen->titleField()->text(), QStringLiteral("Receita de protetor solar"));
}

// Under 420 px of form the buttons take their short labels, the preview a text button.
TEST_F(DocumentFormTest, NarrowFormsShortenTheButtons)
{
    // One combination of new or existing template and window width, with the labels expected on
    // the two buttons.
    struct Case
    {
        bool editing;
        int width;
        const char* preview;
        const char* save;
        // Whether the preview is a text button. Both kinds are QPushButton, so the class alone
        // does not tell them apart.
        bool textPreview;
    };
    for (const Case c : { Case { false, 1000, "Pré-visualizar", "Criar documento", false },
             Case { false, 400, "Prévia", "Criar", true }, Case { true, 400, "Prévia", "Salvar", true },
             Case { true, 1000, "Pré-visualizar", "Salvar alterações", false } }) {
        SCOPED_TRACE(c.width);
        DocumentFormInputs inputs;
        if (c.editing)
            inputs.documentId = QStringLiteral("101");
        DocumentFormScreen* screen = open(std::move(inputs));
        // The form opens at 1366 and is narrowed afterwards, so the labels must follow a resize
        // and not just the width at opening.
        resizeWindow(c.width, 768);
        settleLayouts();
        QPushButton* save = screen->findChild<QPushButton*>(QStringLiteral("documentSave"));
        ASSERT_NE(save, nullptr);
        EXPECT_EQ(save->text(), QString::fromUtf8(c.save));
        // Without this flag, a preview button with the wrong label would match nothing in the loop
        // and the case would pass.
        bool found = false;
        for (QPushButton* button : screen->findChildren<QPushButton*>()) {
            if (button->text() == QString::fromUtf8(c.preview)) {
                found = true;
                EXPECT_EQ(isTextButton(button), c.textPreview);
            }
        }
        EXPECT_TRUE(found) << c.preview;
        if (c.width < 420 && !c.editing)
            grabToPng(&window(), QStringLiteral("document_form_narrow"));
        // Back to the full width, so that the next form also opens wide.
        resizeWindow(1366, 768);
    }
}

// Under 600 px the folder sits above the viewers with the variable menu under them at the right, and the form
// keeps to the width it is given; from 600 px the three share a row.
TEST_F(DocumentFormTest, NarrowFormsStackTheFolderAboveTheViewers)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("101"));
    auto* scroll = screen->findChild<QScrollArea*>(QStringLiteral("documentFormScroll"));
    auto* folder = screen->findChild<QWidget*>(QStringLiteral("documentFolder"));
    auto* viewers = screen->findChild<QWidget*>(QStringLiteral("documentViewersArea"));
    auto* variables = screen->findChild<QWidget*>(QStringLiteral("documentVariableMenu"));
    // All four are found by object name, and a changed name stops the test here instead of at a
    // null pointer below.
    ASSERT_TRUE(scroll && folder && viewers && variables);
    // Measured inside the scrolled widget, so the scroll position does not change the result.
    const auto top = [scroll](const QWidget* w) { return w->mapTo(scroll->widget(), QPoint(0, 0)).y(); };
    const auto right = [scroll](const QWidget* w) { return w->mapTo(scroll->widget(), QPoint(w->width(), 0)).x(); };
    for (const int width : { 1000, 560, 400 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 768);
        settleLayouts();
        const int available = scroll->viewport()->width();
        // The limit applies to the room in the viewport, which can be less than the window's
        // width, so the expected layout is taken from there.
        const bool stacked = available < 600;
        EXPECT_LE(scroll->widget()->width(), available) << "no part of the form is held wider than its room";
        if (stacked) {
            EXPECT_GE(top(viewers), top(folder) + folder->height());
            EXPECT_GE(top(variables), top(viewers) + viewers->height());
            // Up to 16 pixels are allowed between the menu and the right edge, for the margin of
            // the form.
            EXPECT_GE(right(variables), scroll->widget()->width() - 16) << "at the right";
        } else {
            EXPECT_EQ(top(viewers), top(folder));
            EXPECT_EQ(top(variables), top(folder));
        }
        // The text's toolbar turns narrow below the editor's wide width (the form opened at 1366) and stays on
        // screen as it does.
        int shownBars = 0;
        // The editor may hold more than one toolbar, so the hidden ones are skipped and the
        // visible ones counted. Exactly one must show at each width: none would leave the text
        // without tools, and two would repeat them.
        for (const RichTextToolbar* bar : screen->findChildren<RichTextToolbar*>()) {
            if (bar->isVisible()) {
                ++shownBars;
                EXPECT_TRUE(bar->isNarrow());
            }
        }
        EXPECT_EQ(shownBars, 1);
        if (width == 400)
            grabToPng(&window(), QStringLiteral("document_form_stacked"));
    }
    resizeWindow(1366, 768);
}

// The template's stored file: the mark of its type, its name on one line, and a tap that asks for its address
// (a small ring meanwhile) and hands it to the browser.
TEST_F(DocumentFormTest, TheAttachmentTileShowsItsTypeAndOpensThroughTheServicesAddress)
{
    RecordingDesktopService desktop;
    // Replaces the real desktop before the tile is made, so that opening an address is recorded
    // and no browser starts.
    scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
    const QString longName = QStringLiteral("receituario-antigo-da-clinica-com-timbrado-e-assinatura-digitalizada.pdf");
    auto* tile = show(new DocumentAttachmentTile);
    // Narrow enough that the long name has to be cut.
    tile->setFixedWidth(300);
    const struct
    {
        const char* mime;
        const char* icon;
    } types[] = { { "application/pdf", "picture_as_pdf" }, { "image/png", "image" },
        { "application/msword", "insert_drive_file" }, { "", "insert_drive_file" } };
    for (const auto& type : types) {
        SCOPED_TRACE(type.mime);
        tile->setStoredFile(QJsonObject { { "id", "sf-9" }, { "original_name", longName },
            { "mime_type", QString::fromUtf8(type.mime) }, { "status", "uploading" } });
        const auto* thumbnail = tile->findChildren<QLabel*>().value(0);
        // The thumbnail is the tile's first label.
        ASSERT_TRUE(thumbnail);
        EXPECT_EQ(thumbnail->property("iconName").toString(), QString::fromUtf8(type.icon));
    }
    settleLayouts();
    const auto* name = tile->findChild<ElidedLabel*>(QStringLiteral("documentAttachmentName"));
    ASSERT_TRUE(name);
    EXPECT_EQ(name->toolTip(), longName) << "cut with an ellipsis, the whole name on hover";
    grabToPng(tile, "document_attachment_tile");

    const struct
    {
        const char* name;
        FakeAnswer answer;
        // The notice expected from the failure. Without one, the address must reach the desktop.
        const char* notice; // none: opened
    } cases[] = {
        { "a signed address", FakeAnswer::json(QJsonObject { { "download_url", "https://files.example/sf-9.pdf" } }),
            nullptr },
        { "an address that cannot open", FakeAnswer::json(QJsonObject { { "download_url", "ftp://files/sf-9" } }),
            "Anexo indisponível para abrir." },
        { "a failed request", FakeAnswer::json(QJsonObject { { "message", "Arquivo não encontrado." } }, 404),
            "Erro ao abrir anexo: Arquivo não encontrado." },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeAnswer answer = c.answer;
        service().replace("GET", "/v1/files/sf-9/download-url", answer.after(std::chrono::milliseconds(3000)));
        // The recorded addresses and the notices pile up over the cases, so each case compares
        // with the counts taken before its click.
        const qsizetype opened = desktop.opened.size();
        const int told = newestNotice();
        QTest::mouseClick(tile, Qt::LeftButton);
        // Checked right after the click: the delayed answer keeps the tile in this state long
        // enough to see the ring.
        ASSERT_TRUE(tile->isOpening());
        const auto* ring = tile->findChild<BusySpinner*>();
        ASSERT_TRUE(ring);
        EXPECT_TRUE(ring->isVisible());
        ASSERT_TRUE(waitUntil([tile] { return !tile->isOpening(); }));
        EXPECT_FALSE(ring->isVisible());
        if (c.notice) {
            // The notice may come after the tile stops opening, so it is waited for before the
            // last one is read.
            ASSERT_TRUE(waitUntil([&] { return newestNotice() > told; }));
            EXPECT_EQ(notices().last(), QString::fromUtf8(c.notice));
            // An address that is not for the web, such as ftp, is refused with a notice and does
            // not reach the desktop.
            EXPECT_EQ(desktop.opened.size(), opened);
        } else {
            ASSERT_EQ(desktop.opened.size(), opened + 1);
            EXPECT_EQ(desktop.opened.last(), QUrl("https://files.example/sf-9.pdf"));
        }
    }
}

// A ready picture shows in the thumbnail, a small ring turning over the type mark until it arrives; a tile that
// shows the same file again takes the picture the cache already holds.
TEST_F(DocumentFormTest, TheAttachmentTileShowsAReadyPictureWithARingWhileItComes)
{
    // A small picture of one colour, encoded in memory, so that one pixel is enough to know it
    // arrived.
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    red.save(&buffer, "PNG");
    service().replace(
        "GET", "/arquivos/foto.png", FakeAnswer::text(png, 200, "image/png").after(std::chrono::milliseconds(3000)));
    // The address points at the development service itself, which makes the fetch of the picture a
    // request that can be counted.
    const QString address = service().origin().toString() + QStringLiteral("/arquivos/foto.png");
    service().replace(
        "GET", "/v1/files/sf-7/download-url", FakeAnswer::json(QJsonObject { { "download_url", address } }));
    const QJsonObject picture { { "id", "sf-7" }, { "original_name", "foto.png" }, { "mime_type", "image/png" },
        { "status", "ready" } };
    // The first round fetches the picture and the second makes a new tile for the same file. The
    // order matters, since the second depends on what the first left in the cache.
    for (const char* round : { "fetched", "already held" }) {
        SCOPED_TRACE(round);
        auto* tile = show(new DocumentAttachmentTile);
        tile->setStoredFile(picture);
        auto* ring = tile->findChild<BusySpinner*>(QStringLiteral("documentAttachmentPictureRing"));
        ASSERT_TRUE(ring);
        const auto* thumbnail = tile->findChildren<QLabel*>().value(0);
        // The ring is required in the first round alone, because a picture already held may show
        // at once.
        if (QByteArray(round) == "fetched") {
            ASSERT_TRUE(waitUntil([&] { return ring->isVisible(); })) << "a ring while the picture comes";
            EXPECT_EQ(thumbnail->property("iconName").toString(), QStringLiteral("image"));
        }
        // The source is 8 pixels wide, so a red pixel at (22, 22) also means that it was scaled up
        // to fill the thumbnail.
        ASSERT_TRUE(waitUntil([&] { return thumbnail->pixmap().toImage().pixelColor(22, 22) == QColor(Qt::red); }));
        EXPECT_FALSE(ring->isVisible());
        if (QByteArray(round) == "fetched") {
            EXPECT_EQ(service().requestsTo("GET", "/arquivos/foto.png").size(), 1U);
        }
        tile->close();
    }
    // Still one request after both rounds.
    EXPECT_EQ(service().requestsTo("GET", "/arquivos/foto.png").size(), 1U) << "the second tile used the held picture";
}

// The same screen is left three times: unchanged, edited with the answer to stay, and edited with
// the answer to leave.
TEST_F(DocumentFormTest, LeavingWithUnsavedChangesAsksFirst)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("106"));
    screen->requestLeave();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; })) << "nothing changed: leaves at once";
    screen->body()->replaceText(0, 0, QStringLiteral("Nova linha. "));
    // The answer is queued before leaving, so the question is answered as soon as it is asked.
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    screen->requestLeave();
    // Checks that something does not happen, so it runs for its full time on each pass; the short
    // limit keeps the test quick.
    EXPECT_FALSE(waitUntil([this] { return closed == 2; }, std::chrono::milliseconds(200)));
    answers().answerNext(UnsavedChangesPopScope::dialogKey, true);
    screen->requestLeave();
    // The counter goes from 1 to 2, so the refused attempt in between did not close the editor.
    EXPECT_TRUE(waitUntil([this] { return closed == 2; }));
}

// Text typed while the viewers were still on their way is not taken as saved when they come.
TEST_F(DocumentFormTest, TextTypedBeforeTheViewersCameIsStillAskedAboutOnLeaving)
{
    service().replace("GET", "/v1/documents/106/viewers",
        FakeAnswer::json(QJsonObject { { "restricted", false }, { "viewers", QJsonArray {} } })
            .after(std::chrono::milliseconds(400)));
    DocumentFormInputs inputs;
    inputs.documentId = QStringLiteral("106");
    // The plain helper returns when the record is there. openTemplate would also wait for the
    // members, and the text has to be typed before that.
    DocumentFormScreen* screen = open(std::move(inputs));
    screen->body()->replaceText(0, 0, QStringLiteral("Digitado cedo. "));
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("GET", "/v1/access/members").empty(); }));
    answers().answerNext(UnsavedChangesPopScope::dialogKey, false);
    screen->requestLeave();
    // The queued answer is used up when the question is asked. If the early text had been taken as
    // saved, the answer would stay pending and this wait would fail.
    ASSERT_TRUE(waitUntil([this] { return !answers().hasPending(UnsavedChangesPopScope::dialogKey); }));
    EXPECT_EQ(closed, 0) << "the early text was dropped without asking";
}

TEST_F(DocumentFormTest, PreviewsUnsavedTextWithTheTemplatesOwnMemoryKey)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("101"));
    // The text is not saved, so the preview has to send it from the form and cannot rely on the
    // stored template.
    screen->body()->replaceText(0, 0, QStringLiteral("Ainda não salvo. "));
    screen->preview();
    DocumentPrintPreviewDialog* preview = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
    // Both are needed: the PDF shows that the first request was answered, and the print templates
    // must be loaded before one can be chosen.
    ASSERT_TRUE(waitUntil([&] { return preview->hasPdf() && !preview->isLoadingTemplates(); }));
    const std::optional<QJsonObject> body = lastBody("POST", "/v1/documents/preview-pdf");
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->value("body").toString().startsWith(u"Ainda não salvo."));
    EXPECT_EQ(body->value("document_type_id"), "dt-prescricao");
    // A template belongs to no patient, so the field is left out altogether.
    EXPECT_FALSE(body->contains("patient_id"));
    ASSERT_TRUE(chooseOption(preview->templateField(), QStringLiteral("Papel timbrado")));
    ASSERT_TRUE(
        waitUntil([&] { return lastBody("POST", "/v1/documents/preview-pdf")->contains("print_template_id"); }));
    EXPECT_EQ(lastBody("POST", "/v1/documents/preview-pdf")->value("print_template_id"), "504");
    preview->reject();
}

TEST_F(DocumentFormTest, ATemplateTheServiceNoLongerHasClosesWithTheReason)
{
    DocumentFormInputs inputs;
    inputs.documentId = QStringLiteral("999");
    // The id is unknown to the service. Loading ends in an error, and the editor closes by itself
    // without a save or a click.
    open(std::move(inputs));
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    EXPECT_TRUE(notices().first().startsWith(u"Erro ao carregar dados: ")) << notices().join(u'|').toStdString();
}

TEST_F(DocumentFormTest, DeletesAfterConfirming)
{
    DocumentFormScreen* screen = openTemplate(QStringLiteral("106"));
    // Refused first. The short wait then shows that no deletion goes out without the confirmation.
    answers().answerNext(confirmDialogKey, false);
    screen->remove();
    EXPECT_FALSE(waitUntil([this] { return !service().requestsTo("DELETE", "/v1/documents/106").empty(); },
        std::chrono::milliseconds(200)));
    answers().answerNext(confirmDialogKey, true);
    screen->remove();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    // One request over both attempts, the one that was confirmed.
    EXPECT_EQ(service().requestsTo("DELETE", "/v1/documents/106").size(), 1u);
    EXPECT_TRUE(notices().contains("Documento excluído"));
    // A deletion closes the editor through onClose and does not report a save.
    EXPECT_EQ(saved, 0);
}
