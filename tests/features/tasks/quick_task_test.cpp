// The quick task as the team meets it against the development service: a capture taken from the shell's
// "Nova tarefa", marked up on the annotator (drawn, written on, undone), edited again and removed from the
// dialog, a create the service refuses (nothing typed or drawn is lost), a capture that does not attach,
// and the loads that keep the dialog from opening.

#include "core/device/screen_capture.h"
#include "core/routing/app_router.h"
#include "core/state/provider_scope.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/foundation/busy_button_icon.h"
#include "features/home/shell_hooks.h"
#include "features/home/shell_top_bar.h"
#include "features/tasks/quick_task_dialog.h"
#include "features/tasks/screenshot_annotator.h"
#include "features/tasks/task_create_form.h"
#include "features/tasks/widgets/anno_text_prompt.h"
#include "features/tasks/widgets/annotation_canvas.h"
#include "features/tasks/widgets/quick_task_form_dialog.h"
#include "features/tasks/widgets/screenshot_annotator_page.h"
#include "features/tasks/widgets/screenshot_preview.h"

#include "fake_service.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

namespace {

class QuickTaskTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        // As the application wires it.
        scope().read(shellHooksProvider).newTask
            = [](QWidget* context) { showQuickTaskDialog(context, QuickTaskOptions { .captureScreenshot = true }); };
        // The host contains the top bar and is set below as the boundary of the capture, so the
        // bar's button and the captured area belong to the same widget.
        m_host = show(new QWidget);
        auto* column = new QVBoxLayout(m_host);
        m_bar = new ShellTopBar([](const QString&) {});
        column->addWidget(m_bar);
        column->addStretch();
        m_bar->setWindowWidth(1366);
        readProvider(screenCaptureProvider).setBoundary(m_host);
        // The query is part of the test: the created task must carry this route unchanged as its
        // origin.
        readProvider(appRouterProvider).go(QStringLiteral("/pacientes?busca=ana"));
    }

    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    // ASSERT macros cannot be used in a function that returns a value, so a timeout is recorded as
    // a failure and null comes back. Callers check the pointer before using it.
    ScreenshotAnnotatorPage* annotator()
    {
        ScreenshotAnnotatorPage* page = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (page = visibleDialog<ScreenshotAnnotatorPage>()) != nullptr; }));
        if (page) {
            // Being visible is not enough. The drags use canvas coordinates of up to 200, so the
            // canvas must have been laid out first.
            EXPECT_TRUE(waitUntil([&] { return page->canvas()->width() > 100; }));
        }
        return page;
    }

    QuickTaskFormDialog* quickDialog()
    {
        QuickTaskFormDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<QuickTaskFormDialog>()) != nullptr; }));
        return dialog;
    }

    // The move goes through the midpoint, so the canvas sees a real drag and not a jump: from (20,
    // 20) to (90, 60) it passes (55, 40).
    static void drag(QWidget* canvas, QPoint from, QPoint to)
    {
        QTest::mousePress(canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas, (from + to) / 2);
        QTest::mouseMove(canvas, to);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, to);
    }

    // Opens the shell's quick task and draws one rectangle.
    QuickTaskFormDialog* quickTaskWithARectangle()
    {
        // Pressing the real button runs the hook set in SetUp, so the whole way from shell to
        // annotator to dialog is covered.
        QTest::mouseClick(m_bar->newTaskButton(), Qt::LeftButton);
        ScreenshotAnnotatorPage* page = annotator();
        if (!page)
            return nullptr;
        QTest::mouseClick(page->toolButton(AnnoTool::rect), Qt::LeftButton);
        drag(page->canvas(), { 20, 20 }, { 90, 60 });
        QTest::mouseClick(page->finishButton(), Qt::LeftButton);
        return quickDialog();
    }

    // The attachments sent to the task titled `title`.
    std::vector<RecordedRequest> attachmentsOf(const QString& title)
    {
        // The task's id is found by its title in the development store, and the requests are then
        // filtered by that id's path. The first task with the title wins, so a test needs a title
        // of its own.
        for (const QJsonValue& value : devService().store().all(QStringLiteral("tasks"))) {
            const QJsonObject task = value.toObject();
            if (task.value(u"title").toString() == title)
                return service().requestsTo("POST",
                    QStringLiteral("/v1/tasks/") + task.value(u"id").toVariant().toString()
                        + QStringLiteral("/attachments"));
        }
        // Recorded as a failure so that a test expecting no attachments cannot pass just because
        // the task was never created.
        ADD_FAILURE() << "no task " << title.toStdString();
        return {};
    }

    // Counts requests, not stored tasks, so a create the service refused is included.
    qsizetype creates() { return service().requestsTo("POST", "/v1/tasks").size(); }

    // Sets a switch on column k1, the column the quick task is created in, to make the development
    // service refuse one step.
    void flagColumn(const QString& key, bool on = true)
    {
        devService().store().update(QStringLiteral("task_columns"), QStringLiteral("k1"), QJsonObject { { key, on } });
    }

    QWidget* m_host = nullptr;
    ShellTopBar* m_bar = nullptr;
};

} // namespace

TEST_F(QuickTaskTest, AShellCaptureIsMarkedUpEditedAndSentAsTheTasksOrigin)
{
    QTest::mouseClick(m_bar->newTaskButton(), Qt::LeftButton);
    ScreenshotAnnotatorPage* page = annotator();
    ASSERT_NE(page, nullptr);
    // With no mark drawn there is nothing to undo or clear.
    EXPECT_FALSE(page->undoButton()->isEnabled());
    EXPECT_FALSE(page->clearButton()->isEnabled());
    QWidget* canvas = page->canvas();
    // A drag with the text tool draws nothing; a tap writes where it landed.
    QTest::mouseClick(page->toolButton(AnnoTool::text), Qt::LeftButton);
    drag(canvas, { 10, 10 }, { 80, 80 });
    EXPECT_TRUE(page->canvas()->strokes().isEmpty());
    QTest::mouseClick(canvas, Qt::LeftButton, {}, { 30, 40 });
    AnnoTextPrompt* prompt = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (prompt = visibleDialog<AnnoTextPrompt>()) != nullptr; }));
    // The spaces are typed on purpose: the stored mark must hold the trimmed text.
    type(prompt->field(), "  Aqui  ");
    QTest::keyClick(prompt->field(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return page->canvas()->strokes().size() == 1; }));
    EXPECT_EQ(page->canvas()->strokes().first().text, "Aqui");
    EXPECT_EQ(page->canvas()->strokes().first().points, (QList<QPointF> { { 30, 40 } }));
    // A tap with another tool does nothing; an arrow in yellow.
    QTest::mouseClick(page->toolButton(AnnoTool::arrow), Qt::LeftButton);
    QTest::mouseClick(page->colorButton(0xFFFDD835), Qt::LeftButton);
    // The tap leaves no arrow behind, so the count of 2 below is the text plus the one dragged
    // arrow.
    QTest::mouseClick(canvas, Qt::LeftButton, {}, { 50, 50 });
    drag(canvas, { 100, 100 }, { 200, 150 });
    ASSERT_EQ(page->canvas()->strokes().size(), 2);
    const Stroke arrow = page->canvas()->strokes().last();
    EXPECT_EQ(arrow.tool, AnnoTool::arrow);
    EXPECT_EQ(arrow.color, 0xFFFDD835);
    // An arrow keeps just its two ends. The midpoint (150, 125) that the drag passed through is
    // not stored.
    EXPECT_EQ(arrow.points, (QList<QPointF> { { 100, 100 }, { 200, 150 } }));
    EXPECT_TRUE(page->undoButton()->isEnabled());
    grabToPng(page, "quick_task_annotator");
    {
        // While the drawing is written out, a spinner takes the check icon's place and nothing can be pressed.
        const QPointer<ScreenshotAnnotatorPage> open(page);
        QTest::mouseClick(page->finishButton(), Qt::LeftButton);
        // The QPointer turns null if the page is destroyed by the click. It is checked before the
        // lines below use the raw pointer again.
        ASSERT_TRUE(open);
        EXPECT_TRUE(page->finishButton()->findChild<BusyButtonIcon*>()->isBusy());
        EXPECT_FALSE(page->finishButton()->isEnabled());
        EXPECT_FALSE(findNamed<QAbstractButton>(page, "annotatorCancel")->isEnabled());
    }

    QuickTaskFormDialog* dialog = quickDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->preview(), nullptr);
    ASSERT_TRUE(dialog->capture().has_value());
    // Kept as the dialog first reported it, to be compared with the canvas sent in the request
    // much later.
    const QSizeF canvasSize = dialog->capture()->canvasSize;
    EXPECT_FALSE(dialog->capture()->pngBytes.isEmpty());
    settleLayouts();
    grabToPng(dialog, "quick_task_dialog");

    // "Editar desenho" opens the same marks; what is undone there is gone from the capture.
    QTest::mouseClick(dialog->preview()->editButton(), Qt::LeftButton);
    // Editing opens a new annotator, so the old pointer is replaced before it is used again.
    page = annotator();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->canvas()->strokes().size(), 2);
    // Undo takes back the newest mark, the arrow, and leaves the text. The request at the end is
    // checked for that one.
    QTest::mouseClick(page->undoButton(), Qt::LeftButton);
    QTest::mouseClick(page->finishButton(), Qt::LeftButton);
    // Finishing first writes the picture out and then updates the dialog's capture, so the new
    // count has to be waited for.
    ASSERT_TRUE(waitUntil([&] { return dialog->capture()->strokes.size() == 1; }));
    // Editing again and cancelling changes nothing.
    QTest::mouseClick(dialog->preview()->editButton(), Qt::LeftButton);
    page = annotator();
    ASSERT_NE(page, nullptr);
    // Everything is cleared before cancelling, so a leak from the annotator into the dialog would
    // show as 0 marks instead of 1.
    QTest::mouseClick(page->clearButton(), Qt::LeftButton);
    QTest::mouseClick(findNamed<QAbstractButton>(page, "annotatorCancel"), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([] { return visibleDialog<ScreenshotAnnotatorPage>() == nullptr; }));
    EXPECT_EQ(dialog->capture()->strokes.size(), 1);

    type(dialog->form().titleField(), "Conferir a busca");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa criada"); }));
    const QJsonObject body = service().requestsTo("POST", "/v1/tasks").back().json().toObject();
    EXPECT_EQ(body.value(u"column_id"), "k1");
    EXPECT_EQ(body.value(u"title"), "Conferir a busca");
    const QJsonObject origin = body.value(u"origin").toObject();
    EXPECT_EQ(origin.value(u"route"), "/pacientes?busca=ana");
    EXPECT_FALSE(origin.contains(u"label"));
    // The canvas size travels with the marks because their points are in canvas pixels. Whoever
    // draws them later needs it to scale them to another window.
    EXPECT_EQ(origin.value(u"canvas").toObject(),
        (QJsonObject { { "w", canvasSize.width() }, { "h", canvasSize.height() } }));
    const QJsonArray strokes = origin.value(u"strokes").toArray();
    ASSERT_EQ(strokes.size(), 1);
    EXPECT_EQ(Stroke::fromJson(strokes.first().toObject())->text, "Aqui");
    const auto attachments = attachmentsOf(QStringLiteral("Conferir a busca"));
    ASSERT_EQ(attachments.size(), 1);
    EXPECT_EQ(attachments.back().json().toObject().value(u"file_name"), "captura.png");
    // The picture goes up through an upload address asked of the service, and the attachment sent
    // to the task names the same file.
    const auto uploads = service().requestsTo("POST", "/v1/files/upload-url");
    ASSERT_FALSE(uploads.empty());
    EXPECT_EQ(uploads.back().json().toObject().value(u"resource_type"), "task_attachment");
    EXPECT_EQ(uploads.back().json().toObject().value(u"original_name"), "captura.png");
    EXPECT_EQ(uploads.back().json().toObject().value(u"mime_type"), "image/png");
}

TEST_F(QuickTaskTest, ARefusedCreateKeepsTheDialogTheTitleAndTheDrawing)
{
    flagColumn(QStringLiteral("demo_refuse_create"));
    resizeWindow(1024, 700);
    QuickTaskFormDialog* dialog = quickTaskWithARectangle();
    ASSERT_NE(dialog, nullptr);
    settleLayouts();
    // The frame is measured and not just the content, so the whole dialog must fit the small
    // window.
    EXPECT_LE(dialog->frameGeometry().height(), 700);
    EXPECT_LE(dialog->frameGeometry().width(), 1024);
    grabToPng(dialog, "quick_task_dialog_1024");
    type(dialog->form().titleField(), "Ligar para o laboratório");
    ASSERT_TRUE(click(dialog, "Criar"));
    // The service's own message is appended to a fixed lead, so the user reads why the create was
    // refused.
    ASSERT_TRUE(waitUntil(
        [this] { return notices().contains("Erro ao criar tarefa: Esta coluna não aceita tarefas novas agora."); }));
    // The very same dialog must still be open. A new one with the fields copied over would not
    // pass.
    EXPECT_EQ(visibleDialog<QuickTaskFormDialog>(), dialog);
    EXPECT_EQ(dialog->form().titleField()->text(), "Ligar para o laboratório");
    ASSERT_TRUE(dialog->capture().has_value());
    EXPECT_EQ(dialog->capture()->strokes.size(), 1);
    // The picture is not uploaded until the task exists, so a refused create leaves no stray file
    // behind.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/files/upload-url").empty());

    // Removed, the capture leaves no origin and nothing to upload.
    flagColumn(QStringLiteral("demo_refuse_create"), false);
    QTest::mouseClick(dialog->preview()->removeButton(), Qt::LeftButton);
    // No wait is needed: removing takes the preview away at once.
    EXPECT_EQ(dialog->preview(), nullptr);
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa criada"); }));
    // The refused try and this one.
    EXPECT_EQ(creates(), 2);
    EXPECT_FALSE(service().requestsTo("POST", "/v1/tasks").back().json().toObject().contains(u"origin"));
    EXPECT_TRUE(attachmentsOf(QStringLiteral("Ligar para o laboratório")).empty());
}

TEST_F(QuickTaskTest, ACaptureThatDoesNotAttachStillCreatesTheTask)
{
    flagColumn(QStringLiteral("demo_refuse_capture"));
    QuickTaskFormDialog* dialog = quickTaskWithARectangle();
    ASSERT_NE(dialog, nullptr);
    type(dialog->form().titleField(), "Revisar agenda");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Tarefa criada"); }));
    // The list is searched for whole messages, so this is a separate notice beside the plain
    // success one: the task is there, the picture is not.
    EXPECT_TRUE(notices().contains("Tarefa criada, mas o print não anexou: O armazenamento recusou a captura."));
    EXPECT_EQ(creates(), 1);
    // One create and one attachment request: the failed attachment is neither tried again nor
    // answered with a second task.
    EXPECT_EQ(attachmentsOf(QStringLiteral("Revisar agenda")).size(), 1);
    EXPECT_EQ(visibleDialog<QuickTaskFormDialog>(), nullptr);
}

TEST_F(QuickTaskTest, ACancelledCaptureOpensTheDialogWithoutOneAndKeepsTheCallersOrigin)
{
    QuickTaskOptions options;
    options.captureScreenshot = true;
    options.initialTitle = QStringLiteral("Plano: Clareamento");
    options.origin = QJsonObject { { "route", "/pacientes/p1/prontuario?tab=tratamento" },
        { "label", "Ver plano de acompanhamento" } };
    showQuickTaskDialog(m_host, options);
    ScreenshotAnnotatorPage* page = annotator();
    ASSERT_NE(page, nullptr);
    // Leaving the annotator drops only the capture. The quick task goes on and its form opens
    // without a preview.
    page->reject();
    QuickTaskFormDialog* dialog = quickDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->preview(), nullptr);
    EXPECT_EQ(dialog->form().titleField()->text(), "Plano: Clareamento");
    // A blank title or a click outside creates nothing.
    retype(dialog->form().titleField(), "   ");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return notices().contains("O título da tarefa é obrigatório."); }));
    // The blank title is caught before a request is made, and spaces alone count as blank.
    EXPECT_EQ(creates(), 0);
    retype(dialog->form().titleField(), "Plano: Clareamento");
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return creates() == 1; }));
    // The caller's origin is sent exactly as given, label included and without canvas or strokes.
    // Its route wins over the page the router is on.
    EXPECT_EQ(service().requestsTo("POST", "/v1/tasks").back().json().toObject().value(u"origin"), *options.origin);
}

TEST_F(QuickTaskTest, ALockedDescriptionIsShownAsTextAndStillSent)
{
    QuickTaskOptions options;
    options.initialTitle = QStringLiteral("Cobrança: Ana Lima");
    options.initialDescription = QStringLiteral("O médico Ana solicitou realizar a cobrança.");
    options.lockContent = true;
    showQuickTaskDialog(m_host, options);
    QuickTaskFormDialog* dialog = quickDialog();
    ASSERT_NE(dialog, nullptr);
    // With locked content the form builds no title field at all, so code using titleField() must
    // be ready for null.
    EXPECT_EQ(dialog->form().titleField(), nullptr);
    EXPECT_TRUE(shows(dialog, "O médico Ana solicitou realizar a cobrança."));
    ASSERT_TRUE(click(dialog, "Criar"));
    ASSERT_TRUE(waitUntil([this] { return creates() == 1; }));
    const QJsonObject body = service().requestsTo("POST", "/v1/tasks").back().json().toObject();
    EXPECT_EQ(body.value(u"title"), "Cobrança: Ana Lima");
    EXPECT_EQ(body.value(u"description"), "O médico Ana solicitou realizar a cobrança.");
    // The description goes out twice, as plain text and as a list in description_delta, even
    // though it was never edited.
    EXPECT_TRUE(body.value(u"description_delta").isArray());
    // Neither a capture nor a caller's origin was given, and the current route is not put in its
    // place.
    EXPECT_FALSE(body.contains(u"origin"));
}

// A second press while the board and the team load opens no second form; once the first is left, the next
// press opens one again.
TEST_F(QuickTaskTest, ASecondPressWhileTheFormLoadsOpensOneForm)
{
    // The slow answer keeps the first form loading long enough for the second press to fall inside
    // the load.
    service().replace(
        "GET", "/v1/access/members", FakeAnswer::json(QJsonObject { { "members", QJsonArray() } }).after(1500ms));
    const auto shownForms = [this] {
        int shown = 0;
        // Hidden forms are children of the window too, so only visible ones are counted. A search
        // for one visible dialog could not tell one form from two.
        for (const QuickTaskFormDialog* form : window().findChildren<QuickTaskFormDialog*>())
            shown += form->isVisible() ? 1 : 0;
        return shown;
    };
    const auto memberReads = [this] { return service().requestsTo("GET", "/v1/access/members").size(); };
    // The set-up may already have read the team, so the check compares with this number and not
    // with zero.
    const size_t before = memberReads();
    QCoro::Task<bool> first = showQuickTaskDialog(m_host, {});
    QCoro::Task<bool> second = showQuickTaskDialog(m_host, {});
    // The second task is finished as soon as the call returns, so it ended without waiting for a
    // load or a form.
    EXPECT_TRUE(second.isReady()) << "the second press starts nothing";
    ASSERT_TRUE(waitUntil([&] { return shownForms() == 1; }));
    settleLayouts();
    EXPECT_EQ(memberReads(), before + 1) << "one form's team";
    EXPECT_EQ(shownForms(), 1);
    visibleDialog<QuickTaskFormDialog>()->reject();
    // The first call has to be over before the next press, since it blocks others for as long as
    // it runs. Pressing earlier could open nothing.
    ASSERT_TRUE(waitUntil([&] { return first.isReady(); }));
    QCoro::Task<bool> third = showQuickTaskDialog(m_host, {});
    EXPECT_TRUE(waitUntil([&] { return shownForms() == 1; })) << "left, the next press opens the form";
    visibleDialog<QuickTaskFormDialog>()->reject();
    // The last form is gone before the test ends, so nothing of it runs on into the tear-down.
    ASSERT_TRUE(waitUntil([&] { return shownForms() == 0; }));
}

TEST_F(QuickTaskTest, ABoardThatCannotBeUsedKeepsTheDialogClosed)
{
    struct Case
    {
        const char* name;
        QString path;
        FakeAnswer answer;
        QString notice;
    };
    // The first row is a successful answer with no columns, the second a failure whose message is
    // shown after a fixed lead. In both the user gets a notice in place of a form.
    const Case cases[] = {
        { "no column", "/v1/tasks/board", FakeAnswer::json(QJsonObject { { "columns", QJsonArray() } }),
            "Crie uma coluna no quadro de tarefas primeiro." },
        { "board fails", "/v1/tasks/board",
            FakeAnswer::json(QJsonObject { { "message", "Quadro indisponível." } }, 503),
            "Erro ao abrir nova tarefa: Quadro indisponível." },
    };
    for (const Case& c : cases) {
        service().replace("GET", c.path, c.answer);
        showQuickTaskDialog(m_host, QuickTaskOptions { .initialTitle = QStringLiteral("x") });
        // Each row waits for its own text, so a notice left from the row before cannot satisfy it.
        EXPECT_TRUE(waitUntil([&] { return notices().contains(c.notice); }))
            << c.name << notices().join('|').toStdString();
        EXPECT_EQ(visibleDialog<QuickTaskFormDialog>(), nullptr) << c.name;
    }
}

TEST_F(QuickTaskTest, TheAnnotatorDrawsOnCopiesAndCancellingReturnsNothing)
{
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    const QList<Stroke> given { { AnnoTool::pen, 0xFF000000, 4.0, { { 1, 1 }, { 5, 5 } }, std::nullopt },
        { AnnoTool::rect, 0xFFFFFFFF, 4.0, { { 10, 10 }, { 40, 40 } }, std::nullopt } };
    // The result and the flag are shared with the coroutine. If an ASSERT leaves the test early,
    // the coroutine can still write to them.
    auto result = std::make_shared<std::optional<AnnotationResult>>();
    auto ended = std::make_shared<bool>(false);
    // The lambda is itself a coroutine, so it captures nothing and takes all it needs as
    // parameters, which are copied into its frame.
    const auto run
        = [](QWidget* host, QImage picture, QList<Stroke> strokes, std::shared_ptr<std::optional<AnnotationResult>> out,
              std::shared_ptr<bool> done) -> QCoro::Task<> {
        QCoro::Task<std::optional<AnnotationResult>> drawing = showScreenshotAnnotator(host, picture, strokes);
        auto awaitedOut = co_await std::move(drawing);
        *out = std::move(awaitedOut);
        *done = true;
    };
    // Nobody awaits this task; the test learns of its end through the shared flag.
    run(m_host, image, given, result, ended);
    ScreenshotAnnotatorPage* page = annotator();
    ASSERT_NE(page, nullptr);
    // The canvas keeps the image's proportions.
    EXPECT_NEAR(double(page->canvas()->width()) / page->canvas()->height(), 2.0, 0.02);
    QTest::mouseClick(page->undoButton(), Qt::LeftButton);
    // Undo removed the rectangle, the newer of the two, and left the pen line.
    EXPECT_EQ(page->canvas()->strokes(), given.mid(0, 1));
    // Undo and clear stay off while a drag runs on an empty canvas.
    QTest::mouseClick(page->clearButton(), Qt::LeftButton);
    QTest::mousePress(page->canvas(), Qt::LeftButton, {}, { 20, 20 });
    QTest::mouseMove(page->canvas(), { 60, 60 });
    // The stroke under way is not a finished mark yet. Only the release adds it, and only then
    // does undo become available.
    EXPECT_TRUE(page->canvas()->isDrawing());
    EXPECT_FALSE(page->undoButton()->isEnabled());
    QTest::mouseRelease(page->canvas(), Qt::LeftButton, {}, { 60, 60 });
    EXPECT_TRUE(page->undoButton()->isEnabled());
    QTest::keyClick(page, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([&] { return *ended; }));
    // A mark had been drawn by then, so an empty result means that cancelling discards the work
    // and does not return it.
    EXPECT_FALSE(result->has_value());
    EXPECT_EQ(given.size(), 2) << "the caller's marks are its own";

    *ended = false;
    run(m_host, image, given, result, ended);
    page = annotator();
    ASSERT_NE(page, nullptr);
    // Size and ratio are read before finishing, because the page may be gone once the result
    // arrives.
    const QSize canvas = page->canvas()->size();
    const qreal ratio = ScreenCapture::captureRatio(page->devicePixelRatioF());
    QTest::mouseClick(page->finishButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return *ended; }));
    ASSERT_TRUE(result->has_value());
    EXPECT_EQ((*result)->strokes, given);
    EXPECT_EQ((*result)->canvasSize, QSizeF(canvas));
    // The picture comes back as it was handed in, so it can be drawn on again without old marks
    // baked into it.
    EXPECT_EQ((*result)->image, image);
    const QImage png = QImage::fromData((*result)->pngBytes, "PNG");
    // Canvas size is in logical pixels and the PNG in rendered ones: a canvas of 800 × 400 at a
    // ratio of 1.5 gives 1200 × 600.
    EXPECT_EQ(png.size(), canvas * ratio);
}

// The tools, colours, "Desfazer" and "Limpar" stay centred in one line on a wide window and wrap onto another in
// a narrow one, every control inside the bar.
TEST_F(QuickTaskTest, TheAnnotatorsBarWrapsCentredInANarrowWindow)
{
    QImage image(400, 200, QImage::Format_ARGB32);
    image.fill(Qt::gray);
    const auto run = [](QWidget* host, QImage picture, std::shared_ptr<bool> done) -> QCoro::Task<> {
        QCoro::Task<std::optional<AnnotationResult>> drawing = showScreenshotAnnotator(host, picture, std::nullopt);
        auto awaited = co_await std::move(drawing);
        Q_UNUSED(awaited);
        *done = true;
    };
    for (const int width : { 1366, 480 }) {
        SCOPED_TRACE(width);
        resizeWindow(width, 700);
        // A fresh flag for each width, so the end of the first annotator cannot be taken for the
        // end of the second.
        auto ended = std::make_shared<bool>(false);
        run(m_host, image, ended);
        ScreenshotAnnotatorPage* page = annotator();
        ASSERT_NE(page, nullptr);
        settleLayouts();
        auto* bar = findNamed<QWidget>(page, "annotatorToolbar");
        ASSERT_TRUE(bar);
        for (const QPushButton* button : bar->findChildren<QPushButton*>()) {
            // Checked twice: inside the bar, and then by its right edge in page coordinates, since
            // a bar wider than the page would hide an overflow from the first check.
            EXPECT_TRUE(bar->rect().contains(button->geometry())) << button->objectName().toStdString();
            EXPECT_LE(button->mapTo(page, QPoint(button->width(), 0)).x(), page->width());
        }
        const QWidget* pen = findNamed<QWidget>(bar, "annoTool_pen");
        if (width > 1000) {
            EXPECT_EQ(pen->geometry().center().y(), page->clearButton()->geometry().center().y());
            // Compares the free space on both sides inside a padding of 12. QRect::right() is one
            // less than the true edge, hence the extra 1. In a bar 1000 wide, a pen at x 112 and a
            // right() of 887 leave 100 on each side.
            EXPECT_NEAR(pen->x() - 12, bar->width() - 12 - page->clearButton()->geometry().right() - 1, 2);
        } else {
            EXPECT_GT(page->clearButton()->y(), pen->geometry().bottom()) << "wrapped below";
        }
        grabToPng(page, width > 1000 ? "annotator_wide" : "annotator_narrow");
        QTest::keyClick(page, Qt::Key_Escape);
        // The annotator must be closed before the window is resized for the next width, or the
        // next search could find the old page.
        ASSERT_TRUE(waitUntil([&] { return *ended; }));
    }
}
