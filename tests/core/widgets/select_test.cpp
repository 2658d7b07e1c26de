// Selects: the field's two faces, the searchable menu (search, Enter, highlight, manage entry, placement),
// the chip selects and the period filter on the clinic clock.

#include "core/time/clinic_clock.h"
#include "core/utils/app_select_option_model.h"
#include "core/utils/search_fold.h"
#include "core/widgets/data/app_entity_code_badge.h"
#include "core/widgets/dialogs/compact_date_range_dialog.h"
#include "core/widgets/fields/app_field_box.h"
#include "core/widgets/fields/app_field_with_add_button.h"
#include "core/widgets/navigation/period_filter.h"
#include "core/widgets/select/app_chip_select.h"
#include "core/widgets/select/app_manage_entry.h"
#include "core/widgets/select/app_multi_chip_select.h"
#include "core/widgets/select/app_select_field.h"
#include "core/widgets/select/app_select_option_delegate.h"
#include "core/widgets/select/app_select_search_menu.h"
#include "core/widgets/select/multi_chip_select_panel.h"
#include "core/widgets/select/select_menu_layout.h"

#include "kit_test.h"
#include "restyle_counter.h"
#include "screenshot.h"
#include "wait_for.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

using namespace oravela;
using oravela::tests::chooseOption;
using oravela::tests::KitTest;
using oravela::tests::type;
using oravela::tests::visibleDialog;
using oravela::tests::waitForTask;
using oravela::tests::waitUntil;

namespace {

QList<AppSelectOption> numbered(int count)
{
    QList<AppSelectOption> options;
    for (int i = 1; i <= count; ++i)
        options.append(labeledValueOption(QStringLiteral("Opção %1").arg(i), i));
    return options;
}

} // namespace

class SelectTest : public KitTest
{
protected:
    AppSelectSearchMenu* openMenu()
    {
        AppSelectSearchMenu* menu = nullptr;
        waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; });
        return menu;
    }
};

TEST_F(SelectTest, FieldIsADropDownBelowEightOptionsAndSearchableFromEight)
{
    struct Case
    {
        int options;
        bool manage;
        bool searchable;
        bool searchBox;
    };
    const Case cases[]
        = { { 7, false, false, false }, { 8, false, true, true }, { 3, true, true, false }, { 16, false, true, true } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto* field = place(new AppSelectField(QStringLiteral("Sala")));
        field->setOptions(numbered(c.options));
        if (c.manage)
            field->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar salas") });
        EXPECT_EQ(field->isSearchable(), c.searchable);
        EXPECT_EQ(field->dropDown()->isVisibleTo(field), !c.searchable);
        if (!c.searchable)
            continue;
        field->open();
        AppSelectSearchMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->searchBox() != nullptr, c.searchBox);
        menu->reject();
        waitUntil([] { return !visibleDialog<AppSelectSearchMenu>(); });
    }
}

// With the program's look, a field made where it shows is styled once: its drop-down and the row of the option
// it shows are made in their places (a tree moved to another parent once styled is styled all over again).
TEST_F(SelectTest, AFieldAndTheOptionItShowsAreStyledOnlyWhereTheyShow)
{
    for (const int options : { 4, 12 }) {
        SCOPED_TRACE(options);
        const oravela::tests::RestyleCounter counter;
        auto* field = place(new AppSelectField(QStringLiteral("Sala"), m_page));
        field->setOptions(numbered(options));
        field->setValue(2);
        waitUntil([field] { return field->isVisible(); });
        field->setValue(3);
        QCoreApplication::processEvents();
        EXPECT_EQ(counter.inside(field), 0) << counter.restyled.join(u' ').toStdString();
        EXPECT_EQ(field->searchableBox()->isVisibleTo(field), field->isSearchable());
    }
}

// A field that leaves the searchable face lists its options and shows its value in the drop-down, and neither
// face nor option count changes the field's size.
TEST_F(SelectTest, AFieldThatBecomesADropDownShowsItsOptionsAtTheSameSize)
{
    const QSize dropDownSize = place(new AppSelectField(QStringLiteral("Sala")))->sizeHint();
    struct Case
    {
        const char* name;
        std::function<void(AppSelectField*)> makeSearchable;
        std::function<void(AppSelectField*)> makeDropDown;
    };
    const Case cases[] = {
        { "fewer options", [](AppSelectField* field) { field->setOptions(numbered(12)); },
            [](AppSelectField* field) { field->setOptions(numbered(3)); } },
        { "manage entry gone",
            [](AppSelectField* field) {
                field->setOptions(numbered(3));
                field->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar salas") });
            },
            [](AppSelectField* field) { field->setManage(std::nullopt); } },
        { "searchable from more", [](AppSelectField* field) { field->setOptions(numbered(8)); },
            [](AppSelectField* field) { field->setSearchableFrom(9); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = place(new AppSelectField(QStringLiteral("Sala")));
        c.makeSearchable(field);
        field->setValue(2);
        ASSERT_TRUE(field->isSearchable());
        EXPECT_EQ(field->sizeHint(), dropDownSize);
        c.makeDropDown(field);
        ASSERT_FALSE(field->isSearchable());
        EXPECT_EQ(field->sizeHint(), dropDownSize);
        QStringList labels;
        for (int row = 0; row < field->dropDown()->count(); ++row)
            labels.append(field->dropDown()->itemText(row));
        QStringList expected;
        for (const AppSelectOption& option : field->options())
            expected.append(option.label);
        EXPECT_EQ(labels, expected);
        EXPECT_EQ(field->dropDown()->currentText(), QStringLiteral("Opção 2"));
        ASSERT_TRUE(chooseOption(field, QStringLiteral("Opção 3")));
        EXPECT_EQ(field->value(), QVariant(3));
    }
}

TEST_F(SelectTest, ClickingAnOptionOfEitherFaceChoosesIt)
{
    for (const int count : { 3, 10 }) {
        SCOPED_TRACE(count);
        auto* field = place(new AppSelectField(QStringLiteral("Sala")));
        field->setOptions(numbered(count));
        field->setValue(1);
        QSignalSpy chosen(field, &AppSelectField::valueChanged);
        ASSERT_TRUE(chooseOption(field, QStringLiteral("Opção 3")));
        EXPECT_EQ(field->value(), QVariant(3));
        ASSERT_EQ(chosen.count(), 1);
        EXPECT_EQ(chosen.first().first(), QVariant(3));
        const QString shown
            = field->isSearchable() ? field->searchableBox()->valueText() : field->dropDown()->currentText();
        EXPECT_EQ(shown, QStringLiteral("Opção 3"));
    }
}

TEST_F(SelectTest, AListenerThatReplacesTheOptionsLeavesTheNextOneTheChosenValue)
{
    auto* field = place(new AppSelectField(QStringLiteral("Procedimento")));
    field->setOptions(numbered(3));
    // A form whose choice narrows its other choices rebuilds options while the choice is still being told.
    QObject::connect(field, &AppSelectField::valueChanged, field, [field] { field->setOptions(numbered(4)); });
    QSignalSpy chosen(field, &AppSelectField::valueChanged);
    ASSERT_TRUE(chooseOption(field, QStringLiteral("Opção 2")));
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen.first().first(), QVariant(2));
    EXPECT_EQ(field->value(), QVariant(2));
}

// A sorted field shows its options sorted in both faces, and follows a new list or a change of order: never the
// order it had before.
TEST_F(SelectTest, ASortedFieldShowsItsCurrentOptionsInOrder)
{
    const auto named = [](const QStringList& names) {
        QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Todos"), QVariant()) };
        for (const QString& name : names)
            options.append(labeledValueOption(name, name));
        return options;
    };
    const auto shownLabels = [](AppSelectField* field) {
        QStringList labels;
        if (!field->isSearchable()) {
            for (int row = 0; row < field->dropDown()->count(); ++row)
                labels.append(field->dropDown()->itemText(row));
            return labels;
        }
        field->open();
        AppSelectSearchMenu* menu = nullptr;
        waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; });
        if (!menu)
            return labels;
        for (int row = 0; row < menu->model()->rowCount(); ++row)
            labels.append(menu->model()->optionAt(row).label);
        menu->reject();
        waitUntil([] { return !visibleDialog<AppSelectSearchMenu>(); });
        return labels;
    };
    const QStringList few { QStringLiteral("Márcio"), QStringLiteral("Ana"), QStringLiteral("Lúcia") };
    const QStringList many { QStringLiteral("Zélia"), QStringLiteral("Bruno"), QStringLiteral("Élio"),
        QStringLiteral("Carla"), QStringLiteral("Ângela"), QStringLiteral("Davi"), QStringLiteral("Fábio"),
        QStringLiteral("Gil"), QStringLiteral("Heitor") };
    for (const bool searchable : { false, true }) {
        SCOPED_TRACE(searchable ? "searchable" : "drop-down");
        auto* field = place(new AppSelectField(QStringLiteral("Profissional")));
        field->setSortByLabel(true);
        const QStringList first = searchable ? many : few;
        field->setOptions(named(first));
        field->setValue(first.at(1));
        QStringList sorted = first;
        std::sort(sorted.begin(), sorted.end(),
            [](const QString& a, const QString& b) { return foldSearchText(a) < foldSearchText(b); });
        EXPECT_EQ(shownLabels(field), QStringList { QStringLiteral("Todos") } + sorted);
        EXPECT_EQ(searchable ? field->searchableBox()->valueText() : field->dropDown()->currentText(), first.at(1));

        const QStringList second { QStringLiteral("Olga"), QStringLiteral("Iara"), QStringLiteral("Nuno") };
        field->setOptions(named(second + (searchable ? many.mid(0, 6) : QStringList())));
        QStringList secondSorted = second + (searchable ? many.mid(0, 6) : QStringList());
        std::sort(secondSorted.begin(), secondSorted.end(),
            [](const QString& a, const QString& b) { return foldSearchText(a) < foldSearchText(b); });
        EXPECT_EQ(shownLabels(field), QStringList { QStringLiteral("Todos") } + secondSorted);

        field->setSortByLabel(false);
        EXPECT_EQ(shownLabels(field),
            QStringList { QStringLiteral("Todos") } + second + (searchable ? many.mid(0, 6) : QStringList()));
    }
}

// The drop-down's list is made when it first opens, by a click or from the keyboard: it must show the
// options of that moment in the select rows, and the options set after it was made.
TEST_F(SelectTest, TheDropDownListMadeAtItsFirstOpeningShowsTheOptionsInTheSelectRows)
{
    const auto labelsOf = [](QAbstractItemView* view) {
        QStringList labels;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            labels.append(view->model()->index(row, 0).data().toString());
        return labels;
    };
    struct Case
    {
        const char* name;
        std::function<void(AppSelectField*)> open;
    };
    const Case cases[] = {
        { "click", [](AppSelectField* field) { QTest::mouseClick(field->dropDown(), Qt::LeftButton); } },
        { "keyboard",
            [](AppSelectField* field) {
                field->dropDown()->setFocus();
                QTest::keyClick(field->dropDown(), Qt::Key_Down, Qt::AltModifier);
            } },
        { "open", [](AppSelectField* field) { field->open(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* field = place(new AppSelectField(QStringLiteral("Status")));
        field->setOptions(numbered(3));
        field->setValue(2);
        QComboBox* combo = field->dropDown();
        c.open(field);
        ASSERT_TRUE(waitUntil([&] { return combo->view()->isVisible(); }));
        QAbstractItemView* view = combo->view();
        EXPECT_NE(qobject_cast<AppSelectOptionDelegate*>(view->itemDelegate()), nullptr);
        EXPECT_EQ(labelsOf(view),
            QStringList({ QStringLiteral("Opção 1"), QStringLiteral("Opção 2"), QStringLiteral("Opção 3") }));
        EXPECT_EQ(view->currentIndex().row(), 1);
        combo->hidePopup();
        ASSERT_TRUE(waitUntil([&] { return !view->isVisible(); }));

        field->setOptions(numbered(5));
        field->setValue(5);
        c.open(field);
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
        EXPECT_NE(qobject_cast<AppSelectOptionDelegate*>(view->itemDelegate()), nullptr);
        EXPECT_EQ(labelsOf(view).size(), 5);
        EXPECT_EQ(view->currentIndex().row(), 4);
        combo->hidePopup();
        delete field;
    }
}

// A refresh that gives an open list the options it has leaves it as the user has it; other options start it over.
TEST_F(SelectTest, TheSameOptionsLeaveTheOpenListAsItIs)
{
    auto* field = place(new AppSelectField(QStringLiteral("Status")));
    field->setOptions(numbered(4));
    QComboBox* combo = field->dropDown();
    QTest::mouseClick(combo, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return combo->view()->isVisible(); }));
    combo->view()->setCurrentIndex(combo->model()->index(2, 0));
    field->setOptions(numbered(4));
    EXPECT_TRUE(combo->view()->isVisible());
    EXPECT_EQ(combo->view()->currentIndex().row(), 2);

    QList<AppSelectOption> renamed = numbered(4);
    renamed[3].label = QStringLiteral("Outra");
    field->setOptions(renamed);
    EXPECT_EQ(field->options().at(3).label, u"Outra");
    EXPECT_EQ(combo->itemText(3), u"Outra");
    combo->hidePopup();
}

// The closed face is as wide as eight characters and an icon whatever its options, as the combo box's own
// size policy would make it, and its list window is not made before the first opening.
TEST_F(SelectTest, TheClosedFaceKeepsItsSizeAndMakesNoListWindowBeforeItOpens)
{
    const auto listWindows = [](QComboBox* combo) {
        qsizetype count = 0;
        for (const QObject* child : combo->children())
            count += qstrcmp(child->metaObject()->className(), "QComboBoxPrivateContainer") == 0 ? 1 : 0;
        return count;
    };
    for (const int options : { 0, 3, 20 }) {
        SCOPED_TRACE(options);
        QList<AppSelectOption> dotted = numbered(options);
        for (AppSelectOption& option : dotted)
            option.color = Qt::darkGreen;
        auto* field = new AppSelectField(QStringLiteral("Status"));
        field->setOptions(dotted);
        place(field);
        QComboBox* combo = field->dropDown();
        auto* reference = new QComboBox(combo->parentWidget());
        reference->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        reference->setMinimumContentsLength(8);
        QApplication::processEvents();
        EXPECT_EQ(combo->sizeHint(), reference->sizeHint());
        EXPECT_EQ(combo->minimumSizeHint(), combo->sizeHint()) << "room for the icon even with none";
        EXPECT_EQ(listWindows(combo), 0);
        if (options > 0 && options < 8) {
            QTest::mouseClick(combo, Qt::LeftButton);
            ASSERT_TRUE(waitUntil([&] { return combo->view()->isVisible(); }));
            EXPECT_EQ(listWindows(combo), 1);
            combo->hidePopup();
        }
        delete field;
    }
}

TEST_F(SelectTest, AValueMissingFromTheOptionsShowsThePlaceholder)
{
    auto* small = place(new AppSelectField(QStringLiteral("Status")));
    small->setPlaceholder(QStringLiteral("Selecione"));
    small->setOptions(numbered(3));
    small->setValue(9);
    EXPECT_EQ(small->dropDown()->currentIndex(), -1);
    small->setValue(2);
    EXPECT_EQ(small->dropDown()->currentText(), QStringLiteral("Opção 2"));

    auto* large = place(new AppSelectField(QStringLiteral("Profissional")));
    large->setPlaceholder(QStringLiteral("Selecione"));
    large->setOptions(numbered(10));
    large->setValue(42);
    EXPECT_EQ(large->searchableBox()->shownText(), QStringLiteral("Selecione"));
    large->setValue(10);
    EXPECT_EQ(large->searchableBox()->valueText(), QStringLiteral("Opção 10"));
}

TEST_F(SelectTest, TypingWithoutAccentsFindsTheOptionAndEnterTakesIt)
{
    QList<AppSelectOption> options = numbered(10);
    options.append(labeledValueOption(QStringLiteral("Conceição Araújo"), 99));
    options[0].subtitle = QStringLiteral("123.456.789-01");
    auto* field = place(new AppSelectField(QStringLiteral("Paciente")));
    field->setOptions(options);
    field->setValue(1);
    QSignalSpy chosen(field, &AppSelectField::valueChanged);

    field->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->searchBox()->hasFocus());
    EXPECT_TRUE(menu->model()->index(0).data(AppSelectOptionModel::SelectedRole).toBool());

    type(menu->searchBox(), QStringLiteral("CONCEICAO"));
    EXPECT_EQ(menu->model()->rowCount(), 1);
    menu->searchBox()->setText(QStringLiteral("456.789"));
    ASSERT_EQ(menu->model()->rowCount(), 1);
    EXPECT_EQ(menu->model()->index(0).data().toString(), QStringLiteral("Opção 1"));
    menu->searchBox()->setText(QStringLiteral("araújo"));
    QTest::keyClick(menu->searchBox(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.first().first(), QVariant(99));
    EXPECT_EQ(field->value(), QVariant(99));
    EXPECT_EQ(field->searchableBox()->valueText(), QStringLiteral("Conceição Araújo"));
}

TEST_F(SelectTest, EnterOnNoMatchKeepsTheMenuOpenAndEscapeChangesNothing)
{
    auto* field = place(new AppSelectField(QStringLiteral("Sala")));
    field->setOptions(numbered(9));
    field->setValue(3);
    QSignalSpy chosen(field, &AppSelectField::valueChanged);
    field->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->searchBox()->setText(QStringLiteral("zzz"));
    EXPECT_TRUE(menu->findChild<QLabel*>(QStringLiteral("appSelectEmpty"))->isVisible());
    QTest::keyClick(menu->searchBox(), Qt::Key_Return);
    EXPECT_TRUE(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppSelectSearchMenu>(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(chosen.count(), 0);
    EXPECT_EQ(field->value(), QVariant(3));
}

TEST_F(SelectTest, ManageEntryRunsOnlyWhenAllowed)
{
    int managed = 0;
    auto* field = place(new AppSelectField(QStringLiteral("Categoria")));
    field->setOptions(numbered(2));
    field->setManage(AppSelectManage { [&] { ++managed; }, false, QStringLiteral("Gerenciar categorias") });
    field->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* entry = menu->findChild<AppManageEntry*>();
    EXPECT_EQ(entry->text(), QStringLiteral("Sem permissão para gerenciar"));
    EXPECT_FALSE(entry->isEnabled());
    menu->reject();
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppSelectSearchMenu>(); }));

    field->setManage(AppSelectManage { [&] { ++managed; }, true, QStringLiteral("Gerenciar categorias") });
    field->open();
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    menu->findChild<AppManageEntry*>()->click();
    ASSERT_TRUE(waitUntil([&] { return managed == 1; }));
}

TEST_F(SelectTest, CompactWindowsDoNotFocusTheSearchBox)
{
    resizeWindow(500);
    auto* field = place(new AppSelectField(QStringLiteral("Sala")));
    field->setOptions(numbered(9));
    field->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_FALSE(menu->searchBox()->hasFocus());
    EXPECT_EQ(menu->list()->width(), 500 - 16);
}

TEST(SelectMenuLayoutTest, PlacesThePanelBelowOrAboveItsAnchor)
{
    const QSize window(1000, 900);
    struct Case
    {
        const char* name;
        QRect anchor;
        QSize window;
        int panelHeight;
        QRect expected;
    };
    const Case cases[] = {
        { "narrow anchor gets 260", QRect(100, 100, 120, 40), window, 200, QRect(100, 144, 260, 200) },
        { "wide anchor keeps its width", QRect(100, 100, 500, 40), window, 200, QRect(100, 144, 500, 200) },
        { "tiny window keeps 260", QRect(0, 10, 100, 40), QSize(250, 600), 100, QRect(8, 54, 260, 100) },
        { "near the bottom opens above", QRect(100, 800, 200, 40), window, 300, QRect(100, 496, 260, 300) },
        { "40 options stop at 376", QRect(100, 100, 300, 40), window, 2000, QRect(100, 144, 300, 376) },
        { "little room anywhere: at least 160, never above 8", QRect(100, 60, 200, 40), QSize(1000, 150), 400,
            QRect(100, 8, 260, 160) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SelectMenuLayout layout = SelectMenuLayout::forAnchor(c.anchor, c.window, false);
        EXPECT_EQ(layout.place(c.anchor, c.window, c.panelHeight, false), c.expected);
    }
}

TEST_F(SelectTest, ChipSelectShowsItsLabelUntilAValueIsChosen)
{
    QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Todas"), {}) };
    options.append(numbered(3));
    auto* chip = place(new AppChipSelect(QStringLiteral("Etapa")));
    chip->setOptions(options);
    chip->setLabelWhenEmpty(true);
    EXPECT_EQ(chip->text(), QStringLiteral("Etapa"));
    chip->setValue(2);
    EXPECT_EQ(chip->text(), QStringLiteral("Opção 2"));
    chip->setValue(7);
    EXPECT_EQ(chip->text(), QStringLiteral("Etapa"));
    chip->setLabelWhenEmpty(false);
    chip->setValue({});
    EXPECT_EQ(chip->text(), QStringLiteral("Todas"));

    QSignalSpy chosen(chip, &AppChipSelect::valueChanged);
    QTest::mouseClick(chip, Qt::LeftButton);
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->searchBox(), nullptr);
    EXPECT_LE(menu->list()->height(), 320);
    QTest::mouseClick(
        menu->list()->viewport(), Qt::LeftButton, {}, menu->list()->visualRect(menu->model()->index(3)).center());
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chip->text(), QStringLiteral("Opção 3"));

    chip->setOptions(numbered(8));
    chip->open();
    menu = openMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->searchBox(), nullptr);
}

// A name from outside with "&" (a professional, a tag) reads as written on the chip and makes no Alt shortcut.
TEST_F(SelectTest, ChipsShowAnAmpersandAsWrittenWithoutAShortcut)
{
    const QList<AppSelectOption> options { labeledValueOption(QStringLiteral("Souza & Lima"), 1),
        labeledValueOption(QStringLiteral("R&D"), 2) };
    auto* single = place(new AppChipSelect(QStringLiteral("Profissional")));
    single->setOptions(options);
    single->setValue(2);
    EXPECT_EQ(single->text(), QStringLiteral("R&D"));
    EXPECT_TRUE(single->shortcut().isEmpty());
    auto* multi = place(new AppMultiChipSelect(QStringLiteral("Tags")));
    multi->setOptions(options);
    multi->setSelectedValues({ 2 });
    EXPECT_EQ(multi->text(), QStringLiteral("R&D"));
    EXPECT_TRUE(multi->shortcut().isEmpty());
}

// Below eight options the chip opens a popup menu of 48 px rows, its manage entry one of them; from eight
// the search menu keeps its own denser rows.
TEST_F(SelectTest, ChipSelectsShortMenuHasMenuSizedRowsAndManageEntry)
{
    const struct
    {
        int options;
        bool menuRows;
    } cases[] = { { 7, true }, { 8, false } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        auto* chip = place(new AppChipSelect(QStringLiteral("Status")));
        chip->setManage(AppSelectManage { [] {}, true, QStringLiteral("Gerenciar status") });
        chip->setOptions(numbered(c.options));
        chip->open();
        AppSelectSearchMenu* menu = openMenu();
        ASSERT_NE(menu, nullptr);
        const int rowHeight = menu->list()->visualRect(menu->model()->index(0)).height();
        auto* entry = menu->findChild<AppManageEntry*>();
        ASSERT_NE(entry, nullptr);
        oravela::tests::grabToPng(menu, QStringLiteral("chip_select_menu_%1").arg(c.options));
        if (c.menuRows) {
            EXPECT_EQ(rowHeight, 48);
            EXPECT_EQ(entry->height(), 48);
            EXPECT_EQ(entry->font().pixelSize(), 14);
        } else {
            EXPECT_LT(rowHeight, 48);
            EXPECT_LT(entry->height(), 48);
            EXPECT_EQ(entry->font().pixelSize(), 13);
        }
        QTest::keyClick(menu, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<AppSelectSearchMenu>(); }));
    }
}

TEST_F(SelectTest, MultiChipSelectReportsFreshSetsAndCountsChoices)
{
    QList<AppSelectOption> options = numbered(9);
    options[0].subtitle = QStringLiteral("categoria-especial");
    auto* chip = place(new AppMultiChipSelect(QStringLiteral("Categoria")));
    EXPECT_FALSE(chip->isEnabled());
    chip->setOptions(options);
    EXPECT_TRUE(chip->isEnabled());
    EXPECT_EQ(chip->text(), QStringLiteral("Categoria"));
    chip->setSelectedValues({ 99 });
    EXPECT_EQ(chip->text(), QStringLiteral("Categoria: 1"));
    chip->setSelectedValues({ 2 });
    EXPECT_EQ(chip->text(), QStringLiteral("Opção 2"));

    QSignalSpy changed(chip, &AppMultiChipSelect::selectionChanged);
    QTest::mouseClick(chip, Qt::LeftButton);
    MultiChipSelectPanel* panel = chip->openPanel();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->searchBox(), nullptr);
    const auto clickRow = [&](int row) {
        QTest::mouseClick(panel->list()->viewport(), Qt::LeftButton, {},
            panel->list()->visualRect(panel->list()->model()->index(row, 0)).center());
    };
    clickRow(0);
    clickRow(3);
    clickRow(0);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).first().toList(), (QVariantList { 2, 1 }));
    EXPECT_EQ(changed.at(1).first().toList(), (QVariantList { 2, 1, 4 }));
    EXPECT_EQ(changed.at(2).first().toList(), (QVariantList { 2, 4 }));
    EXPECT_EQ(chip->text(), QStringLiteral("Categoria: 2"));

    // The panel searches labels only.
    panel->searchBox()->setText(QStringLiteral("especial"));
    EXPECT_EQ(panel->list()->model()->rowCount(), 0);
    panel->searchBox()->setText(QStringLiteral("opcao 9"));
    EXPECT_EQ(panel->list()->model()->rowCount(), 1);
}

class PeriodFilterTest : public KitTest
{
protected:
    PeriodFilterTest()
    {
        // The clinic lives on another day, in another year: the presets must not follow it.
        auto& clock = readProvider(clinicClockProvider);
        clock.setOffsetMinutes(-180);
        clock.setInstantSource([] { return QDateTime(QDate(2027, 2, 1), QTime(2, 0), Qt::UTC); });
    }
};

TEST_F(PeriodFilterTest, PresetsResolveOnTheComputersDate)
{
    const QDate before = QDate::currentDate();
    auto* filter = place(new PeriodFilter(PeriodSelection { QStringLiteral("all"), {}, {} }));
    EXPECT_EQ(filter->text(), QStringLiteral("Todos os períodos"));
    QSignalSpy changed(filter, &PeriodFilter::selectionChanged);
    filter->open();
    AppSelectSearchMenu* menu = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<AppSelectSearchMenu>()) != nullptr; }));
    QTest::mouseClick(
        menu->list()->viewport(), Qt::LeftButton, {}, menu->list()->visualRect(menu->model()->index(1)).center());
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    const auto selection = changed.first().first().value<PeriodSelection>();
    // Either date, should the computer's month turn during the test.
    EXPECT_TRUE(selection == PeriodFilter::resolve(QStringLiteral("current_month"), before)
        || selection == PeriodFilter::resolve(QStringLiteral("current_month"), QDate::currentDate()));
    EXPECT_EQ(filter->text(), QStringLiteral("Mês atual"));
}

TEST_F(PeriodFilterTest, CustomKeepsThePreviousPresetWhenDismissed)
{
    auto* filter = place(new PeriodFilter(PeriodSelection { QStringLiteral("last_month"), {}, {} }));
    QSignalSpy changed(filter, &PeriodFilter::selectionChanged);

    answers().answerNext(AppSelectSearchMenu::dialogKey, QStringLiteral("custom"));
    answers().answerNext(CompactDateRangeDialog::dialogKey, std::nullopt);
    filter->open();
    ASSERT_TRUE(waitUntil([&] { return !answers().hasPending(CompactDateRangeDialog::dialogKey); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(filter->text(), QStringLiteral("Mês passado"));

    answers().answerNext(AppSelectSearchMenu::dialogKey, QStringLiteral("custom"));
    answers().answerNext(CompactDateRangeDialog::dialogKey, QVariantList { QDate(2027, 1, 5), QDate(2027, 1, 20) });
    filter->open();
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(changed.first().first().value<PeriodSelection>(),
        (PeriodSelection { QStringLiteral("custom"), QDate(2027, 1, 5), QDate(2027, 1, 20) }));
    EXPECT_EQ(filter->text(), QStringLiteral("Personalizado"));
}

// A chosen option longer than the drop-down's face ends in "…" before the arrow, the whole text in the face's
// tooltip; a short one is shown whole, without one.
TEST_F(SelectTest, ALongOptionEndsBeforeTheArrowOfTheDropDownWithItsWholeTextInTheTooltip)
{
    const QString whole = QStringLiteral("Acima (junto com os dados do paciente/emitente)");
    auto* field = place(new AppSelectField(QStringLiteral("Posição da data")));
    field->setOptions({ labeledValueOption(whole, 1), labeledValueOption(QStringLiteral("Abaixo"), 2) });
    field->setFixedWidth(220);
    field->setValue(1);
    ASSERT_TRUE(waitUntil([field] { return field->dropDown()->isVisible() && field->dropDown()->width() > 150; }));
    EXPECT_EQ(field->dropDown()->toolTip(), whole);
    oravela::tests::grabToPng(field, QStringLiteral("select_long_option_220"));
    field->setValue(2);
    EXPECT_EQ(field->dropDown()->toolTip(), QString());
    field->setValue(1);
    field->setFixedWidth(600);
    ASSERT_TRUE(waitUntil([field] { return field->dropDown()->width() > 500; }));
    EXPECT_EQ(field->dropDown()->toolTip(), QString()) << "room for the whole text";
}

// The drop-down's closed face shows the chosen option as its row does: the code after the text, before the arrow.
TEST_F(SelectTest, TheDropDownFaceShowsTheChosenOptionsCodeBeforeItsArrow)
{
    auto* field = place(new AppSelectField(QStringLiteral("Responsável")));
    AppSelectOption ana = labeledValueOption(QStringLiteral("Ana Souza com um nome longo demais para a caixa"), 1);
    ana.subtitle = QStringLiteral("ana@clinica.dev");
    AppSelectOption same = labeledValueOption(QStringLiteral("Bia"), 2);
    same.subtitle = QStringLiteral("Bia");
    field->setOptions({ ana, same, labeledValueOption(QStringLiteral("Caio"), 3) });
    field->setFixedWidth(320);
    field->setValue(1);
    QComboBox* face = field->dropDown();
    ASSERT_TRUE(waitUntil([face] { return face->isVisible() && face->width() > 250; }));
    const auto code = [face] { return face->findChild<AppEntityCodeBadge*>(QStringLiteral("appSelectFaceCode")); };
    ASSERT_NE(code(), nullptr);
    EXPECT_EQ(code()->code(), QStringLiteral("ana@clinica.dev"));
    EXPECT_TRUE(code()->isVisible());
    EXPECT_LT(code()->geometry().right(), face->width() - 22) << "left of the arrow";
    // The long name gives way to the code, and its whole text is in the tooltip.
    EXPECT_EQ(face->toolTip(), ana.label);
    oravela::tests::grabToPng(field, QStringLiteral("select_face_code"));

    for (const int value : { 2, 3 }) {
        SCOPED_TRACE(value);
        field->setValue(value);
        EXPECT_EQ(code(), nullptr) << "no code, or one that repeats the label";
    }
}

// A code at its own size is drawn whole, as it is with room to spare (never cut by a fraction of a pixel).
TEST_F(SelectTest, ACodeBadgeAtItsOwnSizeShowsTheWholeCode)
{
    AppEntityCodeBadge exact(QStringLiteral("ana@clinica.dev"), true);
    exact.resize(exact.sizeHint());
    AppEntityCodeBadge roomy(QStringLiteral("ana@clinica.dev"), true);
    roomy.resize(exact.width() + 40, exact.height());
    const QRect text(0, 0, exact.width() - 9, exact.height()); // clear of the rounded right end
    EXPECT_EQ(exact.grab().toImage().copy(text), roomy.grab().toImage().copy(text));
}

TEST_F(SelectTest, TheAddButtonBesideAFieldIsReachedByTabAndPressedWithEnter)
{
    auto* input = new QLineEdit;
    auto* field = place(new AppFieldWithAddButton(input, QStringLiteral("Cadastrar paciente"), AppIconKind::personAdd));
    QSignalSpy added(field, &AppFieldWithAddButton::addRequested);
    input->setFocus();
    waitUntil([&] { return input->hasFocus(); });

    QTest::keyClick(input, Qt::Key_Tab);
    ASSERT_TRUE(field->addButton()->hasFocus());
    EXPECT_EQ(field->addButton()->accessibleName(), QStringLiteral("Cadastrar paciente"));
    QTest::keyClick(field->addButton(), Qt::Key_Return);
    EXPECT_EQ(added.count(), 1);
}

// A field made before its row (the appointment form's patient picker) still comes before its add button.
TEST_F(SelectTest, TheAddButtonIsTheTabStopBetweenItsFieldAndTheNextOne)
{
    auto* column = place(new QWidget);
    auto* layout = new QVBoxLayout(column);
    auto* before = new QLineEdit(column);
    auto* input = new QLineEdit;
    auto* field
        = new AppFieldWithAddButton(input, QStringLiteral("Cadastrar paciente"), AppIconKind::personAdd, column);
    auto* after = new QLineEdit(column);
    for (QWidget* widget :
        { static_cast<QWidget*>(before), static_cast<QWidget*>(field), static_cast<QWidget*>(after) })
        layout->addWidget(widget);
    QWidget* window = column->window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    before->setFocus(Qt::TabFocusReason);
    const QList<QWidget*> expected { input, field->addButton(), after };
    for (QWidget* next : expected) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(window->focusWidget(), next);
    }
}

TEST_F(SelectTest, TheMultiChoiceMenuIsWorkedWithTheKeyboard)
{
    auto* chip = place(new AppMultiChipSelect(QStringLiteral("Categoria")));
    chip->setOptions(numbered(9));
    QSignalSpy changed(chip, &AppMultiChipSelect::selectionChanged);
    chip->setFocus();
    waitUntil([&] { return chip->hasFocus(); });
    QTest::keyClick(chip, Qt::Key_Space);
    MultiChipSelectPanel* panel = chip->openPanel();
    ASSERT_NE(panel, nullptr);
    waitUntil([&] { return panel->isVisible() && QApplication::focusWidget() != nullptr; });
    // The options take the focus, not the search box; the first one is ready to be toggled.
    ASSERT_EQ(QApplication::focusWidget(), panel->list());

    QTest::keyClick(panel->list(), Qt::Key_Space);
    QTest::keyClick(panel->list(), Qt::Key_Down);
    QTest::keyClick(panel->list(), Qt::Key_Return);
    QTest::keyClick(panel->list(), Qt::Key_Space);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).first().toList(), (QVariantList { 1 }));
    EXPECT_EQ(changed.at(1).first().toList(), (QVariantList { 1, 2 }));
    EXPECT_EQ(changed.at(2).first().toList(), (QVariantList { 1 }));

    // The search box is a Tab stop of the panel.
    QTest::keyClick(panel->list(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(panel->searchBox()->hasFocus());
}

TEST_F(SelectTest, TheSearchMenusOptionsAreReachedFromTheKeyboard)
{
    auto* field = place(new AppSelectField(QStringLiteral("Sala")));
    field->setOptions(numbered(9));
    QSignalSpy chosen(field, &AppSelectField::valueChanged);
    field->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->searchBox()->hasFocus(); }));
    // Tab leaves the search box for the options, at the first one; Down goes there too.
    QTest::keyClick(menu->searchBox(), Qt::Key_Tab);
    ASSERT_TRUE(menu->list()->hasFocus());
    EXPECT_EQ(menu->list()->currentIndex().row(), 0);
    menu->searchBox()->setFocus();
    QTest::keyClick(menu->searchBox(), Qt::Key_Down);
    ASSERT_TRUE(menu->list()->hasFocus());
    QTest::keyClick(menu->list(), Qt::Key_Down);
    QTest::keyClick(menu->list(), Qt::Key_Down);
    QTest::keyClick(menu->list(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.first().first(), QVariant(3));
}

TEST_F(SelectTest, TheManageEntryIsReachedByTabShowsItsFocusAndAnswersEnter)
{
    int managed = 0;
    auto* field = place(new AppSelectField(QStringLiteral("Sala")));
    field->setOptions(numbered(9));
    field->setManage(AppSelectManage { [&] { ++managed; }, true, QStringLiteral("Gerenciar salas") });
    field->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    auto* entry = menu->findChild<AppManageEntry*>();
    ASSERT_NE(entry, nullptr);
    const QImage unfocused = entry->grab().toImage();
    ASSERT_TRUE(waitUntil([&] { return menu->searchBox()->hasFocus(); }));
    QTest::keyClick(menu->searchBox(), Qt::Key_Tab);
    ASSERT_TRUE(menu->list()->hasFocus());
    QTest::keyClick(menu->list(), Qt::Key_Tab);
    ASSERT_TRUE(entry->hasFocus());
    EXPECT_NE(entry->grab().toImage(), unfocused) << "the entry the keyboard is on shows it";
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return managed == 1; }));
    EXPECT_EQ(visibleDialog<AppSelectSearchMenu>(), nullptr);
}

TEST_F(SelectTest, AShortChipMenuTakesTheKeyboardAtItsChosenOption)
{
    auto* chip = place(new AppChipSelect(QStringLiteral("Status")));
    chip->setOptions(numbered(5));
    chip->setValue(2);
    QSignalSpy chosen(chip, &AppChipSelect::valueChanged);
    chip->open();
    AppSelectSearchMenu* menu = openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(waitUntil([&] { return menu->list()->hasFocus(); }));
    EXPECT_EQ(menu->list()->currentIndex().row(), 1);
    QTest::keyClick(menu->list(), Qt::Key_Down);
    QTest::keyClick(menu->list(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return chosen.count() == 1; }));
    EXPECT_EQ(chosen.first().first(), QVariant(3));
}
