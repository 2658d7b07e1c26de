// The floating parts of the kit as the gallery shows them, driven as a user would: a search menu opened from
// a field of a form dialog, and the manage entry of a multi-choice chip. (Their pictures come from the
// gallery program: oravela-kit-gallery --screenshots DIR.)

#include "core/utils/app_select_option_model.h"
#include "core/widgets/dialogs/app_form_dialog.h"
#include "core/widgets/fields/form_field_grid.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "core/widgets/select/multi_chip_select_panel.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace oravela;
using oravela::tests::KitTest;
using oravela::tests::visibleDialog;
using oravela::tests::waitUntil;

namespace {

// Drives two floating menus from start to finish: the search menu of a select field inside a form
// dialog, and the panel of a multi-choice chip. Both are filled from one list of ten categories
// whose values are their positions, so a chosen value can be traced back to a label. Menus open
// and close through the event loop, so the tests wait for a state to appear before going on. A
// counter captured by the manage action tells whether that action ran.
QList<AppSelectOption> categories()
{
    QList<AppSelectOption> options;
    for (const char* label : { "Estética facial", "Estética corporal", "Odontologia", "Fisioterapia", "Nutrição",
             "Psicologia", "Dermatologia", "Ortodontia", "Pediatria", "Acupuntura" })
        options.append(labeledValueOption(QString::fromUtf8(label), options.size()));
    return options;
}

QStringList labels(const QAbstractItemModel& model)
{
    // Reads the rows in the model's current order, so after a search it holds only what the filter
    // left.
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown.append(model.index(row, 0).data().toString());
    return shown;
}

class FloatingPartsTest : public KitTest
{
};

} // namespace

TEST_F(FloatingPartsTest, SearchMenuOverAFormDialogFiltersAndLeavesTheDialogOpen)
{
    // A QPointer turns null when the dialog is deleted, which lets the check after Escape tell a
    // surviving dialog from a destroyed one without touching freed memory.
    const QPointer<AppFormDialog> dialog = new AppFormDialog(m_page, QStringLiteral("Novo procedimento"));
    dialog->fields()->addField(new QLineEdit(QStringLiteral("Limpeza de pele")));
    auto* select = new AppSelectField(QStringLiteral("Categoria"));
    select->setOptions(categories());
    select->setValue(0);
    int managed = 0;
    select->setManage(AppSelectManage { [&] { ++managed; }, true, QStringLiteral("Gerenciar categorias") });
    dialog->fields()->addFullWidthField(select);
    dialog->setActions({ new QPushButton(QStringLiteral("Cancelar")), new QPushButton(QStringLiteral("Salvar")) });
    dialog->open();
    EXPECT_EQ(dialog->width(), 880);

    select->open();
    AppSelectSearchMenu* menu = nullptr;
    // The lambda stores the menu it finds in the outer variable, so once the wait succeeds menu
    // points to the visible one.
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    ASSERT_EQ(menu->model()->rowCount(), 10);
    EXPECT_EQ(labels(*menu->model()).last(), QStringLiteral("Acupuntura"));
    // The field's value is 0, the value of the first category, so row 0 must be marked as
    // selected.
    EXPECT_TRUE(menu->model()->index(0, 0).data(AppSelectOptionModel::SelectedRole).toBool());
    auto* manage = menu->findChild<AppManageEntry*>();
    ASSERT_NE(manage, nullptr);
    EXPECT_TRUE(manage->isEnabled());
    EXPECT_EQ(manage->text(), QStringLiteral("Gerenciar categorias"));

    // Typed without capital or accent, "estetica" still finds both "Estética" entries.
    menu->searchBox()->setText(QStringLiteral("estetica"));
    EXPECT_EQ(labels(*menu->model()),
        (QStringList { QStringLiteral("Estética facial"), QStringLiteral("Estética corporal") }));
    menu->searchBox()->setText(QStringLiteral("corporal"));
    // "corporal" leaves a single row, so Return can choose only "Estética corporal", whose value
    // is 1 because it is second in the list.
    QTest::keyClick(menu->searchBox(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return select->value() == QVariant(1); }));

    // Escape in a menu closes the menu, not the form under it.
    select->open();
    // Looked up again, as the menu from the first opening must not be used after it closed.
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppSelectSearchMenu>(); }));
    // Gives a closing of the dialog that Escape might have queued the chance to happen before the
    // dialog is checked.
    QCoreApplication::processEvents();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(select->value(), QVariant(1));
    EXPECT_EQ(managed, 0);
    delete dialog;
}

TEST_F(FloatingPartsTest, MultiChipManageEntryClosesThePanelAndRunsItsAction)
{
    auto* chip = place(new AppMultiChipSelect(QStringLiteral("Categoria")));
    chip->setOptions(categories());
    chip->setSelectedValues({ 1, 4 });
    int managed = 0;
    chip->setManage(AppSelectManage { [&] { ++managed; }, true, QStringLiteral("Gerenciar categorias") });
    // The panel is asked for right after this call, with no wait between.
    chip->toggleMenu();
    MultiChipSelectPanel* panel = chip->openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->list()->model()->rowCount(), 10);
    auto* manage = panel->findChild<AppManageEntry*>();
    ASSERT_NE(manage, nullptr);
    manage->click();
    // The action may run later than the click, so the count is waited for instead of read at once.
    ASSERT_TRUE(waitUntil([&] { return managed == 1; }));
    // Either a panel already gone or one merely hidden counts as closed.
    EXPECT_TRUE(waitUntil([&] { return chip->openPanel() == nullptr || !chip->openPanel()->isVisible(); }));
    // Values 1 and 4 were chosen beforehand, and using the manage entry must not lose them.
    EXPECT_EQ(chip->text(), QStringLiteral("Categoria: 2"));
}
