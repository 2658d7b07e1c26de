// The category tree of the financial settings as a manager uses it: the empty tree, the order of siblings
// and their arrows, the place a new category takes, what an edit sends, each category's colour dot, and the
// actions each row keeps in its menu.

#include "core/diagnostics/error_message.h"
#include "core/theme/app_colors.h"
#include "core/widgets/data/app_badge.h"
#include "features/financial/models/financial_settings_rules.h"
#include "features/financial/widgets/financial_category_dialog.h"
#include "features/financial/widgets/financial_category_settings.h"

#include "financial_screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>

using namespace oravela;
using namespace oravela::tests;

// Checks how a category's stored colour is read, then drives the category tree by itself, without
// the financial screen around it. The fixture hands the tree its records through setData, as a
// page load would, and the tests judge it by the rows it shows and the requests or reload signals
// it gives out. The tree does not fetch its list here, so a test that wants to see the result of a
// save must call redraw with the new records. Replaced rows are deleted later by Qt, so those
// deletions are carried out before rows are looked up again.
TEST(FinancialCategoryColor, ReadsAHashAsAnOpaqueAlphaAndAnythingElseAsANumber)
{
    const struct
    {
        QJsonValue color;
        // The expected colour as alpha, red, green, blue. Six digits after the hash become opaque,
        // and with eight the first pair is the alpha, so "#AA10b981" gives 0xAA10B981. "10b981"
        // and "red" lack the hash and both end as the opaque grey 0xFF9E9E9E. No value means that
        // no colour is stored, for an empty text as for a missing field.
        std::optional<QRgb> shown;
    } cases[] = {
        { "#10b981", 0xFF10B981 },
        { "#AA10b981", 0xAA10B981 },
        { "10b981", 0xFF9E9E9E },
        { "red", 0xFF9E9E9E },
        { "", std::nullopt },
        { QJsonValue::Undefined, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color.toString().toStdString());
        const std::optional<QColor> color = financialCategoryColor(c.color);
        // Both sides must agree on having a colour before the branch below reads the expected one,
        // which is not allowed on an empty optional.
        ASSERT_EQ(color.has_value(), c.shown.has_value());
        if (color) {
            // rgba is compared because it includes the alpha, which rgb would leave out.
            EXPECT_EQ(color->rgba(), *c.shown);
        }
    }
}

namespace {

// Builds an expense record as the service would send it. The order is a QJsonValue so that a test
// can leave it undefined, and a null parent makes a top-level category.
QJsonObject category(const char* id, const char* name, QJsonValue order, const char* parent = nullptr)
{
    QJsonObject record { { "id", id }, { "name", name }, { "type", "expense" }, { "color", "#3b82f6" } };
    // An undefined order leaves the field out altogether, which is not the same record as one that
    // stores 0.
    if (!order.isUndefined())
        record.insert("display_order", order);
    if (parent)
        record.insert("parent_id", parent);
    return record;
}

// Shows a tree on its own and finds its rows by object name. Rows are rebuilt when data arrives,
// so a row pointer taken before redraw must not be used after it.
class CategoryTreeTest : public FinancialScreenFixture
{
protected:
    FinancialCategorySettings* openTree(const QString& type, const JsonList& categories)
    {
        // The type is fixed when the tree is made; the categories follow through redraw, the same
        // way as later updates.
        auto* tree = show(new FinancialCategorySettings(type));
        redraw(tree, categories);
        return tree;
    }

    // As a page load hands the tree its categories; the rows it replaced go at once.
    void redraw(FinancialCategorySettings* tree, const JsonList& categories)
    {
        // The second argument is the right to delete, granted here by default.
        tree->setData(categories, true);
        // deleteLater only posts an event. Until it is handled, the old rows are still children of
        // the tree, and a lookup by name could return one of them or list an id twice.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleLayouts();
    }

    // The ids come in the order in which findChildren meets the rows, which the tests read as the
    // order on screen.
    static QStringList rowIds(const FinancialCategorySettings* tree)
    {
        QStringList ids;
        for (const QWidget* row : tree->findChildren<QWidget*>()) {
            // Rows of closed branches are left out by the visibility check. The 12 cut off below
            // is the length of "categoryRow_", so "categoryRow_c1" gives "c1".
            if (row->objectName().startsWith(u"categoryRow_") && row->isVisible())
                ids.append(row->objectName().mid(12));
        }
        return ids;
    }

    // Gives null when no such row exists. Many callers use the result at once, so the id must
    // belong to a category that the tree currently shows.
    static QWidget* row(const FinancialCategorySettings* tree, const QString& id)
    {
        return tree->findChild<QWidget*>(QStringLiteral("categoryRow_") + id);
    }

    // Types `name` into the category dialog that opens and saves it.
    static FinancialCategoryDialog* saveDialog(const QString& name)
    {
        // Returns as soon as "Salvar" is pressed, not when the answer is in. A save that succeeds
        // closes the dialog, so a caller may use the pointer only while it knows the dialog is
        // still open.
        FinancialCategoryDialog* dialog = nullptr;
        EXPECT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FinancialCategoryDialog>()) != nullptr; }));
        // EXPECT does not stop the function, so a dialog that never opened has to be caught here.
        if (!dialog)
            return nullptr;
        type(dialog->findChild<QLineEdit*>(QStringLiteral("categoryName")), name);
        EXPECT_TRUE(click(dialog, QStringLiteral("Salvar")));
        return dialog;
    }
};

} // namespace

TEST_F(CategoryTreeTest, AnEmptyTreeOffersTheDefaultCategoriesOnlyForExpenses)
{
    for (const QString& type : { QStringLiteral("expense"), QStringLiteral("income") }) {
        SCOPED_TRACE(type.toStdString());
        FinancialCategorySettings* tree = openTree(type, {});
        EXPECT_TRUE(shows(tree, QStringLiteral("Nenhuma categoria criada.")));
        // One comparison covers both types: the button must exist for expenses and must be missing
        // for income.
        EXPECT_EQ(button(tree, QStringLiteral("Criar categorias padrão")) != nullptr, type == u"expense");
        // Hidden so that the tree of the next type is not shown beside this one.
        tree->hide();
    }
}

TEST_F(CategoryTreeTest, SiblingsOfOneOrderGoByNameAndTheEndsCannotMoveFurther)
{
    // Beta and Alfa share the order 2, Zeta has none, and Órfã names a parent that is not in the
    // list. The order is therefore Zeta at 0, then Alfa before Beta by name, against the sequence
    // in which they were given.
    FinancialCategorySettings* tree = openTree(QStringLiteral("expense"),
        { category("c1", "Beta", 2), category("c2", "Alfa", 2), category("c3", "Zeta", QJsonValue::Undefined),
            category("c4", "Órfã", 0, "nenhuma") });
    EXPECT_EQ(rowIds(tree), QStringList({ "c3", "c2", "c1" })) << "a missing order counts as 0; an orphan is not shown";
    const auto arrow = [&](const char* id, const char* name) {
        return row(tree, QString::fromLatin1(id))->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };
    // c3 is first and c1 last, so each loses the arrow that would take it past the end, while c3
    // can still go down.
    EXPECT_FALSE(arrow("c3", "categoryUp")->isEnabled());
    EXPECT_TRUE(arrow("c3", "categoryDown")->isEnabled());
    EXPECT_FALSE(arrow("c1", "categoryDown")->isEnabled());
}

TEST_F(CategoryTreeTest, ANewCategoryTakesThePlaceAfterTheLastOfItsLevel)
{
    // The orders have gaps on purpose: the next place is 8, one after the highest, and not 3, the
    // number of categories.
    FinancialCategorySettings* tree = openTree(QStringLiteral("expense"),
        { category("c1", "Aluguel", 0), category("c2", "Pessoal", 3), category("c3", "Impostos", 7) });
    ASSERT_TRUE(click(tree, QStringLiteral("Nova categoria")));
    // A name of spaces counts as blank. The dialog stays open, which is also why its pointer can
    // still be used for "Cancelar".
    FinancialCategoryDialog* dialog = saveDialog(QStringLiteral("   "));
    EXPECT_TRUE(dialog && dialog->isVisible()) << "a blank name sends nothing";
    EXPECT_TRUE(service().requestsTo("POST", "/v1/financial/categories").empty());
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<FinancialCategoryDialog>(); }));

    const struct
    {
        const char* name;
        // Null stands for the button above the tree; otherwise it is the row whose own button adds
        // a subcategory.
        const char* parent;
        // Places are counted for each level by itself: c2 has no subcategories yet, so its first
        // one gets 0 although the top level already reaches 7.
        int order;
    } cases[] = {
        { "top level after 0, 3 and 7", nullptr, 8 },
        { "first subcategory", "c2", 0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the earlier requests, so that exactly one POST can be expected in each case.
        service().clearRequests();
        if (c.parent) {
            QAbstractButton* add = row(tree, QString::fromLatin1(c.parent))
                                       ->findChild<QAbstractButton*>(QStringLiteral("categoryAddSub"));
            ASSERT_TRUE(add);
            EXPECT_EQ(add->toolTip(), QStringLiteral("Adicionar subcategoria"));
            QTest::mouseClick(add, Qt::LeftButton);
        } else {
            ASSERT_TRUE(click(tree, QStringLiteral("Nova categoria")));
        }
        saveDialog(QStringLiteral("Nova"));
        ASSERT_TRUE(waitUntil([] { return !visibleDialog<FinancialCategoryDialog>(); }));
        const auto sent = service().requestsTo("POST", "/v1/financial/categories");
        ASSERT_EQ(sent.size(), 1u);
        const QJsonObject body = sent.front().json().toObject();
        EXPECT_EQ(body.value(u"display_order"), QJsonValue(c.order));
        EXPECT_EQ(body.value(u"type"), QJsonValue("expense"));
        // Nobody picked a colour, so this is the one the dialog starts with.
        EXPECT_EQ(body.value(u"color"), QJsonValue("#10b981"));
        // The key is left out for a top-level category rather than sent as null.
        EXPECT_EQ(body.contains(u"parent_id"), c.parent != nullptr);
    }
    // The new list is handed over by hand, with c5 under c2. No test step opens c2, so c5 is
    // visible only if adding a subcategory made the tree open its parent.
    redraw(tree,
        { category("c1", "Aluguel", 0), category("c2", "Pessoal", 3), category("c3", "Impostos", 7),
            category("c5", "Nova", 0, "c2") });
    EXPECT_EQ(rowIds(tree), QStringList({ "c1", "c2", "c5", "c3" })) << "the new subcategory's parent is open";
}

TEST_F(CategoryTreeTest, AnEditSendsTheNameAndColourAndEachDotShowsItsColour)
{
    QJsonObject plain = category("c2", "Sem cor", 1);
    // A record without the colour field, which the dot shows in the theme's muted ink.
    plain.remove(QStringLiteral("color"));
    QJsonObject unreadable = category("c3", "Cor escrita", 2);
    // The hash is missing, so this colour falls back to grey. It is present but unreadable, a
    // different case from having none.
    unreadable.insert(QStringLiteral("color"), QStringLiteral("10b981"));
    FinancialCategorySettings* tree
        = openTree(QStringLiteral("expense"), { category("c1", "Aluguel", 0), plain, unreadable });
    // The dot's colour is read from the label's "color" property, which spares the test from
    // sampling pixels.
    const auto dot = [&](const char* id) {
        return row(tree, QString::fromLatin1(id))
            ->findChild<QLabel*>(QStringLiteral("categoryColor"))
            ->property("color")
            .value<QColor>();
    };
    EXPECT_EQ(dot("c1").rgba(), 0xFF3B82F6);
    EXPECT_EQ(dot("c2"), appColors().inkMuted);
    EXPECT_EQ(dot("c3").rgba(), 0xFF9E9E9E);

    // An empty object is enough of an answer for the edit to count as saved and the dialog to
    // close.
    service().replace("PUT", "/v1/financial/categories/{id}", FakeAnswer::json(QJsonObject {}));
    ASSERT_TRUE(
        chooseMenuEntry(row(tree, QStringLiteral("c1"))->findChild<QAbstractButton*>(QStringLiteral("categoryMenu")),
            QStringLiteral("Editar")));
    saveDialog(QStringLiteral(" Fixo"));
    ASSERT_TRUE(waitUntil([] { return !visibleDialog<FinancialCategoryDialog>(); }));
    const auto sent = service().requestsTo("PUT", "/v1/financial/categories/c1");
    ASSERT_EQ(sent.size(), 1u);
    const QJsonObject body = sent.front().json().toObject();
    // QJsonObject returns its keys sorted, so the list can be compared directly. An edit sends
    // these two alone: type, place and parent are not part of it.
    EXPECT_EQ(body.keys(), QStringList({ "color", "name" }));
    // The colour was not touched, and still goes along exactly as it was stored.
    EXPECT_EQ(body.value(u"color").toString().toStdString(), "#3b82f6");
    EXPECT_FALSE(body.value(u"name").toString().isEmpty());
}

TEST_F(CategoryTreeTest, EachRowKeepsItsActionsInAMenuAndCountsItsSubcategoriesInABadge)
{
    const JsonList categories { category("c1", "Pessoal", 0), category("c2", "Salários", 0, "c1") };
    const struct
    {
        const char* id;
        // Passed to setData as the right to delete; it decides whether "Excluir" is in the menu
        // and changes nothing else in it.
        bool canDelete;
        // The whole menu in order. Only the top-level c1 offers a subcategory, so the tree is two
        // levels deep.
        QStringList entries;
    } cases[] = {
        { "c1", true, { "Adicionar subcategoria", "Editar", "Excluir" } },
        { "c2", true, { "Editar", "Excluir" } },
        { "c1", false, { "Adicionar subcategoria", "Editar" } },
        { "c2", false, { "Editar" } },
    };
    // One tree serves all the cases, so whether c1 is open carries over from one case to the next.
    auto* tree = show(new FinancialCategorySettings(QStringLiteral("expense")));
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.id) + (c.canDelete ? " may delete" : " may not delete"));
        tree->setData(categories, c.canDelete);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settleLayouts();
        // A single row means c1 is still closed. The click has to depend on this, because pressing
        // the button of an open row would close it and hide c2.
        if (rowIds(tree).size() == 1) {
            QTest::mouseClick(
                row(tree, QStringLiteral("c1"))->findChild<QAbstractButton*>(QStringLiteral("categoryExpand")),
                Qt::LeftButton);
            // Opening a row may rebuild the list too, so the old rows are cleared again before the
            // lookups below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            settleLayouts();
        }
        ASSERT_EQ(rowIds(tree), QStringList({ "c1", "c2" }));
        // Looked up only now, after the rows are settled, so that the pointer belongs to the
        // current row.
        QWidget* parent = row(tree, QStringLiteral("c1"));
        const auto badges = parent->findChildren<AppBadge*>();
        ASSERT_EQ(badges.size(), 1);
        EXPECT_EQ(badges.front()->label(), QStringLiteral("1 sub"));
        EXPECT_EQ(badges.front()->tone(), BadgeTone::neutral);
        EXPECT_FALSE(button(parent, QStringLiteral("Editar"))) << "no text buttons on the row";
        QWidget* shown = row(tree, QString::fromLatin1(c.id));
        ASSERT_TRUE(shown);
        // The row's own button for adding follows the same rule as the menu entry. The id is
        // compared as std::string because two char pointers would be compared by address.
        EXPECT_EQ(
            shown->findChild<QAbstractButton*>(QStringLiteral("categoryAddSub")) != nullptr, c.id == std::string("c1"));
        QAbstractButton* opener = shown->findChild<QAbstractButton*>(QStringLiteral("categoryMenu"));
        ASSERT_TRUE(opener);
        QTest::mouseClick(opener, Qt::LeftButton);
        QMenu* menu = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (menu = visibleDialog<QMenu>()) != nullptr; }));
        QStringList entries;
        for (const QAction* action : menu->actions())
            entries.append(action->text());
        // Closed before the comparison, so no open menu is left over for the next case to find.
        menu->close();
        EXPECT_EQ(entries, c.entries);
    }
}

TEST_F(CategoryTreeTest, TheDialogTakesNoChangeWhileItIsSaving)
{
    using namespace std::chrono_literals;
    FinancialCategorySettings* tree = openTree(QStringLiteral("expense"), { category("c1", "Aluguel", 0) });
    ASSERT_TRUE(click(tree, QStringLiteral("Nova categoria")));
    // The answer is held back for three seconds, which leaves time to look at the dialog in the
    // middle of a save.
    service().injectFault("POST", "/v1/financial/categories", { FakeFault::Kind::late, 3000ms });
    FinancialCategoryDialog* dialog = saveDialog(QStringLiteral("Pessoal"));
    ASSERT_NE(dialog, nullptr);
    // Once the request has arrived, the dialog is certainly saving; checking its fields earlier
    // could find them still enabled.
    ASSERT_TRUE(waitUntil([this] { return !service().requestsTo("POST", "/v1/financial/categories").empty(); }));
    // The dialog may be destroyed when the late answer comes in, and this pointer then turns null
    // instead of dangling.
    QPointer<FinancialCategoryDialog> alive(dialog);
    ASSERT_TRUE(alive && alive->isVisible()) << "the answer is still on its way";
    EXPECT_FALSE(alive->findChild<QLineEdit*>(QStringLiteral("categoryName"))->isEnabled());
    EXPECT_FALSE(alive->findChild<QAbstractButton*>(QStringLiteral("categoryColor2"))->isEnabled());
    // The late answer still has to close the dialog, so being disabled is a passing state. Both
    // ends are accepted, hidden or already destroyed.
    EXPECT_TRUE(waitUntil([alive] { return alive.isNull() || !alive->isVisible(); }));
}

// A category whose answer was lost may be stored: left with "Cancelar", the tree asks for its list again and
// says nothing of a save, new or edited.
TEST_F(CategoryTreeTest, ACategoryLeftAfterALostAnswerIsReadAgainWithoutASavedNotice)
{
    FinancialCategorySettings* tree = openTree(QStringLiteral("expense"), { category("c1", "Aluguel", 0) });
    const struct
    {
        const char* name;
        // A QByteArray, so that the comparison with "POST" below is by content and not by address.
        QByteArray method;
        const char* path;
    } cases[] = {
        { "new", "POST", "/v1/financial/categories" },
        { "edited", "PUT", "/v1/financial/categories/{id}" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        service().replace(c.method, QString::fromLatin1(c.path), FakeAnswer::dropped());
        // Made anew in each case, so its count starts at zero and a reload from the case before is
        // not included.
        QSignalSpy reloads(tree, &FinancialCategorySettings::reloadRequested);
        if (c.method == "POST") {
            ASSERT_TRUE(click(tree, QStringLiteral("Nova categoria")));
        } else {
            ASSERT_TRUE(chooseMenuEntry(
                row(tree, QStringLiteral("c1"))->findChild<QAbstractButton*>(QStringLiteral("categoryMenu")),
                QStringLiteral("Editar")));
        }
        FinancialCategoryDialog* dialog = saveDialog(QStringLiteral("Pessoal"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(waitUntil([&] { return notices().join(u'|').contains(ErrorTexts::unconfirmed); }))
            << notices().join(u'|').toStdString();
        // A lost answer must not close the dialog, since the user still has to choose between
        // trying again and leaving.
        ASSERT_EQ(visibleDialog<FinancialCategoryDialog>(), dialog);
        ASSERT_TRUE(clickOnceEnabled(dialog, QStringLiteral("Cancelar")));
        // Exactly one reload is asked for, and only after the dialog is left.
        ASSERT_TRUE(waitUntil([&] { return reloads.count() == 1; }));
        // Whether the category was stored is unknown, so telling the user that it was saved would
        // be a guess.
        EXPECT_FALSE(notices().contains(QStringLiteral("Categoria salva.")));
    }
}

TEST_F(CategoryTreeTest, TheDialogShowsTheTenColoursAsWholeSmallCircles)
{
    FinancialCategorySettings* tree = openTree(QStringLiteral("expense"), { category("c1", "Aluguel", 0) });
    ASSERT_TRUE(click(tree, QStringLiteral("Nova categoria")));
    FinancialCategoryDialog* dialog = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (dialog = visibleDialog<FinancialCategoryDialog>()) != nullptr; }));
    // Sizes and visible areas are only meaningful once the layouts have run.
    settleLayouts();
    // The swatches are named from categoryColor1 to categoryColor10, so counting starts at 1.
    for (int index = 1; index <= 10; ++index) {
        SCOPED_TRACE(index);
        const auto* swatch = dialog->findChild<QAbstractButton*>(QStringLiteral("categoryColor%1").arg(index));
        ASSERT_NE(swatch, nullptr);
        EXPECT_EQ(swatch->size(), QSize(28, 28));
        // visibleRegion loses whatever a parent clips away and is empty for a hidden widget. Being
        // equal to the full rectangle therefore shows that the swatch is visible and whole; the
        // size alone would not reveal a cut edge.
        EXPECT_EQ(swatch->visibleRegion().boundingRect(), swatch->rect()) << "no swatch is cut off";
    }
    ASSERT_TRUE(click(dialog, QStringLiteral("Cancelar")));
}
