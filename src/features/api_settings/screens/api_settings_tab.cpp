#include "features/api_settings/screens/api_settings_tab.h"

#include "features/api_settings/screens/api_keys_settings_tab.h"

#include <QVBoxLayout>

namespace oravela {

ApiSettingsTab::ApiSettingsTab(QWidget* parent)
    : QWidget(parent)
    , m_keys(new ApiKeysSettingsTab(this))
{
    setObjectName(QStringLiteral("apiSettingsTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_keys);
}

} // namespace oravela

#include "moc_api_settings_tab.cpp"
