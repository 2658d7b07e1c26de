// Labels draw text from outside as it is, whenever it arrives, and only the program's own markup as markup.

#include "core/theme/plain_text_labels.h"

#include "kit_test.h"

#include <QImage>
#include <QLabel>
#include <QToolTip>

using namespace oravela;
using namespace oravela::tests;

namespace {

class PlainTextLabelsTest : public KitTest
{
protected:
    // A picture on this computer that a label drawing markup would load.
    QString localPicture()
    {
        // The picture is 1200 by 900, far beyond the size limits checked in the test. A label that
        // loaded it would be given away by its size hint.
        const QString path = m_pictures.filePath(QStringLiteral("big.png"));
        QImage picture(1200, 900, QImage::Format_RGB32);
        picture.fill(Qt::red);
        picture.save(path);
        return QUrl::fromLocalFile(path).toString();
    }

    QTemporaryDir m_pictures;
};

enum class When { beforeShowing, afterShowing };

// One label to try. The text may arrive before or after the label is shown, since a guard that
// acts on showing alone would miss the later one.
struct HostileLabelCase
{
    const char* name;
    QString text;
    When when;
    bool asksForRichText;
};

TEST_F(PlainTextLabelsTest, OutsideTextIsDrawnAsItIsWithoutLoadingFilesOrGrowing)
{
    const QString picture = QStringLiteral("<img src=\"%1\">").arg(localPicture());
    const QString table = QStringLiteral("<table width=30000><tr><td>Ana</td></tr></table>");
    const HostileLabelCase cases[] = {
        { "picture set before showing", picture, When::beforeShowing, false },
        { "picture set after showing", picture, When::afterShowing, false },
        { "wide table before showing", table, When::beforeShowing, false },
        { "wide table after showing", table, When::afterShowing, false },
        { "rich text asked for without own markup", table, When::beforeShowing, true },
        { "bold name", QStringLiteral("<b>Ana</b>"), When::afterShowing, false },
    };
    for (const HostileLabelCase& test : cases) {
        SCOPED_TRACE(test.name);
        auto* label = place(new QLabel);
        // Asking for rich text is not enough: without the program's own markup the text must still
        // be drawn as plain.
        if (test.asksForRichText)
            label->setTextFormat(Qt::RichText);
        if (test.when == When::beforeShowing)
            label->setText(test.text);
        label->show();
        if (test.when == When::afterShowing)
            label->setText(test.text);
        // The text itself must stay unchanged, so escaping the tags would not pass.
        EXPECT_EQ(label->text(), test.text);
        EXPECT_FALSE(rendersMarkup(label));
        EXPECT_LT(label->sizeHint().width(), 800);
        EXPECT_LT(label->sizeHint().height(), 100);
        delete label;
    }
}

TEST_F(PlainTextLabelsTest, TheProgramsOwnMarkupIsDrawnAsMarkup)
{
    auto* label = place(new QLabel);
    auto* plain = place(new QLabel(QStringLiteral("<b>Ana</b>")));
    showOwnMarkup(label, QStringLiteral("<b>Ana</b>"));
    label->show();
    plain->show();
    EXPECT_TRUE(rendersMarkup(label));
    EXPECT_TRUE(showsOwnMarkup(label));
    EXPECT_FALSE(showsOwnMarkup(plain));
    // Drawn as markup the label holds the three letters of "Ana"; drawn plain it holds all ten
    // characters, tags included, so it must be wider.
    EXPECT_LT(label->sizeHint().width(), plain->sizeHint().width());
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
}

TEST_F(PlainTextLabelsTest, ALabelTurnedToMarkupAfterShowingIsReported)
{
    auto* label = place(new QLabel(QStringLiteral("<i>Ana</i>")));
    label->show();
    EXPECT_TRUE(labelsDrawingOutsideMarkup().isEmpty());
    // With AutoText, Qt takes text that looks like HTML for markup, so this label now draws its
    // tags and must be listed.
    label->setTextFormat(Qt::AutoText);
    EXPECT_EQ(labelsDrawingOutsideMarkup(), QStringList { QStringLiteral("<i>Ana</i>") });
    // Put back to plain, so no label is left drawing outside markup when the test ends.
    label->setTextFormat(Qt::PlainText);
}

} // namespace
