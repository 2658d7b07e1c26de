/*
 * Builds labels that are given the same red in three ways, through a maker, an option and a later
 * call, then grabs each one and counts its pixels near that red and near the theme's ink. Layouts
 * are settled before the grab, so the picture shows the label at its final size, and a copy is
 * saved under the case's name.
 */
#include "core/theme/app_colors.h"
#include "core/widgets/data/patient_link.h"
#include "core/widgets/foundation/own_text_color.h"
#include "core/widgets/foundation/wrapped_label.h"

#include "kit_test.h"
#include "painted_pixels.h"
#include "screenshot.h"

#include <QLabel>

#include <functional>

namespace oravela::tests {
namespace {

class OwnTextColorTest : public KitTest
{
};

// Under the application's style sheet, which draws every label in ink: each text shows in the colour it was given.
TEST_F(OwnTextColorTest, LabelsGivenAColourAreDrawnInIt)
{
    const QColor red(0xC6, 0x28, 0x28);
    struct Case
    {
        const char* name;
        std::function<QLabel*()> make;
    };
    const Case cases[] = {
        { "row_text", [&] { return makeRowTextLabel(QStringLiteral("Lembrete de retorno"), nullptr, red, 16); } },
        { "patient_link",
            [&] { return new PatientLink(QStringLiteral("Ana Beatriz Souza"), QStringLiteral("42"), { red }); } },
        { "role_label",
            [&] {
                QLabel* label = makeWrappedLabel(QStringLiteral("Resumo do pedido"), nullptr, "subtitle");
                setOwnTextColor(label, red);
                return label;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel* label = place(c.make());
        settleLayouts();
        const QPixmap picture = label->grab();
        // Both counts are needed: a label that drew no text would pass the ink check alone. A
        // couple of pixels near ink are tolerated.
        EXPECT_GT(pixelsNear(picture, red), 10);
        EXPECT_LT(pixelsNear(picture, appColors().ink), 3);
        grabToPng(label, QStringLiteral("own_text_color_%1").arg(QLatin1String(c.name)));
    }
}

} // namespace
} // namespace oravela::tests
