// The record's registration sheet fed what a misbehaving service may send: markup shows as the text it is,
// and a value of thousands of characters is cut instead of stretching the sheet.

#include "core/desktop/desktop_service.h"
#include "core/widgets/data/app_surface_card.h"
#include "core/widgets/rich_text/delta_text_document.h"
#include "core/widgets/rich_text/rich_content_preview.h"
#include "features/patient_record/widgets/patient_details_tab.h"
#include "features/patients/patient_file_link.h"

#include "screen_fixture.h"
#include "wait_for.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMargins>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;
using namespace std::chrono_literals;

// One patient carries both kinds of bad input, tags in three fields and an overlong name, so a
// single pass over the value labels checks format and length together.
TEST(PatientDetailsTab, ServiceTextShowsAsPlainTextAndLongValuesAreCut)
{
    const QString longName(30000, u'x');
    const QJsonObject patient { { "id", 7 }, { "full_name", "Ana" }, { "gender", "<b>Outro</b>" },
        { "email", "<a href='https://exemplo.com'>ana@exemplo.com</a>" }, { "phone", "<i>11 99999-0000</i>" },
        { "mother_name", longName } };
    PatientDetailsTab tab;
    tab.resize(1000, 700);
    // The empty second argument means no custom field definitions, so only the built-in fields are
    // under test.
    tab.setPatient(patient, {});
    tab.show();
    // Sizes and labels are read only after pending events have run, so the layout has been applied
    // by then.
    QApplication::processEvents();
    const QList<QLabel*> values = tab.findChildren<QLabel*>(QStringLiteral("patientSheetValue"));
    // The loop below would check nothing on an empty list, so a renamed label object must stop the
    // test here.
    ASSERT_FALSE(values.isEmpty());
    bool sawMarkup = false;
    for (const QLabel* value : values) {
        // The trace is cut to 60 characters so that a failure on the long name doesn't flood the
        // log.
        SCOPED_TRACE(value->text().left(60).toStdString());
        // A QLabel left at its default format guesses rich text from its content, so each value
        // label has to be set to plain text explicitly.
        EXPECT_EQ(value->textFormat(), Qt::PlainText);
        // The limit leaves room for 300 characters plus one more; the name of 30000 would fail it
        // by far if it were passed on whole.
        EXPECT_LE(value->text().size(), 301);
        // The raw tag must survive in some label: stripping the markup would satisfy the format
        // check above but lose what the service sent.
        sawMarkup = sawMarkup || value->text().contains(u"<a href=");
    }
    EXPECT_TRUE(sawMarkup) << "the e-mail is shown as sent, tags included";
    EXPECT_LE(tab.sizeHint().width(), 1366);
    // The minimum hint is what the sheet forces on its window, so it has to fit the 1000 px given
    // above; the preferred width may go up to 1366.
    EXPECT_LE(tab.minimumSizeHint().width(), 1000);
}

namespace {

// Records what would open in the system browser.
class SheetFileDesktop final : public DesktopService
{
public:
    // Answers true so the caller takes the address as opened, while no browser is started.
    bool openInBrowser(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    QList<QUrl> opened;
};

class PatientDetailsSheetTest : public ScreenTest
{
protected:
    // The recorder is put in the scope before the session starts and the tab is built, so a lookup
    // made by either already finds it.
    PatientDetailsTab* showSheet(const QJsonObject& patient, const JsonList& definitions)
    {
        scope().overrideWithValue<DesktopService>(desktopServiceProvider, desktop);
        session();
        auto* tab = show(new PatientDetailsTab);
        tab->setPatient(patient, definitions);
        return tab;
    }

    SheetFileDesktop desktop;
};

} // namespace

TEST_F(PatientDetailsSheetTest, AStoredFileOpensThroughAFreshAddressAndNotesShowAsRichText)
{
    // The key "laudo" ties this definition to the entry in custom_fields, and the stored id 55
    // there comes back in the download path served below.
    const JsonList definitions { QJsonObject { { "key", "laudo" }, { "label", "Laudo" }, { "type", "file" } } };
    const QJsonObject patient { { "id", 7 }, { "full_name", "Ana" },
        { "custom_fields",
            QJsonObject { { "laudo", QJsonObject { { "original_name", "laudo.pdf" }, { "stored_file_id", 55 } } } } },
        { "notes", "<p><strong>Alergia</strong> a dipirona</p><p>Retorno em março</p>" } };
    PatientDetailsTab* tab = showSheet(patient, definitions);
    auto* link = tab->findChild<PatientFileLink*>();
    ASSERT_NE(link, nullptr);
    EXPECT_EQ(link->button()->text(), QStringLiteral("laudo.pdf"));
    // A name longer than the column takes two lines on the link, the second ending in "…"; whole in its tooltip.
    const QString longName = QStringLiteral("laudo ") + QString(u'x').repeated(300) + QStringLiteral(".pdf");
    // Built without a parent, the link is a window of its own, so the 320 px set next is its real
    // width and no sheet layout changes it.
    PatientFileLink longLink(QJsonObject { { "original_name", longName }, { "stored_file_id", 56 } }, nullptr);
    longLink.resize(320, 40);
    longLink.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(longLink.button()->text().endsWith(QChar(0x2026)));
    EXPECT_EQ(longLink.button()->text().count(u'\n'), 1) << "two lines";
    EXPECT_GE(longLink.button()->height(), 2 * longLink.button()->fontMetrics().height()) << "both shown";
    // QRect::right() is left + width - 1, so in a link 320 px wide the last column the button may
    // touch is 319.
    EXPECT_LE(longLink.button()->geometry().right(), longLink.width() - 1);
    EXPECT_GE(longLink.button()->width(), longLink.button()->sizeHint().width()) << "no letter clipped";
    EXPECT_EQ(longLink.button()->toolTip(), longName);
    // A name with "&" keeps it once laid out on the sheet's width, and makes no Alt shortcut.
    PatientFileLink ampersand(
        QJsonObject { { "original_name", "Exames & laudos.pdf" }, { "stored_file_id", 57 } }, nullptr);
    ampersand.resize(320, 40);
    ampersand.show();
    QCoreApplication::processEvents();
    // text() returns the escaped form; Qt draws "&&" as a single "&".
    EXPECT_EQ(ampersand.button()->text(), QStringLiteral("Exames && laudos.pdf"));
    auto* notes = tab->findChild<RichContentPreview*>(QStringLiteral("patientSheetRichValue"));
    ASSERT_NE(notes, nullptr);
    // Each paragraph of the HTML becomes a block of the document, and plain text joins blocks with
    // one line break.
    EXPECT_TRUE(notes->document()->toPlainText().contains(u"Alergia a dipirona\nRetorno em março"));

    // Each case fills either `opened` or `notice`; an empty `opened` is what sends the loop to the
    // notice check.
    struct Case
    {
        const char* name;
        FakeAnswer answer;
        QString opened;
        QString notice;
    };
    // An answer without an address ends in the same general notice as a refused one, while a 404
    // that carries a message shows that message.
    const std::vector<Case> cases {
        { "https address", FakeAnswer::json(QJsonObject { { "download_url", "https://arquivos.exemplo/laudo.pdf" } }),
            QStringLiteral("https://arquivos.exemplo/laudo.pdf"), QString() },
        { "foreign plain http",
            FakeAnswer::json(QJsonObject { { "download_url", "http://arquivos.exemplo/laudo.pdf" } }), QString(),
            QStringLiteral("Não foi possível abrir o arquivo. Tente novamente.") },
        { "no address", FakeAnswer::json(QJsonObject {}), QString(),
            QStringLiteral("Não foi possível abrir o arquivo. Tente novamente.") },
        { "service failure", FakeAnswer::json(QJsonObject { { "message", "Arquivo indisponível." } }, 404), QString(),
            QStringLiteral("Arquivo indisponível.") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder outlives the cases, so an address left from the one before would end the
        // wait too early.
        desktop.opened.clear();
        service().replace("GET", "/v1/files/55/download-url", c.answer);
        // Two cases expect the same text, so only notices newer than this mark count; an older one
        // can't stand in for a missing one.
        const int before = newestNotice();
        const size_t asked = service().requestsTo("GET", "/v1/files/55/download-url").size();
        QTest::mouseClick(link->button(), Qt::LeftButton);
        // The request alone isn't enough, because its answer is handled later: the wait also needs
        // a visible outcome, an opened address or a new notice.
        ASSERT_TRUE(waitUntil([&] {
            return service().requestsTo("GET", "/v1/files/55/download-url").size() > asked
                && (!desktop.opened.isEmpty() || newestNotice() > before);
        }));
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(desktop.opened.isEmpty());
            EXPECT_TRUE(noticesSince(before).contains(c.notice)) << notices().join(" | ").toStdString();
        } else {
            EXPECT_EQ(desktop.opened, QList<QUrl> { QUrl(c.opened) });
        }
    }

    // A double press while the address travels opens the file once.
    desktop.opened.clear();
    // The answer is held back for 150 ms so that the second press falls while the first request is
    // still open.
    service().replace("GET", "/v1/files/55/download-url",
        FakeAnswer::json(QJsonObject { { "download_url", "https://arquivos.exemplo/laudo.pdf" } }).after(150ms));
    const size_t asked = service().requestsTo("GET", "/v1/files/55/download-url").size();
    QTest::mouseClick(link->button(), Qt::LeftButton);
    QTest::mouseClick(link->button(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !desktop.opened.isEmpty(); }));
    // One more round of events gives a second opening the chance to show up before the counts are
    // read.
    QCoreApplication::processEvents();
    EXPECT_EQ(service().requestsTo("GET", "/v1/files/55/download-url").size(), asked + 1);
    EXPECT_EQ(desktop.opened.size(), 1);
}

namespace {

// The box of the sheet whose caption reads `label`.
QWidget* sheetBox(const PatientDetailsTab& tab, const QString& label)
{
    // The text must match exactly and the first box found wins; callers check for null, which
    // means no box has that caption.
    for (QWidget* box : tab.findChildren<QWidget*>(QStringLiteral("patientSheetField"))) {
        for (const QLabel* caption : box->findChildren<QLabel*>()) {
            if (caption->text() == label)
                return box;
        }
    }
    return nullptr;
}

} // namespace

// Three columns from 960 px (the street across two of them and the gap between), two below; the card's inner
// space follows the width too, also when a resize keeps the columns.
TEST(PatientDetailsTab, TheColumnsAndInnerSpaceFollowTheWidth)
{
    const QJsonObject patient { { "id", 7 }, { "full_name", "Ana" }, { "cep", "01310-100" },
        { "street", "Avenida Paulista" } };
    PatientDetailsTab tab;
    tab.resize(1000, 700);
    tab.setPatient(patient, {});
    tab.show();
    struct Case
    {
        int width;
        int streetColumns;
        int padding;
    };
    // The widths sit on both sides of each limit: 960 and 959 for the columns, 700 and 599 for the
    // padding while the single street column stays. The last step grows from 599 to 1200, so the
    // wider layout must also come back.
    for (const Case& c :
        { Case { 960, 2, 16 }, Case { 959, 1, 16 }, Case { 700, 1, 16 }, Case { 599, 1, 12 }, Case { 1200, 2, 16 } }) {
        SCOPED_TRACE(c.width);
        tab.resize(c.width, 700);
        QApplication::processEvents();
        // Both boxes are looked up again after each resize, so no pointer is kept across a new
        // layout.
        QWidget* cep = sheetBox(tab, QStringLiteral("CEP"));
        QWidget* street = sheetBox(tab, QStringLiteral("Logradouro"));
        ASSERT_TRUE(cep && street);
        // The CEP box serves as the ruler of one column. Were it 300 px wide, a street over two
        // columns would be 2 * 300 + 12 = 612 and over one column 300; 1 px is left for rounding.
        EXPECT_NEAR(street->width(), c.streetColumns * cep->width() + (c.streetColumns - 1) * 12, 1);
        auto* card = tab.findChild<AppSurfaceCard*>();
        ASSERT_NE(card, nullptr);
        // The layout's margins hold the room for the shadow as well as the padding, so both are
        // added before comparing.
        EXPECT_EQ(card->layout()->contentsMargins(),
            QMargins(c.padding, c.padding, c.padding, c.padding) + AppSurfaceCard::shadowMargins);
    }
}
