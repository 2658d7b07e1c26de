#pragma once

#include "core/state/load_state.h"
#include "core/widgets/dialogs/confirmed_write.h"

#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>

class QWidget;

namespace oravela {

class PageScaffold;

// The face of a list of this module: the failure while the newest load failed (the list of before is not
// shown), the skeleton only while nothing is listed yet, else the empty state or the list.
void showTissListState(PageScaffold* scaffold, LoadStatus status, bool held, bool empty, const QString& error);

template <typename T>
void showTissListState(PageScaffold* scaffold, const LoadState<T>& state, bool empty, const QString& error)
{
    showTissListState(scaffold, state.status(), state.hasValue(), empty, error);
}

// One confirmed action on a list's record, for confirmThenWriteOnce: its success told and the list loaded again;
// a failure told with the service's message, else "Não foi possível concluir.", and the list left as it is, unless
// the answer was lost (the list is read again to show where it stands).
ConfirmedWrite tissListAction(QWidget* owner, ConfirmOptions question, std::function<QCoro::Task<>()> action,
    const QString& done, std::function<void()> reload);

} // namespace oravela
