// The demo's read switch on the records these tabs read: with it on, the tab shows the failed read and
// offers no save, so nothing can be written over what could not be read.

#include "core/widgets/page/error_state.h"
#include "features/terms_settings/contract_messages_settings_tab.h"
#include "features/terms_settings/signature_settings_tab.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QPushButton>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Turns on a stored record's "demo_fail_reads" flag, opens the tabs that read the record and
// expects the error in place of the save button. The flag is set before a tab is created, as the
// tab reads when shown, and cleared before the next record is tried.
class TermsReadSwitchTest : public ScreenTest
{
protected:
    template <typename Tab> void expectNoSave(const char* errorName)
    {
        auto* tab = show(new Tab);
        // Loading ends on a failed read as well, so the checks below tell failure from success.
        ASSERT_TRUE(waitUntil([tab] { return !tab->isLoading(); }));
        settleLayouts();
        EXPECT_FALSE(tab->isLoaded());
        EXPECT_TRUE(findNamed<ErrorState>(tab, QString::fromLatin1(errorName))->isVisible());
        EXPECT_FALSE(tab->saveButton()->isVisible());
    }
};

} // namespace

TEST_F(TermsReadSwitchTest, WithTheReadSwitchOnNothingCanBeSaved)
{
    session();
    resizeWindow(1366, 768);
    const struct
    {
        const char* collection;
        const char* id;
    } switches[] = { { "contract_messages", "1" }, { "concierge_flows", "termos" } };
    for (const auto& s : switches) {
        SCOPED_TRACE(s.collection);
        devService().store().update(
            QString::fromLatin1(s.collection), QString::fromLatin1(s.id), { { "demo_fail_reads", true } });
        // The signature tab is tried with this record alone; the contract messages tab reads both,
        // so either failure must block it.
        if (QByteArray(s.collection) == "contract_messages")
            expectNoSave<SignatureSettingsTab>("signatureSettingsLoadError");
        expectNoSave<ContractMessagesSettingsTab>("contractMessagesLoadError");
        // Cleared here so that the next round fails through its own record and not this one.
        devService().store().update(
            QString::fromLatin1(s.collection), QString::fromLatin1(s.id), { { "demo_fail_reads", false } });
    }
    auto* tab = show(new ContractMessagesSettingsTab);
    ASSERT_TRUE(waitUntil([tab] { return tab->isLoaded(); })) << "with the switches off the tab reads again";
}
