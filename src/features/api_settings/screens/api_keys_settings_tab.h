#pragma once

#include "core/state/load_state.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class AppCreateButton;
class PageScaffold;

// "Saída": the access keys with which an outside system reads the clinic's data. A new key is shown
// once, in its own dialog over the window, and kept nowhere.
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

private:
    void load();
    void loaded(std::exception_ptr error);
    void redraw();
    void setBusy(bool busy);
    QWidget* keysHeader();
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
    QPointer<QWidget> m_card;
    QVBoxLayout* m_column;
};

} // namespace oravela
