// The settings print tab with the print templates handed in: "Modelos" (branding, then the template list)
// and "Pulseiras e etiquetas" chosen by chips, the wristband address opening its section, and the print
// preview's manage entry showing the same template list.

#include "core/widgets/buttons/app_link_card.h"
#include "core/widgets/navigation/app_tab_chip.h"
#include "core/widgets/navigation/app_tab_chip_bar.h"
#include "features/documents/print_templates_manager.h"
#include "features/print_templates/print_templates_screens.h"
#include "features/print_templates/widgets/controlled_copies_section.h"
#include "features/print_templates/widgets/folding_card.h"
#include "features/print_templates/widgets/print_templates_section.h"
#include "features/settings/widgets/print_settings_tab.h"
#include "features/settings/widgets/wristband_settings_tab.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the settings print tab with the parts that registerPrintTemplatesSettingsTabs() puts in a
// registry, so the tab is tested together with the real template list. openTab() returns once both
// the template list and the wristbands have loaded, and the tests then work the chips and the
// folding cards. The last test needs no tab: it checks the factory that the print preview uses to
// get the same list.
class PrintTabTest : public ScreenTest
{
protected:
    // The section is the one asked for by the address; nullopt means none was asked for.
    PrintSettingsTab* openTab(std::optional<QString> section)
    {
        session();
        SettingsTabRegistry tabs;
        registerPrintTemplatesSettingsTabs(tabs);
        auto* tab = show(new PrintSettingsTab(std::move(section), tabs.printTabParts()));
        auto* list = qobject_cast<PrintTemplatesSection*>(tab->templates());
        EXPECT_TRUE(list);
        // The null check lets a tab with another templates widget end as a failed wait instead of
        // a crash.
        EXPECT_TRUE(waitUntil([list, tab] {
            return list && list->state().status() == LoadStatus::ready && !tab->wristbands()->state().isLoading();
        }));
        return tab;
    }
};

} // namespace

TEST_F(PrintTabTest, ChipsChooseBetweenTheTemplatesAndTheWristbands)
{
    resizeWindow(1366, 768);
    PrintSettingsTab* tab = openTab(std::nullopt);
    // With no section asked for, the tab starts on the templates.
    EXPECT_EQ(tab->section(), u"modelos");
    EXPECT_TRUE(tab->templates()->isVisible());
    grabToPng(&window(), "print_tab_1366");
    resizeWindow(1024, 700);
    grabToPng(&window(), "print_tab_1024");
    auto* chips = findNamed<AppTabChipBar>(tab, QStringLiteral("printSectionChips"));
    ASSERT_TRUE(chips);
    // Chip 1 is the wristbands; choosing it must also hide the templates, as the two share one
    // place.
    QTest::mouseClick(chips->chips().at(1), Qt::LeftButton);
    EXPECT_EQ(tab->section(), u"pulseiras");
    EXPECT_TRUE(tab->wristbands()->isVisible());
    EXPECT_FALSE(tab->templates()->isVisible());
    grabToPng(&window(), "print_tab_wristbands_1024");

    // A known section opens as asked, while an unknown one such as "outra" falls back to
    // "modelos".
    const struct
    {
        std::optional<QString> asked;
        const char* shown;
    } sections[] = { { QStringLiteral("pulseiras"), "pulseiras" }, { QStringLiteral("outra"), "modelos" } };
    for (const auto& s : sections)
        EXPECT_EQ(openTab(s.asked)->section(), QString::fromLatin1(s.shown));
    // The picture shows the wristbands reached by address on a new tab, unlike the earlier one
    // reached by a chip.
    openTab(QStringLiteral("pulseiras"));
    grabToPng(&window(), "print_tab_wristbands_first_1024");
}

// The clinic's identity and the controlled copies are two folding cards of one look, both closed at first;
// the copies open from their head, by mouse or by keyboard.
TEST_F(PrintTabTest, TheTwoFoldingCardsLookAlikeAndOpenFromTheirHeads)
{
    resizeWindow(1366, 768);
    PrintSettingsTab* tab = openTab(std::nullopt);
    auto* identity = findNamed<QAbstractButton>(tab, QStringLiteral("brandingPanelToggle"));
    auto* list = qobject_cast<PrintTemplatesSection*>(tab->templates());
    // Both pointers are needed below, so the test stops here if either is missing.
    ASSERT_TRUE(identity && list);
    AppLinkCard* copies = list->copiesCard()->toggle();
    // Sizes are compared only after the layouts have settled; before that the two heads could
    // still have provisional sizes.
    settleLayouts();
    EXPECT_FALSE(tab->isBrandingOpen());
    EXPECT_FALSE(list->copiesCard()->isOpen());
    EXPECT_EQ(copies->height(), identity->height());
    EXPECT_EQ(copies->width(), identity->width());
    EXPECT_TRUE(shows(copies, QStringLiteral("Quantas vias saem ao imprimir o receituário de controle especial")));
    QTest::mouseClick(copies, Qt::LeftButton);
    ASSERT_TRUE(list->copiesCard()->isOpen());
    // The body may be the section itself or a widget holding it. findChild() looks only at
    // descendants, so the body is tested separately.
    EXPECT_TRUE(list->copiesCard()->body()->findChild<ControlledCopiesSection*>()
        || qobject_cast<ControlledCopiesSection*>(list->copiesCard()->body()));
    EXPECT_TRUE(copies->isChecked());
    // The key goes to the head that has the focus. The mouse press left the card open, so Return
    // has to close it.
    copies->setFocus();
    QTest::keyClick(copies, Qt::Key_Return);
    EXPECT_FALSE(list->copiesCard()->isOpen());
}

TEST_F(PrintTabTest, ThePreviewsManageEntryShowsTheTemplateList)
{
    session();
    // The order matters: the factory is empty until installPrintTemplatesManager() has run on this
    // scope, and only then gives a widget.
    EXPECT_FALSE(readProvider(printTemplatesManagerProvider).contentFactory());
    installPrintTemplatesManager(scope());
    const PrintTemplatesManager::ContentFactory factory = readProvider(printTemplatesManagerProvider).contentFactory();
    ASSERT_TRUE(factory);
    // The widget is made without a parent, so the test owns it and deletes it at the end.
    std::unique_ptr<QWidget> content(factory());
    EXPECT_TRUE(qobject_cast<PrintTemplatesSection*>(content.get()));
}
