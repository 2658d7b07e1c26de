/*
 * Drives the execution dialog, its history page and its summary card as real widgets against a
 * fake service that records each request. A fixture replaces the clock and the file picker before
 * a screen is opened, and its open method returns the dialog for a visit from the service's own
 * store. The dialog tests act through fields and buttons, wait for a request or a form change to
 * arrive, and then compare the screen, the form and the recorded request. Waiting is part of every
 * such step, since loading, uploading and draft saving finish on the event loop.
 */
#include "core/diagnostics/error_message.h"
#include "core/state/provider_scope.h"
#include "core/theme/app_colors.h"
#include "core/time/app_clock.h"
#include "core/time/clinic_clock.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/data/member_avatar_row.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/select/app_select_field.h"
#include "features/documents/document_print_preview_dialog.h"
#include "features/execution/execute_appointment_dialog.h"
#include "features/execution/models/execution_history_record.h"
#include "features/execution/widgets/execution_control_tab.h"
#include "features/execution/widgets/execution_dosage_box.h"
#include "features/execution/widgets/execution_history_page.h"
#include "features/execution/widgets/execution_history_row_delegate.h"
#include "features/execution/widgets/execution_main_tab.h"
#include "features/execution/widgets/execution_photos_section.h"
#include "features/execution/widgets/execution_summary_card.h"

#include "chosen_file_picker.h"
#include "lost_answers.h"
#include "manual_clock.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <memory>

namespace oravela::tests {
namespace {

// The whole history goes in with each record, because whether a dose is the latest depends on the
// other visits: h1 and h2 both have one, and only h1, which stands first, is marked. A
// professional's name is looked up among the members for its display name and stays as written
// when nobody matches.
TEST(ExecutionHistoryRecordTest, NamesDosesAndSectionsAsTheRecordShowsThem)
{
    const JsonList members { QJsonObject { { "name", "Ana Souza" }, { "display_name", "Dra. Ana" } } };
    const JsonList history {
        QJsonObject { { "id", "h1" }, { "procedure_name", "  " }, { "date", "2026-12-01" },
            { "professional_name", "Ana Souza" }, { "dosage_amount", 2.5 }, { "dosage_unit", "ml" } },
        QJsonObject { { "id", "h2" }, { "procedure_name", "Toxina" }, { "professional_name", "Beto" },
            { "dosage_amount", 10 }, { "triage", " PA ok " },
            { "additional_procedures", QJsonArray { "Peeling", "" } } },
        QJsonObject { { "id", "h3" }, { "dosage_unit", "UI" }, { "additional_procedures_justification", "Pedido" } },
    };
    const ExecutionHistoryRecord first = executionHistoryRecord(history[0], history, members);
    EXPECT_EQ(first.title, QString::fromUtf8("Execução"));
    // Date and professional are joined by a dot only when both exist; h2 has no date, so its line
    // is just "Beto".
    EXPECT_EQ(first.meta, QString::fromUtf8("01/12/26 · Dra. Ana"));
    // The record writes the decimal with a point, unlike the form's own quantity texts, which use
    // a comma.
    EXPECT_EQ(first.dosage, "2.5 ml");
    EXPECT_TRUE(first.latestDose);
    EXPECT_FALSE(first.unwritten) << "a dose is a record";

    const ExecutionHistoryRecord second = executionHistoryRecord(history[1], history, members);
    EXPECT_EQ(second.meta, "Beto");
    EXPECT_EQ(second.dosage, "10");
    EXPECT_FALSE(second.latestDose);
    // Only texts with content become sections, trimmed, so the triage is the single one here. The
    // blank extra procedure is dropped in the same way.
    ASSERT_EQ(second.sections.size(), 1);
    EXPECT_EQ(second.sections.front(), std::pair(QStringLiteral("Triagem"), QStringLiteral("PA ok")));
    EXPECT_EQ(second.extraProcedures, QStringList { "Peeling" });

    const ExecutionHistoryRecord third = executionHistoryRecord(history[2], history, members);
    EXPECT_EQ(third.dosage, "UI") << "a unit alone still shows";
    EXPECT_EQ(third.justification, "Pedido");
    EXPECT_FALSE(third.unwritten);
    // The unit "UI" is all that made h3 a written record. Without it only the justification
    // remains, and that does not count.
    QJsonObject justified = history[2];
    justified.remove("dosage_unit");
    EXPECT_TRUE(executionHistoryRecord(justified, history, members).unwritten)
        << "a justification alone is no written record";
}

// Shared ground for the screen tests: a controllable clock, a picker that returns a prepared
// photo, and a signed-in session in a 1366 × 768 window. Google Test builds a new object for each
// test, so neither the photo nor the clock carries over.
class ExecutionPagesTest : public ScreenTest
{
protected:
    // The base fixture comes first because the overrides go into its provider scope. They have to
    // be in place before a dialog is opened, or the dialog would be given the ordinary clock and
    // picker.
    void SetUp() override
    {
        ScreenTest::SetUp();
        scope().overrideWithValue<AppClock>(appClockProvider, clock);
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ChosenFilePicker>(photoPath));
        });
        resizeWindow(1366, 768);
        session();
    }

    // Runs in the reverse order of the setup: the dialog is closed through its own closeWith, then
    // the other top-level windows, and the base last, since the main window is still needed to
    // tell which one to keep.
    void TearDown() override
    {
        if (auto* dialog = visibleDialog<ExecuteAppointmentDialog>())
            dialog->closeWith(false);
        closeTopLevelsBut(&window());
        ScreenTest::TearDown();
    }

    // Starts from the visit the service itself holds, so the dialog and the later requests speak
    // of the same record. The id must exist in the store, because the result is dereferenced at
    // once. It is written into the record explicitly, as the dialog builds its request paths from
    // it.
    ExecuteAppointmentDialog* open(const QString& id)
    {
        QJsonObject record = *devService().store().find("appointments", id);
        record.insert("id", id);
        auto* dialog = new ExecuteAppointmentDialog(&window(), record, JsonList {});
        dialog->show();
        // Fields and tabs are filled from the loaded composition, so a test that typed before this
        // point could have its input replaced.
        waitUntil([dialog] { return dialog->isLoaded(); });
        return dialog;
    }

    // The picture the file picker hands over, a small PNG.
    bool photoToPick()
    {
        photoPath = photoFolder.filePath("antes.png");
        QImage image(80, 60, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        return image.save(photoPath, "PNG");
    }

    ManualClock clock;
    // The folder is deleted with the fixture, which takes the prepared picture with it.
    QTemporaryDir photoFolder;
    QString photoPath;
};

// The two widths stand one pixel either side of the switch. At 640 the list is a column 260 wide
// beside the record; at 639 it lies above it, 160 high and across the page.
TEST_F(ExecutionPagesTest, HistoryListSitsBesideTheRecordFrom640Wide)
{
    const JsonList history { QJsonObject { { "id", "a" }, { "procedure_name", "Limpeza" } },
        QJsonObject { { "id", "b" }, { "procedure_name", "Peeling" }, { "notes", "Sem intercorrências" } } };
    auto* page = show(new ExecutionHistoryPage(history));
    // With two visits the last index is 1, so asking for 7 shows the second, recognised by its
    // notes.
    page->select(7);
    EXPECT_TRUE(waitUntil([page] { return shows(page, QString::fromUtf8("Sem intercorrências")); }))
        << "an index past the end shows the last";
    page->resize(640, 500);
    // Sizes are valid only after the pending layout pass has run, so each resize is followed by
    // this call before measuring.
    settleLayouts();
    EXPECT_EQ(page->list()->width(), 260);
    EXPECT_LT(page->list()->y(), 20);
    page->resize(639, 500);
    settleLayouts();
    EXPECT_EQ(page->list()->height(), 160);
    EXPECT_GT(page->list()->width(), 400);

    auto* empty = show(new ExecutionHistoryPage({}));
    EXPECT_TRUE(shows(empty, QString::fromUtf8("Sem histórico de execuções anteriores.")));
}

// Follows one selection through three places that must agree: the highlighted row, the record
// shown and the tint of its dose. The selection is changed by a mouse click as well as by code.
TEST_F(ExecutionPagesTest, HistoryRowsNameEachVisitAndTheRecordTintsTheLatestDose)
{
    const JsonList history { QJsonObject { { "id", "a" }, { "procedure_name", "  " }, { "date", "2026-03-05" },
                                 { "professional_name", "Ana" }, { "dosage_amount", 2.5 }, { "dosage_unit", "ml" } },
        QJsonObject { { "id", "b" }, { "procedure_name", "Toxina" }, { "dosage_amount", 10 } } };
    auto* page = show(new ExecutionHistoryPage(history));
    // The members arrive after the page was built, so rows already listed have to take up the
    // display name: "Ana" becomes "Dra. Ana" in the subtitle.
    page->setMembers({ QJsonObject { { "name", "Ana" }, { "display_name", "Dra. Ana" } } });
    page->resize(700, 500);
    settleLayouts();
    QListWidget* list = page->list();
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("Execução"));
    EXPECT_EQ(list->item(0)->data(ExecutionHistoryRowDelegate::subtitleRole).toString(),
        QString::fromUtf8("05/03/26 · Dra. Ana"));
    EXPECT_EQ(list->item(1)->text(), u"Toxina");
    // The box is searched for on each call, because showing another record may replace the widget
    // and a kept pointer would then be stale.
    const auto dose = [page] { return page->findChild<ExecutionDosageBox*>(QStringLiteral("executionHistoryDosage")); };
    ASSERT_TRUE(waitUntil([&] { return dose() && dose()->isVisible(); }));
    EXPECT_EQ(dose()->text(), QString::fromUtf8("Última dosagem: 2.5 ml"));
    EXPECT_TRUE(dose()->isLatest());

    // The click goes to the viewport, since item rectangles are given in its coordinates and not
    // in those of the list. Row 1 has a dose but not the latest, so its label drops the "Última".
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_TRUE(waitUntil([&] { return dose() && dose()->text() == u"Dosagem: 10"; }));
    EXPECT_FALSE(dose()->isLatest());
    EXPECT_EQ(list->currentRow(), 1);
    page->select(0);
    EXPECT_EQ(list->currentRow(), 0) << "the highlighted row follows the shown record";
    page->select(9);
    EXPECT_EQ(list->currentRow(), 1) << "past the end: the last row, highlighted and shown";

    // One divider serves both layouts: 1 wide and tall while the list is beside the record, 1 high
    // and wide once the list is above it.
    auto* divider = page->findChild<QWidget*>(QStringLiteral("executionHistoryDivider"));
    EXPECT_EQ(divider->width(), 1);
    EXPECT_GT(divider->height(), 100);
    EXPECT_TRUE(waitUntil([&] { return dose()->width() > 300; })) << "the dose box spans the record";
    grabToPng(page, "execution_history_wide");
    page->resize(639, 500);
    settleLayouts();
    EXPECT_EQ(divider->height(), 1);
    EXPECT_GT(divider->width(), 400);
}

// Times arrive in UTC and are shown at the clinic's offset, here three hours behind. 01:00 on the
// 19th becomes 22:00 on the 18th, so the date has to be converted along with the hour. The 45min
// is the distance from start to end.
TEST_F(ExecutionPagesTest, SummaryTimesReadInClinicTime)
{
    ClinicClock clinic;
    clinic.setOffsetMinutes(-180);
    struct Case
    {
        const char* name;
        QJsonObject appointment;
        QString date;
        QString time;
    };
    const std::vector<Case> cases {
        { "with end", QJsonObject { { "starts_at", "2026-12-19T01:00:00Z" }, { "ends_at", "2026-12-19T01:45:00Z" } },
            "18/12/2026", QString::fromUtf8("22:00 · 45min") },
        { "no end", QJsonObject { { "starts_at", "2026-12-18T12:00:00Z" } }, "18/12/2026", "09:00" },
        { "bad start", QJsonObject { { "starts_at", "ontem" }, { "ends_at", "2026-12-18T12:00:00Z" } },
            QString::fromUtf8("—"), QString::fromUtf8("—") },
    };
    for (const Case& c : cases) {
        const ExecutionSummaryTime when = executionSummaryTime(c.appointment, clinic);
        EXPECT_EQ(when.date, c.date) << c.name;
        EXPECT_EQ(when.time, c.time) << c.name;
    }
}

// The professional's name is matched against the members and shown by its display name. Without a
// name no avatar row is built at all, and a dash stands in its place.
TEST_F(ExecutionPagesTest, TheSummaryShowsTheProfessionalAsAMemberWithAvatarOrADash)
{
    ExecutionSummaryCard card(QJsonObject { { "professional_name", "Dra. Ana" } });
    card.setMembers(JsonList { QJsonObject { { "name", "Dra. Ana" }, { "display_name", "Ana Lima" } } });
    card.show();
    auto* member = card.findChild<MemberAvatarRow*>();
    ASSERT_NE(member, nullptr);
    EXPECT_TRUE(shows(member, "Ana Lima"));
    // On a lightly tinted panel, not on the plain surface of the cards under it.
    const QColor inside = card.grab().toImage().pixelColor(card.width() - 4, card.height() / 2);
    // The pixel lies 4 from the right edge at half height. A member row that grew far enough to
    // cover that spot would change what is compared here.
    EXPECT_NE(inside.rgb(), appColors().surface.rgb());
    ExecutionSummaryCard nameless(QJsonObject {});
    nameless.setMembers({});
    nameless.show();
    EXPECT_EQ(nameless.findChild<MemberAvatarRow*>(), nullptr);
    EXPECT_TRUE(shows(&nameless, QString::fromUtf8("—")));
}

// The preview is made from the form as it stands, before anything is executed: notes typed on the
// first tab have to appear in the request and in the finished PDF.
TEST_F(ExecutionPagesTest, TheGuidePreviewRendersWhatIsOnScreen)
{
    ExecuteAppointmentDialog* dialog = open("95");
    ASSERT_NE(dialog, nullptr);
    type(dialog->findChild<ExecutionMainTab*>()->notesField(), "Aplicado em dois pontos");
    dialog->goToTab(ExecuteAppointmentDialog::control);
    EXPECT_TRUE(shows(dialog, "Resumo"));
    // The guide's card, its title and what the guide is, closes the review.
    auto* card = dialog->findChild<QWidget*>("executionGuideCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(shows(card, "Guia de controle"));
    EXPECT_TRUE(shows(card,
        QString::fromUtf8("Documento imprimível com dados do paciente, procedimentos e insumos, "
                          "no modelo de impressão da clínica.")));
    const auto* performer = dialog->findChild<ExecutionControlTab*>()->performerField();
    // The two widgets have different parents, so both positions are mapped to the dialog before
    // they are compared.
    EXPECT_GT(card->mapTo(dialog, QPoint()).y(), performer->mapTo(dialog, QPoint()).y()) << "after the blocks";
    // Each block's title row starts with its mark; the guide's button carries the PDF mark.
    QStringList marks;
    // Marks in blocks that are hidden for this visit are left out. The check is made relative to
    // the dialog, so it does not depend on the scroll position.
    for (const QLabel* mark : dialog->findChild<ExecutionControlTab*>()->findChildren<QLabel*>("executionTitleMark"))
        if (mark->isVisibleTo(dialog))
            marks.append(mark->property("icon").toString());
    EXPECT_EQ(marks.join(u' '), u"medical_services assignment trending_up inventory_2 badge");
    auto* previewButton = button(card, "Visualizar guia");
    ASSERT_NE(previewButton, nullptr);
    EXPECT_EQ(previewButton->property("iconName").toString(), u"picture_as_pdf");
    EXPECT_EQ(previewButton->property("variant").toString(), u"tonal");
    grabToPng(dialog, "execute_control_summary_1366");
    // A scroll area puts its content inside a viewport, so it sits three parents above the card.
    // If the nesting changes, the cast gives null and only the scrolling before the screenshot is
    // skipped.
    if (auto* scroll = qobject_cast<QScrollArea*>(card->parentWidget()->parentWidget()->parentWidget()))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    grabToPng(dialog, "execute_control_guide_card_1366");
    ASSERT_TRUE(click(card, "Visualizar guia"));
    ASSERT_TRUE(waitUntil(
        [this] { return !service().requestsTo("POST", "/v1/appointments/95/execution-guide/preview").empty(); }));
    const QJsonObject body
        = service().requestsTo("POST", "/v1/appointments/95/execution-guide/preview").front().json().toObject();
    EXPECT_EQ(body.value("notes"), "Aplicado em dois pontos");
    // Keys with nothing to say are absent from the body, not sent empty.
    EXPECT_FALSE(body.contains("additional_services"));
    EXPECT_FALSE(body.contains("triage_notes"));
    auto* preview = visibleDialog<DocumentPrintPreviewDialog>();
    ASSERT_NE(preview, nullptr);
    // Both conditions are needed: the PDF must have arrived and the generating state must have
    // ended before the preview can be examined.
    ASSERT_TRUE(waitUntil([preview] { return preview->hasPdf() && !preview->isGenerating(); }));
    settleLayouts();
    // Having the PDF does not mean its page is drawn yet. This samples every second pixel of an
    // area of the preview until more than 50 are dark, for at most four seconds. It only holds
    // back the screenshot; the checks that follow read the file.
    waitUntil(
        [preview] {
            const QImage shot = preview->grab().toImage();
            int dark = 0;
            for (int y = 140; y < 400; y += 2)
                for (int x = 400; x < 1100; x += 2)
                    dark += qGray(shot.pixel(x, y)) < 100;
            return dark > 50;
        },
        std::chrono::seconds(4));
    grabDialogToPng(preview, "execution_guide_preview");
    // The guide the service rendered holds what is on screen, its dash and accents in the PDF's own encoding.
    QFile file(preview->previewFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    // The search runs on raw bytes, so the dash is the single byte 0x97 and not its UTF-8 form.
    // The opening parenthesis starts a PDF text string, which ties the match to the beginning of
    // the text. It relies on the page text being stored uncompressed.
    EXPECT_TRUE(pdf.contains("(Guia de controle \x97 ")) << "the title";
    // The literal is split after \xF5 because a hex escape takes in all hex digits that follow,
    // and the "e" of "es" would become part of it.
    EXPECT_TRUE(pdf.contains("(Observa\xE7\xF5"
                             "es: Aplicado em dois pontos)"))
        << "the notes typed";
    EXPECT_TRUE(pdf.contains("(Paciente: ")) << "the visit";
    preview->reject();
}

// Follows one photo all the way: picked, uploaded, shown under its moment, saved with the draft,
// listed for the execution, opened, and removed again. The picture is prepared before the dialog
// opens, so the picker has a file to hand over.
TEST_F(ExecutionPagesTest, APhotoTakenOnTriageShowsBeforeAndTravelsWithTheDraftAndTheExecution)
{
    ASSERT_TRUE(photoToPick());
    ExecuteAppointmentDialog* dialog = open("95");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::triage);
    auto* before = dialog->findChild<ExecutionPhotosSection*>("executionPhotos-before");
    auto* after = dialog->findChild<ExecutionPhotosSection*>("executionPhotos-after");
    ASSERT_TRUE(before && after);
    // While the photo is on its way both tabs' buttons keep their label, turn their icon to a spinner and refuse.
    QObject listening;
    bool busyOnArrival = false;
    // The state is read at the moment the request reaches the service, when the answer cannot have
    // been handled yet; a check after the click could come too late. The local context object ends
    // the connection with the test, so the lambda does not outlive the variables it refers to.
    QObject::connect(
        &service(), &FakeService::requestReceived, &listening, [&busyOnArrival, before, after](const QString& path) {
            if (path.endsWith("/execution-photos"))
                busyOnArrival = before->isUploading() && after->isUploading() && !before->addButton()->isEnabled()
                    && !after->addButton()->isEnabled() && after->addButton()->text() == "Adicionar foto";
        });
    ASSERT_TRUE(click(before, "Adicionar foto"));
    // The form takes the photo only once the answer has brought its file id, so this also marks
    // the end of the upload.
    ASSERT_TRUE(waitUntil([dialog] { return dialog->form().photos.size() == 1; }));
    EXPECT_TRUE(busyOnArrival);
    EXPECT_FALSE(before->isUploading());
    EXPECT_TRUE(after->addButton()->isEnabled());
    const QString fileId = dialog->form().photos.front().value("file_id").toString();
    // Thumbnails are named after the file id, which makes it possible to check that the photo
    // stands under "before" and not under "after".
    EXPECT_NE(before->findChild<QWidget*>("executionPhoto-" + fileId), nullptr);
    EXPECT_EQ(after->findChild<QWidget*>("executionPhoto-" + fileId), nullptr);
    const auto uploads = service().requestsTo("POST", "/v1/appointments/95/execution-photos");
    ASSERT_EQ(uploads.size(), 1u);
    ASSERT_EQ(uploads.front().parts.size(), 1);
    EXPECT_EQ(uploads.front().parts.front().name, "photo");
    // The draft is saved by itself some time after the change and may be sent more than once, so
    // the latest request is the one compared.
    ASSERT_TRUE(waitUntil([this, fileId] {
        const auto drafts = service().requestsTo("PUT", "/v1/appointments/95/execution-draft");
        return !drafts.empty()
            && drafts.back().json().toObject().value("payload").toObject().value("photos")
            == QJsonArray { QJsonObject { { "file_id", fileId }, { "moment", "before" } } };
    }));
    grabToPng(dialog, "execute_triage_photo_1366");
    // The same id is called file_id in the draft and stored_file_id in the execution, so the two
    // lists cannot be exchanged.
    EXPECT_EQ(dialog->form().executeBody(false).value("photos"),
        QJsonArray({ QJsonObject { { "stored_file_id", fileId }, { "moment", "before" } } }));

    QWidget* thumbnail = before->findChild<QWidget*>("executionPhoto-" + fileId);
    ASSERT_NE(thumbnail, nullptr);
    QAbstractButton* remove = nullptr;
    QAbstractButton* photo = nullptr;
    // The thumbnail holds two buttons told apart only by their accessible name. The conditional
    // yields one of the two pointers itself, and the assignment fills that one.
    for (QAbstractButton* button : thumbnail->findChildren<QAbstractButton*>())
        (button->accessibleName() == "Remover foto" ? remove : photo) = button;
    ASSERT_NE(remove, nullptr);
    ASSERT_NE(photo, nullptr);
    ASSERT_NE(qobject_cast<AppIconButton*>(remove), nullptr);
    EXPECT_EQ(qobject_cast<AppIconButton*>(remove)->iconName(), "cancel");
    photo->click();
    ImageViewerDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&viewer] { return (viewer = visibleDialog<ImageViewerDialog>()) != nullptr; }));
    EXPECT_EQ(viewer->count(), 1);
    viewer->close();
    remove->click();
    // A removed widget can remain a child until its deferred deletion runs, so the check is that
    // none is visible, not that none exists.
    const QList<QWidget*> left = before->findChildren<QWidget*>("executionPhoto-" + fileId);
    EXPECT_TRUE(std::none_of(left.begin(), left.end(), [](const QWidget* thumb) { return thumb->isVisible(); }));
    EXPECT_TRUE(dialog->form().photos.isEmpty());
    EXPECT_TRUE(shows(before, "Fotos (antes)"));

    // Two photos of a moment stand 8 apart, the remove mark of the first reaching over the gap.
    ASSERT_TRUE(click(before, "Adicionar foto"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->form().photos.size() == 1; }));
    // The button refuses clicks during an upload, so the second one has to wait until the section
    // is idle again.
    ASSERT_TRUE(waitUntil([before] { return !before->isUploading(); }));
    ASSERT_TRUE(click(before, "Adicionar foto"));
    ASSERT_TRUE(waitUntil([dialog] { return dialog->form().photos.size() == 2; }));
    settleLayouts();
    QList<int> lefts;
    for (const QJsonObject& taken : dialog->form().photos) {
        QWidget* frame = before->findChild<QWidget*>("executionPhoto-" + taken.value("file_id").toString());
        ASSERT_NE(frame, nullptr);
        QWidget* image = nullptr;
        // The picture is measured and not its frame, since the remove mark reaches beyond the
        // picture and makes the frame larger.
        for (QAbstractButton* button : frame->findChildren<QAbstractButton*>())
            if (button->accessibleName() != "Remover foto")
                image = button;
        ASSERT_NE(image, nullptr);
        lefts.append(image->mapTo(before, QPoint()).x());
    }
    ASSERT_EQ(lefts.size(), 2);
    // From one left edge to the next is the picture's width of 64 plus the gap of 8.
    EXPECT_EQ(lefts[1] - lefts[0], 64 + 8);
}

// A photo whose answer was lost is told as unknown; sending it again is its retry and files it once, while the
// next send after an answer files another.
TEST_F(ExecutionPagesTest, APhotoSentAgainAfterALostAnswerIsFiledOnce)
{
    ASSERT_TRUE(photoToPick());
    const QString path = QStringLiteral("/v1/appointments/95/execution-photos");
    // The helper files the upload but withholds an answer, which is the case where the sender
    // cannot know the outcome. The returned counter is shared with the handler and tells how many
    // photos were really stored, whatever the dialog believes.
    const std::shared_ptr<int> stored
        = storeLosingAnswers(service(), "POST", path, [](const RecordedRequest&, int count) {
              return QJsonObject { { "stored_file_id", QStringLiteral("sf-%1").arg(count) }, { "url", "" } };
          });
    ExecuteAppointmentDialog* dialog = open("95");
    ASSERT_NE(dialog, nullptr);
    dialog->goToTab(ExecuteAppointmentDialog::triage);
    auto* before = dialog->findChild<ExecutionPhotosSection*>("executionPhotos-before");
    ASSERT_TRUE(before);
    // Waits for the button to be enabled before clicking, because a click during a pending upload
    // would be refused and the test would send less than it counts on.
    const auto send = [before] {
        return waitUntil([before] { return before->addButton()->isEnabled(); }) && click(before, "Adicionar foto");
    };
    ASSERT_TRUE(send());
    ASSERT_TRUE(waitUntil([&] { return noticesOn(*dialog).contains(ErrorTexts::unconfirmedSave); }))
        << noticesOn(*dialog).join(" | ").toStdString();
    // Without an answer there is no file id, so nothing may be added to the form, although the
    // service has already stored the photo.
    EXPECT_TRUE(dialog->form().photos.isEmpty());
    ASSERT_TRUE(send());
    ASSERT_TRUE(waitUntil([dialog] { return dialog->form().photos.size() == 1; }));
    // The form has gained one photo and the store still holds one, so the second send was answered
    // from the first filing.
    EXPECT_EQ(*stored, 1) << "the retry is not filed twice";
    ASSERT_TRUE(send());
    ASSERT_TRUE(waitUntil([dialog] { return dialog->form().photos.size() == 2; }));
    EXPECT_EQ(*stored, 2);
    // The retry has to go out under the idempotency key of the lost send, by which the service can
    // recognise it. After an answer the key must be renewed, or the next photo would be taken for
    // a repeat and not stored.
    EXPECT_TRUE(retriedUnderFirstKeyThenRenewed(idempotencyKeys(service().requestsTo("POST", path))));
}

} // namespace
} // namespace oravela::tests
