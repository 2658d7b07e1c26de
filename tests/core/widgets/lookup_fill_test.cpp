// The lookups' one rule: an answer fills a field only while it is empty or still holds an earlier answer.

#include "core/utils/app_masks.h"
#include "core/widgets/fields/input_formatter_binding.h"
#include "core/widgets/fields/lookup_fill.h"

#include "kit_test.h"
#include "wait_for.h"

#include <QLineEdit>
#include <QTest>

using namespace oravela;
using namespace oravela::tests;

namespace {

class LookupFillTest : public KitTest
{
protected:
    QLineEdit* field(const QString& text = {})
    {
        auto* edit = place(new QLineEdit(text));
        return edit;
    }
    LookupFill* fill = new LookupFill(&m_window);
};

} // namespace

TEST_F(LookupFillTest, AnAnswerTakesOnlyFieldsEmptyOrStillHoldingAnEarlierAnswer)
{
    QLineEdit* blank = field();
    QLineEdit* spaces = field(QStringLiteral("  "));
    QLineEdit* typed = field(QStringLiteral("Rua digitada"));
    EXPECT_TRUE(fill->put(blank, QStringLiteral("Avenida Paulista")));
    EXPECT_TRUE(fill->put(spaces, QStringLiteral("Bela Vista")));
    EXPECT_FALSE(fill->put(typed, QStringLiteral("Avenida Paulista")));
    EXPECT_EQ(blank->text(), u"Avenida Paulista");
    EXPECT_EQ(spaces->text(), u"Bela Vista");
    EXPECT_EQ(typed->text(), u"Rua digitada");

    // A newer answer replaces an earlier one; one that names nothing empties it, never a typed field.
    EXPECT_TRUE(fill->put(blank, QStringLiteral("Rua da Assembleia")));
    EXPECT_EQ(blank->text(), u"Rua da Assembleia");
    EXPECT_TRUE(fill->put(spaces, QString()));
    EXPECT_EQ(spaces->text(), u"");
    EXPECT_FALSE(fill->put(typed, QString()));
    EXPECT_EQ(typed->text(), u"Rua digitada");

    // Once the user edits what an answer put there, it is theirs.
    QTest::keyClick(blank, Qt::Key_Backspace);
    EXPECT_FALSE(fill->put(blank, QStringLiteral("Avenida Afonso Pena")));
    EXPECT_EQ(blank->text(), u"Rua da Assemblei");
}

TEST_F(LookupFillTest, AMaskedFieldTakesTheAnswerInItsMaskAndTheFieldUnderTheCursorSelected)
{
    QLineEdit* cep = field();
    installInputFormatter(cep, AppMasks::cep());
    QApplication::setActiveWindow(&m_window);
    cep->setFocus();
    ASSERT_TRUE(waitUntil([cep] { return cep->hasFocus(); }));
    EXPECT_TRUE(fill->put(cep, QStringLiteral("01310100")));
    EXPECT_EQ(cep->text(), u"01310-100");
    EXPECT_EQ(cep->selectedText(), u"01310-100") << "the next key replaces it";
    EXPECT_TRUE(fill->mayFill(cep)) << "still the answer as put";
}
