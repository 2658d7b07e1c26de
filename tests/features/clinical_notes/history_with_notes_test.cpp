// The record page's history tab with the note composer beside it: the composer is there for those who may
// write notes, detaching it leaves a card that brings the text back, and a saved note reloads the page.

#include "core/rich_text/rich_text_content.h"
#include "core/state/provider_scope.h"
#include "core/widgets/dialogs/confirm_dialog.h"
#include "core/widgets/dialogs/modal_answers.h"
#include "core/widgets/floating_dock/floating_editor_dock_controller.h"
#include "core/widgets/navigation/filter_bar.h"
#include "core/widgets/navigation/filter_bar_search_field.h"
#include "core/widgets/rich_text/rich_text_edit.h"
#include "core/widgets/rich_text/rich_text_editor.h"
#include "features/clinical_history/widgets/clinical_history_panel.h"
#include "features/clinical_history/widgets/history_timeline_delegate.h"
#include "features/clinical_history/widgets/history_timeline_list.h"
#include "features/clinical_history/widgets/record_edit_dialog.h"
#include "features/clinical_history/widgets/record_view_dialog.h"
#include "features/clinical_notes/clinical_notes_panels.h"
#include "features/clinical_notes/widgets/evolution_composer.h"
#include "features/clinical_notes/widgets/evolution_sheet_dialog.h"
#include "features/medical_records/medical_record_slots.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QListView>
#include <QPushButton>
#include <QSplitter>
#include <QTest>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

class HistoryWithNotesTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
        service().replace(
            "GET", "/v1/record-filter-preferences", FakeAnswer::json(QJsonObject { { "filters", QJsonObject() } }));
    }

    void TearDown() override
    {
        scope().read(floatingEditorDockProvider).clear();
        // The dock lets its closed views go on the next turn of the event loop: before the providers do.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenTest::TearDown();
    }

    MedicalRecordScreen* open()
    {
        session();
        MedicalRecordSlots recordSlots;
        recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
        EXPECT_TRUE(waitUntil([screen] { return screen->findChild<EvolutionComposer*>() != nullptr; }));
        return screen;
    }
};

} // namespace

TEST_F(HistoryWithNotesTest, DetachedComposerComesBackWithItsText)
{
    MedicalRecordScreen* screen = open();
    auto* composer = screen->findChild<EvolutionComposer*>();
    type(composer->findChild<RichTextEditor*>("evolutionBody")->textEdit(), "Texto em andamento");
    for (const QSize size : { QSize(1366, 768), QSize(1024, 700) }) {
        resizeWindow(size.width(), size.height());
        QCoreApplication::processEvents();
        grabToPng(&window(), QStringLiteral("history_with_notes_%1").arg(size.width()));
    }
    resizeWindow(1366, 768);
    QCoreApplication::processEvents();

    auto* detach = composer->findChild<QWidget*>("evolutionDetach");
    ASSERT_NE(detach, nullptr);
    ASSERT_TRUE(detach->isVisible());
    QTest::mouseClick(detach, Qt::LeftButton);
    ASSERT_FALSE(scope().read(floatingEditorDockProvider).isEmpty());
    QPushButton* back = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (back = screen->findChild<QPushButton*>("bringComposerBack")) != nullptr; }));
    EXPECT_TRUE(waitUntil([&] { return shows(screen, "A caixa de anotação está aberta na barra lateral"); }));
    QTest::mouseClick(back, Qt::LeftButton);
    EvolutionComposer* inline_ = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        inline_ = screen->findChild<EvolutionComposer*>();
        return inline_ && !screen->findChild<QPushButton*>("bringComposerBack");
    }));
    EXPECT_EQ(RichTextContent::plainTextFromController(*inline_->body()).trimmed(), "Texto em andamento");
    EXPECT_TRUE(scope().read(floatingEditorDockProvider).isEmpty());
}

TEST_F(HistoryWithNotesTest, ReadersSeeTheHistoryWithoutTheComposer)
{
    changeUser({ { "role", "member" },
        { "permissions", QJsonArray { "medical_records.read", "medical_records.evolutions.read" } } });
    session();
    MedicalRecordSlots recordSlots;
    recordSlots.tabs[MedicalRecordTab::history] = createHistoryWithNoteComposer;
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
    ASSERT_TRUE(waitUntil([screen] { return screen->findChild<QSplitter*>("historyNoteSplit") != nullptr; }));
    EXPECT_EQ(screen->findChild<EvolutionComposer*>(), nullptr);
    EXPECT_NE(screen->findChild<QPushButton*>("openEvolutionSheet"), nullptr);
}

// The evolution rights alone give the composer and editing, without the record's write permission.
TEST(MedicalRecordRightsTest, EvolutionRightsComposeAndEditWithoutWritingTheRecord)
{
    const struct
    {
        QStringList permissions;
        bool compose;
        bool edit;
    } cases[] = {
        { { "medical_records.read" }, false, false },
        { { "medical_records.evolutions.create" }, true, false },
        { { "medical_records.evolutions.update" }, false, true },
        { { "medical_records.evolutions.write" }, true, true },
        { { "medical_records.write" }, true, true },
    };
    for (const auto& c : cases) {
        QJsonArray list;
        for (const QString& permission : c.permissions)
            list.append(permission);
        const MedicalRecordRights rights
            = MedicalRecordRights::of(QJsonObject { { "role", "member" }, { "permissions", list } });
        EXPECT_EQ(rights.canCompose(), c.compose) << c.permissions.join(u',').toStdString();
        EXPECT_EQ(rights.canEditEntries(), c.edit) << c.permissions.join(u',').toStdString();
    }
}

TEST_F(HistoryWithNotesTest, TheEvolutionRightGivesTheComposer)
{
    changeUser({ { "role", "member" },
        { "permissions",
            QJsonArray {
                "medical_records.read", "medical_records.evolutions.read", "medical_records.evolutions.create" } } });
    MedicalRecordScreen* screen = open();
    EXPECT_NE(screen->findChild<EvolutionComposer*>(), nullptr);
}

namespace {

// What the evolution sheet hands back acts on the note: "focus" brings a filtered-out entry back and
// highlights it, "open" and "edit" open it (an archived one read on its own), "delete" asks first.
TEST_F(HistoryWithNotesTest, TheSheetsRowActionsActOnTheNote)
{
    MedicalRecordScreen* screen = open();
    auto* history = screen->findChild<ClinicalHistoryPanel*>();
    ASSERT_NE(history, nullptr);
    ASSERT_TRUE(waitUntil([&] { return !history->awaitsSavedDefaults(); }));
    type(findNamed<FilterBar>(history, "historyFilterBar")->searchField(), "Solicitação de exames");
    ASSERT_EQ(history->visibleEntries().size(), 1);
    const auto sheet = [&](const char* action, const char* id) {
        answers().answerNext(EvolutionSheetDialog::dialogKey,
            QVariant::fromValue(EvolutionSheetAction { QString::fromLatin1(action), QString::fromLatin1(id) }));
        QTest::mouseClick(findNamed<QPushButton>(screen, "openEvolutionSheet"), Qt::LeftButton);
    };

    sheet("focus", "2");
    ASSERT_TRUE(waitUntil([&] { return history->timeline()->delegate()->highlightedKey() == "record:2"; }));
    EXPECT_FALSE(history->filter().isActive());
    EXPECT_TRUE(waitUntil([&] {
        return history->timeline()->view()->viewport()->rect().intersects(history->timeline()->itemRect("record:2"));
    }));

    sheet("open", "2");
    ASSERT_TRUE(waitUntil([&] { return history->openViewer() && history->openViewer()->isVisible(); }));
    EXPECT_EQ(history->openViewer()->entry().key, "record:2");
    history->openViewer()->close();

    devService().store().update("medical_records", "8", { { "archived", true } });
    sheet("edit", "8");
    RecordEditDialog* edit = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (edit = visibleDialog<RecordEditDialog>()) != nullptr; }));
    EXPECT_EQ(service().requestsTo("GET", "/v1/patients/1/medical-records/8").size(), 1u);
    edit->reject();

    answers().answerNext(confirmDialogKey, QVariant(true));
    sheet("delete", "7");
    ASSERT_TRUE(waitUntil([&] { return !service().requestsTo("DELETE", "/v1/patients/1/medical-records/7").empty(); }));

    sheet("focus", "8");
    ASSERT_TRUE(waitUntil([&] { return !notices().isEmpty() && notices().last().startsWith("Evolução arquivada"); }));
}

} // namespace
