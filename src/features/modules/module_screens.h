#pragma once

namespace oravela {

class ScreenRegistry;

// The screens of modules that are not part of the program yet: each shows a page that names its module.
// A module that lands registers its own screens and leaves this list.
void registerModulePlaceholders(ScreenRegistry& registry);

} // namespace oravela
