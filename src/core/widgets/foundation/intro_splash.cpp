/*
 * Wraps child widgets in a margin-free vertical layout, over a palette with the given window
 * colour.
 */
#include "core/widgets/foundation/intro_splash.h"

#include <QVBoxLayout>

namespace oravela {

IntroSplash::IntroSplash(QColor backgroundColor, QString videoAsset, QWidget* parent)
    : QWidget(parent)
    , m_videoAsset(std::move(videoAsset))
{
    setLayoutDirection(Qt::LeftToRight);
    QPalette background = palette();
    background.setColor(QPalette::Window, backgroundColor);
    setPalette(background);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// Uses the layout made in the constructor; a second child would be stacked below the first.
void IntroSplash::setChild(QWidget* child) { layout()->addWidget(child); }

} // namespace oravela

#include "moc_intro_splash.cpp"
