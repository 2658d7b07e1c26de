// A measured wrapped label answers every width as a plain wrapped label with the same settings does, including
// the widths it answers from its own hints (one line at its preferred width, so none wider wraps), and after a
// change that those hints do or do not follow.

#include "core/widgets/foundation/measured_wrap_label.h"
#include "core/widgets/foundation/wrap_text_measure.h"

#include "kit_test.h"

#include <QApplication>
#include <QFontInfo>

#include <functional>

using namespace oravela;
using namespace oravela::tests;

namespace {

using MeasuredWrapLabelTest = KitTest;

const QString shortText = QStringLiteral("Agenda de hoje");
const QString longText = QString::fromUtf8(
    "Consultas por dia nos últimos catorze dias, com as faltas, os cancelamentos e os encaixes de cada profissional "
    "da clínica, somados por semana e comparados aos do mês anterior");

struct Settings
{
    const char* name;
    QString text;
    std::function<void(QLabel&)> set;
    // Applied once both labels have answered: what the label's kept hints may or may not follow.
    std::function<void(QLabel&)> later = [](QLabel&) {};
    // Whether a plain label renews its hints after `later` (it keeps those of before a new minimum height or being
    // made selectable).
    bool hintsRenewed = true;
};

QList<int> widthsAround(const QLabel& label)
{
    const int preferred = label.sizeHint().width();
    return { 2000, preferred + 1, preferred, preferred - 1, 700, 320, 120, 40, 0, preferred, 2000 };
}

} // namespace

TEST_F(MeasuredWrapLabelTest, AnswersEveryWidthAsAPlainWrappedLabel)
{
    const Settings cases[] = {
        { "plain", shortText, [](QLabel&) {} },
        { "long", longText, [](QLabel&) {} },
        { "empty", QString(), [](QLabel&) {} },
        { "lines of its own", QStringLiteral("Primeira\nsegunda linha"), [](QLabel&) {} },
        { "margin and indent", shortText,
            [](QLabel& label) {
                label.setMargin(7);
                label.setIndent(23);
            } },
        { "a frame", shortText, [](QLabel& label) { label.setFrameStyle(QFrame::Box | QFrame::Plain); } },
        { "contents margins", shortText, [](QLabel& label) { label.setContentsMargins(30, 4, 50, 9); } },
        { "a minimum width", shortText, [](QLabel& label) { label.setMinimumWidth(260); } },
        { "a minimum height", shortText, [](QLabel& label) { label.setMinimumHeight(55); } },
        { "centred and capped", longText,
            [](QLabel& label) {
                label.setAlignment(Qt::AlignCenter);
                label.setMaximumWidth(150);
            } },
        { "a buddy", QStringLiteral("&Agenda de hoje"), [](QLabel& label) { label.setBuddy(label.parentWidget()); } },
        { "rich text", QStringLiteral("<b>Agenda</b> de <i>hoje</i>"),
            [](QLabel& label) { label.setTextFormat(Qt::RichText); } },
        { "selectable", shortText, [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); } },
        { "a longer text later", shortText, [](QLabel&) {}, [](QLabel& label) { label.setText(longText); } },
        { "a larger font later", shortText, [](QLabel&) {},
            [](QLabel& label) {
                QFont larger = label.font();
                larger.setPixelSize(40);
                label.setFont(larger);
            } },
        { "wider margins later", shortText, [](QLabel&) {},
            [](QLabel& label) { label.setContentsMargins(200, 0, 200, 0); } },
        { "a minimum height later", shortText, [](QLabel&) {}, [](QLabel& label) { label.setMinimumHeight(55); },
            false },
        { "made selectable later", longText, [](QLabel&) {},
            [](QLabel& label) { label.setTextInteractionFlags(Qt::TextSelectableByMouse); }, false },
        { "no wrapping later", shortText, [](QLabel&) {}, [](QLabel& label) { label.setWordWrap(false); } },
        { "a style sheet later", longText, [](QLabel&) {},
            [](QLabel& label) { label.setStyleSheet(QStringLiteral("QLabel { font-size: 19px; padding: 2px; }")); } },
    };
    for (const Settings& c : cases) {
        SCOPED_TRACE(c.name);
        auto* measured = place(new MeasuredWrapLabel(c.text, nullptr));
        auto* plain = place(new QLabel(c.text));
        plain->setTextFormat(Qt::PlainText);
        plain->setWordWrap(true);
        for (QLabel* label : { static_cast<QLabel*>(measured), plain })
            c.set(*label);
        EXPECT_EQ(measured->sizeHint(), plain->sizeHint());
        EXPECT_EQ(measured->minimumSizeHint(), plain->minimumSizeHint());
        for (const int width : widthsAround(*plain))
            EXPECT_EQ(measured->heightForWidth(width), plain->heightForWidth(width)) << "at " << width;
        for (QLabel* label : { static_cast<QLabel*>(measured), plain })
            c.later(*label);
        for (const int width : widthsAround(*plain))
            EXPECT_EQ(measured->heightForWidth(width), plain->heightForWidth(width)) << "later, at " << width;
        if (c.hintsRenewed) {
            EXPECT_EQ(measured->sizeHint(), plain->sizeHint()) << "later";
            EXPECT_EQ(measured->minimumSizeHint(), plain->minimumSizeHint()) << "later";
        }
        delete measured;
        delete plain;
    }
}

TEST_F(MeasuredWrapLabelTest, AnEmptyLabelHasNoHeightForAWidth)
{
    auto* label = place(new MeasuredWrapLabel(QString(), nullptr));
    for (const int width : { 0, 300, 2000 })
        EXPECT_EQ(label->heightForWidth(width), -1) << width;
}

// Remembered measures stay the font metrics' for any text, font and width: widths asked before, between two known
// ones, beyond the unwrapped text, negative.
TEST_F(MeasuredWrapLabelTest, RememberedTextMeasuresStayThoseOfTheFontMetrics)
{
    QFont bold = QApplication::font();
    // The application font is set in pixels.
    bold.setPixelSize(QFontInfo(bold).pixelSize() * 115 / 100);
    bold.setWeight(QFont::DemiBold);
    QFont small = QApplication::font();
    small.setPixelSize(11);
    // Lines of a fractional height land on whole pixels one by one.
    QFont fractional = QApplication::font();
    fractional.setPointSizeF(10.3);
    const QList<QString> texts { QStringLiteral("Agenda"),
        QString::fromUtf8("Ninguém na reta final do plano até domingo"),
        QStringLiteral("Inconstitucionalissimamente longa palavra"), QStringLiteral("fim com espaços   "),
        QStringLiteral("duas\nlinhas"), QStringLiteral("com\ttab"), QString(),
        // Laid out again at each width over one shaping: breaks at hyphens, soft hyphens, no-break spaces, blank
        // lines, marks of other scripts and fonts, and texts the metrics change before laying them out.
        QString::fromUtf8("Pós-operatório de implante com enxerto ósseo"),
        QString::fromUtf8("Periodon\u00adtia e\u00a0Endodontia\u00a0Avançada"), QStringLiteral("linha\n\nmais uma\n"),
        QString::fromUtf8("Confirmado ✓ 😀 مرحبا بالعالم 中文测试"), QStringLiteral("R&D & cia"),
        QStringLiteral("volta\r\ncarro"),
        QString(QStringLiteral("curta") + QChar(0x9c) + QStringLiteral("a forma longa")) };
    const QList<int> widths { 0, 1, 30, 75, 120, 181, 260, 400, 640, 2000, QWIDGETSIZE_MAX, 260, 75, -5, 150, 330, 97,
        210, 52, 290, 140, 500, 65 };
    for (const QFont& font : { QApplication::font(), bold, small, fractional }) {
        const QFontMetrics metrics(font);
        for (const QString& text : texts) {
            SCOPED_TRACE(QString(text + u" / " + font.toString()).toStdString());
            const WrapTextMeasure sizes(text, font);
            const WrapTextMeasure heights(text, font);
            for (const int width : widths) {
                const QSize expected
                    = metrics.boundingRect(0, 0, width, 2000, Qt::AlignLeft | Qt::TextWordWrap, text).size();
                EXPECT_EQ(sizes.size(width), expected) << width;
                EXPECT_EQ(heights.height(width), expected.height()) << width;
            }
        }
    }
}
