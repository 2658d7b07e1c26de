#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace oravela {

class PageScaffold;

// A list page's body does not scroll (its list does), and both a pull to refresh and the error state's
// "Tentar novamente" run `load`.
void setListPageReload(PageScaffold* scaffold, std::function<void()> load);
// The scaffold of a list page, filling `page` under its title, with setListPageReload.
PageScaffold* makeListPageScaffold(
    QWidget* page, const QString& objectName, const QString& title, std::function<void()> load);

} // namespace oravela
