#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"

#include <QWidget>

namespace oravela {

class DataCardList;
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
    DataCardList* list() const { return m_list; }
    PageScaffold* page() const { return m_page; }

private:
    void showState();
    void respond(const QJsonObject& request);

    LoadState<JsonList> m_state;
    PageScaffold* m_page;
    DataCardList* m_list;
};

} // namespace oravela
