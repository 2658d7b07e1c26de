#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace oravela {

class AccessRequestCard;
class PageScaffold;

// "Solicitações de acesso": the requests the team addressed to this approver, each answered in a dialog;
// the list is read again after every answer (a refresh keeps the rows until the new list comes).
class AccessRequestsScreen : public QWidget
{
    Q_OBJECT

public:
    explicit AccessRequestsScreen(QWidget* parent = nullptr);

    void load();
    const LoadState<JsonList>& state() const { return m_state; }
    // The cards shown, in the service's order.
    QList<AccessRequestCard*> cards() const;
    PageScaffold* page() const { return m_page; }

private:
    void showState();
    void respond(const QJsonObject& request);

    LoadState<JsonList> m_state;
    PageScaffold* m_page;
    QWidget* m_list;
    QVBoxLayout* m_cards;
    JsonList m_shown;
};

} // namespace oravela
