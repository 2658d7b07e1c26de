/*
 * Sets up a page around one PageScaffold and wires a single load function to both its refresh
 * callback and its retry signal.
 */
#include "core/widgets/page/list_page_scaffold.h"

#include "core/widgets/page/page_header.h"
#include "core/widgets/page/page_scaffold.h"

#include <QVBoxLayout>

namespace oravela {

namespace {

// A refresh that only starts the page's load: the page shows its own progress.
QCoro::Task<> listPageStartLoad(std::function<void()> load)
{
    load();
    // The task is complete once load() returns, so a refresh does not wait for work that load()
    // leaves running.
    co_return;
}

} // namespace

void setListPageReload(PageScaffold* scaffold, std::function<void()> load)
{
    scaffold->setScrollable(false);
    scaffold->setOnRefresh([load] { return listPageStartLoad(load); });
    QObject::connect(scaffold, &PageScaffold::retryRequested, scaffold, load);
}

PageScaffold* makeListPageScaffold(
    QWidget* page, const QString& objectName, const QString& title, std::function<void()> load)
{
    // `page` must not have a layout yet, as a widget takes only one.
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scaffold = new PageScaffold(page);
    scaffold->setObjectName(objectName);
    layout->addWidget(scaffold);
    scaffold->setHeader(new PageHeader(title));
    setListPageReload(scaffold, std::move(load));
    return scaffold;
}

} // namespace oravela
