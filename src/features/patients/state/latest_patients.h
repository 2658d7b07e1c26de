#pragma once

#include "core/json/json_read.h"
#include "core/state/load_state.h"
#include "core/state/notifier.h"
#include "core/state/provider.h"

#include <qcoro/qcorotask.h>

#include <functional>

namespace oravela {

// The clinic's latest registered patients (at most eight), offered beside the recent ones. Loaded when
// first read and kept until invalidated or the session ends; a failed load gives an empty list and tells
// the user nothing.
class LatestPatients : public Notifier
{
    Q_OBJECT

public:
    using Loader = std::function<QCoro::Task<JsonList>()>;

    explicit LatestPatients(Loader loader, QObject* parent = nullptr);

    const JsonList& patients() const;
    bool isLoading() const { return m_latest.isLoading(); }
    // Loads again (after a patient merge, for example).
    void invalidate();
    // Drops the list at the end of a session: another user or clinic never sees it.
    void forget();
    // Loads for the user now signed in when the list was dropped.
    void reloadIfForgotten();

private:
    Loader m_loader;
    LoadState<JsonList> m_latest;
};

extern const Provider<LatestPatients> latestPatientsProvider;

} // namespace oravela
