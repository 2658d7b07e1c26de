// The record page's "Documentos" tab holding the prescriptions panel under its "Prescrição" kind (alone,
// without the documents panel over it).

#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_history/widgets/generate_documents_panel.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"
#include "features/prescriptions/prescriptions_panel.h"
#include "features/prescriptions/widgets/prescription_row.h"

#include "screen_fixture.h"
#include "screenshot.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Builds the whole record screen around one tab factory and checks that the prescriptions panel
// comes up filled inside it. The fixture prepares the service's answers and the session first,
// then open() nests the factories: the screen calls the tab's, which in turn calls the kind's. The
// test works on the panel open() found and takes pictures at two window sizes.
class PrescriptionsRecordTabTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        // Registered before a screen exists, so the first request to this path already gets the
        // empty list.
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
        session();
    }

    PatientPrescriptionsPanel* open()
    {
        DocumentPanelSlots kinds;
        // Without the documents panel the kind's page is the prescriptions list alone.
        kinds.prescriptions
            = [](const DocumentKindContext& kind, QWidget* page) { return createPrescriptionsPanel(kind, page); };
        MedicalRecordSlots recordSlots;
        // The tab factory holds its own copy of kinds, because the screen keeps the factory after
        // this function's locals are gone.
        recordSlots.tabs[MedicalRecordTab::documents]
            = [kinds](const MedicalRecordPanelContext& record, QWidget* parent) {
                  return createGenerateDocumentsPanel(record, kinds, parent);
              };
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        route.tab = QStringLiteral("documentos");
        show(new MedicalRecordScreen(route, std::move(recordSlots)));
        PatientPrescriptionsPanel* panel = nullptr;
        // The panel is looked up again on each try, since it appears only once the tab is built. A
        // timeout is reported without stopping, so the result can be null and the test asserts on
        // it.
        EXPECT_TRUE(waitUntil([&] {
            panel = window().findChild<PatientPrescriptionsPanel*>();
            return panel && panel->rows().size() == 8 && panel->rows().first()->isVisible();
        }));
        return panel;
    }
};

TEST_F(PrescriptionsRecordTabTest, ThePrescriptionKindShowsThePatientsPrescriptions)
{
    resizeWindow(1366, 768);
    PatientPrescriptionsPanel* panel = open();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->menuEntriesFor(panel->prescriptions().first()).isEmpty());
    QTest::qWait(50);
    grabToPng(&window(), "record_prescriptions_1366");
    resizeWindow(1024, 700);
    QTest::qWait(50);
    settleLayouts();
    grabToPng(&window(), "record_prescriptions_1024");
}

} // namespace
