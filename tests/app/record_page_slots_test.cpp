// The clinical record page as the program fills it: the panels other modules put into its tabs.

#include "app/app_screens.h"
#include "core/widgets/navigation/app_tab_bar.h"
#include "features/clinical_media/patient_exams_panel.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/patient_documents/patient_contracts_panel.h"
#include "features/patient_documents_panel/widgets/patient_documents_panel_widget.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QAbstractButton>
#include <QJsonArray>

namespace {

using namespace oravela;
using namespace oravela::tests;

class RecordPageSlotsTest : public ScreenTest
{
};

TEST_F(RecordPageSlotsTest, ComplianceHoldsThePatientsContracts)
{
    session();
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    route.tab = QStringLiteral("compliance");
    show(new MedicalRecordScreen(route, programMedicalRecordSlots()));
    PatientContractsPanel* panel = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        panel = window().findChild<PatientContractsPanel*>();
        return panel && !panel->contracts().isEmpty();
    }));
    EXPECT_EQ(panel->inputs().patientId, u"1");
    EXPECT_EQ(panel->inputs().patientName, u"Maria Aparecida da Silva");
}

// An exam request of the documents tab's history is repeated into that tab's own editor.
TEST_F(RecordPageSlotsTest, AnExamRequestIsRepeatedIntoTheDocumentsEditor)
{
    session();
    resizeWindow(1366, 768);
    MedicalRecordRoute route;
    route.patientId = QStringLiteral("1");
    route.tab = QStringLiteral("documentos");
    route.documentKind = QStringLiteral("exames");
    show(new MedicalRecordScreen(route, programMedicalRecordSlots()));
    PatientDocumentsPanel* documents = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        documents = window().findChild<PatientDocumentsPanel*>();
        return documents && !documents->isLoading();
    }));
    documents->modeTabs()->setCurrentIndex(1);
    PatientExamsPanel* exams = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (exams = documents->findChild<PatientExamsPanel*>()) != nullptr; }));
    EXPECT_TRUE(exams->hearsRepeats());
    QAbstractButton* repeat = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (repeat = button(exams, "Repetir pedido")) != nullptr; }));
    repeat->click();
    ASSERT_TRUE(waitUntil([this] {
        return notices().contains("Pedido copiado para o editor. Ajuste o título e a data e gere o novo.");
    }));
    EXPECT_EQ(documents->modeTabs()->currentIndex(), 0) << "the editor comes forward";
}

// The exam history of the documents tab follows the exams' rights: the exams' create right attaches results,
// the record's delete right deletes without the attachments' one, and the documents' delete right alone
// deletes nothing there.
TEST_F(RecordPageSlotsTest, TheExamHistoryOfTheDocumentsTabFollowsTheExamRights)
{
    const struct
    {
        QStringList permissions;
        bool canTag;
        bool canDelete;
    } cases[] = {
        { { "medical_records.exams.create", "medical_records.exams.read" }, true, false },
        { { "medical_records.exams.read", "medical_records.delete" }, false, true },
        { { "medical_records.exams.read", "patients.attachments.delete" }, false, true },
        { { "medical_records.exams.read", "documents.delete" }, false, false },
    };
    session();
    resizeWindow(1366, 768);
    for (const auto& c : cases) {
        QJsonArray list;
        for (const QString& permission : c.permissions)
            list.append(permission);
        changeUser({ { "role", "member" }, { "permissions", list } });
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        route.tab = QStringLiteral("documentos");
        route.documentKind = QStringLiteral("exames");
        auto* screen = show(new MedicalRecordScreen(route, programMedicalRecordSlots()));
        PatientDocumentsPanel* documents = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            documents = screen->findChild<PatientDocumentsPanel*>();
            return documents && !documents->isLoading();
        })) << c.permissions.join(' ').toStdString();
        documents->modeTabs()->setCurrentIndex(1);
        PatientExamsPanel* exams = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (exams = documents->findChild<PatientExamsPanel*>()) != nullptr; }));
        EXPECT_EQ(exams->rights().canTag, c.canTag) << c.permissions.join(' ').toStdString();
        EXPECT_EQ(exams->rights().canDelete, c.canDelete) << c.permissions.join(' ').toStdString();
        // The next case's screen takes this one's place in the window, which deletes it.
    }
}

} // namespace
