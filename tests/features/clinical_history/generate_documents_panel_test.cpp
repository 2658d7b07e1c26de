// The record page's documents tab as a host: which kind's sub-tab opens first, the rights each kind's
// page is given, and pages kept while another sub-tab is shown.

#include "core/widgets/navigation/app_tab_bar.h"
#include "features/clinical_history/clinical_history_panels.h"
#include "features/clinical_history/models/document_kinds.h"
#include "features/clinical_history/widgets/generate_documents_panel.h"
#include "features/medical_records/medical_record_state.h"
#include "features/medical_records/screens/medical_record_screen.h"

#include "screen_fixture.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonArray>
#include <QLabel>

#include <gtest/gtest.h>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Checks the documents tab at two levels: the plain functions that pick the opening sub-tab and
// the rights for a kind, and the panel that hosts the pages. The panel tests fill a
// DocumentPanelSlots first, because open() hands it to the record page before the page is built,
// then watch which factories the host calls and what it shows where a factory is absent. Sub-tabs
// are addressed by position: 0 is prescricao, 1 exames, 2 dieta, 4 atestado and 5 outros.
UserMap documentUser(const QStringList& permissions)
{
    QJsonArray list;
    for (const QString& permission : permissions)
        list.append(permission);
    return QJsonObject { { "role", "member" }, { "permissions", list } };
}

TEST(DocumentKindsTest, OpeningSubTab)
{
    // A route without a kind opens the first sub-tab, while an unknown one such as "qualquer"
    // lands on 5, the same page as "outros".
    const struct
    {
        std::optional<QString> kind;
        int index;
    } cases[] = { { std::nullopt, 0 }, { "atestado", 4 }, { "exames", 1 }, { "outros", 5 }, { "qualquer", 5 } };
    for (const auto& c : cases)
        EXPECT_EQ(initialDocumentKindIndex(c.kind), c.index) << c.kind.value_or("none").toStdString();
}

TEST(DocumentKindsTest, RightsOfEachKind)
{
    // The general right to create documents covers five kinds but stops short of prescriptions.
    const UserMap documentsOnly = documentUser({ "documents.create" });
    EXPECT_FALSE(documentKindRights(documentsOnly, "prescricao").canCreate);
    for (const char* kind : { "exames", "dieta", "laudo", "atestado", "outros" })
        EXPECT_TRUE(documentKindRights(documentsOnly, kind).canCreate) << kind;
    // The exams right stays within its kind: it gives creation and history management for exames
    // and nothing for dieta or prescricao.
    const UserMap examsOnly = documentUser({ "medical_records.exams.create" });
    EXPECT_TRUE(documentKindRights(examsOnly, "exames").canCreate);
    EXPECT_TRUE(documentKindRights(examsOnly, "exames").canManageHistory);
    EXPECT_FALSE(documentKindRights(examsOnly, "dieta").canCreate);
    EXPECT_FALSE(documentKindRights(examsOnly, "prescricao").canCreate);
    // Deleting records reaches the history of exames and prescricao, but not that of dieta.
    const UserMap deletesRecords = documentUser({ "medical_records.delete" });
    EXPECT_TRUE(documentKindRights(deletesRecords, "exames").canDeleteInHistory);
    EXPECT_TRUE(documentKindRights(deletesRecords, "prescricao").canDeleteInHistory);
    EXPECT_FALSE(documentKindRights(deletesRecords, "dieta").canDeleteInHistory);
}

class GenerateDocumentsPanelTest : public ScreenTest
{
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        resizeWindow(1366, 768);
        service().replace(
            "GET", "/v1/treatment-plans/final-stretch", FakeAnswer::json(QJsonObject { { "rows", QJsonArray() } }));
    }

    GenerateDocumentsPanel* open(DocumentPanelSlots documentSlots, std::optional<QString> kind)
    {
        session();
        MedicalRecordSlots recordSlots;
        // The slots are captured by value because the screen keeps this factory after open() has
        // returned; a reference to the parameter would dangle.
        recordSlots.tabs[MedicalRecordTab::documents]
            = [documentSlots](const MedicalRecordPanelContext& record, QWidget* parent) {
                  return createGenerateDocumentsPanel(record, documentSlots, parent);
              };
        MedicalRecordRoute route;
        route.patientId = QStringLiteral("1");
        route.tab = QStringLiteral("documentos");
        route.documentKind = std::move(kind);
        auto* screen = show(new MedicalRecordScreen(route, std::move(recordSlots)));
        // An ASSERT cannot be used in a function that returns a value, so a timeout is only
        // recorded here and the callers check the pointer for null.
        EXPECT_TRUE(waitUntil([screen] { return screen->findChild<GenerateDocumentsPanel*>() != nullptr; }));
        return screen->findChild<GenerateDocumentsPanel*>();
    }
};

// The object name is what findNamed() looks for later, so it must differ between the pages of one
// test.
QLabel* labelPage(const QString& text, const QString& name, QWidget* parent)
{
    auto* page = new QLabel(text, parent);
    page->setObjectName(name);
    return page;
}

TEST_F(GenerateDocumentsPanelTest, HostsEachKindsPanelOnceAndKeepsIt)
{
    QStringList built;
    DocumentPanelSlots documentSlots;
    documentSlots.documents = [&built](const DocumentKindContext& context, std::function<QWidget*(QWidget*)> history,
                                  QWidget* parent) {
        // The suffix records that the host passed a history factory along, which it does only for
        // a kind whose own view was provided: prescricao gets it here, atestado does not.
        built.append(context.kind + (history ? QStringLiteral("+historico") : QString()));
        return labelPage(QStringLiteral("painel ") + context.kind, QStringLiteral("kind_") + context.kind, parent);
    };
    documentSlots.prescriptions = [](const DocumentKindContext&, QWidget* parent) {
        return labelPage(QStringLiteral("receitas"), QStringLiteral("prescriptionsHistory"), parent);
    };
    GenerateDocumentsPanel* panel = open(documentSlots, QStringLiteral("atestado"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentIndex(), 4);
    // Only the page on show has been built; the other kinds wait until their sub-tab is first
    // chosen.
    EXPECT_EQ(built, QStringList { "atestado" });
    QLabel* certificate = findNamed<QLabel>(panel, "kind_atestado");
    ASSERT_NE(certificate, nullptr);
    panel->tabs()->setCurrentIndex(0);
    panel->tabs()->setCurrentIndex(4);
    EXPECT_EQ(built, (QStringList { "atestado", "prescricao+historico" }));
    // The same pointer, not just the same text, proves that the page was kept while sub-tab 0 was
    // on show.
    EXPECT_EQ(findNamed<QLabel>(panel, "kind_atestado"), certificate);
    // No exams view was provided: that kind is not offered as a documents panel without its history.
    panel->tabs()->setCurrentIndex(1);
    EXPECT_EQ(built.size(), 2);
    EXPECT_TRUE(shows(panel, "Os documentos de exames ainda não estão disponíveis nesta versão."));
}

// Before the documents panel is provided, a kind with its own history view shows that view alone.
TEST_F(GenerateDocumentsPanelTest, AHistoryViewStandsAloneWithoutTheDocumentsPanel)
{
    DocumentPanelSlots documentSlots;
    QString patientOfView;
    documentSlots.exams = [&patientOfView](const DocumentKindContext& context, QWidget* parent) {
        // The patient is read inside the factory, so the record's state must already be usable
        // when the view is built.
        patientOfView = context.record.state->patientId();
        return labelPage(QStringLiteral("exames do paciente"), QStringLiteral("examsHistory"), parent);
    };
    GenerateDocumentsPanel* panel = open(documentSlots, QStringLiteral("exames"));
    ASSERT_NE(panel, nullptr);
    EXPECT_NE(findNamed<QLabel>(panel, "examsHistory"), nullptr);
    EXPECT_EQ(patientOfView, "1");
    panel->tabs()->setCurrentIndex(2);
    EXPECT_TRUE(shows(panel, "Os documentos de dieta ainda não estão disponíveis nesta versão."));
}

TEST_F(GenerateDocumentsPanelTest, WithoutTheDocumentsPanelEachPageSaysSo)
{
    GenerateDocumentsPanel* panel = open({}, std::nullopt);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->currentIndex(), 0);
    EXPECT_TRUE(shows(panel, "Os documentos de prescrição ainda não estão disponíveis nesta versão."));
}

} // namespace
