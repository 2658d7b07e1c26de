// The one print preview, as a user meets it: the print templates of the clinic, the PDF generated again
// for each choice, the remembered template, failures inside the dialog, saving and printing.

#include "core/api/document/document_api.h"
#include "core/api/request_failure.h"
#include "core/service_files/downloads_folder.h"
#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/storage/system_file_opener.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/dialogs/dialog_actions.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"

#include "demo_files.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Notes the addresses it is given and reports success, so a test can check what would be printed
// without a PDF reader starting on the machine.
class PreviewTestOpener final : public SystemFileOpener
{
public:
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

// The type decides which list a template belongs to: "document" unless a test says otherwise, and
// "wristband" for label templates.
QJsonObject previewTemplate(const char* id, const char* name, bool isDefault = false, const char* type = "document")
{
    return { { "id", id }, { "name", name }, { "is_default", isDefault }, { "is_favorite", false },
        { "template_type", type } };
}

// The loader, the dialog and the tests meet in these members: asked tells which template each
// generation was for, the two flags change how the next one ends, and running keeps the task of
// the open dialog alive.
class PrintPreviewTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<DownloadsFolder>(downloadsFolderProvider, downloads);
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        // The clinic's clock stands still at 15:00 UTC on 9 March 2026, so the date in a file name
        // can be written out in a test as 09_03_26.
        readProvider(clinicClockProvider).setInstantSource([] {
            return QDateTime(QDate(2026, 3, 9), QTime(15, 0), Qt::UTC);
        });
        resizeWindow(1366, 768);
        session();
    }

    // Has to be called before the dialog opens, since the dialog asks for the list of templates as
    // it starts.
    void serveTemplates(const JsonList& templates)
    {
        service().replace("GET", "/v1/settings/print-templates",
            FakeAnswer::json(QJsonObject { { "templates", toJsonArray(templates) } }));
    }

    // Stands in for the caller's PDF maker. The id is noted before anything else, so a generation
    // that fails or hangs is counted too. No id means that the service's default template is
    // wanted.
    PdfLoader loader()
    {
        return [this](std::optional<QString> id) -> QCoro::Task<QByteArray> {
            asked.append(id);
            // The flag is taken down before the wait, so it holds for one generation. The wait
            // itself is a request through the document API, and it stays open because the test has
            // set a hanging answer for that path.
            if (hangNext) {
                hangNext = false;
                auto never = readProvider(documentApiProvider).previewDocumentPdf(QJsonObject {});
                co_return co_await std::move(never);
            }
            if (failNext) {
                // Lowered before the throw, so that the next try succeeds. The text of the failure
                // is what the dialog is expected to show.
                failNext = false;
                throw PlainFailure(QStringLiteral("O modelo não abriu."));
            }
            co_return dev::demoPdf(QStringLiteral("Receita"));
        };
    }

    DocumentPrintPreviewDialog* open(PrintPreviewOptions options = {}, const QString& title = QStringLiteral("Receita"))
    {
        // show() gives back a task that ends when the dialog closes. It is stored in running
        // because the dialog has to stay open while the test works; emplace() drops the task held
        // before.
        running.emplace(DocumentPrintPreviewDialog::show(&window(), loader(), title, std::move(options)));
        auto* dialog = visibleDialog<DocumentPrintPreviewDialog>();
        // EXPECT and not ASSERT, since an ASSERT of GoogleTest can only stand in a function that
        // returns void. Callers get a null pointer when no dialog appeared and check it
        // themselves.
        EXPECT_TRUE(dialog);
        if (dialog) {
            EXPECT_TRUE(settled(dialog));
        }
        return dialog;
    }

    // Both kinds of work must have ended. The list of templates may arrive after the first PDF and
    // cause a second generation, so looking at one of them alone could return too early.
    static bool settled(DocumentPrintPreviewDialog* dialog)
    {
        return waitUntil([dialog] { return !dialog->isGenerating() && !dialog->isLoadingTemplates(); });
    }

    static QStringList optionLabels(DocumentPrintPreviewDialog* dialog)
    {
        QStringList labels;
        for (const AppSelectOption& option : dialog->templateField()->options())
            labels.append(option.label);
        return labels;
    }

    static QStringList actionLabels(DocumentPrintPreviewDialog* dialog)
    {
        QStringList labels;
        for (const QPushButton* button : dialog->actionBar()->actions())
            labels.append(button->text());
        return labels;
    }

    // Writes the preference the dialog reads for this kind of document: the fixed prefix followed
    // by the kind. It works only if it runs before the dialog opens.
    void remember(const QString& kind, const QString& id)
    {
        (void)readProvider(preferencesProvider).setValue(QStringLiteral("print_template_memory_v1:") + kind, id);
    }

    QList<std::optional<QString>> asked;
    bool failNext = false;
    bool hangNext = false;
    std::optional<QCoro::Task<>> running;
    // Declared before downloads, which takes its path: members are built in the order they are
    // declared. The folder and the files saved in it are removed with the fixture.
    QTemporaryDir folder;
    DownloadsFolder downloads { folder.path() };
    PreviewTestOpener opener;
};

} // namespace

TEST_F(PrintPreviewTest, SettlesOnATemplateByTheClinicsListAndTheMemory)
{
    const JsonList three { previewTemplate("501", "Receituário padrão", true), previewTemplate("503", "A5 paisagem"),
        previewTemplate("504", "Timbrado") };
    // Each row gives the templates, the memory and what must follow. In the second row "999" is
    // remembered, so the first PDF is made with it; the list then holds just "504", and a second
    // PDF is made with that.
    const struct
    {
        const char* name;
        JsonList templates;
        std::optional<QString> remembered; // with a memory key when set
        bool memoryKey;
        QList<std::optional<QString>> asked;
        QStringList labels;
        std::optional<QString> shown;
    } cases[] = {
        { "no template: the clinic's default alone", {}, std::nullopt, true, { std::nullopt }, { "Padrão da clínica" },
            std::nullopt },
        { "one template, another remembered: generated again with it", { previewTemplate("504", "Timbrado") },
            QStringLiteral("999"), true, { QStringLiteral("999"), QStringLiteral("504") }, { "Timbrado" },
            QStringLiteral("504") },
        { "a deleted template remembered: the default replaces it", three, QStringLiteral("999"), true,
            { QStringLiteral("999"), QStringLiteral("501") },
            { "Receituário padrão (padrão)", "A5 paisagem", "Timbrado" }, QStringLiteral("501") },
        { "nothing remembered: the service's default, the field on the clinic's", three, std::nullopt, true,
            { std::nullopt }, { "Receituário padrão (padrão)", "A5 paisagem", "Timbrado" }, QStringLiteral("501") },
        { "a remembered template that exists", three, QStringLiteral("503"), true, { QStringLiteral("503") },
            { "Receituário padrão (padrão)", "A5 paisagem", "Timbrado" }, QStringLiteral("503") },
        { "no memory: the clinic's default stays chosen", three, std::nullopt, false, { std::nullopt },
            { "Padrão da clínica", "Receituário padrão (padrão)", "A5 paisagem", "Timbrado" }, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        asked.clear();
        serveTemplates(c.templates);
        // Each case remembers under a kind of its own, so that a template stored by one row is not
        // found by the next.
        const QString kind = QStringLiteral("kind-") + QString::fromUtf8(c.name);
        if (c.remembered)
            remember(kind, *c.remembered);
        PrintPreviewOptions options;
        if (c.memoryKey)
            options.templateMemoryKey = kind;
        DocumentPrintPreviewDialog* dialog = open(options);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(asked, c.asked);
        // With a memory key, "Padrão da clínica" is offered only when the list is empty. Without
        // one it comes first, before the templates. The clinic's default template carries
        // "(padrão)" after its name.
        EXPECT_EQ(optionLabels(dialog), c.labels);
        // What is shown need not be what was asked. With nothing remembered the PDF is made
        // without an id while the field stands on "501", and no second PDF follows.
        EXPECT_EQ(dialog->selectedTemplateId(), c.shown);
        EXPECT_TRUE(dialog->templateField()->isVisible());
        dialog->reject();
        // The task must be over before the next round, because open() puts a new one in its place.
        waitUntil([this] { return running->isReady(); });
    }
}

TEST_F(PrintPreviewTest, ChoosingATemplateGeneratesAgainAndRemembersIt)
{
    serveTemplates({ previewTemplate("501", "Receituário padrão", true), previewTemplate("504", "Timbrado") });
    PrintPreviewOptions options;
    options.templateMemoryKey = QStringLiteral("receipt");
    DocumentPrintPreviewDialog* dialog = open(options);
    ASSERT_TRUE(dialog);
    grabToPng(dialog, "print_preview");
    // Choosing an option does two things: it makes the PDF again with that id, and it stores the
    // id under the kind "receipt".
    ASSERT_TRUE(chooseOption(dialog->templateField(), QStringLiteral("Timbrado")));
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(asked, (QList<std::optional<QString>> { std::nullopt, QStringLiteral("504") }));
    EXPECT_EQ(readProvider(preferencesProvider).text(QStringLiteral("print_template_memory_v1:receipt")),
        QStringLiteral("504"));
    EXPECT_TRUE(dialog->findChild<QWidget*>(QStringLiteral("printPreviewPdf")));
    dialog->reject();
    waitUntil([this] { return running->isReady(); });

    // The memory belongs to this computer, not to a login: another user of another clinic meets the same choice.
    changeUser(QJsonObject { { "id", 9999 }, { "current_tenant_id", "9999" } });
    asked.clear();
    DocumentPrintPreviewDialog* again = open(options);
    ASSERT_TRUE(again);
    // The remembered template is used for the very first PDF: "504" is the sole entry, with no
    // generation by default before it.
    EXPECT_EQ(asked, (QList<std::optional<QString>> { QStringLiteral("504") }));
    EXPECT_EQ(again->selectedTemplateId(), QStringLiteral("504"));
    again->reject();
}

TEST_F(PrintPreviewTest, WithoutMemoryTheClinicDefaultIsNotRemembered)
{
    serveTemplates({ previewTemplate("501", "Receituário padrão", true), previewTemplate("504", "Timbrado") });
    // No options are given, so there is no memory key, and the field starts on "Padrão da
    // clínica".
    DocumentPrintPreviewDialog* dialog = open();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(chooseOption(dialog->templateField(), QStringLiteral("Timbrado")));
    ASSERT_TRUE(settled(dialog));
    // Going back to the default is a choice like the others: the PDF is made again, this time
    // without an id, which is the last entry expected in asked.
    ASSERT_TRUE(chooseOption(dialog->templateField(), QStringLiteral("Padrão da clínica")));
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(asked, (QList<std::optional<QString>> { std::nullopt, QStringLiteral("504"), std::nullopt }));
    // The stored keys are searched by their prefix, so a template remembered under whatever kind
    // would be noticed.
    for (const QString& key : readProvider(preferencesProvider).keys())
        EXPECT_FALSE(key.startsWith(u"print_template_memory_v1")) << key.toStdString();
    dialog->reject();
}

TEST_F(PrintPreviewTest, WristbandModeListsOnlyLabelTemplates)
{
    // "501" is the clinic's default but a document template. It must be missing from the labels,
    // which shows that the type counts for more than the default mark.
    serveTemplates(
        { previewTemplate("501", "Receituário padrão", true), previewTemplate("502", "Pulseira", false, "wristband"),
            previewTemplate("505", "Etiqueta", false, "wristband") });
    PrintPreviewOptions options;
    options.wristbandTemplates = true;
    DocumentPrintPreviewDialog* dialog = open(options, QStringLiteral("Pulseira / etiqueta — Ana"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(optionLabels(dialog), (QStringList { "Padrão da clínica", "Pulseira", "Etiqueta" }));
    // The mode also changes the caption of the field, and the given title follows
    // "Pré-visualização — " in the heading.
    EXPECT_TRUE(shows(dialog, QStringLiteral("Modelo de etiqueta")));
    EXPECT_TRUE(shows(dialog, QStringLiteral("Pré-visualização — Pulseira / etiqueta — Ana")));
    dialog->reject();
}

TEST_F(PrintPreviewTest, AFailedTemplateListIsSilentAndTheServiceDefaultPrints)
{
    // The list fails with a 500, yet the dialog goes on as if it were empty: one choice, one PDF
    // without an id, and no notice to the user.
    service().replace("GET", "/v1/settings/print-templates", FakeAnswer::json(QJsonObject {}, 500));
    DocumentPrintPreviewDialog* dialog = open();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(optionLabels(dialog), (QStringList { "Padrão da clínica" }));
    EXPECT_EQ(asked, (QList<std::optional<QString>> { std::nullopt }));
    EXPECT_TRUE(notices().isEmpty());
    dialog->reject();
}

TEST_F(PrintPreviewTest, AFailedGenerationShowsItsReasonAndKeepsTheEarlierPdf)
{
    serveTemplates({});
    DocumentPrintPreviewDialog* dialog = open();
    ASSERT_TRUE(dialog);
    auto* save = dialog->findChild<QPushButton*>(QStringLiteral("printPreviewSave"));
    auto* print = dialog->findChild<QPushButton*>(QStringLiteral("printPreviewPrint"));
    ASSERT_TRUE(save && print);
    EXPECT_TRUE(save->isEnabled() && print->isEnabled());
    // The path is read before the next generation, because afterwards the dialog no longer has
    // this file and the test could not check that it is gone.
    const QString firstFile = dialog->previewFile();
    failNext = true;
    dialog->regenerate();
    ASSERT_TRUE(settled(dialog));
    EXPECT_EQ(dialog->errorText(), QStringLiteral("O modelo não abriu."));
    EXPECT_TRUE(shows(dialog, QStringLiteral("O modelo não abriu.")));
    const auto* failure = dialog->findChild<ErrorState*>();
    ASSERT_TRUE(failure && failure->isVisible());
    const auto* mark = failure->findChild<QLabel*>(QStringLiteral("pageStateIcon"));
    ASSERT_TRUE(mark);
    // The icon tells the kinds of failure apart. A PlainFailure from the loader has to show the
    // general "error" mark.
    EXPECT_EQ(mark->property("iconName").toString(), QStringLiteral("error"))
        << "a document failure, not the network's";
    EXPECT_FALSE(QFile::exists(firstFile)) << "a new generation drops the old preview file";
    // The preview file is deleted but the content of the last good PDF is kept, so saving and
    // printing do not depend on that file.
    EXPECT_TRUE(save->isEnabled() && print->isEnabled()) << "the earlier PDF can still be saved and printed";
    grabToPng(dialog, "print_preview_error");
    // The loader lowered its flag when it failed, so this try succeeds and the error text goes
    // away. With the opening and the failed try that makes three entries in asked.
    ASSERT_TRUE(click(dialog, QStringLiteral("Tentar novamente")));
    ASSERT_TRUE(settled(dialog));
    EXPECT_FALSE(dialog->errorText());
    EXPECT_EQ(asked.size(), 3);
    dialog->reject();
}

TEST_F(PrintPreviewTest, OrdersTheActionBarByTheOptions)
{
    serveTemplates({});
    const auto extra = [] {
        return PrintPreviewAction { QStringLiteral("Enviar"), QStringLiteral("chat"), false, {} };
    };
    // The usual order is configure, extra actions, close, save, print. When close is the primary
    // action it moves to the end on a window 1366 wide and to the front on one 560 wide. With a
    // side panel just the close button is left in the bar.
    const struct
    {
        const char* name;
        bool closeIsPrimary;
        bool withExtra;
        bool withSidePanel;
        bool withConfigure;
        int windowWidth;
        QStringList labels;
    } cases[] = {
        { "defaults", false, false, false, false, 1366, { "Fechar", "Salvar PDF", "Abrir para imprimir" } },
        { "configure and extras", false, true, false, true, 1366,
            { "Configurar", "Enviar", "Fechar", "Salvar PDF", "Abrir para imprimir" } },
        { "primary close last on a wide window", true, true, false, false, 1366,
            { "Enviar", "Salvar PDF", "Abrir para imprimir", "Concluir" } },
        { "primary close first on a compact window", true, true, false, false, 560,
            { "Concluir", "Enviar", "Salvar PDF", "Abrir para imprimir" } },
        { "a side panel takes the file actions", false, false, true, false, 1366, { "Fechar" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        resizeWindow(c.windowWidth, 700);
        PrintPreviewOptions options;
        options.showPrintTemplateSelector = false;
        options.closeIsPrimary = c.closeIsPrimary;
        if (c.closeIsPrimary)
            options.closeLabel = QStringLiteral("Concluir");
        if (c.withExtra)
            options.extraActions = { extra() };
        if (c.withConfigure)
            options.onConfigure = [] {};
        if (c.withSidePanel)
            options.sideActionsBuilder
                = [](const PrintPreviewFileActions&) { return new QLabel(QStringLiteral("Painel")); };
        DocumentPrintPreviewDialog* dialog = open(options);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(actionLabels(dialog), c.labels);
        // The dialog has to fit its window, which matters most in the row where that is 560 wide.
        EXPECT_LE(dialog->width(), c.windowWidth);
        dialog->reject();
        waitUntil([this] { return running->isReady(); });
    }
}

TEST_F(PrintPreviewTest, ASidePanelGetsThePrintAndSaveActionsOnceThePdfExists)
{
    serveTemplates({});
    int built = 0;
    bool hadActions = false;
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    // The builder may run several times, so hadActions keeps what the latest call was given. The
    // cast to bool tells whether a std::function holds something to call.
    options.sideActionsBuilder = [&](const PrintPreviewFileActions& actions) {
        ++built;
        hadActions = static_cast<bool>(actions.print) && static_cast<bool>(actions.save);
        return new QLabel(QStringLiteral("Assinado"));
    };
    DocumentPrintPreviewDialog* dialog = open(options);
    ASSERT_TRUE(dialog);
    // At least two builds are expected: the panel is there while the PDF is being made, and is
    // built again once it exists, with print and save set.
    EXPECT_GE(built, 2);
    EXPECT_TRUE(hadActions);
    dialog->reject();
}

// A field of the caller changed while the PDF is being made is not lost: one more PDF follows with its value.
TEST_F(PrintPreviewTest, AFieldChangedWhileThePdfIsMadeGetsAPdfOfItsOwn)
{
    serveTemplates({});
    // The answer takes 200 ms, which keeps a generation open long enough for the field to change
    // in the middle of it.
    service().replace("POST", "/v1/documents/preview-pdf",
        FakeAnswer::text(dev::demoPdf(QStringLiteral("Atestado")), 200, "application/pdf")
            .after(std::chrono::milliseconds(200)));
    QString days = QStringLiteral("1");
    QStringList sentDays;
    std::function<void()> regenerate;
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    // The dialog hands its caller a function that asks for a new PDF. The test keeps it and calls
    // it where a real field would after an edit.
    options.fieldsBuilder = [&regenerate](std::function<void()> again) {
        regenerate = std::move(again);
        return QList<QWidget*> { new QLabel(QStringLiteral("Dias")) };
    };
    // The loader reads days by reference when it starts, and notes the value before it waits for
    // the service. So sentDays shows what each PDF was made with, even if days changes during the
    // wait.
    PdfLoader loader = [&days, &sentDays](std::optional<QString>) -> QCoro::Task<QByteArray> {
        sentDays.append(days);
        const QJsonObject body { { "title", days } };
        auto request = readProvider(documentApiProvider).previewDocumentPdf(body);
        co_return co_await std::move(request);
    };
    running.emplace(DocumentPrintPreviewDialog::show(&window(), loader, QStringLiteral("Atestado"), options));
    auto* dialog = visibleDialog<DocumentPrintPreviewDialog>();
    ASSERT_TRUE(dialog && settled(dialog));
    ASSERT_TRUE(regenerate);
    days = QStringLiteral("2");
    regenerate();
    ASSERT_TRUE(dialog->isGenerating());
    days = QStringLiteral("3");
    // The PDF for "2" is still being made at this point. The call is remembered and not dropped,
    // and a further PDF with "3" follows when that one is done.
    regenerate();
    // Both conditions are needed: the third value is noted when its generation starts, which is
    // before its PDF has arrived.
    ASSERT_TRUE(waitUntil([&] { return sentDays.size() == 3 && !dialog->isGenerating(); }));
    EXPECT_EQ(sentDays, (QStringList { "1", "2", "3" }));
    EXPECT_TRUE(dialog->hasPdf());
    dialog->reject();
}

TEST_F(PrintPreviewTest, SavesUnderTheDocumentsNameAndPrintsThroughTheReader)
{
    serveTemplates({});
    // A title alone gives a file name in lower case. With a patient the name is made of patient,
    // title and date, where the date is today's unless the document has one, and the download
    // title replaces the title. So 1 December 2025 is written 01_12_25.
    const struct
    {
        const char* name;
        std::optional<QString> patient;
        std::optional<QDate> date;
        std::optional<QString> downloadTitle;
        QString file;
    } cases[] = {
        { "title alone", std::nullopt, std::nullopt, std::nullopt, "receita.pdf" },
        { "a patient puts today's date", QStringLiteral("Ana Souza"), std::nullopt, std::nullopt,
            "Ana Souza_Receita_09_03_26.pdf" },
        { "the document's own date and download title", QStringLiteral("Ana Souza"), QDate(2025, 12, 1),
            QStringLiteral("Receita azul"), "Ana Souza_Receita azul_01_12_25.pdf" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrintPreviewOptions options;
        options.showPrintTemplateSelector = false;
        options.patientName = c.patient;
        options.documentDate = c.date;
        options.downloadTitle = c.downloadTitle;
        DocumentPrintPreviewDialog* dialog = open(options);
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(click(dialog, QStringLiteral("Salvar PDF")));
        const QString path = QDir(folder.path()).filePath(c.file);
        ASSERT_TRUE(waitUntil([&] { return QFile::exists(path); })) << path.toStdString();
        // The notice is looked for on the main window and names the full path, so the user can
        // find the file.
        ASSERT_TRUE(waitUntil([&] { return noticesOn(window()).contains(QStringLiteral("PDF salvo em ") + path); }));
        dialog->reject();
        waitUntil([this] { return running->isReady(); });
    }
    // The number is taken before the click, so the wait below is for a file handed over by
    // printing and not for an earlier one.
    const qsizetype openedBefore = opener.opened.size();
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    DocumentPrintPreviewDialog* dialog = open(options);
    ASSERT_TRUE(click(dialog, QStringLiteral("Abrir para imprimir")));
    ASSERT_TRUE(waitUntil([&] { return opener.opened.size() > openedBefore; }));
    // Printing hands a file of its own to the system's reader, known by "oravela-impressao" in its
    // path; the user's downloads are not involved.
    EXPECT_TRUE(opener.opened.last().toLocalFile().contains(u"oravela-impressao"));
    dialog->reject();
}

TEST_F(PrintPreviewTest, ClosingLeavesNoPreviewFileAndDropsALateAnswer)
{
    serveTemplates({});
    // The hanging answer does not touch the first dialog, whose loader makes its PDF locally. It
    // comes into play once hangNext sends the loader to the service.
    service().replace("POST", "/v1/documents/preview-pdf", FakeAnswer::hanging());
    PrintPreviewOptions options;
    options.showPrintTemplateSelector = false;
    DocumentPrintPreviewDialog* dialog = open(options);
    ASSERT_TRUE(dialog);
    const QString file = dialog->previewFile();
    ASSERT_TRUE(QFile::exists(file));
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    // The dialog is deleted later than its task ends, and the file goes with it.
    EXPECT_TRUE(waitUntil([&file] { return !QFile::exists(file); })) << "closing deletes the preview file";

    hangNext = true;
    // open() is not used here because it waits for the dialog to settle, and this generation does
    // not end by itself.
    running.emplace(DocumentPrintPreviewDialog::show(&window(), loader(), QStringLiteral("Receita"), options));
    dialog = visibleDialog<DocumentPrintPreviewDialog>();
    ASSERT_TRUE(dialog);
    // The dialog is closed only after the request has reached the service, so that it really
    // closes in the middle of a generation.
    ASSERT_TRUE(waitUntil([this] { return service().requests().back().path == u"/v1/documents/preview-pdf"; }));
    EXPECT_TRUE(dialog->isGenerating());
    dialog->reject();
    ASSERT_TRUE(waitUntil([this] { return running->isReady(); }));
    // Giving up the open request by closing is not a failure to tell the user about.
    EXPECT_TRUE(notices().isEmpty());
}

TEST_F(PrintPreviewTest, ASignedPdfOpensWithoutTemplatesAndClosesWithConcluir)
{
    // A template is on offer so that the checks below mean something: the field is missing and the
    // list is not even requested, although there would be one to show.
    serveTemplates({ previewTemplate("501", "Receituário padrão", true) });
    // The finished PDF is handed over as bytes, so there is no loader here and nothing to generate
    // with another template.
    running.emplace(DocumentPrintPreviewDialog::showSigned(&window(), dev::demoPdf(QStringLiteral("Assinado")),
        QStringLiteral("Ana Souza"), nullptr, QStringLiteral("Receita assinada")));
    auto* dialog = visibleDialog<DocumentPrintPreviewDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(settled(dialog));
    EXPECT_FALSE(dialog->templateField());
    EXPECT_TRUE(shows(dialog, QStringLiteral("Receita assinada")));
    // The heading is the given title alone, without the "Pré-visualização" that goes before it for
    // a document still being previewed.
    EXPECT_FALSE(shows(dialog, QStringLiteral("Pré-visualização — Receita assinada")));
    // Close is the primary action for a signed PDF, so "Concluir" comes last on this wide window.
    EXPECT_EQ(actionLabels(dialog), (QStringList { "Salvar PDF", "Abrir para imprimir", "Concluir" }));
    for (const RecordedRequest& request : service().requests())
        EXPECT_NE(request.path, u"/v1/settings/print-templates");
    ASSERT_TRUE(click(dialog, QStringLiteral("Concluir")));
    EXPECT_TRUE(waitUntil([this] { return running->isReady(); }));
}
