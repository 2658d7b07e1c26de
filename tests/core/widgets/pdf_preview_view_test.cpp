/*
 * Checks the two forms of the PDF preview: a local preview file is drawn with its pages, while a
 * web address or an empty path gets a panel with a button. The fixture puts a recording opener in
 * place of the system's, so pressing "Abrir o documento" adds an address to a list instead of
 * starting a reader. The same opener can refuse, and the refusal has to reach the user as a
 * notice.
 */
#include "core/pdf/pdf_file_actions.h"
#include "core/storage/system_file_opener.h"
#include "core/widgets/files/pdf_preview_view.h"
#include "core/widgets/foundation/icon_registry.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>

#include <gtest/gtest.h>

namespace oravela::tests {

namespace {

class PreviewFileOpener : public SystemFileOpener
{
public:
    // Records the address even when it refuses, so the failure case can still check what was
    // handed over.
    bool handOver(const QUrl& url) override
    {
        opened.append(url);
        return accepts;
    }
    QList<QUrl> opened;
    bool accepts = true;
};

// The painter must end before the bytes are read, because that is when the writer completes the
// document.
QByteArray twoPagePdf()
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.drawText(200, 200, QStringLiteral("Receita"));
    writer.newPage();
    painter.drawText(200, 200, QStringLiteral("Página 2"));
    painter.end();
    return buffer.data();
}

class PdfPreviewViewTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        // Set before the base class builds the screen, so whatever is built there already finds
        // this opener.
        scope().overrideWithValue(systemFileOpenerProvider, static_cast<SystemFileOpener&>(opener));
        ScreenTest::SetUp();
    }
    PreviewFileOpener opener;
};

} // namespace

TEST_F(PdfPreviewViewTest, OwnPreviewFileShowsItsPagesAndOpensInTheReader)
{
    const QString path = readProvider(pdfFileActionsProvider).createPreviewFile(twoPagePdf());
    auto* view = show(new PdfPreviewView(path));
    resizeWindow(700, 600);
    EXPECT_TRUE(view->showsPages());
    EXPECT_EQ(view->pageCount(), 2);
    grabToPng(&window(), "pdf_preview_pages");
    ASSERT_TRUE(click(view, "Abrir o documento"));
    ASSERT_TRUE(waitUntil([&] { return !opener.opened.isEmpty(); }));
    EXPECT_EQ(opener.opened.first(), QUrl::fromLocalFile(path));
}

TEST_F(PdfPreviewViewTest, RemoteOrEmptyDocumentGetsThePanel)
{
    // An empty path leaves nothing to open, so the button must be disabled.
    const PdfPreviewView empty { QString() };
    EXPECT_FALSE(empty.showsPages());
    EXPECT_FALSE(empty.openButton()->isEnabled());

    opener.accepts = false;
    auto* remote = show(makeRemotePdfPreview("https://files.example/doc.pdf?sig=1", nullptr));
    resizeWindow(700, 400);
    EXPECT_TRUE(
        shows(remote, "Neste aplicativo o documento abre no leitor de PDF do aparelho, e a impressão sai de lá."));
    const auto* icon = remote->findChild<QLabel*>("pdfPreviewIcon");
    ASSERT_NE(icon, nullptr);
    // Pixmaps have no comparison of their own, so the icon is drawn again with the same colour and
    // size and compared as an image.
    EXPECT_EQ(icon->pixmap().toImage(),
        iconPixmap(u"picture_as_pdf", remote->palette().color(QPalette::WindowText), 40).toImage())
        << "a PDF, 40 wide";
    EXPECT_EQ(remote->openButton()->property("variant").toString(), "filled");
    grabToPng(&window(), "pdf_preview_panel");
    ASSERT_TRUE(click(remote, "Abrir o documento"));
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty(); }));
    EXPECT_EQ(opener.opened, (QList<QUrl> { QUrl("https://files.example/doc.pdf?sig=1") }));
    EXPECT_EQ(notices(),
        QStringList { "Não consegui abrir o leitor de PDF deste aparelho. Use Salvar PDF e abra o arquivo pela pasta "
                      "Downloads." });
}

} // namespace oravela::tests
