#pragma once

#include "core/state/provider.h"

#include <functional>

class QWidget;

namespace oravela {

// The print settings that the preview's "Gerenciar modelos de impressão" shows. They belong to a feature
// that itself opens previews, so that feature hands its page in here instead of being included; until one
// does, the preview offers no manage entry.
class PrintTemplatesManager
{
public:
    // Makes a fresh settings page each time (the manage dialog owns it).
    using ContentFactory = std::function<QWidget*()>;

    void setContentFactory(ContentFactory factory) { m_factory = std::move(factory); }
    const ContentFactory& contentFactory() const { return m_factory; }

private:
    ContentFactory m_factory;
};

extern const Provider<PrintTemplatesManager> printTemplatesManagerProvider;

} // namespace oravela
