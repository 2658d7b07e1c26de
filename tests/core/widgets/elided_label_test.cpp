// A one-line label that cuts its text: its size follows its text and font, and the whole text shows as a
// tooltip only while it is cut.

#include "core/widgets/foundation/elided_label.h"

#include <QFont>

#include <gtest/gtest.h>

using namespace oravela;

TEST(ElidedLabelTest, SizeAndTooltipFollowTheTextAndTheFont)
{
    QWidget window;
    auto* label = new ElidedLabel(QStringLiteral("Maria Aparecida"), &window);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    window.show();
    const int fitting = label->sizeHint().width();
    label->resize(fitting, label->sizeHint().height());
    EXPECT_TRUE(label->toolTip().isEmpty()) << "the text fits at its own size";

    label->setText(QStringLiteral("Maria Aparecida da Silva Pereira"));
    EXPECT_GT(label->sizeHint().width(), fitting);
    label->resize(fitting, label->height());
    EXPECT_EQ(label->toolTip(), u"Maria Aparecida da Silva Pereira");

    label->setText(QStringLiteral("Maria"));
    label->resize(fitting, label->height());
    EXPECT_TRUE(label->toolTip().isEmpty());

    // A larger font measures the same text again.
    const int small = label->sizeHint().width();
    font.setPixelSize(28);
    label->setFont(font);
    EXPECT_GT(label->sizeHint().width(), small);
    label->resize(small, label->height());
    EXPECT_EQ(label->toolTip(), u"Maria");
}

// Labels are mostly given their text and font before they are shown, at no useful width yet: the tooltip
// is told once they show at their real width, and follows changes made while hidden.
TEST(ElidedLabelTest, ATooltipWorkedOutWhileHiddenIsRightOnceShown)
{
    const QString longText = QStringLiteral("Cadastro de fornecedores usados no estoque e em compras da clínica");
    struct Case
    {
        const char* name;
        int maxLines;
        int width;
        bool cut;
    };
    const Case cases[] = {
        { "one line, narrow", 1, 120, true },
        { "one line, wide", 1, 900, false },
        { "two lines, narrow", 2, 120, true },
        { "two lines, wide", 2, 900, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        auto* label = new ElidedLabel({}, &window);
        label->setMaxLines(c.maxLines);
        label->setText(longText);
        QFont font = label->font();
        font.setPixelSize(14);
        label->setFont(font);
        label->setGeometry(0, 0, c.width, label->sizeHint().height());
        window.show();
        EXPECT_EQ(label->toolTip(), c.cut ? longText : QString());

        window.hide();
        label->setText(QStringLiteral("Maria"));
        window.show();
        EXPECT_TRUE(label->toolTip().isEmpty()) << "a short text fits";
    }
}

// The wrapped lines are kept for the label's width: a new text, font or line count at the same width must
// wrap again.
TEST(ElidedLabelTest, WrappedLinesFollowTheTextTheFontAndTheLineCountAtTheSameWidth)
{
    QWidget window;
    auto* label = new ElidedLabel(QStringLiteral("Maria"), &window);
    label->setMaxLines(2);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    const int lineHeight = label->fontMetrics().height();
    label->setGeometry(0, 0, 160, 2 * lineHeight);
    window.show();
    EXPECT_TRUE(label->toolTip().isEmpty());
    EXPECT_EQ(label->minimumSizeHint().height(), lineHeight);

    const QString longer = QStringLiteral("Maria Aparecida da Silva Pereira de Albuquerque Figueiredo");
    label->setText(longer);
    EXPECT_EQ(label->toolTip(), longer);
    EXPECT_EQ(label->minimumSizeHint().height(), 2 * lineHeight);

    label->setMaxLines(5);
    EXPECT_GT(label->minimumSizeHint().height(), 2 * lineHeight);

    label->setMaxLines(2);
    label->setText(QStringLiteral("Maria Aparecida"));
    EXPECT_TRUE(label->toolTip().isEmpty());
    font.setPixelSize(40);
    label->setFont(font);
    EXPECT_EQ(label->toolTip(), u"Maria Aparecida") << "the larger font cuts it";
}

TEST(ElidedLabelTest, TheTextsOwnLineBreaksStartLinesAndTheLastLineShownSaysMoreFollows)
{
    QWidget window;
    auto* label = new ElidedLabel({}, &window);
    label->setMaxLines(2);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    const int lineHeight = label->fontMetrics().height();
    label->setGeometry(0, 0, 300, 2 * lineHeight);
    window.show();
    struct Case
    {
        QString text;
        int lines;
        bool cut;
    };
    const Case cases[] = {
        { QStringLiteral("Dipirona\nAmoxicilina"), 2, false },
        { QStringLiteral("Dipirona\nAmoxicilina\nIbuprofeno"), 2, true },
        { QStringLiteral("Dipirona"), 1, false },
    };
    for (const Case& tried : cases) {
        label->setText(tried.text);
        EXPECT_EQ(label->minimumSizeHint().height(), tried.lines * lineHeight) << tried.text.toStdString();
        EXPECT_EQ(label->toolTip(), tried.cut ? tried.text : QString()) << tried.text.toStdString();
    }
}

TEST(ElidedLabelTest, AWordWiderThanTheLabelBreaksInsideItAndTheCutIsSaid)
{
    QWidget window;
    auto* label = new ElidedLabel({}, &window);
    label->setMaxLines(2);
    QFont font = label->font();
    font.setPixelSize(14);
    label->setFont(font);
    const QString text = QStringLiteral("Clareamento dental");
    const int lineHeight = label->fontMetrics().height();
    label->setGeometry(0, 0, label->fontMetrics().horizontalAdvance(QStringLiteral("Clarea")), 2 * lineHeight);
    window.show();
    label->setText(text);
    EXPECT_EQ(label->toolTip(), text) << "two lines of a few letters cannot hold it";
    label->resize(label->fontMetrics().horizontalAdvance(text) + 4, 2 * lineHeight);
    EXPECT_TRUE(label->toolTip().isEmpty());
}

// A wrapping label given the width of its own hint keeps its text on one line: the text layout's measure
// may run a fraction wider than the font's, which broke a short name over two lines.
TEST(ElidedLabelTest, AWrappingLabelAtItsHintedWidthStaysOnOneLine)
{
    for (const char* text : { "Confirmação pelo link", "Confirmação 1 dia antes", "Aviso no grupo da família",
             "Lembrete 2 horas antes", "Retorno em 30 dias" }) {
        SCOPED_TRACE(text);
        QWidget window;
        auto* label = new ElidedLabel(QString::fromUtf8(text), &window);
        label->setMaxLines(3);
        label->setHeightFollowsText(true);
        QFont font = label->font();
        font.setPixelSize(15);
        font.setWeight(QFont::DemiBold);
        label->setFont(font);
        const int lineHeight = label->fontMetrics().height();
        const int width = label->sizeHint().width();
        EXPECT_EQ(label->heightForWidth(width), lineHeight);
        label->setGeometry(0, 0, width, lineHeight);
        window.show();
        EXPECT_TRUE(label->toolTip().isEmpty());
    }
}
