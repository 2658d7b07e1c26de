// The rules of a template library's folder tree: depths and heights, what the explorer lists, the move
// dialog's places, which drops a folder takes, and the explorer's back and forward history.

#include "features/document_folders/models/document_folder_rules.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

JsonList foldersOf(const char* json)
{
    JsonList folders;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        folders.append(value.toObject());
    return folders;
}

// a > b > c > d (four levels), e at the top, the system folders s (a type's) and t (another), b2 under a.
const char* libraryTree = R"([
    {"id": "a", "name": "Ática"}, {"id": "b", "name": "beta", "parent_id": "a"},
    {"id": "c", "name": "Cê", "parent_id": "b"}, {"id": "d", "name": "Dê", "parent_id": "c"},
    {"id": "e", "name": "Érica"}, {"id": "b2", "name": "Alfa", "parent_id": "a"},
    {"id": "s", "name": "Receitas", "is_system": true, "icon": "system-doc-prescricao"},
    {"id": "s1", "name": "Dermato", "parent_id": "s"},
    {"id": "t", "name": "Triagem", "is_system": true, "icon": "system-triagem"},
    {"id": "t1", "name": "Sub da triagem", "parent_id": "t"}])";

QStringList idsOf(const JsonList& folders)
{
    QStringList ids;
    for (const QJsonObject& folder : folders)
        ids.append(DocumentFolderRules::idOf(folder));
    return ids;
}

QStringList targetIds(const QList<FolderMoveTarget>& targets)
{
    QStringList ids;
    for (const FolderMoveTarget& target : targets)
        ids.append(target.id.value_or("root") + ":" + QString::number(target.level));
    return ids;
}

TEST(DocumentFolderRulesTest, DepthsHeightsAndWhereSubfoldersGo)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    EXPECT_EQ(rules.depth("a"), 1);
    EXPECT_EQ(rules.depth("d"), 4);
    EXPECT_EQ(rules.depth("__root__"), 0);
    EXPECT_EQ(rules.heightBelow("a"), 3);
    EXPECT_EQ(rules.heightBelow("c"), 1);
    EXPECT_EQ(rules.heightBelow("e"), 0);
    EXPECT_TRUE(rules.canReceiveSubfolder(*rules.folder("c")));
    EXPECT_FALSE(rules.canReceiveSubfolder(*rules.folder("d")));
    EXPECT_TRUE(rules.canReceiveSubfolder(*rules.folder("s")));
    EXPECT_FALSE(rules.canReceiveSubfolder(*rules.folder("t")));
    EXPECT_TRUE(rules.canCreateIn("__root__"));
    EXPECT_TRUE(rules.canCreateIn("__all__"));
    EXPECT_FALSE(rules.canCreateIn("__trash__"));
    EXPECT_FALSE(rules.canCreateIn("d"));
    EXPECT_FALSE(rules.canCreateIn("t"));
    EXPECT_EQ(rules.ancestors("d"), (QStringList { "a", "b", "c" }));
}

TEST(DocumentFolderRulesTest, MalformedChainsEndWithoutLooping)
{
    const DocumentFolderRules rules(foldersOf(R"([
        {"id": "x", "parent_id": "y"}, {"id": "y", "parent_id": "x"},
        {"id": "o", "parent_id": "gone"}, {"id": "self", "parent_id": "self"}])"));
    EXPECT_EQ(rules.depth("x"), 2);
    EXPECT_EQ(rules.depth("o"), 1);
    EXPECT_EQ(rules.depth("self"), 1);
    EXPECT_EQ(rules.heightBelow("x"), 1);
    // A folder whose parent is missing, or is itself, stands at the top level.
    EXPECT_EQ(idsOf(rules.explorerFolders("__root__", "")), (QStringList { "o", "self" }));
    EXPECT_EQ(DocumentFolderRules::nameOf(*rules.folder("o")), "Pasta");
}

TEST(DocumentFolderRulesTest, TheExplorerListsOneLevelOrEveryMatchSortedByFoldedName)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    EXPECT_EQ(idsOf(rules.explorerFolders("__root__", "")), (QStringList { "a", "e", "s", "t" }));
    EXPECT_EQ(idsOf(rules.explorerFolders("unknown", "  ")), (QStringList { "a", "e", "s", "t" }));
    EXPECT_EQ(idsOf(rules.explorerFolders("a", "")), (QStringList { "b2", "b" }));
    EXPECT_TRUE(rules.explorerFolders("__trash__", "").isEmpty());
    // Accents and case fold; every depth and system folders too.
    EXPECT_EQ(idsOf(rules.explorerFolders("a", "ERI")), (QStringList { "e" }));
    EXPECT_EQ(idsOf(rules.explorerFolders("a", "cê")), (QStringList { "c", "s" }));
    EXPECT_EQ(idsOf(rules.explorerFolders("__root__", "  TRIAGEM ")), (QStringList { "t1", "t" }));
}

TEST(DocumentFolderRulesTest, TheMoveDialogKeepsEveryBranchWithinFourLevels)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    const struct
    {
        const char* moved;
        QStringList targets;
    } cases[] = {
        // Two levels below b: only the top level or a top-level folder; never its parent a or its own branch.
        { "b", { "root:0", "e:0", "s:0" } },
        // A top-level folder has no "Raiz" entry; t (not a type's folder) is not offered but t1 is.
        { "e", { "a:0", "b2:1", "b:1", "c:2", "s:0", "s1:1", "t1:1" } },
        { "a", {} },
        { "s1", { "root:0", "a:0", "b2:1", "b:1", "c:2", "e:0", "t1:1" } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(targetIds(rules.moveTargets(c.moved)), c.targets) << c.moved;
    EXPECT_EQ(rules.moveTargets("b").front().label, "Raiz (sem pasta)");
}

TEST(DocumentFolderRulesTest, AFolderIsDroppedOnlyWhereTheTreeStaysWhole)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    EXPECT_FALSE(rules.acceptsFolderDrop("a", "a"));
    EXPECT_FALSE(rules.acceptsFolderDrop("a", "c"));
    EXPECT_FALSE(rules.acceptsFolderDrop("b", "b2"));
    EXPECT_FALSE(rules.acceptsFolderDrop("e", "t"));
    EXPECT_FALSE(rules.acceptsFolderDrop("e", "d"));
    EXPECT_TRUE(rules.acceptsFolderDrop("e", "c"));
    EXPECT_TRUE(rules.acceptsFolderDrop("b", "a"));
    EXPECT_TRUE(rules.acceptsFolderDrop("b", "e"));
}

TEST(DocumentFolderRulesTest, BackAndForwardFollowOnlyTheExplorersOpenings)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    FolderNavigation started;
    started.start(rules, "c");
    EXPECT_EQ(started.back(), (QStringList { "__root__", "a", "b" }));
    EXPECT_EQ(started.goBack("c"), "b");
    EXPECT_EQ(started.forward(), QStringList { "c" });

    FolderNavigation navigation;
    navigation.start(rules, "__root__");
    EXPECT_FALSE(navigation.canGoBack());
    QString selected = navigation.open("a", "__root__");
    selected = navigation.open("e", selected);
    // Opening the open folder again moves nothing.
    selected = navigation.open("e", selected);
    EXPECT_EQ(navigation.back(), (QStringList { "__root__", "a" }));
    selected = navigation.goBack(selected);
    EXPECT_EQ(selected, "a");
    EXPECT_EQ(navigation.goForward(selected), "e");
    selected = navigation.goBack("e");
    selected = navigation.open("s", selected);
    EXPECT_FALSE(navigation.canGoForward());
}

// Templates go into any live folder, system ones included; the place they lie in is marked and not chosen.
TEST(DocumentFolderRulesTest, TemplatesMayGoAnywhereAndTheirOwnPlaceIsMarked)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    const auto places = [&rules](const QString& current) {
        QStringList shown;
        for (const FolderMoveTarget& target : rules.documentTargets(current))
            shown.append(targetIds({ target }).front() + (target.current ? "*" : ""));
        return shown;
    };
    const QStringList everywhere { "root:0", "a:0", "b2:1", "b:1", "c:2", "d:3", "e:0", "s:0", "s1:1", "t:0", "t1:1" };
    EXPECT_EQ(places(""), everywhere);
    QStringList inD = everywhere;
    inD[5] = "d:3*";
    EXPECT_EQ(places("d"), inD);
    QStringList atRoot = everywhere;
    atRoot[0] = "root:0*";
    EXPECT_EQ(places("__root__"), atRoot);
    EXPECT_EQ(rules.documentTargets("").front().label, "Raiz (sem pasta)");
}

// A system folder is never moved by a drop, whatever the target would take.
TEST(DocumentFolderRulesTest, ASystemFolderIsNeverDropped)
{
    const DocumentFolderRules rules(foldersOf(libraryTree));
    EXPECT_FALSE(rules.acceptsFolderDrop("s", "e"));
    EXPECT_FALSE(rules.acceptsFolderDrop("t", "a"));
    EXPECT_TRUE(rules.acceptsFolderDrop("s1", "e"));
}

} // namespace
