#pragma once

#include <QWidget>

namespace oravela {

class ApiKeysSettingsTab;

// The "api-externa" settings tab: the clinic's integrations with outside systems. Today it holds the
// "Saída" page (the access keys).
class ApiSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ApiSettingsTab(QWidget* parent = nullptr);

    ApiKeysSettingsTab* keysPage() const { return m_keys; }

private:
    ApiKeysSettingsTab* m_keys;
};

} // namespace oravela
