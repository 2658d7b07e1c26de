/*
 * Opens the terms tab in a window of fixed size, switches it to its second view and waits until
 * that view's scaffold reaches the page status the test expects. The other helpers read that
 * scaffold and the filtered names back from the tab.
 */
#pragma once

// The terms tab opened on "Documentos", as the template tests start from it.

#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/page/page_scaffold.h"
#include "features/terms_settings/term_templates_tab.h"
#include "features/terms_settings/terms_settings_tab.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

namespace oravela::tests {

class TermTemplatesScreenTest : public ScreenTest
{
protected:
    TermTemplatesTab* openTab(PageStatus expected = PageStatus::data)
    {
        session();
        resizeWindow(1366, 768);
        auto* terms = show(new TermsSettingsTab);
        terms->tabBar()->setCurrentIndex(1);
        auto* tab = qobject_cast<TermTemplatesTab*>(terms->currentView());
        EXPECT_TRUE(tab);
        // The null check keeps a failed cast from being dereferenced. A wait that runs out is
        // recorded as a failure, but the tab is still returned.
        EXPECT_TRUE(waitUntil([tab, expected] { return tab && scaffold(tab)->status() == expected; }));
        settleLayouts();
        return tab;
    }

    static PageScaffold* scaffold(TermTemplatesTab* tab)
    {
        return tab->findChild<PageScaffold*>(QStringLiteral("termTemplatesScaffold"));
    }

    static QStringList shownNames(const TermTemplatesTab* tab)
    {
        QStringList names;
        for (const QJsonObject& record : tab->filteredTemplates())
            names << record.value(u"name").toString();
        return names;
    }
};

} // namespace oravela::tests
