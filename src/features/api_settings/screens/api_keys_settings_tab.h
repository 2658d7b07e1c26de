#pragma once

#include "core/state/load_state.h"
#include "core/widgets/page/page_status.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class PageScaffold;
class WebhooksSection;

// "Saída": one key per outside program that may read from this clinic, made and revoked here. The whole
// key appears a single time, in a dialog over the window, and this page never holds it.
class ApiKeysSettingsTab : public QWidget
{
    Q_OBJECT

public:
    explicit ApiKeysSettingsTab(QWidget* parent = nullptr);
    ~ApiKeysSettingsTab() override;

    PageScaffold* scaffold() const { return m_scaffold; }
    AppCreateButton* createButton() const { return m_create; }
    const QList<QJsonObject>& keys() const { return m_keys; }
    bool isBusy() const { return m_busy; }
    // What the keys' area shows: loading, error or data (the list or its empty card).
    PageStatus keysStatus() const { return m_keysStatus; }
    WebhooksSection* webhooks() const { return m_webhooks; }

private:
    void load();
    void loaded(std::exception_ptr error);
    void redraw();
    void setBusy(bool busy);
    QWidget* manualCallout();
    QWidget* keysHeader();
    QWidget* keysArea();
    QWidget* keysCard();
    QWidget* keyRow(const QJsonObject& key, QWidget* parent);
    QCoro::Task<> create();
    QCoro::Task<> revoke(QJsonObject key);

    LoadState<QList<QJsonObject>> m_loads;
    QList<QJsonObject> m_keys;
    bool m_busy = false;
    PageScaffold* m_scaffold;
    AppCreateButton* m_create;
    QWidget* m_content;
    QPointer<QWidget> m_keysArea;
    PageStatus m_keysStatus = PageStatus::loading;
    QVBoxLayout* m_column;
    WebhooksSection* m_webhooks = nullptr;
};

} // namespace oravela
