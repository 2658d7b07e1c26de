#pragma once

#include "core/state/provider.h"

#include <memory>

class QObject;

namespace oravela {

// The panel's chime, behind a seam so tests count the plays instead of hearing them.
class CallChime
{
public:
    virtual ~CallChime() = default;
    // Plays once; a failure to play is ignored.
    virtual void play() = 0;
};

class CallChimeFactory
{
public:
    virtual ~CallChimeFactory() = default;
    // The chime of one panel, released with it.
    virtual std::unique_ptr<CallChime> create();
};

extern const Provider<CallChimeFactory> callChimeFactoryProvider;

} // namespace oravela
