// The "Ajustes" tab as a user sets the history's defaults: it shows what is stored, chips toggle as the user
// expects, a save sends exactly the choices, and a failed load never lets defaults overwrite the stored ones.

#include "core/state/provider_scope.h"
#include "core/storage/preferences.h"
#include "core/widgets/conversation/conversation_filter_chip.h"
#include "core/widgets/fields/app_switch.h"
#include "core/widgets/navigation/app_segmented_bar.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "core/widgets/navigation/segment_button.h"
#include "core/widgets/page/error_state.h"
#include "core/widgets/page/page_header.h"
#include "core/widgets/select/app_select_field.h"
#include "features/clinical_notes/services/text_alignment_preference.h"
#include "features/clinical_notes/widgets/medical_record_filters_tab.h"
#include "features/clinical_notes/widgets/record_settings_dialog.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Opens the record settings dialog on its "Ajustes" tab against a fake service and checks what the
// tab shows, what it sends and what it refuses to send. openTab() makes the dialog, a test waits
// until the tab has loaded, click() works its buttons by object name, and saveAndSent() saves and
// returns the bodies the service received. The dialog member ties these together: openTab() sets
// it, and the check for a running save reads the tab through it. The service keeps every request
// of a test, so the save counts passed to saveAndSent() are running totals.
class MedicalRecordFiltersTabTest : public ScreenTest
{
protected:
    // The session comes before any widget, and the host is shown at once because each dialog is
    // opened over it.
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        session();
        host = show(new QWidget);
    }

    // Returns a tab that may still be loading, so callers wait for hasLoaded() or for the error.
    // Each call makes a new dialog and overwrites the member, so a test that opens several deletes
    // the old one first.
    MedicalRecordFiltersTab* openTab()
    {
        dialog = new RecordSettingsDialog(host, QStringLiteral("1"));
        dialog->show();
        dialog->showTab(QStringLiteral("Ajustes"));
        return dialog->findChild<MedicalRecordFiltersTab*>();
    }

    // The fatal check leaves only this helper: a missing button marks the test failed, but the
    // lines after the call still run.
    void click(MedicalRecordFiltersTab* tab, const char* name)
    {
        auto* button = tab->findChild<QAbstractButton*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // The last entry sent for each screen.
    QHash<QString, QJsonObject> saveAndSent(MedicalRecordFiltersTab* tab, int expectedCount)
    {
        QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
        // expectedCount is the total of saves sent since the test began, not those of this call: 1
        // the first time, then 2, then 3. Waiting also for the save to end lets the next click
        // find an enabled button.
        const auto done = [this, expectedCount] {
            return int(service().requestsTo("PUT", "/v1/record-filter-preferences").size()) == expectedCount
                && !tabSaving();
        };
        EXPECT_TRUE(waitUntil(done));
        QHash<QString, QJsonObject> sent;
        // Walks all saves so far, and a later body replaces an earlier one for the same screen.
        // After saves of the history and then the procedures, the result holds both screens.
        for (const auto& request : service().requestsTo("PUT", "/v1/record-filter-preferences")) {
            const QJsonObject body = request.json().toObject();
            sent.insert(body.value("screen").toString(), body);
        }
        return sent;
    }

    // Looks the tab up in the current dialog, so it may be called only after openTab() and while
    // that dialog lives.
    bool tabSaving() const { return dialog->findChild<MedicalRecordFiltersTab*>()->isSaving(); }

    QWidget* host = nullptr;
    RecordSettingsDialog* dialog = nullptr;
};

// Whether the chip or switch of this name is on.
bool checked(MedicalRecordFiltersTab* tab, const char* name)
{
    // A filter chip keeps its state in isSelected(), so it is tried first; other buttons answer
    // with isChecked(). The name has to exist in the tab, because the second lookup is used
    // without a check.
    if (const auto* chip = tab->findChild<ConversationFilterChip*>(QString::fromLatin1(name)))
        return chip->isSelected();
    return tab->findChild<QAbstractButton*>(QString::fromLatin1(name))->isChecked();
}

} // namespace

TEST_F(MedicalRecordFiltersTabTest, ShowsTheStoredDefaultsAndSavesTheChoicesMade)
{
    MedicalRecordFiltersTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    // Demo user 1 stored "medico" with Evolução and Nota.
    EXPECT_TRUE(checked(tab, "historySubTab_medico"));
    // Choosing one sub-tab leaves the others off, the one for everything included.
    EXPECT_FALSE(checked(tab, "historySubTab_tudo"));
    EXPECT_TRUE(checked(tab, "historyCategory_evolution"));
    EXPECT_TRUE(checked(tab, "historyCategory_note"));
    EXPECT_FALSE(checked(tab, "historyCategory_anamnesis"));
    EXPECT_FALSE(checked(tab, "historyOnlyMine"));
    grabToPng(dialog, QStringLiteral("record_settings_ajustes_1366"));

    // Sub-tabs exclude one another, so choosing this one has to release "medico".
    click(tab, "historySubTab_triagem");
    EXPECT_FALSE(checked(tab, "historySubTab_medico"));
    click(tab, "historyCategory_evolution"); // taken out
    click(tab, "historyCategory_agendamento"); // added after "note"
    click(tab, "historyOnlyMine");
    EXPECT_EQ(tab->saveButton()->text(), "Salvar meu filtro");
    // Only one save has been sent by now, so a missing "procedimentos" below really means that the
    // other section was not saved along.
    auto sent = saveAndSent(tab, 1);
    EXPECT_FALSE(sent.contains("procedimentos")) << "only the section shown is saved";
    QJsonObject history = sent["historico"];
    EXPECT_EQ(history.value("sub_tab"), "triagem");
    // The order is that of choosing: the stored evolution and note lose the first, and the new one
    // is added at the end.
    EXPECT_EQ(history.value("record_types"), QJsonArray({ "note", "agendamento" }));
    EXPECT_EQ(history.value("only_mine"), true);
    EXPECT_TRUE(notices().contains("Filtro salvo. Vale da próxima vez que você abrir um prontuário."));

    // Choosing the chosen sub-tab again clears it, and with no category an empty list goes out.
    click(tab, "historySubTab_triagem");
    EXPECT_FALSE(checked(tab, "historySubTab_triagem"));
    click(tab, "historyCategory_note");
    click(tab, "historyCategory_agendamento");
    history = saveAndSent(tab, 2)["historico"];
    // The two empty choices travel differently: a cleared sub-tab leaves its key out, while
    // cleared categories go out as an empty list.
    EXPECT_FALSE(history.contains("sub_tab"));
    EXPECT_EQ(history.value("record_types"), QJsonArray());

    // The procedures: stored "last_3m" and only mine; the period goes back to every period.
    click(tab, "recordFiltersSection_procedimentos");
    EXPECT_EQ(tab->saveButton()->text(), "Salvar meu padrão");
    settleLayouts();
    // Taken once and measured in both sections: it is the same button, which changes its side with
    // the section shown.
    QPushButton* save = tab->saveButton();
    grabToPng(save->parentWidget(), QStringLiteral("record_filters_procedures"));
    // A widget's own x counts from its parent, which may differ between the two layouts. Mapped to
    // the tab, both positions can be compared with the tab's width.
    const auto leftOf = [tab](const QWidget* button) { return button->mapTo(tab, QPoint(0, 0)).x(); };
    EXPECT_LT(leftOf(save), tab->width() / 4) << "the procedures' default is saved from the left";
    click(tab, "recordFiltersSection_historico");
    settleLayouts();
    EXPECT_GT(leftOf(save), tab->width() / 2) << "the history's from the right";
    click(tab, "recordFiltersSection_procedimentos");
    settleLayouts();
    auto* period = tab->findChild<AppSelectField*>("procedurePeriod");
    EXPECT_EQ(period->value(), "last_3m");
    EXPECT_TRUE(checked(tab, "proceduresOnlyMine"));
    ASSERT_TRUE(chooseOption(period, "Todos os períodos"));
    const QJsonObject procedures = saveAndSent(tab, 3)["procedimentos"];
    // Every period is the absence of a choice, so the key is left out and not sent empty.
    EXPECT_FALSE(procedures.contains("period"));
    EXPECT_EQ(procedures.value("only_mine"), true);
}

TEST_F(MedicalRecordFiltersTabTest, AFailedLoadOffersRetryAndSavesNothingUntilLoaded)
{
    // Replaced before the tab is opened, so that its first load is the one that fails.
    service().replace(
        "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "message", "Fora do ar" } }, 503));
    MedicalRecordFiltersTab* tab = openTab();
    auto* error = tab->findChild<ErrorState*>("recordSettingsLoadError");
    // The error widget is there from the start with no text, so its message is awaited and not its
    // existence.
    ASSERT_TRUE(waitUntil([error] { return !error->message().isEmpty(); }));
    EXPECT_EQ(error->message(), "Erro ao carregar seus ajustes: Fora do ar");
    EXPECT_FALSE(tab->saveButton()->isEnabled());
    // The click is made although the button is disabled: what counts is that no save leaves, since
    // it would overwrite stored choices that the tab never saw.
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/record-filter-preferences").empty());

    // Back up, with an odd stored entry: it reads as nothing chosen.
    service().replace("GET", "/v1/record-filter-preferences",
        FakeAnswer::json(QJsonObject { { "filters",
            QJsonObject { { "historico", QJsonObject { { "sub_tab", 3 }, { "only_mine", "true" } } } } } }));
    // The new answer has the wrong types, a number for the sub-tab and a text for the switch. The
    // load must still succeed, with both read as not chosen: the text "true" does not turn the
    // switch on.
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    EXPECT_TRUE(tab->saveButton()->isEnabled());
    EXPECT_FALSE(checked(tab, "historySubTab_medico"));
    EXPECT_FALSE(checked(tab, "historyOnlyMine"));

    // While the save runs the button keeps its words and turns its save icon into a ring.
    EXPECT_EQ(tab->saveButton()->icon().name(), "save");
    // An answer that never comes keeps the save running, so the button can be looked at in that
    // state.
    service().replace("PUT", "/v1/record-filter-preferences", FakeAnswer::hanging());
    // Clicked directly, because saveAndSent() waits for the save to end, which does not happen
    // here.
    QTest::mouseClick(tab->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([tab] { return tab->isSaving(); }));
    EXPECT_FALSE(tab->saveButton()->isEnabled());
    EXPECT_EQ(tab->saveButton()->text(), "Salvar meu filtro");
    EXPECT_NE(tab->saveButton()->icon().name(), "save");
}

TEST_F(MedicalRecordFiltersTabTest, StoredProcedureChoicesThisTabDoesNotOfferGoBackUnchanged)
{
    // None of these values is touched in the test, so whatever goes out comes from what was
    // stored.
    service().replace("GET", "/v1/record-filter-preferences",
        FakeAnswer::json(QJsonObject { { "filters",
            QJsonObject { { "procedimentos",
                QJsonObject { { "category", "Estética" }, { "procedure", "Botox" }, { "period", "custom" } } } } } }));
    MedicalRecordFiltersTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    tab->showSection(QStringLiteral("procedimentos"));
    const QJsonObject procedures = saveAndSent(tab, 1)["procedimentos"];
    EXPECT_EQ(procedures.value("category"), "Estética");
    EXPECT_EQ(procedures.value("procedure"), "Botox");
    EXPECT_EQ(procedures.value("period"), "custom");
    // A choice that was not stored is left out, while the switch is sent either way, as false when
    // nothing was stored for it.
    EXPECT_FALSE(procedures.contains("subcategory"));
    EXPECT_EQ(procedures.value("only_mine"), false);
}

// The period select shows a stored key it offers, nothing for "custom" (known, not offered) and "Todos os
// períodos" for a key it does not know; whatever was stored goes back unchanged.
TEST_F(MedicalRecordFiltersTabTest, AStoredPeriodShowsWhatItNames)
{
    // One stored key that the select offers, one known but not offered, and one unknown. The shown
    // text differs in each case, but the key sent back must equal the stored one.
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = { { "last_3m", "Últimos 3 meses" }, { "custom", "" }, { "quinzena", "Todos os períodos" } };
    // Counts over all cases, because the service adds up the saves of the whole test: the three
    // passes expect 1, 2 and 3.
    int saves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        service().replace("GET", "/v1/record-filter-preferences",
            FakeAnswer::json(QJsonObject {
                { "filters", QJsonObject { { "procedimentos", QJsonObject { { "period", c.stored } } } } } }));
        MedicalRecordFiltersTab* tab = openTab();
        ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
        tab->showSection(QStringLiteral("procedimentos"));
        const auto* period = tab->findChild<AppSelectField*>("procedurePeriod");
        // The shown texts have accents and are read as UTF-8; the stored keys are plain ASCII, so
        // Latin-1 is enough for them.
        EXPECT_EQ(period->dropDown()->currentText(), QString::fromUtf8(c.shown));
        EXPECT_EQ(saveAndSent(tab, ++saves)["procedimentos"].value("period"), QString::fromLatin1(c.stored));
        // Takes the tab and its select along, so the next openTab() starts without the dialog of
        // the case before.
        delete dialog;
    }
}

namespace {

// Holds the awkward cases on purpose: two categories with one name, of which only the first has
// children, a name made of spaces, a service listed twice and a blank one.
const char* filtersCatalog = R"({
    "categories": [
        {"id": "c1", "name": "Estética", "children": [{"id": "s1", "name": "Pele"}, {"id": "s2", "name": "Injetáveis"}]},
        {"id": "c9", "name": "Estética", "children": []},
        {"id": "c2", "name": "  ", "children": []},
        {"id": "c3", "name": "Odontologia", "children": []}],
    "procedures": [{"label": "limpeza"}, {"label": "Aplicação"}, {"label": "Botox"}, {"label": "Botox"}, {"label": " "}]})";

// Reads the options in the order of the list, so the first label is the entry that stands for no
// choice.
QStringList labelsOf(const AppSelectField* select)
{
    QStringList labels;
    for (const AppSelectOption& option : select->options())
        labels.append(option.label);
    return labels;
}

// The procedure selects come from the catalogue: names once each, blanks left out, services in character
// order; another category drops the subcategory chosen under the first; the service stays as stored.
TEST_F(MedicalRecordFiltersTabTest, ProcedureSelectsFollowTheCatalogue)
{
    service().replace("GET", "/v1/medical-records/procedure-catalog",
        FakeAnswer::json(QJsonDocument::fromJson(filtersCatalog).object()));
    service().replace("GET", "/v1/record-filter-preferences",
        FakeAnswer::json(QJsonObject {
            { "filters", QJsonObject { { "procedimentos", QJsonObject { { "procedure", "Botox" } } } } } }));
    MedicalRecordFiltersTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    tab->showSection(QStringLiteral("procedimentos"));
    auto* category = tab->findChild<AppSelectField*>("procedureCategory");
    auto* subcategory = tab->findChild<AppSelectField*>("procedureSubcategory");
    // From here on this local name hides the fixture's service(), so the answers had to be
    // replaced above.
    auto* service = tab->findChild<AppSelectField*>("procedureService");
    // The catalogue may arrive after the stored filters, so hasLoaded() alone does not mean that
    // the selects are filled.
    ASSERT_TRUE(waitUntil([&] { return !category->isHidden(); }));
    EXPECT_EQ(labelsOf(category), (QStringList { "Todas as categorias", "Estética", "Odontologia" }));
    EXPECT_TRUE(subcategory->isHidden());
    EXPECT_EQ(labelsOf(service), (QStringList { "Todos os serviços", "Aplicação", "Botox", "limpeza" }));
    EXPECT_EQ(service->value(), "Botox");
    // Two catalogue entries share this name. The subcategories can appear only if the one with
    // children counts; the empty one would keep the select hidden.
    ASSERT_TRUE(chooseOption(category, "Estética"));
    ASSERT_TRUE(waitUntil([&] { return !subcategory->isHidden(); }));
    ASSERT_TRUE(chooseOption(subcategory, "Pele"));
    // This category has no children, so the select of subcategories has to hide and give up
    // "Pele"; left behind, it would be saved under a category it does not belong to.
    ASSERT_TRUE(chooseOption(category, "Odontologia"));
    ASSERT_TRUE(waitUntil([&] { return subcategory->isHidden(); }));
    EXPECT_FALSE(tab->procedureDefaults().subcategory);
    const QJsonObject sent = saveAndSent(tab, 1)["procedimentos"];
    EXPECT_EQ(sent.value("category"), "Odontologia");
    EXPECT_FALSE(sent.contains("subcategory"));
    EXPECT_EQ(sent.value("procedure"), "Botox");
}

// Each kind of tag has its section; the editor's alignment takes effect without a save.
TEST_F(MedicalRecordFiltersTabTest, TagSectionsAndTheEditorsAlignment)
{
    MedicalRecordFiltersTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    // Each section's headers exist all the time, so only those not hidden within the tab are
    // listed.
    const auto shownHeaders = [tab] {
        QStringList titles;
        for (const PageHeader* header : tab->findChildren<PageHeader*>()) {
            if (header->isVisibleTo(tab))
                titles.append(header->title());
        }
        return titles;
    };
    EXPECT_EQ(shownHeaders(), QStringList { "Tags da evolução" });
    ASSERT_NE(button(tab, "Gerenciar modelos"), nullptr);
    EXPECT_FALSE(button(tab, "Gerenciar modelos")->icon().isNull()) << "the templates are a book";
    // Tags change by owners and administrators only: a member holding the settings right sees the lists alone.
    ASSERT_NE(button(tab, "Nova tag"), nullptr) << "the demo owner adds tags";
    // The user changes while the tab is open, and events are processed so the tab can follow. The
    // settings right alone does not bring the button back; the admin role below does.
    changeUser({ { "role", "staff" }, { "permissions", QJsonArray { "medical_records.read", "settings.write" } } });
    QCoreApplication::processEvents();
    EXPECT_EQ(button(tab, "Nova tag"), nullptr);
    changeUser({ { "role", "admin" } });
    QCoreApplication::processEvents();
    EXPECT_NE(button(tab, "Nova tag"), nullptr);
    click(tab, "recordFiltersSection_documentos");
    EXPECT_FALSE(tab->saveButton()->isVisible());
    EXPECT_EQ(shownHeaders(), (QStringList { "Tags de documentos", "Tags de exame" }));
    click(tab, "recordFiltersSection_editor");
    settleLayouts();
    grabToPng(dialog, QStringLiteral("record_settings_editor_1366"));
    auto* alignment = tab->findChild<AppSegmentedBar*>("recordTextAlignment");
    ASSERT_NE(alignment, nullptr);
    // Fatal, because the loop and the clicks below take segments by their index.
    ASSERT_EQ(alignment->segments().size(), 4);
    const AppIconKind icons[] { AppIconKind::alignLeft, AppIconKind::alignCenter, AppIconKind::alignJustify,
        AppIconKind::alignRight };
    for (int index = 0; index < 4; ++index)
        EXPECT_EQ(qobject_cast<SegmentButton*>(alignment->segments().at(index))->icon(), icons[index]) << index;
    QTest::mouseClick(alignment->segments().at(1), Qt::LeftButton);
    EXPECT_EQ(readProvider(textAlignmentPreferenceProvider).value(), std::optional<QString>(QStringLiteral("center")));
    EXPECT_EQ(readProvider(preferencesProvider).text(TextAlignmentPreferenceNotifier::key), "center");
    // The first segment, left, is the default: choosing it empties the value and removes the key
    // from the preferences instead of storing a word for it.
    QTest::mouseClick(alignment->segments().at(0), Qt::LeftButton);
    EXPECT_FALSE(readProvider(textAlignmentPreferenceProvider).value());
    EXPECT_FALSE(readProvider(preferencesProvider).contains(TextAlignmentPreferenceNotifier::key));
    // The alignment lives in this computer's preferences, so none of these clicks may send a save
    // to the service.
    EXPECT_TRUE(service().requestsTo("PUT", "/v1/record-filter-preferences").empty());
}

// An alignment this computer cannot keep still applies, and the user is told it lasts only this run.
TEST_F(MedicalRecordFiltersTabTest, AnAlignmentThePreferencesFileCannotKeepIsTold)
{
    MedicalRecordFiltersTab* tab = openTab();
    ASSERT_TRUE(waitUntil([tab] { return tab->hasLoaded(); }));
    click(tab, "recordFiltersSection_editor");
    auto* alignment = tab->findChild<AppSegmentedBar*>("recordTextAlignment");
    ASSERT_NE(alignment, nullptr);
    ASSERT_TRUE(waitUntil([alignment] { return alignment->isVisible(); }));
    // A folder where the preferences file should be: the file can no longer be written.
    const QString file = readProvider(preferencesProvider).filePath();
    // The file has to go first, since a folder cannot be made where a file of that name exists.
    // mkpath then makes a folder with the file's own name.
    QFile::remove(file);
    ASSERT_TRUE(QDir().mkpath(file));
    QTest::mouseClick(alignment->segments().at(2), Qt::LeftButton);
    // The choice applies although it cannot be written: a failed write must not undo it for the
    // running program.
    EXPECT_EQ(readProvider(textAlignmentPreferenceProvider).value(), std::optional<QString>(QStringLiteral("justify")));
    EXPECT_TRUE(waitUntil([this] {
        return notices().contains(QStringLiteral(
            "Não foi possível guardar esta preferência neste computador: ela vale até o Oravela ser fechado."));
    }));
    // Frees the path again, so the folder does not block a later write of the preferences.
    QDir(file).removeRecursively();
}

} // namespace
