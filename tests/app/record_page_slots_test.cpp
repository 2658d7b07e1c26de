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
protected:
    // The record page on its documents tab for exam requests, once its documents panel has loaded.
    PatientDocumentsPanel* openExamDocuments()
    {
        session();
        resizeWindow(1366, 768);
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        route.tab = QStringLiteral("documentos");
        route.documentKind = QStringLiteral("exames");
        show(new MedicalRecordScreen(route, programMedicalRecordSlots()));
        PatientDocumentsPanel* documents = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            documents = window().findChild<PatientDocumentsPanel*>();
            return documents && !documents->isLoading();
        }));
        return documents;
    }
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
    PatientDocumentsPanel* documents = openExamDocuments();
    ASSERT_NE(documents, nullptr);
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

// A double click on "Repetir pedido" copies the request into the editor once, whether it is read from its
// document or from the record's entry.
TEST_F(RecordPageSlotsTest, ADoubleClickedRepeatCopiesTheRequestOnce)
{
    PatientDocumentsPanel* documents = openExamDocuments();
    ASSERT_NE(documents, nullptr);
    const struct
    {
        int button;
        const char* read;
    } cases[] = {
        { 0, "/v1/patients/1/medical-records/8" },
        { 2, "/v1/documents/5813" },
    };
    const QString copied = QStringLiteral("Pedido copiado para o editor. Ajuste o título e a data e gere o novo.");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.read);
        documents->modeTabs()->setCurrentIndex(1);
        PatientExamsPanel* exams = nullptr;
        QList<QAbstractButton*> repeats;
        ASSERT_TRUE(waitUntil([&] {
            repeats.clear();
            if ((exams = documents->findChild<PatientExamsPanel*>())) {
                for (QAbstractButton* b : exams->findChildren<QAbstractButton*>()) {
                    if (b->isVisible() && b->text() == u"Repetir pedido")
                        repeats.append(b);
                }
            }
            return repeats.size() == 3;
        }));
        const size_t readsBefore = service().requestsTo("GET", c.read).size();
        const int since = newestNotice();
        doubleClickAt(repeats.at(c.button), QPoint(6, 6));
        ASSERT_TRUE(waitUntil([&] { return noticesSince(since).contains(copied); }));
        EXPECT_EQ(service().requestsTo("GET", c.read).size(), readsBefore + 1) << "read once";
        EXPECT_EQ(noticesSince(since).count(copied), 1);
    }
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
