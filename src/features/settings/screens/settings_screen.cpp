#include "features/settings/screens/settings_screen.h"

#include "core/navigation/settings_tab_catalogue.h"
#include "features/modules/module_placeholder_page.h"
#include "features/settings/widgets/rooms_settings_tab.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

QString tabTitle(const QString& slug)
{
    for (const SettingsTab& tab : settingsTabCatalogue()) {
        if (tab.slug == slug)
            return tab.label;
    }
    return QStringLiteral("Configurações");
}

} // namespace

SettingsScreen::SettingsScreen(const QString& tab, QWidget* parent)
    : QWidget(parent)
    , m_tab(tab)
{
    setObjectName(QStringLiteral("settingsScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (tab == u"salas")
        m_page = new RoomsSettingsTab(false, this);
    else
        m_page = new ModulePlaceholderPage(tabTitle(tab), false, this);
    layout->addWidget(m_page);
}

} // namespace oravela

#include "moc_settings_screen.cpp"
