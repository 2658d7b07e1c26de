// Deleting a document type or a signature request as a user in a hurry does it (see pressDeleteInAHurry), or while
// its answer is lost (loseTheDeletionsAnswer).

#include "core/widgets/data/data_card_list.h"
#include "core/widgets/data/json_record_model.h"
#include "features/print_templates/widgets/document_types_tab.h"
#include "features/signatures/screens/digital_signatures_screen.h"

#include "card_list_driver.h"
#include "hurried_deletion.h"
#include "wait_for.h"
#include "widget_driver.h"

#include <QJsonObject>

#include <functional>
#include <optional>

using namespace oravela;
using namespace oravela::tests;

namespace {

// Supplies two lists to the shared hurried-deletion tests: document types, deleted by a button on
// the card, and signature requests, deleted from a card's menu. Each opener shows its screen,
// waits until the list is filled and returns a function that presses delete once and tells whether
// the press could be made. The inherited pressTheCaseInAHurry() and loseTheCasesAnswer() run with
// the opener and service path of the current case.
class DocumentDeleteOnceTest : public HurriedDeletionTest
{
};

// Returns the first row whose value matches as text, or -1 when none does, which the presses turn
// into false.
int rowWith(const DataCardList* list, QStringView key, const QString& value)
{
    const JsonList& records = list->model()->records();
    for (int row = 0; row < records.size(); ++row) {
        if (records.at(row).value(key).toString() == value)
            return row;
    }
    return -1;
}

std::function<bool()> openDocumentTypes(HurriedDeletionTest& test)
{
    auto* tab = test.shown(new DocumentTypesTab);
    EXPECT_TRUE(waitUntil([tab] { return tab->state().status() == LoadStatus::ready; }));
    auto* cards = findNamed<DataCardList>(tab, QStringLiteral("documentTypeCards"));
    // The row is looked up at each press instead of once, because the list can be read again
    // between presses and the record may have moved or gone.
    return [cards] {
        settleLayouts();
        const int row = rowWith(cards, u"name", QStringLiteral("Laudo de procedimento"));
        return row >= 0 && clickCardPart(*cards, row, RecordCardDelegate::Part::button, 0);
    };
}

std::function<bool()> openSignatures(HurriedDeletionTest& test)
{
    auto* screen = test.shown(new DigitalSignaturesScreen);
    auto* list = findNamed<DataCardList>(screen, QStringLiteral("digitalSignaturesList"));
    EXPECT_TRUE(waitUntil([list] { return list->model()->rowCount() > 0; }));
    return [list] {
        settleLayouts();
        const int row = rowWith(list, u"title", QStringLiteral("Contrato de tratamento"));
        // This list has no delete button of its own: the card's button gives the point where the
        // menu opens, and "Excluir" is chosen from there.
        const std::optional<QPoint> menu = cardPartPoint(*list, row, RecordCardDelegate::Part::button);
        return row >= 0 && menu && chooseMenuEntry(list->view()->viewport(), *menu, QStringLiteral("Excluir"));
    };
}

} // namespace

TEST_P(DocumentDeleteOnceTest, ASecondPressWhileTheDeletionTravelsAsksAndSendsNothing) { pressTheCaseInAHurry(); }

TEST_P(DocumentDeleteOnceTest, ADeletionWhoseAnswerIsLostIsToldAsUnknownAndTheListReadAgain) { loseTheCasesAnswer(); }

// Each path ends in the id of the record its opener looks up by name or title, so the two must be
// changed together.
INSTANTIATE_TEST_SUITE_P(DocumentLists, DocumentDeleteOnceTest,
    ::testing::Values(HurriedDeletionCase { "documentTypes", openDocumentTypes, "/v1/document-types/dt-4513" },
        HurriedDeletionCase { "signatureRequests", openSignatures, "/v1/signatures/sig-2" }),
    hurriedDeletionCaseName);
