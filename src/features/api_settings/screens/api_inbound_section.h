#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

class QPushButton;
class QVBoxLayout;

namespace oravela {

class PageScaffold;

// "Entrada": the outside systems that feed the clinic's data in, with the state the service reports and
// a shortcut to the screen where each is connected. Nothing is connected from here.
class ApiInboundSection : public QWidget
{
    Q_OBJECT

public:
    explicit ApiInboundSection(QWidget* parent = nullptr);
    ~ApiInboundSection() override;

    PageScaffold* scaffold() const { return m_scaffold; }
    QPushButton* requestButton() const { return m_request; }
    const JsonList& integrations() const { return m_integrations; }

private:
    void load();
    void loaded(std::exception_ptr error);
    void redraw();
    QWidget* integrationsCard();
    QWidget* tile(const QJsonObject& integration, QWidget* parent);
    QWidget* requestCard();
    QCoro::Task<> requestIntegration();

    LoadState<JsonList> m_loads;
    JsonList m_integrations;
    bool m_sending = false;
    PageScaffold* m_scaffold;
    QWidget* m_content;
    QVBoxLayout* m_column;
    QPointer<QWidget> m_card;
    QPushButton* m_request = nullptr;
};

} // namespace oravela
