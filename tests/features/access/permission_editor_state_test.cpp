// The permission pair as the editors read, change and save it: the legacy ".write" keys, the copy of a
// module's actions to untouched children, the dashboard cards, the personal-data keys that follow a
// module's visibility, the limits that survive saving, and the keys a viewer may not hand out.

#include "features/access/models/permission_catalog.h"
#include "features/access/models/permission_editor_state.h"

#include <QJsonArray>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// The order matters: QStringList compares element by element, so the expected lists below name a
// module's actions in this same sequence.
const QStringList editorCrud { "read", "create", "update", "delete" };

// A small tree: the dashboard, patients with personal data, records with two children (one with a child of
// its own), and financial with its discount and history window.
QList<PermissionGroup> editorTree()
{
    // The fields are filled by position: key, label, actions, extras, children and a final flag.
    // The flag is true for financial alone, the module whose history limit the tests below keep.
    PermissionModule dashboard { "dashboard", "Dashboard", { "read" }, {}, {}, false };
    // Both extras sit under the module's key, so their full names are patients.pii.cpf and
    // patients.pii.phone. Their own flag is false, unlike that of the discount, which carries a
    // percentage.
    PermissionModule patients { "patients", "Pacientes", editorCrud,
        { { "pii.cpf", "CPF", false }, { "pii.phone", "Telefone", false } }, {}, false };
    // Children are held by value, so the tree is built from the leaves up: results before exams,
    // and photos and exams before records. A child changed after its parent was built would not
    // change the tree.
    PermissionModule results { "medical_records.exams.results", "Resultados", { "read" }, {}, {}, false };
    // Exams knows only read and create, and results only read. This makes it visible that a copied
    // action reaches a child only if the child has it.
    PermissionModule exams { "medical_records.exams", "Exames", { "read", "create" }, {}, { results }, false };
    PermissionModule photos { "medical_records.photos", "Fotos", editorCrud, {}, {}, false };
    PermissionModule records { "medical_records", "Prontuário", editorCrud, {}, { photos, exams }, false };
    PermissionModule financial { "financial", "Financeiro", editorCrud, { { "discount", "Desconto", true } }, {},
        true };
    // The tests pick modules by position, such as at(1).modules.at(1) for medical_records, so a
    // new group or module belongs after the existing ones. The last group has no modules at all.
    return { { "Principal", { dashboard } }, { "Clínica", { patients, records } }, { "Financeiro", { financial } },
        { "Vazio", {} } };
}

// The defaults give three cards, no limits and an empty grantable set, which restricts nothing. A
// test that passes a set limits what the viewer may hand out.
PermissionTreeEditorState editorState(const QStringList& keys, const QJsonObject& meta = {},
    QSet<QString> grantable = {}, QStringList cards = { "a", "b", "c" })
{
    // The tree, the cards and the grantable set must be in place before load(), since expanding
    // legacy keys and copying actions to children depend on the modules.
    PermissionTreeEditorState state(editorTree(), std::move(cards), std::move(grantable));
    state.load(keys, meta);
    return state;
}

} // namespace

TEST(PermissionEditorLoad, LegacyWriteExpandsAndIsNeverSaved)
{
    PermissionTreeEditorState state = editorState({ "patients.read", "patients.write" });
    // The legacy key still answers as held after loading, although the saved list on the next line
    // leaves it out and names the three actions it stands for.
    EXPECT_TRUE(state.holds(QStringLiteral("patients.write")));
    EXPECT_EQ(state.normalizedPermissions(),
        (QStringList { "patients.read", "patients.create", "patients.update", "patients.delete" }));
}

// The copy happens on load, and only when no key below the module is stored. One key at any depth
// shows that the children were set on purpose, so nothing is filled in for them.
TEST(PermissionEditorLoad, UntouchedChildrenTakeTheModulesActions)
{
    const struct
    {
        const char* trace;
        QStringList keys;
        QStringList saved;
    } cases[] = {
        { "read copied down two levels", { "medical_records.read" },
            { "medical_records.read", "medical_records.photos.read", "medical_records.exams.read",
                "medical_records.exams.results.read" } },
        { "a key of one child blocks every child", { "medical_records.read", "medical_records.photos.create" },
            { "medical_records.read", "medical_records.photos.create" } },
        { "a grandchild's key blocks the children", { "medical_records.read", "medical_records.exams.results.read" },
            { "medical_records.read", "medical_records.exams.results.read" } },
        { "legacy write reaches the children", { "medical_records.write" },
            { "medical_records.create", "medical_records.update", "medical_records.delete",
                "medical_records.photos.create", "medical_records.photos.update", "medical_records.photos.delete",
                "medical_records.exams.create" } },
    };
    // In the last case the write key first becomes create, update and delete. Photos has all three
    // and takes them, exams has only create and takes that, and results has none of them and gets
    // nothing.
    for (const auto& c : cases)
        EXPECT_EQ(editorState(c.keys).normalizedPermissions(), c.saved) << c.trace;
}

// A saved list names single cards only when some are missing. With cards a, b and c, holding a and
// c saves both keys, while holding all three saves dashboard.read alone.
TEST(PermissionEditorLoad, DashboardReadStandsForEveryCard)
{
    const struct
    {
        const char* trace;
        QStringList keys;
        QStringList saved;
    } cases[] = {
        { "read alone", { "dashboard.read" }, { "dashboard.read" } },
        { "two of three cards, in card order", { "dashboard.cards.c", "dashboard.read", "dashboard.cards.a" },
            { "dashboard.read", "dashboard.cards.a", "dashboard.cards.c" } },
        { "every card folds back", { "dashboard.read", "dashboard.cards.a", "dashboard.cards.b", "dashboard.cards.c" },
            { "dashboard.read" } },
        { "cards without the dashboard", { "dashboard.cards.a", "patients.read" }, { "patients.read" } },
    };
    // The second case stores c before a, yet a is saved first, so the order comes from the card
    // list. In the last case the card key is dropped because dashboard.read is not held.
    for (const auto& c : cases)
        EXPECT_EQ(editorState(c.keys).normalizedPermissions(), c.saved) << c.trace;
}

TEST(PermissionEditorLoad, StoredPersonalDataKeysComeAsTheyAre)
{
    // This pair would not come out of the editor itself: a personal-data key is stored while no
    // key makes the module visible. It has to survive loading unchanged.
    PermissionTreeEditorState state = editorState({ "patients.pii.cpf" });
    EXPECT_EQ(state.normalizedPermissions(), (QStringList { "patients.pii.cpf" })) << "loading applies no rule";
    // Becoming visible brings every personal-data key; losing sight takes them all.
    state.setKey(QStringLiteral("patients.update"), true);
    // The stored cpf key keeps its place and is not added twice; only the absent phone key is
    // appended, after the update key that made the module visible.
    EXPECT_EQ(
        state.normalizedPermissions(), (QStringList { "patients.pii.cpf", "patients.update", "patients.pii.phone" }));
    // Update counts as seeing the module even though patients.read is not in the list.
    EXPECT_TRUE(state.readImplied(QStringLiteral("patients")));
    state.setKey(QStringLiteral("patients.read"), true);
    // Dropping update must not take the personal-data keys yet, because read was set just before.
    // Only when the last key that gives sight goes do cpf and phone go with it.
    state.setKey(QStringLiteral("patients.update"), false);
    EXPECT_TRUE(state.holds(QStringLiteral("patients.pii.phone"))) << "still visible by its read key";
    state.setKey(QStringLiteral("patients.read"), false);
    EXPECT_EQ(state.normalizedPermissions(), QStringList());
}

// A limit is saved when its key still applies to the granted permissions and its value is well
// formed. Anything else is left out whole, so a bad entry yields an empty object and not a
// corrected one.
TEST(PermissionEditorMeta, OnlyLimitsThatStillApplyAreSaved)
{
    const QStringList discount { "financial.discount" };
    // Update without read is enough to see the financial module, so this single key keeps the
    // history limit, whereas financial.create alone does not.
    const QStringList history { "financial.update" };
    const struct
    {
        const char* trace;
        QStringList keys;
        QJsonObject meta;
        // An empty object here means that the entry is dropped.
        QJsonObject saved;
    } cases[] = {
        { "comma decimal", discount, { { "financial.discount", QJsonObject { { "max_percentage", "12,5" } } } },
            { { "financial.discount", QJsonObject { { "max_percentage", 12.5 } } } } },
        { "whole decimal becomes integer", discount,
            { { "financial.discount", QJsonObject { { "max_percentage", 20.0 } } } },
            { { "financial.discount", QJsonObject { { "max_percentage", 20 } } } } },
        { "text 20.0", discount, { { "financial.discount", QJsonObject { { "max_percentage", "20.0" } } } },
            { { "financial.discount", QJsonObject { { "max_percentage", 20 } } } } },
        { "zero", discount, { { "financial.discount", QJsonObject { { "max_percentage", 0 } } } }, {} },
        { "above 100", discount, { { "financial.discount", QJsonObject { { "max_percentage", 100.5 } } } }, {} },
        { "not a number", discount, { { "financial.discount", QJsonObject { { "max_percentage", "dez" } } } }, {} },
        { "exponent", discount, { { "financial.discount", QJsonObject { { "max_percentage", "1e2" } } } }, {} },
        { "discount not granted", {}, { { "financial.discount", QJsonObject { { "max_percentage", 10 } } } }, {} },
        { "history by update alone", history,
            { { "financial.history", QJsonObject { { "value", 6 }, { "unit", "month" }, { "extra", 1 } } } },
            { { "financial.history", QJsonObject { { "value", 6 }, { "unit", "month" } } } } },
        { "history with an unknown unit", history,
            { { "financial.history", QJsonObject { { "value", 6 }, { "unit", "decade" } } } }, {} },
        { "history value with a decimal point", history,
            { { "financial.history", QJsonObject { { "value", "6.0" }, { "unit", "month" } } } }, {} },
        { "history without seeing the financial", { "financial.create" },
            { { "financial.history", QJsonObject { { "value", 6 }, { "unit", "month" } } } }, {} },
        { "own records while inserting", { "patients.create" },
            { { "patients", QJsonObject { { "value", "7" }, { "unit", "day" } } } },
            { { "patients", QJsonObject { { "value", 7 }, { "unit", "day" } } } } },
        { "own records without inserting", { "patients.read" },
            { { "patients", QJsonObject { { "value", 7 }, { "unit", "day" } } } }, {} },
        { "a percentage under another key", { "patients.create" },
            { { "patients", QJsonObject { { "max_percentage", 10 } } } }, {} },
        { "an entry that is not an object", discount, { { "financial.discount", 10 } }, {} },
    };
    // Percentages and windows are read differently. The text "20.0" is a valid percentage and is
    // saved as 20, but "6.0" is refused as a window value, while "7" becomes the number 7. Fields
    // other than value and unit, such as extra, are not carried over.
    for (const auto& c : cases)
        EXPECT_EQ(editorState(c.keys, c.meta).normalizedMeta(), c.saved) << c.trace;
}

TEST(PermissionEditorMeta, TypedLimitsAreReadStrictly)
{
    // Comma and point both work as the decimal sign, blanks around the number are ignored, and 100
    // itself is still allowed.
    for (const char* text : { "15,5", "15.5", " 100 ", "0,01" })
        EXPECT_TRUE(isValidPercentageText(QString::fromLatin1(text))) << text;
    // Zero is outside the range, and so is anything above 100. Several of the others are forms a
    // general number parser may accept, such as 1e2, inf or 0x10. A separator also needs digits
    // after it, so "12." fails.
    for (const char* text : { "150", "0", "1e2", "inf", "nan", "0x10", "-5", "", "12,5,1", "12." })
        EXPECT_FALSE(isValidPercentageText(QString::fromLatin1(text))) << text;

    PermissionTreeEditorState state = editorState({});
    // With the third argument true, granting the discount also gives it a starting limit of 100,
    // so there is an entry to edit from the first moment.
    state.setKey(QStringLiteral("financial.discount"), true, true);
    EXPECT_EQ(state.limits().entries().value(u"financial.discount").toObject().value(u"max_percentage").toInt(), 100);
    EXPECT_TRUE(state.limits().setPercentageText(QStringLiteral("financial.discount"), QStringLiteral("15,5")));
    // A refused text returns false and leaves the earlier limit alone, which is why the field
    // still shows 15,5 afterwards. The text uses a comma, but the saved value is the number 15.5.
    EXPECT_FALSE(state.limits().setPercentageText(QStringLiteral("financial.discount"), QStringLiteral("inf")));
    EXPECT_EQ(state.limits().percentageText(QStringLiteral("financial.discount")), u"15,5");
    EXPECT_EQ(
        state.normalizedMeta(), (QJsonObject { { "financial.discount", QJsonObject { { "max_percentage", 15.5 } } } }));
    // Taking the discount away removes its limit too, so granting it again does not bring back an
    // old percentage.
    state.setKey(QStringLiteral("financial.discount"), false, true);
    EXPECT_FALSE(state.limits().has(QStringLiteral("financial.discount")));

    state.setKey(QStringLiteral("financial.read"), true);
    // The last two arguments are the value and unit the window starts with.
    state.limits().setWindowEnabled(QStringLiteral("financial.history"), true, 6, QStringLiteral("month"));
    EXPECT_FALSE(state.limits().setWindowValue(QStringLiteral("financial.history"), QStringLiteral("0")));
    EXPECT_FALSE(state.limits().setWindowValue(QStringLiteral("financial.history"), QStringLiteral("2.5")));
    // The second argument is a fallback. It is 1 here so that a result of 6 can only be the stored
    // value, kept after "0" and "2.5" were refused.
    EXPECT_EQ(state.limits().windowValue(QStringLiteral("financial.history"), 1), 6);
    EXPECT_TRUE(state.limits().setWindowValue(QStringLiteral("financial.history"), QStringLiteral("12")));
    EXPECT_EQ(state.limits().windowValue(QStringLiteral("financial.history"), 1), 12);

    // A stored window longer than anyone types is shown as it is kept.
    const QJsonObject stored { { "financial.history", QJsonObject { { "value", 1234567 }, { "unit", "day" } } } };
    // The fallback is 6, so reading 1234567 shows that the long value was neither cut nor
    // replaced, and the limits are saved exactly as they were loaded.
    const PermissionTreeEditorState loaded = editorState({ "financial.read" }, stored);
    EXPECT_EQ(loaded.limits().windowValue(QStringLiteral("financial.history"), 6), 1234567);
    EXPECT_EQ(loaded.normalizedMeta(), stored);
}

TEST(PermissionEditorChanges, ModuleToggleAndAllActions)
{
    // The grantable set leaves out update and delete for records and photos, create for exams, and
    // everything for results. Loading ignores that set; the toggles below respect it.
    PermissionTreeEditorState state = editorState({ "medical_records.read", "medical_records.photos.create" }, {},
        { "medical_records.read", "medical_records.create", "medical_records.photos.read",
            "medical_records.photos.create", "medical_records.exams.read" });
    // Switching the module off also removes the child's photos.create, so nothing stays behind
    // under a module that is off.
    state.toggleModule(editorTree().at(1).modules.at(1), false);
    EXPECT_EQ(state.normalizedPermissions(), QStringList());
    state.toggleModule(editorTree().at(1).modules.at(1), true);
    EXPECT_EQ(state.normalizedPermissions(),
        (QStringList { "medical_records.read", "medical_records.create", "medical_records.photos.read",
            "medical_records.photos.create", "medical_records.exams.read" }))
        << "only what the viewer may hand out, and no extra";

    // A copy is taken because editorTree() returns a temporary, which is gone at the end of this
    // statement.
    const PermissionModule patients = editorTree().at(1).modules.at(0);
    PermissionTreeEditorState all = editorState({}, {}, { "patients.read", "patients.update" });
    // Read makes patients visible, yet the two personal-data keys do not appear, since the viewer
    // may hand out only read and update.
    all.setAllActions(patients, true);
    EXPECT_EQ(all.normalizedPermissions(), (QStringList { "patients.read", "patients.update" }));
    all.setAllActions(patients, false);
    EXPECT_TRUE(all.normalizedPermissions().isEmpty());
}

TEST(PermissionEditorChanges, DashboardModuleAndCards)
{
    PermissionTreeEditorState state = editorState({});
    state.toggleModule(editorTree().at(0).modules.at(0), true);
    // The working list holds every card by name, so that each can be switched on its own. Folding
    // them into dashboard.read happens only in the saved list.
    EXPECT_EQ(state.granted(),
        (QStringList { "dashboard.read", "dashboard.cards.a", "dashboard.cards.b", "dashboard.cards.c" }));
    EXPECT_EQ(state.normalizedPermissions(), (QStringList { "dashboard.read" }));
    // Turning one card off from "every card" keeps the others by their own keys.
    PermissionTreeEditorState narrowed = editorState({ "dashboard.read" });
    // Stored dashboard.read alone means all three cards, so switching b off has to write out a and
    // c.
    EXPECT_TRUE(narrowed.setDashboardCardEnabled(QStringLiteral("b"), false));
    EXPECT_EQ(
        narrowed.normalizedPermissions(), (QStringList { "dashboard.read", "dashboard.cards.a", "dashboard.cards.c" }));
    EXPECT_TRUE(narrowed.setDashboardCardEnabled(QStringLiteral("a"), false));
    // With a and b off, c is the only card left. Removing it would leave dashboard.read alone,
    // which stands for every card, so the call refuses and returns false.
    EXPECT_FALSE(narrowed.setDashboardCardEnabled(QStringLiteral("c"), false)) << "the last card stays";
    EXPECT_EQ(narrowed.normalizedPermissions(), (QStringList { "dashboard.read", "dashboard.cards.c" }));
    narrowed.setDashboardAccess(false);
    EXPECT_TRUE(narrowed.granted().isEmpty());
    // Switching a card on while the dashboard is off brings dashboard.read back as well, because a
    // card key without it would not be saved.
    EXPECT_TRUE(narrowed.setDashboardCardEnabled(QStringLiteral("a"), true));
    EXPECT_EQ(narrowed.normalizedPermissions(), (QStringList { "dashboard.read", "dashboard.cards.a" }));
}

TEST(PermissionEditorChanges, UngrantableKeysAreCountedAndRemovedTogether)
{
    PermissionTreeEditorState open = editorState({ "financial.read" });
    EXPECT_TRUE(open.ungrantable().isEmpty()) << "an empty grantable set restricts nothing";

    PermissionTreeEditorState state
        = editorState({ "patients.read", "financial.read", "financial.write", "old.key" }, {}, { "patients.read" });
    // The legacy write key is counted as the three actions it expands to and is not listed itself.
    // They follow the stored keys, and old.key counts too although no module in the tree has it.
    EXPECT_EQ(state.ungrantable(),
        (QStringList { "financial.read", "old.key", "financial.create", "financial.update", "financial.delete" }));
    state.removeUngrantable();
    // The legacy write key has to go together with its three actions; left behind, it would grant
    // them again on the next load.
    EXPECT_EQ(state.granted(), (QStringList { "patients.read" }));
    EXPECT_TRUE(state.ungrantable().isEmpty());
}

TEST(PermissionEditorChanges, HostListsCompareAsSets)
{
    EXPECT_TRUE(samePermissionList({ "a", "b" }, { "b", "a" }));
    EXPECT_FALSE(samePermissionList({ "a", "b" }, { "a" }));
    // Equal length is not enough: the lists share a, but b and c differ.
    EXPECT_FALSE(samePermissionList({ "a", "b" }, { "a", "c" }));
}

TEST(PermissionCatalogReading, WrongTypesCountAsAbsent)
{
    // Without any reply the catalog is still usable: the tree is empty and the built-in action
    // labels apply. The absent permission groups stay distinct from an empty set of them.
    const PermissionCatalog empty = PermissionCatalog::fromJson(std::nullopt);
    EXPECT_TRUE(empty.tree.isEmpty());
    EXPECT_FALSE(empty.permissionGroups);
    EXPECT_EQ(empty.actionLabel(QStringLiteral("export")), u"Exportar");

    // Each list mixes a good entry with one of the wrong type. A string among the groups and a
    // number among the modules are skipped, but a number in a list of keys is turned into text, so
    // 7 becomes "7".
    const PermissionCatalog read = PermissionCatalog::fromJson(QJsonObject {
        { "permission_tree",
            QJsonArray { "not a group",
                QJsonObject { { "group", "Principal" },
                    { "modules",
                        QJsonArray { 3,
                            QJsonObject { { "key", "x" }, { "label", "X" }, { "actions", QJsonArray { "read", 7 } },
                                { "extras", QJsonArray { QJsonObject { { "key", "e" } } } } } } } } } },
        { "grantable_permissions", QJsonArray { "x.read", 5 } },
        { "dashboard_cards", QJsonArray() },
        { "action_labels", QJsonObject { { "read", "Olhar" } } },
        { "permission_groups", QJsonObject { { "Principal", QJsonObject { { "x.read", "Ver X" } } }, { "Outro", 1 } } },
    });
    // These two checks stop the test on failure, because the lines after them index into the
    // lists.
    ASSERT_EQ(read.tree.size(), 1);
    ASSERT_EQ(read.tree.at(0).modules.size(), 1);
    EXPECT_EQ(read.tree.at(0).modules.at(0).actions, (QStringList { "read", "7" }));
    EXPECT_EQ(read.tree.at(0).modules.at(0).extras.at(0).label, u"e") << "an extra without a label shows its key";
    EXPECT_EQ(read.grantable, (QSet<QString> { "x.read", "5" }));
    EXPECT_TRUE(read.dashboardCards.isEmpty());
    EXPECT_EQ(read.actionLabel(QStringLiteral("read")), u"Olhar");
    // The supplied map names only read, so create falls back to its raw key and not to a built-in
    // label.
    EXPECT_EQ(read.actionLabel(QStringLiteral("create")), u"create") << "a label map replaces the defaults";
    ASSERT_TRUE(read.permissionGroups);
    // Outro has the number 1 where an object of labels belongs, and it still counts as a group.
    EXPECT_EQ(read.permissionGroups->size(), 2);
}
