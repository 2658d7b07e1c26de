// What the entry viewer adds around an entry, used as a user would: a procedure's supplies and plan, its
// photos opened large, an image attachment previewed, and files attached to an entry (plain files and exam
// results, an exam whose tag was refused reported as attached without its tag).

#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/image_viewer_dialog.h"
#include "core/widgets/files/pdf_preview_view.h"
#include "core/widgets/files/remote_image_thumbnail.h"
#include "core/widgets/files/safe_file_picker.h"
#include "core/widgets/files/zoomable_image_view.h"
#include "core/widgets/foundation/elided_label.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_history/execution_supplies_table.h"
#include "features/clinical_history/widgets/execution_details_view.h"
#include "features/clinical_history/widgets/procedure_edit_dialog.h"
#include "features/clinical_history/widgets/record_meta_line.h"
#include "features/clinical_history/widgets/record_photo_strip.h"
#include "features/clinical_media/attachment_kind_dialog.h"
#include "features/clinical_media/widgets/exam_upload_dialog.h"
#include "features/clinical_media/widgets/picked_exam_file.h"
#include "features/documents/document_print_preview_dialog.h"

#include "chosen_file_picker.h"
#include "history_panel_fixture.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <algorithm>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Drives the entry viewer through the real history page against a fake service, and checks both
// what the screen shows and which requests went out. A test usually opens an entry with openAll,
// replaces a service answer or queues a dialog answer, then clicks and waits for the result.
// Replacements and queued answers must be in place before the click or opening that uses them. The
// file picker is overridden to hand back the files that pickFiles wrote to a temporary folder, so
// attaching runs without a system dialog.
class RecordViewerExtrasTest : public ClinicalHistoryPanelTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because the override goes into the scope the base fixture
        // provides. The factory captures the fixture, so m_picked is read when the picker is
        // built, not when the override is registered.
        ClinicalHistoryPanelTest::SetUp();
        scope().overrideWith(filePickerProvider, [this](ProviderScope&) {
            return std::make_unique<SafeFilePicker>(std::make_unique<ListedFilesPicker>(m_picked));
        });
    }

    // Replaces the former choice with newly written files. Their content is a short line of text
    // whatever the extension, so a "foto.png" from here is not a readable image. A failed ASSERT
    // leaves only this helper: the calling test goes on with a shorter list.
    void pickFiles(const QStringList& names)
    {
        m_picked.clear();
        for (const QString& name : names) {
            QFile file(m_folder.filePath(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("conteúdo de " + name.toUtf8());
            m_picked.append(file.fileName());
        }
    }

    // Opens the page anew, so a test can call it again inside a loop. To reach another entry of a
    // page already open, tests call openItem instead. The result can be null, and callers check it
    // before use.
    RecordViewDialog* openAll(const QString& title)
    {
        open();
        chooseSubTab("Tudo");
        // The click lands where the item is drawn once the list has its final sizes.
        settleLayouts();
        return openItem(title);
    }

    // The attachment dot a user would click, found by the file name its tooltip shows.
    static bool clickDot(QWidget* viewer, const QString& fileName)
    {
        // Dots that are not visible are passed over, since a user could not click them. The first
        // match is clicked and ends the search.
        for (QAbstractButton* dot : viewer->findChildren<QAbstractButton*>(QStringLiteral("recordAttachmentDot")))
            if (dot->toolTip() == fileName && dot->isVisible()) {
                QTest::mouseClick(dot, Qt::LeftButton);
                return true;
            }
        // ADD_FAILURE marks the test failed without stopping it; the false result lets the
        // caller's ASSERT_TRUE do that.
        ADD_FAILURE() << "no attachment dot " << fileName.toStdString();
        return false;
    }

    // Names come in the order the requests were made. Refused requests are listed too, because
    // this reads what was sent and not what the service kept.
    QStringList attachedNames()
    {
        QStringList names;
        for (const RecordedRequest& request : service().requestsTo("POST", "/v1/patients/1/attachments"))
            names.append(request.json().toObject().value("file_name").toString());
        return names;
    }

    // The folder is removed along with the fixture, so the picked files exist until the test is
    // over.
    QTemporaryDir m_folder;
    // Full paths of the files the picker hands back, rewritten by each pickFiles call.
    QStringList m_picked;
};

} // namespace

TEST_F(RecordViewerExtrasTest, ProcedureShowsItsSuppliesWithLotsAndItsPlan)
{
    RecordViewDialog* viewer = openAll("Aplicação de toxina");
    ASSERT_NE(viewer, nullptr);
    auto* details = viewer->findChild<ExecutionDetailsView*>();
    ASSERT_NE(details, nullptr);
    // The details come in a request of their own after the viewer opens, so the plan and table are
    // looked up after this wait.
    ASSERT_TRUE(waitUntil([&] { return details->hasLoaded(); }));
    QCoreApplication::processEvents(); // what arrived is shown on the next turn
    const auto* plan = details->findChild<RecordMetaLine*>(QStringLiteral("executionDetailsPlan"));
    ASSERT_TRUE(plan && plan->isVisible());
    EXPECT_EQ(plan->label() + ": " + plan->value(), "Plano: Harmonização facial · sessão 2");
    EXPECT_EQ(plan->iconName(), "assignment_turned_in");
    EXPECT_FALSE(plan->iconLabel()->pixmap().isNull());
    auto* table = details->findChild<ExecutionSuppliesTable*>();
    ASSERT_NE(table, nullptr);
    // A row holds product, quantity, lot and expiry, plus a flag set on the parts of a kit. Parts
    // follow their kit, indented with an arrow, and a missing lot or expiry reads as a dash.
    // Quantities of the supplies carry their unit and a decimal comma, as in "0,5 frasco".
    const QList<ConsumedSupplyLine> expected {
        { "Toxina botulínica 100U", "0,5 frasco", "TX-2291", "31/08/2027" },
        { "Kit aplicação", "1 kit", "KA-77", "15/03/2027" },
        { "   ↳ Seringa 1 ml", "2", "—", "—", true },
        { "   ↳ Agulha 30G", "2", "—", "—", true },
    };
    EXPECT_EQ(table->rows(), expected);
    for (const char* heading : { "PRODUTO", "QTD", "LOTE", "VALIDADE" })
        EXPECT_TRUE(shows(table, heading)) << heading;
    // Each recorded field stands in its own box, titled and marked by its icon.
    QStringList boxes;
    // The boxes are gathered as "title=icon name" in child order, so one comparison covers the
    // titles, their icons and their sequence.
    for (const QFrame* box : viewer->findChildren<QFrame*>(QStringLiteral("recordSection"))) {
        const auto* title = box->findChild<QLabel*>(QStringLiteral("recordSectionTitle"));
        const auto* icon = box->findChild<QLabel*>(QStringLiteral("recordSectionIcon"));
        ASSERT_TRUE(title && icon);
        EXPECT_FALSE(icon->pixmap().isNull()) << title->text().toStdString();
        boxes.append(title->text() + "=" + icon->property("iconName").toString());
    }
    EXPECT_EQ(boxes,
        (QStringList { "Triagem=monitor_heart", "Dosagem aplicada=vaccines", "Procedimentos adicionais=add_circle" }));
    // Scrolled to the end so that the picture shows the lower part of the entry.
    auto* scroll = viewer->findChild<QScrollArea*>();
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    grabToPng(viewer, "record_viewer_procedure");

    // A failing load says so; a procedure with nothing recorded says that instead.
    viewer->close();
    // Replaced while no viewer is open, so the next entry opened is the first to get the 500.
    service().replace("GET", "/v1/patients/{id}/medical-records/{item}/execution-details",
        FakeAnswer::json(QJsonObject { { "message", "Falhou." } }, 500));
    viewer = openItem("Fisioterapia");
    ASSERT_NE(viewer, nullptr);
    details = viewer->findChild<ExecutionDetailsView*>();
    // hasLoaded turns true after a failed load as well. It says that the request has ended, not
    // that there is something to show.
    ASSERT_TRUE(waitUntil([&] { return details->hasLoaded(); }));
    QCoreApplication::processEvents(); // what arrived is shown on the next turn
    EXPECT_TRUE(shows(details, "Não foi possível carregar os detalhes da execução."));
    viewer->close();
    // An empty list and a null plan are a successful answer, and must give a different text from
    // the failure above.
    service().replace("GET", "/v1/patients/{id}/medical-records/{item}/execution-details",
        FakeAnswer::json(QJsonObject { { "supplies", QJsonArray() }, { "plan", QJsonValue::Null } }));
    viewer = openItem("Fisioterapia");
    details = viewer->findChild<ExecutionDetailsView*>();
    ASSERT_TRUE(waitUntil([&] { return details->hasLoaded(); }));
    QCoreApplication::processEvents(); // what arrived is shown on the next turn
    EXPECT_TRUE(shows(details, "Nenhum insumo consumido nem plano vinculado."));
}

TEST_F(RecordViewerExtrasTest, ExpandingAProcedureShowsItsGuideAndOffersTheSignatureItStillLacks)
{
    // The first entry's guide still lacks a signature and offers to send again; the second is
    // signed and must offer neither wording of the button.
    const struct
    {
        const char* title;
        const char* appointment;
        const char* offer; // nullptr: no sending offered
    } cases[] = { { "Aplicação de toxina", "9003", "Reenviar para assinatura" }, { "Fisioterapia", "9002", nullptr } };
    // Each turn opens the page afresh, and the trace adds the entry's title to a failure inside
    // the loop.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        RecordViewDialog* viewer = openAll(QString::fromUtf8(c.title));
        ASSERT_NE(viewer, nullptr);
        ASSERT_TRUE(click(viewer, "Expandir"));
        DocumentPrintPreviewDialog* preview = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<DocumentPrintPreviewDialog>()) != nullptr; }));
        // The common start of both addresses: with 9003 it gives "/v1/appointments/9003/", to
        // which "execution-guide" or "execution-signature/resend" is added. The number is the
        // appointment's, not the entry's.
        const QString path = QStringLiteral("/v1/appointments/%1/").arg(QString::fromLatin1(c.appointment));
        EXPECT_TRUE(waitUntil([&] { return !service().requestsTo("GET", path + "execution-guide").empty(); }))
            << "the guide of the entry's appointment is shown";
        if (c.offer) {
            ASSERT_TRUE(click(preview, QString::fromUtf8(c.offer)));
            ASSERT_TRUE(
                waitUntil([&] { return !service().requestsTo("POST", path + "execution-signature/resend").empty(); }));
            EXPECT_TRUE(preview->isVisible()) << "the preview stays open";
        } else {
            EXPECT_EQ(button(preview, "Enviar para assinatura"), nullptr) << "a signed guide offers no sending";
            EXPECT_EQ(button(preview, "Reenviar para assinatura"), nullptr);
        }
        preview->reject();
        // The next turn looks for a visible preview of the same type, so this one has to be gone
        // first or it could be taken for the new one.
        ASSERT_TRUE(waitUntil([] { return visibleDialog<DocumentPrintPreviewDialog>() == nullptr; }));
        viewer->close();
        ASSERT_TRUE(waitUntil([viewer] { return !viewer->isVisible(); }));
    }
    // Opened from the page the last turn left behind, which is why the loop waits for its viewer
    // to close.
    RecordViewDialog* legacy = openItem(QString::fromUtf8("Avaliação postural"));
    ASSERT_NE(legacy, nullptr);
    EXPECT_EQ(button(legacy, "Expandir"), nullptr) << "an entry from the older record has no guide";
}

// An execution the service still lets change is corrected from the history too; the others offer nothing.
// The viewer's meta line names the type, the clinic's time and the author; a dose gets its own labelled line,
// blank parts left out, and an amount of blanks still counts as a dose.
TEST_F(RecordViewerExtrasTest, TheViewerHeadsAnEntryWithItsMetaLineAndItsDose)
{
    // Set before open() so that the page's first reading of the list already gets these three
    // entries. None has a body, which leaves the dose as the one thing that can differ between
    // them.
    service().replace("GET", "/v1/patients/1/medical-records",
        FakeAnswer::json(QJsonDocument::fromJson(R"({"records": [
            {"id": 91, "record_type": "note", "title": "Dose em branco", "recorded_at": "2026-12-10T13:05:00Z",
             "author": {"name": "Dra. Ana Souza"}, "metadata": {"dosage_amount": 2, "dosage_unit": "  "}},
            {"id": 92, "record_type": "note", "title": "Só a unidade", "recorded_at": "2026-12-09T13:05:00Z",
             "metadata": {"dosage_amount": " ", "dosage_unit": "ml"}},
            {"id": 93, "record_type": "note", "title": "Sem dose", "recorded_at": "2026-12-08T13:05:00Z",
             "metadata": {"dosage_amount": null}}]})")
                             .object()));
    open();
    chooseSubTab("Tudo");
    settleLayouts();
    // Traced from the entries above: 13:05 UTC reads 10:05, three hours earlier. Amount 2 with a
    // blank unit gives "2", a blank amount with unit "ml" gives "ml", and a null amount gives no
    // dose line. The entries without an author end their meta line at the time.
    const struct
    {
        const char* title;
        const char* meta;
        const char* dose; // none: no dose line
        // Whether the "no further details" text shows. A dose line alone is enough to keep it
        // away, even when the entry has no body.
        bool saysNothingMore;
    } cases[] = {
        { "Dose em branco", "Nota · 10/12/2026 10:05 · Por Dra. Ana Souza", "2", false },
        { "Só a unidade", "Nota · 09/12/2026 10:05", "ml", false },
        { "Sem dose", "Nota · 08/12/2026 10:05", nullptr, true },
    };
    for (const auto& c : cases) {
        RecordViewDialog* viewer = openItem(QString::fromUtf8(c.title));
        ASSERT_NE(viewer, nullptr) << c.title;
        const auto* meta = findNamed<QLabel>(viewer, "recordViewMeta");
        EXPECT_EQ(meta->text(), QString::fromUtf8(c.meta)) << c.title;
        EXPECT_EQ(meta->property("textRole").toString(), "caption") << c.title;
        const auto* dose = viewer->findChild<RecordMetaLine*>(QStringLiteral("recordViewDose"));
        // Compares presence first. EXPECT does not stop the test, so the condition below guards
        // against reading a line that is missing or was not expected.
        EXPECT_EQ(dose != nullptr, c.dose != nullptr) << c.title;
        if (dose && c.dose) {
            EXPECT_EQ(dose->label(), "Dosagem");
            EXPECT_EQ(dose->value(), QString::fromUtf8(c.dose)) << c.title;
            EXPECT_EQ(dose->iconName(), "vaccines");
            EXPECT_FALSE(dose->iconLabel()->pixmap().isNull());
        }
        EXPECT_EQ(shows(viewer, "Sem detalhes adicionais para este registro."), c.saysNothingMore) << c.title;
        // True for the first case alone, so a single picture is taken.
        if (c.dose && *c.dose == '2')
            grabToPng(viewer, "record_viewer_dose");
        viewer->close();
    }
}

TEST_F(RecordViewerExtrasTest, AnExecutionIsCorrectedFromTheHistory)
{
    // Two entries that can no longer be corrected: their viewer must open without the button.
    for (const char* closed : { "Limpeza de pele", "Avaliação postural" }) {
        RecordViewDialog* viewer = openAll(QString::fromUtf8(closed));
        ASSERT_NE(viewer, nullptr);
        EXPECT_EQ(button(viewer, "Corrigir medicação e materiais"), nullptr) << closed;
        viewer->close();
        ASSERT_TRUE(waitUntil([viewer] { return !viewer->isVisible(); }));
    }
    RecordViewDialog* viewer = openAll(QStringLiteral("Aplicação de toxina"));
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(click(viewer, "Corrigir medicação e materiais"));
    ProcedureEditDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ProcedureEditDialog>()) != nullptr; }));
    retype(findNamed<QLineEdit>(dialog, "procedureDosage"), "3");
    // The guarded pointer turns null once the dialog is destroyed, so the wait below covers its
    // closing and deletion. A plain pointer would be left dangling and could not be tested.
    QPointer<ProcedureEditDialog> alive(dialog);
    ASSERT_TRUE(click(dialog, "Salvar"));
    ASSERT_TRUE(waitUntil([&] { return !alive; }));
    const auto puts = service().requestsTo("PUT", "/v1/patients/1/medical-records/13");
    // Exactly one PUT: saving neither skips the service nor sends the correction twice.
    ASSERT_EQ(puts.size(), 1u);
    EXPECT_EQ(puts.front().json().toObject().value("metadata").toObject().value("dosage_amount").toDouble(), 3.0);
    EXPECT_TRUE(waitUntil([this] { return notices().contains("Procedimento atualizado."); }));
}

TEST_F(RecordViewerExtrasTest, SupplyRowsKeepWhatWasRecorded)
{
    // Calls the formatting directly, without opening a page. The input mixes what records may
    // hold: no name, a blank unit, a quantity as text, a lot as a number, and a component with no
    // fields at all.
    const auto rows = consumedSupplyLines({ QJsonObject { { "quantity", 2.5 }, { "unit", "  " } },
        QJsonObject { { "item_name", "Ácido" }, { "quantity", "1" }, { "lot", 778 }, { "expiry_date", "31/12/2027" },
            { "components",
                QJsonArray { QJsonObject { { "name", "Cânula" }, { "quantity", 1.5 }, { "lot", "C-1" },
                                 { "expiry", "2027-01-31" } },
                    QJsonObject {} } } } });
    // The nameless supply becomes "Insumo", and its 2.5 with a blank unit becomes "2,5" with no
    // trailing space. Lot 778 turns into text, and an expiry already written day first stays as it
    // is. The empty component becomes "Componente" with an empty quantity, not a dash.
    const QList<ConsumedSupplyLine> expected {
        { "Insumo", "2,5", "—", "—" },
        { "Ácido", "1", "778", "31/12/2027" },
        // A component's quantity and expiry are shown as recorded, not reformatted.
        { "   ↳ Cânula", "1.5", "C-1", "2027-01-31", true },
        { "   ↳ Componente", "", "—", "—", true },
    };
    EXPECT_EQ(rows, expected);
    // A blank title is dropped together with its separator, leaving the session alone.
    EXPECT_EQ(executionPlanText(QJsonObject { { "title", " " }, { "session_number", 3 } }), "sessão 3");
}

TEST_F(RecordViewerExtrasTest, PhotosOpenLargeOneAfterTheOther)
{
    RecordViewDialog* viewer = openAll("Aplicação de toxina");
    ASSERT_NE(viewer, nullptr);
    auto* strip = viewer->findChild<RecordPhotoStrip*>();
    ASSERT_NE(strip, nullptr);
    ASSERT_TRUE(waitUntil([&] { return strip->hasLoaded(); }));
    QCoreApplication::processEvents();
    const QList<RemoteImageThumbnail*> thumbs = strip->findChildren<RemoteImageThumbnail*>();
    ASSERT_EQ(thumbs.size(), 2);
    // Both pictures must have arrived before the click, so that the large view opens from
    // thumbnails that are loaded.
    ASSERT_TRUE(waitUntil([&] { return thumbs.at(0)->showsImage() && thumbs.at(1)->showsImage(); }));
    thumbs.at(1)->click();
    // Looked up without waiting: the large view is expected to be open by the time click()
    // returns.
    auto* large = visibleDialog<ImageViewerDialog>();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(large->currentIndex(), 1);
    ASSERT_TRUE(waitUntil([&] { return large->showsImage(); }));
    // The two photos have different sizes, and that is how the test tells which one is on screen:
    // 120 by 160 is the second.
    EXPECT_EQ(large->view()->imageSize(), QSize(120, 160));
    // Index 1 is the last of the two, so "next" goes round to the first photo, 160 by 120.
    findNamed<QAbstractButton>(large, "imageViewerNext")->click();
    ASSERT_TRUE(waitUntil([&] { return large->showsImage(); }));
    EXPECT_EQ(large->view()->imageSize(), QSize(160, 120));
    large->close();

    // A photo whose address cannot be had is left out; none at all says so.
    viewer->close();
    // The record still lists its photos; it is the request for each one's address that fails from
    // here on.
    service().replace("GET", "/v1/files/{id}/download-url", FakeAnswer::json(QJsonObject { { "message", "x" } }, 500));
    viewer = openItem("Aplicação de toxina");
    strip = viewer->findChild<RecordPhotoStrip*>();
    ASSERT_TRUE(waitUntil([&] { return strip->hasLoaded(); }));
    QCoreApplication::processEvents();
    EXPECT_TRUE(shows(strip, "Não foi possível carregar as fotos."));
}

TEST_F(RecordViewerExtrasTest, ImageAttachmentIsPreviewedInsideOtherFilesOpenOutside)
{
    RecordViewDialog* viewer = openAll("Retorno");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(clickDot(viewer, "raio-x-panoramico.png"));
    ImageViewerDialog* preview = nullptr;
    // The preview appears after its address has been asked for, so it is waited for, and then its
    // image is waited for separately.
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<ImageViewerDialog>()) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return preview->showsImage(); }));
    EXPECT_EQ(preview->view()->imageSize(), QSize(240, 120));
    // The service served the full file: nothing to fetch as original.
    EXPECT_EQ(button(preview, "Baixar original"), nullptr);
    preview->close();

    // A lightened copy offers the original; both open outside through the service-link check.
    service().replace("GET", "/v1/files/{id}/download-url", [](const RecordedRequest& request) {
        // The answer depends on the query: with original=1 it gives the original's address and
        // is_light false, otherwise the light copy and is_light true. It is that flag that brings
        // up "Baixar original".
        const bool original = request.queryValue("original") == "1";
        return FakeAnswer::json(QJsonObject {
            { "download_url",
                original ? "https://arquivos.oravela.dev/original.png" : "https://arquivos.oravela.dev/leve.png" },
            { "is_light", !original } });
    });
    ASSERT_TRUE(clickDot(viewer, "raio-x-panoramico.png"));
    ASSERT_TRUE(waitUntil([&] { return (preview = visibleDialog<ImageViewerDialog>()) != nullptr; }));
    // The way outside is an icon button, as in the PDF preview.
    auto* outside = preview->findChild<AppIconButton*>("attachmentOpenOutside");
    ASSERT_TRUE(outside);
    EXPECT_EQ(outside->toolTip(), "Abrir em nova aba");
    // Opens the copy being previewed, whose address is already known.
    QTest::mouseClick(outside, Qt::LeftButton);
    ASSERT_TRUE(click(preview, "Baixar original"));
    // Waits for both openings, since the original's address has to be fetched with original=1
    // first. The order below follows from this: the light copy, then the original.
    ASSERT_TRUE(waitUntil([&] { return desktop.opened.size() == 2; }));
    EXPECT_EQ(desktop.opened.at(0).toString(), "https://arquivos.oravela.dev/leve.png");
    EXPECT_EQ(desktop.opened.at(1).toString(), "https://arquivos.oravela.dev/original.png");
}

TEST_F(RecordViewerExtrasTest, PdfAttachmentIsPreviewedInItsOwnDialog)
{
    // In place before the entry opens. As with the image, the plain request gets a light copy and
    // original=1 gets the full file, so each address shows which one was asked for.
    service().replace("GET", "/v1/files/{id}/download-url", [](const RecordedRequest& request) {
        const bool original = request.queryValue("original") == "1";
        return FakeAnswer::json(QJsonObject { { "download_url",
                                                  original ? "https://arquivos.oravela.dev/pedido-original.pdf"
                                                           : "https://arquivos.oravela.dev/pedido.pdf" },
            { "is_light", !original } });
    });
    RecordViewDialog* viewer = openAll(QString::fromUtf8("Solicitação de exames"));
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(clickDot(viewer, "pedido-exames.pdf"));
    QDialog* preview = nullptr;
    // The viewer is itself a visible dialog, so it is excluded from the search. The object name
    // then makes sure that the dialog found is the PDF preview and not another one.
    ASSERT_TRUE(waitUntil([&] {
        preview = visibleDialog<QDialog>({ viewer });
        return preview && preview->objectName() == "attachmentPdfPreview";
    }));
    EXPECT_EQ(findNamed<ElidedLabel>(preview, "attachmentPreviewTitle")->text(), "pedido-exames.pdf");
    auto* document = preview->findChild<PdfPreviewView*>();
    ASSERT_TRUE(document);
    // The preview shows the light copy; the original is fetched when the user asks for it.
    EXPECT_EQ(document->addressOrPath(), "https://arquivos.oravela.dev/pedido.pdf");
    EXPECT_LE(preview->width(), 1000);
    QAbstractButton* outside = nullptr;
    // The button has no text to search by, so it is found by its tooltip.
    for (QAbstractButton* candidate : preview->findChildren<QAbstractButton*>())
        if (candidate->toolTip() == "Abrir em nova aba")
            outside = candidate;
    ASSERT_TRUE(outside);
    QTest::mouseClick(outside, Qt::LeftButton);
    ASSERT_TRUE(click(preview, "Baixar original"));
    ASSERT_TRUE(waitUntil([&] { return desktop.opened.size() == 2; }));
    EXPECT_EQ(desktop.opened.at(0).toString(), "https://arquivos.oravela.dev/pedido.pdf");
    EXPECT_EQ(desktop.opened.at(1).toString(), "https://arquivos.oravela.dev/pedido-original.pdf");
    preview->close();
    // With the viewer excluded again, no other dialog may be left on screen.
    EXPECT_TRUE(waitUntil([&] { return visibleDialog<QDialog>({ viewer }) == nullptr; }));
    EXPECT_TRUE(viewer->isVisible()) << "the entry stays open under the preview";
}

TEST_F(RecordViewerExtrasTest, AttachingFilesLinksThemToTheEntryAndNamesTheOnesThatFailed)
{
    RecordViewDialog* viewer = openAll("Consulta inicial");
    ASSERT_NE(viewer, nullptr);
    pickFiles({ "laudo.pdf", "foto.png", "planilha.csv" });
    // The second file is refused by the service; the others go on.
    service().replace("POST", "/v1/patients/{id}/attachments", [](const RecordedRequest& request) {
        // Refuses by file name and echoes the body of the others as the attachment created. A
        // refusal in the middle of the list shows that the files after it are still tried.
        const QJsonObject body = request.json().toObject();
        if (body.value("file_name").toString() == "foto.png")
            return FakeAnswer::json(QJsonObject { { "message", "Arquivo grande demais." } }, 422);
        return FakeAnswer::json(QJsonObject { { "attachment", body } }, 201);
    });
    // Queued before the click, because the kind of attachment is asked as soon as the button is
    // pressed.
    answers().answerNext(attachmentKindDialogKey, QString("other"));
    ASSERT_TRUE(click(viewer, "Anexar documento"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), "Não deu para anexar: foto.png");
    // Each file was tried once, in order; only the refused one is named.
    EXPECT_EQ(attachedNames(), (QStringList { "laudo.pdf", "foto.png", "planilha.csv" }));
    const QJsonObject first = service().requestsTo("POST", "/v1/patients/1/attachments").front().json().toObject();
    // The link to the entry travels in the attachment request itself, as text.
    EXPECT_EQ(first.value("medical_record_id").toString(), "1");
    // A stored file's id is present, so the file was uploaded before it was attached to the
    // patient.
    EXPECT_FALSE(first.value("stored_file_id").toString().isEmpty());
}

// While an entry's files go up, the page's refresh waits, and the entry's menu attaches nothing more.
TEST_F(RecordViewerExtrasTest, FilesGoingUpHoldThePagesRefresh)
{
    open();
    chooseSubTab("Tudo");
    settleLayouts();
    pickFiles({ "laudo.pdf" });
    // The answer does not come, so the attachment stays under way for the rest of the test and the
    // state in between can be checked.
    service().replace("POST", "/v1/patients/{id}/attachments", FakeAnswer::hanging());
    answers().answerNext(attachmentKindDialogKey, QString("other"));
    // Opens the entry's menu and clicks "Anexar documento" where it is drawn. True means that the
    // click was made, not that it had an effect: the second call below relies on this, since there
    // the click must do nothing.
    const auto attachFromMenu = [&] {
        if (!clickPart("Consulta inicial", HistoryTimelineDelegate::Part::actionsButton))
            return false;
        QMenu* menu = nullptr;
        if (!waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }))
            return false;
        for (QAction* action : menu->actions()) {
            if (action->text() == u"Anexar documento") {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        }
        return false;
    };
    auto* refresh = screen->findChild<QAbstractButton*>("recordRefresh");
    ASSERT_NE(refresh, nullptr);
    // The button must first be seen enabled, or finding it disabled later would prove nothing.
    ASSERT_TRUE(waitUntil([refresh] { return refresh->isEnabled(); }));
    ASSERT_TRUE(attachFromMenu());
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/patients/1/attachments").empty(); }));
    EXPECT_FALSE(refresh->isEnabled());
    // Counted once the attachment request is out, so the first file's upload is already included
    // and any growth would come from the second click.
    const qsizetype uploads = service().requestsTo("POST", "/v1/files/upload").size();
    ASSERT_TRUE(attachFromMenu());
    // Nothing is expected to happen, so there is nothing to wait for. A few turns of the event
    // loop give an unwanted question or upload time to appear.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QDialog* kind = visibleDialog<QDialog>();
    EXPECT_TRUE(!kind || kind->objectName() != u"attachmentKindDialog") << "no second kind question";
    EXPECT_EQ(service().requestsTo("POST", "/v1/files/upload").size(), size_t(uploads));
}

TEST_F(RecordViewerExtrasTest, ExamWhoseTagIsRefusedIsReportedAttachedWithoutItsTag)
{
    RecordViewDialog* viewer = openAll("Consulta inicial");
    ASSERT_NE(viewer, nullptr);
    pickFiles({ "hemograma.pdf" });
    // Attaching an exam takes two requests: one creates the attachment and a second sets its tag.
    // Only the second is refused here, so the file is kept.
    service().replace("PUT", "/v1/patients/{id}/attachments/{item}/exam",
        FakeAnswer::json(QJsonObject { { "message", "Tag inválida." } }, 422));
    answers().answerNext(attachmentKindDialogKey, QString("exam"));
    ASSERT_TRUE(click(viewer, "Anexar documento"));
    ExamUploadDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamUploadDialog>()) != nullptr; }));
    // Nothing picked yet: nothing to attach.
    EXPECT_FALSE(dialog->attachButton()->isEnabled());
    // The click is aimed at the button's place, which has no area until the dialog has been laid
    // out.
    ASSERT_TRUE(waitUntil([&] { return !findNamed<QWidget>(dialog, "examUploadPick")->size().isEmpty(); }));
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    // Without a patient the record's upload offers no reading by the AI and no typed result.
    EXPECT_FALSE(dialog->rows().front()->offersAi());
    EXPECT_EQ(button(dialog, "Digitar resultado"), nullptr);
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog, "examUploadTag"), "Radiografia"));
    type(findNamed<QLineEdit>(dialog, "examUploadDescription"), "Pré-operatório");
    ASSERT_TRUE(click(dialog, "Anexar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // The message keeps the two outcomes apart, so the user does not attach the same file again
    // because of the tag.
    EXPECT_EQ(notices().last(), "hemograma.pdf: anexado, sem tag");
    const auto attached = service().requestsTo("POST", "/v1/patients/1/attachments");
    ASSERT_EQ(attached.size(), 1u);
    EXPECT_EQ(attached.front().json().toObject().value("description").toString(), "Pré-operatório");
    EXPECT_EQ(attached.front().json().toObject().value("medical_record_id").toString(), "1");
    // The tags offered are asked for by record type, limited to those of exams.
    EXPECT_EQ(
        service().requestsTo("GET", "/v1/settings/medical-record-tags").front().queryValue("record_type"), "exame");
    const auto& sent = service().requests();
    // Counted by the end of the path, as the attachment's id in it is given by the service. One
    // request means that a refused tag is not tried again.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                  [](const RecordedRequest& r) { return r.method == "PUT" && r.path.endsWith("/exam"); }),
        1);
    // Attached once, and the entry lists it after the reload.
    ASSERT_TRUE(waitUntil([&] { return shows(viewer, "hemograma.pdf"); }));
}

TEST_F(RecordViewerExtrasTest, ExamWhoseAnswerWasLostIsToldUnconfirmedAndTheEntryReadAgain)
{
    RecordViewDialog* viewer = openAll("Consulta inicial");
    ASSERT_NE(viewer, nullptr);
    pickFiles({ "hemograma.pdf" });
    // The service files the attachment, then the connection closes before its answer.
    service().injectFault("POST", "/v1/patients/{id}/attachments", { FakeFault::Kind::dropAfterWork });
    answers().answerNext(attachmentKindDialogKey, QString("exam"));
    ASSERT_TRUE(click(viewer, "Anexar documento"));
    ExamUploadDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<ExamUploadDialog>()) != nullptr; }));
    // Same wait as in the test above: the button needs a size before it can be clicked.
    ASSERT_TRUE(waitUntil([&] { return !findNamed<QWidget>(dialog, "examUploadPick")->size().isEmpty(); }));
    ASSERT_TRUE(click(dialog, "Escolher arquivos"));
    ASSERT_TRUE(waitUntil([&] { return dialog->rows().size() == 1; }));
    ASSERT_TRUE(chooseOption(findNamed<AppSelectField>(dialog, "examUploadTag"), "Radiografia"));
    ASSERT_TRUE(click(dialog, "Anexar"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(),
        "Sem confirmação de hemograma.pdf: a resposta do servidor não chegou inteira; confira a lista antes de "
        "tentar de novo.");
    // A lost answer must not be followed by a repeat of its own, which could file the exam twice.
    EXPECT_EQ(service().requestsTo("POST", "/v1/patients/1/attachments").size(), 1u);
    // What the service kept shows before the user attaches the file again.
    ASSERT_TRUE(waitUntil([&] { return shows(viewer, "hemograma.pdf"); }));
}

TEST_F(RecordViewerExtrasTest, ExamWithoutTagsInTheClinicNeverOpensTheExamDialog)
{
    RecordViewDialog* viewer = openAll("Consulta inicial");
    ASSERT_NE(viewer, nullptr);
    // Replaced when the viewer is already open, so the test also relies on the tags being read
    // after this point and not kept from the opening.
    service().replace(
        "GET", "/v1/settings/medical-record-tags", FakeAnswer::json(QJsonObject { { "tags", QJsonArray() } }));
    answers().answerNext(attachmentKindDialogKey, QString("exam"));
    ASSERT_TRUE(click(viewer, "Anexar documento"));
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    EXPECT_EQ(notices().last(), "Cadastre as tags de exame em Configurações antes de anexar um exame.");
    EXPECT_EQ(visibleDialog<ExamUploadDialog>(), nullptr);
    // The check for tags comes before any file is sent, so nothing is left stored without an
    // attachment.
    EXPECT_TRUE(service().requestsTo("POST", "/v1/files/upload").empty());
}

TEST_F(RecordViewerExtrasTest, HistoryAndViewerInTheDarkAtTheSmallestWindow)
{
    // Theme and size are set before the page opens, so the viewer is built and fitted under both.
    readProvider(themeModeProvider).set(ThemeMode::dark);
    resizeWindow(1024, 700);
    RecordViewDialog* viewer = openAll("Aplicação de toxina");
    ASSERT_NE(viewer, nullptr);
    auto* details = viewer->findChild<ExecutionDetailsView*>();
    auto* strip = viewer->findChild<RecordPhotoStrip*>();
    // Details and photos load separately, and either one could still change the viewer's height.
    ASSERT_TRUE(waitUntil([&] { return details->hasLoaded() && strip->hasLoaded(); }));
    const QList<RemoteImageThumbnail*> thumbs = strip->findChildren<RemoteImageThumbnail*>();
    // The list is taken once, after the strip has loaded. If it were empty the wait would run out
    // and fail, and the check for emptiness keeps back() from being called on it.
    ASSERT_TRUE(waitUntil([&] { return !thumbs.isEmpty() && thumbs.back()->showsImage(); }));
    EXPECT_LE(viewer->width(), 1024);
    EXPECT_LE(viewer->height(), 700);
    grabToPng(viewer, "record_viewer_dark_1024");
    // Closed so that the second picture shows the page without the viewer over it.
    viewer->close();
    grabToPng(&window(), "clinical_history_dark_1024");
}

TEST_F(RecordViewerExtrasTest, CopyTakesOnlyTheBodyAsText)
{
    RecordViewDialog* viewer = openAll("Solicitação de exames");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(click(viewer, "Copiar tudo"));
    // The whole text is compared, so a title, date or author copied along with the body would fail
    // here.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Solicitados hemograma completo e glicemia de jejum.");
    EXPECT_EQ(notices().last(), "Conteúdo copiado");
    viewer->close();

    // An entry without a body says so and leaves the clipboard alone.
    viewer = openItem("Fisioterapia");
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(click(viewer, "Copiar tudo"));
    EXPECT_EQ(notices().last(), "Este registro não tem conteúdo.");
    // Still the text of the first entry: an empty body must not overwrite what the user copied
    // before.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "Solicitados hemograma completo e glicemia de jejum.");
}
