// A card's wrapped text measures as a plain wrapped label does, at every width and after its text or font
// changes, whatever it was asked before.

#include "features/dashboard/widgets/dashboard_card_parts.h"

#include "screen_fixture.h"

#include <QLabel>

using namespace oravela;
using namespace oravela::tests;

TEST_F(ScreenTest, ACardTextMeasuresAsAWrappedLabel)
{
    const QString longText
        = QString::fromUtf8("Consultas por dia nos últimos catorze dias, com as faltas e os cancelamentos");
    auto* host = new QWidget;
    show(host);
    const QList<int> widths { 900, 40, 0, 640, 120, 260, 2000, 300, 75 };
    for (const QString& text : { QStringLiteral("Agenda"), longText, QString() }) {
        for (const bool title : { false, true }) {
            SCOPED_TRACE(QString(text + (title ? u" / title" : u" / text")).toStdString());
            QLabel* card = title ? dashboardTitle(text, host) : dashboardText(text, host);
            QLabel plain(text, host);
            plain.setTextFormat(Qt::PlainText);
            plain.setWordWrap(true);
            plain.setFont(card->font());
            EXPECT_EQ(card->sizeHint(), plain.sizeHint());
            for (const int width : widths)
                EXPECT_EQ(card->heightForWidth(width), plain.heightForWidth(width)) << width;
            // What it knew of the old text and font does not answer for the new ones.
            QFont larger = card->font();
            larger.setPixelSize(26);
            for (QLabel* label : { card, &plain }) {
                label->setFont(larger);
                label->setText(text + u" e mais");
            }
            for (const int width : widths)
                EXPECT_EQ(card->heightForWidth(width), plain.heightForWidth(width)) << width;
        }
    }
}
