// The error box of the auth pages as it is drawn: the message on the error colour, wrapped under its icon.

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style_sheet.h"
#include "features/auth/widgets/auth_error_banner.h"

#include "screenshot.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// The program's style sheet for the length of a test, as the running program has it.
struct AppStyleSheet
{
    AppStyleSheet() { qApp->setStyleSheet(appStyleSheet(AppColorsExt::light(), AccentPalette::light())); }
    ~AppStyleSheet() { qApp->setStyleSheet(QString()); }
};

int pixelsWhere(const QImage& image, const QRect& area, const auto& test)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x)
            count += test(image.pixelColor(x, y)) ? 1 : 0;
    }
    return count;
}

} // namespace

TEST(AuthErrorBannerTest, ALongMessageWrapsInTheOnErrorColourOverTheErrorFillUnderItsIcon)
{
    const AppStyleSheet sheet;
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* banner = new AuthErrorBanner;
    layout->addWidget(banner);
    layout->addStretch();
    banner->setMessage(QStringLiteral("Não foi possível enviar o e-mail agora porque o serviço de mensagens da clínica "
                                      "está fora do ar. Tente novamente em alguns minutos."));
    window.resize(320, 300);
    window.show();
    QApplication::processEvents();

    auto* text = banner->findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
    QLabel* icon = nullptr;
    for (QLabel* label : banner->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (label->text().isEmpty())
            icon = label;
        else
            text = label;
    }
    ASSERT_TRUE(text && icon);
    EXPECT_GE(text->height(), 3 * text->fontMetrics().height());
    EXPECT_LE(std::abs(icon->y() - text->y()), 2);

    QImage image(banner->size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    banner->render(&image, {}, {}, QWidget::DrawChildren);
    grabToPng(&window, QStringLiteral("auth_error_banner_long_message"));
    // No error container in the theme: the error colour itself at 65 %, here over white.
    const QColor danger = AppColorsExt::light().danger;
    const auto over = [](int top) { return int(top * 0.65 + 255 * 0.35 + 0.5); };
    const QColor fill = image.pixelColor(6, banner->height() - 4);
    EXPECT_NEAR(fill.red(), over(danger.red()), 3);
    EXPECT_NEAR(fill.green(), over(danger.green()), 3);
    EXPECT_NEAR(fill.blue(), over(danger.blue()), 3);
    // The message is written in the scheme's on-error white: the only white pixels inside the box.
    const int white = pixelsWhere(image, text->geometry(),
        [](const QColor& pixel) { return pixel.red() > 245 && pixel.green() > 245 && pixel.blue() > 245; });
    EXPECT_GT(white, 100);
}
