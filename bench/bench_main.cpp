// Google Benchmark main with a QApplication (offscreen), so benchmarks can drive Qt code.
// ORAVELA_BENCH_APP_STYLE=1 styles the pages as the program does (its widget style and light style sheet).

#include "core/theme/accent_palette.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style_sheet.h"
#include "core/theme/app_theme.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    if (qEnvironmentVariableIntValue("ORAVELA_BENCH_APP_STYLE") == 1) {
        oravela::AppTheme::useWidgetStyle();
        application.setStyleSheet(
            oravela::appStyleSheet(oravela::AppColorsExt::light(), oravela::AccentPalette::light()));
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
