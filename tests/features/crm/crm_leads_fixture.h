#pragma once

#include "core/widgets/buttons/app_icon_button.h"
#include "features/crm/models/crm_leads_page_state.h"
#include "features/crm/screens/crm_leads_screen.h"
#include "features/crm/widgets/crm_lead_row_delegate.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QListView>
#include <QTest>

namespace oravela::tests {

// Whether each row of `list` starts where the one above ends: the list was laid out with the heights it shows.
inline bool rowsTile(const QListView* list)
{
    for (int row = 1; row < list->model()->rowCount(); ++row) {
        if (list->visualRect(list->model()->index(row, 0)).top()
            != list->visualRect(list->model()->index(row - 1, 0)).bottom() + 1)
            return false;
    }
    return true;
}

// The leads page of the demo clinic at 1366×768, and what a user does on its rows.
class CrmLeadsTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
    }

    void TearDown() override
    {
        closeDialogsAndWait(&window());
        ScreenTest::TearDown();
    }

    CrmLeadsScreen* open(std::optional<QString> lead = std::nullopt)
    {
        session();
        auto* screen = show(new CrmLeadsScreen(std::move(lead)));
        EXPECT_TRUE(settled(screen, 1));
        // The filters' options are asked for beside the list and may land after it, moving the filter bar.
        const CrmLeadsPageState& state = screen->pageState();
        EXPECT_TRUE(waitUntil([&state] { return !state.areOptionsLoading(); }));
        return screen;
    }

    // Waits until `count` lists were asked for and the newest one landed.
    bool settled(CrmLeadsScreen* screen, size_t count)
    {
        return waitUntil(
            [this, screen, count] { return leadRequests().size() >= count && !screen->pageState().isLoading(); });
    }

    std::vector<RecordedRequest> leadRequests() { return service().requestsTo("GET", "/v1/crm/leads"); }

    std::vector<RecordedRequest> sent(const QByteArray& method, const QString& path)
    {
        return service().requestsTo(method, path);
    }

    static QStringList shownNames(CrmLeadsScreen* screen) { return listedTitles(screen->list()); }

    // Clicks `part` of the row of the lead named `name`.
    static bool clickRowPart(CrmLeadsScreen* screen, const QString& name, CrmRowPart part)
    {
        const QModelIndex index = listedItem(screen->list(), name);
        screen->list()->scrollTo(index);
        const QRect rect = screen->rowDelegate()->partRect(index, part);
        if (rect.isEmpty()) {
            ADD_FAILURE() << "no such part on " << name.toStdString();
            return false;
        }
        QTest::mouseClick(screen->list()->viewport(), Qt::LeftButton, {}, rect.center());
        return true;
    }

    static bool chooseRowMenuEntry(CrmLeadsScreen* screen, const QString& name, const QString& entry)
    {
        const QModelIndex index = listedItem(screen->list(), name);
        screen->list()->scrollTo(index);
        const QRect rect = screen->rowDelegate()->partRect(index, CrmRowPart::menu);
        return chooseMenuEntry(screen->list()->viewport(), rect.center(), entry);
    }

    static bool chooseCrmMenuEntry(CrmLeadsScreen* screen, const QString& entry)
    {
        return chooseMenuEntry(findNamed<AppIconButton>(screen, QStringLiteral("crmActionsMenu")), entry);
    }

    static bool chooseBulkEntry(CrmLeadsScreen* screen, const QString& entry)
    {
        return chooseMenuEntry(findNamed<AppIconButton>(screen, QStringLiteral("crmBulkMenu")), entry);
    }

    template <typename T> T* waitForDialog()
    {
        T* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&dialog] { return (dialog = visibleDialog<T>()) != nullptr; }));
        return dialog;
    }
};

} // namespace oravela::tests
