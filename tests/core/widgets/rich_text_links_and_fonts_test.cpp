// Links of rich texts open in the system browser only when the one link check lets them or they are mail
// addresses; the document
// fonts register the office families from the font folder, once each.
#include "core/desktop/desktop_service.h"
#include "core/theme/document_fonts.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "core/widgets/rich_text/rich_text_link.h"

#include "../rich_text/rich_text_test_json.h"
#include "kit_test.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace oravela {
namespace {

class LinkRecordingDesktop final : public DesktopService
{
public:
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class RichTextLinkTest : public tests::KitTest
{
protected:
    RichTextLinkTest() { m_scope.overrideWithValue<DesktopService>(desktopServiceProvider, m_desktop); }
    LinkRecordingDesktop m_desktop;
};

TEST_F(RichTextLinkTest, OnlyWebAndMailAddressesOpen)
{
    for (const char* address : { "javascript:alert(1)", "file:///etc/passwd", "\\\\servidor\\pasta", "ftp://x.example",
             "https://ok.example@evil.example/", "http://127.0.0.1:8787@evil.example/", "https:\\\\evil.example",
             "https://%65vil.example/", "http://evil.example/", "mailto:a@b.example?attach=/etc/passwd" })
        EXPECT_FALSE(openRichTextLink(QString::fromUtf8(address))) << address;
    EXPECT_TRUE(m_desktop.opened.isEmpty());
    EXPECT_TRUE(openRichTextLink(QStringLiteral("mailto:contato@clinica.example")));

    auto* preview = place(new RichContentPreview(QString(),
        jsonValue(R"([{"insert":"site","attributes":{"link":"https://clinica.example"}},{"insert":" texto\n"}])")));
    tests::settleLayouts();
    const QTextBlock block = preview->document()->firstBlock();
    const QTextLine line = block.layout()->lineAt(0);
    const QPoint onLink(int(line.cursorToX(2)), int(line.y() + line.height() / 2));
    QTest::mouseClick(preview, Qt::LeftButton, {}, onLink);
    const QPoint onText(int(line.cursorToX(8)), onLink.y());
    QTest::mouseClick(preview, Qt::LeftButton, {}, onText);
    EXPECT_EQ(m_desktop.opened,
        QList<QUrl>({ QUrl(QStringLiteral("mailto:contato@clinica.example")),
            QUrl(QStringLiteral("https://clinica.example")) }));
}

// A stored link the check refuses is shown as text: a click on it opens nothing.
TEST_F(RichTextLinkTest, AClickOnARefusedStoredLinkOpensNothing)
{
    for (const char* address : { "https://ok.example@evil.example/", "https://%65vil.example/", "http://x.example/" }) {
        const QString ops = QStringLiteral(R"([{"insert":"site","attributes":{"link":"%1"}},{"insert":" texto\n"}])")
                                .arg(QString::fromUtf8(address));
        auto* preview = place(new RichContentPreview(QString(), jsonValue(ops.toUtf8().constData())));
        tests::settleLayouts();
        const QTextLine line = preview->document()->firstBlock().layout()->lineAt(0);
        QTest::mouseClick(
            preview, Qt::LeftButton, {}, QPoint(int(line.cursorToX(2)), int(line.y() + line.height() / 2)));
        EXPECT_TRUE(m_desktop.opened.isEmpty()) << address;
    }
}

TEST(DocumentFonts, RegistersEachFamilyOnceAndReportsMissingFiles)
{
    EXPECT_EQ(
        DocumentFonts::families(), QStringList({ "Arial", "Helvetica", "Times New Roman", "Courier New", "Calibri" }));
    EXPECT_EQ(DocumentFonts::styleFiles(QStringLiteral("carlito/Carlito")).last(),
        QStringLiteral("carlito/Carlito-BoldItalic.ttf"));

    // Stand-in files: a free face the machine has, under the names the program ships.
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("liberation"));
    const QString face = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!QFile::exists(face))
        GTEST_SKIP() << "no DejaVu Sans on this machine";
    for (const QString& file : DocumentFonts::styleFiles(QStringLiteral("liberation/LiberationSans")))
        ASSERT_TRUE(QFile::copy(face, folder.path() + u'/' + file));

    DocumentFonts fonts(folder.path());
    EXPECT_FALSE(fonts.ensure(QString()));
    EXPECT_FALSE(fonts.ensure(QStringLiteral("Comic Sans")));
    EXPECT_TRUE(fonts.ensure(QStringLiteral("Arial")));
    EXPECT_TRUE(fonts.ensure(QStringLiteral("Arial")));
    EXPECT_EQ(fonts.reads(QStringLiteral("Arial")), 1);
    // Helvetica is drawn from Arial's files: registered without reading them again.
    EXPECT_TRUE(fonts.ensure(QStringLiteral("Helvetica")));
    EXPECT_EQ(fonts.reads(QStringLiteral("Helvetica")), 0);
    EXPECT_EQ(QFont::substitute(QStringLiteral("Helvetica")).toLower(), QStringLiteral("dejavu sans"));
    EXPECT_EQ(QFont::substitute(QStringLiteral("Arial")).toLower(), QStringLiteral("dejavu sans"));
    // Missing files: not loaded, and a later call tries again.
    EXPECT_FALSE(fonts.ensure(QStringLiteral("Calibri")));
    EXPECT_FALSE(fonts.ensure(QStringLiteral("Calibri")));
    EXPECT_EQ(fonts.reads(QStringLiteral("Calibri")), 2);
    EXPECT_FALSE(fonts.isLoaded(QStringLiteral("Calibri")));
}

} // namespace
} // namespace oravela
