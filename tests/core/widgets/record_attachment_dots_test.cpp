// An entry's attachment dots and their list: the look of each kind of file, "+k" only past the visible
// dots, the list naming every file, and "Copiar link" putting the service's address on the clipboard or
// saying why it could not.

#include "core/widgets/buttons/app_icon_button.h"
#include "core/widgets/files/record_attachment_dots.h"
#include "core/widgets/files/record_attachment_opener.h"
#include "core/widgets/foundation/elided_label.h"

#include "fake_service.h"
#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QPushButton>
#include <QResource>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The order of the kinds matters: the spreadsheetml type also contains "document", inside
// "officedocument", and must still come out as "Planilha". The upper-case "IMAGE/PNG" shows that
// case is ignored, and an empty or unknown type falls back to "Arquivo".
TEST(AttachmentStyleTest, TheFirstMatchingKindWins)
{
    const struct
    {
        QString mime;
        QString label;
        QString icon;
    } cases[] {
        { "application/pdf", "PDF", "picture_as_pdf" },
        { "IMAGE/PNG", "Imagem", "image" },
        { "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet", "Planilha", "table_chart" },
        { "application/vnd.ms-excel", "Planilha", "table_chart" },
        { "text/csv", "Planilha", "table_chart" },
        { "application/msword", "Documento", "description" },
        { "application/vnd.openxmlformats-officedocument.wordprocessingml.document", "Documento", "description" },
        { "audio/mpeg", QString::fromUtf8("Áudio"), "audiotrack" },
        { "video/mp4", QString::fromUtf8("Vídeo"), "videocam" },
        { "", "Arquivo", "insert_drive_file" },
        { "application/zip", "Arquivo", "insert_drive_file" },
    };
    for (const auto& each : cases) {
        EXPECT_EQ(attachmentStyle(each.mime).label, each.label) << each.mime.toStdString();
        EXPECT_EQ(attachmentStyle(each.mime).icon, each.icon) << each.mime.toStdString();
        // An icon name with no file behind it would draw nothing, so each name is also looked up
        // among the built-in resources.
        EXPECT_TRUE(QResource(QStringLiteral(":/icons/%1.svg").arg(each.icon)).isValid()) << each.icon.toStdString();
    }
    EXPECT_NE(attachmentStyle("application/pdf").color, attachmentStyle("image/png").color);
}

class RecordAttachmentDotsTest : public ScreenTest
{
protected:
    // Numbers the files from 1, so the first is "exame-1.pdf" with the stored id "f1". The request
    // checks below depend on those ids.
    static QList<QJsonObject> files(int count)
    {
        QList<QJsonObject> list;
        for (int i = 1; i <= count; ++i)
            list.append({ { "name", QStringLiteral("exame-%1.pdf").arg(i) }, { "mime_type", "application/pdf" },
                { "stored_file_id", QStringLiteral("f%1").arg(i) } });
        return list;
    }
    static QList<QPushButton*> dots(QWidget* row)
    {
        // The "+k" circle has an object name of its own, so it is not counted as a dot.
        return row->findChildren<QPushButton*>(QStringLiteral("recordAttachmentDot"));
    }
    // The viewer of a photo the service serves whole or as a lightened copy; null when none opened.
    QDialog* previewPhoto(bool light)
    {
        service().replace("GET", "/v1/files/{id}/download-url",
            FakeAnswer::json(
                QJsonObject { { "download_url", "https://files.oravela.dev/f1.png" }, { "is_light", light } }));
        const QJsonObject photo { { "name", "foto.png" }, { "mime_type", "image/png" }, { "stored_file_id", "f1" } };
        // The preview task is run to its end first and the viewer is then waited for. A timeout
        // leaves the pointer null, so callers assert on it.
        waitForTask(previewRecordAttachment(&window(), photo));
        QDialog* viewer = nullptr;
        waitUntil([&viewer] { return (viewer = visibleDialog<QDialog>()) != nullptr; });
        return viewer;
    }
};

TEST_F(RecordAttachmentDotsTest, PastTheVisibleDotsACircleListsThemAll)
{
    QList<QJsonObject> five = files(5);
    // The second file loses its name and becomes a photo, so both its dot and its line in the list
    // have to fall back to the kind, "Imagem".
    five[1] = { { "mime_type", "image/jpeg" }, { "stored_file_id", "f2" } };
    auto* row = new RecordAttachmentDots(five, 3, &window());
    ASSERT_EQ(dots(row).size(), 3);
    EXPECT_EQ(dots(row).at(0)->toolTip(), "exame-1.pdf");
    EXPECT_EQ(dots(row).at(1)->toolTip(), "Imagem") << "a nameless file is called by its kind";
    auto* more = findNamed<QPushButton>(row, "recordAttachmentMore");
    ASSERT_TRUE(more);
    // Five files with three dots leave two: the circle counts the files without a dot, while its
    // tooltip and the dialog count all five.
    EXPECT_EQ(more->text(), "+2");
    EXPECT_EQ(more->toolTip(), "Ver todos os 5 anexos");
    more->click();
    QWidget* list = nullptr;
    ASSERT_TRUE(waitUntil([&list] { return (list = visibleDialog<QDialog>()) != nullptr; }));
    EXPECT_TRUE(shows(list, "Anexos (5)"));
    QStringList names;
    for (ElidedLabel* name : list->findChildren<ElidedLabel*>(QStringLiteral("attachmentListName")))
        names.append(name->text());
    EXPECT_EQ(names, QStringList({ "exame-1.pdf", "Imagem", "exame-3.pdf", "exame-4.pdf", "exame-5.pdf" }));
    ASSERT_TRUE(click(list, "Fechar"));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));

    auto* exact = new RecordAttachmentDots(files(3), 3, &window());
    EXPECT_EQ(dots(exact).size(), 3);
    EXPECT_FALSE(findNamed<QPushButton>(exact, "recordAttachmentMore")) << "exactly the visible count: no +k";
    auto* none = new RecordAttachmentDots({}, 3, &window());
    EXPECT_EQ(none->maximumSize(), QSize(0, 0)) << "no attachments take no space";
}

TEST_F(RecordAttachmentDotsTest, CopyingALinkPutsTheServicesAddressOnTheClipboard)
{
    QList<QJsonObject> list = files(2);
    // The second file has no stored copy, so there is no address the service could give for it.
    list[1].remove("stored_file_id");
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.oravela.dev/f1" } }));
    // Text left from earlier could otherwise pass for the copied link.
    QGuiApplication::clipboard()->clear();
    showAttachmentListDialog(&window(), list);
    QWidget* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<QDialog>()) != nullptr; }));
    QList<QAbstractButton*> links;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
        if (button->toolTip() == "Copiar link")
            links.append(button);
    ASSERT_EQ(links.size(), 2);
    // The file without a stored copy is pressed first. By the time the other link has been copied,
    // a request made for it would already have been sent.
    links.at(1)->click();
    links.at(0)->click();
    ASSERT_TRUE(waitUntil([this] { return notices().contains("Link copiado"); }));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://files.oravela.dev/f1");
    EXPECT_EQ(service().requestsTo("GET", "/v1/files/f1/download-url").size(), 1U)
        << "a file without a stored copy asks nothing";
    // From here the service fails, and the same button must say so instead of leaving the user to
    // paste the old link.
    service().replace(
        "GET", "/v1/files/{id}/download-url", FakeAnswer::json(QJsonObject { { "error", "falhou" } }, 500));
    links.at(0)->click();
    EXPECT_TRUE(waitUntil([this] {
        for (const QString& notice : notices())
            if (notice.startsWith("Erro ao copiar link"))
                return true;
        return false;
    }));
    dialog->close();
}

TEST_F(RecordAttachmentDotsTest, APreviewableFileWithoutAStoredCopySaysSoOnce)
{
    QList<QJsonObject> list = files(1);
    list[0].remove("stored_file_id");
    auto* row = new RecordAttachmentDots(list, 3, &window());
    window().show();
    QTest::mouseClick(dots(row).at(0), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([this] { return !notices().isEmpty(); }));
    // Comparing the whole list, rather than looking for the text in it, is what proves that the
    // notice comes once.
    EXPECT_EQ(notices(), QStringList { QString::fromUtf8("Este anexo não tem arquivo guardado.") });
    EXPECT_TRUE(service().requestsTo("GET", "/v1/files/f1/download-url").empty());
    EXPECT_EQ(visibleDialog<QDialog>(), nullptr) << "no preview opens";
}

// A file is often double-clicked: its dot asks for one preview, and opens one, until that preview closes.
TEST_F(RecordAttachmentDotsTest, ADoubleClickedDotOpensOnePreview)
{
    using namespace std::chrono_literals;
    window().show();
    service().replace("GET", "/v1/files/{id}/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://files.oravela.dev/f1.png" } }));
    // Holding the answer back by 300 ms keeps the first preview pending while the second click
    // arrives. With an instant answer the viewer might already be open by then.
    service().injectFault("GET", "/v1/files/{id}/download-url", { FakeFault::Kind::late, 300ms });
    const QJsonObject photo { { "name", "foto.png" }, { "mime_type", "image/png" }, { "stored_file_id", "f1" } };
    auto* row = new RecordAttachmentDots({ photo }, 3, &window());
    row->show();
    dots(row).at(0)->click();
    dots(row).at(0)->click();
    QDialog* viewer = nullptr;
    ASSERT_TRUE(waitUntil([&viewer] { return (viewer = visibleDialog<QDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("GET", "/v1/files/f1/download-url").size(), 1U);
    // The viewer already found is left out of the search, so any dialog still found would be a
    // second preview.
    EXPECT_EQ(visibleDialog<QDialog>({ viewer }), nullptr) << "no second preview under the first";
    // Closing the viewer must free the dot again; a dot that stayed blocked would fail the next
    // click.
    viewer->reject();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));
    dots(row).at(0)->click();
    ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() != nullptr; })) << "closed, it opens again";
    visibleDialog<QDialog>()->reject();
}

// Forty files still leave "Fechar" inside a 1024×700 window: the list scrolls.
TEST_F(RecordAttachmentDotsTest, ALongListScrollsInsideTheWindow)
{
    resizeWindow(1024, 700);
    window().show();
    showAttachmentListDialog(&window(), files(40));
    QDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<QDialog>()) != nullptr; }));
    QCoreApplication::processEvents();
    EXPECT_LE(dialog->height(), 700);
    QAbstractButton* close = button(dialog, "Fechar");
    ASSERT_TRUE(close);
    // The button's bottom edge is mapped into the dialog's coordinates. The dialog's height alone
    // would not show whether the button had been pushed below its edge.
    EXPECT_LE(close->mapTo(dialog, QPoint(0, close->height())).y(), dialog->height());
    // The rows are all there and scroll; a dialog kept small by dropping files would fail here.
    EXPECT_EQ(dialog->findChildren<ElidedLabel*>(QStringLiteral("attachmentListName")).size(), 40);
    grabDialogToPng(dialog, "attachment_list_long_1024");
    ASSERT_TRUE(click(dialog, "Fechar"));
}

// An image opens in the viewer with the way outside as an icon, and the original only for a lightened copy.
TEST_F(RecordAttachmentDotsTest, AnImagePreviewOffersTheWayOutsideAsAnIcon)
{
    window().show();
    for (const bool light : { false, true }) {
        QDialog* viewer = previewPhoto(light);
        ASSERT_TRUE(viewer);
        auto* outside = findNamed<AppIconButton>(viewer, "attachmentOpenOutside");
        ASSERT_TRUE(outside);
        EXPECT_EQ(outside->toolTip(), "Abrir em nova aba");
        EXPECT_EQ(outside->iconKind(), AppIconKind::openInNew);
        // The download of the original must be present for a lightened copy and absent for a whole
        // one, so its presence is compared with the flag itself.
        EXPECT_EQ(findNamed<QPushButton>(viewer, "attachmentDownloadOriginal") != nullptr, light);
        // The viewer has to be gone before the next round, or the search for a visible dialog
        // could return this one again.
        viewer->reject();
        ASSERT_TRUE(waitUntil([] { return visibleDialog<QDialog>() == nullptr; }));
    }
}

TEST_F(RecordAttachmentDotsTest, AnOriginalTheServiceDoesNotServeIsSaid)
{
    window().show();
    QDialog* viewer = previewPhoto(true);
    ASSERT_TRUE(viewer);
    auto* original = findNamed<QPushButton>(viewer, "attachmentDownloadOriginal");
    ASSERT_TRUE(original);
    // Replaced once the viewer is open, so the lightened copy was served normally and just the
    // request for the original fails. The service's own message, "Sem rede", must end up in the
    // notice.
    service().replace(
        "GET", "/v1/files/{id}/download-url", FakeAnswer::json(QJsonObject { { "message", "Sem rede" } }, 500));
    original->click();
    EXPECT_TRUE(waitUntil([this] { return notices().contains(QStringLiteral("Erro ao baixar o original: Sem rede")); }))
        << notices().join('|').toStdString();
    EXPECT_TRUE(viewer->isVisible()) << "the lightened copy stays on screen";
    viewer->reject();
}

} // namespace
