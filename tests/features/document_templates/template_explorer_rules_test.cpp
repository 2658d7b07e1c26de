// The templates explorer's rules without widgets: which folder a kind opens, what a list asks the service,
// the row texts, the place marked in a move of several templates, the copy of a template, and the rows the
// template list shows as its listing, folders and marks change.

#include "features/document_folders/document_library_row_delegate.h"
#include "features/document_templates/models/documents_screen_state.h"
#include "features/document_templates/models/template_copy.h"
#include "features/document_templates/models/template_rows.h"
#include "features/document_templates/widgets/template_list_model.h"
#include "features/document_templates/widgets/template_list_rows.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace oravela;

namespace {

// Unparseable text yields an empty list, because QJsonDocument then holds a null document whose
// array() is empty. A slip in a fixture therefore shows up as missing records, not as a parse
// error.
JsonList explorerRecords(const char* json)
{
    JsonList records;
    for (const QJsonValue& value : QJsonDocument::fromJson(json).array())
        records.append(value.toObject());
    return records;
}

// Two system folders whose icons end in a kind's slug, and one ordinary folder without the system
// flag. No folder here belongs to the kind "dieta", which the state test relies on to reach the
// top level.
const char* explorerFolders = R"([
    {"id": "f-rx", "name": "Receitas", "is_system": true, "icon": "system-doc-prescricao"},
    {"id": "f-ex", "name": "Exames", "is_system": true, "icon": "system-doc-exames"},
    {"id": "f-mine", "name": "Meus modelos"}])";

TEST(TemplateExplorerStateTest, AKindOpensItsSystemFolderAndAnUnforcedSyncKeepsOnlyLiveFolders)
{
    const JsonList folders = explorerRecords(explorerFolders);
    DocumentsScreenState state;
    // The second argument is the force flag. Unforced, the sync fills in the kind's folder when
    // none is open, yet leaves "f-mine" alone below because that id is still in the folder list.
    state.syncFolderToTab(folders, false);
    EXPECT_EQ(state.folderId, "f-rx");
    state.enterFolder("f-mine");
    state.syncFolderToTab(folders, false);
    EXPECT_EQ(state.folderId, "f-mine");
    // The trash and the top level are not kept by an unforced sync ("Atualizar").
    for (const QString& pseudo : { QStringLiteral("__trash__"), QStringLiteral("__root__") }) {
        state.enterFolder(pseudo);
        state.syncFolderToTab(folders, false);
        EXPECT_EQ(state.folderId, "f-rx") << pseudo.toStdString();
    }
    // A kind whose folder the clinic lacks opens the top level.
    state.selectKind(2, folders);
    EXPECT_EQ(state.kind().slug, "dieta");
    EXPECT_EQ(state.folderId, "__root__");
    // The top level is a pseudo folder, so it gives no folder to a new template; "__root__" must
    // not end up as a folder id.
    EXPECT_FALSE(state.folderForNew());
    // Places and kinds are indexed separately: place 1 is "triagem", while kind 2 above was
    // "dieta". This place has a kind but no template kind.
    state.selectPlace(1, folders);
    EXPECT_EQ(state.kind().slug, "triagem");
    EXPECT_FALSE(state.templateKind());
    // A new template takes the type of its kind's slug, none when the clinic has no such type.
    const JsonList types = explorerRecords(R"([{"id": "dt-1", "slug": "dieta"}, {"id": 9, "slug": "triagem"}])");
    // The type is found by slug and its id comes back as text, so the numeric 9 in the JSON is
    // expected as "9".
    EXPECT_EQ(state.typeIdIn(types), "9");
    state.selectPlace(0, folders);
    EXPECT_FALSE(state.typeIdIn(types));
}

TEST(TemplateExplorerStateTest, ListsAskForTheFolderAndKindOrForASearchAcrossThem)
{
    DocumentsScreenState state;
    state.folderId = "f-rx";
    // Flattens the filters into one line, so a single comparison covers all eight fields. An unset
    // optional prints "none", while one set to an empty text prints nothing after the equals sign,
    // as the patient does in each expectation below.
    const auto query = [](const DocumentFilters& f) {
        QStringList parts;
        parts << "patient=" + f.patientId.value_or("none") << "folder=" + f.folderId.value_or("none")
              << QString("root=%1").arg(f.rootOnly) << "kind=" + f.templateKind.value_or("none")
              << "q=" + f.q.value_or("none") << "in=" + f.searchIn.value_or("none")
              << "status=" + f.status.value_or("none") << "trashed=" + f.trashed.value_or("none");
        return parts.join(' ');
    };
    EXPECT_EQ(
        query(state.listFilters()), "patient= folder=f-rx root=0 kind=text q=none in=none status=none trashed=none");
    // Topic mode changes only the kind sent, from text to topic; the status filter is passed on
    // beside it.
    state.topicMode = true;
    state.status = "draft";
    EXPECT_EQ(
        query(state.listFilters()), "patient= folder=f-rx root=0 kind=topic q=none in=none status=draft trashed=none");
    // A search text drops both the folder and the kind from the request, although the state still
    // holds "f-rx" and topic mode. The status filter stays, so a search for "dor" still returns
    // drafts only.
    state.query = "dor";
    state.searchIn = "title";
    EXPECT_EQ(
        query(state.listFilters()), "patient= folder=none root=0 kind=none q=dor in=title status=draft trashed=none");
    // After these two calls the search text, its scope and the status no longer reach the request.
    // The top level is asked for with the root flag and no folder id, so "__root__" itself is not
    // sent.
    state.enterFolder("__root__");
    state.selectKind(1, {});
    EXPECT_EQ(
        query(state.listFilters()), "patient= folder=none root=1 kind=none q=none in=none status=none trashed=none");
    // The trash filters are static: they depend on no folder, search or status held by a state.
    EXPECT_EQ(query(DocumentsScreenState::trashFilters()),
        "patient= folder=none root=0 kind=none q=none in=none status=none trashed=only");
}

TEST(TemplateExplorerStateTest, EachNewTemplateOfAKindGetsAFreshEditor)
{
    DocumentsScreenState state;
    // No id means a new template, and no topic flag leaves the choice to topicMode. The key then
    // carries the kind's slug, and topics use another prefix, so the two sorts of new template do
    // not share a key.
    state.openEditor(std::nullopt, std::nullopt);
    EXPECT_EQ(state.editorKey(), "__new__:prontuario:prescricao");
    EXPECT_FALSE(state.editingTopic);
    state.topicMode = true;
    state.openEditor(std::nullopt, std::nullopt);
    EXPECT_EQ(state.editorKey(), "__new_topic__:prescricao");
    // An explicit flag wins over the mode: topicMode is still true here, yet editingTopic must
    // come out false. An existing template is keyed by its id alone.
    state.openEditor("103", false);
    EXPECT_EQ(state.editorKey(), "103");
    EXPECT_FALSE(state.editingTopic);
    // Choosing a kind closes the editor, and a closed editor has an empty key.
    state.selectKind(1, {});
    EXPECT_FALSE(state.editorOpen);
    EXPECT_TRUE(state.editorKey().isEmpty());
}

// A row is sized from hasSubtitle() before its subtitle is worked out: the two must agree on every record.
TEST(TemplateRowsTest, WhetherARowHasASubtitleAgreesWithItsSubtitle)
{
    const JsonList folders = explorerRecords(explorerFolders);
    // Most records carry a single field that could produce a subtitle, so a disagreement points at
    // that field. The awkward ones are an empty status, a folder id not in the list, a status that
    // is a number, and a record with nothing but its id.
    const JsonList listed = explorerRecords(R"([
        {"id": 1, "status": "published"}, {"id": 2, "status": ""}, {"id": 3, "template_type": "topic"},
        {"id": 4, "document_type_name": "Prescrição"}, {"id": 5, "document_type_obj": {"name": "Exames"}},
        {"id": 6, "folder_id": "f-rx"}, {"id": 7, "folder_id": "gone"}, {"id": 8, "status": 3}, {"id": 9}])");
    for (const QJsonObject& record : listed) {
        // Both modes are needed because the folder name joins the subtitle only while searching:
        // record 6 has no subtitle when browsing and gets one in a search.
        for (const bool searching : { false, true }) {
            EXPECT_EQ(template_rows::hasSubtitle(record, folders, searching),
                !template_rows::subtitleOf(record, folders, searching).isEmpty())
                << record.value("id").toInt() << (searching ? " searching" : "");
        }
    }
}

TEST(TemplateRowsTest, RowTextsAndThePlaceSharedByMarkedTemplates)
{
    const JsonList folders = explorerRecords(explorerFolders);
    const JsonList listed = explorerRecords(R"([
        {"id": 1, "title": "Dor lombar", "template_type": "topic", "document_type_name": "Prescrição",
         "status": "published", "folder_id": "f-rx"},
        {"id": 2, "title": "", "status": "archived", "document_type_obj": {"name": "Exames"}, "folder_id": "f-rx"},
        {"id": 3, "title": "Solto", "status": "draft"},
        {"id": 4, "title": "Em pasta apagada", "folder_id": "gone"}])");
    // An empty title falls back to "Modelo", and moveOneTitle below uses the same fallback.
    EXPECT_EQ(template_rows::titleOf(listed[1]), "Modelo");
    EXPECT_EQ(template_rows::subtitleOf(listed[0], folders, false), "Prescrição · Tópico · Publicado");
    EXPECT_EQ(template_rows::subtitleOf(listed[0], folders, true), "Prescrição · Tópico · Publicado · em Receitas");
    // A status without a label of its own is shown as it stands, and the type name may come from
    // the nested type object instead of the flat field.
    EXPECT_EQ(template_rows::subtitleOf(listed[1], folders, true), "Exames · archived · em Receitas");
    // A folder id that matches no folder adds nothing, so this row has no subtitle even in a
    // search.
    EXPECT_EQ(template_rows::subtitleOf(listed[3], folders, true), "");
    EXPECT_EQ(template_rows::countLabel(1), "1 modelo");
    EXPECT_EQ(template_rows::countLabel(0), "0 modelos");
    EXPECT_EQ(template_rows::pickLabel(0), "Marque os modelos");
    EXPECT_EQ(template_rows::pickLabel(1), "1 marcado");
    EXPECT_EQ(template_rows::pickLabel(3), "3 marcados");
    EXPECT_EQ(template_rows::moveManyTitle(1), "Mover 1 modelo para…");
    EXPECT_EQ(template_rows::moveOneTitle(listed[1]), "Mover \"Modelo\" para…");
    EXPECT_EQ(template_rows::emptyLabel(false, true), "Nada encontrado.");
    // The result follows the listing, not the order of marking, and drops marks that are not
    // listed: 3, 1, 9 becomes 1, 3.
    EXPECT_EQ(template_rows::pickedInOrder(listed, { "3", "1", "9" }), (QStringList { "1", "3" }));
    // The shared place has three outcomes: the common folder id, "__root__" when the marked
    // template has no folder, and an empty text when the places differ, as with 1 in "f-rx" and 3
    // in none.
    EXPECT_EQ(template_rows::sharedFolderOf(listed, { "1", "2" }), "f-rx");
    EXPECT_EQ(template_rows::sharedFolderOf(listed, { "3" }), "__root__");
    EXPECT_EQ(template_rows::sharedFolderOf(listed, { "1", "3" }), "");
}

TEST(TemplateCopyTest, ACopyKeepsEverythingButItsTitleAndItsViewersFollowARestrictedSource)
{
    const QJsonObject source = QJsonDocument::fromJson(R"({
        "id": 7, "title": "Receita", "document_type": "template", "document_type_id": "dt-rx",
        "template_type": "topic", "folder_id": "f-rx", "body": "", "medications": [{"name": "Dipirona"}],
        "status": "draft", "tags": [{"id": 3, "name": "Dor"}, {"id": "5"}], "created_at": "2026-01-01"})")
                                   .object();
    const QJsonObject copy = documentCopyPayload(source);
    // Whole objects are compared, so an extra key fails too: the id, the creation date and the
    // empty body must be absent. Tags shrink to their ids with their JSON types kept, giving 3 and
    // "5". The raw string needs its own delimiter because the title ends in a parenthesis followed
    // by a quote, which would close a plain one.
    EXPECT_EQ(copy,
        QJsonDocument::fromJson(R"json({
        "title": "Receita (cópia)", "document_type": "template", "document_type_id": "dt-rx",
        "template_type": "topic", "folder_id": "f-rx", "medications": [{"name": "Dipirona"}],
        "stored_file_id": null, "status": "draft", "tag_ids": [3, "5"]})json")
            .object());
    const QJsonObject bare = documentCopyPayload(QJsonObject { { "body", "Texto" } });
    EXPECT_EQ(bare.value("title").toString(), "Modelo (cópia)");
    // Published is only the default for a source without a status; the draft above stayed a draft.
    EXPECT_EQ(bare.value("status").toString(), "published");
    // isNull() is false for a missing key, so these two checks require the keys to be present with
    // an explicit null. The document type id, by contrast, must be left out entirely.
    EXPECT_TRUE(bare.value("folder_id").isNull());
    EXPECT_TRUE(bare.value("template_type").isNull());
    EXPECT_EQ(bare.value("body").toString(), "Texto");
    EXPECT_FALSE(bare.contains("document_type_id"));

    const auto viewers = [](const char* json) { return copiedViewerIds(QJsonDocument::fromJson(json).object()); };
    // Ids are accepted as numbers or numeric texts, and a viewer without an id is skipped. Viewers
    // of an unrestricted source are ignored even when listed.
    EXPECT_EQ(viewers(R"({"restricted": true, "viewers": [{"id": 4}, {"id": "9"}, {"name": "?"}]})"),
        (QList<qint64> { 4, 9 }));
    EXPECT_TRUE(viewers(R"({"restricted": false, "viewers": [{"id": 4}]})").isEmpty());
    EXPECT_TRUE(viewers(R"({"restricted": true})").isEmpty());
}

} // namespace

// The list keeps its rows while it is handed the same listing: each change below must still reach the row.
TEST(TemplateListModelTest, ARedrawShowsWhatChangedInTheListingTheFoldersOrTheMarks)
{
    // The id stays 1 throughout, so a new title is the only difference between two listings and
    // neither the id nor the row count reveals it.
    const auto record = [](const QString& title) {
        return QJsonObject { { "id", 1 }, { "title", title }, { "status", "draft" }, { "folder_id", "f1" } };
    };
    const auto folders = [](const QString& name) {
        return JsonList { QJsonObject { { "id", "f1" }, { "name", name } } };
    };
    TemplateListView view;
    view.templates = { record("Termo") };
    view.folders = folders("Atestados");
    view.searching = true;
    view.canManage = true;
    // The steps build on each other: each changes the same view, so its expected texts include all
    // earlier changes and the order cannot be altered freely. An invalid QVariant stands for a row
    // without a check state, expected until picking starts.
    const struct
    {
        const char* change;
        std::function<void(TemplateListView&)> apply;
        QString title;
        QString subtitle;
        QVariant check;
    } steps[] = {
        { "first listing", [](TemplateListView&) {}, "Termo", "Rascunho · em Atestados", QVariant() },
        { "a renamed folder while searching", [&](TemplateListView& v) { v.folders = folders("Laudos"); }, "Termo",
            "Rascunho · em Laudos", QVariant() },
        { "a retitled template, same count", [&](TemplateListView& v) { v.templates = { record("Termo novo") }; },
            "Termo novo", "Rascunho · em Laudos", QVariant() },
        { "marking it",
            [](TemplateListView& v) {
                v.picking = true;
                // Marks are ids as text, although the record's id is the number 1.
                v.picked = { "1" };
            },
            "Termo novo", "Rascunho · em Laudos", QVariant(Qt::Checked) },
        { "the search left", [](TemplateListView& v) { v.searching = false; }, "Termo novo", "Rascunho",
            QVariant(Qt::Checked) },
    };
    TemplateListModel model;
    for (const auto& step : steps) {
        step.apply(view);
        model.setView(view);
        // Asserted rather than expected, because the checks below read row 0 and mean nothing
        // without it.
        ASSERT_EQ(model.rowCount(), 1) << step.change;
        const QModelIndex index = model.index(0);
        EXPECT_EQ(index.data(Qt::DisplayRole).toString(), step.title) << step.change;
        EXPECT_EQ(index.data(DocumentLibraryRowDelegate::SubtitleRole).toString(), step.subtitle) << step.change;
        EXPECT_EQ(index.data(Qt::CheckStateRole), step.check) << step.change;
    }
}

// A long listing is read in runs: each row is sized by its own template, whichever run read it.
TEST(TemplateListModelTest, EveryRowOfALongListingKnowsWhetherItHasASubtitle)
{
    constexpr int rows = 1300;
    TemplateListView view;
    for (int each = 0; each < rows; ++each) {
        // Only every seventh template has something to say under its title.
        view.templates.append(QJsonObject { { "id", each + 1 }, { "title", QStringLiteral("Modelo %1").arg(each) },
            { "status", each % 7 == 0 ? "draft" : "" } });
    }
    TemplateListModel model;
    model.setView(view);
    ASSERT_EQ(model.rowCount(), rows);
    // Mismatches are counted and checked once at the end, so a broken run gives one failure
    // instead of up to 2600.
    int wrong = 0;
    for (int each = 0; each < rows; ++each) {
        const QModelIndex index = model.index(each);
        const bool subtitled = index.data(DocumentLibraryRowDelegate::SubtitledRole).toBool();
        // Checks the flag against how the row was built: rows 0, 7, 14 and so on up to 1295 have a
        // status, 186 in all. A flag taken from a neighbouring row would break this pattern.
        wrong += subtitled != (each % 7 == 0) ? 1 : 0;
        // Checks the flag against the subtitle text the same row returns, so a wrong row may count
        // twice.
        wrong += subtitled != !index.data(DocumentLibraryRowDelegate::SubtitleRole).toString().isEmpty() ? 1 : 0;
    }
    EXPECT_EQ(wrong, 0);
}
