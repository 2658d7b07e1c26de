#pragma once

#include "features/agenda/services/agenda_page_state.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace oravela {

// What a flow of the agenda page works with: the widget its dialogs and notices open over, the page's
// state (to read, to show a change at once, to reload) and the way to another page. Flows get this, never
// the page itself.
struct AgendaPageContext
{
    QPointer<QWidget> host;
    QPointer<AgendaPageState> state;
    std::function<void(const QString& path)> navigate {};

    // False once the page is gone: a flow still waiting then stops quietly.
    bool isAlive() const { return host && state; }
};

} // namespace oravela
