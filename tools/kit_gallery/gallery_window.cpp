/*
 * Puts the gallery page in a scroll area under a light/dark switch. A click on the switch runs
 * setDark(), which stores the mode in the theme provider and then redraws the switch. The
 * constructor calls showThemeSwitch() directly, so opening the window reflects the stored mode
 * without writing it.
 */
#include "gallery_window.h"

#include "core/state/provider_scope.h"
#include "core/theme/state/theme_mode_notifier.h"
#include "core/widgets/navigation/app_segmented_bar.h"

#include "kit_gallery.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace oravela::gallery {

GalleryWindow::GalleryWindow(QWidget* parent)
    : QWidget(parent)
    , m_themeSwitch(nullptr)
    , m_scroll(nullptr)
    , m_gallery(nullptr)
{
    setWindowTitle(QStringLiteral("Kit de widgets"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 12, 0, 0);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->setContentsMargins(24, 0, 24, 0);
    auto* title = new QLabel(QStringLiteral("Kit de widgets"), this);
    title->setProperty("textRole", QStringLiteral("title"));
    top->addWidget(title);
    top->addStretch(1);
    m_themeSwitch = new AppSegmentedBar({}, this);
    top->addWidget(m_themeSwitch);
    column->addLayout(top);

    m_scroll = new QScrollArea(this);
    m_scroll->setWidgetResizable(true);
    m_gallery = buildKitGallery(m_scroll);
    m_scroll->setWidget(m_gallery);
    column->addWidget(m_scroll, 1);
    // Runs last because it needs m_themeSwitch. A mode other than dark shows as "Claro".
    showThemeSwitch(readProvider(themeModeProvider).mode() == ThemeMode::dark);
}

void GalleryWindow::setDark(bool dark)
{
    readProvider(themeModeProvider).set(dark ? ThemeMode::dark : ThemeMode::light);
    showThemeSwitch(dark);
}

// Replaces both items, because each carries its own selected flag; exactly one of the two is
// selected for either value of dark.
void GalleryWindow::showThemeSwitch(bool dark)
{
    m_themeSwitch->setItems({ { QStringLiteral("Claro"), !dark, [this] { setDark(false); } },
        { QStringLiteral("Escuro"), dark, [this] { setDark(true); } } });
}

} // namespace oravela::gallery
