// The important-information bar as a reader without write access meets it: values cut after 90 characters
// with "… ver tudo" opening the whole value, empty values as "-", and no pencil to edit.

#include "core/widgets/dialogs/app_dialog.h"
#include "core/widgets/foundation/icon_registry.h"
#include "features/medical_records/models/important_info.h"
#include "features/medical_records/widgets/patient_important_info_bar.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocumentFragment>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// An empty subclass of ScreenTest: it adds no state and exists so that both tests below run under
// one suite name of their own.
class PatientImportantInfoBarTest : public ScreenTest
{
};

TEST_F(PatientImportantInfoBarTest, AReaderSeesCutValuesWholeOnAskingAndNoPencil)
{
    // The two values stand on either side of the limit: this one has exactly 90 characters and
    // must stay whole, the next has 95 (90 and the five of "c fim") and must be cut.
    const QString ninety(90, u'a');
    const QString longer = QString(90, u'b') + QStringLiteral("c fim");
    // The record leaves out the important notes, which is what makes the "-" expected further
    // down. The closing false takes write access away.
    auto* bar = show(new PatientImportantInfoBar(
        { { "id", 9 }, { "blood_type", "  A positivo " }, { "allergies", ninety }, { "medications_in_use", longer } },
        false));
    EXPECT_EQ(bar->findChild<QWidget*>(QStringLiteral("importantInfoEdit")), nullptr) << "read-only";
    // What the reader sees in a value's place.
    const auto value = [bar](const char* key) {
        // The key must be one the bar has a label for, since the label found by name is used at
        // once. A new key needs its "importantInfoValue_" label first.
        const QLabel* label = bar->findChild<QLabel*>(QStringLiteral("importantInfoValue_") + QString::fromLatin1(key));
        // A label with a link holds HTML, and its text() would count the tags too. Turning it into
        // plain text leaves the characters a reader sees, so lengths can be compared.
        return label->textFormat() == Qt::RichText ? QTextDocumentFragment::fromHtml(label->text()).toPlainText()
                                                   : label->text();
    };
    EXPECT_EQ(value("blood_type"), u"A positivo") << "a stored type outside the eight shows as written, trimmed";
    EXPECT_EQ(value("allergies"), ninety) << "90 characters show whole";
    EXPECT_EQ(bar->findChild<QPushButton*>(QStringLiteral("importantInfoMore_allergies")), nullptr);
    {
        const QString shown = value("medications_in_use");
        EXPECT_TRUE(shown.startsWith(QString(90, u'b')) && shown.endsWith(QStringLiteral("… ver tudo")))
            << shown.toStdString();
        // The link's words have 10 characters, so 100 are expected in all. Start and end alone
        // would still match if part of "c fim" had slipped in between; the exact length rules that
        // out.
        EXPECT_EQ(shown.size(), 90 + QStringLiteral("… ver tudo").size()) << shown.toStdString();
    }
    EXPECT_EQ(value("important_notes"), u"-");
    QStringList icons;
    // The names are gathered in the order of the items, so the comparison after the loop fixes
    // both the shapes and their sequence, while hasIcon catches a name the registry lacks.
    for (const ImportantInfoItem& item : importantInfoItems()) {
        icons.append(item.icon);
        EXPECT_TRUE(hasIcon(item.icon)) << item.icon.toStdString();
    }
    EXPECT_EQ(icons, QStringList({ "bloodtype_outlined", "warning_amber", "medication_outlined", "info_outline" }))
        << "the outlined shapes";
    grabToPng(bar, "patient_important_info_bar");

    {
        // The link ends the value's text, not a button under it: the pointer finds it on the last line and clicks.
        auto* label = bar->findChild<QLabel*>(QStringLiteral("importantInfoValue_medications_in_use"));
        QSignalSpy hovered(label, &QLabel::linkHovered);
        std::optional<QPoint> link;
        // The label is searched on a grid of 4 px, row by row. With a width of 200 there are 50
        // columns, so step 53 is column 3 of row 1, the point (13, 5). The search ends at the
        // first hit.
        for (int step = 0; step < label->width() * label->height() / 16 && !link; ++step) {
            const QPointF at(1 + (step % (label->width() / 4)) * 4, 1 + (step / (label->width() / 4)) * 4);
            QMouseEvent move(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, {}, {});
            QCoreApplication::sendEvent(label, &move);
            // The spy's last entry tells what the pointer is over now. The 2 px added to the right
            // bring the later click inside the link instead of onto its edge.
            if (!hovered.isEmpty() && hovered.last().first().toString() == u"more")
                link = at.toPoint() + QPoint(2, 0);
        }
        ASSERT_TRUE(link) << "no link in the value";
        // The slack of 4 px is one step of the grid. In a label 60 px high with lines of 16 px the
        // link must be found below 40.
        EXPECT_GT(link->y(), label->height() - label->fontMetrics().height() - 4) << "on the last line";
        QTest::mouseClick(label, Qt::LeftButton, {}, *link);
    }
    AppDialog* whole = nullptr;
    // The pointer is assigned inside the condition, so the dialog that ended the wait is the one
    // examined afterwards.
    ASSERT_TRUE(waitUntil([&] { return (whole = visibleDialog<AppDialog>()) != nullptr; }));
    EXPECT_EQ(whole->findChild<QLabel*>(QStringLiteral("importantInfoWholeValue"))->text(), longer);
    EXPECT_TRUE(shows(whole, QString::fromUtf8("Medicações em uso")));
    ASSERT_TRUE(click(whole, QStringLiteral("Fechar")));
    EXPECT_TRUE(waitUntil([] { return visibleDialog<AppDialog>() == nullptr; }));
}

} // namespace

namespace {

// A cut value of ordinary words ends with "… ver tudo" right after its last characters, on their line.
TEST_F(PatientImportantInfoBarTest, TheLinkFollowsTheCutWordsOnTheirLine)
{
    const QString words = QStringLiteral("Losartana 50 mg pela manhã, metformina 850 mg após o almoço e o jantar, "
                                         "sinvastatina 20 mg à noite, AAS 100 mg");
    // With 90 characters or fewer there would be no link to look for, and the search below would
    // fail for the wrong reason.
    ASSERT_GT(words.size(), 90);
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        // The window gets its size before the bar is built, so the words are broken into lines at
        // the width under test.
        resizeWindow(size.width(), size.height());
        auto* bar = show(new PatientImportantInfoBar({ { "id", 9 }, { "medications_in_use", words } }, false));
        settleLayouts();
        auto* label = bar->findChild<QLabel*>(QStringLiteral("importantInfoValue_medications_in_use"));
        ASSERT_TRUE(label);
        // The pointer goes along the last line from its left: words first, then the link.
        QSignalSpy hovered(label, &QLabel::linkHovered);
        // Half a line and 2 px up from the bottom is about the middle of the last line: 38 in a
        // label of 48 px with lines of 16 px.
        const int lastLine = label->height() - label->fontMetrics().height() / 2 - 2;
        std::optional<int> linkFrom;
        // Going from the left in steps of 2 px and stopping at the first hit gives the link's left
        // edge to within 2 px.
        for (int x = 1; x < label->width() && !linkFrom; x += 2) {
            const QPointF at(x, lastLine);
            QMouseEvent move(QEvent::MouseMove, at, label->mapToGlobal(at), Qt::NoButton, {}, {});
            QCoreApplication::sendEvent(label, &move);
            if (!hovered.isEmpty() && hovered.last().first().toString() == u"more")
                linkFrom = x;
        }
        ASSERT_TRUE(linkFrom) << size.width();
        // Not at the line's start: the last cut word ("mg") stands before it.
        EXPECT_GE(*linkFrom, label->fontMetrics().horizontalAdvance(QStringLiteral("mg")))
            << "the cut words come first on the link's line, at " << size.width();
        grabToPng(&window(), QStringLiteral("patient_important_info_words_%1").arg(size.width()));
        delete bar;
    }
}

} // namespace
