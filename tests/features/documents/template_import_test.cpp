// Templates read out of the clinic's PDFs: the block rules, and the dialog picking files, reviewing and
// creating against the development service's reader. Also the topic template editor, which stores
// prescriptions made of medication lines.

#include "core/api/document/document_api.h"
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/widgets/data/app_badge.h"
#include "core/widgets/fields/app_field_frame.h"
#include "core/widgets/files/file_picker.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "core/widgets/foundation/busy_spinner.h"
#include "core/widgets/foundation/divider_line.h"
#include "core/widgets/foundation/elided_label.h"
#include "features/documents/document_template_import_dialog.h"
#include "features/documents/models/prescription_medications_controller.h"
#include "features/documents/models/template_import.h"
#include "features/documents/topic_template_editor.h"

#include "demo_files.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The title fills both the extracted title and the editable name, so a test can blank one and see
// what the other gives. The texts go through fromUtf8 because the literals hold accented
// characters.
ImportedTemplateBlock importBlock(const char* kind, const char* title, const char* body, bool selected = true)
{
    ImportedTemplateBlock block;
    block.kind = QString::fromUtf8(kind);
    block.extractedTitle = QString::fromUtf8(title);
    block.name = block.extractedTitle;
    block.body = QString::fromUtf8(body);
    block.selected = selected;
    return block;
}

} // namespace

TEST(TemplateImport, MarksRepeatsAndExistingTemplates)
{
    // The set outlives a single call: parseBlocks looks hashes up in it and adds the new ones,
    // which is what lets the second call below recognise a hash from the first file.
    QSet<QString> seen;
    // In order: a fresh block whose title needs trimming, a second "h1", two blocks with an empty
    // and an absent hash, and one the service itself reports as a duplicate. The last two kinds of
    // duplicate come unselected but stay in the list, so five records give five blocks.
    const JsonList first { { { "hash", "h1" }, { "title", " Receita " }, { "body", "A" } },
        { { "hash", "h1" }, { "kind", "prescricao" }, { "title", "Cópia" }, { "body", "A" } },
        { { "hash", "" }, { "kind", "exames" }, { "body", "B" } }, { { "body", "B" } },
        { { "hash", "h2" }, { "kind", "exames" }, { "duplicate_of", QJsonObject { { "title", "Pedido antigo" } } } } };
    const QList<ImportedTemplateBlock> blocks = template_import::parseBlocks(first, seen, QStringLiteral("a.pdf"));
    ASSERT_EQ(blocks.size(), 5);
    EXPECT_EQ(blocks.at(0).kind, QStringLiteral("prescricao")) << "no kind reads as a prescription";
    EXPECT_EQ(blocks.at(0).name, QStringLiteral("Receita"));
    EXPECT_TRUE(blocks.at(0).selected);
    EXPECT_TRUE(blocks.at(1).repeatedInBatch);
    EXPECT_FALSE(blocks.at(1).selected);
    EXPECT_EQ(blocks.at(1).duplicateLabel(), QStringLiteral("Repetido neste envio"));
    EXPECT_FALSE(blocks.at(3).repeatedInBatch) << "empty hashes never repeat";
    EXPECT_FALSE(blocks.at(4).selected);
    EXPECT_EQ(blocks.at(4).duplicateLabel(), QStringLiteral("Já existe: Pedido antigo"));
    // "h2" was seen just once before, on the block marked as already existing. Its hash counts as
    // seen all the same.
    const QList<ImportedTemplateBlock> second
        = template_import::parseBlocks({ { { "hash", "h2" }, { "body", "C" } } }, seen, QStringLiteral("b.pdf"));
    EXPECT_TRUE(second.first().repeatedInBatch) << "a hash seen in an earlier file repeats too";
}

TEST(TemplateImport, BuildsOneTemplateEachOrOnePerKind)
{
    QList<ImportedTemplateBlock> blocks { importBlock("prescricao", "R1", "a"), importBlock("prescricao", "R2", "b"),
        importBlock("prescricao", "R3", "c"), importBlock("exames", "E1", "x"), importBlock("atestado", "T", "t"),
        importBlock("exames", "E2", "y", false) };
    // A blank name falls back to the extracted title, "R2". With both empty the third block gets
    // the fixed "Modelo importado". "E2" is unselected and must appear in neither result.
    blocks[1].name = QStringLiteral("  ");
    blocks[2].name.clear();
    blocks[2].extractedTitle.clear();
    EXPECT_EQ(template_import::templatesToSave(blocks, QStringLiteral("receitas"), true),
        (QList<TemplateToSave> { { "a", "prescricao", "R1" }, { "b", "prescricao", "R2" },
            { "c", "prescricao", "Modelo importado" }, { "x", "exames", "E1" }, { "t", "atestado", "T" } }));
    // One template per kind joins the bodies with a blank line, so "a", "b" and "c" become one
    // prescription named after the source. "E1" is alone in its kind once "E2" is left out, so it
    // keeps its own name. The atestado block yields no template in this mode.
    EXPECT_EQ(template_import::templatesToSave(blocks, QStringLiteral("receitas"), false),
        (QList<TemplateToSave> { { "a\n\nb\n\nc", "prescricao", "Prescrições — receitas" }, { "x", "exames", "E1" } }));
    // Without a source label the merged title takes another wording instead of ending in a dash
    // with nothing after it.
    EXPECT_EQ(template_import::mergedTitle(QStringLiteral("exames"), QString()),
        QStringLiteral("Pedidos de exame importados"));
    // Only a single file gives a label. The last suffix is cut, so "a.b.pdf" leaves "a.b", but
    // ".pdf" stays whole because cutting it would leave nothing.
    const struct
    {
        QStringList files;
        const char* label;
    } labels[] = { { { "receitas.pdf" }, "receitas" }, { { "a.pdf", "b.pdf" }, "" }, { { ".pdf" }, ".pdf" },
        { { "sem-ponto" }, "sem-ponto" }, { { "a.b.pdf" }, "a.b" } };
    for (const auto& c : labels)
        EXPECT_EQ(template_import::sourceLabel(c.files), QString::fromUtf8(c.label))
            << c.files.join(u',').toStdString();
}

TEST(TemplateImport, FindsTheFolderAndTypeOfAKind)
{
    // A folder belongs to a kind through its icon, "system-doc-" followed by the kind, while a
    // type is matched by its slug. The folder without an icon matches no kind, and a kind without
    // a match gives nullopt, not an empty id.
    const JsonList folders { { { "id", "f1" }, { "icon", "system-doc-exames" } }, { { "id", "f2" } } };
    const JsonList types { { { "id", "t1" }, { "slug", "prescricao" } } };
    EXPECT_EQ(template_import::folderIdOf(folders, QStringLiteral("exames")), QStringLiteral("f1"));
    EXPECT_EQ(template_import::folderIdOf(folders, QStringLiteral("prescricao")), std::nullopt);
    EXPECT_EQ(template_import::typeIdOf(types, QStringLiteral("prescricao")), QStringLiteral("t1"));
    EXPECT_EQ(template_import::typeIdOf(types, QStringLiteral("exames")), std::nullopt);
}

namespace {

// Stands in for the system's file dialog. It keeps a pointer to the fixture's list, not a copy, so
// a test can set the paths after SetUp has installed the picker. The list is not owned and must
// outlive the picker.
class ImportTestPicker : public FilePicker
{
public:
    explicit ImportTestPicker(QStringList* paths)
        : m_paths(paths)
    {
    }
    QCoro::Task<std::optional<QStringList>> choosePaths(QWidget*, FilePickOptions) override { co_return *m_paths; }

private:
    QStringList* m_paths;
};

// Runs the import dialog against the test service with the picker replaced. A test sets paths,
// calls open() and clicks "Escolher PDF"; what the dialog finally answers is read from running.
class TemplateImportTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // The override has to be in place before a dialog asks for a picker. The test picker goes
        // inside a SafeFilePicker, which takes ownership of it, so the tests pass through that
        // wrapper too.
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ImportTestPicker>(&paths));
        });
        resizeWindow(1024, 700);
        session();
    }

    // Writes into the temporary folder, which is removed with the fixture. The file is closed when
    // the local QFile is destroyed on return, so the whole content is on disk before the path is
    // used.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = QDir(folder.path()).filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    DocumentTemplateImportDialog* open()
    {
        // Both kinds have a folder but only prescriptions have a document type. An exam template
        // created from here therefore has a folder id and no type id, which the first test checks.
        const JsonList folders { { { "id", "f-receitas" }, { "icon", "system-doc-prescricao" } },
            { { "id", "f-exames" }, { "icon", "system-doc-exames" } } };
        const JsonList types { { { "id", "dt-prescricao" }, { "slug", "prescricao" } } };
        // The task is kept because it delivers the dialog's result later, long after this function
        // has returned the dialog for the test to drive.
        running.emplace(DocumentTemplateImportDialog::show(&window(), folders, types));
        return visibleDialog<DocumentTemplateImportDialog>();
    }

    // Parses the bodies of the create requests in the order the service recorded them, so an index
    // here is the position in which a template was sent.
    std::vector<QJsonObject> createdBodies()
    {
        std::vector<QJsonObject> bodies;
        for (const RecordedRequest& request : service().requestsTo("POST", "/v1/documents"))
            bodies.push_back(QJsonDocument::fromJson(request.body).object());
        return bodies;
    }

    QTemporaryDir folder;
    QStringList paths;
    // The dialog's answer: the number of templates confirmed, 0 when some may be stored without
    // confirmation, or nullopt when it is left with nothing created. Tests wait for isReady()
    // before moving the task out, and must not use it after that.
    std::optional<QCoro::Task<std::optional<int>>> running;
};

} // namespace

TEST_F(TemplateImportTest, ReadsTwoFilesWhereTheFirstFailsAndCreatesWhatWasChecked)
{
    // The unreadable file comes first on purpose: its failure must be told in a notice without
    // keeping the second file from being read.
    paths = { writeFile("quebrado.pdf", "isto não é pdf"), writeFile("receitas.pdf", dev::demoPdf("Receitas")) };
    DocumentTemplateImportDialog* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(click(dialog, QStringLiteral("Escolher PDF")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->step() == DocumentTemplateImportDialog::Step::review; }));
    EXPECT_TRUE(notices().contains("O arquivo não é um PDF legível.")) << notices().join(u'|').toStdString();
    ASSERT_EQ(dialog->blocks().size(), 3);
    QStringList badges;
    for (const AppBadge* badge : dialog->findChildren<AppBadge*>())
        badges.append(badge->label());
    EXPECT_TRUE(badges.contains(QStringLiteral("Repetido neste envio")));
    EXPECT_TRUE(badges.contains(QStringLiteral("Já existe: Pedido de hemograma")));
    // Of the three blocks, the repeated one and the one that already exists start unchecked, which
    // leaves one to create.
    EXPECT_EQ(dialog->createButton()->text(), QStringLiteral("Criar 1 modelo"));
    grabToPng(dialog, "template_import_review");
    // Block 2 is the exam request and block 0 a prescription, so merging by kind still gives two
    // templates. Block 1 is another prescription and joins block 0, so checking it does not raise
    // the count.
    dialog->setSelected(2, true);
    dialog->setOneTemplatePerItem(false);
    EXPECT_EQ(dialog->createButton()->text(), QStringLiteral("Criar 2 modelos"));
    dialog->setSelected(1, true);
    EXPECT_EQ(dialog->createButton()->text(), QStringLiteral("Criar 2 modelos")) << "two prescriptions merge into one";
    // Each block's name is a labelled field and its text at most four lines.
    const QList<AppFieldFrame*> nameFrames = dialog->findChildren<AppFieldFrame*>();
    EXPECT_EQ(nameFrames.size(), 3);
    for (AppFieldFrame* frame : nameFrames)
        EXPECT_TRUE(shows(frame, QStringLiteral("Nome do modelo")));
    const QList<DividerLine*> lines = dialog->findChildren<DividerLine*>();
    // Hidden lines elsewhere in the dialog are left out of the count. Three blocks have two gaps
    // between them.
    EXPECT_EQ(std::count_if(lines.cbegin(), lines.cend(), [](const DividerLine* line) { return line->isVisible(); }), 2)
        << "a line between each two blocks";
    // The rows are found by object name. A failed cast to QFrame shows that the row is a plain
    // widget, without a frame class that could draw a border.
    for (const QWidget* row : dialog->findChildren<QWidget*>(QStringLiteral("importBlockRow")))
        EXPECT_FALSE(qobject_cast<const QFrame*>(row)) << "no box around a block";
    // Four text lines is the limit, with one pixel of slack.
    for (const ElidedLabel* body : dialog->findChildren<ElidedLabel*>(QStringLiteral("importBlockBody")))
        EXPECT_LE(body->height(), body->fontMetrics().height() * 4 + 1) << body->text().toStdString();
    dialog->create();
    // The ring is looked at right after create(), before the test waits and lets the answers
    // arrive; later the dialog would be done and the busy state gone.
    auto* ring = dialog->createButton()->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isBusy()) << "a turning ring in place of the check while the templates are created";
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    EXPECT_EQ(waitForTask(std::move(*running)), 2);
    const std::vector<QJsonObject> bodies = createdBodies();
    ASSERT_EQ(bodies.size(), 2u);
    // Two files were picked, and two names would give an empty label. The title still ends in
    // "receitas", so the file that could not be read does not count towards the source.
    EXPECT_EQ(bodies.at(0).value("title"), QStringLiteral("Prescrições — receitas"));
    EXPECT_EQ(bodies.at(0).value("folder_id"), "f-receitas");
    EXPECT_EQ(bodies.at(0).value("document_type_id"), "dt-prescricao");
    EXPECT_FALSE(bodies.at(0).contains("body_delta"));
    EXPECT_EQ(bodies.at(1).value("folder_id"), "f-exames");
    // open() lists no type for exams, and the key is then left out instead of being sent empty.
    EXPECT_FALSE(bodies.at(1).contains("document_type_id"));
}

TEST_F(TemplateImportTest, WhenEveryCreateFailsTheReviewStays)
{
    paths = { writeFile("receitas.pdf", dev::demoPdf("Receitas")) };
    // Each create is refused with a 500. That is a definite answer, unlike the lost ones in the
    // tests below, so the notice invites another try and nothing counts as possibly stored.
    service().replace("POST", "/v1/documents", FakeAnswer::json(QJsonObject {}, 500));
    DocumentTemplateImportDialog* dialog = open();
    ASSERT_TRUE(click(dialog, QStringLiteral("Escolher PDF")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->step() == DocumentTemplateImportDialog::Step::review; }));
    dialog->create();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Não foi possível criar os modelos. Tente de novo."); }));
    EXPECT_EQ(dialog->step(), DocumentTemplateImportDialog::Step::review);
    // The task must still be pending: a failed round does not end the dialog, and the user's
    // checks are kept for another attempt.
    EXPECT_FALSE(running->isReady());
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    // Leaving after certain refusals gives nullopt, since no template can have been stored.
    EXPECT_EQ(waitForTask(std::move(*running)), std::nullopt);
}

// Templates whose answers were lost are said to be unconfirmed, the review stays, and they are sent again under
// their keys, so the service keeps one of each; a template refused for certain is another write when tried again.
TEST_F(TemplateImportTest, CreatesWhoseAnswersWereLostAreSentAgainUnderTheirKeys)
{
    paths = { writeFile("receitas.pdf", dev::demoPdf("Receitas")) };
    DocumentTemplateImportDialog* dialog = open();
    ASSERT_TRUE(click(dialog, QStringLiteral("Escolher PDF")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->step() == DocumentTemplateImportDialog::Step::review; }));
    // The exam block is checked as well, so two templates go out and two keys can be compared.
    dialog->setSelected(2, true);
    ASSERT_EQ(dialog->createButton()->text(), QStringLiteral("Criar 2 modelos"));
    // The fault covers two requests, one for each template of the first round. The second round is
    // then answered normally.
    service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork }, 2);
    dialog->create();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }))
        << "lost answers are no refusal: " << notices().join(u'|').toStdString();
    EXPECT_FALSE(notices().contains("Não foi possível criar os modelos. Tente de novo."));
    EXPECT_EQ(dialog->step(), DocumentTemplateImportDialog::Step::review);
    // The button has to be usable again, because pressing it is how the unconfirmed templates are
    // sent once more.
    EXPECT_TRUE(dialog->createButton()->isEnabled());
    EXPECT_FALSE(running->isReady());
    dialog->create();
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    EXPECT_EQ(waitForTask(std::move(*running)), 2);
    // Requests 0 and 1 are the first round, 2 and 3 the second. The keys must differ within a
    // round, or the service would take two templates for one, and match across rounds (0 with 2, 1
    // with 3), or it would store each template twice.
    const auto sent = service().requestsTo("POST", "/v1/documents");
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_NE(sent.at(0).header("Idempotency-Key"), sent.at(1).header("Idempotency-Key"));
    EXPECT_EQ(sent.at(0).header("Idempotency-Key"), sent.at(2).header("Idempotency-Key"));
    EXPECT_EQ(sent.at(1).header("Idempotency-Key"), sent.at(3).header("Idempotency-Key"));
}

// Lost answers, then the dialog left: nothing is confirmed, yet the library reads its templates again.
TEST_F(TemplateImportTest, LeftAfterLostAnswersTheDialogAsksTheLibraryToReadAgain)
{
    paths = { writeFile("receitas.pdf", dev::demoPdf("Receitas")) };
    DocumentTemplateImportDialog* dialog = open();
    ASSERT_TRUE(click(dialog, QStringLiteral("Escolher PDF")));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->step() == DocumentTemplateImportDialog::Step::review; }));
    service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork });
    dialog->create();
    ASSERT_TRUE(waitUntil([this] { return notices().contains(ErrorTexts::unconfirmedSave); }));
    // The notice alone does not show that the round is over. The enabled button does, so the
    // dialog is rejected only once it is idle.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->createButton()->isEnabled(); }));
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    // Zero is an answer of its own: unlike the nullopt that follows certain refusals, it tells the
    // caller that the list may have changed.
    EXPECT_EQ(waitForTask(std::move(*running)), std::optional<int>(0)) << "none confirmed, some may be stored";
}

// The client sets no size of its own: a large PDF goes to the reader, and a refusal is told in the service's words.
TEST_F(TemplateImportTest, ALargeFileIsSentAndTheServicesRefusalIsToldInItsWords)
{
    service().replace("POST", "/v1/documents/extract-templates",
        FakeAnswer::json(QJsonObject { { "message", "O PDF passa do tamanho que eu consigo ler." } }, 413));
    // The content is the PDF signature followed by 21 MiB of spaces. It need not be a readable
    // document, because the service's answer is replaced above.
    paths = { writeFile("enorme.pdf", QByteArray("%PDF") + QByteArray(21 * 1024 * 1024, ' ')) };
    DocumentTemplateImportDialog* dialog = open();
    ASSERT_TRUE(click(dialog, QStringLiteral("Escolher PDF")));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().first(), QStringLiteral("O PDF passa do tamanho que eu consigo ler."));
    // One recorded request proves that the file left the client and that the refusal was not
    // followed by a second attempt.
    EXPECT_EQ(service().requestsTo("POST", "/v1/documents/extract-templates").size(), 1u);
    // The single file gave no blocks, so there is nothing to review and the dialog is back at its
    // first step.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->step() == DocumentTemplateImportDialog::Step::intro; }));
    dialog->reject();
}

TEST(PrescriptionMedications, FillsEmptyLinesAndSendsOnlyNamedOnes)
{
    // A new controller already holds one empty line, the same state clear() returns to, so that an
    // editor has a line to type into.
    PrescriptionMedicationsController controller;
    controller.addAll({ QJsonObject { { "name", " Dipirona " }, { "dosage", "1 cp" } } });
    ASSERT_EQ(controller.drafts().size(), 1) << "the empty line is filled, not kept";
    // The added empty line is taken by "Ibuprofeno" and the nameless entry gets a line of its own:
    // two drafts become three. The payload skips the nameless one and has two, with the spaces
    // around "Dipirona" trimmed.
    controller.add();
    controller.addAll({ QJsonObject { { "name", "Ibuprofeno" } }, QJsonObject { { "notes", "sem nome" } } });
    EXPECT_EQ(controller.drafts().size(), 3);
    const QList<QJsonObject> payload = controller.payload();
    ASSERT_EQ(payload.size(), 2);
    EXPECT_EQ(payload.at(0).value("name"), "Dipirona");
    controller.clear();
    EXPECT_EQ(controller.drafts().size(), 1);
    EXPECT_TRUE(controller.payload().isEmpty());
}

namespace {

// Shows the topic template editor alone in the test window. Closing is observed through a counter,
// since the editor reports it by callback and returns no result.
class TopicEditorTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1024, 700);
        session();
    }

    TopicTemplateEditor* open(TopicTemplateInputs inputs)
    {
        // Replaces whatever onClose the test put in the inputs, so tests watch closed instead of
        // setting a callback themselves.
        inputs.onClose = [this] { ++closed; };
        auto* editor = show(new TopicTemplateEditor(std::move(inputs)));
        // Waits for the stored template to be read, or for the read to fail. A test that needs the
        // loading state itself has to build the editor without this helper.
        EXPECT_TRUE(waitUntil([editor] { return !editor->isLoading(); }));
        return editor;
    }

    int closed = 0;
};

} // namespace

TEST_F(TopicEditorTest, EditsAStoredTopicTemplateAndSavesItInPlace)
{
    TopicTemplateInputs inputs;
    // The test service holds "103" as "Dor lombar" with two medications.
    inputs.templateId = QStringLiteral("103");
    TopicTemplateEditor* editor = open(std::move(inputs));
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Dor lombar"));
    EXPECT_EQ(editor->medications()->payload().size(), 2);
    grabToPng(editor, "topic_template_editor");
    editor->save();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    // A template that came with an id is updated by PUT on that id. A POST here would leave a
    // second copy.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/documents").empty());
    const auto sent = service().requestsTo("PUT", "/v1/documents/103");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = QJsonDocument::fromJson(sent.front().body).object();
    EXPECT_EQ(body.value("template_type"), "topic");
    // The inputs name no folder, so this value comes from the stored template and has to survive
    // the save.
    EXPECT_EQ(body.value("folder_id"), "f-receitas");
    EXPECT_EQ(body.value("medications").toArray().size(), 2);
    EXPECT_TRUE(notices().contains("Modelo \"Dor lombar\" salvo."));
}

TEST_F(TopicEditorTest, ANewTemplateNeedsANameAndAMedication)
{
    TopicTemplateInputs inputs;
    // A medication with notes but no name does not count as one, so the editor starts with a line
    // on screen and still has nothing to send.
    inputs.initialMedications = { QJsonObject { { "notes", "sem nome" } } };
    TopicTemplateEditor* editor = open(std::move(inputs));
    EXPECT_TRUE(shows(editor, QStringLiteral("Novo modelo em tópicos")));
    // The checks run in order and stop at the first failure: the name is asked for before the
    // medication, although both are missing here. They run without a request, so the notice can be
    // read right after the call.
    editor->save();
    EXPECT_TRUE(notices().contains("Dê um nome ao modelo."));
    retype(editor->nameField(), QStringLiteral("Gripe"));
    editor->save();
    EXPECT_TRUE(notices().contains("Lance pelo menos um medicamento."));
    editor->medications()->addAll({ QJsonObject { { "name", "Paracetamol 750 mg" } } });
    editor->save();
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const QJsonObject body
        = QJsonDocument::fromJson(service().requestsTo("POST", "/v1/documents").front().body).object();
    // A missing key would read as Undefined, which is not equal to Null. This therefore proves
    // that the folder is sent explicitly as null, while the document type below is left out
    // altogether.
    EXPECT_EQ(body.value("folder_id"), QJsonValue::Null);
    EXPECT_FALSE(body.contains("document_type_id"));
    // The nameless line is still in the editor but is not sent, so the one medication is the one
    // added last.
    EXPECT_EQ(body.value("medications").toArray().size(), 1);
}

TEST_F(TopicEditorTest, NothingIsSavedAfterAFailedLoad)
{
    service().replace("GET", "/v1/documents/103", FakeAnswer::json(QJsonObject {}, 500));
    TopicTemplateInputs inputs;
    inputs.templateId = QStringLiteral("103");
    TopicTemplateEditor* editor = open(std::move(inputs));
    ASSERT_TRUE(waitUntil([editor] { return editor->loadFailed(); }));
    EXPECT_TRUE(notices().first().startsWith(u"Erro ao abrir o modelo: "));
    // Name and medication are filled in so that neither of the editor's own checks can be what
    // stops the save. Only the failed load is left as the reason.
    retype(editor->nameField(), QStringLiteral("Outro"));
    editor->medications()->addAll({ QJsonObject { { "name", "Dipirona" } } });
    // save() is called directly, past the disabled button, so the refusal must be in the method as
    // well. Saving here would overwrite a stored template that was never read.
    editor->save();
    EXPECT_FALSE(editor->findChild<QPushButton*>(QStringLiteral("topicSave"))->isEnabled());
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/documents/103").empty());
}

// While it saves, the button keeps its label with a turning ring for its icon and nothing can be closed; an
// answer the client cannot read is told like any refusal, and the editor is given back for another try.
TEST_F(TopicEditorTest, AnUnreadableSaveAnswerIsToldAndTheEditorIsGivenBack)
{
    // An array arrives with a success status where an object is expected. The 400 ms delay keeps
    // the save running long enough for the checks on the busy state.
    service().replace(
        "PUT", "/v1/documents/103", FakeAnswer::json(QJsonArray {}).after(std::chrono::milliseconds(400)));
    TopicTemplateInputs inputs;
    inputs.templateId = QStringLiteral("103");
    TopicTemplateEditor* editor = open(std::move(inputs));
    auto* saveButton = editor->findChild<QPushButton*>(QStringLiteral("topicSave"));
    ASSERT_TRUE(saveButton);
    ASSERT_TRUE(click(editor, QStringLiteral("Salvar modelo")));
    ASSERT_TRUE(editor->isSaving());
    auto* ring = saveButton->findChild<BusyButtonIcon*>();
    ASSERT_TRUE(ring);
    EXPECT_TRUE(ring->isBusy());
    EXPECT_EQ(saveButton->text(), QStringLiteral("Salvar modelo"));
    EXPECT_FALSE(saveButton->isEnabled());
    const auto* closeButton = editor->findChild<QToolButton*>();
    // findChild returns the first tool button it meets, so the tooltip confirms that it is the
    // close button before its state is judged.
    ASSERT_TRUE(closeButton && closeButton->toolTip() == u"Fechar");
    EXPECT_FALSE(closeButton->isEnabled()) << "no leaving while the save runs";
    grabToPng(editor, "topic_template_editor_saving");
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_TRUE(notices().first().contains(u"a resposta do servidor não chegou inteira"))
        << notices().join(" | ").toStdString();
    EXPECT_FALSE(editor->isSaving());
    EXPECT_FALSE(ring->isBusy());
    EXPECT_TRUE(saveButton->isEnabled());
    EXPECT_TRUE(editor->nameField()->isEnabled());
    EXPECT_EQ(closed, 0);
}

// A new template whose answer was lost is sent again under its first key, so the service keeps one; a template
// changed after the lost answer is another write with a key of its own.
TEST_F(TopicEditorTest, ASaveWhoseAnswerWasLostIsSentAgainUnderItsKey)
{
    TopicTemplateInputs inputs;
    inputs.initialMedications = { QJsonObject { { "name", "Paracetamol 750 mg" } } };
    TopicTemplateEditor* editor = open(std::move(inputs));
    auto* saveButton = editor->findChild<QPushButton*>(QStringLiteral("topicSave"));
    ASSERT_TRUE(saveButton);
    // Reads the recorded requests anew on each call, so the same expression serves for counting
    // before a click and while waiting.
    const auto sent = [this] { return service().requestsTo("POST", "/v1/documents"); };
    // Each round changes the name and loses its answer: "Gripe" goes out under one key, then
    // "Gripe forte" under another.
    for (const char* name : { "Gripe", "Gripe forte" }) {
        SCOPED_TRACE(name);
        retype(editor->nameField(), QString::fromUtf8(name));
        service().injectFault("POST", "/v1/documents", { FakeFault::Kind::dropAfterWork });
        const size_t before = sent().size();
        ASSERT_TRUE(click(editor, QStringLiteral("Salvar modelo")));
        // The request is recorded before the editor has dealt with the lost answer, so the count
        // alone would be too early. The enabled button shows that the save has ended.
        ASSERT_TRUE(waitUntil([&] { return sent().size() == before + 1 && saveButton->isEnabled(); }));
        EXPECT_EQ(closed, 0);
        ASSERT_FALSE(notices().isEmpty());
        EXPECT_EQ(notices().last().toStdString(), ErrorTexts::unconfirmedSave.toStdString())
            << "a lost answer is no refusal";
    }
    // Nothing was edited since the last loss and no fault is left, so this click repeats the same
    // write and its answer arrives.
    ASSERT_TRUE(click(editor, QStringLiteral("Salvar modelo")));
    ASSERT_TRUE(waitUntil([this] { return closed == 1; }));
    const auto all = sent();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_NE(all.at(0).header("Idempotency-Key"), all.at(1).header("Idempotency-Key")) << "a changed template";
    EXPECT_EQ(all.at(1).header("Idempotency-Key"), all.at(2).header("Idempotency-Key")) << "the same one again";
    // Two absent headers would also compare equal, so the key must be shown to exist for the check
    // above to mean anything.
    EXPECT_FALSE(all.at(2).header("Idempotency-Key").isEmpty());
}

// While the stored template is read only the spinner shows: no title to type into, no save to press.
TEST_F(TopicEditorTest, WhileTheTemplateLoadsOnlyTheSpinnerShows)
{
    // The real record is fetched before the answer is replaced, so the delayed answer carries the
    // same content and the name can be checked at the end.
    const QJsonObject stored = waitForTask(readProvider(documentApiProvider).getDocument(QStringLiteral("103")));
    service().replace("GET", "/v1/documents/103",
        FakeAnswer::json(QJsonObject { { "document", stored } }).after(std::chrono::milliseconds(300)));
    TopicTemplateInputs inputs;
    inputs.templateId = QStringLiteral("103");
    // Built without open(), which would wait until the loading this test looks at is over.
    auto* editor = show(new TopicTemplateEditor(std::move(inputs)));
    ASSERT_TRUE(editor->isLoading());
    EXPECT_TRUE(editor->findChild<BusySpinner*>()->isVisible());
    EXPECT_FALSE(shows(editor, QStringLiteral("Modelo em tópicos")));
    auto* saveButton = editor->findChild<QPushButton*>(QStringLiteral("topicSave"));
    // The save button already exists while the template loads and is merely hidden, so the same
    // pointer can be checked again afterwards.
    ASSERT_TRUE(saveButton);
    EXPECT_FALSE(saveButton->isVisible());
    EXPECT_FALSE(editor->nameField()->isVisible());
    ASSERT_TRUE(waitUntil([editor] { return !editor->isLoading(); }));
    EXPECT_TRUE(shows(editor, QStringLiteral("Modelo em tópicos")));
    EXPECT_TRUE(saveButton->isVisible());
    EXPECT_EQ(editor->nameField()->text(), QStringLiteral("Dor lombar"));
}
