// The widest of many texts, summed from characters and pairs, is never narrower than shaping each text finds
// (a column sized by it would cut its widest text), and no wider than a pixel or two beyond it.

#include "core/widgets/data/widest_text_meter.h"

#include <QApplication>
#include <QFontMetrics>

#include <algorithm>
#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Compares the summed widths of WidestTextMeter with real shaping by QFontMetrics, over sets of
// texts picked for pairs, ligatures, combining marks and surrogates. Each set is measured both
// ways with the same font, first the application's and then a 22 point one. The meter may exceed
// the shaped width by at most two pixels and may not fall below it. A new meter is made for each
// set and font, so no width carries over.
int shapedWidest(const QFont& font, const QStringList& texts)
{
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& text : texts)
        widest = std::max(widest, metrics.horizontalAdvance(text));
    return widest;
}

// Fills %1 with 0 up to count - 1, so "R$ %1,00" with 3000 ends at "R$ 2999,00".
QStringList numbered(const QString& pattern, int count)
{
    QStringList texts;
    for (int i = 0; i < count; ++i)
        texts.append(pattern.arg(i));
    return texts;
}

struct TextSet
{
    const char* name;
    QStringList texts;
};

} // namespace

TEST(WidestTextMeter, NeverNarrowerThanTheWidestShapedText)
{
    const QList<TextSet> sets {
        { "numbers that tie", numbered(QStringLiteral("%1"), 5000) },
        { "amounts", numbered(QStringLiteral("R$ %1,00"), 3000) },
        { "kerned pairs", { "AVATAR", "WAVE", "Tê", "LT", "To", "AWAY", "VA.", "Pago R$ 1.800,00 · Glosa R$ 10,00" } },
        { "kerned pairs alone", { "AVAVAVAVAVAVAVAVAVAV", "WAWAWAWAWAWAWA", "To To To To" } },
        { "ligatures", { "fifl", "office", "ffi", "waffle", "ii" } },
        { "marks and surrogates", { QString::fromUtf8("Jose\u0301"), QString::fromUtf8("🙂🙂🙂"), "abc" } },
        { "one wide among many", numbered(QStringLiteral("%1"), 900) << QStringLiteral("Novembro de 2026") },
        { "repeated", { "11/2026", "11/2026", "11/2026" } },
        { "empty", { QString() } },
    };
    QFont larger = QApplication::font();
    larger.setPointSize(22);
    for (const QFont& font : { QApplication::font(), larger }) {
        for (const TextSet& set : sets) {
            WidestTextMeter meter(font);
            for (const QString& text : set.texts)
                meter.add(text);
            const int shaped = shapedWidest(font, set.texts);
            const int measured = meter.widest();
            EXPECT_GE(measured, shaped) << set.name << " at " << font.pointSize() << " pt";
            // Both widths are whole pixels: a set shaped at 100 passes with 100, 101 or 102.
            EXPECT_LE(measured, shaped + 2) << set.name << " at " << font.pointSize() << " pt";
        }
    }
}
