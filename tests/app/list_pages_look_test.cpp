// The list pages inside the shell on a 1366×768 screen and in a 1024×700 window, against the demo clinic:
// every table shows the column that names its rows and its actions. The pictures are looked at by hand.

#include "app/router_view.h"
#include "core/routing/app_router.h"
#include "core/widgets/data/data_table.h"
#include "core/widgets/data/json_record_model.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/page/fade_through_overlay.h"
#include "features/auth/choose_clinic_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QHeaderView>
#include <QPointer>
#include <QTableView>

using namespace oravela;
using namespace oravela::tests;

namespace {

class ListPagesLookTest : public ScreenTest
{
protected:
    QWidget* openPage(const QString& location)
    {
        session();
        if (!m_view) {
            answers().answerNext(ChooseClinicDialog::dialogKey, std::nullopt);
            m_view = show(new RouterView);
        }
        scope().read(appRouterProvider).go(location);
        EXPECT_TRUE(waitUntil([this] { return m_view->page() && !window().findChild<FadeThroughOverlay*>(); }));
        settleLayouts();
        return m_view->page();
    }

    QPointer<RouterView> m_view;
};

} // namespace

TEST_F(ListPagesLookTest, EveryTableShowsItsNameColumnAndActions)
{
    const struct
    {
        const char* name;
        int width;
        int height;
    } sizes[] = { { "1366", 1366, 768 }, { "1024", 1024, 700 } };
    const struct
    {
        const char* name;
        const char* location;
    } pages[] = {
        { "patients", "/pacientes" },
        { "stock", "/estoque" },
        { "financial", "/financeiro" },
        { "agenda", "/agenda" },
        { "procedures", "/configuracoes?tab=procedimentos" },
    };
    for (const auto& size : sizes) {
        resizeWindow(size.width, size.height);
        for (const auto& page : pages) {
            SCOPED_TRACE(std::string(page.name) + " " + size.name);
            QWidget* shown = openPage(QString::fromLatin1(page.location));
            ASSERT_TRUE(shown);
            waitUntil([shown] {
                for (DataTable* table : shown->findChildren<DataTable*>()) {
                    if (table->isVisible() && table->model()->rowCount() > 0)
                        return true;
                }
                return false;
            });
            settleLayouts();
            grabToPng(&window(), QStringLiteral("list_%1_%2").arg(QLatin1String(page.name), QLatin1String(size.name)));
        }
    }
}
