// The clinical record page as the program fills it: the panels other modules put into its tabs.

#include "app/app_screens.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/patient_documents/patient_contracts_panel.h"

#include "screen_fixture.h"
#include "wait_for.h"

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

} // namespace
