#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QSet>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QVBoxLayout;

namespace oravela {

class AppIconButton;

class AppCreateButton;
class ErrorState;
struct ConfirmOptions;

// The webhooks and the event catalogue, always loaded together.
struct WebhookLists
{
    JsonList webhooks;
    JsonList events;
};

// "Avisos automáticos": the outside systems the service calls when something happens here. A new
// webhook's signing secret is shown once, over the window, before the list reloads.
class WebhooksSection : public QWidget
{
    Q_OBJECT

public:
    explicit WebhooksSection(QWidget* parent = nullptr);
    ~WebhooksSection() override;

    AppCreateButton* createButton() const { return m_create; }
    const JsonList& webhooks() const { return m_lists.webhooks; }
    bool isBusy() const { return m_busy; }
    bool isLoading() const { return m_loads.isLoading(); }
    bool hasFailed() const { return m_loads.status() == LoadStatus::failed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void load();
    void loaded(std::exception_ptr error);
    void redraw();
    void setBusy(bool busy);
    QWidget* header();
    QWidget* listCard();
    QWidget* webhookRow(const QJsonObject& webhook, QWidget* parent);
    AppIconButton* actionsMenu(const QJsonObject& webhook, QWidget* row);
    QCoro::Task<> create();
    QCoro::Task<> edit(QJsonObject webhook);
    // Asks first; on yes (and nothing else running) the section is busy.
    QCoro::Task<bool> askFirst(ConfirmOptions question);
    QCoro::Task<> remove(QJsonObject webhook);
    QCoro::Task<> rollSecret(QJsonObject webhook);
    QCoro::Task<> test(QJsonObject webhook);
    void showSecret(const QString& secret);

    LoadState<WebhookLists> m_loads;
    WebhookLists m_lists;
    bool m_busy = false;
    bool m_started = false;
    // One test call per webhook at a time: a second click while one runs sends nothing.
    QSet<QString> m_testing;
    AppCreateButton* m_create;
    QVBoxLayout* m_column;
    ErrorState* m_error;
    QPointer<QWidget> m_body;
};

} // namespace oravela
